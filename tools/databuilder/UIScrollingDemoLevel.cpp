// The level "UI scrolling demo": on a pixel-perfect root under the kit's event camera, at the left
// a vertical scroll view (a softly clipped panel 200 x 260) of 20 labelled rows in two blues, each
// row a kit texture widget with a box collider and a UIDragScrollView, with a green vertical
// scroll bar beside it shown only while the list is dragged or coasting; at the right a
// horizontal carousel (150 x 200) of five coloured cards under a UICenterOnChild that pages on a
// swipe of over 50 pixels. The root's "Demo.UIScrollingDemo" logs the list's stop and each
// centring.

#include <string>

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/demo/UIScrollingDemo.h"
#include "game/uikit/UICenterOnChild.h"
#include "game/uikit/UIDragScrollView.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIScrollBar.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/UITexture.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIKitDemoWidgets.h"
#include "tools/databuilder/UIKitFonts.h"

namespace databuilder
{
namespace uiscrollinglevel
{
constexpr int kUILayer = 5;
// The scale the root takes on a screen 320 pixels high (one UI pixel a pixel).
constexpr float kRootScale = 2.0f / 320.0f;
constexpr int kRows = 20;
constexpr int kCards = 5;
const Vector2f kListAt(-100.0f, 0.0f);
const Vector2f kBarAt(10.0f, 0.0f);
const Vector2f kCarouselAt(135.0f, 0.0f);
} // namespace uiscrollinglevel

bool PlaceUIScrollingDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error)
{
    namespace level = uiscrollinglevel;
    using OrmelEngine::Color;
    Texture2D* white = MakeDemoTexture("Scrolling White", 4, 4, made, error);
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
    auto* demo = builder.Script<Demo::UIScrollingDemo>(rootObject, "UIScrollingDemo", "Demo");
    if (demo == nullptr)
        return (error = builder.GetError(), false);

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
    // A white label in the bitmap font at the object's middle.
    auto label = [&](Ormel::GameObject* parent, const std::string& text, int depth) {
        Ormel::GameObject* go = nullptr;
        Game::UILabel* l = PlaceUILabel(builder, parent, {"Label", 0.0f, 120, 24, depth, text.c_str(), 20, 1, 1, 1}, &go);
        if (l == nullptr)
            return (failed = true, false);
        go->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
        l->mFont = fonts.bitmap;
        l->mOverflow = Game::UILabelOverflow::ClampContent;
        return true;
    };
    // A clipping panel of the given window with its scroll view, softened at the given edges.
    auto clipped = [&](const char* name, Vector2f at, int depth, float w, float h, Vector2f softness,
                       Ormel::GameObject*& go) -> Game::UIScrollView* {
        go = layered(name, at, rootObject);
        auto* panel = builder.Script<Game::UIPanel>(go, "UIPanel");
        auto* view = builder.Script<Game::UIScrollView>(go, "UIScrollView");
        if (panel == nullptr || view == nullptr)
            return (failed = true, nullptr);
        panel->mClipping = Game::UIDrawCallClipping::SoftClip;
        panel->mClipRange = OrmelEngine::Vector4{0.0f, 0.0f, w, h};
        panel->mClipSoftness = OrmelEngine::Vector2{softness.x, softness.y};
        panel->mDepth = depth;
        // The legacy factors stored empty, so the stored movement stands.
        view->scale = OrmelEngine::Vector3{0.0f, 0.0f, 0.0f};
        return view;
    };

    // Frames behind the two windows, on the root's panel.
    paint(layered("List Frame", level::kListAt, rootObject), 208, 268, 0, {0.22f, 0.23f, 0.3f, 1}, false);
    paint(layered("Carousel Frame", level::kCarouselAt, rootObject), 158, 208, 0, {0.22f, 0.23f, 0.3f, 1}, false);

    // The list: rows from the window's top (less its softness) down, each dragging the view.
    Ormel::GameObject* listObject = nullptr;
    Game::UIScrollView* list = clipped("List", level::kListAt, 1, 200.0f, 260.0f, Vector2f(0.0f, 8.0f), listObject);
    if (list == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the list cannot be made", false);
    list->movement = Game::UIScrollViewMovement::Vertical;
    list->showScrollBars = Game::UIScrollViewShowCondition::WhenDragging;
    for (int i = 0; i < level::kRows; ++i)
    {
        const float y = 130.0f - 8.0f - 18.0f - 40.0f * (float)i;
        Ormel::GameObject* row =
            layered("Row " + std::to_string(i + 1), Vector2f(level::kListAt.x, level::kListAt.y + y), listObject);
        const Color shade = i % 2 == 0 ? Color{0.2f, 0.36f, 0.66f, 1} : Color{0.28f, 0.46f, 0.8f, 1};
        paint(row, 190, 36, 1, shade, true);
        if (builder.Script<Game::UIDragScrollView>(row, "UIDragScrollView") == nullptr)
            failed = true;
        label(row, "Row " + std::to_string(i + 1), 2);
    }

    // The list's bar, on the root's panel beside the window, running from the top.
    Ormel::GameObject* barObject = layered("List Bar", level::kBarAt, rootObject);
    auto* bar = builder.Script<Game::UIScrollBar>(barObject, "UIScrollBar");
    Game::UITexture* barTrack = paint(layered("Bar Track", level::kBarAt, barObject), 8, 260, 1, {0.3f, 0.3f, 0.34f, 1}, false);
    Game::UITexture* barBody = paint(layered("Bar Body", level::kBarAt, barObject), 8, 260, 2, {0.3f, 0.8f, 0.4f, 1}, false);
    if (bar == nullptr)
        return (error = builder.GetError(), false);
    bar->mBG = barTrack;
    bar->mFG = barBody;
    bar->mFill = Game::UIProgressBarFillDirection::TopToBottom;
    list->verticalScrollBar = bar;

    // The carousel: five cards a window apart under the centring object.
    Ormel::GameObject* carouselObject = nullptr;
    Game::UIScrollView* carousel =
        clipped("Carousel", level::kCarouselAt, 2, 150.0f, 200.0f, Vector2f(8.0f, 0.0f), carouselObject);
    if (carousel == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the carousel cannot be made", false);
    carousel->movement = Game::UIScrollViewMovement::Horizontal;
    Ormel::GameObject* cardsObject = layered("Cards", level::kCarouselAt, carouselObject);
    auto* centre = builder.Script<Game::UICenterOnChild>(cardsObject, "UICenterOnChild");
    if (centre == nullptr)
        return (error = builder.GetError(), false);
    centre->nextPageThreshold = 50.0f;
    const Color looks[level::kCards] = {
        {0.85f, 0.3f, 0.3f, 1}, {0.9f, 0.6f, 0.2f, 1}, {0.85f, 0.8f, 0.25f, 1}, {0.3f, 0.7f, 0.4f, 1}, {0.55f, 0.4f, 0.8f, 1}};
    for (int i = 0; i < level::kCards; ++i)
    {
        Ormel::GameObject* card = layered("Card " + std::to_string(i + 1),
                                          Vector2f(level::kCarouselAt.x + 150.0f * (float)i, level::kCarouselAt.y),
                                          cardsObject);
        paint(card, 130, 180, 1, looks[i], true);
        if (builder.Script<Game::UIDragScrollView>(card, "UIDragScrollView") == nullptr)
            failed = true;
        label(card, "Card " + std::to_string(i + 1), 2);
    }
    demo->list = list;
    demo->carousel = centre;
    rootObject->GetTransform()->SetLocalScale(Vector3f(level::kRootScale, level::kRootScale, level::kRootScale));

    if (failed)
        return (error = builder.Failed() ? builder.GetError() : "the scrolling demo cannot be made", false);
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
