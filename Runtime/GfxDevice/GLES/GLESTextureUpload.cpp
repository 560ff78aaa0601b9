/*
 * Measures, checks and converts texture levels on their way to GL. TextureLevelBytes counts sizes
 * in 64 bits, and the checks compare them with the length of the data before a level is read.
 * PrepareNativeLevel reorders pixels for a format's own GL layout, using the scratch buffer where
 * it must, while ConvertTextureLevel and DecodeCompressedLevel write another format into memory
 * the caller provides. The conversions check no lengths themselves, so the checks have to run
 * first and a destination has to hold the full level.
 */
#include "Runtime/GfxDevice/GLES/GLESTextureUpload.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/FloatToHalf.h"
#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Math/Color.h"

namespace
{
// No texture of any GPU the engine runs on needs a scratch image beyond this; a larger one
// comes from a damaged file.
const uint64_t kLargestScratch = uint64_t(1) << 30;
} // namespace

uint64_t TextureLevelBytes(int width, int height, TextureFormat format)
{
    // A side of zero or less counts as no bytes, so no negative value reaches the unsigned casts
    // below.
    if (width <= 0 || height <= 0)
        return 0;
    if (IsCompressedTextureFormat(format))
    {
        // The compressed size rules stay within 32 bits for the largest sides a walk takes
        // (one byte a pixel at most); past them the size is only an upper bound.
        if (width <= 65536 && height <= 65536)
            return ComputeCompressedImageSize(width, height, format);
        // Erring high makes a length check refuse the data where a low value would let a walk run
        // past it. A level of 131072 x 16 gives 131072 * 16 * 2 + 4096 = 4198400 bytes.
        return (uint64_t)width * (uint64_t)height * 2 + 4096;
    }
    // Each factor is widened before multiplying: 32768 x 32768 at 4 bytes a pixel is 2^32 bytes,
    // which would wrap to 0 in 32 bits.
    return (uint64_t)width * (uint64_t)height * (uint64_t)TextureFormatBytesPerPixel(format);
}

bool CheckTextureUploadShape(int width, int height, TextureFormat format)
{
    // The size of a 1x1 level tells whether the format can be measured at all. A format of 0 bytes
    // must stop here, because CheckTextureDataSize accepts a need of 0 whatever the data is.
    if (!IsValidTextureFormat(format) || TextureLevelBytes(1, 1, format) == 0)
    {
        ErrorString(FormatString("Format not supported: %u!", (unsigned)format).c_str());
        return false;
    }
    if (width < 1 || height < 1)
    {
        ErrorString(FormatString("Incorrect texture size %dx%d", width, height).c_str());
        return false;
    }
    return true;
}

int ClampMipCount(int mipCount, int width, int height, int depth)
{
    // Sides and depth are raised to at least 1 before the levels are counted. An image of 256 x 64
    // has 9 levels, so a mip count of 12 comes back as 9; a smaller count, even a negative one,
    // comes back unchanged.
    return std::min(mipCount, CalculateMipMapCount(std::max(width, 1), std::max(height, 1), std::max(depth, 1)));
}

bool CheckTextureDataSize(TextureID texture, const uint8_t* data, uint64_t needed, int dataSize)
{
    // A need of 0 passes even with null data. The sign is tested before the cast, since a negative
    // size would turn into a huge unsigned one and let any walk through.
    if (needed == 0 || (data != nullptr && dataSize >= 0 && needed <= (uint64_t)dataSize))
        return true;
    ErrorString(FormatString("Texture %u not uploaded: its levels need %llu bytes, the data has %d", texture,
                             (unsigned long long)needed, data != nullptr ? dataSize : 0)
                    .c_str());
    return false;
}

bool CheckCubemapUploadData(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                            TextureFormat format, int& mipCount)
{
    if (!CheckTextureUploadShape(size, size, format))
        return false;
    // The clamped count goes back to the caller, whose walk has to use it, because the data is
    // measured for that many levels. A negative count becomes 0, an empty walk that needs no data.
    mipCount = std::max(ClampMipCount(mipCount, size, size, 1), 0);
    uint64_t chain = 0;
    for (int level = 0, side = size; level < mipCount; ++level, side = NextMipSide(side))
        chain += TextureLevelBytes(side, side, format);
    if (faceDataSize < 0)
    {
        ErrorString(FormatString("Texture %u not uploaded: face size %d", texture, faceDataSize).c_str());
        return false;
    }
    // The sixth face starts five face sizes in, and its chain has to fit from there. For a 4x4
    // RGBA32 cubemap with 3 levels the chain is 64 + 16 + 4 = 84 bytes; with a face size of 84 the
    // need is 5 * 84 + 84 = 504.
    return CheckTextureDataSize(texture, data, chain > 0 ? (uint64_t)faceDataSize * 5 + chain : 0, dataSize);
}

TextureUploadScratch::TextureUploadScratch() : m_Bytes(kMemTexture) {}

uint8_t* TextureUploadScratch::Take(uint64_t bytes, bool zero)
{
    // Past this test the size fits size_t on 32-bit platforms too, so the casts below lose
    // nothing.
    if (bytes > kLargestScratch)
    {
        ErrorString(FormatString("Texture level of %llu bytes is too large to convert", (unsigned long long)bytes)
                        .c_str());
        return nullptr;
    }
    // The buffer grows and is never shrunk, so smaller levels reuse it. Growing may move it: a
    // pointer from an earlier Take must not be used after the next one.
    if (m_Bytes.size() < bytes)
        m_Bytes.resize_uninitialized((size_t)bytes);
    if (zero)
        std::memset(m_Bytes.data(), 0, (size_t)bytes);
    return m_Bytes.data();
}

