#pragma once
// The native record of a running script coroutine. A coroutine is a script enumerator that
// the engine steps: each step calls "MoveNext", and the value the step yields ("Current")
// decides when the next step runs: a delayed call in one of the frame's passes, the end of a
// web request, the completion of an asynchronous operation, or the end of another coroutine.
// Every pending continuation names the behaviour that owns the coroutine, so destroying the
// behaviour drops its continuations.
//
// The record is reference counted: the creator while it runs the first step, each pending
// continuation, the waiter link of a coroutine it waits for, and a running step. The count
// is plain: it only ever changes on the main thread. The script handle
// (OrmelEngine.Coroutine) releases its hold from its finalizer, which the script runtime
// runs on the main thread between frames, never on a thread of its own.

#include <cstdint>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Core/BaseClasses/Object.h"

class AsyncOperation;
class BrevixBehaviour;
struct Coroutine;

// A behaviour's coroutines in start order.
struct CoroutineList
{
    Coroutine* first = nullptr;
    Coroutine* last = nullptr;

    bool IsEmpty() const { return first == nullptr; }
    void PushBack(Coroutine* coroutine);
    void Remove(Coroutine* coroutine);
};

struct Coroutine
{
    Coroutine* previous = nullptr;
    Coroutine* next = nullptr;
    // The list the record is in; null when not listed.
    CoroutineList* list = nullptr;
    // Kept alive by the strong handle while the record is not finished.
    ScriptingObject* enumerator = nullptr;
    uint32_t enumeratorHandle = 0;
    // The method whose result the enumerator is; null when started from an enumerator.
    ScriptingMethodPtr method = nullptr;
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    // Null once the coroutine is stopped.
    BrevixBehaviour* behaviour = nullptr;
    int32_t refCount = 1;
    // An OrmelEngine.Coroutine holds the record in its "m_Ptr".
    int32_t referencedFromScript = 0;
    uint8_t finished = 0;
    // The one coroutine waiting for this one to end, and the one this one waits for.
    Coroutine* waiter = nullptr;
    Coroutine* waitingFor = nullptr;
    // The operation whose completion this coroutine waits for; one reference held.
    AsyncOperation* asyncOperation = nullptr;
    // Where the handle that holds the record keeps it ("m_Ptr"), and the record's links among
    // the records handles hold.
    char* scriptSlot = nullptr;
    Coroutine* previousHeld = nullptr;
    Coroutine* nextHeld = nullptr;

    bool IsInList() const { return list != nullptr; }

    // One step: "MoveNext", then what "Current" asks for.
    static void Run(Coroutine* coroutine);
    // The callback of every continuation: runs the next step when the object is still the
    // coroutine's behaviour; otherwise logs "Coroutine continue failure".
    static void ContinueCoroutine(Object* object, void* coroutine);
    // The clean-up of every continuation: drops one reference; at none the record's links
    // are cut, and it is freed unless a script handle or a list still holds it.
    static void Release(void* coroutine);
    // The script handle's finalizer.
    static void ReleaseFromScript(Coroutine* coroutine);
    // Stopping: unlinks the record from its behaviour, clears the behaviour and drops what
    // a waiter link or an operation's completion held. The caller has already cancelled
    // the delayed calls.
    static void CleanupCoroutine(Coroutine* coroutine);
};

// The record an OrmelEngine.Coroutine holds in its "m_Ptr"; null for null.
Coroutine* CoroutineFromScript(ScriptingObject* handle);
// Stores the record in the handle's "m_Ptr"; false when the object has no such field.
bool SetCoroutineOfScript(ScriptingObject* handle, Coroutine* coroutine);
// At the engine's end: the records that handles still hold (the collector had not finalized
// them) are let go of, each handle's "m_Ptr" cleared, and those nothing else holds are freed.
void ReleaseCoroutinesHeldByScript();
