#pragma once
// OrmelEngine.UI.Selectable: the base of every interactive canvas control. It turns pointer and
// selection events into one of three stored states (normal, highlighted, pressed), shows the
// stored state, or Disabled while the control may not be used, through its transition (a tint
// of the target graphic, a sprite on the target image, or animator triggers), lets the canvas
// groups above it switch interaction off, and finds its neighbour for keyboard and pad
// navigation among all enabled selectables (one static list, in the order they were enabled).
//
// Virtual members dispatch through the object's class: the Call forms are what C++ callers use,
// the plain forms are this class's bodies.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Animation/Animator.h"
#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/ui/Graphic.h"
#include "scriptapi/ui/SetPropertyUtility.h"
#include "scriptapi/ui/eventsystems/EventSystem.h"
#include "scriptapi/ui/eventsystems/ExecuteEvents.h"

namespace OrmelEngine::UI
{
struct Image;
struct Selectable;

struct Navigation
{
    // Read as bits as well: 1 allows left and right, 2 up and down; Explicit has neither.
    enum class Mode : int32_t
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        Automatic = 3,
        Explicit = 4
    };

    Mode m_Mode;
    Selectable* m_SelectOnUp;
    Selectable* m_SelectOnDown;
    Selectable* m_SelectOnLeft;
    Selectable* m_SelectOnRight;

    Mode get_mode() { return m_Mode; }
    void set_mode(Mode value) { m_Mode = value; }
    Selectable* get_selectOnUp() { return m_SelectOnUp; }
    void set_selectOnUp(Selectable* value) { m_SelectOnUp = value; }
    Selectable* get_selectOnDown() { return m_SelectOnDown; }
    void set_selectOnDown(Selectable* value) { m_SelectOnDown = value; }
    Selectable* get_selectOnLeft() { return m_SelectOnLeft; }
    void set_selectOnLeft(Selectable* value) { m_SelectOnLeft = value; }
    Selectable* get_selectOnRight() { return m_SelectOnRight; }
    void set_selectOnRight(Selectable* value) { m_SelectOnRight = value; }
    // Automatic, no neighbours.
    static Navigation get_defaultNavigation();
    BREVIX_VALUETYPE(Navigation)
};

struct SpriteState
{
    Sprite* m_HighlightedSprite;
    Sprite* m_PressedSprite;
    Sprite* m_DisabledSprite;

    Sprite* get_highlightedSprite() { return m_HighlightedSprite; }
    void set_highlightedSprite(Sprite* value) { m_HighlightedSprite = value; }
    Sprite* get_pressedSprite() { return m_PressedSprite; }
    void set_pressedSprite(Sprite* value) { m_PressedSprite = value; }
    Sprite* get_disabledSprite() { return m_DisabledSprite; }
    void set_disabledSprite(Sprite* value) { m_DisabledSprite = value; }
    BREVIX_VALUETYPE(SpriteState)
};

struct AnimationTriggers : brevix::Object
{
    brevix::String* m_NormalTrigger;
    brevix::String* m_HighlightedTrigger;
    brevix::String* m_PressedTrigger;
    brevix::String* m_DisabledTrigger;

    // "Normal", "Highlighted", "Pressed", "Disabled".
    void ctor();
    static AnimationTriggers* Create();
    brevix::String* get_normalTrigger() { return m_NormalTrigger; }
    void set_normalTrigger(brevix::String* value) { m_NormalTrigger = value; }
    brevix::String* get_highlightedTrigger() { return m_HighlightedTrigger; }
    void set_highlightedTrigger(brevix::String* value) { m_HighlightedTrigger = value; }
    brevix::String* get_pressedTrigger() { return m_PressedTrigger; }
    void set_pressedTrigger(brevix::String* value) { m_PressedTrigger = value; }
    brevix::String* get_disabledTrigger() { return m_DisabledTrigger; }
    void set_disabledTrigger(brevix::String* value) { m_DisabledTrigger = value; }
    BREVIX_CLASS(AnimationTriggers)
};

struct Selectable : EventSystems::UIBehaviour
{
    enum class Transition : int32_t
    {
        None = 0,
        ColorTint = 1,
        SpriteSwap = 2,
        Animation = 3
    };
    // Disabled is only ever shown, never stored.
    enum class SelectionState : int32_t
    {
        Normal = 0,
        Highlighted = 1,
        Pressed = 2,
        Disabled = 3
    };

