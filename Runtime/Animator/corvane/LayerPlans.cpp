// The layers' plans of the controller evaluation (see LayerPlan): made from a layer's clip
// lists, refreshed when only their weights move, and run in place of the layer's clip-by-clip
// evaluation while they hold.
#include "Runtime/Animator/corvane/ControllerEvaluationSteps.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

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
// The part of the direct-blend check that only the bound records decide: every clip the two
// lists sample (none loop-blended, each with its floats in one run of its samples) and layouts
// of one float count throughout. Returns how many clips are sampled, or -1.
int32_t DirectBlendClips(const ControllerBindings& bindings, const ControllerScratch& cs,
                         const MotionSetClipList* currentLeaves, const MotionSetClipList* nextLeaves,
                         const ValueArrayMask* limit, const ValueArray& resultValues, const ClipMemorySet& clipMemories)
{
    const ClipSetTable& table = *bindings.m_ClipSet;
    const ValueArray* layerValues = cs.m_LayerValues.Get();
    if (cs.m_ClipFloatRuns == nullptr || cs.m_ClipFloatRunCount != table.m_ClipCount || layerValues == nullptr)
        return -1;
    const uint32_t floats = layerValues->m_FloatCount;
    if (floats == 0 || resultValues.m_FloatCount != floats || bindings.m_DefaultValues->m_FloatCount < floats ||
        cs.m_LayerMask->m_FloatCount != floats || cs.m_ClipMask->m_FloatCount < floats ||
        cs.m_UntouchedMask->m_FloatCount != floats || (limit != nullptr && limit->m_FloatCount < floats))
        return -1;
    int32_t sampled = 0;
    for (const MotionSetClipList* list : {currentLeaves, nextLeaves})
    {
        if (list == nullptr)
            continue;
        const MotionSetClipList& leaves = *list;
        for (uint32_t k = 0; k < leaves.m_Count && k < leaves.m_Capacity; ++k)
        {
            const int32_t slot = leaves.m_ClipIndex[k];
            const ClipSetEntry* entry = SampledEntry(table, clipMemories, slot);
            if (entry == nullptr)
                continue;
            const ClipMuscleConstant& clip = *entry->m_Clip;
            const int32_t run = cs.m_ClipFloatRuns[slot];
            if ((clip.m_LoopTime && clip.m_LoopBlend) || run < 0 ||
                (uint64_t)run + floats > SampledCurveCount(*clip.m_Clip, *clipMemories.m_ClipMemory[slot]))
                return -1;
            ++sampled;
        }
    }
    return sampled;
}

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

