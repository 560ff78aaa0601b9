/*
 * Turns engine texture data into Metal textures and binds them, with samplers, to the render
 * encoder. An upload looks up the Metal format, obtains a fitting texture from PrepareTexture and
 * sends each level through WriteTextureRegionMetal, which converts, reorders or pads the bytes
 * first. The identifier map leads from a texture identifier to a pool record holding the texture
 * and its sampler settings, and nearly everything here goes through that record. SetTexture reads
 * it to bind the texture and a cached sampler. A record has to exist before its sampler settings
 * can be stored.
 */
#include "Runtime/GfxDevice/Metal/TexturesMetal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalContext.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Image/ImageOperations.h"

namespace
{
// The range test relies on the PVRTC formats having consecutive enum values from RGB2 to RGBA4.
bool IsPVRTC(TextureFormat format)
{
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}

// With a multiple of 4, a value of 5 gives (5 + 3) / 4 * 4 = 8, while 8 stays 8.
int RoundUpToBlock(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// A level's sides as Metal lays the format out: whole blocks (8 x 4 pixels for 2-bit
// PVRTC, 4 x 4 for 4-bit PVRTC and the 4 x 4 block formats).
void MetalBlockSides(TextureFormat format, int width, int height, int& outWidth, int& outHeight)
{
    // The format's block size serves for both sides except for PVRTC, whose 2-bit blocks are not
    // square: a 6 x 2 level in 2-bit PVRTC becomes 8 x 4.
    int blockWidth = GetTextureFormatBlockSize(format);
    int blockHeight = blockWidth;
    if (IsPVRTC(format))
    {
        blockWidth = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2 ? 8 : 4;
        blockHeight = 4;
    }
    outWidth = RoundUpToBlock(width, blockWidth);
    outHeight = RoundUpToBlock(height, blockHeight);
}

// Filters, wraps and the levels Metal takes of a side.
mtl::SamplerMinMagFilter MinMagFilter(int filter)
{
    return filter == 0 ? mtl::kSamplerMinMagFilterNearest : mtl::kSamplerMinMagFilterLinear;
}

// Filter 1 is linear within a level but takes the nearest level; filter 2 also blends between
// levels.
mtl::SamplerMipFilter MipFilter(int filter)
{
    return filter == 2 ? mtl::kSamplerMipFilterLinear : mtl::kSamplerMipFilterNearest;
}

// Wrap 0 repeats, and any other value clamps to the edge.
mtl::SamplerAddressMode AddressMode(int wrap)
{
    return wrap == 0 ? mtl::kSamplerAddressModeRepeat : mtl::kSamplerAddressModeClampToEdge;
}

std::string TextureText(TextureID texture)
{
    return std::to_string(texture);
}

// One 4 x 4 texture shared by all callers, made on the first call that finds a device. Until that
// succeeds the result is null and the next call tries again. The reference lives on the heap and
// is not deleted, so no static destructor releases a Metal object at process exit.
mtl::Texture* Placeholder()
{
    static mtl::Ref<mtl::Texture>* placeholder = new mtl::Ref<mtl::Texture>();
    MetalBackEnd& backEnd = GetMetalBackEnd();
    if (!*placeholder && backEnd.device)
    {
        mtl::Ref<mtl::TextureDescriptor> descriptor = NewMetalTextureDescriptor();
        if (descriptor)
        {
            descriptor->textureType = mtl::kTextureType2D;
            descriptor->pixelFormat = mtl::kPixelFormatBGRA8Unorm;
            descriptor->width = 4;
            descriptor->height = 4;
            descriptor->mipmapLevelCount = 1;
            *placeholder = backEnd.device->NewTexture(descriptor.Get());
        }
    }
    return placeholder->Get();
}
} // namespace

namespace
{
// One engine format, the layout its bytes have when they go to Metal, and the pixel formats that
// read this layout. RGB24, for example, goes up as RGBA32 because its row names an RGBA8 pixel
// format.
struct FormatRow
{
    TextureFormat format;
    // Where this differs from the format, WriteTextureRegionMetal converts the pixels. Where it is
    // equal they go up as they are, apart from ARGBFloat, whose channels are reordered.
    TextureFormat uploadFormat;
    mtl::PixelFormat linear;
    // The variant an sRGB upload takes; the linear one where there is none.
    mtl::PixelFormat sRGB;
};

const FormatRow kFormatRows[] = {
    {kTexFormatAlpha8, kTexFormatAlpha8, mtl::kPixelFormatA8Unorm, mtl::kPixelFormatA8Unorm},
    {kTexFormatARGB4444, kTexFormatRGBA4444, mtl::kPixelFormatABGR4Unorm, mtl::kPixelFormatABGR4Unorm},
    {kTexFormatRGBA4444, kTexFormatRGBA4444, mtl::kPixelFormatABGR4Unorm, mtl::kPixelFormatABGR4Unorm},
    {kTexFormatRGB24, kTexFormatRGBA32, mtl::kPixelFormatRGBA8Unorm, mtl::kPixelFormatRGBA8Unorm_sRGB},
    {kTexFormatARGB32, kTexFormatRGBA32, mtl::kPixelFormatRGBA8Unorm, mtl::kPixelFormatRGBA8Unorm_sRGB},
    {kTexFormatBGR24, kTexFormatRGBA32, mtl::kPixelFormatRGBA8Unorm, mtl::kPixelFormatRGBA8Unorm_sRGB},
    {kTexFormatRGBA32, kTexFormatRGBA32, mtl::kPixelFormatRGBA8Unorm, mtl::kPixelFormatRGBA8Unorm_sRGB},
    {kTexFormatARGBFloat, kTexFormatARGBFloat, mtl::kPixelFormatRGBA32Float, mtl::kPixelFormatRGBA32Float},
    {kTexFormatRGB565, kTexFormatRGB565, mtl::kPixelFormatB5G6R5Unorm, mtl::kPixelFormatB5G6R5Unorm},
    {kTexFormatAlpha16, kTexFormatAlpha16, mtl::kPixelFormatR16Unorm, mtl::kPixelFormatR16Unorm},
    {kTexFormatBGRA32, kTexFormatBGRA32, mtl::kPixelFormatBGRA8Unorm, mtl::kPixelFormatBGRA8Unorm_sRGB},
    {kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGB2, mtl::kPixelFormatPVRTC_RGB_2BPP, mtl::kPixelFormatPVRTC_RGB_2BPP_sRGB},
    {kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGBA2, mtl::kPixelFormatPVRTC_RGBA_2BPP,
     mtl::kPixelFormatPVRTC_RGBA_2BPP_sRGB},
    {kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGB4, mtl::kPixelFormatPVRTC_RGB_4BPP, mtl::kPixelFormatPVRTC_RGB_4BPP_sRGB},
    {kTexFormatPVRTC_RGBA4, kTexFormatPVRTC_RGBA4, mtl::kPixelFormatPVRTC_RGBA_4BPP,
     mtl::kPixelFormatPVRTC_RGBA_4BPP_sRGB},
    {kTexFormatEAC_R, kTexFormatEAC_R, mtl::kPixelFormatEAC_R11Unorm, mtl::kPixelFormatEAC_R11Unorm},
    {kTexFormatEAC_R_SIGNED, kTexFormatEAC_R_SIGNED, mtl::kPixelFormatEAC_R11Snorm, mtl::kPixelFormatEAC_R11Snorm},
    {kTexFormatEAC_RG, kTexFormatEAC_RG, mtl::kPixelFormatEAC_RG11Unorm, mtl::kPixelFormatEAC_RG11Unorm},
    {kTexFormatEAC_RG_SIGNED, kTexFormatEAC_RG_SIGNED, mtl::kPixelFormatEAC_RG11Snorm, mtl::kPixelFormatEAC_RG11Snorm},
    {kTexFormatETC2_RGB, kTexFormatETC2_RGB, mtl::kPixelFormatETC2_RGB8, mtl::kPixelFormatETC2_RGB8_sRGB},
    {kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA1, mtl::kPixelFormatETC2_RGB8A1, mtl::kPixelFormatETC2_RGB8A1_sRGB},
    {kTexFormatETC2_RGBA8, kTexFormatETC2_RGBA8, mtl::kPixelFormatEAC_RGBA8, mtl::kPixelFormatEAC_RGBA8_sRGB},
};
} // namespace

// BGR24 with sRGB gives RGBA32 and RGBA8Unorm_sRGB. A format without a row comes back unchanged
// with an invalid pixel format, which CheckUploadFormat turns into an error.
MetalTextureFormat GetMetalTextureFormat(TextureFormat format, bool sRGB)
{
    for (const FormatRow& row : kFormatRows)
        if (row.format == format)
            return {row.uploadFormat, sRGB ? row.sRGB : row.linear};
    return {format, mtl::kPixelFormatInvalid};
}

// The identifier map stores the record's address as an integer, and callers treat a null result as
// an identifier that has no record.
MetalTextureRecord* FindMetalTextureRecord(TextureID texture)
{
    return reinterpret_cast<MetalTextureRecord*>(QueryTextureIdMapEntry(texture));
}

// Points an identifier at a Metal texture. An identifier that already has a record keeps it, with
// its sampler settings and flags, and only the texture is exchanged; the outside flag therefore
// counts only when the record is new.
void RegisterNativeTextureMetal(TextureID texture, mtl::Texture* native, bool outside)
{
    if (MetalTextureRecord* record = FindMetalTextureRecord(texture))
    {
        record->texture = mtl::Ref<mtl::Texture>(native);
        return;
    }
    MetalTextureRecordPool* pool = GetMetalTextureRecordPool();
    if (pool == nullptr)
    {
        ErrorString("Metal: texture records are used outside the engine's start-up and shutdown");
        return;
    }
    MetalTextureRecord* record = pool->Allocate();
    record->texture = mtl::Ref<mtl::Texture>(native);
    record->flags = outside ? kMetalTextureOutside : 0;
    // Entered in the map last, so that a lookup finds a record whose texture and flags are already
    // set.
    RegisterTextureIdMapEntry(texture, (intptr_t)record);
}

// Does nothing for an identifier without a record, so registration or upload has to come first.
// The values become part of the record's SamplerKey and so choose the sampler.
void SetTextureSamplerSettingsMetal(TextureID texture, int filter, int wrap, int anisotropy, bool mipmapped)
{
    MetalTextureRecord* record = FindMetalTextureRecord(texture);
    if (record == nullptr)
        return;
    record->filter = (uint8_t)filter;
    record->wrap = (uint8_t)wrap;
    // Clamped and not just cast: 300 is kept as 255, where a plain cast to a byte would give 44.
    record->anisotropy = (uint8_t)std::clamp(anisotropy, 0, 255);
    // Sets or clears the mipmap bit alone, leaving the mark for textures from outside as it is.
    record->flags = (uint8_t)(mipmapped ? record->flags | kMetalTextureMipmapped : record->flags & ~kMetalTextureMipmapped);
}

// Size of a level in the caller's format, before any conversion. Upload loops step through their
// data by this amount, since RGB24 input takes fewer bytes than the RGBA32 that goes up for it.
uint32_t MetalSourceImageSize(int width, int height, TextureFormat format)
{
    return ComputeCompressedImageSize(width, height, format);
}

// Brings one rectangle of one level into the layout Metal expects and writes it. Up to two steps
// change the bytes, first a conversion or channel reordering, then padding to whole blocks. The
// slice selects a cube face and the depth slice a layer of a volume. Null data or an empty
// rectangle writes nothing.
void WriteTextureRegionMetal(const uint8_t* data, TextureFormat format, int x, int y, int width, int height,
                             mtl::Texture& texture, TextureFormat uploadFormat, int mipLevel, int slice, int depthSlice)
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    // Declared out here because data may point into it until ReplaceRegion has read the bytes.
    std::vector<uint8_t> converted;
    if (uploadFormat != format)
    {
        // The pixel-format blitter writes the data in the upload format's layout.
        converted.assign(ComputeCompressedImageSize(width, height, uploadFormat), 0);
        // The cast is there because the description takes a writable pointer; this image is the
        // blit's source.
        ImageDescription source(width, height, ComputeRowBytes(width, format), format, const_cast<uint8_t*>(data));
        ImageDescription destination(width, height, ComputeRowBytes(width, uploadFormat), uploadFormat,
                                     converted.data());
        BlitImage(destination, source, kImageBlitCopy);
        data = converted.data();
    }
    else if (format == kTexFormatARGBFloat)
    {
        // Alpha comes first in the data and last in the texture: each pixel turns around.
        uint32_t size = ComputeCompressedImageSize(width, height, format);
        converted.resize(size);
        // A pixel is four 4-byte floats, so A R G B becomes R G B A by moving 12 bytes to the
        // front and 4 to the end. The bound leaves out a last piece shorter than 16 bytes.
        for (uint32_t offset = 0; offset + 16 <= size; offset += 16)
        {
            std::memcpy(converted.data() + offset, data + offset + 4, 12);
            std::memcpy(converted.data() + offset + 12, data + offset, 4);
        }
        data = converted.data();
    }

