// The level "UI extras demo": on a pixel-perfect root under the kit's event camera, a typewriter
// label at the top revealing "Ready? [ffcc00]Go![-] Race now." at 20 characters a second, an info
// badge at the right below it whose "Demo.UIExtrasDemo" shows the tooltip (a label over a sliced background,
// faded in on unscaled time) on a tap, and below them a board of ten coloured tiles 1200 pixels
// wide, whose drags move the UI camera itself (a draggable camera kept over the board's bounds).

#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/demo/UIExtrasDemo.h"
#include "game/uikit/TypewriterEffect.h"
#include "game/uikit/UIDraggableCamera.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UITexture.h"
#include "game/uikit/UITooltip.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIAtlasPacking.h"
#include "tools/databuilder/UIKitDemoWidgets.h"
#include "tools/databuilder/UIKitFonts.h"

namespace databuilder
{
namespace uiextraslevel
{
constexpr int kUILayer = 5;
// The scale the root takes on a screen 320 pixels high (one UI pixel a pixel).
constexpr float kRootScale = 2.0f / 320.0f;
constexpr int kTiles = 10;
constexpr float kTileWidth = 120.0f;
const Vector2f kTextAt(-20.0f, 120.0f);
const Vector2f kBadgeAt(200.0f, 60.0f);
const Vector2f kTooltipAt(0.0f, 40.0f);
const Vector2f kBoardAt(0.0f, -60.0f);
} // namespace uiextraslevel

bool PlaceUIExtrasDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = uiextraslevel;
    using OrmelEngine::Color;
    Texture2D* white = MakeDemoTexture("Extras White", 4, 4, made, error);
    if (white == nullptr)
        return false;
    FillTexels(*white, [](int, int) { return ColorRGBA32(255, 255, 255, 255); });

