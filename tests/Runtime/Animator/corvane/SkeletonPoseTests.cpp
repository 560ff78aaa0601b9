// Skeleton poses: identity poses, copies, local to global and back over the whole skeleton and
// along chains, node lookups and index maps, and the transform weight and blend helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "Runtime/Animator/corvane/Skeleton.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"

namespace skeletonposetest
{
using namespace corvane::skeleton;
using corvane::float4;
using corvane::xform;

const float kTolerance = 1e-5f;

void ExpectNearX(const xform& actual, const xform& expected, const std::string& what)
{
    const float* a = &actual.t.x;
    const float* e = &expected.t.x;
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(a[i], e[i], kTolerance) << what << " lane " << i;
}

xform Transform(float4 t, float4 q, float s)
{
    xform x;
    x.t = t;
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    x.q = {q.x / length, q.y / length, q.z / length, q.w / length};
    x.s = {s, s, s, 1};
    return x;
}

struct SkeletonPoseTest : ::testing::Test
{
    corvane::memory::ChainedAllocator allocator{4096};
    // 0 root, 1 under 0, 2 under 1, 3 under 0.
    Skeleton* skeleton = constanttest::MakeSkeleton(allocator, {-1, 0, 1, 0}, {10, 11, 12, 11}, 0);
    SkeletonPose* local = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);

    void Pose()
    {
        xform* l = local->m_X.Get();
        l[0] = Transform({1, 0, 0, 0}, {0, 0, 0.38268343f, 0.9238795f}, 2.0f); // 45° about z
        l[1] = Transform({0, 1, 0, 0}, {0.2f, 0, 0, 1}, 0.5f);
        l[2] = Transform({0, 0, 3, 0}, {0, 0.3f, 0, 1}, 1.0f);
        l[3] = Transform({2, 0, 0, 0}, {0, 0, 0, 1}, 1.0f);
    }
};

TEST_F(SkeletonPoseTest, IdentityLocalPoseGivesIdentityGlobalPose)
{
    ASSERT_EQ(local->m_Count, 4u);
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    for (uint32_t i = 0; i < 4; ++i)
        ExpectNearX(global->m_X.Get()[i], xform(), "node " + std::to_string(i));
}

TEST_F(SkeletonPoseTest, GlobalAndLocalChainsWalkUpToTheStopNodeOrTheRoot)
{
    Pose();
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    const xform* g = global->m_X.Get();
    const xform* l = local->m_X.Get();
    // The root's global is its local; node 1 turned by the root: (0, 2) rotated 45° plus (1, 0).
    ExpectNearX(g[0], l[0], "root");
    EXPECT_NEAR(g[1].t.x, 1.0f - std::sqrt(2.0f), kTolerance);
    EXPECT_NEAR(g[1].t.y, std::sqrt(2.0f), kTolerance);
    EXPECT_NEAR(g[2].s.x, 1.0f, kTolerance);

    // Global to local along the chain of node 2 restores the local pose.
    SkeletonPose* back = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPoseComputeLocalChain(*skeleton, *global, *back, 2, 0);
    for (uint32_t i = 0; i < 3; ++i)
        ExpectNearX(back->m_X.Get()[i], l[i], "local of node " + std::to_string(i));

    // Node = stop node recomputes only that node from its parent's current global.
    SkeletonPose* chain = CreateSkeletonPose(*skeleton, allocator);
    chain->m_X.Get()[1] = g[1];
    SkeletonPoseComputeGlobalChain(*skeleton, *local, *chain, 2, 2);
    ExpectNearX(chain->m_X.Get()[2], g[2], "node 2 from its parent");
    ExpectNearX(chain->m_X.Get()[0], xform(), "root untouched");
    // An ancestor as stop node: it and the nodes below it, from its parent's current global.
    SkeletonPose* partial = CreateSkeletonPose(*skeleton, allocator);
    partial->m_X.Get()[0] = g[0];
    SkeletonPoseComputeGlobalChain(*skeleton, *local, *partial, 2, 1);
    ExpectNearX(partial->m_X.Get()[1], g[1], "stop node 1");
    ExpectNearX(partial->m_X.Get()[2], g[2], "below the stop node");
    // A stop node that is not an ancestor (3) walks up to the root.
    SkeletonPose* full = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPoseComputeGlobalChain(*skeleton, *local, *full, 2, 3);
    for (uint32_t i = 0; i < 3; ++i)
        ExpectNearX(full->m_X.Get()[i], g[i], "chain node " + std::to_string(i));
    ExpectNearX(full->m_X.Get()[3], xform(), "node off the chain");

    // The rotation chains change only rotations.
    SkeletonPose* rotations = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPoseComputeGlobalRotationChain(*skeleton, *local, *rotations, 2, 0);
    for (uint32_t i = 0; i < 3; ++i)
    {
        xform expected;
        expected.q = g[i].q;
        ExpectNearX(rotations->m_X.Get()[i], expected, "rotation of node " + std::to_string(i));
    }
    SkeletonPose* localRotations = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPoseComputeLocalRotationChain(*skeleton, *global, *localRotations, 2, 1);
    EXPECT_NEAR(corvane::math::dot(localRotations->m_X.Get()[2].q, l[2].q), 1.0f, kTolerance);
    EXPECT_NEAR(corvane::math::dot(localRotations->m_X.Get()[1].q, l[1].q), 1.0f, kTolerance);
    ExpectNearX(localRotations->m_X.Get()[0], xform(), "past the stop node");
}

