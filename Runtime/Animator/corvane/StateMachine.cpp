/*
 * Runs a state machine one update at a time: it steps the current state's time, gathers weighted
 * clips from its blend trees into one list per motion set, tests transitions and, during one, does
 * the same for the next state. The constant is only read, the memory carries progress between
 * updates, the output holds times and lists, and the scratch lends the blend trees to both states
 * in turn. A plan kept with each state's output lets unchanged lists stand. The goto request also
 * carries the start time of a transition's next state, marked by a state hash of 0.
 */
#include "Runtime/Animator/corvane/StateMachine.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Animator/corvane/RecordAllocation.h"
#include "Runtime/Core/Transfer/RenamedFields.h"

namespace corvane
{
namespace animation
{
namespace statemachine
{
const float kInfiniteDuration = std::numeric_limits<float>::infinity();

// The failure flag ends here, so callers tell a failed allocation by the null result.
template <class T>
T* NewRecord(memory::Allocator& allocator, size_t alignment)
{
    bool failed = false;
    return records::NewRecord<T>(allocator, alignment, failed);
}

using records::Free;
using records::NewZeroedArray;

// Null covers an index past the count, a missing array and an empty slot alike, so callers need a
// single test for a state that is not there.
inline const StateConstant* StateAt(const StateMachineConstant& constant, uint32_t index)
{
    if (index >= constant.m_StateConstantCount || constant.m_StateConstantArray.IsNull())
        return nullptr;
    return constant.m_StateConstantArray.Get()[index].Get();
}

// Serves both transition arrays, a state's own and the machine's any-state one; the caller passes
// the count that belongs to the array.
inline const TransitionConstant* TransitionAt(const OffsetPtr<OffsetPtr<TransitionConstant>>& array, uint32_t count,
                                       uint32_t index)
{
    if (index >= count || array.IsNull())
        return nullptr;
    return array.Get()[index].Get();
}

inline const ConditionConstant* ConditionAt(const TransitionConstant& transition, uint32_t index)
{
    if (index >= transition.m_ConditionConstantCount || transition.m_ConditionConstantArray.IsNull())
        return nullptr;
    return transition.m_ConditionConstantArray.Get()[index].Get();
}

// Goes through two tables: the motion set picks an index, the index picks the tree. With indices
// {0, -1, 0}, sets 0 and 2 share tree 0 and set 1 has none, which is a normal case and gives null.
inline const BlendTreeConstant* StateBlendTree(const StateConstant& state, uint32_t motionSet)
{
    if (motionSet >= state.m_BlendTreeCount || state.m_BlendTreeConstantIndexArray.IsNull())
        return nullptr;
    const int32_t index = state.m_BlendTreeConstantIndexArray.Get()[motionSet];
    if (index < 0 || (uint32_t)index >= state.m_BlendTreeConstantCount || state.m_BlendTreeConstantArray.IsNull())
        return nullptr;
    return state.m_BlendTreeConstantArray.Get()[index].Get();
}

// A duration of exactly 0 counts as 1 for time steps.
inline float StepDuration(float duration) { return duration == 0.0f ? 1.0f : duration; }

// A zero (or unreadable) speed stands the state still: its duration is infinite, so its time
// steps are 0 rather than the 0/0 a zero blended duration would give.
inline float ScaledDuration(float blended, float speed)
{
    const float magnitude = std::fabs(speed);
    // Written as a negated comparison so that a NaN speed is caught as well.
    if (!(magnitude > 0.0f))
        return kInfiniteDuration;
    // Only the size of the speed counts here: 2 seconds at speed -0.5 last 4. The sign turns into
    // the clips' reverse flag in MotionSets, so a state's time still runs forward.
    const float duration = blended / magnitude;
    // NaN comes from a NaN blended duration or from infinity over infinity. A blended duration of
    // 0 stays 0 and is left to StepDuration.
    return std::isnan(duration) ? kInfiniteDuration : duration;
}

// Normalized times from outside (requests, offsets) that are not numbers start at 0.
inline float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// Tells whether the step from previous to time passed exitTime, and by how much in normalized
// time. Exit times up to 1 are tested against the position within the loop, so they can be met
// again in each loop; larger ones are tested against the unwrapped time and met once.
bool ExitTimeReached(float previous, float time, float exitTime, float& overshoot)
{
    if (exitTime <= 1.0f)
    {
        const float fp = std::fmod(previous, 1.0f);
        const float ft = std::fmod(time, 1.0f);
        if (fp <= ft)
        {
            // Open at the start and closed at the end: a step landing exactly on the exit time
            // fires, and the next step, which begins there, does not fire again.
            if (fp < exitTime && exitTime <= ft)
            {
                overshoot = ft - exitTime;
                return true;
            }
            return false;
        }
        // The step wrapped. The previous time is moved one loop down to test exit times early in
        // the new loop: from 0.9 to 1.1 with exit time 0.05, -0.1 < 0.05 <= 0.1 holds and the
        // overshoot is 0.05.
        if (fp - 1.0f < exitTime && exitTime <= ft)
        {
            overshoot = ft - exitTime;
            return true;
        }
        // Here the current time is moved one loop up, for exit times near the end of the old loop:
        // from 0.9 to 1.1 with exit time 0.95, 0.9 < 0.95 <= 1.1 holds and the overshoot is 0.15.
        // An exit time of exactly 1 is met here too.
        if (fp < exitTime && exitTime <= ft + 1.0f)
        {
            overshoot = ft + 1.0f - exitTime;
            return true;
        }
        return false;
    }
    // An exit time of 2.5 fires on the step from 2.4 to 2.6 and not on the one from 3.4 to 3.6.
    // This depends on state times growing past 1 without being wrapped.
    if (previous < exitTime && exitTime <= time)
    {
        overshoot = time - exitTime;
        return true;
    }
    return false;
}

// The parameter of a condition as a float, for modes 3 and 4: ints and floats only.
bool ReadComparable(const ValueConstant& parameter, const ValueArray& values, float& value)
{
    if (parameter.m_Type == kInt32Type && parameter.m_Index < values.m_IntCount)
    {
        // Integers up to 2^24 in size convert to float exactly; larger ones may be rounded before
        // they are compared.
        value = (float)values.m_IntValues.Get()[parameter.m_Index];
        return true;
    }
    if (parameter.m_Type == kFloatType && parameter.m_Index < values.m_FloatCount)
    {
        value = values.m_FloatValues.Get()[parameter.m_Index];
        return true;
    }
    // Bools, triggers and indices outside the values end here, and the condition then does not
    // hold.
    return false;
}

// Tests one condition. Mode 5 looks only at the state's time and is the only one to write
// overshoot; the others find their parameter by m_EventID. Modes 1 and 2 want a bool set or clear,
// 3 and 4 a number above or below the threshold, 6 and 7 an integer equal or not equal to it.
bool ConditionHolds(const ConditionConstant& condition, const TransitionConditionContext& context,
                    const ValueArrayConstant* parameters, float& overshoot)
{
    if (condition.m_ConditionMode == 5)
        return ExitTimeReached(context.m_PreviousTime, context.m_Time, condition.m_ExitTime, overshoot);
    const int32_t found = FindValueIndex(parameters, condition.m_EventID);
    // A missing parameter fails each of the remaining modes, the negated 2 and 7 included: absent
    // does not count as false or as different.
    if (found < 0 || context.m_Values == nullptr)
        return false;
    const ValueConstant& parameter = parameters->m_ValueArray.Get()[found];
    const ValueArray& values = *context.m_Values;
    const uint32_t index = parameter.m_Index;
    float value = 0.0f;
    switch (condition.m_ConditionMode)
    {
    case 1:
        // Triggers are read from the bool values as well; ConsumeTriggers later picks them out by
        // their type.
        return index < values.m_BoolCount && values.m_BoolValues.Get()[index];
    case 2:
        return index < values.m_BoolCount && !values.m_BoolValues.Get()[index];
    case 3:
        return ReadComparable(parameter, values, value) && value > condition.m_EventThreshold;
    case 4:
        return ReadComparable(parameter, values, value) && value < condition.m_EventThreshold;
    case 6:
        return index < values.m_IntCount && (float)values.m_IntValues.Get()[index] == condition.m_EventThreshold;
    case 7:
        return index < values.m_IntCount && (float)values.m_IntValues.Get()[index] != condition.m_EventThreshold;
    default:
        return false;
    }
}

// Empties the lists and forgets what they were made from; the version steps only when a list
// held something.
inline void ClearClipLists(StateOutput& output, uint32_t count)
{
    // Dropped before the early return, so that PlanHolds fails on the next evaluation even when
    // the lists were empty already.
    output.m_Plan.m_State = nullptr;
    if (output.m_ListsEmpty)
        return;
    output.m_ListsEmpty = true;
    bool held = false;
    for (uint32_t i = 0; output.m_MotionSetClipList != nullptr && i < count; ++i)
    {
        // Gathered over the motion sets first, so that one clearing steps the version once however
        // many lists held clips.
        held = held || output.m_MotionSetClipList[i].m_Count != 0;
        output.m_MotionSetClipList[i].m_Count = 0;
    }
    if (held)
        ++output.m_ListVersion;
}

// Values are compared by their bits, so a NaN parameter equals itself and does not force the trees
// to run at each update. The price is that 0 and -0 count as different, which costs one extra
// evaluation.
inline uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The motion sets a state's update reads: its trees, no more than the machine's.
inline uint32_t MotionSetsRead(const StateConstant& state, const MotionSetBlendTrees& trees)
{
    return state.m_BlendTreeCount < trees.m_Count ? state.m_BlendTreeCount : trees.m_Count;
}

// Whether the state's lists and blended duration, made last for plan, hold for this update.
inline bool PlanHolds(const StatePlan& plan, const ValueArrayConstant* parameters, const StateConstant& state,
               const StateMachineInput& input, const ClipSetTable* clips)
{
    // State, parameters, values and clip table are matched by address only. What may change behind
    // the addresses and matters to the trees, the timing weights and the parameters read, is
    // compared by content below.
    if (plan.m_State != &state || plan.m_Parameters != parameters || plan.m_Values != input.m_Values ||
        plan.m_Clips != clips || plan.m_Timed != (input.m_MotionSetTimingWeights != nullptr))
        return false;
    for (uint32_t i = 0; plan.m_Timed && i < plan.m_TimingCount; ++i)
        if (Bits(input.m_MotionSetTimingWeights[i]) != plan.m_TimingBits[i])
            return false;
    // m_Values needs no null test: MakePlan records a state only with values present, and the test
    // above demands the same pointer.
    const float* floats = input.m_Values->m_FloatValues.Get();
    for (uint32_t r = 0; r < plan.m_ReadCount; ++r)
        if (Bits(floats[plan.m_Reads[r]]) != plan.m_ReadBits[r])
            return false;
    return true;
}

// Notes what the lists just made came from: the parameters every tree's walk reads (those the
// values hold), the timing weights and the records. Keeps nothing when they do not fit.
void MakePlan(StatePlan& plan, const ValueArrayConstant* parameters, const StateConstant& state,
              const StateMachineInput& input, const ClipSetTable* clips, const MotionSetBlendTrees& trees,
              float blended)
{
    // Cleared first and set again on the last line, so each early return leaves a plan that
    // PlanHolds rejects.
    plan.m_State = nullptr;
    const uint32_t sets = MotionSetsRead(state, trees);
    if (input.m_Values == nullptr || sets > StatePlan::kMotionSets)
        return;
    plan.m_ReadCount = 0;
    for (uint32_t i = 0; i < sets; ++i)
    {
        // What the tree's walk read, collected when its steps were made.
        const BlendTreeWorkspace& workspace = *trees.m_Workspace[i];
        const BlendTreeConstant* tree = StateBlendTree(state, i);
        // The reads in the workspace count only if its steps were made for this very tree.
        const uint32_t reads = tree == nullptr || workspace.m_StepsTree != tree ? 0 : workspace.m_StepsReadCount;
        // More reads than the workspace has room for means its list is incomplete, and a plan
        // built on it would miss changes.
        if (reads > BlendTreeWorkspace::kReads)
            return;
        for (uint32_t t = 0; t < reads; ++t)
        {
            const int32_t index = workspace.m_StepsReads[t];
            // A parameter the values do not hold reads nothing, now or later.
            if ((uint32_t)index >= input.m_Values->m_FloatCount)
                continue;
            bool known = false;
            // Trees of several motion sets can read the same parameter; noting it once saves room
            // in the plan.
            for (uint32_t r = 0; r < plan.m_ReadCount && !known; ++r)
                known = plan.m_Reads[r] == (uint32_t)index;
            if (known)
                continue;
            // Reached only for a parameter not yet noted, so an exactly full table is still a
            // valid plan.
            if (plan.m_ReadCount == StatePlan::kReads)
                return;
            plan.m_Reads[plan.m_ReadCount] = (uint32_t)index;
            plan.m_ReadBits[plan.m_ReadCount++] = Bits(input.m_Values->m_FloatValues.Get()[index]);
        }
    }
    plan.m_Timed = input.m_MotionSetTimingWeights != nullptr;
    // Without timing weights there is nothing to compare; whether there were weights at all is
    // kept in m_Timed.
    plan.m_TimingCount = plan.m_Timed ? sets : 0;
    for (uint32_t i = 0; i < plan.m_TimingCount; ++i)
        plan.m_TimingBits[i] = Bits(input.m_MotionSetTimingWeights[i]);
    plan.m_Parameters = parameters;
    plan.m_Values = input.m_Values;
    plan.m_Clips = clips;
    plan.m_Blended = blended;
    // Makes the plan valid, now that its other fields are filled.
    plan.m_State = &state;
}

void ZeroAutoWeights(StateMachineMemory& memory)
{
    float* weights = memory.m_MotionSetAutoWeightArray.Get();
    for (uint32_t i = 0; weights != nullptr && i < memory.m_MotionSetCount; ++i)
        weights[i] = 0.0f;
}

// The motion set is checked against the output's count because callers loop over the memory's
// count, which is kept separately.
inline bool HasClips(const StateOutput& output, uint32_t motionSet, uint32_t count)
{
    return output.m_MotionSetClipList != nullptr && motionSet < count &&
           output.m_MotionSetClipList[motionSet].m_Count != 0;
}

// The triggers a finished transition used become due for reset.
void ConsumeTriggers(const TransitionConstant& transition, StateMachineScratch& scratch)
{
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        const ConditionConstant* condition = ConditionAt(transition, c);
        // Only mode 1 uses a trigger up; a mode 2 condition, which holds while the trigger is
        // clear, leaves it alone.
        if (condition == nullptr || condition->m_ConditionMode != 1)
            continue;
        const int32_t found = FindValueIndex(scratch.m_Parameters, condition->m_EventID);
        if (found < 0)
            continue;
        const ValueConstant& parameter = scratch.m_Parameters->m_ValueArray.Get()[found];
        // The trigger is marked, not cleared: the values themselves are not changed here. Plain
        // bools tested by mode 1 are passed over.
        if (parameter.m_Type == kTriggerType && scratch.m_ConsumedTriggers != nullptr &&
            parameter.m_Index < scratch.m_ConsumedTriggerCount)
            scratch.m_ConsumedTriggers[parameter.m_Index] = 1;
    }
}

// Two exclusive ends for the transition search, which tries the any-state transitions first and
// the current state's own after them. A pair of zeros means that nothing is searched.
struct SearchRange
{
    uint32_t anyStateEnd;
    uint32_t stateEnd;
};

// Which transitions may interrupt the running one: none during an atomic or goto
// transition; before an any-state transition k only the any-state transitions before k; before
// a state transition k every any-state transition and the state's transitions before k.
inline SearchRange TransitionSearchRange(const StateMachineConstant& constant, const StateConstant& current,
                                  const StateMachineMemory& memory, const TransitionConstant* running)
{
    // Outside a transition every candidate is open. The examples below take 3 any-state
    // transitions and 4 of the state's own.
    SearchRange range{constant.m_AnyStateTransitionConstantCount, current.m_TransitionConstantCount};
    if (!memory.m_InTransition)
        return range;
    const uint32_t id = memory.m_TransitionId;
    // Must come before the any-state test, since goto identifiers lie above the any-state range
    // and would pass it.
    if (id >= kGotoTransitionId || (running != nullptr && running->m_Atomic))
        return SearchRange{0, 0};
    // With any-state transition 1 running, the range is {1, 0}: only any-state transition 0 can
    // interrupt. The index is held to the count in case the stored identifier exceeds it.
    if (id >= kAnyStateTransitionBase)
        return SearchRange{id - kAnyStateTransitionBase < range.anyStateEnd ? id - kAnyStateTransitionBase
                                                                             : range.anyStateEnd,
                           0};
    // With the state's transition 2 running, the range is {3, 2}: the three any-state transitions
    // and the state's 0 and 1.
    range.stateEnd = id < range.stateEnd ? id : range.stateEnd;
    return range;
}
// The state a machine stands held in (see EvaluateStateMachine), or null.
inline const StateConstant* StandingHeld(const StateMachineConstant& constant, const StateMachineInput& input,
                                         const StateMachineOutput& output, const StateMachineMemory& memory,
                                         const StateMachineScratch& scratch, const ClipSetTable* clips)
{
    // Each test rules out work that the short update leaves undone: advancing a transition, taking
    // a time jump, searching any-state transitions or emptying the next state's lists.
    if (memory.m_InTransition || memory.m_ActiveGotoState || constant.m_AnyStateTransitionConstantCount != 0 ||
        !output.m_NextState.m_ListsEmpty || scratch.m_BlendTrees == nullptr ||
        scratch.m_BlendTrees->m_Count < output.m_MotionSetCount)
        return nullptr;
    const StateConstant* standing = StateAt(constant, memory.m_CurrentStateIndex);
    // A state with transitions of its own must have them tested at each update, so it does not
    // qualify. The plan must hold because the short update reuses its lists and blended duration.
    return standing != nullptr && standing->m_TransitionConstantCount == 0 &&
                   PlanHolds(output.m_CurrentState.m_Plan, scratch.m_Parameters, *standing, input, clips)
               ? standing
               : nullptr;
}
// The record of a machine found standing held in standing (see HeldStateMachine).
void HoldStateMachine(HeldStateMachine& held, const StateConstant& standing, const StateMachineInput& input,
                      StateMachineOutput& output, StateMachineMemory& memory, const ClipSetTable* clips)
{
    // Invalid until the last line, and left so when there are more motion sets than the record can
    // hold.
    held.m_State = nullptr;
    if (memory.m_MotionSetCount > HeldStateMachine::kMotionSets)
        return;
    held.m_Memory = &memory;
    held.m_Output = &output;
    held.m_Values = input.m_Values;
    held.m_Clips = clips;
    held.m_StateIndex = memory.m_CurrentStateIndex;
    held.m_ListVersion = output.m_CurrentState.m_ListVersion;
    // Read from the memory after this update's time step has stored it, which is why the caller
    // steps the state and sets the auto weights before calling.
    held.m_Duration = memory.m_CurrentStateDuration;
    held.m_StepDuration = StepDuration(held.m_Duration);
    held.m_IKOnFeet = standing.m_IKOnFeet;
    held.m_AutoWeights = memory.m_MotionSetAutoWeightArray.Get();
    held.m_AutoWeightCount = held.m_AutoWeights != nullptr ? memory.m_MotionSetCount : 0;
    // The record keeps the weights' values as well as the pointer to them. With no weight array
    // the count is 0 and nothing is copied.
    for (uint32_t i = 0; i < held.m_AutoWeightCount; ++i)
        held.m_AutoWeight[i] = held.m_AutoWeights[i];
    held.m_State = &standing;
}
} // namespace statemachine

// Matches either the path or the name identifier, in state order: an earlier state matching by
// name wins over a later one matching by path.
int32_t FindStateIndex(const StateMachineConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    for (uint32_t i = 0; i < constant->m_StateConstantCount; ++i)
    {
        const StateConstant* state = statemachine::StateAt(*constant, i);
        if (state != nullptr && (state->m_PathID == id || state->m_NameID == id))
            return (int32_t)i;
    }
    return -1;
}

// Decodes a transition identifier. Below kAnyStateTransitionBase it is an index into the state's
// own transitions, from there up to kGotoTransitionId an any-state index plus the base, and from
// kGotoTransitionId on there is no constant, so the result is null.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& constant, const StateConstant* state,
                                                uint32_t id)
{
    if (id < kAnyStateTransitionBase)
        return state != nullptr
                   ? statemachine::TransitionAt(state->m_TransitionConstantArray, state->m_TransitionConstantCount, id)
                   : nullptr;
    if (id < kGotoTransitionId)
        return statemachine::TransitionAt(constant.m_AnyStateTransitionConstantArray,
                                          constant.m_AnyStateTransitionConstantCount, id - kAnyStateTransitionBase);
    return nullptr;
}

