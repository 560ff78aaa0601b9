/*
 * Turns the curve indices of a clip muscle constant into transforms and whole poses, and keeps the
 * table that names the slots. A single transform is sampled from the clip at the time asked for; a
 * pose is gathered from values that already exist, either a sampled output or the starts of the
 * value deltas. Both routes end in TransformOf, which normalizes the rotation. The name tables are
 * globals written without a lock, so BuildMuscleCurveNameTable has to finish before another thread
 * reads them.
 */
#include "Runtime/Animator/corvane/ClipMuscle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Runtime/Animator/corvane/BoneDoF.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"

// The small transform helpers of every evaluation stay inline: as calls they pass their
// transforms through memory.
#if defined(__GNUC__)
#define CLIPMUSCLE_INLINE inline __attribute__((always_inline))
#else
#define CLIPMUSCLE_INLINE inline
#endif

namespace corvane
{
namespace animation
{
namespace clipmuscle
{
char gNames[kClipIndexCount][kMuscleCurveNameSize];
// Sorted by the high half, so an entry's position is not its slot; gNames stays in slot order.
uint64_t gIdentifiers[kClipIndexCount];

void SetName(uint32_t slot, const char* a, const char* b = "", const char* c = "", const char* d = "")
{
    // A name longer than 127 characters is cut to fit, and its identifier is then the CRC of the
    // cut text.
    std::snprintf(gNames[slot], kMuscleCurveNameSize, "%s%s%s%s", a, b, c, d);
}

// A rotation read from curves; one of zero length (only a damaged clip has all four curves
// at 0) is the identity rather than a non-finite value.
CLIPMUSCLE_INLINE float4 Rotation(const float4& q)
{
    // This is the squared length, which is what rsqrt needs: (0, 0, 0, 2) gives 4, the factor 0.5
    // and (0, 0, 0, 1). A NaN fails the test below and also ends as the identity.
    const float length = math::dot(q, q);
    return length > 0.0f ? math::operator*(q, math::rsqrt(length)) : float4{0, 0, 0, 1};
}

// Translation x, y, z and rotation x, y, z, w.
CLIPMUSCLE_INLINE xform TransformOf(const float* v)
{
    xform x;
    x.t = {v[0], v[1], v[2], 0.0f};
    x.q = Rotation(float4{v[3], v[4], v[5], v[6]});
    return x;
}

// Seven components from slot onward: missing translation and rotation x, y, z read 0, a
// missing rotation w 1.
template <class Read>
CLIPMUSCLE_INLINE xform TransformFrom(const ClipMuscleConstant& constant, uint32_t slot, Read read)
{
    float v[7] = {0, 0, 0, 0, 0, 0, 1};
    for (uint32_t i = 0; i < 7; ++i)
    {
        const int32_t curve = constant.m_IndexArray[slot + i];
        // Only -1 keeps the preset component. Any other index reaches read, which has to do its
        // own bounds test, as the one in PoseFrom does.
        if (curve != -1)
            v[i] = read(curve);
    }
    return TransformOf(v);
}

xform SampledTransform(const ClipMuscleConstant& constant, ClipMemory& memory, uint32_t slot, float time)
{
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr)
        return xform();
    // The readers' own memory: sampling the previous or the target time through the clip's
    // memory would send its whole-clip playback back to the stream's start every frame.
    float v[7] = {0, 0, 0, 0, 0, 0, 1};
    // Passes seven consecutive indices starting at slot, so slot + 6 must still lie inside the
    // index array.
    SampleClipCurves(*clip, &time, GetClipReaderMemory(memory, time), &constant.m_IndexArray[slot], 7, v);
    return TransformOf(v);
}

// Root, goals, muscles and finger values through read(curve) for curves below count.
template <class Read>
void PoseFrom(const ClipMuscleConstant& constant, uint32_t count, Read read, human::HumanPose& pose)
{
    // With a count of 0 no index passes, so read is not called and the null arrays the callers may
    // hold are not touched. A rotation whose four curves all fail the test reads 0, 0, 0, 0, which
    // Rotation turns into the identity.
    const auto value = [&](uint32_t slot) {
        const int32_t curve = constant.m_IndexArray[slot];
        return curve >= 0 && (uint32_t)curve < count ? read((uint32_t)curve) : 0.0f;
    };
    const auto transform = [&](uint32_t slot) {
        return TransformFrom(constant, slot, [&](int32_t curve) {
            return curve >= 0 && (uint32_t)curve < count ? read((uint32_t)curve) : 0.0f;
        });
    };
    pose.m_RootX = transform(kRootSlot);
    for (uint32_t g = 0; g < (uint32_t)human::kLastGoal; ++g)
    {
        const xform goal = transform(kGoalSlot + 7 * g);
        pose.m_GoalArray[g].m_X.t = goal.t;
        pose.m_GoalArray[g].m_X.q = goal.q;
    }
    for (uint32_t j = 0; j < (uint32_t)human::kBodyDoFCount; ++j)
        pose.m_DoFArray[j] = value(kMuscleSlot + j);
    for (uint32_t k = 0; k < (uint32_t)human::kHandDoFCount; ++k)
    {
        pose.m_LeftHandPose.m_DoFArray[k] = value(kLeftHandSlot + k);
        pose.m_RightHandPose.m_DoFArray[k] = value(kRightHandSlot + k);
    }
}
} // namespace clipmuscle

// Fills the slots in the order of the slot constants: 14 transform components, 28 goal components
// up to slot 42, the muscles up to 94, then 20 values for each hand up to 134.
void BuildMuscleCurveNameTable()
{
    using clipmuscle::SetName;
    const char* const transforms[] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y",
                                      "MotionQ.z", "MotionQ.w", "RootT.x",   "RootT.y",   "RootT.z",
                                      "RootQ.x",   "RootQ.y",   "RootQ.z",   "RootQ.w"};
    for (uint32_t i = 0; i < 14; ++i)
        SetName(i, transforms[i]);
    // This order defines the goal numbers: 0 and 1 are the feet, 2 and 3 the hands, left before
    // right. Human motion swaps sides by flipping the lowest bit, so left and right must stay
    // paired.
    const uint32_t goalBones[] = {human::kLeftFoot, human::kRightFoot, human::kLeftHand, human::kRightHand};
    const char* const components[] = {"T", ".x", "T", ".y", "T", ".z", "Q", ".x", "Q", ".y", "Q", ".z", "Q", ".w"};
    // Goal 1 with component 3 lands in slot 14 + 7 + 3 = 24 and takes the right foot's bone name
    // followed by "Q" and ".x".
    for (uint32_t g = 0; g < 4; ++g)
        for (uint32_t c = 0; c < 7; ++c)
            SetName(kGoalSlot + 7 * g + c, human::HumanBoneName(goalBones[g]), components[2 * c], components[2 * c + 1]);
    for (uint32_t j = 0; j < (uint32_t)human::kBodyDoFCount; ++j)
        SetName(kMuscleSlot + j, human::HumanMuscleName(j));
    const char* const hands[] = {"LeftHand.", "RightHand."};
    // Relies on the right hand's slots following the left's directly: hand 1, finger 2, value 3 is
    // slot 94 + 20 + 8 + 3 = 125.
    for (uint32_t h = 0; h < 2; ++h)
        for (uint32_t f = 0; f < 5; ++f)
            for (uint32_t m = 0; m < 4; ++m)
                SetName(kLeftHandSlot + 20 * h + 4 * f + m, hands[h], human::GetFingerName(f), ".",
                        human::GetFingerDoFName(m));
    // Has to follow the naming loops, since each CRC is taken from the finished name.
    for (uint32_t i = 0; i < (uint32_t)kClipIndexCount; ++i)
        clipmuscle::gIdentifiers[i] = ((uint64_t)Crc32OfName(clipmuscle::gNames[i]) << 32) | i;
    // Only the CRC halves are compared, so the order of two names with equal CRCs would be
    // unspecified.
    std::sort(clipmuscle::gIdentifiers, clipmuscle::gIdentifiers + kClipIndexCount,
              [](uint64_t a, uint64_t b) { return (a >> 32) < (b >> 32); });
}

