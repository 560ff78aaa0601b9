// One update of a particle system: the steps it cuts the time into, the start delay and the
// end of a loop that does not repeat, emission spread over the step, the particle limit, the
// killing of particles and the bounds with their size margin and stretched tails.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Graphics/MeshTestSupport.h"
#include "tests/Runtime/Particles/ParticleTestSupport.h"

class ParticleUpdateTest : public ParticleSceneTest
{
protected:
    static ParticleSystemRenderer* RendererOf(ParticleSystem* system)
    {
        return static_cast<ParticleSystemRenderer*>(
            system->GetGameObject()->QueryComponent(kClassParticleSystemRenderer));
    }
};

TEST_F(ParticleUpdateTest, AnUpdateIsCutIntoEqualStepsOfAtMostThreeHundredths)
{
    const struct
    {
        float dt;
        float step;
    } cases[] = {{0.05f, 0.025f}, {0.03f, 0.03f}, {0.031f, 0.0155f}, {0.1f, 0.025f}, {0.01f, 0.01f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(ParticleSystem::StepLength(c.dt), c.step, 1e-7f) << "dt " << c.dt;

    // 0.031 s at rate 1000 in two steps of 0.0155 s: 15 particles then 15 more (carry 0.5 and
    // 1.0), against 31 in one.
    ParticleSystem* system = MakeQuiet();
    system->GetEmissionModule().rate.scalar = 1000.0f;
    system->GetEmissionModule().rate.RebuildTwoSegmentForms();
    system->Update(0.031f);
    EXPECT_NEAR(system->GetTime(), 0.031f, 1e-6f);
    EXPECT_EQ(system->GetParticleCount(), 31u);
    // A step's particles are spread by the carry left after it: the first step's first one is
    // 0.5 / 15.5 of a step old at birth and lived through the second step too; the second
    // step left no carry, its first one is new.
    const ParticleBuffer& particles = system->GetParticles();
    EXPECT_NEAR(particles.lifetime[0], 5.0f - 0.0155f - 0.0155f * (0.5f / 15.5f), 1e-5f);
    EXPECT_NEAR(particles.lifetime[15], 5.0f, 1e-6f);
    EXPECT_NEAR(particles.lifetime[16], 5.0f - 0.0155f / 15.5f, 1e-6f);
}

TEST_F(ParticleUpdateTest, SpeedZeroDoesNothingNotEvenTheBounds)
{
    ParticleSystem* system = MakeQuiet();
    system->Emit(3);
    system->GetParticles().velocity[0] = Vector3f(1, 0, 0);
    system->GetRunState().boundsMin = Vector3f(-7, -7, -7);
    system->GetMainSettings().speed = 0.0f;
    system->GetEmissionModule().rate.scalar = 100.0f;
    system->Update(0.5f);
    EXPECT_EQ(system->GetTime(), 0.0f);
    EXPECT_EQ(system->GetParticleCount(), 3u);
    EXPECT_EQ(system->GetParticles().position[0].x, 0.0f);
    EXPECT_EQ(system->GetBoundsMin().x, -7.0f);
    EXPECT_EQ(system->GetRunState().accumulatedTime, 0.0f);
}

TEST_F(ParticleUpdateTest, TheStartDelayIsSpentBeforeTheLoopTimeMoves)
{
    ParticleSystem* system = MakeQuiet();
    system->Stop();
    system->GetMainSettings().startDelay = 1.0f;
    system->Play();
    const float delays[] = {0.6f, 0.2f, 0.0f};
    const float simulated[] = {0.0f, 0.0f, 0.2f};
    for (int frame = 0; frame < 3; ++frame)
    {
        system->Update(0.4f);
        EXPECT_NEAR(system->GetRunState().delayRemaining, delays[frame], 1e-5f) << "frame " << frame;
        // The time of the loop and what waits for a whole step: 0.2 s is seven steps of
        // 0.4 / 14, of which the last may wait for the next update by a rounding.
        const ParticleSystemRunState& state = system->GetRunState();
        EXPECT_NEAR(state.time + state.accumulatedTime, simulated[frame], 1e-5f) << "frame " << frame;
        EXPECT_LT(state.accumulatedTime, 0.4f / 14.0f + 1e-6f) << "frame " << frame;
    }
    EXPECT_GT(system->GetTime(), 0.17f);
}

TEST_F(ParticleUpdateTest, ALoopThatDoesNotRepeatHaltsAtItsEndAndStopsOnceEmpty)
{
    ParticleSystem* system = MakeQuiet();
    system->GetMainSettings().looping = false;
    system->GetMainSettings().lengthInSec = 0.5f;
    system->GetInitialModule().startLifetime.scalar = 0.3f;
    system->GetEmissionModule().rate.scalar = 100.0f;
    system->GetEmissionModule().rate.RebuildTwoSegmentForms();
    system->Update(0.45f);
    EXPECT_FALSE(system->IsEmissionHalted());
    const size_t emitted = system->GetParticleCount();
    EXPECT_GT(emitted, 0u);
    system->Update(0.1f);
    EXPECT_EQ(system->GetTime(), 0.5f);
    EXPECT_TRUE(system->IsEmissionHalted());
    EXPECT_TRUE(system->IsRestartPending());
    // The particles live out their lifetime; the end hook stops the system when the last has
    // died.
    for (int frame = 0; frame < 4 && system->GetParticleCount() > 0; ++frame)
    {
        ParticleSystem::BeginUpdateAll(0.1f);
        ParticleSystem::EndUpdateAll();
        EXPECT_EQ(system->IsPlaying(), system->GetParticleCount() > 0);
    }
    EXPECT_EQ(system->GetParticleCount(), 0u);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->GetListIndex(), -1);
}

TEST_F(ParticleUpdateTest, OnlyTheRateParticlesAreSpreadOverTheStep)
{
    // One step of 1/64 s at 1280 a second: 20 from the rate, and a burst of 10 at time 0.
    ParticleSystem* system = MakeQuiet();
    EmissionModule& emission = system->GetEmissionModule();
    emission.rate.scalar = 1280.0f;
    emission.rate.RebuildTwoSegmentForms();
    emission.m_BurstCount = 1;
    emission.burstCounts[0] = 10;
    emission.burstTimes[0] = 0.0f;
    const float step = 1.0f / 64.0f;
    system->Update(step);
    const ParticleBuffer& particles = system->GetParticles();
    ASSERT_EQ(particles.Count(), 30u);
    for (size_t j = 0; j < 30; ++j)
    {
        const float age = j < 20 ? (float)j / 20.0f * step : 0.0f;
        EXPECT_NEAR(particles.lifetime[j], particles.startLifetime[j] - age, 1e-6f) << "particle " << j;
    }
}

TEST_F(ParticleUpdateTest, TheParticleLimitCapsEveryEmission)
{
    ParticleSystem* system = MakeQuiet();
    system->GetInitialModule().maxNumParticles = 12;
    system->GetEmissionModule().rate.scalar = 1000.0f;
    system->GetEmissionModule().rate.RebuildTwoSegmentForms();
    system->Update(0.03f);
    EXPECT_EQ(system->GetParticleCount(), 12u);
    std::vector<float> before(system->GetParticles().lifetime.begin(), system->GetParticles().lifetime.end());
    system->Update(0.03f);
    ASSERT_EQ(system->GetParticleCount(), 12u);
    // The same particles, a step older: none was replaced.
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(system->GetParticles().lifetime[i], before[i] - 0.03f, 1e-5f);
}

TEST_F(ParticleUpdateTest, AKilledParticlesPlaceGoesToTheLastOne)
{
    ParticleSystem* system = MakeQuiet();
    system->Emit(4);
    ParticleBuffer& particles = system->GetParticles();
    const float lifetimes[] = {0.01f, 2.0f, 0.02f, 4.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        particles.lifetime[i] = lifetimes[i];
        particles.position[i] = Vector3f((float)i, 0, 0);
    }
    system->Update(0.03f);
    // 0 dies and 3 takes its place; 2 dies and (now last) 2 itself goes.
    ASSERT_EQ(particles.Count(), 2u);
    EXPECT_NEAR(particles.lifetime[0], 3.97f, 1e-5f);
    EXPECT_EQ(particles.position[0].x, 3.0f);
    EXPECT_NEAR(particles.lifetime[1], 1.97f, 1e-5f);
}

TEST_F(ParticleUpdateTest, DistanceEmissionIsDecidedOncePerUpdate)
{
    ParticleSystem* system = MakeQuiet();
    system->GetMainSettings().moveWithTransform = false;
    EmissionModule& emission = system->GetEmissionModule();
    emission.m_Type = EmissionModule::kEmitOverDistance;
    emission.rate.scalar = 2.0f;
    emission.rate.RebuildTwoSegmentForms();
    system->Update(0.1f);
    EXPECT_EQ(system->GetParticleCount(), 0u);
    // 3 units in 0.1 s: 30 a second x 2 a unit x 0.1 s, in one go though the update takes
    // four steps.
    system->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(3, 0, 0));
    system->Update(0.1f);
    ASSERT_EQ(system->GetParticleCount(), 6u);
    // Born along the way, the later ones older and further back on the emitter's path.
    EXPECT_NEAR(system->GetParticles().position[0].x, 3.0f, 1e-4f);
    EXPECT_NEAR(system->GetParticles().position[5].x, 0.5f, 1e-4f);
}