// The conditions are joined by "and", and the loop stops at the first that fails. The overshoot
// can be left over from a mode 5 condition that held before another failed, so it means something
// only when m_Fired is set.
void EvaluateTransitionConditions(const TransitionConstant& transition, const TransitionConditionContext& context,
                                  TransitionResult& result, const ValueArrayConstant* parameters)
{
    // A transition without conditions does not fire.
    result.m_Fired = transition.m_ConditionConstantCount != 0;
    result.m_Overshoot = 0.0f;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount && result.m_Fired; ++c)
    {
        const ConditionConstant* condition = statemachine::ConditionAt(transition, c);
        result.m_Fired =
            condition != nullptr && statemachine::ConditionHolds(*condition, context, parameters, result.m_Overshoot);
    }
}

// The state's steps inline in the machine's, which evaluates the current and the next state.
namespace statemachine
{
// Runs the tree of each motion set, appends its leaves to that set's clip list and returns the
// duration blended over the sets, before the state's speed is applied. It adds behind whatever
// m_Count says is there, so State empties the lists first.
inline float MotionSets(const ValueArrayConstant* parameters, const StateConstant& state, const StateMachineInput& input,
                        StateOutput& output, StateMachineScratch& scratch, const ClipSetTable* clips)
{
    const MotionSetBlendTrees* trees = scratch.m_BlendTrees;
    if (trees == nullptr || output.m_MotionSetClipList == nullptr)
        return 0.0f;
    // A state may list more motion sets than its machine has; the machine's count sizes
    // everything made at bind time.
    const uint32_t count = state.m_BlendTreeCount < trees->m_Count ? state.m_BlendTreeCount : trees->m_Count;
    const float* timing = input.m_MotionSetTimingWeights;
    float duration = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const BlendTreeConstant* tree = StateBlendTree(state, i);
        // A set passed over here adds no clips and nothing to the duration.
        if (tree == nullptr || parameters == nullptr || input.m_Values == nullptr || state.m_LeafInfoArray.IsNull())
            continue;
        const LeafInfoConstant& leafInfo = state.m_LeafInfoArray.Get()[i];
        // The tree's leaves read their clip lengths from the table only when they all fall
        // inside it.
        const ClipSetEntry* clipTable =
            clips != nullptr && (uint64_t)leafInfo.m_IndexOffset + tree->m_NodeCount <= clips->m_ClipCount
                ? clips->m_Clips
                : nullptr;
        BlendTreeOutput& treeOutput = *trees->m_Output[i];
        const uint32_t leaves = EvaluateBlendTree(*tree, *parameters, *input.m_Values, treeOutput,
                                                  *trees->m_Workspace[i], clipTable, leafInfo.m_IndexOffset);
        MotionSetClipList& list = output.m_MotionSetClipList[i];
        const uint32_t* ids = leafInfo.m_IDArray.Get();
        // Clip identifiers can repeat, so each search starts behind the last match. With
        // identifiers {7, 9, 7} and leaves 7, 9, 7 the positions are 0, 1, 2; starting from 0 each
        // time would map the third leaf to position 0. This relies on the leaves coming in the
        // order of the identifiers.
        uint32_t searchFrom = 0;
        for (uint32_t l = 0; l < leaves && l < treeOutput.m_LeafCapacity; ++l)
        {
            const BlendTreeLeaf& leaf = treeOutput.m_Leaves[l];
            // An identifier of all ones ends the leaves.
            if (leaf.m_ClipID == (uint32_t)-1)
                break;
            uint32_t position = searchFrom;
            while (ids != nullptr && position < leafInfo.m_Count && ids[position] != leaf.m_ClipID)
                ++position;
            // A leaf that is not among the identifiers, or finds the list full, is dropped.
            // searchFrom stays where it was, so one unknown clip does not spoil the search for the
            // leaves after it.
            if (ids == nullptr || position >= leafInfo.m_Count || list.m_Count >= list.m_Capacity)
                continue;
            searchFrom = position + 1;
            const uint32_t k = list.m_Count++;
            // Turns a position within this tree's identifiers into an index into the whole clip
            // set: offset 10 and position 2 give 12.
            list.m_ClipIndex[k] = (int32_t)(leafInfo.m_IndexOffset + position);
            list.m_Weight[k] = leaf.m_Weight;
            // An exclusive or: a reversed leaf in a state with negative speed plays forward again.
            // Mirroring combines the same way on the next line.
            list.m_Reverse[k] = (uint8_t)(leaf.m_Reverse != (state.m_Speed < 0.0f));
            list.m_Mirror[k] = (uint8_t)(leaf.m_Mirror != state.m_Mirror);
            list.m_CycleOffset[k] = leaf.m_CycleOffset + state.m_CycleOffset;
        }
        // Higher motion sets take their timing weight off the lower ones.
        float g = 1.0f;
        // Visits the sets from count - 1 down to i + 1; sets without a tree take nothing. With
        // timings {1, 0.5, 0.25} and three trees, g is 0.75 * 0.5 = 0.375 for set 0, 0.75 for set
        // 1 and 1 for set 2, so the shares are 0.375, 0.375 and 0.25, which add up to 1.
        for (uint32_t f = count; f-- > i + 1;)
            if (StateBlendTree(state, f) != nullptr)
                g -= g * (timing != nullptr ? timing[f] : 1.0f);
        // Without timing weights each set counts as 1, so the highest set that has a tree decides
        // the duration alone.
        duration += treeOutput.m_Duration * (timing != nullptr ? timing[i] : 1.0f) * g;
    }
    return duration;
}

