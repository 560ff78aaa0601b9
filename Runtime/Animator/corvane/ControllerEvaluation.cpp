/*
 * Turns one update of the state machines into the avatar's values, root motion and human pose.
 * EvaluateStateMachines has to run first, because the layers read the states, times and blend
 * factors it leaves in the shared ControllerScratch. EvaluateLayers then samples the clips of the
 * current and next state into per-clip buffers, blends them into one layer and blends that layer
 * into the result under masks. A mask of untouched values passes through the layers, and what it
 * still flags at the end takes its default. AdvanceAvatarX then carries the root motion into the
 * stored transform.
 */
#include "Runtime/Animator/corvane/ControllerEvaluation.h"
#include "Runtime/Animator/corvane/ControllerEvaluationSteps.h"

#include <cmath>
#include <cstring>

#include "Runtime/Animator/corvane/AvatarOutputSteps.h"
#include "Runtime/Animator/corvane/ClipRootMotion.h"
#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/MotionOutputOps.h"
#include "Runtime/Animator/corvane/ValueRuns.h"

namespace corvane
{
namespace animation
{
namespace controllereval
{
// A lone clip whose weight is this close to 1 is copied instead of blended, so rounding in a
// product of weights does not cost a full blend.
const float kUnitWeightTolerance = 0.000001f;

// Has a human: a human whose skeleton has nodes.
inline bool HasHuman(const AvatarConstant& avatar)
{
    // A null human, a null skeleton and a skeleton of zero nodes all count as no human, so callers
    // may use the pose buffers only after this test.
    const human::Human* human = avatar.m_Human.Get();
    const skeleton::Skeleton* skeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    return skeleton != nullptr && skeleton->m_Count != 0;
}
// A bone index of -1 means no root motion bone. Either source is enough for the motion steps to
// run.
inline bool HasMotion(const AvatarConstant& avatar) { return HasHuman(avatar) || avatar.m_RootMotionBoneIndex != -1; }

inline bool IsUnitWeight(float weight) { return std::fabs(weight - 1.0f) < kUnitWeightTolerance; }

inline const StateMachineMemory* MachineMemory(const ControllerMemory& memory, uint32_t index)
{
    // An index past the machines gives null rather than a read past the array, so a caller can
    // pass a layer's machine index unchecked.
    if (index >= memory.m_StateMachineCount || memory.m_StateMachineMemory.IsNull())
        return nullptr;
    return memory.m_StateMachineMemory.Get()[index].Get();
}

inline StateMachineMemory* MachineMemory(ControllerMemory& memory, uint32_t index)
{
    if (index >= memory.m_StateMachineCount || memory.m_StateMachineMemory.IsNull())
        return nullptr;
    return memory.m_StateMachineMemory.Get()[index].Get();
}


// The mask is indexed by layer without a bound check, so it needs an entry for each layer passed
// in.
inline bool RootInSkeletonMask(const ControllerBindings& bindings, uint32_t layer)
{
    return bindings.m_Avatar->m_RootMotionBoneIndex != -1 && bindings.m_RootMotionLayerMask != nullptr &&
           bindings.m_RootMotionLayerMask[layer] != 0;
}

// How fast a foot moved from prev to now: the translation and the rotation in prev's frame.
void FootSpeeds(const xform& prev, const xform& now, float dt, float& linear, float& angular)
{
    // The conjugate undoes a rotation only when the quaternion has unit length, so prev.q has to
    // be normalized.
    const float4 inverseRotation = math::conj(prev.q);
    // The difference is first turned back by the rotation and then divided by the scale, the
    // reverse of how prev applies them. The speed is thus in prev's own units: 0.1 moved in 0.02
    // seconds gives 5.
    const float4 moved =
        math::operator*(math::rcp(prev.s), math::rotate(inverseRotation, math::operator-(now.t, prev.t)));
    // The rotation from prev to now as angles. A turn of 0.2 radians about one axis comes out as
    // length 0.2, which over 0.02 seconds is 10 radians per second. The caller has to rule out a
    // dt of zero.
    const float4 turned = RotationAngles(math::normalize(math::qmul(inverseRotation, now.q)));
    linear = math::length3(moved) / dt;
    angular = math::length3(turned) / dt;
}

// The speeds grow to the maximum over the clips and layers of an update, which is why
// EvaluateLayers sets them to zero first. A NaN fails the comparison and leaves the stored value.
inline void KeepLargest(float& stored, float value)
{
    if (value > stored)
        stored = value;
}

// The layer's values from its n clip buffers; true when the only full-weight clip already
// sits in the result's values. The interrupted-transition record, when given, keeps what the
// layer produced.
bool BlendLayerClipValues(const ValueArray& defaults, LayerBlendScratch& buffers, ValueArray* firstInPlace,
                          uint32_t count, ValueArray& layerValues, const ValueArrayMask& layerMask, bool additive,
                          BlendingState* blending)
{
    // Returning true tells the caller that layerValues was not filled and that the values must be
    // taken from firstInPlace.
    bool skipped = false;
    // With no clips the layer shows the defaults for the values its mask flags.
    if (count == 0)
        ValueArrayMaskedCopy(defaults, layerValues, layerMask);
    else if (count == 1 && IsUnitWeight(buffers.m_Weights[0]))
    {
        // The clip was sampled straight into firstInPlace, so a copy would add nothing. That may
        // be the result or the layer's own buffer, and Layer tells the two apart afterwards.
        if (firstInPlace != nullptr)
            skipped = true;
        else
            ValueArrayMaskedCopy(*buffers.m_Values[0], layerValues, layerMask);
    }
    else
    {
        // The first clip went into the result: it stands in for buffer 0 while blending.
        ValueArray* buffer0 = buffers.m_Values[0];
        // Just the pointer is swapped, not the values, so the blend reads clip 0 from where it was
        // sampled.
        if (firstInPlace != nullptr)
            buffers.m_Values[0] = firstInPlace;
        // An additive layer passes null for the defaults, as its clip values are changes from the
        // clip's start and not whole values.
        ValueArrayBlend(additive ? nullptr : &defaults, layerValues, buffers.m_Values, buffers.m_Weights, count,
                        layerMask);
        // The buffers are shared by all layers. Without this, the next layer would sample its
        // first clip into the array that stood in here.
        buffers.m_Values[0] = buffer0;
    }
    // The record is refreshed on each evaluation while a transition runs, so an interruption finds
    // the last blend ready to continue from.
    if (blending != nullptr)
    {
        // A skipped layer's values are in the result, not in the layer's buffer.
        ValueArrayMaskedCopy(skipped ? *firstInPlace : layerValues, *blending->m_DynamicValuesBlending,
                             layerMask);
        // The flags are saved with the values, because Layer restores both when it resumes from
        // the record. Here the destination comes first, whereas ValueArrayMaskedCopy takes the
        // source first.
        CopyValueArrayMask(*blending->m_DynamicValuesBlendingMask, layerMask);
    }
    return skipped;
}

void BlendLayerClipMotion(LayerBlendScratch& buffers, uint32_t count, MotionOutput& layer, bool rootMotion,
                          bool human, const HumanPoseMask& mask, BlendingState* blending)
{
    // With nothing sampled, the layer's motion and the record keep their old contents.
    // EvaluateLayers does not accumulate the motion of a layer that returned zero clips.
    if (count == 0)
        return;
    if (count == 1 && IsUnitWeight(buffers.m_Weights[0]))
        CopyMotionOutput(layer, *buffers.m_Motions[0], rootMotion, human, mask);
    else
        BlendMotionOutputs(layer, buffers.m_Motions, buffers.m_Weights, count, rootMotion, human, mask);
    // The record may have been made without a motion part, so its pointer is tested apart from the
    // record itself.
    if (blending != nullptr && !blending->m_MotionBlending.IsNull())
        *blending->m_MotionBlending = layer;
}

void BlendLayerClipPoses(LayerBlendScratch& buffers, uint32_t count, human::HumanPose& layer,
                         BlendingState* blending)
{
    // As with the motion, an empty layer leaves the pose alone and relies on the caller to ignore
    // it.
    if (count == 0)
        return;
    if (count == 1 && IsUnitWeight(buffers.m_Weights[0]))
        human::CopyHumanPose(layer, *buffers.m_HumanPoses[0], false);
    else
        human::BlendHumanPoses(layer, buffers.m_HumanPoses, buffers.m_Weights, count);
    if (blending != nullptr && !blending->m_HumanPoseBlending.IsNull())
        human::CopyHumanPose(*blending->m_HumanPoseBlending, layer, false);
}

// A missing index table reads as -1, unbound, for every value. The position in the table is not
// checked here, so it has to be within the value count the table was made for.
template <class Index>
int32_t CurveOf(const Index* indices, uint32_t value)
{
    return indices != nullptr ? (int32_t)indices[value] : -1;
}

// The object-reference table entry a sampled int names, or the default when the sample names
// no entry of a usable table.
int32_t ObjectReference(const ClipSetEntry& clip, int32_t stride, float sample, int32_t fallback)
{
    // The tests are written as negations so that a NaN sample also falls back, since every
    // comparison with NaN is false.
    if (clip.m_ObjectReferences == nullptr || stride <= 0 || !(sample >= 0.0f) ||
        !(sample < (float)clip.m_ObjectReferenceCount))
        return fallback;
    // The sample is cut to a whole number: 2.7 names entry 2. The count was rounded when turned
    // into a float above, so the integer is checked once more.
    const uint32_t entry = (uint32_t)sample;
    if (entry >= clip.m_ObjectReferenceCount)
        return fallback;
    // The stride is in bytes and the reference is the first int32 of an entry. Entry 2 with a
    // stride of 8 is read at byte 16.
    const char* table = reinterpret_cast<const char*>(clip.m_ObjectReferences);
    return *reinterpret_cast<const int32_t*>(table + (size_t)entry * (size_t)stride);
}

} // namespace controllereval

// Each angle is twice the arctangent of a component over w, which is exact for a turn about a
// single axis. Both q and -q give the same angles, because the sign cancels in the ratio.
float4 RotationAngles(const float4& q)
{
    const float w = q.w != 0.0f ? q.w : 0.000001f;
    return float4{2.0f * std::atan(q.x / w), 2.0f * std::atan(q.y / w), 2.0f * std::atan(q.z / w), 0.0f};
}

// Returns where the pivot lies between the feet, 0 at the left and 1 at the right, leaning to the
// slower foot. Speeds 0 and 0 give 0.25 / 0.5 = 0.5, while left 1.5 and right 0 give 1.75 / 2 =
// 0.875.
float FeetPivotWeight(float leftSpeed, float rightSpeed)
{
    // The added 0.5 keeps the divisor above zero when both feet stand still, and damps the swing
    // of the weight at low speeds.
    const float denominator = leftSpeed + 0.5f + rightSpeed;
    float w = denominator > 0.0f ? (2.0f * leftSpeed + 0.5f) * 0.5f / denominator : 0.5f;
    // The negated test also catches NaN, which an infinite left speed produces as infinity over
    // infinity.
    if (!(w >= 0.0f))
        w = 0.0f;
    return w > 1.0f ? 1.0f : w;
}

// Steps each machine once by the input's delta time and leaves the outcome in the scratch's
// outputs. Calling it twice for one update would advance the states twice.
void EvaluateStateMachines(const AvatarFrameInput& input, AvatarMemory& memory, AvatarScratch& scratch,
                           const ControllerConstant* controller, const ClipSetTable* clips)
{
    using namespace controllereval;
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    ControllerScratch* controllerScratch = scratch.m_ControllerScratch;
    // Without a controller, its memory or its scratch nothing is changed, not even the feet flag.
    if (controller == nullptr || controllerMemory == nullptr || controllerScratch == nullptr)
        return;
    ControllerScratch& cs = *controllerScratch;
    ControllerMemory& cm = *controllerMemory;

    // 1. Nothing on the feet and no trigger used yet.
    scratch.m_IKOnFeet = false;
    // The flags are shared by all machines of this update, so they are cleared once here and not
    // per machine.
    for (uint32_t i = 0; i < cs.m_ConsumedTriggerCount; ++i)
        cs.m_ConsumedTriggers[i] = 0;

    // 2. Each machine with its motion sets' timing weights and its layer's goto request.
    const float* layerWeights = cm.m_LayerWeights.Get();
    // Memory and scratch may be sized for different counts, so just the machines both have room
    // for are stepped.
    const uint32_t machines = cs.m_StateMachineCount < cm.m_StateMachineCount ? cs.m_StateMachineCount
                                                                              : cm.m_StateMachineCount;
    ValueArray* parameterValues = cm.m_Values.Get();
    const ValueArrayConstant* parameterLayout = controller->m_Values.Get();
    const OffsetPtr<StateMachineMemory>* machineMemories = cm.m_StateMachineMemory.Get();
    const OffsetPtr<StateMachineConstant>* machineConstants =
        controller->m_StateMachineArray.Get();
    // The base layers and held records in the scratch belong to one controller. For another
    // controller they are ignored and the layers are searched instead.
    const bool timed = cs.m_TimingController == controller;
    // Machines standing held step from their held records (made for this controller memory).
    if (cs.m_HeldMachinesMemory != &cm)
    {
        // A null state marks a record as unusable. Records that point into another controller
        // memory must not be stepped against this one.
        for (uint32_t s = 0; s < cs.m_HeldMachineCount; ++s)
            cs.m_HeldMachines[s].m_State = nullptr;
        cs.m_HeldMachinesMemory = &cm;
    }
    for (uint32_t s = 0; s < machines; ++s)
    {
        HeldStateMachine* held = timed && s < cs.m_HeldMachineCount ? &cs.m_HeldMachines[s] : nullptr;
        // The step comes last in the test because it advances the machine. It runs only for a
        // record that holds a state and was made with the same clip table, and if it returns false
        // the full evaluation below takes over.
        if (held != nullptr && held->m_State != nullptr && held->m_Clips == clips &&
            StepHeldStateMachine(*held, input.m_DeltaTime, parameterValues))
        {
            // This path skips the weight setup below, so it sets the single weight itself. A
            // record is handed out only when the weights exist, hence no null test here.
            cs.m_MotionSetWeights[0] = 1.0f;
            const StateMachineOutput& output = *held->m_Output;
            // One machine with feet IK in either of its states is enough, so the flag is gathered
            // over all machines, held ones included.
            scratch.m_IKOnFeet = scratch.m_IKOnFeet || output.m_CurrentState.m_IKOnFeet || output.m_NextState.m_IKOnFeet;
            continue;
        }
        // The machine index may lie past the controller's own machines, as the loop runs over the
        // counts of memory and scratch.
        const StateMachineConstant* constant =
            machineConstants != nullptr && s < controller->m_StateMachineCount ? machineConstants[s].Get() : nullptr;
        StateMachineMemory* machineMemory = machineMemories != nullptr ? machineMemories[s].Get() : nullptr;
        StateMachineOutput* output = cs.m_StateMachineOutput[s];
        StateMachineScratch* machineScratch = cs.m_StateMachineScratch[s];
        // A machine lacking any of its four records is passed over, and the others still run.
        if (constant == nullptr || machineMemory == nullptr || output == nullptr || machineScratch == nullptr)
            continue;
        // One weight array serves all machines in turn, so it is cleared for each; a weight left
        // from the previous machine would otherwise affect this one's timing.
        const uint32_t motionSets = constant->m_MotionSetCount;
        float* weights = cs.m_MotionSetWeights;
        // (Most machines have one motion set: no call to clear one weight.)
        if (weights != nullptr && motionSets == 1)
            weights[0] = 0.0f;
        for (uint32_t m = 0; weights != nullptr && motionSets > 1 && m < motionSets; ++m)
            weights[m] = 0.0f;
        GotoStateRequest* request = nullptr;
        // The layers that time the machine, as found when the scratch was made for this
        // controller; else (or with synchronised layers) looked for among the layers.
        const int32_t base = timed ? cs.m_MachineBaseLayers[s] : -2;
        // Zero or above names the one layer that times the machine, with motion set 0 at full
        // weight. The value -2 asks for the search below, and other negative values leave the
        // weights at zero and the request null.
        if (base >= 0 && weights != nullptr)
        {
            weights[0] = 1.0f;
            if (input.m_GotoStateRequests != nullptr)
                request = input.m_GotoStateRequests + base;
        }
        // Example of the search: a layer with motion set 0 and a synchronised layer with motion
        // set 1, weight 0.4, that affects timing give the weights 1 and 0.4. If that layer does
        // not affect timing, its weight is 0.
        for (uint32_t l = 0; base == -2 && l < controller->m_LayerCount; ++l)
        {
            const LayerConstant* layer = LayerAt(*controller, l);
            if (layer == nullptr || layer->m_StateMachineIndex != s)
                continue;
            const uint32_t m = layer->m_StateMachineMotionSetIndex;
            // A motion set past the machine's count would write outside the weights in use.
            if (weights == nullptr || m >= motionSets)
                continue;
            // Motion set 0 marks the layer that owns the machine, so goto requests are taken from
            // there. If several layers use set 0, the last one's request stands.
            if (m == 0)
            {
                weights[0] = 1.0f;
                if (input.m_GotoStateRequests != nullptr)
                    request = input.m_GotoStateRequests + l;
            }
            else
                weights[m] = layer->m_SyncedLayerAffectsTiming && layerWeights != nullptr && l < cm.m_LayerCount
                                 ? layerWeights[l]
                                 : 0.0f;
        }
        StateMachineInput machineInput;
        machineInput.m_DeltaTime = input.m_DeltaTime;
        machineInput.m_Values = parameterValues;
        machineInput.m_MotionSetTimingWeights = weights;
        machineInput.m_GotoStateRequest = request;
        // The machine needs the layout to find parameters by identifier, and the shared trigger
        // flags to report which ones it used.
        machineScratch->m_Parameters = parameterLayout;
        machineScratch->m_ConsumedTriggers = cs.m_ConsumedTriggers;
        machineScratch->m_ConsumedTriggerCount = cs.m_ConsumedTriggerCount;
        // (Held records only for a machine of one motion set timed by its own layer.)
        machineScratch->m_Held = held != nullptr && base >= 0 && motionSets == 1 && weights != nullptr ? held : nullptr;
        // The old record is dropped before the full evaluation, so the next update cannot step
        // from it unless its state has been set again.
        if (held != nullptr)
            held->m_State = nullptr;
        EvaluateStateMachine(*constant, machineInput, *output, *machineMemory, *machineScratch, clips);
        scratch.m_IKOnFeet = scratch.m_IKOnFeet || output->m_CurrentState.m_IKOnFeet || output->m_NextState.m_IKOnFeet;
    }

    // 3. The triggers a transition used are reset.
    ValueArray* values = parameterValues;
    // Without parameter values there are no bools to reset.
    if (values == nullptr)
        return;
    bool* bools = values->m_BoolValues.Get();
    // This loop runs after the last machine, so it does not clear a trigger while machines still
    // have to read the values. A flag and its bool share the same index.
    for (uint32_t i = 0; i < cs.m_ConsumedTriggerCount && i < values->m_BoolCount; ++i)
        if (cs.m_ConsumedTriggers[i] != 0)
            bools[i] = false;
}

// Fills destination from the samples through the clip's index tables and records in clipMask which
// values the clip drives. The same flags are added to layerMask, if given. With floats false the
// float values and their flags are left as they are.
void ValuesFromClipSamples(const ValueArray& defaults, const float* samples, uint32_t sampleCount,
                           const ClipSetEntry& clip, int32_t objectReferenceStride, ValueArray& destination,
                           ValueArrayMask& clipMask, ValueArrayMask* layerMask, bool floats)
{
    using namespace controllereval;
    // The bitwise or of the counts is zero only when each count is zero, so there is nothing but
    // floats and those were not asked for.
    if (!floats && (destination.m_PositionCount | destination.m_QuaternionCount | destination.m_ScaleCount |
                    destination.m_IntCount) == 0)
        return;
    // A null sample array then makes each limit zero, so every value takes its default and the
    // pointer is not read.
    if (samples == nullptr)
        sampleCount = 0;
    // One walk for every kind: a value whose curve and the components after it lie among the
    // samples reads them, the others take the default. Selects rather than branches.
    const auto walk = [sampleCount](const int16_t* curves, uint32_t components, uint32_t count, const auto* defaultValues,
                                    auto* values, bool* clipFlags, bool* layerFlags, auto read) {
        if (count == 0)
            return;
        // A clip without a table for this kind drives none of its values. The layer's flags stay
        // untouched, because an earlier clip may have set them.
        if (curves == nullptr)
        {
            for (uint32_t i = 0; i < count; ++i)
                values[i] = defaultValues[i], clipFlags[i] = false;
            return;
        }
        // One unsigned compare: -1 wraps past every limit.
        const uint32_t limit = sampleCount >= components ? sampleCount - components + 1 : 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            // The index is widened with its sign before it becomes unsigned, so -1 turns into the
            // largest 32-bit value.
            const uint32_t c = (uint32_t)(int32_t)curves[i];
            // With 10 samples and 3 components the limit is 8: a curve at 7 reads samples 7, 8 and
            // 9, and one at 8 would need a tenth index that does not exist. Fewer samples than
            // components give a limit of 0.
            const bool bound = c < limit;
            // The reader runs only for a bound curve, so no sample outside the array is touched.
            values[i] = bound ? read(c, defaultValues[i]) : defaultValues[i];
            clipFlags[i] = bound;
        }
        // The layer's flags are added to and not replaced, so after the last clip they cover what
        // at least one of the clips drives.
        if (layerFlags != nullptr)
            for (uint32_t i = 0; i < count; ++i)
                layerFlags[i] = layerFlags[i] | clipFlags[i];
    };
    // The walk covers the smallest of the counts, so no array is overrun when the masks and the
    // values differ in size. The member pointer picks the kind, and a missing layer mask sets no
    // limit.
    const auto count = [](uint32_t a, uint32_t b, const ValueArrayMask* layer, uint32_t ValueArrayMask::*field) {
        uint32_t n = a < b ? a : b;
        if (layer != nullptr && layer->*field < n)
            n = layer->*field;
        return n;
    };
    // A null pointer with a type, so that the selections below have one type and the walk's flag
    // parameter is bool*.
    bool* none = nullptr;
    // Positions occupy three samples in a row, and the fourth component is set to 0.
    walk(clip.m_PositionIndex, 3,
         count(destination.m_PositionCount, clipMask.m_PositionCount, layerMask, &ValueArrayMask::m_PositionCount),
         defaults.m_PositionValues.Get(), destination.m_PositionValues.Get(), clipMask.m_PositionValues.Get(),
         layerMask != nullptr ? layerMask->m_PositionValues.Get() : none,
         [samples](uint32_t c, const float4&) { return float4{samples[c], samples[c + 1], samples[c + 2], 0.0f}; });
    // Rotations occupy four samples and are taken as sampled, with no normalizing in this step.
    walk(clip.m_RotationIndex, 4,
         count(destination.m_QuaternionCount, clipMask.m_QuaternionCount, layerMask,
               &ValueArrayMask::m_QuaternionCount),
         defaults.m_QuaternionValues.Get(), destination.m_QuaternionValues.Get(), clipMask.m_QuaternionValues.Get(),
         layerMask != nullptr ? layerMask->m_QuaternionValues.Get() : none, [samples](uint32_t c, const float4&) {
             return float4{samples[c], samples[c + 1], samples[c + 2], samples[c + 3]};
         });
    // Scales fill the fourth component with 1 where positions use 0. ValueDeltasFromClip fills its
    // scales in the same way.
    walk(clip.m_ScaleIndex, 3,
         count(destination.m_ScaleCount, clipMask.m_ScaleCount, layerMask, &ValueArrayMask::m_ScaleCount),
         defaults.m_ScaleValues.Get(), destination.m_ScaleValues.Get(), clipMask.m_ScaleValues.Get(),
         layerMask != nullptr ? layerMask->m_ScaleValues.Get() : none,
         [samples](uint32_t c, const float4&) { return float4{samples[c], samples[c + 1], samples[c + 2], 1.0f}; });
    // A count of zero makes both float paths below do nothing, which keeps the floats out of the
    // clip buffer for a direct layer.
    const uint32_t floatCount =
        floats ? count(destination.m_FloatCount, clipMask.m_FloatCount, layerMask, &ValueArrayMask::m_FloatCount) : 0;
    // Without a float table each float takes its default and loses its clip flag, while the
    // layer's flags are kept.
    if (clip.m_FloatIndex == nullptr)
        for (uint32_t i = 0; i < floatCount; ++i)
            destination.m_FloatValues.Get()[i] = defaults.m_FloatValues.Get()[i], clipMask.m_FloatValues.Get()[i] = false;
    else if (floatCount != 0)
        valueruns::FloatsFromSamples(clip.m_FloatIndex, floatCount, samples, sampleCount, defaults.m_FloatValues.Get(),
                                     destination.m_FloatValues.Get(), clipMask.m_FloatValues.Get(),
                                     layerMask != nullptr ? layerMask->m_FloatValues.Get() : none);
    // An int is sampled as a float that picks an entry of the reference table. If it names no
    // usable entry, the value falls back to the default but still counts as driven by the clip.
    walk(clip.m_IntIndex, 1,
         count(destination.m_IntCount, clipMask.m_IntCount, layerMask, &ValueArrayMask::m_IntCount),
         defaults.m_IntValues.Get(), destination.m_IntValues.Get(), clipMask.m_IntValues.Get(),
         layerMask != nullptr ? layerMask->m_IntValues.Get() : none,
         [samples, &clip, objectReferenceStride](uint32_t c, int32_t fallback) {
             return ObjectReference(clip, objectReferenceStride, samples[c], fallback);
         });
}

// Fetches the clip's start and stop for the values flagged in clipMask, so it has to follow the
// ValuesFromClipSamples call for the same clip. Entries it passes over keep what they held.
void ValueDeltasFromClip(const ClipMuscleConstant& clip, const ClipSetEntry& bindings, const ValueArrayMask& clipMask,
                         ValueArray& start, ValueArray& stop)
{
    using namespace controllereval;
    const ValueDelta* deltas = clip.m_ValueArrayDelta.Get();
    // A null delta array counts as empty, so the usable test fails for every curve and the pointer
    // is not read.
    const uint32_t count = deltas != nullptr ? clip.m_ValueArrayDeltaCount : 0;
    // The sign is tested first, as -1 turned unsigned plus 3 would wrap round to 2 and pass. With
    // 10 deltas a three-component curve at 7 fits (7 + 3 = 10) and one at 8 does not.
    auto usable = [count](int32_t curve, uint32_t components) {
        return curve >= 0 && (uint32_t)curve + components <= count;
    };
    // Reads consecutive deltas into one vector. The parameter w is what remains in the fourth
    // component when just three are read.
    auto vector = [deltas](int32_t c, uint32_t components, float w, bool atStop) {
        float v[4] = {0, 0, 0, w};
        for (uint32_t k = 0; k < components; ++k)
            v[k] = atStop ? deltas[c + (int32_t)k].m_Stop : deltas[c + (int32_t)k].m_Start;
        return float4{v[0], v[1], v[2], v[3]};
    };
    for (uint32_t i = 0; i < clipMask.m_PositionCount && i < start.m_PositionCount && i < stop.m_PositionCount; ++i)
    {
        // CurveOf gives -1 when the clip has no table of this kind, and usable then refuses it.
        const int32_t c = CurveOf(bindings.m_PositionIndex, i);
        if (!clipMask.m_PositionValues.Get()[i] || !usable(c, 3))
            continue;
        start.m_PositionValues.Get()[i] = vector(c, 3, 0.0f, false);
        stop.m_PositionValues.Get()[i] = vector(c, 3, 0.0f, true);
    }
    for (uint32_t i = 0; i < clipMask.m_QuaternionCount && i < start.m_QuaternionCount && i < stop.m_QuaternionCount;
         ++i)
    {
        const int32_t c = CurveOf(bindings.m_RotationIndex, i);
        if (!clipMask.m_QuaternionValues.Get()[i] || !usable(c, 4))
            continue;
        // All four components come from the deltas, so the 0 passed for w is overwritten.
        start.m_QuaternionValues.Get()[i] = vector(c, 4, 0.0f, false);
        stop.m_QuaternionValues.Get()[i] = vector(c, 4, 0.0f, true);
    }
    for (uint32_t i = 0; i < clipMask.m_ScaleCount && i < start.m_ScaleCount && i < stop.m_ScaleCount; ++i)
    {
        const int32_t c = CurveOf(bindings.m_ScaleIndex, i);
        if (!clipMask.m_ScaleValues.Get()[i] || !usable(c, 3))
            continue;
        // The fourth component is 1, the same as in the sampled scales these are combined with.
        start.m_ScaleValues.Get()[i] = vector(c, 3, 1.0f, false);
        stop.m_ScaleValues.Get()[i] = vector(c, 3, 1.0f, true);
    }
    for (uint32_t i = 0; i < clipMask.m_FloatCount && i < start.m_FloatCount && i < stop.m_FloatCount; ++i)
    {
        const int32_t c = CurveOf(bindings.m_FloatIndex, i);
        if (!clipMask.m_FloatValues.Get()[i] || !usable(c, 1))
            continue;
        start.m_FloatValues.Get()[i] = deltas[c].m_Start;
        stop.m_FloatValues.Get()[i] = deltas[c].m_Stop;
    }
}

namespace controllereval
{

// EvaluateStateClips over the state's leaves (from StateLeaves); with directFloats (the
// layer's floats, see FloatBlend), each clip's floats add into them from its samples and stay
// out of its buffer.
void StateClips(const ControllerBindings& bindings, const AvatarFrameInput& input, uint32_t layerIndex, bool additive,
                const StateOutput& state, const MotionSetClipList* stateLeaves, uint32_t& count,
                AvatarScratch& scratch, float stateWeight, ValueArray* firstValues, ClipMemorySet& clipMemories,
                float* weights, float* directFloats)
{
    // Null leaves mean the state plays nothing in this motion set. The count stays as it was, so
    // the other state's clips keep their buffers.
    if (stateLeaves == nullptr)
        return;
    const ControllerConstant& controller = *bindings.m_Controller;
    const AvatarConstant& avatar = *bindings.m_Avatar;
    const ClipSetTable& table = *bindings.m_ClipSet;
    ControllerScratch& cs = *scratch.m_ControllerScratch;
    LayerBlendScratch& buffers = *cs.m_LayerBlend;
    const MotionSetClipList& leaves = *stateLeaves;
    const bool human = HasHuman(avatar);
    const bool motion = HasMotion(avatar);
    // The room for clip infos over all layers together: 3 layers of at most 8 clips give 24.
    const uint32_t infoCapacity = controller.m_LayerCount * table.m_MaxBlendedClipCount;
    // One output serves all clips and the next SampleClip overwrites it, so each clip has to be
    // finished with before the loop goes on.
    ClipOutput* samples = clipMemories.m_ClipOutput;

    const uint32_t directCount = directFloats != nullptr ? cs.m_LayerValues->m_FloatCount : 0;
    // Values besides the floats (and bools), which go through the clip buffers.
    const bool otherKinds = HasNonFloatValues(*cs.m_LayerValues);
    for (uint32_t k = 0; k < leaves.m_Count && k < leaves.m_Capacity; ++k)
    {
        const int32_t slot = leaves.m_ClipIndex[k];
        const ClipSetEntry* sampledEntry = SampledEntry(table, clipMemories, slot);
        // A leaf without a sampled entry uses up no buffer, so the buffers in use stay contiguous.
        if (sampledEntry == nullptr)
            continue;
        const ClipSetEntry& entry = *sampledEntry;
        ClipMemory* clipMemory = clipMemories.m_ClipMemory[slot];
        // Sized at bind time for the most clips a layer blends; more cannot be held.
        if (count >= buffers.m_Count || cs.m_ClipInfoCount >= infoCapacity)
            return;
        const ClipMuscleConstant& clip = *entry.m_Clip;
        // The buffer index continues over both states: the current state's clips come first and
        // the next state's follow, since the caller passes the same count on.
        const uint32_t c = count;
        const bool reverse = leaves.m_Reverse[k] != 0;

        // 1. The clip's root motion over the state's step (an avatar without motion has none).
        const auto clipMotionInput = [&]() {
            // The input is built afresh on each call with target index 0 and target time 1. The
            // human step below replaces those two with the caller's.
            ClipMotionInput motionInput;
            motionInput.m_Time = state.m_Time;
            motionInput.m_PreviousTime = state.m_PreviousTime;
            motionInput.m_TargetIndex = 0;
            motionInput.m_TargetTime = 1.0f;
            motionInput.m_Reverse = reverse;
            motionInput.m_Mirror = leaves.m_Mirror[k] != 0;
            motionInput.m_CycleOffset = leaves.m_CycleOffset[k];
            return motionInput;
        };
        if (motion)
        {
            const ClipMotionInput motionInput = clipMotionInput();
            // A human gets its previous root and feet here, and the rest of its motion in step 6
            // together with the pose. Any other avatar gets its clip motion here.
            if (human)
                SetPreviousRootAndFeetX(clip, motionInput, *buffers.m_Motions[c], *clipMemory);
            else
                EvaluateClipMotion(clip, motionInput, *buffers.m_Motions[c], *clipMemory);
        }

        // 2-4. The clip's values.
        ValueArray& destination = firstValues != nullptr && c == 0 ? *firstValues : *buffers.m_Values[c];
        // Filled by ComputeClipTime. The normalized time is needed again in step 7, where it says
        // how near the clip is to its end.
        float normalizedTime = 0.0f, cycles = 0.0f;
        const float clipTime = ComputeClipTime(clip.m_LoopTime, reverse, normalizedTime, cycles, state.m_Time,
                                               clip.m_StartTime, clip.m_StopTime,
                                               clip.m_CycleOffset + leaves.m_CycleOffset[k]);
        SampleClip(*clip.m_Clip, &clipTime, *clipMemory, *samples);
        const uint32_t sampled = SampledCurveCount(*clip.m_Clip, *clipMemory);
        // A direct layer with floats alone needs no clip buffer. With other kinds present the call
        // still runs, but leaves the floats out.
        if (directFloats == nullptr || otherKinds)
            ValuesFromClipSamples(*bindings.m_DefaultValues, samples->m_Values, sampled, entry,
                                  table.m_ObjectReferenceStride, destination, *cs.m_ClipMask, cs.m_LayerMask,
                                  directFloats == nullptr);
        // Every float of such a clip is bound (its flags were set for the layer beforehand).
        const float* directSamples = directFloats != nullptr ? samples->m_Values + cs.m_ClipFloatRuns[slot] : nullptr;
        // Nothing here clears directFloats beforehand, so the last argument tells that this is the
        // layer's first clip. The weight is the same product that step 8 stores.
        if (directFloats != nullptr)
            valueruns::AccumulateFloats(directSamples, directFloats, directCount, leaves.m_Weight[k] * stateWeight,
                                        c == 0);

        // 5. Where the clip starts and stops, for additive layers and loop blending.
        const bool loopBlend = clip.m_LoopTime && clip.m_LoopBlend;
        // The clip mask decides which deltas are fetched, so this comes after the sampling that
        // fills it.
        if (additive || loopBlend)
            ValueDeltasFromClip(clip, entry, *cs.m_ClipMask, *cs.m_ClipStartValues, *cs.m_ClipStopValues);

        // 6. Root motion and muscle pose.
        if (motion)
        {
            MotionOutput& clipMotion = *buffers.m_Motions[c];
            if (human)
            {
                ClipMotionInput targetInput = clipMotionInput();
                // Indices below 1 become 0, 1 to 4 stay as they are, and those above 4 become 5:
                // -3 gives 0 and 7 gives 5.
                targetInput.m_TargetIndex = input.m_TargetIndex < 1 ? 0 : input.m_TargetIndex > 4 ? 5 : input.m_TargetIndex;
                targetInput.m_TargetTime = input.m_TargetTime;
                human::HumanPose& pose = *buffers.m_HumanPoses[c];
                EvaluateClipHumanMotion(clip, targetInput, *samples, clipMotion, pose, *clipMemory);
                if (additive && scratch.m_HumanPose != nullptr)
                {
                    // The scratch pose is borrowed to hold the clip's start pose and is
                    // overwritten for each additive clip.
                    human::HumanPose& startPose = *scratch.m_HumanPose;
                    GetClipStartHumanPose(clip, clip.m_ValueArrayDelta.Get(), startPose);
                    // The start pose is mirrored with the clip, so that the difference below
                    // compares two poses of the same handedness.
                    if (clip.m_Mirror)
                        human::MirrorHumanPose(startPose);
                    // The root takes in the clip's motion before that motion is cleared further
                    // down. In the other order the movement would be missing from the difference.
                    pose.m_RootX = math::mul(clipMotion.m_MotionX, pose.m_RootX);
                    // The pose is both an operand and the output, so from here on it holds the
                    // change from the start pose.
                    human::HumanPoseDifference(pose, pose, startPose);
                    // The goals are reset to a default transform, so an additive clip passes on no
                    // goal placement of its own.
                    for (uint32_t g = 0; g < (uint32_t)human::kLastGoal; ++g)
                        pose.m_GoalArray[g].m_X = xform();
                    // Additive layers carry no root motion.
                    ClearMotionOutput(clipMotion);
                }
            }
            else if (additive)
                ClearMotionOutput(clipMotion);
            else
                RebaseRootMotionBone(bindings, clipMotion, destination, scratch);
            // The gravity weight comes from the clip's curve if it is bound, else from its loop
            // setting as 1 or 0. It is set after the motion may have been cleared, so additive
            // clips keep it, and before step 7 changes the sampled values.
            const int32_t gravity = table.m_GravityWeightIndex;
            if (directSamples != nullptr && gravity >= 0 && (uint32_t)gravity < directCount)
                clipMotion.m_GravityWeight = directSamples[gravity];
            else if (directSamples == nullptr && gravity >= 0 && (uint32_t)gravity < destination.m_FloatCount &&
                     (uint32_t)gravity < cs.m_ClipMask->m_FloatCount && cs.m_ClipMask->m_FloatValues.Get()[gravity])
                clipMotion.m_GravityWeight = destination.m_FloatValues.Get()[gravity];
            else
                clipMotion.m_GravityWeight = clip.m_LoopBlendPositionY ? 1.0f : 0.0f;
        }

        // 7. Additive layers add the change since the clip's start; a loop-blended clip is
        // pulled toward its start as it nears its end.
        if (additive)
            ValueArraySubtract(*cs.m_ClipStartValues, destination, *cs.m_ClipMask);
        // The pull uses the distance between start and stop, so the end of one loop meets the
        // beginning of the next.
        if (loopBlend)
            ValueArrayAddDifference(*cs.m_ClipStartValues, *cs.m_ClipStopValues, destination, *cs.m_ClipMask,
                                    normalizedTime);

        // 8. Weight and clip info.
        weights[c] = leaves.m_Weight[k] * stateWeight;
        // The index is within range because the capacity was tested at the top of the loop.
        ClipInfoEntry& info = cs.m_ClipInfos[cs.m_ClipInfoCount++];
        info.m_ClipIndex = entry.m_ClipIndex;
        info.m_LayerIndex = layerIndex;
        info.m_Weight = weights[c];
        // The two outputs are required by the call but not used; they are kept apart from those of
        // the current time.
        float previousNormalized = 0.0f, previousCycles = 0.0f;
        // The previous time goes through the same offsets and looping as the current one, so the
        // two can be compared on the clip's own scale.
        info.m_PreviousTime = ComputeClipTime(clip.m_LoopTime, reverse, previousNormalized, previousCycles,
                                              state.m_PreviousTime, clip.m_StartTime, clip.m_StopTime,
                                              clip.m_CycleOffset + leaves.m_CycleOffset[k]);
        info.m_Time = clipTime;
        info.m_Reverse = reverse;
        // The count moves on only when the buffer is complete, so a skipped clip leaves no gap.
        ++count;
    }
}
} // namespace controllereval

// Runs the clips of one state alone, without direct floats. The machine outputs it reads are those
// EvaluateStateMachines left in the scratch.
void EvaluateStateClips(const ControllerBindings& bindings, const AvatarFrameInput& input, uint32_t layerIndex,
                        bool additive, bool next, uint32_t& count, AvatarScratch& scratch, float stateWeight,
                        ValueArray* firstValues, ClipMemorySet& clipMemories, float* weights)
{
    using namespace controllereval;
    const ControllerScratch& cs = *scratch.m_ControllerScratch;
    const LayerConstant* layer = LayerAt(*bindings.m_Controller, layerIndex);
    // The machine index is tested before it is used on the outputs. On failure the count is left
    // as it was.
    if (layer == nullptr || layer->m_StateMachineIndex >= cs.m_StateMachineCount)
        return;
    const StateMachineOutput& output = *cs.m_StateMachineOutput[layer->m_StateMachineIndex];
    const StateOutput& state = next ? output.m_NextState : output.m_CurrentState;
    StateClips(bindings, input, layerIndex, additive, state, StateLeaves(output, state, layer->m_StateMachineMotionSetIndex),
               count, scratch, stateWeight, firstValues, clipMemories, weights, nullptr);
}

namespace controllereval
{
// EvaluateLayer; given floatBlend, the layer may blend its floats directly into the target
// (the result's values, under the limit), which floatBlend then tells.
uint32_t Layer(const ControllerBindings& bindings, const AvatarFrameInput& input, uint32_t layerIndex,
               AvatarMemory& memory, AvatarScratch& scratch, ValueArray* resultValues, ClipMemorySet& clipMemories,
               bool& skipped, FloatBlend* floatBlend, const ValueArray* target, const ValueArrayMask* limit)
{
    // Set before the early return, so the caller does not read an old value.
    skipped = false;
    const ControllerConstant& controller = *bindings.m_Controller;
    const AvatarConstant& avatar = *bindings.m_Avatar;
    ControllerScratch& cs = *scratch.m_ControllerScratch;
    ControllerMemory& cm = *memory.m_ControllerMemory;
    LayerBlendScratch& buffers = *cs.m_LayerBlend;
    const LayerConstant* layer = LayerAt(controller, layerIndex);
    // A missing layer gets the largest index, which fails the range tests below, so one condition
    // handles both cases.
    const uint32_t s = layer != nullptr ? layer->m_StateMachineIndex : ~0u;
    const StateMachineMemory* machineMemory = MachineMemory(cm, s);
    BlendingState* blendingStates = cm.m_InteruptedTransitionsBlendingStateArray.Get();
    // Returns 0 before any buffer is touched when something the layer needs is missing. The caller
    // takes 0 as no motion and no pose.
    if (machineMemory == nullptr || s >= cs.m_StateMachineCount || blendingStates == nullptr ||
        layerIndex >= cm.m_LayerCount || buffers.m_Count == 0)
        return 0;
    // Each layer has its own record, even when several layers share one machine, because their
    // clips and masks differ.
    BlendingState& frozen = blendingStates[layerIndex];
    const StateMachineOutput& output = *cs.m_StateMachineOutput[s];
    const uint32_t motionSet = layer->m_StateMachineMotionSetIndex;
    const float f = output.m_BlendFactor;
    // Blending mode 1 is additive; every other mode is treated as an override.
    const bool additive = layer->m_LayerBlendingMode == 1;
    const bool human = HasHuman(avatar);
    const bool motion = HasMotion(avatar);
    const bool rootInMask = RootInSkeletonMask(bindings, layerIndex);

    const MotionSetClipList* currentLeaves = StateLeaves(output, output.m_CurrentState, motionSet);
    const MotionSetClipList* nextLeaves = StateLeaves(output, output.m_NextState, motionSet);

    // 1. (The check reads the mask's counts alone.)
    uint32_t count = 0;
    LayerPlan* plan = nullptr;
    const bool direct = floatBlend != nullptr && target != nullptr && !additive &&
                        CanBlendFloatsDirectly(bindings, cs, layerIndex, output, currentLeaves, nextLeaves,
                                               *machineMemory, limit, *target, clipMemories, motion, plan);
    float* directFloats = direct ? cs.m_LayerValues->m_FloatValues.Get() : nullptr;
    if (direct)
    {
        // Each clip animates every float; the other kinds start clear.
        ValueArrayMask& mask = *cs.m_LayerMask;
        // One byte per flag, each set to true. For these floats no clip has to report what it
        // drives.
        std::memset(mask.m_FloatValues.Get(), 1, mask.m_FloatCount);
        ClearMaskFlags(mask.m_IntValues, mask.m_IntCount);
        ClearMaskFlags(mask.m_PositionValues, mask.m_PositionCount);
        ClearMaskFlags(mask.m_QuaternionValues, mask.m_QuaternionCount);
        ClearMaskFlags(mask.m_ScaleValues, mask.m_ScaleCount);
        // The floats reach the target at the end of the blend, so the shortcut of sampling the
        // first clip into the result is turned off.
        resultValues = nullptr;
    }
    else
        SetValueArrayMask(*cs.m_LayerMask, false);

    // 2. The current state, or the blend an interruption froze.
    const bool nextHasClips = nextLeaves != nullptr;
    const bool currentHasClips = currentLeaves != nullptr;
    // Layer 0's first clip goes straight into the result; a higher layer that plays one clip
    // alone samples it straight into the layer's values (no copy from a clip buffer after).
    ValueArray* firstValues = resultValues;
    // The shortcut needs exactly one clip over both states. With a frozen blend, buffer 0 is
    // already taken.
    if (firstValues == nullptr && !machineMemory->m_InInterruptedTransition &&
        LeafCount(currentLeaves) + LeafCount(nextLeaves) == 1)
        firstValues = cs.m_LayerValues.Get();
    if (plan != nullptr)
        // The plan runs both states' clips.
        count = RunLayerPlan(*plan, bindings, layerIndex, output, currentHasClips, nextHasClips, cs, clipMemories,
                             *floatBlend);
    else if (!machineMemory->m_InInterruptedTransition)
        StateClips(bindings, input, layerIndex, additive, output.m_CurrentState, currentLeaves, count, scratch,
                   nextHasClips ? 1.0f - f : 1.0f, firstValues, clipMemories, buffers.m_Weights, directFloats);
    else
    {
        // The frozen blend takes the place of the current state: buffer 0 with weight 1 - f. With
        // f = 0.3 it counts 0.7, and the next state's clips follow from buffer 1 with 0.3 between
        // them.
        buffers.m_Weights[0] = 1.0f - f;
        ValueArrayCopy(*frozen.m_DynamicValuesBlending, *buffers.m_Values[0]);
        // The layer's flags start from the frozen ones, and the next state's clips add theirs.
        // ValueArrayCopy above names its source first, while this call names its destination
        // first.
        CopyValueArrayMask(*cs.m_LayerMask, *frozen.m_DynamicValuesBlendingMask);
        // The same mask is used as when the layer's motion is blended, so only the parts the layer
        // may move are restored.
        if (motion && !frozen.m_MotionBlending.IsNull())
            CopyMotionOutput(*buffers.m_Motions[0], *frozen.m_MotionBlending, rootInMask, human, layer->m_BodyMask);
        if (human && !frozen.m_HumanPoseBlending.IsNull())
            human::CopyHumanPose(*buffers.m_HumanPoses[0], *frozen.m_HumanPoseBlending, false);
        // The frozen blend counts as one sampled clip, so the next state's clips start in buffer 1
        // and leave it intact.
        count = 1;
    }

    // 3. The next state.
    if (plan == nullptr)
        StateClips(bindings, input, layerIndex, additive, output.m_NextState, nextLeaves, count, scratch,
               currentHasClips || machineMemory->m_InInterruptedTransition ? f : 1.0f, firstValues, clipMemories,
               buffers.m_Weights, directFloats);

    // 4-6. The layer's outputs, kept for an interruption while a transition runs.
    BlendingState* keep = machineMemory->m_InTransition ? &frozen : nullptr;
    // Null unless a clip really went to firstValues. After an interruption buffer 0 holds the
    // frozen blend, so replacing it would lose that share.
    ValueArray* firstInPlace = firstValues != nullptr && count != 0 && !machineMemory->m_InInterruptedTransition
                                   ? firstValues
                                   : nullptr;
    if (direct)
    {
        // The floats' clip blend ends in the layer blend, with the defaults' share of the
        // weight as the clip blend would give it; the other kinds blend here.
        float weightSum = 0.0f;
        // Weights of 0.7 and 0.2 sum to 0.9, so the defaults fill the remaining 0.1. At 1 or more
        // no rest is mixed in.
        for (uint32_t k = 0; k < count; ++k)
            weightSum += buffers.m_Weights[k];
        floatBlend->m_Direct = true;
        floatBlend->m_WithRest = weightSum < 1.0f;
        floatBlend->m_Rest = 1.0f - weightSum;
        const ValueArrayMask& mask = *cs.m_LayerMask;
        // True as well when just the mask has other kinds, so that EvaluateLayers still walks them
        // and updates the untouched flags.
        floatBlend->m_OtherKinds = HasNonFloatValues(*cs.m_LayerValues) || HasNonFloatValues(*target) ||
                                   (mask.m_PositionCount | mask.m_QuaternionCount | mask.m_ScaleCount | mask.m_IntCount) != 0;
        // The last argument leaves the floats out, as they are already summed in the layer's
        // values.
        if (floatBlend->m_OtherKinds)
            ValueArrayBlend(bindings.m_DefaultValues, *cs.m_LayerValues, buffers.m_Values, buffers.m_Weights, count,
                            *cs.m_LayerMask, false);
    }
    else
        // (A blend of a clip sampled into the layer's values with the defaults runs in place,
        // value by value.)
        skipped = BlendLayerClipValues(*bindings.m_DefaultValues, buffers, firstInPlace, count, *cs.m_LayerValues,
                                       *cs.m_LayerMask, additive, keep) &&
                  firstInPlace == resultValues;
    // These use the same count and weights as the values, so a clip has the same share in all
    // three.
    if (motion)
        BlendLayerClipMotion(buffers, count, *cs.m_LayerMotion, rootInMask, human, layer->m_BodyMask, keep);
    if (human)
        BlendLayerClipPoses(buffers, count, *cs.m_LayerHumanPose, keep);

    // 7. How fast each foot moved in the clips.
    if (human && input.m_DeltaTime != 0.0f)
    {
        for (uint32_t k = 0; k < count; ++k)
        {
            // The buffers hold the clips' own motion and pose, not the layer's blend. A frozen
            // blend in buffer 0 is measured too.
            const MotionOutput& m = *buffers.m_Motions[k];
            const human::HumanPose& p = *buffers.m_HumanPoses[k];
            float linear = 0.0f, angular = 0.0f;
            // The goal is first moved by the clip's step, so that it can be compared with where
            // the foot was before that step.
            FootSpeeds(m.m_PrevLeftFootX, math::mul(m.m_DX, p.m_GoalArray[human::kLeftFootGoal].m_X),
                       input.m_DeltaTime, linear, angular);
            KeepLargest(scratch.m_LeftFootLinearSpeed, linear);
            KeepLargest(scratch.m_LeftFootAngularSpeed, angular);
            FootSpeeds(m.m_PrevRightFootX, math::mul(m.m_DX, p.m_GoalArray[human::kRightFootGoal].m_X),
                       input.m_DeltaTime, linear, angular);
            KeepLargest(scratch.m_RightFootLinearSpeed, linear);
            KeepLargest(scratch.m_RightFootAngularSpeed, angular);
        }
    }
    // Zero tells EvaluateLayers that the layer has no motion or pose to accumulate.
    return count;
}
} // namespace controllereval

// Evaluates one layer without the direct float path: with no float blend given, the floats end in
// the layer's values like the other kinds.
uint32_t EvaluateLayer(const ControllerBindings& bindings, const AvatarFrameInput& input, uint32_t layerIndex,
                       AvatarMemory& memory, AvatarScratch& scratch, ValueArray* resultValues,
                       ClipMemorySet& clipMemories, bool& skipped)
{
    return controllereval::Layer(bindings, input, layerIndex, memory, scratch, resultValues, clipMemories, skipped,
                                 nullptr, nullptr, nullptr);
}

void AccumulateLayerMotion(const MotionOutput& layer, uint32_t layerIndex, bool additive, MotionOutput& result,
                           bool rootInSkeletonMask, bool hasHuman, const HumanPoseMask& bodyMask, float weight)
{
    // The first layer sets the result whole, without regard to weight or mask, and gives the later
    // layers something to blend onto.
    if (layerIndex == 0)
    {
        result = layer;
        return;
    }
    // A weight of zero or less changes nothing, and the negated test also stops NaN from spreading
    // into the result.
    if (!(weight > 0.0f))
        return;
    if (!additive)
    {
        LerpMotionOutput(result, layer, rootInSkeletonMask, hasHuman, bodyMask, weight);
        return;
    }
    // The root may be moved by a human whose mask includes it, or by a transform mask that holds
    // the root motion bone. Either one lets the step be added.
    const bool humanRoot = hasHuman && human::HumanPoseMaskBit(bodyMask, human::kMaskRootBit);
    // The weighted transform is multiplied on the right, so it acts in the space the lower layers
    // have already reached. Swapping the operands would give another result when rotations are
    // involved.
    auto add = [weight](xform& destination, const xform& source) {
        destination = math::mul(destination, skeleton::xformWeight(source, weight));
    };
    if (rootInSkeletonMask || humanRoot)
    {
        add(result.m_DX, layer.m_DX);
        // The gravity weight is a plain number and is added in proportion, not composed like the
        // transforms.
        result.m_GravityWeight += weight * layer.m_GravityWeight;
    }
    if (rootInSkeletonMask)
    {
        add(result.m_MotionX, layer.m_MotionX);
        add(result.m_MotionStartX, layer.m_MotionStartX);
        add(result.m_MotionStopX, layer.m_MotionStopX);
    }
    if (hasHuman)
    {
        // The previous root and feet are changed together and only if the mask has both legs, so
        // the feet stay consistent with each other.
        if (human::MaskHasBothLegs(bodyMask))
        {
            add(result.m_PrevRootX, layer.m_PrevRootX);
            add(result.m_PrevLeftFootX, layer.m_PrevLeftFootX);
            add(result.m_PrevRightFootX, layer.m_PrevRightFootX);
        }
        if (humanRoot)
            add(result.m_TargetX, layer.m_TargetX);
    }
}

// Keeps two poses side by side. Every layer with weight goes into allLayersPose, but above the
// first layer massCenterPose takes only those whose mask includes the root, so an upper body layer
// does not shift it.
void AccumulateLayerPose(const human::Human& human, const human::HumanPose& layer, const HumanPoseMask& bodyMask,
                         uint32_t layerIndex, bool additive, human::HumanPose& massCenterPose,
                         human::HumanPose& allLayersPose, float weight)
{
    // Both poses start from the first layer under its mask, and its weight is not used.
    if (layerIndex == 0)
    {
        human::CopyHumanPoseMasked(allLayersPose, layer, bodyMask);
        human::CopyHumanPoseMasked(massCenterPose, layer, bodyMask);
        return;
    }
    if (!(weight > 0.0f))
        return;
    // The mask is copied because it is narrowed below, and the layer's own mask is constant data.
    HumanPoseMask mask = bodyMask;
    // A human without this hand has no bones to pose for it, so the hand is taken out of the blend
    // even if the layer asks for it.
    if (!human.m_HasLeftHand)
        human::SetHumanPoseMaskBit(mask, human::kMaskLeftHandBit, false);
    if (!human.m_HasRightHand)
        human::SetHumanPoseMaskBit(mask, human::kMaskRightHandBit, false);
    const bool root = human::HumanPoseMaskBit(mask, human::kMaskRootBit);
    if (additive)
    {
        human::AddHumanPoseMasked(allLayersPose, layer, mask, weight);
        if (root)
            human::AddHumanPoseMasked(massCenterPose, layer, mask, weight);
    }
    else
    {
        human::LerpHumanPoseMasked(allLayersPose, layer, mask, weight);
        if (root)
            human::LerpHumanPoseMasked(massCenterPose, layer, mask, weight);
    }
}

// Expects the outputs of EvaluateStateMachines from the same update. Layers run in ascending
// order, since each one blends onto what the lower ones left in the result.
void EvaluateLayers(const ControllerBindings& bindings, const AvatarFrameInput& input, AvatarResult& result,
                    AvatarMemory& memory, AvatarScratch& scratch, ClipMemorySet& clipMemories)
{
    using namespace controllereval;
    ControllerScratch* controllerScratch = scratch.m_ControllerScratch;
    if (bindings.m_Avatar == nullptr || controllerScratch == nullptr)
        return;
    const AvatarConstant& avatar = *bindings.m_Avatar;
    ControllerScratch& cs = *controllerScratch;
    const bool human = HasHuman(avatar);
    // The motion and pose steps run only if the caller gave somewhere to put them, whatever the
    // avatar supports.
    const bool motion = HasMotion(avatar) && result.m_MotionOutput != nullptr;
    const bool poses = human && result.m_HumanPose != nullptr && result.m_MassCenterHumanPose != nullptr &&
                       cs.m_LayerHumanPose.Get() != nullptr;

    // 1.
    SetValueArrayMask(*cs.m_UntouchedMask, true);
    // StateClips appends to this list over all layers, so it is emptied once per update.
    cs.m_ClipInfoCount = 0;
    if (motion)
        ClearMotionOutput(*result.m_MotionOutput);
    if (human)
    {
        // KeepLargest only raises these, so without the reset a past peak would stay for good.
        scratch.m_LeftFootLinearSpeed = scratch.m_LeftFootAngularSpeed = 0.0f;
        scratch.m_RightFootLinearSpeed = scratch.m_RightFootAngularSpeed = 0.0f;
    }

    // 2. The layers in order.
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    const ControllerConstant* controller = bindings.m_Controller;
    const ClipSetTable* table = bindings.m_ClipSet;
    // If one of these is missing, steps 2 and 3 are passed over and the result's values stay as
    // they were.
    if (controller != nullptr && controllerMemory != nullptr && controllerMemory->m_StateMachineCount != 0 &&
        table != nullptr && result.m_Values != nullptr && bindings.m_DefaultValues != nullptr)
    {
        ControllerMemory& cm = *controllerMemory;
        const uint32_t layers = controller->m_LayerCount < cm.m_LayerCount ? controller->m_LayerCount : cm.m_LayerCount;
        const float* layerWeights = cm.m_LayerWeights.Get();
        // Set once a held plan of a layer that may write every float has blended them: every
        // float's untouched flag is then clear, and no default is left to copy.
        bool everyFloatWritten = false;
        // What each layer reads of the records, resolved when they are not those of the last
        // update (without room for the records, every update).
        const bool recorded = layers <= cs.m_LayerRecordCount;
        // The records hold pointers resolved from the controller, its memory and the clip table,
        // so a change in any of the three makes them all stale.
        if (recorded && (cs.m_LayerRecordKeys[0] != controller || cs.m_LayerRecordKeys[1] != &cm ||
                         cs.m_LayerRecordKeys[2] != table))
        {
            for (uint32_t i = 0; i < layers; ++i)
                cs.m_LayerRecords[i] = ResolveLayerRecord(*controller, cm, *table, i);
            // The keys are addresses and are compared as such; they are stored once the records
            // have been filled.
            cs.m_LayerRecordKeys[0] = controller;
            cs.m_LayerRecordKeys[1] = &cm;
            cs.m_LayerRecordKeys[2] = table;
        }
        PrepareLayerPlans(bindings, cs, recorded ? cs.m_LayerRecords : nullptr, layers, *result.m_Values,
                          clipMemories);
        for (uint32_t i = 0; i < layers; ++i)
        {
            // Without room in the scratch the record is resolved on the spot, which costs time but
            // gives the same layer data.
            const LayerRecord record =
                recorded ? cs.m_LayerRecords[i] : ResolveLayerRecord(*controller, cm, *table, i);
            if (record.m_Layer == nullptr)
                continue;
            const LayerConstant* layer = record.m_Layer;
            const StateMachineMemory* machineMemory = record.m_MachineMemory;
            // a. Layer 0 always counts whole.
            float weight = 1.0f;
            // The product of the set weight and the machine's automatic weight: 0.8 and 0.5 give
            // 0.4. With no automatic weight the layer counts 0.
            if (i > 0)
                weight = layerWeights[i] * (record.m_AutoWeight != nullptr ? *record.m_AutoWeight : 0.0f);
            const bool additive = layer->m_LayerBlendingMode == 1;
            // b.
            const ValueArrayMask* limit = record.m_Limit;
            bool skipped = false;
            FloatBlend floats;
            // A direct layer is an override layer: its weight as the layer blend takes it.
            const bool whole = !(weight < 1.0f);
            // Weights of 1 and above are cut to 1, so the share 1 - a left to the lower layers
            // does not go below zero.
            const float a = whole ? 1.0f : weight;
            floats.m_CanFinish = !additive;
            floats.m_Defaults = bindings.m_DefaultValues->m_FloatValues.Get();
            floats.m_Output = result.m_Values->m_FloatValues.Get();
            floats.m_Limit = limit != nullptr ? limit->m_FloatValues.Get() : nullptr;
            floats.m_Untouched = cs.m_UntouchedMask->m_FloatValues.Get();
            floats.m_A = a;
            floats.m_B = 1.0f - a;
            floats.m_Whole = whole;
            // A layer whose plan holds runs it and nothing else.
            const uint32_t s = layer->m_StateMachineIndex;
            // Additive layers have no held plan. The machine index is tested first, as the next
            // argument reads that machine's output.
            LayerPlan* held = !additive && s < cs.m_StateMachineCount
                                  ? HeldPlan(bindings, cs, i, layer->m_StateMachineMotionSetIndex,
                                             *cs.m_StateMachineOutput[s], *machineMemory, limit, *result.m_Values,
                                             clipMemories)
                                  : nullptr;
            // Only layer 0 may sample into the result, because nothing lies below it to be
            // overwritten. The higher layers get null and go through the layer's values.
            const uint32_t n = held != nullptr ? RunHeldPlan(*held, bindings, i, *cs.m_StateMachineOutput[s], cs,
                                                             clipMemories, floats)
                                               : Layer(bindings, input, i, memory, scratch,
                                                       i == 0 ? result.m_Values : nullptr, clipMemories, skipped,
                                                       &floats, result.m_Values, limit);
            // A held plan of floats alone has blended them already, and an avatar with motion
            // has no held plans.
            if (held != nullptr && floats.m_Finished)
                everyFloatWritten = everyFloatWritten || held->m_LimitsAll;
            // The floats are finished and there is nothing else, so the blend, motion and pose
            // steps can be left out.
            if (held != nullptr && floats.m_Finished && !floats.m_OtherKinds)
                continue;
            // c, d. The layer's mask cut to what the layer may animate, then the layer blended
            // under it (the two in one walk).
            // (A direct layer of floats alone has nothing else to blend here.)
            const bool blend = !skipped && floats.m_OtherKinds;
            // A skipped layer's values are already in the result, and a direct layer's floats are
            // blended separately; the last argument keeps those floats out of this walk.
            if (blend && limit != nullptr)
                ValueArrayLimitedLayerBlend(*bindings.m_DefaultValues, *cs.m_LayerValues, *cs.m_LayerMask, *limit,
                                            additive, *result.m_Values, *cs.m_UntouchedMask, weight, !floats.m_Direct);
            else if (blend)
                ValueArrayLayerBlend(*bindings.m_DefaultValues, *cs.m_LayerValues, *cs.m_LayerMask, additive,
                                     *result.m_Values, *cs.m_UntouchedMask, weight, !floats.m_Direct);
            if (skipped)
            {
                // The layer's flags are cut to the limit before they are turned over, so values
                // outside the limit count as untouched. Step 3 then replaces what the clip sampled
                // there with the defaults.
                if (limit != nullptr)
                    AndValueArrayMask(*cs.m_LayerMask, *limit);
                // Overwriting the whole mask loses nothing, since only layer 0 can be skipped and
                // no layer has marked anything before it.
                CopyValueArrayMask(*cs.m_UntouchedMask, *cs.m_LayerMask);
                // The copy flags what was written, and this turns it into what was not: written,
                // unwritten, written becomes false, true, false.
                InvertValueArrayMask(*cs.m_UntouchedMask);
            }
            else if (floats.m_Direct && !floats.m_Finished)
            {
                // Brings the summed floats of a direct layer into the result: the defaults' rest
                // is mixed in first, then the layer's weight is applied under mask and limit, and
                // the untouched flags are updated.
                valueruns::FinishLayerFloats(bindings.m_DefaultValues->m_FloatValues.Get(),
                                             cs.m_LayerValues->m_FloatValues.Get(), result.m_Values->m_FloatValues.Get(),
                                             cs.m_LayerValues->m_FloatCount, cs.m_LayerMask->m_FloatValues.Get(),
                                             limit != nullptr ? limit->m_FloatValues.Get() : nullptr,
                                             cs.m_UntouchedMask->m_FloatValues.Get(), floats.m_WithRest,
                                             floats.m_Rest, a, 1.0f - a, whole);
            }
            // e, f. A layer above the first that sampled nothing has no motion or pose to give.
            const bool firstEmpty = n == 0 && i == 0;
            if (motion)
            {
                // An empty first layer gives a cleared motion, so the higher layers do not blend
                // onto leftovers from an earlier update.
                if (firstEmpty)
                    ClearMotionOutput(*result.m_MotionOutput);
                else if (n != 0)
                    AccumulateLayerMotion(*cs.m_LayerMotion, i, additive, *result.m_MotionOutput,
                                          RootInSkeletonMask(bindings, i), human, layer->m_BodyMask, weight);
            }
            if (poses)
            {
                if (firstEmpty)
                {
                    // Both poses are reset for the same reason, as the caller's result still holds
                    // the poses of the last evaluation.
                    human::ResetHumanPose(*result.m_HumanPose);
                    human::ResetHumanPose(*result.m_MassCenterHumanPose);
                }
                else if (n != 0)
                    AccumulateLayerPose(*avatar.m_Human, *cs.m_LayerHumanPose, layer->m_BodyMask, i, additive,
                                        *result.m_MassCenterHumanPose, *result.m_HumanPose, weight);
            }
        }

        // A plan found ready but not run (no room for its clip infos) keeps nothing for a later
        // evaluation of its layer alone.
        for (uint32_t i = 0; i < cs.m_LayerPlanCount; ++i)
            cs.m_LayerPlans[i].m_Prepared = false;

        // 3. Values no layer wrote take their defaults; curve-driven parameters read theirs.
        ValueArrayMaskedCopy(*bindings.m_DefaultValues, *result.m_Values, *cs.m_UntouchedMask, !everyFloatWritten);
        const ValueArrayConstant* parameters = controller->m_Values.Get();
        ValueArray* parameterValues = cm.m_Values.Get();
        // The map has one entry per parameter, so it is used only if its count matches the layout.
        // The copy follows the default fill, so a parameter does not read a value no layer wrote,
        // and EvaluateStateMachines sees the result in the next update.
        if (parameters != nullptr && parameterValues != nullptr && table->m_ParameterMap != nullptr &&
            table->m_ParameterCount == parameters->m_Count && bindings.m_ValueConstant != nullptr)
            ValueArrayCopyGather(*bindings.m_ValueConstant, *result.m_Values, *parameters, *parameterValues,
                                 table->m_ParameterMap);
    }

    // 4. The feet pivot and the avatar transform.
    if (!poses || !motion)
        return;
    MotionOutput& out = *result.m_MotionOutput;
    // The first evaluation has no stored pivot to hold on to, so the correction starts with the
    // second.
    if (!memory.m_FirstEval)
    {
        // Finds where the pivot was in this step's previous feet, using the weight of the last
        // update. Feet at 0 and 1 with a weight of 0.25 give 0.25.
        const float4 p = math::operator+(out.m_PrevLeftFootX.t,
                                         math::operator*(math::operator-(out.m_PrevRightFootX.t, out.m_PrevLeftFootX.t),
                                                         memory.m_PivotWeight));
        // How far the stored pivot is from that point: stored at 0.3 against 0.25 gives 0.05,
        // which is then added to the step so that the planted foot does not slide.
        float4 d = math::operator-(memory.m_Pivot, p);
        // Only the horizontal part is corrected, so the pivot cannot lift or sink the avatar.
        d.y = 0.0f;
        d.w = 0.0f;
        // The caller sets the strength of the correction; at 0 the step is left as the clips gave
        // it.
        d = math::operator*(d, input.m_FeetPivotWeight);
        // The offset lies in the space before the step, so it is scaled and turned by the step
        // before it is added to its translation.
        out.m_DX.t = math::operator+(out.m_DX.t, math::rotate(out.m_DX.q, math::operator*(out.m_DX.s, d)));
    }
    // This update's weight replaces the stored one only after the correction above has used the
    // old one. The order must stay, as the previous feet belong to the old weight.
    const float w = FeetPivotWeight(scratch.m_LeftFootLinearSpeed, scratch.m_RightFootLinearSpeed);
    memory.m_PivotWeight = w;
    const float4& left = result.m_HumanPose->m_GoalArray[human::kLeftFootGoal].m_X.t;
    const float4& right = result.m_HumanPose->m_GoalArray[human::kRightFootGoal].m_X.t;
    // The same interpolation with the new weight and the current feet is stored for the next
    // update: 0 stores the left foot and 1 the right.
    memory.m_Pivot = math::operator+(left, math::operator*(math::operator-(right, left), w));
    // A copy is scaled, so the step in the result stays in the human's normalized units, as
    // AdvanceAvatarX expects.
    xform delta = out.m_DX;
    delta.t = math::operator*(delta.t, avatar.m_Human->m_Scale);
    // The moved transform goes to the scratch alone. The stored transform stays where it was until
    // AdvanceAvatarX runs.
    scratch.m_AvatarX = math::mul(memory.m_AvatarX, delta);
}

// Moves the stored transform by one step, so it has to be called once per evaluation, after
// EvaluateLayers has finished m_DX. A second call would apply the same step again.
void AdvanceAvatarX(const AvatarConstant& avatar, const AvatarResult& result, AvatarMemory& memory)
{
    const bool human = IsHumanoid(&avatar);
    // An avatar with no human and no root motion bone, or a result without motion, stays where it
    // is.
    if ((!human && avatar.m_RootMotionBoneIndex == -1) || result.m_MotionOutput == nullptr)
        return;
    // Only the translation of a human is scaled, to bring it to the avatar's size; a root motion
    // bone's step is used as it is.
    xform delta = result.m_MotionOutput->m_DX;
    if (human)
        delta.t = math::operator*(delta.t, avatar.m_Human->m_Scale);
    // The step is multiplied on the right because it is given in the avatar's own space, so moving
    // forward follows the way the avatar faces.
    memory.m_AvatarX = math::mul(memory.m_AvatarX, delta);
}
} // namespace animation
} // namespace corvane
