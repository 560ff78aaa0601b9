/*
 * Runs a UI control that can be hovered, pressed, selected and disabled, and moves selection
 * between such controls. Pointer and selection handlers record three flags, reduce them to one
 * state and hand it to DoStateTransition, which shows it as a tint, a sprite or an animation
 * trigger. Enabled instances sit in a shared static list that directional navigation scans for the
 * best neighbour. Methods a script may override are reached through the Call wrappers, and the
 * descriptions at the end register fields, methods and enums under the names those wrappers use.
 */
#include "scriptapi/ui/Selectable.h"

#include <cmath>
#include <limits>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Attributes/Attributes.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/ui/Image.h"

namespace OrmelEngine::UI
{
namespace selectablefile
{
using EventSystems::BaseEventData;
using EventSystems::PointerEventData;

// Callers must cope with a null result: FindSelectable falls back to the transform's own origin,
// and GetPointOnRectEdge returns the zero point.
RectTransform* AsRect(Transform* transform)
{
    return SoftCast<RectTransform>(transform);
}

// Tests for a shared bit, not for equality, so a mode combining several bits matches each of them.
// With raw values, 3 against 1 gives 1 and is true, while 2 against 1 gives 0 and is false.
bool HasBit(Navigation::Mode mode, Navigation::Mode bit)
{
    return (static_cast<int32_t>(mode) & static_cast<int32_t>(bit)) != 0;
}

// Gate for the press and release handlers: other buttons leave the pointer-down flag and the state
// untouched.
bool IsLeft(PointerEventData* eventData)
{
    return brevix::NotNull(eventData)->get_button() == PointerEventData::InputButton::Left;
}

// Alpha is multiplied along with the colour channels, and nothing is clamped: an alpha of 0.5 with
// k = 2 gives 1, and a channel of 1 gives 2.
Color Scaled(Color c, float k)
{
    return Color{c.r * k, c.g * k, c.b * k, c.a * k};
}
} // namespace selectablefile

// ---- The records -------------------------------------------------------------------------------

Navigation Navigation::get_defaultNavigation()
{
    // The braces value-initialise the whole record first, so the mode is the one member given a
    // value of its own here.
    Navigation navigation{};
    navigation.m_Mode = Mode::Automatic;
    return navigation;
}

// Default trigger names. TriggerAnimation passes these strings to the animator, so its controller
// has to define triggers with the same names, or the names have to be changed here.
void AnimationTriggers::ctor()
{
    m_NormalTrigger = brevix::NewStringUtf8("Normal");
    m_HighlightedTrigger = brevix::NewStringUtf8("Highlighted");
    m_PressedTrigger = brevix::NewStringUtf8("Pressed");
    m_DisabledTrigger = brevix::NewStringUtf8("Disabled");
}

// Allocation and construction are separate steps; the default names are filled in by the explicit
// ctor call, not by New.
AnimationTriggers* AnimationTriggers::Create()
{
    auto* triggers = brevix::New<AnimationTriggers>();
    triggers->ctor();
    return triggers;
}

// ---- Selectable --------------------------------------------------------------------------------

brevix::List<Selectable*>* Selectable::s_List;

// Replaces the shared list with an empty one, so anything registered earlier would no longer be
// found by FindSelectable.
void Selectable::cctor()
{
    s_List = brevix::List<Selectable*>::Create();
}

// Sets the defaults a new control starts with. The target graphic is not chosen here; Awake looks
// for one if it is still unset.
void Selectable::ctor()
{
    UIBehaviour::ctor();
    m_Navigation = Navigation::get_defaultNavigation();
    m_Transition = Transition::ColorTint;
    m_Colors = ColorBlock::get_defaultColorBlock();
    // DoStateTransition and InstantClearState both read this object whatever the transition kind,
    // so it must exist even for a control that just changes its tint.
    m_AnimationTriggers = AnimationTriggers::Create();
    m_Interactable = true;
    m_GroupsAllowInteraction = true;
    m_CurrentSelectionState = SelectionState::Normal;
    // Scratch list that OnCanvasGroupChanged refills for each transform it visits, which avoids a
    // new list per step. That method uses it without a null check, so it has to be created here.
    m_CanvasGroupCache = brevix::List<CanvasGroup*>::Create();
}

// Way in to the shared list for OnEnable, OnDisable and FindSelectable, so none of them has to
// care about initialisation order.
brevix::List<Selectable*>* Selectable::get_allSelectables()
{
    // The list exists before the first instance, whether or not the class constructor ran yet.
    if (s_List == nullptr)
        cctor();
    return s_List;
}

// Like the setters that follow, this runs OnSetProperty just when the helper returns true, so an
// assignment the helper reports as no change triggers no further work.
void Selectable::set_navigation(Navigation value)
{
    if (SetPropertyUtility::SetStruct(m_Navigation, value))
        OnSetProperty();
}
void Selectable::set_transition(Transition value)
{
    if (SetPropertyUtility::SetStruct(m_Transition, value))
        OnSetProperty();
}
void Selectable::set_colors(ColorBlock value)
{
    if (SetPropertyUtility::SetStruct(m_Colors, value))
        OnSetProperty();
}
void Selectable::set_spriteState(SpriteState value)
{
    if (SetPropertyUtility::SetStruct(m_SpriteState, value))
        OnSetProperty();
}
// Reference-typed properties go through SetClass, where the value-typed ones use SetStruct; the
// gate on OnSetProperty is the same.
void Selectable::set_animationTriggers(AnimationTriggers* value)
{
    if (SetPropertyUtility::SetClass(m_AnimationTriggers, value))
        OnSetProperty();
}
void Selectable::set_targetGraphic(Graphic* value)
{
    if (SetPropertyUtility::SetClass(m_TargetGraphic, value))
        OnSetProperty();
}
void Selectable::set_interactable(bool value)
{
    if (SetPropertyUtility::SetStruct(m_Interactable, value))
        OnSetProperty();
}

// Typed view of the target graphic. It gives null both when no graphic is set and when the graphic
// is of another kind, for example a text element, and DoSpriteSwap then does nothing.
Image* Selectable::get_image()
{
    return m_TargetGraphic != nullptr && brevix::IsInstanceOf(m_TargetGraphic, Image::StaticClass())
               ? static_cast<Image*>(m_TargetGraphic)
               : nullptr;
}

// Writes the same field as set_targetGraphic, but without the change test or the OnSetProperty
// call; the new image receives its look at the next state transition.
void Selectable::set_image(Image* value)
{
    m_TargetGraphic = value;
}

// Looked up afresh on each call rather than cached, so an animator added or removed later is
// noticed by the next transition.
Animator* Selectable::get_animator()
{
    return GetComponent<Animator>();
}

// ---- The state machine -------------------------------------------------------------------------

bool Selectable::IsPressed()
{
    // Needs both flags. Dragging off the control while holding the button ends the pressed state,
    // and dragging back in restores it, because the down flag survives until release.
    return CallIsActive() && m_IsPointerInside && m_IsPointerDown;
}

// Decides between highlighted and normal. Pressed is ruled out first, so the two states never hold
// together, and an inactive control is never highlighted.
bool Selectable::IsHighlighted(EventSystems::BaseEventData* eventData)
{
    if (!CallIsActive() || IsPressed())
        return false;
    // Being selected is enough on its own; the pointer tests below can add to this result but not
    // take it away.
    bool selected = m_HasSelection;
    if (eventData != nullptr && brevix::IsInstanceOf(eventData, EventSystems::PointerEventData::StaticClass()))
    {
        auto* pointer = static_cast<EventSystems::PointerEventData*>(eventData);
        GameObject* press = pointer->get_pointerPress();
        GameObject* self = get_gameObject();
        // Three pointer cases count: held down here but dragged outside, hovering after a press
        // that belongs to this object, and hovering with no press at all. Hovering while another
        // object owns the press matches none of them, so dragging from one button across a second
        // does not light up the second.
        selected |= (m_IsPointerDown && !m_IsPointerInside && press == self) ||
                    (!m_IsPointerDown && m_IsPointerInside && press == self) ||
                    (!m_IsPointerDown && m_IsPointerInside && press == nullptr);
    }
    else
        selected |= m_IsPointerInside;
    // For an event that is not a pointer event, or for null, there is no press owner to check, so
    // hovering alone has been enough to reach true here.
    return selected;
}

// Order gives the priority: pressed, then highlighted, then normal. Disabled is never stored here;
// it is laid over the stored state when the transition is made.
void Selectable::UpdateSelectionState(EventSystems::BaseEventData* eventData)
{
    if (IsPressed())
        m_CurrentSelectionState = SelectionState::Pressed;
    else if (IsHighlighted(eventData))
        m_CurrentSelectionState = SelectionState::Highlighted;
    else
        m_CurrentSelectionState = SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState(EventSystems::BaseEventData* eventData)
{
    // While inactive, the handlers still record their flags, but the state is not recomputed and
    // no look changes. OnEnable sets a fresh state later.
    if (!CallIsActive())
        return;
    UpdateSelectionState(eventData);
    InternalEvaluateAndTransitionToSelectionState(false);
}

// Applies the stored state. Disabled replaces a local copy, so m_CurrentSelectionState keeps its
// value: a hovered control that is disabled and then enabled again can go back to Highlighted
// without a new pointer event.
void Selectable::InternalEvaluateAndTransitionToSelectionState(bool instant)
{
    SelectionState state = m_CurrentSelectionState;
    if (CallIsActive() && !CallIsInteractable())
        state = SelectionState::Disabled;
    // Goes through the wrapper so that a script's own DoStateTransition runs in place of the one
    // below.
    CallDoStateTransition(state, instant);
}

// ---- The looks ---------------------------------------------------------------------------------

void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    // Opaque black is the tint for a state value that matches no case below.
    Color tint{0.0f, 0.0f, 0.0f, 1.0f};
    Sprite* sprite = nullptr;
    brevix::String* trigger = brevix::NewStringUtf8("");
    // Fetched before the transition kind is looked at, so the triggers object is required for tint
    // and sprite transitions too.
    AnimationTriggers* triggers = brevix::NotNull(m_AnimationTriggers);
    switch (state)
    {
    // No sprite is picked for Normal, so a sprite swap passes null as the override instead of some
    // normal sprite.
    case SelectionState::Normal:
        tint = m_Colors.m_NormalColor;
        trigger = triggers->m_NormalTrigger;
        break;
    case SelectionState::Highlighted:
        tint = m_Colors.m_HighlightedColor;
        sprite = m_SpriteState.m_HighlightedSprite;
        trigger = triggers->m_HighlightedTrigger;
        break;
    case SelectionState::Pressed:
        tint = m_Colors.m_PressedColor;
        sprite = m_SpriteState.m_PressedSprite;
        trigger = triggers->m_PressedTrigger;
        break;
    case SelectionState::Disabled:
        tint = m_Colors.m_DisabledColor;
        sprite = m_SpriteState.m_DisabledSprite;
        trigger = triggers->m_DisabledTrigger;
        break;
    }
    // Nothing is shown for an object that is inactive in the hierarchy; neither the graphic nor
    // the animator is touched.
    if (!brevix::NotNull(get_gameObject())->get_activeInHierarchy())
        return;
    switch (m_Transition)
    {
    case Transition::ColorTint:
        // The multiplier is applied here and not in StartColorTween, so the plain white sent by
        // InstantClearState is not scaled.
        StartColorTween(selectablefile::Scaled(tint, m_Colors.m_ColorMultiplier), instant);
        break;
    case Transition::SpriteSwap:
        DoSpriteSwap(sprite);
        break;
    case Transition::Animation:
        TriggerAnimation(trigger);
        break;
    case Transition::None:
        break;
    }
}

void Selectable::StartColorTween(Color targetColor, bool instant)
{
    if (OrmelEngine::Object::op_Equality(m_TargetGraphic, nullptr))
        return;
    // An instant change uses the same fade call with a duration of 0; otherwise the duration comes
    // from the colour block.
    m_TargetGraphic->CrossFadeColor(targetColor, instant ? 0.0f : m_Colors.m_FadeDuration, true, true);
}

// A null sprite is a valid argument: both the normal state and InstantClearState pass it to drop
// the override.
void Selectable::DoSpriteSwap(Sprite* newSprite)
{
    Image* image = get_image();
    if (OrmelEngine::Object::op_Equality(image, nullptr))
        return;
    image->set_overrideSprite(newSprite);
}

// Fires one trigger, provided there is an enabled, active animator with a controller and the name
// is not empty. If any of these fails it returns without resetting anything.
void Selectable::TriggerAnimation(brevix::String* triggername)
{
    Animator* animator = get_animator();
    if (OrmelEngine::Object::op_Equality(animator, nullptr) || !animator->get_enabled() ||
        !animator->get_isActiveAndEnabled() ||
        OrmelEngine::Object::op_Equality(animator->get_runtimeAnimatorController(), nullptr) ||
        brevix::Strings::IsNullOrEmpty(triggername))
        return;
    AnimationTriggers* triggers = brevix::NotNull(m_AnimationTriggers);
    // All four are reset before one is set, so a trigger from an earlier state is not left waiting
    // beside the new one. The reset must come first: done afterwards, it would also undo the new
    // trigger.
    animator->ResetTrigger(triggers->m_NormalTrigger);
    animator->ResetTrigger(triggers->m_PressedTrigger);
    animator->ResetTrigger(triggers->m_HighlightedTrigger);
    animator->ResetTrigger(triggers->m_DisabledTrigger);
    animator->SetTrigger(triggername);
}

// Forgets all pointer and selection input and returns to a neutral look without a fade. OnDisable
// calls it through its wrapper, so an override takes over both jobs. The stored selection state is
// not reset here; OnEnable does that.
void Selectable::InstantClearState()
{
    brevix::String* normal = brevix::NotNull(m_AnimationTriggers)->m_NormalTrigger;
    m_IsPointerInside = false;
    m_IsPointerDown = false;
    m_HasSelection = false;
    switch (m_Transition)
    {
    case Transition::ColorTint:
        // Plain white, not the normal colour, so the graphic goes back to being untinted while the
        // control is disabled.
        StartColorTween(Color{1.0f, 1.0f, 1.0f, 1.0f}, true);
        break;
    case Transition::SpriteSwap:
        DoSpriteSwap(nullptr);
        break;
    case Transition::Animation:
        TriggerAnimation(normal);
        break;
    case Transition::None:
        break;
    }
}

// ---- Groups and lifecycle ----------------------------------------------------------------------

void Selectable::OnCanvasGroupChanged()
{
    bool allowed = true;
    for (Transform* t = get_transform(); t != nullptr; t = t->get_parent())
    {
        t->GetComponents<CanvasGroup>(m_CanvasGroupCache);
        bool stop = false;
        for (int32_t i = 0; i < m_CanvasGroupCache->get_Count(); ++i)
        {
            // No early exit from this loop: all groups on one transform are examined, so a
            // blocking group still counts when one before it on the same transform ignores parent
            // groups.
            CanvasGroup* group = m_CanvasGroupCache->get_Item(i);
            if (!group->get_interactable())
            {
                // One blocking group settles the answer, as nothing further up can set it back to
                // true; hence the walk stops as well.
                allowed = false;
                stop = true;
            }
            if (group->get_ignoreParentGroups())
                stop = true;
        }
        if (stop)
            break;
    }
    // OnSetProperty runs just when the answer has changed, so hierarchy changes with no effect on
    // interaction cost no transition.
    if (allowed != m_GroupsAllowInteraction)
    {
        m_GroupsAllowInteraction = allowed;
        OnSetProperty();
    }
}

void Selectable::Awake()
{
    // A graphic that is already assigned is kept; the object's own graphic is just a fallback, and
    // the field may stay null if there is none.
    if (OrmelEngine::Object::op_Equality(m_TargetGraphic, nullptr))
        m_TargetGraphic = SoftCast<Graphic>(GetComponent(SystemTypeOf<Graphic>()));
}

// Registers the control for navigation and shows its state at once, with no fade from an old look.
void Selectable::OnEnable()
{
    UIBehaviour::OnEnable();
    get_allSelectables()->Add(this);
    // Pointer flags are not consulted. InstantClearState clears the selection flag on disable, so
    // a control comes back as Normal unless OnSelect has run in between.
    m_CurrentSelectionState = m_HasSelection ? SelectionState::Highlighted : SelectionState::Normal;
    InternalEvaluateAndTransitionToSelectionState(true);
}

void Selectable::OnDisable()
{
    // Undoes OnEnable's Add. Without it FindSelectable would go on offering a disabled control as
    // a neighbour.
    get_allSelectables()->Remove(this);
    CallInstantClearState();
    UIBehaviour::OnDisable();
}

// ---- Navigation --------------------------------------------------------------------------------

Selectable* Selectable::FindSelectable(Vector3 dir)
{
    dir = dir.get_normalized();
    Transform* self = get_transform();
    // The rectangle is measured in local space, so the world direction is turned back by this
    // object's rotation before the edge point is sought.
    const Vector3 localDir = Quaternion::Inverse(self->get_rotation()) * dir;
    // Distances start at the edge of this control facing the direction, not at its centre, so the
    // width of a long control does not count against neighbours near its end.
    const Vector3 pos = self->TransformPoint(GetPointOnRectEdge(selectablefile::AsRect(self), Vector2{localDir.x, localDir.y}));
    float maxScore = -std::numeric_limits<float>::infinity();
    Selectable* bestPick = nullptr;
    brevix::List<Selectable*>* list = get_allSelectables();
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        Selectable* sel = list->get_Item(i);
        // The list contains this control as well; without this test it could be chosen as its own
        // neighbour.
        if (sel == this || OrmelEngine::Object::op_Equality(sel, nullptr))
            continue;
        // A candidate with mode None opts out of being reached, just as it opts out of being
        // selected by a click in OnPointerDown.
        if (!sel->CallIsInteractable() || sel->m_Navigation.m_Mode == Navigation::Mode::None)
            continue;
        Transform* other = sel->get_transform();
        RectTransform* rect = selectablefile::AsRect(other);
        Vector3 centre{0.0f, 0.0f, 0.0f};
        if (rect != nullptr)
        {
            const Vector2 c = rect->get_rect().get_center();
            centre = Vector3{c.x, c.y, 0.0f};
        }
        const Vector3 v = other->TransformPoint(centre) - pos;
        const float dot = Vector3::Dot(dir, v);
        // Drops candidates that are behind or exactly sideways. It also guarantees that v is not
        // zero, which the division below depends on.
        if (dot <= 0.0f)
            continue;
        // Equals the cosine of the angle divided by the distance, so near and straight ahead wins.
        // With dir (1, 0, 0), an offset of (4, 0, 0) scores 4/16 = 0.25, (10, 0, 0) scores 10/100
        // = 0.1, and the diagonal (5, 5, 0) scores 5/50 = 0.1.
        const float score = dot / v.get_sqrMagnitude();
        // The strict comparison keeps the earlier list entry on a tie, so registration order
        // decides between equal scores.
        if (score > maxScore)
        {
            maxScore = score;
            bestPick = sel;
        }
    }
    return bestPick;
}

