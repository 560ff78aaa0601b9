// The frame clock follows real time, clamped and scaled; fixed steps catch up with it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/Runtime/Core/GameCode/GameCodeTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Runs the frame's fixed steps; counts them.
int RunFixedSteps(TimeManager& time)
{
    int steps = 0;
    while (time.StepFixed())
        ++steps;
    return steps;
}

// The scale is 0.5, so the second frame adds 0.02 * 0.5 = 0.01 although five real seconds went by.
// The third adds 0.1 * 0.5 = 0.05, which makes 0.06.
TEST(TimeManager, TheFrameAfterAResetMakesNoStepAndTheNextSteps002TimesTheScale)
{
    ManualClockTimeManager time;
    time->SetTimeScale(0.5f);
    time.Advance(5.0);
    time->Update();
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_EQ(time->GetFrameCount(), 1);
    time.Advance(5.0);
    time->Update();
    EXPECT_FLOAT_EQ((float)time->GetCurTime(), 0.01f);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.01f);
    EXPECT_EQ(time->GetUnscaledTime(), 0.0) << "not counted in the first two frames";
    time.Advance(0.1);
    time->Update();
    EXPECT_FLOAT_EQ((float)time->GetCurTime(), 0.06f) << "from then on real time, scaled";
    // Once counting begins, the real time of the first two frames is included: 5 + 5 + 0.1 = 10.1,
    // untouched by the scale.
    EXPECT_NEAR(time->GetUnscaledTime(), 10.1, 1e-9);

    // A level load restarts the two-frame start, and the time since level load with it.
    time->LevelLoaded();
    time->Update();
    EXPECT_FLOAT_EQ((float)time->GetTimeSinceLevelLoad(), 0.0f);
    time->Update();
    EXPECT_FLOAT_EQ((float)time->GetTimeSinceLevelLoad(), 0.01f);
}

TEST(TimeManager, AHitchAdvancesByTheMaximumAllowedStepAndRunsItsFixedSteps)
{
    ManualClockTimeManager time;
    time->Update();
    time->Update();
    // Fixed steps already owed are run off here, so that the count below belongs to the hitch
    // alone.
    RunFixedSteps(*time);
    double before = time->GetCurTime();
    time.Advance(2.0);
    time->Update();
    EXPECT_EQ(time->GetCurTime() - before, (double)(1.0f / 3.0f));
    int steps = RunFixedSteps(*time);
    // A third of a second holds 16.67 steps of 0.02. From fixed time 0.02, the frame at about
    // 0.353 allows 0.04 to 0.34, which is 16 steps; a seventeenth appears if rounding left the
    // step at 0.02 still to run.
    EXPECT_TRUE(steps == 16 || steps == 17) << steps;
    EXPECT_LE(time->GetFixedTime(), time->GetCurTime());
    // Together with the line above: fixed time never runs ahead of the frame, and less than one
    // whole step is left owing.
    EXPECT_GT(time->GetFixedTime() + 0.02, time->GetCurTime());

    // The lost time is dropped: the next ordinary frame steps only what passed since.
    time.Advance(0.01);
    time->Update();
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.01f);
    // Frames closer together than 0.00001 s still step that much.
    before = time->GetCurTime();
    time.Advance(0.000001);
    time->Update();
    EXPECT_FLOAT_EQ((float)(time->GetCurTime() - before), 0.00001f);
}

TEST(TimeManager, FixedStepsStartAtZeroAndRunWhileTheFixedTimePlusAStepDoesNotPassTheFrame)
{
    ManualClockTimeManager time;
    time->Update();
    ASSERT_TRUE(time->StepFixed()) << "once after a reset, at fixed time 0";
    EXPECT_EQ(time->GetCurTime(), 0.0);
    // A second step would bring fixed time to 0.02, past the frame's 0.
    EXPECT_FALSE(time->StepFixed());
    time->Update(); // 0.02
    time.Advance(0.03);
    time->Update(); // 0.05
    EXPECT_FLOAT_EQ((float)time->GetCurTime(), 0.05f);
    std::vector<double> seen;
    // The loop has to go on until StepFixed returns false, because that last call is what puts the
    // frame's own time and delta back. Here it runs at 0.02 and 0.04 and stops since 0.06 would
    // pass 0.05.
    while (time->StepFixed())
    {
        // Every reader sees the fixed step's time and delta.
        EXPECT_TRUE(time->IsUsingFixedTimeStep());
        EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
        EXPECT_EQ(time->GetCurTime(), time->GetFixedTime());
        seen.push_back(time->GetCurTime());
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ((float)seen[0], 0.02f);
    EXPECT_FLOAT_EQ((float)seen[1], 0.04f);
    EXPECT_FALSE(time->IsUsingFixedTimeStep());
    EXPECT_FLOAT_EQ((float)time->GetCurTime(), 0.05f) << "the frame's time again";
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.03f);
}

