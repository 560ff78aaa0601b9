#include "Runtime/Brevix/Coroutine.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/Allocator/AllocatorPoisoning.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/Jobs/AsyncOperation.h"
#include "Runtime/WebRequest/WWW.h"

namespace
{
// Null, and values of classes the engine does not know, resume after Update of the next
// frame.
const int kNextFrameModes = DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame;

void LogWithObject(const char* text, uint32_t mode, InstanceID instanceID)
{
    ReportLogMessage(text, 0, "", __LINE__, mode, instanceID, 0);
}

InstanceID BehaviourID(const Coroutine* coroutine)
{
    return coroutine->behaviour != nullptr ? coroutine->behaviour->GetInstanceID() : 0;
}

const CommonScriptingClasses* Common()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

bool IsOfClass(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return base != nullptr && ScriptClassIsSubclassOf(klass, base);
}

// A field of the yielded object by name, as the script API lays it out.
template <class T>
T ReadField(ScriptingObject* object, const char* name)
{
    T value{};
    for (ScriptingClassPtr klass = ScriptObjectClass(object); klass != nullptr; klass = ScriptClassParent(klass))
        if (ScriptingFieldPtr field = ScriptClassFieldByName(klass, name))
        {
            std::memcpy(&value, reinterpret_cast<char*>(object) + ScriptFieldOffset(field), sizeof(T));
            break;
        }
    return value;
}

// One more reference, held by the delayed call until it has run or is dropped.
void ScheduleStep(Coroutine* coroutine, int modeBits, float delay)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr)
        return;
    ++coroutine->refCount;
    calls->CallDelayed(Coroutine::ContinueCoroutine, BehaviourID(coroutine), coroutine, Coroutine::Release, modeBits,
                       delay, 0.0f);
}

// Records of ended coroutines, kept for the next starts (the main thread's, as every step is):
// a behaviour that starts one coroutine after another, a launcher's wait say, takes no memory
// for them. A kept record is poisoned for AddressSanitizer until it is taken again, so that a
// stale pointer to an ended coroutine is still caught.
constexpr int kKeptRecords = 32;
Coroutine* s_KeptRecords[kKeptRecords];
int s_KeptRecordCount = 0;

Coroutine* NewRecord()
{
    if (s_KeptRecordCount == 0)
        return new Coroutine();
    Coroutine* memory = s_KeptRecords[--s_KeptRecordCount];
    UnpoisonMemory(memory, sizeof(Coroutine));
    return new (memory) Coroutine();
}

void FreeRecord(Coroutine* coroutine)
{
    if (s_KeptRecordCount == kKeptRecords)
    {
        delete coroutine;
        return;
    }
    coroutine->~Coroutine();
    PoisonMemory(coroutine, sizeof(Coroutine));
    s_KeptRecords[s_KeptRecordCount++] = coroutine;
}

void FreeIfUnused(Coroutine* coroutine)
{
    // A record still listed is still reachable from its behaviour: whoever unlinks it frees it.
    if (coroutine->finished != 0 && coroutine->refCount <= 0 && coroutine->referencedFromScript == 0 &&
        !coroutine->IsInList())
        FreeRecord(coroutine);
}

enum YieldOutcome
{
    kYieldPending,
    // The awaited coroutine has already finished: the next step runs now.
    kYieldContinueNow
};

