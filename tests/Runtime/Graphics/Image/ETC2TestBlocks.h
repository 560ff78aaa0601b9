#pragma once
// Random ETC2 image data whose colour blocks cycle through the five modes (individual or,
// with punch-through, opaque-flag-clear differential; differential; T; H; planar) and,
// with punch-through, through both values of the opaque flag. RGBA8 blocks get random EAC
// alpha halves, now and then with multiplier 0.

#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/Graphics/Image/TextureFormat.h"

namespace etc2test
{
inline uint64_t SetField(uint64_t block, int high, int count, uint64_t value)
{
    int low = high - count + 1;
    uint64_t mask = ((1ull << count) - 1) << low;
    return (block & ~mask) | ((value << low) & mask);
}

// A base in 5 bits and a signed 3-bit delta whose sum is inside 0-31 or not, as asked.
inline void PickChannel(std::mt19937_64& random, bool overflow, uint64_t& base, uint64_t& delta)
{
    for (;;)
    {
        base = random() & 31;
        delta = random() & 7;
        int sum = (int)base + (delta & 4 ? (int)delta - 8 : (int)delta);
        if ((sum < 0 || sum > 31) == overflow)
            return;
    }
}

// mode: 0 individual (bit 33 clear), 1 differential, 2 T, 3 H, 4 planar.
inline uint64_t MakeColorBlock(std::mt19937_64& random, int mode)
{
    uint64_t block = random();
    if (mode == 0)
        return SetField(block, 33, 1, 0);
    block = SetField(block, 33, 1, 1);
    uint64_t base, delta;
    const int highs[3] = {63, 55, 47};
    for (int channel = 0; channel < 3; ++channel)
    {
        // Channel `mode - 2` overflows; those before it must not, those after it are free.
        bool overflow = channel == mode - 2;
        if (mode >= 2 && channel > mode - 2)
            continue;
        PickChannel(random, overflow, base, delta);
        block = SetField(block, highs[channel], 5, base);
        block = SetField(block, highs[channel] - 5, 3, delta);
    }
    // Now and then an H block whose two base colours are equal, where their order decides
    // the distance.
    if (mode == 3 && (random() & 1) != 0)
    {
        uint64_t red = block >> 59 & 15, green = (block >> 56 & 7) << 1 | (block >> 52 & 1);
        uint64_t blue = (block >> 51 & 1) << 3 | (block >> 47 & 7);
        block = SetField(SetField(SetField(block, 46, 4, red), 42, 4, green), 38, 4, blue);
    }
    return block;
}
}

inline std::vector<uint8_t> RandomETC2Blocks(TextureFormat format, int blockCount, uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::vector<uint8_t> data;
    for (int i = 0; i < blockCount; ++i)
    {
        if (format == kTexFormatETC2_RGBA8)
        {
            uint64_t alpha = random();
            if (i % 7 == 3)
                alpha = etc2test::SetField(alpha, 55, 4, 0);
            for (int b = 0; b < 8; ++b)
                data.push_back((uint8_t)(alpha >> (56 - 8 * b)));
        }
        int mode = i % 5;
        uint64_t color = etc2test::MakeColorBlock(random, mode == 0 && format == kTexFormatETC2_RGBA1 ? 1 : mode);
        // With punch-through bit 33 is the opaque flag: both values in every mode.
        if (format == kTexFormatETC2_RGBA1)
            color = etc2test::SetField(color, 33, 1, (i / 5) % 2);
        for (int b = 0; b < 8; ++b)
            data.push_back((uint8_t)(color >> (56 - 8 * b)));
    }
    return data;
}