const char* GetMuscleCurveName(uint32_t slot)
{
    return slot < (uint32_t)kClipIndexCount ? clipmuscle::gNames[slot] : nullptr;
}

const uint64_t* GetMuscleCurveIdentifiers()
{
    return clipmuscle::gIdentifiers;
}

xform GetClipMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return clipmuscle::SampledTransform(constant, memory, kMotionSlot, time);
}

xform GetClipRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return clipmuscle::SampledTransform(constant, memory, kRootSlot, time);
}

xform GetClipGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, uint32_t goal, float time)
{
    // A goal of 4 would start at slot 42 and read muscle curves as a transform, hence the bound.
    return goal < (uint32_t)human::kLastGoal ? clipmuscle::SampledTransform(constant, memory, kGoalSlot + 7 * goal, time)
                                             : xform();
}

bool HasMotionCurves(const ClipMuscleConstant& constant)
{
    // One curve out of the seven is enough; the missing ones then read as identity components.
    for (uint32_t i = 0; i < 7; ++i)
        if (constant.m_IndexArray[kMotionSlot + i] != -1)
            return true;
    return false;
}

uint32_t GetClipCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    return clip != nullptr ? GetClipCurveCount(*clip) : 0;
}

void HumanPoseFromClipValues(const ClipMuscleConstant& constant, const ClipOutput& output, human::HumanPose& pose)
{
    const float* values = output.m_Values;
    // The count comes from the constant's clip, not from the output, so the output must have been
    // sampled from that same clip.
    clipmuscle::PoseFrom(constant, values != nullptr ? GetClipCurveCount(constant) : 0,
                         [values](uint32_t curve) { return values[curve]; }, pose);
}

void GetClipStartHumanPose(const ClipMuscleConstant& constant, const ValueDelta* deltas, human::HumanPose& pose)
{
    // The deltas must hold at least m_ValueArrayDeltaCount entries, indexed by curve number like
    // the sampled values.
    clipmuscle::PoseFrom(constant, deltas != nullptr ? constant.m_ValueArrayDeltaCount : 0,
                         [deltas](uint32_t curve) { return deltas[curve].m_Start; }, pose);
}
} // namespace animation
} // namespace corvane

#undef CLIPMUSCLE_INLINE