// Makes the layer's plan for the two lists (see LayerPlan): what DirectBlendClips finds and,
// when the plan can run itself, each clip the lists sample in evaluation order with what its
// sampling reads. keys and the versions are what the plan is made against.
void MakeLayerPlan(LayerPlan& plan, const ControllerBindings& bindings, const ControllerScratch& cs,
                   const MotionSetClipList* currentLeaves, const MotionSetClipList* nextLeaves,
                   const ValueArrayMask* limit, const ValueArray& resultValues, const ClipMemorySet& clipMemories,
                   const void* const* keys, uint32_t currentVersion, uint32_t nextVersion, bool motion)
{
    std::memcpy(plan.m_Keys, keys, sizeof(plan.m_Keys));
    plan.m_CurrentVersion = currentVersion;
    plan.m_NextVersion = nextVersion;
    plan.m_Valid = true;
    plan.m_Runs = false;
    plan.m_Prepared = false;
    plan.m_ClipCount = 0;
    plan.m_CurrentCount = LeafCount(currentLeaves);
    plan.m_NextCount = LeafCount(nextLeaves);
    plan.m_SlotsKept = plan.m_CurrentCount + plan.m_NextCount <= 2 * LayerPlan::kClips;
    for (uint32_t k = 0; plan.m_SlotsKept && k < plan.m_CurrentCount; ++k)
        plan.m_Slots[k] = currentLeaves->m_ClipIndex[k];
    for (uint32_t k = 0; plan.m_SlotsKept && k < plan.m_NextCount; ++k)
        plan.m_Slots[plan.m_CurrentCount + k] = nextLeaves->m_ClipIndex[k];
    plan.m_Sampled = DirectBlendClips(bindings, cs, currentLeaves, nextLeaves, limit, resultValues, clipMemories);
    // Root motion and poses go through the clip buffers one clip at a time.
    if (plan.m_Sampled < 2 || (uint32_t)plan.m_Sampled > LayerPlan::kClips || motion)
        return;
    const ClipSetTable& table = *bindings.m_ClipSet;
    const uint32_t floats = cs.m_LayerValues->m_FloatCount;
    const bool otherKinds = HasNonFloatValues(*cs.m_LayerValues);
    for (const MotionSetClipList* list : {currentLeaves, nextLeaves})
    {
        for (uint32_t k = 0; k < LeafCount(list); ++k)
        {
            const int32_t slot = list->m_ClipIndex[k];
            const ClipSetEntry* entry = SampledEntry(table, clipMemories, slot);
            if (entry == nullptr)
                continue;
            LayerPlanClip& clip = plan.m_Clips[plan.m_ClipCount++];
            clip = LayerPlanClip();
            clip.m_Entry = entry;
            clip.m_Memory = clipMemories.m_ClipMemory[slot];
            clip.m_FloatRun = cs.m_ClipFloatRuns[slot];
            clip.m_LeafWeight = list->m_Weight[k];
            clip.m_Next = list == nextLeaves;
            clip.m_ListIndex = k;
            clip.m_Reverse = list->m_Reverse[k] != 0;
            clip.m_CycleOffset = entry->m_Clip->m_CycleOffset + list->m_CycleOffset[k];
            clip.m_ClipIndex = entry->m_ClipIndex;
            clip.m_LoopTime = entry->m_Clip->m_LoopTime;
            clip.m_StartTime = entry->m_Clip->m_StartTime;
            clip.m_StopTime = entry->m_Clip->m_StopTime;
            // Floats alone, all in the dense table: read from its frames, nothing else sampled.
            const Clip& data = *entry->m_Clip->m_Clip;
            const uint32_t streamed = data.m_StreamedClip.curveCount;
            const uint64_t run = (uint64_t)(uint32_t)clip.m_FloatRun;
            if (!otherKinds && run >= streamed && run - streamed + floats <= data.m_DenseClip.m_CurveCount)
            {
                clip.m_FromDense = true;
                clip.m_Dense = GetDenseClipFrames(data.m_DenseClip);
                clip.m_DenseRun = (uint32_t)(run - streamed);
            }
        }
    }
    const ValueArrayMask& mask = *cs.m_LayerMask;
    // A limit that lets the layer write every float writes as no limit does.
    plan.m_LimitsAll = limit == nullptr || std::memchr(limit->m_FloatValues.Get(), 0, floats) == nullptr;
    plan.m_CurrentHasClips = currentLeaves != nullptr;
    plan.m_NextHasClips = nextLeaves != nullptr;
    plan.m_OtherKinds = otherKinds || HasNonFloatValues(resultValues) ||
                        (mask.m_PositionCount | mask.m_QuaternionCount | mask.m_ScaleCount | mask.m_IntCount) != 0;
    plan.m_Runs = true;
}

// The clips a state plays in the layer's motion set; null when none.
const MotionSetClipList* StateLeaves(const StateMachineOutput& output, const StateOutput& state,
                                            uint32_t motionSet)
{
    return HasClips(state, motionSet, output.m_MotionSetCount) ? &state.m_MotionSetClipList[motionSet] : nullptr;
}

