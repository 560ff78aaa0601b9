/*
 * Builds the Metal textures and engine render surfaces behind one display surface record and
 * carries each frame to the layer's drawable. The builders derive native textures from the
 * record's sizes, sample count and cache flag, and BindEngineSurfacesMTL must run after them
 * because it wraps whichever textures exist. The presence of targetColorRT decides the path: with
 * it, a frame is rendered off screen and stretched onto the drawable before the present; without
 * it, rendering ends directly in the drawable's texture. The present is queued on the frame's
 * command buffer, so it has to come before EndFrameMTL commits that buffer.
 * DrawPictureOverDrawableMTL stands apart from this path, with a drawable and command buffer of
 * its own.
 */
#include "Classes/Ormel/MetalHelper.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Classes/Ormel/CVTextureCache.h"
#include "Classes/Ormel/UpscaleBlit.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Metal/MetalFrames.h"
#include "Runtime/GfxDevice/Metal/RenderSurfaceMetal.h"
#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"
#include "Runtime/Player/Screenshot.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/Exception.h"
#include "platform/apple/MetalDisplay.h"

namespace
{
// Stays false until EnableMetalMultisampling sets it. The builders below do not consult it; they
// go by the record's sampleCount alone.
bool s_MetalMsaaAvailable = false;
// Incremented with a barrier at each frame start; the completion handler reads the value of
// the frame it was added for.
std::atomic<uint32_t> s_MetalFrameCounter{0};

// The descriptor class is found once in the framework's bundle.
const mtl::Class* MetalHelperTextureDescriptorClass()
{
    // A failed lookup is not remembered: while the pointer is null, the next call searches the
    // bundle again.
    static const mtl::Class* cls = nullptr;
    if (cls == nullptr)
        if (mtl::Bundle* bundle = apple::GetMetalBundle())
            cls = bundle->ClassNamed("MTLTextureDescriptor");
    return cls;
}

// Returns null when the descriptor class, the device or the texture itself cannot be had, so
// callers have to test the result.
mtl::Ref<mtl::Texture> MetalHelperNewSizedTexture(const OrmelDisplaySurfaceMTL* surface, mtl::PixelFormat format,
                                                  int width, int height, int samples, const char* label)
{
    mtl::Ref<mtl::TextureDescriptor> descriptor =
        mtl::NewInstance<mtl::TextureDescriptor>(MetalHelperTextureDescriptorClass());
    if (!descriptor || !surface->metalDevice)
        return nullptr;
    // Type and sample count follow the same test because Metal accepts a count above 1 only with
    // the multisample type. Samples of 0 or 1 give a plain 2D texture with count 1; 4 gives a
    // multisample texture with count 4.
    descriptor->textureType = samples > 1 ? mtl::kTextureType2DMultisample : mtl::kTextureType2D;
    descriptor->width = (uint64_t)width;
    descriptor->height = (uint64_t)height;
    descriptor->depth = 1;
    descriptor->pixelFormat = format;
    descriptor->arrayLength = 1;
    descriptor->mipmapLevelCount = 1;
    descriptor->sampleCount = samples > 1 ? (uint64_t)samples : 1;
    mtl::Ref<mtl::Texture> texture = surface->metalDevice->NewTexture(descriptor.Get());
    if (texture && label != nullptr)
        texture->SetLabel(label);
    return texture;
}

// Takes the rendering size, not the system size, so the colour, depth and stencil textures made
// through it match each other.
mtl::Ref<mtl::Texture> MetalHelperNewTexture(const OrmelDisplaySurfaceMTL* surface, mtl::PixelFormat format,
                                             int samples, const char* label)
{
    return MetalHelperNewSizedTexture(surface, format, (int)surface->renderWidth, (int)surface->renderHeight,
                                      samples, label);
}

// One sample, whatever the record's sampleCount: the drawable's texture is single-sampled, and
// multisampled rendering reaches it through a resolve.
MetalSurfaceDescription MetalHelperScreen(const OrmelDisplaySurfaceMTL* surface)
{
    return MetalSurfaceDescription{(int)surface->systemWidth, (int)surface->systemHeight, 1};
}

MetalSurfaceDescription MetalHelperRender(const OrmelDisplaySurfaceMTL* surface)
{
    return MetalSurfaceDescription{(int)surface->renderWidth, (int)surface->renderHeight,
                                   surface->sampleCount > 1 ? surface->sampleCount : 1};
}

// The cast is unchecked, so the surface must really be a Metal one. Null stays null.
MetalRenderSurface* MetalHelperSurface(RenderSurfaceBase* surface)
{
    return static_cast<MetalRenderSurface*>(surface);
}

// A null colour surface gives a set with no colour attachments, leaving only the depth surface.
void MetalHelperSetRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    MetalRenderTargetSet targets = {};
    targets.colors[0] = MetalHelperSurface(color);
    targets.colorCount = color != nullptr ? 1 : 0;
    targets.depth = MetalHelperSurface(depth);
    ApplyMetalRenderTargets(targets);
}

} // namespace

