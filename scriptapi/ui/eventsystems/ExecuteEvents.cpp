#include "scriptapi/ui/eventsystems/ExecuteEvents.h"

#include <string>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Metadata.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Transform.h"

namespace OrmelEngine::EventSystems
{
namespace executeeventsfile
{
// The transform chain list starts with room for this many transforms.
constexpr int32_t kChainCapacity = 30;

void ClearHandlerList(HandlerList* list)
{
    brevix::NotNull(list)->Clear();
}
} // namespace executeeventsfile

UI::ObjectPool<HandlerList*>* ExecuteEvents::s_HandlerListPool;
brevix::List<Transform*>* ExecuteEvents::s_InternalTransformList;

#define ORMEL_DEFINE_EVENT_HANDLER(Interface, Operation, Data, Property)                                       \
    void Interface::Call##Operation(brevix::Object* handler, Data* eventData)                                  \
    {                                                                                                          \
        brevix::CallVirtual<void>(brevix::NotNull(handler), BREVIX_METHOD(Interface, #Operation, 1), eventData); \
    }                                                                                                          \
    BREVIX_DEFINE_INTERFACE(Interface, kEngineImage, kEventSystemsNamespace, #Interface)                     \
    {                                                                                                          \
        d.AddInterface(IEventSystemHandler::StaticClass());                                                    \
        d.AddAbstractMethod<void(Data*)>(#Operation, {"eventData"});                                           \
    }                                                                                                          \
    void ExecuteEvents::Execute##Operation(brevix::Object* handler, BaseEventData* eventData)                  \
    {                                                                                                          \
        Interface::Call##Operation(handler, ValidateEventData<Data>(eventData));                               \
    }
ORMEL_EVENT_HANDLERS(ORMEL_DEFINE_EVENT_HANDLER)
#undef ORMEL_DEFINE_EVENT_HANDLER

BREVIX_DEFINE_INTERFACE(IEventSystemHandler, kEngineImage, kEventSystemsNamespace, "IEventSystemHandler") {}

BaseEventData* ExecuteEvents::CheckEventData(BaseEventData* data, brevix::Class* expected)
{
    // No data reaches no handler, whatever data the handler takes: the caller logs the error.
    if (data == nullptr)
        brevix::RaiseNullReference("No event data passed to an event expecting " + expected->FullName());
    if (!brevix::IsInstanceOf(data, expected))
        brevix::RaiseArgument("Invalid type: " + data->klass->FullName() + " passed to event expecting " +
                              expected->FullName());
    return data;
}

HandlerList* ExecuteEvents::TakeHandlerList()
{
    if (s_HandlerListPool == nullptr)
        s_HandlerListPool = UI::ObjectPool<HandlerList*>::Create(
            nullptr, brevix::NewDelegate<brevix::ActionOf<HandlerList*>>(
                         nullptr, brevix::ClassFindMethod(StaticClass(), "<s_HandlerListPool>m__0", 1)));
    return s_HandlerListPool->Get();
}

void ExecuteEvents::GiveBackHandlerList(HandlerList* list)
{
    s_HandlerListPool->Release(list);
}

bool ExecuteEvents::ShouldSendToComponent(Component* component, brevix::Class* handler)
{
    if (!brevix::IsInstanceOf(component, handler))
        return false;
    if (brevix::IsInstanceOf(component, Behaviour::StaticClass()))
    {
        auto* behaviour = static_cast<Behaviour*>(component);
        return behaviour->get_enabled() && behaviour->get_isActiveAndEnabled();
    }
    return true;
}

void ExecuteEvents::GetEventListFor(GameObject* go, brevix::Class* handler, HandlerList* results)
{
    if (results == nullptr)
        brevix::RaiseArgument("Results array is null", "results");
    if (OrmelEngine::Object::op_Equality(go, nullptr) || !go->get_activeInHierarchy())
        return;
    brevix::List<Component*>* components = UI::ComponentListPool::Get();
    go->GetComponents<Component>(components);
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        Component* component = components->get_Item(i);
        if (ShouldSendToComponent(component, handler))
            results->Add(reinterpret_cast<IEventSystemHandler*>(component));
    }
    UI::ComponentListPool::Release(components);
}

bool ExecuteEvents::ExecuteFor(GameObject* target, BaseEventData* eventData, brevix::Class* handler,
                               void (*functor)(brevix::Object*, BaseEventData*))
{
    HandlerList* internalHandlers = TakeHandlerList();
    GetEventListFor(target, handler, internalHandlers);
    // The count is read again before each handler: a handler may change what the object has.
    for (int32_t i = 0; i < internalHandlers->get_Count(); ++i)
    {
        brevix::Object* element = internalHandlers->get_Item(i);
        if (!brevix::IsInstanceOf(element, handler))
        {
            brevix::Exception* cast = brevix::NewException(brevix::InvalidCastException::StaticClass(), "");
            Debug::LogException(brevix::NewException(brevix::Exception::StaticClass(),
                                                     "Type " + handler->name + " expected " + element->klass->name +
                                                         " received.",
                                                     cast));
            continue;
        }
        try
        {
            functor(element, eventData);
        }
        catch (const brevix::ScriptException& thrown)
        {
            Debug::LogException(thrown.object());
        }
    }
    const int32_t count = internalHandlers->get_Count();
    GiveBackHandlerList(internalHandlers);
    return count > 0;
}

void ExecuteEvents::GetEventChain(GameObject* root, brevix::List<Transform*>* eventChain)
{
    brevix::NotNull(eventChain)->Clear();
    if (OrmelEngine::Object::op_Equality(root, nullptr))
        return;
    for (Transform* t = root->get_transform(); OrmelEngine::Object::op_Inequality(t, nullptr); t = t->get_parent())
        eventChain->Add(t);
}

GameObject* ExecuteEvents::ExecuteHierarchyFor(GameObject* root, BaseEventData* eventData, brevix::Class* handler,
                                               void (*functor)(brevix::Object*, BaseEventData*))
{
    if (s_InternalTransformList == nullptr)
        s_InternalTransformList = brevix::List<Transform*>::Create(executeeventsfile::kChainCapacity);
    GetEventChain(root, s_InternalTransformList);
    for (int32_t i = 0; i < s_InternalTransformList->get_Count(); ++i)
    {
        GameObject* go = s_InternalTransformList->get_Item(i)->get_gameObject();
        if (ExecuteFor(go, eventData, handler, functor))
            return go;
    }
    return nullptr;
}

GameObject* ExecuteEvents::GetEventHandlerFor(GameObject* root, brevix::Class* handler)
{
    if (OrmelEngine::Object::op_Equality(root, nullptr))
        return nullptr;
    for (Transform* t = root->get_transform(); OrmelEngine::Object::op_Inequality(t, nullptr); t = t->get_parent())
        if (CanHandleEventFor(t->get_gameObject(), handler))
            return t->get_gameObject();
    return nullptr;
}

bool ExecuteEvents::CanHandleEventFor(GameObject* go, brevix::Class* handler)
{
    HandlerList* internalHandlers = TakeHandlerList();
    GetEventListFor(go, handler, internalHandlers);
    const int32_t count = internalHandlers->get_Count();
    GiveBackHandlerList(internalHandlers);
    return count != 0;
}

BREVIX_DEFINE_CLASS(ExecuteEvents, brevix::Object, kEngineImage, kEventSystemsNamespace, "ExecuteEvents",
                    brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddStaticField("s_HandlerListPool", &ExecuteEvents::s_HandlerListPool, kFieldPrivate | kFieldInitOnly);
    d.AddStaticField("s_InternalTransformList", &ExecuteEvents::s_InternalTransformList, kFieldPrivate | kFieldInitOnly);
    d.AddMethod<&executeeventsfile::ClearHandlerList>("<s_HandlerListPool>m__0", kMethodPrivate | kMethodStatic, {"l"});
    d.AddMethod<&ExecuteEvents::GetEventChain>("GetEventChain", kMethodPublic | kMethodStatic, {"root", "eventChain"});
}
} // namespace OrmelEngine::EventSystems

BREVIX_GENERIC_INSTANCE(OrmelEngine::UI::ObjectPool<OrmelEngine::EventSystems::HandlerList*>)
