#pragma once
// Calls a callback once after a delay on the real-time clock, so that it works while the game's
// time scale is 0 and needs no method name. Items queued during an update wait for the next
// one, even with a delay of 0. A callback that fails is logged with its exception; the item
// counts as called and the rest of that update's items still run.
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
using Invokable = brevix::Action;

struct InvokableItem
{
    Invokable* func;
    // Seconds on the real-time clock since the application started.
    float executeAtTime;
    BREVIX_VALUETYPE(InvokableItem)
};

struct Invoker : OrmelEngine::BrevixBehaviour
{
    float fRealTimeLastFrame;
    float fRealDeltaTime;
    brevix::List<InvokableItem>* invokeList;
    brevix::List<InvokableItem>* invokeListPendingAddition;
    brevix::List<InvokableItem>* invokeListExecuted;
    static Invoker* _instance;

    void ctor();
    // The current one, made on an object of its own, "_QuorbaneInvoker", when there is none or
    // its object is gone; not kept across scene loads.
    static Invoker* get_Instance();
    static void InvokeDelayed(Invokable* func, float delaySeconds);
    float RealDeltaTime() { return fRealDeltaTime; }
    void Update();
    BREVIX_CLASS(Invoker)
};
} // namespace Game
