/*
 * Keeps one pass state in the shared back end and turns the engine's target, clear, viewport and
 * read-back calls into Metal encoders on one open command buffer. SetRenderTargets stores a set,
 * the first clear or EnsureMetalRenderPass builds attachments from it and opens the encoder, and
 * EndMetalRenderPass closes it. passState says which stage holds, and code that ends the encoder
 * by another way must set it itself. Load and store hints serve one pass: beginning a pass uses
 * them up, and read-backs and grabs reset them so that interrupted drawing is loaded again.
 */
#include "Runtime/GfxDevice/Metal/MetalFrames.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "platform/apple/MetalDisplay.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
// Load hint: the contents are not needed when the pass begins. Store hint: not needed after.
const uint8_t kLoadHintDontCare = 2;
const uint8_t kStoreHintDontCare = 1;

// An unchecked downcast: the surface must have been made as a MetalRenderSurface. Null stays null,
// so callers can convert first and test afterwards.
MetalRenderSurface* AsMetal(RenderSurfaceBase* surface)
{
    return static_cast<MetalRenderSurface*>(surface);
}

// Puts both hints back to 0, which LoadActionFor reads as Load and the store rules read as Store.
// Null is accepted because a target set may lack a colour or depth surface.
void ResetHints(MetalRenderSurface* surface)
{
    if (surface != nullptr)
    {
        surface->loadHint = 0;
        surface->storeHint = 0;
    }
}

// A requested clear wins over the hint. Without one, hint 2 gives DontCare and any other value
// gives Load, so a surface nobody has hinted keeps its contents.
mtl::LoadAction LoadActionFor(bool clear, const MetalRenderSurface& surface)
{
    if (clear)
        return mtl::kLoadActionClear;
    return surface.loadHint == kLoadHintDontCare ? mtl::kLoadActionDontCare : mtl::kLoadActionLoad;
}

// Depth and stencil of a multisampled target are never kept after the pass.
mtl::StoreAction DepthStoreActionFor(const MetalRenderSurface& surface)
{
    // With samples 4 the result is DontCare even when the hint is 0; with samples 1 the hint alone
    // decides.
    return surface.storeHint == kStoreHintDontCare || surface.samples > 1 ? mtl::kStoreActionDontCare
                                                                           : mtl::kStoreActionStore;
}

uint64_t NonNegative(int value)
{
    // The maximum is taken while the value is still signed. Converting first would turn -5 into a
    // huge unsigned number, which the maximum would then keep.
    return (uint64_t)std::max(value, 0);
}

// Passes the rectangle on in x, y, width, height order without flipping y, and uses the whole 0 to
// 1 depth range.
void SetViewportOn(mtl::RenderCommandEncoder& encoder, const int32_t rect[4])
{
    mtl::Viewport viewport;
    viewport.originX = rect[0];
    viewport.originY = rect[1];
    viewport.width = rect[2];
    viewport.height = rect[3];
    viewport.znear = 0.0;
    viewport.zfar = 1.0;
    encoder.SetViewport(viewport);
}

// Rectangles go to Metal as given; a negative number (which Metal's unsigned fields cannot
// hold) goes as 0.
void SetScissorOn(mtl::RenderCommandEncoder& encoder, const int32_t rect[4])
{
    mtl::ScissorRect scissor;
    scissor.x = NonNegative(rect[0]);
    scissor.y = NonNegative(rect[1]);
    scissor.width = NonNegative(rect[2]);
    scissor.height = NonNegative(rect[3]);
    encoder.SetScissorRect(scissor);
}

// Gives the encoder only while a pass is being encoded. The viewport and scissor setters rely on
// the null otherwise: they then just leave the pending rectangle for BeginMetalRenderPass to
// apply.
mtl::RenderCommandEncoder* EncodingEncoder()
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    return backEnd.passState == kMetalPassEncoding ? backEnd.renderEncoder.Get() : nullptr;
}

// Ends the open render encoder, if any, without the rest of EndMetalRenderPass.
void EndEncoder()
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    // passState and the target set stay as they were, so a caller must set passState afterwards;
    // left at kMetalPassEncoding it would stop EnsureMetalRenderPass from opening another encoder.
    if (backEnd.renderEncoder)
        backEnd.renderEncoder->EndEncoding();
    backEnd.renderEncoder = nullptr;
}

