/*
 * Classifies texture formats and works out how many bytes their images take. Chain sizes add up
 * per-level sizes, and each level is measured in whole blocks, in bits with a minimum side, or as
 * rows of whole pixels, depending on the format. All functions are stateless and read at most one
 * constant table.
 */
#include "Runtime/Graphics/Image/TextureFormat.h"

#include <algorithm>

namespace
{
// Entries past the listed ones are zero, so a block-compressed format has 0 bytes per pixel.
const uint8_t kBytesPerPixel[kTexFormatTotalCount] = {
    0, 1, 2, 3, 4, 4, 16, 2, 3, 2, // 0-9: none, Alpha8 ... Alpha16
    0, 0, 0, 2, 4,                 // 10-14: DXT1, DXT3, DXT5, RGBA4444, BGRA32
};

// Sizes are 32-bit unsigned, as stored chains are measured; unsigned arithmetic keeps a
// nonsense size from being undefined.
uint32_t BlockImageSize(int width, int height, int blockSide, uint32_t blockBytes)
{
    // Rounds up to whole blocks: a width of 5 with 4-pixel blocks gives (5 + 3) / 4 = 2. A side of
    // 0 gives no blocks and a size of 0.
    uint32_t across = ((uint32_t)width + blockSide - 1) / blockSide;
    uint32_t down = ((uint32_t)height + blockSide - 1) / blockSide;
    return across * down * blockBytes;
}

// Pixels of a side of at least minWidth by minHeight at bitsPerPixel, rounded up to bytes.
uint32_t BitsImageSize(int width, int height, int minWidth, int minHeight, uint32_t bitsPerPixel)
{
    // The minimum is applied while the side is still signed, so a negative side becomes the
    // minimum instead of a huge unsigned number. A 4x4 image with minimum 16x8 at 2 bits takes 16
    // * 8 * 2 / 8 = 32 bytes.
    uint32_t w = (uint32_t)std::max(width, minWidth);
    uint32_t h = (uint32_t)std::max(height, minHeight);
    return (h * w * bitsPerPixel + 7) / 8;
}
}

bool IsValidTextureFormat(TextureFormat format)
{
    return (format >= 1 && format <= 14) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

bool IsCompressedTextureFormat(TextureFormat format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) || (format >= 30 && format <= 36) ||
           (format >= 38 && format <= 59);
}

bool IsImageFormat(TextureFormat format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) || format == kTexFormatRGBA4444 ||
           format == kTexFormatBGRA32;
}

int TextureFormatBytesPerPixel(TextureFormat format)
{
    // Guards the table index at both ends; values outside it count as having no pixel size.
    if (format < 0 || format >= kTexFormatTotalCount)
        return 0;
    return kBytesPerPixel[format];
}

int GetTextureFormatBlockSize(TextureFormat format)
{
    if ((format >= kTexFormatDXT1 && format <= kTexFormatDXT5) || (format >= kTexFormatETC_RGB4 && format <= kTexFormatATC_RGBA8) ||
        (format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8))
        return 4;
    return 1;
}

int GetDecompressionBlockSize(TextureFormat format)
{
    // One number serves both sides: 16 pixels hold two of the 8-pixel-wide blocks, the fewest a
    // PVRTC grid has across.
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return GetTextureFormatBlockSize(format);
}

int ComputeRowBytes(int width, TextureFormat format)
{
    return (int)((uint32_t)width * (uint32_t)TextureFormatBytesPerPixel(format));
}

uint32_t ComputeCompressedImageSize(int width, int height, TextureFormat format)
{
    switch (format)
    {
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
        return BlockImageSize(width, height, 4, 16);
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4:
        return BlockImageSize(width, height, 4, 8);
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        return BitsImageSize(width, height, 16, 8, 2);
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return BitsImageSize(width, height, 8, 8, 4);
    case kTexFormatETC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return BitsImageSize(width, height, 4, 4, 4);
    // No size is derived from the dimensions for these, so a mip chain of them also totals 0.
    case kTexFormatATF_RGB_DXT1:
    case kTexFormatATF_RGBA_JPG:
    case kTexFormatATF_RGB_JPG:
        return 0;
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
        return BitsImageSize(width, height, 4, 4, 8);
    case kTexFormatASTC_RGB_4x4:
    case kTexFormatASTC_RGBA_4x4:
        return BlockImageSize(width, height, 4, 16);
    case kTexFormatASTC_RGB_5x5:
    case kTexFormatASTC_RGBA_5x5:
        return BlockImageSize(width, height, 5, 16);
    case kTexFormatASTC_RGB_6x6:
    case kTexFormatASTC_RGBA_6x6:
        return BlockImageSize(width, height, 6, 16);
    case kTexFormatASTC_RGB_8x8:
    case kTexFormatASTC_RGBA_8x8:
        return BlockImageSize(width, height, 8, 16);
    case kTexFormatASTC_RGB_10x10:
    case kTexFormatASTC_RGBA_10x10:
        return BlockImageSize(width, height, 10, 16);
    case kTexFormatASTC_RGB_12x12:
    case kTexFormatASTC_RGBA_12x12:
        return BlockImageSize(width, height, 12, 16);
    default:
        // Formats without a pixel size come to 0 here, since their row has 0 bytes.
        return (uint32_t)height * (uint32_t)ComputeRowBytes(width, format);
    }
}

uint32_t ComputeDeviceImageSize(int width, int height, TextureFormat format)
{
    // Three-byte pixels are counted as four: a 10x10 RGB24 image is 300 bytes by
    // ComputeCompressedImageSize but 400 here.
    if (format == kTexFormatRGB24 || format == kTexFormatBGR24)
        format = kTexFormatARGB32;
    return ComputeCompressedImageSize(width, height, format);
}

int CalculateMipMapCount(int width, int height, int depth)
{
    int largest = std::max(std::max(width, height), depth);
    int count = 0;
    // Counts halvings down to 1, rounding down: 5 goes 5, 2, 1 and gives 3 levels. A largest side
    // of 0 or less gives 0.
    for (uint32_t side = largest > 0 ? (uint32_t)largest : 0; side != 0; side >>= 1)
        ++count;
    return count;
}

uint32_t ComputeMipChainSize(int width, int height, TextureFormat format, int levelCount)
{
    // Must come before the loop, whose clamp to 1 would otherwise give an empty image a size.
    if (width == 0 || height == 0 || levelCount <= 0)
        return 0;
    uint32_t size = 0;
    for (int level = 0; level < levelCount; ++level)
    {
        // Shifting a side by 32 or more is undefined; every side is 1 long before.
        int shift = std::min(level, 31);
        // Sides stop at 1, so levels asked for beyond the last still add a 1x1 image each. Four
        // levels of an 8x8 DXT1 texture take 32 + 8 + 8 + 8 = 56 bytes, as small levels still fill
        // a block.
        size += ComputeCompressedImageSize(std::max(width >> shift, 1), std::max(height >> shift, 1), format);
    }
    return size;
}

uint32_t ComputeFullMipChainSize(int width, int height, TextureFormat format)
{
    return ComputeMipChainSize(width, height, format, CalculateMipMapCount(width, height, 1));
}