// Does nothing when the blit texture or the graphics device is absent. UpscaleToSystemSurfaceMTL
// registers its texture under the blit texture's ID on every call, so a later upscale names a live
// one again.
void ReleaseUpscaleTextureMTL()
{
    // The blit texture stays with the screen manager; the native texture it named is gone.
    if (LowerResBlitTexture* texture = FindShellLowerResBlitTexture())
        if (GfxDevice* device = PeekGfxDevice())
            device->DeleteTexture(texture->GetTextureID());
}

void EnableMetalMultisampling(bool available)
{
    s_MetalMsaaAvailable = available;
}

bool IsMetalMultisamplingAvailable()
{
    return s_MetalMsaaAvailable;
}

// ---- Engine surfaces ---------------------------------------------------------------------------

RenderSurfaceBase* WrapMetalColorTexture(RenderSurfaceBase* surface, mtl::Texture* texture, mtl::Texture* resolve,
                                         const MetalSurfaceDescription& description)
{
    // The record passed in goes back to the initialiser, and callers store the returned pointer in
    // the same field.
    MetalSurfaceSize size{description.width, description.height, description.samples, true};
    MetalRenderSurface* record = InitRenderSurfaceMetal(MetalHelperSurface(surface), true, kTexDim2D, 0, size, 0);
    // Both textures may be null: single-sampled targets have no resolve texture, and
    // AcquireDrawableMTL passes a null drawable texture when the layer gave no drawable.
    record->texture = mtl::Ref<mtl::Texture>(texture);
    record->secondTexture = mtl::Ref<mtl::Texture>(resolve);
    return record;
}

RenderSurfaceBase* WrapMetalDepthTexture(RenderSurfaceBase* surface, mtl::Texture* depth, mtl::Texture* stencil,
                                         const MetalSurfaceDescription& description)
{
    MetalSurfaceSize size{description.width, description.height, description.samples, true};
    MetalRenderSurface* record = InitRenderSurfaceMetal(MetalHelperSurface(surface), false, kTexDim2D, 0, size, 0);
    // The same two slots serve differently here: depth goes where a colour surface keeps its
    // texture, and stencil where it keeps the resolve texture.
    record->texture = mtl::Ref<mtl::Texture>(depth);
    record->secondTexture = mtl::Ref<mtl::Texture>(stencil);
    return record;
}

RenderSurfaceBase* CreatePlaceholderSurface(RenderSurfaceBase* surface, bool color,
                                            const MetalSurfaceDescription& description)
{
    // Always one sample, ignoring the description's count. The record owns no storage and stands
    // in until a real texture is wrapped into it.
    MetalSurfaceSize size{description.width, description.height, 1, true};
    return InitRenderSurfaceMetal(MetalHelperSurface(surface), color, kTexDim2D, 0, size, kSurfaceCreateNoStorage);
}

// Takes the field by reference and nulls it, so destroying twice is harmless and a later wrap
// starts from no record.
void DestroyMetalSurface(RenderSurfaceBase*& surface)
{
    if (surface != nullptr)
        FreeRenderSurfaceMetal(MetalHelperSurface(surface));
    surface = nullptr;
}

// ---- The record's parts ------------------------------------------------------------------------