// After a read-back the frame goes on in a new command buffer.
void StartNewCommandBuffer()
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    // The old reference has to go first, because EnsureMetalCommandBuffer returns whatever buffer
    // is already held, and a committed Metal command buffer takes no more encoders.
    backEnd.commandBuffer = nullptr;
    EnsureMetalCommandBuffer();
}

// Picks the texture the CPU or a blit can read pixel by pixel. The colorSurface test matters
// because a depth surface's second texture is its stencil texture, not a resolved image.
mtl::Texture* ReadableTexture(const MetalRenderSurface& surface)
{
    // A colour surface's second texture is its single-sample resolve texture.
    if (surface.colorSurface && surface.secondTexture)
        return surface.secondTexture.Get();
    return surface.texture.Get();
}

// The surface that gives the targets' size: colour surface 0, else the depth surface.
const MetalRenderSurface* SizeSurface(const MetalRenderTargetSet& targets)
{
    return targets.colors[0] != nullptr ? targets.colors[0] : targets.depth;
}

// Accepts a non-empty rectangle lying wholly in the area; touching the far edge is allowed, so x
// 60 with width 4 fits an area 64 wide. The sums are made in 64 bits, so x 2147483647 plus width 1
// compares as 2147483648 instead of overflowing an int.
bool Inside(int x, int y, int width, int height, int64_t areaWidth, int64_t areaHeight)
{
    return x >= 0 && y >= 0 && width > 0 && height > 0 && (int64_t)x + width <= areaWidth &&
           (int64_t)y + height <= areaHeight;
}
} // namespace

void GetMetalTargetSize(const MetalRenderTargetSet& targets, int& width, int& height)
{
    const MetalRenderSurface* surface = SizeSurface(targets);
    // The clamp keeps the shift within what a 32-bit int allows. A surface 1024 wide at mip level
    // 3 gives 1024 >> 3 = 128.
    int mip = std::clamp(targets.mipLevel, 0, 30);
    width = surface != nullptr ? surface->width >> mip : 0;
    height = surface != nullptr ? surface->height >> mip : 0;
}

mtl::CommandBuffer* EnsureMetalCommandBuffer()
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    if (backEnd.commandBuffer)
        return backEnd.commandBuffer.Get();
    // The queue is fetched here too, so that a command buffer can be opened before the first
    // BeginMetalFrame. If either the queue or the new buffer is missing the result is null, and
    // the next call tries again.
    if (!backEnd.commandQueue)
        backEnd.commandQueue = apple::GetMetalCommandQueue();
    if (backEnd.commandQueue)
        backEnd.commandBuffer = backEnd.commandQueue->NewCommandBuffer();
    return backEnd.commandBuffer.Get();
}

// The order counts: the queue and command buffer come first, then the back-buffer records are
// filled, and only then are those records bound as targets, since binding reads their size for the
// viewport and scissor.
void BeginMetalFrame(const MetalRenderSurface* color, const MetalRenderSurface* depth, uint32_t frame)
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    backEnd.commandQueue = apple::GetMetalCommandQueue();
    EnsureMetalCommandBuffer();
    SetMetalBackBufferSurfaces(color, depth);
    if (GfxDeviceMetal* device = backEnd.gfxDevice)
    {
        MetalRenderSurface& backColor = device->GetBackBufferColorRecord();
        MetalRenderSurface& backDepth = device->GetBackBufferDepthRecord();
        // The drawable is new each frame: nothing of the last one is loaded.
        backColor.loadHint = kLoadHintDontCare;
        // The hints are set after SetMetalBackBufferSurfaces, whose copy overwrites loadHint with
        // the shell's value.
        backDepth.loadHint = kLoadHintDontCare;
        RenderSurfaceBase* colors[1] = {&backColor};
        // The records have the same addresses every frame, so SetRenderTargets can see a change
        // only because EndMetalRenderPass emptied colour slot 0 and the depth slot when the last
        // pass ended.
        device->SetRenderTargets(1, colors, &backDepth, 0, kCubeFacePX);
    }
    StartMetalFrameResources(frame);
}

