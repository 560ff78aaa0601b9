// GUI's containers: groups, scroll views and windows.
#include <cmath>

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUI.h"
#include "scriptapi/IMGUI/GUILayoutEntry.h"
#include "scriptapi/IMGUI/GUILayoutUtility.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
namespace
{
// Opens and closes nested clips for groups and scroll views, and passes windows on to native code.
// BeginScrollView pushes both a state object and a clip, and EndScrollView removes both, so scroll
// views have to be closed in the reverse order of opening. Wheel movement is worked out at the end
// call, kept in the state object, and picked up by the next begin call that gets the same
// identifier. For windows, control goes out through an internal call and comes back in
// CallWindowDelegate, which runs the script's function between the layout steps.
#define ORMEL_WINDOW_CALL(name) "OrmelEngine.GUI::" name
InternalCallSlot<void(int32_t, Rect&, GUI::WindowFunction*, GUIContent*, GUIStyle*, GUISkin*, bool, Rect&)>
    s_GroupsDoWindow(ORMEL_WINDOW_CALL("INTERNAL_CALL_DoWindow(System.Int32,OrmelEngine.Rect&,OrmelEngine.GUI/"
                                       "WindowFunction,OrmelEngine.GUIContent,OrmelEngine.GUIStyle,OrmelEngine."
                                       "GUISkin,System.Boolean,OrmelEngine.Rect&)"));
InternalCallSlot<void(Rect&)> s_GroupsDragWindow(ORMEL_WINDOW_CALL("INTERNAL_CALL_DragWindow(OrmelEngine.Rect&)"));
InternalCallSlot<void(int32_t)> s_GroupsFocusWindow(ORMEL_WINDOW_CALL("FocusWindow(System.Int32)"));
InternalCallSlot<void(brevix::String*)> s_GroupsNextName(ORMEL_WINDOW_CALL("SetNextControlName(System.String)"));
InternalCallSlot<void(brevix::String*)> s_GroupsFocusControl(ORMEL_WINDOW_CALL("FocusControl(System.String)"));
#undef ORMEL_WINDOW_CALL

// The lower bound is tested first: a range whose top is below its bottom gives the top.
float ClampLowFirst(float value, float low, float high)
{
    // With low 0 and high -50, a value of 10 passes this test and comes back as -50, while a value
    // of -5 stops here and gives 0.
    if (value < low)
        return low;
    return value > high ? high : value;
}

// Takes three identifiers in place of one scrollbar. BeginScrollView calls it where a bar is not
// drawn, so the identifier sequence moves on there too and controls that follow do not depend on
// whether a bar shows.
void Placeholders()
{
    GUIUtility::GetControlID(GUI::sliderHash, FocusType::Passive);
    GUIUtility::GetControlID(GUI::repeatButtonHash, FocusType::Passive);
    GUIUtility::GetControlID(GUI::repeatButtonHash, FocusType::Passive);
}

// The cast is unchecked and relies on the lookup being keyed by the ScrollViewState class as well
// as by the identifier.
GUI::ScrollViewState* ScrollStateOf(int32_t id)
{
    return static_cast<GUI::ScrollViewState*>(
        GUIUtility::GetStateObject(brevix::TypeOfClass(GUI::ScrollViewState::StaticClass()), id));
}
} // namespace

// Passing the shared none objects makes the overload skip its drawing and pointer test, because it
// compares by pointer.
void GUI::BeginGroup(Rect position) { BeginGroup(position, GUIContent::get_none(), GUIStyle::get_none()); }

void GUI::BeginGroup(Rect position, GUIContent* content, GUIStyle* style)
{
    brevix::RunClassInit(StaticClass());
    GUIUtility::CheckOnGUI();
    // Taken before any test of content or event type, so a group uses one identifier on every
    // event.
    const int32_t id = GUIUtility::GetControlID(beginGroupHash, FocusType::Passive);
    if (content != GUIContent::get_none() || style != GUIStyle::get_none())
    {
        Event* event = brevix::NotNull(Event::get_current());
        // Repaint draws the background. On every other event type a pointer inside the rectangle
        // marks the mouse as used.
        if (event->get_type() == EventType::Repaint)
            brevix::NotNull(style)->Draw(position, content, id, false);
        else if (position.Contains(event->get_mousePosition()))
            GUIUtility::set_mouseUsed(true);
    }
    // Pushed last, because the drawing and the pointer test above need position in the enclosing
    // clip's coordinates.
    GUIClip::Push(position, Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}, false);
}

void GUI::EndGroup() { GUIClip::Pop(); }

