// A generic clip's root motion: no motion curves, the delta through the end or the start of a
// looping clip (table), equal times, a tilt that reports no turn, the orientation and level
// offsets and the kept original position; the previous root and feet of a human clip, and its
// motion: flags a clip with motion curves ignores, height from the feet, the loop blend's
// corrections value by value, the target a cycle ahead, mirrored targets, and a streamed clip
// played through one memory reading as through fresh ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/ClipRootMotion.h"
#include "Runtime/Animator/corvane/HumanPoseOps.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "support/RuntimeTestClips.h"

namespace cliprootmotiontest
{
using namespace corvane::animation;
using corvane::float4;
using corvane::xform;

// One second of dense frames at 10 a second: curve 0 moves 2 units a second along z, curve 1
// tilts about x by 0.3 a second (rotation x; w read as 1), curve 2 lifts y by 0.5 a second.
struct RootMotionTest : ::testing::Test
{
    corvane::memory::ChainedAllocator allocator{1 << 14};
    ClipMuscleConstant* constant = nullptr;
    ClipMemory* memory = nullptr;
    MotionOutput output;

    void SetUp() override { Build({}); }

    // The dense curves 0-2, then constant curves 3 onward with the values given.
    void Build(std::vector<float> constants)
    {
        runtimeclips::ClipParts parts;
        parts.constants = constants;
        parts.denseFrames = 11;
        parts.denseCurves = 3;
        parts.sampleRate = 10.0f;
        for (int f = 0; f <= 10; ++f)
            for (float perSecond : {2.0f, 0.3f, 0.5f})
                parts.samples.push_back(perSecond * 0.1f * (float)f);
        Clip* clip = runtimeclips::MakeClip(allocator, parts);
        constant = new (allocator.Allocate(sizeof(ClipMuscleConstant), 16)) ClipMuscleConstant();
        constant->m_Clip.Set(clip);
        constant->m_KeepOriginalPositionY = false;
        constant->m_MotionStopX.t = {0, 0, 2, 0};
        memory = CreateClipMemory(*clip, GetClipCurveCount(*clip), allocator);
    }