    static brevix::List<Selectable*>* s_List;

    Navigation m_Navigation;
    Transition m_Transition;
    ColorBlock m_Colors;
    SpriteState m_SpriteState;
    AnimationTriggers* m_AnimationTriggers;
    bool m_Interactable;
    Graphic* m_TargetGraphic;
    bool m_GroupsAllowInteraction;
    SelectionState m_CurrentSelectionState;
    brevix::List<CanvasGroup*>* m_CanvasGroupCache;
    bool m_IsPointerInside;
    bool m_IsPointerDown;
    bool m_HasSelection;

    void ctor();
    static void cctor();

    // The list itself, in the order the selectables were enabled.
    static brevix::List<Selectable*>* get_allSelectables();
    Navigation get_navigation() { return m_Navigation; }
    void set_navigation(Navigation value);
    Transition get_transition() { return m_Transition; }
    void set_transition(Transition value);
    ColorBlock get_colors() { return m_Colors; }
    void set_colors(ColorBlock value);
    SpriteState get_spriteState() { return m_SpriteState; }
    void set_spriteState(SpriteState value);
    AnimationTriggers* get_animationTriggers() { return m_AnimationTriggers; }
    void set_animationTriggers(AnimationTriggers* value);
    Graphic* get_targetGraphic() { return m_TargetGraphic; }
    void set_targetGraphic(Graphic* value);
    bool get_interactable() { return m_Interactable; }
    void set_interactable(bool value);
    Image* get_image();
    void set_image(Image* value);
    Animator* get_animator();
    SelectionState get_currentSelectionState() { return m_CurrentSelectionState; }

    bool IsPressed();
    bool IsPressed(EventSystems::BaseEventData*) { return IsPressed(); }
    bool IsHighlighted(EventSystems::BaseEventData* eventData);
    void UpdateSelectionState(EventSystems::BaseEventData* eventData);
    void EvaluateAndTransitionToSelectionState(EventSystems::BaseEventData* eventData);
    void InternalEvaluateAndTransitionToSelectionState(bool instant);
    void OnSetProperty() { InternalEvaluateAndTransitionToSelectionState(false); }
    void StartColorTween(Color targetColor, bool instant);
    void DoSpriteSwap(Sprite* newSprite);
    void TriggerAnimation(brevix::String* triggername);
    Selectable* FindSelectable(Vector3 dir);
    static Vector3 GetPointOnRectEdge(RectTransform* rect, Vector2 dir);
    void Navigate(EventSystems::AxisEventData* eventData, Selectable* sel);

    // The messages.
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnCanvasGroupChanged();
    void OnDidApplyAnimationProperties() { OnSetProperty(); }

    // Virtual, in slot order.
    bool IsInteractable() { return m_GroupsAllowInteraction && m_Interactable; }
    void InstantClearState();
    void DoStateTransition(SelectionState state, bool instant);
    Selectable* FindSelectableOnLeft();
    Selectable* FindSelectableOnRight();
    Selectable* FindSelectableOnUp();
    Selectable* FindSelectableOnDown();
    void OnMove(EventSystems::AxisEventData* eventData);
    void OnPointerDown(EventSystems::PointerEventData* eventData);
    void OnPointerUp(EventSystems::PointerEventData* eventData);
    void OnPointerEnter(EventSystems::PointerEventData* eventData);
    void OnPointerExit(EventSystems::PointerEventData* eventData);
    void OnSelect(EventSystems::BaseEventData* eventData);
    void OnDeselect(EventSystems::BaseEventData* eventData);
    void Select();

    // Dispatch through the object's class.
    bool CallIsInteractable();
    void CallInstantClearState();
    void CallDoStateTransition(SelectionState state, bool instant);
    Selectable* CallFindSelectableOnLeft();
    Selectable* CallFindSelectableOnRight();
    Selectable* CallFindSelectableOnUp();
    Selectable* CallFindSelectableOnDown();
    void CallSelect();
    BREVIX_CLASS(Selectable)
};
} // namespace OrmelEngine::UI

BREVIX_ENUM_DECL(OrmelEngine::UI::Navigation::Mode)
BREVIX_ENUM_DECL(OrmelEngine::UI::Selectable::Transition)
BREVIX_ENUM_DECL(OrmelEngine::UI::Selectable::SelectionState)
