#pragma once
// The delayed-call manager: calls scheduled for an object, run in the frame's passes.
// The player loop runs a pass with the mode bits of that pass; a call runs in the first
// pass that its own mode bits allow once it is due. Destruction of objects "later"
// (Object.Destroy with or without a delay), coroutines and invokes go through it.

#include <cstdint>
#include <list>

#include "Runtime/Core/BaseClasses/GameManager.h"

typedef void (*DelayedCallFunction)(Object* object, void* userData);
typedef void (*CleanupDelayedCallFunction)(void* userData);
// For cancelling: whether the call with this user data is one to cancel.
typedef bool (*ShouldCancelDelayedCall)(void* callUserData, void* cancelUserData);

class DelayedCallManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(DelayedCallManager, GlobalGameManager)
public:
    // The passes a call may run in, and when.
    enum : int
    {
        kRunFixedFrameRate = 1,
        kRunDynamicFrameRate = 2,
        kRunStartupFrame = 4,
        // Not in the frame in which the call was made.
        kWaitForNextFrame = 8,
        kAfterLoadingCompleted = 16,
        kEndOfFrame = 32
    };

    // Enters the manager context.
    explicit DelayedCallManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Runs the clean-up of every call still scheduled; leaves the manager context.
    ~DelayedCallManager() override;

    // Schedules callback(object, userData) for the object with the identifier, due at the
    // current time + delay (a delay of 0 is due at once). After a call that does not
    // repeat, and for a call whose object is gone when it is due, cleanup(userData) runs.
    // A repeat rate other than 0 schedules the call again at due time + rate.
    void CallDelayed(DelayedCallFunction callback, InstanceID object, void* userData,
                     CleanupDelayedCallFunction cleanup, int modeBits, float delay, float repeatRate);
    // Removes every call of the object and callback that shouldCancel accepts (all when
    // it is null), running each one's clean-up.
    void CancelCallDelayed(InstanceID object, DelayedCallFunction callback, ShouldCancelDelayedCall shouldCancel,
                           void* cancelUserData);
    bool HasDelayedCall(InstanceID object, DelayedCallFunction callback, ShouldCancelDelayedCall shouldCancel,
                        void* cancelUserData) const;
    int GetScheduledCallCount() const { return (int)m_Calls.size(); }

    // The frame's time and number, handed in at the start of every frame before the passes.
    void SetCurrentTime(double time, int frame);
    double GetCurrentTime() const { return m_Time; }

    // One pass: runs, in due order, every due call whose mode shares a bit with the pass's
    // mode bits. A call scheduled during the pass waits for a later one.
    void Update(int passModeBits);

private:
    struct Call
    {
        double time;
        float repeatRate;
        int modeBits;
        int frame;
        uint64_t sequence;
        InstanceID object;
        DelayedCallFunction callback;
        void* userData;
        CleanupDelayedCallFunction cleanup;
    };
    void Insert(const Call& call);

    // In due order; calls due at the same time in the order they were scheduled.
    std::list<Call> m_Calls;
    double m_Time;
    int m_Frame;
    uint64_t m_NextSequence;
};

// Null until the manager is made.
DelayedCallManager* GetDelayedCallManagerPtr();

// Destroys the object through the delayed-call manager in the fixed and dynamic passes:
// with a delay of 0 in the next such pass, otherwise once the delay in seconds has passed.
// Without a manager the object is destroyed at once.
void DestroyObjectDelayed(Object* object, float delay);
