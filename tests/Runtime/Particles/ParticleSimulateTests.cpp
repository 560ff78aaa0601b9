// Jumps over time: prewarm from the end of a loop, prewarm without looping, a non-looping jump
// past everything, the precision limit of a very long loop, and the closed-form rebuild against
// the stepped simulation. Culling, which needs the renderer scene, is in ParticleCullingTests.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "tests/Runtime/Particles/ParticleTestSupport.h"

namespace
{
std::vector<std::string>& SimulateLog()
{
    static std::vector<std::string> log;
    return log;
}

void RecordSimulateLog(const char* text, int, const char*, int, uint32_t, int, int)
{
    std::string line(text);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    SimulateLog().push_back(line);
}
} // namespace

class ParticleSimulateTest : public ParticleSceneTest
{
protected:
    void SetUp() override
    {
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
        SetManagerInContext(kTimeManagerSlot, m_Time);
        m_Time->SetFixedDeltaTime(0.02f);
        SimulateLog().clear();
        SetLogListener(&RecordSimulateLog);
        m_WasPlaying = IsWorldPlaying();
    }
    void TearDown() override
    {
        SetIsWorldPlaying(m_WasPlaying);
        SetLogListener(nullptr);
        ParticleSceneTest::TearDown();
        SetManagerInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
    }

    // A looping system of the given length and lifetime emitting rate a second, without a
    // shape (along z at speed 1), that may take the closed form.
    ParticleSystem* MakeLooping(float length, float lifetime, float rate)
    {
        ParticleSystem* system = Make("Fountain");
        system->GetShapeModule().SetEnabled(false);
        system->GetMainSettings().lengthInSec = length;
        system->GetMainSettings().randomSeed = 42;
        system->GetInitialModule().startLifetime.scalar = lifetime;
        system->GetInitialModule().startSpeed.scalar = 1.0f;
        system->GetInitialModule().maxNumParticles = 100000;
        system->GetEmissionModule().rate.scalar = rate;
        system->GetEmissionModule().rate.RebuildTwoSegmentForms();
        return system;
    }

    static void SetBurst(ParticleSystem& system, int index, float time, int count)
    {
        EmissionModule& emission = system.GetEmissionModule();
        emission.m_BurstCount = (uint8_t)std::max<int>(emission.m_BurstCount, index + 1);
        emission.burstTimes[index] = time;
        emission.burstCounts[index] = (uint16_t)count;
    }

    static float OldestAge(ParticleSystem& system)
    {
        float oldest = 0.0f;
        const ParticleBuffer& p = system.GetParticles();
        for (size_t i = 0; i < p.Count(); ++i)
            oldest = std::max(oldest, p.startLifetime[i] - p.lifetime[i]);
        return oldest;
    }

    TimeManager* m_Time = nullptr;
    bool m_WasPlaying = false;
};

TEST_F(ParticleSimulateTest, PrewarmSimulatesTheLifetimeFromTheLoopsEndThenPlaysFromLoopTimeZero)
{
    ParticleSystem* system = MakeLooping(5.0f, 2.0f, 10.0f);
    system->GetMainSettings().prewarm = true;
    // A burst the 2 s before the loop's end hold, and one they do not.
    SetBurst(*system, 0, 3.5f, 7);
    SetBurst(*system, 1, 1.0f, 100);
    system->Play();
    EXPECT_EQ(system->GetTime(), 0.0f);
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_GE(system->GetListIndex(), 0);
    // 2 s at 10 a second, and the 7 of loop time 3.5.
    EXPECT_NEAR((float)system->GetParticleCount(), 27.0f, 1.0f);
    size_t fromTheBurst = 0;
    const ParticleBuffer& p = system->GetParticles();
    for (size_t i = 0; i < p.Count(); ++i)
        fromTheBurst += std::fabs(p.startLifetime[i] - p.lifetime[i] - 1.5f) < 0.021f ? 1 : 0;
    EXPECT_GE(fromTheBurst, 7u);
    EXPECT_LE(OldestAge(*system), 2.0f);
    EXPECT_TRUE(SimulateLog().empty());
}