YieldOutcome ProcessYield(Coroutine* coroutine, ScriptingObject* value)
{
    const CommonScriptingClasses* common = Common();
    ScriptingClassPtr klass = ScriptObjectClass(value);
    if (common == nullptr)
    {
        ScheduleStep(coroutine, kNextFrameModes, 0.0f);
        return kYieldPending;
    }
    if (IsOfClass(klass, common->waitForSeconds))
    {
        float seconds = ReadField<float>(value, "m_Seconds");
        // Not a number has no place among due times: it would break their order.
        if (std::isnan(seconds))
            seconds = 0.0f;
        ScheduleStep(coroutine, kNextFrameModes, seconds);
        return kYieldPending;
    }
    if (IsOfClass(klass, common->waitForFixedUpdate))
    {
        ScheduleStep(coroutine, DelayedCallManager::kRunFixedFrameRate, 0.0f);
        return kYieldPending;
    }
    if (IsOfClass(klass, common->waitForEndOfFrame))
    {
        ScheduleStep(coroutine, DelayedCallManager::kEndOfFrame, -1.0f);
        return kYieldPending;
    }
    if (IsOfClass(klass, common->coroutine))
    {
        Coroutine* awaited = ReadField<Coroutine*>(value, "m_Ptr");
        if (awaited != nullptr)
        {
            if (awaited->finished != 0)
                return kYieldContinueNow;
            if (awaited->waiter != nullptr)
            {
                LogWithObject("Another coroutine is already waiting for this coroutine!\nCurrently only one "
                              "coroutine can wait for another coroutine!",
                              kLogModeInfo, BehaviourID(coroutine));
                return kYieldPending;
            }
            ++coroutine->refCount;
            awaited->waiter = coroutine;
            coroutine->waitingFor = awaited;
            return kYieldPending;
        }
    }
    if (IsOfClass(klass, common->www))
    {
        // The request's wait holds the reference until it has resumed the coroutine or is
        // dropped; a disposed request schedules nothing, and the coroutine ends.
        WWW* request = ReadField<WWW*>(value, "m_Ptr");
        if (request == nullptr)
            return kYieldPending;
        ++coroutine->refCount;
        CallWhenDownloadDone(request, Coroutine::ContinueCoroutine, coroutine->behaviour, coroutine,
                             Coroutine::Release);
        return kYieldPending;
    }
    AsyncOperation* operation =
        IsOfClass(klass, common->asyncOperation) ? ReadField<AsyncOperation*>(value, "m_Ptr") : nullptr;
    if (operation == nullptr || operation->IsDone())
    {
        ScheduleStep(coroutine, kNextFrameModes, 0.0f);
        return kYieldPending;
    }
    if (AsyncOperationHasCompletion(operation))
    {
        ErrorString("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                    "operation can only be yielded once.");
        ScheduleStep(coroutine, kNextFrameModes, 0.0f);
        return kYieldPending;
    }
    // The operation's completion holds a reference until it has run or the coroutine stops.
    ++coroutine->refCount;
    AsyncOperationSetCompletion(operation, Coroutine::ContinueCoroutine, coroutine->behaviour, coroutine,
                                Coroutine::Release);
    coroutine->asyncOperation = operation;
    AsyncOperationRetain(operation);
    return kYieldPending;
}

// "get_Current" on the enumerator, exceptions logged for the behaviour.
ScriptingObject* CallEnumerator(Coroutine* coroutine, ScriptingMethodPtr method, bool& threw)
{
    ScriptingInvocationNoArgs invocation{ScriptingMethod(method)};
    invocation.target = coroutine->enumerator;
    invocation.objectInstanceIDContextForException = BehaviourID(coroutine);
    ScriptingObject* result = invocation.Call();
    threw = invocation.lastException != nullptr;
    return result;
}

// "MoveNext", the same way; its answer is read without a boxed bool, so that a step makes no
// garbage.
bool MoveEnumerator(Coroutine* coroutine, bool& threw)
{
    ScriptingInvocationNoArgs invocation{ScriptingMethod(coroutine->moveNext)};
    invocation.target = coroutine->enumerator;
    invocation.objectInstanceIDContextForException = BehaviourID(coroutine);
    const bool moved = invocation.CallWithoutArgumentsReturningBool();
    threw = invocation.lastException != nullptr;
    return moved;
}
}

// ---- The list ----------------------------------------------------------------------------------------

void CoroutineList::PushBack(Coroutine* coroutine)
{
    coroutine->list = this;
    coroutine->previous = last;
    coroutine->next = nullptr;
    if (last != nullptr)
        last->next = coroutine;
    else
        first = coroutine;
    last = coroutine;
}

void CoroutineList::Remove(Coroutine* coroutine)
{
    if (coroutine->list != this)
        return;
    if (coroutine->previous != nullptr)
        coroutine->previous->next = coroutine->next;
    else
        first = coroutine->next;
    if (coroutine->next != nullptr)
        coroutine->next->previous = coroutine->previous;
    else
        last = coroutine->previous;
    coroutine->previous = coroutine->next = nullptr;
    coroutine->list = nullptr;
}

// ---- Steps -------------------------------------------------------------------------------------------

