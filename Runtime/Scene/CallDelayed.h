#pragma once
// The delayed-call manager: calls scheduled for an object, run in the frame's passes.
// The player loop runs a pass with the mode bits of that pass; a call runs in the first
// pass that its own mode bits allow once it is due. Destruction of objects "later"
// (Object.Destroy with or without a delay), coroutines and invokes go through it.

#include <cstdint>
#include <set>
#include <vector>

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
    // current time + delay; a delay of 0 counts as -1, so a delay of -10 runs before it.
    // After a call that does not repeat, and for a call whose object is gone when it is
    // due, cleanup(userData) runs. A repeat rate other than 0 (negative too) schedules the
    // call again at its due time + rate. Due times are 32-bit floats.
    void CallDelayed(DelayedCallFunction callback, InstanceID object, void* userData,
                     CleanupDelayedCallFunction cleanup, int modeBits, float delay, float repeatRate);
    // Removes every call of the object and callback that shouldCancel accepts (all when
    // it is null), running each one's clean-up.
    void CancelCallDelayed(InstanceID object, DelayedCallFunction callback, ShouldCancelDelayedCall shouldCancel,
                           void* cancelUserData);
    bool HasDelayedCall(InstanceID object, DelayedCallFunction callback, ShouldCancelDelayedCall shouldCancel,
                        void* cancelUserData) const;
    // Removes every call of the object whose callback is either one, with clean-up.
    void CancelCallDelayedEither(InstanceID object, DelayedCallFunction callback, DelayedCallFunction otherCallback);
    int GetScheduledCallCount() const { return (int)m_Calls.size(); }

    // The frame's time and number for a manager that runs without a time manager (tests
    // of code that only needs the passes); with one, its time and frame count count.
    void SetCurrentTime(double time, int frame);
    double GetCurrentTime() const { return CurrentTime(); }

    // One pass: runs, in due order, every due call whose mode shares a bit with the pass's
    // mode bits. A call scheduled during the pass waits for a later one; so does a
    // repeating call whose due time could not advance (a rate below the resolution of its
    // due time, or a negative one), which would otherwise run again and again in one pass.
    void Update(int passModeBits);

private:
    struct DelayedCall
    {
        float time;
        int frame;
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCallFunction callback;
        CleanupDelayedCallFunction cleanup;
        InstanceID object;
        int modeBits;
        int stamp;
    };
    struct EarlierDue
    {
        bool operator()(const DelayedCall& a, const DelayedCall& b) const { return a.time < b.time; }
    };
    // Equal due times keep their insertion order: the multiset inserts after equal keys.
    typedef std::multiset<DelayedCall, EarlierDue> Container;

    // The time manager's time and frame when there is one; what SetCurrentTime handed in
    // otherwise.
    double CurrentTime() const;
    int CurrentFrame() const;
    // Moves the running pass's next position past the record before it goes.
    Container::iterator Remove(Container::iterator record);
    // Removes every call that matches, running each one's clean-up.
    template <class Matches>
    void CancelWhere(Matches matches);

    Container m_Calls;
    // Nodes of calls that have gone, for the next calls to take (a script invoking itself
    // every few frames would otherwise take memory at each request); at most kSpareNodes.
    static constexpr size_t kSpareNodes = 16;
    std::vector<Container::node_type> m_SpareNodes;
    Container::iterator m_Next;
    int m_PassStamp;
    double m_Time;
    int m_Frame;
};

// Null until the manager is made.
DelayedCallManager* GetDelayedCallManagerPtr();

// Destroys the object through the delayed-call manager in the fixed and dynamic passes:
// with a delay of 0 in the next such pass, otherwise once the delay in seconds has passed.
// Without a manager the object is destroyed at once. Either way the destruction is
// DestroyObjectImmediateChecked's, component dependencies included.
void DestroyObjectDelayed(Object* object, float delay);
