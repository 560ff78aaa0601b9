/*
 * Creates and destroys the colour and depth surfaces that the Metal device renders into. A create
 * call translates the engine format, fills a surface record through InitRenderSurfaceMetal and,
 * unless the surface has no storage, lets MakeSurfaceTexture build the main texture and register
 * it under the surface's identifier. The descriptor comes back to the caller, which copies it for
 * the second texture, so main and second texture agree in size and mip count. DestroyRenderSurface
 * undoes this: identifier first, then the device's own references, then the record.
 */
#include "Runtime/GfxDevice/Metal/RenderSurfaceMetal.h"

#include <algorithm>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalContext.h"
#include "Runtime/Graphics/Image/TextureFormat.h"

namespace
{
// Both members are equal where the table has no sRGB variant, as for RGBA16Float, so a lookup
// needs no special case for such formats.
struct ColorFormatRow
{
    mtl::PixelFormat linear;
    mtl::PixelFormat sRGB;
};

// By render-texture format 0 to 20.
const ColorFormatRow kColorFormats[] = {
    {mtl::kPixelFormatBGRA8Unorm, mtl::kPixelFormatBGRA8Unorm_sRGB},
    {mtl::kPixelFormatInvalid, mtl::kPixelFormatInvalid},
    {mtl::kPixelFormatRGBA16Float, mtl::kPixelFormatRGBA16Float},
    {mtl::kPixelFormatInvalid, mtl::kPixelFormatInvalid},
    {mtl::kPixelFormatB5G6R5Unorm, mtl::kPixelFormatB5G6R5Unorm},
    {mtl::kPixelFormatABGR4Unorm, mtl::kPixelFormatABGR4Unorm},
    {mtl::kPixelFormatA1BGR5Unorm, mtl::kPixelFormatA1BGR5Unorm},
    {mtl::kPixelFormatRGBA8Unorm, mtl::kPixelFormatRGBA8Unorm_sRGB},
    {mtl::kPixelFormatRGB10A2Unorm, mtl::kPixelFormatRGB10A2Unorm},
    {mtl::kPixelFormatRG11B10Float, mtl::kPixelFormatRG11B10Float},
    {mtl::kPixelFormatInvalid, mtl::kPixelFormatInvalid},
    {mtl::kPixelFormatRGBA32Float, mtl::kPixelFormatRGBA32Float},
    {mtl::kPixelFormatRG32Float, mtl::kPixelFormatRG32Float},
    {mtl::kPixelFormatRG16Float, mtl::kPixelFormatRG16Float},
    {mtl::kPixelFormatR32Float, mtl::kPixelFormatR32Float},
    {mtl::kPixelFormatR16Float, mtl::kPixelFormatR16Float},
    {mtl::kPixelFormatR8Unorm, mtl::kPixelFormatR8Unorm_sRGB},
    {mtl::kPixelFormatRGBA32Uint, mtl::kPixelFormatRGBA32Uint},
    {mtl::kPixelFormatRG32Uint, mtl::kPixelFormatRG32Uint},
    {mtl::kPixelFormatR32Uint, mtl::kPixelFormatR32Uint},
    {mtl::kPixelFormatBGRA8Unorm, mtl::kPixelFormatBGRA8Unorm_sRGB},
};

const int kDepthFormatWithStencil = 2;
} // namespace

// Label and allocator have to match those in operator delete below, because the block goes back
// through FreeWithLabel.
void* MetalRenderSurface::operator new(size_t size)
{
    return NewWithLabel(size, kMemGfxDevice, 16, "", __LINE__);
}

void MetalRenderSurface::operator delete(void* block)
{
    FreeWithLabel(block, kMemGfxDevice);
}

