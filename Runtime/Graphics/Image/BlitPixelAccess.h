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

// (a * (2^bits - w) + b * w) >> bits, w below 2^bits.
template <int WeightBits>
inline uint32_t BlendBlit(uint32_t a, uint32_t b, uint32_t weight)
{
    return (a * ((1u << WeightBits) - weight) + b * weight) >> WeightBits;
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