void ConvertARGBFloatToRGBAHalf(const uint8_t* source, size_t pixelCount, uint8_t* destination)
{
    const FloatToHalfTable& table = GetFloatToHalfTable();
    for (size_t i = 0; i < pixelCount; ++i)
    {
        // Each 16-byte pixel goes through a local copy, so the source needs no float alignment.
        // Alpha moves from first to last: ARGB (1, 0.5, 0.25, 0) is written as RGBA (0.5, 0.25, 0,
        // 1).
        float argb[4];
        std::memcpy(argb, source + i * 16, sizeof(argb));
        uint16_t rgba[4] = {ConvertFloatToHalf(table, argb[1]), ConvertFloatToHalf(table, argb[2]),
                            ConvertFloatToHalf(table, argb[3]), ConvertFloatToHalf(table, argb[0])};
        std::memcpy(destination + i * 8, rgba, sizeof(rgba));
    }
}

// The result points either into the source or into the scratch, so it has to be handed to GL
// before the same scratch is taken for another level.
const uint8_t* PrepareNativeLevel(const uint8_t* source, TextureFormat format, int width, int height,
                                  TextureUploadScratch& scratch)
{
    size_t pixels = (size_t)width * (size_t)height;
    if (format == kTexFormatARGBFloat)
    {
        uint8_t* halves = scratch.Take(NativeLevelBytes(width, height, format), false);
        if (halves != nullptr)
            ConvertARGBFloatToRGBAHalf(source, pixels, halves);
        return halves;
    }
    if (format == kTexFormatARGB4444)
    {
        uint8_t* rotated = scratch.Take(NativeLevelBytes(width, height, format), false);
        if (rotated == nullptr)
            return nullptr;
        for (size_t i = 0; i < pixels; ++i)
        {
            uint16_t argb;
            std::memcpy(&argb, source + i * 2, 2);
            // Rotates the pixel left by four bits: 0xF123, with alpha F, becomes 0x123F. The shift
            // is done in int, and the cast drops what went above 16 bits.
            uint16_t rgba = (uint16_t)((argb << 4) | (argb >> 12));
            std::memcpy(rotated + i * 2, &rgba, 2);
        }
        return rotated;
    }
    return source;
}

uint64_t NativeLevelBytes(int width, int height, TextureFormat format)
{
    if (format == kTexFormatARGBFloat)
        return (uint64_t)width * (uint64_t)height * 8;
    // ARGB4444 needs no case of its own, since rotating a pixel keeps its two bytes.
    return TextureLevelBytes(width, height, format);
}

void ConvertTextureLevel(const uint8_t* source, TextureFormat sourceFormat, int width, int height, uint8_t* destination,
                         TextureFormat destinationFormat)
{
    size_t pixels = (size_t)width * (size_t)height;
    if (sourceFormat == kTexFormatAlpha16 && destinationFormat == kTexFormatAlpha8)
    {
        // 16-bit values in memory order: the second byte is the high one.
        for (size_t i = 0; i < pixels; ++i)
            destination[i] = source[i * 2 + 1];
        return;
    }
    if (sourceFormat == kTexFormatARGBFloat && destinationFormat != kTexFormatARGBFloat)
    {
        // Through RGBA32: the blitter converts no floats.
        ImageBuffer bytes(width, height, kTexFormatRGBA32);
        for (size_t i = 0; i < pixels; ++i)
        {
            float argb[4];
            std::memcpy(argb, source + i * 16, sizeof(argb));
            uint8_t* pixel = bytes.pixels + i * 4;
            pixel[0] = NormalizedFloatToByte(argb[1]);
            pixel[1] = NormalizedFloatToByte(argb[2]);
            pixel[2] = NormalizedFloatToByte(argb[3]);
            pixel[3] = NormalizedFloatToByte(argb[0]);
        }
        // Describes the caller's memory as an image with rows of ComputeRowBytes, so the blit
        // writes straight into the destination.
        ImageDescription converted(width, height, ComputeRowBytes(width, destinationFormat), destinationFormat,
                                   destination);
        BlitImage(converted, bytes);
        return;
    }
    ImageDescription from(width, height, ComputeRowBytes(width, sourceFormat), sourceFormat,
                          const_cast<uint8_t*>(source));
    ImageDescription to(width, height, ComputeRowBytes(width, destinationFormat), destinationFormat, destination);
    BlitImage(to, from);
}

CompressedFamily GetCompressedFamily(TextureFormat format)
{
    // The range tests here rest on the order of the TextureFormat values: a format inserted
    // between the two ends of a range joins that family.
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return kCompressedFamilyPVRTC;
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        return kCompressedFamilyDXT;
    if (format == kTexFormatETC_RGB4)
        return kCompressedFamilyETC1;
    if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        return kCompressedFamilyATC;
    if (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8)
        return kCompressedFamilyETC2;
    if (format >= kTexFormatEAC_R && format <= kTexFormatEAC_RG_SIGNED)
        return kCompressedFamilyEAC;
    // A compressed format outside the families above must not pass for an uncompressed one, so it
    // answers Unknown and not None.
    return IsCompressedTextureFormat(format) ? kCompressedFamilyUnknown : kCompressedFamilyNone;
}

bool DecodeCompressedLevel(TextureFormat format, int width, int height, const uint8_t* source, int pitch, int rows,
                           uint8_t* destination)
{
    // ETC1 blocks are ETC2 colour blocks of the same meaning (ETC2 gave its new modes to
    // combinations an ETC1 block never holds) and take as many bytes.
    if (format == kTexFormatETC_RGB4)
        format = kTexFormatETC2_RGB;
    return DecompressPVRTCAndETC2(format, width, height, source, pitch, rows, destination);
}
