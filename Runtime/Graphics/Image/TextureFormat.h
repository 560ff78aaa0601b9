#pragma once
// The texture formats by number (the script side's TextureFormat carries the same numbers),
// the queries on them and the size rules that lay out every stored image and mip chain.

#include <cstdint>

typedef int32_t TextureFormat;

enum : TextureFormat
{
    kTexFormatNone = 0,
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatAlpha16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatATF_RGB_DXT1 = 38,
    kTexFormatATF_RGBA_JPG = 39,
    kTexFormatATF_RGB_JPG = 40,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatTotalCount = 60
};

// The largest pixel of any format (ARGBFloat); owning image buffers keep this many bytes of
// slack after their last row, so that a routine may touch a whole word at the end.
constexpr int MaxBytesPerPixel = 16;

// 1-14, 30-36 and 38-59.
bool IsValidTextureFormat(TextureFormat format);
// The block and container formats: 10-12, 30-36 and 38-59.
bool IsCompressedTextureFormat(TextureFormat format);
// The formats an ImageDescription may hold pixels of, which the blitter and the image
// operations accept: 1-8, 13 and 14. Alpha16 has a pixel size but is no image format.
bool IsImageFormat(TextureFormat format);

// 0 for block formats and numbers not assigned.
int TextureFormatBytesPerPixel(TextureFormat format);
int ComputeRowBytes(int width, TextureFormat format);
// The side a texture's sides are rounded up to before upload: 4 for the 4x4 block formats
// (10-12, 34-36, 41-47), 1 for every other (PVRTC and ASTC included).
int GetTextureFormatBlockSize(TextureFormat format);
// The smallest side a software decoder is handed: 16 for the 2-bit PVRTC formats, 8 for
// the 4-bit ones, otherwise GetTextureFormatBlockSize.
int GetDecompressionBlockSize(TextureFormat format);

// Bytes of one image (one mip level, face or slice) of any format. The 4-bit and 8-bit
// ETC and EAC formats count pixels of a side of at least 4, not whole blocks: a 6x6 level
// counts 18 bytes although its four blocks take 32. Stored mip chains are laid out so.
uint32_t ComputeCompressedImageSize(int width, int height, TextureFormat format);
// As ComputeCompressedImageSize, with RGB24 and BGR24 measured as 32-bit pixels.
uint32_t ComputeDeviceImageSize(int width, int height, TextureFormat format);
// 1 + floor(log2(largest side)); 0 when every side is 0.
int CalculateMipMapCount(int width, int height, int depth);
// The sum of the sizes of levelCount levels, each side halved per level down to 1; 0 when
// a side is 0 or levelCount <= 0.
uint32_t ComputeMipChainSize(int width, int height, TextureFormat format, int levelCount);
uint32_t ComputeFullMipChainSize(int width, int height, TextureFormat format);
