#include "Classes/Ormel/MetalHelper.h"

#include <atomic>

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
bool s_MetalMsaaAvailable = false;
// Incremented with a barrier at each frame start; the completion handler reads the value of
// the frame it was added for.
std::atomic<uint32_t> s_MetalFrameCounter{0};

// The descriptor class is found once in the framework's bundle.
const mtl::Class* MetalHelperTextureDescriptorClass()
{
    static const mtl::Class* cls = nullptr;
    if (cls == nullptr)
        if (mtl::Bundle* bundle = apple::GetMetalBundle())
            cls = bundle->ClassNamed("MTLTextureDescriptor");
    return cls;
}

mtl::Ref<mtl::Texture> MetalHelperNewTexture(const OrmelDisplaySurfaceMTL* surface, mtl::PixelFormat format,
                                             int samples, const char* label)
{
    mtl::Ref<mtl::TextureDescriptor> descriptor =
        mtl::NewInstance<mtl::TextureDescriptor>(MetalHelperTextureDescriptorClass());
    if (!descriptor || !surface->metalDevice)
        return nullptr;
    descriptor->textureType = samples > 1 ? mtl::kTextureType2DMultisample : mtl::kTextureType2D;
    descriptor->width = surface->renderWidth;
    descriptor->height = surface->renderHeight;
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

MetalSurfaceDescription MetalHelperScreen(const OrmelDisplaySurfaceMTL* surface)
{
    return MetalSurfaceDescription{(int)surface->systemWidth, (int)surface->systemHeight, 1};
}

MetalSurfaceDescription MetalHelperRender(const OrmelDisplaySurfaceMTL* surface)
{
    return MetalSurfaceDescription{(int)surface->renderWidth, (int)surface->renderHeight,
                                   surface->sampleCount > 1 ? surface->sampleCount : 1};
}

MetalRenderSurface* MetalHelperSurface(RenderSurfaceBase* surface)
{
    return static_cast<MetalRenderSurface*>(surface);
}

void MetalHelperSetRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    MetalRenderTargetSet targets = {};
    targets.colors[0] = MetalHelperSurface(color);
    targets.colorCount = color != nullptr ? 1 : 0;
    targets.depth = MetalHelperSurface(depth);
    ApplyMetalRenderTargets(targets);
}

} // namespace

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
    MetalSurfaceSize size{description.width, description.height, description.samples, true};
    MetalRenderSurface* record = InitRenderSurfaceMetal(MetalHelperSurface(surface), true, kTexDim2D, 0, size, 0);
    record->texture = mtl::Ref<mtl::Texture>(texture);
    record->secondTexture = mtl::Ref<mtl::Texture>(resolve);
    return record;
}

RenderSurfaceBase* WrapMetalDepthTexture(RenderSurfaceBase* surface, mtl::Texture* depth, mtl::Texture* stencil,
                                         const MetalSurfaceDescription& description)
{
    MetalSurfaceSize size{description.width, description.height, description.samples, true};
    MetalRenderSurface* record = InitRenderSurfaceMetal(MetalHelperSurface(surface), false, kTexDim2D, 0, size, 0);
    record->texture = mtl::Ref<mtl::Texture>(depth);
    record->secondTexture = mtl::Ref<mtl::Texture>(stencil);
    return record;
}

RenderSurfaceBase* CreatePlaceholderSurface(RenderSurfaceBase* surface, bool color,
                                            const MetalSurfaceDescription& description)
{
    MetalSurfaceSize size{description.width, description.height, 1, true};
    return InitRenderSurfaceMetal(MetalHelperSurface(surface), color, kTexDim2D, 0, size, kSurfaceCreateNoStorage);
}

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
        layer->presentsWithTransaction = false;
        layer->drawsAsynchronously = true;
        layer->backgroundColor = {0.0, 0.0, 0.0, 1.0};
        layer->backgroundColorSet = true;
        layer->device = surface->metalDevice;
        layer->pixelFormat = mtl::kPixelFormatBGRA8Unorm;
        layer->framebufferOnly = false;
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
    ReleaseTargetSurfaceMTL(surface);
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
    if (surface->sampleCount > 1)
        surface->targetAAColorRT =
            MetalHelperNewTexture(surface, mtl::kPixelFormatBGRA8Unorm, surface->sampleCount, "targetAAColorRT");
}

