// The OpenGL ES 2 device's textures: binding, its format table with the fallbacks for the
// formats the GPU does not take, and the uploads of two-dimensional and cube textures.

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESTextureUpload.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Internal format, sRGB internal format (both also the pixel format given to GL), pixel
// type and fallback format; -1 none. Formats past the table, and 0, have no entry.
struct GLES20TextureFormat
{
    GLint internalFormat;
    GLint srgbFormat;
    // Stays -1 for compressed rows, because glCompressedTexImage2D takes no pixel type.
    GLint type;
    TextureFormat fallback;
};

// A known format without a GL equivalent. Its fallback of -1 is turned into RGBA32, while the 0 in
// kNoEntry is taken as format 0, whose internal format of 0 makes ChosenInternalFormat report an
// error. The two must stay distinct.
const GLES20TextureFormat kNone = {-1, -1, -1, -1};
const GLES20TextureFormat kNoEntry = {0, 0, 0, 0};

constexpr GLES20TextureFormat Compressed(GLint internalFormat, GLint srgbFormat = -1)
{
    return {internalFormat, srgbFormat, -1, -1};
}

// A row's position is its TextureFormat number, so rows cannot be moved or dropped; the run of
// kNone keeps the later compressed formats at their numbers. Rows with -1 as internal format and a
// fallback are converted on the CPU before upload.
const GLES20TextureFormat kGLES20Formats[] = {
    kNoEntry,
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, -1},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, -1},
    {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, -1},
    {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, -1},
    {-1, -1, -1, kTexFormatRGBA32},
    {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES, kTexFormatRGBA32},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, -1},
    {-1, -1, -1, kTexFormatRGB24},
    {-1, -1, -1, kTexFormatAlpha8},
    Compressed(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT),
    Compressed(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT),
    Compressed(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT),
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, -1},
    {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, -1},
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    Compressed(GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG),
    Compressed(GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG),
    Compressed(GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG),
    Compressed(GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG),
    Compressed(GL_ETC1_RGB8_OES),
    Compressed(GL_ATC_RGB_AMD),
    Compressed(GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD),
};
// Checks the number of rows, not their order. GLES20Format indexes up to ATC_RGBA8, so a shorter
// table would be read past its end.
static_assert(sizeof(kGLES20Formats) / sizeof(kGLES20Formats[0]) == kTexFormatATC_RGBA8 + 1,
              "the table runs from format 0 to ATC_RGBA8");

const GLES20TextureFormat& GLES20Format(TextureFormat format)
{
    if (format < 0 || format > kTexFormatATC_RGBA8)
        return kNoEntry;
    return kGLES20Formats[format];
}

// How a format goes up: in which format, decoded in software first, or as compressed data.
struct GLES20UploadFormat
{
    TextureFormat format;
    bool decompress;
    bool compressed;
};

// A usable format goes up unchanged, otherwise the fallback is chosen. DXT5 with GPU support gives
// {DXT5, false, true}; without it a warning is printed and the result is {RGBA32, true, false}. A
// half-float RGBA format the GPU lacks gives {RGBA32, false, false}, which PrepareLevel treats as
// a conversion.
GLES20UploadFormat DecideUploadFormat(TextureFormat format)
{
    const GLES20TextureFormat& entry = GLES20Format(format);
    bool compressed = IsCompressedTextureFormat(format);
    // The table test has to come first: an out-of-range format gets kNoEntry with 0 here, so the
    // caps array is not indexed with it.
    if (entry.internalFormat > 0 && gGraphicsCaps.supportsTextureFormat[format])
        return {format, false, compressed};
    if (compressed)
    {
        switch (GetCompressedFamily(format))
        {
        case kCompressedFamilyPVRTC:
            PrintConsole("WARNING: PVRTC texture format is not supported, decompressing texture\n");
            break;
        case kCompressedFamilyDXT:
            PrintConsole("WARNING: DXT texture format is not supported, decompressing texture\n");
            break;
        case kCompressedFamilyETC1:
            PrintConsole("WARNING: ETC texture format is not supported, decompressing texture\n");
            break;
        case kCompressedFamilyATC:
            PrintConsole("WARNING: ATC texture format is not supported, decompressing texture\n");
            break;
        default:
            break;
        }
    }
    return {entry.fallback >= 0 ? entry.fallback : kTexFormatRGBA32, compressed, false};
}