// Brings a plan up to its machine's lists when they play the clip slots it was made from and
// only the leaves' weights, reverse flags or cycle offsets differ (as when a parameter moves a
// blend between the same clips): what the plan found of the clips and records still holds.
// False when the slots differ.
bool RefreshLayerPlan(LayerPlan& plan, const StateMachineOutput& output, const MotionSetClipList* currentLeaves,
                      const MotionSetClipList* nextLeaves)
{
    const uint32_t currentCount = LeafCount(currentLeaves), nextCount = LeafCount(nextLeaves);
    if (!plan.m_SlotsKept || currentCount != plan.m_CurrentCount || nextCount != plan.m_NextCount)
        return false;
    for (uint32_t k = 0; k < currentCount; ++k)
        if (currentLeaves->m_ClipIndex[k] != plan.m_Slots[k])
            return false;
    for (uint32_t k = 0; k < nextCount; ++k)
        if (nextLeaves->m_ClipIndex[k] != plan.m_Slots[currentCount + k])
            return false;
    for (uint32_t c = 0; c < plan.m_ClipCount; ++c)
    {
        LayerPlanClip& clip = plan.m_Clips[c];
        const MotionSetClipList& list = clip.m_Next ? *nextLeaves : *currentLeaves;
        const uint32_t k = clip.m_ListIndex;
        const bool reverse = list.m_Reverse[k] != 0;
        const float cycleOffset = clip.m_Entry->m_Clip->m_CycleOffset + list.m_CycleOffset[k];
        // The clip time the last run kept belongs to the old reverse flag and offset.
        if (reverse != clip.m_Reverse || !SameBits(cycleOffset, clip.m_CycleOffset))
            clip.m_HasLast = false;
        clip.m_LeafWeight = list.m_Weight[k];
        clip.m_Reverse = reverse;
        clip.m_CycleOffset = cycleOffset;
    }
    plan.m_CurrentVersion = output.m_CurrentState.m_ListVersion;
    plan.m_NextVersion = output.m_NextState.m_ListVersion;
    plan.m_Prepared = false;
    return true;
}

// Whether the layer's floats can blend directly: an override layer out of transition (no
// frozen blend to read or keep) whose clips pass DirectBlendClips, at least two, all with room
// in the blend and the clip infos. The layer's plan (when the scratch has room for plans) is
// made again when the machine's lists or the records differ from those it was made from, and
// is handed back in plan; without room the check runs every frame and plan stays null.
bool CanBlendFloatsDirectly(const ControllerBindings& bindings, ControllerScratch& cs, uint32_t layerIndex,
                                   const StateMachineOutput& output, const MotionSetClipList* currentLeaves,
                                   const MotionSetClipList* nextLeaves, const StateMachineMemory& machineMemory,
                                   const ValueArrayMask* limit, const ValueArray& resultValues,
                                   const ClipMemorySet& clipMemories, bool motion, LayerPlan*& plan)
{
    plan = nullptr;
    if (machineMemory.m_InTransition || machineMemory.m_InInterruptedTransition)
        return false;
    LayerPlan* kept = layerIndex < cs.m_LayerPlanCount ? &cs.m_LayerPlans[layerIndex] : nullptr;
    int32_t sampled = -1;
    if (kept == nullptr)
        sampled = DirectBlendClips(bindings, cs, currentLeaves, nextLeaves, limit, resultValues, clipMemories);
    else
    {
        const void* keys[6] = {bindings.m_ClipSet,      &clipMemories, &resultValues, limit, bindings.m_DefaultValues,
                               &output};
        const uint32_t currentVersion = output.m_CurrentState.m_ListVersion;
        const uint32_t nextVersion = output.m_NextState.m_ListVersion;
        const bool sameRecords = kept->m_Valid && kept->m_Keys[0] == keys[0] && kept->m_Keys[1] == keys[1] &&
                                 kept->m_Keys[2] == keys[2] && kept->m_Keys[3] == keys[3] &&
                                 kept->m_Keys[4] == keys[4] && kept->m_Keys[5] == keys[5];
        const bool sameLists = kept->m_CurrentVersion == currentVersion && kept->m_NextVersion == nextVersion;
        if (!sameRecords || (!sameLists && !RefreshLayerPlan(*kept, output, currentLeaves, nextLeaves)))
            MakeLayerPlan(*kept, bindings, cs, currentLeaves, nextLeaves, limit, resultValues, clipMemories, keys,
                          currentVersion, nextVersion, motion);
        sampled = kept->m_Sampled;
    }
    // Clips past the blend's room would be left out part-way.
    const uint32_t infoCapacity = bindings.m_Controller->m_LayerCount * bindings.m_ClipSet->m_MaxBlendedClipCount;
    const bool direct = sampled >= 2 && (uint32_t)sampled <= cs.m_LayerBlend->m_Count &&
                        (uint64_t)cs.m_ClipInfoCount + (uint32_t)sampled <= infoCapacity;
    if (direct && kept != nullptr && kept->m_Runs)
        plan = kept;
    return direct;
}