void Coroutine::Run(Coroutine* coroutine)
{
    // A yielded coroutine that has already finished continues in the same step; a loop, not
    // a recursion, so a script that keeps yielding one cannot exhaust the stack.
    for (;;)
    {
        // An operation the coroutine waited for has completed once it runs again: its reference
        // goes now, before the coroutine may wait for another.
        if (AsyncOperation* waited = coroutine->asyncOperation)
        {
            coroutine->asyncOperation = nullptr;
            AsyncOperationRelease(waited);
        }
        ++coroutine->refCount;
        bool threw = false;
        const bool more = MoveEnumerator(coroutine, threw) && !threw;
        const int32_t count = coroutine->refCount;
        Release(coroutine);
        // Only this step's reference was left: the coroutine was stopped while it ran.
        if (count == 1 || threw)
            return;

        if (!more)
        {
            if (Coroutine* waiter = coroutine->waiter)
            {
                waiter->waitingFor = nullptr;
                coroutine->waiter = nullptr;
                if (waiter->behaviour != nullptr)
                    Run(waiter);
                Release(waiter);
            }
            return;
        }
        if (coroutine->behaviour == nullptr)
            return;

        ScriptingObject* value = CallEnumerator(coroutine, coroutine->current, threw);
        if (threw)
            return;
        if (value == nullptr)
        {
            ScheduleStep(coroutine, kNextFrameModes, 0.0f);
            return;
        }
        if (ProcessYield(coroutine, value) != kYieldContinueNow)
            return;
        if (coroutine->behaviour == nullptr)
        {
            ReportLogMessage("Coroutine continue failure", 0, "", __LINE__, kLogModeError, 0, 0);
            return;
        }
    }
}

void Coroutine::ContinueCoroutine(Object* object, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (coroutine->behaviour != nullptr && object == coroutine->behaviour)
        Run(coroutine);
    else
        ReportLogMessage("Coroutine continue failure", 0, "", __LINE__, kLogModeError, 0, 0);
}

void Coroutine::Release(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    // Two coroutines that wait for each other (or one for itself) release each other when
    // they end: a record already at zero is not released again.
    if (coroutine->finished != 0)
        return;
    if (--coroutine->refCount > 0)
        return;
    coroutine->finished = 1;
    if (Coroutine* waiter = coroutine->waiter)
    {
        coroutine->waiter = nullptr;
        if (waiter->waitingFor == coroutine)
            waiter->waitingFor = nullptr;
        if (waiter != coroutine)
            Release(waiter);
    }
    if (Coroutine* awaited = coroutine->waitingFor)
    {
        coroutine->waitingFor = nullptr;
        if (awaited->waiter == coroutine)
            awaited->waiter = nullptr;
    }
    if (coroutine->list != nullptr)
        coroutine->list->Remove(coroutine);
    if (AsyncOperation* operation = coroutine->asyncOperation)
    {
        coroutine->asyncOperation = nullptr;
        AsyncOperationSetCompletion(operation, nullptr, nullptr, nullptr, nullptr);
        AsyncOperationRelease(operation);
    }
    if (coroutine->enumeratorHandle != 0)
    {
        ScriptGCHandleFree(coroutine->enumeratorHandle);
        coroutine->enumeratorHandle = 0;
        coroutine->enumerator = nullptr;
    }
    FreeIfUnused(coroutine);
}

namespace
{
// The records script handles hold, so that those whose handles the collector never finalized
// are let go of when the engine ends.
Coroutine* s_FirstHeldByScript = nullptr;

void HoldForScript(Coroutine* coroutine, char* slot)
{
    coroutine->referencedFromScript = 1;
    coroutine->scriptSlot = slot;
    coroutine->previousHeld = nullptr;
    coroutine->nextHeld = s_FirstHeldByScript;
    if (s_FirstHeldByScript != nullptr)
        s_FirstHeldByScript->previousHeld = coroutine;
    s_FirstHeldByScript = coroutine;
}

void UnholdForScript(Coroutine* coroutine)
{
    if (coroutine->previousHeld != nullptr)
        coroutine->previousHeld->nextHeld = coroutine->nextHeld;
    else if (s_FirstHeldByScript == coroutine)
        s_FirstHeldByScript = coroutine->nextHeld;
    if (coroutine->nextHeld != nullptr)
        coroutine->nextHeld->previousHeld = coroutine->previousHeld;
    coroutine->previousHeld = coroutine->nextHeld = nullptr;
    coroutine->scriptSlot = nullptr;
    coroutine->referencedFromScript = 0;
}
} // namespace

void Coroutine::ReleaseFromScript(Coroutine* coroutine)
{
    if (coroutine == nullptr || coroutine->referencedFromScript == 0)
        return;
    UnholdForScript(coroutine);
    if (coroutine->refCount > 0)
        return;
    if (coroutine->IsInList())
    {
        // Freeing it would leave its behaviour's list pointing at freed memory; the stop that
        // unlinks it frees it.
        ErrorString("coroutine->IsInList()");
        return;
    }
    FreeIfUnused(coroutine);
}

