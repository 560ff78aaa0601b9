// An animator's runtime records: what each avatar and controller gets, their starting values,
// the clip set table and clip memory sets, and that everything made goes back to the runtime
// allocator. The constants are built by hand in a chained allocator, as assets hold them.
#include <gtest/gtest.h>

#include "Runtime/Animator/corvane/AnimatorRecords.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/ClipMuscle.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "support/RuntimeTestClips.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"
#include "tests/Runtime/Animator/corvane/RuntimeTestAllocator.h"

namespace animatorrecordstest
{
using namespace corvane;
using namespace corvane::animation;
using constanttest::Make;
using constanttest::SetPointers;

// Two allocators split ownership. Constants and bound values come from m_Constants and are not
// destroyed by the tests, while the avatars and the records under test come from m_Runtime and
// must be destroyed by the test that made them.
class AnimatorRecordsTest : public testing::Test
{
protected:
    ~AnimatorRecordsTest() override
    {
        // The check sits in the destructor because its body runs after the test body and before
        // the members go, so m_Runtime can still be asked. A failed ASSERT returns from the test
        // ahead of its Destroy calls, so a count here may only follow from an earlier failure.
        EXPECT_EQ(m_Runtime.Outstanding(), 0u) << "every record goes back to the runtime allocator";
        EXPECT_EQ(m_Runtime.ForeignFrees(), 0);
    }

    // A controller of the given layers over one state machine of two states without blend
    // trees, and values of the given types (each its own index within its kind).
    ControllerConstant* Controller(uint32_t layers, std::vector<uint32_t> valueTypes)
    {
        ControllerConstant* controller = CreateControllerConstant(layers, m_Constants);
        // Layer 0 gets 0.25 and layer 1 gets 0.5. No layer starts at 0 or at its neighbour's
        // weight, so a memory that zeroes the weights or mixes up the layers is noticed.
        for (uint32_t l = 0; l < layers; ++l)
            controller->m_LayerArray.Get()[l]->m_DefaultWeight = 0.25f * (float)(l + 1);
        StateMachineConstant* machine = Make<StateMachineConstant>(m_Constants, 8);
        SetPointers(machine->m_StateConstantArray, machine->m_StateConstantCount,
                    std::vector<StateConstant*>{CreateStateConstant(m_Constants, 8), CreateStateConstant(m_Constants, 8)},
                    m_Constants);
        // State 1 rather than 0, so a current state index that was merely zeroed does not pass for
        // the default state.
        machine->m_DefaultState = 1;
        machine->m_MotionSetCount = 1;
        SetPointers(controller->m_StateMachineArray, controller->m_StateMachineCount,
                    std::vector<StateMachineConstant*>{machine}, m_Constants);
        // The array is made as all floats and the loop then overwrites type and index, because one
        // call takes one type for all its values.
        ValueArrayConstant* values = CreateValueArrayConstant(kFloatType, (uint32_t)valueTypes.size(), m_Constants);
        // The type itself is the subscript, so a type of 16 or more must not be passed in.
        uint32_t perKind[16] = {};
        for (size_t i = 0; i < valueTypes.size(); ++i)
        {
            ValueConstant& value = values->m_ValueArray.Get()[i];
            value.m_Type = valueTypes[i];
            value.m_ID = 100 + (uint32_t)i;
            // Triggers take their index from the same counter as bools. For the types bool,
            // trigger, float the indices come out as 0, 1, 0.
            const uint32_t kind = valueTypes[i] == kTriggerType ? kBoolType : valueTypes[i];
            value.m_Index = perKind[kind]++;
        }
        controller->m_Values.Set(values);
        // Made after the loop, so that it is created from the final types and indices and not from
        // the all-float array.
        ValueArray* defaults = CreateValueArray(*values, m_Constants);
        // A controller without float values has no slot 0 to write to. The value is not 0, which
        // lets a test tell copied defaults from zeroed memory.
        if (defaults->m_FloatCount != 0)
            defaults->m_FloatValues.Get()[0] = 0.75f;
        controller->m_DefaultValues.Set(defaults);
        return controller;
    }

    // The animated values the controller bindings bound: a float and a position.
    ValueArrayConstant* BoundValues()
    {
        // Both values start as floats. The second becomes a position and restarts at index 0,
        // being the first of its kind.
        ValueArrayConstant* values = CreateValueArrayConstant(kFloatType, 2, m_Constants);
        values->m_ValueArray.Get()[1].m_Type = kPositionType;
        values->m_ValueArray.Get()[1].m_Index = 0;
        return values;
    }