// Runs the plan of a layer out of transition: each clip sampled at its state's time into the
// layer's running float sum with its weight (leaf weight times state weight), its other kinds
// into its clip buffer, and its clip info. Returns the clips sampled.
uint32_t RunLayerPlan(LayerPlan& plan, const ControllerBindings& bindings, uint32_t layerIndex,
                      const StateMachineOutput& output, bool currentHasClips, bool nextHasClips, ControllerScratch& cs,
                      ClipMemorySet& clipMemories, FloatBlend& floatBlend)
{
    const float f = output.m_BlendFactor;
    const float stateWeights[2] = {nextHasClips ? 1.0f - f : 1.0f, currentHasClips ? f : 1.0f};
    const StateOutput* states[2] = {&output.m_CurrentState, &output.m_NextState};
    float* weights = cs.m_LayerBlend->m_Weights;
    float* sum = cs.m_LayerValues->m_FloatValues.Get();
    const uint32_t floats = cs.m_LayerValues->m_FloatCount;
    const uint32_t count = plan.m_ClipCount;
    ClipInfoEntry* info = cs.m_ClipInfos + cs.m_ClipInfoCount;
    cs.m_ClipInfoCount += count;
    // Summed in the clip blend's order: the last clip may end the layer blend, which takes the
    // defaults' share of what the weights leave below 1.
    float weightSum = 0.0f;
    // Set once the floats of every clip are blended (two dense clips: in one walk, at the first,
    // which finds the second's time too).
    bool floatsDone = false;
    float secondTime = 0.0f;
    for (uint32_t c = 0; c < count; ++c, ++info)
    {
        LayerPlanClip& planned = plan.m_Clips[c];
        const StateOutput& state = *states[planned.m_Next];
        const float weight = planned.m_LeafWeight * stateWeights[planned.m_Next];
        weights[c] = weight;
        weightSum += weight;
        float normalizedTime = 0.0f, cycles = 0.0f;
        const float clipTime = floatsDone      ? secondTime
                               : plan.m_Prepared ? planned.m_PreparedClipTime
                                                 : ComputeClipTime(planned.m_LoopTime, planned.m_Reverse,
                                                                   normalizedTime, cycles, state.m_Time,
                                                                   planned.m_StartTime, planned.m_StopTime,
                                                                   planned.m_CycleOffset);
        if (floatsDone)
        {
            // (Blended with the first clip.)
        }
        else if (c == 0 && count == 2 && planned.m_FromDense && plan.m_Clips[1].m_FromDense && floatBlend.m_CanFinish)
        {
            // The usual blend of two clips: both sampled, summed and the layer blended in one walk
            // over the floats, each value taking the operations of the walks one after the other.
            const LayerPlanClip& second = plan.m_Clips[1];
            const StateOutput& secondState = *states[second.m_Next];
            const float secondWeight = second.m_LeafWeight * stateWeights[second.m_Next];
            float secondNormalized = 0.0f, secondCycles = 0.0f;
            secondTime = plan.m_Prepared ? second.m_PreparedClipTime
                                         : ComputeClipTime(second.m_LoopTime, second.m_Reverse, secondNormalized,
                                                           secondCycles, secondState.m_Time, second.m_StartTime,
                                                           second.m_StopTime, second.m_CycleOffset);
            const DenseClipSpan span =
                plan.m_Prepared ? planned.m_PreparedSpan : FindDenseClipSpan(planned.m_Dense, clipTime);
            const DenseClipSpan secondSpan =
                plan.m_Prepared ? second.m_PreparedSpan : FindDenseClipSpan(second.m_Dense, secondTime);
            if (span.a != nullptr && secondSpan.a != nullptr)
            {
                const float total = weight + secondWeight;
                valueruns::FinishLayerFloatsWithTwoDenseClips(
                    floatBlend.m_Defaults, sum, floatBlend.m_Output, floats, cs.m_LayerMask->m_FloatValues.Get(),
                    plan.m_LimitsAll ? nullptr : floatBlend.m_Limit, floatBlend.m_Untouched, total < 1.0f,
                    1.0f - total, floatBlend.m_A, floatBlend.m_B, floatBlend.m_Whole, span.a + planned.m_DenseRun,
                    span.b + planned.m_DenseRun, span.u, weight, secondSpan.a + second.m_DenseRun,
                    secondSpan.b + second.m_DenseRun, secondSpan.u, secondWeight);
                floatBlend.m_Finished = true;
                floatsDone = true;
            }
            else
                valueruns::AccumulateDenseFloats(span.a != nullptr ? span.a + planned.m_DenseRun : nullptr,
                                                 span.b != nullptr ? span.b + planned.m_DenseRun : nullptr, span.u,
                                                 sum, floats, weight, true);
        }
        else if (planned.m_FromDense)
        {
            const DenseClipSpan span = FindDenseClipSpan(planned.m_Dense, clipTime);
            if (c + 1 == count && c != 0 && floatBlend.m_CanFinish && span.a != nullptr)
            {
                valueruns::FinishLayerFloatsWithDenseClip(
                    floatBlend.m_Defaults, sum, floatBlend.m_Output, floats, cs.m_LayerMask->m_FloatValues.Get(),
                    plan.m_LimitsAll ? nullptr : floatBlend.m_Limit, floatBlend.m_Untouched, weightSum < 1.0f,
                    1.0f - weightSum, floatBlend.m_A, floatBlend.m_B, floatBlend.m_Whole, span.a + planned.m_DenseRun,
                    span.b + planned.m_DenseRun, span.u, weight);
                floatBlend.m_Finished = true;
            }
            else
                valueruns::AccumulateDenseFloats(span.a != nullptr ? span.a + planned.m_DenseRun : nullptr,
                                                 span.b != nullptr ? span.b + planned.m_DenseRun : nullptr, span.u,
                                                 sum, floats, weight, c == 0);
        }
        else
        {
            const ClipMuscleConstant& clip = *planned.m_Entry->m_Clip;
            ClipOutput* samples = clipMemories.m_ClipOutput;
            SampleClip(*clip.m_Clip, &clipTime, *planned.m_Memory, *samples);
            if (plan.m_OtherKinds)
                ValuesFromClipSamples(*bindings.m_DefaultValues, samples->m_Values,
                                      SampledCurveCount(*clip.m_Clip, *planned.m_Memory), *planned.m_Entry,
                                      bindings.m_ClipSet->m_ObjectReferenceStride, *cs.m_LayerBlend->m_Values[c],
                                      *cs.m_ClipMask, cs.m_LayerMask, false);
            valueruns::AccumulateFloats(samples->m_Values + planned.m_FloatRun, sum, floats, weight, c == 0);
        }
        info->m_ClipIndex = planned.m_ClipIndex;
        info->m_LayerIndex = layerIndex;
        info->m_Weight = weight;
        // (The clip time is a function of the state time alone.)
        if (planned.m_HasLast && SameBits(state.m_PreviousTime, planned.m_LastStateTime))
            info->m_PreviousTime = planned.m_LastClipTime;
        else
        {
            float previousNormalized = 0.0f, previousCycles = 0.0f;
            info->m_PreviousTime = ComputeClipTime(planned.m_LoopTime, planned.m_Reverse, previousNormalized,
                                                   previousCycles, state.m_PreviousTime, planned.m_StartTime,
                                                   planned.m_StopTime, planned.m_CycleOffset);
        }
        info->m_Time = clipTime;
        info->m_Reverse = planned.m_Reverse;
        planned.m_HasLast = true;
        planned.m_LastStateTime = state.m_Time;
        planned.m_LastClipTime = clipTime;
    }
    floatBlend.m_WithRest = weightSum < 1.0f;
    floatBlend.m_Rest = 1.0f - weightSum;
    plan.m_Prepared = false;
    return count;
}

