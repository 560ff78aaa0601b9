/*
 * Turns a GUI event into a new value for a slider or scrollbar and, on repaint, draws its trough
 * and thumb. The public GUI calls choose styles and a control id and end in GUI::Slider, which
 * fills a SliderHandler for that one call and lets Handle dispatch on the event type. What must
 * last between calls lives elsewhere: the drag origin in a SliderState, the held press in the hot
 * control, the repeat timing in GUI statics that trough paging and arrow buttons share. Scroller
 * puts a slider between two repeat buttons, adds their steps to the slider's result and clamps
 * again. The caller has to keep the returned value and pass it to the next call.
 */
#include "scriptapi/IMGUI/GUISlider.h"

#include <algorithm>

#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUI.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "scriptapi/IMGUI/GUIUtility.h"

namespace OrmelEngine
{
namespace
{
// s_HeldTime counts only while this flag is set; Release clears the flag and leaves the old time
// behind.
bool s_ClockHeld = false;
brevix::DateTime s_HeldTime;

// Deadline that many milliseconds ahead. It is built on SystemClock rather than DateTime, so with
// the clock held the deadline is not reached until HoldAt moves the time forward.
brevix::DateTime Later(int64_t milliseconds)
{
    return SystemClock::get_now() + brevix::TimeSpan::FromTicks(milliseconds * brevix::TimeSpan::TicksPerMillisecond);
}

// Along and Extent pick the coordinate and length on the slider's axis, so the mouse and paging
// code below serves both directions.
float Along(const Rect& r, bool horiz) { return horiz ? r.m_XMin : r.m_YMin; }
float Extent(const Rect& r, bool horiz) { return horiz ? r.m_Width : r.m_Height; }

// The drag record kept under this control id. The cast relies on the class passed to
// GetStateObject being SliderState's own.
SliderState* StateOf(int32_t id)
{
    return static_cast<SliderState*>(
        GUIUtility::GetStateObject(brevix::TypeOfClass(SliderState::StaticClass()), id));
}

// With equal ends ValuesPerPixel would divide by zero, so ThumbRect, presses and held repeats test
// this first.
bool SliderIsEmpty(const SliderHandler& h) { return h.start == h.end; }
} // namespace

// ---- SystemClock -------------------------------------------------------------------------------

brevix::DateTime SystemClock::get_now() { return s_ClockHeld ? s_HeldTime : brevix::DateTime::get_Now(); }
void SystemClock::HoldAt(brevix::DateTime time)
{
    s_ClockHeld = true;
    s_HeldTime = time;
}
void SystemClock::Release() { s_ClockHeld = false; }

BREVIX_DEFINE_CLASS(SystemClock, brevix::Object, kEngineImage, kEngineNamespace, "SystemClock", kSealedClassFlags)
{
    d.AddMethod<&SystemClock::get_now>("get_now", brevix::kMethodPublic | brevix::kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(SliderState, brevix::Object, kEngineImage, kEngineNamespace, "SliderState", brevix::kTypeNotPublic)
{
    using namespace brevix;
    d.AddField("dragStartPos", &SliderState::dragStartPos, kFieldAssembly);
    d.AddField("dragStartValue", &SliderState::dragStartValue, kFieldAssembly);
    d.AddField("isDragging", &SliderState::isDragging, kFieldAssembly);
    d.AddCtor<&SliderState::ctor>();
}

// ---- SliderHandler -----------------------------------------------------------------------------

void SliderHandler::ctor(Rect _position, float _currentValue, float _size, float _start, float _end, GUIStyle* _slider,
                         GUIStyle* _thumb, bool _horiz, int32_t _id)
{
    position = _position;
    currentValue = _currentValue;
    size = _size;
    start = _start;
    end = _end;
    slider = _slider;
    thumb = _thumb;
    horiz = _horiz;
    id = _id;
}

// Length of the thumb before any share for the visible size is added: the style's fixed length, or
// its padding when the fixed length is 0. A fixed width of 0 with a horizontal padding of 12 gives
// 12.
float SliderHandler::ThumbSize()
{
    if (horiz)
        return thumb->get_fixedWidth() != 0.0f ? thumb->get_fixedWidth() : (float)thumb->get_padding()->get_horizontal();
    return thumb->get_fixedHeight() != 0.0f ? thumb->get_fixedHeight() : (float)thumb->get_padding()->get_vertical();
}

// The result is pixels per unit of value, so callers multiply by it to get pixels and divide to
// get values. A 220 pixel slider with padding 10 and thumb 10 over 0 to 100 gives 200 / 100 = 2.
// It is negative when start is greater than end, which ThumbRect and the drag arithmetic rely on.
float SliderHandler::ValuesPerPixel()
{
    const float padding =
        horiz ? (float)slider->get_padding()->get_horizontal() : (float)slider->get_padding()->get_vertical();
    return (Extent(position, horiz) - padding - ThumbSize()) / (end - start);
}

// The value marks the low edge of a span of length size, so the upper limit is lowered by size:
// ends 0 and 100 with size 20 allow 0 to 80. Taking min and max first makes the ends work in
// either order.
float SliderHandler::Clamp(float value)
{
    const float low = std::min(start, end), high = std::max(start, end) - size;
    return value < low ? low : (value > high ? high : value);
}

// Pointer position measured from the slider's own edge, not from the thumb or the padding.
float SliderHandler::MousePosition()
{
    const Vector2 mouse = brevix::NotNull(Event::get_current())->get_mousePosition();
    return (horiz ? mouse.x : mouse.y) - Along(position, horiz);
}

Rect SliderHandler::ThumbRect()
{
    // An empty slider has no pixels per value: its thumb rests at the start end.
    const float vpp = SliderIsEmpty(*this) ? 0.0f : ValuesPerPixel();
    // Drawing and hit tests use the clamped value, so an out of range currentValue still shows a
    // thumb at the limit.
    const float c = Clamp(currentValue);
    RectOffset* p = slider->get_padding();
    const float thumbSize = ThumbSize();
    if (horiz)
    {
        // Rising range, with 2 pixels per value, start 0, value 30 and size 20: the thumb starts
        // 60 pixels past the padding and is 40 plus thumbSize long.
        if (start < end)
            return Rect{vpp * (c - start) + position.m_XMin + (float)p->get_left(), position.m_YMin + (float)p->get_top(),
                        vpp * size + thumbSize, position.m_Height - (float)p->get_vertical()};
        // Falling range: vpp is negative, so the near edge belongs to value plus size, and
        // subtracting vpp * size lengthens the thumb. With start 100, end 0, value 30, size 20 and
        // vpp -2 the offset is -2 * (50 - 100) = 100 and the added length 40.
        return Rect{vpp * (c + size - start) + position.m_XMin + (float)p->get_left(), position.m_YMin,
                    thumbSize - vpp * size, position.m_Height};
    }
    if (start < end)
        return Rect{position.m_XMin + (float)p->get_left(), vpp * (c - start) + position.m_YMin + (float)p->get_top(),
                    position.m_Width - (float)p->get_horizontal(), vpp * size + thumbSize};
    return Rect{position.m_XMin + (float)p->get_left(), vpp * (c + size - start) + position.m_YMin + (float)p->get_top(),
                position.m_Width - (float)p->get_horizontal(), thumbSize - vpp * size};
}

// Grab area for presses only; drawing keeps ThumbRect. A side under 12 pixels grows evenly about
// its centre: a thumb 8 wide at x 100 becomes 12 wide at x 98.
Rect SliderHandler::ThumbSelectionRect()
{
    Rect r = ThumbRect();
    if (r.m_Width < 12.0f)
    {
        r.m_XMin -= (12.0f - r.m_Width) * 0.5f;
        r.m_Width = 12.0f;
    }
    if (r.m_Height < 12.0f)
    {
        r.m_YMin -= (12.0f - r.m_Height) * 0.5f;
        r.m_Height = 12.0f;
    }
    return r;
}

namespace
{
// -1 when the pointer is at or before the thumb's near edge, otherwise 1. OnRepaint compares it
// with the side stored at the press, so paging stops once the thumb has moved past the pointer.
int32_t TroughSide(SliderHandler& h)
{
    const Vector2 mouse = Event::get_current()->get_mousePosition();
    return (h.horiz ? mouse.x : mouse.y) <= Along(h.ThumbRect(), h.horiz) ? -1 : 1;
}

float PageMovementValue(SliderHandler& h)
{
    // A page is nine tenths of the visible size, so size 20 moves by 18 and some of the old span
    // stays in view. The sign flips for a falling range, so a press before the thumb still moves
    // towards start: from 30 to 12 on a 0 to 100 range, from 30 to 48 on a 100 to 0 range.
    float step = h.size * 0.9f;
    if (h.start > h.end)
        step = -step;
    const Rect thumb = h.ThumbRect();
    const float bound = Along(thumb, h.horiz) + Extent(thumb, h.horiz) - Along(h.position, h.horiz);
    return h.MousePosition() <= bound ? h.Clamp(h.currentValue - step) : h.Clamp(h.currentValue + step);
}

// Plain sliders pass size 0 and so never page; a press in their trough jumps to the pointer
// instead.
bool SupportsPageMovements(SliderHandler& h) { return h.size != 0.0f && GUI::get_usePageScrollbars(); }

// Records pointer and value together. OnMouseDrag works from this pair rather than from the last
// returned value, so clamping and rounding do not build up during a drag.
void StartDragging(SliderHandler& h, float value)
{
    SliderState* state = StateOf(h.id);
    state->dragStartPos = h.MousePosition();
    state->dragStartValue = value;
    state->isDragging = true;
}

// Value that centres the thumb on the pointer. For size 0, start 0, a 10 pixel thumb and 2 pixels
// per value, a press at 105 gives (105 - 5) / 2 = 50.
float ValueForMouse(SliderHandler& h)
{
    return (h.MousePosition() - Extent(h.ThumbRect(), h.horiz) * 0.5f) / h.ValuesPerPixel() + h.start - h.size * 0.5f;
}

float OnMouseDown(SliderHandler& h)
{
    Event* event = Event::get_current();
    if (!h.position.Contains(event->get_mousePosition()) || SliderIsEmpty(h))
        return h.currentValue;
    // Zero means no paging is under way. OnRepaint gives up the hot control over the thumb only
    // when this is nonzero, so a thumb drag must leave it at 0.
    GUI::scrollTroughSide = 0;
    GUIUtility::set_hotControl(h.id);
    event->Use();
    if (h.ThumbSelectionRect().Contains(event->get_mousePosition()))
    {
        // The drag starts from the clamped value, which is where the thumb is drawn, while the
        // press itself returns the value unchanged.
        StartDragging(h, h.Clamp(h.currentValue));
        return h.currentValue;
    }
    GUI::set_changed(true);
    if (SupportsPageMovements(h))
    {
        // OnMouseUp does not clear isDragging, so an earlier drag of this control may have left it
        // set; without this line the next mouse drag would move the thumb from that old origin.
        StateOf(h.id)->isDragging = false;
        GUI::nextScrollStepTime = Later(250);
        GUI::scrollTroughSide = TroughSide(h);
        return PageMovementValue(h);
    }
    const float value = ValueForMouse(h);
    // The drag keeps the unclamped value as its origin, so the thumb's centre stays under the
    // pointer once the pointer comes back into range. Only the returned value is clamped.
    StartDragging(h, value);
    return h.Clamp(value);
}

// Answers only while this control holds the press and the press began a drag, not a page. With
// origin value 30 at pixel 60 and 2 pixels per value, a pointer at 100 gives 30 + 40 / 2 = 50.
float OnMouseDrag(SliderHandler& h)
{
    if (GUIUtility::get_hotControl() != h.id)
        return h.currentValue;
    SliderState* state = StateOf(h.id);
    if (!state->isDragging)
        return h.currentValue;
    GUI::set_changed(true);
    Event::get_current()->Use();
    return h.Clamp(state->dragStartValue + (h.MousePosition() - state->dragStartPos) / h.ValuesPerPixel());
}

// Ends the press for drag and paging alike by giving up the hot control; the value does not change
// on release.
float OnMouseUp(SliderHandler& h)
{
    if (GUIUtility::get_hotControl() == h.id)
    {
        Event::get_current()->Use();
        GUIUtility::set_hotControl(0);
    }
    return h.currentValue;
}

// Besides drawing, this is where a held trough press repeats, so repeats come no faster than
// repaints do. The thumb is drawn second to lie on top of the trough.
float OnRepaint(SliderHandler& h)
{
    h.slider->Draw(h.position, GUIContent::get_none(), h.id);
    h.thumb->Draw(h.ThumbRect(), GUIContent::get_none(), h.id);
    const Vector2 mouse = Event::get_current()->get_mousePosition();
    if (GUIUtility::get_hotControl() != h.id || !h.position.Contains(mouse) || SliderIsEmpty(h))
        return h.currentValue;
    if (h.ThumbRect().Contains(mouse))
    {
        // Paging has brought the thumb under the pointer, so the press is over. Without this the
        // thumb would keep the hot control and go on stepping if the pointer left it.
        if (GUI::scrollTroughSide != 0)
            GUIUtility::set_hotControl(0);
        return h.currentValue;
    }
    // Waits for the deadline, and also stops when the pointer is now on the other side of the
    // thumb from where the press began, which keeps the thumb from swinging back and forth.
    if (SystemClock::get_now() < GUI::nextScrollStepTime || TroughSide(h) != GUI::scrollTroughSide)
        return h.currentValue;
    GUI::nextScrollStepTime = Later(30);
    if (SupportsPageMovements(h))
    {
        StateOf(h.id)->isDragging = false;
        GUI::set_changed(true);
        return PageMovementValue(h);
    }
    return h.Clamp(h.currentValue);
}
} // namespace

// Without both styles nothing can be measured or drawn, so the value comes back untouched, as it
// does for event types not listed here.
float SliderHandler::Handle()
{
    if (slider == nullptr || thumb == nullptr)
        return currentValue;
    switch (brevix::NotNull(Event::get_current())->GetTypeForControl(id))
    {
    case EventType::MouseDown:
        return OnMouseDown(*this);
    case EventType::MouseUp:
        return OnMouseUp(*this);
    case EventType::MouseDrag:
        return OnMouseDrag(*this);
    case EventType::Repaint:
        return OnRepaint(*this);
    default:
        return currentValue;
    }
}

BREVIX_DEFINE_VALUETYPE(SliderHandler, kEngineImage, kEngineNamespace, "SliderHandler", brevix::kTypeNotPublic)
{
    using Self = SliderHandler;
    d.AddField("position", &Self::position);
    d.AddField("currentValue", &Self::currentValue);
    d.AddField("size", &Self::size);
    d.AddField("start", &Self::start);
    d.AddField("end", &Self::end);
    d.AddField("slider", &Self::slider);
    d.AddField("thumb", &Self::thumb);
    d.AddField("horiz", &Self::horiz);
    d.AddField("id", &Self::id);
}

// ---- GUI's sliders and scrollbars --------------------------------------------------------------

float GUI::HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
{
    // Styles come from the current skin on each call, so a change of skin shows at the next event.
    GUISkin* skin = get_skin();
    return HorizontalSlider(position, value, leftValue, rightValue, skin->m_horizontalSlider,
                            skin->m_horizontalSliderThumb);
}

float GUI::HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle* slider,
                            GUIStyle* thumb)
{
    brevix::RunClassInit(GUI::StaticClass());
    brevix::RunClassInit(GUI::StaticClass());
    // Size 0 makes this a plain slider: the thumb stands for a single value and trough presses
    // jump rather than page.
    return Slider(position, value, 0.0f, leftValue, rightValue, slider, thumb, true,
                  GUIUtility::GetControlID(sliderHash, FocusType::Native, position));
}

float GUI::VerticalSlider(Rect position, float value, float topValue, float bottomValue)
{
    GUISkin* skin = get_skin();
    return VerticalSlider(position, value, topValue, bottomValue, skin->m_verticalSlider, skin->m_verticalSliderThumb);
}

// Differs from the horizontal form only in the axis flag; the value runs from topValue at the top
// edge to bottomValue at the bottom.
float GUI::VerticalSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle* slider,
                          GUIStyle* thumb)
{
    brevix::RunClassInit(GUI::StaticClass());
    return Slider(position, value, 0.0f, topValue, bottomValue, slider, thumb, false,
                  GUIUtility::GetControlID(sliderHash, FocusType::Native, position));
}

// The handler lives only for this call. A drag survives because the same id finds the same
// SliderState next time, so the id must stay stable between events.
float GUI::Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider, GUIStyle* thumb,
                  bool horiz, int32_t id)
{
    brevix::RunClassInit(GUI::StaticClass());
    GUIUtility::CheckOnGUI();
    SliderHandler handler{};
    handler.ctor(position, value, size, start, end, slider, thumb, horiz, id);
    return handler.Handle();
}

