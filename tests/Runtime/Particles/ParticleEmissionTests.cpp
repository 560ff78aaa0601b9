// The emission module's count for one step: the rate over system time or over distance, the
// carry between steps, and the bursts of the loop with the step that wraps.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Runtime/Particles/ParticleModules.h"

namespace
{
struct EmissionStep
{
    int total;
    int rate;
};

EmissionStep CountStep(EmissionModule& module, ParticleEmissionState& state, float t0, float t1, float dt,
                       float duration = 5.0f, Vector3f velocity = Vector3f(0, 0, 0))
{
    EmissionStep step{};
    step.total = module.GetEmissionCount(state, velocity, t0, t1, dt, duration, step.rate);
    return step;
}

// 0 to 100 over the loop, a straight line.
AnimationCurve RisingCurve()
{
    std::vector<Keyframe> keys(2);
    keys[0].time = 0.0f;
    keys[0].value = 0.0f;
    keys[1].time = 1.0f;
    keys[1].value = 100.0f;
    for (Keyframe& key : keys)
        key.inSlope = key.outSlope = 100.0f;
    AnimationCurve curve;
    curve.SetKeys(keys.data(), keys.size());
    return curve;
}

// Rate 0 and one burst of 7 at the given time; the others hold 100 so that a wrong one shows.
EmissionModule BurstOnly(float burstTime)
{
    EmissionModule module;
    module.rate.scalar = 0.0f;
    module.m_BurstCount = 1;
    module.burstCounts[0] = 7;
    module.burstTimes[0] = burstTime;
    for (int i = 1; i < EmissionModule::kMaxBursts; ++i)
        module.burstCounts[i] = 100;
    return module;
}
} // namespace

TEST(ParticleEmission, TheRateCarriesItsFractionFromStepToStep)
{
    EmissionModule module;
    module.rate.scalar = 10.0f;
    ParticleEmissionState state;
    const int expected[] = {0, 0, 0, 1, 0, 0, 1};
    float t = 0.0f;
    for (int want : expected)
    {
        const EmissionStep step = CountStep(module, state, t, t + 0.03f, 0.03f);
        EXPECT_EQ(step.total, want) << "at " << t;
        EXPECT_EQ(step.rate, want);
        EXPECT_NEAR(state.interval, 1.0f / 0.3f, 1e-3f);
        t += 0.03f;
    }
    // 0.3 a step: 1.2 gave 1 with 0.2 left, then 0.5, 0.8, 1.1.
    EXPECT_NEAR(state.carry, 0.1f, 1e-4f);
}

TEST(ParticleEmission, BurstsFireOnTheStepThatReachesTheirTime)
{
    struct Case
    {
        const char* name;
        float burstTime;
        float t0, t1;
        int total;
    };
    // A loop of 5 s in steps of 0.03 s; the wrapping step goes from 4.99 to 0.02.
    const Case cases[] = {
        {"time 0 on the first step", 0.0f, 0.0f, 0.03f, 7},
        {"time 0 not on the second", 0.0f, 0.03f, 0.06f, 0},
        {"time 0 on the step that wraps", 0.0f, 4.99f, 0.02f, 7},
        {"the duration not on the step that ends at it", 5.0f, 4.97f, 5.0f, 0},
        {"the duration on the step that wraps", 5.0f, 4.99f, 0.02f, 7},
        {"the duration on a wrap from the end itself", 5.0f, 5.0f, 0.03f, 7},
        {"the duration not on the first step", 5.0f, 0.0f, 0.03f, 0},
        {"in the middle of a step", 1.0f, 0.99f, 1.02f, 7},
        {"at the step's end: the next one", 1.02f, 0.99f, 1.02f, 0},
    };
    for (const Case& c : cases)
    {
        EmissionModule module = BurstOnly(c.burstTime);
        ParticleEmissionState state;
        const EmissionStep step = CountStep(module, state, c.t0, c.t1, 0.03f);
        EXPECT_EQ(step.total, c.total) << c.name;
        EXPECT_EQ(step.rate, 0) << c.name;
        // A rate of 0 gives an interval of 1.
        EXPECT_EQ(state.interval, 1.0f) << c.name;
        EXPECT_EQ(state.carry, 0.0f) << c.name;
    }
}

