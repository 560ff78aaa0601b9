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

struct StateMachineScratch
{
    MotionSetBlendTrees* m_BlendTrees = nullptr;
    // Set by the caller before each evaluation: the parameters' layout and one byte per bool
    // value, set to 1 for a trigger a finished transition used.
    const ValueArrayConstant* m_Parameters = nullptr;
    uint8_t* m_ConsumedTriggers = nullptr;
    uint32_t m_ConsumedTriggerCount = 0;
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