void Coroutine::CleanupCoroutine(Coroutine* coroutine)
{
    if (coroutine->list != nullptr)
        coroutine->list->Remove(coroutine);
    coroutine->behaviour = nullptr;
    if (Coroutine* awaited = coroutine->waitingFor)
    {
        if (awaited->waiter == coroutine)
            awaited->waiter = nullptr;
        coroutine->waitingFor = nullptr;
        Release(coroutine);
    }
    else if (coroutine->asyncOperation != nullptr)
        Release(coroutine);
    else
        FreeIfUnused(coroutine);
}

Coroutine* CoroutineFromScript(ScriptingObject* handle)
{
    return handle != nullptr ? ReadField<Coroutine*>(handle, "m_Ptr") : nullptr;
}

namespace
{
// Where the handle keeps its record; null when the object has no "m_Ptr".
char* CoroutineSlotOfScript(ScriptingObject* handle)
{
    ScriptingFieldPtr field = nullptr;
    for (ScriptingClassPtr klass = ScriptObjectClass(handle); klass != nullptr && field == nullptr;
         klass = ScriptClassParent(klass))
        field = ScriptClassFieldByName(klass, "m_Ptr");
    return field != nullptr ? reinterpret_cast<char*>(handle) + ScriptFieldOffset(field) : nullptr;
}
} // namespace

bool SetCoroutineOfScript(ScriptingObject* handle, Coroutine* coroutine)
{
    char* slot = CoroutineSlotOfScript(handle);
    if (slot == nullptr)
        return false;
    std::memcpy(slot, &coroutine, sizeof(coroutine));
    return true;
}

// ---- A behaviour's coroutines -----------------------------------------------------------------------

namespace
{
// The enumerator class's implementation of the interface method; null when it has none.
ScriptingMethodPtr EnumeratorImplementation(ScriptingObject* enumerator, ScriptingMethodPtr interfaceMethod)
{
    if (interfaceMethod == nullptr ||
        !ScriptClassIsSubclassOf(ScriptObjectClass(enumerator), ScriptMethodClass(interfaceMethod)))
        return nullptr;
    ScriptingMethodPtr implementation = ScriptObjectVirtualMethod(enumerator, interfaceMethod);
    return implementation != interfaceMethod ? implementation : nullptr;
}

bool IsContinuationOf(void* callUserData, void* coroutine)
{
    return callUserData == coroutine;
}

bool IsContinuationOfMethodNamed(void* callUserData, void* name)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(callUserData);
    return coroutine->method != nullptr && std::strcmp(ScriptMethodName(coroutine->method), (const char*)name) == 0;
}

bool IsContinuationOfEnumerator(void* callUserData, void* enumerator)
{
    return static_cast<const Coroutine*>(callUserData)->enumerator == enumerator;
}

void CancelContinuations(InstanceID behaviour, ShouldCancelDelayedCall shouldCancel, void* cancelUserData)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(behaviour, Coroutine::ContinueCoroutine, shouldCancel, cancelUserData);
}
}

Coroutine* BrevixBehaviour::CreateCoroutine(ScriptingObject* enumerator, ScriptingMethodPtr method)
{
    const CommonScriptingClasses* common = Common();
    ScriptingMethodPtr moveNext =
        common != nullptr && enumerator != nullptr ? EnumeratorImplementation(enumerator, common->enumeratorMoveNext)
                                                   : nullptr;
    ScriptingMethodPtr current =
        common != nullptr && enumerator != nullptr ? EnumeratorImplementation(enumerator, common->enumeratorCurrent)
                                                   : nullptr;
    if (moveNext == nullptr || current == nullptr)
    {
        std::string text = method != nullptr
                               ? FormatString("Coroutine '%s' couldn't be started!", ScriptMethodName(method))
                               : std::string("Coroutine couldn't be started!");
        LogWithObject(text.c_str(), kLogModeInfo, GetInstanceID());
        return nullptr;
    }
    Coroutine* coroutine = NewRecord();
    coroutine->enumerator = enumerator;
    coroutine->enumeratorHandle = ScriptGCHandleNew(enumerator);
    coroutine->method = method;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->behaviour = this;
    m_Coroutines.PushBack(coroutine);

    Coroutine::Run(coroutine);
    // Only the creator's reference left: the coroutine ended or left nothing pending.
    const int32_t count = coroutine->refCount;
    Coroutine::Release(coroutine);
    return count < 2 ? nullptr : coroutine;
}

