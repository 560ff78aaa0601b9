// The animator demo's avatar and controller as the data builder makes them: both pass the
// load checks after a round trip through their stored forms, the avatar's skeleton follows the
// hierarchy's paths, and the controller's two states loop its two clips and Idle goes to Move on the trigger "Go".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tools/databuilder/AnimatorDemoAssets.h"
#include "tools/databuilder/DemoData.h"
#include "tools/databuilder/SceneBuilder.h"

namespace
{
template <class T>
T* ReadBack(T& asset, databuilder::MadeObjects& made)
{
    const ByteBuffer bytes = WriteStream(asset);
    T* read = static_cast<T*>(databuilder::MakeObject(T::kClassID, made));
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(*read, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
    EXPECT_FALSE(outOfBounds);
    return read;
}
} // namespace

TEST(AnimatorDemoAssets, TheAvatarAndControllerReadBackWholeWithTheirSkeletonStatesAndParameter)
{
    databuilder::StartDataBuilderEngine();
    databuilder::MadeObjects made;
    std::string error;
    databuilder::AnimatorDemoAssets assets =
        databuilder::MakeAnimatorDemoAssets(made, {"Body", "Body/Head", "Wheel"}, 40, 42, error);
    ASSERT_NE(assets.avatar, nullptr) << error;

    Avatar* avatar = ReadBack(*assets.avatar, made);
    ASSERT_NE(avatar->GetAsset(), nullptr);
    EXPECT_FALSE(avatar->IsHuman());
    const corvane::skeleton::Skeleton& nodes = *avatar->GetAsset()->m_AvatarSkeleton.Get();
    ASSERT_EQ(nodes.m_Count, 4u);
    std::vector<int32_t> parents;
    for (uint32_t i = 0; i < nodes.m_Count; ++i)
        parents.push_back(nodes.m_Node.Get()[i].m_ParentId);
    EXPECT_EQ(parents, (std::vector<int32_t>{-1, 0, 1, 0}));
    EXPECT_EQ(nodes.m_ID.Get()[2], corvane::Crc32OfName("Body/Head"));
    EXPECT_EQ(avatar->GetTOS().at(corvane::Crc32OfName("Wheel")), "Wheel");

    AnimatorController* controller = ReadBack(*assets.controller, made);
    const corvane::animation::ControllerConstant* constant = controller->GetAsset();
    ASSERT_NE(constant, nullptr);
    ASSERT_EQ(constant->m_StateMachineCount, 1u);
    const corvane::animation::StateMachineConstant& machine = *constant->m_StateMachineArray.Get()[0].Get();
    ASSERT_EQ(machine.m_StateConstantCount, 2u);
    for (uint32_t s = 0; s < 2; ++s)
    {
        const corvane::animation::StateConstant& state = *machine.m_StateConstantArray.Get()[s].Get();
        EXPECT_EQ(controller->StringFromID(state.m_NameID), s == 0 ? "Idle" : "Move");
        EXPECT_TRUE(state.m_Loop);
        // Idle goes to Move on the trigger "Go"; Move stays.
        ASSERT_EQ(state.m_TransitionConstantCount, s == 0 ? 1u : 0u);
        if (s == 0)
        {
            const corvane::animation::TransitionConstant& transition = *state.m_TransitionConstantArray.Get()[0].Get();
            EXPECT_EQ(transition.m_DestinationState, 1u);
            const corvane::animation::ConditionConstant& condition =
                *transition.m_ConditionConstantArray.Get()[0].Get();
            EXPECT_EQ(condition.m_ConditionMode, 1u);
            EXPECT_EQ(controller->StringFromID(condition.m_EventID), "Go");
        }
        EXPECT_EQ(state.m_LeafInfoArray.Get()->m_IndexOffset, s);
        const corvane::animation::BlendTreeConstant& tree = *state.m_BlendTreeConstantArray.Get()[0].Get();
        EXPECT_EQ(tree.m_NodeArray.Get()[0].Get()->m_ClipIndex, s);
    }
    ASSERT_EQ(controller->GetAnimationClips().size(), 2u);
    EXPECT_EQ(controller->GetAnimationClips()[1].GetInstanceID(), 42);

    // A path whose parent comes after it is refused with the reason.
    databuilder::AnimatorDemoAssets refused =
        databuilder::MakeAnimatorDemoAssets(made, {"Body/Head", "Body"}, 40, 42, error);
    EXPECT_EQ(refused.avatar, nullptr);
    EXPECT_NE(error.find("Body/Head"), std::string::npos) << error;
}
