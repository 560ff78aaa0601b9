// The level "Canvas layout demo": one overlay canvas laid out for 800 x 600 and scaled with the
// screen's height by a canvas scaler, holding plain images (no sprite: each draws its colour)
// arranged by the layout components: a column of four bars of different heights at the upper
// left, a row of five flexible bars stretched along the top, a grid of seven tiles in three
// fixed columns in the middle, a row fitted around its three children by a content size fitter
// at the lower left, and at the lower right a see-through square that an aspect ratio fitter
// keeps enveloping its window, which stretches with the screen's width. The camera's
// Demo.CanvasLayoutKeys adds an eighth tile to the grid on space.

#include <initializer_list>

#include "Runtime/Camera/Camera.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "game/demo/CanvasLayoutDemo.h"
#include "scriptapi/ui/AspectRatioFitter.h"
#include "scriptapi/ui/CanvasScaler.h"
#include "scriptapi/ui/ContentSizeFitter.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/LayoutElement.h"
#include "scriptapi/ui/LayoutGroup.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace canvaslayoutlevel
{
using OrmelEngine::Color;

const Color kPanel{0.22f, 0.25f, 0.32f, 1.0f};

// An image of the colour on the element; null when the script cannot be added.
OrmelEngine::UI::Image* AddImage(SceneBuilder& builder, Ormel::GameObject* element, Color colour)
{
    builder.Add<UI::CanvasRenderer>(element, kClassCanvasRenderer);
    auto* image = builder.EngineScript<OrmelEngine::UI::Image>(element, "Image", "OrmelEngine.UI");
    if (image != nullptr)
        image->m_Color = colour;
    return image;
}

// A child image of a group, with a layout element stating the sizes given (negative: none).
Ormel::GameObject* PlaceItem(SceneBuilder& builder, const char* name, Ormel::GameObject* group, Color colour,
                             float preferredWidth, float preferredHeight, float flexibleWidth = -1.0f)
{
    Ormel::GameObject* item = builder.MakeUI(name, group);
    AddImage(builder, item, colour);
    auto* element = builder.EngineScript<OrmelEngine::UI::LayoutElement>(item, "LayoutElement", "OrmelEngine.UI");
    if (element != nullptr)
    {
        element->m_PreferredWidth = preferredWidth;
        element->m_PreferredHeight = preferredHeight;
        element->m_FlexibleWidth = flexibleWidth;
    }
    return item;
}

void SetPadding(OrmelEngine::RectOffset* padding, int32_t all)
{
    padding->set_left(all);
    padding->set_right(all);
    padding->set_top(all);
    padding->set_bottom(all);
}

void Stretch(Ormel::GameObject* element, Vector2f anchorMin, Vector2f anchorMax, Vector2f position, Vector2f size)
{
    auto* rect = static_cast<UI::RectTransform*>(element->GetTransform());
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
}
} // namespace canvaslayoutlevel

bool PlaceCanvasLayoutDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                std::string& error)
{
    namespace level = canvaslayoutlevel;
    using OrmelEngine::Color;
    using OrmelEngine::TextAnchor;
    using OrmelEngine::Vector2;
    using namespace OrmelEngine::UI;
    Camera* camera = PlaceDemoCamera(writer, "Canvas Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.10f, 0.11f, 0.15f, 1.0f));

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* root = builder.MakeUI("Layout Overlay");
    UI::Canvas* canvas = builder.Add<UI::Canvas>(root, kClassCanvas);
    if (canvas != nullptr)
        canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    auto* scaler = builder.EngineScript<CanvasScaler>(root, "CanvasScaler", "OrmelEngine.UI");
    if (scaler != nullptr)
    {
        scaler->m_UiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->m_ReferenceResolution = Vector2{800.0f, 600.0f};
        scaler->m_MatchWidthOrHeight = 1.0f;
    }

    // The column: bars of their preferred heights from the top, as wide as the panel.
    Ormel::GameObject* column = PlaceAnchoredUI(builder, "Column", root, Vector2f(0.0f, 1.0f), Vector2f(130.0f, -200.0f),
                                                Vector2f(220.0f, 360.0f));
    level::AddImage(builder, column, level::kPanel);
    auto* columnGroup = builder.EngineScript<VerticalLayoutGroup>(column, "VerticalLayoutGroup", "OrmelEngine.UI");
    if (columnGroup != nullptr)
    {
        level::SetPadding(columnGroup->m_Padding, 10);
        columnGroup->m_Spacing = 10.0f;
        columnGroup->m_ChildForceExpandHeight = false;
    }
    const Color columnColours[] = {{0.90f, 0.30f, 0.25f, 1.0f}, {0.95f, 0.60f, 0.20f, 1.0f},
                                   {0.95f, 0.85f, 0.30f, 1.0f}, {0.40f, 0.80f, 0.35f, 1.0f}};
    const float columnHeights[] = {40.0f, 60.0f, 80.0f, 50.0f};
    const char* columnNames[] = {"Bar 1", "Bar 2", "Bar 3", "Bar 4"};
    for (int i = 0; i < 4; ++i)
        level::PlaceItem(builder, columnNames[i], column, columnColours[i], -1.0f, columnHeights[i]);

    // The row: along the top, wider on a wider screen; its bars share the width 1:2:1:2:1.
    Ormel::GameObject* row = builder.MakeUI("Row", root);
    level::Stretch(row, Vector2f(0.325f, 1.0f), Vector2f(0.975f, 1.0f), Vector2f(0.0f, -60.0f), Vector2f(0.0f, 80.0f));
    level::AddImage(builder, row, level::kPanel);
    auto* rowGroup = builder.EngineScript<HorizontalLayoutGroup>(row, "HorizontalLayoutGroup", "OrmelEngine.UI");
    if (rowGroup != nullptr)
    {
        level::SetPadding(rowGroup->m_Padding, 10);
        rowGroup->m_Spacing = 10.0f;
    }
    const char* rowNames[] = {"Cell 1", "Cell 2", "Cell 3", "Cell 4", "Cell 5"};
    for (int i = 0; i < 5; ++i)
    {
        const float shade = 0.45f + 0.1f * (float)i;
        level::PlaceItem(builder, rowNames[i], row, Color{0.20f, shade, 0.95f, 1.0f}, -1.0f, -1.0f,
                         i % 2 == 0 ? 1.0f : 2.0f);
    }

    // The grid: three fixed columns of 70-unit tiles, in the middle.
    Ormel::GameObject* grid = PlaceAnchoredUI(builder, "Grid", root, Vector2f(0.5f, 0.5f), Vector2f(-5.0f, 25.0f),
                                              Vector2f(250.0f, 250.0f));
    level::AddImage(builder, grid, level::kPanel);
    auto* gridGroup = builder.EngineScript<GridLayoutGroup>(grid, "GridLayoutGroup", "OrmelEngine.UI");
    if (gridGroup != nullptr)
    {
        level::SetPadding(gridGroup->m_Padding, 10);
        gridGroup->m_CellSize = Vector2{70.0f, 70.0f};
        gridGroup->m_Spacing = Vector2{10.0f, 10.0f};
        gridGroup->m_Constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        gridGroup->m_ConstraintCount = 3;
    }
    const Color tileColours[] = {{0.85f, 0.25f, 0.45f, 1.0f}, {0.70f, 0.30f, 0.75f, 1.0f}, {0.45f, 0.35f, 0.85f, 1.0f},
                                 {0.25f, 0.55f, 0.85f, 1.0f}, {0.20f, 0.70f, 0.70f, 1.0f}, {0.30f, 0.75f, 0.45f, 1.0f},
                                 {0.65f, 0.75f, 0.25f, 1.0f}};
    const char* tileNames[] = {"Tile 1", "Tile 2", "Tile 3", "Tile 4", "Tile 5", "Tile 6", "Tile 7"};
    Image* lastTile = nullptr;
    for (int i = 0; i < 7; ++i)
    {
        Ormel::GameObject* tile = builder.MakeUI(tileNames[i], grid);
        lastTile = level::AddImage(builder, tile, tileColours[i]);
    }

    // The fitted row: as large as its children and padding ask, about its middle.
    Ormel::GameObject* fitted = PlaceAnchoredUI(builder, "Fitted Row", root, Vector2f(0.0f, 0.0f),
                                                Vector2f(130.0f, 80.0f), Vector2f(10.0f, 10.0f));
    level::AddImage(builder, fitted, Color{0.75f, 0.75f, 0.78f, 1.0f});
    auto* fittedGroup = builder.EngineScript<HorizontalLayoutGroup>(fitted, "HorizontalLayoutGroup", "OrmelEngine.UI");
    auto* fitter = builder.EngineScript<ContentSizeFitter>(fitted, "ContentSizeFitter", "OrmelEngine.UI");
    if (fittedGroup != nullptr && fitter != nullptr)
    {
        level::SetPadding(fittedGroup->m_Padding, 8);
        fittedGroup->m_Spacing = 6.0f;
        fittedGroup->m_ChildForceExpandWidth = false;
        fittedGroup->m_ChildForceExpandHeight = false;
        fittedGroup->m_ChildAlignment = TextAnchor::MiddleCenter;
        fitter->m_HorizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        fitter->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    }
    level::PlaceItem(builder, "Item 1", fitted, Color{0.80f, 0.20f, 0.60f, 1.0f}, 50.0f, 40.0f);
    level::PlaceItem(builder, "Item 2", fitted, Color{0.55f, 0.15f, 0.45f, 1.0f}, 80.0f, 60.0f);
    level::PlaceItem(builder, "Item 3", fitted, Color{0.95f, 0.45f, 0.70f, 1.0f}, 30.0f, 30.0f);

    // The window and the square that envelops it, drawn over it at half alpha.
    Ormel::GameObject* window = builder.MakeUI("Aspect Window", root);
    level::Stretch(window, Vector2f(0.72f, 0.06f), Vector2f(0.96f, 0.06f), Vector2f(0.0f, 45.0f), Vector2f(0.0f, 90.0f));
    level::AddImage(builder, window, Color{0.35f, 0.40f, 0.50f, 1.0f});
    Ormel::GameObject* envelope = builder.MakeUI("Envelope", window);
    level::AddImage(builder, envelope, Color{1.0f, 0.55f, 0.10f, 0.5f});
    auto* aspect = builder.EngineScript<AspectRatioFitter>(envelope, "AspectRatioFitter", "OrmelEngine.UI");
    if (aspect != nullptr)
    {
        aspect->m_AspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
        aspect->m_AspectRatio = 1.0f;
    }

    auto* keys = builder.Script<Demo::CanvasLayoutKeys>(camera->GetGameObject(), "CanvasLayoutKeys", "Demo");
    if (builder.Failed() || canvas == nullptr || scaler == nullptr || columnGroup == nullptr || rowGroup == nullptr ||
        gridGroup == nullptr || fittedGroup == nullptr || fitter == nullptr || aspect == nullptr ||
        lastTile == nullptr || keys == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the canvas layout demo's components cannot be made",
                false);
    keys->grid = gridGroup;
    keys->tile = lastTile;

    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
