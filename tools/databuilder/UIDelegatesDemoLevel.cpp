// The level "UI delegates demo": a blue button (a kit texture widget with a box collider) and a
// label above it reading "Hello", on a pixel-perfect root under the kit's event camera. The
// button's "UIEventTrigger" holds two stored delegates on its click to the root's
// "Demo.UIDelegatesDemo": `Tint` (the box turns orange) and `Echo` with the label's `text` as
// its parameter (the label then reads "Echo: Hello"); its "UIForwardEvents" sends the click on
// to the root, and the demo adds a listener callable to the button when it starts.

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/demo/UIDelegatesDemo.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIEventTrigger.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UITexture.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIKitFonts.h"

namespace databuilder
{
namespace uidelegateslevel
{
constexpr int kUILayer = 5;
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 80;
constexpr float kButtonY = -40.0f;
// The scale the root takes on a screen 320 pixels high (one UI pixel a pixel).
constexpr float kRootScale = 2.0f / 320.0f;
} // namespace uidelegateslevel

bool PlaceUIDelegatesDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error)
{
    namespace level = uidelegateslevel;
    Texture2D* white = MakeDemoTexture("Delegates White", 4, 4, made, error);
    if (white == nullptr)
        return false;
    FillTexels(*white, [](int, int) { return ColorRGBA32(255, 255, 255, 255); });

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets{white};
    UIKitDemoFonts fonts;
    if (!PlaceUIKitDemoFonts(builder, made, assets, fonts, error))
        return false;
    Ormel::GameObject* rootObject = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.1f, 0.1f, 0.14f, 1.0f), rootObject, error))
        return false;
    auto* demo = builder.Script<Demo::UIDelegatesDemo>(rootObject, "UIDelegatesDemo", "Demo");
    Game::UILabel* label =
        PlaceUILabel(builder, rootObject, {"Echo Label", 70.0f, 360, 40, 2, "Hello", 24, 0.9f, 0.92f, 1.0f});
    Ormel::GameObject* buttonObject = builder.Make("Button", Vector3f(0.0f, level::kButtonY, 0.0f), rootObject);
    buttonObject->SetLayer(level::kUILayer);
    auto* box = builder.Script<Game::UITexture>(buttonObject, "UITexture");
    auto* collider = builder.Add<BoxCollider>(buttonObject, kClassBoxCollider);
    auto* trigger = builder.Script<Game::UIEventTrigger>(buttonObject, "UIEventTrigger");
    auto* forward = builder.Script<Game::UIForwardEvents>(buttonObject, "UIForwardEvents");
    if (demo == nullptr || label == nullptr || box == nullptr || collider == nullptr || trigger == nullptr ||
        forward == nullptr || trigger->onClick == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the delegates demo cannot be made", false);
    label->mFont = fonts.bitmap;
    box->mWidth = level::kButtonWidth;
    box->mHeight = level::kButtonHeight;
    box->mDepth = 1;
    box->mTexture = Twin<OrmelEngine::Texture>(white);
    box->mColor = OrmelEngine::Color{0.24f, 0.43f, 0.86f, 1.0f};
    collider->SetSize(Vector3f((float)level::kButtonWidth, (float)level::kButtonHeight, 40.0f));

    auto* tint = Game::NewObject<Game::EventDelegate>();
    tint->Set(demo, brevix::NewStringUtf8("Tint"));
    auto* echo = Game::NewObject<Game::EventDelegate>();
    echo->Set(demo, brevix::NewStringUtf8("Echo"));
    auto* parameter = Game::NewObject<Game::EventDelegate::Parameter>();
    parameter->obj = label;
    parameter->field = brevix::NewStringUtf8("text");
    echo->mParameters = brevix::NewArray<Game::EventDelegate::Parameter*>(1);
    (*echo->mParameters)[0] = parameter;
    trigger->onClick->Add(tint);
    trigger->onClick->Add(echo);
    forward->target = nullptr;
    forward->onClick = true;
    demo->box = box;
    demo->label = label;
    // The forwarder's target and the listener's object are the game objects themselves.
    forward->target = Twin<OrmelEngine::GameObject>(rootObject);
    demo->button = Twin<OrmelEngine::GameObject>(buttonObject);
    rootObject->GetTransform()->SetLocalScale(Vector3f(level::kRootScale, level::kRootScale, level::kRootScale));

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