// Format 0 gives BGRA8Unorm, or BGRA8Unorm_sRGB when sRGB is asked for; format 2 gives RGBA16Float
// either way. The bounds test covers -1 and 21 alike, as the table ends at 20.
mtl::PixelFormat GetMetalColorFormat(RenderTextureFormat format, bool sRGB)
{
    if (format < 0 || format >= (int)std::size(kColorFormats))
        return mtl::kPixelFormatInvalid;
    return sRGB ? kColorFormats[format].sRGB : kColorFormats[format].linear;
}

mtl::PixelFormat GetMetalDepthFormat(DepthBufferFormat format)
{
    return format == 1 || format == kDepthFormatWithStencil ? mtl::kPixelFormatDepth32Float : mtl::kPixelFormatInvalid;
}

MetalRenderSurface* InitRenderSurfaceMetal(MetalRenderSurface* surface, bool color, TextureDimension dimension,
                                           TextureID texture, const MetalSurfaceSize& size, uint32_t flags)
{
    if (surface == nullptr)
        surface = new MetalRenderSurface();
    // A record passed in may have been used before, so its identifier and hints are reset. For a
    // surface without storage the identifier stays 0, and DestroyRenderSurface then has nothing to
    // unregister.
    surface->textureID = 0;
    surface->loadHint = 0;
    surface->storeHint = 0;
    surface->colorSurface = color ? 1 : 0;
    surface->width = size.width;
    surface->height = size.height;
    surface->backBuffer = size.backBuffer ? 1 : 0;
    surface->dimension = dimension;
    // The other creation flags are dropped here, and textures left from an earlier use of the
    // record are released.
    if (flags & kSurfaceCreateNoStorage)
    {
        surface->samples = 1;
        surface->flags = kSurfaceCreateNoStorage;
        surface->texture = nullptr;
        surface->secondTexture = nullptr;
        return surface;
    }
    surface->flags = flags;
    // A request for 0 samples becomes 1 and one for 8 becomes 4.
    surface->samples = std::clamp(size.samples, 1, 4);
    surface->textureID = texture;
    return surface;
}

// A surface whose identifier is 0 registers nothing and returns 0, even when a texture is given; a
// new identifier is made only when there is no surface.
TextureID RegisterSurfaceTextureMetal(MetalRenderSurface* surface, mtl::Texture* texture)
{
    TextureID id = 0;
    if (surface != nullptr)
        id = surface->textureID;
    else if (texture != nullptr)
        id = GetGfxDevice().CreateTextureID();
    if (id != 0)
        RegisterNativeTextureMetal(id, texture, false);
    return id;
}

void FreeRenderSurfaceMetal(MetalRenderSurface* surface)
{
    delete surface;
}

bool HasNoStorage(const MetalRenderSurface& surface)
{
    return (surface.flags & kSurfaceCreateNoStorage) != 0;
}

// Builds the main texture and leaves its descriptor with the caller. The surface's sample count
// may be lowered to 1 here, so callers read it after this call, not before.
MetalRenderSurface* GfxDeviceMetal::MakeSurfaceTexture(MetalRenderSurface* surface, mtl::PixelFormat format,
                                                       int width, int height, TextureDimension dimension, uint32_t flags,
                                                       mtl::Ref<mtl::TextureDescriptor>& descriptor)
{
    bool cube = dimension == kTexDimCube;
    // Metal takes no multisampled cube: such a request is made with one sample.
    if (cube)
        surface->samples = 1;
    int sampleCount = std::min(surface->samples, 4);
    descriptor = NewMetalTextureDescriptor();
    descriptor->textureType = cube ? mtl::kTextureTypeCube
                                   : sampleCount == 1 ? mtl::kTextureType2D : mtl::kTextureType2DMultisample;
    // Negative sides become 0 before the cast; -1 would otherwise turn into a huge unsigned width.
    descriptor->width = (uint64_t)std::max(width, 0);
    descriptor->height = (uint64_t)std::max(height, 0);
    descriptor->depth = 1;
    descriptor->pixelFormat = format;
    descriptor->arrayLength = 1;
    descriptor->mipmapLevelCount = (flags & kSurfaceCreateMipmap) ? (uint64_t)CalculateMipMapCount(width, height, 1) : 1;
    descriptor->sampleCount = (uint64_t)sampleCount;
    surface->texture = m_Device->NewTexture(descriptor.Get());
    // Registration follows creation, so the identifier's record refers to the new texture. If the
    // identifier already has a record, its sampler settings are kept.
    if (surface->textureID != 0)
        RegisterNativeTextureMetal(surface->textureID, surface->texture.Get(), false);
    // The second texture is cleared here, so a caller that needs one has to set it after this
    // call.
    surface->secondTexture = nullptr;
    return surface;
}