    // The tooltip's sliced background, its border 6 pixels.
    std::vector<PackedAtlasSprite> packed;
    Texture2D* atlasTexture = PackAtlasImages(
        "Extras Atlas",
        {DrawFramedAtlasImage("tip", 24, 24, {{2, ColorRGBA32(250, 200, 90, 255)}}, ColorRGBA32(20, 22, 34, 235), 6)},
        made, packed, error);
    if (atlasTexture == nullptr)
        return false;
    Ormel::Material* atlasMaterial = MakeAtlasMaterial("Extras Atlas", atlasTexture, made, error);
    if (atlasMaterial == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets{white, atlasTexture, atlasMaterial};
    UIKitDemoFonts fonts;
    if (!PlaceUIKitDemoFonts(builder, made, assets, fonts, error))
        return false;
    Ormel::GameObject* atlasObject = builder.Make("Extras Atlas", Vector3f(0.0f, 0.0f, 0.0f));
    auto* atlas = builder.Script<Game::UIAtlas>(atlasObject, "UIAtlas");
    if (atlas == nullptr)
        return (error = builder.GetError(), false);
    atlas->material = Twin<OrmelEngine::Material>(atlasMaterial);
    AddPackedRecords(*atlas, packed);

    Ormel::GameObject* rootObject = nullptr;
    Camera* camera = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.1f, 0.12f, 0.16f, 1.0f), rootObject, error, &camera))
        return false;

    bool failed = false;
    auto layered = [&](const std::string& name, Vector2f at, Ormel::GameObject* parent) {
        Ormel::GameObject* go = builder.Make(name.c_str(), Vector3f(at.x, at.y, 0.0f), parent);
        go->SetLayer(level::kUILayer);
        return go;
    };
    auto paint = [&](Ormel::GameObject* go, int width, int height, int depth, Color color,
                     bool collider) -> Game::UITexture* {
        Game::UITexture* widget = PlaceFlatUITexture(builder, go, white, width, height, depth, color, collider);
        failed = failed || widget == nullptr;
        return widget;
    };
    auto label = [&](Ormel::GameObject* parent, const char* name, const char* text, int width, int depth,
                     Color color, Ormel::GameObject** madeObject = nullptr) -> Game::UILabel* {
        Ormel::GameObject* go = nullptr;
        Game::UILabel* l = PlaceUILabel(builder, parent, {name, 0.0f, width, 28, depth, text, 24, color.r, color.g, color.b}, &go);
        if (l == nullptr)
            return (failed = true, nullptr);
        go->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
        l->mFont = fonts.bitmap;
        l->mOverflow = Game::UILabelOverflow::ResizeFreely;
        if (madeObject != nullptr)
            *madeObject = go;
        return l;
    };

    // The board: ten tiles side by side under one parent, the bounds the camera keeps to; each
    // tile hands its drags to the camera.
    Ormel::GameObject* board = layered("Board", level::kBoardAt, rootObject);
    auto* dragging = builder.Script<Game::UIDraggableCamera>(camera->GetGameObject(), "UIDraggableCamera");
    if (dragging == nullptr)
        return (error = builder.GetError(), false);
    dragging->rootForBounds = Twin<OrmelEngine::Transform>(board->GetTransform());
    dragging->scale = OrmelEngine::Vector2{1.0f, 0.0f};
    const Color looks[2][3] = {{{0.85f, 0.3f, 0.3f, 1}, {0.9f, 0.6f, 0.2f, 1}, {0.85f, 0.8f, 0.25f, 1}},
                               {{0.3f, 0.7f, 0.4f, 1}, {0.3f, 0.5f, 0.85f, 1}, {0.55f, 0.4f, 0.8f, 1}}};
    for (int i = 0; i < level::kTiles; ++i)
    {
        const float x = level::kBoardAt.x + level::kTileWidth * ((float)i - (level::kTiles - 1) * 0.5f);
        Ormel::GameObject* tile = layered("Tile " + std::to_string(i + 1), Vector2f(x, level::kBoardAt.y), board);
        paint(tile, (int)level::kTileWidth - 8, 120, 1, looks[i % 2][i % 3], true);
        auto* forward = builder.Script<Game::UIDragCamera>(tile, "UIDragCamera");
        if (forward == nullptr)
            return (error = builder.GetError(), false);
        forward->draggableCamera = dragging;
        label(tile, "Number", std::to_string(i + 1).c_str(), 60, 2, {1, 1, 1, 1});
    }

    // The typewriter's line over a dark strip.
    paint(layered("Text Strip", level::kTextAt, rootObject), 340, 40, 0, {0.2f, 0.22f, 0.3f, 1}, false);
    Ormel::GameObject* textObject = layered("Typewriter", level::kTextAt, rootObject);
    Ormel::GameObject* lineObject = nullptr;
    label(textObject, "Line", "Ready? [ffcc00]Go![-] Race now.", 330, 1, {1, 1, 1, 1}, &lineObject);
    auto* typewriter = lineObject != nullptr ? builder.Script<Game::TypewriterEffect>(lineObject, "TypewriterEffect") : nullptr;
    if (typewriter == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the typewriter cannot be made", false);
    typewriter->charsPerSecond = 20;

    // The info badge and the demo's script on it.
    Ormel::GameObject* badge = layered("Info", level::kBadgeAt, rootObject);
    paint(badge, 48, 48, 1, {0.25f, 0.6f, 0.9f, 1}, true);
    label(badge, "Mark", "i", 40, 2, {1, 1, 1, 1});
    auto* demo = builder.Script<Demo::UIExtrasDemo>(badge, "UIExtrasDemo", "Demo");
    if (demo == nullptr)
        return (error = builder.GetError(), false);

    // The tooltip: a label over a sliced background that the tooltip sizes round the text (a
    // margin of 10 pixels across, 8 down), both hanging right and down from the window's corner
    // and faded together; it starts hidden.
    Ormel::GameObject* tipObject = layered("Tooltip", level::kTooltipAt, rootObject);
    auto* tooltip = builder.Script<Game::UITooltip>(tipObject, "UITooltip");
    if (tooltip == nullptr)
        return (error = builder.GetError(), false);
    Ormel::GameObject* backObject = layered("Background", level::kTooltipAt, tipObject);
    auto* background = builder.Script<Game::UISprite>(backObject, "UISprite");
    if (background == nullptr)
        return (error = builder.GetError(), false);
    background->mWidth = 40;
    background->mHeight = 40;
    background->mDepth = 3;
    background->mAtlas = atlas;
    background->mSpriteName = brevix::NewStringUtf8("tip");
    background->mType = Game::UIBasicSpriteType::Sliced;
    background->mPivot = Game::UIWidgetPivot::TopLeft;
    Ormel::GameObject* tipTextObject = nullptr;
    Game::UILabel* tipText = label(tipObject, "Text", "", 200, 4, {1, 0.9f, 0.5f, 1}, &tipTextObject);
    if (tipText == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the tooltip cannot be made", false);
    tipTextObject->GetTransform()->SetLocalPosition(Vector3f(10.0f, -8.0f, 0.0f));
    tipText->mPivot = Game::UIWidgetPivot::TopLeft;
    tooltip->text = tipText;
    tooltip->background = background;

    demo->typewriter = typewriter;
    demo->tooltip = tooltip;
    demo->boardCamera = dragging;
    rootObject->GetTransform()->SetLocalScale(Vector3f(level::kRootScale, level::kRootScale, level::kRootScale));

    if (failed)
        return (error = builder.Failed() ? builder.GetError() : "the extras demo cannot be made", false);
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
