#pragma once
// OrmelEngine.UI.Toggle and ToggleGroup: the on/off control and the set that keeps its toggles
// mutually exclusive. A toggle flips on a left-button click or a submit, fades its check mark in
// or out, and reports every change through onValueChanged. A group lets at most one of its
// registered toggles be on and, unless it allows switching off, turns the last one back on (the
// event is still raised, with true). Only active toggles are registered: a disabled toggle keeps
// its group field and value, and its value changes without group rules.
#include <cstdint>

#include "scriptapi/Events/OrmelEvent.h"
#include "scriptapi/ui/Selectable.h"

namespace OrmelEngine::UI
{
struct ToggleGroup;

struct Toggle : Selectable
{
    enum class ToggleTransition : int32_t
    {
        None = 0,
        Fade = 1
    };
    struct ToggleEvent : Events::OrmelEventOf<bool>
    {
        void ctor() { OrmelEventOf<bool>::ctor(); }
        BREVIX_CLASS(ToggleEvent)
    };

    // The check mark's fade when the transition is Fade.
    static constexpr float kFadeDuration = 0.1f;

    ToggleTransition toggleTransition;
    Graphic* graphic;
    ToggleGroup* m_Group;
    ToggleEvent* onValueChanged;
    bool m_IsOn;

    void ctor();
    ToggleGroup* get_group() { return m_Group; }
    void set_group(ToggleGroup* value);
    bool get_isOn() { return m_IsOn; }
    void set_isOn(bool value) { Set(value, true); }
    void Set(bool value) { Set(value, true); }
    void Set(bool value, bool sendCallback);
    void SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue);
    void PlayEffect(bool instant);
    void InternalToggle();

    void OnEnable();
    void OnDisable();
    void Start() { PlayEffect(true); }

    // Virtual, after Selectable's.
    void Rebuild(CanvasUpdate) {}
    void OnPointerClick(EventSystems::PointerEventData* eventData);
    void OnSubmit(EventSystems::BaseEventData*) { InternalToggle(); }
    BREVIX_CLASS(Toggle)
};

struct ToggleGroup : EventSystems::UIBehaviour
{
    bool m_AllowSwitchOff;
    brevix::List<Toggle*>* m_Toggles;

    void ctor();
    bool get_allowSwitchOff() { return m_AllowSwitchOff; }
    void set_allowSwitchOff(bool value) { m_AllowSwitchOff = value; }
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Every other registered toggle off, in list order; a stranger raises an argument error.
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn();
    // The toggles that are on, in list order, filtered as the walk reaches them.
    brevix::IEnumerator* ActiveToggles();
    void SetAllTogglesOff();
    void ValidateToggleIsInGroup(Toggle* toggle);
    BREVIX_CLASS(ToggleGroup)
};
} // namespace OrmelEngine::UI

BREVIX_ENUM_DECL(OrmelEngine::UI::Toggle::ToggleTransition)
