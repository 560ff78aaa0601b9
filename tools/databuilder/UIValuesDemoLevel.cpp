// The level "UI values demo": a value board on a pixel-perfect root under the kit's event
// camera. Top, a horizontal slider (grey track, blue fill, white thumb, each a kit texture widget;
// the track and the thumb with box colliders) whose stored change delegate calls
// "Demo.UIValuesDemo.Feed"; below it an orange progress bar of 5 steps filling right to left,
// which Feed sets to the slider's value, and at the right a vertical scroll bar (green bar a
// quarter of its track) that Feed moves too; under them a purple sound-volume slider; at the
// bottom a yellow square that a SpringPosition pulls from the left to a white marker.

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/demo/UIValuesDemo.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIScrollBar.h"
#include "game/uikit/UISliderColors.h"
#include "game/uikit/UITexture.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace uivalueslevel
{
constexpr int kUILayer = 5;
// The scale the root takes on a screen 320 pixels high (one UI pixel a pixel).
constexpr float kRootScale = 2.0f / 320.0f;

struct Box
{
    const char* name;
    Vector2f at;
    int width;
    int height;
    int depth;
    OrmelEngine::Color color;
    bool collider;
};
} // namespace uivalueslevel

bool PlaceUIValuesDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = uivalueslevel;
    using level::Box;
    Texture2D* white = MakeDemoTexture("Values White", 4, 4, made, error);
    if (white == nullptr)
        return false;
    FillTexels(*white, [](int, int) { return ColorRGBA32(255, 255, 255, 255); });

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets{white};
    Ormel::GameObject* rootObject = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.1f, 0.1f, 0.14f, 1.0f), rootObject, error))
        return false;
    auto* demo = builder.Script<Demo::UIValuesDemo>(rootObject, "UIValuesDemo", "Demo");
    if (demo == nullptr)
        return (error = builder.GetError(), false);

    bool failed = false;
    // A flat texture widget below the parent, with a box collider of its size when asked.
    auto place = [&](const Box& box, Ormel::GameObject* parent, Ormel::GameObject** placed = nullptr) -> Game::UITexture* {
        Ormel::GameObject* go = builder.Make(box.name, Vector3f(box.at.x, box.at.y, 0.0f), parent);
        if (placed != nullptr)
            *placed = go;
        go->SetLayer(level::kUILayer);
        auto* widget = builder.Script<Game::UITexture>(go, "UITexture");
        if (widget == nullptr)
            return (failed = true, nullptr);
        widget->mWidth = box.width;
        widget->mHeight = box.height;
        widget->mDepth = box.depth;
        widget->mTexture = Twin<OrmelEngine::Texture>(white);
        widget->mColor = box.color;
        if (box.collider)
        {
            auto* collider = builder.Add<BoxCollider>(go, kClassBoxCollider);
            if (collider == nullptr)
                return (failed = true, nullptr);
            // Deep enough that, at the root's scale, the physics kit's shape margin leaves it a body.
            collider->SetSize(Vector3f((float)box.width, (float)box.height, 40.0f));
        }
        return widget;
    };
    auto holder = [&](const char* name, Vector2f at) {
        Ormel::GameObject* go = builder.Make(name, Vector3f(at.x, at.y, 0.0f), rootObject);
        go->SetLayer(level::kUILayer);
        return go;
    };
    const OrmelEngine::Color track{0.3f, 0.3f, 0.34f, 1.0f};
    // Places are the builder's world positions (the root stands at the origin, unscaled, while
    // the board is made): a bar's widgets stand where the bar does.
    const Vector2f kSliderAt(-20.0f, 100.0f);
    const Vector2f kProgressAt(-20.0f, 40.0f);
    const Vector2f kScrollAt(190.0f, 20.0f);
    const Vector2f kVolumeAt(-20.0f, -30.0f);

    // The slider: its track takes the touches, the thumb its drags.
    Ormel::GameObject* sliderObject = holder("Slider", kSliderAt);
    auto* slider = builder.Script<Game::UISlider>(sliderObject, "UISlider");
    Game::UITexture* sliderBG = place({"Slider Track", kSliderAt, 300, 20, 1, track, true}, sliderObject);
    Game::UITexture* sliderFG = place({"Slider Fill", kSliderAt, 300, 20, 2, {0.24f, 0.43f, 0.86f, 1}, false}, sliderObject);
    Ormel::GameObject* thumbObject = nullptr;
    place({"Slider Thumb", kSliderAt, 16, 40, 3, {0.95f, 0.95f, 0.95f, 1}, true}, sliderObject, &thumbObject);

    // The stepped progress bar, filling from the right.
    Ormel::GameObject* progressObject = holder("Progress Bar", kProgressAt);
    auto* progress = builder.Script<Game::UIProgressBar>(progressObject, "UIProgressBar");
    Game::UITexture* progressBG = place({"Progress Track", kProgressAt, 300, 24, 1, track, false}, progressObject);
    Game::UITexture* progressFG = place({"Progress Fill", kProgressAt, 300, 24, 2, {0.95f, 0.55f, 0.15f, 1}, false}, progressObject);

    // The vertical scroll bar, running from the top.
    Ormel::GameObject* scrollObject = holder("Scroll Bar", kScrollAt);
    auto* scroll = builder.Script<Game::UIScrollBar>(scrollObject, "UIScrollBar");
    Game::UITexture* scrollBG = place({"Scroll Track", kScrollAt, 20, 200, 1, track, false}, scrollObject);
    Game::UITexture* scrollFG = place({"Scroll Bar Body", kScrollAt, 20, 200, 2, {0.3f, 0.75f, 0.35f, 1}, true}, scrollObject);

    // The sound-volume slider.
    Ormel::GameObject* volumeObject = holder("Sound Volume", kVolumeAt);
    auto* volume = builder.Script<Game::UISlider>(volumeObject, "UISlider");
    auto* volumeBinding = builder.Script<Game::UISoundVolume>(volumeObject, "UISoundVolume");
    Game::UITexture* volumeBG = place({"Volume Track", kVolumeAt, 300, 16, 1, track, true}, volumeObject);
    Game::UITexture* volumeFG = place({"Volume Fill", kVolumeAt, 300, 16, 2, {0.6f, 0.35f, 0.85f, 1}, false}, volumeObject);

    // The spring's square and the marker of where it goes.
    place({"Spring Marker", {60.0f, -110.0f}, 48, 48, 1, {0.95f, 0.95f, 0.95f, 1}, false}, rootObject);
    Ormel::GameObject* squareObject = nullptr;
    place({"Spring Square", {-180.0f, -110.0f}, 40, 40, 2, {0.95f, 0.85f, 0.2f, 1}, false}, rootObject, &squareObject);

    if (failed || thumbObject == nullptr || squareObject == nullptr || slider == nullptr || progress == nullptr || scroll == nullptr || volume == nullptr ||
        volumeBinding == nullptr || slider->onChange == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the values demo cannot be made", false);

    slider->mBG = sliderBG;
    slider->mFG = sliderFG;
    slider->thumb = Twin<OrmelEngine::Transform>(thumbObject->GetTransform());
    slider->mValue = 0.25f;
    auto* feed = Game::NewObject<Game::EventDelegate>();
    feed->Set(demo, brevix::NewStringUtf8("Feed"));
    slider->onChange->Add(feed);

    progress->mBG = progressBG;
    progress->mFG = progressFG;
    progress->mFill = Game::UIProgressBarFillDirection::RightToLeft;
    progress->numberOfSteps = 5;
    progress->mValue = 0.25f;

    scroll->mBG = scrollBG;
    scroll->mFG = scrollFG;
    scroll->mFill = Game::UIProgressBarFillDirection::TopToBottom;
    scroll->mSize = 0.25f;
    scroll->mValue = 0.25f;

    volume->mBG = volumeBG;
    volume->mFG = volumeFG;

    demo->progress = progress;
    demo->scrollBar = scroll;
    demo->volume = volume;
    demo->sprite = Twin<OrmelEngine::GameObject>(squareObject);
    demo->springTarget = OrmelEngine::Vector3{60.0f, -110.0f, 0.0f};
    rootObject->GetTransform()->SetLocalScale(Vector3f(level::kRootScale, level::kRootScale, level::kRootScale));

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