TEST(TimeManager, AFrameRunsABoundedNumberOfFixedSteps)
{
    ManualClockTimeManager time;
    time->SetTimeScale(100.0f);
    // The highest scale and the shortest fixed step that are accepted, so that one long frame owes
    // far more steps than the limit allows.
    time->SetFixedDeltaTime(0.0001f);
    time->Update();
    time->Update();
    RunFixedSteps(*time);
    time.Advance(2.0);
    time->Update();
    EXPECT_EQ(RunFixedSteps(*time), TimeManager::kMaximumFixedStepsPerFrame);
    EXPECT_GT(time->GetFixedTime() + 0.0001, time->GetCurTime()) << "the backlog is dropped, not carried over";
    time.Advance(0.0001);
    time->Update();
    // 0.0001 real seconds at scale 100 are 0.01 of game time, or 100 steps. One more may come from
    // the fraction of a step left before; a backlog carried over would give many more.
    EXPECT_LE(RunFixedSteps(*time), 101);
}

TEST(TimeManager, TimeScalesOutsideZeroToOneHundredAreRefusedWithAMessage)
{
    ManualClockTimeManager time;
    // NaN fails every ordered comparison, so a check that only asks whether the scale is below 0
    // or above 100 would let it through.
    const float cases[] = {100.5f, -0.1f, std::numeric_limits<float>::quiet_NaN(), 1e30f};
    for (float scale : cases)
    {
        LogRecorder log;
        // A valid scale goes in first, which shows that a refusal keeps the previous value instead
        // of clamping or resetting it. The single message counted below also proves that this call
        // logs nothing.
        time->SetTimeScale(2.0f);
        time->SetTimeScale(scale);
        EXPECT_EQ(time->GetTimeScale(), 2.0f) << scale;
        ASSERT_EQ(log.Count(), 1u) << scale;
        EXPECT_EQ(log.GetMessages()[0].text, "Time.timeScale is out of range. Needs to be between 0 and 100.");
        EXPECT_EQ(log.GetMessages()[0].mode & kLogModeError, (uint32_t)kLogModeError);
    }
    LogRecorder log;
    // Both ends of the range belong to it.
    time->SetTimeScale(100.0f);
    time->SetTimeScale(0.0f);
    EXPECT_EQ(time->GetTimeScale(), 0.0f);
    EXPECT_EQ(log.Count(), 0u);
}

TEST(TimeManager, TimeScaleZeroStandsStillAndResumesWithoutAJump)
{
    ManualClockTimeManager time;
    time->Update();
    time->Update();
    RunFixedSteps(*time);
    time->SetTimeScale(0.0f);
    double stopped = time->GetCurTime();
    for (int i = 0; i < 3; ++i)
    {
        time.Advance(0.1);
        time->Update();
        // Exact equality matters: the smallest step of 0.00001 that close frames get must not
        // creep in while the scale is zero.
        EXPECT_EQ(time->GetCurTime(), stopped);
        // With a delta of zero the inverse has no value, so readers get 1 instead of infinity.
        EXPECT_EQ(time->GetInvDeltaTime(), 1.0f);
        EXPECT_EQ(RunFixedSteps(*time), 0);
    }
    time->SetTimeScale(1.0f);
    time.Advance(0.01);
    time->Update();
    // The 0.3 seconds that passed while stopped are not made up; only the 0.01 since the last
    // frame counts.
    EXPECT_FLOAT_EQ((float)(time->GetCurTime() - stopped), 0.01f);
}

TEST(TimeManager, FixedTimestepsAreClampedAndRaiseTheMaximumStep)
{
    // The maximum step is never shorter than the fixed step: 0.5 raises it from a third to 0.5,
    // and 20 is first cut to 10, which then becomes the maximum too. Shorter fixed steps leave it
    // at a third.
    const struct
    {
        float given, stored, maximum;
    } cases[] = {{0.00005f, 0.0001f, 1.0f / 3.0f}, {20.0f, 10.0f, 10.0f}, {0.5f, 0.5f, 0.5f}, {0.01f, 0.01f, 1.0f / 3.0f}};
    for (const auto& c : cases)
    {
        // A new manager for each case, so a maximum raised by one case cannot show up in the next.
        ManualClockTimeManager time;
        time->SetFixedDeltaTime(c.given);
        EXPECT_EQ(time->GetFixedDeltaTime(), c.stored) << c.given;
        EXPECT_EQ(time->GetMaximumDeltaTime(), c.maximum) << c.given;
    }
}
}
