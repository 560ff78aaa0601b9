#include "Runtime/Animator/corvane/ClipRootMotion.h"

#include <cmath>

#include "Runtime/Animator/corvane/BoneDoF.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"

namespace corvane
{
namespace animation
{
namespace cliprootmotion
{
using math::operator+;

// a^-1 b, scale ignored.
xform Relative(const xform& a, const xform& b)
{
    const float4 inverse = math::conj(a.q);
    xform r;
    r.t = math::rotate(inverse, math::sub3(b.t, a.t));
    r.q = math::normalize(math::qmul(inverse, b.q));
    return r;
}

struct Times
{
    float previous, current, previousN, currentN, currentCycles;
};

float ClipTime(const ClipMuscleConstant& constant, const ClipMotionInput& input, float normalizedTime, float& n,
               float& cycles)
{
    return ComputeClipTime(constant.m_LoopTime, input.m_Reverse, n, cycles, normalizedTime, constant.m_StartTime,
                           constant.m_StopTime, constant.m_CycleOffset + input.m_CycleOffset);
}

Times ClipTimes(const ClipMuscleConstant& constant, const ClipMotionInput& input)
{
    Times t;
    float cycles = 0.0f;
    t.previous = ClipTime(constant, input, input.m_PreviousTime, t.previousN, cycles);
    t.current = ClipTime(constant, input, input.m_Time, t.currentN, t.currentCycles);
    return t;
}

// The level and orientation offsets and the loop-blend flags on start, stop and the others.
void ApplyOffsets(const ClipMuscleConstant& c, xform& start, xform* const* others, size_t count)
{
    float4 offset{0, c.m_Level, 0, 0};
    if (c.m_KeepOriginalPositionY)
        offset.y = c.m_Level - start.t.y;
    if (c.m_KeepOriginalPositionXZ)
    {
        offset.x = -start.t.x;
        offset.z = -start.t.z;
    }
    const float theta = c.m_OrientationOffsetY * 0.017453292f;
    const float sign = theta > 0.0f ? 1.0f : (theta < 0.0f ? -1.0f : 0.0f);
    const float half = std::fmin(std::fmax(sign * ((std::fabs(theta) * 0.5f + 1.5707964f) - 1.5707964f), -1.5707954f),
                                 1.5707954f);
    float4 turn = math::normalize(float4{0, std::tan(half), 0, 1});
    if (c.m_KeepOriginalOrientation)
        turn = math::normalize(math::qmul(turn, math::conj(start.q)));
    const auto place = [&](xform& x) {
        x.t = x.t + offset;
        x.q = math::normalize(math::qmul(turn, x.q));
    };
    place(start);
    for (size_t i = 0; i < count; ++i)
        place(*others[i]);
    for (size_t i = 0; i < count; ++i)
    {
        xform& x = *others[i];
        if (c.m_LoopBlendOrientation)
            x.q = start.q;
        if (c.m_LoopBlendPositionY)
            x.t.y = start.t.y;
        if (c.m_LoopBlendPositionXZ)
        {
            x.t.x = start.t.x;
            x.t.z = start.t.z;
        }
    }
}

// The motion from previous to current, through the clip's end or start when a looping clip
// wrapped round.
xform Delta(const ClipMuscleConstant& c, const ClipMotionInput& input, const Times& t, const xform& start,
            const xform& stop, const xform& previous, const xform& current)
{
    xform delta;
    if (c.m_LoopTime && std::fabs(t.currentN - t.previousN) > 0.5f)
    {
        if (t.previousN > t.currentN)
            delta = Relative(previous, math::mul(stop, Relative(start, current)));
        else
            delta = Relative(previous, math::mul(start, Relative(stop, current)));
    }
    else if (c.m_LoopTime ? t.currentN != t.previousN : input.m_Time != input.m_PreviousTime)
        delta = Relative(previous, current);
    delta.s = float4{1, 1, 1, 1};
    return delta;
}

// A rotation's w, a tiny one standing in for exactly 0, as a clamped reciprocal.
float InverseW(const float4& q)
{
    return math::rcp(q.w == 0.0f ? 0.000001f : q.w);
}
} // namespace cliprootmotion

xform YawProjected(const xform& x)
{
    const float4& q = x.q;
    const float4 up{2.0f * (q.x * q.y - q.z * q.w), 2.0f * (q.y * q.y + q.w * q.w) - 1.0f,
                    2.0f * (q.y * q.z + q.x * q.w), 0.0f};
    xform r = x;
    r.q = math::normalize(math::qmul(human::ShortestArc(up, float4{0, 1, 0, 0}), q));
    return r;
}

void SetPreviousRootAndFeetX(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                             ClipMemory& memory)
{
    float n = 0.0f, cycles = 0.0f;
    const float time = cliprootmotion::ClipTime(constant, input, input.m_PreviousTime, n, cycles);
    output.m_PrevRootX = GetClipRootX(constant, memory, time);
    output.m_PrevLeftFootX = GetClipGoalX(constant, memory, 0, time);
    output.m_PrevRightFootX = GetClipGoalX(constant, memory, 1, time);
}

void EvaluateClipMotion(const ClipMuscleConstant& constant, const ClipMotionInput& input, MotionOutput& output,
                        ClipMemory& memory)
{
    output.m_DX = xform();
    output.m_MotionX = xform();
    if (constant.m_IndexArray[kMotionSlot] == -1)
        return;
    const cliprootmotion::Times t = cliprootmotion::ClipTimes(constant, input);
    xform start = YawProjected(constant.m_MotionStartX);
    xform stop = YawProjected(constant.m_MotionStopX);
    xform previous = YawProjected(GetClipMotionX(constant, memory, t.previous));
    xform current = YawProjected(GetClipMotionX(constant, memory, t.current));
    xform* const others[] = {&stop, &previous, &current};
    cliprootmotion::ApplyOffsets(constant, start, others, 3);
    output.m_MotionX = current;
    output.m_MotionStartX = start;
    output.m_MotionStopX = stop;

    xform delta = cliprootmotion::Delta(constant, input, t, start, stop, previous, current);
    // Only the turn about Y stays.
    float4 turn{0, delta.q.y * cliprootmotion::InverseW(delta.q), 0, 0};
    if (constant.m_LoopBlendPositionY)
        delta.t.y = 0.0f;
    if (constant.m_LoopBlendPositionXZ)
        delta.t.x = delta.t.z = 0.0f;
    if (constant.m_LoopBlendOrientation)
        turn = float4{0, 0, 0, 0};
    delta.q = math::normalize(float4{turn.x, turn.y, turn.z, 1.0f});
    output.m_DX = delta;
}
} // namespace animation
} // namespace corvane
