#pragma once
// Textures of the Metal device: the format table (the format the data are converted to, and
// the Metal pixel format), the texture records behind the texture identifiers, the writing of
// one image into a Metal texture, and the placeholder texture.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Metal/MetalTextureRecordPool.h"

struct MetalTextureFormat
{
    // What the data become before they are written (the source format when unchanged).
    TextureFormat uploadFormat;
    // Invalid for the formats without a Metal pixel format (DXT, ETC1, ATC, ASTC).
    mtl::PixelFormat pixelFormat;
};
MetalTextureFormat GetMetalTextureFormat(TextureFormat format, bool sRGB);

// The record of the identifier; null when it has none.
MetalTextureRecord* FindMetalTextureRecord(TextureID texture);
// Stores the texture in the identifier's record, or registers a new record with zero
// settings (flags 2 when it comes from outside the engine).
void RegisterNativeTextureMetal(TextureID texture, mtl::Texture* native, bool outside);
// Filter, wrap and anisotropy bytes and the mipmapped flag of the identifier's record.
void SetTextureSamplerSettingsMetal(TextureID texture, int filter, int wrap, int anisotropy, bool mipmapped);

// Writes one image of a level and slice (or depth slice of a volume). Data of another upload
// format are converted first, ARGBFloat pixels turned around into the texture's RGBA order;
// block data shorter than the Metal layout of the level (block sides that are not multiples
// of 4, PVRTC below its two blocks) go through a zero-filled copy of that layout, so nothing
// past the data is read.
void UploadTextureImageMetal(const uint8_t* data, TextureFormat format, int width, int height, mtl::Texture& texture,
                             TextureFormat uploadFormat, int mipLevel, int slice, int depthSlice);
// The same for a region at (x, y) of the level.
void WriteTextureRegionMetal(const uint8_t* data, TextureFormat format, int x, int y, int width, int height,
                             mtl::Texture& texture, TextureFormat uploadFormat, int mipLevel, int slice, int depthSlice);

// Bytes of one image in the source format, as the Metal device steps through data: the
// engine's size rule.
uint32_t MetalSourceImageSize(int width, int height, TextureFormat format);

// Registers the placeholder texture (4 x 4, BGRA8Unorm, never filled) under the identifier,
// sampled bilinear, clamped, anisotropy 1, without mipmaps.
void BindPlaceholderTextureMetal(TextureID texture);
