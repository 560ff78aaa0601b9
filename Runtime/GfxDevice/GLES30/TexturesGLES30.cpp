// The OpenGL ES 3 device's textures: binding, its format table, and the uploads of
// two-dimensional, cube and volume textures through four level walkers: software decoding of
// compressed formats the GPU does not take, compressed data, conversion of the formats GL
// has no layout for, and everything else as it is.

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESTextureUpload.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Says which GL call a format's data goes through. kKindNone is the kind of the formats that have
// no row of their own in kGLES30Formats.
enum GLES30FormatKind
{
    kKindNone = 0,
    kKindUnchanged = 1,
    kKindConvert = 2,
    kKindCompressed = 3
};

// Kind, internal format, sRGB internal format (0: the internal format serves both), pixel
// format and type, and the format a conversion makes.
struct GLES30TextureFormat
{
    // Which of the other fields count depends on this one: a conversion row fills only target, a
    // compressed row only the internal formats, an unchanged row everything except target.
    GLES30FormatKind kind;
    GLenum internalFormat;
    GLenum srgbFormat;
    GLenum format;
    GLenum type;
    TextureFormat target;
};

// format and type describe the bytes in client memory, internalFormat what GL stores. They must be
// a combination that GL ES 3 or an extension accepts, or glTexImage2D raises an error and the
// level stays undefined.
constexpr GLES30TextureFormat Plain(GLenum internalFormat, GLenum format, GLenum type, GLenum srgbFormat = 0)
{
    return {kKindUnchanged, internalFormat, srgbFormat, format, type, 0};
}
// The GL fields stay 0 because the walkers read them from the target's row instead. The target
// must therefore be a Plain row itself: conversions are followed one step, not chained.
constexpr GLES30TextureFormat Convert(TextureFormat target)
{
    return {kKindConvert, 0, 0, 0, 0, target};
}
// No pixel format or type: glCompressedTexImage2D takes the internal format and a byte count only.
constexpr GLES30TextureFormat CompressedGLES30(GLenum internalFormat, GLenum srgbFormat = 0)
{
    return {kKindCompressed, internalFormat, srgbFormat, 0, 0, 0};
}
const GLES30TextureFormat kNoFormat = {kKindNone, 0, 0, 0, 0, 0};

// The index is the TextureFormat value, so the order of the rows is the contract and a row put in
// the middle shifts all those after it. Rows missing at the end would compile and be zero-filled,
// which reads as kKindNone.
const GLES30TextureFormat kGLES30Formats[kTexFormatTotalCount] = {
    kNoFormat,
    Plain(GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE),
    Plain(GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4),
    Plain(GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, GL_SRGB8),
    Plain(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_SRGB8_ALPHA8),
    Convert(kTexFormatRGBA32),
    Plain(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT),
    Plain(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5),
    Convert(kTexFormatRGB24),
    Plain(GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE),
    CompressedGLES30(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT),
    CompressedGLES30(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT),
    CompressedGLES30(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT),
    Plain(GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4),
    // "GL_EXT_texture_format_BGRA8888" takes BGRA as both formats.
    Plain(GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE),
    kNoFormat, kNoFormat, kNoFormat, kNoFormat, kNoFormat, kNoFormat, kNoFormat, kNoFormat,
    kNoFormat, kNoFormat, kNoFormat, kNoFormat, kNoFormat, kNoFormat, kNoFormat,
    CompressedGLES30(GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG),
    CompressedGLES30(GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG),
    CompressedGLES30(GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG),
    CompressedGLES30(GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG),
    CompressedGLES30(GL_COMPRESSED_RGB8_ETC2),
    CompressedGLES30(GL_ATC_RGB_AMD),
    CompressedGLES30(GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD),
    kNoFormat, kNoFormat, kNoFormat, kNoFormat,
    CompressedGLES30(GL_COMPRESSED_R11_EAC),
    CompressedGLES30(GL_COMPRESSED_SIGNED_R11_EAC),
    CompressedGLES30(GL_COMPRESSED_RG11_EAC),
    CompressedGLES30(GL_COMPRESSED_SIGNED_RG11_EAC),
    CompressedGLES30(GL_COMPRESSED_RGB8_ETC2),
    CompressedGLES30(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2),
    CompressedGLES30(GL_COMPRESSED_RGBA8_ETC2_EAC),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_4x4_KHR),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_5x5_KHR),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_6x6_KHR),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_8x8_KHR),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_10x10_KHR),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_12x12_KHR),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_4x4_KHR),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_5x5_KHR),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_6x6_KHR),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_8x8_KHR),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_10x10_KHR),
    CompressedGLES30(GL_COMPRESSED_RGBA_ASTC_12x12_KHR),
};