inline float StateTimeStep(const StateConstant& state, const StateMachineInput& input, StateMachineMemory& memory,
                           StateOutput& output, float blended, bool isCurrent);

// Brings a state's clip lists up to date if its plan no longer holds, then steps its time.
// isCurrent picks the current or the next state's time fields in the memory, so a state in
// transition to itself keeps two separate times. result.m_Output must be set by the caller.
inline void State(const ValueArrayConstant* parameters, const StateConstant& state, const StateMachineInput& input,
                  StateMachineMemory& memory, StateResult& result, StateMachineScratch& scratch, bool isCurrent,
                  const ClipSetTable* clips)
{
    StateOutput& output = *result.m_Output;
    output.m_IKOnFeet = state.m_IKOnFeet;
    // The lists and duration the trees gave stand while the state and what its trees read do.
    float blended = output.m_Plan.m_Blended;
    if (!PlanHolds(output.m_Plan, parameters, state, input, clips))
    {
        ClearClipLists(output, scratch.m_BlendTrees != nullptr ? scratch.m_BlendTrees->m_Count : 0);
        blended = MotionSets(parameters, state, input, output, scratch, clips);
        // Steps on each rebuild, even if the clips come out the same: the version tells that the
        // lists may have changed.
        ++output.m_ListVersion;
        // Lets the next ClearClipLists walk the lists again; left at true, it would return early
        // and the new clips would pile up behind the old ones.
        output.m_ListsEmpty = false;
        if (scratch.m_BlendTrees != nullptr && output.m_MotionSetClipList != nullptr)
            MakePlan(output.m_Plan, parameters, state, input, clips, *scratch.m_BlendTrees, blended);
    }
    result.m_Duration = StateTimeStep(state, input, memory, output, blended, isCurrent);
}

