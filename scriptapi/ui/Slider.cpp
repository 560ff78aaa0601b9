/*
 * Implements two controls that let the user pick a value by dragging or by move input, and
 * describes them to the script runtime. A slider drag, a move step or a changed range ends in the
 * control's Set, which limits the value, redraws through UpdateVisuals and raises the change event
 * if the caller asked for it. UpdateVisuals writes the value into the anchors of child rects and
 * needs the container found by UpdateCachedReferences, so OnEnable looks that up before it draws.
 * Logic common to both controls sits in the sliderfile templates, which ask the control for its
 * axis, reversal and step size.
 */
#include "scriptapi/ui/Slider.h"

#include <cmath>

#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/RectTransformUtility.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/ui/Image.h"

namespace OrmelEngine::UI
{
namespace sliderfile
{
using EventSystems::AxisEventData;
using EventSystems::MoveDirection;
using EventSystems::PointerEventData;

// The anchor bits of the driven-properties mask: minimum x and y, maximum x and y.
constexpr int32_t kDrivenAnchors = 0x100 | 0x200 | 0x400 | 0x800;

SliderAxis AxisOf(SliderDirection direction)
{
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? SliderAxis::Horizontal
                                                                                                   : SliderAxis::Vertical;
}
// Reversed directions grow towards the left or the bottom, against anchor coordinates, which grow
// to the right and upwards. Drawing and dragging therefore use one minus the fraction for them.
bool Reversed(SliderDirection direction)
{
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}
// Returns a reference so that the chosen component can be assigned as well as read. The argument
// must be a modifiable variable, so callers copy constants and fields into locals first.
float& On(Vector2& v, SliderAxis axis)
{
    return axis == SliderAxis::Horizontal ? v.x : v.y;
}
// Halves away from zero.
float RoundHalfAway(float value)
{
    // 2.5 gives 3 and -2.5 gives -3, whatever the current floating-point rounding mode is.
    return std::round(value);
}
// Gives null for a null transform or one without a parent, and callers take a null container as
// nothing to lay out.
RectTransform* ParentRect(Transform* transform)
{
    Transform* parent = transform != nullptr ? transform->get_parent() : nullptr;
    return parent != nullptr ? SoftCast<RectTransform>(parent->GetComponent(SystemTypeOf<RectTransform>())) : nullptr;
}
bool IsLeft(PointerEventData* eventData)
{
    // The event passes through NotNull here, so the drag code that runs this test first can use
    // the pointer directly afterwards.
    return brevix::NotNull(eventData)->get_button() == PointerEventData::InputButton::Left;
}

// Move input shared by both controls: along the control's own axis, while the find operation of
// that direction gives nothing, the value steps; anything else navigates.
template <class Control>
void Move(Control* control, AxisEventData* eventData)
{
    // A control that is inactive or not interactable keeps its value. The qualified call runs the
    // base body directly; a dispatched one would come back to the control's own OnMove and so to
    // this template.
    if (!control->CallIsActive() || !control->CallIsInteractable())
        return control->Selectable::OnMove(eventData);
    const SliderAxis axis = control->get_axis();
    const bool reverse = control->get_reverseValue();
    const float step = control->get_stepSize();
    switch (brevix::NotNull(eventData)->get_moveDir())
    {
    case MoveDirection::Left:
        // The Call form reaches the control's override, which gives null along its own axis under
        // automatic navigation. In the other modes an existing neighbour wins over stepping.
        if (axis == SliderAxis::Horizontal && control->CallFindSelectableOnLeft() == nullptr)
            return control->Set(reverse ? control->get_value() + step : control->get_value() - step);
        break;
    case MoveDirection::Right:
        // Reversal swaps the sign so that the handle still moves the way the user pressed: a
        // right-to-left slider from 0 to 1 at 0.5 with step 0.1 goes to 0.4, which is drawn at
        // 0.6.
        if (axis == SliderAxis::Horizontal && control->CallFindSelectableOnRight() == nullptr)
            return control->Set(reverse ? control->get_value() - step : control->get_value() + step);
        break;
    case MoveDirection::Up:
        if (axis == SliderAxis::Vertical && control->CallFindSelectableOnUp() == nullptr)
            return control->Set(reverse ? control->get_value() - step : control->get_value() + step);
        break;
    case MoveDirection::Down:
        if (axis == SliderAxis::Vertical && control->CallFindSelectableOnDown() == nullptr)
            return control->Set(reverse ? control->get_value() + step : control->get_value() - step);
        break;
    // Without a direction there is neither a step nor navigation.
    case MoveDirection::None:
        return;
    }
    // Reached when the move runs across the control's axis or when a neighbour was found along it.
    control->Selectable::OnMove(eventData);
}

// Automatic navigation leaves the moves along the control's own axis to the control.
template <class Control>
bool KeepsAxis(Control* control, SliderAxis axis)
{
    // Only the Automatic mode counts. A horizontal control whose mode is Horizontal still offers
    // its neighbours, so a left or right move leaves it when there is one.
    return control->m_Navigation.m_Mode == Navigation::Mode::Automatic && control->get_axis() == axis;
}

// Changes the direction and, on request, flips the layout to match. The old axis and reversal have
// to be read before set_direction, because both are derived from the direction it overwrites.
template <class Control>
void SetDirectionOf(Control* control, SliderDirection direction, bool includeRectLayouts)
{
    const SliderAxis oldAxis = control->get_axis();
    const bool oldReverse = control->get_reverseValue();
    control->set_direction(direction);
    if (!includeRectLayouts)
        return;
    auto* rect = SoftCast<RectTransform>(control->get_transform());
    // The two flips are independent. Going from LeftToRight to TopToBottom changes both axis and
    // reversal, so both run; going from LeftToRight to BottomToTop changes the axis alone.
    if (control->get_axis() != oldAxis)
        RectTransformUtility::FlipLayoutAxes(rect, true, true);
    // Uses the axis of the new direction, since the layout has already been turned by the time it
    // is mirrored.
    if (control->get_reverseValue() != oldReverse)
        RectTransformUtility::FlipLayoutOnAxis(rect, (int32_t)control->get_axis(), true, true);
}

// Body of the held-press coroutine: while the button is down and no drag has begun, it moves the
// value by one handle size per round towards the pressed side.
brevix::Enumerator Repeat(Scrollbar* bar, PointerEventData* eventData)
{
    while (bar->m_IsPointerDownAndNotDragging)
    {
        Vector2 local{};
        // The position is read from the event again in each round. Once the handle lies under the
        // pointer nothing moves, but the loop goes on and would step again if the pointer left the
        // handle.
        if (!RectTransformUtility::RectangleContainsScreenPoint(bar->m_HandleRect, eventData->get_position(),
                                                                eventData->get_enterEventCamera()) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(bar->m_HandleRect, eventData->get_position(),
                                                                     eventData->get_pressEventCamera(), local))
        {
            // The point is in the handle's own space, where the pivot is zero, so its sign tells
            // on which side of the pivot the pointer lies.
            const float along = bar->get_axis() == SliderAxis::Horizontal ? local.x : local.y;
            // With value 0.5 and size 0.2, a negative coordinate leads to 0.3 and any other to
            // 0.7.
            bar->set_value(along < 0.0f ? bar->get_value() - bar->m_Size : bar->get_value() + bar->m_Size);
        }
        // The wait limits the loop to one step per frame. The flag is tested again after it, so
        // OnPointerUp and OnBeginDrag end the loop by clearing the flag.
        co_yield brevix::New<WaitForEndOfFrame>();
    }
    // Ending here ends the coroutine kept in m_PointerDownRepeat: it is this one.
    bar->m_PointerDownRepeat = nullptr;
}
} // namespace sliderfile

// ---- Slider ------------------------------------------------------------------------------------

void Slider::ctor()
{
    Selectable::ctor();
    m_Direction = Direction::LeftToRight;
    m_MinValue = 0.0f;
    m_MaxValue = 1.0f;
    // Equal to the default maximum, so a new slider starts full.
    m_Value = 1.0f;
    // The event has to exist from construction on, because Set passes it through NotNull before
    // invoking it.
    m_OnValueChanged = brevix::New<SliderEvent>();
    m_OnValueChanged->ctor();
}

// A different rect can have a different parent, so the cached container is looked up again before
// the redraw that uses it.
void Slider::set_fillRect(RectTransform* value)
{
    if (SetPropertyUtility::SetClass(m_FillRect, value))
    {
        UpdateCachedReferences();
        UpdateVisuals();
    }
}
void Slider::set_handleRect(RectTransform* value)
{
    if (SetPropertyUtility::SetClass(m_HandleRect, value))
    {
        UpdateCachedReferences();
        UpdateVisuals();
    }
}
// The value does not change with the direction, so this redraws without raising the change event.
void Slider::set_direction(Direction value)
{
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}
// The new bound is stored first so that Set limits the value against it. If that moves the value,
// listeners are told.
void Slider::set_minValue(float value)
{
    if (SetPropertyUtility::SetStruct(m_MinValue, value))
    {
        Set(m_Value, true);
        UpdateVisuals();
    }
}
void Slider::set_maxValue(float value)
{
    if (SetPropertyUtility::SetStruct(m_MaxValue, value))
    {
        Set(m_Value, true);
        // Set returns early when the value still fits, yet the drawn position depends on the
        // range: value 5 in 0 to 10 sits at 0.5, and after raising the maximum to 20 it belongs at
        // 0.25.
        UpdateVisuals();
    }
}
// Turning this on rounds the stored value, so 2.6 becomes 3 and raises the event. Turning it off
// again leaves 3, as the fraction is gone.
void Slider::set_wholeNumbers(bool value)
{
    if (SetPropertyUtility::SetStruct(m_WholeNumbers, value))
    {
        Set(m_Value, true);
        UpdateVisuals();
    }
}

float Slider::get_value()
{
    // Rounds on reading too, because the stored field can hold a fraction that has not been
    // through Set yet.
    return m_WholeNumbers ? sliderfile::RoundHalfAway(m_Value) : m_Value;
}
float Slider::get_normalizedValue()
{
    // Bounds that are nearly equal leave no range to measure against, so the value counts as the
    // low end.
    if (Mathf::Approximately(m_MinValue, m_MaxValue))
        return 0.0f;
    // Works from the rounded value, so whole-number sliders are drawn at whole positions: 2.6 in 0
    // to 4 counts as 3 and gives 0.75.
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, get_value());
}
// Maps a fraction back into the range and lets Set finish the work: 0.25 of 10 to 20 is 12.5,
// which is stored as 13 when whole numbers are on.
void Slider::set_normalizedValue(float value)
{
    Set(Mathf::Lerp(m_MinValue, m_MaxValue, value), true);
}
SliderAxis Slider::get_axis()
{
    return sliderfile::AxisOf(m_Direction);
}
bool Slider::get_reverseValue()
{
    return sliderfile::Reversed(m_Direction);
}
float Slider::get_stepSize()
{
    // A tenth of the range for continuous sliders, so 0 to 5 moves by 0.5 per key press.
    return m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f;
}