TEST(ParticleEmission, OnlyTheBurstsInUseCountAndNoMoreThanFour)
{
    EmissionModule module;
    module.rate.scalar = 0.0f;
    const uint16_t counts[] = {1, 10, 100, 1000};
    for (int i = 0; i < EmissionModule::kMaxBursts; ++i)
    {
        module.burstCounts[i] = counts[i];
        module.burstTimes[i] = 0.0f;
    }
    const struct
    {
        uint8_t stored;
        int total;
    } cases[] = {{0, 0}, {2, 11}, {4, 1111}, {9, 1111}, {255, 1111}};
    for (const auto& c : cases)
    {
        module.m_BurstCount = c.stored;
        ParticleEmissionState state;
        EXPECT_EQ(CountStep(module, state, 0.0f, 0.03f, 0.03f).total, c.total) << "m_BurstCount " << (int)c.stored;
    }
}

TEST(ParticleEmission, TheRateIsTakenAtTheStepsEndWithTheUpperCurveOrConstant)
{
    // A rate rising from 0 to 100 over the loop, in the random states between a low and the
    // rising curve: the upper one, never a random mix.
    EmissionModule module;
    for (int16_t state : {kMinMaxCurve, kMinMaxRandomBetweenCurves})
    {
        module.rate.scalar = 1.0f;
        module.rate.SetState(state);
        module.rate.maxCurve = RisingCurve();
        MakeConstantCurve(module.rate.minCurve, 0.0f);
        module.rate.RebuildTwoSegmentForms();
        ParticleEmissionState emission;
        // 1 s of a 2 s loop ending at the middle: 1 x rate(0.5) = 50.
        EXPECT_EQ(CountStep(module, emission, 0.0f, 1.0f, 1.0f, 2.0f).total, 50) << "state " << state;
        // Wrapped from 1.5 to 0.5: 0.5 x rate(0.25) + 0.5 x rate(1) = 12.5 + 50, plus the carry.
        EXPECT_EQ(CountStep(module, emission, 1.5f, 0.5f, 1.0f, 2.0f).total, 62) << "state " << state;
        EXPECT_NEAR(emission.carry, 0.5f, 1e-3f);
    }
    module.rate.SetState(kMinMaxRandomBetweenConstants);
    MakeConstantCurve(module.rate.minCurve, 1.0f);
    MakeConstantCurve(module.rate.maxCurve, 40.0f);
    module.rate.RebuildTwoSegmentForms();
    ParticleEmissionState emission;
    EXPECT_EQ(CountStep(module, emission, 0.0f, 0.5f, 0.5f).total, 20);
    // A negative rate counts as none.
    module.rate.SetState(kMinMaxConstant);
    module.rate.scalar = -5.0f;
    EXPECT_EQ(CountStep(module, emission, 0.5f, 1.0f, 0.5f).total, 0);
    EXPECT_EQ(emission.interval, 1.0f);
}

TEST(ParticleEmission, ByDistanceTheCountIsSpeedTimesRateTimesTheSpan)
{
    EmissionModule module;
    module.m_Type = EmissionModule::kEmitOverDistance;
    module.rate.scalar = 4.0f;
    module.m_BurstCount = 1;
    module.burstTimes[0] = 0.0f;
    ParticleEmissionState state;
    // |(3, 4, 0)| = 5 units a second, 4 a unit, over 0.5 s: 10, and no burst.
    EmissionStep step = CountStep(module, state, 0.0f, 0.5f, 0.5f, 5.0f, Vector3f(3, 4, 0));
    EXPECT_EQ(step.total, 10);
    EXPECT_EQ(step.rate, 10);
    EXPECT_NEAR(state.interval, 0.1f, 1e-6f);
    step = CountStep(module, state, 0.5f, 1.0f, 0.5f, 5.0f, Vector3f(0, 0, 0));
    EXPECT_EQ(step.total, 0);
    EXPECT_EQ(state.interval, 1.0f);
}

TEST(ParticleEmission, AHugeRateIsBoundedAndNoNumberEmitsNothing)
{
    EmissionModule module;
    module.rate.scalar = 3.0e38f;
    ParticleEmissionState state;
    const EmissionStep huge = CountStep(module, state, 0.0f, 1.0f, 1.0f);
    EXPECT_GT(huge.total, 1000000);
    EXPECT_GE(huge.total, 0);
    module.rate.scalar = std::numeric_limits<float>::quiet_NaN();
    ParticleEmissionState fresh;
    EXPECT_EQ(CountStep(module, fresh, 0.0f, 1.0f, 1.0f).total, 0);
    EXPECT_EQ(fresh.carry, 0.0f);
}
