// The kit's built-in effect units: low-pass and high-pass (second-order sections), echo
// (a delay line fed back by the decay ratio), distortion (a soft clip), chorus (three taps
// swept by one oscillator) and reverb (reflections and a late tail of comb and all-pass
// filters). Each runs as a unit's read callback on the mixer thread, under the system's lock;
// its parameters are set under the same lock. Lines are sized in the mixer when the rate, the
// channel count or a delay asks for more; a unit that cannot get its memory passes its input
// through.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <immintrin.h>

#include "platform/audio_kit/KitInternal.h"

namespace kit_effects
{
constexpr int32_t kMaxParameters = 14;
constexpr float kPi = 3.14159265358979f;

struct ParameterRange
{
    float defaultValue;
    float low;
    float high;
};

// Every type's parameters by index: default and accepted range.
struct EffectKind
{
    int32_t type;
    int32_t count;
    ParameterRange parameters[kMaxParameters];
};

const EffectKind kKinds[] = {
    {kFmodDspTypeLowPass, 2, {{5000.0f, 10.0f, 22000.0f}, {1.0f, 1.0f, 10.0f}}},
    {kFmodDspTypeHighPass, 2, {{5000.0f, 10.0f, 22000.0f}, {1.0f, 1.0f, 10.0f}}},
    // Delay (ms), decay ratio, channels the line is made for (0: the input's), dry mix, wet mix.
    {kFmodDspTypeEcho, 5, {{500.0f, 10.0f, 5000.0f}, {0.5f, 0.0f, 1.0f}, {0.0f, 0.0f, 16.0f}, {1.0f, 0.0f, 1.0f},
                           {1.0f, 0.0f, 1.0f}}},
    {kFmodDspTypeDistortion, 1, {{0.5f, 0.0f, 1.0f}}},
    // Dry mix, three wet mixes, delay (ms), rate (Hz), depth.
    {kFmodDspTypeChorus, 7, {{0.5f, 0.0f, 1.0f}, {0.5f, 0.0f, 1.0f}, {0.5f, 0.0f, 1.0f}, {0.5f, 0.0f, 1.0f},
                             {40.0f, 0.1f, 100.0f}, {0.8f, 0.0f, 20.0f}, {0.03f, 0.0f, 1.0f}}},
    // Dry level, room, room HF (mB), decay time (s), decay HF ratio, reflections (mB),
    // reflections delay (s), reverb (mB), reverb delay (s), diffusion and density (%), HF
    // reference (Hz), room LF (mB), LF reference (Hz).
    {kFmodDspTypeReverb, 14, {{0.0f, -10000.0f, 0.0f}, {-10000.0f, -10000.0f, 0.0f}, {0.0f, -10000.0f, 0.0f},
                              {1.0f, 0.1f, 20.0f}, {0.5f, 0.1f, 2.0f}, {-10000.0f, -10000.0f, 1000.0f},
                              {0.02f, 0.0f, 0.3f}, {0.0f, -10000.0f, 2000.0f}, {0.04f, 0.0f, 0.1f},
                              {100.0f, 0.0f, 100.0f}, {100.0f, 0.0f, 100.0f}, {5000.0f, 20.0f, 20000.0f},
                              {0.0f, -10000.0f, 0.0f}, {250.0f, 20.0f, 10000.0f}}},
};

const EffectKind* FindKind(int32_t type)
{
    for (const EffectKind& kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

// -10000 mB and below is silence.
float Millibels(float level)
{
    return level <= -10000.0f ? 0.0f : std::pow(10.0f, level / 2000.0f);
}

// A line of floats from the kit's memory, grown (and cleared) when a run needs more.
struct Line
{
    float* data = nullptr;
    size_t size = 0;
    bool Fit(size_t wanted)
    {
        if (wanted <= size && data != nullptr)
            return true;
        audiokit::KitFree(data, kFmodMemoryDspBuffer);
        data = static_cast<float*>(audiokit::KitAllocate(sizeof(float) * wanted, kFmodMemoryDspBuffer));
        size = data != nullptr ? wanted : 0;
        if (data != nullptr)
            std::memset(data, 0, sizeof(float) * wanted);
        return data != nullptr;
    }
    void Free()
    {
        audiokit::KitFree(data, kFmodMemoryDspBuffer);
        data = nullptr;
        size = 0;
    }
};

// One second-order section per channel (the usual cookbook forms); the resonance scales the
// quality from the flat 1/sqrt(2).
struct Biquad
{
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The two state words of each channel's section.
    float s1[audiokit::kMaxMixChannels] = {}, s2[audiokit::kMaxMixChannels] = {};
    void Design(bool highPass, float cutoff, float resonance, float rate)
    {
        const float frequency = std::min(cutoff, rate * 0.49f);
        const float w = 2.0f * kPi * frequency / rate;
        const float alpha = std::sin(w) / (2.0f * 0.70710678f * resonance);
        const float c = std::cos(w);
        const float a0 = 1.0f + alpha;
        const float edge = highPass ? (1.0f + c) / 2.0f : (1.0f - c) / 2.0f;
        b0 = edge / a0;
        b1 = (highPass ? -2.0f * edge : 2.0f * edge) / a0;
        b2 = edge / a0;
        a1 = -2.0f * c / a0;
        a2 = (1.0f - alpha) / a0;
    }
};

struct Unit
{
    const EffectKind* kind = nullptr;
    float parameters[kMaxParameters] = {};
    // Set when a parameter changed: the run works its coefficients out again.
    bool changed = true;
    int32_t rate = 0;
    int32_t channels = 0;
    Biquad biquad;
    Line line;
    size_t position = 0;
    double phase = 0.0;
    // Reverb: pre-delay line and the comb and all-pass lines with their places and damping state.
    static constexpr int kCombs = 4;
    static constexpr int kAllPasses = 2;
    Line combs[kCombs];
    Line allPasses[kAllPasses];
    size_t combLength[kCombs] = {};
    size_t allPassLength[kAllPasses] = {};
    size_t combAt[kCombs] = {};
    size_t allPassAt[kAllPasses] = {};
    float combFeedback[kCombs] = {};
    float damp[kCombs * audiokit::kMaxMixChannels] = {};
};

void PassThrough(const float* in, float* out, uint32_t length, int32_t channels)
{
    std::memcpy(out, in, sizeof(float) * length * (size_t)channels);
}

// Transposed second form over the frames, the channels of a frame side by side so that their
// chains overlap. `Count` is the channel count when known at compile time (the state then stays
// in registers), 0 for any.
template <int32_t Count>
void BiquadFrames(const Biquad& f, const float* in, float* out, uint32_t length, int32_t channels, float* s1,
                  float* s2)
{
    const int32_t n = Count > 0 ? Count : channels;
    const float b0 = f.b0, b1 = f.b1, b2 = f.b2, a1 = f.a1, a2 = f.a2;
    float u[audiokit::kMaxMixChannels], v[audiokit::kMaxMixChannels];
    for (int32_t c = 0; c < n; ++c)
    {
        u[c] = s1[c];
        v[c] = s2[c];
    }
    for (uint32_t i = 0; i < length; ++i)
        for (int32_t c = 0; c < n; ++c)
        {
            const float value = in[(size_t)i * n + c];
            const float result = b0 * value + u[c];
            u[c] = b1 * value - a1 * result + v[c];
            v[c] = b2 * value - a2 * result;
            out[(size_t)i * n + c] = result;
        }
    // Denormal tails would slow every later block down.
    for (int32_t c = 0; c < n; ++c)
    {
        s1[c] = std::fabs(u[c]) < 1e-20f ? 0.0f : u[c];
        s2[c] = std::fabs(v[c]) < 1e-20f ? 0.0f : v[c];
    }
}

// Whether this processor runs a wide distortion (16 lanes with AVX-512, else 8 with AVX2);
// tests turn them off to compare with the portable path.
bool s_WidePathsAllowed = true;
bool Has16Lanes()
{
    static const bool supported = __builtin_cpu_supports("avx512f");
    return supported;
}
bool Has8Lanes()
{
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}
bool WidePaths()
{
    return s_WidePathsAllowed && (Has16Lanes() || Has8Lanes());
}

void RunBiquad(Unit& unit, const float* in, float* out, uint32_t length, int32_t channels)
{
    Biquad& f = unit.biquad;
    if (unit.changed)
        f.Design(unit.kind->type == kFmodDspTypeHighPass, unit.parameters[0], unit.parameters[1], (float)unit.rate);
    if (channels == 2)
        BiquadFrames<2>(f, in, out, length, channels, f.s1, f.s2);
    else if (channels == 1)
        BiquadFrames<1>(f, in, out, length, channels, f.s1, f.s2);
    else
        BiquadFrames<0>(f, in, out, length, channels, f.s1, f.s2);
}

void RunEcho(Unit& unit, const float* in, float* out, uint32_t length, int32_t channels)
{
    const size_t frames = std::max<size_t>(1, (size_t)((double)unit.parameters[0] * unit.rate / 1000.0));
    if (unit.line.size != frames * (size_t)channels)
    {
        // A new delay starts from silence.
        unit.line.Free();
        unit.position = 0;
    }
    if (!unit.line.Fit(frames * (size_t)channels))
        return PassThrough(in, out, length, channels);
    const float decay = unit.parameters[1], dry = unit.parameters[3], wet = unit.parameters[4];
    float* const line = unit.line.data;
    size_t position = unit.position;
    for (uint32_t i = 0; i < length; ++i)
    {
        float* at = line + position * channels;
        for (int32_t c = 0; c < channels; ++c)
        {
            const float x = in[(size_t)i * channels + c];
            const float delayed = at[c];
            out[(size_t)i * channels + c] = dry * x + wet * delayed;
            at[c] = x + delayed * decay;
        }
        position = position + 1 == frames ? 0 : position + 1;
    }
    unit.position = position;
}

// The soft clip sixteen samples at a time. The gain is folded into the divisor,
// x (1 + k) / (1 + k|x|) = x / (|x| k / (1 + k) + 1 / (1 + k)), and the division is a product by
// the reciprocal estimate corrected once by its residual (q + q (1 - d r)), within a few units
// in the last place of the quotient. Returns the samples done.
__attribute__((target("avx512f"))) size_t DistortionWide16(const float* in, float* out, size_t count, float k)
{
    const __m512 slope = _mm512_set1_ps(k / (1.0f + k)), base = _mm512_set1_ps(1.0f / (1.0f + k));
    const __m512 one = _mm512_set1_ps(1.0f);
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
    {
        const __m512 x = _mm512_loadu_ps(in + i);
        const __m512 d = _mm512_fmadd_ps(slope, _mm512_abs_ps(x), base);
        // The zero-masked form: the plain one reads an uninitialised source in GCC's header.
        const __m512 r = _mm512_maskz_rcp14_ps((__mmask16)0xFFFF, d);
        const __m512 q = _mm512_mul_ps(x, r);
        _mm512_storeu_ps(out + i, _mm512_fmadd_ps(q, _mm512_fnmadd_ps(d, r, one), q));
    }
    return i;
}

// The same soft clip eight samples at a time, in the portable path's operations (a true
// division, no fused products: the target leaves FMA out), so it gives the portable path's bits.
// This processor divides eight lanes faster than it refines a reciprocal estimate.
__attribute__((target("avx2"))) size_t DistortionWide8(const float* in, float* out, size_t count, float k)
{
    const __m256 gain = _mm256_set1_ps(1.0f + k), slope = _mm256_set1_ps(k), one = _mm256_set1_ps(1.0f);
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m256 x = _mm256_loadu_ps(in + i);
        const __m256 divisor = _mm256_add_ps(one, _mm256_mul_ps(slope, _mm256_and_ps(x, magnitude)));
        _mm256_storeu_ps(out + i, _mm256_div_ps(_mm256_mul_ps(gain, x), divisor));
    }
    return i;
}

void RunDistortion(Unit& unit, const float* in, float* out, uint32_t length, int32_t channels)
{
    const float level = std::min(unit.parameters[0], 0.999f);
    const float k = 2.0f * level / (1.0f - level);
    const size_t count = (size_t)length * channels;
    size_t i = 0;
    if (WidePaths())
        i = Has16Lanes() ? DistortionWide16(in, out, count, k) : DistortionWide8(in, out, count, k);
    for (; i < count; ++i)
        out[i] = (1.0f + k) * in[i] / (1.0f + k * std::fabs(in[i]));
}

// A sample `back` frames (fractional) before `position` in a line of `frames`.
float ReadBack(const float* line, size_t frames, size_t position, int32_t channels, int32_t c, float back)
{
    const float clampedBack = std::clamp(back, 1.0f, (float)(frames - 2));
    const size_t whole = (size_t)clampedBack;
    const float fraction = clampedBack - (float)whole;
    const size_t a = position >= whole ? position - whole : position + frames - whole;
    const size_t b = a > 0 ? a - 1 : frames - 1;
    return line[a * channels + c] * (1.0f - fraction) + line[b * channels + c] * fraction;
}

void RunChorus(Unit& unit, const float* in, float* out, uint32_t length, int32_t channels)
{
    // Room for the longest delay at full depth.
    const size_t frames = (size_t)(0.2 * unit.rate) + 4;
    if (!unit.line.Fit(frames * (size_t)channels))
        return PassThrough(in, out, length, channels);
    const float* p = unit.parameters;
    const float delay = p[4] * (float)unit.rate / 1000.0f;
    float* const line = unit.line.data;
    size_t position = unit.position;
    // The three taps' sweeps, a third of a turn apart, turned on by one rotation a frame; the
    // phase is carried in double and the oscillators set from it once a block.
    const double turn = 2.0 * 3.14159265358979 * (double)p[5] / unit.rate;
    const float stepCos = (float)std::cos(turn), stepSin = (float)std::sin(turn);
    float sweepSin[3], sweepCos[3];
    for (int tap = 0; tap < 3; ++tap)
    {
        const double angle = 2.0 * 3.14159265358979 * (unit.phase + tap / 3.0);
        sweepSin[tap] = (float)std::sin(angle);
        sweepCos[tap] = (float)std::cos(angle);
    }
    for (uint32_t i = 0; i < length; ++i)
    {
        float* at = line + position * channels;
        for (int32_t c = 0; c < channels; ++c)
            at[c] = in[(size_t)i * channels + c];
        float back[3];
        for (int tap = 0; tap < 3; ++tap)
        {
            back[tap] = delay * (1.0f + p[6] * sweepSin[tap]);
            const float nextSin = sweepSin[tap] * stepCos + sweepCos[tap] * stepSin;
            sweepCos[tap] = sweepCos[tap] * stepCos - sweepSin[tap] * stepSin;
            sweepSin[tap] = nextSin;
        }
        for (int32_t c = 0; c < channels; ++c)
        {
            float sum = p[0] * in[(size_t)i * channels + c];
            for (int tap = 0; tap < 3; ++tap)
                sum += p[1 + tap] * ReadBack(line, frames, position, channels, c, back[tap]);
            out[(size_t)i * channels + c] = sum;
        }
        position = position + 1 == frames ? 0 : position + 1;
    }
    unit.position = position;
    unit.phase += (double)p[5] / unit.rate * length;
    unit.phase -= std::floor(unit.phase);
}

void RunReverb(Unit& unit, const float* in, float* out, uint32_t length, int32_t channels)
{
    const float* p = unit.parameters;
    const float rate = (float)unit.rate;
    // Comb and all-pass lengths (frames at 44100 Hz, the density shortens them), odd channels a
    // little longer for width.
    static const float kCombFrames[Unit::kCombs] = {1116, 1188, 1277, 1356};
    static const float kAllPassFrames[Unit::kAllPasses] = {556, 441};
    const float scale = rate / 44100.0f * (0.5f + 0.5f * p[10] / 100.0f);
    if (unit.changed)
    {
        for (int k = 0; k < Unit::kCombs; ++k)
        {
            const size_t wanted = (size_t)(kCombFrames[k] * scale) + 24;
            if (wanted != unit.combLength[k])
            {
                unit.combs[k].Free();
                unit.combLength[k] = wanted;
                unit.combAt[k] = 0;
            }
            // The tail falls by 60 dB over the decay time.
            unit.combFeedback[k] = std::pow(10.0f, -3.0f * (float)wanted / (rate * p[3]));
        }
        for (int k = 0; k < Unit::kAllPasses; ++k)
        {
            const size_t wanted = (size_t)(kAllPassFrames[k] * scale) + 1;
            if (wanted != unit.allPassLength[k])
            {
                unit.allPasses[k].Free();
                unit.allPassLength[k] = wanted;
                unit.allPassAt[k] = 0;
            }
        }
    }
    const size_t preFrames = (size_t)(0.4f * rate) + 2;
    bool ready = unit.line.Fit(preFrames * (size_t)channels);
    for (int k = 0; k < Unit::kCombs; ++k)
        ready = ready && unit.combs[k].Fit(unit.combLength[k] * (size_t)channels);
    for (int k = 0; k < Unit::kAllPasses; ++k)
        ready = ready && unit.allPasses[k].Fit(unit.allPassLength[k] * (size_t)channels);
    if (!ready)
        return PassThrough(in, out, length, channels);
    const float dry = Millibels(p[0]);
    const float room = Millibels(p[1]);
    const float reflections = room * Millibels(p[5]);
    const float late = room * Millibels(p[7]) * 0.25f;
    // High frequencies decay faster below a ratio of 1 and with a lower room HF level.
    const float damping = std::clamp((1.0f - Millibels(p[2])) * 0.5f + (1.0f - std::min(p[4], 1.0f)) * 0.4f, 0.0f,
                                     0.95f);
    const float diffusion = 0.7f * p[9] / 100.0f;
    const size_t reflectionsBack = std::min(preFrames - 1, (size_t)(p[6] * rate));
    const size_t lateBack = std::min(preFrames - 1, (size_t)((p[6] + p[8]) * rate));
    for (uint32_t i = 0; i < length; ++i)
    {
        float* at = unit.line.data + unit.position * channels;
        const size_t earlyAt = unit.position >= reflectionsBack ? unit.position - reflectionsBack
                                                                 : unit.position + preFrames - reflectionsBack;
        const size_t tailAt =
            unit.position >= lateBack ? unit.position - lateBack : unit.position + preFrames - lateBack;
        const float* early = unit.line.data + earlyAt * channels;
        const float* tail = unit.line.data + tailAt * channels;
        for (int32_t c = 0; c < channels; ++c)
            at[c] = in[(size_t)i * channels + c];
        for (int32_t c = 0; c < channels; ++c)
        {
            const float x = tail[c];
            float sum = 0.0f;
            for (int k = 0; k < Unit::kCombs; ++k)
            {
                // Odd channels read a little further back, for width.
                const size_t back = (c & 1) != 0 && unit.combLength[k] > 24 ? 23 : 0;
                const size_t length_k = unit.combLength[k];
                float* comb = unit.combs[k].data;
                const size_t readAt = unit.combAt[k] >= back ? unit.combAt[k] - back : unit.combAt[k] + length_k - back;
                const float delayed = comb[readAt * channels + c];
                float& state = unit.damp[k * audiokit::kMaxMixChannels + c];
                state = delayed * (1.0f - damping) + state * damping;
                comb[unit.combAt[k] * channels + c] = x + state * unit.combFeedback[k];
                sum += delayed;
            }
            for (int k = 0; k < Unit::kAllPasses; ++k)
            {
                float* line = unit.allPasses[k].data + unit.allPassAt[k] * channels;
                const float delayed = line[c];
                line[c] = sum + delayed * diffusion;
                sum = delayed - sum * diffusion;
            }
            out[(size_t)i * channels + c] =
                dry * in[(size_t)i * channels + c] + reflections * early[c] + late * sum;
        }
        unit.position = unit.position + 1 == preFrames ? 0 : unit.position + 1;
        for (int k = 0; k < Unit::kCombs; ++k)
            unit.combAt[k] = unit.combAt[k] + 1 == unit.combLength[k] ? 0 : unit.combAt[k] + 1;
        for (int k = 0; k < Unit::kAllPasses; ++k)
            unit.allPassAt[k] = unit.allPassAt[k] + 1 == unit.allPassLength[k] ? 0 : unit.allPassAt[k] + 1;
    }
    for (float& state : unit.damp)
        state = std::fabs(state) < 1e-20f ? 0.0f : state;
}

void FreeLines(Unit& unit)
{
    unit.line.Free();
    for (Line& line : unit.combs)
        line.Free();
    for (Line& line : unit.allPasses)
        line.Free();
}

// Lines made for another rate or layout start again from silence.
void FitUnit(Unit& unit, int32_t rate, int32_t channels)
{
    if (rate == unit.rate && channels == unit.channels)
        return;
    FreeLines(unit);
    unit.biquad = Biquad();
    unit.rate = rate;
    unit.channels = channels;
    unit.position = 0;
    unit.changed = true;
    for (size_t& length : unit.combLength)
        length = 0;
    for (size_t& length : unit.allPassLength)
        length = 0;
}

FmodResult RunUnit(FmodDsp* dsp, const float* in, float* out, uint32_t length, int32_t inChannels,
                   int32_t* outChannels)
{
    Unit& unit = *static_cast<Unit*>(dsp->effect);
    *outChannels = inChannels;
    FitUnit(unit, dsp->system->sampleRate, inChannels);
    switch (unit.kind->type)
    {
    case kFmodDspTypeLowPass:
    case kFmodDspTypeHighPass: RunBiquad(unit, in, out, length, inChannels); break;
    case kFmodDspTypeEcho: RunEcho(unit, in, out, length, inChannels); break;
    case kFmodDspTypeDistortion: RunDistortion(unit, in, out, length, inChannels); break;
    case kFmodDspTypeChorus: RunChorus(unit, in, out, length, inChannels); break;
    case kFmodDspTypeReverb: RunReverb(unit, in, out, length, inChannels); break;
    default: PassThrough(in, out, length, inChannels); break;
    }
    unit.changed = false;
    return kFmodOk;
}
// The system's reverb: one reverb unit, wet only, whose parameters are the 3D reverbs heard at
// the listener morphed by their weights. The room level (the reverb's whole level) blends as an
// amplitude against silence where the weights add up to less than 1; the other levels blend as
// amplitudes, and times, ratios, references, diffusion and density as values, each the weighted
// mean of the reverbs heard.
struct ReverbBus
{
    Unit unit;
    bool running = false;
};

float LevelOf(float amplitude)
{
    return amplitude > 1e-5f ? 2000.0f * std::log10(amplitude) : -10000.0f;
}

void MorphReverbs(FmodSystem& system, Unit& unit, float total)
{
    // Indices of the reverb unit's parameters.
    enum
    {
        kDry,
        kRoom,
        kRoomHF,
        kDecayTime,
        kDecayHFRatio,
        kReflections,
        kReflectionsDelay,
        kReverb,
        kReverbDelay,
        kDiffusion,
        kDensity,
        kHFReference,
        kRoomLF,
        kLFReference
    };
    float sums[kMaxParameters] = {};
    for (const FmodReverb* reverb = system.reverbs; reverb != nullptr; reverb = reverb->nextOfSystem)
    {
        const float w = audiokit::ReverbWeight(*reverb, system.listenerPosition);
        if (w <= 0.0f)
            continue;
        const FmodReverbProperties& p = reverb->properties;
        sums[kRoom] += w * Millibels((float)p.room);
        sums[kRoomHF] += w * Millibels((float)p.roomHF);
        sums[kRoomLF] += w * Millibels((float)p.roomLF);
        sums[kReflections] += w * Millibels((float)p.reflections);
        sums[kReverb] += w * Millibels((float)p.reverb);
        sums[kDecayTime] += w * p.decayTime;
        sums[kDecayHFRatio] += w * p.decayHFRatio;
        sums[kReflectionsDelay] += w * p.reflectionsDelay;
        sums[kReverbDelay] += w * p.reverbDelay;
        sums[kDiffusion] += w * p.diffusion;
        sums[kDensity] += w * p.density;
        sums[kHFReference] += w * p.hfReference;
        sums[kLFReference] += w * p.lfReference;
    }
    float wanted[kMaxParameters];
    wanted[kDry] = -10000.0f;
    wanted[kRoom] = LevelOf(sums[kRoom] / std::max(total, 1.0f));
    for (int index : {kRoomHF, kRoomLF, kReflections, kReverb})
        wanted[index] = LevelOf(sums[index] / total);
    for (int index : {kDecayTime, kDecayHFRatio, kReflectionsDelay, kReverbDelay, kDiffusion, kDensity, kHFReference,
                      kLFReference})
        wanted[index] = sums[index] / total;
    for (int32_t i = 0; i < unit.kind->count; ++i)
    {
        const ParameterRange& range = unit.kind->parameters[i];
        const float value = std::isfinite(wanted[i]) ? std::clamp(wanted[i], range.low, range.high) : range.defaultValue;
        if (value != unit.parameters[i])
        {
            unit.parameters[i] = value;
            unit.changed = true;
        }
    }
}
} // namespace kit_effects

namespace audiokit
{
float ReverbWeight(const FmodReverb& reverb, const FmodVector& listener)
{
    const float dx = listener.x - reverb.position.x, dy = listener.y - reverb.position.y,
                dz = listener.z - reverb.position.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!reverb.active || !(distance < reverb.maxDistance))
        return 0.0f;
    if (distance <= reverb.minDistance)
        return 1.0f;
    return (reverb.maxDistance - distance) / (reverb.maxDistance - reverb.minDistance);
}

void PrepareReverbBus(FmodSystem& system, uint32_t frames)
{
    system.reverbSend = 0.0f;
    float total = 0.0f;
    for (const FmodReverb* reverb = system.reverbs; reverb != nullptr; reverb = reverb->nextOfSystem)
        total += ReverbWeight(*reverb, system.listenerPosition);
    auto* bus = static_cast<kit_effects::ReverbBus*>(system.reverbBus);
    if (!(total > 0.0f))
    {
        // Out of every zone: the tail stops, and a zone heard later starts from silence.
        if (bus != nullptr && bus->running)
        {
            bus->running = false;
            bus->unit.rate = 0;
        }
        return;
    }
    if (bus == nullptr)
    {
        bus = KitNew<kit_effects::ReverbBus>();
        if (bus == nullptr)
            return;
        bus->unit.kind = kit_effects::FindKind(kFmodDspTypeReverb);
        for (int32_t i = 0; i < bus->unit.kind->count; ++i)
            bus->unit.parameters[i] = bus->unit.kind->parameters[i].defaultValue;
        system.reverbBus = bus;
    }
    kit_effects::MorphReverbs(system, bus->unit, total);
    bus->running = true;
    system.reverbSend = 1.0f;
    std::memset(system.scratch[2], 0, sizeof(float) * frames * (size_t)system.outputChannels);
}

void FinishReverbBus(FmodSystem& system, uint32_t frames, float* out)
{
    auto* bus = static_cast<kit_effects::ReverbBus*>(system.reverbBus);
    if (!(system.reverbSend > 0.0f) || bus == nullptr)
        return;
    kit_effects::Unit& unit = bus->unit;
    kit_effects::FitUnit(unit, system.sampleRate, system.outputChannels);
    float* wet = system.scratch[0];
    kit_effects::RunReverb(unit, system.scratch[2], wet, frames, system.outputChannels);
    unit.changed = false;
    const size_t floats = (size_t)frames * system.outputChannels;
    for (size_t i = 0; i < floats; ++i)
        out[i] += wet[i];
}

void FreeReverbBus(FmodSystem& system)
{
    auto* bus = static_cast<kit_effects::ReverbBus*>(system.reverbBus);
    if (bus == nullptr)
        return;
    kit_effects::FreeLines(bus->unit);
    KitDelete(bus);
    system.reverbBus = nullptr;
    system.reverbSend = 0.0f;
}

void FreeReverbs(FmodSystem& system)
{
    for (FmodReverb* reverb = system.reverbs; reverb != nullptr;)
    {
        FmodReverb* next = reverb->nextOfSystem;
        KitDelete(reverb);
        reverb = next;
    }
    system.reverbs = nullptr;
}

void DeleteEffectUnit(void* effect)
{
    auto* unit = static_cast<kit_effects::Unit*>(effect);
    if (unit == nullptr)
        return;
    kit_effects::FreeLines(*unit);
    KitDelete(unit);
}
} // namespace audiokit

