#pragma once
// The calls an event holds: a delegate over a method and its target, checked and invoked with
// the event's argument array, or with a cached argument of its own; and the event's list of
// them, persistent calls first, then the runtime listeners, each in order of addition.
//
// The one-argument forms are C++ templates over the argument type. Value types have an
// instance each; reference types share the instance of brevix::SharedReference*, which finds
// its real argument type through the generic context (the class of the object it runs on),
// so that an instance made by reflection for any class (the object mode of a persistent call)
// runs that one body.
#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/OrmelAction.h"

namespace OrmelEngine::Events
{
using ObjectArray = brevix::Array<brevix::Object*>;

namespace detail
{
inline constexpr const char* kEventsNamespace = "OrmelEngine.Events";

// An argument as an object array holds it: references as they are, values boxed.
template <class T>
brevix::Object* ToArgument(T value)
{
    if constexpr (brevix::kIsScriptReference<T>)
        return value;
    else
        return brevix::BoxValue(value);
}

// And back; a null where a value is wanted raises System.NullReferenceException.
template <class T>
T FromArgument(brevix::Object* argument)
{
    if constexpr (brevix::kIsScriptReference<T>)
        return static_cast<T>(argument);
    else
        return *static_cast<T*>(brevix::Unbox(brevix::NotNull(argument)));
}

// The class of T in the generic context: its own for a compiled argument, else the argument
// of the definition's instance that the object's class is or derives from.
template <class T>
brevix::Class* ArgumentClassIn(brevix::Class* objectClass, brevix::Class* definition)
{
    if constexpr (brevix::kIsSharedReference<T>)
        return brevix::GenericArgumentOf(objectClass, definition);
    else
        return brevix::ClassOf<T>();
}

// The class of G<T> in that context: the compiled instance, or the one made for the argument.
template <template <class> class G, class T>
brevix::Class* InstanceIn(brevix::Class* argument)
{
    if constexpr (brevix::kIsSharedReference<T>)
        return brevix::MakeGenericType(G<T>::StaticClass()->genericClass, {argument});
    else
        return G<T>::StaticClass();
}

// A new object of G<T> in that context, its fields zeroed; the caller runs its constructor.
template <template <class> class G, class T>
G<T>* NewIn(brevix::Class* argument)
{
    return static_cast<G<T>*>(brevix::NewObject(InstanceIn<G, T>(argument)));
}
} // namespace detail

struct BaseInvokableCall : brevix::Object
{
    void ctor() {}
    // Raises System.ArgumentNullException for a null target ("target"), then for a null
    // function ("function").
    void ctor_checked(brevix::Object* target, brevix::MethodInfo* function);

    // The call's override of Invoke(object[]) and Find(object, MethodInfo).
    static void InvokeCall(BaseInvokableCall* call, ObjectArray* args);
    static bool FindCall(BaseInvokableCall* call, brevix::Object* targetObj, brevix::MethodInfo* method);

    // True for a delegate of a static method or with a target; a null delegate raises
    // System.NullReferenceException.
    static bool AllowInvoke(brevix::Delegate* invoked);
    // System.ArgumentException "Passed argument 'args[0]' is of the wrong type. Type:{0}
    // Expected:{1}" for an argument that is neither null nor of the expected class.
    static void ThrowOnInvalidArg(brevix::Object* arg, brevix::Class* expected);
    template <class T>
    static void ThrowOnInvalidArg(brevix::Object* arg)
    {
        ThrowOnInvalidArg(arg, brevix::ClassOf<T>());
    }
    // Whether the delegate's target is targetObj and its method is method (identity); a null
    // delegate raises System.NullReferenceException.
    static bool DelegateIs(brevix::Delegate* invoked, brevix::Object* targetObj, brevix::MethodInfo* method);
    // Delegate.CreateDelegate for the method on the target: an override of a virtual method on
    // the target's class; a signature the delegate class cannot take raises ArgumentException.
    static brevix::Delegate* NewDelegateFor(brevix::Class* delegateClass, brevix::Object* target,
                                            brevix::MethodInfo* function);
    BREVIX_CLASS(BaseInvokableCall)
};

// A call without argument; the event's arguments are not read.
struct InvokableCall : BaseInvokableCall
{
    OrmelAction* Delegate;

    void ctor(brevix::Object* target, brevix::MethodInfo* theFunction);
    // A runtime listener: the action itself (null is accepted and raises when invoked).
    void ctor_action(OrmelAction* action);
    void Invoke(ObjectArray* args);
    bool Find(brevix::Object* targetObj, brevix::MethodInfo* method);
    BREVIX_CLASS(InvokableCall)
};

// A call with one argument of type T1, taken from element 0 of the argument array.
template <class T1>
struct InvokableCallOf : BaseInvokableCall
{
    OrmelActionOf<T1>* Delegate;