    int blockWidth = width;
    int blockHeight = height;
    // Uses the upload format, since from here on the bytes are in that layout and no longer in the
    // caller's.
    MetalBlockSides(uploadFormat, width, height, blockWidth, blockHeight);
    uint32_t sourceBytes = ComputeCompressedImageSize(width, height, uploadFormat);
    uint32_t metalBytes = ComputeCompressedImageSize(blockWidth, blockHeight, uploadFormat);
    if (sourceBytes < metalBytes)
    {
        // A level whose sides end inside a block counts fewer bytes than Metal reads: the
        // whole blocks the data holds, zeros after them.
        std::vector<uint8_t> padded(metalBytes, 0);
        // The data may already lie in the converted buffer, so they are copied to a separate one
        // before the two are swapped. After the swap the pointer has to be set again, as the old
        // buffer goes away with this block.
        std::memcpy(padded.data(), data, sourceBytes);
        converted.swap(padded);
        data = converted.data();
    }
    bool pvrtc = IsPVRTC(uploadFormat);
    int rowSide = GetTextureFormatBlockSize(uploadFormat);
    // Metal counts a row of blocks, not of pixels, for compressed data. ETC2_RGBA8 at width 10 has
    // a block width of 12, that is three blocks of 16 bytes, so 48 bytes per row. For PVRTC Metal
    // requires 0 for both the row and the image size.
    uint64_t bytesPerRow = pvrtc ? 0 : ComputeCompressedImageSize(blockWidth, rowSide, uploadFormat);
    uint64_t bytesPerImage = pvrtc ? 0 : metalBytes;
    // The region keeps the unrounded sides, because it must not reach past the level's edge even
    // when its last blocks do.
    texture.ReplaceRegion(mtl::MakeRegion((uint64_t)x, (uint64_t)y, (uint64_t)depthSlice, (uint64_t)width,
                                          (uint64_t)height, 1),
                          (uint64_t)mipLevel, (uint64_t)slice, data, bytesPerRow, bytesPerImage);
}