// The state's time step over its blended duration (or to a pending time jump); returns its
// duration.
inline float StateTimeStep(const StateConstant& state, const StateMachineInput& input, StateMachineMemory& memory,
                           StateOutput& output, float blended, bool isCurrent)
{
    const float duration = ScaledDuration(blended, state.m_Speed);
    // Seconds become normalized time: 0.1 s in a state lasting 2 s is a step of 0.05. An infinite
    // duration gives 0.
    const float step = input.m_DeltaTime / StepDuration(duration);
    // A reference, since the new time is written back through it at the end.
    float& previousTime = isCurrent ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
    float time = 0.0f, previous = 0.0f;
    GotoStateRequest* request = input.m_GotoStateRequest;
    // A state hash of 0 marks a time jump rather than a change of state. It may come from outside
    // for the current state, or from EvaluateStateMachine, which writes it on starting a
    // transition so that the next state picks up its start time here.
    if (memory.m_ActiveGotoState && request != nullptr && request->m_StateHash == 0)
    {
        // Replaces the state's time instead of adding to it. A normalized time of 0.25 and an
        // offset of 0.5 s in a state of 2 s start it at 0.5.
        time = Finite(request->m_NormalizedTime) +
               Finite(request->m_TimeOffset / StepDuration(duration));
        // The previous time is set one step back, so that the interval between the two has its
        // usual length after a jump.
        previous = time - step;
        // The jump is taken once; the flag and the spent offset are cleared so that the next
        // update runs on normally.
        memory.m_ActiveGotoState = false;
        request->m_TimeOffset = 0.0f;
    }
    else
    {
        previous = previousTime;
        // Not wrapped at 1: a state in its third loop has a time between 2 and 3, which exit times
        // above 1 depend on.
        time = previous + step;
    }
    output.m_Time = time;
    output.m_PreviousTime = previous;
    previousTime = time;
    (isCurrent ? memory.m_CurrentStateDuration : memory.m_NextStateDuration) = duration;
    return duration;
}
} // namespace statemachine

