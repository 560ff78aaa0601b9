/*
 * Maps each pixel format to its block layout and computes image sizes from that. Plain formats are
 * treated as 1 x 1 blocks, so the same arithmetic serves them and compressed ones.
 * Device::NewTexture uses both halves: the lookup to refuse unknown formats and ImageBytes to add
 * up the levels.
 */
#include "platform/metal/MetalPixelFormats.h"

namespace mtl
{
namespace
{
// Leaves the block size, minimum and renderable flag at their defaults. Formats given no channels
// stay kOther with a count of 0.
PixelFormatInfo Plain(uint32_t bytes, PixelFormatInfo::Channels channels = PixelFormatInfo::kOther, int count = 0)
{
    PixelFormatInfo info;
    info.bytesPerBlock = bytes;
    info.channels = channels;
    info.channelCount = count;
    return info;
}

// Compressed formats are marked as not renderable here, so no case has to do it.
PixelFormatInfo Block(uint32_t width, uint32_t height, uint32_t bytes, uint32_t minBlocks, bool pvrtc)
{
    PixelFormatInfo info;
    info.blockWidth = width;
    info.blockHeight = height;
    info.bytesPerBlock = bytes;
    info.minBlocks = minBlocks;
    info.pvrtc = pvrtc;
    info.compressed = true;
    info.renderable = false;
    return info;
}
} // namespace

bool GetPixelFormatInfo(PixelFormat format, PixelFormatInfo& info)
{
    switch (format)
    {
    case kPixelFormatA8Unorm:
        info = Plain(1);
        info.renderable = false;
        return true;
    case kPixelFormatR8Unorm:
    case kPixelFormatR8Unorm_sRGB:
        info = Plain(1, PixelFormatInfo::kR8, 1);
        return true;
    case kPixelFormatR16Unorm:
    case kPixelFormatR16Float:
    case kPixelFormatB5G6R5Unorm:
    case kPixelFormatA1BGR5Unorm:
    case kPixelFormatABGR4Unorm:
        info = Plain(2);
        return true;
    case kPixelFormatR32Uint:
    case kPixelFormatRG16Float:
    case kPixelFormatRGB10A2Unorm:
    case kPixelFormatRG11B10Float:
        info = Plain(4);
        return true;
    case kPixelFormatR32Float:
        info = Plain(4, PixelFormatInfo::kFloat32, 1);
        return true;
    case kPixelFormatRGBA8Unorm:
    case kPixelFormatRGBA8Unorm_sRGB:
        info = Plain(4, PixelFormatInfo::kRGBA8, 4);
        return true;
    case kPixelFormatBGRA8Unorm:
    case kPixelFormatBGRA8Unorm_sRGB:
        info = Plain(4, PixelFormatInfo::kBGRA8, 4);
        return true;
    case kPixelFormatRG32Uint:
    case kPixelFormatRGBA16Float:
        info = Plain(8);
        return true;
    case kPixelFormatRG32Float:
        info = Plain(8, PixelFormatInfo::kFloat32, 2);
        return true;
    case kPixelFormatRGBA32Uint:
        info = Plain(16);
        return true;
    case kPixelFormatRGBA32Float:
        info = Plain(16, PixelFormatInfo::kFloat32, 4);
        return true;
    case kPixelFormatPVRTC_RGB_2BPP:
    case kPixelFormatPVRTC_RGB_2BPP_sRGB:
    case kPixelFormatPVRTC_RGBA_2BPP:
    case kPixelFormatPVRTC_RGBA_2BPP_sRGB:
        // 8 bytes for 32 texels is 2 bits a texel; the 4 x 4 block below gives 4 bits from the
        // same 8 bytes.
        info = Block(8, 4, 8, 2, true);
        return true;
    case kPixelFormatPVRTC_RGB_4BPP:
    case kPixelFormatPVRTC_RGB_4BPP_sRGB:
    case kPixelFormatPVRTC_RGBA_4BPP:
    case kPixelFormatPVRTC_RGBA_4BPP_sRGB:
        info = Block(4, 4, 8, 2, true);
        return true;
    case kPixelFormatEAC_R11Unorm:
    case kPixelFormatEAC_R11Snorm:
    case kPixelFormatETC2_RGB8:
    case kPixelFormatETC2_RGB8_sRGB:
    case kPixelFormatETC2_RGB8A1:
    case kPixelFormatETC2_RGB8A1_sRGB:
        info = Block(4, 4, 8, 1, false);
        return true;
    case kPixelFormatEAC_RG11Unorm:
    case kPixelFormatEAC_RG11Snorm:
    case kPixelFormatEAC_RGBA8:
    case kPixelFormatEAC_RGBA8_sRGB:
        info = Block(4, 4, 16, 1, false);
        return true;
    case kPixelFormatDepth32Float:
        // Depth is laid out as a single 32-bit float, and stencil below as a single 8-bit channel;
        // the flags set them apart from the colour formats.
        info = Plain(4, PixelFormatInfo::kFloat32, 1);
        info.depth = true;
        return true;
    case kPixelFormatStencil8:
        info = Plain(1, PixelFormatInfo::kR8, 1);
        info.stencil = true;
        return true;
    default:
        // info is left untouched, so callers must test the result before reading it.
        return false;
    }
}

uint64_t BlocksAcross(uint64_t side, uint32_t blockSide, uint32_t minBlocks)
{
    // Tested before the minimum, which would otherwise turn an empty side into two PVRTC blocks.
    if (side == 0)
        return 0;
    // Rounds up, as a partly covered block is stored whole: a side of 10 in blocks of 4 gives 13 /
    // 4 = 3. A PVRTC side of 4 gives 1 and is raised to 2.
    uint64_t blocks = (side + blockSide - 1) / blockSide;
    return blocks < minBlocks ? minBlocks : blocks;
}

uint64_t BlockRowBytes(const PixelFormatInfo& info, uint64_t width)
{
    return BlocksAcross(width, info.blockWidth, info.minBlocks) * info.bytesPerBlock;
}

uint64_t ImageBytes(const PixelFormatInfo& info, uint64_t width, uint64_t height)
{
    // An ETC2_RGB8 image of 10 x 6 has rows of 3 blocks, or 24 bytes, and 2 such rows, so 48
    // bytes. A 1 x 1 level of PVRTC still takes 2 x 2 blocks, or 32 bytes.
    return BlockRowBytes(info, width) * BlocksAcross(height, info.blockHeight, info.minBlocks);
}
} // namespace mtl
