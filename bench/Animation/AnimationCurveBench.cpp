// Evaluating a curve where its cache serves, as particles evaluate a curve once per
// particle and store the value: 10^6 evaluations inside one segment against the same
// cubic written out in the same loop (goal: within 1.5x). Ratios are printed last.
//
// The baseline loop is kept scalar: an evaluation may have to leave its segment, so a
// loop of them is never vectorized, and the goal measures what the cache adds to one
// cubic, not the width of the vector unit.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "bench/common/RatioMain.h"

namespace
{
// 1000 passes over 1000 particles.
const int kParticles = 1000;
const int kPasses = 1000;

// Times from 1 to 9, inside the segment from 0 to 10.
std::vector<float> ParticleTimes()
{
    std::vector<float> times(kParticles);
    for (int i = 0; i < kParticles; ++i)
        times[i] = 1.0f + 8.0f * i / kParticles;
    return times;
}

AnimationCurve CurveOverOneSegment()
{
    Keyframe keys[2];
    KeyframeInit(keys[0], 0.0f, 0.0f);
    KeyframeInit(keys[1], 5.0f, 10.0f);
    keys[0].outSlope = 0.1f;
    keys[1].inSlope = 0.2f;
    AnimationCurve curve;
    curve.SetKeys(keys, 2);
    return curve;
}

// The segment's cubic as particles keep their own per-segment polynomials: built once,
// held in memory, evaluated per particle with nothing else.
[[gnu::optimize("no-tree-vectorize")]] void BareCubic(benchmark::State& state)
{
    AnimationCurve curve = CurveOverOneSegment();
    auto* polynomial = new AnimationCurve::Cache();
    AnimationCurveCalculateCacheData(curve, *polynomial, 0, 1, 0.0f);
    benchmark::DoNotOptimize(polynomial);
    std::vector<float> times = ParticleTimes(), values(kParticles);
    for (auto _ : state)
    {
        for (int pass = 0; pass < kPasses; ++pass)
        {
            for (int i = 0; i < kParticles; ++i)
                values[i] = AnimationCurveEvaluateCache(*polynomial, times[i]);
            benchmark::ClobberMemory();
        }
    }
    delete polynomial;
    state.SetItemsProcessed(state.iterations() * kParticles * kPasses);
}

void EvaluateInOneSegment(benchmark::State& state)
{
    AnimationCurve curve = CurveOverOneSegment();
    AnimationCurveEvaluate(curve, 1.0f);
    std::vector<float> times = ParticleTimes(), values(kParticles);
    for (auto _ : state)
    {
        for (int pass = 0; pass < kPasses; ++pass)
        {
            for (int i = 0; i < kParticles; ++i)
                values[i] = AnimationCurveEvaluate(curve, times[i]);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kParticles * kPasses);
}

BENCHMARK(BareCubic);
BENCHMARK(EvaluateInOneSegment);
}

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"EvaluateInOneSegment", "BareCubic", 1.5}});
}
