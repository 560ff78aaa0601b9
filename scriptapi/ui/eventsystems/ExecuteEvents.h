#pragma once
// Canvas UI events reach components through handler interfaces: a component takes part in an
// event by implementing the matching interface. ExecuteEvents finds the components of a game
// object that should receive an event (those implementing the interface, behaviours only
// while enabled), calls each through the event's function and logs what a handler throws, and
// offers the searches the input modules need: the first object up a hierarchy that handles an
// event, and whether an object handles it at all. Handler lists come from a pool, so a handler
// may dispatch further events.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/ui/ObjectPool.h"
#include "scriptapi/ui/eventsystems/EventData.h"

namespace OrmelEngine::EventSystems
{
struct IEventSystemHandler : brevix::Object
{
    BREVIX_CLASS(IEventSystemHandler)
};

// The handler interfaces: name, operation, the data it receives, the event function's property.
#define ORMEL_EVENT_HANDLERS(X)                                                                       \
    X(IPointerEnterHandler, OnPointerEnter, PointerEventData, pointerEnterHandler)                    \
    X(IPointerExitHandler, OnPointerExit, PointerEventData, pointerExitHandler)                       \
    X(IPointerDownHandler, OnPointerDown, PointerEventData, pointerDownHandler)                       \
    X(IPointerUpHandler, OnPointerUp, PointerEventData, pointerUpHandler)                             \
    X(IPointerClickHandler, OnPointerClick, PointerEventData, pointerClickHandler)                    \
    X(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData, initializePotentialDrag) \
    X(IBeginDragHandler, OnBeginDrag, PointerEventData, beginDragHandler)                             \
    X(IDragHandler, OnDrag, PointerEventData, dragHandler)                                            \
    X(IEndDragHandler, OnEndDrag, PointerEventData, endDragHandler)                                   \
    X(IDropHandler, OnDrop, PointerEventData, dropHandler)                                            \
    X(IScrollHandler, OnScroll, PointerEventData, scrollHandler)                                      \
    X(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData, updateSelectedHandler)                 \
    X(ISelectHandler, OnSelect, BaseEventData, selectHandler)                                         \
    X(IDeselectHandler, OnDeselect, BaseEventData, deselectHandler)                                   \
    X(IMoveHandler, OnMove, AxisEventData, moveHandler)                                               \
    X(ISubmitHandler, OnSubmit, BaseEventData, submitHandler)                                         \
    X(ICancelHandler, OnCancel, BaseEventData, cancelHandler)

#define ORMEL_DECLARE_EVENT_HANDLER(Interface, Operation, Data, Property) \
    struct Interface : IEventSystemHandler                                \
    {                                                                     \
        using EventData = Data;                                           \
        static void Call##Operation(brevix::Object* handler, Data* eventData); \
        BREVIX_CLASS(Interface)                                           \
    };
ORMEL_EVENT_HANDLERS(ORMEL_DECLARE_EVENT_HANDLER)
#undef ORMEL_DECLARE_EVENT_HANDLER

using HandlerList = brevix::List<IEventSystemHandler*>;

// An event function: calls the interface's operation on the handler with the data.
template <class T>
using EventFunction = void (*)(brevix::Object* handler, BaseEventData* eventData);

struct ExecuteEvents : brevix::Object
{
    static UI::ObjectPool<HandlerList*>* s_HandlerListPool;
    static brevix::List<Transform*>* s_InternalTransformList;

#define ORMEL_EVENT_FUNCTION(Interface, Operation, Data, Property) \
    static void Execute##Operation(brevix::Object* handler, BaseEventData* eventData); \
    static EventFunction<Interface> get_##Property() { return &Execute##Operation; }
    ORMEL_EVENT_HANDLERS(ORMEL_EVENT_FUNCTION)
#undef ORMEL_EVENT_FUNCTION

    // The data as a T; data of another type raises "Invalid type: … passed to event expecting …".
    template <class T>
    static T* ValidateEventData(BaseEventData* data)
    {
        return static_cast<T*>(CheckEventData(data, T::StaticClass()));
    }
    static BaseEventData* CheckEventData(BaseEventData* data, brevix::Class* expected);

    template <class T>
    static bool Execute(GameObject* target, BaseEventData* eventData, EventFunction<T> functor)
    {
        return ExecuteFor(target, eventData, T::StaticClass(), functor);
    }
    template <class T>
    static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData* eventData, EventFunction<T> callbackFunction)
    {
        return ExecuteHierarchyFor(root, eventData, T::StaticClass(), callbackFunction);
    }
    template <class T>
    static GameObject* GetEventHandler(GameObject* root)
    {
        return GetEventHandlerFor(root, T::StaticClass());
    }
    template <class T>
    static bool CanHandleEvent(GameObject* go)
    {
        return CanHandleEventFor(go, T::StaticClass());
    }
    template <class T>
    static void GetEventList(GameObject* go, HandlerList* results)
    {
        GetEventListFor(go, T::StaticClass(), results);
    }
    static void GetEventChain(GameObject* root, brevix::List<Transform*>* eventChain);

    // The interface given as a class: what the generic forms above call.
    static bool ExecuteFor(GameObject* target, BaseEventData* eventData, brevix::Class* handler,
                           void (*functor)(brevix::Object*, BaseEventData*));
    static GameObject* ExecuteHierarchyFor(GameObject* root, BaseEventData* eventData, brevix::Class* handler,
                                           void (*functor)(brevix::Object*, BaseEventData*));
    static GameObject* GetEventHandlerFor(GameObject* root, brevix::Class* handler);
    static bool CanHandleEventFor(GameObject* go, brevix::Class* handler);
    static void GetEventListFor(GameObject* go, brevix::Class* handler, HandlerList* results);
    static bool ShouldSendToComponent(Component* component, brevix::Class* handler);
    static HandlerList* TakeHandlerList();
    static void GiveBackHandlerList(HandlerList* list);
    BREVIX_CLASS(ExecuteEvents)
};
} // namespace OrmelEngine::EventSystems
