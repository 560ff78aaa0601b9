#pragma once
// The float runs of the value blends, four values at a time: the controller evaluation walks
// every animated float several times a frame (clip samples into values, the clip blend, the
// layer blend, the defaults), so each walk reads its flags four at a time and selects rather
// than branches. Each lane multiplies and adds in the order of the one-value formula, so the
// results are those of a value-by-value loop to the bit.
//
// Flags are the masks' bools (0 or 1). Flags written as bytes and then read as a block of
// four would stall on the hand-over, so the walks write flags in blocks of four too.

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
// Four flags as one word: one byte a flag, the first flag in the lowest byte.
inline uint32_t LoadFlags4(const bool* flags)
{
    uint32_t word;
    std::memcpy(&word, flags, sizeof(word));
    return word;
}

inline void StoreFlags4(bool* flags, uint32_t word) { std::memcpy(flags, &word, sizeof(word)); }

#if defined(__SSE2__)
// All ones in the lanes whose flag is set.
inline __m128 FlagLanes(uint32_t word)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i lanes = _mm_cvtsi32_si128((int32_t)word);
    lanes = _mm_unpacklo_epi8(lanes, zero);
    lanes = _mm_unpacklo_epi16(lanes, zero);
    return _mm_castsi128_ps(_mm_xor_si128(_mm_cmpeq_epi32(lanes, zero), _mm_set1_epi32(-1)));
}

inline __m128 Select(__m128 lanes, __m128 ifSet, __m128 ifClear)
{
    return _mm_or_ps(_mm_and_ps(lanes, ifSet), _mm_andnot_ps(lanes, ifClear));
}
#endif

// destination[i] = flags[i] ? source[i] : destination[i].
inline void SelectFloats(const float* source, float* destination, const bool* flags, uint32_t count)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
    {
        const __m128 lanes = FlagLanes(LoadFlags4(flags + i));
        _mm_storeu_ps(destination + i, Select(lanes, _mm_loadu_ps(source + i), _mm_loadu_ps(destination + i)));
    }
#endif
    for (; i < count; ++i)
        destination[i] = flags[i] ? source[i] : destination[i];
}

// output[i] = Σ_k input(k)[i] w_k (+ defaults[i] rest when defaults are given) where the
// flag is set; the sum starts from the first input's product. input(k) gives input k's floats.
template <class Input>
inline void BlendFloats(float* output, uint32_t count, const bool* flags, Input input, const float* weights,
                        uint32_t inputCount, const float* defaults, float rest)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128 restLanes = _mm_set1_ps(rest);
    for (; i + 4 <= count; i += 4)
    {
        __m128 sum = _mm_mul_ps(_mm_loadu_ps(input(0) + i), _mm_set1_ps(weights[0]));
        for (uint32_t k = 1; k < inputCount; ++k)
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(input(k) + i), _mm_set1_ps(weights[k])));
        if (defaults != nullptr)
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(defaults + i), restLanes));
        const __m128 lanes = FlagLanes(LoadFlags4(flags + i));
        _mm_storeu_ps(output + i, Select(lanes, sum, _mm_loadu_ps(output + i)));
    }
#endif
    for (; i < count; ++i)
    {
        float sum = input(0)[i] * weights[0];
        for (uint32_t k = 1; k < inputCount; ++k)
            sum = sum + input(k)[i] * weights[k];
        if (defaults != nullptr)
            sum = sum + defaults[i] * rest;
        output[i] = flags[i] ? sum : output[i];
    }
}

// One layer's floats into the output where the layer writes: from the default while the value
// is still untouched, v a + b base (or v whole), and the untouched flag cleared.
inline void LayerBlendFloats(const float* defaults, const float* layer, float* output, uint32_t count,
                             const bool* written, bool* untouched, float a, float b, bool whole)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128 aLanes = _mm_set1_ps(a);
    const __m128 bLanes = _mm_set1_ps(b);
    for (; i + 4 <= count; i += 4)
    {
        const uint32_t writtenWord = LoadFlags4(written + i);
        const uint32_t untouchedWord = LoadFlags4(untouched + i);
        const __m128 out = _mm_loadu_ps(output + i);
        const __m128 base = Select(FlagLanes(untouchedWord), _mm_loadu_ps(defaults + i), out);
        const __m128 v = _mm_loadu_ps(layer + i);
        const __m128 blended = whole ? v : _mm_add_ps(_mm_mul_ps(v, aLanes), _mm_mul_ps(bLanes, base));
        _mm_storeu_ps(output + i, Select(FlagLanes(writtenWord), blended, out));
        StoreFlags4(untouched + i, untouchedWord & ~writtenWord);
    }
#endif
    for (; i < count; ++i)
    {
        const bool set = written[i];
        const float base = untouched[i] ? defaults[i] : output[i];
        const float blended = whole ? layer[i] : layer[i] * a + b * base;
        output[i] = set ? blended : output[i];
        untouched[i] = untouched[i] & !set;
    }
}
} // namespace valueruns
} // namespace animation
} // namespace corvane
