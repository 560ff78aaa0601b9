#pragma once
// Render surfaces of the Metal device: a record around the Metal texture drawn into and a
// second texture, the single-sample resolve texture of a multisampled colour surface or the
// stencil texture of a depth surface with stencil. Surfaces with flag bit 6 have no storage:
// a record only. The shell builds its back-buffer surfaces with the same functions.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "platform/metal/MetalResources.h"

struct MetalRenderSurface : RenderSurfaceBase
{
    // Records come from the graphics device's label.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    mtl::Ref<mtl::Texture> texture;
    mtl::Ref<mtl::Texture> secondTexture;
};

// The size record the shell hands InitRenderSurfaceMetal.
struct MetalSurfaceSize
{
    int width = 0;
    int height = 0;
    int samples = 1;
    bool backBuffer = false;
};

// The Metal colour format of a render-texture format (its sRGB variant where it has one);
// Invalid for the depth formats, 10 and numbers outside the table.
mtl::PixelFormat GetMetalColorFormat(RenderTextureFormat format, bool sRGB);
// Depth32Float for depth formats 1 and 2, Invalid for any other.
mtl::PixelFormat GetMetalDepthFormat(DepthBufferFormat format);

// Sets a record up (allocating one when none is given): without storage a record with one
// sample, the colour byte, the size and back-buffer byte of the size record and flags 64
// only; otherwise the colour byte, the size, the flags, the sample count clamped to 1..4, the
// back-buffer byte and the texture identifier.
MetalRenderSurface* InitRenderSurfaceMetal(MetalRenderSurface* surface, bool color, TextureDimension dimension,
                                           TextureID texture, const MetalSurfaceSize& size, uint32_t flags);
// The identifier the texture is registered under: the surface's own when a surface is given,
// else a new one when a texture is given, else 0.
TextureID RegisterSurfaceTextureMetal(MetalRenderSurface* surface, mtl::Texture* texture);
// Frees the record only.
void FreeRenderSurfaceMetal(MetalRenderSurface* surface);
bool HasNoStorage(const MetalRenderSurface& surface);
