// Skeleton poses: identity poses, copies, local to global and back over the whole skeleton and
// along chains, node lookups and index maps, the transform weight and blend helpers, and the
// quaternion and transform operations giving the bits of their written-out one-lane formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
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

// Checks skeleton poses and the transform arithmetic under them. The fixture has a four-node
// skeleton and two poses that start as identity; Pose fills the local one, from which tests
// compute globals, then go back to locals or redo parts of a chain in fresh poses and compare with
// the whole-skeleton result. The last test needs no skeleton: it runs the math operations beside
// scalar Reference functions and demands equal bits, while the pose comparisons accept a
// difference of kTolerance.
const float kTolerance = 1e-5f;

// Walks twelve floats from t.x on, so it relies on t, q and s lying in that order without gaps:
// lanes 0-3 are the translation, 4-7 the rotation, 8-11 the scale. A rotation with all signs
// flipped fails, although it turns the same way.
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
    // Has to stay above the skeleton and the poses: members are initialised in the order of
    // declaration, and those are made from it.
    corvane::memory::ChainedAllocator allocator{4096};
    // 0 root, 1 under 0, 2 under 1, 3 under 0.
    Skeleton* skeleton = constanttest::MakeSkeleton(allocator, {-1, 0, 1, 0}, {10, 11, 12, 11}, 0);
    SkeletonPose* local = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);

    // Not run by the fixture itself; a test that skips it works on identity poses. The scales 2
    // and 0.5 multiply to 1 at node 2, while node 1 and node 3 inherit the root's 2.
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
    // Going from node 2 up to stop node 0 writes all three nodes of the chain, the stop node
    // included.
    SkeletonPoseComputeLocalChain(*skeleton, *global, *back, 2, 0);
    for (uint32_t i = 0; i < 3; ++i)
        ExpectNearX(back->m_X.Get()[i], l[i], "local of node " + std::to_string(i));

    // Node = stop node recomputes only that node from its parent's current global.
    SkeletonPose* chain = CreateSkeletonPose(*skeleton, allocator);
    // The pose being written is also read: node 2 is built on the global of node 1 found there.
    // Left at identity, node 1 would make node 2 come out as its own local transform.
    chain->m_X.Get()[1] = g[1];
    SkeletonPoseComputeGlobalChain(*skeleton, *local, *chain, 2, 2);
    ExpectNearX(chain->m_X.Get()[2], g[2], "node 2 from its parent");
    ExpectNearX(chain->m_X.Get()[0], xform(), "root untouched");
    // An ancestor as stop node: it and the nodes below it, from its parent's current global.
    SkeletonPose* partial = CreateSkeletonPose(*skeleton, allocator);
    // Seeds the parent of stop node 1, for the same reason; nodes 1 and 2 are then computed from
    // it in turn.
    partial->m_X.Get()[0] = g[0];
    SkeletonPoseComputeGlobalChain(*skeleton, *local, *partial, 2, 1);
    ExpectNearX(partial->m_X.Get()[1], g[1], "stop node 1");
    ExpectNearX(partial->m_X.Get()[2], g[2], "below the stop node");
    // A stop node that is not an ancestor (3) walks up to the root.
    SkeletonPose* full = CreateSkeletonPose(*skeleton, allocator);
    // The walk goes 2, 1, 0 and never meets node 3. Nothing is seeded in this pose, because the
    // root has no parent to read.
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
        // Translation and scale stay at their defaults in the expected value, so a rotation chain
        // that also wrote them would fail.
        expected.q = g[i].q;
        ExpectNearX(rotations->m_X.Get()[i], expected, "rotation of node " + std::to_string(i));
    }
    SkeletonPose* localRotations = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPoseComputeLocalRotationChain(*skeleton, *global, *localRotations, 2, 1);
    // For unit quaternions a dot of 1 means the same rotation with the same sign; the opposite
    // sign would give -1.
    EXPECT_NEAR(corvane::math::dot(localRotations->m_X.Get()[2].q, l[2].q), 1.0f, kTolerance);
    EXPECT_NEAR(corvane::math::dot(localRotations->m_X.Get()[1].q, l[1].q), 1.0f, kTolerance);
    ExpectNearX(localRotations->m_X.Get()[0], xform(), "past the stop node");
}