Coroutine* BrevixBehaviour::StartCoroutineFromResult(ScriptingMethodPtr method, ScriptingObject* result)
{
    const CommonScriptingClasses* common = Common();
    ScriptingTypePtr returnType = method != nullptr ? ScriptMethodReturnType(method) : nullptr;
    if (common == nullptr || returnType == nullptr || common->iEnumerator == nullptr ||
        ScriptClassFromType(returnType) != common->iEnumerator)
        return nullptr;
    return CreateCoroutine(result, method);
}

Coroutine* BrevixBehaviour::StartCoroutineByName(const char* name, ScriptingObject* argument)
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
    {
        LogWithObject(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!",
                                   name, GetName())
                          .c_str(),
                      kLogModeError, GetInstanceID());
        return nullptr;
    }
    ScriptingMethod method = FindMethod(name);
    if (method.IsNull())
    {
        LogWithObject(FormatString("Coroutine '%s' couldn't be started!", name).c_str(), kLogModeError, GetInstanceID());
        return nullptr;
    }
    return CallMethodOrCoroutine(method, argument);
}

ScriptingObject* BrevixBehaviour::StartCoroutineFromEnumerator(ScriptingObject* enumerator)
{
    return WrapCoroutine(StartCoroutineFromEnumeratorWithoutHandle(enumerator));
}

Coroutine* BrevixBehaviour::StartCoroutineFromEnumeratorWithoutHandle(ScriptingObject* enumerator)
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
    {
        LogWithObject(
            FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName())
                .c_str(),
            kLogModeError, GetInstanceID());
        return nullptr;
    }
    return CreateCoroutine(enumerator, nullptr);
}

ScriptingObject* BrevixBehaviour::WrapCoroutine(Coroutine* coroutine)
{
    const CommonScriptingClasses* common = Common();
    if (coroutine == nullptr || common == nullptr || common->coroutine == nullptr)
        return nullptr;
    ScriptingObject* handle = ScriptNewObject(common->coroutine);
    char* slot = CoroutineSlotOfScript(handle);
    if (slot == nullptr)
        return nullptr;
    std::memcpy(slot, &coroutine, sizeof(coroutine));
    HoldForScript(coroutine, slot);
    return handle;
}

void ReleaseCoroutinesHeldByScript()
{
    while (Coroutine* coroutine = s_FirstHeldByScript)
    {
        // The handle is alive: a finalized one would have let go of its record already.
        Coroutine* none = nullptr;
        std::memcpy(coroutine->scriptSlot, &none, sizeof(none));
        UnholdForScript(coroutine);
        if (coroutine->refCount <= 0 && !coroutine->IsInList())
        {
            coroutine->finished = 1;
            FreeIfUnused(coroutine);
        }
    }
}

void BrevixBehaviour::StopCoroutineByName(const char* name)
{
    CancelContinuations(GetInstanceID(), IsContinuationOfMethodNamed, const_cast<char*>(name));
    for (Coroutine* coroutine = m_Coroutines.first; coroutine != nullptr; coroutine = coroutine->next)
        if (coroutine->method != nullptr && std::strcmp(ScriptMethodName(coroutine->method), name) == 0)
        {
            Coroutine::CleanupCoroutine(coroutine);
            return;
        }
}

void BrevixBehaviour::StopCoroutineByEnumerator(ScriptingObject* enumerator)
{
    if (enumerator == nullptr)
        return;
    CancelContinuations(GetInstanceID(), IsContinuationOfEnumerator, enumerator);
    for (Coroutine* coroutine = m_Coroutines.first; coroutine != nullptr; coroutine = coroutine->next)
        if (coroutine->enumerator == enumerator)
        {
            Coroutine::CleanupCoroutine(coroutine);
            return;
        }
}

void BrevixBehaviour::StopCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    CancelContinuations(GetInstanceID(), IsContinuationOf, coroutine);
    Coroutine::CleanupCoroutine(coroutine);
}

void BrevixBehaviour::StopAllCoroutines()
{
    if (m_Coroutines.IsEmpty())
        return;
    // Steps waiting in the frame's passes, and waits on web requests.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayedEither(GetInstanceID(), Coroutine::ContinueCoroutine, WWWDelayedCallCheck);
    while (!m_Coroutines.IsEmpty())
        Coroutine::CleanupCoroutine(m_Coroutines.first);
}
