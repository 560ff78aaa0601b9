// The force and velocity-over-lifetime steps over 10,000 particles with curves in their fast
// form, against the same steps with constant curves (goal: at most 2x). Ratios are printed
// last.

#include <benchmark/benchmark.h>

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const size_t kMotionParticles = 10000;

// Positions, velocities and seeds follow from the index alone, so both benchmarks start from
// identical buffers. The largest seed, 9999 * 7919, fits in 32 bits, so no two particles share
// one.
void FillParticles(ParticleBuffer& particles)
{
    particles.Resize(kMotionParticles);
    for (size_t i = 0; i < kMotionParticles; ++i)
    {
        particles.position[i] = Vector3f(0, 0, 0);
        particles.velocity[i] = Vector3f(0, 1, 0);
        particles.animatedVelocity[i] = Vector3f(0, 0, 0);
        particles.randomSeed[i] = (uint32_t)i * 7919u;
        // The ages set below stay under this 5 s life. Particle 1 gets 5 * 37 / 101, about 1.83 s,
        // and since 101 is prime, 101 particles in a row get 101 different ages.
        particles.startLifetime[i] = 5.0f;
        // Ages in no order.
        particles.lifetime[i] = 5.0f * (float)((i * 37) % 101) / 101.0f;
    }
}

// Three keys over [0, 1]: the two-cubic fast form.
void ThreeKeys(MinMaxCurve& curve, float scale)
{
    KeyframeTpl<float> keys[3];
    // The value comes before the time: the middle key is 1.0 at time 0.4.
    KeyframeInit(keys[0], 0.0f, 0.0f);
    KeyframeInit(keys[1], 1.0f, 0.4f);
    KeyframeInit(keys[2], 0.25f, 1.0f);
    curve.maxCurve.SetKeys(keys, 3);
    curve.SetState(kMinMaxCurve);
    curve.SetScalar(scale);
    // The fast forms are rebuilt last, once the keys, the state and the scalar are in place.
    curve.RebuildTwoSegmentForms();
}

void Steps(benchmark::State& state, bool curves)
{
    ParticleBuffer particles;
    FillParticles(particles);
    ForceModule force;
    VelocityModule velocity;
    // All six curves get the same treatment. The constant case sets just the scalar and leaves the
    // state as constructed.
    for (MinMaxCurve* curve : {&force.x, &force.y, &force.z, &velocity.x, &velocity.y, &velocity.z})
    {
        if (curves)
            ThreeKeys(*curve, 2.0f);
        else
            curve->SetScalar(2.0f);
    }
    // Every curve was given the same keys and scale, so one from each module stands for all six.
    if (curves && !(force.x.IsOptimized() && velocity.z.IsOptimized()))
        state.SkipWithError("the curves have no fast form");
    ParticleSystemMainSettings settings;
    ParticleSystemRunState run;
    for (auto _ : state)
    {
        // Both steps cover the whole buffer, and the particles are not refilled between
        // iterations.
        velocity.Update(settings, run, particles, 0, kMotionParticles);
        force.Update(settings, run, particles, 0, kMotionParticles, 1.0f / 60.0f);
        benchmark::DoNotOptimize(particles.velocity.data());
        benchmark::DoNotOptimize(particles.animatedVelocity.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMotionParticles);
}

void FastFormCurves(benchmark::State& state)
{
    Steps(state, true);
}

void ConstantCurves(benchmark::State& state)
{
    Steps(state, false);
}

BENCHMARK(FastFormCurves)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConstantCurves)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    return ormel::bench::RunWithRatios(argc, argv, {{"FastFormCurves", "ConstantCurves", 2.0}});
}
