#pragma once
// The state machine of one controller layer. Each update advances the current state's
// normalized time, turns its blend trees into one clip list per motion set, tests the
// any-state transitions and then the current state's, starts, advances, interrupts and
// finishes transitions, takes pending goto requests, and writes what the layer evaluation
// samples and blends. Every record is sized when the animator binds; evaluation allocates,
// reports and locks nothing.
//
// Transition identifiers: 0-19999 index the current state's transitions, 20000-29999 the
// any-state transitions (20000 + index), 30000 names a transition started by a goto request,
// which has no constant.

#include <cstdint>
#include <cstring>

#include "Runtime/Animator/corvane/ClipSetTable.h"
#include "Runtime/Animator/corvane/AnimatorMemory.h"
#include "Runtime/Animator/corvane/BlendTree.h"
#include "Runtime/Animator/corvane/ControllerConstant.h"

namespace corvane
{
namespace animation
{
const uint32_t kAnyStateTransitionBase = 20000;
const uint32_t kGotoTransitionId = 30000;

// The clips one motion set of a state plays, each array of the leaf capacity.
struct MotionSetClipList
{
    uint32_t m_Count = 0;
    int32_t* m_ClipIndex = nullptr;
    float* m_Weight = nullptr;
    uint8_t* m_Reverse = nullptr;
    uint8_t* m_Mirror = nullptr;
    float* m_CycleOffset = nullptr;
    uint32_t m_Capacity = 0;
};

// What a state's clip lists and blended duration were made from. An update of the same state
// whose trees read the same parameter values (to the bit), under the same motion-set timing
// weights and the same records, keeps the lists and the duration instead of walking the trees
// again: nothing else a tree reads changes while an animator is bound.
struct StatePlan
{
    static const uint32_t kReads = 8;
    static const uint32_t kMotionSets = 4;
    // Null when nothing is kept (the lists were cleared, or the trees read more than kReads
    // parameters, or the machine has more than kMotionSets motion sets).
    const StateConstant* m_State = nullptr;
    const ValueArrayConstant* m_Parameters = nullptr;
    const ValueArray* m_Values = nullptr;
    const ClipSetTable* m_Clips = nullptr;
    bool m_Timed = false;
    uint32_t m_TimingCount = 0;
    uint32_t m_TimingBits[kMotionSets] = {};
    uint32_t m_ReadCount = 0;
    uint32_t m_Reads[kReads] = {};
    uint32_t m_ReadBits[kReads] = {};
    float m_Blended = 0.0f;
};

struct StateOutput
{
    MotionSetClipList* m_MotionSetClipList = nullptr;
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    bool m_IKOnFeet = false;
    // Steps whenever the clip lists change, so that what is made from them (the layer's plan)
    // knows when to be made again.
    uint32_t m_ListVersion = 0;
    // Set while every list is known empty (cleared and not filled since).
    bool m_ListsEmpty = false;
    StatePlan m_Plan;
};

struct StateMachineOutput
{
    float m_BlendFactor = 0.0f;
    StateOutput m_CurrentState;
    StateOutput m_NextState;
    uint32_t m_MotionSetCount = 0;
};

// Per motion set a blend tree's memory, output and workspace.
struct MotionSetBlendTrees
{
    BlendTreeMemory** m_Memory = nullptr;
    BlendTreeOutput** m_Output = nullptr;
    BlendTreeWorkspace** m_Workspace = nullptr;
    uint32_t m_Count = 0;
};

struct HeldStateMachine;

struct StateMachineScratch
{
    MotionSetBlendTrees* m_BlendTrees = nullptr;
    // Set by the caller before each evaluation: the parameters' layout and one byte per bool
    // value, set to 1 for a trigger a finished transition used.
    const ValueArrayConstant* m_Parameters = nullptr;
    uint8_t* m_ConsumedTriggers = nullptr;
    uint32_t m_ConsumedTriggerCount = 0;
    // Set by the caller (may be null): the record of the machine standing held.
    HeldStateMachine* m_Held = nullptr;
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    const ValueArray* m_Values = nullptr;
    // One per motion set; null weighs every motion set 1.
    const float* m_MotionSetTimingWeights = nullptr;
    GotoStateRequest* m_GotoStateRequest = nullptr;
};

// What the conditions of a transition see: the parameters and the current state's times of
// this update.
struct TransitionConditionContext
{
    const ValueArray* m_Values = nullptr;
    float m_PreviousTime = 0.0f;
    float m_Time = 0.0f;
};

struct TransitionResult
{
    bool m_Fired = false;
    // How far past its exit time the current state ran, in normalized time.
    float m_Overshoot = 0.0f;
};

// The state's duration in seconds and the output to fill.
struct StateResult
{
    float m_Duration = 0.0f;
    StateOutput* m_Output = nullptr;
};

// A machine standing held (see EvaluateStateMachine: in a state whose lists hold, with no
// transition running, pending or to test and no time jump) resolved into what its update reads,
// so that a held update checks only what can change between updates (the machine's memory flags
// and state, the state's lists and the parameters its trees read) and steps the time.
// EvaluateStateMachine fills it (StateMachineScratch::m_Held) in an update that finds the machine
// held, and empties it in any other; StepHeldStateMachine runs the next update from it, or returns
// false (nothing changed) when the machine no longer stands held. The record is keyed by the
// records it was made from, which are not edited in place while bound; the caller gives the same
// parameter layout, clip table and motion-set timing weights as the update it was made in.
struct HeldStateMachine
{
    static const uint32_t kMotionSets = 4;
    // Null when nothing is held.
    const StateConstant* m_State = nullptr;
    StateMachineMemory* m_Memory = nullptr;
    StateMachineOutput* m_Output = nullptr;
    const ValueArray* m_Values = nullptr;
    const ClipSetTable* m_Clips = nullptr;
    uint32_t m_StateIndex = 0;
    uint32_t m_ListVersion = 0;
    float m_Duration = 0.0f;
    float m_StepDuration = 1.0f;
    bool m_IKOnFeet = false;
    float* m_AutoWeights = nullptr;
    uint32_t m_AutoWeightCount = 0;
    float m_AutoWeight[kMotionSets] = {};
};

// The update of a held machine, as EvaluateStateMachine gives it: the state's time step and the
// auto weights. False, having changed nothing, when the machine no longer stands held.
inline bool StepHeldStateMachine(const HeldStateMachine& held, float deltaTime, const ValueArray* values)
{
    StateMachineMemory& memory = *held.m_Memory;
    StateMachineOutput& output = *held.m_Output;
    StateOutput& current = output.m_CurrentState;
    const StatePlan& plan = current.m_Plan;
    if (memory.m_InTransition || memory.m_ActiveGotoState || memory.m_CurrentStateIndex != held.m_StateIndex ||
        !output.m_NextState.m_ListsEmpty || plan.m_State != held.m_State || current.m_ListVersion != held.m_ListVersion ||
        values != held.m_Values)
        return false;
    // (The plan as made: its reads are what its trees read.)
    const float* floats = values->m_FloatValues.Get();
    for (uint32_t r = 0; r < plan.m_ReadCount; ++r)
    {
        uint32_t bits;
        std::memcpy(&bits, floats + plan.m_Reads[r], sizeof(bits));
        if (bits != plan.m_ReadBits[r])
            return false;
    }
    output.m_BlendFactor = 0.0f;
    current.m_IKOnFeet = held.m_IKOnFeet;
    const float previous = memory.m_CurrentStatePreviousTime;
    const float time = previous + deltaTime / held.m_StepDuration;
    current.m_Time = time;
    current.m_PreviousTime = previous;
    memory.m_CurrentStatePreviousTime = time;
    memory.m_CurrentStateDuration = held.m_Duration;
    for (uint32_t i = 0; i < held.m_AutoWeightCount; ++i)
        held.m_AutoWeights[i] = held.m_AutoWeight[i];
    return true;
}

// One update of one state machine. clips (may be null) gives the blend trees their clip
// lengths.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineScratch& scratch,
                          const ClipSetTable* clips);
// The first state whose path id, then name id, is id; -1 when none.
int32_t FindStateIndex(const StateMachineConstant* constant, uint32_t id);
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& constant, const StateConstant* state,
                                                uint32_t id);
