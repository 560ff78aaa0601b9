// One ranking pass of the race core for 8 karts on a lap of 3,000 racing-line samples (each
// kart just past the sample it was last given, as a quarter second of driving leaves it, so the
// pass walks each on by three samples), against finding every kart's sample by a full scan of
// the line, the search the pass falls back to only for a kart that is lost. Goal: the pass in
// at most 0.1 of the scans' time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "bench/game_race/RaceBenchScene.h"
#include "game/race/AITarget.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/RaceRanking.h"
#include "support/GameProcess.h"

namespace
{
using namespace Game;

const int kKarts = 8;
const int kSamples = 3000;
const int kCheckpoints = 32;
// The sample each kart was last given lies this far behind it: within the walk's reach.
const int kBehind = 1;

RaceRanking* s_Ranking;
std::vector<Car*> s_Karts;
std::vector<int> s_Placed;

using racebench::MakeObject;
using racebench::Twin;

// A round circuit of checkpoints, its racing line spaced for exactly 3,000 samples, and eight
// karts spread over it, the first the player's.
bool MakeRace()
{
    Ormel::GameObject* checkpoints = MakeObject("Checkpoints", Vector3f(0, 0, 0));
    const float radius = 480.0f;
    for (int i = 0; i < kCheckpoints; ++i)
    {
        float angle = 6.2831853f * (float)i / (float)kCheckpoints;
        char name[8];
        snprintf(name, sizeof(name), "CP%02d", i);
        Ormel::GameObject* checkpoint =
            MakeObject(name, Vector3f(radius * std::sin(angle), 0, radius * std::cos(angle)), checkpoints);
        auto* trigger = static_cast<BoxCollider*>(CreateAndAddComponent(*checkpoint, kClassBoxCollider, nullptr));
        trigger->SetIsTrigger(true);
    }
    Ormel::GameObject* manager = MakeObject("RaceManager", Vector3f(0, 0, 0));
    s_Ranking = Twin<OrmelEngine::GameObject>(manager)->AddComponent<RaceRanking>();
    s_Ranking->checks = Twin<OrmelEngine::Transform>(checkpoints->GetTransform());
    s_Ranking->CachePositionsAndDistances();
    s_Ranking->pointDistance = s_Ranking->get_Length() / ((float)kSamples + 0.5f);
    s_Ranking->Setup();
    GM::s_mainPath = s_Ranking->get_mainPath();
    if (s_Ranking->get_mainPath()->Count() != kSamples)
        return false;

    GM::cars = brevix::NewArray<Car*>(kKarts);
    for (int i = 0; i < kKarts; ++i)
    {
        int sample = 200 + i * 331;
        OrmelEngine::Vector3 at = (*GM::s_mainPath)[sample];
        Car* car = Twin<OrmelEngine::GameObject>(MakeObject("Kart", Vector3f(at.x, at.y, at.z)))->AddComponent<Car>();
        // Standing karts: no physics step of their own.
        car->set_enabled(false);
        car->ai = i != 0;
        car->_lap = i % 2;
        (*GM::cars)[i] = car;
        s_Karts.push_back(car);
        s_Placed.push_back(sample);
    }
    GM::mainCar = s_Karts[0];
    s_Ranking->Start();
    return true;
}

void DriveOn()
{
    for (int i = 0; i < kKarts; ++i)
        s_Karts[i]->set_pathIndex(s_Placed[i] - kBehind);
}

void BM_RankingPass(benchmark::State& state)
{
    for (auto _ : state)
    {
        DriveOn();
        s_Ranking->Calculate();
        benchmark::DoNotOptimize(GM::aIVelMulti);
    }
}
BENCHMARK(BM_RankingPass)->Unit(benchmark::kMicrosecond);

void BM_FullScanPerKart(benchmark::State& state)
{
    for (auto _ : state)
    {
        DriveOn();
        for (Car* car : s_Karts)
        {
            int index = AITarget::FindClosestIndexOnMainPath(car->get_transform()->get_position());
            benchmark::DoNotOptimize(index);
        }
    }
}
BENCHMARK(BM_FullScanPerKart)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!MakeRace())
        return 1;
    // The scan finds each kart on its sample and the pass walks it on to the first sample 2
    // ahead, or the comparison means nothing.
    DriveOn();
    s_Ranking->Calculate();
    for (int i = 0; i < kKarts; ++i)
        if (AITarget::FindClosestIndexOnMainPath(s_Karts[i]->get_transform()->get_position()) != s_Placed[i] ||
            s_Karts[i]->get_pathIndex() != s_Placed[i] + 2)
        {
            fprintf(stderr, "kart %d: sample %d, walked to %d\n", i, s_Placed[i], s_Karts[i]->get_pathIndex());
            return 1;
        }
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_RankingPass", "BM_FullScanPerKart", 0.1}});
}
