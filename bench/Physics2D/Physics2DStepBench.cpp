// The 2D fixed step over a world of 1000 sleeping rigid bodies, each with a box collider,
// against a bare b2World::Step of the same world: what the manager adds around the library's
// step (previous poses, the write-back walk over the depth lists, the collider message
// switches, the contact report) while nothing moves.

#include <benchmark/benchmark.h>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kBodyCount = 1000;

void BuildSleepingWorld()
{
    SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
    SetManagerInContext(kPhysics2DSettingsSlot, CreateGameManagerFromCode(kClassPhysics2DSettings));
    for (int i = 0; i < kBodyCount; ++i)
    {
        Ormel::GameObject* gameObject =
            static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        Transform* transform = static_cast<Transform*>(CreateAndAddComponent(*gameObject, kClassTransform, nullptr));
        // Apart from one another, so that no pair of boxes touches.
        transform->SetLocalPosition(Vector3f((float)(i % 40) * 3.0f, (float)(i / 40) * 3.0f, 0.0f));
        Rigidbody2D* rigidbody = static_cast<Rigidbody2D*>(CreateAndAddComponent(*gameObject, kClassRigidbody2D, nullptr));
        CreateAndAddComponent(*gameObject, kClassBoxCollider2D, nullptr);
        gameObject->Activate();
        rigidbody->GetBody()->SetAwake(false);
    }
}

void FixedUpdateSleeping1000(benchmark::State& state)
{
    Physics2DManager& manager = GetPhysics2DManager();
    for (auto _ : state)
        manager.FixedUpdate();
    state.counters["awake"] = (double)GetPhysics2DWorld()->GetBodyList()->IsAwake();
}

void BareWorldStepSleeping1000(benchmark::State& state)
{
    b2World* world = GetPhysics2DWorld();
    Physics2DSettings& settings = GetPhysics2DSettings();
    float fixedDeltaTime = GetTimeManager().GetFixedDeltaTime();
    for (auto _ : state)
        world->Step(fixedDeltaTime, settings.GetVelocityIterations(), settings.GetPositionIterations());
}
}

BENCHMARK(FixedUpdateSleeping1000);
BENCHMARK(BareWorldStepSleeping1000);

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    BuildSleepingWorld();
    return ormel::bench::RunWithRatios(argc, argv, {{"FixedUpdateSleeping1000", "BareWorldStepSleeping1000", 1.5}});
}