FmodResult FmodSystemCreateDSPByType(FmodSystem* system, int32_t type, FmodDsp** dsp)
{
    if (system == nullptr || dsp == nullptr)
        return kFmodErrInvalidParam;
    *dsp = nullptr;
    if (FmodResult injected = audiokit::InjectedFailure("FmodSystemCreateDSPByType"))
        return injected;
    const kit_effects::EffectKind* kind = kit_effects::FindKind(type);
    if (kind == nullptr)
        return kFmodErrUnsupported;
    auto* unit = audiokit::KitNew<kit_effects::Unit>();
    if (unit == nullptr)
        return kFmodErrMemory;
    unit->kind = kind;
    for (int32_t i = 0; i < kind->count; ++i)
        unit->parameters[i] = kind->parameters[i].defaultValue;
    FmodDspDescription description = {};
    std::snprintf(description.name, sizeof(description.name), "effect %d", (int)type);
    description.read = kit_effects::RunUnit;
    if (FmodResult created = FmodSystemCreateDSP(system, &description, dsp))
    {
        audiokit::DeleteEffectUnit(unit);
        return created;
    }
    std::lock_guard<std::recursive_mutex> hold(system->lock);
    (*dsp)->effect = unit;
    (*dsp)->type = type;
    return kFmodOk;
}