void SetMetalBackBufferSurfaces(const MetalRenderSurface* color, const MetalRenderSurface* depth)
{
    GfxDeviceMetal* device = GetMetalBackEnd().gfxDevice;
    if (device == nullptr)
        return;
    // Copies field by field so that the record keeps its own colorSurface value, which
    // ReadableTexture depends on. A null source leaves that record unchanged.
    auto copy = [](MetalRenderSurface& record, const MetalRenderSurface* from) {
        if (from == nullptr)
            return;
        record.textureID = from->textureID;
        record.width = from->width;
        record.height = from->height;
        record.samples = from->samples;
        record.flags = from->flags;
        record.dimension = from->dimension;
        record.loadHint = from->loadHint;
        record.storeHint = from->storeHint;
        record.texture = from->texture;
        record.secondTexture = from->secondTexture;
    };
    copy(device->GetBackBufferColorRecord(), color);
    copy(device->GetBackBufferDepthRecord(), depth);
}

void StartMetalFrameResources(uint32_t frame)
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    // Relaxed order is enough, as the number is written and read on the main thread and publishes
    // no other data.
    backEnd.currentFrame.store(frame, std::memory_order_relaxed);
    if (backEnd.gfxDevice != nullptr)
        backEnd.gfxDevice->StartFrameResources(frame);
}

void ApplyMetalRenderTargets(const MetalRenderTargetSet& targets)
{
    // Must come before the new set is stored: ending the pass builds mipmaps for the old colour
    // surface 0 and then empties slots of the stored set, which would otherwise be the new one.
    EndMetalRenderPass();
    MetalBackEnd& backEnd = GetMetalBackEnd();
    backEnd.targets = targets;
    backEnd.passState = kMetalPassTargetsSet;
    int width, height;
    GetMetalTargetSize(targets, width, height);
    // New targets start with full rectangles, so a viewport set for the previous targets does not
    // carry over. A 1024 x 512 surface at mip level 1 gives {0, 0, 512, 256}; a later SetViewport
    // or SetScissorRect replaces it.
    const int32_t whole[4] = {0, 0, width, height};
    std::copy(whole, whole + 4, backEnd.pendingViewport);
    std::copy(whole, whole + 4, backEnd.pendingScissor);
}

void EndMetalRenderPass()
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    if (backEnd.passState != kMetalPassEncoding)
        return;
    // Metal allows one open encoder per command buffer, so the render encoder has to end before
    // the blit encoder below can be made.
    EndEncoder();
    MetalRenderSurface* color = backEnd.targets.colors[0];
    if (color != nullptr && color->texture && (color->flags & kSurfaceCreateMipmap) &&
        (color->flags & kSurfaceCreateAutoGenMips) && backEnd.commandBuffer)
    {
        if (mtl::Ref<mtl::BlitCommandEncoder> blit = backEnd.commandBuffer->NewBlitCommandEncoder())
        {
            blit->GenerateMipmaps(color->texture.Get());
            blit->EndEncoding();
        }
    }
    // Unlike kMetalPassTargetsSet, this state sends a Clear that arrives before the next
    // SetRenderTargets to the quad path instead of to load actions.
    backEnd.passState = kMetalPassEnded;
    backEnd.targets.colors[0] = nullptr;
    backEnd.targets.depth = nullptr;
}

mtl::CommandBuffer* GetMetalCommandBuffer()
{
    return GetMetalBackEnd().commandBuffer.Get();
}

mtl::Ref<mtl::CommandBuffer> TakeMetalCommandBuffer()
{
    mtl::Ref<mtl::CommandBuffer> buffer;
    // Swapping with an empty reference hands ownership to the caller and leaves the back end with
    // null, so the next EnsureMetalCommandBuffer opens a fresh buffer.
    std::swap(buffer, GetMetalBackEnd().commandBuffer);
    return buffer;
}

void MetalFrameCompleted(uint32_t frame)
{
    // Release order pairs with the acquire in GetMetalCompletedFrame: a main thread that sees this
    // number also sees what the completion thread wrote before it.
    GetMetalBackEnd().completedFrame.store(frame, std::memory_order_release);
}

uint32_t GetMetalCurrentFrame()
{
    return GetMetalBackEnd().currentFrame.load(std::memory_order_relaxed);
}

uint32_t GetMetalCompletedFrame()
{
    return GetMetalBackEnd().completedFrame.load(std::memory_order_acquire);
}