TEST_F(ParticleSimulateTest, APrewarmLongerThanAFramesStepsRunsWhole)
{
    // A life of 30 s is 1500 fixed steps: the prewarm runs all of them, so the system starts
    // with the 300 particles 10 a second keep alive and the oldest of them 30 s old.
    ParticleSystem* system = MakeLooping(5.0f, 30.0f, 10.0f);
    system->GetMainSettings().prewarm = true;
    system->Play();
    EXPECT_NEAR((float)system->GetParticleCount(), 300.0f, 2.0f);
    EXPECT_GT(OldestAge(*system), 29.9f);
    EXPECT_LE(OldestAge(*system), 30.0f);
    EXPECT_TRUE(SimulateLog().empty());

    // A jump of 40 s from a standing start: 40 s simulated, 30 s of particles left.
    ParticleSystem* jumped = MakeLooping(5.0f, 30.0f, 10.0f);
    jumped->Simulate(true, 40.0f);
    EXPECT_NEAR((float)jumped->GetParticleCount(), 300.0f, 2.0f);
    EXPECT_GT(OldestAge(*jumped), 29.8f);
}

TEST_F(ParticleSimulateTest, PrewarmWithoutLoopingDoesNothing)
{
    ParticleSystem* system = MakeLooping(5.0f, 2.0f, 10.0f);
    system->GetMainSettings().prewarm = true;
    system->GetMainSettings().looping = false;
    system->Play();
    EXPECT_EQ(system->GetParticleCount(), 0u);
    EXPECT_EQ(system->GetTime(), 0.0f);
    EXPECT_TRUE(system->IsPlaying());
}

TEST_F(ParticleSimulateTest, ANonLoopingJumpPastItsDurationAndLifetimesEndsStoppedAndEmpty)
{
    ParticleSystem* system = MakeLooping(5.0f, 2.0f, 10.0f);
    system->GetMainSettings().looping = false;
    system->Simulate(true, 10.0f);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->GetParticleCount(), 0u);
    EXPECT_EQ(system->GetListIndex(), -1);
    EXPECT_TRUE(SimulateLog().empty());

    // Within the duration and the lifetime the jump leaves it paused with its particles.
    system->Simulate(true, 6.0f);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(system->IsRestartPending());
    EXPECT_GT(system->GetParticleCount(), 0u);
}

TEST_F(ParticleSimulateTest, AJumpBeyondFloatPrecisionLogsAndStaysEmpty)
{
    ParticleSystem* system = MakeLooping(100000.0f, 5.0f, 10.0f);
    system->Simulate(true, 2000000.0f);
    ASSERT_EQ(SimulateLog().size(), 1u);
    EXPECT_EQ(SimulateLog()[0], "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is "
                                "likely a too large value.");
    EXPECT_EQ(system->GetParticleCount(), 0u);
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleSimulateTest, TheClosedFormMatchesTheSteppedSimulationWithinTheStepError)
{
    ParticleSystem* closed = MakeLooping(5.0f, 5.0f, 30.0f);
    ParticleSystem* stepped = MakeLooping(5.0f, 5.0f, 30.0f);
    for (ParticleSystem* system : {closed, stepped})
    {
        system->GetInitialModule().gravityModifier = 0.2f;
        system->GetInitialModule().startSpeed.scalar = 3.0f;
        SetBurst(*system, 0, 0.5f, 5);
    }
    // Drawn stretched, the second takes the stepped simulation.
    static_cast<ParticleSystemRenderer*>(stepped->GetGameObject()->QueryComponent(kClassParticleSystemRenderer))
        ->SetRenderMode(ParticleSystemRenderer::kRenderStretch);
    ASSERT_TRUE(closed->CanUseClosedForm());
    ASSERT_FALSE(stepped->CanUseClosedForm());
    closed->Simulate(true, 3.0f);
    stepped->Simulate(true, 3.0f);
    ASSERT_EQ(closed->GetParticleCount(), stepped->GetParticleCount());
    ASSERT_GT(closed->GetParticleCount(), 90u);
    EXPECT_NEAR(closed->GetTime(), stepped->GetTime(), 1e-5f);
    const ParticleBuffer& a = closed->GetParticles();
    const ParticleBuffer& b = stepped->GetParticles();
    const float gravity = Magnitude(closed->GetInitialModule().GetAcceleration(closed->GetMainSettings(), closed->GetRunState()));
    for (size_t i = 0; i < a.Count(); ++i)
    {
        const float age = b.startLifetime[i] - b.lifetime[i];
        EXPECT_NEAR(a.lifetime[i], b.lifetime[i], 1e-3f) << i;
        // The steps integrate gravity one step late: half a step's change per second of age.
        const float tolerance = 0.5f * gravity * 0.02f * age + 1e-3f;
        EXPECT_LE(Magnitude(a.position[i] - b.position[i]), tolerance) << i;
        EXPECT_LE(Magnitude(a.velocity[i] - b.velocity[i]), gravity * 0.02f + 1e-3f) << i;
    }
}