// The GL internal format of the column the colour space picks; -1 or 0 when the table has
// none, which is reported.
GLint ChosenInternalFormat(TextureFormat uploadFormat, int colorSpace)
{
    const GLES20TextureFormat& entry = GLES20Format(uploadFormat);
    GLint internalFormat = IsSRGBColorSpace(colorSpace) ? entry.srgbFormat : entry.internalFormat;
    if (internalFormat < 1)
        ErrorString(FormatString("Format not supported: %u!", (unsigned)uploadFormat).c_str());
    return internalFormat;
}

// Prepares one level for GL: decoded (DXT3 and DXT5 with their channels swapped), converted
// to the upload format, or the source as GL reads it. Null when no scratch could be had.
const uint8_t* PrepareLevel(const uint8_t* source, TextureFormat format, const GLES20UploadFormat& upload, int width,
                            int height, bool swapDXTChannels, TextureUploadScratch& scratch)
{
    // Decoding yields four bytes per pixel, matching the RGBA32 that DecideUploadFormat picks for
    // compressed rows. The buffer has room for at least one 4x4 block, so a 1x1 level takes 4 * 4
    // * 4 = 64 bytes.
    if (upload.decompress)
    {
        // Decoders write no pixel they cannot decode: the rest stays zero, never leftovers.
        uint8_t* decoded = scratch.Take((uint64_t)std::max(width, 4) * (uint64_t)std::max(height, 4) * 4, true);
        if (decoded == nullptr)
            return nullptr;
        DecodeCompressedLevel(format, width, height, source, width, height, decoded);
        if (swapDXTChannels && (format == kTexFormatDXT3 || format == kTexFormatDXT5))
        {
            PrintConsole("swapping DXT channels\n");
            // Reverses the four bytes of each pixel: 10, 20, 30, 40 becomes 40, 30, 20, 10. The
            // count is width * height, so padding beyond the level's own pixels is left alone.
            for (size_t i = 0, count = (size_t)width * (size_t)height; i < count; ++i)
            {
                uint8_t* pixel = decoded + i * 4;
                std::swap(pixel[0], pixel[3]);
                std::swap(pixel[1], pixel[2]);
            }
        }
        return decoded;
    }
    if (upload.format != format)
    {
        uint8_t* converted = scratch.Take(TextureLevelBytes(width, height, upload.format), true);
        if (converted != nullptr)
            ConvertTextureLevel(source, format, width, height, converted, upload.format);
        return converted;
    }
    if (upload.compressed)
        return source;
    return PrepareNativeLevel(source, format, width, height, scratch);
}

// One level into GL; false (reported) when the table has no internal format for it.
bool UploadLevel(GLenum target, int level, const uint8_t* pixels, int width, int height, TextureFormat sourceFormat,
                 const GLES20UploadFormat& upload, int colorSpace)
{
    // OpenGL ES 2 wants internal format and pixel format to be equal for plain pixels, which is
    // why this one value fills both arguments of glTexImage2D below.
    GLint internalFormat = ChosenInternalFormat(upload.format, colorSpace);
    if (internalFormat < 1)
        return false;
    // The compressed flag is set only when the upload format is the source format, so the size
    // computed from sourceFormat is that of the data passed. GL rejects a compressed upload whose
    // size differs from what format and sides require.
    if (upload.compressed)
        gGL.glCompressedTexImage2D(target, level, (GLenum)internalFormat, width, height, 0,
                                   (GLsizei)TextureLevelBytes(width, height, sourceFormat), pixels);
    else
        gGL.glTexImage2D(target, level, internalFormat, width, height, 0, (GLenum)internalFormat,
                         (GLenum)GLES20Format(upload.format).type, pixels);
    return true;
}
} // namespace

void GfxDeviceGLES20::SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension dimension, float)
{
    if (unit < 0 || unit >= kGLESTextureUnitCount)
        return;
    GLint name = (GLint)FindGLTexture(texture);
    // The unit is selected before the cache test, so a skipped bind still leaves that selection
    // made. A unit at or past textureUnitsInUse is not compared with its record and is bound anew.
    SelectTextureUnit(unit);
    if (unit < m_State.textureUnitsInUse && m_State.textureUnits[unit].texture == name)
        return;
    if (dimension == kTexDimCube)
        gGL.glBindTexture(GL_TEXTURE_CUBE_MAP, (GLuint)name);
    else if (dimension == kTexDim2D)
        gGL.glBindTexture(GL_TEXTURE_2D, (GLuint)name);
    RecordTextureBinding(unit, name, dimension);
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, TextureDimension dimension, int filter, TextureWrapMode wrap,
                                       int anisoLevel, bool hasMipMap, int further)
{
    GfxDeviceGLES::SetTextureParams(texture, dimension, filter, wrap, anisoLevel, hasMipMap, further);
    BindTextureOnUnit0(0, kTexDim2D);
}