// Maps a local direction to a point on the rectangle's border, in local coordinates. For a 160 by
// 30 rectangle centred on 0 and direction (0.6, 0.8), the direction becomes (0.75, 1) and the
// result is (60, 15).
Vector3 Selectable::GetPointOnRectEdge(RectTransform* rect, Vector2 dir)
{
    if (rect == nullptr)
        return Vector3{0.0f, 0.0f, 0.0f};
    // A zero direction skips the division by zero below and yields the centre of the rectangle.
    if (dir != Vector2{0.0f, 0.0f})
    {
        // Dividing by the larger component brings it to 1 or -1, which puts the point on an edge;
        // a unit-length diagonal would fall inside the rectangle.
        const float larger = std::max(std::fabs(dir.x), std::fabs(dir.y));
        dir = Vector2{dir.x / larger, dir.y / larger};
    }
    const Rect r = rect->get_rect();
    const Vector2 centre = r.get_center();
    const Vector2 size = r.get_size();
    return Vector3{centre.x + size.x * dir.x * 0.5f, centre.y + size.y * dir.y * 0.5f, 0.0f};
}

void Selectable::Navigate(EventSystems::AxisEventData* eventData, Selectable* sel)
{
    // With no neighbour, or an inactive one, the event is left alone and the selection stays where
    // it is. An explicitly assigned neighbour can be inactive, as it does not come from the list
    // of enabled controls.
    if (sel != nullptr && sel->CallIsActive())
        brevix::NotNull(eventData)->set_selectedObject(sel->get_gameObject());
}

