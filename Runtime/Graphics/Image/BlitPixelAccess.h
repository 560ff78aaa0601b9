#pragma once
// Reading and writing pixels of 1 to 4 bytes as the little-endian integer of their bytes,
// and the 16.16 bilinear step the filtered row routines share. Used by the row routines only.

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "pixel values are read as little-endian integers");

template <int Bytes>
inline uint32_t ReadBlitPixel(const uint8_t* pixel)
{
    if constexpr (Bytes == 1)
        return pixel[0];
    else if constexpr (Bytes == 2)
    {
        uint16_t value;
        memcpy(&value, pixel, 2);
        return value;
    }
    else if constexpr (Bytes == 3)
        return (uint32_t)pixel[0] | (uint32_t)pixel[1] << 8 | (uint32_t)pixel[2] << 16;
    else
    {
        uint32_t value;
        memcpy(&value, pixel, 4);
        return value;
    }
}

template <int Bytes>
inline void WriteBlitPixel(uint8_t* pixel, uint32_t value)
{
    if constexpr (Bytes == 1)
        pixel[0] = (uint8_t)value;
    else if constexpr (Bytes == 2)
    {
        uint16_t narrow = (uint16_t)value;
        memcpy(pixel, &narrow, 2);
    }
    else if constexpr (Bytes == 3)
    {
        pixel[0] = (uint8_t)value;
        pixel[1] = (uint8_t)(value >> 8);
        pixel[2] = (uint8_t)(value >> 16);
    }
    else
        memcpy(pixel, &value, 4);
}

// (a * (2^bits - w) + b * w) >> bits for channel values a and b of up to 8 bits and w
// below 2^bits, computed as a + floor((b - a) * w / 2^bits): the same number with one
// multiplication, as a * 2^bits is a whole multiple of 2^bits.
template <int WeightBits>
inline uint32_t BlendBlit(uint32_t a, uint32_t b, uint32_t weight)
{
    return (uint32_t)((int32_t)a + (((int32_t)b - (int32_t)a) * (int32_t)weight >> WeightBits));
}

// The four source pixels of a bilinear sample at 16.16 position x between a row and the
// next; the last column is its own right-hand neighbour.
struct BilinearTexels
{
    const uint8_t* topLeft;
    const uint8_t* topRight;
    const uint8_t* bottomLeft;
    const uint8_t* bottomRight;
};

template <int Bytes>
inline BilinearTexels FindBilinearTexels(const uint8_t* row, const uint8_t* nextRow, uint32_t x, int lastColumn)
{
    int column = (int)(x >> 16);
    int right = column < lastColumn ? column + 1 : column;
    return {row + (size_t)column * Bytes, row + (size_t)right * Bytes, nextRow + (size_t)column * Bytes,
            nextRow + (size_t)right * Bytes};
}

#if defined(__SSE2__)
#include <emmintrin.h>

// a + floor((b - a) * w / 65536) on eight 16-bit lanes of channel values, w taken as
// unsigned 16 bits: the signed high product is off by (b - a) where w reads negative.
inline __m128i BlendLanes(__m128i a, __m128i b, __m128i weight)
{
    __m128i difference = _mm_sub_epi16(b, a);
    __m128i high = _mm_mulhi_epi16(difference, weight);
    __m128i correction = _mm_and_si128(difference, _mm_srai_epi16(weight, 15));
    return _mm_add_epi16(a, _mm_add_epi16(high, correction));
}

// Bilinear samples of 4-byte pixels whose channels are whole bytes, two destination
// pixels at a time, each byte filtered on its own with WeightBits-bit weights (16: the
// generic routine, 8: ARGB8888's own). Gives exactly what the scalar routines give. Stops
// before a pair that reaches the last column, whose right-hand neighbour is itself, and
// answers how many pixels it wrote; the caller goes on from there.
template <int WeightBits>
inline int FilterWholeBytePixelPairs(uint8_t* out, const uint8_t* row, const uint8_t* nextRow, uint32_t x,
                                     uint32_t xStep, int count, int lastColumn, uint32_t yFraction,
                                     uint32_t keepMask)
{
    auto weight = [](uint32_t fraction) {
        uint32_t coarse = (fraction & 0xFFFF) >> (16 - WeightBits);
        return (short)(uint16_t)(coarse << (16 - WeightBits));
    };
    const __m128i zero = _mm_setzero_si128();
    const __m128i vertical = _mm_set1_epi16(weight(yFraction));
    const __m128i keep = _mm_set1_epi32((int)keepMask);
    int i = 0;
    for (; i + 1 < count; i += 2, x += 2 * xStep)
    {
        uint32_t x0 = x, x1 = x + xStep;
        int column0 = (int)(x0 >> 16), column1 = (int)(x1 >> 16);
        if (column1 >= lastColumn)
            break;
        // [left 0, right 0, left 1, right 1] of each row, then the lefts before the rights.
        __m128i top = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(row + (size_t)column0 * 4)),
                                         _mm_loadl_epi64((const __m128i*)(row + (size_t)column1 * 4)));
        __m128i bottom = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(nextRow + (size_t)column0 * 4)),
                                            _mm_loadl_epi64((const __m128i*)(nextRow + (size_t)column1 * 4)));
        top = _mm_shuffle_epi32(top, _MM_SHUFFLE(3, 1, 2, 0));
        bottom = _mm_shuffle_epi32(bottom, _MM_SHUFFLE(3, 1, 2, 0));
        short w0 = weight(x0), w1 = weight(x1);
        __m128i horizontal = _mm_set_epi16(w1, w1, w1, w1, w0, w0, w0, w0);
        __m128i upper = BlendLanes(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), horizontal);
        __m128i lower = BlendLanes(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), horizontal);
        __m128i result = BlendLanes(upper, lower, vertical);
        _mm_storel_epi64((__m128i*)(out + (size_t)i * 4), _mm_and_si128(_mm_packus_epi16(result, result), keep));
    }
    return i;
}
#endif
