#pragma once
// OrmelEngine.Events.OrmelEventBase, OrmelEvent and OrmelEvent`1: events that script
// components store with their fields. An event holds persistent calls (stored, bound to
// methods by name at the first invocation after it was made or read, so reflection runs once
// per deserialization) and runtime listeners (added and removed by scripts). An invocation
// runs the persistent calls, then the listeners, each in order of addition; nothing is
// caught, a listener's exception ends the invocation and reaches the caller. An event whose
// constructor never ran raises System.NullReferenceException when used.
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Events/PersistentCall.h"

namespace OrmelEngine::Events
{
struct OrmelEventBase : brevix::Object
{
    InvokableCallList* m_Calls;
    PersistentCallGroup* m_PersistentCalls;
    // The assembly-qualified name of the event's own run-time type.
    brevix::String* m_TypeName;
    bool m_CallsDirty;

    void ctor();
    void OnBeforeSerialize() {}
    // Drops the bound persistent calls; they are bound again at the next invocation.
    void OnAfterDeserialize();
    void DirtyPersistentCalls();
    void RebuildPersistentCallsIfNeeded();
    void AddCall(BaseInvokableCall* call);
    void RemoveListener(brevix::Object* targetObj, brevix::MethodInfo* method);
    void Invoke(ObjectArray* parameters);

    // The method a persistent call names, for its mode and argument type.
    brevix::MethodInfo* FindMethodForCall(PersistentCall* call);
    brevix::MethodInfo* FindMethodByMode(brevix::String* name, brevix::Object* listener, PersistentListenerMode mode,
                                         brevix::SystemType* argumentType);
    // The instance method (public or not) of obj's class, or else of its nearest base, that
    // takes the argument types as reflection selects it, and whose parameters are primitive
    // exactly where the argument types are; null when none. A null obj raises
    // System.NullReferenceException.
    static brevix::MethodInfo* GetValidMethodInfo(brevix::Object* obj, brevix::String* functionName,
                                                  brevix::Array<brevix::SystemType*>* argumentTypes);
    // The object's type name, a space, and the type name again.
    brevix::String* ToString();

    // The event class's overrides of FindMethod_Impl and GetDelegate.
    brevix::MethodInfo* CallFindMethod_Impl(brevix::String* name, brevix::Object* targetObj);
    BaseInvokableCall* CallGetDelegate(brevix::Object* target, brevix::MethodInfo* theFunction);
    BREVIX_CLASS(OrmelEventBase)
};

// An event without argument.
struct OrmelEvent : OrmelEventBase
{
    ObjectArray* m_InvokeArray;

    void ctor();
    void AddListener(OrmelAction* call);
    // Removes the runtime listeners with the action's target and method; a null action raises
    // System.NullReferenceException.
    void RemoveListener(OrmelAction* call);
    void Invoke();
    brevix::MethodInfo* FindMethod_Impl(brevix::String* name, brevix::Object* targetObj);
    BaseInvokableCall* GetDelegate(brevix::Object* target, brevix::MethodInfo* theFunction);
    BREVIX_CLASS(OrmelEvent)
};

// An event of one argument of type T0; concrete event classes derive from it.
template <class T0>
struct OrmelEventOf : OrmelEventBase
{
    ObjectArray* m_InvokeArray;

    void ctor()
    {
        m_InvokeArray = brevix::NewArray<brevix::Object*>(1);
        OrmelEventBase::ctor();
    }
    // Null is accepted; the invocation that reaches it raises System.NullReferenceException.
    void AddListener(OrmelActionOf<T0>* call) { AddCall(GetDelegateForAction(call, ArgumentClass())); }
    void RemoveListener(OrmelActionOf<T0>* call)
    {
        brevix::NotNull(call);
        OrmelEventBase::RemoveListener(call->get_Target(), call->get_Method());
    }
    // The argument (boxed for values) goes in the event's one argument array. An invocation
    // made while another of this event runs gets an array of its own, so that the running
    // one keeps handing its own argument to its remaining calls.
    void Invoke(T0 arg0)
    {
        ObjectArray* parameters =
            brevix::NotNull(m_Calls)->IsInvoking() ? brevix::NewArray<brevix::Object*>(1) : m_InvokeArray;
        (*brevix::NotNull(parameters))[0] = detail::ToArgument<T0>(arg0);
        OrmelEventBase::Invoke(parameters);
    }
    brevix::MethodInfo* FindMethod_Impl(brevix::String* name, brevix::Object* targetObj)
    {
        auto* types = brevix::NewArray<brevix::SystemType*>(1);
        (*types)[0] = brevix::TypeOfClass(ArgumentClass());
        return GetValidMethodInfo(targetObj, name, types);
    }
    BaseInvokableCall* GetDelegate(brevix::Object* target, brevix::MethodInfo* theFunction)
    {
        auto* call = detail::NewIn<InvokableCallOf, T0>(ArgumentClass());
        call->ctor(target, theFunction);
        return call;
    }
    static BaseInvokableCall* GetDelegateForAction(OrmelActionOf<T0>* action, brevix::Class* argument)
    {
        auto* call = detail::NewIn<InvokableCallOf, T0>(argument);
        call->ctor_callback(action);
        return call;
    }

    brevix::Class* ArgumentClass() { return detail::ArgumentClassIn<T0>(klass, Definition()); }
    static brevix::Class* Definition()
    {
        static brevix::Class* const k = OrmelEventOf<brevix::SharedReference*>::StaticClass()->genericClass;
        return k;
    }

    static brevix::Class* StaticClass()
    {
        static brevix::Class* const k = brevix::GenericInstance<OrmelEventOf, OrmelEventBase>(
            kEngineImage, detail::kEventsNamespace, "OrmelEvent`1",
            brevix::kTypePublic | brevix::kTypeSerializable, {brevix::ClassOf<T0>()});
        return k;
    }
    static void BrevixDescribe(brevix::ClassBuilder<OrmelEventOf>& d)
    {
        using namespace brevix;
        d.AddField("m_InvokeArray", &OrmelEventOf::m_InvokeArray, kFieldPrivate | kFieldInitOnly);
        d.template AddCtor<&OrmelEventOf::ctor>(kMethodFamily);
        d.template AddMethod<&OrmelEventOf::AddListener>("AddListener", kMethodPublic, {"call"});
        d.template AddMethod<&OrmelEventOf::RemoveListener>("RemoveListener", kMethodPublic, {"call"});
        d.template AddMethod<&OrmelEventOf::Invoke>("Invoke", kMethodPublic, {"arg0"});
        d.template AddMethod<&OrmelEventOf::FindMethod_Impl>("FindMethod_Impl", kMethodFamily | kMethodVirtual,
                                                             {"name", "targetObj"});
        d.template AddMethod<&OrmelEventOf::GetDelegate>("GetDelegate", kMethodAssembly | kMethodVirtual,
                                                         {"target", "theFunction"});
    }
};
} // namespace OrmelEngine::Events