TEST_F(ParticleUpdateTest, TheBoundsHoldTheParticlesWithTheMarginOfTheirSize)
{
    struct Case
    {
        const char* name;
        bool sizeModule, sizeBySpeed;
        float margin;
    };
    // Start sizes 1 .. 3, the size curve at most 0.5, the size by speed at most 2.
    const Case cases[] = {{"start size", false, false, 0.71f * 3.0f},
                          {"with the size curve", true, false, 0.71f * 3.0f * 0.5f},
                          {"with both curves", true, true, 0.71f * 3.0f * 0.5f * 2.0f}};
    for (const Case& c : cases)
    {
        ParticleSystem* system = MakeQuiet(c.name);
        InitialModule& initial = system->GetInitialModule();
        initial.startSize.SetState(kMinMaxRandomBetweenConstants);
        MakeConstantCurve(initial.startSize.minCurve, 1.0f);
        MakeConstantCurve(initial.startSize.maxCurve, 3.0f);
        system->GetSizeModule().SetEnabled(c.sizeModule);
        system->GetSizeModule().curve.SetScalar(0.5f);
        system->GetSizeBySpeedModule().SetEnabled(c.sizeBySpeed);
        system->GetSizeBySpeedModule().curve.SetScalar(2.0f);
        system->Emit(2);
        system->GetParticles().position[0] = Vector3f(1, 2, 3);
        system->GetParticles().position[1] = Vector3f(-1, 5, 0);
        system->Update(0.01f);
        const Vector3f lo = system->GetBoundsMin();
        const Vector3f hi = system->GetBoundsMax();
        EXPECT_NEAR(lo.x, -1.0f - c.margin, 1e-5f) << c.name;
        EXPECT_NEAR(lo.y, 2.0f - c.margin, 1e-5f) << c.name;
        EXPECT_NEAR(hi.z, 3.0f + c.margin, 1e-5f) << c.name;
        EXPECT_NEAR(hi.y, 5.0f + c.margin, 1e-5f) << c.name;
        // The renderer gets them as its local bounds.
        const AABB handed = RendererOf(system)->GetLocalAABB();
        EXPECT_NEAR(handed.GetMin().x, lo.x, 1e-5f) << c.name;
        EXPECT_NEAR(handed.GetMax().y, hi.y, 1e-5f) << c.name;
    }
}