// Builds a pass descriptor from the stored set, opens the encoder and marks the pass as encoding.
// Each early return leaves passState alone, so a later EnsureMetalRenderPass tries again.
void BeginMetalRenderPass(uint32_t clearFlags, const ColorRGBAf& color, int stencil, float depth)
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    const MetalRenderTargetSet& targets = backEnd.targets;
    mtl::Ref<mtl::RenderPassDescriptor> pass =
        NewMetalDescriptor<mtl::RenderPassDescriptor>(&MetalClasses::renderPassDescriptor);
    mtl::CommandBuffer* commandBuffer = EnsureMetalCommandBuffer();
    if (!pass || commandBuffer == nullptr)
        return;

    // An empty slot is skipped but the index is kept, so attachment i still matches colour format
    // i in the pipeline key.
    for (int i = 0; i < targets.colorCount; ++i)
    {
        MetalRenderSurface* surface = targets.colors[i];
        if (surface == nullptr || !surface->texture)
            continue;
        mtl::Ref<mtl::RenderPassColorAttachmentDescriptor> attachment =
            NewMetalDescriptor<mtl::RenderPassColorAttachmentDescriptor>(
                &MetalClasses::renderPassColorAttachmentDescriptor);
        if (!attachment)
            continue;
        attachment->texture = surface->texture;
        // The face number, 0 to 5, selects the cube map slice; it is 0 for kCubeFacePX.
        attachment->slice = (uint64_t)targets.face;
        attachment->level = (uint64_t)targets.mipLevel;
        attachment->clearColor = mtl::ClearColor{color.r, color.g, color.b, color.a};
        attachment->loadAction = LoadActionFor((clearFlags & kGfxClearColor) != 0, *surface);
        if (surface->samples > 1)
        {
            // The pass writes its result into the single-sample second texture and the samples
            // themselves are not kept, so storeHint has no part here.
            attachment->storeAction = mtl::kStoreActionMultisampleResolve;
            attachment->resolveTexture = surface->secondTexture;
        }
        else
            attachment->storeAction =
                surface->storeHint == kStoreHintDontCare ? mtl::kStoreActionDontCare : mtl::kStoreActionStore;
        // The hints have done their work for this pass. Left in place, a DontCare would also drop
        // the contents at the next pass, although nobody asked for that again.
        ResetHints(surface);
        pass->SetColorAttachment(i, attachment);
    }

    if (MetalRenderSurface* surface = targets.depth)
    {
        if (surface->texture)
        {
            mtl::Ref<mtl::RenderPassDepthAttachmentDescriptor> attachment =
                NewMetalDescriptor<mtl::RenderPassDepthAttachmentDescriptor>(
                    &MetalClasses::renderPassDepthAttachmentDescriptor);
            if (attachment)
            {
                attachment->texture = surface->texture;
                attachment->slice = (uint64_t)targets.face;
                attachment->clearDepth = depth;
                attachment->loadAction = LoadActionFor((clearFlags & kGfxClearDepth) != 0, *surface);
                attachment->storeAction = DepthStoreActionFor(*surface);
                pass->SetDepthAttachment(attachment);
            }
        }
        // On a depth surface the second texture holds the stencil. It is attached on its own test,
        // so a surface may have depth, stencil or both.
        if (surface->secondTexture)
        {
            mtl::Ref<mtl::RenderPassStencilAttachmentDescriptor> attachment =
                NewMetalDescriptor<mtl::RenderPassStencilAttachmentDescriptor>(
                    &MetalClasses::renderPassStencilAttachmentDescriptor);
            if (attachment)
            {
                attachment->texture = surface->secondTexture;
                attachment->slice = (uint64_t)targets.face;
                attachment->clearStencil = (uint32_t)stencil;
                attachment->loadAction = LoadActionFor((clearFlags & kGfxClearStencil) != 0, *surface);
                attachment->storeAction = DepthStoreActionFor(*surface);
                pass->SetStencilAttachment(attachment);
            }
        }
        // Reset after both attachments are built, since depth and stencil read the same pair of
        // hints; resetting in between would make the stencil load and store regardless.
        ResetHints(surface);
    }

    backEnd.renderEncoder = commandBuffer->NewRenderCommandEncoder(pass.Get());
    if (!backEnd.renderEncoder)
        return;
    backEnd.passState = kMetalPassEncoding;
    // A new encoder starts with Metal's defaults, so the rectangles set before the pass began are
    // applied now.
    SetViewportOn(*backEnd.renderEncoder, backEnd.pendingViewport);
    SetScissorOn(*backEnd.renderEncoder, backEnd.pendingScissor);
}

void EnsureMetalRenderPass()
{
    // With no clear flags the colour, stencil and depth values passed here have no effect: each
    // attachment loads its contents or, when hinted, ignores them.
    if (GetMetalBackEnd().passState != kMetalPassEncoding)
        BeginMetalRenderPass(0, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 0, 1.0f);
}

