// One update of a particle system of 10,000 live particles falling under gravity (one step of
// 1/60 s: the initial module's gravity step, ageing, moving and the bounds) against a bare loop
// of p += v·dt over the same number of particles (goal: at most 4x). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kUpdateParticles = 10000;
const float kFrame = 1.0f / 60.0f;

// Particles that outlive any run, moving and falling.
ParticleSystem* MakeFallingSystem()
{
    auto* system = static_cast<ParticleSystem*>(
        CreateObjectOfClass(kClassParticleSystem, 0, kMemBaseObject, kCreateObjectDefault));
    system->GetMainSettings().randomSeed = 5;
    system->ResetSeeds();
    InitialModule& initial = system->GetInitialModule();
    initial.maxNumParticles = kUpdateParticles;
    initial.startLifetime.SetScalar(100000.0f);
    initial.gravityModifier = 1.0f;
    system->GetEmissionModule().rate.SetScalar(0.0f);
    system->Emit(kUpdateParticles);
    ParticleBuffer& particles = system->GetParticles();
    for (size_t i = 0; i < particles.Count(); ++i)
        particles.velocity[i] = Vector3f((float)(i % 7), 5.0f, (float)(i % 3));
    system->GetRunState().playing = true;
    return system;
}

void SystemUpdate(benchmark::State& state)
{
    ParticleSystem* system = MakeFallingSystem();
    if (system->GetParticleCount() != (size_t)kUpdateParticles)
        state.SkipWithError("the system did not get its particles");
    for (auto _ : state)
    {
        system->Update(kFrame);
        benchmark::DoNotOptimize(system->GetParticles().position.data());
        benchmark::ClobberMemory();
    }
    if (system->GetParticleCount() != (size_t)kUpdateParticles)
        state.SkipWithError("particles died during the run");
    else if (!(system->GetParticles().velocity[0].y < 5.0f))
        state.SkipWithError("the particles did not fall: no gravity");
    state.SetItemsProcessed(state.iterations() * kUpdateParticles);
    DeleteObject(system);
}

void BareIntegration(benchmark::State& state)
{
    std::vector<Vector3f> position(kUpdateParticles, Vector3f(0, 0, 0));
    std::vector<Vector3f> velocity(kUpdateParticles);
    for (size_t i = 0; i < velocity.size(); ++i)
        velocity[i] = Vector3f((float)(i % 7), 5.0f, (float)(i % 3));
    for (auto _ : state)
    {
        for (int i = 0; i < kUpdateParticles; ++i)
            position[i] += velocity[i] * kFrame;
        benchmark::DoNotOptimize(position.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kUpdateParticles);
}

BENCHMARK(SystemUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareIntegration)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    // The physics manager's gravity, (0, -9.81, 0), through the physics module.
    auto* manager = static_cast<PhysicsManager*>(CreateGameManagerFromCode(kClassPhysicsManager));
    SetManagerInContext(kPhysicsManagerSlot, manager);
    manager->AfterLoad(kAfterLoadDefault);
    return ormel::bench::RunWithRatios(argc, argv, {{"SystemUpdate", "BareIntegration", 4.0}});
}