FmodResult FmodDspSetParameter(FmodDsp* dsp, int32_t index, float value)
{
    if (dsp == nullptr)
        return kFmodErrDspNotFound;
    if (FmodResult injected = audiokit::InjectedFailure("FmodDspSetParameter"))
        return injected;
    std::lock_guard<std::recursive_mutex> hold(dsp->system->lock);
    auto* unit = static_cast<kit_effects::Unit*>(dsp->effect);
    if (unit == nullptr || index < 0 || index >= unit->kind->count)
        return kFmodErrInvalidParam;
    const kit_effects::ParameterRange& range = unit->kind->parameters[index];
    if (!(value >= range.low && value <= range.high))
        return kFmodErrInvalidParam;
    unit->parameters[index] = value;
    unit->changed = true;
    return kFmodOk;
}

FmodResult FmodDspGetParameter(FmodDsp* dsp, int32_t index, float* value)
{
    if (dsp == nullptr)
        return kFmodErrDspNotFound;
    if (value == nullptr)
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(dsp->system->lock);
    const auto* unit = static_cast<const kit_effects::Unit*>(dsp->effect);
    if (unit == nullptr || index < 0 || index >= unit->kind->count)
        return kFmodErrInvalidParam;
    *value = unit->parameters[index];
    return kFmodOk;
}

