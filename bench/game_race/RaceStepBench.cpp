// One fixed step of an 8-kart race under way on an oval of eight checkpoints (every kart's
// controller, steering and tilt limiter, the physics step with its wheel rays, contacts and
// trigger messages, the fixed-step calls), against the same physics world stepped bare, as the
// kit over Bullet steps it, with the same karts in motion. Goal: the race's step in at most 1.5
// times the bare step's time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/ScriptBindings/Random.h"
#include "bench/common/RatioMain.h"
#include "bench/game_race/RaceBenchScene.h"
#include "game/GameScripts.h"
#include "game/race/AIPowerUpUsage.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/RaceRanking.h"
#include "game/race/SkidMarks.h"
#include "game/race/TorqueLook.h"
#include "game/race/VehicleManager.h"
#include "game/race/WheelSincronizeUnited.h"
#include "platform/physics_kit/PhysicsKit.h"
#include "scriptapi/Core/Time.h"
#include "support/GameProcess.h"

namespace
{
using namespace Game;

const int kKarts = 8;
const int kCheckpoints = 8;
const float kRadiusX = 14.0f;
const float kRadiusZ = 24.0f;

using racebench::MakeObject;
using racebench::Twin;

template <class T>
T* Add(Ormel::GameObject* gameObject, ClassID classID)
{
    return static_cast<T*>(CreateAndAddComponent(*gameObject, classID, nullptr));
}

template <class T>
T* AddScript(Ormel::GameObject* gameObject)
{
    return Twin<OrmelEngine::GameObject>(gameObject)->AddComponent<T>();
}

// A kart of 100 kg on four sprung wheels facing +z, driven by its controller and steering.
Car* MakeKart(int slot, Vector3f at, Ormel::GameObject* skid)
{
    char name[16];
    snprintf(name, sizeof(name), "Kart%d", slot + 1);
    Ormel::GameObject* kart = MakeObject(name, at);
    kart->SetLayer(8);
    Add<Rigidbody>(kart, kClassRigidbody)->SetMass(100.0f);
    Add<BoxCollider>(kart, kClassBoxCollider)->SetSize(Vector3f(1.5f, 0.3f, 2.5f));
    auto* records = brevix::NewArray<Wheel*>(4);
    const Vector3f offsets[] = {Vector3f(-0.8f, 0, 1.1f), Vector3f(0.8f, 0, 1.1f), Vector3f(-0.8f, 0, -1.1f),
                                Vector3f(0.8f, 0, -1.1f)};
    for (int i = 0; i < 4; ++i)
    {
        Ormel::GameObject* wheel = MakeObject("Wheel", at + offsets[i], kart);
        auto* collider = Add<WheelCollider>(wheel, kClassWheelCollider);
        collider->SetRadius(0.4f);
        collider->SetSuspensionDistance(0.3f);
        collider->SetSuspensionSpring(JointSpring{20000.0f, 2000.0f, 0.5f});
        Wheel* record = NewObject<Wheel>();
        record->collider = Twin<OrmelEngine::WheelCollider>(collider);
        record->gameObject = Twin<OrmelEngine::Transform>(MakeObject("WheelModel", at + offsets[i], kart)->GetTransform());
        (*records)[i] = record;
    }
    // Inactive while its scripts are put on, so that they wake with their references set.
    kart->SetActive(false);
    Car* car = AddScript<Car>(kart);
    WheelSincronizeUnited* wheels = AddScript<WheelSincronizeUnited>(kart);
    AddScript<TorqueLook>(kart);
    AddScript<ConservationOfAngularMomentum>(kart);
    AddScript<AIPowerUpUsage>(kart);
    car->_wheels = wheels;
    wheels->wheels = records;
    wheels->slipObject = Twin<OrmelEngine::GameObject>(skid);
    car->properties = VehicleProperties::Create(brevix::NewStringUtf8(name), slot, nullptr, nullptr, nullptr, 1.0f,
                                                1.0f, 1.0f);
    kart->SetActive(true);
    return car;
}

// The prefabs the wheels copy: the ground effects and the skid-mark piece, under an inactive
// holder as assets would be.
Ormel::GameObject* MakePrefabs()
{
    Ormel::GameObject* holder = MakeObject("Prefabs", Vector3f(0, -1000, 0));
    holder->SetActive(false);
    OrmelEngine::GameObject** effects[] = {&GM::effectAsphalt, &GM::effectDirt, &GM::effectWood, &GM::effectWater,
                                           &GM::effectRocks};
    for (OrmelEngine::GameObject** effect : effects)
    {
        Ormel::GameObject* prefab = MakeObject("Effect", Vector3f(0, -1000, 0), holder);
        Add<ParticleSystem>(prefab, kClassParticleSystem)->SetEmissionRate(10.0f);
        Add<Ormel::Component>(prefab, kClassEllipsoidParticleEmitter);
        *effect = Twin<OrmelEngine::GameObject>(prefab);
    }
    Ormel::GameObject* skid = MakeObject("Skid", Vector3f(0, -1000, 0), holder);
    auto* trail = Add<TrailRenderer>(skid, kClassTrailRenderer);
    AddScript<Skidmark>(skid)->trail = Twin<OrmelEngine::TrailRenderer>(trail);
    return skid;
}

// The oval with its ground, checkpoints and ranking, eight karts on the grid behind the start,
// the race started and under way.
bool MakeRace()
{
    // The engine seeds the script random numbers from the wall-clock seconds at start-up, and
    // the computer drivers draw from them (the phase of each target's moves among others): a
    // fixed seed, as a race recording carries one, makes every run time the same race.
    GetScriptingRand().SetSeed(1);
    // A kart counts a lap at a checkpoint tagged "CP", and only then does its target leave the
    // lap's last sample.
    RegisterTag(kFirstUserTag, "CP");
    Ormel::GameObject* ground = MakeObject("Ground", Vector3f(0, -0.5f, 0));
    ground->SetLayer(9);
    ground->SetTag(StringToTag("RA") >= 0 ? StringToTag("RA") : 0);
    Add<BoxCollider>(ground, kClassBoxCollider)->SetSize(Vector3f(120, 1, 120));
    Ormel::GameObject* checkpoints = MakeObject("Checkpoints", Vector3f(0, 0, 0));
    for (int k = 0; k < kCheckpoints; ++k)
    {
        float t = 6.2831853f * (float)k / (float)kCheckpoints;
        char name[8];
        snprintf(name, sizeof(name), "CP%02d", k);
        Ormel::GameObject* checkpoint =
            MakeObject(name, Vector3f(kRadiusX * std::cos(t), 1, kRadiusZ * std::sin(t)), checkpoints);
        checkpoint->SetTag(StringToTag("CP"));
        // A gate across the oval, thin along it, as a circuit's are: a kart starts its lap on the
        // line where the route starts. In a deep box it starts metres before: its target, sent to
        // the lap's first sample out of reach, searches back to the nearest one near the lap's
        // end and holds at the last, around which the karts then circle.
        checkpoint->GetTransform()->SetWorldRotation(
            EulerToQuaternion(Vector3f(0, std::atan2(-kRadiusX * std::sin(t), kRadiusZ * std::cos(t)), 0)));
        auto* trigger = Add<BoxCollider>(checkpoint, kClassBoxCollider);
        trigger->SetSize(Vector3f(16, 6, 1));
        trigger->SetIsTrigger(true);
    }
    Ormel::GameObject* manager = MakeObject("RaceManager", Vector3f(0, 0, 0));
    Add<Ormel::Component>(manager, kClassAudioSource);
    manager->SetActive(false);
    auto* ranking = AddScript<RaceRanking>(manager);
    ranking->checks = Twin<OrmelEngine::Transform>(checkpoints->GetTransform());
    ranking->pointDistance = 1.0f;
    GM* state = AddScript<GM>(manager);
    state->raceRanking = ranking;
    state->Setup();

    Ormel::GameObject* skid = MakePrefabs();
    GM::cars = brevix::NewArray<Car*>(kKarts);
    for (int slot = 0; slot < kKarts; ++slot)
    {
        Vector3f at(kRadiusX + (slot % 2 == 0 ? -1.5f : 1.5f), 0.7f, -3.0f - 2.5f * (float)slot);
        (*GM::cars)[slot] = MakeKart(slot, at, skid);
    }
    // Every kart computer-driven: the race drives on for as long as the benchmark runs.
    GM::mainCar = (*GM::cars)[kKarts - 1];
    manager->SetActive(true);
    ormel::support::RestartGameClock();
    ormel::support::RunFor(0.5);
    GM::startTime = OrmelEngine::Time::get_time();
    Raise(GM::Start);
    ormel::support::RunFor(3.0);
    // Under way: every kart moving along the oval, the front row past the start gate on its
    // first lap.
    for (Car* car : *GM::cars)
        if (car->get_velMag() < 1.0f)
        {
            fprintf(stderr, "a kart stands: %g\n", car->get_velMag());
            return false;
        }
    for (int slot = 0; slot < 2; ++slot)
        if ((*GM::cars)[slot]->get_lap() < 1)
        {
            fprintf(stderr, "kart %d has not started its first lap\n", slot + 1);
            return false;
        }
    return true;
}

using Clock = std::chrono::steady_clock;

// One fixed step of the race as the player loop runs it.
void RaceStep()
{
    GetFixedBehaviourManager().Update();
    GetPlayerLoopHooks().PhysicsFixedStepHook();
    GetDelayedCallManagerPtr()->Update(DelayedCallManager::kRunFixedFrameRate);
}

void BM_RaceFixedStep(benchmark::State& state)
{
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        RaceStep();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_RaceFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The race goes on between the timed steps, so that the bare steps meet the same karts in
// motion; only the kit's step of the world is timed.
void BM_BareWorldStep(benchmark::State& state)
{
    physkit::Scene* scene = GetDynamicsScene();
    float step = GetTimeManager().GetFixedDeltaTime();
    for (auto _ : state)
    {
        RaceStep();
        Clock::time_point start = Clock::now();
        scene->Simulate(step);
        scene->FlushStream();
        scene->FetchResults(true);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_BareWorldStep)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!MakeRace() || GetDynamicsScene() == nullptr || GetPlayerLoopHooks().PhysicsFixedStepHook == nullptr)
        return 1;
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_RaceFixedStep/manual_time", "BM_BareWorldStep/manual_time", 1.5}});
}