void UploadTextureImageMetal(const uint8_t* data, TextureFormat format, int width, int height, mtl::Texture& texture,
                             TextureFormat uploadFormat, int mipLevel, int slice, int depthSlice)
{
    WriteTextureRegionMetal(data, format, 0, 0, width, height, texture, uploadFormat, mipLevel, slice, depthSlice);
}

// Gives an identifier the shared placeholder, with linear filtering, clamping and no mipmaps. The
// texture is registered first because the settings need a record to go into.
void BindPlaceholderTextureMetal(TextureID texture)
{
    RegisterNativeTextureMetal(texture, Placeholder(), false);
    SetTextureSamplerSettingsMetal(texture, 1, 1, 1, false);
}

// Records an estimate of the texture's memory under its address. With two or more levels the base
// size is multiplied by 1.33, close to the sum 1 + 1/4 + 1/16 and so on. Six cube faces of 1000
// bytes with mipmaps count as 1000 * 6 * 1.33 = 7980.
void GfxDeviceMetal::RegisterTextureMemory(mtl::Texture* texture, int width, int height, TextureFormat format,
                                           int levels, int images)
{
    if (texture == nullptr)
        return;
    double size = (double)ComputeDeviceImageSize(width, height, format) * images * (levels >= 2 ? 1.33 : 1.0);
    RegisterGpuMemory((uint64_t)(uintptr_t)texture, (uint64_t)size, texture, "", __LINE__);
}

