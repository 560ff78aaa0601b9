#pragma once
// EventDelegate: the kit's stored callback, a target behaviour and the name of one of its
// methods (with parameters read from other objects' members at call time), or a raw callable
// made at run time. Binding by name happens once after each change of target or name: the
// method is sought on the target's class, then its bases (an ambiguous name there passes the
// search on); a method that is missing or returns a value is reported once and calls nothing.
// A method without parameters is called through a bound callable; one with parameters through
// the runtime's invocation with a reused argument array, where arguments of the wrong kind are
// reported and the list goes on. Lists are the runtime's generic lists; their executor re-reads
// the list after every call, so a handler may remove itself or clear the list, and one-shot
// entries leave after their call.
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct EventDelegate : brevix::Object
{
    struct Callback : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(Callback)
    };
    using List = brevix::List<EventDelegate*>;

    // One argument of a bound method: `obj` itself, or its public property (else field) of the
    // name `field`, looked up once.
    struct Parameter : brevix::Object
    {
        OrmelEngine::Object* obj;
        brevix::String* field;
        brevix::SystemType* expectedType;
        bool cached;
        // The looked-up members and the class they were found on.
        const brevix::Method* propInfo;
        const brevix::Field* fieldInfo;
        brevix::Class* cachedClass;

        void ctor();
        void ctor_obj_field(OrmelEngine::Object* o, brevix::String* f);
        brevix::Object* get_value();
        brevix::SystemType* get_type();
        BREVIX_CLASS(Parameter)
    };

    OrmelEngine::BrevixBehaviour* mTarget;
    brevix::String* mMethodName;
    brevix::Array<Parameter*>* mParameters;
    bool oneShot;
    Callback* mCachedCallback;
    bool mRawDelegate;
    bool mCached;
    const brevix::Method* mMethod;
    brevix::Array<brevix::Object*>* mArgs;
    // The bound parameterless method's entry point, taken from the callable made at binding,
    // so that a list's calls skip the callable's general path.
    void (*mThunk)(void*);
    const brevix::Method* mThunkMethod;

    static int32_t s_Hash;

    void ctor() {}
    void ctor_call(Callback* call) { Set(call); }
    void ctor_target(OrmelEngine::BrevixBehaviour* target, brevix::String* methodName) { Set(target, methodName); }
    static EventDelegate* Create(Callback* call, bool oneShot);

    OrmelEngine::BrevixBehaviour* get_target() { return mTarget; }
    void set_target(OrmelEngine::BrevixBehaviour* value);
    brevix::String* get_methodName() { return mMethodName; }
    void set_methodName(brevix::String* value);
    brevix::Array<Parameter*>* get_parameters();
    bool get_isValid();
    bool get_isEnabled();

    void Set(Callback* call);
    void Set(OrmelEngine::BrevixBehaviour* target, brevix::String* methodName);
    void Clear();
    bool Execute();

    bool Equals(brevix::Object* obj);
    int32_t GetHashCode() { return s_Hash; }
    brevix::String* ToString();

    static bool IsValid(List* list);
    static void Execute(List* list);
    static EventDelegate* Set(List* list, Callback* callback);
    static void Set(List* list, EventDelegate* del);
    static EventDelegate* Add(List* list, Callback* callback) { return Add(list, callback, false); }
    static EventDelegate* Add(List* list, Callback* callback, bool oneShot);
    static void Add(List* list, EventDelegate* ev) { Add(list, ev, ev->oneShot); }
    static void Add(List* list, EventDelegate* ev, bool oneShot);
    // Appends an entry for the target's method of that name unless the list holds an equal one;
    // the entry for it either way (none for a missing list).
    static EventDelegate* Add(List* list, OrmelEngine::BrevixBehaviour* target, brevix::String* methodName);
    static bool Remove(List* list, Callback* callback);
    static bool Remove(List* list, EventDelegate* ev);
    // A new empty list, as a control's list field starts.
    static List* NewList() { return List::Create(); }
    BREVIX_CLASS(EventDelegate)

private:
    static brevix::String* GetMethodName(Callback* callback);
    static bool IsValid(Callback* callback);
    void Cache();
    void ClearBinding();
};
} // namespace Game
