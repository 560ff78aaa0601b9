#pragma once
// What a clip's curves mean to the animator: the 134 muscle-curve slots of a clip muscle
// constant (motion and root transforms, four goals, 52 muscles, 40 finger values) with their
// names and name identifiers, a state's normalized time as clip time, and the readers that
// build transforms and muscle-space poses from the curves the slots name. Plain functions;
// nothing allocates.

#include <cmath>
#include <cstdint>

#include "Runtime/Animator/corvane/Clip.h"
#include "Runtime/Animator/corvane/ClipSampling.h"
#include "Runtime/Animator/corvane/Human.h"

namespace corvane
{
namespace animation
{
const uint32_t kMotionSlot = 0;
const uint32_t kRootSlot = 7;
const uint32_t kGoalSlot = 14;
const uint32_t kMuscleSlot = 42;
const uint32_t kLeftHandSlot = 94;
const uint32_t kRightHandSlot = 114;
const uint32_t kMuscleCurveNameSize = 128;

// The per-clip input of the root-motion and pose readers.
struct ClipMotionInput
{
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    // What the target transform tracks: 0 motion, 1 body, 2-5 the goals.
    int32_t m_TargetIndex = 0;
    float m_TargetTime = 1.0f;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

// Fills the slot names and their identifier pairs (slot in the low half, CRC-32 of the name
// in the high half, sorted by the CRC); made once at the animator module's start-up.
void BuildMuscleCurveNameTable();
// The slot's name ("" before the table is built), null past the 134 slots.
const char* GetMuscleCurveName(uint32_t slot);
// The 134 identifier pairs, ascending by name CRC.
const uint64_t* GetMuscleCurveIdentifiers();

// std::modf without its call: the fraction of x (x less its whole part, exact) with the whole
// part in whole, both with the sign of x; past 2^23 every float is whole, and infinities have
// no fraction; NaN gives NaN for both. The same bits as std::modf for every float.
inline float FractionAndWhole(float x, float& whole)
{
    if (!(std::fabs(x) < 8388608.0f))
    {
        whole = x;
        return std::isnan(x) ? x : std::copysign(0.0f, x);
    }
    const float truncated = (float)(int32_t)x;
    whole = std::copysign(truncated, x);
    return std::copysign(x - truncated, x);
}

// Clip time in seconds for a state's normalized time; n receives the normalized clip time and
// cycles the whole cycles (with the sign of the time plus offset). Inline: every clip of every
// layer asks it twice a frame.
inline float ComputeClipTime(bool loop, bool reverse, float& normalizedClipTime, float& cycles, float normalizedTime,
                             float startTime, float stopTime, float cycleOffset)
{
    float whole = 0.0f;
    const float fraction = FractionAndWhole(normalizedTime + cycleOffset, whole);
    cycles = whole;
    float n = loop ? fraction : std::fmin(std::fmax(normalizedTime, 0.0f), 1.0f);
    if (reverse)
        n = 1.0f - n;
    normalizedClipTime = n;
    return startTime + (stopTime - startTime) * n;
}

// Transforms from slots 0-6, 7-13 and 14 + 7 goal onward, sampled at the clip time; missing
// curves read as the identity's components, a rotation of zero length as the identity.
xform GetClipMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
xform GetClipRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
xform GetClipGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, uint32_t goal, float time);
bool HasMotionCurves(const ClipMuscleConstant& constant);
uint32_t GetClipCurveCount(const ClipMuscleConstant& constant);

// Root, goal transforms (not their scales), muscles and finger values from the sampled values
// (the constant's curve count of them), or from the start value of each value delta; a slot
// of -1, or naming a curve past the values, gives 0.
void HumanPoseFromClipValues(const ClipMuscleConstant& constant, const ClipOutput& output, human::HumanPose& pose);
void GetClipStartHumanPose(const ClipMuscleConstant& constant, const ValueDelta* deltas, human::HumanPose& pose);
} // namespace animation
} // namespace corvane