// Upload functions call this before they touch the texture, so a refused format leaves whatever
// the identifier held before.
bool GfxDeviceMetal::CheckUploadFormat(TextureID texture, TextureFormat format, const MetalTextureFormat& metal)
{
    if (metal.pixelFormat != mtl::kPixelFormatInvalid)
        return true;
    // DXT, ETC1, ATC and ASTC data have no Metal pixel format here, and the device does not
    // decode them: the capabilities mark them unsupported, and nothing is made of them.
    ErrorString(("Metal: texture " + TextureText(texture) + " has format " + std::to_string(format) +
                 ", which Metal cannot sample; it is not uploaded")
                    .c_str());
    return false;
}

// Returns the texture to upload into, either the identifier's present one or a new one, or null on
// failure. The images count serves the memory record alone: 6 for a cube, the depth for a volume.
// The pointer is borrowed from the identifier's record and is not the caller's to release.
mtl::Texture* GfxDeviceMetal::PrepareTexture(TextureID texture, mtl::TextureType type, mtl::PixelFormat format,
                                             int width, int height, int depth, int levels, int images,
                                             TextureFormat sourceFormat)
{
    MetalTextureRecord* record = FindMetalTextureRecord(texture);
    mtl::Texture* existing = record != nullptr ? record->texture.Get() : nullptr;
    // A texture of the same shape takes the new data; any other shape needs a texture of
    // its own, or the data would land in one made for the old size.
    if (existing != nullptr && existing->GetTextureType() == type && existing->GetPixelFormat() == format &&
        existing->GetWidth() == (uint64_t)width && existing->GetHeight() == (uint64_t)height &&
        existing->GetDepth() == (uint64_t)depth && existing->GetMipmapLevelCount() == (uint64_t)levels)
        return existing;

    mtl::Ref<mtl::TextureDescriptor> descriptor = NewMetalTextureDescriptor();
    if (!descriptor)
        return nullptr;
    descriptor->textureType = type;
    descriptor->width = (uint64_t)width;
    descriptor->height = (uint64_t)height;
    descriptor->depth = (uint64_t)depth;
    descriptor->pixelFormat = format;
    descriptor->arrayLength = 1;
    descriptor->mipmapLevelCount = (uint64_t)levels;
    mtl::Ref<mtl::Texture> made = m_Device->NewTexture(descriptor.Get());
    // Returning here leaves the old texture registered and its memory record in place.
    if (!made)
    {
        ErrorString(("Metal: no texture of " + std::to_string(width) + " x " + std::to_string(height) + " x " +
                     std::to_string(depth) + " could be made for texture " + TextureText(texture))
                        .c_str());
        return nullptr;
    }
    // The old memory record is keyed by the old texture's address, so it goes before registration
    // replaces that texture in the record.
    if (existing != nullptr)
        UnregisterGpuMemory((uint64_t)(uintptr_t)existing);
    RegisterNativeTextureMetal(texture, made.Get(), false);
    RegisterTextureMemory(made.Get(), width, height, sourceFormat, levels, images);
    return made.Get();
}

