// Rigidbody.velocity read by script code a million times: through the script member, its
// binding's slot, the twin's conversion to the native body with its class test and the
// body's read, against a million reads of the native body's velocity directly. Goal: the
// script's reads in at most 1.5 times the native ones.

#include <benchmark/benchmark.h>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace
{
const int kReads = 1000000;

Rigidbody* s_Body;
OrmelEngine::Rigidbody* s_Twin;

void MakeBody()
{
    SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
    auto* manager = static_cast<PhysicsManager*>(CreateGameManagerFromCode(kClassPhysicsManager));
    SetManagerInContext(kPhysicsManagerSlot, manager);
    manager->AfterLoad(kAfterLoadDefault);
    Ormel::GameObject* kart = CreateGameObjectWithComponentsAndFlags("Kart", true, 0, "Transform", "Rigidbody", nullptr);
    s_Body = kart->QueryComponent<Rigidbody>();
    s_Body->SetVelocity(Vector3f(1.0f, 2.0f, 3.0f));
    s_Twin = static_cast<OrmelEngine::Rigidbody*>(ScriptObjectFor(s_Body));
}

void BM_NativeVelocityReads(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < kReads; ++i)
        {
            Vector3f velocity = s_Body->GetVelocity();
            benchmark::DoNotOptimize(velocity);
        }
}
BENCHMARK(BM_NativeVelocityReads)->Unit(benchmark::kMillisecond);

void BM_ScriptVelocityReads(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < kReads; ++i)
        {
            OrmelEngine::Vector3 velocity = s_Twin->get_velocity();
            benchmark::DoNotOptimize(velocity);
        }
}
BENCHMARK(BM_ScriptVelocityReads)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts("Bench.dll");
    MakeBody();
    // Both read the same velocity, or the comparison means nothing.
    OrmelEngine::Vector3 scripted = s_Twin->get_velocity();
    Vector3f native = s_Body->GetVelocity();
    if (scripted.x != native.x || scripted.y != native.y || scripted.z != native.z || native.z != 3.0f)
        return 1;
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_ScriptVelocityReads", "BM_NativeVelocityReads", 1.5}});
}