Vector2 GUI::BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                             bool alwaysShowVertical, GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar,
                             GUIStyle* background)
{
    brevix::RunClassInit(StaticClass());
    GUIUtility::CheckOnGUI();
    const int32_t id = GUIUtility::GetControlID(scrollviewHash, FocusType::Passive);
    ScrollViewState* state = ScrollStateOf(id);
    // EndScrollView left a wheel-scrolled position here, and it replaces the caller's older value.
    // Clearing the flag makes this happen once, so positions the caller passes later count again.
    if (state->apply)
    {
        state->apply = false;
        scrollPosition = state->scrollPosition;
    }
    state->position = position;
    state->scrollPosition = scrollPosition;
    state->viewRect = viewRect;
    state->visibleRect = Rect{viewRect.m_XMin, viewRect.m_YMin, position.m_Width, position.m_Height};
    // Pushed before the event type is looked at, so EndScrollView finds its state on Layout and
    // Used events as well.
    s_ScrollViewStates->Push(state);

    Rect clip = position;
    Event* event = brevix::NotNull(Event::get_current());
    const EventType type = event->get_type();
    // No bar is drawn during Layout, so two sets of identifiers are taken, one for each bar, and
    // the clip keeps its full size.
    if (type == EventType::Layout)
    {
        Placeholders();
        Placeholders();
    }
    else if (type != EventType::Used)
    {
        // Null bar styles are rejected on this path. A caller that wants no bar passes
        // GUIStyle::get_none() instead.
        GUIStyle* hsb = brevix::NotNull(horizontalScrollbar);
        GUIStyle* vsb = brevix::NotNull(verticalScrollbar);
        auto showHorizontal = [&] {
            state->visibleRect.m_Height =
                position.m_Height - hsb->get_fixedHeight() + (float)hsb->get_margin()->get_top();
            clip.m_Height = position.m_Height - (hsb->get_fixedHeight() + (float)hsb->get_margin()->get_top());
        };
        bool needsH = alwaysShowHorizontal || viewRect.m_Width > position.m_Width;
        if (needsH)
            showHorizontal();
        // Compared with the clip height, which a horizontal bar has already reduced. With a height
        // of 100 and a bar taking 16, the clip is 84 high, so content 90 high needs a vertical bar
        // although it is below 100.
        const bool needsV = alwaysShowVertical || viewRect.m_Height > clip.m_Height;
        if (needsV)
        {
            state->visibleRect.m_Width = position.m_Width - vsb->get_fixedWidth() + (float)vsb->get_margin()->get_left();
            clip.m_Width = position.m_Width - (vsb->get_fixedWidth() + (float)vsb->get_margin()->get_left());
            // The vertical bar can itself force a horizontal one. Content 195 wide fits a width of
            // 200, but after a bar of 15 with a margin of 1 the clip is 184 wide and the content
            // no longer fits.
            if (!needsH && viewRect.m_Width > clip.m_Width)
            {
                needsH = true;
                showHorizontal();
            }
        }
        // Drawn over the whole position and before the bars, so it lies beneath them.
        if (type == EventType::Repaint && background != GUIStyle::get_none())
            brevix::NotNull(background)->Draw(position, position.Contains(event->get_mousePosition()), false,
                                              needsH && needsV, false);
        if (needsH && hsb != GUIStyle::get_none())
            scrollPosition.x = HorizontalScrollbar(
                Rect{position.m_XMin, position.m_YMin + position.m_Height - hsb->get_fixedHeight(), clip.m_Width,
                     hsb->get_fixedHeight()},
                scrollPosition.x, clip.m_Width, 0.0f, viewRect.m_Width, hsb);
        else
        {
            Placeholders();
            // With a real bar style the content fits, so the position goes back to 0. With the
            // none style the content may still overflow, so the position is limited instead:
            // content 500 wide in a width of 200 allows 0 to 300.
            scrollPosition.x = hsb != GUIStyle::get_none()
                                   ? 0.0f
                                   : ClampLowFirst(scrollPosition.x, 0.0f,
                                                   std::max(viewRect.m_Width - position.m_Width, 0.0f));
        }
        // The bar stands beside the clip and has the clip's height, which leaves the corner below
        // it free when both bars show.
        if (needsV && vsb != GUIStyle::get_none())
            scrollPosition.y = VerticalScrollbar(
                Rect{clip.m_XMin + clip.m_Width + (float)vsb->get_margin()->get_left(), clip.m_YMin,
                     vsb->get_fixedWidth(), clip.m_Height},
                scrollPosition.y, clip.m_Height, 0.0f, viewRect.m_Height, vsb);
        else
        {
            Placeholders();
            scrollPosition.y = vsb != GUIStyle::get_none()
                                   ? 0.0f
                                   : ClampLowFirst(scrollPosition.y, 0.0f,
                                                   std::max(viewRect.m_Height - position.m_Height, 0.0f));
        }
    }
    // The offset is rounded to whole units, but the returned position keeps its fraction, so small
    // movements still add up.
    GUIClip::Push(clip,
                  Vector2{std::round(-scrollPosition.x - viewRect.m_XMin), std::round(-scrollPosition.y - viewRect.m_YMin)},
                  Vector2{0.0f, 0.0f}, false);
    return scrollPosition;
}

