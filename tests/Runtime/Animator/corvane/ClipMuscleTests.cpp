// A clip's muscle curves: the slot names and their sorted identifiers, normalized time as clip
// time (table), and the transform and pose readers over clips of constant curves built by
// hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/ClipMuscle.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Animator/corvane/Human.h"
#include "support/RuntimeTestClips.h"

namespace clipmuscletest
{
using namespace corvane::animation;
using corvane::float4;
using corvane::xform;

// Checks how a clip's muscle slots are named, how a play time maps into the clip, and how slots
// become transforms and poses. The names test builds the name table before it looks anything up.
// ReaderTest's Make() builds and samples a clip, after which each test points entries of
// m_IndexArray at curves; a slot left at -1 has no curve and reads its default. Transforms are
// read through the clip memory, poses from the sampled output or from the start values of the
// value deltas.
TEST(MuscleCurveNames, SlotsNamesAndSortedIdentifiers)
{
    BuildMuscleCurveNameTable();
    // The cases sit on the edges of the layout: motion and root take 7 slots each (0 to 13), four
    // goals 7 each (14 to 41), the body 52 (42 to 93) and each hand 20 (94 to 113, 114 to 133).
    // Within a hand a finger takes 4, so 99 = 94 + 4 + 1 is the second finger's second value.
    struct Case
    {
        uint32_t slot;
        const char* name;
    } cases[] = {{0, "MotionT.x"},
                 {13, "RootQ.w"},
                 {14, "LeftFootT.x"},
                 {27, "RightFootQ.w"},
                 {41, "RightHandQ.w"},
                 {42, "Spine Front-Back"},
                 {93, "Right Hand In-Out"},
                 {94, "LeftHand.Thumb.1 Stretched"},
                 {99, "LeftHand.Index.Spread"},
                 {113, "LeftHand.Little.3 Stretched"},
                 {133, "RightHand.Little.3 Stretched"}};
    for (const Case& c : cases)
        EXPECT_STREQ(GetMuscleCurveName(c.slot), c.name) << c.slot;
    // One past the last slot, which is 133.
    EXPECT_EQ(GetMuscleCurveName(134), nullptr);

    // Each entry packs the name's CRC-32 in the high 32 bits and its slot in the low 32, so
    // ordering by identifier keeps the slot attached.
    const uint64_t* pairs = GetMuscleCurveIdentifiers();
    bool seen[kClipIndexCount] = {};
    for (int i = 0; i < kClipIndexCount; ++i)
    {
        const uint32_t slot = (uint32_t)(pairs[i] & 0xFFFFFFFFu);
        ASSERT_LT(slot, (uint32_t)kClipIndexCount);
        // With as many pairs as slots, each in range and none repeated, every slot must occur
        // exactly once.
        EXPECT_FALSE(seen[slot]);
        seen[slot] = true;
        EXPECT_EQ((uint32_t)(pairs[i] >> 32), corvane::Crc32OfName(GetMuscleCurveName(slot))) << slot;
        if (i > 0)
        {
            EXPECT_LE(pairs[i - 1] >> 32, pairs[i] >> 32);
        }
    }
}

TEST(ClipTime, NormalizedTimeAsClipTime)
{
    struct Case
    {
        bool loop, reverse;
        // Looping keeps the fraction of time plus offset: 0.5 + 0.75 = 1.25 gives 0.25 after 1
        // cycle. Without looping the result stops at 1. The fraction keeps its sign, so -0.25
        // stays -0.25, and reversed it becomes 1 + 0.25 = 1.25; both lie outside the clip's range.
        float time, offset, n, cycles;
    } cases[] = {{true, false, 1.25f, 0.0f, 0.25f, 1.0f},   {true, false, 1.0f, 0.0f, 0.0f, 1.0f},
                 {false, false, 1.25f, 0.0f, 1.0f, 1.0f},   {false, false, 1.25f, 0.5f, 1.0f, 1.0f},
                 {true, false, -0.25f, 0.0f, -0.25f, -0.0f}, {true, true, -0.25f, 0.0f, 1.25f, -0.0f},
                 {false, true, 0.0f, 0.0f, 1.0f, 0.0f},     {true, false, 0.5f, 0.75f, 0.25f, 1.0f}};
    for (const Case& c : cases)
    {
        // Neither 9 is an expected result, so an output left unwritten would fail.
        float n = 9, cycles = 9;
        const float time = ComputeClipTime(c.loop, c.reverse, n, cycles, c.time, 2.0f, 4.0f, c.offset);
        const std::string what = std::to_string(c.time) + (c.loop ? " loop" : "") + (c.reverse ? " reverse" : "");
        EXPECT_FLOAT_EQ(n, c.n) << what;
        EXPECT_EQ(cycles, c.cycles) << what;
        // EXPECT_EQ takes -0 and 0 as equal, so the sign of a zero cycle count needs its own
        // check.
        EXPECT_EQ(std::signbit(cycles), std::signbit(c.cycles)) << what;
        // The clip runs from 2 to 4, so n = 0.25 is time 2.5 and n = 1.25 is 4.5, past the stop.
        EXPECT_FLOAT_EQ(time, 2.0f + 2.0f * c.n) << what;
    }
}

// The clip time's split of a time into fraction and whole cycles gives std::modf's bits for
// every kind of float: signed zeros, whole numbers of either sign, the last floats with a
// fraction and the first without, infinities, NaN and the smallest.
TEST(ClipTime, TheFractionAndWholeCyclesAreModfsToTheBit)
{
    // Comparing the bits tells -0 from 0, which == does not: -2 must split into -0 and -2.
    const auto bits = [](float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof(u));
        return u;
    };
    // Floats step by 0.5 just below 2^23 = 8388608 and by 1 from there on, which puts the end of
    // the fractions between 8388607.5 and 8388608.
    const float values[] = {0.0f, -0.0f, 2.0f, -2.0f, 0.25f, -0.25f, 1.75f, -1.75f, 8388607.5f, -8388607.5f,
                            8388608.0f, -8388608.0f, 16777217.0f, 3.0e38f, -3.0e38f, 1.0e-45f, -1.0e-45f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::nanf(""), 123456.789f, -0.999999f};
    for (float x : values)
    {
        float whole = 7.0f, expectedWhole = 7.0f;
        const float fraction = FractionAndWhole(x, whole);
        const float expected = std::modf(x, &expectedWhole);
        // NaN compares unequal to itself and may have many bit patterns, so being NaN is all that
        // is asked of both parts.
        if (std::isnan(x))
        {
            EXPECT_TRUE(std::isnan(fraction) && std::isnan(whole));
            continue;
        }
        EXPECT_EQ(bits(fraction), bits(expected)) << x;
        EXPECT_EQ(bits(whole), bits(expectedWhole)) << x;
    }
}