TEST_F(SkeletonPoseTest, LookupsMapsAndCopies)
{
    // Nodes 1 and 3 both carry the ID 11, and the lower index is returned.
    EXPECT_EQ(FindSkeletonNodeIndex(skeleton, 11), 1);
    EXPECT_EQ(FindSkeletonNodeIndex(skeleton, 99), -1);
    Skeleton* other = constanttest::MakeSkeleton(allocator, {-1, 0}, {12, 10}, 0);
    std::vector<int32_t> map(4), identity(4), reverse(2);
    SkeletonBuildIndexMap(identity.data(), *skeleton, *skeleton);
    // Even a skeleton mapped onto itself need not give 0, 1, 2, 3: node 3 looks up its ID 11 and
    // finds node 1 first. The skeleton with distinct IDs below gives the plain sequence.
    EXPECT_EQ(identity, (std::vector<int32_t>{0, 1, 2, 1}));
    Skeleton* unique = constanttest::MakeSkeleton(allocator, {-1, 0, 0}, {5, 6, 7}, 0);
    std::vector<int32_t> uniqueMap(3);
    SkeletonBuildIndexMap(uniqueMap.data(), *unique, *unique);
    EXPECT_EQ(uniqueMap, (std::vector<int32_t>{0, 1, 2}));
    SkeletonBuildIndexMap(map.data(), *skeleton, *other);
    // One entry for each node of the first skeleton: ID 10 is node 1 of the other, 12 is its node
    // 0, and 11 is not there, which gives -1 twice.
    EXPECT_EQ(map, (std::vector<int32_t>{1, -1, 0, -1}));
    // The result is sized by the other skeleton. Its node 0 gets 2 because map[2] is 0, and its
    // node 1 gets 0 because map[0] is 1.
    SkeletonBuildReverseIndexMap(reverse.data(), map.data(), *skeleton, *other);
    EXPECT_EQ(reverse, (std::vector<int32_t>{2, 0}));

    Pose();
    SkeletonPose* shorter = CreateSkeletonPose(2, allocator);
    // Four nodes go into a pose of two, so the copy has to stop at the shorter count; the copy
    // into six below stops at the source's two.
    SkeletonPoseCopy(*local, *shorter);
    ExpectNearX(shorter->m_X.Get()[1], local->m_X.Get()[1], "copied");
    SkeletonPose* longer = CreateSkeletonPose(6, allocator);
    SkeletonPoseCopy(*shorter, *longer);
    ExpectNearX(longer->m_X.Get()[2], xform(), "past the source");
    // Targets, not sources: node 0 of the short pose goes to node 5 of the long one and node 1 to
    // node 3.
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
    // Weighting scales x, y and z of the rotation and keeps w before bringing it to unit length,
    // so -0.6 becomes -0.3 beside an unchanged -0.8. No sign is flipped here, unlike in the blend,
    // and the scale comes out as 1 although b's is 3.
    const xform weighted = xformWeight(b, 0.5f);
    ExpectNearX(weighted, Transform({1, 2, 0, 0}, {0, -0.3f, 0, -0.8f}, 1.0f), "weight");
}
// The one-lane formulas, each lane added left to right: the operations work on four lanes at
// once and must round exactly as these do, signed zeros and infinities included (a NaN only
// has to stay a NaN: which operand's it carries, and so its sign bit, may differ).
float4 ReferenceQmul(const float4& a, const float4& b)
{
    // The order of the terms is part of the reference: swapping two of them gives the same algebra
    // but can round differently.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Takes the reciprocal root from the library itself, so what is compared is the order of the sum
// and the products around it.
float4 ReferenceNormalize(const float4& q)
{
    const float r = corvane::math::rsqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x * r, q.y * r, q.z * r, q.w * r};
}

// Computes q * v * conjugate(q) with v's w replaced by 0, and sets the w of the result to 0. q is
// not normalised, so one that is not of unit length also scales the vector.
float4 ReferenceRotate(const float4& q, const float4& v)
{
    const float4 r = ReferenceQmul(ReferenceQmul(q, float4{v.x, v.y, v.z, 0.0f}), float4{-q.x, -q.y, -q.z, q.w});
    return {r.x, r.y, r.z, 0.0f};
}