// Waits for GL to finish its queued work before a texture that already has a GL name is
// overwritten, on devices whose caps ask for it. m_ReuploadFinished limits this to one glFinish
// until the flag is reset; a texture without a GL name costs no wait and leaves the flag alone.
void GfxDeviceGLES20::FinishBeforeReupload(TextureID texture)
{
    if (!gGraphicsCaps.finishBeforeTextureReupload || m_ReuploadFinished || FindGLTexture(texture) == 0)
        return;
    gGL.glFinish();
    m_ReuploadFinished = true;
}

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize,
                                      int width, int height, TextureFormat format, int mipCount, uint32_t, int skipMipLevels,
                                      int, int colorSpace)
{
    FinishBeforeReupload(texture);
    if (dimension != kTexDim2D)
    {
        ErrorString(FormatString("Incorrect texture dimension! (dimension = %d)", dimension).c_str());
        return;
    }
    if (!CheckTextureUploadShape(width, height, format))
        return;
    mipCount = ClampMipCount(mipCount, width, height, 1);
    // At least the last level survives: with 4 levels a skip of 9 becomes 3. The inner max keeps
    // the upper bound at 0 when mipCount is 0, as std::clamp needs its bounds in order.
    int skip = std::clamp(skipMipLevels, 0, std::max(mipCount - 1, 0));

    // The bytes the walk reads: up to the end of the last level it uploads.
    uint64_t needed = 0, offset = 0;
    // Skipped and oversized levels still advance offset, since their bytes lie in front of the
    // ones used. A 4x4 RGBA32 chain of three levels gives 64, 80, 84, so 84 bytes are needed; if
    // even the last level exceeds maxTextureSize, needed stays 0.
    for (int level = 0, w = width, h = height; level < mipCount; ++level, w = NextMipSide(w), h = NextMipSide(h))
    {
        offset += TextureLevelBytes(w, h, format);
        if (level >= skip && w <= gGraphicsCaps.maxTextureSize && h <= gGraphicsCaps.maxTextureSize)
            needed = offset;
    }
    // Checked before the texture or its registry entry is touched, so a buffer that is too short
    // leaves the existing texture as it was.
    if (!CheckTextureDataSize(texture, data, needed, dataSize))
        return;

    GLES20UploadFormat upload = DecideUploadFormat(format);
    UnregisterGpuMemory(texture);
    GetOrCreateGLTexture(texture);
    BindTextureOnUnit0(texture, kTexDim2D);
    // Rows are tightly packed. GL's default alignment of 4 would read a row of three RGB24 pixels
    // as 12 bytes instead of 9 and skew the image.
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (gGraphicsCaps.hasMipMaxLevel)
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, mipCount - 1);
    if (mipCount < 1)
    {
        RegisterGpuMemory(texture, 0, nullptr, __FILE__, __LINE__);
        return;
    }

    TextureUploadScratch scratch;
    uint64_t walked = 0;
    int droppedForSize = 0;
    const uint8_t* level = data;
    for (int i = 0, w = width, h = height; i < mipCount; ++i, w = NextMipSide(w), h = NextMipSide(h))
    {
        uint64_t levelBytes = TextureLevelBytes(w, h, format);
        if (i >= skip)
        {
            if (w > gGraphicsCaps.maxTextureSize || h > gGraphicsCaps.maxTextureSize)
            {
                // GL's level 0 has to be the largest level uploaded, so dropped levels shift the
                // numbering as skipped ones do. With width 8192, a limit of 2048 and skip 1, level
                // 0 is skipped, 4096 is dropped, and 2048 goes up as 2 - 1 - 1 = 0.
                ++droppedForSize;
            }
            else
            {
                const uint8_t* pixels = PrepareLevel(level, format, upload, w, h, true, scratch);
                if (pixels == nullptr ||
                    !UploadLevel(GL_TEXTURE_2D, i - skip - droppedForSize, pixels, w, h, format, upload, colorSpace))
                    return;
            }
        }
        // Advances for unused levels too, as the source holds the full chain.
        walked += levelBytes;
        level += levelBytes;
    }
    RegisterGpuMemory(texture, walked, nullptr, __FILE__, __LINE__);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                             int y, int width, int height, TextureFormat format, int colorSpace)
{
    FinishBeforeReupload(texture);
    if (FindGLTexture(texture) == 0 || !CheckTextureUploadShape(width, height, format) ||
        !CheckTextureDataSize(texture, data, TextureLevelBytes(width, height, format), dataSize))
        return;
    // Format, caps and colour space have to lead to the same choice as in the full upload, since
    // GL requires the patch to match the texture's format. The channel swap is on below for the
    // same reason.
    GLES20UploadFormat upload = DecideUploadFormat(format);
    BindTextureOnUnit0(texture, kTexDim2D);
    SelectTextureUnit(0);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureUploadScratch scratch;
    const uint8_t* pixels = PrepareLevel(data, format, upload, width, height, true, scratch);
    if (pixels == nullptr)
        return;
    GLint pixelFormat = ChosenInternalFormat(upload.format, colorSpace);
    if (pixelFormat < 1)
        return;
    if (upload.compressed)
    {
        gGL.glCompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, (GLenum)pixelFormat,
                                      (GLsizei)TextureLevelBytes(width, height, format), pixels);
        return;
    }
    gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, (GLenum)pixelFormat,
                        (GLenum)GLES20Format(upload.format).type, pixels);
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                        TextureFormat format, int mipCount, uint32_t, int colorSpace)
{
    FinishBeforeReupload(texture);
    if (!CheckCubemapUploadData(texture, data, dataSize, faceDataSize, size, format, mipCount))
        return;

    GLES20UploadFormat upload = DecideUploadFormat(format);
    UnregisterGpuMemory(texture);
    GetOrCreateGLTexture(texture);
    BindTextureOnUnit0(texture, kTexDimCube);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureUploadScratch scratch;
    uint64_t walked = 0;
    // The six face targets have consecutive values from POSITIVE_X on, in the order +X, -X, +Y,
    // -Y, +Z, -Z, so the data must hold the faces in that order.
    for (int face = 0; face < 6; ++face)
    {
        // Faces start faceDataSize bytes apart, whatever their levels add up to; the size_t casts
        // keep the product out of int arithmetic.
        const uint8_t* level = data + (size_t)face * (size_t)faceDataSize;
        for (int i = 0, side = size; i < mipCount; ++i, side = NextMipSide(side))
        {
            const uint8_t* pixels = PrepareLevel(level, format, upload, side, side, false, scratch);
            if (pixels == nullptr ||
                !UploadLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + (GLenum)face, i, pixels, side, side, format, upload,
                             colorSpace))
                return;
            uint64_t levelBytes = TextureLevelBytes(side, side, format);
            walked += levelBytes;
            level += levelBytes;
        }
    }
    RegisterGpuMemory(texture, walked, nullptr, __FILE__, __LINE__);
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, TextureFormat, int, uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