    // The avatar comes from the runtime allocator, so the caller has to hand it to
    // DestroyAvatarConstant, as with GenericAvatar.
    AvatarConstant* NoAvatar()
    {
        return CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), m_Runtime);
    }

    // Three nodes, root-motion bone 1 with a root-motion skeleton of nodes 0 and 1.
    AvatarConstant* GenericAvatar()
    {
        // The ids, not the places, tie skeletons together: id 11 is node 1 in both of these, so
        // the root-motion skeleton's node 1 maps to avatar node 1.
        skeleton::Skeleton* avatarSkeleton = constanttest::MakeSkeleton(m_Constants, {-1, 0, 1}, {0, 11, 22}, 0);
        skeleton::Skeleton* rootMotion = constanttest::MakeSkeleton(m_Constants, {-1, 0}, {0, 11}, 0);
        return CreateAvatarConstant(avatarSkeleton, nullptr, nullptr, nullptr, rootMotion, 1, xform(), m_Runtime);
    }

    memory::ChainedAllocator m_Constants{1 << 15};
    runtimetest::CountingAllocator m_Runtime;
};

// With no skeleton, no human and root-motion bone -1, the creators leave pointers null instead of
// making empty poses, and the destroyers at the end have to cope with records whose members are
// null.
TEST_F(AnimatorRecordsTest, AnAnimatorWithoutAvatarGetsNoPosesMotionOrHumanRecords)
{
    AvatarConstant* avatar = NoAvatar();
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->m_RootMotionBoneIndex, -1);
    EXPECT_TRUE(avatar->m_AvatarSkeleton.IsNull());
    EXPECT_TRUE(avatar->m_HumanSkeletonIndexArray.IsNull());

    AvatarScratch* scratch = CreateAvatarScratch(*avatar, m_Runtime);
    for (skeleton::SkeletonPose* pose : scratch->m_HumanPoses)
        EXPECT_EQ(pose, nullptr);
    for (skeleton::SkeletonPose* pose : scratch->m_RootMotionPoses)
        EXPECT_EQ(pose, nullptr);
    EXPECT_EQ(scratch->m_HumanPose, nullptr);
    EXPECT_EQ(scratch->m_ControllerScratch, nullptr);

    // The skeleton pose would be null for want of a skeleton whatever the flag says. The effect of
    // the flag itself is tested with the generic avatar.
    AvatarResult* result = CreateAvatarResult(*avatar, true, m_Runtime);
    EXPECT_EQ(result->m_SkeletonPose, nullptr);
    EXPECT_EQ(result->m_MotionOutput, nullptr);
    EXPECT_EQ(result->m_HumanPose, nullptr);
    EXPECT_EQ(result->m_MassCenterHumanPose, nullptr);

    // The creator takes nothing but the allocator, so these starting values cannot depend on the
    // avatar. Several are not 0, so zero-filled memory would not do.
    AvatarMemory* memory = CreateAvatarMemory(m_Runtime);
    EXPECT_FLOAT_EQ(memory->m_PivotWeight, 0.5f);
    EXPECT_TRUE(memory->m_FirstEval);
    EXPECT_FALSE(memory->m_SkeletonPoseOutputReady);
    EXPECT_TRUE(memory->m_ControllerMemory.IsNull());
    // An identity rotation has w = 1. A zeroed quaternion would not be a rotation at all.
    EXPECT_FLOAT_EQ(memory->m_AvatarX.q.w, 1.0f);

    AvatarFrameInput* input = CreateAvatarFrameInput(m_Runtime);
    EXPECT_EQ(input->m_GotoStateRequests, nullptr);
    EXPECT_EQ(input->m_TargetIndex, -1);
    EXPECT_FLOAT_EQ(input->m_TargetTime, 1.0f);
    EXPECT_FLOAT_EQ(input->m_FeetPivotWeight, 1.0f);

    // Records go in the reverse order of their making, the avatar last. The memory needs no
    // destroyer of its own here because its controller memory is still null.
    DestroyAvatarFrameInput(input, m_Runtime);
    DestroyRuntimeRecord(memory, m_Runtime);
    DestroyAvatarResult(result, m_Runtime);
    DestroyAvatarScratch(scratch, m_Runtime);
    DestroyAvatarConstant(avatar, m_Runtime);
}

