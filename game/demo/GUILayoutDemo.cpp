/*
 * Draws a panel of controls and a draggable window with immediate-mode calls. OnGUI passes each
 * control its current value and stores what comes back, so the fields are the only memory between
 * events. DrawWindow is reached through the delegate that OnGUI hands to the window, and it shares
 * sliderValue with the panel. Each Begin call needs its matching End, closed in reverse order.
 */
#include "game/demo/GUILayoutDemo.h"

#include <algorithm>
#include <string>

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/IMGUI/GUILayout.h"
#include "scriptapi/IMGUI/GUISkin.h"

namespace Demo
{
namespace guilayoutdemo
{
constexpr float kSliderEnd = 10.0f;
constexpr float kScrollHeight = 64.0f;
// Wider than the area, so that the scroll view needs its horizontal bar too.
constexpr float kRowWidth = 240.0f;
constexpr int kRows = 5;
constexpr int32_t kWindowID = 1;
// The band along the window's top that drags it.
constexpr float kTitleHeight = 20.0f;

brevix::String* Text(const char16_t* text)
{
    return brevix::Intern(text);
}

// Wraps a single option in the array that the layout calls take; calls with no options pass null
// instead.
OrmelEngine::GUILayout::Options* One(OrmelEngine::GUILayoutOption* option)
{
    auto* options = brevix::NewArray<OrmelEngine::GUILayoutOption*>(1);
    (*options)[0] = option;
    return options;
}
} // namespace guilayoutdemo

void GUILayoutDemo::ctor()
{
    BrevixBehaviour::ctor();
    area = OrmelEngine::Rect{8, 8, 190, 224};
    // Half of the slider's end, 5, the same value that the window's button restores.
    sliderValue = guilayoutdemo::kSliderEnd / 2;
    text = brevix::NewStringUtf8("Ormel");
    windowRect = OrmelEngine::Rect{214, 24, 130, 40};
}

void GUILayoutDemo::OnGUI()
{
    BREVIX_FRAME(GUILayoutDemo, "OnGUI");
    using namespace OrmelEngine;
    using namespace guilayoutdemo;
    GUILayout::BeginArea(area, GUIContent::get_none(), GUI::get_skin()->get_box());
    GUILayout::Label(Text(u"GUI layout demo"), nullptr);

    GUILayout::BeginHorizontal(nullptr);
    // Clamped at both ends, as a step of one can overshoot after the slider was dragged: from 0.4,
    // one press gives 0 and not -0.6.
    if (GUILayout::Button(Text(u"Less"), nullptr))
        sliderValue = std::max(0.0f, sliderValue - 1.0f);
    if (GUILayout::Button(Text(u"More"), nullptr))
        sliderValue = std::min(kSliderEnd, sliderValue + 1.0f);
    GUILayout::EndHorizontal();

    // The caption is picked from the state before this call, so after a click the new wording
    // appears with the next event.
    toggled = GUILayout::Toggle(toggled, Text(toggled ? u"Toggle on" : u"Toggle off"), nullptr);
    // Takes the value the buttons may just have changed, so a press and the slider agree within
    // the same event.
    sliderValue = GUILayout::HorizontalSlider(sliderValue, 0.0f, kSliderEnd, nullptr);
    text = GUILayout::TextField(text, nullptr);

    // The position must be stored back, or the view would return to where it was at every event.
    // The rows are 240 wide in an area 190 wide, which is what calls for the horizontal bar.
    scrollPosition = GUILayout::BeginScrollView(scrollPosition, One(GUILayout::Height(kScrollHeight)));
    for (int row = 1; row <= kRows; ++row)
        GUILayout::Box(brevix::NewStringUtf8("Row " + std::to_string(row) + " of the scroll view"),
                       One(GUILayout::Width(kRowWidth)));
    GUILayout::EndScrollView();
    GUILayout::EndArea();

    // Made on the first event and then reused, so that OnGUI, which runs many times, does not
    // allocate a delegate each time.
    if (windowFunction == nullptr)
        windowFunction = Game::Handler<GUI::WindowFunction>(StaticClass(), this, "DrawWindow", 1);
    // The returned rectangle carries the layout's size and any drag; dropping it would pin the
    // window to its starting place.
    windowRect = GUILayout::Window(kWindowID, windowRect, windowFunction, Text(u"Window"), nullptr);
}

void GUILayoutDemo::DrawWindow(int32_t)
{
    BREVIX_FRAME(GUILayoutDemo, "DrawWindow");
    using namespace OrmelEngine;
    using guilayoutdemo::Text;
    GUILayout::Label(Text(u"Drag the title"), nullptr);
    if (GUILayout::Button(Text(u"Middle"), nullptr))
        sliderValue = guilayoutdemo::kSliderEnd / 2;
    // The width of 10000 is far beyond the window's 130, so the strip covers the whole top edge
    // whatever width the layout settles on. Only the top 20 units drag.
    GUI::DragWindow(Rect{0.0f, 0.0f, 10000.0f, guilayoutdemo::kTitleHeight});
}

BREVIX_DEFINE_CLASS(GUILayoutDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "GUILayoutDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = GUILayoutDemo;
    d.AddField("area", &Self::area);
    d.AddField("toggled", &Self::toggled);
    d.AddField("sliderValue", &Self::sliderValue);
    d.AddField("text", &Self::text);
    d.AddField("scrollPosition", &Self::scrollPosition);
    d.AddField("windowRect", &Self::windowRect);
    d.AddField("windowFunction", &Self::windowFunction, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnGUI>("OnGUI", kMethodPrivate);
    d.AddMethod<&Self::DrawWindow>("DrawWindow", kMethodPrivate, {"id"});
}
} // namespace Demo
