// Time: the clocks as scripts read them and the two settings they may change. Random: the
// engine's xorshift generator, its seeding and its ranges.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "Runtime/ScriptBindings/Random.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Time.h"
#include "tests/Runtime/Core/GameCode/GameCodeTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"

using OrmelEngine::Random;
using OrmelEngine::Time;

// Checks the script-facing Time and Random classes against the engine objects behind them. The
// Time tests drive a ManualClockTimeManager by hand, Advance moving the clock and Update taking a
// frame from it, and compare what scripts read with what the manager reports. The Random tests
// seed the one generator behind the script draws, GetScriptingRand(), and predict its results from
// a separate Rand with the same seed. That generator is shared state, so a test that expects exact
// values must seed or copy it first.
TEST(ScriptTime, ClocksReadTheTimeManager)
{
    ManualClockTimeManager manager;
    manager->ResetTime();
    for (int frame = 0; frame < 3; ++frame)
    {
        manager.Advance(0.25);
        manager->Update();
    }
    // No Update follows this half second, so real time has to come from the clock itself: 3 * 0.25
    // + 0.5 = 1.25.
    manager.Advance(0.5);
    EXPECT_EQ(static_cast<float>(manager->GetCurTime()), Time::get_time());
    EXPECT_EQ(manager->GetDeltaTime(), Time::get_deltaTime());
    EXPECT_EQ(static_cast<float>(manager->GetUnscaledTime()), Time::get_unscaledTime());
    EXPECT_EQ(static_cast<float>(manager->GetUnscaledDeltaTime()), Time::get_unscaledDeltaTime());
    EXPECT_EQ(manager->GetFrameCount(), Time::get_frameCount());
    EXPECT_FLOAT_EQ(1.25f, Time::get_realtimeSinceStartup());
    EXPECT_NE(0.0f, Time::get_time());
}

TEST(ScriptTime, TimeScaleOutsideZeroToHundredIsRefusedWithItsMessage)
{
    ManualClockTimeManager manager;
    struct Case
    {
        float value;
        bool accepted;
    } cases[] = {{100.0f, true}, {0.0f, true}, {2.5f, true}, {101.0f, false}, {-0.5f, false}, {NAN, false},
                 {INFINITY, false}};
    for (const Case& c : cases)
    {
        // Each case starts from 1.5, a value no row uses, so a refusal shows as 1.5 left in place.
        // The recorder is made after this call and holds the messages of the tested value alone.
        Time::set_timeScale(1.5f);
        LogRecorder log;
        Time::set_timeScale(c.value);
        if (c.accepted)
        {
            EXPECT_EQ(c.value, Time::get_timeScale());
            EXPECT_TRUE(log.Empty()) << log.Texts();
        }
        else
        {
            EXPECT_EQ(1.5f, Time::get_timeScale()) << c.value;
            ASSERT_EQ(1u, log.Count()) << c.value;
            EXPECT_EQ("Time.timeScale is out of range. Needs to be between 0 and 100.", log.GetMessages()[0].text);
            EXPECT_EQ(kLogTypeError, LogTypeForMode(log.GetMessages()[0].mode));
        }
    }
}