// Explicit is handled before the bit test, so the assigned neighbour is returned as it is, even
// null, with no search as a fallback. The other three directions follow the same pattern.
Selectable* Selectable::FindSelectableOnLeft()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnLeft;
    if (selectablefile::HasBit(m_Navigation.m_Mode, Navigation::Mode::Horizontal))
        return FindSelectable(get_transform()->get_rotation() * Vector3{-1.0f, 0.0f, 0.0f});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnRight()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnRight;
    if (selectablefile::HasBit(m_Navigation.m_Mode, Navigation::Mode::Horizontal))
        return FindSelectable(get_transform()->get_rotation() * Vector3{1.0f, 0.0f, 0.0f});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnUp()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnUp;
    // Up and down depend on the Vertical bit, left and right on Horizontal, so a mode with one of
    // the bits searches along one axis.
    if (selectablefile::HasBit(m_Navigation.m_Mode, Navigation::Mode::Vertical))
        return FindSelectable(get_transform()->get_rotation() * Vector3{0.0f, 1.0f, 0.0f});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnDown()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnDown;
    if (selectablefile::HasBit(m_Navigation.m_Mode, Navigation::Mode::Vertical))
        return FindSelectable(get_transform()->get_rotation() * Vector3{0.0f, -1.0f, 0.0f});
    return nullptr;
}