// Where the shown setters, drags and move steps store a value. It limits the input, rounds it if
// asked to, and stops there if the result equals the stored value.
void Slider::Set(float input, bool sendCallback)
{
    float value = input < m_MinValue ? m_MinValue : (input > m_MaxValue ? m_MaxValue : input);
    if (m_WholeNumbers)
        value = sliderfile::RoundHalfAway(value);
    // No change means no redraw and no event. Callers that altered something else that is drawn,
    // such as a bound, must call UpdateVisuals themselves.
    if (m_Value == value)
        return;
    // Stored and drawn before the event is raised, so a listener that reads the slider already
    // sees the new value.
    m_Value = value;
    UpdateVisuals();
    if (sendCallback)
        brevix::NotNull(m_OnValueChanged)->Invoke(value);
}

void Slider::SetDirection(Direction direction, bool includeRectLayouts)
{
    sliderfile::SetDirectionOf(this, direction, includeRectLayouts);
}

// Refreshes what UpdateVisuals and UpdateDrag rely on. It has to run whenever a rect is assigned
// and on enable, because the caches are not part of the stored data.
void Slider::UpdateCachedReferences()
{
    if (OrmelEngine::Object::op_Implicit(m_FillRect))
    {
        m_FillTransform = m_FillRect->get_transform();
        // Remembered so that UpdateVisuals can choose between the image's fill amount and the
        // rect's anchors.
        m_FillImage = SoftCast<Image>(m_FillRect->GetComponent(SystemTypeOf<Image>()));
        if (m_FillTransform->get_parent() != nullptr)
            m_FillContainerRect = sliderfile::ParentRect(m_FillTransform);
    }
    else
    {
        // Clearing the container makes UpdateVisuals skip the fill, whose rect is missing or
        // destroyed at this point.
        m_FillContainerRect = nullptr;
        m_FillImage = nullptr;
    }
    if (OrmelEngine::Object::op_Implicit(m_HandleRect))
    {
        m_HandleTransform = m_HandleRect->get_transform();
        if (m_HandleTransform->get_parent() != nullptr)
            m_HandleContainerRect = sliderfile::ParentRect(m_HandleTransform);
    }
    else
        m_HandleContainerRect = nullptr;
}

