#include "Runtime/Scene/CallDelayed.h"

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Next(m_Calls.end()), m_PassStamp(0), m_Time(0.0), m_Frame(0)
{
    SetManagerInContext(kDelayedCallManagerSlot, this);
}

DelayedCallManager::~DelayedCallManager()
{
    for (const DelayedCall& call : m_Calls)
        if (call.cleanup != nullptr && call.userData != nullptr)
            call.cleanup(call.userData);
    m_Calls.clear();
    if (GetManagerFromContext(kDelayedCallManagerSlot) == this)
        SetManagerInContext(kDelayedCallManagerSlot, nullptr);
}

// Delayed calls are due in game time and count frames by the time manager, when there is one.
double DelayedCallManager::CurrentTime() const
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : m_Time;
}

int DelayedCallManager::CurrentFrame() const
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : m_Frame;
}

DelayedCallManager::Container::iterator DelayedCallManager::Remove(Container::iterator record)
{
    if (m_Next == record)
        ++m_Next;
    Container::iterator next = std::next(record);
    Container::node_type node = m_Calls.extract(record);
    if (m_SpareNodes.size() < kSpareNodes)
    {
        if (m_SpareNodes.capacity() == 0)
            m_SpareNodes.reserve(kSpareNodes);
        m_SpareNodes.push_back(std::move(node));
    }
    return next;
}

void DelayedCallManager::CallDelayed(DelayedCallFunction callback, InstanceID object, void* userData,
                                     CleanupDelayedCallFunction cleanup, int modeBits, float delay, float repeatRate)
{
    // A due time that is not a number compares with nothing and would break the order of
    // the whole queue: such a delay counts as none, and such a rate repeats nothing.
    if (std::isnan(delay))
        delay = 0.0f;
    if (std::isnan(repeatRate))
        repeatRate = 0.0f;
    DelayedCall call;
    call.time = (float)(CurrentTime() + (delay == 0.0f ? -1.0f : delay));
    call.frame = (modeBits & kWaitForNextFrame) != 0 ? CurrentFrame() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.object = object;
    call.modeBits = modeBits;
    call.stamp = m_PassStamp;
    if (m_SpareNodes.empty())
    {
        m_Calls.insert(call);
        return;
    }
    Container::node_type node = std::move(m_SpareNodes.back());
    m_SpareNodes.pop_back();
    node.value() = call;
    m_Calls.insert(std::move(node));
}

template <class Matches>
void DelayedCallManager::CancelWhere(Matches matches)
{
    for (Container::iterator i = m_Calls.begin(); i != m_Calls.end();)
    {
        if (matches(*i))
        {
            DelayedCall call = *i;
            i = Remove(i);
            if (call.cleanup != nullptr && call.userData != nullptr)
                call.cleanup(call.userData);
        }
        else
            ++i;
    }
}

void DelayedCallManager::CancelCallDelayed(InstanceID object, DelayedCallFunction callback,
                                           ShouldCancelDelayedCall shouldCancel, void* cancelUserData)
{
    CancelWhere([&](const DelayedCall& call) {
        return call.object == object && call.callback == callback &&
               (shouldCancel == nullptr || shouldCancel(call.userData, cancelUserData));
    });
}

void DelayedCallManager::CancelCallDelayedEither(InstanceID object, DelayedCallFunction callback,
                                                 DelayedCallFunction otherCallback)
{
    CancelWhere([&](const DelayedCall& call) {
        return call.object == object && (call.callback == callback || call.callback == otherCallback);
    });
}

bool DelayedCallManager::HasDelayedCall(InstanceID object, DelayedCallFunction callback,
                                        ShouldCancelDelayedCall shouldCancel, void* cancelUserData) const
{
    for (const DelayedCall& call : m_Calls)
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
    // Most passes of most frames find nothing scheduled.
    if (m_Calls.empty())
        return;
    const float now = (float)CurrentTime();
    const int frame = CurrentFrame();
    ++m_PassStamp;
    // Callbacks schedule and cancel calls; m_Next is where the pass goes on, and removals
    // move it past the record they take.
    Container::iterator record = m_Calls.begin();
    while (record != m_Calls.end() && !(record->time > now))
    {
        m_Next = std::next(record);
        if ((record->modeBits & passModeBits) == 0 || record->stamp == m_PassStamp || record->frame > frame)
        {
            record = m_Next;
            continue;
        }
        DelayedCall call = *record;
        Object* object = FindObjectByInstanceID(call.object);
        if (object == nullptr)
        {
            Remove(record);
            if (call.cleanup != nullptr && call.userData != nullptr)
                call.cleanup(call.userData);
        }
        else if (call.repeat)
        {
            DelayedCall again = call;
            again.time = call.time + call.repeatRate;
            if ((call.modeBits & kWaitForNextFrame) != 0)
                again.frame = frame + 1;
            // A due time that did not move would sort among the records still to come and
            // run again in this pass, without end when two such calls take turns.
            if (!(again.time > call.time))
                again.stamp = m_PassStamp;
            // The record's own node goes back in at its new place: a repeating call takes no
            // memory a turn.
            if (m_Next == record)
                ++m_Next;
            Container::node_type node = m_Calls.extract(record);
            node.value() = again;
            m_Calls.insert(std::move(node));
            call.callback(object, call.userData);
        }
        else
        {
            Remove(record);
            call.callback(object, call.userData);
            if (call.cleanup != nullptr && call.userData != nullptr)
                call.cleanup(call.userData);
        }
        record = m_Next;
    }
    m_Next = m_Calls.end();
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return static_cast<DelayedCallManager*>(GetManagerFromContext(kDelayedCallManagerSlot));
}

namespace
{
// The delayed destruction is refused for the same reasons as an immediate one.
void DestroyDelayedCallback(Object* object, void*)
{
    DestroyObjectImmediateChecked(object, false);
}
}

void DestroyObjectDelayed(Object* object, float delay)
{
    if (object == nullptr)
        return;
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
    {
        DestroyObjectImmediateChecked(object, false);
        return;
    }
    manager->CallDelayed(DestroyDelayedCallback, object->GetInstanceID(), nullptr, nullptr,
                         DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate, delay, 0.0f);
}

ORMEL_IMPLEMENT_CLASS(DelayedCallManager, nullptr, nullptr, nullptr);