// ---- The handlers ------------------------------------------------------------------------------

void Selectable::OnMove(EventSystems::AxisEventData* eventData)
{
    using EventSystems::MoveDirection;
    switch (brevix::NotNull(eventData)->get_moveDir())
    {
    case MoveDirection::Right:
        Navigate(eventData, CallFindSelectableOnRight());
        break;
    case MoveDirection::Up:
        Navigate(eventData, CallFindSelectableOnUp());
        break;
    case MoveDirection::Left:
        Navigate(eventData, CallFindSelectableOnLeft());
        break;
    case MoveDirection::Down:
        Navigate(eventData, CallFindSelectableOnDown());
        break;
    case MoveDirection::None:
        break;
    }
}

void Selectable::OnPointerDown(EventSystems::PointerEventData* eventData)
{
    if (!selectablefile::IsLeft(eventData))
        return;
    // The selection request comes before the down flag is set. If it leads back into OnSelect,
    // that evaluation still sees the button as up, and the call at the end of this method then
    // shows the pressed state.
    if (CallIsInteractable() && m_Navigation.m_Mode != Navigation::Mode::None)
        brevix::NotNull(EventSystems::EventSystem::get_current())->SetSelectedGameObject(get_gameObject(), eventData);
    // Set even when the control is not interactable; InternalEvaluateAndTransitionToSelectionState
    // then shows Disabled over the stored state.
    m_IsPointerDown = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

// Clears the down flag wherever the pointer is, so releasing outside the control ends the press
// too. The state after that depends on hovering and selection.
void Selectable::OnPointerUp(EventSystems::PointerEventData* eventData)
{
    if (!selectablefile::IsLeft(eventData))
        return;
    m_IsPointerDown = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

// Enter and exit have no button test, since hovering counts whichever button is held. The flag has
// to change before the evaluation, which reads it.
void Selectable::OnPointerEnter(EventSystems::PointerEventData* eventData)
{
    m_IsPointerInside = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerExit(EventSystems::PointerEventData* eventData)
{
    m_IsPointerInside = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

// Selection keeps the control highlighted after the pointer leaves, until OnDeselect clears the
// flag.
void Selectable::OnSelect(EventSystems::BaseEventData* eventData)
{
    m_HasSelection = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnDeselect(EventSystems::BaseEventData* eventData)
{
    m_HasSelection = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::Select()
{
    EventSystems::EventSystem* current = brevix::NotNull(EventSystems::EventSystem::get_current());
    // Does nothing while the event system is in the middle of a selection change, so a call from a
    // select or deselect handler does not start a nested one.
    if (current->get_alreadySelecting())
        return;
    current->SetSelectedGameObject(get_gameObject());
}

// ---- Dispatch ----------------------------------------------------------------------------------

bool Selectable::CallIsInteractable()
{
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(Selectable, "IsInteractable", 0));
}
void Selectable::CallInstantClearState()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(Selectable, "InstantClearState", 0));
}
void Selectable::CallDoStateTransition(SelectionState state, bool instant)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(Selectable, "DoStateTransition", 2), state, instant);
}
Selectable* Selectable::CallFindSelectableOnLeft()
{
    return brevix::CallOverride<Selectable*>(this, BREVIX_METHOD(Selectable, "FindSelectableOnLeft", 0));
}
Selectable* Selectable::CallFindSelectableOnRight()
{
    return brevix::CallOverride<Selectable*>(this, BREVIX_METHOD(Selectable, "FindSelectableOnRight", 0));
}
Selectable* Selectable::CallFindSelectableOnUp()
{
    return brevix::CallOverride<Selectable*>(this, BREVIX_METHOD(Selectable, "FindSelectableOnUp", 0));
}
Selectable* Selectable::CallFindSelectableOnDown()
{
    return brevix::CallOverride<Selectable*>(this, BREVIX_METHOD(Selectable, "FindSelectableOnDown", 0));
}
void Selectable::CallSelect()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(Selectable, "Select", 0));
}

