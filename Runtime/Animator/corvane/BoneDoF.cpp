/*
 * Converts a bone's local rotation into three limit-normalised values and back, and builds finger
 * posing on that pair, next to the helpers for limb IK. Both directions go through the node's axes
 * record: its pre and post rotations lead into the axes' frame, where its type says how the
 * rotation is split or composed. The two-bone solver alternates between local and global poses, so
 * each chain recomputation has to follow the write it depends on. Callers pass node indices that
 * the skeleton and poses hold; only the finger writer passes over others.
 */
#include "Runtime/Animator/corvane/BoneDoF.h"

#include <cmath>

#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "Runtime/Animator/corvane/Skeleton.h"

namespace corvane
{
namespace human
{
namespace bonedof
{
const float kPi = 3.14159265358979323846f;

// Relies on x, y and z being consecutive floats, so that axis 0 to 2 picks the lane that takes the
// sine.
float4 QuaternionAbout(int axis, float angle)
{
    float4 q{0, 0, 0, std::cos(0.5f * angle)};
    (&q.x)[axis] = std::sin(0.5f * angle);
    return q;
}

// A w of exactly 0 would divide by zero: a tiny one stands in.
float4 FixW(float4 q)
{
    if (q.w == 0.0f)
        q.w = 0.000001f;
    return q;
}

float Limit(float angle, float minimum, float maximum)
{
    if (angle > 0.0f)
        return maximum != 0.0f ? angle / maximum : 0.0f;
    if (angle < 0.0f)
        return minimum != 0.0f ? angle / -minimum : 0.0f;
    return 0.0f;
}

float4 AxisX(const float4& q)
{
    return math::rotate(q, float4{1, 0, 0, 0});
}
} // namespace bonedof

const skeleton::Axes* GetNodeAxes(const skeleton::Skeleton& skeleton, int32_t node)
{
    const int32_t axes = skeleton.m_Node.Get()[node].m_AxesId;
    if (axes < 0 || (uint32_t)axes >= skeleton.m_AxesCount)
        return nullptr;
    return skeleton.m_AxesArray.Get() + axes;
}

float4 SkeletonGetDoF(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& local, int32_t node)
{
    const float4 q = local.m_X.Get()[node].q;
    const skeleton::Axes* axes = GetNodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        // The vector part over w is what SkeletonSetDoF turns back into a rotation, by putting 1
        // in as w and normalising.
        const float4 f = bonedof::FixW(q);
        return {f.x / f.w, f.y / f.w, f.z / f.w, 0.0f};
    }
    // Undoes the m_PreQ * p * conj(m_PostQ) that SkeletonSetDoF composes. w is fixed last because
    // the divisions below need it nonzero.
    const float4 p = bonedof::FixW(math::normalize(math::qmul(math::qmul(math::conj(axes->m_PreQ), q), axes->m_PostQ)));
    float x, y, z;
    switch (axes->m_Type)
    {
    case 1:
    case 2:
    {
        // The swing has no x part, so x over w of the product is the twist's alone. Dividing the
        // twist out on the side where it was composed leaves the swing: type 1 is swing * twist,
        // type 2 is twist * swing.
        x = 2.0f * std::atan(p.x / p.w);
        const float4 twist = math::normalize(float4{p.x, 0.0f, 0.0f, p.w});
        const float4 swing = bonedof::FixW(axes->m_Type == 1 ? math::qmul(p, math::conj(twist))
                                                             : math::qmul(math::conj(twist), p));
        y = 2.0f * std::atan(swing.y / swing.w);
        z = 2.0f * std::atan(swing.z / swing.w);
        break;
    }
    case 3:
    {
        // This is minus half the sine of the y angle. Near 0.5 either way, x and z turn about the
        // same line and cannot be told apart, so the pole branches give the whole turn to x and
        // set z to 0. They also keep the asin argument below within its range.
        const float pole = p.x * p.z - p.w * p.y;
        if (pole >= 0.49999899f)
        {
            x = std::atan2(p.x * p.w - p.y * p.z, -p.x * p.z - p.y * p.w);
            y = -bonedof::kPi / 2.0f;
            z = 0.0f;
        }
        else if (pole <= -0.49999899f)
        {
            x = std::atan2(p.x * p.w - p.y * p.z, p.x * p.z + p.y * p.w);
            y = bonedof::kPi / 2.0f;
            z = 0.0f;
        }
        else
        {
            x = std::atan2(2.0f * (p.w * p.x + p.y * p.z), 1.0f - 2.0f * (p.x * p.x + p.y * p.y));
            y = (float)std::asin(2.0 * ((double)p.w * p.y - (double)p.z * p.x));
            z = std::atan2(2.0f * (p.w * p.z + p.x * p.y), 1.0f - 2.0f * (p.y * p.y + p.z * p.z));
        }
        break;
    }
    default:
        x = 2.0f * std::atan(p.x / p.w);
        y = 2.0f * std::atan(p.y / p.w);
        z = 2.0f * std::atan(p.z / p.w);
        break;
    }
    if (axes->m_Type != 3)
    {
        // The sign comes before the limits, so the signed angle decides which limit divides it.
        x *= axes->m_Sgn.x;
        y *= axes->m_Sgn.y;
        z *= axes->m_Sgn.z;
    }
    const skeleton::Limit& limit = axes->m_Limit;
    return {bonedof::Limit(x, limit.m_Min.x, limit.m_Max.x), bonedof::Limit(y, limit.m_Min.y, limit.m_Max.y),
            bonedof::Limit(z, limit.m_Min.z, limit.m_Max.z), 0.0f};
}

void SkeletonSetDoF(const skeleton::Skeleton& skeleton, skeleton::SkeletonPose& local, const float4& values,
                    int32_t node)
{
    float4& q = local.m_X.Get()[node].q;
    const skeleton::Axes* axes = GetNodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        q = math::normalize(float4{values.x, values.y, values.z, 1.0f});
        return;
    }
    float4 p;
    if (axes->m_Type == 3)
        p = math::qmul(math::qmul(bonedof::QuaternionAbout(2, values.z), bonedof::QuaternionAbout(1, values.y)),
                       bonedof::QuaternionAbout(0, values.x));
    else
    {
        float h[3];
        const float* d = &values.x;
        const float* sign = &axes->m_Sgn.x;
        const float* minimum = &axes->m_Limit.m_Min.x;
        const float* maximum = &axes->m_Limit.m_Max.x;
        for (int axis = 0; axis < 3; ++axis)
        {
            // The value's own sign chooses the limit, mirroring bonedof::Limit. A value of -0.5
            // with a minimum of -0.8 and a sign of 1 gives -0.4 radians, so h is tan(-0.2), about
            // -0.203.
            const float angle = sign[axis] * d[axis] * (d[axis] >= 0.0f ? maximum[axis] : -minimum[axis]);
            // Holds the bone's angle to half a turn either way.
            const float half = std::fmin(std::fmax(0.5f * angle, -bonedof::kPi / 2.0f), bonedof::kPi / 2.0f);
            h[axis] = std::tan(half);
        }
        const float4 twist = math::normalize(float4{h[0], 0.0f, 0.0f, 1.0f});
        const float4 swing = math::normalize(float4{0.0f, h[1], h[2], 1.0f});
        if (axes->m_Type == 1)
            p = math::qmul(swing, twist);
        else if (axes->m_Type == 2)
            p = math::qmul(twist, swing);
        else
            p = math::normalize(float4{h[0], h[1], h[2], 1.0f});
    }
    q = math::normalize(math::qmul(math::qmul(axes->m_PreQ, p), math::conj(axes->m_PostQ)));
}