// Parent p over child l: the child's translation is scaled by the parent, then turned, then moved.
// Only the rotation is normalised afterwards.
xform ReferenceMul(const xform& p, const xform& l)
{
    const float4 scaled{p.s.x * l.t.x, p.s.y * l.t.y, p.s.z * l.t.z, p.s.w * l.t.w};
    const float4 turned = ReferenceRotate(p.q, scaled);
    xform r;
    r.t = {p.t.x + turned.x, p.t.y + turned.y, p.t.z + turned.z, p.t.w + turned.w};
    r.q = ReferenceNormalize(ReferenceQmul(p.q, l.q));
    r.s = {p.s.x * l.s.x, p.s.y * l.s.y, p.s.z * l.s.z, p.s.w * l.s.w};
    return r;
}

void ExpectSameBits(const float* actual, const float* expected, int count, const std::string& what)
{
    for (int i = 0; i < count; ++i)
    {
        // Expected NaNs do occur: with the infinite value as a and {0, 1, 0, 0} as b, the product
        // holds infinity * 0. They are sorted out before the bits are compared.
        if (std::isnan(expected[i]))
        {
            EXPECT_TRUE(std::isnan(actual[i])) << what << " lane " << i << ": " << actual[i];
            continue;
        }
        uint32_t a, e;
        // Comparing the bits as integers keeps 0.0 and -0.0 apart, which == on floats would not.
        std::memcpy(&a, actual + i, 4);
        std::memcpy(&e, expected + i, 4);
        EXPECT_EQ(a, e) << what << " lane " << i << ": " << actual[i] << " against " << expected[i];
    }
}

TEST(RuntimeMathTest, QuaternionAndTransformOperationsGiveTheOneLaneBits)
{
    namespace math = corvane::math;
    const float inf = std::numeric_limits<float>::infinity();
    // Values whose sums round differently in another order, signed zeros and an infinity.
    const std::vector<float4> values = {
        {0.1f, -0.7f, 0.3f, 0.6f}, {1e8f, 1.0f, -1e8f, 3e-8f}, {-0.0f, 0.0f, -0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, 1.0f, 0.0f},  {1.0f / 3, 2.0f / 7, -5.0f / 11, 0.123457f},      {inf, 0.5f, -2.0f, 1.0f},
        {-3.5f, 1e-20f, 7.25f, -0.0f}};
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = 0; j < values.size(); ++j)
        {
            const float4& a = values[i];
            const float4& b = values[j];
            const std::string pair = std::to_string(i) + "," + std::to_string(j);
            const float4 product = math::qmul(a, b);
            const float4 expectedProduct = ReferenceQmul(a, b);
            ExpectSameBits(&product.x, &expectedProduct.x, 4, "qmul " + pair);
            const float4 turned = math::rotate(a, b);
            const float4 expectedTurned = ReferenceRotate(a, b);
            ExpectSameBits(&turned.x, &expectedTurned.x, 4, "rotate " + pair);
            xform p, l;
            p.t = a;
            // Takes the next entry, wrapping at the end, so the parent's rotation is not built
            // from the same numbers as its translation. The reference normalises it, so both sides
            // start from identical input.
            p.q = ReferenceNormalize(values[(i + 1) % values.size()]);
            p.s = {2.0f, 0.5f, 3.0f, 1.0f};
            l.t = b;
            // Left unnormalised, so the composed rotation really depends on being normalised at
            // the end.
            l.q = values[j];
            l.s = {0.25f, 4.0f, -1.0f, 1.0f};
            const xform composed = math::mul(p, l);
            const xform expectedComposed = ReferenceMul(p, l);
            ExpectSameBits(&composed.t.x, &expectedComposed.t.x, 12, "mul " + pair);
            const float4 difference = math::sub3(a, b);
            const float4 expectedDifference{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
            ExpectSameBits(&difference.x, &expectedDifference.x, 4, "sub3 " + pair);
            const float4 reciprocal = math::rcp(a);
            const float4 expectedReciprocal{math::rcp(a.x), math::rcp(a.y), math::rcp(a.z), math::rcp(a.w)};
            ExpectSameBits(&reciprocal.x, &expectedReciprocal.x, 4, "rcp " + pair);
        }
}
} // namespace skeletonposetest