// Evaluates the motion sets alone: the state's time and the machine's memory stay untouched. The
// duration returned is the blended one without the state's speed, and clips are added behind those
// the lists already hold.
float EvaluateStateMotionSets(const ValueArrayConstant* parameters, const StateConstant& state,
                              const StateMachineInput& input, StateOutput& output, StateMachineScratch& scratch,
                              const ClipSetTable* clips)
{
    // The lists change outside an update: nothing made of them before holds.
    output.m_Plan.m_State = nullptr;
    ++output.m_ListVersion;
    output.m_ListsEmpty = false;
    return statemachine::MotionSets(parameters, state, input, output, scratch, clips);
}

void EvaluateState(const ValueArrayConstant* parameters, const StateConstant& state, const StateMachineInput& input,
                   StateMachineMemory& memory, StateResult& result, StateMachineScratch& scratch, bool isCurrent,
                   const ClipSetTable* clips)
{
    statemachine::State(parameters, state, input, memory, result, scratch, isCurrent, clips);
}

// The order of the steps matters. The current state goes first, as its times feed the exit time
// conditions and its duration scales the overshoot and the transition's progress. The search comes
// before the next state, because a transition that starts leaves the time jump which the next
// state takes in the same update.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineScratch& scratch,
                          const ClipSetTable* clips)
{
    using namespace statemachine;
    // A machine standing in a state whose lists hold (its trees read what they read before),
    // with no transition running, pending or to test and no time jump: its update is the
    // state's time step and the auto weights, as the steps below give them.
    if (const StateConstant* standing = StandingHeld(constant, input, output, memory, scratch, clips))
    {
        output.m_BlendFactor = 0.0f;
        output.m_CurrentState.m_IKOnFeet = standing->m_IKOnFeet;
        StateTimeStep(*standing, input, memory, output.m_CurrentState, output.m_CurrentState.m_Plan.m_Blended, true);
        float* weights = memory.m_MotionSetAutoWeightArray.Get();
        for (uint32_t i = 0; weights != nullptr && i < memory.m_MotionSetCount; ++i)
            weights[i] = HasClips(output.m_CurrentState, i, output.m_MotionSetCount) ? 1.0f : 0.0f;
        // After the time step and the weights, as the record copies what they have just written.
        if (scratch.m_Held != nullptr)
            HoldStateMachine(*scratch.m_Held, *standing, input, output, memory, clips);
        return;
    }
    // On the full path a record from an earlier update no longer describes the machine.
    if (scratch.m_Held != nullptr)
        scratch.m_Held->m_State = nullptr;

    // 1. Clear the outputs (the current state's lists are made as it is evaluated, the next
    // state's during a transition).
    output.m_BlendFactor = 0.0f;
    const StateConstant* current = StateAt(constant, memory.m_CurrentStateIndex);
    // While a transition runs, the next state's lists are left alone, so that its plan can keep
    // them. After one has finished, they are emptied here, on the following update.
    if (!memory.m_InTransition || current == nullptr)
        ClearClipLists(output.m_NextState, output.m_MotionSetCount);
    // State clears only as many lists as there are blend trees. With fewer trees than motion sets,
    // or none, this clears the full number.
    if (current == nullptr || scratch.m_BlendTrees == nullptr || scratch.m_BlendTrees->m_Count < output.m_MotionSetCount)
        ClearClipLists(output.m_CurrentState, output.m_MotionSetCount);
    if (current == nullptr)
    {
        ZeroAutoWeights(memory);
        return;
    }
    const ValueArrayConstant* parameters = scratch.m_Parameters;
    // Taken now because starting a transition sets m_InTransition before the interruption flag is
    // worked out from it.
    const bool wasInTransition = memory.m_InTransition;

    // 2. The current state.
    StateResult currentResult{0.0f, &output.m_CurrentState};
    State(parameters, *current, input, memory, currentResult, scratch, true, clips);
    const TransitionConditionContext context{input.m_Values, output.m_CurrentState.m_PreviousTime,
                                             output.m_CurrentState.m_Time};

    // 3. The running transition.
    const TransitionConstant* running =
        memory.m_InTransition ? GetTransitionConstant(constant, current, memory.m_TransitionId) : nullptr;

    // 4. Auto weights from the current state alone.
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    // These stand if no transition runs; otherwise step 10 changes the sets that only one of the
    // two states fills.
    for (uint32_t i = 0; autoWeights != nullptr && i < memory.m_MotionSetCount; ++i)
        autoWeights[i] = HasClips(output.m_CurrentState, i, output.m_MotionSetCount) ? 1.0f : 0.0f;

    // 5. A pending goto request to a state.
    bool searched = true;
    GotoStateRequest* request = input.m_GotoStateRequest;
    // A request with hash 0 has been taken by the current state above, which cleared the flag, so
    // what is still pending here names a state.
    if (memory.m_ActiveGotoState && request != nullptr)
    {
        const int32_t found = FindStateIndex(&constant, (uint32_t)request->m_StateHash);
        // For an unknown state the flag stays set, and the transitions are searched as usual.
        if (found >= 0)
        {
            memory.m_ActiveGotoState = false;
            // Must precede the next line, which overwrites the value it reads.
            memory.m_InInterruptedTransition = memory.m_InTransition;
            memory.m_InTransition = true;
            memory.m_NextStateIndex = (uint32_t)found;
            memory.m_TransitionId = kGotoTransitionId;
            memory.m_TransitionDuration = request->m_TransitionDuration;
            memory.m_TransitionOffset = Finite(request->m_NormalizedTime);
            // A goto can begin part of the way through: with 0.2 here, step 8 goes on from 0.2.
            memory.m_TransitionTime = Finite(request->m_TransitionTime);
            // The next state's start is written directly, without the time jump used for ordinary
            // transitions. A transition time of 0.2 and a normalized time of 0.5 put it at 0.7,
            // from where State adds its step.
            memory.m_NextStatePreviousTime = Finite(request->m_TransitionTime + request->m_NormalizedTime);
            searched = false;
        }
    }

    // 6 and 7. Search the transitions; the first that fires starts.
    bool started = false;
    // Kept outside the loop because step 8 needs the overshoot of the transition that started.
    TransitionResult fired;
    // A goto transition runs to its end without being interrupted by conditions.
    if (searched && memory.m_TransitionId != kGotoTransitionId)
    {
        const SearchRange range = TransitionSearchRange(constant, *current, memory, running);
        // Both groups are walked with one counter. With 2 any-state and 3 own transitions, c = 3
        // is the state's transition 1.
        const uint32_t candidates = range.anyStateEnd + range.stateEnd;
        for (uint32_t c = 0; c < candidates && !started; ++c)
        {
            const bool anyState = c < range.anyStateEnd;
            const uint32_t j = anyState ? c : c - range.anyStateEnd;
            const TransitionConstant* transition =
                anyState ? TransitionAt(constant.m_AnyStateTransitionConstantArray,
                                        constant.m_AnyStateTransitionConstantCount, j)
                         : TransitionAt(current->m_TransitionConstantArray, current->m_TransitionConstantCount, j);
            if (transition == nullptr)
                continue;
            EvaluateTransitionConditions(*transition, context, fired, parameters);
            // A fired transition back to the current state is passed over unless it allows that,
            // and the search goes on with the next candidate.
            if (!fired.m_Fired ||
                (transition->m_DestinationState == memory.m_CurrentStateIndex && !transition->m_CanTransitionToSelf))
                continue;
            started = true;
            memory.m_InTransition = true;
            memory.m_NextStateIndex = transition->m_DestinationState;
            // Encoded the way GetTransitionConstant and TransitionSearchRange decode it.
            memory.m_TransitionId = anyState ? kAnyStateTransitionBase + j : j;
            memory.m_TransitionDuration = transition->m_TransitionDuration;
            memory.m_TransitionOffset = Finite(transition->m_TransitionOffset);
            // An interrupting transition starts its blend from 0; the progress of the one it
            // replaces is dropped.
            memory.m_TransitionTime = 0.0f;
            memory.m_InInterruptedTransition = wasInTransition;
            // Raised for the next state's evaluation in step 9, which takes the time written to
            // the request below.
            memory.m_ActiveGotoState = true;
            if (request != nullptr)
            {
                // The exit time's overshoot, in seconds, moves the next state's start on.
                request->m_StateHash = 0;
                request->m_NormalizedTime = memory.m_TransitionOffset;
                // An overshoot of 0.15 in a current state of 2 s is 0.3 s, which a next state of
                // 1.5 s turns into 0.2 of its own time. For a state standing still, 0 times
                // infinity is NaN, and Finite makes it 0.
                request->m_TimeOffset = Finite(fired.m_Overshoot * memory.m_CurrentStateDuration);
            }
        }
    }

    // 8. Advance the running transition. Only a transition that started in this update
    // carries an overshoot: one that runs on has passed its exit time already.
    if (!memory.m_InTransition)
        return;
    // A transition that starts now has not yet been running for this update's delta, so only the
    // overshoot moves it on.
    const float step = started ? 0.0f : input.m_DeltaTime / StepDuration(memory.m_CurrentStateDuration);
    const float overshoot = started ? fired.m_Overshoot : 0.0f;
    // The transition's duration is a fraction of the current state's duration. With a state of 2
    // s, a delta of 0.1 s and a transition duration of 0.25, each update adds 0.05 / 0.25 = 0.2. A
    // duration of 0 finishes at once.
    float increment =
        memory.m_TransitionDuration == 0.0f ? 1.0f : (step + overshoot) / memory.m_TransitionDuration;
    // A NaN would fail the test for the end in step 11 at each update and keep the transition
    // running for good, so it finishes the transition instead.
    if (std::isnan(increment))
        increment = 1.0f;
    memory.m_TransitionTime += increment;
    if (std::isnan(memory.m_TransitionTime))
        memory.m_TransitionTime = 1.0f;
    // Only the output is held between 0 and 1; m_TransitionTime may run past 1.
    output.m_BlendFactor = memory.m_TransitionTime < 0.0f ? 0.0f
                           : memory.m_TransitionTime > 1.0f ? 1.0f
                                                             : memory.m_TransitionTime;

    // 9. The next state.
    const StateConstant* next = StateAt(constant, memory.m_NextStateIndex);
    if (next != nullptr)
    {
        StateResult nextResult{0.0f, &output.m_NextState};
        // Uses the same blend trees and workspaces as the current state and overwrites what they
        // held. That works because the current state's clips have already been copied into its own
        // lists.
        State(parameters, *next, input, memory, nextResult, scratch, false, clips);
    }
    else
        ClearClipLists(output.m_NextState, output.m_MotionSetCount);

    // 10. Auto weights across the two states.
    for (uint32_t i = 0; autoWeights != nullptr && i < memory.m_MotionSetCount; ++i)
    {
        const bool inCurrent = HasClips(output.m_CurrentState, i, output.m_MotionSetCount);
        const bool inNext = HasClips(output.m_NextState, i, output.m_MotionSetCount);
        // At a blend factor of 0.3, a set filled only by the current state gets 0.7 and one filled
        // only by the next state gets 0.3. A set filled by both keeps the 1 from step 4, and one
        // filled by neither its 0.
        if (inCurrent && !inNext)
            autoWeights[i] = 1.0f - output.m_BlendFactor;
        else if (inNext && !inCurrent)
            autoWeights[i] = output.m_BlendFactor;
    }

    // 11. Finish.
    if (memory.m_TransitionTime >= 1.0f)
    {
        // Needs m_TransitionId and the old current state, so it comes before the reset. Triggers
        // are marked only at the end: a transition that was interrupted does not get here and
        // leaves its triggers unmarked. A goto has no constant and marks none.
        if (const TransitionConstant* finished = GetTransitionConstant(constant, current, memory.m_TransitionId))
            ConsumeTriggers(*finished, scratch);
        memory.m_InTransition = false;
        memory.m_TransitionTime = 0.0f;
        // 0 is also the identifier of a state's first transition, so only m_InTransition tells
        // whether one is running.
        memory.m_TransitionId = 0;
        memory.m_TransitionDuration = 0.0f;
        memory.m_TransitionOffset = 0.0f;
        // The machine stays where it is when the next state does not exist.
        memory.m_CurrentStateIndex = next != nullptr ? memory.m_NextStateIndex : memory.m_CurrentStateIndex;
        memory.m_InInterruptedTransition = false;
        // The new current state goes on from the time it reached as the next state, rather than
        // starting over.
        memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_CurrentStateDuration = memory.m_NextStateDuration;
        // The lists are not swapped: in this update the new state's clips are still in
        // m_NextState, and a blend factor of 1 gives them full weight.
        output.m_BlendFactor = 1.0f;
    }
}