bool ReadPixelsMetal(const MetalRenderSurface& surface, int x, int y, int width, int height, ImageBuffer& pixels)
{
    mtl::Texture* texture = ReadableTexture(surface);
    if (texture == nullptr)
        return false;
    // The smaller of the surface's and the texture's size is the limit, so that neither the row
    // flip below nor GetBytes goes past the texture.
    if (!Inside(x, y, width, height, std::min<int64_t>(surface.width, texture->GetWidth()),
                std::min<int64_t>(surface.height, texture->GetHeight())))
    {
        ErrorString(FormatString("Reading pixels (%d, %d, %d x %d) outside the render target of %d x %d", x, y, width,
                                 height, surface.width, surface.height)
                        .c_str());
        return false;
    }
    mtl::PixelFormat format = texture->GetPixelFormat();
    const mtl::PixelFormatInfo& info = texture->GetFormatInfo();
    if (info.channels != mtl::PixelFormatInfo::kRGBA8 && info.channels != mtl::PixelFormatInfo::kBGRA8)
    {
        ErrorString(FormatString("Reading pixels of Metal pixel format %d is not supported", (int)format).c_str());
        return false;
    }

    MetalBackEnd& backEnd = GetMetalBackEnd();
    // Drawing goes on in a new pass after the read, and that pass must load what has been drawn so
    // far. A hint left by DiscardContents during this pass would throw it away.
    ResetHints(backEnd.targets.colors[0]);
    ResetHints(backEnd.targets.depth);
    // From here the caller has duties: the committed buffer stays in the back end and passState is
    // unchanged, so after success it must call StartNewCommandBuffer and set passState before
    // anything more is drawn.
    EndEncoder();
    if (backEnd.commandBuffer)
    {
        backEnd.commandBuffer->Commit();
        // GetBytes reads on the CPU and does not wait for the GPU, so the pass's drawing must be
        // finished first.
        backEnd.commandBuffer->WaitUntilCompleted();
    }
    bool rgba = format == mtl::kPixelFormatRGBA8Unorm || format == mtl::kPixelFormatRGBA8Unorm_sRGB;
    pixels.SetDimensions(width, height, rgba ? kTexFormatRGBA32 : kTexFormatBGRA32, false);
    // y counts from the bottom row while Metal counts from the top. On a surface 100 high, y 10
    // with height 20 starts at Metal row 100 - 10 - 20 = 70.
    texture->GetBytes(pixels.pixels, (uint64_t)pixels.rowBytes, 0,
                      mtl::MakeRegion((uint64_t)x, (uint64_t)(surface.height - y - height), 0, (uint64_t)width,
                                      (uint64_t)height, 1),
                      0, 0);
    return true;
}

void GfxDeviceMetal::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    // When the targets are set but no pass is open, the clear becomes load actions and costs no
    // drawing. Otherwise a pass may already hold drawing, so a quad does the clearing.
    if (GetMetalBackEnd().passState == kMetalPassTargetsSet)
        BeginMetalRenderPass(clearFlags, color, stencil, depth);
    else
        ClearRenderTargetWithQuad(clearFlags, color);
}

void GfxDeviceMetal::SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                      int mipLevel, CubemapFace face)
{
    MetalRenderTargetSet targets;
    // Zeroes the padding and unused slots as well, because the set is compared byte by byte below;
    // leftover bytes would make equal sets look different.
    std::memset(&targets, 0, sizeof(targets));
    targets.colorCount = std::clamp(colorCount, 0, 4);
    for (int i = 0; i < targets.colorCount; ++i)
        targets.colors[i] = colors != nullptr ? AsMetal(colors[i]) : nullptr;
    targets.depth = AsMetal(depth);
    targets.mipLevel = std::max(mipLevel, 0);
    targets.face = std::clamp((int)face, 0, 5);
    // Binding the same set again leaves the open pass running, which saves storing and reloading
    // every attachment.
    if (std::memcmp(&targets, &GetMetalBackEnd().targets, sizeof(targets)) == 0)
        return;
    m_Stats.AddRenderTargetChange();
    InvalidateState();
    ApplyMetalRenderTargets(targets);
}