    void ctor(brevix::Object* target, brevix::MethodInfo* theFunction)
    {
        ctor_checked(target, theFunction);
        brevix::Class* action = detail::InstanceIn<OrmelActionOf, T1>(ArgumentClass());
        Delegate = static_cast<OrmelActionOf<T1>*>(
            brevix::Delegate::Combine(Delegate, NewDelegateFor(action, target, theFunction)));
    }
    void ctor_callback(OrmelActionOf<T1>* callback)
    {
        Delegate = static_cast<OrmelActionOf<T1>*>(brevix::Delegate::Combine(Delegate, callback));
    }
    void Invoke(ObjectArray* args)
    {
        if (brevix::NotNull(args)->Count() != 1)
            brevix::RaiseArgument("Passed argument 'args' is invalid size. Expected size is 1");
        ThrowOnInvalidArg((*args)[0], ArgumentClass());
        if (AllowInvoke(Delegate))
            Delegate->Invoke(detail::FromArgument<T1>((*args)[0]));
    }
    bool Find(brevix::Object* targetObj, brevix::MethodInfo* method) { return DelegateIs(Delegate, targetObj, method); }

    // T1 as the generic context gives it.
    brevix::Class* ArgumentClass() { return detail::ArgumentClassIn<T1>(klass, Definition()); }
    static brevix::Class* Definition()
    {
        static brevix::Class* const k = InvokableCallOf<brevix::SharedReference*>::StaticClass()->genericClass;
        return k;
    }

    static brevix::Class* StaticClass()
    {
        static brevix::Class* const k = brevix::GenericInstance<InvokableCallOf, BaseInvokableCall>(
            kEngineImage, detail::kEventsNamespace, "InvokableCall`1", brevix::kTypePublic, {brevix::ClassOf<T1>()});
        return k;
    }
    static void BrevixDescribe(brevix::ClassBuilder<InvokableCallOf>& d)
    {
        using namespace brevix;
        d.AddField("Delegate", &InvokableCallOf::Delegate, kFieldPrivate);
        d.template AddCtor<&InvokableCallOf::ctor>(kMethodPublic, {"target", "theFunction"});
        d.template AddCtor<&InvokableCallOf::ctor_callback>(kMethodPublic, {"callback"});
        d.template AddMethod<&InvokableCallOf::Invoke>("Invoke", kMethodPublic | kMethodVirtual, {"args"});
        d.template AddMethod<&InvokableCallOf::Find>("Find", kMethodPublic | kMethodVirtual, {"targetObj", "method"});
    }
};

// A call of one argument that always passes its own cached argument (boxed for values).
template <class T>
struct CachedInvokableCall : InvokableCallOf<T>
{
    ObjectArray* m_Arg1;

    void ctor(OrmelEngine::Object* target, brevix::MethodInfo* theFunction, T argument)
    {
        m_Arg1 = brevix::NewArray<brevix::Object*>(1);
        InvokableCallOf<T>::ctor(target, theFunction);
        (*m_Arg1)[0] = detail::ToArgument<T>(argument);
    }
    void Invoke(ObjectArray*) { InvokableCallOf<T>::Invoke(m_Arg1); }

    static brevix::Class* StaticClass()
    {
        static brevix::Class* const k = brevix::GenericInstance<CachedInvokableCall, InvokableCallOf<T>>(
            kEngineImage, detail::kEventsNamespace, "CachedInvokableCall`1", brevix::kTypePublic,
            {brevix::ClassOf<T>()});
        return k;
    }
    static void BrevixDescribe(brevix::ClassBuilder<CachedInvokableCall>& d)
    {
        using namespace brevix;
        d.AddField("m_Arg1", &CachedInvokableCall::m_Arg1, kFieldPrivate | kFieldInitOnly);
        d.template AddCtor<&CachedInvokableCall::ctor>(kMethodPublic, {"target", "theFunction", "argument"});
        d.template AddMethod<&CachedInvokableCall::Invoke>("Invoke", kMethodPublic | kMethodVirtual, {"args"});
    }
};

// The calls of one event. An invocation walks a snapshot of the persistent calls, then the
// runtime listeners; the snapshot is rebuilt, in place and without allocating, at the first
// invocation after a change, except while another invocation is still walking it (a
// listener that invokes its own event): then the new invocation gets a snapshot of its own
// and the running one finishes with the calls it started with.
struct InvokableCallList : brevix::Object
{
    brevix::List<BaseInvokableCall*>* m_PersistentCalls;
    brevix::List<BaseInvokableCall*>* m_RuntimeCalls;
    brevix::List<BaseInvokableCall*>* m_ExecutingCalls;
    // The snapshot no longer matches the two lists.
    bool m_NeedsUpdate;
    // Invocations of this list that have not returned.
    int32_t m_Invoking;

    void ctor();
    void AddPersistentInvokableCall(BaseInvokableCall* call);
    void AddListener(BaseInvokableCall* call);
    // Every runtime listener whose Find answers true; persistent calls stay.
    void RemoveListener(brevix::Object* targetObj, brevix::MethodInfo* method);
    void ClearPersistent();
    // A call's exception ends the invocation and reaches the caller.
    void Invoke(ObjectArray* parameters);
    bool IsInvoking() const { return m_Invoking > 0; }
    BREVIX_CLASS(InvokableCallList)
};
} // namespace OrmelEngine::Events