void BuildSystemSurfaceMTL(OrmelDisplaySurfaceMTL* surface)
{
    surface->drawableTexture = nullptr;
    if (mtl::MetalLayer* layer = surface->displayLayer)
    {
        // Presents are scheduled on a command buffer here, so they must not wait for a Core
        // Animation transaction.
        layer->presentsWithTransaction = false;
        layer->drawsAsynchronously = true;
        layer->backgroundColor = {0.0, 0.0, 0.0, 1.0};
        layer->backgroundColorSet = true;
        layer->device = surface->metalDevice;
        layer->pixelFormat = mtl::kPixelFormatBGRA8Unorm;
        // A framebuffer-only texture could be no more than a render target, but
        // BlitPixelsToTextureMTL copies into the drawable's texture.
        layer->framebufferOnly = false;
        // The drawable has the system size even when rendering is smaller; the upscale bridges the
        // difference.
        layer->drawableWidth = (int)surface->systemWidth;
        layer->drawableHeight = (int)surface->systemHeight;
    }
    surface->colorFormat = mtl::kPixelFormatBGRA8Unorm;
}

void ReleaseSystemSurfaceMTL(OrmelDisplaySurfaceMTL* surface)
{
    surface->drawableTexture = nullptr;
}

void BuildTargetSurfaceMTL(OrmelDisplaySurfaceMTL* surface)
{
    // Releasing first matters beyond freeing memory: the fallback below tests targetColorRT for
    // null, and a texture left from an earlier size would be taken for the new one.
    ReleaseTargetSurfaceMTL(surface);
    // Rendering 960x540 on a 1920x1080 system surface needs an off-screen target; equal sizes need
    // none unless the texture cache is wanted. Leaving targetColorRT null is what tells the other
    // functions to render into the drawable.
    if (surface->renderWidth != surface->systemWidth || surface->renderHeight != surface->systemHeight ||
        surface->useTextureCache)
    {
        if (surface->useTextureCache)
            surface->textureCache = CVCacheCreate();
        if (surface->textureCache != nullptr)
        {
            surface->cacheTexture = CVCacheRenderTargetCreate(surface->textureCache, (int)surface->renderWidth,
                                                              (int)surface->renderHeight, &surface->cachePixelBuffer);
            surface->targetColorRT = mtl::Ref<mtl::Texture>(GetMetalTextureFromCVTextureCache(surface->cacheTexture));
        }
        // Without a cache, or when it made no texture, a plain one of the rendering size.
        if (!surface->targetColorRT)
            surface->targetColorRT = MetalHelperNewTexture(surface, mtl::kPixelFormatBGRA8Unorm, 1, nullptr);
    }
    if (surface->targetColorRT)
        surface->targetColorRT->SetLabel("targetColorRT");
    // Independent of the branch above. The multisampled texture resolves into targetColorRT when
    // there is one, otherwise into the drawable's texture attached by AcquireDrawableMTL.
    if (surface->sampleCount > 1)
        surface->targetAAColorRT =
            MetalHelperNewTexture(surface, mtl::kPixelFormatBGRA8Unorm, surface->sampleCount, "targetAAColorRT");
}

void ReleaseTargetSurfaceMTL(OrmelDisplaySurfaceMTL* surface)
{
    surface->targetColorRT = nullptr;
    surface->targetAAColorRT = nullptr;
    // Any one of the three is enough, so a cache that was created but yielded no texture is
    // released too.
    if (surface->cacheTexture != nullptr || surface->cachePixelBuffer != nullptr || surface->textureCache != nullptr)
        CVCacheReleaseRenderTarget(surface->textureCache, surface->cacheTexture, surface->cachePixelBuffer);
    surface->cacheTexture = nullptr;
    surface->cachePixelBuffer = nullptr;
    surface->textureCache = nullptr;
}

void BuildDepthBufferMTL(OrmelDisplaySurfaceMTL* surface)
{
    ReleaseDepthBufferMTL(surface);
    // Metal requires all attachments of a pass to have the same sample count, so depth and stencil
    // follow the colour target's.
    const int samples = surface->sampleCount > 1 ? surface->sampleCount : 1;
    surface->depthTexture = MetalHelperNewTexture(surface, mtl::kPixelFormatDepth32Float, samples, nullptr);
    surface->stencilTexture = MetalHelperNewTexture(surface, mtl::kPixelFormatStencil8, samples, nullptr);
}

void ReleaseDepthBufferMTL(OrmelDisplaySurfaceMTL* surface)
{
    surface->depthTexture = nullptr;
    surface->stencilTexture = nullptr;
}

