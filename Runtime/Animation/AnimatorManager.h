#pragma once
// The one updater of animators. It keeps the animators that animate physics (update mode 1)
// apart from the others and gives the player loop four hooks: the first and second half of the
// update for each fixed step (physics list) and for the frame (normal list). Each hook runs the
// update batch over its list: the first half evaluates the controllers on the job threads (one
// job per thread, each running ranges of neighbouring animators), then fires clip events and
// applies root motion on the main thread; the second half, for visible animators, retargets
// and solves IK for humanoids (with "OnAnimatorIK" per IK layer) and writes poses and animated
// values.
//
// Main thread only; the batch is not re-entrant. A job touches only its own animator's records
// and bound transforms, so no lock is taken.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"

class Animator;

class AnimatorManager
{
public:
    AnimatorManager() : m_Normal(kMemDynamicArray), m_Physics(kMemDynamicArray) {}

    // Joins the list the animator's update mode names, when it is enabled, active and has a
    // controller reference; nothing without a manager.
    static void AddAnimator(Animator& animator);
    // Leaves whichever list holds it; the last entry takes its place.
    static void RemoveAnimator(Animator& animator);

    // The four player-loop hooks.
    static void FixedStepFirstHalf();
    static void FixedStepSecondHalf();
    static void FrameFirstHalf();
    static void FrameSecondHalf();

    const dynamic_array<Animator*>& GetNormalList() const { return m_Normal; }
    const dynamic_array<Animator*>& GetPhysicsList() const { return m_Physics; }

private:
    static void RunFrameHalf(bool firstHalf);
    static void RunFixedHalf(bool firstHalf);

    dynamic_array<Animator*> m_Normal;
    dynamic_array<Animator*> m_Physics;
};

// Module start-up and shutdown: the manager and the loop's entries while it exists.
void CreateAnimatorManager();
void DestroyAnimatorManager();
AnimatorManager* GetAnimatorManagerPtr();

// Where the player loop keeps its four animator entries; the manager fills them while it
// exists and empties them when it goes. Null entries are ignored.
struct AnimatorLoopEntries
{
    void (**fixedFirstHalf)();
    void (**fixedSecondHalf)();
    void (**frameFirstHalf)();
    void (**frameSecondHalf)();
};
void SetAnimatorLoopEntries(const AnimatorLoopEntries* entries);

// The update of the given animators with the halves asked for. Animators that are not bound
// are bound first; those that cannot be are left out.
void RunAnimatorBatch(Animator* const* animators, size_t count, bool firstHalf, bool secondHalf, float delta,
                      float unscaledDelta);

// What a batch did, for the tests and the benchmark: how many animators each kind of job ran
// for since the counters were last read.
struct AnimatorBatchCounters
{
    uint32_t evaluations = 0;
    uint32_t retargets = 0;
    uint32_t ikSolves = 0;
    uint32_t skeletonWrites = 0;
    uint32_t batches = 0;
};
AnimatorBatchCounters TakeAnimatorBatchCounters();