TEST(ScriptTime, FixedTimestepIsClampedAndNotANumberKeepsTheStep)
{
    ManualClockTimeManager manager;
    struct Case
    {
        float value, stored;
    } cases[] = {{0.0f, 0.0001f}, {-3.0f, 0.0001f}, {20.0f, 10.0f}, {0.05f, 0.05f}, {NAN, 0.05f}};
    LogRecorder log;
    for (const Case& c : cases)
    {
        // The rows run in order on one manager: the NAN row expects 0.05 because the row before it
        // stored that.
        Time::set_fixedDeltaTime(c.value);
        EXPECT_EQ(c.stored, Time::get_fixedDeltaTime()) << c.value;
    }
    // A step longer than the largest allowed frame step raises that too.
    Time::set_fixedDeltaTime(5.0f);
    EXPECT_GE(manager->GetMaximumDeltaTime(), 5.0f);
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST(ScriptRandom, SeededSequencesAreTheEnginesOwn)
{
    struct Case
    {
        uint32_t seed;
        uint32_t firstDraw;
        float value;
        int range;
    } cases[] = {{1000000000u, 0xC9A1A965u, 0.26298204f, 7}, {0u, 0x714AC516u, 0.58413965f, 6}};
    for (const Case& c : cases)
    {
        Rand rand(c.seed);
        EXPECT_EQ(c.firstDraw, rand.Get());
        // Seeding again before each read makes all of them use the first draw. For seed 1000000000
        // that is 0xC9A1A965: its low 23 bits, 2206053, over 8388607 give 0.26298204, and
        // 3382815077 mod 10 gives 7.
        GetScriptingRand().SetSeed(c.seed);
        EXPECT_EQ(c.value, Random::get_value());
        GetScriptingRand().SetSeed(c.seed);
        EXPECT_EQ(c.range, Random::Range(0, 10));
        GetScriptingRand().SetSeed(c.seed);
        // The float range is t * min + (1 - t) * max.
        EXPECT_FLOAT_EQ(c.value * 2.0f + (1.0f - c.value) * 4.0f, Random::Range(2.0f, 4.0f));
    }
}

TEST(ScriptRandom, IntegerRanges)
{
    GetScriptingRand().SetSeed(12345);
    std::set<int> reversed;
    for (int i = 0; i < 300; ++i)
    {
        EXPECT_EQ(0, Random::Range(0, 1));
        // With the ends reversed the first is still included and the second left out: 5 - r mod 3
        // gives 5, 4 or 3, not 2.
        int r = Random::Range(5, 2);
        EXPECT_TRUE(r >= 3 && r <= 5) << r;
        reversed.insert(r);
    }
    EXPECT_EQ((std::set<int>{3, 4, 5}), reversed);

    // Equal ends answer without drawing.
    Rand before = GetScriptingRand();
    EXPECT_EQ(5, Random::Range(5, 5));
    // The next numbers agree only if Range(5, 5) left the shared state as it was when copied.
    EXPECT_EQ(before.Get(), GetScriptingRand().Get());

    // The widest ranges, in 32-bit unsigned arithmetic: min + r mod 0xFFFFFFFF and back.
    for (uint32_t seed : {1u, 77u, 1000000000u})
    {
        Rand copy(seed);
        uint32_t draw = copy.Get();
        GetScriptingRand().SetSeed(seed);
        // Unsigned sums wrap where signed ones would overflow. For seed 1000000000 the draw
        // 3382815077 becomes 1235331429 here and -1235331430 in the reversed range.
        EXPECT_EQ(static_cast<int32_t>(0x80000000u + draw % 0xFFFFFFFFu), Random::Range(INT_MIN, INT_MAX));
        GetScriptingRand().SetSeed(seed);
        EXPECT_EQ(static_cast<int32_t>(0x7FFFFFFFu - draw % 0xFFFFFFFFu), Random::Range(INT_MAX, INT_MIN));
    }
    // The remainder is at most 0xFFFFFFFE, which lands on INT_MAX - 1.
    EXPECT_NE(INT_MAX, Random::Range(INT_MIN, INT_MAX));
}

TEST(ScriptRandom, FloatDrawsReachBothEnds)
{
    // The draw is the low 23 bits over 2^23 - 1, so all ones would give exactly 1.
    for (uint32_t seed : {0u, 5u, 1000000000u, 0xFFFFFFFFu})
    {
        Rand bits(seed), floats(seed);
        for (int i = 0; i < 8; ++i)
        {
            uint32_t low = bits.Get() & 0x7FFFFFu;
            EXPECT_FLOAT_EQ(static_cast<float>(low) / 8388607.0f, floats.GetFloat()) << seed << " draw " << i;
        }
    }
    EXPECT_EQ(1.0f, Random::Range(1.0f, 1.0f));
    for (int i = 0; i < 200; ++i)
    {
        float value = Random::get_value();
        EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << value;
    }
}

TEST(ScriptRandom, GeometricDraws)
{
    GetScriptingRand().SetSeed(99);
    for (int i = 0; i < 200; ++i)
    {
        OrmelEngine::Vector2 disc = Random::get_insideUnitCircle();
        EXPECT_LE(disc.x * disc.x + disc.y * disc.y, 1.0f + 1e-6f);
        OrmelEngine::Vector3 sphere = Random::get_onUnitSphere();
        EXPECT_NEAR(1.0f, std::sqrt(sphere.x * sphere.x + sphere.y * sphere.y + sphere.z * sphere.z), 1e-5f);
        OrmelEngine::Quaternion rotation = Random::get_rotation();
        EXPECT_NEAR(1.0f,
                    std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                              rotation.w * rotation.w),
                    1e-5f);
        // A quaternion and its negative are the same rotation; the draw keeps to the one with w
        // not negative.
        EXPECT_GE(rotation.w, 0.0f);
    }
    // The circle's two draws: angle (1 - t1) * 2 pi, radius sqrt(1 - t2).
    Rand copy(5);
    // The order matters: the first draw is the angle, the second the radius, whose square root
    // spreads points evenly over the disc's area.
    float t1 = copy.GetFloat(), t2 = copy.GetFloat();
    GetScriptingRand().SetSeed(5);
    OrmelEngine::Vector2 disc = Random::get_insideUnitCircle();
    EXPECT_FLOAT_EQ(std::cos((1.0f - t1) * 6.2831855f) * std::sqrt(1.0f - t2), disc.x);
    EXPECT_FLOAT_EQ(std::sin((1.0f - t1) * 6.2831855f) * std::sqrt(1.0f - t2), disc.y);
}
