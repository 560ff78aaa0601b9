#pragma once
// EventDelegate: one entry of a control's listener list, naming a target and a method called
// with no arguments. This is the least form the kit's input and controls grow from: an entry
// made from a callable keeps the callable and the target and method name it names; lists are
// the script runtime's generic lists, run in order, one-shot entries dropped after their call.
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"

namespace Game
{
struct EventDelegate : brevix::Object
{
    struct Callback : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(Callback)
    };
    using List = brevix::List<EventDelegate*>;

    brevix::Object* mTarget;
    brevix::String* mMethodName;
    bool oneShot;
    Callback* mCachedCallback;

    void ctor() {}
    static EventDelegate* Create(Callback* call, bool oneShot);
    void Set(Callback* call);
    // The callable answers for the same target and method.
    bool Matches(Callback* call);
    // A target that exists (an engine object that was not destroyed) with a callable or a method
    // of the stored name.
    bool get_isValid();
    // Calls the entry; false when it could not be called.
    bool Execute();

    // Appends a persistent entry for the callback unless the list holds one for it already; the
    // entry for it either way (none for a missing list or callback).
    static EventDelegate* Add(List* list, Callback* callback) { return Add(list, callback, false); }
    static EventDelegate* Add(List* list, Callback* callback, bool oneShot);
    // Appends an entry for the target's method of that name unless the list holds one for it.
    static EventDelegate* Add(List* list, brevix::Object* target, brevix::String* methodName);
    static bool IsValid(List* list);
    // Every entry in order; one-shot entries leave the list after their call.
    static void Execute(List* list);
    // A new empty list, as a control's list field starts.
    static List* NewList() { return List::Create(); }
    BREVIX_CLASS(EventDelegate)
};
} // namespace Game
