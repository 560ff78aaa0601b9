#pragma once
// The float runs of the value blends, sixteen values at a time: the controller evaluation
// walks every animated float several times a frame (clip samples into values, the clip blend,
// the mask, the layer blend, the defaults), so each walk reads its flags as one block of
// sixteen and selects rather than branches. Each lane multiplies and adds in the order of the
// one-value formula, so the results are those of a value-by-value loop to the bit.
//
// Flags are the masks' bools (0 or 1). Every walk reads and writes them in the same blocks of
// sixteen from the start of the array: flags written in smaller pieces and then read as a
// larger block stall on the hand-over from the store to the load. The values past the last
// whole block go one at a time.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane
{
namespace animation
{
namespace valueruns
{
#if defined(__SSE2__)
const uint32_t kBlock = 16;

inline __m128i LoadFlags(const bool* flags) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags)); }
inline void StoreFlags(bool* flags, __m128i block) { _mm_storeu_si128(reinterpret_cast<__m128i*>(flags), block); }

// All ones in the lanes of values 4q .. 4q + 3 of the block whose flag is set.
template <int q>
inline __m128 FlagLanes(__m128i block)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = q < 2 ? _mm_unpacklo_epi8(block, zero) : _mm_unpackhi_epi8(block, zero);
    const __m128i quarter = q % 2 == 0 ? _mm_unpacklo_epi16(half, zero) : _mm_unpackhi_epi16(half, zero);
    return _mm_castsi128_ps(_mm_cmpgt_epi32(quarter, zero));
}

inline __m128 Select(__m128 lanes, __m128 ifSet, __m128 ifClear)
{
    return _mm_or_ps(_mm_and_ps(lanes, ifSet), _mm_andnot_ps(lanes, ifClear));
}

// f(q, lanes) for the four quarters of a block of flags.
template <class F>
inline void ForQuarters(__m128i block, F f)
{
    f(0, FlagLanes<0>(block));
    f(4, FlagLanes<1>(block));
    f(8, FlagLanes<2>(block));
    f(12, FlagLanes<3>(block));
}
#endif

// destination[i] = flags[i] ? source[i] : destination[i].
inline void SelectFloats(const float* source, float* destination, const bool* flags, uint32_t count)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    for (; i + kBlock <= count; i += kBlock)
    {
        // A block of clear flags (as the values left untouched mostly are) leaves its values.
        const __m128i block = LoadFlags(flags + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())) == 0xFFFF)
            continue;
        ForQuarters(block, [&](uint32_t q, __m128 lanes) {
            float* out = destination + i + q;
            _mm_storeu_ps(out, Select(lanes, _mm_loadu_ps(source + i + q), _mm_loadu_ps(out)));
        });
    }
#endif
    for (; i < count; ++i)
        destination[i] = flags[i] ? source[i] : destination[i];
}

namespace blendfloats
{
// The loop of BlendFloats; N > 0 fixes the number of inputs (unrolled), 0 reads it at run time.
template <uint32_t N, bool WithDefaults, class Input>
inline void Run(float* output, uint32_t count, const bool* flags, Input input, const float* weights,
                uint32_t inputCount, const float* defaults, float rest)
{
    const uint32_t n = N != 0 ? N : inputCount;
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128 restLanes = _mm_set1_ps(rest);
    __m128 weightLanes[N != 0 ? N : 1];
    for (uint32_t k = 0; k < (N != 0 ? N : 1); ++k)
        weightLanes[k] = _mm_set1_ps(weights[k]);
    const float* held[N != 0 ? N : 1];
    for (uint32_t k = 0; k < (N != 0 ? N : 1); ++k)
        held[k] = input(k);
    for (; i + kBlock <= count; i += kBlock)
        ForQuarters(LoadFlags(flags + i), [&](uint32_t q, __m128 lanes) {
            const uint32_t at = i + q;
            __m128 sum = _mm_mul_ps(_mm_loadu_ps(held[0] + at), weightLanes[0]);
            if (N != 0)
                for (uint32_t k = 1; k < N; ++k)
                    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(held[k] + at), weightLanes[k]));
            else
                for (uint32_t k = 1; k < n; ++k)
                    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(input(k) + at), _mm_set1_ps(weights[k])));
            if (WithDefaults)
                sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(defaults + at), restLanes));
            _mm_storeu_ps(output + at, Select(lanes, sum, _mm_loadu_ps(output + at)));
        });