void EvaluateState(const ValueArrayConstant* parameters, const StateConstant& state, const StateMachineInput& input,
                   StateMachineMemory& memory, StateResult& result, StateMachineScratch& scratch, bool isCurrent,
                   const ClipSetTable* clips);
// Fills the state's clip lists; returns its blended duration before speed.
float EvaluateStateMotionSets(const ValueArrayConstant* parameters, const StateConstant& state,
                              const StateMachineInput& input, StateOutput& output, StateMachineScratch& scratch,
                              const ClipSetTable* clips);
void EvaluateTransitionConditions(const TransitionConstant& transition, const TransitionConditionContext& context,
                                  TransitionResult& result, const ValueArrayConstant* parameters);

// Null when the allocator has no room.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
StateMachineScratch* CreateStateMachineScratch(const StateMachineConstant& constant, uint32_t leafCapacity,
                                               memory::Allocator& allocator);
void DestroyStateMachineScratch(StateMachineScratch* scratch, memory::Allocator& allocator);
MotionSetBlendTrees* CreateMotionSetBlendTrees(uint32_t motionSetCount, uint32_t nodeCount, uint32_t leafCapacity,
                                               memory::Allocator& allocator);
void DestroyMotionSetBlendTrees(MotionSetBlendTrees* trees, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t leafCapacity,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);

// A state for the controller reader: no arrays, ids 0, speed 1, IK on feet.
StateConstant* CreateStateConstant(memory::Allocator& allocator, size_t alignment);
// Older files stored a state's path id as "m_ID".
void RegisterStateConstantRenames();
} // namespace animation
} // namespace corvane
