// The level "UI tweens demo": a strip of kit sprites, each moved by a tweener stored with it, on a
// pixel-perfect root under the kit's event camera, drawn from an atlas the level packs (a tile
// with a darker rim, sliced, and a round badge). Top row, all ping-pong over 1.5 s: a white tile
// fading (`TweenAlpha`), a tile going from red to blue (`TweenColor`), a yellow bar turning
// through 120 degrees (`TweenRotation`), a green tile growing (`TweenScale`) and a violet tile
// widening (`TweenWidth`). Below them two orange tiles cross the screen once each
// (`TweenPosition`): the first one's stored `onFinished` calls `PlayForward` on the second, which
// waits switched off until then. At the bottom a badge whose `UIEventTrigger` plays its
// `TweenScale` forward on press and in reverse on release. The root's "Demo.UITweensDemo" sets
// the time scale to 0: the tweeners run on the unscaled clock.

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/demo/UITweensDemo.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIEventTrigger.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UITweens.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIAtlasPacking.h"

namespace databuilder
{
namespace uitweenslevel
{
constexpr int kUILayer = 5;
// The scale the root takes on a screen 320 pixels high (one UI pixel a pixel).
constexpr float kRootScale = 2.0f / 320.0f;
constexpr float kStripY = 100.0f;
constexpr float kLaneX = 200.0f;
constexpr float kMoverY = 30.0f;
constexpr float kFollowerY = -30.0f;
constexpr float kBadgeY = -100.0f;
const ColorRGBA32 kClear(0, 0, 0, 0);

std::vector<AtlasImage> Images()
{
    std::vector<AtlasImage> images;
    // A white tile with a grey rim of 3 pixels, sliced along the rim so that it keeps its width
    // at any size.
    AtlasImage tile = DrawAtlasImage("tile", 16, 16, [](int x, int y) {
        const int edge = std::min(std::min(x, 15 - x), std::min(y, 15 - y));
        return edge < 3 ? ColorRGBA32(150, 150, 150, 255) : ColorRGBA32(255, 255, 255, 255);
    });
    tile.borderLeft = tile.borderBottom = tile.borderRight = tile.borderTop = 3;
    images.push_back(tile);
    // A round badge: a white disc in a grey ring, with a dot off its middle so that a turn or
    // a scale shows.
    images.push_back(DrawAtlasImage("badge", 32, 32, [](int x, int y) {
        const int dx = 2 * x - 31, dy = 2 * y - 31;
        const int d = dx * dx + dy * dy;
        if (d > 31 * 31)
            return kClear;
        const int ex = 2 * x - 41, ey = 2 * y - 41;
        if (ex * ex + ey * ey <= 36)
            return ColorRGBA32(120, 120, 120, 255);
        return d > 25 * 25 ? ColorRGBA32(150, 150, 150, 255) : ColorRGBA32(255, 255, 255, 255);
    }));
    return images;
}

struct Tile
{
    const char* name;
    float x, y;
    int width, height;
    int depth;
    OrmelEngine::Color color;
};

// A sliced tile of the atlas on the UI layer below the root, centred at (x, y) in the root's
// pixels (the root stands at the origin unscaled while the level is made); null when it cannot
// be made.
Game::UISprite* PlaceTile(SceneBuilder& builder, Ormel::GameObject* root, Game::UIAtlas* atlas, const char* sprite,
                          const Tile& t, Ormel::GameObject*& object)
{
    object = builder.Make(t.name, Vector3f(t.x, t.y, 0.0f), root);
    object->SetLayer(kUILayer);
    auto* widget = builder.Script<Game::UISprite>(object, "UISprite");
    if (widget == nullptr)
        return nullptr;
    widget->mWidth = t.width;
    widget->mHeight = t.height;
    widget->mDepth = t.depth;
    widget->mAtlas = atlas;
    widget->mSpriteName = brevix::NewStringUtf8(sprite);
    widget->mType = Game::UIBasicSpriteType::Sliced;
    widget->mColor = t.color;
    return widget;
}

// A stored tweener of the class on the object, ping-pong over 1.5 s unless told otherwise.
template <class T>
T* PlaceTween(SceneBuilder& builder, Ormel::GameObject* object, const char* className,
              Game::UITweenerStyle style = Game::UITweenerStyle::PingPong, float duration = 1.5f)
{
    auto* tween = builder.Script<T>(object, className);
    if (tween == nullptr)
        return nullptr;
    tween->style = style;
    tween->duration = duration;
    return tween;
}

// A stored delegate calling the parameterless method on the target.
Game::EventDelegate* CallOn(OrmelEngine::BrevixBehaviour* target, const char* method)
{
    auto* call = Game::NewObject<Game::EventDelegate>();
    call->Set(target, brevix::NewStringUtf8(method));
    return call;
}
} // namespace uitweenslevel

bool PlaceUITweensDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = uitweenslevel;
    using level::Tile;
    using OrmelEngine::Color;
    using OrmelEngine::Vector3;
    std::vector<PackedAtlasSprite> packed;
    Texture2D* texture = PackAtlasImages("Tweens Atlas", level::Images(), made, packed, error);
    if (texture == nullptr)
        return false;
    Ormel::Material* material = MakeAtlasMaterial("Tweens Atlas", texture, made, error);
    if (material == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets{texture, material};
    Ormel::GameObject* atlasObject = builder.Make("Tweens Atlas", Vector3f(0.0f, 0.0f, 0.0f));
    auto* atlas = builder.Script<Game::UIAtlas>(atlasObject, "UIAtlas");
    Ormel::GameObject* rootObject = nullptr;
    if (atlas == nullptr ||
        !PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.1f, 0.1f, 0.14f, 1.0f), rootObject, error))
        return (error = builder.Failed() ? builder.GetError() : error, false);
    atlas->material = Twin<OrmelEngine::Material>(material);
    AddPackedRecords(*atlas, packed);
    auto* demo = builder.Script<Demo::UITweensDemo>(rootObject, "UITweensDemo", "Demo");

    // The strip.
    Ormel::GameObject *fader = nullptr, *tinted = nullptr, *turner = nullptr, *grower = nullptr, *widener = nullptr;
    const bool strip =
        level::PlaceTile(builder, rootObject, atlas, "tile", {"Fading Tile", -180, level::kStripY, 48, 48, 1, {1, 1, 1, 1}},
                         fader) &&
        level::PlaceTile(builder, rootObject, atlas, "tile",
                         {"Colour Tile", -90, level::kStripY, 48, 48, 2, {0.9f, 0.2f, 0.2f, 1}}, tinted) &&
        level::PlaceTile(builder, rootObject, atlas, "tile",
                         {"Turning Bar", 0, level::kStripY, 64, 20, 3, {0.95f, 0.85f, 0.2f, 1}}, turner) &&
        level::PlaceTile(builder, rootObject, atlas, "tile",
                         {"Growing Tile", 90, level::kStripY, 32, 32, 4, {0.3f, 0.8f, 0.35f, 1}}, grower) &&
        level::PlaceTile(builder, rootObject, atlas, "tile",
                         {"Widening Tile", 180, level::kStripY, 20, 48, 5, {0.65f, 0.4f, 0.9f, 1}}, widener);
    auto* alpha = strip ? level::PlaceTween<Game::TweenAlpha>(builder, fader, "TweenAlpha") : nullptr;
    auto* colour = strip ? level::PlaceTween<Game::TweenColor>(builder, tinted, "TweenColor") : nullptr;
    auto* rotation = strip ? level::PlaceTween<Game::TweenRotation>(builder, turner, "TweenRotation") : nullptr;
    auto* scale = strip ? level::PlaceTween<Game::TweenScale>(builder, grower, "TweenScale") : nullptr;
    auto* width = strip ? level::PlaceTween<Game::TweenWidth>(builder, widener, "TweenWidth") : nullptr;

    // The two crossings, the second started by the first one's end.
    Ormel::GameObject *moverObject = nullptr, *followerObject = nullptr;
    const bool lanes =
        level::PlaceTile(builder, rootObject, atlas, "tile",
                         {"Mover", -level::kLaneX, level::kMoverY, 40, 40, 6, {0.95f, 0.55f, 0.15f, 1}}, moverObject) &&
        level::PlaceTile(builder, rootObject, atlas, "tile",
                         {"Follower", -level::kLaneX, level::kFollowerY, 40, 40, 7, {0.95f, 0.7f, 0.3f, 1}},
                         followerObject);
    auto* mover = lanes ? level::PlaceTween<Game::TweenPosition>(builder, moverObject, "TweenPosition",
                                                                 Game::UITweenerStyle::Once, 1.0f)
                        : nullptr;
    auto* follower = lanes ? level::PlaceTween<Game::TweenPosition>(builder, followerObject, "TweenPosition",
                                                                    Game::UITweenerStyle::Once, 1.5f)
                           : nullptr;

    // The badge: pressed it grows, released it shrinks back.
    Ormel::GameObject* badgeObject = nullptr;
    Game::UISprite* badge = level::PlaceTile(builder, rootObject, atlas, "badge",
                                             {"Badge", 0, level::kBadgeY, 64, 64, 8, {0.35f, 0.65f, 0.95f, 1}},
                                             badgeObject);
    auto* collider = badge != nullptr ? builder.Add<BoxCollider>(badgeObject, kClassBoxCollider) : nullptr;
    auto* trigger = badge != nullptr ? builder.Script<Game::UIEventTrigger>(badgeObject, "UIEventTrigger") : nullptr;
    auto* press = badge != nullptr ? level::PlaceTween<Game::TweenScale>(builder, badgeObject, "TweenScale",
                                                                         Game::UITweenerStyle::Once, 0.25f)
                                   : nullptr;
    if (demo == nullptr || alpha == nullptr || colour == nullptr || rotation == nullptr || scale == nullptr ||
        width == nullptr || mover == nullptr || follower == nullptr || collider == nullptr || trigger == nullptr ||
        press == nullptr || mover->onFinished == nullptr || trigger->onPress == nullptr || trigger->onRelease == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the tweens demo cannot be made", false);
    badge->mType = Game::UIBasicSpriteType::Simple;

    alpha->from = 1.0f;
    alpha->to = 0.15f;
    colour->from = Color{0.9f, 0.2f, 0.2f, 1};
    colour->to = Color{0.2f, 0.4f, 0.95f, 1};
    rotation->from = Vector3{0, 0, 0};
    rotation->to = Vector3{0, 0, 120};
    scale->from = Vector3{1, 1, 1};
    scale->to = Vector3{1.75f, 1.75f, 1};
    width->from = 20;
    width->to = 72;
    mover->from = Vector3{-level::kLaneX, level::kMoverY, 0};
    mover->to = Vector3{level::kLaneX, level::kMoverY, 0};
    mover->onFinished->Add(level::CallOn(follower, "PlayForward"));
    follower->from = Vector3{-level::kLaneX, level::kFollowerY, 0};
    follower->to = Vector3{level::kLaneX, level::kFollowerY, 0};
    follower->set_enabled(false);

    // Deep enough that, at the root's scale, the physics kit's shape margin leaves it a body.
    collider->SetSize(Vector3f(64.0f, 64.0f, 40.0f));
    press->from = Vector3{1, 1, 1};
    press->to = Vector3{1.5f, 1.5f, 1};
    press->set_enabled(false);
    trigger->onPress->Add(level::CallOn(press, "PlayForward"));
    trigger->onRelease->Add(level::CallOn(press, "PlayReverse"));
    // Stored, once everything below it stands, at the scale the root takes on the 320-pixel-high
    // screen the demo is shown on, so that the badge's collider stands in its place from the start.
    rootObject->GetTransform()->SetLocalScale(Vector3f(level::kRootScale, level::kRootScale, level::kRootScale));

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