// Starts the machine in its default state, with the remaining fields at their defaults and one
// auto weight per motion set. The caller ends it with DestroyStateMachineMemory and the same
// allocator.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    StateMachineMemory* memory = statemachine::NewRecord<StateMachineMemory>(allocator, 8);
    if (memory == nullptr)
        return nullptr;
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    bool failed = false;
    float* weights = statemachine::NewZeroedArray<float>(allocator, constant.m_MotionSetCount, 4, failed);
    if (failed)
    {
        allocator.Deallocate(memory);
        return nullptr;
    }
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    memory->m_MotionSetAutoWeightArray.Set(weights);
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    statemachine::Free(memory->m_MotionSetAutoWeightArray.Get(), allocator);
    allocator.Deallocate(memory);
}

MotionSetBlendTrees* CreateMotionSetBlendTrees(uint32_t motionSetCount, uint32_t nodeCount, uint32_t leafCapacity,
                                               memory::Allocator& allocator)
{
    MotionSetBlendTrees* trees = statemachine::NewRecord<MotionSetBlendTrees>(allocator, 8);
    if (trees == nullptr)
        return nullptr;
    bool failed = false;
    trees->m_Memory = statemachine::NewZeroedArray<BlendTreeMemory*>(allocator, motionSetCount, 8, failed);
    trees->m_Output = statemachine::NewZeroedArray<BlendTreeOutput*>(allocator, motionSetCount, 8, failed);
    trees->m_Workspace = statemachine::NewZeroedArray<BlendTreeWorkspace*>(allocator, motionSetCount, 8, failed);
    // Set only once the three pointer arrays exist, as DestroyMotionSetBlendTrees indexes them up
    // to this count.
    if (!failed)
        trees->m_Count = motionSetCount;
    // If an entry fails, the loop ends, and the entries after it are still null from the zeroed
    // arrays when the set is destroyed.
    for (uint32_t i = 0; !failed && i < motionSetCount; ++i)
    {
        trees->m_Memory[i] = CreateBlendTreeMemory(allocator);
        trees->m_Output[i] = CreateBlendTreeOutput(leafCapacity, allocator);
        trees->m_Workspace[i] = CreateBlendTreeWorkspace(nodeCount, allocator);
        failed = trees->m_Memory[i] == nullptr || trees->m_Output[i] == nullptr || trees->m_Workspace[i] == nullptr;
    }
    if (failed)
    {
        DestroyMotionSetBlendTrees(trees, allocator);
        return nullptr;
    }
    return trees;
}