RenderSurfaceBase* GfxDeviceMetal::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                            TextureDimension dimension, RenderTextureFormat format,
                                                            uint32_t createFlags, int)
{
    mtl::PixelFormat pixelFormat = GetMetalColorFormat(format, (createFlags & kSurfaceCreateSRGB) != 0);
    MetalSurfaceSize size{width, height, samples, false};
    MetalRenderSurface* surface = InitRenderSurfaceMetal(nullptr, true, dimension, texture, size, createFlags);
    if (HasNoStorage(*surface))
        return surface;
    mtl::Ref<mtl::TextureDescriptor> descriptor;
    MakeSurfaceTexture(surface, pixelFormat, width, height, dimension, createFlags, descriptor);
    // Tested on the surface and not on the parameter: a cube asked for with 4 samples has been set
    // to 1 by now and gets no 2D resolve texture.
    if (surface->samples > 1)
    {
        mtl::Ref<mtl::TextureDescriptor> resolve = descriptor->Copy();
        resolve->sampleCount = 1;
        resolve->textureType = mtl::kTextureType2D;
        surface->secondTexture = m_Device->NewTexture(resolve.Get());
    }
    return surface;
}

RenderSurfaceBase* GfxDeviceMetal::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                            TextureDimension dimension, DepthBufferFormat format,
                                                            uint32_t createFlags)
{
    mtl::PixelFormat pixelFormat = GetMetalDepthFormat(format);
    MetalSurfaceSize size{width, height, samples, false};
    MetalRenderSurface* surface = InitRenderSurfaceMetal(nullptr, false, dimension, texture, size, createFlags);
    if (HasNoStorage(*surface))
        return surface;
    // A format with no Metal equivalent yields a record with size and flags but no texture, and
    // nothing is registered for its identifier.
    if (pixelFormat == mtl::kPixelFormatInvalid)
        return surface;
    mtl::Ref<mtl::TextureDescriptor> descriptor;
    MakeSurfaceTexture(surface, pixelFormat, width, height, dimension, createFlags, descriptor);
    if (format == kDepthFormatWithStencil)
    {
        // The copy keeps the sample count and the size, since Metal wants the depth and stencil
        // attachments of one pass to have equal sample counts.
        mtl::Ref<mtl::TextureDescriptor> stencil = descriptor->Copy();
        stencil->pixelFormat = mtl::kPixelFormatStencil8;
        surface->secondTexture = m_Device->NewTexture(stencil.Get());
    }
    return surface;
}

void GfxDeviceMetal::DestroyRenderSurface(RenderSurfaceBase*& handle)
{
    MetalRenderSurface* surface = static_cast<MetalRenderSurface*>(handle);
    // Back-buffer surfaces are left as they are, and their handle stays valid.
    if (surface == nullptr || surface->backBuffer)
        return;
    if (surface->textureID != 0)
    {
        DeleteTexture(surface->textureID);
        UnregisterNativeTexture(surface->textureID);
    }
    // The device is told while the record still exists, before its address can be given to another
    // surface.
    ForgetSurface(surface);
    surface->texture = nullptr;
    surface->secondTexture = nullptr;
    FreeRenderSurfaceMetal(surface);
    // The caller's own pointer is cleared, so a second call with it returns at the null test.
    handle = nullptr;
}
