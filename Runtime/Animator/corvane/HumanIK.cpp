/*
 * Turns a human pose's muscle values into joint rotations, then bends the skeleton toward look and
 * limb goals and shares out limb twist. HumanPoseToSkeletonPose starts from the rest pose, applies
 * the muscles and re-expresses the hips against the body's center of mass and orientation, so that
 * node 0 can carry the root. SolveHumanIK then edits the local pose: look-at first, goal positions
 * next, goal rotations last. The local pose is the result. The global pose is working state, and
 * after a bone turns, the nodes it carries must be recomputed before they are read.
 */
#include "Runtime/Animator/corvane/HumanIK.h"

#include <cmath>

#include "Runtime/Animator/corvane/BoneDoF.h"
#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"

namespace corvane
{
namespace human
{
namespace humanik
{
using math::operator+;
using math::operator-;
using math::operator*;

const float4 kIdentityRotation{0, 0, 0, 1};

// Top, middle and end bone of each goal's limb.
const uint32_t kLimbBones[kLastGoal][3] = {{kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
                                           {kRightUpperLeg, kRightLowerLeg, kRightFoot},
                                           {kLeftUpperArm, kLeftLowerArm, kLeftHand},
                                           {kRightUpperArm, kRightLowerArm, kRightHand}};

// The result is negative for a bone the avatar does not map, so it has to be tested, here or
// through Has, before it indexes a pose.
inline int32_t NodeOf(const Human& human, uint32_t bone)
{
    return human.m_HumanBoneIndex[bone];
}

inline bool Has(const Human& human, uint32_t bone)
{
    return human.m_HumanBoneIndex[bone] >= 0;
}

// The translation of the bone's node; a missing bone stands at the fallback.
inline float4 At(const Human& human, const xform* g, uint32_t bone, const float4& fallback)
{
    const int32_t node = NodeOf(human, bone);
    return node >= 0 ? g[node].t : fallback;
}

inline float4 Midpoint(const float4& a, const float4& b)
{
    return (a + b) * 0.5f;
}

// A NaN comes out as 0, because std::fmax returns its other operand.
inline float Clamp01(float value)
{
    return std::fmin(std::fmax(value, 0.0f), 1.0f);
}

// A node without axes counts as identity, which reduces the two frame conversions below to a
// normalization.
inline float4 PostQ(const skeleton::Skeleton& skeleton, int32_t node)
{
    const skeleton::Axes* axes = GetNodeAxes(skeleton, node);
    return axes != nullptr ? axes->m_PostQ : kIdentityRotation;
}

// The rotation three zero axis values give the node.
inline float4 NeutralRotation(const skeleton::Skeleton& skeleton, int32_t node)
{
    const skeleton::Axes* axes = GetNodeAxes(skeleton, node);
    return axes != nullptr ? math::qmul(axes->m_PreQ, math::conj(axes->m_PostQ)) : kIdentityRotation;
}

inline int32_t ParentOf(const skeleton::Skeleton& skeleton, int32_t node)
{
    return skeleton.m_Node.Get()[node].m_ParentId;
}

// The quaternion of the rotation taking the unit axes to the columns x, y, z.
float4 QuaternionFromColumns(const float4& x, const float4& y, const float4& z)
{
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    const float trace = m00 + m11 + m22;
    float4 q;
    // With a positive trace the square root is above 1, so the division is well behaved. Identity
    // columns give trace 3, s = 0.25 and q = (0, 0, 0, 1). Otherwise the largest diagonal entry
    // picks the component to solve first, which keeps its divisor away from zero.
    if (trace > 0.0f)
    {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        // A half turn about x has the diagonal 1, -1, -1: s = 2 * sqrt(4) = 4, and q = (1, 0, 0,
        // 0).
        const float s = 2.0f * std::sqrt(std::fmax(1.0f + m00 - m11 - m22, 0.0f));
        const float r = s > 0.0f ? 1.0f / s : 0.0f;
        q = {0.25f * s, (m01 + m10) * r, (m02 + m20) * r, (m21 - m12) * r};
    }
    else if (m11 > m22)
    {
        const float s = 2.0f * std::sqrt(std::fmax(1.0f + m11 - m00 - m22, 0.0f));
        const float r = s > 0.0f ? 1.0f / s : 0.0f;
        q = {(m01 + m10) * r, 0.25f * s, (m12 + m21) * r, (m02 - m20) * r};
    }
    else
    {
        const float s = 2.0f * std::sqrt(std::fmax(1.0f + m22 - m00 - m11, 0.0f));
        const float r = s > 0.0f ? 1.0f / s : 0.0f;
        q = {(m02 + m20) * r, (m12 + m21) * r, 0.25f * s, (m10 - m01) * r};
    }
    // This is the squared length; a zero or NaN quaternion becomes the identity instead of being
    // normalized.
    const float length = math::dot(q, q);
    return length > 0.0f ? math::normalize(q) : kIdentityRotation;
}

// Where the head looks from: between the eyes (placed as in the default pose) when both
// exist, else the head itself.
float4 LookOrigin(const Human& human, const xform* g)
{
    // The head is indexed without a test, so it must exist; SolveHumanIK checks that before it
    // comes here.
    const xform& head = g[NodeOf(human, kHead)];
    if (!Has(human, kLeftEye) || !Has(human, kRightEye))
        return head.t;
    // The rest pose is local, so the eyes' translations serve as offsets in the head's frame.
    // Their midpoint follows the current head even while the eyes' own global transforms are out
    // of date.
    const xform* rest = human.m_SkeletonPose->m_X.Get();
    const float4 eyes = Midpoint(rest[NodeOf(human, kLeftEye)].t, rest[NodeOf(human, kRightEye)].t);
    return head.t + math::rotate(head.q, head.s * eyes);
}

// Turns the bone's global rotation by the aim and derives its local rotation.
void Aim(const skeleton::Skeleton& skeleton, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global,
         int32_t node, const float4& origin, const float4& frame, const float4& axis, const float4& target,
         float weight)
{
    xform& bone = global.m_X.Get()[node];
    // The aim is a turn in global space and therefore multiplies from the left. Only this node's
    // local rotation is derived from it; its descendants keep their old global transforms until
    // the caller runs Chain.
    bone.q = math::normalize(math::qmul(WeightedAimRotation(bone, origin, frame, axis, target, weight), bone.q));
    skeleton::SkeletonPoseComputeLocalRotationChain(skeleton, global, local, node, node);
}

// The chain from the bone's node down its ancestors to stopBone's node.
void Chain(const Human& human, const skeleton::SkeletonPose& local, skeleton::SkeletonPose& global, uint32_t bone,
           uint32_t stopBone)
{
    skeleton::SkeletonPoseComputeGlobalChain(*human.m_Skeleton, local, global, NodeOf(human, bone),
                                             NodeOf(human, stopBone));
}

// The rotation of bottom in the frame of top's parent (scratch holds the chain top..bottom
// with that parent's rotation taken as identity).
float4 RotationInFrameAbove(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& local,
                            skeleton::SkeletonPose& scratch, int32_t top, int32_t bottom)
{
    const int32_t above = ParentOf(skeleton, top);
    // Identity in the parent's scratch entry makes the chain come out relative to that parent. The
    // entry stays this way afterwards, and KeepRotationInFrameAbove counts on it.
    if (above >= 0)
        scratch.m_X.Get()[above].q = kIdentityRotation;
    skeleton::SkeletonPoseComputeGlobalRotationChain(skeleton, local, scratch, bottom, top);
    return scratch.m_X.Get()[bottom].q;
}

// Gives bottom back the rotation it had in the frame of top's parent, through its local one.
void KeepRotationInFrameAbove(const skeleton::Skeleton& skeleton, skeleton::SkeletonPose& local,
                              skeleton::SkeletonPose& scratch, int32_t top, int32_t bottom, const float4& rotation)
{
    // The scratch entry above top must still hold the identity set by RotationInFrameAbove for the
    // same top. The chain is run again because top's local rotation has changed since, and
    // bottom's local rotation is derived from its parent's entry.
    skeleton::SkeletonPoseComputeGlobalRotationChain(skeleton, local, scratch, bottom, top);
    scratch.m_X.Get()[bottom].q = rotation;
    skeleton::SkeletonPoseComputeLocalRotationChain(skeleton, scratch, local, bottom, bottom);
}

bool HasLimb(const Human& human, uint32_t goal)
{
    return Has(human, kLimbBones[goal][0]) && Has(human, kLimbBones[goal][1]) && Has(human, kLimbBones[goal][2]);
}
} // namespace humanik

// Multiplying by PostQ on the right, and by its conjugate in RotationFromAxesFrame, makes the two
// functions inverses of each other. Goal rotations are blended in the axes frame and converted
// back before they are written to a bone.
float4 RotationToAxesFrame(const skeleton::Skeleton& skeleton, int32_t node, const float4& rotation)
{
    return math::normalize(math::qmul(rotation, humanik::PostQ(skeleton, node)));
}

float4 RotationFromAxesFrame(const skeleton::Skeleton& skeleton, int32_t node, const float4& rotation)
{
    return math::normalize(math::qmul(rotation, math::conj(humanik::PostQ(skeleton, node))));
}

// Moves the muscle values of unmapped bones onto a neighbour, so that their motion is not lost
// when ApplyHumanMuscles skips them. It edits the pose in place, which is why it runs on the work
// pose and not on the caller's.
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose)
{
    float* m = pose.m_DoFArray.values;
    const auto fold = [m](int from, int to, float factor) {
        m[to] += m[from] * factor;
        // Clearing the source makes a second fold of the same pose add nothing.
        m[from] = 0.0f;
    };
    if (!humanik::Has(human, kNeck))
        for (int i = 0; i < 3; ++i)
            fold(6 + i, 9 + i, 1.0f);
    if (!humanik::Has(human, kChest))
        for (int i = 0; i < 3; ++i)
            fold(3 + i, i, 1.0f);
    if (!humanik::Has(human, kLeftShoulder))
    {
        // A shoulder passes on only part of its values: 1.0 in entry 34 adds 0.15 to entry 36, and
        // 1.0 in entry 35 adds 0.28125 to entry 37.
        fold(34, 36, 0.15f);
        fold(35, 37, 0.28125f);
    }
    if (!humanik::Has(human, kRightShoulder))
    {
        fold(43, 45, 0.15f);
        fold(44, 46, 0.28125f);
    }
}

// Overwrites the rotation of each mapped bone from its muscle values, then lets the hands write
// their fingers. Bone 0 is left out; HumanPoseToSkeletonPose places the hips itself. Missing bones
// should be folded beforehand.
void ApplyHumanMuscles(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local)
{
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    for (uint32_t bone = 1; bone < (uint32_t)kHumanBoneCount; ++bone)
    {
        const int32_t node = humanik::NodeOf(human, bone);
        if (node < 0)
            continue;
        // An axis without a muscle stays at 0, so all three axis values are defined for every bone
        // that is set.
        float values[4] = {0, 0, 0, 0};
        for (uint32_t axis = 0; axis < 3; ++axis)
        {
            const int32_t muscle = HumanBoneMuscle(bone, axis);
            if (muscle >= 0)
                values[axis] = pose.m_DoFArray[(size_t)muscle];
        }
        SkeletonSetDoF(skeleton, local, float4{values[0], values[1], values[2], 0.0f}, node);
    }
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        HandPoseToSkeletonPose(*human.m_LeftHand, skeleton, pose.m_LeftHandPose, local);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        HandPoseToSkeletonPose(*human.m_RightHand, skeleton, pose.m_RightHandPose, local);
}

// Estimates where a bone's mass sits, usually halfway to the next joint. A missing neighbour
// stands at the bone itself, which pulls the point back toward the bone rather than toward the
// origin. The bone itself should exist, since a missing one counts as the origin.
float4 HumanBoneMassPoint(const Human& human, const skeleton::SkeletonPose& global, uint32_t bone)
{
    using namespace humanik;
    const xform* g = global.m_X.Get();
    const float4 self = At(human, g, bone, float4{0, 0, 0, 0});
    const auto toward = [&](uint32_t other) { return Midpoint(self, At(human, g, other, self)); };
    switch (bone)
    {
    case kHips:
        return (At(human, g, kLeftUpperLeg, self) + At(human, g, kRightUpperLeg, self) + At(human, g, kSpine, self)) *
               0.33333334f;
    case kLeftUpperLeg:
    case kRightUpperLeg:
        // This relies on the bone numbering alternating left and right, so that adding 2 gives the
        // next bone of the same side.
        return toward(bone + 2);
    case kLeftLowerLeg:
    case kRightLowerLeg:
        return toward(bone + 2);
    case kSpine:
        if (Has(human, kChest))
            return toward(kChest);
        // Without a chest the spine stands for the whole trunk, so most of the weight goes to the
        // upper arms: 0.1 + 0.45 + 0.45 = 1.
        return self * 0.1f + (At(human, g, kLeftUpperArm, self) + At(human, g, kRightUpperArm, self)) * 0.45f;
    case kChest:
        if (Has(human, kNeck) && Has(human, kLeftShoulder) && Has(human, kRightShoulder))
            return (self + At(human, g, kNeck, self) + At(human, g, kLeftShoulder, self) +
                    At(human, g, kRightShoulder, self)) *
                   0.25f;
        return (self + At(human, g, kLeftUpperArm, self) + At(human, g, kRightUpperArm, self)) * 0.33333334f;
    case kNeck:
        return toward(kHead);
    case kLeftShoulder:
    case kRightShoulder:
    case kLeftUpperArm:
    case kRightUpperArm:
    case kLeftLowerArm:
    case kRightLowerArm:
        return toward(bone + 2);
    default:
        return self;
    }
}

float4 HumanCenterOfMass(const Human& human, const skeleton::SkeletonPose& global)
{
    using namespace humanik;
    float4 sum{0, 0, 0, 0};
    float mass = 0.0f;
    for (uint32_t bone = 0; bone < (uint32_t)kHumanBoneCount; ++bone)
    {
        // A missing bone adds neither position nor mass, so the mean is taken over the mapped
        // bones alone.
        if (!humanik::Has(human, bone))
            continue;
        const float m = human.m_HumanBoneMass[bone];
        sum = sum + HumanBoneMassPoint(human, global, bone) * m;
        mass += m;
    }
    const float4 center = sum * math::rcp(mass);
    return {center.x, center.y, center.z, 0.0f};
}

// Builds a body frame from the limb roots: up runs from between the upper legs to between the
// upper arms, and side from left to right over both pairs. The result is relative to the avatar's
// root rotation, so a pose whose frame equals m_RootX.q gives the identity.
float4 HumanBodyRotation(const Human& human, const skeleton::SkeletonPose& global)
{
    using namespace humanik;
    const uint32_t needed[] = {kLeftUpperLeg, kRightUpperLeg, kLeftUpperArm, kRightUpperArm};
    for (uint32_t bone : needed)
        if (!Has(human, bone))
            return math::conj(human.m_RootX.q);
    const xform* g = global.m_X.Get();
    const float4 leftLeg = g[NodeOf(human, kLeftUpperLeg)].t, rightLeg = g[NodeOf(human, kRightUpperLeg)].t;
    const float4 leftArm = g[NodeOf(human, kLeftUpperArm)].t, rightArm = g[NodeOf(human, kRightUpperArm)].t;
    const float4 up = math::sub3(Midpoint(leftArm, rightArm), Midpoint(leftLeg, rightLeg));
    const float4 side = math::sub3(rightLeg, leftLeg) + math::sub3(rightArm, leftArm);
    const float upLength = math::dot3(up, up), sideLength = math::dot3(side, side);
    // The negated comparisons also catch NaN, so no reciprocal square root is taken of an unusable
    // length.
    if (!(upLength > 0.0f) || !(sideLength > 0.0f))
        return math::conj(human.m_RootX.q);
    const float4 y = up * math::rsqrt(upLength);
    const float4 x0 = side * math::rsqrt(sideLength);
    // Up is kept as it is, and side gives way: crossing twice yields an x perpendicular to y even
    // when shoulders and hips lean.
    const float4 z = math::cross(x0, y);
    const float4 x = math::cross(y, z);
    return math::normalize(math::qmul(QuaternionFromColumns(x, y, z), math::conj(human.m_RootX.q)));
}

// bodyPose supplies the root and the muscles that the body frame is measured from; limbPose, when
// given, supplies the goals and a second set of muscles. Goals end up in workPose in the space of
// rootX, where SolveHumanIK compares them with global positions. On return globalPose still shows
// the pose before the hips and node 0 were replaced, so it must be computed again before it is
// used with localPose.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& bodyPose, const HumanPose* limbPose,
                             const xform& rootX, HumanPose& workPose, skeleton::SkeletonPose& localPose,
                             skeleton::SkeletonPose& globalPose)
{
    using namespace humanik;
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    CopyHumanPose(workPose, bodyPose, false);
    // Pose translations are stored for a unit-sized human, so they are scaled before rootX is
    // applied; afterwards the scale would also stretch rootX's own translation.
    workPose.m_RootX.t = workPose.m_RootX.t * human.m_Scale;
    workPose.m_RootX = math::mul(rootX, workPose.m_RootX);
    const HumanPose& goals = limbPose != nullptr ? *limbPose : bodyPose;
    for (uint32_t k = 0; k < (uint32_t)kLastGoal; ++k)
    {
        xform goal = goals.m_GoalArray[k].m_X;
        goal.t = goal.t * human.m_Scale;
        goal = math::mul(rootX, goal);
        if (k == kLeftFootGoal || k == kRightFootGoal)
        {
            // The foot goal stands at the sole: back along the foot's length to its joint.
            const int32_t foot = NodeOf(human, k == kLeftFootGoal ? kLeftFoot : kRightFoot);
            const skeleton::Axes* axes = foot >= 0 ? GetNodeAxes(skeleton, foot) : nullptr;
            // A foot without axes has length 0, and its goal stays where it is. A length of 0.1 at
            // scale 1 moves the goal 0.1 along its negative x axis.
            const float length = axes != nullptr ? axes->m_Length : 0.0f;
            goal.t = goal.t + math::rotate(goal.q, float4{-length * goal.s.x, 0, 0, 0});
        }
        workPose.m_GoalArray[k].m_X = goal;
    }
    skeleton::SkeletonPoseCopy(*human.m_SkeletonPose, localPose);
    FoldMissingBoneMuscles(human, workPose);
    ApplyHumanMuscles(human, workPose, localPose);

    // The body frame is measured while node 0 still has its rest transform, since the root from
    // the pose is only written at the end.
    skeleton::SkeletonPoseComputeGlobal(skeleton, localPose, globalPose);
    const float4 center = HumanCenterOfMass(human, globalPose);
    const float4 inverseBody = math::conj(HumanBodyRotation(human, globalPose));
    const int32_t hips = NodeOf(human, kHips);
    if (hips >= 0)
    {
        const xform hipsGlobal = globalPose.m_X.Get()[hips];
        xform& hipsLocal = localPose.m_X.Get()[hips];
        // The hips are stored relative to the center of mass and the body rotation, so that the
        // root in node 0 places the body as a whole and not the hips.
        hipsLocal.t = math::rotate(inverseBody, math::sub3(hipsGlobal.t, center));
        hipsLocal.q = math::normalize(math::qmul(inverseBody, hipsGlobal.q));
        hipsLocal.s = hipsGlobal.s;
    }
    if (limbPose != nullptr)
    {
        // The limb muscles come after the measurement, so they cannot shift the center of mass or
        // the body rotation that the hips were placed by.
        CopyHumanPose(workPose, *limbPose, true);
        FoldMissingBoneMuscles(human, workPose);
        ApplyHumanMuscles(human, workPose, localPose);
    }
    if (localPose.m_Count != 0)
        localPose.m_X.Get()[0] = workPose.m_RootX;
}

// Finds the point currently looked at, as far from the origin as the target and against the given
// axis of the frame, and returns the weighted turn about the bone that carries it toward the
// target. When origin and bone differ, the turn also moves the origin, so one application need not
// land exactly.
float4 WeightedAimRotation(const xform& bone, const float4& origin, const float4& frameRotation, const float4& axis,
                           const float4& target, float weight)
{
    const float distance = math::length3(math::sub3(target, origin));
    const float4 look = math::sub3(origin, math::rotate(frameRotation, humanik::operator*(axis, distance)));
    const float4 aim = ShortestArc(math::sub3(look, bone.t), math::sub3(target, bone.t));
    return math::qweight(aim, weight);
}

// Limits how far the target may lie from the look direction. The returned point is look turned and
// put back at origin, so look must already be as long as the distance to the target.
float4 ClampLookAtTarget(const float4& origin, const float4& look, const float4& target, float clamp)
{
    using namespace humanik;
    const float4 e = math::sub3(target, origin);
    float4 r = ShortestArc(look, e);
    // Both signs describe the same turn; a non-negative w makes it the cosine of half the angle,
    // comparable with c.
    if (r.w < 0.0f)
        r = -r;
    // The allowed angle is (1 - clamp) * 180 degrees, halved to match w. A clamp of 0 gives c of
    // about 0 and limits nothing; 0.5 gives cos 45 = 0.707, so targets more than 90 degrees off
    // are altered.
    const float c = std::cos((1.0f - clamp) * 180.0f * 0.017453292f * 0.5f);
    if (c > r.w)
    {
        // Here c exceeds a non-negative w, so the reciprocal is finite. At the limit a is 0 and
        // the turn is unchanged; for a target straight behind, w = 0 makes a = 1 and the turn
        // vanishes.
        const float a = (c - r.w) * math::rcp(c);
        r = float4{r.x * (1.0f - a), r.y * (1.0f - a), r.z * (1.0f - a), c + (1.0f - c) * a};
    }
    return origin + math::rotate(r, look);
}

// rotation is global, so the end's parent must be up to date in globalPose; SolveHumanIK runs the
// chain just before. The end bone must exist.
void SetLimbEndRotation(const Human& human, const float4& rotation, uint32_t goal, skeleton::SkeletonPose& localPose,
                        const skeleton::SkeletonPose& globalPose, skeleton::SkeletonPose& scratchPose)
{
    using namespace humanik;
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    const int32_t end = NodeOf(human, kLimbBones[goal][2]);
    const int32_t parent = ParentOf(skeleton, end);
    const float4 parentRotation = parent >= 0 ? globalPose.m_X.Get()[parent].q : kIdentityRotation;
    localPose.m_X.Get()[end].q = math::normalize(math::qmul(math::conj(parentRotation), rotation));
    AdjustLimbMidBone(human, localPose, scratchPose, kLimbBones[goal][1], kLimbBones[goal][2]);
}

// Shares the end bone's rotation with the middle bone while the end keeps its orientation relative
// to the bone above the middle.
void AdjustLimbMidBone(const Human& human, skeleton::SkeletonPose& localPose, skeleton::SkeletonPose& scratchPose,
                       uint32_t middleBone, uint32_t endBone)
{
    using namespace humanik;
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    const int32_t middle = NodeOf(human, middleBone), end = NodeOf(human, endBone);
    if (middle < 0 || end < 0)
        return;
    xform* l = localPose.m_X.Get();
    // The reached rotation and the middle's own one are saved before both bones are overwritten
    // with their neutral rotations.
    const float4 reached = RotationInFrameAbove(skeleton, localPose, scratchPose, middle, end);
    const float4 kept = l[middle].q;

    // With both at their neutral rotations the end turns by N_M N_E: the middle bone that
    // reaches the same end rotation is reached (N_M N_E)^-1 N_M.
    const float4 neutralMiddle = NeutralRotation(skeleton, middle);
    l[middle].q = neutralMiddle;
    l[end].q = NeutralRotation(skeleton, end);
    const float4 neutral = RotationInFrameAbove(skeleton, localPose, scratchPose, middle, end);
    l[middle].q = math::normalize(math::qmul(math::qmul(reached, math::conj(neutral)), neutralMiddle));
    SkeletonAlignBoneAxis(skeleton, kept, l[middle].q, middle);
    // The middle bone has changed, and the end still holds its neutral rotation, so its local
    // rotation is derived afresh from the one saved.
    KeepRotationInFrameAbove(skeleton, localPose, scratchPose, middle, end, reached);
}

// globalPose has to match localPose on entry, because the look-at reads the head before any chain
// is recomputed. Positions are solved for every limb before rotations, since bending a limb turns
// its end bone as well.
void SolveHumanIK(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& localPose,
                  skeleton::SkeletonPose& globalPose, skeleton::SkeletonPose& scratchPose)
{
    using namespace humanik;
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    const float clampWeight = Clamp01(pose.m_LookAtWeight.x), bodyWeight = Clamp01(pose.m_LookAtWeight.y);
    const float headWeight = Clamp01(pose.m_LookAtWeight.z), eyesWeight = Clamp01(pose.m_LookAtWeight.w);
    const float4 up{0, 1, 0, 0};
    xform* g = globalPose.m_X.Get();

    if (Has(human, kHead) && Has(human, kSpine) && (bodyWeight > 0.0f || headWeight > 0.0f || eyesWeight > 0.0f))
    {
        const int32_t head = NodeOf(human, kHead);
        // Evaluated at each call, so every aim sees the head as the last Chain left it.
        const auto headFrame = [&]() { return RotationToAxesFrame(skeleton, head, g[head].q); };
        float4 target = pose.m_LookAtPosition;
        if (clampWeight > 0.0f)
        {
            const float4 origin = LookOrigin(human, g);
            const float distance = math::length3(math::sub3(target, origin));
            const float4 look = math::rotate(headFrame(), float4{0, -distance, 0, 0});
            target = ClampLookAtTarget(origin, look, target, clampWeight);
        }
        if (bodyWeight > 0.0f)
        {
            const bool chest = Has(human, kChest);
            // With a chest the spine takes half the weight and the chest then works on what
            // remains: a body weight of 0.6 gives 0.3 and 0.6.
            Aim(skeleton, localPose, globalPose, NodeOf(human, kSpine), g[head].t, headFrame(), up, target,
                chest ? bodyWeight * 0.5f : bodyWeight);
            if (chest)
            {
                // Turning the spine has moved the chest and the head, so both are recomputed
                // before the chest aims.
                Chain(human, localPose, globalPose, kHead, kSpine);
                Aim(skeleton, localPose, globalPose, NodeOf(human, kChest), g[head].t, headFrame(), up, target,
                    bodyWeight);
            }
        }
        if (headWeight > 0.0f)
        {
            Chain(human, localPose, globalPose, kHead, kSpine);
            if (Has(human, kNeck))
                Aim(skeleton, localPose, globalPose, NodeOf(human, kNeck), LookOrigin(human, g), headFrame(), up,
                    target, headWeight * 0.5f);
            // Turning the head about its joint also moves the point between the eyes, so the aim
            // is repeated from the new origin. A weight of 0.5 gives each pass 0.25, which closes
            // roughly 1 - 0.75^3 = 0.58 of the angle.
            for (int pass = 0; pass < 3; ++pass)
            {
                Chain(human, localPose, globalPose, kHead, kSpine);
                Aim(skeleton, localPose, globalPose, head, LookOrigin(human, g), headFrame(), up, target,
                    headWeight * headWeight);
            }
        }
        if (eyesWeight > 0.0f)
            for (uint32_t eyeBone : {(uint32_t)kLeftEye, (uint32_t)kRightEye})
            {
                if (!Has(human, eyeBone))
                    continue;
                const int32_t eye = NodeOf(human, eyeBone);
                // The eyes come last and start from the head as it finally stands. Their look
                // direction is the x axis of their axes frame, hence the negative axis passed to
                // Aim.
                Chain(human, localPose, globalPose, eyeBone, kSpine);
                Aim(skeleton, localPose, globalPose, eye, g[eye].t, RotationToAxesFrame(skeleton, eye, g[eye].q),
                    float4{-1, 0, 0, 0}, target, eyesWeight);
            }
    }

    for (uint32_t k = 0; k < (uint32_t)kLastGoal; ++k)
    {
        const HumanGoal& goal = pose.m_GoalArray[k];
        if (!(goal.m_WeightT > 0.0f) || !HasLimb(human, k) || !Has(human, kHips))
            continue;
        const float weight = std::fmin(goal.m_WeightT, 1.0f);
        const int32_t top = NodeOf(human, kLimbBones[k][0]), middle = NodeOf(human, kLimbBones[k][1]);
        const int32_t end = NodeOf(human, kLimbBones[k][2]);
        // The look-at may have turned the spine, and the arms with it, so the limb is recomputed
        // from the hips.
        Chain(human, localPose, globalPose, kLimbBones[k][2], kHips);
        // The stretch gets a point already moved by the weight, while the two-bone solve gets the
        // full goal and the weight separately, so the weight is not applied twice.
        const float4 reach = g[end].t + math::sub3(goal.m_X.t, g[end].t) * weight;
        const float stretch = weight * (k < kLeftHandGoal ? human.m_LegStretch : human.m_ArmStretch);
        SkeletonStretchLimb(skeleton, top, middle, end, reach, float4{stretch, stretch, stretch, stretch}, localPose,
                            globalPose);
        Chain(human, localPose, globalPose, kLimbBones[k][2], kLimbBones[k][0]);
        SkeletonTwoBoneIK(skeleton, top, middle, end, goal.m_X.t, localPose, globalPose, weight);
    }

    for (uint32_t k = 0; k < (uint32_t)kLastGoal; ++k)
    {
        const HumanGoal& goal = pose.m_GoalArray[k];
        if (!(goal.m_WeightR > 0.0f) || !HasLimb(human, k) || !Has(human, kHips))
            continue;
        const float weight = std::fmin(goal.m_WeightR, 1.0f);
        const int32_t end = NodeOf(human, kLimbBones[k][2]);
        Chain(human, localPose, globalPose, kLimbBones[k][2], kHips);
        // The goal rotation is given in the axes frame, so the current one is brought there before
        // the two are blended.
        const float4 current = RotationToAxesFrame(skeleton, end, g[end].q);
        const float4 turned = math::qlerp(current, goal.m_X.q, weight);
        SetLimbEndRotation(human, RotationFromAxesFrame(skeleton, end, turned), k, localPose, globalPose,
                           scratchPose);
    }
}

// Keeps only factor of the parent's twist and leaves the rest to the child, whose orientation
// above the parent does not change. A twist value of 0.8 with factor 0.25 leaves 0.2 on the
// parent.
void DistributeBoneTwist(const Human& human, skeleton::SkeletonPose& localPose, skeleton::SkeletonPose& scratchPose,
                         uint32_t parentBone, uint32_t childBone, float factor)
{
    using namespace humanik;
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    const int32_t parent = NodeOf(human, parentBone), child = NodeOf(human, childBone);
    if (parent < 0 || child < 0)
        return;
    xform* l = localPose.m_X.Get();
    const float4 kept = RotationInFrameAbove(skeleton, localPose, scratchPose, parent, child);
    const float4 previous = l[parent].q;
    float4 values = SkeletonGetDoF(skeleton, localPose, parent);
    values.x *= factor;
    SkeletonSetDoF(skeleton, localPose, values, parent);
    SkeletonAlignBoneAxis(skeleton, previous, l[parent].q, parent);
    KeepRotationInFrameAbove(skeleton, localPose, scratchPose, parent, child, kept);
}

void DistributeHumanTwists(const Human& human, skeleton::SkeletonPose& localPose, skeleton::SkeletonPose& scratchPose)
{
    struct Pair
    {
        uint32_t parent, child;
        float factor;
    };
    // In each limb the lower pair goes first. The upper pair then hands twist to the lower bone,
    // where it stays; in the opposite order part of it would be passed on to the hand or foot.
    const Pair pairs[] = {{kLeftLowerArm, kLeftHand, human.m_ForeArmTwist},
                          {kLeftUpperArm, kLeftLowerArm, human.m_ArmTwist},
                          {kRightLowerArm, kRightHand, human.m_ForeArmTwist},
                          {kRightUpperArm, kRightLowerArm, human.m_ArmTwist},
                          {kLeftLowerLeg, kLeftFoot, human.m_LegTwist},
                          {kLeftUpperLeg, kLeftLowerLeg, human.m_UpperLegTwist},
                          {kRightLowerLeg, kRightFoot, human.m_LegTwist},
                          {kRightUpperLeg, kRightLowerLeg, human.m_UpperLegTwist}};
    for (const Pair& pair : pairs)
        DistributeBoneTwist(human, localPose, scratchPose, pair.parent, pair.child, pair.factor);
}
} // namespace human
} // namespace corvane