TEST_F(ParticleUpdateTest, AStretchedSystemAddsTheTailsOfMovingParticles)
{
    ParticleSystem* system = MakeQuiet();
    system->GetInitialModule().startSize.scalar = 0.0f;
    ParticleSystemRenderer* renderer = RendererOf(system);
    ASSERT_NE(renderer, nullptr);
    renderer->SetRenderMode(ParticleSystemRenderer::kRenderStretch);
    system->Emit(2);
    ParticleBuffer& particles = system->GetParticles();
    particles.position[0] = Vector3f(0, 0, 0);
    particles.position[1] = Vector3f(10, 0, 0);
    particles.size[0] = particles.size[1] = 1.0f;
    // Still; the other moves along +z at 4: its tail lies (0 + 2 x 1 / 4) x 4 = 2 back.
    particles.velocity[1] = Vector3f(0, 0, 4);
    system->Update(0.001f);
    const float z = 4.0f * 0.001f;
    EXPECT_NEAR(system->GetBoundsMin().z, z - 2.0f, 1e-5f);
    EXPECT_NEAR(system->GetBoundsMax().z, z, 1e-5f);
    EXPECT_EQ(system->GetBoundsMin().x, 0.0f);

    // No particle moving, no tail.
    particles.velocity[1] = Vector3f(0, 0, 0);
    system->Update(0.001f);
    EXPECT_NEAR(system->GetBoundsMin().z, 0.0f, 1e-6f);
    EXPECT_NEAR(system->GetBoundsMax().z, z, 1e-5f);
}

