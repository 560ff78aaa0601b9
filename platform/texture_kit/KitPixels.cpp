// Level sizes and the encoding of computed colours into the output formats.

#include <algorithm>
#include <cmath>

#include "platform/texture_kit/KitInternal.h"

namespace texkit
{
namespace
{
const int kPVRTCBlock = 4;
const int kPVRTCMinimumSide = 8;

// The block index of grid cell (column, row) in the order PVRTC stores its blocks: row bits
// on the even positions and column bits on the odd ones for as many bits as the shorter
// side needs, then the rest of the longer side's index above them.
uint32_t MortonIndex(uint32_t column, uint32_t row, uint32_t columns, uint32_t rows)
{
    const uint32_t shorter = std::min(columns, rows);
    uint32_t index = 0;
    int shift = 0;
    for (uint32_t bit = 1; bit < shorter; bit <<= 1, ++shift)
        index |= (row & bit) << shift | (column & bit) << (shift + 1);
    const uint32_t rest = (columns > rows ? column : row) >> shift;
    return index | rest << (2 * shift);
}

// A colour of a block as PVRTC's colour B (upper half of the colour word): 5-bit red,
// green and blue when opaque, else 3-bit alpha with 4-bit red and green and 4-bit blue.
uint32_t PackColorB(const uint8_t rgba[4])
{
    if (rgba[3] == 255)
        return 0x8000u | uint32_t(rgba[0] >> 3) << 10 | uint32_t(rgba[1] >> 3) << 5 | uint32_t(rgba[2] >> 3);
    return uint32_t(rgba[3] >> 5) << 12 | uint32_t(rgba[0] >> 4) << 8 | uint32_t(rgba[1] >> 4) << 4 |
           uint32_t(rgba[2] >> 4);
}

// The same colour as colour A (lower half; bit 0 is the block's mode, 0 for direct).
uint32_t PackColorA(const uint8_t rgba[4])
{
    if (rgba[3] == 255)
        return 0x8000u | uint32_t(rgba[0] >> 3) << 10 | uint32_t(rgba[1] >> 3) << 5 | uint32_t(rgba[2] >> 4) << 1;
    return uint32_t(rgba[3] >> 5) << 12 | uint32_t(rgba[0] >> 4) << 8 | uint32_t(rgba[1] >> 4) << 4 |
           uint32_t(rgba[2] >> 5) << 1;
}

void StoreWord(uint8_t* bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(word >> (8 * i));
}

// Each block holds the mean colour of its pixels (the image's edge pixels stand in for the
// padding of a side below 8) in both colours, and modulation weight 8 everywhere, so that
// colour B alone shows: the decoder's blend between neighbouring blocks keeps a flat area
// flat.
void EncodePVRTC4(const float* rgba, int width, int height, uint8_t* destination)
{
    const int columns = std::max(width, kPVRTCMinimumSide) / kPVRTCBlock;
    const int rows = std::max(height, kPVRTCMinimumSide) / kPVRTCBlock;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            float sum[4] = {0, 0, 0, 0};
            for (int y = 0; y < kPVRTCBlock; ++y)
                for (int x = 0; x < kPVRTCBlock; ++x)
                {
                    const int px = std::min(column * kPVRTCBlock + x, width - 1);
                    const int py = std::min(row * kPVRTCBlock + y, height - 1);
                    const float* pixel = rgba + 4 * (size_t(py) * width + px);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += pixel[c];
                }
            uint8_t mean[4];
            for (int c = 0; c < 4; ++c)
                mean[c] = ToByte(sum[c] / float(kPVRTCBlock * kPVRTCBlock));
            uint8_t* block = destination + 8 * size_t(MortonIndex(column, row, columns, rows));
            StoreWord(block, 0xFFFFFFFFu);
            StoreWord(block + 4, PackColorB(mean) << 16 | PackColorA(mean));
        }
}
} // namespace

uint8_t ToByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    return uint8_t(value * 255.0f + 0.5f);
}

size_t LevelBytes(int width, int height, uint32_t format)
{
    if (format == kSubstanceFormatPVRTC4)
        return size_t(std::max(width, kPVRTCMinimumSide)) * size_t(std::max(height, kPVRTCMinimumSide)) / 2;
    return size_t(width) * size_t(height) * 4;
}

int LevelCount(int width, int height, uint32_t mipCount)
{
    int full = 0;
    for (int side = std::max(width, height); side > 0; side >>= 1)
        ++full;
    return mipCount == 0 ? full : std::min<int>(int(mipCount), full);
}

size_t ChainBytes(int width, int height, uint32_t format, int levels)
{
    size_t total = 0;
    for (int level = 0; level < levels; ++level)
        total += LevelBytes(std::max(width >> level, 1), std::max(height >> level, 1), format);
    return total;
}

void EncodeLevel(const float* rgba, int width, int height, uint32_t format, uint8_t* destination)
{
    if (format == kSubstanceFormatPVRTC4)
    {
        EncodePVRTC4(rgba, width, height, destination);
        return;
    }
    const size_t values = size_t(width) * size_t(height) * 4;
    for (size_t i = 0; i < values; ++i)
        destination[i] = ToByte(rgba[i]);
}
} // namespace texkit