// Uploads a level chain that lies in memory from largest to smallest without gaps. No byte count
// is passed, so the data must hold all the levels that remain after clamping.
void GfxDeviceMetal::UploadTexture2DMetal(TextureID texture, const uint8_t* data, int width, int height,
                                          TextureFormat format, int levels, bool sRGB)
{
    if (width <= 0 || height <= 0 || data == nullptr)
        return;
    MetalTextureFormat metal = GetMetalTextureFormat(format, sRGB);
    if (!CheckUploadFormat(texture, format, metal))
        return;
    // Limits the count to the full chain for this size, because Metal rejects a descriptor with
    // more levels than the sides allow.
    levels = std::clamp(levels, 1, CalculateMipMapCount(width, height, 1));
    mtl::Texture* target =
        PrepareTexture(texture, mtl::kTextureType2D, metal.pixelFormat, width, height, 1, levels, 1, format);
    if (target == nullptr)
        return;
    for (int level = 0; level < levels; ++level)
    {
        UploadTextureImageMetal(data, format, width, height, *target, metal.uploadFormat, level, 0, 0);
        // Steps by the caller's format, not the upload format. The sides then halve but stop at 1,
        // so 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
        data += MetalSourceImageSize(width, height, format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
}

// Chooses which levels of the chain go up, then leaves the rest to UploadTexture2DMetal. Levels
// are dropped from the large end, first on request and then to meet the device's size limit.
void GfxDeviceMetal::UploadTexture2D(TextureID texture, TextureDimension, const uint8_t* data, int, int width,
                                     int height, TextureFormat format, int mipCount, uint32_t, int skipMipLevels, int,
                                     int colorSpace)
{
    if (width <= 0 || height <= 0)
        return;
    // No side has more than 31 halvings to give.
    mipCount = std::clamp(mipCount, 1, 32);
    // Left out on request, but never so far that a side falls below 8.
    int skip = std::clamp(skipMipLevels, 0, mipCount - 1);
    // A 64 x 16 texture asked to skip 3 levels skips 1: the shorter side would be 2 after three
    // halvings and 4 after two, but is 8 after one.
    while (skip > 0 && ((width >> skip) < 8 || (height >> skip) < 8))
        --skip;
    // Then as many as the largest texture needs.
    int maxSize = gGraphicsCaps.maxTextureSize;
    // Moves past the skipped levels and past those that are too large, but not past the last one.
    // With a limit of 4096, an 8192 x 8192 texture drops level 0 and stops at level 1 with skip
    // raised to 1.
    for (int level = 0;; ++level)
    {
        bool tooLarge = width > maxSize || height > maxSize;
        if (level >= skip && (!tooLarge || level >= mipCount - 1))
            break;
        // Null data are not advanced; they stay null, and UploadTexture2DMetal then returns
        // without uploading.
        if (data != nullptr)
            data += MetalSourceImageSize(width, height, format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        skip = std::max(skip, level + 1);
    }
    if (width > maxSize || height > maxSize)
    {
        // Still too large: a one-pixel texture stands in (alpha 255, red 128, green 128, blue 255).
        static const uint8_t kPlaceholderPixel[4] = {0xFF, 0x80, 0x80, 0xFF};
        UploadTexture2DMetal(texture, kPlaceholderPixel, 1, 1, kTexFormatARGB32, 1, colorSpace == 1);
        return;
    }
    // Skip is at most mipCount - 1 here, so at least one level remains to upload.
    UploadTexture2DMetal(texture, data, width, height, format, mipCount - skip, colorSpace == 1);
}

// Replaces a rectangle of an existing texture's level. An identifier without a texture, null data
// or an empty rectangle returns silently; a rectangle, byte count or format that does not fit is
// reported, and the texture stays unchanged.
void GfxDeviceMetal::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                            int y, int width, int height, TextureFormat format, int)
{
    MetalTextureRecord* record = FindMetalTextureRecord(texture);
    if (record == nullptr || !record->texture || data == nullptr || width <= 0 || height <= 0)
        return;
    mtl::Texture& target = *record->texture;
    // A negative level is read as 0 just for these queries, as the cast would make it huge; the
    // test below rejects it.
    uint64_t levelWidth = target.LevelWidth((uint64_t)std::max(mipLevel, 0));
    uint64_t levelHeight = target.LevelHeight((uint64_t)std::max(mipLevel, 0));
    // Block data go up in whole blocks; PVRTC blocks only as whole levels.
    int block = GetTextureFormatBlockSize(format);
    // With blocks of 4 and a level 10 wide, x = 8 with width 2 passes because it ends at the edge,
    // while x = 4 with width 2 ends inside a block and fails.
    bool wholeLevel = x == 0 && y == 0 && (uint64_t)width == levelWidth && (uint64_t)height == levelHeight;
    bool onBlocks = IsPVRTC(format) ? wholeLevel
                                    : x % block == 0 && y % block == 0 &&
                                          (width % block == 0 || (uint64_t)x + (uint64_t)width == levelWidth) &&
                                          (height % block == 0 || (uint64_t)y + (uint64_t)height == levelHeight);
    // The signs are tested before the sums, since a negative value would turn into a large
    // unsigned one. The sums use 64 bits so that x + width cannot overflow an int.
    if (mipLevel < 0 || x < 0 || y < 0 || (uint64_t)x + (uint64_t)width > levelWidth ||
        (uint64_t)y + (uint64_t)height > levelHeight || !onBlocks || dataSize < 0 ||
        (uint64_t)dataSize < MetalSourceImageSize(width, height, format))
    {
        ErrorString(("Metal: the sub-image (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                     std::to_string(width) + ", " + std::to_string(height) + ") of level " + std::to_string(mipLevel) +
                     " does not fit texture " + TextureText(texture) + " or its data")
                        .c_str());
        return;
    }
    MetalTextureFormat metal = GetMetalTextureFormat(format, false);
    if (!CheckUploadFormat(texture, format, metal))
        return;
    // The call carries no colour space, so the texture may have either the linear or the sRGB
    // variant; the bytes are laid out alike for both.
    if (target.GetPixelFormat() != metal.pixelFormat &&
        target.GetPixelFormat() != GetMetalTextureFormat(format, true).pixelFormat)
    {
        ErrorString(("Metal: a sub-image of format " + std::to_string(format) + " does not suit texture " +
                     TextureText(texture) + ", of another format")
                        .c_str());
        return;
    }
    // Converted as whole levels are: the data may be RGB24 for an RGBA8 texture.
    WriteTextureRegionMetal(data, format, x, y, width, height, target, metal.uploadFormat, mipLevel, 0, 0);
}

// Uploads six faces, each with its own level chain. Both sizes are checked before PrepareTexture
// runs, so short data leave the present texture in place.
void GfxDeviceMetal::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                                       int size, TextureFormat format, int mipCount, uint32_t, int colorSpace)
{
    if (size <= 0 || data == nullptr)
        return;
    MetalTextureFormat metal = GetMetalTextureFormat(format, colorSpace == 1);
    if (!CheckUploadFormat(texture, format, metal))
        return;
    int levels = std::clamp(mipCount, 1, CalculateMipMapCount(size, size, 1));
    // The product is formed in 64 bits: six faces of 500,000,000 bytes make 3,000,000,000, more
    // than an int holds.
    if (faceDataSize < 0 || (uint64_t)faceDataSize < ComputeMipChainSize(size, size, format, levels) ||
        (uint64_t)dataSize < 6 * (uint64_t)faceDataSize)
    {
        ErrorString(("Metal: cube map " + TextureText(texture) + " has fewer bytes than its six faces need").c_str());
        return;
    }
    mtl::Texture* target =
        PrepareTexture(texture, mtl::kTextureTypeCube, metal.pixelFormat, size, size, 1, levels, 6, format);
    if (target == nullptr)
        return;
    for (int face = 0; face < 6; ++face)
    {
        // Each face starts at a multiple of faceDataSize and not where the last one ended, so a
        // face may carry more bytes than the uploaded levels use.
        const uint8_t* faceData = data + (size_t)face * (size_t)faceDataSize;
        int side = size;
        for (int level = 0; level < levels; ++level)
        {
            UploadTextureImageMetal(faceData, format, side, side, *target, metal.uploadFormat, level, face, 0);
            faceData += MetalSourceImageSize(side, side, format);
            side = std::max(side / 2, 1);
        }
    }
}

