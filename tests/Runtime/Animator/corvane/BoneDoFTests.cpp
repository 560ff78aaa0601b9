// Bone degrees of freedom: rotations to limit-normalised values by axes type, limits on
// either side, values back to rotations, and the hand's names and pose in the finger bones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/Animator/corvane/BoneDoF.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"

namespace bonedoftest
{
using namespace corvane::human;
using corvane::float4;

// Writes rotations or limit-normalised values into a small pose and checks what is read back, then
// checks two-bone IK, limb stretching and shortest arcs by the rotations and positions they
// produce. This fixture holds a three-node skeleton: node 1 has axes that the tests reconfigure
// through Axes(), node 2 has none. LimbTest holds a four-node chain with a local and a global
// pose, and after a test edits the local pose by hand it recomputes the global one before solving.
// GoogleTest constructs a new fixture for each test, so state carries over between the cases of
// one test but not between tests.
struct BoneDoFTest : ::testing::Test
{
    corvane::memory::ChainedAllocator allocator{4096};
    corvane::skeleton::Skeleton* skeleton = constanttest::MakeSkeleton(allocator, {-1, 0, 1}, {1, 2, 3}, 2);
    corvane::skeleton::SkeletonPose* pose = corvane::skeleton::CreateSkeletonPose(*skeleton, allocator);

    // Returns a reference into the skeleton, so a caller's later writes take effect directly.
    // Limits go back to -1 and 1 on each call, but the pre- and post-rotations are not touched and
    // keep what an earlier case gave them.
    corvane::skeleton::Axes& Axes(uint32_t type, float4 sign = {1, 1, 1, 1})
    {
        corvane::skeleton::Axes& axes = skeleton->m_AxesArray.Get()[1];
        axes.m_Type = type;
        axes.m_Sgn = sign;
        axes.m_Limit.m_Min = {-1, -1, -1, 0};
        axes.m_Limit.m_Max = {1, 1, 1, 0};
        return axes;
    }