void BindEngineSurfacesMTL(OrmelDisplaySurfaceMTL* surface)
{
    const MetalSurfaceDescription screen = MetalHelperScreen(surface);
    const MetalSurfaceDescription render = MetalHelperRender(surface);
    // The multisampled texture is tested first because targetColorRT is then only its resolve
    // destination. That is null when no off-screen target exists, until the drawable's texture
    // takes its place.
    if (surface->targetAAColorRT)
        surface->renderColorBuffer = WrapMetalColorTexture(surface->renderColorBuffer, surface->targetAAColorRT.Get(),
                                                           surface->targetColorRT.Get(), render);
    else if (surface->targetColorRT)
        surface->renderColorBuffer =
            WrapMetalColorTexture(surface->renderColorBuffer, surface->targetColorRT.Get(), nullptr, render);
    else
        // The drawable's texture is attached every frame.
        surface->renderColorBuffer = CreatePlaceholderSurface(surface->renderColorBuffer, true, screen);
    surface->renderDepthBuffer = WrapMetalDepthTexture(surface->renderDepthBuffer, surface->depthTexture.Get(),
                                                       surface->stencilTexture.Get(), render);
    // A separate system pair is needed only when the frame is stretched from an off-screen target.
    // Otherwise the render pair already covers the drawable, and a pair left from an earlier
    // configuration is destroyed.
    if (surface->targetColorRT)
    {
        surface->systemColorBuffer = CreatePlaceholderSurface(surface->systemColorBuffer, true, screen);
        surface->systemDepthBuffer = CreatePlaceholderSurface(surface->systemDepthBuffer, false, screen);
    }
    else
    {
        DestroyMetalSurface(surface->systemColorBuffer);
        DestroyMetalSurface(surface->systemDepthBuffer);
    }
}

void ReleaseEngineSurfacesMTL(OrmelDisplaySurfaceMTL* surface)
{
    DestroyMetalSurface(surface->renderColorBuffer);
    DestroyMetalSurface(surface->systemColorBuffer);
    DestroyMetalSurface(surface->renderDepthBuffer);
    DestroyMetalSurface(surface->systemDepthBuffer);
}

// ---- Frames --------------------------------------------------------------------------------------

void AcquireDrawableMTL(OrmelDisplaySurfaceMTL* surface)
{
    // NextDrawable can return null. The surfaces then wrap a null texture, and PresentSurfaceMTL
    // does nothing for that frame.
    surface->drawable = surface->displayLayer != nullptr ? surface->displayLayer->NextDrawable() : nullptr;
    surface->drawableTexture =
        surface->drawable ? mtl::Ref<mtl::Texture>(surface->drawable->GetTexture()) : mtl::Ref<mtl::Texture>();
    // The drawable's texture takes one of three roles: destination of the upscale, resolve target
    // of the multisampled texture, or the colour target itself. The order of the tests matters,
    // since an off-screen target may be multisampled as well.
    if (surface->targetColorRT)
        surface->systemColorBuffer = WrapMetalColorTexture(surface->systemColorBuffer, surface->drawableTexture.Get(),
                                                           nullptr, MetalHelperScreen(surface));
    else if (surface->targetAAColorRT)
        surface->renderColorBuffer =
            WrapMetalColorTexture(surface->renderColorBuffer, surface->targetAAColorRT.Get(),
                                  surface->drawableTexture.Get(), MetalHelperRender(surface));
    else
        surface->renderColorBuffer = WrapMetalColorTexture(surface->renderColorBuffer, surface->drawableTexture.Get(),
                                                           nullptr, MetalHelperRender(surface));
}

void ReleaseDrawableMTL(OrmelDisplaySurfaceMTL* surface)
{
    // The layer has only a small pool of drawables, so one kept beyond its frame can make
    // NextDrawable wait.
    surface->drawableTexture = nullptr;
    surface->drawable = nullptr;
}

void BeginFrameMTL(OrmelDisplaySurfaceMTL* mainDisplay)
{
    // fetch_add returns the value before the addition, so adding 1 gives this frame's own number;
    // the first frame is 1. The counter advances even without a main display, because EndFrameMTL
    // tags its buffer with it.
    const uint32_t frame = s_MetalFrameCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
    if (mainDisplay == nullptr)
        return;
    // The choice is made for the pair: if either render surface is missing, both colour and depth
    // come from the system pair, so the two are never mixed.
    const bool render = mainDisplay->renderColorBuffer != nullptr && mainDisplay->renderDepthBuffer != nullptr;
    RenderSurfaceBase* color = render ? mainDisplay->renderColorBuffer : mainDisplay->systemColorBuffer;
    RenderSurfaceBase* depth = render ? mainDisplay->renderDepthBuffer : mainDisplay->systemDepthBuffer;
    BeginMetalFrame(MetalHelperSurface(color), MetalHelperSurface(depth), frame);
}