// The finger words lead the human name table.
const char* GetFingerName(uint32_t finger)
{
    return finger < 5 ? HumanNameTableEntry(finger) : nullptr;
}

// The table holds the phalange words at 5 to 7 and the finger value names at 8 to 11.
const char* GetPhalangeName(uint32_t phalange)
{
    return phalange < 3 ? HumanNameTableEntry(5 + phalange) : nullptr;
}

const char* GetFingerDoFName(uint32_t value)
{
    return value < 4 ? HumanNameTableEntry(8 + value) : nullptr;
}

// HandPoseToSkeletonPose skips negative indices, so a hand fresh from here poses no bone.
void InitHand(Hand& hand)
{
    for (int32_t& index : hand.m_HandBoneIndex.values)
        index = -1;
}

void InitHandPose(HandPose& pose)
{
    pose.m_GrabX = xform();
    for (float& value : pose.m_DoFArray.values)
        value = 0.0f;
    pose.m_Override = pose.m_CloseOpen = pose.m_InOut = pose.m_Grab = 0.0f;
}

// The destination keeps its own grab transform and its other amounts.
void HandPoseCopyDoF(const HandPose& source, HandPose& destination)
{
    for (size_t i = 0; i < kHandDoFCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
}

void HandPoseToSkeletonPose(const Hand& hand, const skeleton::Skeleton& skeleton, const HandPose& pose,
                            skeleton::SkeletonPose& local)
{
    for (int finger = 0; finger < 5; ++finger)
        for (int phalange = 0; phalange < 3; ++phalange)
        {
            const int32_t node = hand.m_HandBoneIndex[3 * finger + phalange];
            if (node < 0 || (uint32_t)node >= skeleton.m_Count || (uint32_t)node >= local.m_Count)
                continue;
            const float* values = &pose.m_DoFArray[4 * finger];
            // Of a finger's four values, the first two turn phalange 0 about z and y, and the last
            // two turn phalanges 1 and 2 about z. Finger 1, phalange 2 is bone slot 5 and reads
            // value 4 + 3 = 7.
            const float4 dof = phalange == 0 ? float4{0.0f, values[1], values[0], 0.0f}
                                             : float4{0.0f, 0.0f, values[phalange + 1], 0.0f};
            SkeletonSetDoF(skeleton, local, dof, node);
        }
}
float4 ShortestArc(const float4& u, const float4& v)
{
    const float lengths = math::dot3(u, u) * math::dot3(v, v);
    if (!(lengths > 0.0f))
        return {0, 0, 0, 1};
    const float4 axis = math::cross(u, v);
    // This is the half-angle quaternion times a common factor, so u and v need not be unit length.
    // For (1, 0, 0) and (0, 1, 0) it is (0, 0, 1, 1), which normalises to a quarter turn about z.
    const float4 arc{axis.x, axis.y, axis.z, math::dot3(u, v) + std::sqrt(lengths)};
    // The arc shrinks to zero as the directions become opposite; scaling the threshold by lengths
    // keeps the test independent of how long u and v are.
    if (math::dot(arc, arc) > 1e-12f * lengths)
        return math::normalize(arc);
    // Opposite directions: any axis perpendicular to u turns it onto v by half a turn.
    float4 perpendicular = math::cross(u, float4{1, 0, 0, 0});
    // A u along x has no usable cross product with x, so y replaces it.
    if (math::dot3(perpendicular, perpendicular) < 1e-6f * math::dot3(u, u))
        perpendicular = math::cross(u, float4{0, 1, 0, 0});
    const float inverse = 1.0f / math::length3(perpendicular);
    return {perpendicular.x * inverse, perpendicular.y * inverse, perpendicular.z * inverse, 0.0f};
}

float4 SkeletonAlignBoneAxis(const skeleton::Skeleton& skeleton, const float4& reference, float4& rotation,
                             int32_t node)
{
    const skeleton::Axes* axes = GetNodeAxes(skeleton, node);
    if (axes == nullptr)
        return rotation;
    const float4 from = bonedof::AxisX(math::qmul(rotation, axes->m_PostQ));
    const float4 to = bonedof::AxisX(math::qmul(reference, axes->m_PostQ));
    // The arc multiplies on the left because both axes are expressed in the rotations' outer
    // frame. Only the axis direction is matched; the reference's twist about it is not copied.
    rotation = math::normalize(math::qmul(ShortestArc(from, to), rotation));
    return rotation;
}

void SkeletonStretchLimb(const skeleton::Skeleton& skeleton, int32_t top, int32_t middle, int32_t end,
                         const float4& goal, const float4& stretch, skeleton::SkeletonPose& local,
                         const skeleton::SkeletonPose& global)
{
    (void)skeleton;
    const xform* g = global.m_X.Get();
    const float reach = math::length3(math::sub3(g[middle].t, g[top].t)) +
                        math::length3(math::sub3(g[end].t, g[middle].t));
    const float h = stretch.x;
    if (!(reach > 0.0f) || !(h > 0.0f))
        return;
    const float r = math::length3(math::sub3(goal, g[top].t)) / reach;
    if (!(r > 1.0f - h))
        return;
    // Eases in from k = 0 at r = 1 - h to k = 1 at r = 1 + h. With h = 0.1, r = 1 gives k = 0.5
    // and a scale of 1.025, and r = 1.1 gives the full 1.1. The scale never falls below r in
    // between, so the limb can still reach the goal.
    const float k = std::fmin(std::fmax((r - (1.0f - h)) / (2.0f * h), 0.0f), 1.0f);
    const float scale = 1.0f + h * k * k;
    xform* l = local.m_X.Get();
    l[middle].t = math::operator*(l[middle].t, scale);
    l[end].t = math::operator*(l[end].t, scale);
}

void SkeletonTwoBoneIK(const skeleton::Skeleton& skeleton, int32_t top, int32_t middle, int32_t end,
                       const float4& goal, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global,
                       float weight)
{
    using math::operator+;
    using math::operator-;
    using math::operator*;
    xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    const float4 keptTop = l[top].q;
    const float4 keptMiddle = l[middle].q;

    const float4 d = SkeletonGetDoF(skeleton, local, middle);
    // The solve starts from a middle joint with no y and a slightly reduced z; its global chain
    // must be refreshed before positions are read.
    SkeletonSetDoF(skeleton, local, float4{d.x, 0.0f, 0.9f * d.z, 0.0f}, middle);
    skeleton::SkeletonPoseComputeGlobalChain(skeleton, local, global, end, middle);

    const float4 T = g[top].t, M = g[middle].t, E = g[end].t;
    const float a = math::length3(math::sub3(M, T));
    const float b = math::length3(math::sub3(E, M));
    const float c = math::length3(math::sub3(E, T));
    const float goalDistance = math::length3(math::sub3(goal, T));
    const auto angle = [a, b](float side) {
        // Law of cosines for the angle at the middle joint. The clamp handles goals out of range:
        // with a = b = 1 and a distance of 3 the cosine is -3.5, held to -1, which gives a
        // straight limb.
        const float cosine = (a * a + b * b - side * side) / (2.0f * a * b);
        return std::acos(std::fmin(std::fmax(cosine, -1.0f), 1.0f));
    };
    if (a * b > 0.0f)
    {
        const float4 cross = math::cross(math::sub3(M, T), math::sub3(E, M));
        const float crossLength = math::length3(cross);
        // A straight limb has no bending plane: it stays straight. One straight but for rounding
        // (a sine of its bend under a millionth) counts as straight, as its cross product's
        // direction is only rounding noise and would bend it about an arbitrary axis.
        if (crossLength > 1e-6f * a * b)
        {
            const float4 n = cross * (1.0f / crossLength);
            // The bend to add: with a = b = 1, going from c = 1.414 to a distance of 1 takes the
            // joint from 90 to 60 degrees, a 30 degree turn about n.
            const float delta = angle(c) - angle(goalDistance);
            const float s = std::sin(0.5f * delta);
            g[middle].q = math::normalize(math::qmul(float4{n.x * s, n.y * s, n.z * s, std::cos(0.5f * delta)}, g[middle].q));
            skeleton::SkeletonPoseComputeLocalChain(skeleton, global, local, middle, middle);
        }
    }
    l[middle].q = math::qlerp(keptMiddle, l[middle].q, weight);

    // The end is placed again with the blended bend, so that the top bone is aimed from where the
    // end really lies.
    skeleton::SkeletonPoseComputeGlobalChain(skeleton, local, global, end, middle);
    const float4 reached = g[end].t;
    g[top].q = math::normalize(math::qmul(ShortestArc(math::sub3(reached, T), math::sub3(goal, T)), g[top].q));
    skeleton::SkeletonPoseComputeLocalChain(skeleton, global, local, top, top);
    const float rest = 1.0f - weight;
    // The kept rotation is the second argument here, so rest is its share: a weight of 0.5 leaves
    // it 0.0625, and a weight of 0 restores it.
    l[top].q = math::qlerp(l[top].q, keptTop, rest * rest * rest * rest);
}
} // namespace human
} // namespace corvane