void DestroyMotionSetBlendTrees(MotionSetBlendTrees* trees, memory::Allocator& allocator)
{
    if (trees == nullptr)
        return;
    // The entries go before the arrays that point to them.
    for (uint32_t i = 0; i < trees->m_Count; ++i)
    {
        DestroyBlendTreeMemory(trees->m_Memory[i], allocator);
        DestroyBlendTreeOutput(trees->m_Output[i], allocator);
        DestroyBlendTreeWorkspace(trees->m_Workspace[i], allocator);
    }
    statemachine::Free(trees->m_Memory, allocator);
    statemachine::Free(trees->m_Output, allocator);
    statemachine::Free(trees->m_Workspace, allocator);
    allocator.Deallocate(trees);
}

StateMachineScratch* CreateStateMachineScratch(const StateMachineConstant& constant, uint32_t leafCapacity,
                                               memory::Allocator& allocator)
{
    // The workspaces are shared by the states, so they are sized for the largest tree of the whole
    // machine: with trees of 3, 7 and 5 nodes each gets room for 7.
    uint32_t nodeCount = 0;
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant* state = statemachine::StateAt(constant, s);
        for (uint32_t i = 0; state != nullptr && i < state->m_BlendTreeCount; ++i)
        {
            const BlendTreeConstant* tree = statemachine::StateBlendTree(*state, i);
            if (tree != nullptr && tree->m_NodeCount > nodeCount)
                nodeCount = tree->m_NodeCount;
        }
    }
    StateMachineScratch* scratch = statemachine::NewRecord<StateMachineScratch>(allocator, 8);
    if (scratch == nullptr)
        return nullptr;
    scratch->m_BlendTrees = CreateMotionSetBlendTrees(constant.m_MotionSetCount, nodeCount, leafCapacity, allocator);
    if (scratch->m_BlendTrees == nullptr)
    {
        allocator.Deallocate(scratch);
        return nullptr;
    }
    return scratch;
}