// Turns the normalized value into anchors within each container. Across the axis the anchors stay
// at 0 and 1, so fill and handle span the container's full breadth.
void Slider::UpdateVisuals()
{
    // Registrations from the previous pass are dropped first; those for the rects that are still
    // present are added again below.
    m_Tracker.Clear();
    const SliderAxis axis = get_axis();
    const float normalized = get_normalizedValue();
    if (OrmelEngine::Object::op_Implicit(m_FillContainerRect))
    {
        m_Tracker.Add(this, m_FillRect, sliderfile::kDrivenAnchors);
        Vector2 anchorMin{0.0f, 0.0f};
        Vector2 anchorMax{1.0f, 1.0f};
        // A filled image shows the value by itself, so its rect keeps the full 0 to 1 anchors. Any
        // other fill is cut by moving one anchor: at 0.3 it spans 0 to 0.3, or 0.7 to 1 when
        // reversed.
        if (OrmelEngine::Object::op_Implicit(m_FillImage) && m_FillImage->get_type() == ImageType::Filled)
            m_FillImage->set_fillAmount(normalized);
        else if (get_reverseValue())
            sliderfile::On(anchorMin, axis) = 1.0f - normalized;
        else
            sliderfile::On(anchorMax, axis) = normalized;
        m_FillRect->set_anchorMin(anchorMin);
        m_FillRect->set_anchorMax(anchorMax);
    }
    if (OrmelEngine::Object::op_Implicit(m_HandleContainerRect))
    {
        m_Tracker.Add(this, m_HandleRect, sliderfile::kDrivenAnchors);
        Vector2 anchorMin{0.0f, 0.0f};
        Vector2 anchorMax{1.0f, 1.0f};
        // Both anchors meet at one point along the axis, so the handle's length comes from its
        // size delta and does not vary with the value.
        sliderfile::On(anchorMin, axis) = sliderfile::On(anchorMax, axis) = get_reverseValue() ? 1.0f - normalized : normalized;
        m_HandleRect->set_anchorMin(anchorMin);
        m_HandleRect->set_anchorMax(anchorMax);
    }
}

