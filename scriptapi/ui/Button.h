#pragma once
// OrmelEngine.UI.Button: a selectable that raises onClick on a left-button click or a submit.
// A submit has no pointer to show it, so it flashes the pressed look for the colour block's fade
// time (counted in unscaled time, so a paused game still ends it) and then fades back to the
// stored state.
#include "scriptapi/Events/OrmelEvent.h"
#include "scriptapi/ui/Selectable.h"

namespace OrmelEngine::UI
{
struct Button : Selectable
{
    struct ButtonClickedEvent : Events::OrmelEvent
    {
        void ctor() { OrmelEvent::ctor(); }
        BREVIX_CLASS(ButtonClickedEvent)
    };

    ButtonClickedEvent* m_OnClick;

    void ctor();
    ButtonClickedEvent* get_onClick() { return m_OnClick; }
    void set_onClick(ButtonClickedEvent* value) { m_OnClick = value; }

    void Press();
    // Virtual, after Selectable's.
    void OnPointerClick(EventSystems::PointerEventData* eventData);
    void OnSubmit(EventSystems::BaseEventData* eventData);
    brevix::IEnumerator* OnFinishSubmit();
    BREVIX_CLASS(Button)
};
} // namespace OrmelEngine::UI
