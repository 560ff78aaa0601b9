// The level "Canvas scrolling demo": an overlay canvas with its graphic raycaster and an event
// system with the touch input module. At the left a masked scroll view over twenty image rows
// with a vertical scroll bar beside it; at the right a slider with a fill and a handle and, below
// it, a horizontal scroll bar of five steps. Demo.CanvasScrollingLog on the view logs the
// content's position and the slider's value each frame.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "game/demo/CanvasScrollingDemo.h"
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/Mask.h"
#include "scriptapi/ui/ScrollRect.h"
#include "scriptapi/ui/Slider.h"
#include "scriptapi/ui/eventsystems/TouchInputModule.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace canvasscrollinglevel
{
using OrmelEngine::Color;

// An image of the colour under the parent, anchored at the anchor, its middle at the position.
OrmelEngine::UI::Image* PlaceImage(SceneBuilder& builder, const char* name, Ormel::GameObject* parent, Vector2f anchor,
                                   Vector2f position, Vector2f size, Color colour, Ormel::GameObject** made)
{
    Ormel::GameObject* element = PlaceAnchoredUI(builder, name, parent, anchor, position, size);
    builder.Add<UI::CanvasRenderer>(element, kClassCanvasRenderer);
    auto* image = builder.EngineScript<OrmelEngine::UI::Image>(element, "Image", "OrmelEngine.UI");
    // `made` is written only on success, so callers start their pointer at null and test it later.
    // It has no default and is not checked, so it must point at a variable.
    if (image == nullptr)
        return nullptr;
    image->m_Color = colour;
    *made = element;
    return image;
}

OrmelEngine::RectTransform* RectOf(Ormel::GameObject* gameObject)
{
    // The object is dereferenced at once, so it must not be null. The calls below come after the
    // check of the components for that reason.
    return Twin<OrmelEngine::RectTransform>(gameObject->GetTransform());
}

// A bar: a background image with an area of its size holding a coloured part (zero size delta
// along the driven axis, the given one across it).
Ormel::GameObject* PlaceBar(SceneBuilder& builder, const char* name, Ormel::GameObject* parent, Vector2f position,
                            Vector2f size, Vector2f partSize, Color part, Ormel::GameObject** partObject)
{
    // The bar is returned only when both images were made, so a non-null result also means that
    // `partObject` has been set. The code that links the handles and the fill relies on this.
    Ormel::GameObject* bar = nullptr;
    Ormel::GameObject* area = nullptr;
    if (PlaceImage(builder, name, parent, Vector2f(0.0f, 0.0f), position, size, Color{0.3f, 0.32f, 0.36f, 1.0f}, &bar) ==
        nullptr)
        return nullptr;
    // Placed by its middle from the bar's lower-left corner, the area covers the bar exactly: for
    // the 12 by 360 bar the middle is at (6, 180).
    area = PlaceAnchoredUI(builder, "Area", bar, Vector2f(0.0f, 0.0f), Vector2f(size.x * 0.5f, size.y * 0.5f), size);
    // The part is a child of the area, not of the bar, so its anchors are fractions of the area.
    // The bars below pass a zero size, leaving its extent to the slider or scroll bar that is
    // given it.
    if (PlaceImage(builder, "Part", area, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), partSize, part, partObject) ==
        nullptr)
        return nullptr;
    return bar;
}
} // namespace canvasscrollinglevel