// A value below zero or past the table gives kNoFormat instead of reading outside the array. The
// reference is to constant data of the process, so callers may keep it.
const GLES30TextureFormat& GLES30Format(TextureFormat format)
{
    return format >= 0 && format < kTexFormatTotalCount ? kGLES30Formats[format] : kNoFormat;
}

// With srgb true the GL_RGB8 row gives GL_SRGB8, while the GL_RGB565 row has no second format and
// gives GL_RGB565 either way.
GLenum InternalFormat(const GLES30TextureFormat& entry, bool srgb)
{
    return srgb && entry.srgbFormat != 0 ? entry.srgbFormat : entry.internalFormat;
}

// The way the levels of one upload reach GL. Each upload decides it once, before its loops, so all
// levels and faces of a texture take the same way.
enum LevelWalker
{
    kWalkDecompress,
    kWalkCompressed,
    kWalkConvert,
    kWalkUnchanged
};

// Used for the console note alone. UNKNOWN also covers a format whose table row is compressed
// while GetCompressedFamily names none of the families here.
const char* FamilyName(TextureFormat format)
{
    switch (GetCompressedFamily(format))
    {
    case kCompressedFamilyPVRTC:
        return "PVRTC";
    case kCompressedFamilyDXT:
        return "DXT";
    case kCompressedFamilyETC1:
        return "ETC1";
    case kCompressedFamilyATC:
        return "ATC";
    case kCompressedFamilyETC2:
        return "ETC2";
    case kCompressedFamilyEAC:
        return "EAC";
    default:
        return "UNKNOWN";
    }
}

// The walker for a format, with the console's note when the format cannot go up as it is.
LevelWalker DecideWalker(TextureFormat format)
{
    // Either sign of compression is enough: a format with a compressed family but no row in the
    // table is still decoded when the GPU lacks it, rather than sent to GL with zeros for formats.
    const GLES30TextureFormat& entry = GLES30Format(format);
    if (entry.kind == kKindCompressed || GetCompressedFamily(format) != kCompressedFamilyNone)
    {
        if (gGraphicsCaps.supportsTextureFormat[format])
            return kWalkCompressed;
        PrintConsole("WARNING: %s compressed texture format not supported, decompressing!\n", FamilyName(format));
        return kWalkDecompress;
    }
    // Reached by uncompressed formats only, since both outcomes of the branch above return.
    if (entry.kind == kKindConvert)
    {
        PrintConsole("WARNING: no native support for texture format %d, converting to %d!\n", format, entry.target);
        return kWalkConvert;
    }
    return kWalkUnchanged;
}

// Adding 3 and clearing the two low bits: 5 gives 8, 4 stays 4 and 1 gives 4.
int RoundUpTo4(int side)
{
    return (side + 3) & ~3;
}

