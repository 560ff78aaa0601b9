// The modules that shape how particles are drawn, not how they move: colour and size over
// lifetime and by speed, and the texture-sheet frame. Each runs over the draw's output arrays
// after the simulation, reading the particles and changing nothing stored.
#include <cmath>

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"

namespace particle_draw_modules
{
// The speed mapped into [0, 1] by a by-speed module's "range" (x to 0, y to 1).
struct SpeedMapping
{
    float scale;
    float offset;

    explicit SpeedMapping(const Vector2f& range)
    {
        const float span = range.y - range.x;
        scale = span != 0.0f ? 1.0f / span : 0.0f;
        offset = -range.x * scale;
    }
    float operator()(const ParticleBuffer& particles, size_t i) const
    {
        const float speed = Magnitude(particles.velocity[i] + particles.animatedVelocity[i]);
        const float t = speed * scale + offset;
        return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    }
};

// The gradient colour at time t (normalised) for particle i of the stream constant.
template <class Time>
void MultiplyColors(const MinMaxGradient& gradient, const ParticleBuffer& particles, ColorRGBA32* colors,
                    size_t first, size_t end, uint32_t randomConstant, Time time)
{
    PrecomputedGradient maxForm, minForm;
    gradient.BuildPrecomputed(maxForm, minForm);
    const bool random =
        gradient.minMaxState == kMinMaxRandomBetweenColors || gradient.minMaxState == kMinMaxRandomBetweenGradients;
    for (size_t i = first; i < end; ++i)
    {
        const uint32_t r8 = random ? ParticleRandomFor(particles.randomSeed[i], randomConstant).NextByte() : 0u;
        const ColorRGBA32 tint =
            gradient.EvaluatePrecomputed(maxForm, minForm, GradientTimeToFixed(time(particles, i)), r8);
        colors[i] = MultiplyColor32(colors[i], tint);
    }
}

template <class Time>
void MultiplySizes(MinMaxCurve& curve, const ParticleBuffer& particles, float* sizes, size_t first, size_t end,
                   uint32_t randomConstant, Time time)
{
    const int16_t state = curve.GetState();
    const bool random = state == kMinMaxRandomBetweenCurves || state == kMinMaxRandomBetweenConstants;
    for (size_t i = first; i < end; ++i)
    {
        const float r = random ? ParticleRandomFor(particles.randomSeed[i], randomConstant).NextFloat() : 1.0f;
        const float value = curve.Evaluate(time(particles, i), r);
        // A negative factor draws the particle at size 0, never turned inside out.
        sizes[i] *= value > 0.0f ? value : 0.0f;
    }
}

float AgeOf(const ParticleBuffer& particles, size_t i)
{
    return ParticleNormalizedAge(particles.lifetime[i], particles.startLifetime[i]);
}

// The colour module's time: the age below 0 counts as 0; above 1 the gradient's end.
float UnclampedAgeOf(const ParticleBuffer& particles, size_t i)
{
    const float start = particles.startLifetime[i];
    if (!(start > 0.0f))
        return 1.0f;
    const float age = (start - particles.lifetime[i]) / start;
    return age > 0.0f ? age : 0.0f;
}
} // namespace particle_draw_modules

void ColorModule::Update(const ParticleBuffer& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    particle_draw_modules::MultiplyColors(gradient, particles, colors, first, end, kParticleRandomColor,
                                          particle_draw_modules::UnclampedAgeOf);
}

void ColorBySpeedModule::Update(const ParticleBuffer& particles, ColorRGBA32* colors, size_t first, size_t end) const
{
    particle_draw_modules::MultiplyColors(gradient, particles, colors, first, end, kParticleRandomColorBySpeed,
                                          particle_draw_modules::SpeedMapping(range));
}

void SizeModule::Update(const ParticleBuffer& particles, float* sizes, size_t first, size_t end)
{
    particle_draw_modules::MultiplySizes(curve, particles, sizes, first, end, kParticleRandomSize,
                                         particle_draw_modules::AgeOf);
}

void SizeBySpeedModule::Update(const ParticleBuffer& particles, float* sizes, size_t first, size_t end)
{
    particle_draw_modules::MultiplySizes(curve, particles, sizes, first, end, kParticleRandomSizeBySpeed,
                                         particle_draw_modules::SpeedMapping(range));
}

void UVModule::Update(const ParticleBuffer& particles, float* frames, size_t first, size_t end)
{
    const int16_t state = frameOverTime.GetState();
    const bool random = state == kMinMaxRandomBetweenCurves || state == kMinMaxRandomBetweenConstants;
    const int rows = tilesY > 1 ? tilesY : 1;
    const float rowHeight = 1.0f / (float)rows;
    // The chosen row's start: rowIndex / rows, kept within the sheet.
    const int chosenRow = rowIndex > 0 ? (rowIndex < rows ? rowIndex : rows - 1) : 0;
    const float chosenStart = rowHeight * (float)chosenRow;
    for (size_t i = first; i < end; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float r = random ? ParticleRandomFor(seed, kParticleRandomUVCurve).NextFloat() : 1.0f;
        const float value = cycles * frameOverTime.Evaluate(particle_draw_modules::AgeOf(particles, i), r);
        const float u = value - std::floor(value);
        if (animationType == 0)
        {
            frames[i] = u;
            continue;
        }
        float start = chosenStart;
        if (randomRow)
        {
            // A random value of exactly 1 (one seed in 2^23) would start a row below the sheet:
            // it takes the last row.
            int row = (int)std::floor((float)rows * ParticleRandomFor(seed, kParticleRandomUVRow).NextFloat());
            start = rowHeight * (float)(row < rows ? row : rows - 1);
        }
        frames[i] = (start + rowHeight) * u + start * (1.0f - u);
    }
}