// Converts the pointer position into a fraction of the container's length and hands it to
// set_normalizedValue. It reads eventData without a check, so callers run MayDrag first.
void Slider::UpdateDrag(EventSystems::PointerEventData* eventData, Camera* cam)
{
    // The handle's container is preferred, and the fill's container lets a slider without a handle
    // be dragged as well. With neither there is nothing to measure against.
    RectTransform* clickRect =
        OrmelEngine::Object::op_Implicit(m_HandleContainerRect) ? m_HandleContainerRect : m_FillContainerRect;
    if (!OrmelEngine::Object::op_Implicit(clickRect))
        return;
    const Rect rect = clickRect->get_rect();
    Vector2 size = rect.get_size();
    const SliderAxis axis = get_axis();
    // A container that has no length yet would make the division below meaningless.
    if (sliderfile::On(size, axis) <= 0.0f)
        return;
    Vector2 local{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData->get_position(), cam, local))
        return;
    // The container's low corner in its own space, which moves the origin from the pivot to the
    // edge.
    Vector2 position{rect.m_XMin, rect.m_YMin};
    Vector2 offset = m_Offset;
    // For a container with minimum -100 and width 200, a pointer at 20 and no offset give 120,
    // hence a fraction of 0.6, or 0.4 when reversed. The offset keeps the grabbed spot of the
    // handle under the pointer.
    const float along = sliderfile::On(local, axis) - sliderfile::On(position, axis) - sliderfile::On(offset, axis);
    // Clamping lets the pointer travel past either end while the value rests at the bound.
    const float fraction = Mathf::Clamp01(along / sliderfile::On(size, axis));
    set_normalizedValue(get_reverseValue() ? 1.0f - fraction : fraction);
}

bool Slider::MayDrag(EventSystems::PointerEventData* eventData)
{
    // CallIsInteractable also takes in canvas groups that switch interaction off. The button test
    // comes last, so the event is looked at only for a control that can be used.
    return CallIsActive() && CallIsInteractable() && sliderfile::IsLeft(eventData);
}

// The order matters: the containers are found first, then the stored value is brought within its
// limits, then everything is drawn.
void Slider::OnEnable()
{
    Selectable::OnEnable();
    UpdateCachedReferences();
    // Enabling must not look like a user's change, so the value is corrected without raising the
    // event.
    Set(m_Value, false);
    // Needed even after Set, which skips the redraw when the stored value was already valid.
    UpdateVisuals();
}

void Slider::OnDisable()
{
    // Gives up the hold on the anchors while the slider is disabled; the redraw in OnEnable takes
    // them again.
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Slider::OnRectTransformDimensionsChange()
{
    UIBehaviour::OnRectTransformDimensionsChange();
    UpdateVisuals();
}

void Slider::OnPointerDown(EventSystems::PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    Selectable::OnPointerDown(eventData);
    // Clears the grab point of an earlier press, which would otherwise shift a press on the track.
    m_Offset = Vector2{0.0f, 0.0f};
    // A press on the handle only records where it was grabbed and leaves the value alone. A press
    // elsewhere, or on a slider without a handle container, jumps to the pointer at once.
    if (OrmelEngine::Object::op_Implicit(m_HandleContainerRect) &&
        RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->get_position(),
                                                           eventData->get_enterEventCamera()))
    {
        Vector2 local{};
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventData->get_position(),
                                                                     eventData->get_pressEventCamera(), local))
            m_Offset = local;
    }
    else
        UpdateDrag(eventData, eventData->get_pressEventCamera());
}

void Slider::OnDrag(EventSystems::PointerEventData* eventData)
{
    // Tested for each drag event, so a slider that is switched off in mid-drag stops following the
    // pointer.
    if (MayDrag(eventData))
        UpdateDrag(eventData, eventData->get_pressEventCamera());
}

void Slider::OnInitializePotentialDrag(EventSystems::PointerEventData* eventData)
{
    // Without the threshold the drag begins with the first movement, so the handle does not lag
    // behind and then jump.
    brevix::NotNull(eventData)->set_useDragThreshold(false);
}

void Slider::OnMove(EventSystems::AxisEventData* eventData)
{
    sliderfile::Move(this, eventData);
}