#endif
    for (; i < count; ++i)
    {
        float sum = input(0)[i] * weights[0];
        for (uint32_t k = 1; k < n; ++k)
            sum = sum + input(k)[i] * weights[k];
        if (WithDefaults)
            sum = sum + defaults[i] * rest;
        output[i] = flags[i] ? sum : output[i];
    }
}

template <bool WithDefaults, class Input>
inline void Dispatch(float* output, uint32_t count, const bool* flags, Input input, const float* weights,
                     uint32_t inputCount, const float* defaults, float rest)
{
    switch (inputCount)
    {
    case 1:
        return Run<1, WithDefaults>(output, count, flags, input, weights, inputCount, defaults, rest);
    case 2:
        return Run<2, WithDefaults>(output, count, flags, input, weights, inputCount, defaults, rest);
    case 3:
        return Run<3, WithDefaults>(output, count, flags, input, weights, inputCount, defaults, rest);
    case 4:
        return Run<4, WithDefaults>(output, count, flags, input, weights, inputCount, defaults, rest);
    default:
        return Run<0, WithDefaults>(output, count, flags, input, weights, inputCount, defaults, rest);
    }
}
} // namespace blendfloats

// output[i] = Σ_k input(k)[i] w_k (+ defaults[i] rest when defaults are given) where the
// flag is set; the sum starts from the first input's product. input(k) gives input k's floats.
// The usual small numbers of inputs run unrolled.
template <class Input>
inline void BlendFloats(float* output, uint32_t count, const bool* flags, Input input, const float* weights,
                        uint32_t inputCount, const float* defaults, float rest)
{
    if (inputCount == 0 || count == 0)
        return;
    if (defaults != nullptr)
        blendfloats::Dispatch<true>(output, count, flags, input, weights, inputCount, defaults, rest);
    else
        blendfloats::Dispatch<false>(output, count, flags, input, weights, inputCount, defaults, rest);
}

// One layer's floats into the output where the layer writes: from the default while the value
// is still untouched, v a + b base (or v whole), and the untouched flag cleared. With a limit,
// the layer writes only where the limit's flag is set too, and written takes the flags it wrote
// with (written and limit then hold count flags).
inline void LayerBlendFloats(const float* defaults, const float* layer, float* output, uint32_t count,
                             bool* written, const bool* limit, bool* untouched, float a, float b, bool whole)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128 aLanes = _mm_set1_ps(a);
    const __m128 bLanes = _mm_set1_ps(b);
    for (; i + kBlock <= count; i += kBlock)
    {
        __m128i writtenBlock = LoadFlags(written + i);
        if (limit != nullptr)
        {
            writtenBlock = _mm_and_si128(writtenBlock, LoadFlags(limit + i));
            StoreFlags(written + i, writtenBlock);
        }
        const __m128i untouchedBlock = LoadFlags(untouched + i);
        // The untouched lanes' masks, a quarter at a time beside the written ones.
        __m128 untouchedLanes[4] = {FlagLanes<0>(untouchedBlock), FlagLanes<1>(untouchedBlock),
                                    FlagLanes<2>(untouchedBlock), FlagLanes<3>(untouchedBlock)};
        ForQuarters(writtenBlock, [&](uint32_t q, __m128 lanes) {
            const uint32_t at = i + q;
            const __m128 out = _mm_loadu_ps(output + at);
            const __m128 base = Select(untouchedLanes[q / 4], _mm_loadu_ps(defaults + at), out);
            const __m128 v = _mm_loadu_ps(layer + at);
            const __m128 blended = whole ? v : _mm_add_ps(_mm_mul_ps(v, aLanes), _mm_mul_ps(bLanes, base));
            _mm_storeu_ps(output + at, Select(lanes, blended, out));
        });
        StoreFlags(untouched + i, _mm_andnot_si128(writtenBlock, untouchedBlock));
    }
#endif
    for (; i < count; ++i)
    {
        if (limit != nullptr)
            written[i] = written[i] & limit[i];
        const bool set = written[i];
        const float base = untouched[i] ? defaults[i] : output[i];
        const float blended = whole ? layer[i] : layer[i] * a + b * base;
        output[i] = set ? blended : output[i];
        untouched[i] = untouched[i] & !set;
    }
}

