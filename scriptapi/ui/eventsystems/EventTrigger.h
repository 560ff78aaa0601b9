#pragma once
// OrmelEngine.EventSystems.EventTrigger wires any canvas UI event to stored callbacks without
// code: it handles every event and invokes, in list order, the callback of each entry whose
// type matches. Because it implements every handler interface, its object counts as handling
// press, click, drag, drop, scroll and selection in every search, whatever entries it has.
#include <cstdint>

#include "scriptapi/Events/OrmelEvent.h"
#include "scriptapi/ui/eventsystems/ExecuteEvents.h"

namespace OrmelEngine::EventSystems
{
enum class EventTriggerType : int32_t
{
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16
};

struct EventTrigger : BrevixBehaviour
{
    struct TriggerEvent : Events::OrmelEventOf<BaseEventData*>
    {
        void ctor() { OrmelEventOf<BaseEventData*>::ctor(); }
        BREVIX_CLASS(TriggerEvent)
    };

    struct Entry : brevix::Object
    {
        EventTriggerType eventID;
        TriggerEvent* callback;

        void ctor();
        static Entry* Create();
        BREVIX_CLASS(Entry)
    };

    // None until stored data is read or code gives a list.
    brevix::List<Entry*>* delegates;

    void ctor() { BrevixBehaviour::ctor(); }
    void Execute(EventTriggerType id, BaseEventData* eventData);

    void OnPointerEnter(PointerEventData* eventData) { Execute(EventTriggerType::PointerEnter, eventData); }
    void OnPointerExit(PointerEventData* eventData) { Execute(EventTriggerType::PointerExit, eventData); }
    void OnDrag(PointerEventData* eventData) { Execute(EventTriggerType::Drag, eventData); }
    void OnDrop(PointerEventData* eventData) { Execute(EventTriggerType::Drop, eventData); }
    void OnPointerDown(PointerEventData* eventData) { Execute(EventTriggerType::PointerDown, eventData); }
    void OnPointerUp(PointerEventData* eventData) { Execute(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(PointerEventData* eventData) { Execute(EventTriggerType::PointerClick, eventData); }
    void OnSelect(BaseEventData* eventData) { Execute(EventTriggerType::Select, eventData); }
    void OnDeselect(BaseEventData* eventData) { Execute(EventTriggerType::Deselect, eventData); }
    void OnScroll(PointerEventData* eventData) { Execute(EventTriggerType::Scroll, eventData); }
    void OnMove(AxisEventData* eventData) { Execute(EventTriggerType::Move, eventData); }
    void OnUpdateSelected(BaseEventData* eventData) { Execute(EventTriggerType::UpdateSelected, eventData); }
    void OnInitializePotentialDrag(PointerEventData* eventData)
    {
        Execute(EventTriggerType::InitializePotentialDrag, eventData);
    }
    void OnBeginDrag(PointerEventData* eventData) { Execute(EventTriggerType::BeginDrag, eventData); }
    void OnEndDrag(PointerEventData* eventData) { Execute(EventTriggerType::EndDrag, eventData); }
    void OnSubmit(BaseEventData* eventData) { Execute(EventTriggerType::Submit, eventData); }
    void OnCancel(BaseEventData* eventData) { Execute(EventTriggerType::Cancel, eventData); }
    BREVIX_CLASS(EventTrigger)
};
} // namespace OrmelEngine::EventSystems

BREVIX_ENUM_DECL(OrmelEngine::EventSystems::EventTriggerType)
