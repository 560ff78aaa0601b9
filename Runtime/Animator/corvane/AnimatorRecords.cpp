/*
 * Builds and frees the records an animator is evaluated with: the avatar constant, the frame
 * input, the lasting memory, the scratch buffers and the result. The larger Create functions pass
 * one failed flag through their allocations and store each part in its record as they go; on
 * failure they give the half-built record to the matching Destroy function and return null. For
 * this to work, a count is stored only once the arrays it describes exist, because the Destroy
 * functions walk by these counts. Which parts a record gets depends on the avatar, through
 * HasHuman and HasMotion, and on the controller's layers and state machines.
 */
#include "Runtime/Animator/corvane/AnimatorRecords.h"

#include <cstring>
#include <new>

#include "Runtime/Animator/corvane/MotionOutputOps.h"
#include "Runtime/Animator/corvane/RecordAllocation.h"
#include "Runtime/Core/Transfer/RenamedFields.h"

namespace corvane
{
namespace animation
{
namespace animatorrecords
{
template <class T>
T* New(memory::Allocator& allocator, size_t alignment, bool& failed)
{
    return records::NewRecord<T>(allocator, alignment, failed);
}

template <class T>
T* NewArray(memory::Allocator& allocator, uint32_t count, size_t alignment, bool& failed)
{
    return records::NewZeroedArray<T>(allocator, count, alignment, failed);
}

using records::Free;

// Cleared explicitly after construction, so that a fresh motion output starts from the same state
// as one reset by ClearMotionOutput.
MotionOutput* NewMotionOutput(memory::Allocator& allocator, bool& failed)
{
    MotionOutput* output = New<MotionOutput>(allocator, 16, failed);
    if (output != nullptr)
        ClearMotionOutput(*output);
    return output;
}

human::HumanPose* NewHumanPose(memory::Allocator& allocator, bool& failed)
{
    human::HumanPose* pose = New<human::HumanPose>(allocator, 16, failed);
    if (pose != nullptr)
        human::HumanPoseDefault(*pose);
    return pose;
}

skeleton::SkeletonPose* NewPose(const skeleton::Skeleton& skeleton, memory::Allocator& allocator, bool& failed)
{
    // The early return does more than save work: the assignment below overwrites the flag, so
    // without it a later success would wipe out an earlier failure. NewValues and NewMask keep the
    // same rule, which lets callers chain them and test the flag once at the end.
    if (failed)
        return nullptr;
    skeleton::SkeletonPose* pose = skeleton::CreateSkeletonPose(skeleton, allocator);
    failed = pose == nullptr;
    return pose;
}

ValueArray* NewValues(const ValueArrayConstant& constant, memory::Allocator& allocator, bool& failed)
{
    if (failed)
        return nullptr;
    ValueArray* values = CreateValueArray(constant, allocator);
    failed = values == nullptr;
    return values;
}

ValueArrayMask* NewMask(const ValueArrayConstant& constant, memory::Allocator& allocator, bool& failed)
{
    if (failed)
        return nullptr;
    ValueArrayMask* mask = CreateValueArrayMask(constant, allocator);
    failed = mask == nullptr;
    return mask;
}

bool HasHuman(const AvatarConstant& avatar) { return IsHumanoid(&avatar); }
// Motion exists for a humanoid, or for another avatar that names a root motion bone. The result,
// the controller memory and the controller scratch all decide by this test, so they have motion
// outputs for the same avatars; a change here alters all three together.
bool HasMotion(const AvatarConstant& avatar) { return HasHuman(avatar) || avatar.m_RootMotionBoneIndex != -1; }

// Null stands for an index past the end, a missing array or an empty entry alike. Callers have to
// handle it without dropping the index, since their own arrays run parallel to the controller's
// machines.
const StateMachineConstant* StateMachineAt(const ControllerConstant& controller, uint32_t index)
{
    if (index >= controller.m_StateMachineCount || controller.m_StateMachineArray.IsNull())
        return nullptr;
    return controller.m_StateMachineArray.Get()[index].Get();
}

// The number of bool and trigger values among the controller's values.
uint32_t BoolValueCount(const ControllerConstant& controller)
{
    const ValueArrayConstant* values = controller.m_Values.Get();
    uint32_t count = 0;
    for (uint32_t i = 0; values != nullptr && i < values->m_Count; ++i)
    {
        const uint32_t type = values->m_ValueArray.Get()[i].m_Type;
        // The comparisons bind before the conditional, so this adds 1 for either type. Values of
        // the types float, bool, trigger and bool give 3.
        count += type == kBoolType || type == kTriggerType ? 1 : 0;
    }
    return count;
}

int32_t* NewIndexMap(uint32_t count, memory::Allocator& allocator, bool& failed)
{
    return NewArray<int32_t>(allocator, count, 4, failed);
}

// The curve of float 0 when float i's curve is that plus i for every float, else -1 (also for
// no floats or no map).
int32_t FloatRunStart(const int16_t* curves, uint32_t count)
{
    // A first float without a curve has a negative index and can't start a run.
    if (curves == nullptr || count == 0 || curves[0] < 0)
        return -1;
    // Curves 7, 8, 9 give 7, while 7, 8, 10 and 7, -1, 9 both give -1. The cast of i to a signed
    // type keeps the comparison signed, so a -1 in the map doesn't turn into a huge unsigned
    // number.
    for (uint32_t i = 1; i < count; ++i)
        if ((int32_t)curves[i] != (int32_t)curves[0] + (int32_t)i)
            return -1;
    return curves[0];
}
} // namespace animatorrecords

// The skeletons, the poses and the human are only pointed at, never copied, and
// DestroyAvatarConstant leaves them alone; they have to outlive the record. What the record owns
// are the index maps made here: human to avatar skeleton and back for an avatar with a human
// skeleton, otherwise root motion to avatar skeleton when there is a root motion bone.
AvatarConstant* CreateAvatarConstant(skeleton::Skeleton* avatarSkeleton, skeleton::SkeletonPose* avatarSkeletonPose,
                                     skeleton::SkeletonPose* defaultPose, human::Human* human,
                                     skeleton::Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator)
{
    using namespace animatorrecords;
    bool failed = false;
    AvatarConstant* avatar = New<AvatarConstant>(allocator, 16, failed);
    if (avatar == nullptr)
        return nullptr;
    avatar->m_AvatarSkeleton.Set(avatarSkeleton);
    avatar->m_AvatarSkeletonPose.Set(avatarSkeletonPose);
    avatar->m_DefaultPose.Set(defaultPose);
    avatar->m_Human.Set(human);
    avatar->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    avatar->m_RootMotionBoneIndex = rootMotionBoneIndex;
    avatar->m_RootMotionBoneX = rootMotionBoneX;
    // A missing avatar skeleton counts as one of no nodes, which sizes the reverse map.
    const uint32_t avatarNodes = avatarSkeleton != nullptr ? avatarSkeleton->m_Count : 0;
    const skeleton::Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    if (humanSkeleton != nullptr)
    {
        const uint32_t humanNodes = humanSkeleton->m_Count;
        int32_t* map = NewIndexMap(humanNodes, allocator, failed);
        int32_t* reverse = NewIndexMap(avatarNodes, allocator, failed);
        if (map != nullptr)
        {
            // Index 0 is a real node, so zeroed entries would all point at it; -1 means no
            // counterpart. Without an avatar skeleton the whole map stays at -1.
            for (uint32_t i = 0; i < humanNodes; ++i)
                map[i] = -1;
            if (avatarSkeleton != nullptr)
                skeleton::SkeletonBuildIndexMap(map, *humanSkeleton, *avatarSkeleton);
            avatar->m_HumanSkeletonIndexArray.Set(map);
            avatar->m_HumanSkeletonIndexCount = humanNodes;
        }
        // The reverse map is worked out from the forward one, so it's built second and given back
        // when the forward map is lacking. Its length is the avatar's node count, not the human's.
        if (reverse != nullptr && map != nullptr)
        {
            skeleton::SkeletonBuildReverseIndexMap(reverse, map, *humanSkeleton, *avatarSkeleton);
            avatar->m_HumanSkeletonReverseIndexArray.Set(reverse);
            avatar->m_HumanSkeletonReverseIndexCount = avatarNodes;
        }
        else
            Free(reverse, allocator);
    }
    else if (rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr)
    {
        // Reached only when there is no human skeleton: a human takes precedence, and its avatar
        // gets no root motion map even if a root motion bone is set.
        const uint32_t nodes = rootMotionSkeleton->m_Count;
        int32_t* map = NewIndexMap(nodes, allocator, failed);
        if (map != nullptr)
        {
            for (uint32_t i = 0; i < nodes; ++i)
                map[i] = -1;
            if (avatarSkeleton != nullptr)
                skeleton::SkeletonBuildIndexMap(map, *rootMotionSkeleton, *avatarSkeleton);
            avatar->m_RootMotionSkeletonIndexArray.Set(map);
            avatar->m_RootMotionSkeletonIndexCount = nodes;
        }
    }
    if (failed)
    {
        // Maps already stored in the record are freed with it, while the skeletons, poses and
        // human passed in remain the caller's after a failure.
        DestroyAvatarConstant(avatar, allocator);
        return nullptr;
    }
    return avatar;
}

void DestroyAvatarConstant(AvatarConstant* avatar, memory::Allocator& allocator)
{
    if (avatar == nullptr)
        return;
    // Only the three maps belong to the record, matching what CreateAvatarConstant allocates.
    animatorrecords::Free(avatar->m_HumanSkeletonIndexArray.Get(), allocator);
    animatorrecords::Free(avatar->m_HumanSkeletonReverseIndexArray.Get(), allocator);
    animatorrecords::Free(avatar->m_RootMotionSkeletonIndexArray.Get(), allocator);
    allocator.Deallocate(avatar);
}

AvatarFrameInput* CreateAvatarFrameInput(memory::Allocator& allocator)
{
    bool failed = false;
    return animatorrecords::New<AvatarFrameInput>(allocator, 8, failed);
}

void DestroyAvatarFrameInput(AvatarFrameInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    // The input owns its requests although CreateAvatarFrameInput doesn't allocate them. An array
    // attached later, such as one from CreateGotoStateRequests, must come from this same allocator
    // and must not be freed elsewhere as well.
    animatorrecords::Free(input->m_GotoStateRequests, allocator);
    allocator.Deallocate(input);
}

// The memory starts without controller memory, which is made separately by CreateControllerMemory
// and attached when a controller is bound. The pivot weight starts at 0.5 in place of the record's
// own default of 0.
AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator)
{
    bool failed = false;
    AvatarMemory* memory = animatorrecords::New<AvatarMemory>(allocator, 16, failed);
    if (memory != nullptr)
        memory->m_PivotWeight = 0.5f;
    return memory;
}

// Gives back a single block and looks at nothing inside it. It suits a record that owns no others;
// controller memory, scratch and results have nested records and need their own Destroy functions,
// and controller memory still attached to an avatar memory has to be released separately.
void DestroyRuntimeRecord(void* record, memory::Allocator& allocator)
{
    animatorrecords::Free(record, allocator);
}

// A scratch has one of two shapes: human poses over the human skeleton plus one human pose, or
// root motion poses over the root motion skeleton. An avatar with neither gets the bare record,
// which is a success and not a failure.
AvatarScratch* CreateAvatarScratch(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    using namespace animatorrecords;
    bool failed = false;
    AvatarScratch* scratch = New<AvatarScratch>(allocator, 16, failed);
    if (scratch == nullptr)
        return nullptr;
    if (HasHuman(avatar))
    {
        // A human without an avatar skeleton has nothing to retarget onto.
        if (!avatar.m_AvatarSkeleton.IsNull())
        {
            const skeleton::Skeleton& humanSkeleton = *avatar.m_Human->m_Skeleton;
            // The loop variable is a reference to the pointer, so each new pose lands in the
            // scratch itself. Once one fails, NewPose returns null for the others, and the release
            // below sees only poses that were really made.
            for (skeleton::SkeletonPose*& pose : scratch->m_HumanPoses)
                pose = NewPose(humanSkeleton, allocator, failed);
            scratch->m_HumanPose = NewHumanPose(allocator, failed);
        }
    }
    else if (avatar.m_RootMotionBoneIndex != -1 && !avatar.m_RootMotionSkeleton.IsNull())
    {
        for (skeleton::SkeletonPose*& pose : scratch->m_RootMotionPoses)
            pose = NewPose(*avatar.m_RootMotionSkeleton, allocator, failed);
    }
    if (failed)
    {
        DestroyAvatarScratch(scratch, allocator);
        return nullptr;
    }
    return scratch;
}

void DestroyAvatarScratch(AvatarScratch* scratch, memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    // Both groups are walked whichever shape the scratch has.
    for (skeleton::SkeletonPose* pose : scratch->m_HumanPoses)
        skeleton::DestroySkeletonPose(pose, allocator);
    for (skeleton::SkeletonPose* pose : scratch->m_RootMotionPoses)
        skeleton::DestroySkeletonPose(pose, allocator);
    animatorrecords::Free(scratch->m_HumanPose, allocator);
    allocator.Deallocate(scratch);
}

AvatarResult* CreateAvatarResult(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator)
{
    using namespace animatorrecords;
    bool failed = false;
    AvatarResult* result = New<AvatarResult>(allocator, 8, failed);
    if (result == nullptr)
        return nullptr;
    const skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const bool human = HasHuman(avatar);
    // A humanoid gets a skeleton pose in either case; another avatar gets one only without a
    // transform hierarchy. An avatar skeleton that is missing or has no nodes gives no pose and
    // isn't an error, so users of the result have to allow for null.
    if ((!hasTransformHierarchy || human) && skeleton != nullptr && skeleton->m_Count != 0)
        result->m_SkeletonPose = NewPose(*skeleton, allocator, failed);
    if (HasMotion(avatar))
        result->m_MotionOutput = NewMotionOutput(allocator, failed);
    if (human)
    {
        result->m_MassCenterHumanPose = NewHumanPose(allocator, failed);
        result->m_HumanPose = NewHumanPose(allocator, failed);
    }
    if (failed)
    {
        DestroyAvatarResult(result, allocator);
        return nullptr;
    }
    return result;
}

void DestroyAvatarResult(AvatarResult* result, memory::Allocator& allocator)
{
    if (result == nullptr)
        return;
    // CreateAvatarResult doesn't make the values. Once they are attached they belong to the
    // result, so they must not be released by whoever attached them.
    DestroyValueArray(result->m_Values, allocator);
    skeleton::DestroySkeletonPose(result->m_SkeletonPose, allocator);
    animatorrecords::Free(result->m_MotionOutput, allocator);
    animatorrecords::Free(result->m_MassCenterHumanPose, allocator);
    animatorrecords::Free(result->m_HumanPose, allocator);
    allocator.Deallocate(result);
}

// Two value layouts meet here. The controller's own m_Values describes its parameters and shapes
// the memory's m_Values; the values argument describes what the layers blend and shapes the
// per-layer blending values and masks. Exchanging them would give arrays of the wrong lengths.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const ValueArrayConstant& values, memory::Allocator& allocator)
{
    using namespace animatorrecords;
    bool failed = false;
    ControllerMemory* memory = New<ControllerMemory>(allocator, 8, failed);
    if (memory == nullptr)
        return nullptr;
    const uint32_t machines = controller.m_StateMachineCount;
    auto* machineMemories = NewArray<OffsetPtr<StateMachineMemory>>(allocator, machines, 8, failed);
    if (machineMemories != nullptr)
    {
        for (uint32_t m = 0; m < machines; ++m)
            new (machineMemories + m) OffsetPtr<StateMachineMemory>();
        memory->m_StateMachineMemory.Set(machineMemories);
        // Count and array are stored before the machines are made, so that a failure halfway
        // through the loop below still releases the ones that exist.
        memory->m_StateMachineCount = machines;
    }
    for (uint32_t m = 0; machineMemories != nullptr && m < machines && !failed; ++m)
    {
        const StateMachineConstant* machine = StateMachineAt(controller, m);
        // A missing machine gets memory built from an empty constant, so entry m still belongs to
        // machine m and a null entry can only mean a failed allocation.
        StateMachineConstant empty;
        StateMachineMemory* machineMemory = CreateStateMachineMemory(machine != nullptr ? *machine : empty, allocator);
        failed = machineMemory == nullptr;
        machineMemories[m].Set(machineMemory);
    }

    if (const ValueArrayConstant* parameters = controller.m_Values.Get())
    {
        ValueArray* parameterValues = NewValues(*parameters, allocator, failed);
        // Parameters begin at the controller's defaults where it has any.
        if (parameterValues != nullptr && !controller.m_DefaultValues.IsNull())
            ValueArrayCopy(*controller.m_DefaultValues, *parameterValues);
        memory->m_Values.Set(parameterValues);
    }

    const uint32_t layers = controller.m_LayerCount;
    float* weights = NewArray<float>(allocator, layers, 4, failed);
    auto* blending = NewArray<BlendingState>(allocator, layers, 16, failed);
    // One layer count covers both arrays, so they are stored together or not at all. If only one
    // could be allocated, it is freed here, because the record would never refer to it.
    if (weights != nullptr && blending != nullptr)
    {
        for (uint32_t l = 0; l < layers; ++l)
            new (blending + l) BlendingState();
        memory->m_LayerWeights.Set(weights);
        memory->m_InteruptedTransitionsBlendingStateArray.Set(blending);
        memory->m_LayerCount = layers;
    }
    else
    {
        Free(weights, allocator);
        Free(blending, allocator);
    }
    const bool human = HasHuman(avatar);
    const bool motion = HasMotion(avatar);
    for (uint32_t l = 0; l < memory->m_LayerCount && !failed; ++l)
    {
        const LayerConstant* layer = GetLayer(controller, l);
        // A layer that can't be found weighs 0 but keeps its place, so the weights stay parallel
        // to the controller's layers.
        weights[l] = layer != nullptr ? layer->m_DefaultWeight : 0.0f;
        BlendingState& state = blending[l];
        // The record takes each part at once, even a null one after a failure, so nothing made
        // before the failing call is lost. Motion and human pose are added only for avatars that
        // have them.
        state.m_DynamicValuesBlending.Set(NewValues(values, allocator, failed));
        state.m_DynamicValuesBlendingMask.Set(NewMask(values, allocator, failed));
        if (motion)
            state.m_MotionBlending.Set(NewMotionOutput(allocator, failed));
        if (human)
            state.m_HumanPoseBlending.Set(NewHumanPose(allocator, failed));
    }
    if (failed)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    BlendingState* blending = memory->m_InteruptedTransitionsBlendingStateArray.Get();
    // What the entries point at goes first; the array that holds the pointers is freed further
    // down, after its last use. The same holds for the state machines.
    for (uint32_t l = 0; blending != nullptr && l < memory->m_LayerCount; ++l)
    {
        DestroyValueArray(blending[l].m_DynamicValuesBlending.Get(), allocator);
        DestroyValueArrayMask(blending[l].m_DynamicValuesBlendingMask.Get(), allocator);
        animatorrecords::Free(blending[l].m_MotionBlending.Get(), allocator);
        animatorrecords::Free(blending[l].m_HumanPoseBlending.Get(), allocator);
    }
    OffsetPtr<StateMachineMemory>* machines = memory->m_StateMachineMemory.Get();
    for (uint32_t m = 0; machines != nullptr && m < memory->m_StateMachineCount; ++m)
        DestroyStateMachineMemory(machines[m].Get(), allocator);
    DestroyValueArray(memory->m_Values.Get(), allocator);
    animatorrecords::Free(memory->m_LayerWeights.Get(), allocator);
    animatorrecords::Free(blending, allocator);
    animatorrecords::Free(machines, allocator);
    allocator.Deallocate(memory);
}

// Makes parallel arrays with count entries each. The motions and human poses are filled here, but
// the entries of m_Values stay null: this function isn't given a value layout, and
// CreateControllerScratch fills them afterwards.
LayerBlendScratch* CreateLayerBlendScratch(uint32_t count, bool hasMotion, bool hasHuman,
                                           memory::Allocator& allocator)
{
    using namespace animatorrecords;
    bool failed = false;
    LayerBlendScratch* scratch = New<LayerBlendScratch>(allocator, 8, failed);
    if (scratch == nullptr)
        return nullptr;
    scratch->m_Values = NewArray<ValueArray*>(allocator, count, 8, failed);
    if (hasMotion)
        scratch->m_Motions = NewArray<MotionOutput*>(allocator, count, 8, failed);
    if (hasHuman)
        scratch->m_HumanPoses = NewArray<human::HumanPose*>(allocator, count, 8, failed);
    scratch->m_Weights = NewArray<float>(allocator, count, 4, failed);
    // The release walks m_Count entries and reads m_Values without a check, so the count stays
    // unset unless every array was allocated.
    if (!failed)
        scratch->m_Count = count;
    for (uint32_t i = 0; !failed && i < count; ++i)
    {
        if (scratch->m_Motions != nullptr)
            scratch->m_Motions[i] = NewMotionOutput(allocator, failed);
        if (scratch->m_HumanPoses != nullptr)
            scratch->m_HumanPoses[i] = NewHumanPose(allocator, failed);
    }
    if (failed)
    {
        DestroyLayerBlendScratch(scratch, allocator);
        return nullptr;
    }
    return scratch;
}

void DestroyLayerBlendScratch(LayerBlendScratch* scratch, memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    for (uint32_t i = 0; i < scratch->m_Count; ++i)
    {
        // The values are freed here although CreateControllerScratch made them, so it must not
        // release them itself.
        DestroyValueArray(scratch->m_Values[i], allocator);
        if (scratch->m_Motions != nullptr)
            animatorrecords::Free(scratch->m_Motions[i], allocator);
        if (scratch->m_HumanPoses != nullptr)
            animatorrecords::Free(scratch->m_HumanPoses[i], allocator);
    }
    animatorrecords::Free(scratch->m_Values, allocator);
    animatorrecords::Free(scratch->m_Motions, allocator);
    animatorrecords::Free(scratch->m_HumanPoses, allocator);
    animatorrecords::Free(scratch->m_Weights, allocator);
    allocator.Deallocate(scratch);
}

// Allocates the working buffers for evaluating a controller up front, sized by its layers and
// machines, the clip table and the value layout. It also works out two tables that depend only on
// these constants: the clips' float runs and the machines' base layers. A scratch therefore fits
// only the controller, avatar, clips and layout it was made from, and has to be made anew when one
// of them changes shape.
ControllerScratch* CreateControllerScratch(const ControllerConstant& controller, const AvatarConstant& avatar,
                                           const ClipSetTable& clips, const ValueArrayConstant& values,
                                           memory::Allocator& allocator)
{
    using namespace animatorrecords;
    bool failed = false;
    ControllerScratch* scratch = New<ControllerScratch>(allocator, 8, failed);
    if (scratch == nullptr)
        return nullptr;
    const bool human = HasHuman(avatar);
    const bool motion = HasMotion(avatar);
    // The bound on clips blended at once, which sizes the machines' buffers, the layer blend and
    // each layer's share of the clip infos. A value too small for the clips would make all of them
    // too short.
    const uint32_t leafCapacity = clips.m_MaxBlendedClipCount;

    // 1. Per state machine its scratch and output.
    const uint32_t machines = controller.m_StateMachineCount;
    scratch->m_StateMachineScratch = NewArray<StateMachineScratch*>(allocator, machines, 8, failed);
    scratch->m_StateMachineOutput = NewArray<StateMachineOutput*>(allocator, machines, 8, failed);
    // Set only when both arrays exist, because DestroyControllerScratch indexes the two of them
    // with this one count.
    if (!failed)
        scratch->m_StateMachineCount = machines;
    // The machines share one weight buffer, so it is sized for the largest: machines with 1, 3 and
    // 2 motion sets need 3 weights.
    uint32_t mostMotionSets = 0;
    for (uint32_t m = 0; !failed && m < machines; ++m)
    {
        const StateMachineConstant* machine = StateMachineAt(controller, m);
        StateMachineConstant empty;
        const StateMachineConstant& constant = machine != nullptr ? *machine : empty;
        scratch->m_StateMachineScratch[m] = CreateStateMachineScratch(constant, leafCapacity, allocator);
        scratch->m_StateMachineOutput[m] = CreateStateMachineOutput(constant, leafCapacity, allocator);
        failed = scratch->m_StateMachineScratch[m] == nullptr || scratch->m_StateMachineOutput[m] == nullptr;
        mostMotionSets = constant.m_MotionSetCount > mostMotionSets ? constant.m_MotionSetCount : mostMotionSets;
    }
    // 2. The motion-set weights.
    scratch->m_MotionSetWeights = NewArray<float>(allocator, mostMotionSets, 4, failed);
    // 3. The layer blend, an entry per clip one layer may blend.
    if (!failed)
    {
        scratch->m_LayerBlend = CreateLayerBlendScratch(leafCapacity, motion, human, allocator);
        failed = scratch->m_LayerBlend == nullptr;
    }
    // The flag is tested first on purpose: after a failure m_LayerBlend may be null, and the
    // second half of the condition would read through it.
    for (uint32_t i = 0; !failed && i < scratch->m_LayerBlend->m_Count; ++i)
        scratch->m_LayerBlend->m_Values[i] = NewValues(values, allocator, failed);
    // 4. The layer's values, motion and pose.
    scratch->m_LayerValues.Set(NewValues(values, allocator, failed));
    if (motion)
        scratch->m_LayerMotion.Set(NewMotionOutput(allocator, failed));
    if (human)
        scratch->m_LayerHumanPose.Set(NewHumanPose(allocator, failed));
    // 5. The clips' start and stop values, the clip infos, the masks, the consumed triggers.
    scratch->m_ClipStartValues = NewValues(values, allocator, failed);
    scratch->m_ClipStopValues = NewValues(values, allocator, failed);
    // With 3 layers and at most 4 blended clips this makes 12 entries.
    const uint32_t infos = controller.m_LayerCount * leafCapacity;
    scratch->m_ClipInfos = NewArray<ClipInfoEntry>(allocator, infos, 4, failed);
    // Placement new gives each entry its declared defaults instead of relying on the bytes the
    // array was allocated with. The held machines, layer records and layer plans below are set up
    // likewise.
    for (uint32_t i = 0; scratch->m_ClipInfos != nullptr && i < infos; ++i)
        new (scratch->m_ClipInfos + i) ClipInfoEntry();
    scratch->m_ClipMask = NewMask(values, allocator, failed);
    scratch->m_LayerMask = NewMask(values, allocator, failed);
    scratch->m_UntouchedMask = NewMask(values, allocator, failed);
    // One byte for each bool as well as each trigger, since the two types are counted together.
    const uint32_t bools = BoolValueCount(controller);
    scratch->m_ConsumedTriggers = NewArray<uint8_t>(allocator, bools, 1, failed);
    if (scratch->m_ConsumedTriggers != nullptr)
        scratch->m_ConsumedTriggerCount = bools;
    // 6. The clips whose floats are one run of curves.
    scratch->m_ClipFloatRuns = NewArray<int32_t>(allocator, clips.m_ClipCount, 4, failed);
    if (scratch->m_ClipFloatRuns != nullptr)
    {
        scratch->m_ClipFloatRunCount = clips.m_ClipCount;
        // Without layer values the count is 0, which makes each run -1 rather than reading through
        // null.
        const uint32_t floats = scratch->m_LayerValues.IsNull() ? 0 : scratch->m_LayerValues->m_FloatCount;
        // For three floats, a clip whose float map is 4, 5, 6 stores 4: its floats can be found at
        // that curve onwards without the map. An empty slot has no map and stores -1.
        for (uint32_t k = 0; k < clips.m_ClipCount; ++k)
            scratch->m_ClipFloatRuns[k] = FloatRunStart(clips.m_Clips[k].m_FloatIndex, floats);
    }
    // 7. Which layers time each machine.
    scratch->m_MachineBaseLayers = NewArray<int32_t>(allocator, machines, 4, failed);
    for (uint32_t m = 0; scratch->m_MachineBaseLayers != nullptr && m < machines; ++m)
    {
        const StateMachineConstant* machine = StateMachineAt(controller, m);
        const uint32_t motionSets = machine != nullptr ? machine->m_MotionSetCount : 0;
        // The result is a layer index or one of two marks: -1 when no layer uses the machine with
        // a valid motion set, -2 when some layer uses a set other than 0. If layers 0 and 2 both
        // use set 0 of the machine, the later one stays and the result is 2; if layer 1 uses its
        // set 1, the result is -2.
        int32_t base = -1;
        for (uint32_t l = 0; l < controller.m_LayerCount && !controller.m_LayerArray.IsNull(); ++l)
        {
            const LayerConstant* layer = controller.m_LayerArray.Get()[l].Get();
            // A missing machine has no motion sets, so this passes over each layer and leaves the
            // machine at -1.
            if (layer == nullptr || layer->m_StateMachineIndex != m || layer->m_StateMachineMotionSetIndex >= motionSets)
                continue;
            if (layer->m_StateMachineMotionSetIndex != 0)
            {
                base = -2;
                // One such layer settles the matter, and going on could let a later layer
                // overwrite the mark.
                break;
            }
            base = (int32_t)l;
        }
        scratch->m_MachineBaseLayers[m] = base;
    }
    if (scratch->m_MachineBaseLayers != nullptr)
        scratch->m_TimingController = &controller;
    scratch->m_HeldMachines = NewArray<HeldStateMachine>(allocator, machines, 8, failed);
    if (scratch->m_HeldMachines != nullptr)
    {
        scratch->m_HeldMachineCount = machines;
        for (uint32_t m = 0; m < machines; ++m)
            new (scratch->m_HeldMachines + m) HeldStateMachine();
    }
    scratch->m_LayerRecords = NewArray<LayerRecord>(allocator, controller.m_LayerCount, 8, failed);
    if (scratch->m_LayerRecords != nullptr)
    {
        scratch->m_LayerRecordCount = controller.m_LayerCount;
        for (uint32_t i = 0; i < controller.m_LayerCount; ++i)
            new (scratch->m_LayerRecords + i) LayerRecord();
    }
    // 8. The layers' plans.
    scratch->m_LayerPlans = NewArray<LayerPlan>(allocator, controller.m_LayerCount, 8, failed);
    if (scratch->m_LayerPlans != nullptr)
    {
        scratch->m_LayerPlanCount = controller.m_LayerCount;
        for (uint32_t i = 0; i < controller.m_LayerCount; ++i)
            new (scratch->m_LayerPlans + i) LayerPlan();
    }
    if (failed)
    {
        DestroyControllerScratch(scratch, allocator);
        return nullptr;
    }
    return scratch;
}

void DestroyControllerScratch(ControllerScratch* scratch, memory::Allocator& allocator)
{
    using namespace animatorrecords;
    if (scratch == nullptr)
        return;
    // The outputs and scratches are reached through the two arrays, which are therefore freed only
    // further down.
    for (uint32_t m = 0; m < scratch->m_StateMachineCount; ++m)
    {
        DestroyStateMachineOutput(scratch->m_StateMachineOutput[m], allocator);
        DestroyStateMachineScratch(scratch->m_StateMachineScratch[m], allocator);
    }
    // Takes the blend's values, motions, human poses and weights with it.
    DestroyLayerBlendScratch(scratch->m_LayerBlend, allocator);
    DestroyValueArray(scratch->m_LayerValues.Get(), allocator);
    Free(scratch->m_LayerMotion.Get(), allocator);
    Free(scratch->m_LayerHumanPose.Get(), allocator);
    Free(scratch->m_ClipInfos, allocator);
    Free(scratch->m_MotionSetWeights, allocator);
    Free(scratch->m_StateMachineScratch, allocator);
    Free(scratch->m_StateMachineOutput, allocator);
    DestroyValueArray(scratch->m_ClipStartValues, allocator);
    DestroyValueArray(scratch->m_ClipStopValues, allocator);
    DestroyValueArrayMask(scratch->m_ClipMask, allocator);
    DestroyValueArrayMask(scratch->m_LayerMask, allocator);
    DestroyValueArrayMask(scratch->m_UntouchedMask, allocator);
    Free(scratch->m_ConsumedTriggers, allocator);
    Free(scratch->m_ClipFloatRuns, allocator);
    Free(scratch->m_LayerPlans, allocator);
    Free(scratch->m_MachineBaseLayers, allocator);
    Free(scratch->m_HeldMachines, allocator);
    Free(scratch->m_LayerRecords, allocator);
    allocator.Deallocate(scratch);
}

// Makes one default layer constant and leaves the choice of alignment to the caller. It returns
// null when there is no room, and the caller has to give the record back to the same allocator.
LayerConstant* NewLayerConstant(memory::Allocator& allocator, size_t alignment)
{
    bool failed = false;
    return animatorrecords::New<LayerConstant>(allocator, alignment, failed);
}

// One request per layer, each at its defaults, so that a state hash of 0 leaves the layer in its
// present state. The array is a single block; it can be handed to a frame input, which then frees
// it.
GotoStateRequest* CreateGotoStateRequests(uint32_t layerCount, memory::Allocator& allocator)
{
    bool failed = false;
    GotoStateRequest* requests = animatorrecords::NewArray<GotoStateRequest>(allocator, layerCount, 4, failed);
    for (uint32_t i = 0; requests != nullptr && i < layerCount; ++i)
        new (requests + i) GotoStateRequest();
    return requests;
}

// The last name in each call is the field as this code uses it. These are plain strings the
// compiler can't check, so renaming the class or the field means changing them by hand.
void RegisterAvatarConstantRenames()
{
    RegisterRenamedField("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterRenamedField("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}

void RegisterControllerConstantRenames()
{
    RegisterRenamedField("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterRenamedField("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
}
} // namespace animation
} // namespace corvane
