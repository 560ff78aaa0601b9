// The level "UI inventory demo": on a pixel-perfect root under the kit's event camera, drawn from
// an atlas the level packs (a framed shelf, a framed item and a framed card), two shelves side by
// side at the top, each a drag-and-drop container whose grid (3 a row, cells of 56) holds six
// tinted item sprites that can be carried to the other shelf under the level's drag root (a
// panel of its own, drawn above the rest); below them a horizontal scroll view (440 x 90) whose
// wrap content strip of five cards, 100 apart, re-places the cards as it moves. The root's
// "Demo.UIInventoryDemo" refills each card that takes a new place ("Card <index>" and a colour).

#include <string>

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/demo/UIInventoryDemo.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIDragDropItem.h"
#include "game/uikit/UIDragScrollView.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UIWrapContent.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIAtlasPacking.h"
#include "tools/databuilder/UIKitFonts.h"

namespace databuilder
{
namespace uiinventorylevel
{
constexpr int kUILayer = 5;
// The scale the root takes on a screen 320 pixels high (one UI pixel a pixel).
constexpr float kRootScale = 2.0f / 320.0f;
constexpr int kItems = 6;
constexpr int kCards = 5;
constexpr float kCell = 56.0f;
const Vector2f kShelfA(-110.0f, 55.0f);
const Vector2f kShelfB(110.0f, 55.0f);
const Vector2f kStripAt(0.0f, -105.0f);

std::vector<AtlasImage> Images()
{
    std::vector<AtlasImage> images;
    images.push_back(DrawFramedAtlasImage("shelf", 24, 24, {{2, ColorRGBA32(90, 96, 130, 255)}},
                                          ColorRGBA32(44, 48, 66, 255), 5));
    // White middles, so that the widgets' colours show as they are.
    images.push_back(DrawFramedAtlasImage("item", 16, 16, {{2, ColorRGBA32(30, 34, 50, 255)}},
                                          ColorRGBA32(255, 255, 255, 255), 4));
    images.push_back(DrawFramedAtlasImage("card", 20, 20, {{3, ColorRGBA32(240, 240, 245, 255)}},
                                          ColorRGBA32(255, 255, 255, 255), 6));
    return images;
}
} // namespace uiinventorylevel

bool PlaceUIInventoryDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error)
{
    namespace level = uiinventorylevel;
    using OrmelEngine::Color;
    using Type = Game::UIBasicSpriteType;
    std::vector<PackedAtlasSprite> packed;
    Texture2D* texture = PackAtlasImages("Inventory Atlas", level::Images(), made, packed, error);
    if (texture == nullptr)
        return false;
    Ormel::Material* material = MakeAtlasMaterial("Inventory Atlas", texture, made, error);
    if (material == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets{texture, material};
    UIKitDemoFonts fonts;
    if (!PlaceUIKitDemoFonts(builder, made, assets, fonts, error))
        return false;
    Game::UIAtlas* atlas = PlaceKitAtlas(builder, "Inventory Atlas", material, packed, error);
    if (atlas == nullptr)
        return false;

    Ormel::GameObject* rootObject = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.1f, 0.1f, 0.14f, 1.0f), rootObject, error))
        return false;
    auto* demo = builder.Script<Demo::UIInventoryDemo>(rootObject, "UIInventoryDemo", "Demo");
    if (demo == nullptr)
        return (error = builder.GetError(), false);

    bool failed = false;
    auto layered = [&](const std::string& name, Vector2f at, Ormel::GameObject* parent) {
        Ormel::GameObject* go = builder.Make(name.c_str(), Vector3f(at.x, at.y, 0.0f), parent);
        go->SetLayer(level::kUILayer);
        return go;
    };
    // A sliced sprite of the atlas on the object, tinted, with a box collider of its size.
    auto sprite = [&](Ormel::GameObject* go, const char* name, int width, int height, int depth,
                      Color color) -> Game::UISprite* {
        auto* widget = builder.Script<Game::UISprite>(go, "UISprite");
        auto* box = widget != nullptr ? builder.Add<BoxCollider>(go, kClassBoxCollider) : nullptr;
        if (box == nullptr)
            return (failed = true, nullptr);
        widget->mWidth = width;
        widget->mHeight = height;
        widget->mDepth = depth;
        widget->mAtlas = atlas;
        widget->mSpriteName = brevix::NewStringUtf8(name);
        widget->mType = Type::Sliced;
        widget->mColor = color;
        // Deep enough that, at the root's scale, the physics kit's shape margin leaves it a body.
        box->SetSize(Vector3f((float)width, (float)height, 40.0f));
        return widget;
    };

    // The drag root: a panel above the others, so that a carried item is drawn over both shelves.
    Ormel::GameObject* dragRoot = layered("Drag Root", Vector2f(0.0f, 0.0f), rootObject);
    auto* dragPanel = builder.Script<Game::UIPanel>(dragRoot, "UIPanel");
    if (dragPanel == nullptr || builder.Script<Game::UIDragDropRoot>(dragRoot, "UIDragDropRoot") == nullptr)
        return (error = builder.GetError(), false);
    dragPanel->mDepth = 10;

    // A shelf: its background catches drops for its grid, whose first cell sits at its top left.
    const Color itemLooks[level::kItems] = {{0.9f, 0.35f, 0.35f, 1}, {0.95f, 0.65f, 0.25f, 1},
                                            {0.9f, 0.85f, 0.3f, 1},  {0.35f, 0.75f, 0.45f, 1},
                                            {0.35f, 0.6f, 0.95f, 1}, {0.65f, 0.45f, 0.9f, 1}};
    auto shelf = [&](const char* name, const char* prefix, Vector2f at, int firstLook) {
        Ormel::GameObject* shelfObject = layered(std::string("Shelf ") + name, at, rootObject);
        sprite(shelfObject, "shelf", 180, 180, 1, Color{1, 1, 1, 1});
        auto* container = builder.Script<Game::UIDragDropContainer>(shelfObject, "UIDragDropContainer");
        const Vector2f gridAt(at.x - level::kCell, at.y + level::kCell);
        Ormel::GameObject* gridObject = layered(std::string("Grid ") + name, gridAt, shelfObject);
        auto* grid = builder.Script<Game::UIGrid>(gridObject, "UIGrid");
        if (container == nullptr || grid == nullptr)
            return (failed = true, false);
        container->reparentTarget = Twin<OrmelEngine::Transform>(gridObject->GetTransform());
        grid->maxPerLine = 3;
        grid->cellWidth = level::kCell;
        grid->cellHeight = level::kCell;
        for (int i = 0; i < level::kItems; ++i)
        {
            // Stored in a heap at the grid's origin: the grid's start lays them out.
            Ormel::GameObject* item = layered(prefix + std::to_string(i + 1), gridAt, gridObject);
            sprite(item, "item", 48, 48, 2, itemLooks[(i + firstLook) % level::kItems]);
            if (builder.Script<Game::UIDragDropItem>(item, "UIDragDropItem") == nullptr)
                failed = true;
        }
        return true;
    };
    shelf("A", "A", level::kShelfA, 0);
    shelf("B", "B", level::kShelfB, 3);

    // The strip: a softly clipped horizontal window whose cards stand 100 apart from its left,
    // the window's centre at the third card, each card a drag-to-scroll forwarder with a label.
    Ormel::GameObject* stripObject = layered("Strip", level::kStripAt, rootObject);
    auto* panel = builder.Script<Game::UIPanel>(stripObject, "UIPanel");
    auto* view = builder.Script<Game::UIScrollView>(stripObject, "UIScrollView");
    if (panel == nullptr || view == nullptr)
        return (error = builder.GetError(), false);
    panel->mClipping = Game::UIDrawCallClipping::SoftClip;
    panel->mClipRange = OrmelEngine::Vector4{0.0f, 0.0f, 440.0f, 90.0f};
    panel->mClipSoftness = OrmelEngine::Vector2{8.0f, 0.0f};
    panel->mDepth = 3;
    view->movement = Game::UIScrollViewMovement::Horizontal;
    // The legacy factors stored empty, so the stored movement stands. The strip has no ends: its
    // contents are never held inside the window, nor slowed down for being past it.
    view->scale = OrmelEngine::Vector3{0.0f, 0.0f, 0.0f};
    view->restrictWithinPanel = false;
    view->iOSDragEmulation = false;
    const Vector2f cardsAt(level::kStripAt.x - 200.0f, level::kStripAt.y);
    Ormel::GameObject* cardsObject = layered("Cards", cardsAt, stripObject);
    auto* wrap = builder.Script<Game::UIWrapContent>(cardsObject, "UIWrapContent");
    if (wrap == nullptr)
        return (error = builder.GetError(), false);
    wrap->itemSize = 100;
    for (int i = 0; i < level::kCards; ++i)
    {
        Ormel::GameObject* card =
            layered("Card " + std::to_string(i), Vector2f(cardsAt.x + 100.0f * (float)i, cardsAt.y), cardsObject);
        sprite(card, "card", 90, 80, 4, Color{0.5f, 0.5f, 0.5f, 1});
        if (builder.Script<Game::UIDragScrollView>(card, "UIDragScrollView") == nullptr)
            failed = true;
        Ormel::GameObject* labelObject = nullptr;
        Game::UILabel* label =
            PlaceUILabel(builder, card, {"Label", 0.0f, 84, 24, 5, "Card", 18, 0.08f, 0.08f, 0.12f}, &labelObject);
        if (label == nullptr)
        {
            failed = true;
            continue;
        }
        labelObject->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
        label->mFont = fonts.bitmap;
        label->mOverflow = Game::UILabelOverflow::ClampContent;
    }
    demo->strip = wrap;
    rootObject->GetTransform()->SetLocalScale(Vector3f(level::kRootScale, level::kRootScale, level::kRootScale));

    if (failed)
        return (error = builder.Failed() ? builder.GetError() : "the inventory demo cannot be made", false);
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
