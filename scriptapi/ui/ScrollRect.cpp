/*
 * Measures view and content as bounds in the view's local space, and turns drags, wheel input,
 * scroll bar values and inertia into a new position for the content. UpdateBounds refreshes the
 * two cached bounds that the offset, normalised position and scroll bar code reads, so it has to
 * run after a move and before those reads. Pointer handlers move the content at once, while
 * LateUpdate springs it back, lets it slide, samples its velocity during a drag and notifies when
 * something differs from the state UpdatePrevData kept. The class definition near the end
 * registers the names by which scroll bar listeners and overrides are looked up.
 */
#include "scriptapi/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/Graphics/RectTransformUtility.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Math/Matrix4x4.h"

namespace OrmelEngine::UI
{
namespace scrollrectfile
{
// Returns a reference so that callers can write through it into a velocity or position; axis 0 is
// x and any other value is y.
float& On(Vector2& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
// Read-only counterpart for bounds vectors: it takes a copy, so assigning to the result would not
// compile.
float On(Vector3 v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
Vector2 Flat(Vector3 v)
{
    return Vector2{v.x, v.y};
}
// Begin, drag and end all test this, so releasing another button does not end a drag made with the
// left one.
bool IsLeft(EventSystems::PointerEventData* eventData)
{
    return brevix::NotNull(eventData)->get_button() == EventSystems::PointerEventData::InputButton::Left;
}
// Finds the method by name and a parameter count of one, so it must be registered under that name
// in the class definition below. Adding and removing each build a new delegate, so removal depends
// on target and method matching, not on delegate identity.
Events::OrmelActionOf<float>* Listener(ScrollRect* self, const char* method)
{
    return brevix::NewDelegate<Events::OrmelActionOf<float>>(self, brevix::ClassFindMethod(ScrollRect::StaticClass(), method, 1));
}
} // namespace scrollrectfile

void ScrollRect::ctor()
{
    UIBehaviour::ctor();
    m_Horizontal = true;
    m_Vertical = true;
    m_MovementType = MovementType::Elastic;
    // LateUpdate passes this to SmoothDamp as the smoothing time, so a larger value makes the
    // spring back slower.
    m_Elasticity = 0.1f;
    m_Inertia = true;
    // The share of velocity left after one second: 1000 units per second drop to 135.
    m_DecelerationRate = 0.135f;
    m_ScrollSensitivity = 1.0f;
    m_OnValueChanged = brevix::New<ScrollRectEvent>();
    m_OnValueChanged->ctor();
    // Allocated once and refilled by GetBounds, which runs at each measurement and would otherwise
    // allocate every frame.
    m_Corners = brevix::NewArray<Vector3>(4);
}

// The old bar is detached before the field is overwritten, since afterwards nothing here could
// reach it to remove the listener. Passing null just detaches.
void ScrollRect::set_horizontalScrollbar(Scrollbar* value)
{
    if (OrmelEngine::Object::op_Implicit(m_HorizontalScrollbar))
        m_HorizontalScrollbar->get_onValueChanged()->RemoveListener(
            scrollrectfile::Listener(this, "SetHorizontalNormalizedPosition"));
    m_HorizontalScrollbar = value;
    if (OrmelEngine::Object::op_Implicit(m_HorizontalScrollbar))
        m_HorizontalScrollbar->get_onValueChanged()->AddListener(
            scrollrectfile::Listener(this, "SetHorizontalNormalizedPosition"));
}

void ScrollRect::set_verticalScrollbar(Scrollbar* value)
{
    if (OrmelEngine::Object::op_Implicit(m_VerticalScrollbar))
        m_VerticalScrollbar->get_onValueChanged()->RemoveListener(
            scrollrectfile::Listener(this, "SetVerticalNormalizedPosition"));
    m_VerticalScrollbar = value;
    if (OrmelEngine::Object::op_Implicit(m_VerticalScrollbar))
        m_VerticalScrollbar->get_onValueChanged()->AddListener(
            scrollrectfile::Listener(this, "SetVerticalNormalizedPosition"));
}

// Looked up on first use and then kept. The RequireComponent attribute in the class definition is
// what lets the cast to RectTransform hold.
RectTransform* ScrollRect::get_viewRect()
{
    if (OrmelEngine::Object::op_Equality(m_ViewRect, nullptr))
        m_ViewRect = static_cast<RectTransform*>(
            brevix::CastClass(get_transform(), RectTransform::StaticClass()));
    return m_ViewRect;
}

Vector2 ScrollRect::get_normalizedPosition()
{
    return Vector2{get_horizontalNormalizedPosition(), get_verticalNormalizedPosition()};
}

void ScrollRect::set_normalizedPosition(Vector2 value)
{
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// 0 shows the content's left end, 1 its right end. With a view from -100 to 100 and content from
// -250 to 250, 150 of the 300 hidden units lie to the left, giving 0.5. The value leaves the range
// 0 to 1 while content is stretched past an edge.
float ScrollRect::get_horizontalNormalizedPosition()
{
    UpdateBounds();
    const Vector3 content = m_ContentBounds.get_size();
    const Vector3 view = m_ViewBounds.get_size();
    // With nothing hidden the division below would be by zero, so the answer is 1 or 0 depending
    // on whether the content starts left of the view.
    if (content.x <= view.x)
        return m_ViewBounds.get_min().x > m_ContentBounds.get_min().x ? 1.0f : 0.0f;
    return (m_ViewBounds.get_min().x - m_ContentBounds.get_min().x) / (content.x - view.x);
}

// As for the horizontal value, with y counting upwards: 0 shows the bottom of the content and 1
// the top.
float ScrollRect::get_verticalNormalizedPosition()
{
    UpdateBounds();
    const Vector3 content = m_ContentBounds.get_size();
    const Vector3 view = m_ViewBounds.get_size();
    if (content.y <= view.y)
        return m_ViewBounds.get_min().y > m_ContentBounds.get_min().y ? 1.0f : 0.0f;
    return (m_ViewBounds.get_min().y - m_ContentBounds.get_min().y) / (content.y - view.y);
}

// Inverse of the getters: finds where the content's minimum edge must lie for the value and shifts
// the content by the difference. With a view minimum of -100 and 300 hidden units, value 1 asks
// for an edge at -400; if it is at -250 now, the content moves by -150. The value is not clamped,
// and the horizontal and vertical switches are not consulted.
void ScrollRect::SetNormalizedPosition(float value, int32_t axis)
{
    // Before the first layout the content may not have its final size, and the hidden length would
    // come out wrong.
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = scrollrectfile::On(m_ContentBounds.get_size(), axis) - scrollrectfile::On(m_ViewBounds.get_size(), axis);
    const float contentMin = scrollrectfile::On(m_ViewBounds.get_min(), axis) - value * hidden;
    Vector3 local = brevix::NotNull(m_Content)->get_localPosition();
    const float current = axis == 0 ? local.x : local.y;
    const float next = current + contentMin - scrollrectfile::On(m_ContentBounds.get_min(), axis);
    // Scroll bar listeners end up here too, so a bar value that merely restates the current
    // position neither moves the content nor stops its slide.
    if (std::fabs(current - next) > 0.01f)
    {
        (axis == 0 ? local.x : local.y) = next;
        m_Content->set_localPosition(local);
        // Otherwise inertia would carry the content off the position just set; the other axis
        // keeps its speed.
        scrollrectfile::On(m_Velocity, axis) = 0.0f;
        UpdateBounds();
    }
}

// Requires content as well, which is why the pointer handlers can use m_Content without a check
// once CallIsActive has passed.
bool ScrollRect::IsActive()
{
    return UIBehaviour::IsActive() && OrmelEngine::Object::op_Inequality(m_Content, nullptr);
}

void ScrollRect::OnEnable()
{
    UIBehaviour::OnEnable();
    if (OrmelEngine::Object::op_Implicit(m_HorizontalScrollbar))
        m_HorizontalScrollbar->get_onValueChanged()->AddListener(
            scrollrectfile::Listener(this, "SetHorizontalNormalizedPosition"));
    if (OrmelEngine::Object::op_Implicit(m_VerticalScrollbar))
        m_VerticalScrollbar->get_onValueChanged()->AddListener(
            scrollrectfile::Listener(this, "SetVerticalNormalizedPosition"));
    // ICanvasElement is not a C++ base of this struct; the interface is declared to the script
    // runtime through AddInterface, hence the reinterpret_cast. Registration is what leads to
    // Rebuild being called.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(reinterpret_cast<ICanvasElement*>(this));
}

void ScrollRect::OnDisable()
{
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(reinterpret_cast<ICanvasElement*>(this));
    if (OrmelEngine::Object::op_Implicit(m_HorizontalScrollbar))
        m_HorizontalScrollbar->get_onValueChanged()->RemoveListener(
            scrollrectfile::Listener(this, "SetHorizontalNormalizedPosition"));
    if (OrmelEngine::Object::op_Implicit(m_VerticalScrollbar))
        m_VerticalScrollbar->get_onValueChanged()->RemoveListener(
            scrollrectfile::Listener(this, "SetVerticalNormalizedPosition"));
    // Makes the first use after enabling again force a layout, since sizes may have changed
    // meanwhile.
    m_HasRebuiltLayout = false;
    UIBehaviour::OnDisable();
}

// Forces a canvas update if no layout pass has reached Rebuild since enabling. During a layout
// rebuild it does nothing, because forcing one there would re-enter the pass.
void ScrollRect::EnsureLayoutHasRebuilt()
{
    if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout())
        Canvas::ForceUpdateCanvases();
}

void ScrollRect::Rebuild(CanvasUpdate executing)
{
    // Earlier stages run before layout has settled the sizes, so measuring there would give bounds
    // that are soon out of date.
    if (executing != CanvasUpdate::PostLayout)
        return;
    UpdateBounds();
    UpdateScrollbars(Vector2{0.0f, 0.0f});
    // Recording the state here keeps LateUpdate from reporting the initial layout as a scroll.
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

// Recomputes both bounds from the current transforms. After padding, the content bounds are at
// least as large as the view on both axes, which CalculateOffset and the normalised getters build
// on.
void ScrollRect::UpdateBounds()
{
    const Rect view = brevix::NotNull(get_viewRect())->get_rect();
    const Vector2 viewCentre = view.get_center();
    const Vector2 viewSize = view.get_size();
    m_ViewBounds = Bounds{};
    m_ViewBounds.ctor(Vector3{viewCentre.x, viewCentre.y, 0.0f}, Vector3{viewSize.x, viewSize.y, 0.0f});
    m_ContentBounds = GetBounds();
    if (OrmelEngine::Object::op_Equality(m_Content, nullptr))
        return;
    // Content smaller than the view is padded to it, growing away from its pivot.
    Vector3 size = m_ContentBounds.get_size();
    Vector3 centre = m_ContentBounds.get_center();
    const Vector2 pivot = m_Content->get_pivot();
    const Vector3 excess{viewSize.x - size.x, viewSize.y - size.y, 0.0f};
    if (excess.x > 0.0f)
    {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewSize.x;
    }
    // For a view 200 high, content 100 high and pivot y 1, the excess of 100 lowers the centre by
    // 50 and the height becomes 200, so the top edge stays put and the padding goes below.
    if (excess.y > 0.0f)
    {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewSize.y;
    }
    m_ContentBounds.set_size(size);
    m_ContentBounds.set_center(centre);
}

// Takes the content's corners from world space into the view's local space, so scale and rotation
// are included; rotated content yields the upright box around it. Without content the bounds are
// empty.
Bounds ScrollRect::GetBounds()
{
    Bounds bounds{};
    if (OrmelEngine::Object::op_Equality(m_Content, nullptr))
        return bounds;
    // Starting from inverted extremes lets the first corner replace both limits.
    constexpr float kBig = std::numeric_limits<float>::max();
    Vector3 vMin{kBig, kBig, kBig};
    Vector3 vMax{-kBig, -kBig, -kBig};
    const Matrix4x4 toLocal = get_viewRect()->get_worldToLocalMatrix();
    m_Content->GetWorldCorners(m_Corners);
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 v = toLocal.MultiplyPoint3x4((*m_Corners)[(size_t)i]);
        vMin = Vector3::Min(v, vMin);
        vMax = Vector3::Max(v, vMax);
    }
    bounds.ctor(vMin, Vector3{0.0f, 0.0f, 0.0f});
    bounds.Encapsulate(vMax);
    return bounds;
}

// Gives the correction that, added to a move by delta, brings the content back to the view's edge;
// zero means no gap. With a view from 0 to 200 and content from 0 to 500, a delta of 30 opens a
// gap on the left and yields -30. An axis that is switched off yields zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta)
{
    Vector2 offset{0.0f, 0.0f};
    if (m_MovementType == MovementType::Unrestricted)
        return offset;
    Vector2 contentMin = scrollrectfile::Flat(m_ContentBounds.get_min());
    Vector2 contentMax = scrollrectfile::Flat(m_ContentBounds.get_max());
    const Vector2 viewMin = scrollrectfile::Flat(m_ViewBounds.get_min());
    const Vector2 viewMax = scrollrectfile::Flat(m_ViewBounds.get_max());
    if (m_Horizontal)
    {
        contentMin.x += delta.x;
        contentMax.x += delta.x;
        if (contentMin.x > viewMin.x)
            offset.x = viewMin.x - contentMin.x;
        else if (contentMax.x < viewMax.x)
            offset.x = viewMax.x - contentMax.x;
    }
    if (m_Vertical)
    {
        contentMin.y += delta.y;
        contentMax.y += delta.y;
        if (contentMax.y < viewMax.y)
            offset.y = viewMax.y - contentMax.y;
        else if (contentMin.y > viewMin.y)
            offset.y = viewMin.y - contentMin.y;
    }
    return offset;
}

// Turns a pull past the edge into the smaller distance shown, approaching but not reaching the
// view size. A pull of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43; the sign
// follows the pull.
float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

// An axis that is switched off keeps its current coordinate, so callers may pass a full position.
void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    const Vector2 current = brevix::NotNull(m_Content)->get_anchoredPosition();
    if (!m_Horizontal)
        position.x = current.x;
    if (!m_Vertical)
        position.y = current.y;
    // Skips the transform write and the new measurement when nothing moves.
    if (position != current)
    {
        m_Content->set_anchoredPosition(position);
        UpdateBounds();
    }
}

// The C++ method is not virtual, so a direct call would bypass a script subclass's override; this
// goes through the runtime's lookup instead.
void ScrollRect::CallSetContentAnchoredPosition(Vector2 position)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(ScrollRect, "SetContentAnchoredPosition", 1), position);
}