// Null tells the shared Move template to step the value instead of navigating away. It is returned
// only under automatic navigation and along the slider's own axis.
Selectable* Slider::FindSelectableOnLeft()
{
    return sliderfile::KeepsAxis(this, Axis::Horizontal) ? nullptr : Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight()
{
    return sliderfile::KeepsAxis(this, Axis::Horizontal) ? nullptr : Selectable::FindSelectableOnRight();
}
// A horizontal slider still finds its neighbours above and below, so the user can leave it across
// the axis.
Selectable* Slider::FindSelectableOnUp()
{
    return sliderfile::KeepsAxis(this, Axis::Vertical) ? nullptr : Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown()
{
    return sliderfile::KeepsAxis(this, Axis::Vertical) ? nullptr : Selectable::FindSelectableOnDown();
}

// ---- Scrollbar ---------------------------------------------------------------------------------

void Scrollbar::ctor()
{
    Selectable::ctor();
    m_Direction = Direction::LeftToRight;
    m_Value = 1.0f;
    // Size is the share of the track that the handle covers, here a fifth.
    m_Size = 0.2f;
    m_OnValueChanged = brevix::New<ScrollEvent>();
    m_OnValueChanged->ctor();
}

void Scrollbar::set_handleRect(RectTransform* value)
{
    // The container is the handle's parent, so it has to be looked up anew before drawing.
    if (SetPropertyUtility::SetClass(m_HandleRect, value))
    {
        UpdateCachedReferences();
        UpdateVisuals();
    }
}
void Scrollbar::set_direction(Direction value)
{
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}
void Scrollbar::set_size(float value)
{
    // Clamped before the comparison, so assigning 1.5 while the size is already 1 changes nothing.
    if (SetPropertyUtility::SetStruct(m_Size, Mathf::Clamp01(value)))
        UpdateVisuals();
}
void Scrollbar::set_numberOfSteps(int32_t value)
{
    if (SetPropertyUtility::SetStruct(m_NumberOfSteps, value))
    {
        // A new step count can change the value that is read although the stored one stays: 0.6
        // with five steps reads as 0.5, and listeners are told so.
        Set(m_Value, true);
        UpdateVisuals();
    }
}

float Scrollbar::get_value()
{
    // Step counts of 0 and 1 mean a continuous bar, which also keeps the divisor above zero.
    // Otherwise the value snaps to evenly spaced stops: with five steps 0.6 * 4 is 2.4, rounds to
    // 2 and gives 0.5.
    if (m_NumberOfSteps > 1)
        return sliderfile::RoundHalfAway(m_Value * (float)(m_NumberOfSteps - 1)) / (float)(m_NumberOfSteps - 1);
    return m_Value;
}
SliderAxis Scrollbar::get_axis()
{
    return sliderfile::AxisOf(m_Direction);
}
bool Scrollbar::get_reverseValue()
{
    return sliderfile::Reversed(m_Direction);
}
float Scrollbar::get_stepSize()
{
    // One stop per move on a stepped bar, so five steps move by 0.25; a continuous bar moves by a
    // tenth.
    return m_NumberOfSteps > 1 ? 1.0f / (float)(m_NumberOfSteps - 1) : 0.1f;
}

void Scrollbar::Set(float input, bool sendCallback)
{
    const float oldStored = m_Value;
    // The clamped input is kept unsnapped and get_value snaps it on reading, so a later change of
    // the step count starts from the exact position.
    m_Value = Mathf::Clamp01(input);
    // The old stored value against the new snapped one, as the control has always compared.
    if (oldStored == get_value())
        return;
    UpdateVisuals();
    // Listeners receive the snapped value, the same one that get_value returns to them.
    if (sendCallback)
        brevix::NotNull(m_OnValueChanged)->Invoke(get_value());
}

void Scrollbar::SetDirection(Direction direction, bool includeRectLayouts)
{
    sliderfile::SetDirectionOf(this, direction, includeRectLayouts);
}

void Scrollbar::UpdateCachedReferences()
{
    // A missing or destroyed handle gives a null container, which turns drawing and dragging off.
    m_ContainerRect = OrmelEngine::Object::op_Implicit(m_HandleRect) ? sliderfile::ParentRect(m_HandleRect) : nullptr;
}

// Places the handle as a stretch of the track: its length along the axis is the size, and the
// value decides how far it has moved through the remaining space.
void Scrollbar::UpdateVisuals()
{
    m_Tracker.Clear();
    if (!OrmelEngine::Object::op_Implicit(m_ContainerRect))
        return;
    m_Tracker.Add(this, m_HandleRect, sliderfile::kDrivenAnchors);
    Vector2 anchorMin{0.0f, 0.0f};
    Vector2 anchorMax{1.0f, 1.0f};
    const SliderAxis axis = get_axis();
    // Only the part of the track that the handle leaves free is travelled. With value 0.5 and size
    // 0.2 the movement is 0.4 and the handle covers 0.4 to 0.6, so at value 1 it ends exactly at
    // the track's end.
    const float movement = get_value() * (1.0f - m_Size);
    if (get_reverseValue())
    {
        // Measured from the far end: value 0.25 with size 0.2 moves by 0.2 and covers 0.6 to 0.8.
        sliderfile::On(anchorMin, axis) = 1.0f - movement - m_Size;
        sliderfile::On(anchorMax, axis) = 1.0f - movement;
    }
    else
    {
        sliderfile::On(anchorMin, axis) = movement;
        sliderfile::On(anchorMax, axis) = movement + m_Size;
    }
    m_HandleRect->set_anchorMin(anchorMin);
    m_HandleRect->set_anchorMax(anchorMax);
}

// Inverse of UpdateVisuals: works out where the handle's low edge should be for this pointer
// position and divides by the free length to get the value.
void Scrollbar::UpdateDrag(EventSystems::PointerEventData* eventData)
{
    if (!sliderfile::IsLeft(eventData) || !OrmelEngine::Object::op_Implicit(m_ContainerRect))
        return;
    Vector2 local{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(m_ContainerRect, eventData->get_position(),
                                                                  eventData->get_pressEventCamera(), local))
        return;
    const Rect container = m_ContainerRect->get_rect();
    const Rect handle = m_HandleRect->get_rect();
    const Vector2 sizeDelta = m_HandleRect->get_sizeDelta();
    // The wanted handle centre, counted from the container's low corner. The offset from
    // OnBeginDrag keeps the grabbed spot under the pointer.
    const Vector2 centre{local.x - m_Offset.x - container.m_XMin, local.y - m_Offset.y - container.m_YMin};
    // Leaving out the size delta reduces the handle to the part spanned by its anchors, and half
    // of that leads from the centre to the low corner.
    const Vector2 corner{centre.x - (handle.m_Width - sizeDelta.x) * 0.5f,
                         centre.y - (handle.m_Height - sizeDelta.y) * 0.5f};
    const float length = get_axis() == Axis::Horizontal ? container.m_Width : container.m_Height;
    // For a track of 100 and size 0.2 there are 80 units to travel. A centre at 50 puts the corner
    // at 40, and 40 / 80 gives 0.5.
    const float remaining = length * (1.0f - m_Size);
    // A handle that fills the whole track has nowhere to go, and dividing by the free length would
    // fail.
    if (remaining <= 0.0f)
        return;
    switch (m_Direction)
    {
    case Direction::LeftToRight:
        set_value(corner.x / remaining);
        break;
    case Direction::RightToLeft:
        // Reversed bars count from the opposite end, matching the 1 - movement in UpdateVisuals.
        set_value(1.0f - corner.x / remaining);
        break;
    case Direction::BottomToTop:
        set_value(corner.y / remaining);
        break;
    case Direction::TopToBottom:
        set_value(1.0f - corner.y / remaining);
        break;
    }
}

bool Scrollbar::MayDrag(EventSystems::PointerEventData* eventData)
{
    return CallIsActive() && CallIsInteractable() && sliderfile::IsLeft(eventData);
}

brevix::IEnumerator* Scrollbar::ClickRepeat(EventSystems::PointerEventData* eventData)
{
    // Wraps the C++ coroutine in the enumerator object that StartCoroutine is given.
    return sliderfile::Repeat(this, eventData).AsEnumerator();
}

void Scrollbar::OnEnable()
{
    Selectable::OnEnable();
    UpdateCachedReferences();
    // Limits a loaded value to 0 to 1 without telling listeners; the redraw that follows covers
    // the case where Set finds no change.
    Set(m_Value, false);
    UpdateVisuals();
}

void Scrollbar::OnDisable()
{
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Scrollbar::OnRectTransformDimensionsChange()
{
    UpdateVisuals();
}

void Scrollbar::OnBeginDrag(EventSystems::PointerEventData* eventData)
{
    // Cleared before any test so that the held-press repeat ends as soon as a drag starts, even
    // one that is then refused.
    m_IsPointerDownAndNotDragging = false;
    if (!MayDrag(eventData) || !OrmelEngine::Object::op_Implicit(m_ContainerRect))
        return;
    // Stays zero when the drag starts off the handle, and the handle's centre then goes to the
    // pointer.
    m_Offset = Vector2{0.0f, 0.0f};
    Vector2 local{};
    if (RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->get_position(),
                                                           eventData->get_enterEventCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventData->get_position(),
                                                                 eventData->get_pressEventCamera(), local))
    {
        // Measured from the centre of the handle's rect and not from its pivot, because UpdateDrag
        // treats the corrected point as the handle's centre.
        const Vector2 centre = m_HandleRect->get_rect().get_center();
        m_Offset = Vector2{local.x - centre.x, local.y - centre.y};
    }
}

void Scrollbar::OnDrag(EventSystems::PointerEventData* eventData)
{
    if (MayDrag(eventData) && OrmelEngine::Object::op_Implicit(m_ContainerRect))
        UpdateDrag(eventData);
}

void Scrollbar::OnPointerDown(EventSystems::PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    Selectable::OnPointerDown(eventData);
    // Must be set before the coroutine starts, as its loop ends at once when it finds the flag
    // cleared.
    m_IsPointerDownAndNotDragging = true;
    m_PointerDownRepeat = StartCoroutine(ClickRepeat(eventData));
}

void Scrollbar::OnPointerUp(EventSystems::PointerEventData* eventData)
{
    Selectable::OnPointerUp(eventData);
    // Runs without the MayDrag test, so the repeat also ends if the bar became unusable while it
    // was held.
    m_IsPointerDownAndNotDragging = false;
}

void Scrollbar::OnInitializePotentialDrag(EventSystems::PointerEventData* eventData)
{
    brevix::NotNull(eventData)->set_useDragThreshold(false);
}

void Scrollbar::OnMove(EventSystems::AxisEventData* eventData)
{
    sliderfile::Move(this, eventData);
}

// Null along the bar's own axis under automatic navigation makes a move step the value, as Move
// expects.
Selectable* Scrollbar::FindSelectableOnLeft()
{
    return sliderfile::KeepsAxis(this, Axis::Horizontal) ? nullptr : Selectable::FindSelectableOnLeft();
}
Selectable* Scrollbar::FindSelectableOnRight()
{
    return sliderfile::KeepsAxis(this, Axis::Horizontal) ? nullptr : Selectable::FindSelectableOnRight();
}
Selectable* Scrollbar::FindSelectableOnUp()
{
    return sliderfile::KeepsAxis(this, Axis::Vertical) ? nullptr : Selectable::FindSelectableOnUp();
}
Selectable* Scrollbar::FindSelectableOnDown()
{
    return sliderfile::KeepsAxis(this, Axis::Vertical) ? nullptr : Selectable::FindSelectableOnDown();
}

// ---- Descriptions ------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(ValueEvent, Events::OrmelEventOf<float>, kEngineImage, kUINamespace, "Slider+SliderEvent",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddCtor<&ValueEvent::ctor>();
}

namespace sliderfile
{
// What the two controls describe alike: the move and find overrides and the added handlers.
template <class Self>
void DescribeShared(brevix::ClassBuilder<Self>& d)
{
    using namespace brevix;
    // NewSlot opens a virtual slot of the method's own; without it the method takes over the slot
    // inherited from the base. The move and find overrides need the latter, or calls dispatched
    // through Selectable would miss them.
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddInterface(EventSystems::IInitializePotentialDragHandler::StaticClass());
    d.AddInterface(EventSystems::IDragHandler::StaticClass());
    d.AddInterface(ICanvasElement::StaticClass());
    // Both controls cast their transform to a RectTransform and lay out by anchors, so that
    // component is required on the object.
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {RectTransform::StaticClass()}, {}});
    // The template keyword is required because the type of d depends on Self; without it the angle
    // bracket would parse as a less-than sign.
    d.template AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.template AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.template AddMethod<&Self::OnRectTransformDimensionsChange>("OnRectTransformDimensionsChange",
                                                                 kMethodFamily | kMethodVirtual);
    d.template AddMethod<&Self::OnPointerDown>("OnPointerDown", kOverride, {"eventData"});
    d.template AddMethod<&Self::OnMove>("OnMove", kOverride, {"eventData"});
    d.template AddMethod<&Self::FindSelectableOnLeft>("FindSelectableOnLeft", kOverride);
    d.template AddMethod<&Self::FindSelectableOnRight>("FindSelectableOnRight", kOverride);
    d.template AddMethod<&Self::FindSelectableOnUp>("FindSelectableOnUp", kOverride);
    d.template AddMethod<&Self::FindSelectableOnDown>("FindSelectableOnDown", kOverride);
    d.template AddMethod<&Self::Rebuild>("Rebuild", kVirtual, {"executing"});
    d.template AddMethod<&Self::OnDrag>("OnDrag", kVirtual, {"eventData"});
    d.template AddMethod<&Self::OnInitializePotentialDrag>("OnInitializePotentialDrag", kVirtual, {"eventData"});
    d.template AddMethod<&Self::get_value>("get_value", kMethodPublic | kMethodSpecialName);
    d.template AddMethod<&Self::set_value>("set_value", kMethodPublic | kMethodSpecialName, {"value"});
    d.template AddMethod<&Self::get_direction>("get_direction", kMethodPublic | kMethodSpecialName);
    d.template AddMethod<&Self::set_direction>("set_direction", kMethodPublic | kMethodSpecialName, {"value"});
    d.template AddMethod<&Self::get_handleRect>("get_handleRect", kMethodPublic | kMethodSpecialName);
    d.template AddMethod<&Self::set_handleRect>("set_handleRect", kMethodPublic | kMethodSpecialName, {"value"});
    d.template AddMethod<&Self::get_onValueChanged>("get_onValueChanged", kMethodPublic | kMethodSpecialName);
    d.template AddMethod<&Self::set_onValueChanged>("set_onValueChanged", kMethodPublic | kMethodSpecialName, {"value"});
    d.template AddMethod<&Self::SetDirection>("SetDirection", kMethodPublic, {"direction", "includeRectLayouts"});
}
} // namespace sliderfile