// Sends levelCount levels of one image (a 2D texture or a cube face) from data to the target,
// each side halving per level, with the walker; answers the bytes the GPU keeps, or -1 when
// a scratch image could not be had.
int64_t UploadImageLevels(GLenum target, const uint8_t* data, int width, int height, TextureFormat format,
                          int levelCount, LevelWalker walker, bool srgb, TextureUploadScratch& scratch)
{
    const GLES30TextureFormat& entry = GLES30Format(format);
    uint64_t gpuBytes = 0;
    uint8_t* pixels = nullptr;
    if (walker == kWalkDecompress)
    {
        // The first level is the largest, so one block sized for it serves every later level. A
        // 6x5 image takes 8 x 8 x 4 = 256 bytes.
        pixels = scratch.Take((uint64_t)RoundUpTo4(width) * (uint64_t)RoundUpTo4(height) * 4, true);
        if (pixels == nullptr)
            return -1;
    }
    else if (walker == kWalkConvert)
    {
        // Sized in the target format, which may need more or fewer bytes per pixel than the
        // source.
        pixels = scratch.Take(TextureLevelBytes(width, height, entry.target), true);
        if (pixels == nullptr)
            return -1;
    }

    // Walks the source data. It moves by the size of the level in its own format, whatever the
    // walker made of it on the way.
    const uint8_t* level = data;
    for (int i = 0, w = width, h = height; i < levelCount; ++i, w = NextMipSide(w), h = NextMipSide(h))
    {
        // Bytes of the source level. The decoding and converting walkers add a different number to
        // gpuBytes, as the GPU then keeps another format.
        uint64_t levelBytes = TextureLevelBytes(w, h, format);
        switch (walker)
        {
        case kWalkDecompress:
        {
            int pitch = RoundUpTo4(w), rows = RoundUpTo4(h);
            // The decoder gets the rounded sides next to the real ones: small levels such as 2x2
            // or 1x1 still fill a 4x4 area of the scratch.
            if (!DecodeCompressedLevel(format, w, h, level, pitch, rows, pixels))
            {
                ErrorString(FormatString("Decompressing level %d failed!", i).c_str());
                // Zeros rather than what the level before left.
                std::memset(pixels, 0, (size_t)pitch * (size_t)rows * 4);
            }
            // The scratch's rows are the rounded width long.
            gGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
            // GL is given the real w and h, so the padding never becomes part of the texture. For
            // w = 5 the row length is 8, and GL skips three pixels at the end of each row.
            gGL.glTexImage2D(target, i, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            // The row length is state of the GL context, not of this call. Left at 8, it would
            // make the next upload read its rows at the wrong distance.
            gGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            gpuBytes += (uint64_t)pitch * (uint64_t)rows * 4;
            break;
        }
        case kWalkCompressed:
            // The byte count must be exactly what GL computes from the internal format, w and h,
            // or the call fails with GL_INVALID_VALUE.
            gGL.glCompressedTexImage2D(target, i, InternalFormat(entry, srgb), w, h, 0, (GLsizei)levelBytes, level);
            gpuBytes += levelBytes;
            break;
        case kWalkConvert:
        {
            // GL format, type and internal format all come from the target's row, because the
            // source's row holds zeros there.
            const GLES30TextureFormat& converted = GLES30Format(entry.target);
            ConvertTextureLevel(level, format, w, h, pixels, entry.target);
            gGL.glTexImage2D(target, i, (GLint)InternalFormat(converted, srgb), w, h, 0, converted.format,
                             converted.type, pixels);
            gpuBytes += TextureLevelBytes(w, h, entry.target);
            break;
        }
        case kWalkUnchanged:
        {
            // Answers the bytes to hand to GL, or null, which ends the upload with -1. Levels sent
            // before that stay in the texture.
            const uint8_t* native = PrepareNativeLevel(level, format, w, h, scratch);
            if (native == nullptr)
                return -1;
            gGL.glTexImage2D(target, i, (GLint)InternalFormat(entry, srgb), w, h, 0, entry.format, entry.type, native);
            gpuBytes += levelBytes;
            break;
        }
        }
        level += levelBytes;
    }
    return (int64_t)gpuBytes;
}

// The old entry goes first, so that a texture uploaded again is counted with its new size alone.
// The uploads call this last: one that fails on the way leaves the earlier entry standing.
void ReregisterGpuMemory(TextureID texture, uint64_t bytes)
{
    UnregisterGpuMemory(texture);
    RegisterGpuMemory(texture, bytes, nullptr, __FILE__, __LINE__);
}
} // namespace