// ---- Descriptions ------------------------------------------------------------------------------

BREVIX_DEFINE_VALUETYPE(Navigation, kEngineImage, kUINamespace, "Navigation", kValueTypeFlags)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Navigation;
    // Property accessors are registered as ordinary methods with the special-name flag added; the
    // mask is shared by all entries of this record.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    StoredField(d.AddField("m_Mode", &Self::m_Mode, kFieldPrivate), {"mode"});
    StoredField(d.AddField("m_SelectOnUp", &Self::m_SelectOnUp, kFieldPrivate), {"selectOnUp"});
    StoredField(d.AddField("m_SelectOnDown", &Self::m_SelectOnDown, kFieldPrivate), {"selectOnDown"});
    StoredField(d.AddField("m_SelectOnLeft", &Self::m_SelectOnLeft, kFieldPrivate), {"selectOnLeft"});
    StoredField(d.AddField("m_SelectOnRight", &Self::m_SelectOnRight, kFieldPrivate), {"selectOnRight"});
    d.AddMethod<&Self::get_mode>("get_mode", kProperty);
    d.AddMethod<&Self::set_mode>("set_mode", kProperty, {"value"});
    d.AddMethod<&Self::get_selectOnUp>("get_selectOnUp", kProperty);
    d.AddMethod<&Self::set_selectOnUp>("set_selectOnUp", kProperty, {"value"});
    d.AddMethod<&Self::get_selectOnDown>("get_selectOnDown", kProperty);
    d.AddMethod<&Self::set_selectOnDown>("set_selectOnDown", kProperty, {"value"});
    d.AddMethod<&Self::get_selectOnLeft>("get_selectOnLeft", kProperty);
    d.AddMethod<&Self::set_selectOnLeft>("set_selectOnLeft", kProperty, {"value"});
    d.AddMethod<&Self::get_selectOnRight>("get_selectOnRight", kProperty);
    d.AddMethod<&Self::set_selectOnRight>("set_selectOnRight", kProperty, {"value"});
    d.AddMethod<&Self::get_defaultNavigation>("get_defaultNavigation", kProperty | kMethodStatic);
}