TEST_F(AnimatorRecordsTest, AGenericAvatarWithARootMotionBoneGetsMotionRecordsButNoHumanPoses)
{
    AvatarConstant* avatar = GenericAvatar();
    ASSERT_EQ(avatar->m_RootMotionSkeletonIndexCount, 2u);
    EXPECT_EQ(avatar->m_RootMotionSkeletonIndexArray.Get()[1], 1);
    // The bool matters further down: the controller scratch sizes its consumed triggers by the
    // bools, although this controller has no trigger.
    ControllerConstant* controller = Controller(2, {kFloatType, kBoolType});
    ValueArrayConstant* bound = BoundValues();
    ClipSetTable* clips = CreateClipSetTable(*controller, 1, m_Runtime);

    AvatarScratch* avatarScratch = CreateAvatarScratch(*avatar, m_Runtime);
    EXPECT_NE(avatarScratch->m_RootMotionPoses[0], nullptr);
    EXPECT_EQ(avatarScratch->m_HumanPoses[0], nullptr);
    // With a transform hierarchy the skeleton pose lives in the transforms; without, in the
    // result.
    AvatarResult* withHierarchy = CreateAvatarResult(*avatar, true, m_Runtime);
    EXPECT_EQ(withHierarchy->m_SkeletonPose, nullptr);
    AvatarResult* result = CreateAvatarResult(*avatar, false, m_Runtime);
    ASSERT_NE(result->m_SkeletonPose, nullptr);
    // The pose covers the three nodes of the avatar skeleton, not the two of the root-motion
    // skeleton.
    EXPECT_EQ(result->m_SkeletonPose->m_Count, 3u);
    ASSERT_NE(result->m_MotionOutput, nullptr);
    EXPECT_FLOAT_EQ(result->m_MotionOutput->m_DX.q.w, 1.0f);
    EXPECT_EQ(result->m_HumanPose, nullptr);
    EXPECT_EQ(result->m_MassCenterHumanPose, nullptr);

    // The memory draws on three sources: layers, state machines and default values from the
    // controller, the kinds of pose from the avatar, and the layout of the blended values from the
    // bound array.
    ControllerMemory* memory = CreateControllerMemory(*controller, *avatar, *bound, m_Runtime);
    ASSERT_EQ(memory->m_LayerCount, 2u);
    for (uint32_t l = 0; l < 2; ++l)
    {
        const BlendingState& blending = memory->m_InteruptedTransitionsBlendingStateArray.Get()[l];
        EXPECT_FALSE(blending.m_MotionBlending.IsNull()) << "layer " << l;
        EXPECT_TRUE(blending.m_HumanPoseBlending.IsNull()) << "layer " << l;
        ASSERT_FALSE(blending.m_DynamicValuesBlending.IsNull());
        // The position can only come from the bound values, since the controller's own parameters
        // are a float and a bool.
        EXPECT_EQ(blending.m_DynamicValuesBlending->m_PositionCount, 1u);
        EXPECT_FLOAT_EQ(blending.m_BlendFactor, 0.0f);
        EXPECT_FLOAT_EQ(memory->m_LayerWeights.Get()[l], 0.25f * (float)(l + 1));
    }
    ASSERT_EQ(memory->m_StateMachineCount, 1u);
    EXPECT_EQ(memory->m_StateMachineMemory.Get()[0]->m_CurrentStateIndex, 1u) << "the default state";
    EXPECT_FLOAT_EQ(memory->m_Values->m_FloatValues.Get()[0], 0.75f) << "the controller's defaults";

    // The clip set table must exist before the scratch, which takes its number of blended clips
    // from it.
    ControllerScratch* scratch = CreateControllerScratch(*controller, *avatar, *clips, *bound, m_Runtime);
    const LayerBlendScratch& blend = *scratch->m_LayerBlend;
    ASSERT_EQ(blend.m_Count, 2u) << "no blend trees: two clips, the current and the next state's";
    ASSERT_NE(blend.m_Motions, nullptr);
    for (uint32_t i = 0; i < blend.m_Count; ++i)
    {
        EXPECT_NE(blend.m_Motions[i], nullptr);
        EXPECT_NE(blend.m_Values[i], nullptr);
    }
    // Motions and human poses are decided separately: the root-motion bone brings the motions, and
    // without a human the array of poses is null as a whole rather than filled with nulls.
    EXPECT_EQ(blend.m_HumanPoses, nullptr);
    EXPECT_FALSE(scratch->m_LayerMotion.IsNull());
    EXPECT_TRUE(scratch->m_LayerHumanPose.IsNull());
    ASSERT_NE(scratch->m_ClipInfos, nullptr);
    // Two layers of two blended clips make four entries. They start at -1 because 0 would already
    // name a clip.
    for (uint32_t i = 0; i < 2 * 2; ++i)
        EXPECT_EQ(scratch->m_ClipInfos[i].m_ClipIndex, -1);
    EXPECT_EQ(scratch->m_ConsumedTriggerCount, 1u);
    ASSERT_EQ(scratch->m_StateMachineCount, 1u);
    EXPECT_EQ(scratch->m_StateMachineOutput[0]->m_MotionSetCount, 1u);
    EXPECT_EQ(scratch->m_StateMachineOutput[0]->m_CurrentState.m_MotionSetClipList[0].m_Capacity, 2u);

    // There is one request per layer in a single block, so one DestroyRuntimeRecord call gives
    // back both.
    GotoStateRequest* requests = CreateGotoStateRequests(controller->m_LayerCount, m_Runtime);
    ASSERT_NE(requests, nullptr);
    for (uint32_t l = 0; l < 2; ++l)
        EXPECT_EQ(requests[l].m_StateHash, 0);
    DestroyRuntimeRecord(requests, m_Runtime);

    DestroyControllerScratch(scratch, m_Runtime);
    DestroyControllerMemory(memory, m_Runtime);
    DestroyAvatarResult(result, m_Runtime);
    DestroyAvatarResult(withHierarchy, m_Runtime);
    DestroyAvatarScratch(avatarScratch, m_Runtime);
    DestroyClipSetTable(clips, m_Runtime);
    DestroyAvatarConstant(avatar, m_Runtime);
}