    // A turn by an angle about x is the unit quaternion (sin(angle / 2), 0, 0, cos(angle / 2)),
    // hence the halves.
    void RotateX(float angle) { pose->m_X.Get()[1].q = {std::sin(0.5f * angle), 0, 0, std::cos(0.5f * angle)}; }
};

TEST_F(BoneDoFTest, AnglesAreNormalisedByTheLimitOnTheirSide)
{
    // A turn purely about x must read the same for each of these types, 7 included: with limits of
    // 1, 0.5 rad gives 0.5 / 1.
    for (uint32_t type : {1u, 2u, 3u, 0u, 7u})
    {
        Axes(type);
        RotateX(0.5f);
        const float4 values = SkeletonGetDoF(*skeleton, *pose, 1);
        EXPECT_NEAR(values.x, 0.5f, 1e-5f) << type;
        EXPECT_NEAR(values.y, 0.0f, 1e-5f) << type;
        EXPECT_NEAR(values.z, 0.0f, 1e-5f) << type;
        EXPECT_EQ(values.w, 0.0f) << type;
    }
    struct Case
    {
        // The sign of the angle picks the limit: 0.5 / 4 = 0.125 uses the maximum, -0.5 / 2 =
        // -0.25 the size of the minimum. A limit of 0 on the angle's side gives 0 instead of a
        // division by zero.
        float angle, minimum, maximum, expected;
    } cases[] = {{0.5f, -1, 4, 0.125f}, {-0.5f, -2, 1, -0.25f}, {0.5f, -1, 0, 0.0f}, {-0.5f, 0, 1, 0.0f}};
    for (const Case& c : cases)
    {
        corvane::skeleton::Axes& axes = Axes(1);
        axes.m_Limit.m_Min.x = c.minimum;
        axes.m_Limit.m_Max.x = c.maximum;
        RotateX(c.angle);
        EXPECT_NEAR(SkeletonGetDoF(*skeleton, *pose, 1).x, c.expected, 1e-5f) << c.angle << " " << c.minimum;
    }
}

TEST_F(BoneDoFTest, ValuesSetAreTheValuesRead)
{
    // Three different sizes and mixed signs, so swapped axes or a lost sign would show. The
    // negative y also takes the minimum limit while x and z take the maximum.
    const float4 values{0.3f, -0.2f, 0.45f, 0};
    const float4 signs[] = {{1, 1, 1, 1}, {-1, -1, -1, 1}};
    for (uint32_t type : {1u, 2u, 0u})
        for (const float4& sign : signs)
        {
            corvane::skeleton::Axes& axes = Axes(type, sign);
            // With pre- and post-rotations other than the identity, the round trip holds only if
            // reading undoes both in the order setting applied them.
            axes.m_PreQ = corvane::math::normalize(float4{0.1f, 0.2f, 0, 1});
            axes.m_PostQ = corvane::math::normalize(float4{0, -0.3f, 0.1f, 1});
            axes.m_Limit.m_Max = {1.2f, 0.8f, 1.5f, 0};
            SkeletonSetDoF(*skeleton, *pose, values, 1);
            const float4 read = SkeletonGetDoF(*skeleton, *pose, 1);
            const std::string what = std::to_string(type) + " sign " + std::to_string(sign.x);
            EXPECT_NEAR(read.x, values.x, 1e-3f) << what;
            EXPECT_NEAR(read.y, values.y, 1e-3f) << what;
            EXPECT_NEAR(read.z, values.z, 1e-3f) << what;
        }
    // Type 3 takes Euler angles and ignores the sign both ways.
    for (const float4& sign : signs)
    {
        // Limits are back at 1 here, but the pre- and post-rotations of the previous loop are
        // still in place.
        Axes(3, sign);
        SkeletonSetDoF(*skeleton, *pose, values, 1);
        const float4 read = SkeletonGetDoF(*skeleton, *pose, 1);
        EXPECT_NEAR(read.x, values.x, 1e-4f);
        EXPECT_NEAR(read.y, values.y, 1e-4f);
        EXPECT_NEAR(read.z, values.z, 1e-4f);
    }
    // Without axes: the vector part over w, and back.
    SkeletonSetDoF(*skeleton, *pose, values, 2);
    // Setting stores (0.3, -0.2, 0.45, 1) normalised, so x becomes about 0.26 and w about 0.87;
    // their ratio gives 0.3 again.
    const float4 plain = SkeletonGetDoF(*skeleton, *pose, 2);
    EXPECT_NEAR(plain.x, values.x, 1e-5f);
    EXPECT_NEAR(plain.z, values.z, 1e-5f);
}

TEST_F(BoneDoFTest, HandNamesDefaultsAndPoseInTheFingerBones)
{
    EXPECT_STREQ(GetFingerName(4), "Little");
    EXPECT_STREQ(GetPhalangeName(1), "Intermediate");
    EXPECT_STREQ(GetFingerDoFName(1), "Spread");
    // Five fingers, 0 to 4: an index past the last gives null rather than a name.
    EXPECT_EQ(GetFingerName(5), nullptr);
    Hand hand;
    // A value other than the default goes in first, so the loop below shows that InitHand writes
    // -1, the mark of a missing bone.
    hand.m_HandBoneIndex[0] = 7;
    InitHand(hand);
    for (int32_t index : hand.m_HandBoneIndex.values)
        EXPECT_EQ(index, -1);
    HandPose handPose;
    handPose.m_Grab = 3;
    handPose.m_DoFArray[5] = 2;
    InitHandPose(handPose);
    EXPECT_EQ(handPose.m_Grab, 0.0f);
    EXPECT_EQ(handPose.m_DoFArray[5], 0.0f);

    // Thumb proximal on node 1 (axes, limits 1), thumb distal on node 2 (no axes); the rest
    // missing.
    Axes(0);
    // Bones are indexed by phalange within the finger, so 0 and 2 are the thumb's first and last;
    // index 1 stays -1.
    hand.m_HandBoneIndex[0] = 1;
    hand.m_HandBoneIndex[2] = 2;
    handPose.m_DoFArray[0] = 0.4f; // 1 Stretched: z of the proximal
    handPose.m_DoFArray[1] = -0.1f; // Spread: y of the proximal
    handPose.m_DoFArray[3] = 0.2f; // 3 Stretched: z of the distal
    handPose.m_DoFArray[7] = 0.9f; // the index finger's, whose bones are missing
    // Node 0 is the neighbour that a mishandled index of -1 could reach, so its rotation is
    // compared exactly afterwards.
    const corvane::xform before = pose->m_X.Get()[0];
    HandPoseToSkeletonPose(hand, *skeleton, handPose, *pose);
    const float4 proximal = SkeletonGetDoF(*skeleton, *pose, 1);
    EXPECT_NEAR(proximal.y, -0.1f, 1e-3f);
    EXPECT_NEAR(proximal.z, 0.4f, 1e-3f);
    EXPECT_NEAR(SkeletonGetDoF(*skeleton, *pose, 2).z, 0.2f, 1e-5f);
    EXPECT_EQ(pose->m_X.Get()[0].q.w, before.q.w);
    EXPECT_EQ(pose->m_X.Get()[0].q.x, before.q.x);

    HandPose copy;
    InitHandPose(copy);
    // The copy takes the degrees of freedom and leaves the target's own grab value at 5.
    copy.m_Grab = 5;
    HandPoseCopyDoF(handPose, copy);
    EXPECT_EQ(copy.m_DoFArray[7], 0.9f);
    EXPECT_EQ(copy.m_Grab, 5.0f);
}

TEST_F(BoneDoFTest, AligningPointsTheBoneAxisWhereTheReferencePoints)
{
    Axes(1);
    // The reference turns by 1.4 rad about z, twice the 0.7 in its quaternion, so it takes the x
    // axis to (cos 1.4, sin 1.4, 0).
    const float4 reference{0, 0, std::sin(0.7f), std::cos(0.7f)};
    const float4 opposite{0, 0, 1, 0};
    // The starts are no turn, a half turn that points x backwards, and a tilt out of the plane.
    // Just the direction of the bone axis is compared, so roll about it is left open.
    for (float4 rotation : {float4{0, 0, 0, 1}, opposite, corvane::math::normalize(float4{0.3f, 0.1f, 0, 1})})
    {
        const float4 result = SkeletonAlignBoneAxis(*skeleton, reference, rotation, 1);
        const float4 axis = corvane::math::rotate(result, float4{1, 0, 0, 0});
        EXPECT_NEAR(axis.x, std::cos(1.4f), 1e-5f);
        EXPECT_NEAR(axis.y, std::sin(1.4f), 1e-5f);
        EXPECT_NEAR(axis.z, 0.0f, 1e-5f);
    }
    // Without axes the rotation is left alone.
    float4 untouched{0, 0, 0, 1};
    // The returned rotation is dropped because the check is on the argument itself.
    SkeletonAlignBoneAxis(*skeleton, reference, untouched, 2);
    EXPECT_EQ(untouched.w, 1.0f);
}

struct LimbTest : ::testing::Test
{
    corvane::memory::ChainedAllocator allocator{4096};
    // 0 root, 1 top, 2 middle, 3 end; bones of length 1 along x, the middle bent 0.6 rad.
    corvane::skeleton::Skeleton* skeleton = constanttest::MakeSkeleton(allocator, {-1, 0, 1, 2}, {1, 2, 3, 4}, 0);
    corvane::skeleton::SkeletonPose* local = corvane::skeleton::CreateSkeletonPose(*skeleton, allocator);
    corvane::skeleton::SkeletonPose* global = corvane::skeleton::CreateSkeletonPose(*skeleton, allocator);

