#pragma once
// What the controller evaluation and its layers' plans share: the look-ups of a controller's
// layers and clip lists, the float blend a layer's evaluation fills, and the plans' steps that
// the layer evaluation calls (ControllerEvaluation.cpp, LayerPlans.cpp).
#include <cstdint>
#include <cstring>

#include "Runtime/Animator/corvane/ControllerEvaluation.h"

namespace corvane
{
namespace animation
{
namespace controllereval
{
// GetLayer, inline: the evaluation asks for a layer several times a layer.
inline const LayerConstant* LayerAt(const ControllerConstant& controller, uint32_t index)
{
    if (index >= controller.m_LayerCount || controller.m_LayerArray.IsNull())
        return nullptr;
    return controller.m_LayerArray.Get()[index].Get();
}

inline bool HasClips(const StateOutput& state, uint32_t motionSet, uint32_t motionSetCount)
{
    return state.m_MotionSetClipList != nullptr && motionSet < motionSetCount &&
           state.m_MotionSetClipList[motionSet].m_Count != 0;
}

// How many clips a motion set's list (null for none) holds, no more than it can.
inline uint32_t LeafCount(const MotionSetClipList* list)
{
    return list == nullptr ? 0 : list->m_Count < list->m_Capacity ? list->m_Count : list->m_Capacity;
}

// Clears a mask's flags of one kind.
inline void ClearMaskFlags(OffsetPtr<bool>& flags, uint32_t count)
{
    if (count != 0)
        std::memset(flags.Get(), 0, count);
}

// Whether the array holds values of a kind but floats and bools.
inline bool HasNonFloatValues(const ValueArray& values)
{
    return (values.m_PositionCount | values.m_QuaternionCount | values.m_ScaleCount | values.m_IntCount) != 0;
}

// A leaf's clip that EvaluateStateClips samples: a slot of the table with a clip, its memory
// and the clip output; null otherwise.
inline const ClipSetEntry* SampledEntry(const ClipSetTable& table, const ClipMemorySet& clipMemories, int32_t slot)
{
    if (slot < 0 || (uint32_t)slot >= table.m_ClipCount || (uint32_t)slot >= clipMemories.m_ClipCount)
        return nullptr;
    const ClipSetEntry& entry = table.m_Clips[slot];
    if (entry.m_Clip == nullptr || clipMemories.m_ClipMemory[slot] == nullptr || entry.m_Clip->m_Clip.IsNull() ||
        clipMemories.m_ClipOutput == nullptr)
        return nullptr;
    return &entry;
}

// What a clip's sampling writes: its streamed and dense curves and its memory's constants.
inline uint32_t SampledCurveCount(const Clip& clip, const ClipMemory& memory)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + memory.m_ConstantCurveCount;
}

// How a layer blends its floats. Directly: every clip it samples animates every float through
// one run of curves, so each clip's samples add straight into the running sum of the clip blend
// (in the layer's values) and the layer blend ends that blend in its own walk; the values of
// the other kinds go through the clip buffers as ever. Else the clip buffers hold the floats too.
struct FloatBlend
{
    bool m_Direct = false;
    // Values of kinds besides floats and bools, blended through the clip buffers.
    bool m_OtherKinds = true;
    // The defaults' share of the clip blend (an override layer whose weights sum below 1).
    bool m_WithRest = false;
    float m_Rest = 0.0f;
    // Given by EvaluateLayers: the operands of the floats' layer blend (FinishLayerFloats), so
    // that a layer running its plan ends that blend with its last clip's samples; m_Finished
    // tells that it did.
    bool m_CanFinish = false;
    const float* m_Defaults = nullptr;
    float* m_Output = nullptr;
    const bool* m_Limit = nullptr;
    bool* m_Untouched = nullptr;
    float m_A = 1.0f;
    float m_B = 0.0f;
    bool m_Whole = true;
    bool m_Finished = false;
};

// The clips a state plays in the layer's motion set; null when none.
const MotionSetClipList* StateLeaves(const StateMachineOutput& output, const StateOutput& state,
                                            uint32_t motionSet);

// Whether the layer's floats can blend directly: an override layer out of transition (no
// frozen blend to read or keep) whose clips pass DirectBlendClips, at least two, all with room
// in the blend and the clip infos. The layer's plan (when the scratch has room for plans) is
// made again when the machine's lists or the records differ from those it was made from, and
// is handed back in plan; without room the check runs every frame and plan stays null.
bool CanBlendFloatsDirectly(const ControllerBindings& bindings, ControllerScratch& cs, uint32_t layerIndex,
                                   const StateMachineOutput& output, const MotionSetClipList* currentLeaves,
                                   const MotionSetClipList* nextLeaves, const StateMachineMemory& machineMemory,
                                   const ValueArrayMask* limit, const ValueArray& resultValues,
                                   const ClipMemorySet& clipMemories, bool motion, LayerPlan*& plan);

// Runs the plan of a layer out of transition: each clip sampled at its state's time into the
// layer's running float sum with its weight (leaf weight times state weight), its other kinds
// into its clip buffer, and its clip info. Returns the clips sampled.
uint32_t RunLayerPlan(LayerPlan& plan, const ControllerBindings& bindings, uint32_t layerIndex,
                      const StateMachineOutput& output, bool currentHasClips, bool nextHasClips, ControllerScratch& cs,
                      ClipMemorySet& clipMemories, FloatBlend& floatBlend);

// Before the layers' walks: the clip times and dense frames of every layer whose plan holds as
// made (records and lists' versions as they were) and plays two dense clips, stored in the plan
// for its run. Each is a chain of dependent conversions from the state time to the frames that
// the float walk then waits on; found here together, the layers' chains overlap instead of each
// waiting behind the walk of the layer before. The values are those the run would find.
void PrepareLayerPlans(const ControllerBindings& bindings, ControllerScratch& cs, const LayerRecord* records,
                       uint32_t layers, const ValueArray& resultValues, const ClipMemorySet& clipMemories);

// The layer's plan when it holds for this frame as it was made (the lists, the records and the
// room for its clips as they were) and can run itself; null otherwise.
LayerPlan* HeldPlan(const ControllerBindings& bindings, ControllerScratch& cs, uint32_t layerIndex,
                           uint32_t motionSet, const StateMachineOutput& output,
                           const StateMachineMemory& machineMemory, const ValueArrayMask* limit,
                           const ValueArray& resultValues, const ClipMemorySet& clipMemories);

// Layer() for a held plan: what the direct blend of its floats does, with what the plan found
// when it was made instead of finding it again.
uint32_t RunHeldPlan(LayerPlan& plan, const ControllerBindings& bindings, uint32_t layerIndex,
                     const StateMachineOutput& output, ControllerScratch& cs, ClipMemorySet& clipMemories,
                     FloatBlend& floatBlend);

// What layer i reads of the records (see LayerRecord).
LayerRecord ResolveLayerRecord(const ControllerConstant& controller, const ControllerMemory& cm,
                               const ClipSetTable& table, uint32_t i);
} // namespace controllereval
} // namespace animation
} // namespace corvane