void ReleaseTargetSurfaceMTL(OrmelDisplaySurfaceMTL* surface)
{
    surface->targetColorRT = nullptr;
    surface->targetAAColorRT = nullptr;
    if (surface->cacheTexture != nullptr || surface->cachePixelBuffer != nullptr || surface->textureCache != nullptr)
        CVCacheReleaseRenderTarget(surface->textureCache, surface->cacheTexture, surface->cachePixelBuffer);
    surface->cacheTexture = nullptr;
    surface->cachePixelBuffer = nullptr;
    surface->textureCache = nullptr;
}

void BuildDepthBufferMTL(OrmelDisplaySurfaceMTL* surface)
{
    ReleaseDepthBufferMTL(surface);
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
    surface->drawable = surface->displayLayer != nullptr ? surface->displayLayer->NextDrawable() : nullptr;
    surface->drawableTexture =
        surface->drawable ? mtl::Ref<mtl::Texture>(surface->drawable->GetTexture()) : mtl::Ref<mtl::Texture>();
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
    surface->drawableTexture = nullptr;
    surface->drawable = nullptr;
}

void BeginFrameMTL(OrmelDisplaySurfaceMTL* mainDisplay)
{
    const uint32_t frame = s_MetalFrameCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
    if (mainDisplay == nullptr)
        return;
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
    const uint32_t frame = s_MetalFrameCounter.load(std::memory_order_seq_cst);
    buffer->AddCompletedHandler([frame](mtl::CommandBuffer*) { MetalFrameCompleted(frame); });
    buffer->Commit();
}

uint32_t GetMetalFrameCounter()
{
    return s_MetalFrameCounter.load();
}

void PreparePresentMTL(OrmelDisplaySurfaceMTL* surface)
{
    if (surface->allowScreenshot && IsScreenshotPending())
    {
        if (surface->renderColorBuffer != nullptr && surface->renderDepthBuffer != nullptr)
            MetalHelperSetRenderTarget(surface->renderColorBuffer, surface->renderDepthBuffer);
        else
            MetalHelperSetRenderTarget(surface->systemColorBuffer, surface->systemDepthBuffer);
        CaptureScreenshotIfPending();
    }
    if (!surface->targetColorRT)
    {
        CallRenderDelegateFrameResolved();
        return;
    }
    ORMEL_PLATFORM_ASSERT(surface->systemColorBuffer != nullptr && surface->systemDepthBuffer != nullptr,
                          "PreparePresentMTL", "Classes/Ormel/MetalHelper", 203,
                          "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
    if (surface->systemColorBuffer != nullptr && surface->systemDepthBuffer != nullptr)
    {
        SetMetalBackBufferSurfaces(MetalHelperSurface(surface->systemColorBuffer),
                                   MetalHelperSurface(surface->systemDepthBuffer));
        MetalHelperSetRenderTarget(surface->systemColorBuffer, surface->systemDepthBuffer);
        UpscaleToSystemSurfaceMTL(surface->targetColorRT.Get(), (int)surface->renderWidth,
                                  (int)surface->renderHeight, (int)surface->systemWidth, (int)surface->systemHeight);
    }
    CallRenderDelegateFrameResolved();
}

void PresentSurfaceMTL(OrmelDisplaySurfaceMTL* surface)
{
    if (!surface->drawable)
        return;
    if (mtl::CommandBuffer* buffer = GetMetalCommandBuffer())
        buffer->PresentDrawable(surface->drawable);
}

void UpscaleToSystemSurfaceMTL(mtl::Texture* texture, int renderWidth, int renderHeight, int systemWidth,
                               int systemHeight)
{
    if (texture != nullptr)
        // Metal's rows run from the top: the blit reads them upside down.
        BlitOverSystemSurface(ShellLowerResBlitTexture(), renderWidth, renderHeight, true, systemWidth, systemHeight,
                              [&](LowerResBlitTexture& blit, GfxDevice& device) {
                                  device.RegisterNativeTexture(blit.GetTextureID(), (intptr_t)texture);
                              });
    EndMetalRenderPass();
}