// A clip whose curves are all constants, and its muscle constant with every slot -1.
struct ReaderTest : ::testing::Test
{
    corvane::memory::ChainedAllocator allocator{1 << 14};
    ClipMuscleConstant* constant = nullptr;
    ClipMemory* memory = nullptr;
    ClipOutput* output = nullptr;

    // Must run before a test uses the three pointers, which are null until then. The constant is
    // constructed in the allocator's memory, so it lives no longer than the allocator. Sampling at
    // time 0 is enough because the curves are constant.
    void Make(std::vector<float> values)
    {
        runtimeclips::ClipParts parts;
        parts.constants = values;
        Clip* clip = runtimeclips::MakeClip(allocator, parts);
        constant = new (allocator.Allocate(sizeof(ClipMuscleConstant), 16)) ClipMuscleConstant();
        constant->m_Clip.Set(clip);
        memory = CreateClipMemory(*clip, GetClipCurveCount(*clip), allocator);
        output = CreateClipOutput(GetClipCurveCount(*clip), allocator);
        const float time = 0.0f;
        SampleClip(*clip, &time, *memory, *output);
    }
};

TEST_F(ReaderTest, TransformsFromTheCurvesTheSlotsName)
{
    // Curve 0 is a translation value, curves 1 to 4 a rotation of length 2, and curves 5 to 8 a
    // rotation of zeros.
    Make({0.7f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(HasMotionCurves(*constant));
    const xform none = GetClipMotionX(*constant, *memory, 0.0f);
    EXPECT_EQ(none.t.x, 0.0f);
    EXPECT_EQ(none.q.z, 0.0f);
    EXPECT_FLOAT_EQ(none.q.w, 1.0f);
    EXPECT_EQ(none.s.y, 1.0f);

    // One mapped motion slot is enough to count as motion; the other components keep their
    // defaults.
    constant->m_IndexArray[kMotionSlot + 1] = 0; // MotionT.y
    EXPECT_TRUE(HasMotionCurves(*constant));
    const xform motion = GetClipMotionX(*constant, *memory, 0.0f);
    EXPECT_EQ(motion.t.x, 0.0f);
    EXPECT_FLOAT_EQ(motion.t.y, 0.7f);
    EXPECT_EQ(motion.t.w, 0.0f);
    EXPECT_FLOAT_EQ(motion.q.w, 1.0f);

    // Stored (0, 0, 0, 2) reads as the unit rotation; all four at 0 (a damaged clip) as the
    // identity, not a non-finite value.
    for (uint32_t i = 0; i < 4; ++i)
        constant->m_IndexArray[kRootSlot + 3 + i] = 1 + (int32_t)i;
    const xform root = GetClipRootX(*constant, *memory, 0.0f);
    EXPECT_NEAR(root.q.w, 1.0f, 1e-6f);
    EXPECT_EQ(root.q.x, 0.0f);
    for (uint32_t i = 0; i < 4; ++i)
        constant->m_IndexArray[kGoalSlot + 7 * 2 + 3 + i] = 5 + (int32_t)i;
    // Goals are 7 slots apart with the rotation after the 3 translation slots, so goal 2 reads its
    // rotation from slots 31 to 34.
    const xform goal = GetClipGoalX(*constant, *memory, 2, 0.0f);
    EXPECT_FLOAT_EQ(goal.q.w, 1.0f);
    EXPECT_TRUE(std::isfinite(goal.q.x));
}

TEST_F(ReaderTest, PosesFromSampledValuesAndFromStartValues)
{
    Make({0.1f, 0.2f, 0.3f, 0.0f, 0.0f, 3.0f, 0.0f, 0.4f, -0.5f, 0.6f});
    constant->m_IndexArray[kRootSlot + 0] = 0;
    constant->m_IndexArray[kRootSlot + 5] = 5; // RootQ.z 3, RootQ.w missing (1)
    constant->m_IndexArray[kGoalSlot + 7 + 1] = 1; // RightFootT.y
    constant->m_IndexArray[kMuscleSlot + 3] = 7;
    constant->m_IndexArray[kMuscleSlot + 51] = 8;
    constant->m_IndexArray[kRightHandSlot + 4] = 9;
    constant->m_IndexArray[kMuscleSlot + 10] = 400; // past the curves: reads 0

    corvane::human::HumanPose pose;
    // The 5s must be overwritten with 0 where a slot has no curve. The scale, weight and look-at
    // values set below are the opposite case: the reader has to leave them alone.
    for (size_t k = 0; k < corvane::human::kHandDoFCount; ++k)
        pose.m_LeftHandPose.m_DoFArray[k] = pose.m_RightHandPose.m_DoFArray[k] = 5.0f;
    pose.m_DoFArray[10] = 5.0f;
    pose.m_GoalArray[1].m_X.s = {2, 2, 2, 2};
    pose.m_GoalArray[1].m_WeightT = 0.5f;
    pose.m_LookAtWeight = {1, 1, 1, 1};
    HumanPoseFromClipValues(*constant, *output, pose);
    EXPECT_FLOAT_EQ(pose.m_RootX.t.x, 0.1f);
    // The stored rotation (0, 0, 3, 1) has length sqrt(9 + 1), so z becomes about 0.949 and w
    // about 0.316.
    EXPECT_NEAR(pose.m_RootX.q.z, 3.0f / std::sqrt(10.0f), 1e-6f);
    EXPECT_NEAR(pose.m_RootX.q.w, 1.0f / std::sqrt(10.0f), 1e-6f);
    EXPECT_FLOAT_EQ(pose.m_GoalArray[1].m_X.t.y, 0.2f);
    EXPECT_EQ(pose.m_GoalArray[1].m_X.s.x, 2.0f);
    EXPECT_EQ(pose.m_GoalArray[1].m_WeightT, 0.5f);
    EXPECT_EQ(pose.m_LookAtWeight.x, 1.0f);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[3], 0.4f);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[51], -0.5f);
    // Index 400 lies beyond the ten curves, so the 5 is replaced with 0 instead of a value from
    // past the array.
    EXPECT_EQ(pose.m_DoFArray[10], 0.0f);
    EXPECT_FLOAT_EQ(pose.m_RightHandPose.m_DoFArray[4], 0.6f);
    for (size_t k = 0; k < corvane::human::kHandDoFCount; ++k)
        EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[k], 0.0f) << k;

    // The start values of the value deltas read the same way (two deltas only: the rest 0).
    ValueDelta deltas[2] = {{0.9f, 1.0f}, {-0.3f, 1.0f}};
    // Curves 0 and 1 are now the readable ones. Muscle 3 points at curve 7 and RootQ.z at curve 5,
    // so both read 0, and the root rotation becomes (0, 0, 0, 1).
    constant->m_ValueArrayDeltaCount = 2;
    GetClipStartHumanPose(*constant, deltas, pose);
    EXPECT_FLOAT_EQ(pose.m_RootX.t.x, 0.9f);
    EXPECT_FLOAT_EQ(pose.m_GoalArray[1].m_X.t.y, -0.3f);
    EXPECT_EQ(pose.m_DoFArray[3], 0.0f);
    EXPECT_FLOAT_EQ(pose.m_RootX.q.w, 1.0f);
}
} // namespace clipmuscletest