RenderTextureFormat GfxDeviceGLES20::GetBackBufferFormat()
{
    if (m_Targets.backBufferFormat >= 0)
        return m_Targets.backBufferFormat;
    // GL answers for the framebuffer bound at this moment, so the first call has to come while the
    // back buffer is bound; the result is then kept.
    GLint red = 0, green = 0, blue = 0, alpha = 0;
    gGL.glGetIntegerv(GL_RED_BITS, &red);
    gGL.glGetIntegerv(GL_GREEN_BITS, &green);
    gGL.glGetIntegerv(GL_BLUE_BITS, &blue);
    gGL.glGetIntegerv(GL_ALPHA_BITS, &alpha);
    m_Targets.backBufferFormat = RenderTextureFormatFromBitsGLES20(red, green, blue, alpha);
    return m_Targets.backBufferFormat;
}

RenderTextureFormat GfxDeviceGLES20::GetDefaultRenderTextureFormat()
{
    RenderTextureFormat format = GetSurfaceFormat(GetActiveRenderColorSurface(0));
    // The range test precedes the array index, since a surface may carry a format outside the caps
    // array; such a format, or one the GPU lacks, gives 0.
    return format >= 0 && format < kRenderTextureFormatCount && gGraphicsCaps.supportsRenderTextureFormat[format]
               ? format
               : 0;
}

RenderTextureFormat GfxDeviceGLES20::GetDefaultHDRRenderTextureFormat()
{
    return gGraphicsCaps.supportsRenderTextureFormat[2] ? 2 : GetDefaultRenderTextureFormat();
}