BREVIX_DEFINE_CLASS(Slider, Selectable, kEngineImage, kUINamespace, "Slider", brevix::kTypePublic)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Slider;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Slider"}, {34.0}, {}, {}});
    StoredField(d.AddField("m_FillRect", &Self::m_FillRect, kFieldPrivate));
    StoredField(d.AddField("m_HandleRect", &Self::m_HandleRect, kFieldPrivate));
    StoredField(d.AddField("m_Direction", &Self::m_Direction, kFieldPrivate));
    StoredField(d.AddField("m_MinValue", &Self::m_MinValue, kFieldPrivate));
    StoredField(d.AddField("m_MaxValue", &Self::m_MaxValue, kFieldPrivate));
    StoredField(d.AddField("m_WholeNumbers", &Self::m_WholeNumbers, kFieldPrivate));
    StoredField(d.AddField("m_Value", &Self::m_Value, kFieldPrivate));
    StoredField(d.AddField("m_OnValueChanged", &Self::m_OnValueChanged, kFieldPrivate));
    // Caches and drag state stay out of the stored data: OnEnable finds the references again, and
    // a press sets the offset anew.
    d.AddField("m_FillImage", &Self::m_FillImage, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_FillTransform", &Self::m_FillTransform, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_FillContainerRect", &Self::m_FillContainerRect, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_HandleTransform", &Self::m_HandleTransform, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_HandleContainerRect", &Self::m_HandleContainerRect, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Offset", &Self::m_Offset, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Tracker", &Self::m_Tracker, kFieldPrivate | kFieldNotSerialized);
    // Family access lets script classes derive from the control without exposing the constructor
    // publicly.
    d.AddCtor<&Self::ctor>(kMethodFamily);
    sliderfile::DescribeShared(d);
    d.AddMethod<&Self::get_fillRect>("get_fillRect", kProperty);
    d.AddMethod<&Self::set_fillRect>("set_fillRect", kProperty, {"value"});
    d.AddMethod<&Self::get_minValue>("get_minValue", kProperty);
    d.AddMethod<&Self::set_minValue>("set_minValue", kProperty, {"value"});
    d.AddMethod<&Self::get_maxValue>("get_maxValue", kProperty);
    d.AddMethod<&Self::set_maxValue>("set_maxValue", kProperty, {"value"});
    d.AddMethod<&Self::get_wholeNumbers>("get_wholeNumbers", kProperty);
    d.AddMethod<&Self::set_wholeNumbers>("set_wholeNumbers", kProperty, {"value"});
    d.AddMethod<&Self::get_normalizedValue>("get_normalizedValue", kProperty);
    d.AddMethod<&Self::set_normalizedValue>("set_normalizedValue", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(Scrollbar, Selectable, kEngineImage, kUINamespace, "Scrollbar", brevix::kTypePublic)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Scrollbar;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Scrollbar"}, {32.0}, {}, {}});
    // Particular to the scrollbar, which records its grab offset when a drag begins; the slider
    // does so on pointer down.
    d.AddInterface(EventSystems::IBeginDragHandler::StaticClass());
    StoredField(d.AddField("m_HandleRect", &Self::m_HandleRect, kFieldPrivate));
    StoredField(d.AddField("m_Direction", &Self::m_Direction, kFieldPrivate));
    StoredField(d.AddField("m_Value", &Self::m_Value, kFieldPrivate));
    StoredField(d.AddField("m_Size", &Self::m_Size, kFieldPrivate));
    StoredField(d.AddField("m_NumberOfSteps", &Self::m_NumberOfSteps, kFieldPrivate));
    StoredField(d.AddField("m_OnValueChanged", &Self::m_OnValueChanged, kFieldPrivate));
    d.AddField("m_ContainerRect", &Self::m_ContainerRect, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Offset", &Self::m_Offset, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Tracker", &Self::m_Tracker, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_PointerDownRepeat", &Self::m_PointerDownRepeat, kFieldPrivate | kFieldNotSerialized);
    // The runtime name has no m_ prefix, unlike the C++ member, so a lookup by name must use this
    // spelling.
    d.AddField("isPointerDownAndNotDragging", &Self::m_IsPointerDownAndNotDragging, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    sliderfile::DescribeShared(d);
    // Takes over the slot of Selectable's OnPointerUp, while OnBeginDrag opens a new one because
    // Selectable declares no such method.
    d.AddMethod<&Self::OnPointerUp>("OnPointerUp", kMethodPublic | kMethodVirtual, {"eventData"});
    d.AddMethod<&Self::OnBeginDrag>("OnBeginDrag", kMethodPublic | kMethodVirtual | kMethodNewSlot, {"eventData"});
    d.AddMethod<&Self::get_size>("get_size", kProperty);
    d.AddMethod<&Self::set_size>("set_size", kProperty, {"value"});
    d.AddMethod<&Self::get_numberOfSteps>("get_numberOfSteps", kProperty);
    d.AddMethod<&Self::set_numberOfSteps>("set_numberOfSteps", kProperty, {"value"});
    d.AddMethod<&Self::ClickRepeat>("ClickRepeat", kMethodFamily, {"eventData"});
}
} // namespace OrmelEngine::UI

// The runtime sees this as a type nested in Slider, though in C++ it stands at namespace level so
// that the shared helpers can name it.
BREVIX_DEFINE_ENUM(OrmelEngine::UI::SliderDirection, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "Slider+Direction")
{
    using Direction = OrmelEngine::UI::SliderDirection;
    BREVIX_ENUM_VALUE(Direction, LeftToRight);
    BREVIX_ENUM_VALUE(Direction, RightToLeft);
    BREVIX_ENUM_VALUE(Direction, BottomToTop);
    BREVIX_ENUM_VALUE(Direction, TopToBottom);
}
BREVIX_DEFINE_ENUM(OrmelEngine::UI::SliderAxis, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace, "Slider+Axis")
{
    using Axis = OrmelEngine::UI::SliderAxis;
    BREVIX_ENUM_VALUE(Axis, Horizontal);
    BREVIX_ENUM_VALUE(Axis, Vertical);
}
