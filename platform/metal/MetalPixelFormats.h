#pragma once
// How the stand-in lays out each pixel format it knows: block size and bytes per block
// (1 x 1 blocks for plain formats), the smallest block count of a side (two for PVRTC), and
// what a format holds. A texture's level of a format occupies whole blocks.

#include <cstdint>

#include "platform/metal/MetalTypes.h"

namespace mtl
{
struct PixelFormatInfo
{
    uint32_t blockWidth = 1;
    uint32_t blockHeight = 1;
    uint32_t bytesPerBlock = 0;
    // Blocks a side takes at least.
    uint32_t minBlocks = 1;
    // Rows of PVRTC data are not rows: replacing takes bytes per row 0 and whole levels.
    bool pvrtc = false;
    bool compressed = false;
    bool depth = false;
    bool stencil = false;
    // Render pipelines and passes may draw into it.
    bool renderable = true;
    // The layout Clear fills: 8-bit channels in RGBA or BGRA order, 32-bit floats, or none.
    enum Channels
    {
        kOther,
        kRGBA8,
        kBGRA8,
        kFloat32,
        kR8
    } channels = kOther;
    int channelCount = 0;
};

// False for a format the stand-in does not know (Invalid among them).
bool GetPixelFormatInfo(PixelFormat format, PixelFormatInfo& info);

// Blocks across a side of the level, at least the format's minimum; 0 for a side of 0.
uint64_t BlocksAcross(uint64_t side, uint32_t blockSide, uint32_t minBlocks);
// Bytes of one row of blocks, and of a whole 2D image of the level's size.
uint64_t BlockRowBytes(const PixelFormatInfo& info, uint64_t width);
uint64_t ImageBytes(const PixelFormatInfo& info, uint64_t width, uint64_t height);
} // namespace mtl
