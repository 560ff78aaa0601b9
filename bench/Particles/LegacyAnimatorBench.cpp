// The legacy animator's update of 10,000 particles (colour fade, damping, force, random force,
// rotation axis, growth, bounds) against a bare loop doing the same arithmetic on the same
// particles (goal: at most 1.5x). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const size_t kAnimatedParticles = 10000;
const float kFrame = 1.0f / 60.0f;

// Animator and BareLoop both start from these particles, so any change here changes both sides
// alike. The resize gives the elements no values, so every field the bare loop reads has to be set
// in the loop.
void Fill(dynamic_array<Particle>& particles)
{
    particles.resize_uninitialized(kAnimatedParticles);
    for (size_t i = 0; i < kAnimatedParticles; ++i)
    {
        Particle& p = particles[i];
        p.position = Vector3f((float)(i % 13), 0, 0);
        p.velocity = Vector3f(0, 1, 0);
        p.size = 1.0f;
        p.rotation = 0.0f;
        p.angularVelocity = 0.1f;
        // Lives that outlast any run.
        p.energy = p.startEnergy = 1e6f + (float)i;
        p.color = ColorRGBA32(255, 255, 255, 255);
    }
}

void Animator(benchmark::State& state)
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Smoke", "Transform", "ParticleAnimator", nullptr);
    auto* animator = gameObject->QueryComponent<ParticleAnimator>();
    // These settings are repeated as constants in BareLoop: damping 0.9, growth 1 + 0.1 = 1.1, the
    // two forces and the axis. Change them in both places, or the two sides no longer do the same
    // arithmetic.
    animator->SetDamping(0.9f);
    animator->SetSizeGrow(0.1f);
    animator->SetForces(Vector3f(0, -1, 0), Vector3f(0.5f, 0.5f, 0.5f));
    animator->SetRotationAxes(Vector3f(0, 0.2f, 0), Vector3f(0, 0, 0));
    dynamic_array<Particle> particles;
    Fill(particles);
    PrivateParticleInfo info;
    info.useWorldSpace = true;
    for (auto _ : state)
    {
        animator->UpdateAnimator(particles, info, kFrame);
        // Together these make the compiler treat the particle memory as read, so the writes of a
        // pass cannot be dropped.
        benchmark::DoNotOptimize(particles.data());
        benchmark::ClobberMemory();
    }
    // A pass that lost particles would leave less work for the next, and the ratio would compare
    // unequal loads.
    if (particles.size() != kAnimatedParticles)
        state.SkipWithError("particles died during the run");
    state.SetItemsProcessed(state.iterations() * kAnimatedParticles);
    DestroyObjectHighLevel(gameObject);
}

// The same arithmetic written out: the fade, three draws, damping and forces, the axis, the
// move, growth and bounds.
void BareLoop(benchmark::State& state)
{
    dynamic_array<Particle> particles;
    Fill(particles);
    ParticleRandom random;
    random.SetSeed(2);
    // Damping and growth are rates per second, so a frame takes the 60th root: about 0.99825 and
    // 1.00159, and sixty frames multiply to 0.9 and 1.1.
    const float damping = std::pow(0.9f, kFrame), grow = std::pow(1.1f, kFrame);
    const Vector3f force = Vector3f(0, -1, 0) * kFrame, axis(0, 0.2f, 0), rnd(0.5f, 0.5f, 0.5f);
    const uint32_t table[5] = {0x0AFFFFFFu, 0xB4FFFFFFu, 0xFFFFFFFFu, 0xB4FFFFFFu, 0x0AFFFFFFu};
    for (auto _ : state)
    {
        // The bounds start inside out, so the first particle sets both corners.
        Vector3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
        for (size_t i = 0; i < particles.size(); ++i)
        {
            Particle& p = particles[i];
            p.energy -= kFrame;
            // The cap below 4 keeps k at 3 or less, so table[k + 1] stays within the five entries.
            // The energy must not fall below zero, or k would be negative. With half the energy
            // left x is 2, which gives k = 2, w = 0 and the middle colour.
            const float x = std::min(p.energy * 4.0f / p.startEnergy, 3.99999f);
            const int k = (int)std::floor(x);
            const uint32_t w = (uint32_t)std::floor((x - (float)k) * 255.0f + 0.5f);
            const uint32_t a = table[k], b = table[k + 1];
            // Each line blends two 8-bit channels with one multiply, and a falling channel relies
            // on unsigned wraparound. A fresh particle has k = 3 and w = 255: its top byte goes
            // from 0xB4 to 180 - 170 * 255 / 256, which is cut to 0x0A, and the other three stay
            // 0xFF.
            const uint32_t packed =
                (((a & 0x00FF00FFu) + ((w * ((b & 0x00FF00FFu) - (a & 0x00FF00FFu))) >> 8)) & 0x00FF00FFu) |
                (((a & 0xFF00FF00u) + w * (((b >> 8) & 0x00FF00FFu) - ((a >> 8) & 0x00FF00FFu))) & 0xFF00FF00u);
            p.color = ColorRGBA32((uint8_t)packed, (uint8_t)(packed >> 8), (uint8_t)(packed >> 16), (uint8_t)(packed >> 24));
            // The draws are separate initialisers because the order of evaluating constructor
            // arguments is unspecified. A draw of 0.25 becomes a factor of 0.5 below, and one of
            // 0.75 becomes -0.5.
            const float r1 = random.NextFloat(), r2 = random.NextFloat(), r3 = random.NextFloat();
            p.velocity = Vector3f(p.velocity.x * damping + force.x + rnd.x * kFrame * (1.0f - 2.0f * r1),
                                  p.velocity.y * damping + force.y + rnd.y * kFrame * (1.0f - 2.0f * r2),
                                  p.velocity.z * damping + force.z + rnd.z * kFrame * (1.0f - 2.0f * r3));
            // The axis turns the velocity that is already damped and forced, and the move then
            // uses the turned velocity, so these steps cannot change places without changing the
            // result.
            p.velocity += Cross(axis, p.velocity) * kFrame;
            p.position += p.velocity * kFrame;
            p.size *= grow;
            lo = Vector3f(std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z));
            hi = Vector3f(std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z));
            p.rotation += p.angularVelocity * kFrame;
        }
        // Nothing else reads the bounds, so without these two lines the min and max work could be
        // optimised away.
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
        benchmark::DoNotOptimize(particles.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAnimatedParticles);
}

BENCHMARK(Animator)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareLoop)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    return ormel::bench::RunWithRatios(argc, argv, {{"Animator", "BareLoop", 1.5}});
}