// Counts of zero have to yield null arrays, not empty allocations, and creation and destruction
// must both get through them. The state machine is still there, so only what depends on layers,
// bools and motion goes missing.
TEST_F(AnimatorRecordsTest, ControllersWithoutLayersOrBoolsGetNullArrays)
{
    AvatarConstant* avatar = NoAvatar();
    ControllerConstant* controller = Controller(0, {kFloatType, kInt32Type});
    ValueArrayConstant* bound = BoundValues();
    ClipSetTable* clips = CreateClipSetTable(*controller, 0, m_Runtime);

    ControllerMemory* memory = CreateControllerMemory(*controller, *avatar, *bound, m_Runtime);
    EXPECT_EQ(memory->m_LayerCount, 0u);
    EXPECT_TRUE(memory->m_LayerWeights.IsNull());
    EXPECT_TRUE(memory->m_InteruptedTransitionsBlendingStateArray.IsNull());
    // The result is dropped without a destroy call. Had it allocated anything, the count in the
    // fixture's destructor would fail.
    EXPECT_EQ(CreateGotoStateRequests(0, m_Runtime), nullptr);

    ControllerScratch* scratch = CreateControllerScratch(*controller, *avatar, *clips, *bound, m_Runtime);
    // The float and the integer leave no bool or trigger to consume, so the array stays null.
    EXPECT_EQ(scratch->m_ConsumedTriggers, nullptr);
    EXPECT_EQ(scratch->m_ClipInfos, nullptr) << "no layers, no clip infos";
    EXPECT_EQ(scratch->m_LayerBlend->m_Motions, nullptr) << "no motion without a human or a root-motion bone";
    EXPECT_TRUE(scratch->m_LayerMotion.IsNull());

    DestroyControllerScratch(scratch, m_Runtime);
    DestroyControllerMemory(memory, m_Runtime);
    DestroyClipSetTable(clips, m_Runtime);
    DestroyAvatarConstant(avatar, m_Runtime);
}

