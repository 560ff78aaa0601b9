// A jump of 1000 s (Simulate with restart) of a looping system with a lifetime of 5 s against
// updating the same system through 1000 s in frames of 0.02 s (goal: at most 0.1x): the jump
// costs the lifetime chain and one pass of emission counting over the skipped time.

#include <benchmark/benchmark.h>

#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const float kSpan = 1000.0f;
const float kFrame = 0.02f;

// A looping fountain of 5 s loops: 20 particles a second, each living 5 s, under no gravity,
// on an active game object of its own.
ParticleSystem* MakeFountain()
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Fountain", "Transform", nullptr);
    std::string error;
    auto* system = static_cast<ParticleSystem*>(AddComponentByClassName(*gameObject, "ParticleSystem", error));
    if (system == nullptr)
        return nullptr;
    system->GetMainSettings().randomSeed = 5;
    system->GetMainSettings().lengthInSec = 5.0f;
    system->GetMainSettings().looping = true;
    system->GetInitialModule().startLifetime.SetScalar(5.0f);
    system->GetInitialModule().startSpeed.SetScalar(2.0f);
    system->GetEmissionModule().rate.SetScalar(20.0f);
    return system;
}

void SimulateJump(benchmark::State& state)
{
    ParticleSystem* system = MakeFountain();
    if (system == nullptr)
    {
        state.SkipWithError("no particle system");
        return;
    }
    for (auto _ : state)
    {
        system->Simulate(true, kSpan);
        benchmark::DoNotOptimize(system->GetParticles().position.data());
    }
    // 20 a second over a life of 5 s.
    if (system->GetParticleCount() < 90 || system->GetParticleCount() > 110)
        state.SkipWithError("the jump did not leave a lifetime's particles");
    DestroyObjectHighLevel(system->GetGameObject());
}

void FrameByFrame(benchmark::State& state)
{
    ParticleSystem* system = MakeFountain();
    if (system == nullptr)
    {
        state.SkipWithError("no particle system");
        return;
    }
    const int frames = (int)(kSpan / kFrame);
    for (auto _ : state)
    {
        system->Stop();
        system->Clear();
        system->Play(false);
        for (int frame = 0; frame < frames; ++frame)
            system->Update(kFrame);
        benchmark::DoNotOptimize(system->GetParticles().position.data());
    }
    if (system->GetParticleCount() < 90 || system->GetParticleCount() > 110)
        state.SkipWithError("the frames did not leave a lifetime's particles");
    DestroyObjectHighLevel(system->GetGameObject());
}

BENCHMARK(SimulateJump)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameByFrame)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    auto* time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
    SetManagerInContext(kTimeManagerSlot, time);
    time->SetFixedDeltaTime(kFrame);
    return ormel::bench::RunWithRatios(argc, argv, {{"SimulateJump", "FrameByFrame", 0.1}});
}
