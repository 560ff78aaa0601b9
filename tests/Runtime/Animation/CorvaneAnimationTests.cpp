// The animator module's animation interface: the skinning job's matrices, its registration,
// and the animator's skeleton reached through it (the mapping of bone name hashes and the node
// matrices before and after the evaluation wrote the global pose).
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/CorvaneAnimation.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "tests/Runtime/Animation/AnimationBindingTestSupport.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace corvaneanimationtest
{
using namespace corvane;

// Checks skinning and skeleton access by sending points through the resulting matrices and
// comparing where they land. The first test fills a skinning job by hand and runs the function the
// interface returns; the second takes the registered interface away and puts it back. The fixture
// then binds a hand-made avatar of three nodes to an animator, whose bone mapping and bone
// matrices are read through the interface. The memory record's ready flag decides whether those
// matrices come from the default pose or from the written one.
Vector3f Point(const Matrix4x4f& m, const Vector3f& p)
{
    const Vector4f v = MultiplyPoint4(m, p);
    return Vector3f(v.x, v.y, v.z);
}

void ExpectPoint(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(CorvaneAnimation, TheSkinningJobMultipliesBaseNodeAndBindPoseForEveryBone)
{
    memory::ChainedAllocator records{4096};
    skeleton::SkeletonPose* pose = skeleton::CreateSkeletonPose(3, records);
    // Node 2: at (1, 2, 3), a quarter turn about z stored at twice unit length, scale 2.
    const float half = std::sqrt(0.5f);
    // The quaternion is (0, 0, 1.414, 1.414) with length 2. The expected points hold only if that
    // length does not add to the scale of 2.
    pose->m_X.Get()[2] = xform{{1, 2, 3, 0}, {0, 0, 2 * half, 2 * half}, {2, 2, 2, 1}};
    pose->m_X.Get()[0].t = float4{0, 0, 5, 0};
    // The bones name their nodes out of order and skip node 1, so a job that used the bone number
    // as the node number would fail.
    const uint16_t nodes[] = {2, 0};
    Matrix4x4f bindPoses[2], output[2];
    Matrix4x4SetTranslate(bindPoses[0], Vector3f(0, 1, 0));
    Matrix4x4SetTranslate(bindPoses[1], Vector3f(1, 0, 0));
    // Fields not set below start at zero. The job holds plain pointers to the pose and to these
    // local arrays, which must live until it has run.
    AnimatorSkinJob job = {};
    job.skeletonPose = pose;
    job.skeletonIndices = nodes;
    Matrix4x4SetTranslate(job.baseMatrix, Vector3f(10, 0, 0));
    job.boneCount = 2;
    job.bindPoses = bindPoses;
    job.skinMatrices = output;

    CorvaneAnimation animation;
    ASSERT_EQ(animation.GetSkinningJob(), &SkinMatricesJob);
    animation.GetSkinningJob()(&job);
    // Bone 0: bind (0, 1, 0), scaled (0, 2, 0), turned (-2, 0, 0), placed (-1, 2, 3), base (9, 2, 3).
    ExpectPoint(Point(output[0], Vector3f(0, 0, 0)), Vector3f(9, 2, 3));
    // One unit along z is scaled to 2, is untouched by the turn about z, and lands at 3 + 2 = 5.
    ExpectPoint(Point(output[0], Vector3f(0, 0, 1)), Vector3f(9, 2, 5));
    // Bone 1: bind (1, 0, 0), node 0 at (0, 0, 5), base (11, 0, 5).
    ExpectPoint(Point(output[1], Vector3f(0, 0, 0)), Vector3f(11, 0, 5));
}

// The animator module's start-up has registered it.
TEST(CorvaneAnimation, StartUpRegistersTheInterfaceAndShutdownTakesItAway)
{
    EXPECT_NE(dynamic_cast<CorvaneAnimation*>(GetCorvaneAnimation()), nullptr);
    // The registration is shared by the whole test program, so it is put back below for the tests
    // that run afterwards.
    UnregisterCorvaneAnimation();
    EXPECT_EQ(GetCorvaneAnimation(), nullptr);
    RegisterCorvaneAnimation();
    EXPECT_NE(dynamic_cast<CorvaneAnimation*>(GetCorvaneAnimation()), nullptr);
}

// Gives each test an animator named "animated" without a transform hierarchy, bound to an avatar,
// memory and result that the test can alter directly.
class AnimatorSkeletonTest : public bindingtest::BindingScene
{
protected:
    void SetUp() override
    {
        bindingtest::BindingScene::SetUp();
        m_Rig = Add("animated", nullptr, "Animator");
        m_Animator = m_Rig->GetGameObject()->QueryComponent<Animator>();
        // Nodes 99 (the root), 22 and 11, the default pose one unit up per level.
        m_Skeleton = constanttest::MakeSkeleton(m_Records, {-1, 0, 1}, {99, 22, 11}, 0);
        m_Defaults = skeleton::CreateSkeletonPose(3, m_Records);
        // Node 0 keeps its place, so in the chain 0, 1, 2 the heights add up to 0, 1 and 2.
        for (uint32_t i = 1; i < 3; ++i)
            m_Defaults->m_X.Get()[i].t = float4{0, 1, 0, 0};
        m_Avatar = animation::CreateAvatarConstant(m_Records);
        // Skeleton and default pose are put into the avatar before the result is created, since
        // the result is built from that avatar.
        m_Avatar->m_AvatarSkeleton.Set(m_Skeleton);
        m_Avatar->m_DefaultPose.Set(m_Defaults);
        m_Memory = animation::CreateAvatarMemory(m_Records);
        m_Result = animation::CreateAvatarResult(*m_Avatar, false, m_Records);
        m_Animator->SetHasTransformHierarchy(false);
        m_Animator->SetBoundRecords(m_Avatar, m_Memory, m_Result);
    }
    void TearDown() override
    {
        // The animator holds pointers to the records, so it goes first; the allocator is a member
        // and outlives this call.
        DestroyObjectHighLevel(m_Rig->GetGameObject());
        bindingtest::BindingScene::TearDown();
    }

    // Holds the skeleton, poses and avatar records below, which is why the teardown does not free
    // them one by one.
    memory::ChainedAllocator m_Records{8192};
    Transform* m_Rig = nullptr;
    Animator* m_Animator = nullptr;
    skeleton::Skeleton* m_Skeleton = nullptr;
    skeleton::SkeletonPose* m_Defaults = nullptr;
    animation::AvatarConstant* m_Avatar = nullptr;
    animation::AvatarMemory* m_Memory = nullptr;
    animation::AvatarResult* m_Result = nullptr;
    CorvaneAnimation m_Animation;
};

TEST_F(AnimatorSkeletonTest, BonesMapToSkeletonNodesOnlyWithoutATransformHierarchy)
{
    LogRecorder log;
    const uint32_t hashes[] = {11, 99};
    // Filled with 7, which is no node of a skeleton of three, so an entry that was not written can
    // be told from a mapped one.
    uint16_t nodes[2] = {7, 7};
    EXPECT_TRUE(m_Animation.MapBonesToSkeleton(*m_Animator, hashes, 2, nodes));
    EXPECT_EQ(nodes[0], 2);
    EXPECT_EQ(nodes[1], 0);
    // No bones to map counts as success.
    EXPECT_TRUE(m_Animation.MapBonesToSkeleton(*m_Animator, hashes, 0, nodes));

    // Hash 22 is node 1, 5 is in no node, and 11 would be node 2 if the mapping went on after the
    // miss.
    const uint32_t missing[] = {22, 5, 11};
    uint16_t mapped[3] = {7, 7, 7};
    EXPECT_FALSE(m_Animation.MapBonesToSkeleton(*m_Animator, missing, 3, mapped));
    EXPECT_EQ(log.CountContaining("The input bones do not match the skeleton of the Avatar(animated)."), 1)
        << log.Texts();
    EXPECT_EQ(mapped[2], 7) << "the bones after the first missing one are left alone";

    m_Animator->SetHasTransformHierarchy(true);
    // The failure above has already logged, so the check is that the count does not rise.
    const int before = log.Count();
    EXPECT_FALSE(m_Animation.MapBonesToSkeleton(*m_Animator, hashes, 2, nodes));
    EXPECT_EQ(log.Count(), before) << "an animator with a transform hierarchy answers without a message";
}

TEST_F(AnimatorSkeletonTest, BoneMatricesComeFromTheDefaultPoseAtTheAnimatorUntilThePoseIsWritten)
{
    m_Rig->SetWorldPosition(Vector3f(5, 0, 0));
    const uint16_t nodes[] = {2, 1};
    Matrix4x4f matrices[2];
    // There is no pose to hand out until the ready flag is set, yet the matrices below are
    // available from the default pose.
    EXPECT_EQ(m_Animation.GetSkeletonPose(*m_Animator), nullptr);
    ASSERT_TRUE(m_Animation.GetBoneMatrices(*m_Animator, nodes, 2, matrices));
    // The default pose is relative to the animator: node 2 stands two units up from (5, 0, 0).
    ExpectPoint(Point(matrices[0], Vector3f(0, 0, 0)), Vector3f(5, 2, 0));
    ExpectPoint(Point(matrices[1], Vector3f(0, 0, 0)), Vector3f(5, 1, 0));

    // Stands in for the evaluation by writing the result pose and raising the flag; the flag is
    // what makes the interface switch over.
    m_Result->m_SkeletonPose->m_X.Get()[2].t = float4{0, 0, 9, 0};
    m_Memory->m_SkeletonPoseOutputReady = true;
    EXPECT_EQ(m_Animation.GetSkeletonPose(*m_Animator), m_Result->m_SkeletonPose);
    ASSERT_TRUE(m_Animation.GetBoneMatrices(*m_Animator, nodes, 1, matrices));
    // The rig is still at x = 5 but the point has x = 0, so a written pose is used as it is,
    // without the animator's position on top.
    ExpectPoint(Point(matrices[0], Vector3f(0, 0, 0)), Vector3f(0, 0, 9));

    // The nodes are 0 to 2, so 3 is the first index out of range and the request is refused.
    const uint16_t outside[] = {3};
    EXPECT_FALSE(m_Animation.GetBoneMatrices(*m_Animator, outside, 1, matrices));
    m_Animator->ReleaseSkeleton();
    EXPECT_FALSE(m_Animation.GetBoneMatrices(*m_Animator, nodes, 2, matrices)) << "no avatar bound";
}
} // namespace corvaneanimationtest