TEST_F(AnimatorRecordsTest, AHumanAvatarGetsHumanPosesOnlyWithAnAvatarSkeleton)
{
    human::Human* human = Make<human::Human>(m_Constants);
    // The human skeleton has ids 11 and 22 but not 0, so its nodes are shifted by one against the
    // avatar's and an identity mapping would fail.
    human->m_Skeleton.Set(constanttest::MakeSkeleton(m_Constants, {-1, 0}, {11, 22}, 0));
    skeleton::Skeleton* avatarSkeleton = constanttest::MakeSkeleton(m_Constants, {-1, 0, 1}, {0, 11, 22}, 0);
    AvatarConstant* humanoid =
        CreateAvatarConstant(avatarSkeleton, nullptr, nullptr, human, nullptr, -1, xform(), m_Runtime);
    // The index array has an entry per human node: id 11 is avatar node 1 and id 22 is node 2. The
    // reverse array has an entry per avatar node: node 0 has no human counterpart and gets -1, and
    // node 2 leads back to human node 1.
    ASSERT_EQ(humanoid->m_HumanSkeletonIndexCount, 2u);
    EXPECT_EQ(humanoid->m_HumanSkeletonIndexArray.Get()[0], 1);
    EXPECT_EQ(humanoid->m_HumanSkeletonIndexArray.Get()[1], 2);
    ASSERT_EQ(humanoid->m_HumanSkeletonReverseIndexCount, 3u);
    EXPECT_EQ(humanoid->m_HumanSkeletonReverseIndexArray.Get()[0], -1);
    EXPECT_EQ(humanoid->m_HumanSkeletonReverseIndexArray.Get()[2], 1);
    // The same human without an avatar skeleton shows that the scratch needs both before it makes
    // human poses.
    AvatarConstant* withoutSkeleton = CreateAvatarConstant(nullptr, nullptr, nullptr, human, nullptr, -1, xform(), m_Runtime);

    AvatarScratch* scratch = CreateAvatarScratch(*humanoid, m_Runtime);
    EXPECT_NE(scratch->m_HumanPoses[2], nullptr);
    EXPECT_NE(scratch->m_HumanPose, nullptr);
    AvatarScratch* bare = CreateAvatarScratch(*withoutSkeleton, m_Runtime);
    EXPECT_EQ(bare->m_HumanPoses[0], nullptr);
    EXPECT_EQ(bare->m_HumanPose, nullptr);
    AvatarResult* result = CreateAvatarResult(*humanoid, true, m_Runtime);
    EXPECT_NE(result->m_SkeletonPose, nullptr) << "a human needs the pose even with a transform hierarchy";
    EXPECT_NE(result->m_HumanPose, nullptr);
    EXPECT_NE(result->m_MassCenterHumanPose, nullptr);
    // The root-motion bone is -1 here, so the human alone is enough to get a motion output, just
    // as the bone alone was for the generic avatar.
    EXPECT_NE(result->m_MotionOutput, nullptr);

    DestroyAvatarResult(result, m_Runtime);
    DestroyAvatarScratch(bare, m_Runtime);
    DestroyAvatarScratch(scratch, m_Runtime);
    DestroyAvatarConstant(withoutSkeleton, m_Runtime);
    DestroyAvatarConstant(humanoid, m_Runtime);
}