TEST_F(ParticleUpdateTest, TheOnePassStepMovesAsTheModuleByModuleStepAndTheBoxHoldsEveryCount)
{
    // The physics module's gravity, pulling down at 10.
    class DownPhysics : public RecordingPhysics
    {
    public:
        Vector3f GetGravity() override { return Vector3f(0, -10, 0); }
    } physics;
    for (size_t count = 1; count <= 9; ++count)
    {
        // The rotation module sends the step through the modules one by one.
        ParticleSystem* systems[2] = {MakeQuiet("OnePass"), MakeQuiet("ByModule")};
        systems[1]->GetRotationModule().SetEnabled(true);
        for (ParticleSystem* system : systems)
        {
            system->GetInitialModule().gravityModifier = 0.5f;
            system->GetInitialModule().startSize.scalar = 0.0f;
            system->Emit((int)count);
            ParticleBuffer& particles = system->GetParticles();
            for (size_t i = 0; i < count; ++i)
            {
                particles.velocity[i] = Vector3f((float)i - 4.0f, (float)(i % 3), 2.0f - (float)(i % 4));
                particles.position[i] = Vector3f((float)(i * 7 % 5), -(float)i, (float)(i % 2));
                // What a module switched off left in the accumulators: values, a negative zero
                // (equal to 0 as a number, not as bits) and zeros, in groups of four and alone.
                const float left[3] = {0.0f, -0.0f, 1.5f};
                particles.animatedVelocity[i] = Vector3f(i % 5 == 4 ? left[2] : 0.0f, left[i % 3 == 1 ? 1 : 0], 0.0f);
            }
        }
        for (int frame = 0; frame < 3; ++frame)
            for (ParticleSystem* system : systems)
                system->Update(0.02f);
        const ParticleBuffer& one = systems[0]->GetParticles();
        const ParticleBuffer& byModule = systems[1]->GetParticles();
        ASSERT_EQ(one.Count(), count);
        ASSERT_EQ(byModule.Count(), count);
        Vector3f lo = one.position[0], hi = one.position[0];
        for (size_t i = 0; i < count; ++i)
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                EXPECT_EQ(one.position[i][axis], byModule.position[i][axis]) << count << " particles, " << i;
                EXPECT_EQ(one.velocity[i][axis], byModule.velocity[i][axis]) << count << " particles, " << i;
                // Cleared to a positive zero, as the module-by-module step clears them.
                EXPECT_EQ(std::bit_cast<uint32_t>(one.animatedVelocity[i][axis]), 0u) << count << " particles, " << i;
                EXPECT_EQ(std::bit_cast<uint32_t>(byModule.animatedVelocity[i][axis]), 0u) << count << " particles, " << i;
                lo[axis] = std::min(lo[axis], one.position[i][axis]);
                hi[axis] = std::max(hi[axis], one.position[i][axis]);
            }
            EXPECT_EQ(one.lifetime[i], byModule.lifetime[i]);
        }
        EXPECT_NEAR(one.velocity[0].y, 0.0f - 3 * 0.02f * 5.0f, 1e-5f);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_EQ(systems[0]->GetBoundsMin()[axis], lo[axis]) << count << " particles, axis " << axis;
            EXPECT_EQ(systems[0]->GetBoundsMax()[axis], hi[axis]) << count << " particles, axis " << axis;
        }
        // A particle dying in a step takes the module-by-module way; the last takes its place.
        for (ParticleSystem* system : systems)
        {
            system->GetParticles().lifetime[0] = 0.001f;
            system->Update(0.02f);
            EXPECT_EQ(system->GetParticleCount(), count - 1);
        }
        if (count > 1)
        {
            EXPECT_EQ(one.position[0].x, byModule.position[0].x);
        }
    }
}
