// The level "UI atlas demo": a UI screen drawn from an atlas the level packs from images it
// draws (a bordered button, three icons with transparent margins, four animation frames, a
// bordered background and two characters). The atlas's records keep the trimmed margins as
// paddings; the characters become trimmed engine sprites of the same texture. On a
// pixel-perfect root: the background sliced and stretched over the screen less a margin, the
// button sliced, the icons by name, the animation, the engine-sprite character, and an icon
// anchored to the screen's top right corner. The root's "Demo.UIAtlasDemoKeys" names the next
// icon on the right arrow and swaps the character on space.

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/demo/UIAtlasDemo.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIAnchor.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UISpriteAnimation.h"
#include "game/uikit/UIStretch.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIAtlasPacking.h"

namespace databuilder
{
namespace uiatlaslevel
{
constexpr int kUILayer = 5;
// The screen's height the level is laid out for.
constexpr int kDesignHeight = 480;
const ColorRGBA32 kClear(0, 0, 0, 0);

std::vector<AtlasImage> Images()
{
    std::vector<AtlasImage> images;
    // A button: a dark rim, a blue border and a pale middle; sliced 6 pixels in.
    AtlasImage button = DrawAtlasImage("button", 32, 24, [](int x, int y) {
        const int edge = std::min(std::min(x, 31 - x), std::min(y, 23 - y));
        return edge < 2 ? ColorRGBA32(40, 60, 120, 255)
                        : (edge < 6 ? ColorRGBA32(80, 130, 220, 255) : ColorRGBA32(210, 225, 250, 255));
    });
    button.borderLeft = button.borderBottom = button.borderRight = button.borderTop = 6;
    images.push_back(button);
    // Icons of 24 x 24 whose pictures sit off their middles: the margins become paddings.
    images.push_back(DrawAtlasImage("icon_star", 24, 24, [](int x, int y) {
        return std::abs(x - 9) + std::abs(y - 14) <= 7 ? ColorRGBA32(250, 210, 40, 255) : kClear;
    }));
    images.push_back(DrawAtlasImage("icon_heart", 24, 24, [](int x, int y) {
        const int dx = x - 14, dy = y - 9;
        return dx * dx + dy * dy <= 36 ? ColorRGBA32(220, 50, 70, 255) : kClear;
    }));
    images.push_back(DrawAtlasImage("icon_gem", 24, 24, [](int x, int y) {
        return x >= 4 && x < 14 && y >= 8 && y < 22 ? ColorRGBA32(40, 190, 110, 255) : kClear;
    }));
    // Four frames of a bar walking to the right: each trims to the bar alone.
    for (int frame = 0; frame < 4; ++frame)
    {
        const std::string name = "walk_" + std::to_string(frame);
        images.push_back(DrawAtlasImage(name.c_str(), 16, 16, [frame](int x, int) {
            return x >= 1 + 4 * frame && x < 3 + 4 * frame ? ColorRGBA32(240, 140, 40, 255) : kClear;
        }));
    }
    // The background: a teal rim round a dark middle, sliced 4 pixels in.
    AtlasImage background = DrawAtlasImage("background", 12, 12, [](int x, int y) {
        const int edge = std::min(std::min(x, 11 - x), std::min(y, 11 - y));
        return edge < 4 ? ColorRGBA32(30, 120, 130, 255) : ColorRGBA32(24, 36, 52, 255);
    });
    background.borderLeft = background.borderBottom = background.borderRight = background.borderTop = 4;
    images.push_back(background);
    // Two characters for the engine-sprite widget, each trimmed differently.
    images.push_back(DrawAtlasImage("hero_a", 32, 32, [](int x, int y) {
        const int dx = x - 12, dy = y - 13;
        return dx * dx + dy * dy <= 81 ? ColorRGBA32(90, 110, 240, 255) : kClear;
    }));
    images.push_back(DrawAtlasImage("hero_b", 32, 32, [](int x, int y) {
        return y >= 6 && y < 28 && std::abs(x - 20) <= (28 - y) / 2 ? ColorRGBA32(180, 80, 200, 255) : kClear;
    }));
    return images;
}

struct Placed
{
    const char* name;
    float x, y;
    int width, height;
    int depth;
};

Ormel::GameObject* PlaceUIObject(SceneBuilder& builder, Ormel::GameObject* parent, const Placed& p)
{
    Ormel::GameObject* go = builder.Make(p.name, Vector3f(p.x, p.y, 0.0f), parent);
    go->SetLayer(kUILayer);
    return go;
}

// A sprite widget of the atlas's named sprite; its game object in `object` when asked.
Game::UISprite* PlaceSprite(SceneBuilder& builder, Ormel::GameObject* parent, Game::UIAtlas* atlas, const char* sprite,
                            Game::UIBasicSpriteType type, const Placed& p, Ormel::GameObject** object = nullptr)
{
    Ormel::GameObject* go = PlaceUIObject(builder, parent, p);
    if (object != nullptr)
        *object = go;
    auto* widget = builder.Script<Game::UISprite>(go, "UISprite");
    if (widget == nullptr)
        return nullptr;
    widget->mWidth = p.width;
    widget->mHeight = p.height;
    widget->mDepth = p.depth;
    widget->mAtlas = atlas;
    widget->mSpriteName = brevix::NewStringUtf8(sprite);
    widget->mType = type;
    return widget;
}
} // namespace uiatlaslevel

bool PlaceUIAtlasDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = uiatlaslevel;
    using Type = Game::UIBasicSpriteType;
    std::vector<PackedAtlasSprite> packed;
    Texture2D* texture = PackAtlasImages("UI Atlas", level::Images(), made, packed, error);
    if (texture == nullptr)
        return false;
    Ormel::Material* material = MakeAtlasMaterial("UI Atlas", texture, made, error);
    if (material == nullptr)
        return false;
    Sprite* heroA = nullptr;
    Sprite* heroB = nullptr;
    for (const PackedAtlasSprite& sprite : packed)
        if (sprite.name == "hero_a")
            heroA = MakeTrimmedSprite(sprite, texture, made);
        else if (sprite.name == "hero_b")
            heroB = MakeTrimmedSprite(sprite, texture, made);

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);

    // The atlas with its records, on an object of its own as on a prefab.
    Ormel::GameObject* atlasObject = builder.Make("UI Atlas", Vector3f(0.0f, 0.0f, 0.0f));
    auto* atlas = builder.Script<Game::UIAtlas>(atlasObject, "UIAtlas");
    if (atlas == nullptr)
        return (error = builder.GetError(), false);
    atlas->material = Twin<OrmelEngine::Material>(material);
    AddPackedRecords(*atlas, packed);

    // The root, one UI pixel a screen pixel, with its camera as the kit makes one.
    Ormel::GameObject* rootObject = nullptr;
    Camera* camera = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.08f, 0.08f, 0.1f, 1.0f), rootObject, error, &camera))
        return false;
    auto* keys = builder.Script<Demo::UIAtlasDemoKeys>(rootObject, "UIAtlasDemoKeys", "Demo");
    if (keys == nullptr)
        return (error = builder.GetError(), false);
    auto* uiCamera = Twin<OrmelEngine::Camera>(camera);

    // The background, sliced, stretched over the screen less 20 pixels each way.
    Ormel::GameObject* backgroundObject = nullptr;
    Game::UISprite* background = level::PlaceSprite(builder, rootObject, atlas, "background", Type::Sliced,
                                                    {"Background", 0, 0, 100, 100, 0}, &backgroundObject);
    auto* stretch = background != nullptr ? builder.Script<Game::UIStretch>(backgroundObject, "UIStretch") : nullptr;
    if (stretch == nullptr)
        return (error = builder.GetError(), false);
    stretch->uiCamera = uiCamera;
    stretch->style = Game::UIStretchStyle::Both;
    stretch->borderPadding = OrmelEngine::Vector2{40.0f, 40.0f};

    // The top row: the sliced button, the icons by name, the animation.
    const bool placed =
        level::PlaceSprite(builder, rootObject, atlas, "button", Type::Sliced, {"Button", -200, 120, 120, 48, 1}) &&
        level::PlaceSprite(builder, rootObject, atlas, "icon_star", Type::Simple, {"Star", -90, 120, 48, 48, 2}) &&
        level::PlaceSprite(builder, rootObject, atlas, "icon_heart", Type::Simple, {"Heart", -30, 120, 48, 48, 3});
    Game::UISprite* named =
        level::PlaceSprite(builder, rootObject, atlas, "icon_gem", Type::Simple, {"Named Icon", 30, 120, 48, 48, 4});
    Ormel::GameObject* walkerObject = nullptr;
    Game::UISprite* walker = level::PlaceSprite(builder, rootObject, atlas, "walk_0", Type::Simple,
                                                {"Walker", 110, 120, 64, 64, 5}, &walkerObject);
    auto* animation = walker != nullptr ? builder.Script<Game::UISpriteAnimation>(walkerObject, "UISpriteAnimation")
                                        : nullptr;
    if (!placed || named == nullptr || animation == nullptr)
        return (error = builder.GetError(), false);
    animation->mFPS = 4;
    animation->mPrefix = brevix::NewStringUtf8("walk_");
    animation->mSnap = false;

    // The character: an engine sprite of the same texture, its trimmed margins kept.
    Ormel::GameObject* heroObject = level::PlaceUIObject(builder, rootObject, {"Hero", -120, -60, 128, 128, 6});
    auto* hero = builder.Script<Game::UI2DSprite>(heroObject, "UI2DSprite");
    // The icon held to the screen's top right corner, 40 pixels in.
    Ormel::GameObject* cornerObject = nullptr;
    Game::UISprite* corner = level::PlaceSprite(builder, rootObject, atlas, "icon_star", Type::Simple,
                                                {"Corner Icon", 0, 0, 48, 48, 7}, &cornerObject);
    auto* anchor = corner != nullptr ? builder.Script<Game::UIAnchor>(cornerObject, "UIAnchor") : nullptr;
    if (hero == nullptr || anchor == nullptr || heroA == nullptr || heroB == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the UI atlas demo's widgets cannot be made", false);
    hero->mWidth = 128;
    hero->mHeight = 128;
    hero->mDepth = 6;
    hero->mSprite = Twin<OrmelEngine::Sprite>(heroA);
    anchor->uiCamera = uiCamera;
    anchor->side = Game::UIAnchorSide::TopRight;
    anchor->pixelOffset = OrmelEngine::Vector2{-40.0f, -40.0f};

    keys->icon = named;
    keys->iconNames = brevix::NewArray<brevix::String*>(3);
    (*keys->iconNames)[0] = brevix::NewStringUtf8("icon_star");
    (*keys->iconNames)[1] = brevix::NewStringUtf8("icon_heart");
    (*keys->iconNames)[2] = brevix::NewStringUtf8("icon_gem");
    keys->hero = hero;
    keys->heroA = Twin<OrmelEngine::Sprite>(heroA);
    keys->heroB = Twin<OrmelEngine::Sprite>(heroB);

    // Stored as the root sizes itself at the height the screen was laid out for, as a saved
    // scene holds it: what places itself once at start (the anchored icon) may start before
    // the root does. The children were placed with the root unscaled and keep their places.
    const float scale = 2.0f / (float)level::kDesignHeight;
    rootObject->GetTransform()->SetLocalScale(Vector3f(scale, scale, scale));

    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    for (Object* asset : std::initializer_list<Object*>{texture, material, heroA, heroB})
        assets.push_back(asset);
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