void GfxDeviceGLES30::SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension dimension, float bias)
{
    // Dimensions other than these three give 0, and the call then leaves the unit as it is.
    GLenum target = dimension == kTexDim2D   ? GL_TEXTURE_2D
                    : dimension == kTexDim3D ? GL_TEXTURE_3D
                    : dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP
                                               : 0;
    if (target == 0 || unit < 0 || unit >= kGLESTextureUnitCount)
        return;
    // 0 means that no GL texture exists for this ID yet. The method does not create one; the unit
    // keeps its binding.
    GLint name = (GLint)FindGLTexture(texture);
    if (name == 0)
        return;
    GLESTextureUnitState& state = m_State.textureUnits[unit];
    // Skips the GL call when the unit already holds this texture. The recorded name counts only
    // for units below textureUnitsInUse.
    if (unit < m_State.textureUnitsInUse && state.texture == name)
        return;
    // glBindTexture works on the active unit, so the unit is selected first. The record follows
    // the bind, since the comparison above relies on it to tell what GL holds.
    SelectTextureUnit(unit);
    gGL.glBindTexture(target, (GLuint)name);
    RecordTextureBinding(unit, name, dimension);
    // INFINITY stands for no bias given and keeps the recorded one.
    if (bias != INFINITY)
        state.mipBias = bias;
}

// All checks come before the first GL call: a refused upload neither creates a GL name nor changes
// a binding. The levels after the skipped ones are then sent from GL level 0 upwards.
void GfxDeviceGLES30::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize,
                                      int width, int height, TextureFormat format, int mipCount, uint32_t, int skipMipLevels,
                                      int, int colorSpace)
{
    // A texture bound as anything else would leave the levels to whatever 2D texture unit 0
    // holds.
    if (dimension != kTexDim2D)
    {
        ErrorString(FormatString("Incorrect texture dimension! (dimension = %d)", dimension).c_str());
        return;
    }
    if (!CheckTextureUploadShape(width, height, format))
        return;
    // Never negative, so the loops below may run zero times. An upload without levels still binds
    // the texture and registers it with 0 bytes.
    mipCount = std::max(ClampMipCount(mipCount, width, height, 1), 0);
    // At most mipCount - 1, so that the smallest level is left to send however many are to be
    // skipped.
    int skip = std::clamp(skipMipLevels, 0, std::max(mipCount - 1, 0));
    // needed adds up the whole chain, as the data begins at level 0 even when levels are skipped;
    // skipped is the offset of the first level sent. For 8x8 RGBA32 with four levels and a skip of
    // 1: needed is 256 + 64 + 16 + 4 = 340, skipped is 256.
    uint64_t skipped = 0, needed = 0;
    int w = width, h = height;
    for (int level = 0; level < mipCount; ++level, w = NextMipSide(w), h = NextMipSide(h))
    {
        needed += TextureLevelBytes(w, h, format);
        if (level < skip)
            skipped = needed;
    }
    if (!CheckTextureDataSize(texture, data, needed, dataSize))
        return;

    LevelWalker walker = DecideWalker(format);
    GetOrCreateGLTexture(texture);
    BindTextureOnUnit0(texture, kTexDim2D);
    // Rows are packed without padding. At GL's default of 4, a row of three RGB24 pixels (9 bytes)
    // would be read as 12.
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int levels = mipCount - skip;
    TextureUploadScratch scratch;
    // The first level kept becomes GL level 0, so its sides are the full ones shifted by skip,
    // with 1 as the lower limit: 16x2 with a skip of 2 starts at 4x1.
    int64_t gpuBytes = levels > 0 ? UploadImageLevels(GL_TEXTURE_2D, data + skipped, std::max(width >> skip, 1),
                                                      std::max(height >> skip, 1), format, levels, walker,
                                                      IsSRGBColorSpace(colorSpace), scratch)
                                  : 0;
    if (gpuBytes < 0)
        return;
    // Tells GL where the chain ends. The default maximum is 1000, with which a chain that stops
    // before 1x1 counts as incomplete under a mipmap filter.
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, std::max(levels - 1, 0));
    ReregisterGpuMemory(texture, (uint64_t)gpuBytes);
}

