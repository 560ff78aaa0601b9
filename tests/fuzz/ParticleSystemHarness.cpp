#include "tests/fuzz/ParticleSystemHarness.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
typedef dynamic_array<uint8_t> ParticleBytes;

struct OwnedSystem
{
    OwnedSystem()
        : system(static_cast<ParticleSystem*>(
              CreateObjectOfClass(kClassParticleSystem, 0, kMemBaseObject, kCreateObjectDefault)))
    {
    }
    ~OwnedSystem() { DeleteObject(system); }
    ParticleSystem* system;
};

ParticleBytes WriteSystem(ParticleSystem& system)
{
    ParticleBytes buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(kNoTransferFlags);
    transfer.GetCachedWriter().Begin(sink);
    system.TransferWrite(transfer);
    transfer.GetCachedWriter().End();
    return buffer;
}

// Reads the bytes as the system's stored form; whether the read ran out of bounds, and where it
// ended.
bool ReadSystem(ParticleSystem& system, const uint8_t* data, size_t size, size_t* end = nullptr)
{
    ParticleBytes buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(kNoTransferFlags);
    transfer.GetCachedReader().Begin(source, 0, buffer.size());
    system.TransferRead(transfer);
    const bool outOfBounds = transfer.IsOutOfBounds();
    const size_t at = transfer.GetCachedReader().End();
    if (end != nullptr)
        *end = at;
    return outOfBounds;
}

std::vector<MinMaxCurve*> Curves(ParticleSystem& s)
{
    InitialModule& initial = s.GetInitialModule();
    return {&initial.startLifetime, &initial.startSpeed, &initial.startSize, &initial.startRotation,
            &s.GetEmissionModule().rate, &s.GetSizeModule().curve, &s.GetRotationModule().curve,
            &s.GetUVModule().frameOverTime, &s.GetVelocityModule().x, &s.GetVelocityModule().y,
            &s.GetVelocityModule().z, &s.GetForceModule().x, &s.GetForceModule().y, &s.GetForceModule().z,
            &s.GetClampVelocityModule().x, &s.GetClampVelocityModule().y, &s.GetClampVelocityModule().z,
            &s.GetClampVelocityModule().magnitude, &s.GetSizeBySpeedModule().curve,
            &s.GetRotationBySpeedModule().curve};
}

std::vector<MinMaxGradient*> Gradients(ParticleSystem& s)
{
    return {&s.GetInitialModule().startColor, &s.GetColorModule().gradient, &s.GetColorBySpeedModule().gradient};
}

void EvaluateCurve(MinMaxCurve& curve, const std::vector<float>& times, ParticleSystemFuzzReport& report)
{
    for (float t : times)
        for (float r : {0.0f, 0.5f, 1.0f})
        {
            const float value = curve.Evaluate(t, r);
            const float general = curve.EvaluateCurves(t, r);
            report.finite += std::isfinite(value) && std::isfinite(general) ? 1 : 0;
            report.evaluations += 2;
        }
    curve.GetValueRange();
    curve.GetIntegralRange();
    curve.GetDoubleIntegralRange();
    if (curve.FitsSegmentedForm())
    {
        SegmentedPolynomialCurve maxForm, minForm;
        curve.BuildSegmentedForms(maxForm, minForm);
        for (SegmentedPolynomialCurve* form : {&maxForm, &minForm})
        {
            SegmentedPolynomialCurve twice = *form;
            form->Integrate();
            twice.DoubleIntegrate();
            for (float t : times)
            {
                form->EvaluateIntegral(t);
                twice.EvaluateDoubleIntegral(t);
            }
        }
    }
    TwoSegmentCurve integral = curve.maxFast;
    TwoSegmentCurve twice = curve.minFast;
    integral.Integrate();
    twice.DoubleIntegrate();
    for (float t : times)
    {
        integral.EvaluateIntegral(t);
        twice.EvaluateDoubleIntegral(t);
    }
    // Rebuilt as a module check does.
    curve.RebuildTwoSegmentForms();
    curve.Evaluate(times[0], 0.25f);
}

void EvaluateGradient(const MinMaxGradient& gradient, const std::vector<float>& times, ParticleSystemFuzzReport& report)
{
    PrecomputedGradient maxForm, minForm;
    gradient.BuildPrecomputed(maxForm, minForm);
    for (float t : times)
        for (uint32_t r8 : {0u, 128u, 255u})
        {
            gradient.Evaluate(t, r8);
            gradient.EvaluatePrecomputed(maxForm, minForm, GradientTimeToFixed(t), r8);
            report.evaluations += 2;
        }
}
} // namespace

