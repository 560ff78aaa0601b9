// 500 SpringPositions moving at once, one step of a 60-frames-a-second frame each, against a
// bare loop of the same spring lerps and local position writes on the same transforms, measured
// in the same run (goal: at most 1.5 times the bare loop). Both put their objects back at the
// start every 200 steps, before any spring could arrive.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/common/RatioMain.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/VEXAMath.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"

namespace springpositionbench
{
constexpr int kSprings = 500;
constexpr int kStepsPerRun = 200;
constexpr float kDelta = 1.0f / 60.0f;
constexpr float kStrength = 1.0f;

std::vector<Game::SpringPosition*> s_Springs;
std::vector<OrmelEngine::Transform*> s_Transforms;

OrmelEngine::Vector3 Start(int i)
{
    return OrmelEngine::Vector3{(float)(i % 50) * 10.0f, (float)(i / 50) * 10.0f, 0.0f};
}

void PutBack()
{
    for (int i = 0; i < kSprings; ++i)
        s_Transforms[i]->set_localPosition(Start(i));
}

bool MakeSprings()
{
    for (int i = 0; i < kSprings; ++i)
    {
        auto* go = brevix::New<OrmelEngine::GameObject>();
        go->ctor();
        brevix::GCHandleNew(go);
        s_Transforms.push_back(go->get_transform());
        s_Springs.push_back(Game::SpringPosition::Begin(go, OrmelEngine::Vector3{-1000, 500, 0}, kStrength));
    }
    PutBack();
    // A full run moves every spring and leaves each of them short of its target.
    for (int step = 0; step < kStepsPerRun; ++step)
        for (Game::SpringPosition* sp : s_Springs)
            sp->Step(kDelta);
    for (int i = 0; i < kSprings; ++i)
        if (!s_Springs[i]->get_enabled() || s_Transforms[i]->get_localPosition().x == Start(i).x)
            return false;
    PutBack();
    return true;
}

void BM_SpringPositions(benchmark::State& state)
{
    int step = 0;
    for (auto _ : state)
    {
        if (++step == kStepsPerRun)
        {
            PutBack();
            step = 0;
        }
        for (Game::SpringPosition* sp : s_Springs)
            sp->Step(kDelta);
    }
    benchmark::DoNotOptimize(s_Transforms[kSprings - 1]->get_localPosition().x);
}
BENCHMARK(BM_SpringPositions);

void BM_BareLerps(benchmark::State& state)
{
    using OrmelEngine::Vector3;
    const Vector3 target{-1000, 500, 0};
    int step = 0;
    for (auto _ : state)
    {
        if (++step == kStepsPerRun)
        {
            PutBack();
            step = 0;
        }
        for (OrmelEngine::Transform* t : s_Transforms)
            t->set_localPosition(Vector3::Lerp(t->get_localPosition(), target, Game::VEXAMath::SpringLerp(kStrength, kDelta)));
    }
    benchmark::DoNotOptimize(s_Transforms[kSprings - 1]->get_localPosition().x);
}
BENCHMARK(BM_BareLerps);
} // namespace springpositionbench

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!springpositionbench::MakeSprings())
    {
        std::fprintf(stderr, "a spring arrived or did not move within a run\n");
        return 1;
    }
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_SpringPositions", "BM_BareLerps", 1.5}});
}