TEST_F(AnimatorRecordsTest, ClipSetTablesCountBlendedClipsAndClipMemoriesTakeTheirCurveCounts)
{
    ControllerConstant* plain = Controller(1, {kFloatType});
    // The clip count is given by the caller, while the number of blended clips is worked out from
    // the controller's states. The slots start empty and are filled by hand below.
    ClipSetTable* table = CreateClipSetTable(*plain, 3, m_Runtime);
    EXPECT_EQ(table->m_MaxBlendedClipCount, 2u) << "states without blend trees";
    EXPECT_EQ(table->m_LayerCount, 1u);
    EXPECT_EQ(table->m_ClipCount, 3u);
    // Indices start at -1 since 0 is a valid one, and a lookup that found nothing must differ from
    // one that found the first entry.
    EXPECT_EQ(table->m_Clips[2].m_ClipIndex, -1);
    EXPECT_EQ(table->m_ParameterMap[0], -1);
    EXPECT_EQ(table->m_GravityWeightIndex, -1);
    EXPECT_EQ(table->m_ObjectReferenceStride, -1);
    // Destroying null has to be harmless, here as for the clip memory set below.
    DestroyClipSetTable(nullptr, m_Runtime);

    // A controller whose 1D tree weights two clips at once: a layer blends four.
    ControllerConstantData data;
    constanttest::BuildController(data);
    ClipSetTable* blended = CreateClipSetTable(*data.m_Controller, 0, m_Runtime);
    // Two clips of the current state and two of the next one make four. The count stays even
    // because both states of a transition get the same room.
    EXPECT_GE(blended->m_MaxBlendedClipCount, 4u);
    EXPECT_EQ(blended->m_MaxBlendedClipCount % 2, 0u);
    DestroyClipSetTable(blended, m_Runtime);

    // Clip slot 0 plays a clip of one dense curve and three constant ones, bound to two
    // values; slot 1 has a clip without a constant; slot 2 none.
    runtimeclips::ClipParts parts;
    // Two frames of one curve need exactly the two samples given.
    parts.denseFrames = 2;
    parts.denseCurves = 1;
    parts.samples = {0.0f, 1.0f};
    parts.constants = {1.0f, 2.0f, 3.0f};
    ClipMuscleConstant muscle;
    muscle.m_Clip.Set(runtimeclips::MakeClip(m_Constants, parts));
    // One dense curve and three constant ones make four. The expected constant counts below are
    // derived from this total.
    ASSERT_EQ(GetClipCurveCount(muscle), 4u);
    // The slot points at a local that the table does not own. It is declared in the test body and
    // so outlives the table's destruction at the end.
    table->m_Clips[0].m_Clip = &muscle;
    table->m_Clips[0].m_ValueCount = 2;
    ClipMuscleConstant empty;
    table->m_Clips[1].m_Clip = &empty;

    // With true, the bound value count limits the curves: 2 values less 1 dense curve leave 1
    // constant curve. A slot without a usable clip holds null instead of being left out, so slot i
    // of the set still belongs to slot i of the table.
    ClipMemorySet* bound = CreateClipMemorySet(*table, true, m_Runtime);
    ASSERT_EQ(bound->m_ClipCount, 3u);
    ASSERT_NE(bound->m_ClipMemory[0], nullptr);
    EXPECT_EQ(bound->m_ClipMemory[0]->m_ConstantCurveCount, 1u) << "two bound values: the dense curve and one constant";
    EXPECT_EQ(bound->m_ClipMemory[1], nullptr);
    EXPECT_EQ(bound->m_ClipMemory[2], nullptr);
    ASSERT_NE(bound->m_ClipOutput, nullptr);
    // With false, the value count of 2 is ignored and all four curves count, which leaves 4 - 1 =
    // 3 constant ones.
    ClipMemorySet* whole = CreateClipMemorySet(*table, false, m_Runtime);
    EXPECT_EQ(whole->m_ClipMemory[0]->m_ConstantCurveCount, 3u);
    DestroyClipMemorySet(whole, m_Runtime);
    DestroyClipMemorySet(bound, m_Runtime);
    DestroyClipMemorySet(nullptr, m_Runtime);
    DestroyClipSetTable(table, m_Runtime);
}

TEST_F(AnimatorRecordsTest, OldNamesOfTheConstantsFieldsReadIntoTheCurrentOnes)
{
    // Lookups find what has been registered, so both registrations come first.
    RegisterAvatarConstantRenames();
    RegisterControllerConstantRenames();
    const struct
    {
        const char* type;
        const char* current;
        const char* old;
    } renames[] = {{"AvatarConstant", "m_AvatarSkeleton", "m_Skeleton"},
                   {"AvatarConstant", "m_AvatarSkeletonPose", "m_SkeletonPose"},
                   {"ControllerConstant", "m_LayerCount", "m_HumanLayerCount"},
                   {"ControllerConstant", "m_LayerArray", "m_HumanLayerArray"}};
    for (const auto& rename : renames)
    {
        // The lookup goes from the current name to a set of former ones. It gives null for a field
        // without any, hence the ASSERT before the pointer is used.
        const FormerFieldNames* former = FindFormerFieldNames(rename.type, rename.current);
        ASSERT_NE(former, nullptr) << rename.current;
        EXPECT_EQ(former->count(rename.old), 1u) << rename.current;
    }
    // Made in the runtime allocator, unlike the other constants, so it has to be destroyed here.
    // The IK pass starts out true, which zeroed memory would not give.
    LayerConstant* layer = NewLayerConstant(m_Runtime, 8);
    EXPECT_TRUE(layer->m_IKPass);
    EXPECT_TRUE(layer->m_SkeletonMask.IsNull());
    EXPECT_EQ(layer->m_BodyMask.word0, 0u);
    DestroyRuntimeRecord(layer, m_Runtime);
}
} // namespace animatorrecordstest
