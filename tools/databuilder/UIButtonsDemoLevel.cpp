// The level "UI buttons demo": a button board on a pixel-perfect root under the kit's event
// camera, drawn from an atlas the level packs (a blue button with its green hover and darker
// pressed looks, a box, a check mark and a dot). At the top a label reading "Tap a button";
// below it three sliced sprite buttons ("Play", "Shop", "Help"), each with its hover and pressed
// sprite names, the first also with a UIButtonScale; their stored click lists call
// "Demo.UIButtonsDemo.Clicked", which writes the clicked button's name into the label, and the
// board names the first button back (a stored reference each way). Lower, a
// check box (on) and a radio group of three toggles (the first on) whose marks are atlas
// sprites; every toggle's stored change list calls "Demo.UIButtonsDemo.Toggled".

#include <cmath>

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/demo/UIButtonsDemo.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UIButtonReactions.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UIToggle.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIAtlasPacking.h"
#include "tools/databuilder/UIKitFonts.h"

namespace databuilder
{
namespace uibuttonslevel
{
constexpr int kUILayer = 5;
// The scale the root takes on a screen 320 pixels high (one UI pixel a pixel).
constexpr float kRootScale = 2.0f / 320.0f;
const ColorRGBA32 kClear(0, 0, 0, 0);

// A bordered button look: a dark rim, a coloured border and a pale middle, sliced 6 pixels in.
AtlasImage ButtonImage(const char* name, ColorRGBA32 border, ColorRGBA32 middle)
{
    return DrawFramedAtlasImage(name, 32, 24, {{2, ColorRGBA32(30, 40, 70, 255)}, {4, border}}, middle, 6);
}

std::vector<AtlasImage> Images()
{
    std::vector<AtlasImage> images;
    images.push_back(ButtonImage("button", ColorRGBA32(80, 130, 220, 255), ColorRGBA32(210, 225, 250, 255)));
    images.push_back(ButtonImage("button_hover", ColorRGBA32(70, 180, 110, 255), ColorRGBA32(215, 245, 220, 255)));
    // Pressed: a white middle, so that the pressed tint shows as it is.
    images.push_back(ButtonImage("button_pressed", ColorRGBA32(120, 150, 220, 255), ColorRGBA32(255, 255, 255, 255)));
    // The toggles' box: a white frame round a dark middle, sliced 4 pixels in.
    images.push_back(DrawFramedAtlasImage("box", 16, 16, {{3, ColorRGBA32(235, 235, 240, 255)}},
                                          ColorRGBA32(40, 44, 60, 255), 4));
    // The check box's mark: a green tick.
    images.push_back(DrawAtlasImage("check", 20, 20, [](int x, int y) {
        // Both arms meet at (7, 3): the short one rises to the left, the long one to the right.
        const bool shortArm = x >= 2 && x <= 7 && std::abs((y - 3) - (7 - x)) <= 1;
        const bool longArm = x >= 7 && x <= 18 && std::abs(2 * (y - 3) - 3 * (x - 7)) <= 3;
        return shortArm || longArm ? ColorRGBA32(60, 210, 90, 255) : kClear;
    }));
    // The radio members' mark: an orange dot.
    images.push_back(DrawAtlasImage("dot", 16, 16, [](int x, int y) {
        const int dx = 2 * x - 15, dy = 2 * y - 15;
        return dx * dx + dy * dy <= 144 ? ColorRGBA32(245, 150, 40, 255) : kClear;
    }));
    return images;
}

struct Placed
{
    const char* name;
    float x, y;
    int width, height, depth;
};
} // namespace uibuttonslevel

bool PlaceUIButtonsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = uibuttonslevel;
    using level::Placed;
    using Type = Game::UIBasicSpriteType;
    std::vector<PackedAtlasSprite> packed;
    Texture2D* texture = PackAtlasImages("Buttons Atlas", level::Images(), made, packed, error);
    if (texture == nullptr)
        return false;
    Ormel::Material* material = MakeAtlasMaterial("Buttons Atlas", texture, made, error);
    if (material == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets{texture, material};
    UIKitDemoFonts fonts;
    if (!PlaceUIKitDemoFonts(builder, made, assets, fonts, error))
        return false;

    Game::UIAtlas* atlas = PlaceKitAtlas(builder, "Buttons Atlas", material, packed, error);
    if (atlas == nullptr)
        return false;

    Ormel::GameObject* rootObject = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.1f, 0.1f, 0.14f, 1.0f), rootObject, error))
        return false;
    auto* demo = builder.Script<Demo::UIButtonsDemo>(rootObject, "UIButtonsDemo", "Demo");
    Game::UILabel* label =
        PlaceUILabel(builder, rootObject, {"Click Label", 120.0f, 360, 40, 10, "Tap a button", 24, 0.9f, 0.92f, 1.0f});
    if (demo == nullptr || label == nullptr)
        return (error = builder.GetError(), false);
    label->mFont = fonts.bitmap;
    demo->label = label;

    bool failed = false;
    // A sprite of the atlas on its own object below the parent, with a box collider of its size
    // when asked; its game object in `placed`.
    auto place = [&](const Placed& p, Ormel::GameObject* parent, const char* sprite, Type type, bool collider,
                     Ormel::GameObject** placed) -> Game::UISprite* {
        Ormel::GameObject* go = builder.Make(p.name, Vector3f(p.x, p.y, 0.0f), parent);
        go->SetLayer(level::kUILayer);
        *placed = go;
        auto* widget = builder.Script<Game::UISprite>(go, "UISprite");
        if (widget == nullptr)
            return (failed = true, nullptr);
        widget->mWidth = p.width;
        widget->mHeight = p.height;
        widget->mDepth = p.depth;
        widget->mAtlas = atlas;
        widget->mSpriteName = brevix::NewStringUtf8(sprite);
        widget->mType = type;
        if (collider)
        {
            auto* box = builder.Add<BoxCollider>(go, kClassBoxCollider);
            if (box == nullptr)
                return (failed = true, nullptr);
            // Deep enough that, at the root's scale, the physics kit's shape margin leaves it a body.
            box->SetSize(Vector3f((float)p.width, (float)p.height, 40.0f));
        }
        return widget;
    };
    auto call = [&](Game::EventDelegate::List* list, const char* method) {
        auto* entry = Game::NewObject<Game::EventDelegate>();
        entry->Set(demo, brevix::NewStringUtf8(method));
        list->Add(entry);
    };

    // The three sprite buttons; the first also grows while pressed.
    const Placed buttons[] = {{"Play", -140.0f, 50.0f, 110, 48, 1}, {"Shop", 0.0f, 50.0f, 110, 48, 1},
                              {"Help", 140.0f, 50.0f, 110, 48, 1}};
    for (const Placed& p : buttons)
    {
        Ormel::GameObject* go = nullptr;
        Game::UISprite* sprite = place(p, rootObject, "button", Type::Sliced, true, &go);
        auto* button = sprite != nullptr ? builder.Script<Game::UIButton>(go, "UIButton") : nullptr;
        if (button == nullptr || button->onClick == nullptr)
            return (error = builder.Failed() ? builder.GetError() : "the buttons demo cannot be made", false);
        button->hoverSprite = brevix::NewStringUtf8("button_hover");
        button->pressedSprite = brevix::NewStringUtf8("button_pressed");
        call(button->onClick, "Clicked");
        if (&p == &buttons[0])
            demo->play = button;
        if (&p == &buttons[0] && builder.Script<Game::UIButtonScale>(go, "UIButtonScale") == nullptr)
            return (error = builder.GetError(), false);
    }

    // A toggle: its box takes the touches, its mark below it shows the state.
    auto toggle = [&](const Placed& p, const char* mark, int group, bool on) -> bool {
        Ormel::GameObject* go = nullptr;
        Game::UISprite* box = place(p, rootObject, "box", Type::Sliced, true, &go);
        auto* t = box != nullptr ? builder.Script<Game::UIToggle>(go, "UIToggle") : nullptr;
        Ormel::GameObject* markObject = nullptr;
        Game::UISprite* shown =
            t != nullptr ? place({mark, p.x, p.y, p.width - 12, p.height - 12, p.depth + 1}, go, mark, Type::Simple,
                                 false, &markObject)
                         : nullptr;
        if (shown == nullptr || t->onChange == nullptr)
            return false;
        t->group = group;
        t->startsActive = on;
        t->activeSprite = shown;
        call(t->onChange, "Toggled");
        return true;
    };
    const bool toggles = toggle({"Check Box", -140.0f, -40.0f, 36, 36, 1}, "check", 0, true) &&
                         toggle({"Radio 1", -40.0f, -110.0f, 36, 36, 1}, "dot", 1, true) &&
                         toggle({"Radio 2", 40.0f, -110.0f, 36, 36, 1}, "dot", 1, false) &&
                         toggle({"Radio 3", 120.0f, -110.0f, 36, 36, 1}, "dot", 1, false);
    if (failed || !toggles)
        return (error = builder.Failed() ? builder.GetError() : "the buttons demo's toggles cannot be made", false);
    rootObject->GetTransform()->SetLocalScale(Vector3f(level::kRootScale, level::kRootScale, level::kRootScale));

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