void DestroyStateMachineScratch(StateMachineScratch* scratch, memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    // Frees only the blend trees and the record. The parameters, the trigger marks and the held
    // record are not created with the scratch and stay with whoever set them.
    DestroyMotionSetBlendTrees(scratch->m_BlendTrees, allocator);
    allocator.Deallocate(scratch);
}

namespace statemachine
{
// One flag is passed through the allocations and tested once by the caller. The lists are returned
// even when an inner array failed, so that FreeClipLists can release the others.
MotionSetClipList* NewClipLists(uint32_t count, uint32_t capacity, memory::Allocator& allocator, bool& failed)
{
    MotionSetClipList* lists = NewZeroedArray<MotionSetClipList>(allocator, count, 8, failed);
    for (uint32_t i = 0; lists != nullptr && i < count; ++i)
    {
        MotionSetClipList& list = lists[i];
        list.m_ClipIndex = NewZeroedArray<int32_t>(allocator, capacity, 4, failed);
        list.m_Weight = NewZeroedArray<float>(allocator, capacity, 4, failed);
        list.m_Reverse = NewZeroedArray<uint8_t>(allocator, capacity, 1, failed);
        list.m_Mirror = NewZeroedArray<uint8_t>(allocator, capacity, 1, failed);
        list.m_CycleOffset = NewZeroedArray<float>(allocator, capacity, 4, failed);
        // A list that misses an array gets capacity 0, so MotionSets would drop its leaves rather
        // than write to it.
        list.m_Capacity = failed ? 0 : capacity;
    }
    return lists;
}

void FreeClipLists(MotionSetClipList* lists, uint32_t count, memory::Allocator& allocator)
{
    for (uint32_t i = 0; lists != nullptr && i < count; ++i)
    {
        Free(lists[i].m_ClipIndex, allocator);
        Free(lists[i].m_Weight, allocator);
        Free(lists[i].m_Reverse, allocator);
        Free(lists[i].m_Mirror, allocator);
        Free(lists[i].m_CycleOffset, allocator);
    }
    Free(lists, allocator);
}
} // namespace statemachine

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t leafCapacity,
                                             memory::Allocator& allocator)
{
    StateMachineOutput* output = statemachine::NewRecord<StateMachineOutput>(allocator, 8);
    if (output == nullptr)
        return nullptr;
    bool failed = false;
    const uint32_t count = constant.m_MotionSetCount;
    // Each state has its own lists, as both are part of the output during a transition.
    output->m_CurrentState.m_MotionSetClipList = statemachine::NewClipLists(count, leafCapacity, allocator, failed);
    output->m_NextState.m_MotionSetClipList = statemachine::NewClipLists(count, leafCapacity, allocator, failed);
    // Set before the failure test, since DestroyStateMachineOutput uses it to find the inner
    // arrays of both lists.
    output->m_MotionSetCount = count;
    if (failed)
    {
        DestroyStateMachineOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    statemachine::FreeClipLists(output->m_CurrentState.m_MotionSetClipList, output->m_MotionSetCount, allocator);
    statemachine::FreeClipLists(output->m_NextState.m_MotionSetClipList, output->m_MotionSetCount, allocator);
    allocator.Deallocate(output);
}

StateConstant* CreateStateConstant(memory::Allocator& allocator, size_t alignment)
{
    return statemachine::NewRecord<StateConstant>(allocator, alignment);
}

// Pairs the field name m_ID with m_PathID for StateConstant, one of the two identifiers that
// FindStateIndex matches.
void RegisterStateConstantRenames()
{
    RegisterRenamedField("StateConstant", "m_ID", "m_PathID");
}
} // namespace animation
} // namespace corvane