// One clip's samples into the running sum of a layer's clip blend: sum = samples w for the
// first clip, sum + samples w for each after it, so that the sum grows in the clip blend's own
// order (BlendFloats) without the clip's values ever being copied out of its samples.
inline void AccumulateFloats(const float* samples, float* sum, uint32_t count, float weight, bool first)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128 w = _mm_set1_ps(weight);
    const auto product = [&](uint32_t at) { return _mm_mul_ps(_mm_loadu_ps(samples + at), w); };
    if (first)
        for (; i + kBlock <= count; i += kBlock)
            for (uint32_t q = 0; q < kBlock; q += 4)
                _mm_storeu_ps(sum + i + q, product(i + q));
    else
        for (; i + kBlock <= count; i += kBlock)
            for (uint32_t q = 0; q < kBlock; q += 4)
                _mm_storeu_ps(sum + i + q, _mm_add_ps(_mm_loadu_ps(sum + i + q), product(i + q)));
#endif
    for (; i < count; ++i)
        sum[i] = first ? samples[i] * weight : sum[i] + samples[i] * weight;
}

// AccumulateFloats of count consecutive curves of a dense table sampled on the way: each
// sample a[i] + u (b[i] - a[i]) as the clip sampling gives it (0 without frames, a null), so
// the sum takes the bits it would take from the samples, without the samples being stored.
inline void AccumulateDenseFloats(const float* a, const float* b, float u, float* sum, uint32_t count, float weight,
                                  bool first)
{
    uint32_t i = 0;
    if (a == nullptr || b == nullptr)
    {
        for (; i < count; ++i)
            sum[i] = first ? 0.0f * weight : sum[i] + 0.0f * weight;
        return;
    }
#if defined(__SSE2__)
    const __m128 w = _mm_set1_ps(weight);
    const __m128 uLanes = _mm_set1_ps(u);
    const auto product = [&](uint32_t at) {
        const __m128 from = _mm_loadu_ps(a + at);
        const __m128 sample = _mm_add_ps(from, _mm_mul_ps(uLanes, _mm_sub_ps(_mm_loadu_ps(b + at), from)));
        return _mm_mul_ps(sample, w);
    };
    // Sixteen values a step, then four.
    if (first)
    {
        for (; i + kBlock <= count; i += kBlock)
            for (uint32_t q = 0; q < kBlock; q += 4)
                _mm_storeu_ps(sum + i + q, product(i + q));
        for (; i + 4 <= count; i += 4)
            _mm_storeu_ps(sum + i, product(i));
    }
    else
    {
        for (; i + kBlock <= count; i += kBlock)
            for (uint32_t q = 0; q < kBlock; q += 4)
                _mm_storeu_ps(sum + i + q, _mm_add_ps(_mm_loadu_ps(sum + i + q), product(i + q)));
        for (; i + 4 <= count; i += 4)
            _mm_storeu_ps(sum + i, _mm_add_ps(_mm_loadu_ps(sum + i), product(i)));
    }
#endif
    for (; i < count; ++i)
    {
        const float sample = a[i] + u * (b[i] - a[i]);
        sum[i] = first ? sample * weight : sum[i] + sample * weight;
    }
}