// Replaces a rectangle of one level. The storage stays as it is, so nothing is registered again,
// and a texture that GL does not know yet is left alone instead of being created.
void GfxDeviceGLES30::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                             int y, int width, int height, TextureFormat format, int)
{
    if (FindGLTexture(texture) == 0 || !CheckTextureUploadShape(width, height, format) ||
        !CheckTextureDataSize(texture, data, TextureLevelBytes(width, height, format), dataSize))
        return;
    // The walker follows the format of the data passed in. It has to match the way the texture was
    // first uploaded, because the sub-image calls cannot change what GL stores.
    LevelWalker walker = DecideWalker(format);
    BindTextureOnUnit0(texture, kTexDim2D);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLES30TextureFormat& entry = GLES30Format(format);
    TextureUploadScratch scratch;
    switch (walker)
    {
    case kWalkCompressed:
        gGL.glCompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, entry.internalFormat,
                                      (GLsizei)TextureLevelBytes(width, height, format), data);
        break;
    case kWalkDecompress:
    {
        // As in UploadImageLevels, the rows in the scratch are the rounded width long, hence the
        // row length around the GL call.
        int pitch = RoundUpTo4(width), rows = RoundUpTo4(height);
        uint8_t* pixels = scratch.Take((uint64_t)pitch * (uint64_t)rows * 4, true);
        if (pixels == nullptr)
            return;
        if (!DecodeCompressedLevel(format, width, height, data, pitch, rows, pixels))
            ErrorString("Decompressing texture data failed!");
        gGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
        gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        gGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        break;
    }
    case kWalkConvert:
    {
        const GLES30TextureFormat& converted = GLES30Format(entry.target);
        uint8_t* pixels = scratch.Take(TextureLevelBytes(width, height, entry.target), true);
        if (pixels == nullptr)
            return;
        ConvertTextureLevel(data, format, width, height, pixels, entry.target);
        gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, converted.format, converted.type, pixels);
        break;
    }
    case kWalkUnchanged:
    {
        const uint8_t* pixels = PrepareNativeLevel(data, format, width, height, scratch);
        if (pixels != nullptr)
            gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, entry.format, entry.type, pixels);
        break;
    }
    }
}

// faceDataSize is the distance from one face to the next, and each face carries its own full chain
// of levels. One walker and one scratch serve all six faces.
void GfxDeviceGLES30::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                        TextureFormat format, int mipCount, uint32_t, int colorSpace)
{
    if (!CheckCubemapUploadData(texture, data, dataSize, faceDataSize, size, format, mipCount))
        return;

    LevelWalker walker = DecideWalker(format);
    GetOrCreateGLTexture(texture);
    BindTextureOnUnit0(texture, kTexDimCube);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureUploadScratch scratch;
    uint64_t gpuBytes = 0;
    for (int face = 0; face < 6 && mipCount > 0; ++face)
    {
        // The six face targets are consecutive GL constants from positive X on, so the face number
        // can be added. With faces of 340 bytes, face 2 (positive Y) starts at byte 680.
        int64_t faceBytes = UploadImageLevels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + (GLenum)face,
                                              data + (size_t)face * (size_t)faceDataSize, size, size, format, mipCount,
                                              walker, IsSRGBColorSpace(colorSpace), scratch);
        // Faces sent before the failure stay in GL, while the maximum level and the registered
        // size keep their earlier values.
        if (faceBytes < 0)
            return;
        gpuBytes += (uint64_t)faceBytes;
    }
    // Set on the cube as a whole, not per face: GL keeps one maximum level for all six.
    gGL.glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, std::max(mipCount - 1, 0));
    ReregisterGpuMemory(texture, gpuBytes);
}

