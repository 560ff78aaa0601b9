#pragma once
// One animator's controller evaluation, run as its evaluation job on a worker thread: the
// state machines step, each layer samples the clips of its current and next state and blends
// them into the layer's values, root motion and muscle pose, and the layers blend by weight,
// override or additive, under their masks into the animator's result. The feet pivot and the
// avatar transform follow. Every buffer is the animator's own, sized when it binds; nothing
// allocates, locks or reports, and the constants and bindings are only read.

#include <cstdint>

#include "Runtime/Animator/corvane/AnimatorRecords.h"
#include "Runtime/Animator/corvane/ClipMuscle.h"

namespace corvane
{
namespace animation
{
// Where an avatar-skeleton node's transform lives among the animated values: its position,
// rotation and scale index (among positions, quaternions and scales), -1 when not animated.
struct SkeletonNodeBinding
{
    int32_t m_PositionIndex = -1;
    int32_t m_RotationIndex = -1;
    int32_t m_ScaleIndex = -1;
};

// What an animator's evaluation reads of its bindings, built once when its controller binds.
struct ControllerBindings
{
    const ValueArrayConstant* m_ValueConstant = nullptr;
    // The bound objects' values at bind time, in the layout above.
    const ValueArray* m_DefaultValues = nullptr;
    // One per avatar-skeleton node; null without a skeleton.
    const SkeletonNodeBinding* m_NodeBindings = nullptr;
    uint32_t m_NodeBindingCount = 0;
    // One per controller layer: 1 when its skeleton mask holds the root-motion bone.
    const uint8_t* m_RootMotionLayerMask = nullptr;
    const AvatarConstant* m_Avatar = nullptr;
    const ControllerConstant* m_Controller = nullptr;
    const ClipSetTable* m_ClipSet = nullptr;
};

// A rotation's size as three angles: 2 atan(v / w) per axis (w taken as 0.000001 when 0).
float4 RotationAngles(const float4& q);

// The weight of the right foot in the feet pivot from the feet's linear speeds: the pivot
// moves to the slower foot; 0.5 for equal speeds, clamped to [0, 1].
float FeetPivotWeight(float leftSpeed, float rightSpeed);

// Advances every state machine one step (nothing without a controller or its memory);
// triggers a finished transition used become false.
void EvaluateStateMachines(const AvatarFrameInput& input, AvatarMemory& memory, AvatarScratch& scratch,
                           const ControllerConstant* controller, const ClipSetTable* clips);
// Fills the result's values, motion and poses from the layers.
void EvaluateLayers(const ControllerBindings& bindings, const AvatarFrameInput& input, AvatarResult& result,
                    AvatarMemory& memory, AvatarScratch& scratch, ClipMemorySet& clipMemories);
// m_AvatarX followed by the result's delta (its translation scaled by the human's scale).
void AdvanceAvatarX(const AvatarConstant& avatar, const AvatarResult& result, AvatarMemory& memory);

void AccumulateLayerMotion(const MotionOutput& layer, uint32_t layerIndex, bool additive, MotionOutput& result,
                           bool rootInSkeletonMask, bool hasHuman, const HumanPoseMask& bodyMask, float weight);
void AccumulateLayerPose(const human::Human& human, const human::HumanPose& layer, const HumanPoseMask& bodyMask,
                         uint32_t layerIndex, bool additive, human::HumanPose& massCenterPose,
                         human::HumanPose& allLayersPose, float weight);

// One layer into the layer outputs of the controller scratch; resultValues (layer 0 only)
// takes the first clip in place. Returns the number of clips sampled; skipped tells that the
// layer's one full-weight clip is already in the result's values.
uint32_t EvaluateLayer(const ControllerBindings& bindings, const AvatarFrameInput& input, uint32_t layerIndex,
                       AvatarMemory& memory, AvatarScratch& scratch, ValueArray* resultValues,
                       ClipMemorySet& clipMemories, bool& skipped);
// The clips of the current (next false) or next state of the layer, appended from count; the
// clip at 0 is sampled into firstValues when given, the others into the layer's clip buffers.
void EvaluateStateClips(const ControllerBindings& bindings, const AvatarFrameInput& input, uint32_t layerIndex,
                        bool additive, bool next, uint32_t& count, AvatarScratch& scratch, float stateWeight,
                        ValueArray* firstValues, ClipMemorySet& clipMemories, float* weights);

// The clip's sampled curves (sampleCount of them) as values; values without a curve take
// the default and are cleared in the clip mask, the others set, and set in the layer mask
// when one is given. Bools are left alone; so are the floats and their flags without floats.
void ValuesFromClipSamples(const ValueArray& defaults, const float* samples, uint32_t sampleCount,
                           const ClipSetEntry& clip, int32_t objectReferenceStride, ValueArray& destination,
                           ValueArrayMask& clipMask, ValueArrayMask* layerMask, bool floats = true);
// The masked values' start and stop from the clip's value deltas.
void ValueDeltasFromClip(const ClipMuscleConstant& clip, const ClipSetEntry& bindings, const ValueArrayMask& clipMask,
                         ValueArray& start, ValueArray& stop);
} // namespace animation
} // namespace corvane