void ScrollRect::OnBeginDrag(EventSystems::PointerEventData* eventData)
{
    if (!scrollrectfile::IsLeft(eventData) || !CallIsActive())
        return;
    UpdateBounds();
    // Cleared first, and the conversion's result is not tested, so a failed conversion does not
    // depend on the cursor of an earlier drag.
    m_PointerStartLocalCursor = Vector2{0.0f, 0.0f};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRect(), eventData->get_position(),
                                                             eventData->get_pressEventCamera(), m_PointerStartLocalCursor);
    m_ContentStartPosition = m_Content->get_anchoredPosition();
    m_Dragging = true;
}

// Does not ask whether the component is active, so a drag can end after the content was removed.
// The velocity sampled during the drag stays and starts the slide.
void ScrollRect::OnEndDrag(EventSystems::PointerEventData* eventData)
{
    if (!scrollrectfile::IsLeft(eventData))
        return;
    m_Dragging = false;
}

void ScrollRect::OnDrag(EventSystems::PointerEventData* eventData)
{
    if (!scrollrectfile::IsLeft(eventData) || !CallIsActive())
        return;
    Vector2 local{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRect(), eventData->get_position(),
                                                                  eventData->get_pressEventCamera(), local))
        return;
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so the rubber effect and
    // rounding do not add up over many events.
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
    // The cached bounds belong to the content's current position, so the delta must be relative to
    // that and not to the start of the drag.
    const Vector2 offset = CalculateOffset(position - m_Content->get_anchoredPosition());
    position = position + offset;
    // Adding the offset has put the content exactly at the edge; subtracting the rubber distance
    // lets it out again by less. A pull 100 too far in a view of 200 has offset -100 and ends
    // about 43 past the edge. Clamped content stays at the edge.
    if (m_MovementType == MovementType::Elastic)
    {
        const Vector3 viewSize = m_ViewBounds.get_size();
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, viewSize.y);
    }
    CallSetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(EventSystems::PointerEventData* data)
{
    if (!CallIsActive())
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = brevix::NotNull(data)->get_scrollDelta();
    // Wheel input counts downwards as positive; the canvas counts upwards.
    delta.y = -delta.y;
    // With one axis enabled, the stronger wheel direction drives it. For a vertical view, a delta
    // of (3, -1) after the flip becomes (0, 3), so a sideways wheel still scrolls.
    if (m_Vertical && !m_Horizontal)
    {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_Horizontal && !m_Vertical)
    {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    const Vector2 anchored = m_Content->get_anchoredPosition();
    Vector2 position = anchored + delta * m_ScrollSensitivity;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (m_MovementType == MovementType::Clamped)
        position = position + CalculateOffset(position - anchored);
    CallSetContentAnchoredPosition(position);
    // An override of SetContentAnchoredPosition may have moved the content without measuring
    // again.
    UpdateBounds();
}

void ScrollRect::LateUpdate()
{
    if (OrmelEngine::Object::op_Equality(m_Content, nullptr))
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Unscaled time keeps scrolling alive while the game's time scale is zero.
    const float deltaTime = Time::get_unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2{0.0f, 0.0f});
    const Vector2 zero{0.0f, 0.0f};
    if (!m_Dragging && (offset != zero || m_Velocity != zero))
    {
        const Vector2 anchored = m_Content->get_anchoredPosition();
        Vector2 position = anchored;
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            // A reference into m_Velocity, so what SmoothDamp and the decay write carries over to
            // the next frame.
            float& velocity = scrollrectfile::On(m_Velocity, axis);
            float& coordinate = scrollrectfile::On(position, axis);
            const float start = axis == 0 ? anchored.x : anchored.y;
            const float over = axis == 0 ? offset.x : offset.y;
            // Start plus the offset is the position at the edge. The spring takes precedence over
            // inertia and continues from the slide's velocity, so the turn back is smooth.
            if (m_MovementType == MovementType::Elastic && over != 0.0f)
                coordinate = Mathf::SmoothDamp(start, start + over, velocity, m_Elasticity,
                                               std::numeric_limits<float>::infinity(), deltaTime);
            else if (m_Inertia)
            {
                // The power makes the decay independent of frame rate: at 0.135, two steps of half
                // a second each multiply by about 0.367, together 0.135.
                velocity *= std::pow(m_DecelerationRate, deltaTime);
                // Decay alone would approach zero without a clear end, keeping the content
                // creeping.
                if (std::fabs(velocity) < 1.0f)
                    velocity = 0.0f;
                coordinate += velocity * deltaTime;
            }
            else
                velocity = 0.0f;
        }
        if (m_Velocity != zero)
        {
            // The offset above was for the position before this step, so it is worked out again
            // for the new one. The result also goes to the scroll bars below.
            if (m_MovementType == MovementType::Clamped)
            {
                offset = CalculateOffset(position - anchored);
                position = position + offset;
            }
            CallSetContentAnchoredPosition(position);
        }
    }
    // Samples velocity from the movement since the last recorded position, so it must come before
    // UpdatePrevData. Blending evens out jerky input: a 0.02 second frame moves the velocity a
    // fifth of the way to the measured one. The test on deltaTime prevents a division by zero.
    if (m_Dragging && m_Inertia && deltaTime > 0.0f)
    {
        const Vector2 measured = (m_Content->get_anchoredPosition() - m_PrevPosition) * (1.0f / deltaTime);
        m_Velocity = Vector2::Lerp(m_Velocity, measured, deltaTime * 10.0f);
    }
    // Comparing bounds as well as position also catches a resized view or content that did not
    // move.
    if (!(m_ViewBounds == m_PrevViewBounds) || !(m_ContentBounds == m_PrevContentBounds) ||
        m_Content->get_anchoredPosition() != m_PrevPosition)
    {
        UpdateScrollbars(offset);
        brevix::NotNull(m_OnValueChanged)->Invoke(get_normalizedPosition());
        // Comes after the listeners, so a move they make through the normalised position is
        // recorded too and not reported again next frame.
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData()
{
    m_PrevPosition = OrmelEngine::Object::op_Equality(m_Content, nullptr) ? Vector2{0.0f, 0.0f}
                                                                           : m_Content->get_anchoredPosition();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

// The bar's size is the visible share of the content, reduced by any stretch past the edge: a view
// of 200 over content of 500 gives 0.4, and 0.3 when stretched by 50. Content of zero size fills
// the bar.
void ScrollRect::UpdateScrollbars(Vector2 offset)
{
    const Vector3 content = m_ContentBounds.get_size();
    const Vector3 view = m_ViewBounds.get_size();
    if (OrmelEngine::Object::op_Implicit(m_HorizontalScrollbar))
    {
        m_HorizontalScrollbar->set_size(content.x > 0.0f ? Mathf::Clamp01((view.x - std::fabs(offset.x)) / content.x) : 1.0f);
        m_HorizontalScrollbar->set_value(get_horizontalNormalizedPosition());
    }
    if (OrmelEngine::Object::op_Implicit(m_VerticalScrollbar))
    {
        m_VerticalScrollbar->set_size(content.y > 0.0f ? Mathf::Clamp01((view.y - std::fabs(offset.y)) / content.y) : 1.0f);
        m_VerticalScrollbar->set_value(get_verticalNormalizedPosition());
    }
}

BREVIX_DEFINE_CLASS(ScrollRect::ScrollRectEvent, Events::OrmelEventOf<Vector2>, kEngineImage, kUINamespace,
                    "ScrollRect+ScrollRectEvent", brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddCtor<&ScrollRect::ScrollRectEvent::ctor>();
}

// Describes the class to the script runtime. Renaming a C++ method or field does not change its
// string here, and lookups by name use the string.
BREVIX_DEFINE_CLASS(ScrollRect, EventSystems::UIBehaviour, kEngineImage, kUINamespace, "ScrollRect", brevix::kTypePublic)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = ScrollRect;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    // Without the new-slot flag a method takes over the base class's slot; kVirtual opens a slot
    // of its own. IsActive is registered with separate flags because it overrides and is public.
    constexpr uint32_t kOverride = kMethodFamily | kMethodVirtual;
    d.AddInterface(EventSystems::IBeginDragHandler::StaticClass());
    d.AddInterface(EventSystems::IInitializePotentialDragHandler::StaticClass());
    d.AddInterface(EventSystems::IDragHandler::StaticClass());
    d.AddInterface(EventSystems::IEndDragHandler::StaticClass());
    d.AddInterface(EventSystems::IScrollHandler::StaticClass());
    d.AddInterface(ICanvasElement::StaticClass());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Scroll Rect"}, {33.0}, {}, {}});
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {RectTransform::StaticClass()}, {}});
    d.AddAttribute(Attr<SelectionBaseAttribute>());
    d.AddAttribute(Attr<ExecuteInEditMode>());
    StoredField(d.AddField("m_Content", &Self::m_Content, kFieldPrivate));
    StoredField(d.AddField("m_Horizontal", &Self::m_Horizontal, kFieldPrivate));
    StoredField(d.AddField("m_Vertical", &Self::m_Vertical, kFieldPrivate));
    StoredField(d.AddField("m_MovementType", &Self::m_MovementType, kFieldPrivate));
    StoredField(d.AddField("m_Elasticity", &Self::m_Elasticity, kFieldPrivate));
    StoredField(d.AddField("m_Inertia", &Self::m_Inertia, kFieldPrivate));
    StoredField(d.AddField("m_DecelerationRate", &Self::m_DecelerationRate, kFieldPrivate));
    StoredField(d.AddField("m_ScrollSensitivity", &Self::m_ScrollSensitivity, kFieldPrivate));
    StoredField(d.AddField("m_HorizontalScrollbar", &Self::m_HorizontalScrollbar, kFieldPrivate));
    StoredField(d.AddField("m_VerticalScrollbar", &Self::m_VerticalScrollbar, kFieldPrivate));
    StoredField(d.AddField("m_OnValueChanged", &Self::m_OnValueChanged, kFieldPrivate));
    // State that is rebuilt while running: bounds are measured again, the view rect is looked up
    // on demand and the corner array comes from the constructor.
    constexpr uint32_t kRuntime = kFieldPrivate | kFieldNotSerialized;
    d.AddField("m_PointerStartLocalCursor", &Self::m_PointerStartLocalCursor, kRuntime);
    d.AddField("m_ContentStartPosition", &Self::m_ContentStartPosition, kRuntime);
    d.AddField("m_ViewRect", &Self::m_ViewRect, kRuntime);
    d.AddField("m_ContentBounds", &Self::m_ContentBounds, kRuntime);
    d.AddField("m_ViewBounds", &Self::m_ViewBounds, kRuntime);
    d.AddField("m_Velocity", &Self::m_Velocity, kRuntime);
    d.AddField("m_Dragging", &Self::m_Dragging, kRuntime);
    d.AddField("m_PrevPosition", &Self::m_PrevPosition, kRuntime);
    d.AddField("m_PrevContentBounds", &Self::m_PrevContentBounds, kRuntime);
    d.AddField("m_PrevViewBounds", &Self::m_PrevViewBounds, kRuntime);
    d.AddField("m_HasRebuiltLayout", &Self::m_HasRebuiltLayout, kRuntime);
    d.AddField("m_Corners", &Self::m_Corners, kRuntime | kFieldInitOnly);
    d.AddCtor<&Self::ctor>(kMethodFamily);

    d.AddMethod<&Self::OnEnable>("OnEnable", kOverride);
    d.AddMethod<&Self::OnDisable>("OnDisable", kOverride);
    d.AddMethod<&Self::IsActive>("IsActive", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::Rebuild>("Rebuild", kVirtual, {"executing"});
    d.AddMethod<&Self::StopMovement>("StopMovement", kVirtual);
    d.AddMethod<&Self::OnScroll>("OnScroll", kVirtual, {"data"});
    d.AddMethod<&Self::OnInitializePotentialDrag>("OnInitializePotentialDrag", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnBeginDrag>("OnBeginDrag", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnEndDrag>("OnEndDrag", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kVirtual, {"eventData"});
    // CallSetContentAnchoredPosition looks this up by name and parameter count, so both must stay
    // in step.
    d.AddMethod<&Self::SetContentAnchoredPosition>("SetContentAnchoredPosition",
                                                   kMethodFamily | kMethodVirtual | kMethodNewSlot, {"position"});
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodFamily | kMethodVirtual | kMethodNewSlot);

    d.AddMethod<&Self::get_content>("get_content", kProperty);
    d.AddMethod<&Self::set_content>("set_content", kProperty, {"value"});
    d.AddMethod<&Self::get_horizontal>("get_horizontal", kProperty);
    d.AddMethod<&Self::set_horizontal>("set_horizontal", kProperty, {"value"});
    d.AddMethod<&Self::get_vertical>("get_vertical", kProperty);
    d.AddMethod<&Self::set_vertical>("set_vertical", kProperty, {"value"});
    d.AddMethod<&Self::get_movementType>("get_movementType", kProperty);
    d.AddMethod<&Self::set_movementType>("set_movementType", kProperty, {"value"});
    d.AddMethod<&Self::get_elasticity>("get_elasticity", kProperty);
    d.AddMethod<&Self::set_elasticity>("set_elasticity", kProperty, {"value"});
    d.AddMethod<&Self::get_inertia>("get_inertia", kProperty);
    d.AddMethod<&Self::set_inertia>("set_inertia", kProperty, {"value"});
    d.AddMethod<&Self::get_decelerationRate>("get_decelerationRate", kProperty);
    d.AddMethod<&Self::set_decelerationRate>("set_decelerationRate", kProperty, {"value"});
    d.AddMethod<&Self::get_scrollSensitivity>("get_scrollSensitivity", kProperty);
    d.AddMethod<&Self::set_scrollSensitivity>("set_scrollSensitivity", kProperty, {"value"});
    d.AddMethod<&Self::get_horizontalScrollbar>("get_horizontalScrollbar", kProperty);
    d.AddMethod<&Self::set_horizontalScrollbar>("set_horizontalScrollbar", kProperty, {"value"});
    d.AddMethod<&Self::get_verticalScrollbar>("get_verticalScrollbar", kProperty);
    d.AddMethod<&Self::set_verticalScrollbar>("set_verticalScrollbar", kProperty, {"value"});
    d.AddMethod<&Self::get_onValueChanged>("get_onValueChanged", kProperty);
    d.AddMethod<&Self::set_onValueChanged>("set_onValueChanged", kProperty, {"value"});
    d.AddMethod<&Self::get_velocity>("get_velocity", kProperty);
    d.AddMethod<&Self::set_velocity>("set_velocity", kProperty, {"value"});
    d.AddMethod<&Self::get_viewRect>("get_viewRect", kMethodFamily | kMethodSpecialName);
    d.AddMethod<&Self::get_normalizedPosition>("get_normalizedPosition", kProperty);
    d.AddMethod<&Self::set_normalizedPosition>("set_normalizedPosition", kProperty, {"value"});
    d.AddMethod<&Self::get_horizontalNormalizedPosition>("get_horizontalNormalizedPosition", kProperty);
    d.AddMethod<&Self::set_horizontalNormalizedPosition>("set_horizontalNormalizedPosition", kProperty, {"value"});
    d.AddMethod<&Self::get_verticalNormalizedPosition>("get_verticalNormalizedPosition", kProperty);
    d.AddMethod<&Self::set_verticalNormalizedPosition>("set_verticalNormalizedPosition", kProperty, {"value"});
    // Private, yet needed: Listener finds this and the vertical one by name when a scroll bar is
    // attached.
    d.AddMethod<&Self::SetHorizontalNormalizedPosition>("SetHorizontalNormalizedPosition", kMethodPrivate, {"value"});
    d.AddMethod<&Self::SetVerticalNormalizedPosition>("SetVerticalNormalizedPosition", kMethodPrivate, {"value"});
    d.AddMethod<&Self::SetNormalizedPosition>("SetNormalizedPosition", kMethodPrivate, {"value", "axis"});
    d.AddMethod<&Self::RubberDelta>("RubberDelta", kMethodPrivate | kMethodStatic, {"overStretching", "viewSize"});
}
} // namespace OrmelEngine::UI

// Gives script code the names of the movement types; a value added to the enum in the header needs
// an entry here as well.
BREVIX_DEFINE_ENUM(OrmelEngine::UI::ScrollRect::MovementType, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "ScrollRect+MovementType")
{
    using MovementType = OrmelEngine::UI::ScrollRect::MovementType;
    BREVIX_ENUM_VALUE(MovementType, Unrestricted);
    BREVIX_ENUM_VALUE(MovementType, Elastic);
    BREVIX_ENUM_VALUE(MovementType, Clamped);
}