BREVIX_DEFINE_VALUETYPE(SpriteState, kEngineImage, kUINamespace, "SpriteState", kValueTypeFlags)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = SpriteState;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The braces hold alternate names for the stored field. This one has two where the other
    // sprites have one, so both should be kept when the field is renamed.
    StoredField(d.AddField("m_HighlightedSprite", &Self::m_HighlightedSprite, kFieldPrivate),
                {"highlightedSprite", "m_SelectedSprite"});
    StoredField(d.AddField("m_PressedSprite", &Self::m_PressedSprite, kFieldPrivate), {"pressedSprite"});
    StoredField(d.AddField("m_DisabledSprite", &Self::m_DisabledSprite, kFieldPrivate), {"disabledSprite"});
    d.AddMethod<&Self::get_highlightedSprite>("get_highlightedSprite", kProperty);
    d.AddMethod<&Self::set_highlightedSprite>("set_highlightedSprite", kProperty, {"value"});
    d.AddMethod<&Self::get_pressedSprite>("get_pressedSprite", kProperty);
    d.AddMethod<&Self::set_pressedSprite>("set_pressedSprite", kProperty, {"value"});
    d.AddMethod<&Self::get_disabledSprite>("get_disabledSprite", kProperty);
    d.AddMethod<&Self::set_disabledSprite>("set_disabledSprite", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(AnimationTriggers, brevix::Object, kEngineImage, kUINamespace, "AnimationTriggers",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = AnimationTriggers;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    StoredField(d.AddField("m_NormalTrigger", &Self::m_NormalTrigger, kFieldPrivate), {"normalTrigger"});
    // Has a second alternate name, in line with the highlighted sprite in SpriteState.
    StoredField(d.AddField("m_HighlightedTrigger", &Self::m_HighlightedTrigger, kFieldPrivate),
                {"highlightedTrigger", "m_SelectedTrigger"});
    StoredField(d.AddField("m_PressedTrigger", &Self::m_PressedTrigger, kFieldPrivate), {"pressedTrigger"});
    StoredField(d.AddField("m_DisabledTrigger", &Self::m_DisabledTrigger, kFieldPrivate), {"disabledTrigger"});
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::get_normalTrigger>("get_normalTrigger", kProperty);
    d.AddMethod<&Self::set_normalTrigger>("set_normalTrigger", kProperty, {"value"});
    d.AddMethod<&Self::get_highlightedTrigger>("get_highlightedTrigger", kProperty);
    d.AddMethod<&Self::set_highlightedTrigger>("set_highlightedTrigger", kProperty, {"value"});
    d.AddMethod<&Self::get_pressedTrigger>("get_pressedTrigger", kProperty);
    d.AddMethod<&Self::set_pressedTrigger>("set_pressedTrigger", kProperty, {"value"});
    d.AddMethod<&Self::get_disabledTrigger>("get_disabledTrigger", kProperty);
    d.AddMethod<&Self::set_disabledTrigger>("set_disabledTrigger", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(Selectable, EventSystems::UIBehaviour, kEngineImage, kUINamespace, "Selectable",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Selectable;
    namespace ES = EventSystems;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // New-slot virtuals start an override chain at this class. The override mask below leaves that
    // flag out, so its methods take over slots declared by the base class.
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    constexpr uint32_t kOverride = kMethodFamily | kMethodVirtual;
    // Each interface here goes with one of the On... handlers registered further down; a new
    // handler needs both entries.
    for (Class* handler : {ES::IPointerEnterHandler::StaticClass(), ES::IPointerExitHandler::StaticClass(),
                           ES::IPointerDownHandler::StaticClass(), ES::IPointerUpHandler::StaticClass(),
                           ES::ISelectHandler::StaticClass(), ES::IDeselectHandler::StaticClass(),
                           ES::IMoveHandler::StaticClass()})
        d.AddInterface(handler);
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Selectable"}, {70.0}, {}, {}});
    d.AddAttribute(Attr<DisallowMultipleComponent>());
    d.AddAttribute(Attr<ExecuteInEditMode>());
    d.AddAttribute(Attr<SelectionBaseAttribute>());

    d.AddStaticField("s_List", &Self::s_List, kFieldPrivate);
    StoredField(d.AddField("m_Navigation", &Self::m_Navigation, kFieldPrivate), {"navigation"});
    StoredField(d.AddField("m_Transition", &Self::m_Transition, kFieldPrivate), {"transition"});
    StoredField(d.AddField("m_Colors", &Self::m_Colors, kFieldPrivate), {"colors"});
    StoredField(d.AddField("m_SpriteState", &Self::m_SpriteState, kFieldPrivate), {"spriteState"});
    StoredField(d.AddField("m_AnimationTriggers", &Self::m_AnimationTriggers, kFieldPrivate), {"animationTriggers"});
    // The one stored field here without alternate names; its result is used directly to attach the
    // tooltip.
    StoredField(d.AddField("m_Interactable", &Self::m_Interactable, kFieldPrivate))
        .customAttributes.push_back(
            CustomAttribute{TooltipAttribute::StaticClass(), {"Can the Selectable be interacted with?"}, {}, {}, {}});
    StoredField(d.AddField("m_TargetGraphic", &Self::m_TargetGraphic, kFieldPrivate),
                {"m_HighlightGraphic", "highlightGraphic"});
    // Runtime state from here on is kept out of serialization. A loaded control therefore starts
    // with the constructor's values, such as groups allowing interaction, and not with a saved
    // hover or press.
    d.AddField("m_GroupsAllowInteraction", &Self::m_GroupsAllowInteraction, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_CurrentSelectionState", &Self::m_CurrentSelectionState, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_CanvasGroupCache", &Self::m_CanvasGroupCache, kFieldPrivate | kFieldNotSerialized | kFieldInitOnly);
    // The registered name differs from the C++ member name for these three flags, so a lookup by
    // name must use the string given here.
    d.AddField("<isPointerInside>k__BackingField", &Self::m_IsPointerInside, kFieldPrivate | kFieldNotSerialized);
    d.AddField("<isPointerDown>k__BackingField", &Self::m_IsPointerDown, kFieldPrivate | kFieldNotSerialized);
    d.AddField("<hasSelection>k__BackingField", &Self::m_HasSelection, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddStaticCtor<&Self::cctor>();

    d.AddMethod<&Self::get_allSelectables>("get_allSelectables", kProperty | kMethodStatic);
    d.AddMethod<&Self::get_navigation>("get_navigation", kProperty);
    d.AddMethod<&Self::set_navigation>("set_navigation", kProperty, {"value"});
    d.AddMethod<&Self::get_transition>("get_transition", kProperty);
    d.AddMethod<&Self::set_transition>("set_transition", kProperty, {"value"});
    d.AddMethod<&Self::get_colors>("get_colors", kProperty);
    d.AddMethod<&Self::set_colors>("set_colors", kProperty, {"value"});
    d.AddMethod<&Self::get_spriteState>("get_spriteState", kProperty);
    d.AddMethod<&Self::set_spriteState>("set_spriteState", kProperty, {"value"});
    d.AddMethod<&Self::get_animationTriggers>("get_animationTriggers", kProperty);
    d.AddMethod<&Self::set_animationTriggers>("set_animationTriggers", kProperty, {"value"});
    d.AddMethod<&Self::get_targetGraphic>("get_targetGraphic", kProperty);
    d.AddMethod<&Self::set_targetGraphic>("set_targetGraphic", kProperty, {"value"});
    d.AddMethod<&Self::get_interactable>("get_interactable", kProperty);
    d.AddMethod<&Self::set_interactable>("set_interactable", kProperty, {"value"});
    d.AddMethod<&Self::get_image>("get_image", kProperty);
    d.AddMethod<&Self::set_image>("set_image", kProperty, {"value"});
    d.AddMethod<&Self::get_animator>("get_animator", kProperty);
    // Family access, unlike the public properties above: the state can be read by derived classes.
    d.AddMethod<&Self::get_currentSelectionState>("get_currentSelectionState", kMethodFamily | kMethodSpecialName);

    d.AddMethod<&Self::Awake>("Awake", kOverride);
    d.AddMethod<&Self::OnEnable>("OnEnable", kOverride);
    d.AddMethod<&Self::OnDisable>("OnDisable", kOverride);
    d.AddMethod<&Self::OnDidApplyAnimationProperties>("OnDidApplyAnimationProperties", kOverride);
    d.AddMethod<&Self::OnCanvasGroupChanged>("OnCanvasGroupChanged", kOverride);

    d.AddMethod<&Self::IsInteractable>("IsInteractable", kVirtual);
    // Overridable but not public, as is DoStateTransition: derived classes can replace the looks
    // while outside callers cannot trigger them directly.
    d.AddMethod<&Self::InstantClearState>("InstantClearState", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::DoStateTransition>("DoStateTransition", kMethodFamily | kMethodVirtual | kMethodNewSlot,
                                          {"state", "instant"});
    d.AddMethod<&Self::FindSelectableOnLeft>("FindSelectableOnLeft", kVirtual);
    d.AddMethod<&Self::FindSelectableOnRight>("FindSelectableOnRight", kVirtual);
    d.AddMethod<&Self::FindSelectableOnUp>("FindSelectableOnUp", kVirtual);
    d.AddMethod<&Self::FindSelectableOnDown>("FindSelectableOnDown", kVirtual);
    d.AddMethod<&Self::OnMove>("OnMove", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnPointerDown>("OnPointerDown", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnPointerUp>("OnPointerUp", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnPointerEnter>("OnPointerEnter", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnPointerExit>("OnPointerExit", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnSelect>("OnSelect", kVirtual, {"eventData"});
    d.AddMethod<&Self::OnDeselect>("OnDeselect", kVirtual, {"eventData"});
    d.AddMethod<&Self::Select>("Select", kVirtual);

    d.AddMethod<&Self::OnSetProperty>("OnSetProperty", kMethodPrivate);
    // IsPressed has two overloads, so the cast is needed to say which member pointer is meant. The
    // one taking eventData is registered separately and marked obsolete.
    d.AddMethod<static_cast<bool (Self::*)()>(&Self::IsPressed)>("IsPressed", kMethodFamily);
    d.AddMethod<static_cast<bool (Self::*)(ES::BaseEventData*)>(&Self::IsPressed)>("IsPressed", kMethodFamily,
                                                                                  {"eventData"})
        .customAttributes.push_back(
            CustomAttribute{ObsoleteAttribute::StaticClass(), {"Is Pressed no longer requires eventData"}, {}, {}, {}});
    d.AddMethod<&Self::IsHighlighted>("IsHighlighted", kMethodFamily, {"eventData"});
    d.AddMethod<&Self::UpdateSelectionState>("UpdateSelectionState", kMethodFamily, {"eventData"});
    d.AddMethod<&Self::EvaluateAndTransitionToSelectionState>("EvaluateAndTransitionToSelectionState", kMethodPrivate,
                                                              {"eventData"});
    d.AddMethod<&Self::InternalEvaluateAndTransitionToSelectionState>("InternalEvaluateAndTransitionToSelectionState",
                                                                      kMethodPrivate, {"instant"});
    d.AddMethod<&Self::StartColorTween>("StartColorTween", kMethodPrivate, {"targetColor", "instant"});
    d.AddMethod<&Self::DoSpriteSwap>("DoSpriteSwap", kMethodPrivate, {"newSprite"});
    d.AddMethod<&Self::TriggerAnimation>("TriggerAnimation", kMethodPrivate, {"triggername"});
    d.AddMethod<&Self::FindSelectable>("FindSelectable", kMethodPublic, {"dir"});
    d.AddMethod<&Self::GetPointOnRectEdge>("GetPointOnRectEdge", kMethodPrivate | kMethodStatic, {"rect", "dir"});
    d.AddMethod<&Self::Navigate>("Navigate", kMethodPrivate, {"eventData", "sel"});
}
} // namespace OrmelEngine::UI

// Placed outside the namespace, hence the fully qualified names. The plus sign in the type name
// marks an enum nested in its class.
BREVIX_DEFINE_ENUM(OrmelEngine::UI::Navigation::Mode, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "Navigation+Mode")
{
    using Mode = OrmelEngine::UI::Navigation::Mode;
    BREVIX_ENUM_VALUE(Mode, None);
    BREVIX_ENUM_VALUE(Mode, Horizontal);
    BREVIX_ENUM_VALUE(Mode, Vertical);
    BREVIX_ENUM_VALUE(Mode, Automatic);
    BREVIX_ENUM_VALUE(Mode, Explicit);
}
BREVIX_DEFINE_ENUM(OrmelEngine::UI::Selectable::Transition, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "Selectable+Transition")
{
    using Transition = OrmelEngine::UI::Selectable::Transition;
    BREVIX_ENUM_VALUE(Transition, None);
    BREVIX_ENUM_VALUE(Transition, ColorTint);
    BREVIX_ENUM_VALUE(Transition, SpriteSwap);
    BREVIX_ENUM_VALUE(Transition, Animation);
}
// Disabled is part of the enum so that DoStateTransition can receive it, though the assignments to
// m_CurrentSelectionState above use just the other three values.
BREVIX_DEFINE_ENUM(OrmelEngine::UI::Selectable::SelectionState, OrmelEngine::kEngineImage,
                   OrmelEngine::UI::kUINamespace, "Selectable+SelectionState")
{
    using SelectionState = OrmelEngine::UI::Selectable::SelectionState;
    BREVIX_ENUM_VALUE(SelectionState, Normal);
    BREVIX_ENUM_VALUE(SelectionState, Highlighted);
    BREVIX_ENUM_VALUE(SelectionState, Pressed);
    BREVIX_ENUM_VALUE(SelectionState, Disabled);
}