// Uploads a volume, level by level and within a level layer by layer. Depth halves along with the
// other sides, so later levels have fewer layers.
void GfxDeviceMetal::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                     int depth, TextureFormat format, int mipCount, uint32_t)
{
    if (width <= 0 || height <= 0 || depth <= 0 || data == nullptr)
        return;
    MetalTextureFormat metal = GetMetalTextureFormat(format, false);
    if (!CheckUploadFormat(texture, format, metal))
        return;
    int levels = std::clamp(mipCount, 1, CalculateMipMapCount(width, height, depth));
    uint64_t needed = 0;
    // An 8 x 8 x 4 volume with two levels and 4-byte pixels needs 4 * 256 + 2 * 64 = 1152 bytes.
    for (int level = 0; level < levels; ++level)
        needed += (uint64_t)MetalSourceImageSize(std::max(width >> level, 1), std::max(height >> level, 1), format) *
                  (uint64_t)std::max(depth >> level, 1);
    if (dataSize < 0 || (uint64_t)dataSize < needed)
    {
        ErrorString(("Metal: volume texture " + TextureText(texture) + " has fewer bytes than its levels need").c_str());
        return;
    }
    mtl::Texture* target =
        PrepareTexture(texture, mtl::kTextureType3D, metal.pixelFormat, width, height, depth, levels, depth, format);
    if (target == nullptr)
        return;
    for (int level = 0; level < levels; ++level)
    {
        for (int z = 0; z < depth; ++z)
        {
            // The layer goes in as the depth slice, the region's z origin; the slice stays 0
            // because a volume is not an array.
            UploadTextureImageMetal(data, format, width, height, *target, metal.uploadFormat, level, 0, z);
            data += MetalSourceImageSize(width, height, format);
        }
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        depth = std::max(depth / 2, 1);
    }
}

