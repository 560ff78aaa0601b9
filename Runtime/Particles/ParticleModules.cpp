/*
 * Sets the modules' defaults, brings stored settings into range and works out how many particles a
 * step emits. The CheckConsistency methods share ClampParticleSetting and ClampCurveScalar, so
 * that numbers and curve scalars are bounded alike. GetEmissionCount carries the fraction of a
 * particle from step to step in the caller's state, so that state has to persist between calls.
 */
#include "Runtime/Particles/ParticleModules.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
// The process-wide counter of re-seedings with seed 0: 1 is the first value handed out.
std::atomic<uint32_t> s_ParticleSeedCounter{0};
} // namespace

uint32_t NextParticleSeed(uint32_t randomSeed)
{
    if (randomSeed != 0)
        return randomSeed;
    // fetch_add returns the value before the addition, hence the + 1. Relaxed order is enough,
    // since callers on different threads only need distinct numbers.
    return s_ParticleSeedCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

float ClampParticleSetting(float value, float lo, float hi)
{
    // The negated test is also true for NaN, which a plain value < lo would let through.
    if (!(value >= lo))
        return lo;
    return value > hi ? hi : value;
}

void ClampCurveScalar(MinMaxCurve& curve, float lo, float hi)
{
    curve.scalar = ClampParticleSetting(curve.scalar, lo, hi);
    curve.RebuildTwoSegmentForms();
}

namespace
{
// The largest finite float: a range with this end still turns infinity into a finite number.
const float kNoLimit = 3.4028235e38f;
} // namespace

EmissionModule::EmissionModule() : ParticleSystemModule(true), m_Type(kEmitOverTime), m_BurstCount(0)
{
    for (int i = 0; i < kMaxBursts; ++i)
    {
        // These are only starting values; with a burst count of 0 none of them fires.
        burstCounts[i] = 30;
        burstTimes[i] = 0.0f;
    }
}

void EmissionModule::CheckConsistency()
{
    ClampCurveScalar(rate, 0.0f, kNoLimit);
    for (int i = 0; i < GetBurstCount(); ++i)
        burstTimes[i] = ClampParticleSetting(burstTimes[i], 0.0f, kNoLimit);
}

namespace
{
// A damaged rate must not ask for more particles than a count holds; no system keeps this many.
const float kMaxEmissionCount = 1073741824.0f;

float EmissionRateAt(MinMaxCurve& rate, float normalizedTime)
{
    return std::max(rate.Evaluate(normalizedTime, 1.0f), 0.0f);
}
} // namespace

int EmissionModule::GetEmissionCount(ParticleEmissionState& state, const Vector3f& emitterVelocity, float t0, float t1,
                                     float dt, float duration, int& rateCount)
{
    float n;
    // Loop times below 0 count as 0, so the part of a step before the loop's start emits nothing.
    float a = std::max(t1, 0.0f);
    const float b = std::max(t0, 0.0f);
    const bool distance = m_Type != kEmitOverTime;
    if (distance)
        n = Magnitude(emitterVelocity) * EmissionRateAt(rate, t1 / duration) * dt;
    else if (a < b)
        // The step passed the loop's end and wrapped.
        n = a * EmissionRateAt(rate, a / duration) + (duration - b) * EmissionRateAt(rate, 1.0f);
    else
        n = (a - b) * EmissionRateAt(rate, a / duration);
    // Also catches NaN, which would otherwise stay in the carry for later steps.
    if (!(n >= 0.0f))
        n = 0.0f;
    // The spacing as a fraction of the step: 4 particles give 0.25. A tiny n gives 1 rather than a
    // huge quotient.
    state.interval = n >= 1e-4f ? 1.0f / n : 1.0f;
    // With n = 2.6 and a carry of 0.5 the sum is 3.1: 3 particles now, 0.1 carried on.
    const float sum = std::min(n + state.carry, kMaxEmissionCount);
    const float whole = std::floor(sum);
    state.carry = sum - whole;
    rateCount = (int)whole;
    int total = rateCount;
    if (distance)
        return total;
    const int bursts = GetBurstCount();
    if (a < b)
    {
        for (int i = 0; i < bursts; ++i)
            if (burstTimes[i] >= 0.0f && burstTimes[i] < a)
                total += burstCounts[i];
        // The loop above took the bursts of the new loop's start. The range now becomes the old
        // loop's remainder, and the small margin includes a burst set exactly at the duration.
        a = duration + 1e-4f;
    }
    // The range includes its start but not its end, so a burst on the border of two steps fires
    // once.
    for (int i = 0; i < bursts; ++i)
        if (burstTimes[i] >= b && burstTimes[i] < a)
            total += burstCounts[i];
    return total;
}

ShapeModule::ShapeModule()
    : ParticleSystemModule(true), type(kCone), radius(1.0f), angle(25.0f), length(5.0f), boxX(1.0f), boxY(1.0f),
      boxZ(1.0f), placementMode(0), randomDirection(false)
{
    random.SetSeed(0);
}

void ShapeModule::CheckConsistency()
{
    type = std::clamp<int32_t>(type, kSphere, kConeVolumeShell);
    radius = ClampParticleSetting(radius, 0.01f, kNoLimit);
    angle = ClampParticleSetting(angle, 0.0f, 90.0f);
    length = ClampParticleSetting(length, 0.0f, kNoLimit);
    boxX = ClampParticleSetting(boxX, 0.0f, kNoLimit);
    boxY = ClampParticleSetting(boxY, 0.0f, kNoLimit);
    boxZ = ClampParticleSetting(boxZ, 0.0f, kNoLimit);
    placementMode = std::clamp<int32_t>(placementMode, 0, 2);
}

void SizeBySpeedModule::CheckConsistency()
{
    // Moves the low end: (5, 2) becomes (1.999, 2).
    range.x = std::min(range.x, range.y - 0.001f);
}

void RotationBySpeedModule::CheckConsistency()
{
    // Here the high end moves instead: (5, 2) becomes (5, 5.001).
    range.y = std::max(range.y, range.x + 0.001f);
}

void ColorBySpeedModule::CheckConsistency()
{
    range.x = std::min(range.x, range.y - 0.001f);
}

UVModule::UVModule()
    : ParticleSystemModule(false), tilesX(1), tilesY(1), animationType(0), rowIndex(0), cycles(1.0f), randomRow(true)
{
}

void UVModule::CheckConsistency()
{
    animationType = std::clamp<int32_t>(animationType, 0, 1);
    if (tilesX < 2)
        tilesX = 1;
    if (tilesY < 2)
        tilesY = 1;
    // Truncated in floats: a stored count beyond the integers' range converts nothing.
    cycles = std::trunc(cycles);
    if (!(cycles >= 2.0f))
        cycles = 1.0f;
    // Needs tilesY already corrected above, as the clamp's upper bound comes from it.
    rowIndex = tilesY < 2 ? 0 : std::clamp<int32_t>(rowIndex, 0, tilesY - 1);
    ClampCurveScalar(frameOverTime, 0.0f, 1.0f);
}

void ClampVelocityModule::CheckConsistency()
{
    dampen = ClampParticleSetting(dampen, 0.0f, 1.0f);
    ClampCurveScalar(x, 0.0f, kNoLimit);
    ClampCurveScalar(y, 0.0f, kNoLimit);
    ClampCurveScalar(z, 0.0f, kNoLimit);
    ClampCurveScalar(magnitude, 0.0f, kNoLimit);
}

CollisionModule::CollisionModule()
    : ParticleSystemModule(false), type(kPlaneCollision), dampen(0.0f), bounce(1.0f), energyLossOnCollision(0.0f),
      minKillSpeed(0.0f), particleRadius(0.01f), quality(0), voxelSize(0.5f), collisionMessages(false)
{
    // All 32 bits are set, so no layer is excluded by default.
    collidesWith.m_Bits = 0xFFFFFFFFu;
}

void CollisionModule::CheckConsistency()
{
    dampen = ClampParticleSetting(dampen, 0.0f, 1.0f);
    bounce = ClampParticleSetting(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampParticleSetting(energyLossOnCollision, 0.0f, 1.0f);
    particleRadius = ClampParticleSetting(particleRadius, 0.01f, kNoLimit);
}