namespace finishlayerfloats
{
// The layer's value before the defaults' share: read from the layer's values.
struct LayerValue
{
    static const bool kStores = false;
    const float* layer;
#if defined(__SSE2__)
    __m128 Lanes(uint32_t at) const { return _mm_loadu_ps(layer + at); }
#endif
    float One(uint32_t i) const { return layer[i]; }
};

// ... or the running sum plus the last clip's samples from its dense frames with its weight, as
// AccumulateDenseFloats adds them (the layer's values then take the value).
struct DenseSampleAdded
{
    static const bool kStores = true;
    const float* sum;
    const float* a;
    const float* b;
    float u;
    float weight;
#if defined(__SSE2__)
    __m128 uLanes = _mm_set1_ps(u);
    __m128 weightLanes = _mm_set1_ps(weight);
    __m128 Lanes(uint32_t at) const
    {
        const __m128 from = _mm_loadu_ps(a + at);
        const __m128 sample = _mm_add_ps(from, _mm_mul_ps(uLanes, _mm_sub_ps(_mm_loadu_ps(b + at), from)));
        return _mm_add_ps(_mm_loadu_ps(sum + at), _mm_mul_ps(sample, weightLanes));
    }
#endif
    float One(uint32_t i) const { return sum[i] + (a[i] + u * (b[i] - a[i])) * weight; }
};

// ... or two clips' samples from their dense frames, each with its weight, summed as
// AccumulateDenseFloats and then DenseSampleAdded sum them (the layer's values take the value).
struct TwoDenseSamples
{
    static const bool kStores = true;
    const float* a0;
    const float* b0;
    float u0;
    float weight0;
    const float* a1;
    const float* b1;
    float u1;
    float weight1;
#if defined(__SSE2__)
    __m128 u0Lanes = _mm_set1_ps(u0);
    __m128 weight0Lanes = _mm_set1_ps(weight0);
    __m128 u1Lanes = _mm_set1_ps(u1);
    __m128 weight1Lanes = _mm_set1_ps(weight1);
    __m128 Lanes(uint32_t at) const
    {
        const __m128 from0 = _mm_loadu_ps(a0 + at);
        const __m128 sample0 = _mm_add_ps(from0, _mm_mul_ps(u0Lanes, _mm_sub_ps(_mm_loadu_ps(b0 + at), from0)));
        const __m128 from1 = _mm_loadu_ps(a1 + at);
        const __m128 sample1 = _mm_add_ps(from1, _mm_mul_ps(u1Lanes, _mm_sub_ps(_mm_loadu_ps(b1 + at), from1)));
        return _mm_add_ps(_mm_mul_ps(sample0, weight0Lanes), _mm_mul_ps(sample1, weight1Lanes));
    }
#endif
    float One(uint32_t i) const
    {
        return (a0[i] + u0 * (b0[i] - a0[i])) * weight0 + (a1[i] + u1 * (b1[i] - a1[i])) * weight1;
    }
};

template <bool WithRest, bool Whole, bool Limited, class Value>
inline void Run(const float* defaults, float* layer, float* output, uint32_t count, bool* written, const bool* limit,
                bool* untouched, float rest, float a, float b, const Value value)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128 restLanes = _mm_set1_ps(rest);
    const __m128 aLanes = _mm_set1_ps(a);
    const __m128 bLanes = _mm_set1_ps(b);
    const __m128i zero = _mm_setzero_si128();
    for (; i + kBlock <= count; i += kBlock)
    {
        const __m128i writtenBlock = Limited ? LoadFlags(limit + i) : _mm_set1_epi8(1);
        StoreFlags(written + i, writtenBlock);
        const __m128i untouchedBlock = LoadFlags(untouched + i);
        // Blocks whose flags are all alike (as most are: the whole layer under its limit, the
        // values past the first layer touched) select whole operands without the lanes.
        const int writtenBits = Limited ? _mm_movemask_epi8(_mm_cmpgt_epi8(writtenBlock, zero)) : 0xFFFF;
        const int untouchedBits = Whole ? 0 : _mm_movemask_epi8(_mm_cmpgt_epi8(untouchedBlock, zero));
        __m128 writtenLanes[4], untouchedLanes[4];
        if (writtenBits != 0xFFFF)
        {
            writtenLanes[0] = FlagLanes<0>(writtenBlock), writtenLanes[1] = FlagLanes<1>(writtenBlock);
            writtenLanes[2] = FlagLanes<2>(writtenBlock), writtenLanes[3] = FlagLanes<3>(writtenBlock);
        }
        const bool mixedUntouched = untouchedBits != 0 && untouchedBits != 0xFFFF;
        if (mixedUntouched)
        {
            untouchedLanes[0] = FlagLanes<0>(untouchedBlock), untouchedLanes[1] = FlagLanes<1>(untouchedBlock);
            untouchedLanes[2] = FlagLanes<2>(untouchedBlock), untouchedLanes[3] = FlagLanes<3>(untouchedBlock);
        }
        for (uint32_t q = 0; q < 4; ++q)
        {
            const uint32_t at = i + 4 * q;
            __m128 v = value.Lanes(at);
            if (WithRest)
                v = _mm_add_ps(v, _mm_mul_ps(_mm_loadu_ps(defaults + at), restLanes));
            if (WithRest || Value::kStores)
                _mm_storeu_ps(layer + at, v);
            const __m128 out = _mm_loadu_ps(output + at);
            __m128 blended = v;
            if (!Whole)
            {
                const __m128 base = untouchedBits == 0        ? out
                                    : untouchedBits == 0xFFFF ? _mm_loadu_ps(defaults + at)
                                                              : Select(untouchedLanes[q], _mm_loadu_ps(defaults + at), out);
                blended = _mm_add_ps(_mm_mul_ps(v, aLanes), _mm_mul_ps(bLanes, base));
            }
            _mm_storeu_ps(output + at, writtenBits == 0xFFFF ? blended
                                       : writtenBits == 0    ? out
                                                             : Select(writtenLanes[q], blended, out));
        }
        StoreFlags(untouched + i, _mm_andnot_si128(writtenBlock, untouchedBlock));
    }
#endif
    for (; i < count; ++i)
    {
        float v = value.One(i);
        if (WithRest)
            v = v + defaults[i] * rest;
        if (WithRest || Value::kStores)
            layer[i] = v;
        const bool set = Limited ? limit[i] : true;
        written[i] = set;
        const float base = untouched[i] ? defaults[i] : output[i];
        const float blended = Whole ? v : v * a + b * base;
        output[i] = set ? blended : output[i];
        untouched[i] = untouched[i] & !set;
    }
}