ParticleSystemFuzzReport EvaluateParticleSystemInput(const uint8_t* data, size_t size)
{
    ParticleSystemFuzzReport report;
    OwnedSystem owned;
    ParticleSystem& system = *owned.system;
    report.outOfBounds = ReadSystem(system, data, size);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<float> times = {0.0f, 0.5f, 0.99995f, 1.005f, -0.5f, nan, infinity};
    for (MinMaxCurve* curve : Curves(system))
        EvaluateCurve(*curve, times, report);
    for (MinMaxGradient* gradient : Gradients(system))
        EvaluateGradient(*gradient, times, report);
    system.CheckClosedFormCapable();
    int tilesX = 0, tilesY = 0;
    system.GetUVModule().GetNumTiles(tilesX, tilesY);

    // Bursts with the stored start values, stepped as a playing system is.
    system.GetParticles().EnableRotationalSpeed();
    system.Emit(8);
    system.GetRunState().playing = true;
    system.Update(0.1f);
    report.particles = system.GetParticleCount();

    // Written as read and checked, it reads back whole.
    const ParticleBytes written = WriteSystem(system);
    OwnedSystem reread;
    size_t end = 0;
    const bool rereadOutOfBounds = ReadSystem(*reread.system, written.data(), written.size(), &end);
    report.rereadWhole = !rereadOutOfBounds && end == written.size();
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> ParticleSystemSeeds()
{
    auto bytesOf = [](ParticleSystem& system) {
        const ParticleBytes written = WriteSystem(system);
        return std::vector<uint8_t>(written.begin(), written.end());
    };
    auto keys = [](AnimationCurve& curve, std::initializer_list<Keyframe> list) {
        std::vector<Keyframe> all(list);
        curve.SetKeys(all.data(), all.size());
    };
    auto key = [](float time, float value, float inSlope, float outSlope) {
        Keyframe k;
        k.time = time;
        k.value = value;
        k.inSlope = inSlope;
        k.outSlope = outSlope;
        return k;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<std::pair<const char*, std::vector<uint8_t>>> seeds;

    {
        OwnedSystem plain;
        seeds.emplace_back("defaults", bytesOf(*plain.system));
    }
    {
        // Every module on, each curve in another state, gradients with keys.
        OwnedSystem all;
        ParticleSystem& s = *all.system;
        s.GetMainSettings().randomSeed = 3;
        s.GetMainSettings().moveWithTransform = false;
        ParticleSystemModule* modules[] = {&s.GetSizeModule(),          &s.GetRotationModule(),
                                           &s.GetColorModule(),         &s.GetUVModule(),
                                           &s.GetVelocityModule(),      &s.GetForceModule(),
                                           &s.GetExternalForcesModule(), &s.GetClampVelocityModule(),
                                           &s.GetSizeBySpeedModule(),   &s.GetRotationBySpeedModule(),
                                           &s.GetColorBySpeedModule(),  &s.GetCollisionModule(),
                                           &s.GetSubModule()};
        for (ParticleSystemModule* module : modules)
            module->SetEnabled(true);
        int state = 0;
        for (MinMaxCurve* curve : Curves(s))
        {
            curve->minMaxState = (int16_t)(state++ % 4);
            keys(curve->maxCurve, {key(0, 1, 0, 2), key(0.5f, 3, -1, -1), key(1, 0.5f, 0, 0)});
            keys(curve->minCurve, {key(0, 0, 0, 0), key(0.3f, 1, 1, 1), key(0.6f, 0, 0, 0), key(1, 2, 0, 0)});
        }
        s.GetInitialModule().startLifetime.minMaxState = kMinMaxCurve;
        for (MinMaxGradient* gradient : Gradients(s))
        {
            gradient->minMaxState = (int16_t)(state++ % 4);
            gradient->maxGradient.m_NumColorKeys = 3;
            gradient->maxGradient.m_Keys[2] = ColorRGBA32(10, 20, 30, 40);
            gradient->maxGradient.m_ColorTimes[1] = 30000;
            gradient->maxGradient.m_ColorTimes[2] = 65535;
            gradient->minColor = ColorRGBA32(0, 0, 0, 0);
        }
        s.GetEmissionModule().m_BurstCount = 4;
        s.GetUVModule().tilesX = 3;
        s.GetUVModule().tilesY = 2;
        s.GetCollisionModule().type = CollisionModule::kWorldCollision;
        s.GetCollisionModule().quality = 2;
        s.GetColorBySpeedModule().range = Vector2f(1, 4);
        seeds.emplace_back("every_module", bytesOf(s));
    }
    {
        // Values that are not numbers or infinite, states out of range, many keys.
        OwnedSystem damaged;
        ParticleSystem& s = *damaged.system;
        s.GetMainSettings().lengthInSec = nan;
        s.GetMainSettings().speed = infinity;
        s.GetInitialModule().startLifetime.scalar = nan;
        s.GetInitialModule().startSize.minMaxState = 9;
        s.GetInitialModule().startSpeed.minMaxState = -1;
        s.GetInitialModule().startRotation.minMaxState = kMinMaxRandomBetweenCurves;
        keys(s.GetInitialModule().startRotation.maxCurve,
             {key(nan, 1, 0, 0), key(0.5f, nan, infinity, nan), key(1, 2, -infinity, 0)});
        s.GetInitialModule().startColor.minMaxState = kMinMaxOneGradient;
        s.GetInitialModule().startColor.maxGradient.m_NumColorKeys = 8;
        s.GetInitialModule().startColor.maxGradient.m_ColorTimes[5] = 100;
        s.GetInitialModule().maxNumParticles = 5;
        MinMaxCurve& rate = s.GetEmissionModule().rate;
        rate.minMaxState = kMinMaxCurve;
        std::vector<Keyframe> many;
        for (int i = 0; i < 40; ++i)
            many.push_back(key((float)i / 39.0f, (float)(i % 3), 1, -1));
        rate.maxCurve.SetKeys(many.data(), many.size());
        s.GetShapeModule().type = 40;
        s.GetUVModule().cycles = 1e30f;
        s.GetUVModule().tilesY = -7;
        s.GetUVModule().rowIndex = 1 << 30;
        s.GetSizeBySpeedModule().range = Vector2f(nan, 1);
        seeds.emplace_back("damaged_values", bytesOf(s));
    }
    return seeds;
}
