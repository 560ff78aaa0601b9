#include "Runtime/Animator/corvane/BoneDoF.h"

#include <cmath>

#include "Runtime/Animator/corvane/RuntimeMath.h"

namespace corvane
{
namespace human
{
namespace bonedof
{
const float kPi = 3.14159265358979323846f;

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

const skeleton::Axes* AxesOf(const skeleton::Skeleton& skeleton, int32_t node)
{
    const int32_t axes = skeleton.m_Node.Get()[node].m_AxesId;
    if (axes < 0 || (uint32_t)axes >= skeleton.m_AxesCount)
        return nullptr;
    return skeleton.m_AxesArray.Get() + axes;
}
} // namespace bonedof

float4 SkeletonGetDoF(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& local, int32_t node)
{
    const float4 q = local.m_X.Get()[node].q;
    const skeleton::Axes* axes = bonedof::AxesOf(skeleton, node);
    if (axes == nullptr)
    {
        const float4 f = bonedof::FixW(q);
        return {f.x / f.w, f.y / f.w, f.z / f.w, 0.0f};
    }
    const float4 p = bonedof::FixW(math::normalize(math::qmul(math::qmul(math::conj(axes->m_PreQ), q), axes->m_PostQ)));
    float x, y, z;
    switch (axes->m_Type)
    {
    case 1:
    case 2:
    {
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
    const skeleton::Axes* axes = bonedof::AxesOf(skeleton, node);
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
            const float angle = sign[axis] * d[axis] * (d[axis] >= 0.0f ? maximum[axis] : -minimum[axis]);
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

const char* GetFingerName(uint32_t finger)
{
    static const char* const names[] = {"Thumb", "Index", "Middle", "Ring", "Little"};
    return finger < 5 ? names[finger] : nullptr;
}

const char* GetPhalangeName(uint32_t phalange)
{
    static const char* const names[] = {"Proximal", "Intermediate", "Distal"};
    return phalange < 3 ? names[phalange] : nullptr;
}

const char* GetFingerDoFName(uint32_t value)
{
    static const char* const names[] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};
    return value < 4 ? names[value] : nullptr;
}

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
            const float4 dof = phalange == 0 ? float4{0.0f, values[1], values[0], 0.0f}
                                             : float4{0.0f, 0.0f, values[phalange + 1], 0.0f};
            SkeletonSetDoF(skeleton, local, dof, node);
        }
}
} // namespace human
} // namespace corvane