FmodResult FmodDspGetType(FmodDsp* dsp, int32_t* type)
{
    if (dsp == nullptr)
        return kFmodErrDspNotFound;
    if (type == nullptr)
        return kFmodErrInvalidParam;
    *type = dsp->type;
    return kFmodOk;
}

void FmodTestAllowWideEffects(bool allowed)
{
    kit_effects::s_WidePathsAllowed = allowed;
}

bool FmodTestWideEffects()
{
    return kit_effects::WidePaths();
}

FmodResult FmodTestRunDsp(FmodDsp* dsp, const float* in, float* out, uint32_t frames, int32_t channels)
{
    if (dsp == nullptr)
        return kFmodErrDspNotFound;
    if (in == nullptr || out == nullptr || channels < 1 || channels > audiokit::kMaxMixChannels)
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(dsp->system->lock);
    if (dsp->bypass || !dsp->active || dsp->description.read == nullptr)
    {
        kit_effects::PassThrough(in, out, frames, channels);
        return kFmodOk;
    }
    int32_t outChannels = channels;
    return dsp->description.read(dsp, in, out, frames, channels, &outChannels);
}

FmodResult FmodSystemCreateReverb(FmodSystem* system, FmodReverb** reverb)
{
    if (system == nullptr || reverb == nullptr)
        return kFmodErrInvalidParam;
    *reverb = nullptr;
    if (FmodResult injected = audiokit::InjectedFailure("FmodSystemCreateReverb"))
        return injected;
    std::lock_guard<std::recursive_mutex> hold(system->lock);
    FmodReverb* created = audiokit::KitNew<FmodReverb>();
    if (created == nullptr)
        return kFmodErrMemory;
    created->system = system;
    created->nextOfSystem = system->reverbs;
    system->reverbs = created;
    *reverb = created;
    return kFmodOk;
}