// Before the layers' walks: the clip times and dense frames of every layer whose plan holds as
// made (records and lists' versions as they were) and plays two dense clips, stored in the plan
// for its run. Each is a chain of dependent conversions from the state time to the frames that
// the float walk then waits on; found here together, the layers' chains overlap instead of each
// waiting behind the walk of the layer before. The values are those the run would find.
void PrepareLayerPlans(const ControllerBindings& bindings, ControllerScratch& cs, const LayerRecord* records,
                       uint32_t layers, const ValueArray& resultValues, const ClipMemorySet& clipMemories)
{
    for (uint32_t i = 0; i < cs.m_LayerPlanCount; ++i)
    {
        LayerPlan& plan = cs.m_LayerPlans[i];
        plan.m_Prepared = false;
        if (records == nullptr || i >= layers || !plan.m_Valid || !plan.m_Runs || plan.m_ClipCount != 2 ||
            !plan.m_Clips[0].m_FromDense || !plan.m_Clips[1].m_FromDense)
            continue;
        const LayerRecord& record = records[i];
        if (record.m_Layer == nullptr || record.m_Layer->m_StateMachineIndex >= cs.m_StateMachineCount)
            continue;
        const StateMachineOutput& output = *cs.m_StateMachineOutput[record.m_Layer->m_StateMachineIndex];
        if (plan.m_Keys[0] != bindings.m_ClipSet || plan.m_Keys[1] != &clipMemories ||
            plan.m_Keys[2] != &resultValues || plan.m_Keys[3] != record.m_Limit ||
            plan.m_Keys[4] != bindings.m_DefaultValues || plan.m_Keys[5] != &output ||
            plan.m_CurrentVersion != output.m_CurrentState.m_ListVersion ||
            plan.m_NextVersion != output.m_NextState.m_ListVersion)
            continue;
        for (uint32_t c = 0; c < 2; ++c)
        {
            LayerPlanClip& clip = plan.m_Clips[c];
            const StateOutput& state = clip.m_Next ? output.m_NextState : output.m_CurrentState;
            float normalizedTime = 0.0f, cycles = 0.0f;
            clip.m_PreparedClipTime = ComputeClipTime(clip.m_LoopTime, clip.m_Reverse, normalizedTime, cycles,
                                                      state.m_Time, clip.m_StartTime, clip.m_StopTime,
                                                      clip.m_CycleOffset);
            clip.m_PreparedSpan = FindDenseClipSpan(clip.m_Dense, clip.m_PreparedClipTime);
        }
        plan.m_Prepared = true;
    }
}