TEST_F(SkeletonPoseTest, LookupsMapsAndCopies)
{
    EXPECT_EQ(FindSkeletonNodeIndex(skeleton, 11), 1);
    EXPECT_EQ(FindSkeletonNodeIndex(skeleton, 99), -1);
    Skeleton* other = constanttest::MakeSkeleton(allocator, {-1, 0}, {12, 10}, 0);
    std::vector<int32_t> map(4), identity(4), reverse(2);
    SkeletonBuildIndexMap(identity.data(), *skeleton, *skeleton);
    EXPECT_EQ(identity, (std::vector<int32_t>{0, 1, 2, 1}));
    Skeleton* unique = constanttest::MakeSkeleton(allocator, {-1, 0, 0}, {5, 6, 7}, 0);
    std::vector<int32_t> uniqueMap(3);
    SkeletonBuildIndexMap(uniqueMap.data(), *unique, *unique);
    EXPECT_EQ(uniqueMap, (std::vector<int32_t>{0, 1, 2}));
    SkeletonBuildIndexMap(map.data(), *skeleton, *other);
    EXPECT_EQ(map, (std::vector<int32_t>{1, -1, 0, -1}));
    SkeletonBuildReverseIndexMap(reverse.data(), map.data(), *skeleton, *other);
    EXPECT_EQ(reverse, (std::vector<int32_t>{2, 0}));

    Pose();
    SkeletonPose* shorter = CreateSkeletonPose(2, allocator);
    SkeletonPoseCopy(*local, *shorter);
    ExpectNearX(shorter->m_X.Get()[1], local->m_X.Get()[1], "copied");
    SkeletonPose* longer = CreateSkeletonPose(6, allocator);
    SkeletonPoseCopy(*shorter, *longer);
    ExpectNearX(longer->m_X.Get()[2], xform(), "past the source");
    const int32_t indices[] = {5, 3};
    SkeletonPoseCopyToIndices(*shorter, *longer, 2, indices);
    ExpectNearX(longer->m_X.Get()[5], local->m_X.Get()[0], "scattered 0");
    ExpectNearX(longer->m_X.Get()[3], local->m_X.Get()[1], "scattered 1");
}

TEST_F(SkeletonPoseTest, WeightAndBlendOfTransforms)
{
    const xform a = Transform({0, 0, 0, 0}, {0, 0, 0, 1}, 1.0f);
    const xform b = Transform({2, 4, 0, 0}, {0, -0.6f, 0, -0.8f}, 3.0f);
    const xform blended = xformBlend(a, b, 0.5f);
    // b's rotation points away from a's and is negated first.
    ExpectNearX(blended, Transform({1, 2, 0, 0}, {0, 0.3f, 0, 0.9f}, 2.0f), "blend");
    const xform weighted = xformWeight(b, 0.5f);
    ExpectNearX(weighted, Transform({1, 2, 0, 0}, {0, -0.3f, 0, -0.8f}, 1.0f), "weight");
}
} // namespace skeletonposetest
