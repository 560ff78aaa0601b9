// A module's per-particle curve evaluation: a MinMaxCurve with a 3-key curve over 10^6 particle
// ages through its fast form (two cubics, no key search, no cache) against the same curve's
// general evaluation by the state rule (goal: at least 3x faster, a ratio of at most 0.333).
// Ratios are printed last.
//
// The ages are in no order, as a buffer's particles are: births fill the end and deaths move
// the last particle into the hole, so neighbouring particles lie in either segment.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Particles/ParticleCurves.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kParticles = 1000000;

// Normalised ages in [0, 1) from a fixed xorshift stream.
std::vector<float> ParticleAges()
{
    std::vector<float> ages(kParticles);
    uint32_t state = 0x9E3779B9u;
    for (float& age : ages)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        age = (float)(state & 0xFFFFFF) / 16777216.0f;
    }
    return ages;
}

MinMaxCurve ThreeKeyCurve()
{
    Keyframe keys[3];
    KeyframeInit(keys[0], 0.0f, 0.0f);
    KeyframeInit(keys[1], 2.0f, 0.4f);
    KeyframeInit(keys[2], 0.5f, 1.0f);
    keys[0].outSlope = 4.0f;
    keys[2].inSlope = -1.0f;
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurve;
    curve.scalar = 1.5f;
    curve.maxCurve.SetKeys(keys, 3);
    curve.RebuildTwoSegmentForms();
    return curve;
}

void FastForm(benchmark::State& state)
{
    MinMaxCurve curve = ThreeKeyCurve();
    if (!curve.IsOptimized())
        state.SkipWithError("the curve has no fast form");
    const std::vector<float> ages = ParticleAges();
    std::vector<float> values(kParticles);
    for (auto _ : state)
    {
        for (int i = 0; i < kParticles; ++i)
            values[i] = curve.Evaluate(ages[i], 1.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void GeneralCurve(benchmark::State& state)
{
    MinMaxCurve curve = ThreeKeyCurve();
    const std::vector<float> ages = ParticleAges();
    std::vector<float> values(kParticles);
    for (auto _ : state)
    {
        for (int i = 0; i < kParticles; ++i)
            values[i] = curve.EvaluateCurves(ages[i], 1.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

BENCHMARK(FastForm)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralCurve)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"FastForm", "GeneralCurve", 0.333}});
}