FmodResult FmodReverbRelease(FmodReverb* reverb)
{
    if (reverb == nullptr)
        return kFmodErrInvalidParam;
    FmodSystem& system = *reverb->system;
    std::lock_guard<std::recursive_mutex> hold(system.lock);
    for (FmodReverb** link = &system.reverbs; *link != nullptr; link = &(*link)->nextOfSystem)
        if (*link == reverb)
        {
            *link = reverb->nextOfSystem;
            audiokit::KitDelete(reverb);
            return kFmodOk;
        }
    return kFmodErrInvalidHandle;
}

FmodResult FmodReverbSetActive(FmodReverb* reverb, bool active)
{
    if (reverb == nullptr)
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(reverb->system->lock);
    reverb->active = active;
    return kFmodOk;
}

FmodResult FmodReverbGetActive(FmodReverb* reverb, bool* active)
{
    if (reverb == nullptr || active == nullptr)
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(reverb->system->lock);
    *active = reverb->active;
    return kFmodOk;
}

FmodResult FmodReverbSet3DAttributes(FmodReverb* reverb, const FmodVector* position, float minDistance,
                                     float maxDistance)
{
    if (reverb == nullptr || position == nullptr || !(minDistance >= 0.0f) || !(maxDistance >= minDistance))
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(reverb->system->lock);
    reverb->position = *position;
    reverb->minDistance = minDistance;
    reverb->maxDistance = maxDistance;
    return kFmodOk;
}

FmodResult FmodReverbGet3DAttributes(FmodReverb* reverb, FmodVector* position, float* minDistance,
                                     float* maxDistance)
{
    if (reverb == nullptr)
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(reverb->system->lock);
    if (position != nullptr)
        *position = reverb->position;
    if (minDistance != nullptr)
        *minDistance = reverb->minDistance;
    if (maxDistance != nullptr)
        *maxDistance = reverb->maxDistance;
    return kFmodOk;
}

FmodResult FmodReverbSetProperties(FmodReverb* reverb, const FmodReverbProperties* properties)
{
    if (reverb == nullptr || properties == nullptr)
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(reverb->system->lock);
    reverb->properties = *properties;
    return kFmodOk;
}

FmodResult FmodReverbGetProperties(FmodReverb* reverb, FmodReverbProperties* properties)
{
    if (reverb == nullptr || properties == nullptr)
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(reverb->system->lock);
    *properties = reverb->properties;
    return kFmodOk;
}

FmodResult FmodReverbGetWeight(FmodReverb* reverb, float* weight)
{
    if (reverb == nullptr || weight == nullptr)
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(reverb->system->lock);
    *weight = audiokit::ReverbWeight(*reverb, reverb->system->listenerPosition);
    return kFmodOk;
}