void GfxDeviceMetal::DeleteTexture(TextureID texture)
{
    // The memory record, the texture and the record go, as for a native texture.
    UnregisterNativeTexture(texture);
}

// Takes an identifier out of use and returns whether it had a record. Calling it again returns
// false, because the map entry is gone.
bool GfxDeviceMetal::UnregisterNativeTexture(TextureID texture)
{
    MetalTextureRecord* record = FindMetalTextureRecord(texture);
    if (record == nullptr)
        return false;
    // An uploaded texture leaves the memory records with it, so that a later texture at the
    // same address is not taken for it.
    if (record->texture)
        UnregisterGpuMemory((uint64_t)(uintptr_t)record->texture.Get());
    // Released only after the line above has used the texture's address as the key of its memory
    // record.
    record->texture = nullptr;
    if (MetalTextureRecordPool* pool = GetMetalTextureRecordPool())
        pool->Free(record);
    // If the entry stayed, a lookup would return a freed record, which the pool may already have
    // given to another texture.
    RemoveTextureIdMapEntry(texture);
    return true;
}

void GfxDeviceMetal::SetTextureParams(TextureID texture, TextureDimension, int filter, TextureWrapMode wrap,
                                      int anisoLevel, bool hasMipMap, int)
{
    SetTextureSamplerSettingsMetal(texture, filter, wrap, anisoLevel, hasMipMap);
}

