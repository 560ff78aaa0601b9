// The level "UI events demo": two overlapping buttons on a pixel-perfect root whose camera is
// the kit's event camera. Each button is a flat kit texture widget with a box collider of its
// size; the upper one (greater depth) is green and stands up and to the right of the blue lower
// one, so that a touch on their overlap must reach the upper. Each carries
// "Demo.UIEventsDemoButton", which logs every event message and tints its widget orange while
// pressed.

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/demo/UIEventsDemo.h"
#include "game/uikit/UITexture.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace uieventslevel
{
constexpr int kUILayer = 5;
constexpr int kButtonWidth = 160;
constexpr int kButtonHeight = 100;
// The scale the root takes on a screen 320 pixels high (one UI pixel a pixel).
constexpr float kRootScale = 2.0f / 320.0f;

struct ButtonLook
{
    const char* name;
    Vector2f at;
    int depth;
    ColorRGBA32 texel;
};
} // namespace uieventslevel

bool PlaceUIEventsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = uieventslevel;
    Texture2D* white = MakeDemoTexture("Button White", 4, 4, made, error);
    if (white == nullptr)
        return false;
    FillTexels(*white, [](int, int) { return ColorRGBA32(255, 255, 255, 255); });

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets{white};
    Ormel::GameObject* rootObject = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.1f, 0.1f, 0.14f, 1.0f), rootObject, error))
        return false;
    const level::ButtonLook looks[] = {
        {"Lower Button", Vector2f(-40.0f, -20.0f), 1, ColorRGBA32(60, 110, 220, 255)},
        {"Upper Button", Vector2f(40.0f, 20.0f), 2, ColorRGBA32(70, 190, 90, 255)},
    };
    for (const level::ButtonLook& look : looks)
    {
        Ormel::GameObject* go = builder.Make(look.name, Vector3f(look.at.x, look.at.y, 0.0f), rootObject);
        go->SetLayer(level::kUILayer);
        auto* widget = builder.Script<Game::UITexture>(go, "UITexture");
        auto* box = builder.Add<BoxCollider>(go, kClassBoxCollider);
        auto* button = builder.Script<Demo::UIEventsDemoButton>(go, "UIEventsDemoButton", "Demo");
        if (widget == nullptr || box == nullptr || button == nullptr)
            return (error = builder.GetError(), false);
        widget->mWidth = level::kButtonWidth;
        widget->mHeight = level::kButtonHeight;
        widget->mDepth = look.depth;
        widget->mTexture = Twin<OrmelEngine::Texture>(white);
        const OrmelEngine::Color normal{look.texel.r / 255.0f, look.texel.g / 255.0f, look.texel.b / 255.0f, 1.0f};
        widget->mColor = normal;
        // Deep enough that, at the root's scale, the physics kit's shape margin leaves it a body.
        box->SetSize(Vector3f((float)level::kButtonWidth, (float)level::kButtonHeight, 40.0f));
        button->widget = widget;
        button->normalColor = normal;
        button->pressedColor = OrmelEngine::Color{0.95f, 0.55f, 0.15f, 1.0f};
    }
    // Stored, once everything below it stands, at the scale the root takes on the 320-pixel-high
    // screen the demo is shown on, so that the colliders stand in their places from the start.
    rootObject->GetTransform()->SetLocalScale(Vector3f(level::kRootScale, level::kRootScale, level::kRootScale));

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