// The layer's plan when it holds for this frame as it was made (the lists, the records and the
// room for its clips as they were) and can run itself; null otherwise.
LayerPlan* HeldPlan(const ControllerBindings& bindings, ControllerScratch& cs, uint32_t layerIndex,
                           uint32_t motionSet, const StateMachineOutput& output,
                           const StateMachineMemory& machineMemory, const ValueArrayMask* limit,
                           const ValueArray& resultValues, const ClipMemorySet& clipMemories)
{
    if (layerIndex >= cs.m_LayerPlanCount || machineMemory.m_InTransition || machineMemory.m_InInterruptedTransition)
        return nullptr;
    LayerPlan& plan = cs.m_LayerPlans[layerIndex];
    if (!plan.m_Valid || !plan.m_Runs || plan.m_Keys[0] != bindings.m_ClipSet || plan.m_Keys[1] != &clipMemories ||
        plan.m_Keys[2] != &resultValues || plan.m_Keys[3] != limit || plan.m_Keys[4] != bindings.m_DefaultValues ||
        plan.m_Keys[5] != &output)
        return nullptr;
    if ((plan.m_CurrentVersion != output.m_CurrentState.m_ListVersion ||
         plan.m_NextVersion != output.m_NextState.m_ListVersion) &&
        !RefreshLayerPlan(plan, output, StateLeaves(output, output.m_CurrentState, motionSet),
                          StateLeaves(output, output.m_NextState, motionSet)))
        return nullptr;
    // (A plan that runs has at least two clips and room for them in the blend.)
    const uint32_t infoCapacity = bindings.m_Controller->m_LayerCount * bindings.m_ClipSet->m_MaxBlendedClipCount;
    return (uint64_t)cs.m_ClipInfoCount + plan.m_ClipCount <= infoCapacity ? &plan : nullptr;
}