template <bool WithRest, bool Whole, class Value>
inline void WithLimit(const float* defaults, float* layer, float* output, uint32_t count, bool* written,
                      const bool* limit, bool* untouched, float rest, float a, float b, const Value value)
{
    if (limit != nullptr)
        Run<WithRest, Whole, true>(defaults, layer, output, count, written, limit, untouched, rest, a, b, value);
    else
        Run<WithRest, Whole, false>(defaults, layer, output, count, written, limit, untouched, rest, a, b, value);
}

template <class Value>
inline void Finish(const float* defaults, float* layer, float* output, uint32_t count, bool* written,
                   const bool* limit, bool* untouched, bool withRest, float rest, float a, float b, bool whole,
                   const Value value)
{
    if (withRest && whole)
        WithLimit<true, true>(defaults, layer, output, count, written, limit, untouched, rest, a, b, value);
    else if (withRest)
        WithLimit<true, false>(defaults, layer, output, count, written, limit, untouched, rest, a, b, value);
    else if (whole)
        WithLimit<false, true>(defaults, layer, output, count, written, limit, untouched, rest, a, b, value);
    else
        WithLimit<false, false>(defaults, layer, output, count, written, limit, untouched, rest, a, b, value);
}
} // namespace finishlayerfloats

// The end of a clip blend whose every clip animated every float, and the layer blend after
// it, in one walk: the layer value is the sum (plus the defaults' share rest, when withRest),
// kept in layer; the layer writes where the limit allows (everywhere without one), which
// written takes; then LayerBlendFloats' formula (v a + b base, or v whole). Each lane does what
// the two walks did, so the results are theirs to the bit.
inline void FinishLayerFloats(const float* defaults, float* layer, float* output, uint32_t count, bool* written,
                              const bool* limit, bool* untouched, bool withRest, float rest, float a, float b,
                              bool whole)
{
    finishlayerfloats::Finish(defaults, layer, output, count, written, limit, untouched, withRest, rest, a, b, whole,
                              finishlayerfloats::LayerValue{layer});
}

// FinishLayerFloats with the clip blend's last clip added on the way: layer holds the sum of
// the clips before it, and the last clip's floats are count consecutive curves of a dense
// table at frames a and b (not null) and fraction u, of the given weight: what
// AccumulateDenseFloats and FinishLayerFloats give one after the other, in one walk.
inline void FinishLayerFloatsWithDenseClip(const float* defaults, float* layer, float* output, uint32_t count,
                                           bool* written, const bool* limit, bool* untouched, bool withRest, float rest,
                                           float a, float b, bool whole, const float* frameA, const float* frameB,
                                           float u, float weight)
{
    finishlayerfloats::Finish(defaults, layer, output, count, written, limit, untouched, withRest, rest, a, b, whole,
                              finishlayerfloats::DenseSampleAdded{layer, frameA, frameB, u, weight});
}