    // Also called in mid-test to restore the bend and bone lengths. It does not reset the top
    // bone's rotation, so a solved top stays as it was; the global pose is computed last because
    // it derives from the local values.
    void SetUp() override
    {
        local->m_X.Get()[2].t = {1, 0, 0, 0};
        local->m_X.Get()[3].t = {1, 0, 0, 0};
        local->m_X.Get()[2].q = {0, 0, std::sin(0.3f), std::cos(0.3f)};
        corvane::skeleton::SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    }

    // Recomputes the end from the local pose into a pose of its own, so the result does not depend
    // on what the solver left in the global pose.
    float4 EndPosition()
    {
        corvane::skeleton::SkeletonPose* fresh = corvane::skeleton::CreateSkeletonPose(*skeleton, allocator);
        corvane::skeleton::SkeletonPoseComputeGlobal(*skeleton, *local, *fresh);
        return fresh->m_X.Get()[3].t;
    }
};

TEST_F(LimbTest, ReachableGoalsAreMetAndFarOnesStraightenTheLimbTowardThem)
{
    // The goal is 1.5 away, within the limb's length of 2, so the middle must bend further: from
    // 0.6 to 2 acos(0.75), about 1.45 rad.
    SkeletonTwoBoneIK(*skeleton, 1, 2, 3, float4{1.2f, 0.9f, 0, 0}, *local, *global, 1.0f);
    const float4 reached = EndPosition();
    EXPECT_NEAR(reached.x, 1.2f, 1e-4f);
    EXPECT_NEAR(reached.y, 0.9f, 1e-4f);
    EXPECT_NEAR(reached.z, 0.0f, 1e-4f);

    SetUp();
    SkeletonTwoBoneIK(*skeleton, 1, 2, 3, float4{3.0f, 4.0f, 0, 0}, *local, *global, 1.0f);
    const float4 far = EndPosition();
    EXPECT_NEAR(far.x, 1.2f, 1e-3f); // length 2 toward (0.6, 0.8)
    EXPECT_NEAR(far.y, 1.6f, 1e-3f);
}

TEST_F(LimbTest, WeightsBlendTheMiddleLinearlyAndLeaveEverythingAtZero)
{
    const float4 top = local->m_X.Get()[1].q, middle = local->m_X.Get()[2].q;
    SkeletonTwoBoneIK(*skeleton, 1, 2, 3, float4{1.2f, 0.9f, 0, 0}, *local, *global, 0.0f);
    // For unit quaternions the dot product is the cosine of half the angle between them, so 1e-6
    // allows about 0.003 rad.
    EXPECT_NEAR(corvane::math::dot(local->m_X.Get()[1].q, top), 1.0f, 1e-6f);
    EXPECT_NEAR(corvane::math::dot(local->m_X.Get()[2].q, middle), 1.0f, 1e-6f);

    SetUp();
    SkeletonTwoBoneIK(*skeleton, 1, 2, 3, float4{1.2f, 0.9f, 0, 0}, *local, *global, 1.0f);
    const float4 solved = local->m_X.Get()[2].q;
    // The middle goes back to its 0.6 rad bend while the top keeps its solved rotation; the
    // comparison below concerns the middle alone.
    SetUp();
    SkeletonTwoBoneIK(*skeleton, 1, 2, 3, float4{1.2f, 0.9f, 0, 0}, *local, *global, 0.5f);
    const float4 half = corvane::math::qlerp(middle, solved, 0.5f);
    EXPECT_NEAR(corvane::math::dot(local->m_X.Get()[2].q, half), 1.0f, 1e-6f);

    // A straight limb keeps its middle joint, so the top bone's solved rotation is the same at
    // every weight: weight 0.5 takes it 1 - 0.5^4 = 0.9375 of the way.
    local->m_X.Get()[2].q = {0, 0, 0, 1};
    corvane::skeleton::SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    const float4 straightTop = local->m_X.Get()[1].q;
    SkeletonTwoBoneIK(*skeleton, 1, 2, 3, float4{0.6f, 1.2f, 0.5f, 0}, *local, *global, 1.0f);
    const float4 solvedTop = local->m_X.Get()[1].q;
    // SetUp would bend the middle again, so the top is put back by hand and the global pose
    // recomputed: both weights then start from the same straight limb.
    local->m_X.Get()[1].q = straightTop;
    corvane::skeleton::SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    SkeletonTwoBoneIK(*skeleton, 1, 2, 3, float4{0.6f, 1.2f, 0.5f, 0}, *local, *global, 0.5f);
    const float4 topWay = corvane::math::qlerp(straightTop, solvedTop, 0.9375f);
    EXPECT_NEAR(corvane::math::dot(local->m_X.Get()[1].q, topWay), 1.0f, 1e-6f);
    // Tells 0.9375 of the way from the whole way: the two tops must differ by more than about
    // 0.009 rad.
    EXPECT_LT(corvane::math::dot(local->m_X.Get()[1].q, solvedTop), 1.0f - 1e-5f);
}

TEST_F(LimbTest, ALimbStraightButForRoundingKeepsItsMiddleJoint)
{
    // A bend of a hundred-millionth of a radian: its cross product is rounding-sized, and its
    // direction says nothing about a bending plane.
    local->m_X.Get()[2].q = {0, 0, 5e-9f, 1};
    corvane::skeleton::SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    const float4 middle = local->m_X.Get()[2].q;
    // The goal is about 1.43 away while the straight limb spans 2, so the end cannot meet it; the
    // middle is what counts here.
    SkeletonTwoBoneIK(*skeleton, 1, 2, 3, float4{0.6f, 1.2f, 0.5f, 0}, *local, *global, 1.0f);
    EXPECT_NEAR(corvane::math::dot(local->m_X.Get()[2].q, middle), 1.0f, 1e-6f);
}

TEST_F(LimbTest, StretchLengthensTowardFarGoalsAndArcsStayFinite)
{
    local->m_X.Get()[2].q = {0, 0, 0, 1};
    corvane::skeleton::SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    SkeletonStretchLimb(*skeleton, 1, 2, 3, float4{2.0f, 0, 0, 0}, float4{0.1f, 0, 0, 0}, *local, *global);
    // Both bones grow by the same factor, from 1 to 1.025, for a limb of 2.05.
    EXPECT_NEAR(local->m_X.Get()[2].t.x, 1.025f, 1e-5f);
    EXPECT_NEAR(local->m_X.Get()[3].t.x, 1.025f, 1e-5f);
    // A goal well inside the limb's reach changes no length: the bones stay at 1.025 and do not
    // shrink back to 1.
    SkeletonStretchLimb(*skeleton, 1, 2, 3, float4{1.0f, 0, 0, 0}, float4{0.1f, 0, 0, 0}, *local, *global);
    EXPECT_NEAR(local->m_X.Get()[3].t.x, 1.025f, 1e-5f);

    // Opposite directions turn half way round; the result is finite and turns u onto v.
    const float4 pairs[][2] = {{{1, 0, 0, 0}, {-2, 0, 0, 0}}, {{0, 0, 3, 0}, {0, 0, -1, 0}}, {{1, 2, 0, 0}, {0, 1, 0, 0}}};
    for (const auto& pair : pairs)
    {
        const float4 arc = ShortestArc(pair[0], pair[1]);
        const float4 turned = corvane::math::rotate(arc, pair[0]);
        // A rotation keeps length, so the turned vector is scaled by |v| / |u| before comparing:
        // for (1, 0, 0) onto (-2, 0, 0) it lands on -1 and is doubled.
        const float scale = std::sqrt(corvane::math::dot(pair[1], pair[1]) / corvane::math::dot(pair[0], pair[0]));
        EXPECT_NEAR(turned.x * scale, pair[1].x, 1e-5f);
        EXPECT_NEAR(turned.y * scale, pair[1].y, 1e-5f);
        EXPECT_NEAR(turned.z * scale, pair[1].z, 1e-5f);
    }
    // A zero vector has no direction to turn from, so the arc is the identity.
    const float4 none = ShortestArc(float4{0, 0, 0, 0}, float4{1, 0, 0, 0});
    EXPECT_EQ(none.w, 1.0f);
}
} // namespace bonedoftest
