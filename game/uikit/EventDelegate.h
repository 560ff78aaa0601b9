#pragma once
// EventDelegate: one entry of a control's listener list, naming a target behaviour and a method
// without parameters (or holding a callback made in code), called by name when the list runs.
// A list is a plain List`1 of entries so that scenes can store it. Entries marked one-shot leave
// the list after their call; an entry whose target was destroyed is passed over.
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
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

    OrmelEngine::BrevixBehaviour* mTarget;
    brevix::String* mMethodName;
    bool oneShot;
    // The delegate made from the target and name on first call, or the one given in code.
    Callback* mCachedCallback;

    static EventDelegate* Create(Callback* callback, bool oneShot);
    static EventDelegate* Create(OrmelEngine::BrevixBehaviour* target, brevix::String* methodName);

    OrmelEngine::BrevixBehaviour* get_target() { return mTarget; }
    brevix::String* get_methodName() { return mMethodName; }
    // A callback whose target still exists, or a target that exists with a method name.
    bool get_isValid();
    // Calls the entry; false when it could not be called.
    bool Execute();

    // Appends a persistent entry for the callback unless the list holds one for it already.
    static void Add(List* list, Callback* callback) { Add(list, callback, false); }
    static void Add(List* list, Callback* callback, bool oneShot);
    // Appends an entry for the target's method of that name unless the list holds one.
    static void Add(List* list, OrmelEngine::BrevixBehaviour* target, brevix::String* methodName);
    // Whether any entry of the list can be called.
    static bool IsValid(List* list);
    // Calls every entry in order; a one-shot entry is removed after its call. An entry that a
    // listener removes or adds while the list runs is seen as the list stands then.
    static void Execute(List* list);
    // A new empty list, as a control's field starts.
    static List* NewList() { return List::Create(); }

    BREVIX_CLASS(EventDelegate)

private:
    bool Matches(Callback* callback);
};
} // namespace Game