void EndFrameMTL()
{
    mtl::Ref<mtl::CommandBuffer> buffer = TakeMetalCommandBuffer();
    if (!buffer)
        return;
    // Captured by value, since the handler runs after the GPU finishes, when a later frame may
    // have advanced the counter.
    const uint32_t frame = s_MetalFrameCounter.load(std::memory_order_seq_cst);
    // Metal accepts completion handlers only before the commit.
    buffer->AddCompletedHandler([frame](mtl::CommandBuffer*) { MetalFrameCompleted(frame); });
    buffer->Commit();
}

uint32_t GetMetalFrameCounter()
{
    return s_MetalFrameCounter.load();
}

void PreparePresentMTL(OrmelDisplaySurfaceMTL* surface)
{
    // Taken before the upscale, so with an off-screen target the screenshot has the rendering
    // size, not the system size.
    if (surface->allowScreenshot && IsScreenshotPending())
    {
        if (surface->renderColorBuffer != nullptr && surface->renderDepthBuffer != nullptr)
            MetalHelperSetRenderTarget(surface->renderColorBuffer, surface->renderDepthBuffer);
        else
            MetalHelperSetRenderTarget(surface->systemColorBuffer, surface->systemDepthBuffer);
        CaptureScreenshotIfPending();
    }
    // Without an off-screen target there is nothing to stretch. The delegate is called on this
    // path as well, so it is told once per present preparation.
    if (!surface->targetColorRT)
    {
        CallRenderDelegateFrameResolved();
        return;
    }
    ORMEL_PLATFORM_ASSERT(surface->systemColorBuffer != nullptr && surface->systemDepthBuffer != nullptr,
                          "PreparePresentMTL", "Classes/Ormel/MetalHelper", 203,
                          "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
    // With either surface missing the upscale is skipped, yet the delegate call below still
    // happens.
    if (surface->systemColorBuffer != nullptr && surface->systemDepthBuffer != nullptr)
    {
        // The back buffer and the render target both move to the system pair before the blit, so
        // it draws into the drawable's texture and not into the target it reads.
        SetMetalBackBufferSurfaces(MetalHelperSurface(surface->systemColorBuffer),
                                   MetalHelperSurface(surface->systemDepthBuffer));
        MetalHelperSetRenderTarget(surface->systemColorBuffer, surface->systemDepthBuffer);
        // The source is targetColorRT even with multisampling, because that is the resolved,
        // single-sampled image.
        UpscaleToSystemSurfaceMTL(surface->targetColorRT.Get(), (int)surface->renderWidth,
                                  (int)surface->renderHeight, (int)surface->systemWidth, (int)surface->systemHeight);
    }
    CallRenderDelegateFrameResolved();
}

void PresentSurfaceMTL(OrmelDisplaySurfaceMTL* surface)
{
    if (!surface->drawable)
        return;
    // This only schedules the present; the drawable appears after the buffer is committed, so the
    // call must precede EndFrameMTL.
    if (mtl::CommandBuffer* buffer = GetMetalCommandBuffer())
        buffer->PresentDrawable(surface->drawable);
}

void UpscaleToSystemSurfaceMTL(mtl::Texture* texture, int renderWidth, int renderHeight, int systemWidth,
                               int systemHeight)
{
    // A null texture skips the drawing, but the render pass is still ended below.
    if (texture != nullptr)
        // Metal's rows run from the top: the blit reads them upside down.
        BlitOverSystemSurface(ShellLowerResBlitTexture(), renderWidth, renderHeight, true, systemWidth, systemHeight,
                              [&](LowerResBlitTexture& blit, GfxDevice& device) {
                                  // Registered on each call because a rebuilt target surface has a
                                  // different native texture behind the same ID.
                                  device.RegisterNativeTexture(blit.GetTextureID(), (intptr_t)texture);
                              });
    // Metal does not allow a command buffer to be committed while an encoder on it is still open.
    EndMetalRenderPass();
}

// ---- Pictures over the drawable ----------------------------------------------------------------

bool BlitPixelsToTextureMTL(OrmelDisplaySurfaceMTL* surface, mtl::CommandBuffer* buffer, mtl::Texture* destination,
                            const uint8_t* bgra, int width, int height, int originX, int originY,
                            const std::vector<MetalPixelRect>& rects)
{
    if (surface == nullptr || buffer == nullptr || destination == nullptr || bgra == nullptr || width <= 0 ||
        height <= 0)
        return false;
    // 64-bit arithmetic keeps sums such as rect.x + rect.width from overflowing int before they
    // are clipped.
    const int64_t destinationWidth = (int64_t)destination->GetWidth(), destinationHeight = (int64_t)destination->GetHeight();
    // Each rectangle cut to the picture and the destination, in the destination's pixels.
    std::vector<MetalPixelRect> inside;
    inside.reserve(rects.size());
    for (const MetalPixelRect& rect : rects)
    {
        // For a 100x50 picture at origin (20, 10) and a rectangle of 60x40 at (0, 0), left is 20,
        // top 10, right 60 and bottom 40, if the destination is large enough. The kept piece is
        // 40x30 at (20, 10).
        const int64_t left = std::max<int64_t>({rect.x, originX, 0});
        const int64_t top = std::max<int64_t>({rect.y, originY, 0});
        const int64_t right = std::min<int64_t>({(int64_t)rect.x + rect.width, (int64_t)originX + width, destinationWidth});
        const int64_t bottom =
            std::min<int64_t>({(int64_t)rect.y + rect.height, (int64_t)originY + height, destinationHeight});
        // A rectangle that misses the picture or the destination has no positive extent and is
        // dropped.
        if (right > left && bottom > top)
            inside.push_back({(int)left, (int)top, (int)(right - left), (int)(bottom - top)});
    }
    if (inside.empty())
        return false;
    // A staging texture of its own each time: the one a frame in flight still reads is never
    // written over.
    mtl::Ref<mtl::Texture> staging =
        MetalHelperNewSizedTexture(surface, destination->GetPixelFormat(), width, height, 1, "desktopStaging");
    if (!staging)
        return false;
    // The staging texture has the destination's pixel format because a blit copy converts nothing.
    // The rows are read as tightly packed, four bytes per pixel, so the destination needs a format
    // with that layout.
    staging->ReplaceRegion(mtl::MakeRegion(0, 0, 0, (uint64_t)width, (uint64_t)height, 1), 0, bgra,
                           (uint64_t)width * 4);
    mtl::Ref<mtl::BlitCommandEncoder> blit = buffer->NewBlitCommandEncoder();
    if (!blit)
        return false;
    // The rectangles are in destination pixels, so subtracting the origin gives the place in the
    // picture: with origin (20, 10), a piece at (20, 10) is read from (0, 0).
    for (const MetalPixelRect& rect : inside)
        blit->CopyFromTexture(staging.Get(), 0, 0,
                              mtl::Origin{(uint64_t)(rect.x - originX), (uint64_t)(rect.y - originY), 0},
                              mtl::Size{(uint64_t)rect.width, (uint64_t)rect.height, 1}, destination, 0, 0,
                              mtl::Origin{(uint64_t)rect.x, (uint64_t)rect.y, 0});
    // The copies are only recorded here and run once the caller commits the buffer, so true does
    // not mean that the pixels have arrived.
    blit->EndEncoding();
    return true;
}

// Scales bilinearly and overwrites the canvas without blending: the picture's alpha is ignored and
// the result is opaque.
void StretchPictureIntoBGRA(const uint8_t* rgba, int width, int height, uint8_t* canvas, int canvasWidth,
                            int canvasHeight, int x, int y, int drawWidth, int drawHeight)
{
    if (rgba == nullptr || canvas == nullptr || width <= 0 || height <= 0 || drawWidth <= 0 || drawHeight <= 0)
        return;
    // Source pixels per canvas pixel: a picture 100 wide drawn 200 wide has a step of 0.5.
    const double stepX = (double)width / drawWidth, stepY = (double)height / drawHeight;
    // Only the loop bounds are clipped. The sampling below still counts from the unclipped x and
    // y, so a picture hanging over an edge is cropped, not squeezed.
    const int left = std::max(x, 0), right = std::min(x + drawWidth, canvasWidth);
    const int top = std::max(y, 0), bottom = std::min(y + drawHeight, canvasHeight);
    for (int row = top; row < bottom; ++row)
    {
        // The picture's rows run from the bottom, the canvas's from the top.
        const double fromTop = (row - y + 0.5) * stepY - 0.5;
        // For a picture of 4 rows drawn 8 high, the first row gives fromTop = 0.5 * 0.5 - 0.5 =
        // -0.25, and 3 + 0.25 is clamped to 3, the last stored row and thus the picture's top.
        // Without the clamp, the outer half pixels would read outside the picture.
        const double sourceY = std::clamp((height - 1) - fromTop, 0.0, (double)(height - 1));
        const int y0 = (int)std::floor(sourceY), y1 = std::min(y0 + 1, height - 1);
        const double fy = sourceY - y0;
        uint8_t* out = canvas + ((size_t)row * canvasWidth + left) * 4;
        for (int column = left; column < right; ++column, out += 4)
        {
            // With a step of 0.5, the first column gives -0.25, clamped to 0, and the second gives
            // 0.25, which mixes a quarter of pixel 1 into pixel 0.
            const double sourceX = std::clamp((column - x + 0.5) * stepX - 0.5, 0.0, (double)(width - 1));
            const int x0 = (int)std::floor(sourceX), x1 = std::min(x0 + 1, width - 1);
            const double fx = sourceX - x0;
            const uint8_t* a = rgba + ((size_t)y0 * width + x0) * 4;
            const uint8_t* b = rgba + ((size_t)y0 * width + x1) * 4;
            const uint8_t* c = rgba + ((size_t)y1 * width + x0) * 4;
            const uint8_t* d = rgba + ((size_t)y1 * width + x1) * 4;
            double value[4];
            // Mixes along both rows first, then between them. The weights add up to 1, so the
            // result stays within 0 to 255 and fits a byte after rounding.
            for (int channel = 0; channel < 4; ++channel)
                value[channel] = (a[channel] * (1.0 - fx) + b[channel] * fx) * (1.0 - fy) +
                                 (c[channel] * (1.0 - fx) + d[channel] * fx) * fy;
            // Red and blue change places here, from the RGBA picture to the BGRA canvas.
            out[0] = (uint8_t)std::lround(value[2]);
            out[1] = (uint8_t)std::lround(value[1]);
            out[2] = (uint8_t)std::lround(value[0]);
            out[3] = 255;
        }
    }
}

bool DrawPictureOverDrawableMTL(OrmelDisplaySurfaceMTL* surface, const uint8_t* rgba, int width, int height, int x,
                                int y, int drawWidth, int drawHeight)
{
    if (surface == nullptr || surface->displayLayer == nullptr || !surface->commandQueue)
        return false;
    const int systemWidth = (int)surface->systemWidth, systemHeight = (int)surface->systemHeight;
    if (systemWidth <= 0 || systemHeight <= 0)
        return false;
    // Held locally, not in the record, so the frame's own drawable and texture references stay as
    // they were.
    mtl::Ref<mtl::Drawable> drawable = surface->displayLayer->NextDrawable();
    if (!drawable)
        return false;
    mtl::Texture* target = drawable->GetTexture();
    // The smaller of the recorded size and the texture's real size, so the copy cannot run past
    // the texture's edge.
    const int shownWidth = std::min(systemWidth, (int)target->GetWidth()), shownHeight = std::min(systemHeight, (int)target->GetHeight());
    // Opaque black, then the picture: its rectangle is given from the bottom.
    std::vector<uint8_t> canvas((size_t)shownWidth * shownHeight * 4, 0);
    // The vector starts at zero, which is already black, so only each pixel's alpha byte needs
    // setting.
    for (size_t pixel = 3; pixel < canvas.size(); pixel += 4)
        canvas[pixel] = 255;
    // Turns the bottom-based y into a top row: on a 1080-high surface, y = 100 with drawHeight 200
    // gives 1080 - 300 = 780. A null or empty picture leaves the canvas black, and it is still
    // shown.
    StretchPictureIntoBGRA(rgba, width, height, canvas.data(), shownWidth, shownHeight, x, systemHeight - (y + drawHeight),
                           drawWidth, drawHeight);
    mtl::Ref<mtl::CommandBuffer> buffer = surface->commandQueue->NewCommandBuffer();
    // On failure the buffer is never committed and the drawable is not presented.
    if (!buffer || !BlitPixelsToTextureMTL(surface, buffer.Get(), target, canvas.data(), shownWidth, shownHeight, 0, 0,
                                           {MetalPixelRect{0, 0, shownWidth, shownHeight}}))
        return false;
    buffer->PresentDrawable(drawable);
    buffer->Commit();
    return true;
}