// Returns the sampler for a record's settings, making it on first use. Textures with equal keys
// share one, and the map m_Samplers holds the reference, so the caller gets a borrowed pointer.
mtl::SamplerState* GfxDeviceMetal::GetSamplerStateMetal(const MetalTextureRecord& record)
{
    uint64_t key = record.SamplerKey();
    std::map<uint64_t, mtl::Ref<mtl::SamplerState>>::iterator found = m_Samplers.find(key);
    if (found != m_Samplers.end())
        return found->second.Get();
    mtl::Ref<mtl::SamplerDescriptor> descriptor = NewMetalSamplerDescriptor();
    // Nothing is cached in this case, so a later call with the same key tries again.
    if (!descriptor)
        return nullptr;
    descriptor->minFilter = MinMagFilter(record.filter);
    descriptor->magFilter = MinMagFilter(record.filter);
    descriptor->mipFilter = MipFilter(record.filter);
    // Metal accepts 1 to 16 here, so 0 leaves the descriptor's default in place and 20 is cut to
    // 16. The key still holds 20, which gives that setting an entry of its own.
    if (record.anisotropy != 0)
        descriptor->maxAnisotropy = std::min<uint64_t>(record.anisotropy, 16);
    descriptor->sAddressMode = AddressMode(record.wrap);
    descriptor->tAddressMode = AddressMode(record.wrap);
    descriptor->rAddressMode = AddressMode(record.wrap);
    descriptor->SetLabel("Sampler_flt" + std::to_string(record.filter) + "_wrap" + std::to_string(record.wrap));
    mtl::Ref<mtl::SamplerState> sampler = m_Device->NewSamplerState(descriptor.Get());
    return m_Samplers.emplace(key, sampler).first->second.Get();
}

void GfxDeviceMetal::SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension,
                                float)
{
    if (stage < 0 || stage >= kShaderTypeCount || unit < 0 || unit >= kTextureUnits)
        return;
    // Skips a repeated binding. This holds only while the table matches the current encoder, as a
    // new Metal encoder starts with nothing bound.
    if (m_TextureBindings[stage][unit] == texture)
        return;
    MetalTextureRecord* record = FindMetalTextureRecord(texture);
    mtl::RenderCommandEncoder* encoder = GetMetalBackEnd().renderEncoder.Get();
    // Without a record or a pass nothing is bound, and the next call tries again.
    if (record == nullptr || encoder == nullptr)
        return;
    mtl::SamplerState* sampler = GetSamplerStateMetal(*record);
    if (stage == kShaderFragment)
    {
        // A negative sampler unit binds the texture alone and leaves the encoder's samplers as
        // they are.
        encoder->SetFragmentTexture(record->texture.Get(), (uint64_t)unit);
        if (samplerUnit >= 0)
            encoder->SetFragmentSamplerState(sampler, (uint64_t)samplerUnit);
    }
    else if (stage == kShaderVertex)
    {
        encoder->SetVertexTexture(record->texture.Get(), (uint64_t)unit);
        if (samplerUnit >= 0)
            encoder->SetVertexSamplerState(sampler, (uint64_t)samplerUnit);
    }
    // Stored after the early returns above, since an entry written without a binding would make
    // the next call skip the work.
    m_TextureBindings[stage][unit] = texture;
}

// Answers from the table that SetTexture fills, without asking Metal. A stage or unit out of range
// gives -1 cast to the identifier type.
TextureID GfxDeviceMetal::GetBoundTexture(ShaderType stage, int unit) const
{
    if (stage < 0 || stage >= kShaderTypeCount || unit < 0 || unit >= kTextureUnits)
        return (TextureID)-1;
    return m_TextureBindings[stage][unit];
}

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name)
{
    MetalTextureRecord* record = FindMetalTextureRecord(texture);
    if (record != nullptr && record->texture)
        record->texture->SetLabel(name != nullptr ? name : "");
}

// Puts a native texture into a new pool record and returns the record's address, or 0 without a
// pool. The record is not entered in the identifier map, so no identifier leads to it from here.
intptr_t GfxDeviceMetal::CreateNativeTextureWrapper(intptr_t nativeTexture)
{
    MetalTextureRecordPool* pool = GetMetalTextureRecordPool();
    if (pool == nullptr)
        return 0;
    MetalTextureRecord* record = pool->Allocate();
    record->texture = mtl::Ref<mtl::Texture>(reinterpret_cast<mtl::Texture*>(nativeTexture));
    return (intptr_t)record;
}

void GfxDeviceMetal::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    SetNativeTexture(texture, nativeTexture);
}

// Marks a newly made record as coming from outside. The result is the address of the record, not
// of the Metal texture; GetNativeTexturePointer gives the latter.
intptr_t GfxDeviceMetal::SetNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    RegisterNativeTextureMetal(texture, reinterpret_cast<mtl::Texture*>(nativeTexture), true);
    return (intptr_t)FindMetalTextureRecord(texture);
}

// The pointer is borrowed from the record. It is null for an unknown identifier and for a record
// without a texture.
void* GfxDeviceMetal::GetNativeTexturePointer(TextureID texture)
{
    MetalTextureRecord* record = FindMetalTextureRecord(texture);
    return record != nullptr ? record->texture.Get() : nullptr;
}