namespace
{
// Finds a part's style by name: a style called "bar" with part "thumb" looks up "barthumb" in the
// current skin. Renaming a scrollbar style therefore means renaming its thumb and button styles
// too.
GUIStyle* PartStyle(GUIStyle* style, const char16_t* part)
{
    std::u16string name(brevix::NotNull(style)->get_name()->View());
    name += part;
    return GUI::get_skin()->GetStyle(brevix::NewString(name));
}
} // namespace

float GUI::HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                               GUIStyle* style)
{
    return Scroller(position, value, size, leftValue, rightValue, style, PartStyle(style, u"thumb"),
                    PartStyle(style, u"leftbutton"), PartStyle(style, u"rightbutton"), true);
}

float GUI::VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                             GUIStyle* style)
{
    return Scroller(position, value, size, topValue, bottomValue, style, PartStyle(style, u"thumb"),
                    PartStyle(style, u"upbutton"), PartStyle(style, u"downbutton"), false);
}

float GUI::Scroller(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle* slider,
                    GUIStyle* thumb, GUIStyle* leftButton, GUIStyle* rightButton, bool horiz)
{
    brevix::RunClassInit(GUI::StaticClass());
    GUIUtility::CheckOnGUI();
    // One id serves the trough and both buttons; ScrollerRepeatButton uses it to tell whether a
    // held arrow belongs to this scrollbar.
    const int32_t id = GUIUtility::GetControlID(sliderHash, FocusType::Passive, position);
    Rect trough, left, right;
    if (horiz)
    {
        const float lw = brevix::NotNull(leftButton)->get_fixedWidth();
        const float rw = brevix::NotNull(rightButton)->get_fixedWidth();
        // The buttons take their fixed widths from the two ends and the trough gets the rest: 200
        // wide with two 15 pixel buttons leaves 170, starting at 15.
        trough = Rect{position.m_XMin + lw, position.m_YMin, position.m_Width - lw - rw, position.m_Height};
        left = Rect{position.m_XMin, position.m_YMin, lw, position.m_Height};
        right = Rect{position.m_XMin + position.m_Width - rw, position.m_YMin, rw, position.m_Height};
    }
    else
    {
        const float lh = brevix::NotNull(leftButton)->get_fixedHeight();
        const float rh = brevix::NotNull(rightButton)->get_fixedHeight();
        trough = Rect{position.m_XMin, position.m_YMin + lh, position.m_Width, position.m_Height - lh - rh};
        left = Rect{position.m_XMin, position.m_YMin, position.m_Width, lh};
        right = Rect{position.m_XMin, position.m_YMin + position.m_Height - rh, position.m_Width, rh};
    }
    value = Slider(trough, value, size, leftValue, rightValue, slider, thumb, horiz, id);
    Event* event = Event::get_current();
    // Read after the slider has run and before the buttons do, so the check further down sees only
    // a mouse-up that a button consumed. Clearing scrollControlID then makes the next arrow press
    // count as a first one.
    const bool wasMouseUp = event->get_type() == EventType::MouseUp;
    // The left or top button always steps towards leftValue. For a range of 100 to 0 dir is -1, so
    // that button raises the value.
    const float dir = leftValue < rightValue ? 1.0f : -1.0f;
    if (ScrollerRepeatButton(id, left, leftButton))
        value -= scrollStepSize * dir;
    if (ScrollerRepeatButton(id, right, rightButton))
        value += scrollStepSize * dir;
    if (wasMouseUp && event->get_type() == EventType::Used)
        scrollControlID = 0;
    // The arrow steps were added after the slider's own clamp, so the limits are applied again;
    // ends 0 and 100 with size 20 stop at 80.
    const float low = leftValue < rightValue ? leftValue : rightValue;
    const float high = leftValue < rightValue ? rightValue - size : leftValue - size;
    return value < low ? low : (value > high ? high : value);
}

// Tells whether a held arrow should step on this event. A press on a scrollbar other than the one
// in scrollControlID steps at once and sets the longer first delay; after that a step is due only
// when the deadline has passed. Both arrows of a scrollbar share the id and the deadline.
bool GUI::ScrollerRepeatButton(int32_t scrollerID, Rect rect, GUIStyle* style)
{
    brevix::RunClassInit(GUI::StaticClass());
    if (!DoRepeatButton(rect, GUIContent::get_none(), style, FocusType::Passive))
        return false;
    const bool first = scrollControlID != scrollerID;
    scrollControlID = scrollerID;
    bool result = false;
    if (first)
    {
        nextScrollStepTime = Later(250);
        result = true;
    }
    else if (SystemClock::get_now() >= nextScrollStepTime)
    {
        nextScrollStepTime = Later(30);
        result = true;
    }
    return result;
}
} // namespace OrmelEngine