    void Evaluate(float previous, float current)
    {
        ClipMotionInput input;
        input.m_PreviousTime = previous;
        input.m_Time = current;
        EvaluateClipMotion(*constant, input, output, *memory);
    }
};

TEST_F(RootMotionTest, WithoutMotionCurvesTheMotionIsTheIdentity)
{
    output.m_DX.t = {5, 5, 5, 0};
    output.m_MotionX.q = {1, 0, 0, 0};
    output.m_MotionStartX.t = {7, 0, 0, 0};
    output.m_MotionStopX.t = {8, 0, 0, 0};
    Evaluate(0.2f, 0.6f);
    const xform identity;
    EXPECT_EQ(std::memcmp(&output.m_DX, &identity, sizeof(xform)), 0);
    EXPECT_EQ(output.m_MotionX.q.x, 0.0f);
    EXPECT_EQ(output.m_MotionStartX.t.x, 7.0f);
    EXPECT_EQ(output.m_MotionStopX.t.x, 8.0f);
}

TEST_F(RootMotionTest, LoopingDeltasRunThroughTheEndOrTheStart)
{
    constant->m_IndexArray[kMotionSlot + 0] = -1;
    constant->m_IndexArray[kMotionSlot + 2] = 0; // MotionT.z
    Evaluate(0.2f, 0.6f);
    EXPECT_EQ(output.m_DX.t.z, 0.0f); // no "MotionT.x": no motion at all
    constant->m_IndexArray[kMotionSlot + 0] = 2; // "MotionT.x" reads the lift, 0.5 a second
    constant->m_LoopTime = true;
    struct Case
    {
        float previous, current, z;
    } cases[] = {{0.9f, 0.1f, (2.0f - 1.8f) + 0.2f},  // previous to stop, start to current
                 {0.1f, 0.9f, (0.0f - 0.2f) + (1.8f - 2.0f)}, // previous to start, stop to current
                 {0.3f, 0.7f, 0.8f},
                 {0.4f, 0.4f, 0.0f}};
    for (const Case& c : cases)
    {
        Evaluate(c.previous, c.current);
        EXPECT_NEAR(output.m_DX.t.z, c.z, 1e-5f) << c.previous << " " << c.current;
        EXPECT_NEAR(output.m_MotionX.t.z, 2.0f * c.current, 1e-5f);
        EXPECT_EQ(output.m_DX.s.x, 1.0f);
    }
    // Without looping the input times decide: past the end both read the stop, no motion.
    constant->m_LoopTime = false;
    Evaluate(1.2f, 1.5f);
    EXPECT_NEAR(output.m_DX.t.z, 0.0f, 1e-6f);
}

TEST_F(RootMotionTest, TiltsReportNoTurnAndOffsetsTurnAndLift)
{
    constant->m_IndexArray[kMotionSlot + 0] = 2;
    constant->m_IndexArray[kMotionSlot + 2] = 0;
    constant->m_IndexArray[kMotionSlot + 3] = 1; // MotionQ.x: a tilt about x
    Evaluate(0.2f, 0.7f);
    EXPECT_NEAR(output.m_DX.q.w, 1.0f, 1e-6f);
    EXPECT_NEAR(output.m_DX.q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(output.m_MotionX.q.w, 1.0f, 1e-6f);

    // 90 degrees of orientation offset turns motion, start and stop about +Y; the level only
    // lifts the translations.
    constant->m_OrientationOffsetY = 90.0f;
    constant->m_Level = 0.25f;
    constant->m_MotionStartX.t = {0.5f, 0.1f, 0, 0};
    Evaluate(0.2f, 0.7f);
    const float s = std::sin(0.785398f);
    for (const xform* x : {&output.m_MotionX, &output.m_MotionStartX, &output.m_MotionStopX})
    {
        EXPECT_NEAR(x->q.y, s, 1e-5f);
        EXPECT_NEAR(x->q.w, s, 1e-5f);
    }
    EXPECT_NEAR(output.m_MotionStartX.t.x, 0.5f, 1e-6f);
    EXPECT_NEAR(output.m_MotionStartX.t.y, 0.35f, 1e-6f);
    EXPECT_NEAR(output.m_MotionX.t.z, 1.4f, 1e-5f);
    EXPECT_NEAR(output.m_MotionX.t.x, 0.35f + 0.0f, 1e-5f); // x reads the lift curve, not turned
    EXPECT_NEAR(output.m_MotionX.t.y, 0.25f, 1e-6f);

    // Keeping the original position puts the start at level 0 and at x = z = 0.
    constant->m_OrientationOffsetY = 0.0f;
    constant->m_Level = 0.0f;
    constant->m_KeepOriginalPositionY = true;
    constant->m_MotionStartX.t = {0.5f, 0.1f, -0.3f, 0};
    Evaluate(0.2f, 0.7f);
    EXPECT_NEAR(output.m_MotionStartX.t.y, 0.0f, 1e-6f);
    EXPECT_NEAR(output.m_MotionStartX.t.x, 0.5f, 1e-6f);
    constant->m_KeepOriginalPositionXZ = true;
    Evaluate(0.2f, 0.7f);
    EXPECT_NEAR(output.m_MotionStartX.t.x, 0.0f, 1e-6f);
    EXPECT_NEAR(output.m_MotionStartX.t.z, 0.0f, 1e-6f);
}

TEST_F(RootMotionTest, PreviousRootAndFeetAtThePreviousTime)
{
    constant->m_IndexArray[kRootSlot + 1] = 2;       // RootT.y
    constant->m_IndexArray[kGoalSlot + 2] = 0;       // LeftFootT.z
    constant->m_IndexArray[kGoalSlot + 7 + 0] = 2;   // RightFootT.x
    ClipMotionInput input;
    input.m_PreviousTime = 0.4f;
    input.m_Time = 0.9f;
    SetPreviousRootAndFeetX(*constant, input, output, *memory);
    EXPECT_NEAR(output.m_PrevRootX.t.y, 0.2f, 1e-6f);
    EXPECT_NEAR(output.m_PrevLeftFootX.t.z, 0.8f, 1e-6f);
    EXPECT_NEAR(output.m_PrevRightFootX.t.x, 0.2f, 1e-6f);
    EXPECT_NEAR(output.m_PrevRootX.q.w, 1.0f, 1e-6f);
}

struct HumanMotionTest : RootMotionTest
{
    ClipOutput* values = nullptr;
    corvane::human::HumanPose pose;

    void Sample(float time)
    {
        const Clip& clip = *constant->m_Clip.Get();
        values = CreateClipOutput(GetClipCurveCount(clip), allocator);
        SampleClip(clip, &time, *memory, *values);
    }

    void Run(const ClipMotionInput& input)
    {
        float n = 0, cycles = 0;
        Sample(ComputeClipTime(constant->m_LoopTime, input.m_Reverse, n, cycles, input.m_Time, constant->m_StartTime,
                               constant->m_StopTime, constant->m_CycleOffset + input.m_CycleOffset));
        corvane::human::InitHumanPose(pose);
        SetPreviousRootAndFeetX(*constant, input, output, *memory);
        EvaluateClipHumanMotion(*constant, input, *values, output, pose, *memory);
    }
};

TEST_F(HumanMotionTest, ClipsWithMotionCurvesIgnoreTheRootFlags)
{
    Build({0.3f, 1.0f});
    constant->m_IndexArray[kMotionSlot + 2] = 0;
    constant->m_IndexArray[kMotionSlot + 0] = 2;
    constant->m_IndexArray[kRootSlot + 1] = 4; // RootT.y 1
    constant->m_IndexArray[kMuscleSlot + 5] = 3;
    ClipMotionInput input;
    input.m_PreviousTime = 0.2f;
    input.m_Time = 0.6f;
    input.m_TargetIndex = 1;
    input.m_TargetTime = 0.8f;
    Run(input);
    const MotionOutput plain = output;
    const corvane::human::HumanPose plainPose = pose;
    EXPECT_NEAR(plain.m_DX.t.z, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(plainPose.m_DoFArray[5], 0.3f);

    constant->m_Level = 2;
    constant->m_OrientationOffsetY = 45;
    constant->m_KeepOriginalOrientation = constant->m_KeepOriginalPositionXZ = true;
    constant->m_LoopBlendOrientation = constant->m_LoopBlendPositionY = constant->m_LoopBlendPositionXZ = true;
    constant->m_HeightFromFeet = true;
    output = MotionOutput();
    Run(input);
    EXPECT_EQ(std::memcmp(&output, &plain, sizeof(MotionOutput)), 0);
    EXPECT_EQ(std::memcmp(&pose, &plainPose, sizeof(corvane::human::HumanPose)), 0);
}

TEST_F(HumanMotionTest, HeightFromTheFeetTakesTheLowerFoot)
{
    Build({1.0f, -0.7f, -0.6f});
    constant->m_IndexArray[kRootSlot + 1] = 3;         // RootT.y 1
    constant->m_IndexArray[kGoalSlot + 1] = 4;         // LeftFootT.y -0.7
    constant->m_IndexArray[kGoalSlot + 7 + 1] = 5;     // RightFootT.y -0.6
    constant->m_KeepOriginalPositionY = false;
    ClipMotionInput input;
    input.m_PreviousTime = 0.2f;
    input.m_Time = 0.6f;
    Run(input);
    EXPECT_NEAR(output.m_MotionX.t.y, 1.0f, 1e-6f);
    constant->m_HeightFromFeet = true;
    Run(input);
    EXPECT_NEAR(output.m_MotionX.t.y, 0.3f, 1e-6f);
    // The root is then expressed above that motion.
    EXPECT_NEAR(pose.m_RootX.t.y, 0.7f, 1e-5f);
}

// Worked by hand from the loop blend, with identity rotations except the left foot's
// correction (a quarter turn about Y, so its weighted rotations are normalise(0, w s, 0, s),
// s = sqrt(1/2)): the clip starts its root at (0.1, 1, 0) and its stop root lies 2 along z
// short of the delta pose's root (0.2, 0.1, -2), so the stop root B = (-0.1, 0.9, 2) and the
// correction D = (E^-1 B)^-1 (S^-1 start) = (0.2, 0.1, 0). Motion and root run 2 a second
// along z; the root stands 1 high, the left foot 0.15 to the left. At previous 0.2, current
// 0.3 and a left-foot target at 0.8, with translations adding up:
//   root N^-1 R W(D, 0.3)                  = (0, 1, 0) + 0.3 D
//   left foot goal root (goal W(g0, 0.3))  = root + (0.15, 0, 0) + 0.3 (0, 0, 0.4)
//   previous left foot P^-1 R(0.2) W(D, 0.2) (foot W(g0, 0.2)) = (0, 1, 0) + 0.2 D + (0.15, 0, 0.08)
//   previous right foot, g1 = (0, 0, -0.2)  = (0, 1, 0) + 0.2 D + (0, 0, -0.04)
//   target (N^-1 T)(T^-1 R(0.8) W(D, 0.8))(G W(g0, 0.8)) = (0, 0, 1) + (0, 1, 0) + 0.8 D + (0.15, 0, 0.32)
// muscle 5 reads 0.3 plus 0.3 of the delta's 0.5, a finger without a curve 0.3 of the delta's 1.
TEST_F(HumanMotionTest, LoopBlendCorrectionsOfThePoseAndTheFeetValueByValue)
{
    Build({1.0f, 0.15f, 0.3f});
    constant->m_IndexArray[kMotionSlot + 2] = 0;   // MotionT.z
    constant->m_IndexArray[kRootSlot + 1] = 3;     // RootT.y 1
    constant->m_IndexArray[kRootSlot + 2] = 0;     // RootT.z
    constant->m_IndexArray[kGoalSlot + 0] = 4;     // LeftFootT.x 0.15
    constant->m_IndexArray[kMuscleSlot + 5] = 5;   // 0.3
    constant->m_LoopTime = true;
    constant->m_StartX.t = {0.1f, 1.0f, 0, 0};
    corvane::human::HumanPose& delta = constant->m_DeltaPose;
    delta.m_RootX.t = {0.2f, 0.1f, -2.0f, 0};
    const float s = std::sqrt(0.5f);
    delta.m_GoalArray[0].m_X.t = {0, 0, 0.4f, 0};
    delta.m_GoalArray[0].m_X.q = {0, s, 0, s};
    delta.m_GoalArray[1].m_X.t = {0, 0, -0.2f, 0};
    delta.m_DoFArray[5] = 0.5f;
    delta.m_LeftHandPose.m_DoFArray[2] = 1.0f;
    ClipMotionInput input;
    input.m_PreviousTime = 0.2f;
    input.m_Time = 0.3f;
    input.m_TargetIndex = 2;
    input.m_TargetTime = 0.8f;

    // The quarter turn weighted by w: normalise(0, w s, 0, s) = (0, w, 0, 1) / sqrt(1 + w^2).
    const auto turn = [](float w) { return float4{0, w / std::sqrt(1 + w * w), 0, 1 / std::sqrt(1 + w * w)}; };
    const float4 none{0, 0, 0, 1};
    struct Row
    {
        const char* what;
        const xform* actual;
        float4 plainT, plainQ, blendT, blendQ;
    } rows[] = {
        {"root", &pose.m_RootX, {0, 1, 0, 0}, none, {0.06f, 1.03f, 0, 0}, none},
        {"left foot goal", &pose.m_GoalArray[0].m_X, {0.15f, 1, 0, 0}, none, {0.21f, 1.03f, 0.12f, 0}, turn(0.3f)},
        {"previous left foot", &output.m_PrevLeftFootX, {0.15f, 1, 0, 0}, none, {0.19f, 1.02f, 0.08f, 0}, turn(0.2f)},
        {"previous right foot", &output.m_PrevRightFootX, {0, 1, 0, 0}, none, {0.04f, 1.02f, -0.04f, 0}, none},
        {"target", &output.m_TargetX, {0.15f, 1, 1, 0}, none, {0.31f, 1.08f, 1.32f, 0}, turn(0.8f)},
        {"delta", &output.m_DX, {0, 0, 0.2f, 0}, none, {0, 0, 0.2f, 0}, none},
    };
    const auto expectNear = [](const float4& actual, const float4& expected, const char* what, const char* part) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what << " " << part;
        EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what << " " << part;
        EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what << " " << part;
        EXPECT_NEAR(actual.w, expected.w, 1e-5f) << what << " " << part;
    };
    for (const bool blend : {false, true})
    {
        constant->m_LoopBlend = blend;
        output = MotionOutput();
        Run(input);
        for (const Row& r : rows)
        {
            expectNear(r.actual->t, blend ? r.blendT : r.plainT, r.what, blend ? "t, loop blend" : "t");
            expectNear(r.actual->q, blend ? r.blendQ : r.plainQ, r.what, blend ? "q, loop blend" : "q");
        }
        EXPECT_NEAR(pose.m_DoFArray[5], blend ? 0.45f : 0.3f, 1e-6f);
        EXPECT_NEAR(pose.m_LeftHandPose.m_DoFArray[2], blend ? 0.3f : 0.0f, 1e-6f);
    }
}

// The layer evaluation's order through one memory (previous root and feet, the whole clip,
// then the motion, target and pose) gives, frame after frame and across the loop, exactly
// what fresh memories give: the readers' own memories change only the cost.
TEST_F(HumanMotionTest, AStreamedClipPlayedThroughOneMemoryReadsAsThroughFreshOnes)
{
    runtimeclips::ClipParts parts;
    parts.streamWords = runtimeclips::StreamWords(runtimeclips::ForwardFrames(42, 12, 0.1f));
    parts.streamedCurves = 42;
    Clip* clip = runtimeclips::MakeClip(allocator, parts);
    constant->m_Clip.Set(clip);
    for (int32_t i = 0; i < 42; ++i)
        constant->m_IndexArray[(size_t)i] = i;
    constant->m_StopTime = 1.2f;
    constant->m_LoopTime = constant->m_LoopBlend = constant->m_Mirror = true;
    ClipMemory* played = CreateClipMemory(*clip, 42, allocator);
    ClipOutput* sampled = CreateClipOutput(42, allocator);
    ClipMotionInput input;
    input.m_TargetIndex = 3;
    input.m_TargetTime = 1.6f;
    const auto evaluate = [&](ClipMemory& memory, MotionOutput& out, corvane::human::HumanPose& result) {
        float n = 0, cycles = 0;
        const float time = ComputeClipTime(true, false, n, cycles, input.m_Time, constant->m_StartTime,
                                           constant->m_StopTime, constant->m_CycleOffset);
        corvane::human::InitHumanPose(result);
        SetPreviousRootAndFeetX(*constant, input, out, memory);
        SampleClip(*clip, &time, memory, *sampled);
        EvaluateClipHumanMotion(*constant, input, *sampled, out, result, memory);
    };
    for (int frame = 0; frame < 30; ++frame)
    {
        input.m_PreviousTime = input.m_Time;
        input.m_Time = 0.07f * (float)frame;
        MotionOutput once, fresh;
        corvane::human::HumanPose oncePose, freshPose;
        evaluate(*played, once, oncePose);
        ClipMemory* own = CreateClipMemory(*clip, 42, allocator);
        evaluate(*own, fresh, freshPose);
        DestroyClipMemory(own, allocator);
        EXPECT_EQ(std::memcmp(&once, &fresh, sizeof(MotionOutput)), 0) << frame;
        EXPECT_EQ(std::memcmp(&oncePose, &freshPose, sizeof(corvane::human::HumanPose)), 0) << frame;
    }
    DestroyClipMemory(played, allocator);
}

TEST_F(HumanMotionTest, ALoopBlendedTargetACycleAheadAdvancesByACycle)
{
    constant->m_IndexArray[kMotionSlot + 0] = 2;
    constant->m_IndexArray[kMotionSlot + 2] = 0; // MotionT.z 2 a second; stop at z 2
    constant->m_LoopTime = true;
    ClipMotionInput input;
    input.m_PreviousTime = 0.2f;
    input.m_Time = 0.3f;
    input.m_TargetTime = 1.3f;
    Run(input);
    EXPECT_NEAR(output.m_TargetX.t.z, 0.0f, 1e-5f); // the target's clip time is the current one
    constant->m_LoopBlend = true;
    Run(input);
    EXPECT_NEAR(output.m_TargetX.t.z, 2.0f, 1e-5f);
    // A target far ahead ends in a few steps.
    input.m_TargetTime = 1e20f;
    Run(input);
    EXPECT_FALSE(std::isnan(output.m_TargetX.t.x));
}

TEST_F(HumanMotionTest, MirroredTargetsTakeTheOtherSidesGoal)
{
    Build({-0.9f, 0.4f, -0.5f, 0.8f});
    for (uint32_t g = 0; g < 4; ++g)
        constant->m_IndexArray[kGoalSlot + 7 * g] = 3 + (int32_t)g; // goal g's T.x
    ClipMotionInput input;
    input.m_PreviousTime = 0.2f;
    input.m_Time = 0.6f;
    input.m_Mirror = true;
    struct Case
    {
        int32_t index;
        float x;
        float4 q;
    } cases[] = {{2, -0.4f, {0, 1, 0, 0}}, {3, 0.9f, {0, 1, 0, 0}}, {4, -0.8f, {0, 0, 1, 0}}, {5, 0.5f, {0, 0, 1, 0}}};
    for (const Case& c : cases)
    {
        input.m_TargetIndex = c.index;
        Run(input);
        EXPECT_NEAR(output.m_TargetX.t.x, c.x, 1e-5f) << c.index;
        EXPECT_NEAR(std::fabs(corvane::math::dot(output.m_TargetX.q, c.q)), 1.0f, 1e-5f) << c.index;
    }
    // The pose is mirrored too: the left foot goal holds the right one's reflection.
    EXPECT_NEAR(pose.m_GoalArray[0].m_X.t.x, -0.4f, 1e-5f);
}
} // namespace cliprootmotiontest