void GUI::EndScrollView(bool handleScrollWheel)
{
    brevix::RunClassInit(StaticClass());
    // Peeked before the clip is popped, so with no scroll view open the exception comes while the
    // clip stack is still untouched.
    auto* state = static_cast<ScrollViewState*>(s_ScrollViewStates->Peek());
    GUIUtility::CheckOnGUI();
    GUIClip::Pop();
    s_ScrollViewStates->Pop();
    Event* event = brevix::NotNull(Event::get_current());
    // The pointer is tested after the pop, because state->position was given in the enclosing
    // clip's coordinates.
    if (!handleScrollWheel || event->get_type() != EventType::ScrollWheel ||
        !state->position.Contains(event->get_mousePosition()))
        return;
    const Vector2 delta = event->get_delta();
    // One unit of wheel delta moves the content by 20, so a position of 50 with a delta of 3
    // becomes 110 if the range allows it.
    state->scrollPosition.x = ClampLowFirst(state->scrollPosition.x + delta.x * 20.0f, 0.0f,
                                            state->viewRect.m_Width - state->visibleRect.m_Width);
    state->scrollPosition.y = ClampLowFirst(state->scrollPosition.y + delta.y * 20.0f, 0.0f,
                                            state->viewRect.m_Height - state->visibleRect.m_Height);
    // This method returns nothing, so the new position waits in the state for the next
    // BeginScrollView.
    state->apply = true;
    // Using the event changes its type, so an enclosing scroll view fails the ScrollWheel test
    // above and does not scroll too.
    event->Use();
}

Rect GUI::Window(int32_t id, Rect clientRect, WindowFunction* func, brevix::String* text)
{
    GUISkin* skin = get_skin();
    return DoWindow(id, clientRect, func, GUIContent::Temp(text), skin->get_window(), skin, true);
}

Rect GUI::Window(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style)
{
    return DoWindow(id, clientRect, func, title, style, get_skin(), true);
}

Rect GUI::DoWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style,
                   GUISkin* skin, bool forceRectOnLayout)
{
    Rect result{};
    s_GroupsDoWindow.Get()(id, clientRect, func, title, style, skin, forceRectOnLayout, result);
    return result;
}

void GUI::CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* _skin, int32_t forceRect, float width,
                             float height, GUIStyle* style)
{
    GUILayoutUtility::SelectIDList(id, true);
    GUISkin* kept = get_skin();
    // Read once before the script function runs, so BeginWindow and Layout stay paired even if
    // that function uses the event.
    const bool layout = brevix::NotNull(Event::get_current())->get_type() == EventType::Layout;
    if (layout)
    {
        brevix::Array<GUILayoutOption*>* options = nullptr;
        if (forceRect != 0)
        {
            options = brevix::NewArray<GUILayoutOption*>(2);
            (*options)[0] = brevix::New<GUILayoutOption>();
            (*options)[0]->ctor(GUILayoutOption::Type::fixedWidth, brevix::Box(brevix::ClassOf<float>(), &width));
            (*options)[1] = brevix::New<GUILayoutOption>();
            (*options)[1]->ctor(GUILayoutOption::Type::fixedHeight, brevix::Box(brevix::ClassOf<float>(), &height));
        }
        GUILayoutUtility::BeginWindow(id, style, options);
    }
    set_skin(_skin);
    brevix::NotNull(func)->Invoke(id);
    // Runs after the function, because the layout entries it works on are added by the controls
    // called there.
    if (layout)
        GUILayoutUtility::Layout();
    set_skin(kept);
}

void GUI::DragWindow(Rect position) { s_GroupsDragWindow.Get()(position); }
void GUI::DragWindow() { DragWindow(Rect{0.0f, 0.0f, 10000.0f, 10000.0f}); }
void GUI::FocusWindow(int32_t windowID) { s_GroupsFocusWindow.Get()(windowID); }
void GUI::SetNextControlName(brevix::String* name) { s_GroupsNextName.Get()(name); }
void GUI::FocusControl(brevix::String* name) { s_GroupsFocusControl.Get()(name); }
} // namespace OrmelEngine