void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    MetalRenderSurface* from = AsMetal(source);
    MetalRenderSurface* to = AsMetal(destination);
    // Only a multisampled colour surface has a resolve texture.
    if (from == nullptr || to == nullptr || !from->colorSurface || !from->secondTexture)
        return;
    // No pixels are copied: the pass has already resolved into this texture, and the destination
    // now refers to the same one. Its texture ID is then registered again so that lookups by ID
    // find the new texture.
    to->texture = from->secondTexture;
    if (to->textureID != 0)
        RegisterNativeTextureMetal(to->textureID, to->texture.Get(), false);
}

void GfxDeviceMetal::DiscardContents(RenderSurfaceBase*& surface)
{
    // Affects the next pass that begins on this surface; a pass already open fixed its load
    // actions when it began.
    if (surface != nullptr)
        surface->loadHint = kLoadHintDontCare;
}

RenderSurfaceBase* GfxDeviceMetal::GetActiveRenderColorSurface(int index)
{
    const MetalRenderTargetSet& targets = GetMetalBackEnd().targets;
    return index >= 0 && index < 4 ? targets.colors[index] : nullptr;
}

RenderSurfaceBase* GfxDeviceMetal::GetActiveRenderDepthSurface()
{
    return GetMetalBackEnd().targets.depth;
}

void GfxDeviceMetal::ForgetSurface(const RenderSurfaceBase* surface)
{
    // A destroyed surface must not stay in the set, which later passes read.
    MetalRenderTargetSet& targets = GetMetalBackEnd().targets;
    // The slot is emptied rather than closed up: colorCount and the other indices stay, and
    // BeginMetalRenderPass skips the null.
    for (MetalRenderSurface*& color : targets.colors)
        if (color == surface)
            color = nullptr;
    if (targets.depth == surface)
        targets.depth = nullptr;
}

int GfxDeviceMetal::GetCurrentTargetWidth() const
{
    const MetalRenderSurface* surface = SizeSurface(GetMetalBackEnd().targets);
    // The size of mip level 0, whatever level is bound; GetMetalTargetSize gives the shifted one.
    return surface != nullptr ? surface->width : 0;
}

int GfxDeviceMetal::GetCurrentTargetHeight() const
{
    const MetalRenderSurface* surface = SizeSurface(GetMetalBackEnd().targets);
    return surface != nullptr ? surface->height : 0;
}

// The rectangle goes to three places: m_Viewport answers GetViewport, pendingViewport serves the
// next encoder, and an open encoder takes it at once.
void GfxDeviceMetal::SetViewport(int x, int y, int width, int height)
{
    const int32_t rect[4] = {x, y, width, height};
    std::copy(rect, rect + 4, m_Viewport);
    std::copy(rect, rect + 4, GetMetalBackEnd().pendingViewport);
    if (mtl::RenderCommandEncoder* encoder = EncodingEncoder())
        SetViewportOn(*encoder, rect);
}

void GfxDeviceMetal::GetViewport(int outRect[4]) const
{
    std::copy(m_Viewport, m_Viewport + 4, outRect);
}

void GfxDeviceMetal::SetScissorRect(int x, int y, int width, int height)
{
    const int32_t rect[4] = {x, y, width, height};
    std::copy(rect, rect + 4, m_Scissor);
    std::copy(rect, rect + 4, GetMetalBackEnd().pendingScissor);
    if (mtl::RenderCommandEncoder* encoder = EncodingEncoder())
        SetScissorOn(*encoder, rect);
}

// Metal has no switch to turn the scissor off, so a rectangle covering the whole target at its mip
// level stands in. m_Scissor is not touched, and GetScissorRect still returns the last rectangle
// given.
void GfxDeviceMetal::DisableScissor()
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    int width, height;
    GetMetalTargetSize(backEnd.targets, width, height);
    const int32_t whole[4] = {0, 0, width, height};
    std::copy(whole, whole + 4, backEnd.pendingScissor);
    if (mtl::RenderCommandEncoder* encoder = EncodingEncoder())
        SetScissorOn(*encoder, whole);
}

bool GfxDeviceMetal::IsScissorEnabled() const
{
    return false;
}

void GfxDeviceMetal::GetScissorRect(int outRect[4]) const
{
    std::copy(m_Scissor, m_Scissor + 4, outRect);
}

void GfxDeviceMetal::BeginFrame()
{
    m_InsideFrame = true;
    EnsureMetalCommandBuffer();
}

void GfxDeviceMetal::EndFrame()
{
    m_InsideFrame = false;
}

