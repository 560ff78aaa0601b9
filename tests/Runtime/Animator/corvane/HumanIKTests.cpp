// A muscle pose on a 24-bone humanoid built in code: muscles of missing bones folded onto
// their neighbours, mass points and the body's placement, the retarget read back through the
// bones' axes, body and limb poses, the IK pass (look-at clamp, reach, rotate) and the twist
// spread; and none of it allocates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Animator/corvane/BoneDoF.h"
#include "Runtime/Animator/corvane/HumanIK.h"
#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "support/HumanoidRig.h"
#include "support/OperatorNewCounter.h"

namespace humaniktest
{
using namespace corvane::human;
using corvane::float4;
using corvane::xform;
namespace sk = corvane::skeleton;
namespace cm = corvane::math;

// Muscle values spread over [-0.9, 0.9], each its own.
HumanPose MusclePose(float phase)
{
    // InitHumanPose has to come first: the loops fill the body muscles and the left hand and
    // nothing else, so the root, the goals and the right hand keep what it set.
    HumanPose pose;
    InitHumanPose(pose);
    // A step of 1.7 radians gives neighbouring muscles unrelated values, so a swapped index shows.
    // With phase 0.3, muscle 0 is 0.9 * sin(0.3) = 0.266 and muscle 1 is 0.9 * sin(2.0) = 0.818.
    for (size_t i = 0; i < kBodyDoFCount; ++i)
        pose.m_DoFArray[i] = 0.9f * std::sin(phase + 1.7f * (float)i);
    for (size_t i = 0; i < kHandDoFCount; ++i)
        pose.m_LeftHandPose.m_DoFArray[i] = 0.5f * std::cos(phase + (float)i);
    return pose;
}

// Compares x, y and z and ignores w, since the callers pass points and muscle triples.
void ExpectNear3(const float4& a, const float4& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

void ExpectSameRotation(const float4& a, const float4& b, float tolerance, const char* what)
{
    EXPECT_NEAR(std::fabs(cm::dot(a, b)), 1.0f, tolerance) << what;
}

// Lines a bone's muscles up by axis, to be compared with what SkeletonGetDoF reads. An axis
// without a muscle gives a negative index and stays 0, so the comparison also demands that the
// bone does not turn about it.
float4 Muscles(const HumanPose& pose, uint32_t bone)
{
    float v[3] = {0, 0, 0};
    for (uint32_t axis = 0; axis < 3; ++axis)
        if (HumanBoneMuscle(bone, axis) >= 0)
            v[axis] = pose.m_DoFArray[(size_t)HumanBoneMuscle(bone, axis)];
    return {v[0], v[1], v[2], 0};
}

// Compares bytes, so a difference in the last bit counts as a change. The length is taken from a;
// b must hold at least as many nodes, which is so here because both come from one skeleton.
bool SameLocalPose(const sk::SkeletonPose& a, const sk::SkeletonPose& b)
{
    return std::memcmp(a.m_X.Get(), b.m_X.Get(), sizeof(xform) * a.m_Count) == 0;
}

TEST(HumanRetarget, MusclesOfMissingBonesFoldOntoTheirNeighbours)
{
    humanoidrig::Rig rig;
    struct Case
    {
        int32_t missing;
        // Muscle from[k] of the missing bone is added to muscle to[k], scaled by factor[k].
        int from[2];
        int to[2];
        // Neck and chest hand their values on in full, a shoulder just a part: a 0.5 in muscle 34
        // adds 0.075 to muscle 36, and a 0.5 in muscle 35 adds about 0.14 to muscle 37.
        float factor[2];
    } cases[] = {{kNeck, {6, 8}, {9, 11}, {1, 1}},
                 {kChest, {3, 5}, {0, 2}, {1, 1}},
                 {kLeftShoulder, {34, 35}, {36, 37}, {0.15f, 0.28125f}},
                 {kRightShoulder, {43, 44}, {45, 46}, {0.15f, 0.28125f}}};
    for (const Case& c : cases)
    {
        // A new rig for each case, or the removals would add up from one case to the next.
        humanoidrig::Rig fresh;
        fresh.Remove(c.missing);
        const HumanPose before = MusclePose(0.3f);
        HumanPose pose = before;
        FoldMissingBoneMuscles(*fresh.human, pose);
        for (int k = 0; k < 2; ++k)
        {
            // Folding moves the value rather than copying it. With the source at exactly 0, a
            // second fold would add nothing more.
            EXPECT_EQ(pose.m_DoFArray[(size_t)c.from[k]], 0.0f) << c.missing;
            EXPECT_FLOAT_EQ(pose.m_DoFArray[(size_t)c.to[k]],
                            before.m_DoFArray[(size_t)c.to[k]] + c.factor[k] * before.m_DoFArray[(size_t)c.from[k]])
                << c.missing;
        }
        // Muscle 20 is in none of the cases and stands for those that folding must leave alone.
        EXPECT_EQ(pose.m_DoFArray[20], before.m_DoFArray[20]);
    }
    // A whole skeleton folds nothing.
    HumanPose pose = MusclePose(0.3f);
    const HumanPose unfolded = pose;
    FoldMissingBoneMuscles(*rig.human, pose);
    EXPECT_EQ(std::memcmp(&pose, &unfolded, sizeof(HumanPose)), 0);

    // Retargeted without a Neck, the head turns by the neck's and its own muscles.
    humanoidrig::Rig neckless;
    neckless.Remove(kNeck);
    HumanPose work;
    const HumanPose body = MusclePose(0.8f);
    // body goes in unfolded: the retarget does the folding itself.
    HumanPoseToSkeletonPose(*neckless.human, body, nullptr, xform(), work, *neckless.local, *neckless.global);
    const float4 head = SkeletonGetDoF(*neckless.skeleton, *neckless.local, neckless.Node(kHead));
    // The sum covers all three axes of the head, while the table above checks two muscles per
    // bone.
    const float4 expected = cm::operator+(Muscles(body, kHead), Muscles(body, kNeck));
    ExpectNear3(head, expected, 1e-3f, "head");
}

TEST(HumanRetarget, MassPointsAndCentre)
{
    humanoidrig::Rig rig;
    // Mass points are worked out from global positions, so the global pose has to be computed from
    // the rest pose first.
    sk::SkeletonPoseComputeGlobal(*rig.skeleton, *rig.rest, *rig.global);
    const xform* g = rig.global->m_X.Get();
    // Reads the complete rig, even where the expected value is for a rig with a bone removed. That
    // relies on Remove leaving the rest positions of the nodes as they are.
    const auto at = [&](int32_t bone) { return g[rig.Node(bone)].t; };
    using cm::operator+;
    using cm::operator*;

    // Without a Chest the Spine's mass point leans on the upper arms.
    humanoidrig::Rig chestless;
    chestless.Remove(kChest);
    sk::SkeletonPoseComputeGlobal(*chestless.skeleton, *chestless.rest, *chestless.global);
    // The weights add up to 1 (0.1 + 2 * 0.45), so the point is still a weighted mean and moves
    // along with the body.
    ExpectNear3(HumanBoneMassPoint(*chestless.human, *chestless.global, kSpine),
                at(kSpine) * 0.1f + (at(kLeftUpperArm) + at(kRightUpperArm)) * 0.45f, 1e-6f, "spine");
    ExpectNear3(HumanBoneMassPoint(*rig.human, *rig.global, kSpine), (at(kSpine) + at(kChest)) * 0.5f, 1e-6f,
                "spine with chest");
    ExpectNear3(HumanBoneMassPoint(*rig.human, *rig.global, kChest),
                (at(kChest) + at(kNeck) + at(kLeftShoulder) + at(kRightShoulder)) * 0.25f, 1e-6f, "chest");
    ExpectNear3(HumanBoneMassPoint(*rig.human, *rig.global, kLeftLowerArm), (at(kLeftLowerArm) + at(kLeftHand)) * 0.5f,
                1e-6f, "forearm");

    // A bone of node -1 adds no mass: the centre is the mean over the others.
    humanoidrig::Rig toeless;
    toeless.Remove(kLeftToes);
    toeless.Remove(kHead);
    sk::SkeletonPoseComputeGlobal(*toeless.skeleton, *toeless.rest, *toeless.global);
    float4 sum{0, 0, 0, 0};
    float mass = 0.0f;
    for (uint32_t bone = 0; bone < (uint32_t)kHumanBoneCount; ++bone)
    {
        // These must be the same two bones that were removed above, or the expected centre counts
        // a mass that the function leaves out.
        if (bone == kLeftToes || bone == kHead)
            continue;
        sum = sum + HumanBoneMassPoint(*toeless.human, *toeless.global, bone) * toeless.human->m_HumanBoneMass[bone];
        mass += toeless.human->m_HumanBoneMass[bone];
    }
    // Dividing by the mass actually summed keeps this a mean. With part of the mass gone, the
    // undivided sum would be pulled toward the origin.
    ExpectNear3(HumanCenterOfMass(*toeless.human, *toeless.global), sum * (1.0f / mass), 1e-5f, "centre");
    // The neck's mass point still reaches the head's node: only the mass is left out.
    ExpectNear3(HumanBoneMassPoint(*toeless.human, *toeless.global, kNeck), at(kNeck), 1e-6f, "neck");
}

TEST(HumanRetarget, MusclesReadBackAndTheBodyStandsOnTheRoot)
{
    humanoidrig::Rig rig;
    // A scale other than 1 makes the scaling of the root visible: (0.2, 0.9, -0.4) becomes (0.3,
    // 1.35, -0.6) before rootX is applied.
    rig.human->m_Scale = 1.5f;
    HumanPose body = MusclePose(0.1f);
    body.m_RootX.t = {0.2f, 0.9f, -0.4f, 0};
    body.m_RootX.q = cm::normalize(float4{0.1f, 0.4f, -0.05f, 1});
    xform rootX;
    rootX.t = {3, 0, 1, 0};
    rootX.q = cm::normalize(float4{0, 0.3f, 0, 1});
    HumanPose work;
    InitHumanPose(work);
    HumanPoseToSkeletonPose(*rig.human, body, nullptr, rootX, work, *rig.local, *rig.global);

    // Axes of types 1 and 2 give back the muscle values.
    for (uint32_t bone = 1; bone < (uint32_t)kHumanBoneCount; ++bone)
    {
        const float4 read = SkeletonGetDoF(*rig.skeleton, *rig.local, rig.Node((int32_t)bone));
        ExpectNear3(read, Muscles(body, bone), 1e-3f, HumanBoneName(bone));
    }
    const float4 thumb = SkeletonGetDoF(*rig.skeleton, *rig.local, humanoidrig::kThumbNode);
    // The hand's first value is read on z and its second on y, so the order of the finger muscles
    // is not that of the axes.
    EXPECT_NEAR(thumb.z, body.m_LeftHandPose.m_DoFArray[0], 1e-3f);
    EXPECT_NEAR(thumb.y, body.m_LeftHandPose.m_DoFArray[1], 1e-3f);

    // The root is scaled and placed by rootX; the body's centre of mass stands on it, turned
    // as the root.
    xform scaled = body.m_RootX;
    scaled.t = cm::operator*(scaled.t, 1.5f);
    // rootX stands on the left, so the scaled body root is placed within its space. Both carry a
    // rotation, so swapping the operands would give another root.
    const xform root = cm::mul(rootX, scaled);
    ExpectNear3(work.m_RootX.t, root.t, 1e-5f, "work root");
    EXPECT_EQ(std::memcmp(&rig.Local(0), &work.m_RootX, sizeof(xform)), 0);
    // The centre of mass is measured on global positions, so they are rebuilt from the final local
    // pose instead of trusting what the retarget left in rig.global.
    sk::SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
    ExpectNear3(HumanCenterOfMass(*rig.human, *rig.global), root.t, 1e-4f, "centre of mass");
    // The body frame's columns are not made orthonormal, so its rotation follows the root's
    // only closely.
    ExpectSameRotation(HumanBodyRotation(*rig.human, *rig.global), root.q, 1e-4f, "body rotation");
}

TEST(HumanRetarget, TheBodyFollowsTheBodyPoseAndTheLimbsTheLimbPose)
{
    humanoidrig::Rig alone, both;
    // Two different phases give the two poses different muscles, so a value taken from the wrong
    // one is noticed.
    HumanPose body = MusclePose(0.2f), limbs = MusclePose(2.0f);
    body.m_RootX.t = {0.5f, 1, 0, 0};
    // A root far from the body's, which must have no effect: if it leaked in, the skeleton would
    // be off by several units.
    limbs.m_RootX.t = {-4, 2, 7, 0};
    limbs.m_GoalArray[kLeftFootGoal].m_X.t = {0.3f, 0.1f, 0.2f, 0};
    // A turn of about 33 degrees about z, so that the foot's shift along its own x differs from a
    // shift along the world's x.
    limbs.m_GoalArray[kLeftFootGoal].m_X.q = cm::normalize(float4{0, 0, 0.3f, 1});
    limbs.m_GoalArray[kRightHandGoal].m_X.t = {0.6f, 1.2f, 0.4f, 0};
    HumanPose workAlone, workBoth;
    // The run without a limb pose gives the reference for the hips.
    HumanPoseToSkeletonPose(*alone.human, body, nullptr, xform(), workAlone, *alone.local, *alone.global);
    HumanPoseToSkeletonPose(*both.human, body, &limbs, xform(), workBoth, *both.local, *both.global);

    // Equal bytes show that the limb pose has no say in how the body is placed, although it
    // replaces the muscles.
    EXPECT_EQ(std::memcmp(&both.Local(both.Node(kHips)), &alone.Local(alone.Node(kHips)), sizeof(xform)), 0);
    ExpectNear3(both.Local(0).t, body.m_RootX.t, 1e-6f, "root");
    ExpectSameRotation(both.Local(0).q, body.m_RootX.q, 1e-6f, "root");
    // Past the hips every bone follows the limb pose, spine and head included, not just arms and
    // legs.
    for (uint32_t bone = 1; bone < (uint32_t)kHumanBoneCount; ++bone)
        ExpectNear3(SkeletonGetDoF(*both.skeleton, *both.local, both.Node((int32_t)bone)), Muscles(limbs, bone), 1e-3f,
                    HumanBoneName(bone));
    EXPECT_EQ(workBoth.m_DoFArray[40], limbs.m_DoFArray[40]);
    // Goals from the limb pose; a foot goal moves back along its x by the foot's length.
    const xform& foot = limbs.m_GoalArray[kLeftFootGoal].m_X;
    const float length = GetNodeAxes(*both.skeleton, both.Node(kLeftFoot))->m_Length;
    // For this goal's rotation the shift is about (-0.835, -0.55, 0) times the foot's length.
    ExpectNear3(workBoth.m_GoalArray[kLeftFootGoal].m_X.t,
                cm::operator+(foot.t, cm::rotate(foot.q, float4{-length, 0, 0, 0})), 1e-6f, "foot goal");
    // A hand goal is taken over as it is, without such a shift.
    ExpectNear3(workBoth.m_GoalArray[kRightHandGoal].m_X.t, limbs.m_GoalArray[kRightHandGoal].m_X.t, 1e-6f, "hand goal");
}

// The rig retargeted with its knees and elbows bent, its global pose up to date.
struct IKTest : ::testing::Test
{
    // GoogleTest builds a new fixture for each test, so nothing carries over between tests. Within
    // one test, though, changes to pose stay in force from one Solve to the next.
    humanoidrig::Rig rig;
    HumanPose pose;
    // The local pose before any IK. Solve starts from it and the tests compare with it, so it must
    // not be written after SetUp.
    sk::SkeletonPose* kept = nullptr;

    void SetUp() override
    {
        HumanPose body;
        InitHumanPose(body);
        // A bent joint leaves the limb room to stretch and gives the reach a plane to bend in; a
        // straight one would do neither.
        for (int muscle : {21, 29, 39, 48})
            body.m_DoFArray[(size_t)muscle] = 0.6f;
        // Muscle 18 has its right-hand counterpart at 26, which stays 0, so the two legs do not
        // mirror each other.
        body.m_DoFArray[18] = 0.3f;
        // The work pose is kept in pose, since SolveHumanIK reads its goals and look-at from
        // there; the tests write targets and weights straight into it.
        HumanPoseToSkeletonPose(*rig.human, body, nullptr, xform(), pose, *rig.local, *rig.global);
        sk::SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
        kept = sk::CreateSkeletonPose(*rig.skeleton, rig.allocator);
        sk::SkeletonPoseCopy(*rig.local, *kept);
    }

    void Solve()
    {
        // Going back to the kept pose stops results from building up and lets two solves be
        // compared. The order matters: the global pose must be rebuilt from the restored local one
        // before the solver gets both.
        sk::SkeletonPoseCopy(*kept, *rig.local);
        sk::SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
        SolveHumanIK(*rig.human, pose, *rig.local, *rig.global, *rig.scratch);
    }

    float4 FreshGlobalT(int32_t bone)
    {
        // Rebuilt from the solved local pose, so a goal counts as reached through the bones' own
        // transforms and not through globals the solver may have left behind.
        sk::SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
        return rig.Global(rig.Node(bone)).t;
    }
};

TEST_F(IKTest, GoalWeightsGateAndClampTheReachAndRotateSteps)
{
    // No weight anywhere: nothing moves.
    Solve();
    // The comparison is by bytes, so at weight 0 the solver may not even write a rotation back
    // with rounding.
    EXPECT_TRUE(SameLocalPose(*rig.local, *kept));

    // A reachable left-foot goal met at weight 1; weights above 1 act as 1.
    const float4 foot = rig.Global(rig.Node(kLeftFoot)).t;
    // About 0.16 units from where the foot stands, which the bent leg can reach.
    const float4 goal{foot.x + 0.05f, foot.y + 0.12f, foot.z + 0.1f, 0};
    pose.m_GoalArray[kLeftFootGoal].m_X.t = goal;
    pose.m_GoalArray[kLeftFootGoal].m_WeightT = 1.0f;
    Solve();
    ExpectNear3(FreshGlobalT(kLeftFoot), goal, 1e-3f, "reached");
    // Keeps the result at weight 1, because the next Solve overwrites rig.local.
    sk::SkeletonPose* one = sk::CreateSkeletonPose(*rig.skeleton, rig.allocator);
    sk::SkeletonPoseCopy(*rig.local, *one);
    pose.m_GoalArray[kLeftFootGoal].m_WeightT = 3.0f;
    Solve();
    // Without the clamp, a weight of 3 would aim three times as far from the foot as the goal
    // lies.
    EXPECT_TRUE(SameLocalPose(*rig.local, *one));
    // The other limbs were left alone.
    EXPECT_EQ(std::memcmp(&rig.Local(rig.Node(kRightLowerLeg)), &kept->m_X.Get()[rig.Node(kRightLowerLeg)],
                          sizeof(xform)),
              0);

    // Weight 0 on both steps of a goal with a far target skips it.
    pose.m_GoalArray[kLeftFootGoal].m_WeightT = 0.0f;
    // This goal's weights are never raised here. A point this far off, with a half turn about y,
    // would show plainly if either step ignored them.
    pose.m_GoalArray[kRightHandGoal].m_X.t = {5, 5, 5, 0};
    pose.m_GoalArray[kRightHandGoal].m_X.q = {0, 1, 0, 0};
    Solve();
    EXPECT_TRUE(SameLocalPose(*rig.local, *kept));
}

TEST_F(IKTest, TheRotateStepGivesTheEndTheGoalsOrientationAndTurnsTheMiddleAboutItsAxis)
{
    const float4 target = cm::normalize(float4{0.3f, -0.2f, 0.5f, 1});
    pose.m_GoalArray[kLeftHandGoal].m_X.q = target;
    // Just the rotation weight is raised, so the reach step stays out and what changes comes from
    // the rotate step.
    pose.m_GoalArray[kLeftHandGoal].m_WeightR = 1.0f;
    const int32_t middle = rig.Node(kLeftLowerArm), end = rig.Node(kLeftHand);
    const float4 postQ = GetNodeAxes(*rig.skeleton, middle)->m_PostQ;
    // The x axis of the forearm's axes frame, seen from its parent. A turn about that very axis
    // leaves it in place, so it can be compared before and after the solve.
    const float4 axisBefore = cm::rotate(cm::qmul(kept->m_X.Get()[middle].q, postQ), float4{1, 0, 0, 0});
    Solve();
    sk::SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
    // The goal's rotation is meant for the hand's axes frame, so the node's global rotation is
    // converted to that frame before the two are compared.
    ExpectSameRotation(RotationToAxesFrame(*rig.skeleton, end, rig.Global(end).q), target, 1e-5f, "hand");
    const float4 axisAfter = cm::rotate(cm::qmul(rig.Local(middle).q, postQ), float4{1, 0, 0, 0});
    ExpectNear3(axisAfter, axisBefore, 1e-5f, "forearm axis");
    // The axis check would also pass if the forearm had not turned at all, so this asks for a real
    // turn, of more than about 0.16 degrees.
    EXPECT_GT(1.0f - std::fabs(cm::dot(rig.Local(middle).q, kept->m_X.Get()[middle].q)), 1e-6f);
    // Only the forearm and the hand turned.
    EXPECT_EQ(std::memcmp(&rig.Local(rig.Node(kLeftUpperArm)), &kept->m_X.Get()[rig.Node(kLeftUpperArm)],
                          sizeof(xform)),
              0);
}

TEST_F(IKTest, TheLookAtClampAndTheHeadTurningTowardTheTarget)
{
    const float4 origin{0, 0, 0, 0}, look{0, 0, 2, 0};
    // The origin is zero, so a target point can be used as a direction without a subtraction.
    const auto angle = [&](const float4& v) {
        return std::acos(cm::dot3(v, look) / (cm::length3(v) * cm::length3(look)));
    };
    const float4 onAxis{0, 0, 2, 0};
    // This target and the next two lie 10, 60 and 120 degrees off the look line, at the same
    // distance of 2 as look itself.
    const float4 slightly{std::sin(0.1745f) * 2, 0, std::cos(0.1745f) * 2, 0};
    const float4 sixty{std::sin(1.0472f) * 2, 0, std::cos(1.0472f) * 2, 0};
    const float4 wide{std::sin(2.0944f) * 2, 0, std::cos(2.0944f) * 2, 0};
    // Weight 1: a cone of half-angle 0, every target off the look line is pulled in.
    ExpectNear3(ClampLookAtTarget(origin, look, onAxis, 1.0f), look, 1e-6f, "on the axis");
    // The bounds ask that the target be pulled in by some amount, not that it land exactly on the
    // line.
    EXPECT_LT(angle(ClampLookAtTarget(origin, look, slightly, 1.0f)), 0.1745f - 1e-3f);
    EXPECT_LT(angle(ClampLookAtTarget(origin, look, sixty, 1.0f)), 1.0472f - 0.2f);
    // Weight 0.5: a half-angle of 90 degrees.
    EXPECT_NEAR(angle(ClampLookAtTarget(origin, look, sixty, 0.5f)), 1.0472f, 1e-4f);
    EXPECT_LT(angle(ClampLookAtTarget(origin, look, wide, 0.5f)), 2.0944f - 0.1f);
    // Weight 0 disables it (the solver does not call it then).
    EXPECT_NEAR(angle(ClampLookAtTarget(origin, look, wide, 0.0f)), 2.0944f, 1e-4f);

    // The head (with neck, spine and chest) turns its look toward a target to its side.
    const int32_t head = rig.Node(kHead);
    const float4 target = cm::operator+(rig.Global(head).t, float4{1.5f, 0.2f, 1.0f, 0});
    const auto lookAngle = [&]() {
        sk::SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
        // The look direction is the negative y of the head's axes frame, so the way the node
        // itself is oriented does not matter.
        const float4 direction = cm::rotate(RotationToAxesFrame(*rig.skeleton, head, rig.Global(head).q), float4{0, -1, 0, 0});
        // Measured from where the head is now, because turning the spine and the neck also moves
        // it. The direction has unit length, so the division below needs the length of toward
        // alone.
        const float4 toward = cm::sub3(target, rig.Global(head).t);
        return std::acos(cm::dot3(direction, toward) / cm::length3(toward));
    };
    // The first angle is taken from the same pose that Solve starts from, so the two angles can be
    // compared.
    sk::SkeletonPoseCopy(*kept, *rig.local);
    const float before = lookAngle();
    pose.m_LookAtPosition = target;
    pose.m_LookAtWeight = {0.0f, 0.5f, 1.0f, 1.0f};
    Solve();
    const float after = lookAngle();
    EXPECT_LT(after, before - 0.1f);
    // A failed look-at rotation would leave NaN in the eye, which the angle check on the head
    // would not notice.
    EXPECT_TRUE(std::isfinite(rig.Local(rig.Node(kLeftEye)).q.w));
}

TEST(HumanTwists, EachParentKeepsItsShareAndTheChildKeepsItsOrientation)
{
    humanoidrig::Rig rig;
    HumanPose body;
    InitHumanPose(body);
    // Left and right in pairs: the arm muscles lie 9 apart (38 and 47), the leg muscles 8 apart
    // (20 and 28).
    for (int muscle : {38, 40, 20, 22, 47, 49, 28, 30})
        body.m_DoFArray[(size_t)muscle] = 0.7f; // the limbs' twists
    // Swing is set on the left side alone. It makes the twist step separate twist from swing
    // there, while the right side has twist only.
    for (int muscle : {36, 37, 39, 18, 19})
        body.m_DoFArray[(size_t)muscle] = 0.3f; // and some swing
    HumanPose work;
    HumanPoseToSkeletonPose(*rig.human, body, nullptr, xform(), work, *rig.local, *rig.global);
    sk::SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
    sk::SkeletonPose* before = sk::CreateSkeletonPose(*rig.skeleton, rig.allocator);
    sk::SkeletonPoseCopy(*rig.global, *before);
    // Reads rig.local at the time of the call, so the same bone gives a new value after each
    // distribution.
    const auto dof = [&](int32_t bone) { return SkeletonGetDoF(*rig.skeleton, *rig.local, rig.Node(bone)); };

    const float4 forearm = dof(kLeftLowerArm);
    // The last argument is the share the parent keeps: a forearm twist of 0.7 should come out near
    // 0.35, with the rest passed to the hand.
    DistributeBoneTwist(*rig.human, *rig.local, *rig.scratch, kLeftLowerArm, kLeftHand, 0.5f);
    EXPECT_NEAR(dof(kLeftLowerArm).x, 0.5f * forearm.x, 1e-3f);
    // Swing is not part of the split and has to stay as it was.
    EXPECT_NEAR(dof(kLeftLowerArm).z, forearm.z, 1e-3f);

    // (Bones of axes type 1: their bone axis does not turn with the twist.)
    const float4 upperArm = dof(kLeftUpperArm), upperLeg = dof(kLeftUpperLeg);
    DistributeHumanTwists(*rig.human, *rig.local, *rig.scratch);
    // The shares now come from the human; the expected 0.5 is the value InitHuman gives them.
    EXPECT_NEAR(dof(kLeftUpperArm).x, 0.5f * upperArm.x, 1e-3f);
    EXPECT_NEAR(dof(kLeftUpperLeg).x, 0.5f * upperLeg.x, 1e-3f);
    sk::SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
    // The ends keep their orientation (the middle bones took up twist from above and gave
    // their own away).
    for (int32_t bone : {kLeftHand, kRightHand, kLeftFoot, kRightFoot})
    {
        const int32_t node = rig.Node(bone);
        // before was taken ahead of both passes, so this covers the single split and the full pass
        // together.
        ExpectSameRotation(rig.Global(node).q, before->m_X.Get()[node].q, 1e-5f, HumanBoneName((uint32_t)bone));
    }
    // Guards against a pass that does nothing, which would meet the check on the ends just as
    // well.
    EXPECT_GT(1.0f - std::fabs(cm::dot(rig.Global(rig.Node(kLeftLowerLeg)).q,
                                       before->m_X.Get()[rig.Node(kLeftLowerLeg)].q)),
              1e-5f);
}

TEST(HumanRetarget, RetargetIKTwistsAndPoseOperationsAllocateNothing)
{
    humanoidrig::Rig rig;
    HumanPose body = MusclePose(0.5f), limbs = MusclePose(1.5f), work, blended;
    body.m_RootX.t = {1, 0, 0, 0};
    InitHumanPose(work);
    const HumanPose* poses[] = {&body, &limbs};
    // The weights add up to 0.8, so the blend also has to complete its rotations toward the
    // identity.
    const float weights[] = {0.4f, 0.4f};
    // The counter is a running total, so it is read after the rig and the poses have been built
    // and compared by difference.
    const int64_t before = OperatorNewCount();
    for (int frame = 0; frame < 10; ++frame)
    {
        BlendHumanPoses(blended, poses, weights, 2);
        MirrorHumanPose(blended);
        LerpHumanPoseMasked(blended, limbs, FullHumanPoseMask(), 0.3f);
        // Odd frames pass a limb pose and even ones null, so both ways through the retarget are
        // counted.
        HumanPoseToSkeletonPose(*rig.human, blended, frame % 2 ? &limbs : nullptr, xform(), work, *rig.local,
                                *rig.global);
        // The retarget fills the goals of work, so the weights are raised after it. At 0.8 both
        // the reach and the rotate step run for each goal.
        for (HumanGoal& goal : work.m_GoalArray.values)
            goal.m_WeightT = goal.m_WeightR = 0.8f;
        work.m_LookAtPosition = {1, 2, 3, 0};
        work.m_LookAtWeight = {0.5f, 0.5f, 0.5f, 0.5f};
        sk::SkeletonPoseComputeGlobal(*rig.skeleton, *rig.local, *rig.global);
        SolveHumanIK(*rig.human, work, *rig.local, *rig.global, *rig.scratch);
        DistributeHumanTwists(*rig.human, *rig.local, *rig.scratch);
    }
    EXPECT_EQ(OperatorNewCount(), before);
    // The work was done and stayed finite.
    for (uint32_t i = 0; i < rig.local->m_Count; ++i)
        EXPECT_TRUE(std::isfinite(rig.Local((int32_t)i).q.w) && std::isfinite(rig.Local((int32_t)i).t.x)) << i;
    // Doing nothing would allocate nothing too. The root's x goes from 1 to 0.4 in the blend, to
    // -0.4 when mirrored and to about -0.28 after the override.
    EXPECT_NE(rig.Local(0).t.x, 0.0f);
}
} // namespace humaniktest