// FinishLayerFloats of a clip blend of two clips whose floats are count consecutive curves
// of dense tables (frames not null): what AccumulateDenseFloats of the first and
// FinishLayerFloatsWithDenseClip of the second give, in one walk.
inline void FinishLayerFloatsWithTwoDenseClips(const float* defaults, float* layer, float* output, uint32_t count,
                                               bool* written, const bool* limit, bool* untouched, bool withRest,
                                               float rest, float a, float b, bool whole, const float* frameA0,
                                               const float* frameB0, float u0, float weight0, const float* frameA1,
                                               const float* frameB1, float u1, float weight1)
{
    finishlayerfloats::Finish(
        defaults, layer, output, count, written, limit, untouched, withRest, rest, a, b, whole,
        finishlayerfloats::TwoDenseSamples{frameA0, frameB0, u0, weight0, frameA1, frameB1, u1, weight1});
}

// The float values from their curves' samples: a value whose curve lies among the samples
// reads it and is flagged in the clip flags (and the layer flags, when given), the others take
// the default and are cleared in the clip flags. A block whose curves are a run of consecutive
// samples, as a clip's bindings mostly are, is copied whole.
inline void FloatsFromSamples(const int16_t* curves, uint32_t count, const float* samples, uint32_t sampleCount,
                              const float* defaults, float* values, bool* clipFlags, bool* layerFlags)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i steps = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    // The whole array one run of consecutive samples, as a clip bound in its curves' order is:
    // checked eight curves at a time, then copied and flagged in one go.
    if (count >= kBlock && curves[0] >= 0 && (uint32_t)curves[0] + count <= sampleCount &&
        (uint32_t)curves[0] + count <= 32768u)
    {
        const int32_t first = curves[0];
        __m128i expected = _mm_add_epi16(_mm_set1_epi16((int16_t)first), steps);
        const __m128i eight = _mm_set1_epi16(8);
        int same = 0xFFFF;
        uint32_t j = 0;
        for (; j + 8 <= count; j += 8, expected = _mm_add_epi16(expected, eight))
            same &= _mm_movemask_epi8(
                _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(curves + j)), expected));
        for (; j < count && same == 0xFFFF; ++j)
            if ((int32_t)curves[j] != first + (int32_t)j)
                same = 0;
        if (same == 0xFFFF)
        {
            std::memcpy(values, samples + first, sizeof(float) * count);
            std::memset(clipFlags, 1, count);
            if (layerFlags != nullptr)
            {
                uint32_t b = 0;
                for (; b + kBlock <= count; b += kBlock)
                    StoreFlags(layerFlags + b, ones);
                for (; b < count; ++b)
                    layerFlags[b] = true;
            }
            return;
        }
    }
    for (; i + kBlock <= count; i += kBlock)
    {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(curves + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(curves + i + 8));
        const int32_t first = curves[i];
        const __m128i start = _mm_add_epi16(_mm_set1_epi16((int16_t)first), steps);
        // first + 15 fits an int16 when the run's last curve equals it.
        const bool run = first >= 0 && (uint32_t)first + kBlock <= sampleCount && first <= 32767 - 15 &&
                         _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(low, start),
                                                         _mm_cmpeq_epi16(high, _mm_add_epi16(start, _mm_set1_epi16(8))))) ==
                             0xFFFF;
        __m128i bound;
        if (run)
        {
            for (uint32_t q = 0; q < kBlock; q += 4)
                _mm_storeu_ps(values + i + q, _mm_loadu_ps(samples + first + q));
            bound = ones;
        }
        else
        {
            alignas(16) uint8_t flags[kBlock];
            for (uint32_t j = 0; j < kBlock; ++j)
            {
                // One unsigned compare: -1 wraps past every limit.
                const uint32_t c = (uint32_t)(int32_t)curves[i + j];
                flags[j] = c < sampleCount;
                values[i + j] = flags[j] ? samples[c] : defaults[i + j];
            }
            bound = _mm_load_si128(reinterpret_cast<const __m128i*>(flags));
        }
        StoreFlags(clipFlags + i, bound);
        if (layerFlags != nullptr)
            StoreFlags(layerFlags + i, _mm_or_si128(LoadFlags(layerFlags + i), bound));
    }
#endif
    for (; i < count; ++i)
    {
        const uint32_t c = (uint32_t)(int32_t)curves[i];
        const bool bound = c < sampleCount;
        values[i] = bound ? samples[c] : defaults[i];
        clipFlags[i] = bound;
        if (layerFlags != nullptr)
            layerFlags[i] = layerFlags[i] | bound;
    }
}
} // namespace valueruns
} // namespace animation
} // namespace corvane