void GfxDeviceMetal::PresentBackBuffer()
{
    // The shell commits the command buffer while presenting, and Metal does not accept a commit
    // with an encoder still open.
    EndMetalRenderPass();
    apple::ShellPresentFrame();
    InvalidateState();
}

bool GfxDeviceMetal::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32)
{
    if (rgba32 == nullptr)
        return false;
    ImageBuffer read;
    if (!ReadPixelsMetal(m_BackBufferColorRecord, x, y, width, height, read))
        return false;
    // ReadPixelsMetal gives the top row first; after the flip the caller receives the bottom row
    // first.
    FlipImageY(read);
    // The blit also converts BGRA to RGBA where needed. Rows are packed, so rgba32 must hold width
    // * 4 * height bytes: 640 x 480 needs 1228800.
    BlitImage(ImageDescription(width, height, width * 4, kTexFormatRGBA32, rgba32), read);
    StartNewCommandBuffer();
    // The encoder has ended: the next draw must begin a new pass, which starts without state.
    GetMetalBackEnd().passState = kMetalPassTargetsSet;
    InvalidateState();
    return true;
}

bool GfxDeviceMetal::ReadbackImage(ImageDescription& image, int x, int y, int width, int height, int destX,
                                   int destY)
{
    MetalRenderSurface* color = GetMetalBackEnd().targets.colors[0];
    // The destination is checked before the read, so a bad rectangle fails without interrupting
    // the pass or waiting for the GPU.
    if (color == nullptr || image.pixels == nullptr || !Inside(destX, destY, width, height, image.width, image.height))
        return false;
    ImageBuffer read;
    if (!ReadPixelsMetal(*color, x, y, width, height, read))
        return false;
    FlipImageY(read);
    // Points at the first destination pixel: with destX 10 and 4 bytes per pixel it lies 40 bytes
    // into row destY. The blit keeps the image's own rowBytes, so pixels beside the rectangle stay
    // as they are.
    uint8_t* start = image.RowPointer(destY) + (intptr_t)destX * image.BytesPerPixel();
    BlitImage(ImageDescription(width, height, image.rowBytes, image.format, start), read);
    GetMetalBackEnd().passState = kMetalPassTargetsSet;
    StartNewCommandBuffer();
    InvalidateState();
    return true;
}

void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, int x, int y, int width,
                                           int height)
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    if (!backEnd.renderEncoder)
        return;
    MetalRenderSurface* destination = AsMetal(color);
    MetalRenderSurface* source = backEnd.targets.colors[0];
    mtl::Texture* from = source != nullptr ? ReadableTexture(*source) : nullptr;
    mtl::Texture* to = destination != nullptr ? destination->texture.Get() : nullptr;
    // A Metal texture copy does not convert, so the two pixel formats must match.
    if (from != nullptr && to != nullptr && from->GetPixelFormat() == to->GetPixelFormat())
    {
        ResetHints(source);
        ResetHints(backEnd.targets.depth);
        EndEncoder();
        if (Inside(x, y, width, height, (int64_t)from->GetWidth(), (int64_t)from->GetHeight()) &&
            Inside(0, 0, width, height, (int64_t)to->GetWidth(), (int64_t)to->GetHeight()))
        {
            // The copy goes into the same command buffer after the ended pass, so the GPU runs
            // them in order and, unlike a read-back, nothing is committed or waited for.
            mtl::CommandBuffer* commandBuffer = backEnd.commandBuffer.Get();
            if (mtl::Ref<mtl::BlitCommandEncoder> blit =
                    commandBuffer != nullptr ? commandBuffer->NewBlitCommandEncoder() : nullptr)
            {
                blit->CopyFromTexture(from, 0, 0, mtl::Origin{(uint64_t)x, (uint64_t)y, 0},
                                      mtl::Size{(uint64_t)width, (uint64_t)height, 1}, to, 0, 0, mtl::Origin{});
                blit->EndEncoding();
            }
        }
        else
            ErrorString(FormatString("Grabbing (%d, %d, %d x %d) outside the render target", x, y, width, height)
                            .c_str());
    }
    else
    {
        // Nothing to copy, but the pass is marked not begun below: the encoder must not stay
        // open with it, or the next pass could not begin on this command buffer.
        EndEncoder();
    }
    // The targets are still bound, so the next draw or clear begins a new pass on them; with the
    // hints reset, it loads what was drawn before the grab.
    backEnd.passState = kMetalPassTargetsSet;
    InvalidateState();
}