// Depth halves along with width and height, and each level is sent as one block of slices. No
// colour space is passed in, so the internal format is always the plain one.
void GfxDeviceGLES30::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                      int depth, TextureFormat format, int mipCount, uint32_t)
{
    if (IsCompressedTextureFormat(format))
    {
        ErrorString("Compressed 3D textures are not supported!");
        // The refused texture is registered with 0 bytes in place of any earlier entry.
        ReregisterGpuMemory(texture, 0);
        return;
    }
    if (!CheckTextureUploadShape(width, height, format))
        return;
    if (depth < 1)
    {
        ErrorString(FormatString("Incorrect texture size %dx%dx%d", width, height, depth).c_str());
        return;
    }
    mipCount = std::max(ClampMipCount(mipCount, width, height, depth), 0);
    // A 4x4x4 RGBA32 volume with three levels needs 64 x 4 + 16 x 2 + 4 x 1 = 292 bytes.
    uint64_t needed = 0;
    for (int level = 0, w = width, h = height, d = depth; level < mipCount;
         ++level, w = NextMipSide(w), h = NextMipSide(h), d = NextMipSide(d))
        needed += TextureLevelBytes(w, h, format) * (uint64_t)d;
    if (!CheckTextureDataSize(texture, data, needed, dataSize))
        return;

    LevelWalker walker = DecideWalker(format);
    const GLES30TextureFormat& entry = GLES30Format(format);
    GetOrCreateGLTexture(texture);
    BindTextureOnUnit0(texture, kTexDim3D);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureUploadScratch scratch;
    uint8_t* converted = nullptr;
    if (walker == kWalkConvert)
    {
        // Room for all slices of level 0, the largest level; the later ones reuse it from the
        // start.
        converted = scratch.Take(TextureLevelBytes(width, height, entry.target) * (uint64_t)depth, true);
        if (converted == nullptr)
            return;
    }
    uint64_t gpuBytes = 0;
    const uint8_t* level = data;
    for (int i = 0, w = width, h = height, d = depth; i < mipCount;
         ++i, w = NextMipSide(w), h = NextMipSide(h), d = NextMipSide(d))
    {
        uint64_t sliceBytes = TextureLevelBytes(w, h, format);
        if (walker == kWalkConvert)
        {
            const GLES30TextureFormat& target = GLES30Format(entry.target);
            // Taken anew for each level, so that the converted slices lie close together:
            // glTexImage3D reads them as one block without gaps.
            uint64_t targetSlice = TextureLevelBytes(w, h, entry.target);
            for (int slice = 0; slice < d; ++slice)
                ConvertTextureLevel(level + sliceBytes * (uint64_t)slice, format, w, h,
                                    converted + targetSlice * (uint64_t)slice, entry.target);
            gGL.glTexImage3D(GL_TEXTURE_3D, i, (GLint)target.internalFormat, w, h, d, 0, target.format, target.type,
                             converted);
        }
        else
        {
            // The slices lie one after the other: one image of d times the rows.
            const uint8_t* native = PrepareNativeLevel(level, format, w, h * d, scratch);
            if (native == nullptr)
                return;
            gGL.glTexImage3D(GL_TEXTURE_3D, i, (GLint)entry.internalFormat, w, h, d, 0, entry.format, entry.type,
                             native);
        }
        gpuBytes += sliceBytes * (uint64_t)d;
        level += sliceBytes * (uint64_t)d;
    }
    gGL.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, std::max(mipCount - 1, 0));
    ReregisterGpuMemory(texture, gpuBytes);
}