// Works in two passes: first every object and component is made, with null carried along where one
// fails, then a single check, and only after it are the components linked to each other.
bool PlaceCanvasScrollingDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                   std::string& error)
{
    namespace level = canvasscrollinglevel;
    namespace ES = OrmelEngine::EventSystems;
    using OrmelEngine::Color;
    using OrmelEngine::UI::SliderDirection;
    Camera* camera = PlaceDemoCamera(writer, "Canvas Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.12f, 0.16f, 1.0f));

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* root = builder.MakeUI("Scrolling Overlay");
    UI::Canvas* canvas = builder.Add<UI::Canvas>(root, kClassCanvas);
    if (canvas != nullptr)
        canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    auto* raycaster = builder.EngineScript<OrmelEngine::UI::GraphicRaycaster>(root, "GraphicRaycaster", "OrmelEngine.UI");

    // The scroll view: a masked view, content 960 high with its top at the view's top.
    Ormel::GameObject* view = nullptr;
    // The view spans 20 to 160 across and 20 to 380 up. The vertical bar, centred at 170 and 12
    // wide, starts 4 units to its right and has the same height.
    level::PlaceImage(builder, "Scroll View", root, Vector2f(0.0f, 0.0f), Vector2f(90.0f, 200.0f),
                      Vector2f(140.0f, 360.0f), Color{0.2f, 0.22f, 0.26f, 1.0f}, &view);
    auto* mask = view != nullptr ? builder.EngineScript<OrmelEngine::UI::Mask>(view, "Mask", "OrmelEngine.UI") : nullptr;
    auto* scroll =
        view != nullptr ? builder.EngineScript<OrmelEngine::UI::ScrollRect>(view, "ScrollRect", "OrmelEngine.UI") : nullptr;
    // The height is twenty rows of 48 units, 960; the row count and spacing in the loop below must
    // change with it.
    Ormel::GameObject* content = view != nullptr ? PlaceAnchoredUI(builder, "Content", view, Vector2f(0.5f, 1.0f),
                                                                   Vector2f(0.0f, 0.0f), Vector2f(140.0f, 960.0f))
                                                 : nullptr;
    // Starts false when there is no content, which skips the loop, and turns false at the first
    // row that fails, which ends it. The final check therefore needs just this flag for the
    // content and the rows.
    bool rows = content != nullptr;
    // PlaceAnchoredUI places by the middle. With the pivot on the top edge, the zero position
    // holds the content's top at the view's top and lets it hang down from there.
    if (content != nullptr)
        static_cast<UI::RectTransform*>(content->GetTransform())->SetPivot(Vector2f(0.5f, 1.0f));
    for (int i = 0; i < 20 && rows; ++i)
    {
        Ormel::GameObject* row = nullptr;
        const float shade = (i % 2) == 0 ? 0.85f : 0.6f;
        // Red climbs and blue falls down the list, so a row's colour tells how far the view has
        // scrolled, while the alternating shade parts neighbours. Row 1 is (0.34, 0.595, 0.85);
        // row 20 has red 0.6 * 0.97 = 0.582 and blue 0.6 * 0.43 = 0.258.
        const Color colour{shade * (0.4f + 0.03f * (float)i), shade * 0.7f, shade * (1.0f - 0.03f * (float)i), 1.0f};
        const std::string name = "Row " + std::to_string(i + 1);
        // Each 40-high row sits in the middle of its 48 units, leaving 4 above and below. Row 1 is
        // centred at -24 and covers -4 to -44; row 20 is centred at -936 and ends at -956, 4 short
        // of the content's end.
        rows = level::PlaceImage(builder, name.c_str(), content, Vector2f(0.5f, 1.0f),
                                 Vector2f(0.0f, -24.0f - 48.0f * (float)i), Vector2f(128.0f, 40.0f), colour, &row) != nullptr;
    }

    // Its vertical bar, the slider and the stepped bar.
    Ormel::GameObject* verticalHandle = nullptr;
    Ormel::GameObject* verticalBar = level::PlaceBar(builder, "Scrollbar Vertical", root, Vector2f(170.0f, 200.0f),
                                                     Vector2f(12.0f, 360.0f), Vector2f(0.0f, 0.0f),
                                                     Color{0.8f, 0.8f, 0.85f, 1.0f}, &verticalHandle);
    Ormel::GameObject* fill = nullptr;
    Ormel::GameObject* sliderObject = level::PlaceBar(builder, "Slider", root, Vector2f(250.0f, 300.0f),
                                                      Vector2f(120.0f, 20.0f), Vector2f(0.0f, 0.0f),
                                                      Color{0.3f, 0.7f, 0.4f, 1.0f}, &fill);
    // The handle gets its own area, again the size of the slider, beside the one PlaceBar made for
    // the fill.
    Ormel::GameObject* handleArea =
        sliderObject != nullptr ? PlaceAnchoredUI(builder, "Handle Slide Area", sliderObject, Vector2f(0.0f, 0.0f),
                                                  Vector2f(60.0f, 10.0f), Vector2f(120.0f, 20.0f))
                                : nullptr;
    Ormel::GameObject* handle = nullptr;
    // The result is not needed: the handle stays null when the image fails, and the check below
    // tests it.
    if (handleArea != nullptr)
        level::PlaceImage(builder, "Handle", handleArea, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f),
                          Vector2f(16.0f, 8.0f), Color{0.95f, 0.9f, 0.6f, 1.0f}, &handle);
    Ormel::GameObject* stepHandle = nullptr;
    Ormel::GameObject* stepBar = level::PlaceBar(builder, "Scrollbar Steps", root, Vector2f(250.0f, 200.0f),
                                                 Vector2f(120.0f, 16.0f), Vector2f(0.0f, 0.0f),
                                                 Color{0.9f, 0.55f, 0.25f, 1.0f}, &stepHandle);

    // PlaceBar makes only images; the script added here decides whether a bar scrolls or slides.
    // Each is skipped when its bar is missing, so its null reaches the check.
    auto* vertical = verticalBar != nullptr
                         ? builder.EngineScript<OrmelEngine::UI::Scrollbar>(verticalBar, "Scrollbar", "OrmelEngine.UI")
                         : nullptr;
    auto* slider = sliderObject != nullptr
                       ? builder.EngineScript<OrmelEngine::UI::Slider>(sliderObject, "Slider", "OrmelEngine.UI")
                       : nullptr;
    auto* steps = stepBar != nullptr ? builder.EngineScript<OrmelEngine::UI::Scrollbar>(stepBar, "Scrollbar", "OrmelEngine.UI")
                                     : nullptr;
    auto* log = view != nullptr ? builder.Script<Demo::CanvasScrollingLog>(view, "CanvasScrollingLog", "Demo") : nullptr;

    // The event system and its input module share one object, which is made without a parent and
    // so stands outside the canvas.
    Ormel::GameObject* systemObject = builder.Make("EventSystem", Vector3f(0.0f, 0.0f, 0.0f));
    auto* system = builder.EngineScript<ES::EventSystem>(systemObject, "EventSystem", "OrmelEngine.EventSystems");
    auto* module = builder.EngineScript<ES::TouchInputModule>(systemObject, "TouchInputModule", "OrmelEngine.EventSystems");
    // Passing this check also covers pointers that are not named: `rows` implies the content, and
    // the two scroll bars and the slider imply their handles and fill through PlaceBar. The handle
    // placed apart from PlaceBar is tested by itself.
    if (builder.Failed() || canvas == nullptr || raycaster == nullptr || mask == nullptr || scroll == nullptr || !rows ||
        vertical == nullptr || slider == nullptr || steps == nullptr || handle == nullptr || log == nullptr ||
        system == nullptr || module == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the canvas scrolling demo's components cannot be made",
                false);
    // The view's image is both the mask's shape and the background behind the rows, so it has to
    // stay drawn.
    mask->m_ShowMaskGraphic = true;
    scroll->m_Content = level::RectOf(content);
    // The content is as wide as the view, 140 units, so there is nothing to scroll sideways;
    // downwards there are 960 - 360 = 600.
    scroll->m_Horizontal = false;
    scroll->m_VerticalScrollbar = vertical;
    vertical->m_HandleRect = level::RectOf(verticalHandle);
    vertical->m_Direction = SliderDirection::BottomToTop;
    slider->m_FillRect = level::RectOf(fill);
    slider->m_HandleRect = level::RectOf(handle);
    slider->m_Value = 0.25f;
    steps->m_HandleRect = level::RectOf(stepHandle);
    // Five steps give the values 0, 0.25, 0.5, 0.75 and 1, so the starting value of 0.5 is exactly
    // the middle one.
    steps->m_NumberOfSteps = 5;
    steps->m_Value = 0.5f;
    log->content = level::RectOf(content);
    log->slider = slider;

    // The images here have no sprites, so the scripts are the only assets to pass on.
    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
