#include "Runtime/Core/GameCode/CallDelayed.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameObjectHooks.h"

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Time(0.0), m_Frame(0), m_NextSequence(0)
{
    SetManagerInContext(kDelayedCallManagerSlot, this);
}

DelayedCallManager::~DelayedCallManager()
{
    while (!m_Calls.empty())
    {
        Call call = m_Calls.front();
        m_Calls.pop_front();
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
    if (GetManagerFromContext(kDelayedCallManagerSlot) == this)
        SetManagerInContext(kDelayedCallManagerSlot, nullptr);
}

void DelayedCallManager::Insert(const Call& call)
{
    std::list<Call>::iterator position = m_Calls.begin();
    while (position != m_Calls.end() && position->time <= call.time)
        ++position;
    m_Calls.insert(position, call);
}

void DelayedCallManager::CallDelayed(DelayedCallFunction callback, InstanceID object, void* userData,
                                     CleanupDelayedCallFunction cleanup, int modeBits, float delay, float repeatRate)
{
    Call call;
    // A delay of 0 is due before anything scheduled for "now".
    call.time = m_Time + (delay == 0.0f ? -1.0 : (double)delay);
    call.repeatRate = repeatRate;
    call.modeBits = modeBits;
    call.frame = m_Frame;
    call.sequence = m_NextSequence++;
    call.object = object;
    call.callback = callback;
    call.userData = userData;
    call.cleanup = cleanup;
    Insert(call);
}

void DelayedCallManager::CancelCallDelayed(InstanceID object, DelayedCallFunction callback,
                                           ShouldCancelDelayedCall shouldCancel, void* cancelUserData)
{
    for (std::list<Call>::iterator i = m_Calls.begin(); i != m_Calls.end();)
    {
        if (i->object == object && i->callback == callback &&
            (shouldCancel == nullptr || shouldCancel(i->userData, cancelUserData)))
        {
            Call call = *i;
            i = m_Calls.erase(i);
            if (call.cleanup != nullptr)
                call.cleanup(call.userData);
        }
        else
            ++i;
    }
}

bool DelayedCallManager::HasDelayedCall(InstanceID object, DelayedCallFunction callback,
                                        ShouldCancelDelayedCall shouldCancel, void* cancelUserData) const
{
    for (const Call& call : m_Calls)
        if (call.object == object && call.callback == callback &&
            (shouldCancel == nullptr || shouldCancel(call.userData, cancelUserData)))
            return true;
    return false;
}

void DelayedCallManager::SetCurrentTime(double time, int frame)
{
    m_Time = time;
    m_Frame = frame;
}

void DelayedCallManager::Update(int passModeBits)
{
    const uint64_t passStart = m_NextSequence;
    // Calls may schedule and cancel others, so the walk starts over after every call.
    for (;;)
    {
        std::list<Call>::iterator due = m_Calls.begin();
        for (; due != m_Calls.end() && due->time <= m_Time; ++due)
        {
            if ((due->modeBits & passModeBits) == 0 || due->sequence >= passStart)
                continue;
            if ((due->modeBits & kWaitForNextFrame) != 0 && due->frame == m_Frame)
                continue;
            break;
        }
        if (due == m_Calls.end() || due->time > m_Time)
            return;

        Call call = *due;
        m_Calls.erase(due);
        Object* object = PPtrToObject(call.object);
        if (object == nullptr)
        {
            if (call.cleanup != nullptr)
                call.cleanup(call.userData);
            continue;
        }
        if (call.repeatRate != 0.0f)
        {
            Call again = call;
            again.time = call.time + call.repeatRate;
            // Counts as scheduled during this pass, so it does not run again in it.
            again.sequence = m_NextSequence++;
            Insert(again);
        }
        call.callback(object, call.userData);
        if (call.repeatRate == 0.0f && call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return static_cast<DelayedCallManager*>(GetManagerFromContext(kDelayedCallManagerSlot));
}

namespace
{
void DestroyDelayedCallback(Object* object, void*)
{
    DestroyObjectHighLevel(object);
}
}

void DestroyObjectDelayed(Object* object, float delay)
{
    if (object == nullptr)
        return;
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
    {
        DestroyObjectHighLevel(object);
        return;
    }
    manager->CallDelayed(DestroyDelayedCallback, object->GetInstanceID(), nullptr, nullptr,
                         DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate, delay, 0.0f);
}

ORMEL_IMPLEMENT_CLASS(DelayedCallManager, nullptr, nullptr, nullptr);
