#include "scriptapi/ui/eventsystems/EventTrigger.h"

#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace OrmelEngine::EventSystems
{
void EventTrigger::Entry::ctor()
{
    eventID = EventTriggerType::PointerClick;
    callback = brevix::New<TriggerEvent>();
    callback->ctor();
}

EventTrigger::Entry* EventTrigger::Entry::Create()
{
    auto* entry = brevix::New<Entry>();
    entry->ctor();
    return entry;
}

void EventTrigger::Execute(EventTriggerType id, BaseEventData* eventData)
{
    if (delegates == nullptr)
        return;
    // Entries a callback appends are not visited in this walk.
    const int32_t count = delegates->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        Entry* entry = delegates->get_Item(i);
        if (entry != nullptr && entry->eventID == id && entry->callback != nullptr)
            entry->callback->Invoke(eventData);
    }
}

BREVIX_DEFINE_CLASS(EventTrigger::TriggerEvent, Events::OrmelEventOf<BaseEventData*>, kEngineImage,
                    kEventSystemsNamespace, "EventTrigger+TriggerEvent", brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddCtor<&EventTrigger::TriggerEvent::ctor>();
}

BREVIX_DEFINE_CLASS(EventTrigger::Entry, brevix::Object, kEngineImage, kEventSystemsNamespace, "EventTrigger+Entry",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = EventTrigger::Entry;
    d.AddField("eventID", &Self::eventID, kFieldPublic);
    d.AddField("callback", &Self::callback, kFieldPublic);
    d.AddCtor<&Self::ctor>();
}

BREVIX_DEFINE_CLASS(EventTrigger, BrevixBehaviour, kEngineImage, kEventSystemsNamespace, "EventTrigger",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = EventTrigger;
    constexpr uint32_t kHandler = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Event/Event Trigger"}, {}, {}, {}});
#define ORMEL_TRIGGER_INTERFACE(Interface, Operation, Data, Property) d.AddInterface(Interface::StaticClass());
    ORMEL_EVENT_HANDLERS(ORMEL_TRIGGER_INTERFACE)
#undef ORMEL_TRIGGER_INTERFACE
    d.AddField("delegates", &Self::delegates, kFieldPublic);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::Execute>("Execute", kMethodPrivate, {"id", "eventData"});
    d.AddMethod<&Self::OnPointerEnter>("OnPointerEnter", kHandler, {"eventData"});
    d.AddMethod<&Self::OnPointerExit>("OnPointerExit", kHandler, {"eventData"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kHandler, {"eventData"});
    d.AddMethod<&Self::OnDrop>("OnDrop", kHandler, {"eventData"});
    d.AddMethod<&Self::OnPointerDown>("OnPointerDown", kHandler, {"eventData"});
    d.AddMethod<&Self::OnPointerUp>("OnPointerUp", kHandler, {"eventData"});
    d.AddMethod<&Self::OnPointerClick>("OnPointerClick", kHandler, {"eventData"});
    d.AddMethod<&Self::OnSelect>("OnSelect", kHandler, {"eventData"});
    d.AddMethod<&Self::OnDeselect>("OnDeselect", kHandler, {"eventData"});
    d.AddMethod<&Self::OnScroll>("OnScroll", kHandler, {"eventData"});
    d.AddMethod<&Self::OnMove>("OnMove", kHandler, {"eventData"});
    d.AddMethod<&Self::OnUpdateSelected>("OnUpdateSelected", kHandler, {"eventData"});
    d.AddMethod<&Self::OnInitializePotentialDrag>("OnInitializePotentialDrag", kHandler, {"eventData"});
    d.AddMethod<&Self::OnBeginDrag>("OnBeginDrag", kHandler, {"eventData"});
    d.AddMethod<&Self::OnEndDrag>("OnEndDrag", kHandler, {"eventData"});
    d.AddMethod<&Self::OnSubmit>("OnSubmit", kHandler, {"eventData"});
    d.AddMethod<&Self::OnCancel>("OnCancel", kHandler, {"eventData"});
}
} // namespace OrmelEngine::EventSystems

BREVIX_GENERIC_INSTANCE(OrmelEngine::Events::OrmelEventOf<OrmelEngine::EventSystems::BaseEventData*>)

BREVIX_DEFINE_ENUM(OrmelEngine::EventSystems::EventTriggerType, OrmelEngine::kEngineImage,
                   OrmelEngine::EventSystems::kEventSystemsNamespace, "EventTriggerType")
{
    using OrmelEngine::EventSystems::EventTriggerType;
    BREVIX_ENUM_VALUE(EventTriggerType, PointerEnter);
    BREVIX_ENUM_VALUE(EventTriggerType, PointerExit);
    BREVIX_ENUM_VALUE(EventTriggerType, PointerDown);
    BREVIX_ENUM_VALUE(EventTriggerType, PointerUp);
    BREVIX_ENUM_VALUE(EventTriggerType, PointerClick);
    BREVIX_ENUM_VALUE(EventTriggerType, Drag);
    BREVIX_ENUM_VALUE(EventTriggerType, Drop);
    BREVIX_ENUM_VALUE(EventTriggerType, Scroll);
    BREVIX_ENUM_VALUE(EventTriggerType, UpdateSelected);
    BREVIX_ENUM_VALUE(EventTriggerType, Select);
    BREVIX_ENUM_VALUE(EventTriggerType, Deselect);
    BREVIX_ENUM_VALUE(EventTriggerType, Move);
    BREVIX_ENUM_VALUE(EventTriggerType, InitializePotentialDrag);
    BREVIX_ENUM_VALUE(EventTriggerType, BeginDrag);
    BREVIX_ENUM_VALUE(EventTriggerType, EndDrag);
    BREVIX_ENUM_VALUE(EventTriggerType, Submit);
    BREVIX_ENUM_VALUE(EventTriggerType, Cancel);
}