// Layer() for a held plan: what the direct blend of its floats does, with what the plan found
// when it was made instead of finding it again.
uint32_t RunHeldPlan(LayerPlan& plan, const ControllerBindings& bindings, uint32_t layerIndex,
                     const StateMachineOutput& output, ControllerScratch& cs, ClipMemorySet& clipMemories,
                     FloatBlend& floatBlend)
{
    // The floats' flags are all written by the floats' layer blend, which takes the layer's
    // limit (or every float) as what the layer wrote; the other kinds start clear.
    ValueArrayMask& mask = *cs.m_LayerMask;
    if (plan.m_OtherKinds)
    {
        ClearMaskFlags(mask.m_IntValues, mask.m_IntCount);
        ClearMaskFlags(mask.m_PositionValues, mask.m_PositionCount);
        ClearMaskFlags(mask.m_QuaternionValues, mask.m_QuaternionCount);
        ClearMaskFlags(mask.m_ScaleValues, mask.m_ScaleCount);
    }
    const uint32_t count = RunLayerPlan(plan, bindings, layerIndex, output, plan.m_CurrentHasClips,
                                        plan.m_NextHasClips, cs, clipMemories, floatBlend);
    floatBlend.m_Direct = true;
    floatBlend.m_OtherKinds = plan.m_OtherKinds;
    if (plan.m_OtherKinds)
        ValueArrayBlend(bindings.m_DefaultValues, *cs.m_LayerValues, cs.m_LayerBlend->m_Values,
                        cs.m_LayerBlend->m_Weights, count, mask, false);
    return count;
}
// What layer i reads of the records (see LayerRecord).
LayerRecord ResolveLayerRecord(const ControllerConstant& controller, const ControllerMemory& cm,
                               const ClipSetTable& table, uint32_t i)
{
    LayerRecord record;
    const LayerConstant* layer = LayerAt(controller, i);
    const OffsetPtr<StateMachineMemory>* machineMemories = cm.m_StateMachineMemory.Get();
    if (layer == nullptr || machineMemories == nullptr || layer->m_StateMachineIndex >= cm.m_StateMachineCount)
        return record;
    const StateMachineMemory* machineMemory = machineMemories[layer->m_StateMachineIndex].Get();
    if (machineMemory == nullptr)
        return record;
    record.m_Layer = layer;
    record.m_MachineMemory = machineMemory;
    const uint32_t m = layer->m_StateMachineMotionSetIndex;
    const float* autoWeights = machineMemory->m_MotionSetAutoWeightArray.Get();
    record.m_AutoWeight = m < machineMemory->m_MotionSetCount && autoWeights != nullptr ? autoWeights + m : nullptr;
    record.m_Limit = table.m_LayerMasks != nullptr && i < table.m_LayerCount ? table.m_LayerMasks[i] : nullptr;
    return record;
}
} // namespace controllereval
} // namespace animation
} // namespace corvane
