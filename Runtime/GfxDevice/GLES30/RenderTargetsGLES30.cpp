// The OpenGL ES 3 device's render targets: surface creation, binding through the framebuffer
// cache with invalidation of discarded contents, destruction, resolves by blits, screenshots,
// read-backs and grabs, and the shell's own surfaces.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESRenderTargets.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Image/ImageOperations.h"

namespace
{
// Nothing checks this downcast at run time, so a surface reaching it must be one of this device's
// own. A null pointer stays null, which the key building below relies on.
RenderSurfaceGLES30* AsGLES30(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceGLES30*>(surface);
}

// Builds the cache key for a framebuffer with at most one colour and one depth surface. The face
// is not set, so it keeps the key type's default; resolves, grabs and the shell's surfaces all
// come through here.
FramebufferKeyGLES30 SingleSurfaceKey(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    FramebufferKeyGLES30 key;
    // Without a colour surface the count is 0, so the loops over colour attachments do not even
    // look at slot 0.
    key.colorCount = color != nullptr ? 1 : 0;
    key.colors[0] = AsGLES30(color);
    key.depth = AsGLES30(depth);
    return key;
}

// The colour formats glReadPixels serves as RGBA bytes.
bool IsScreenshotFormat(GLenum format)
{
    // Compares sized internal formats. One that is not listed, including the 0 of a dummy surface,
    // makes CaptureScreenshot refuse instead of reading.
    switch (format)
    {
    case GL_RGB8:
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_R8:
    case GL_RG8:
    case GL_SRGB8:
    case GL_SRGB8_ALPHA8:
    case GL_RGB565:
        return true;
    default:
        return false;
    }
}

GLint Integer(GLenum name)
{
    // Starts at 0 because glGetIntegerv writes nothing when it rejects a query, so a failed query
    // reads as 0.
    GLint value = 0;
    gGL.glGetIntegerv(name, &value);
    return value;
}
} // namespace

// ---- The cache -------------------------------------------------------------------------------

FramebufferCacheGLES30& GfxDeviceGLES30::Cache()
{
    // The cache is made on first use. The functions that forget framebuffers test the pointer
    // themselves, so they do not create a cache just to empty it.
    if (m_FramebufferCache == nullptr)
        m_FramebufferCache.reset(new FramebufferCacheGLES30());
    return *m_FramebufferCache;
}

// Returns the one framebuffer filed under this key, making it on a miss. The shell's name matters
// only on that miss: for a key already present the existing entry is returned and the name is
// ignored. The result belongs to the cache and stays valid until its entry is erased.
FramebufferGLES30* GfxDeviceGLES30::GetFramebuffer(const FramebufferKeyGLES30& key, GLuint shellFramebuffer)
{
    FramebufferCacheGLES30& cache = Cache();
    auto found = cache.framebuffers.find(key);
    if (found != cache.framebuffers.end())
        return found->second.get();

    std::unique_ptr<FramebufferGLES30> framebuffer(new FramebufferGLES30());
    framebuffer->key = key;
    if (shellFramebuffer != 0)
    {
        // The shell has already attached its surfaces, so nothing is attached here, and the flag
        // keeps ForgetFramebuffersOf from deleting a name the device did not generate.
        framebuffer->name = shellFramebuffer;
        framebuffer->shellOwned = true;
    }
    else
    {
        // Attaching needs the new framebuffer bound, so the old binding is put back afterwards and
        // callers can fetch framebuffers without changing the target. GL_FRAMEBUFFER_BINDING
        // reports the draw binding, and the restore sets it for reading too, so fetch framebuffers
        // before binding separate read and draw ones.
        const GLint previous = Integer(GL_FRAMEBUFFER_BINDING);
        gGL.glGenFramebuffers(1, &framebuffer->name);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->name);
        // The slot number is the attachment number, so a gap is skipped without moving later
        // colours down: colours {A, null, B} land on attachments 0 and 2. Depth needs no test for
        // dummies, since their AttachDepth does nothing.
        for (int i = 0; i < key.colorCount && i < 4; ++i)
            if (key.colors[i] != nullptr && key.colors[i]->kind != RenderSurfaceGLES30::kDummy)
                key.colors[i]->AttachColor(i, key.face);
        if (key.depth != nullptr)
            key.depth->AttachDepth(key.face);
        // An incomplete framebuffer is reported and kept all the same.
        CheckFramebufferCompleteGLES();
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous);
    }
    // Taken before the move below, which leaves the unique_ptr empty.
    FramebufferGLES30* result = framebuffer.get();
    cache.framebuffers.emplace(key, std::move(framebuffer));
    return result;
}

// Gives a single-sampled framebuffer to resolve or copy into. Its renderbuffers are kept by format
// and size, so asking again with the same values yields the same surfaces, hence the same key and
// the same framebuffer. Its contents are whatever the last user left.
FramebufferGLES30* GfxDeviceGLES30::GetScratchFramebuffer(GLenum colorFormat, GLenum depthFormat, int width,
                                                         int height)
{
    FramebufferCacheGLES30& cache = Cache();
    auto scratch = [&](GLenum format, bool color) -> RenderBufferGLES30* {
        // Format 0 means no attachment of that sort: screenshots and grabs pass 0 for depth and
        // get a framebuffer with colour only.
        if (format == 0)
            return nullptr;
        std::unique_ptr<RenderBufferGLES30>& buffer = cache.scratchBuffers[std::make_tuple(format, width, height)];
        if (buffer == nullptr)
            buffer.reset(new RenderBufferGLES30(width, height, 1, format, color));
        return buffer.get();
    };
    return GetFramebuffer(SingleSurfaceKey(scratch(colorFormat, true), scratch(depthFormat, false)));
}

void GfxDeviceGLES30::ForgetFramebuffers()
{
    if (m_FramebufferCache != nullptr)
        m_FramebufferCache->ForgetAll();
    // Both pointers are borrowed from the cache and must not outlive its entries. A null current
    // framebuffer means that the back buffer is the target, and a null back buffer framebuffer
    // means GL's framebuffer 0.
    m_CurrentFramebuffer = nullptr;
    m_BackBufferFramebuffer = nullptr;
}

// Drops each cached framebuffer that has this surface in its key. It has to run while the surface
// still exists, because keys hold raw pointers: an entry left behind would dangle, and could match
// a new surface allocated at the same address.
void GfxDeviceGLES30::ForgetFramebuffersOf(const RenderSurfaceBase* surface)
{
    if (m_FramebufferCache == nullptr)
        return;
    auto& framebuffers = m_FramebufferCache->framebuffers;
    for (auto it = framebuffers.begin(); it != framebuffers.end();)
    {
        FramebufferGLES30& framebuffer = *it->second;
        if (!framebuffer.key.Uses(surface))
        {
            ++it;
            continue;
        }
        // The two borrowed pointers are cleared before the erase below frees the object they point
        // at.
        if (&framebuffer == m_CurrentFramebuffer)
            m_CurrentFramebuffer = nullptr;
        if (&framebuffer == m_BackBufferFramebuffer)
            m_BackBufferFramebuffer = nullptr;
        // If the deleted name is the bound one, GL falls back to framebuffer 0 by itself, so a
        // caller that goes on drawing has to bind its target again.
        if (framebuffer.name != 0 && !framebuffer.shellOwned)
            gGL.glDeleteFramebuffers(1, &framebuffer.name);
        // erase returns the next entry, which is why the loop header does not advance the
        // iterator.
        it = framebuffers.erase(it);
    }
}

GLuint GfxDeviceGLES30::BackBufferFramebufferName() const
{
    return m_BackBufferFramebuffer != nullptr ? m_BackBufferFramebuffer->name : 0;
}

// With no current framebuffer the name is that of the back buffer, which is 0 unless the shell
// supplied surfaces for it.
GLuint GfxDeviceGLES30::CurrentFramebufferName() const
{
    return m_CurrentFramebuffer != nullptr ? m_CurrentFramebuffer->name : BackBufferFramebufferName();
}

// Ends each detour that bound other framebuffers for a blit or a read. It sets both the read and
// the draw binding. Draw buffers need no repeat, as GL keeps them with each framebuffer.
void GfxDeviceGLES30::RebindCurrent()
{
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, CurrentFramebufferName());
}

// Binds for drawing and carries out the invalidations DiscardContents left pending. Each flag is
// cleared as it is collected, so one discard costs one invalidation. m_CurrentFramebuffer is left
// to the caller.
void GfxDeviceGLES30::BindFramebuffer(FramebufferGLES30& framebuffer)
{
    const FramebufferKeyGLES30& key = framebuffer.key;
    // glInvalidateFramebuffer names its buffers differently for framebuffer 0 (GL_COLOR, GL_DEPTH,
    // GL_STENCIL) than for a framebuffer object, which takes attachment names.
    const bool defaultFramebuffer = framebuffer.name == 0;
    GLenum drawBuffers[4];
    // Six entries are enough for four colours plus depth and stencil.
    GLenum invalidate[6];
    GLsizei drawCount = 0, invalidateCount = 0;
    for (int i = 0; i < key.colorCount && i < 4; ++i)
    {
        // For example, colours {A, null, B} give the draw buffers attachment 0, GL_NONE,
        // attachment 2, with a count of 3.
        RenderSurfaceGLES30* color = key.colors[i];
        // Draw buffer i may only name attachment i: a missing surface leaves GL_NONE there.
        drawBuffers[drawCount++] = color != nullptr ? GL_COLOR_ATTACHMENT0 + (GLenum)i : GL_NONE;
        if (color != nullptr && (color->invalidateFlags & RenderSurfaceGLES30::kInvalidateOnBind))
        {
            invalidate[invalidateCount++] = defaultFramebuffer ? GL_COLOR : GL_COLOR_ATTACHMENT0 + (GLenum)i;
            color->invalidateFlags &= ~RenderSurfaceGLES30::kInvalidateOnBind;
        }
    }
    RenderSurfaceGLES30* depth = key.depth;
    if (depth != nullptr && depth->kind != RenderSurfaceGLES30::kDummy &&
        (depth->invalidateFlags & RenderSurfaceGLES30::kInvalidateOnBind))
    {
        invalidate[invalidateCount++] = defaultFramebuffer ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        // Stencil is listed whatever the depth format is, because GL ignores an attachment the
        // framebuffer does not have.
        invalidate[invalidateCount++] = defaultFramebuffer ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
        depth->invalidateFlags &= ~RenderSurfaceGLES30::kInvalidateOnBind;
    }
    // The bind comes before the two calls below, since both act on the framebuffer bound at that
    // moment.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.name);
    gGL.glDrawBuffers(drawCount, drawBuffers);
    if (invalidateCount > 0)
        gGL.glInvalidateFramebuffer(GL_FRAMEBUFFER, invalidateCount, invalidate);
}

// Changes only the GL binding and draw buffer. Callers set m_CurrentFramebuffer to null
// themselves, so that the device's record agrees with GL.
void GfxDeviceGLES30::BindBackBuffer()
{
    const GLuint name = BackBufferFramebufferName();
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, name);
    // Framebuffer 0 draws into its back buffer, a framebuffer object into attachment 0.
    const GLenum drawBuffer = name == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0;
    gGL.glDrawBuffers(1, &drawBuffer);
}

// Leaves the read and draw bindings on the two given framebuffers, so callers finish with a
// rebind. GL_NEAREST is the one filter GL accepts once the mask includes depth.
void GfxDeviceGLES30::Blit(GLuint read, GLuint draw, int srcX0, int srcY0, int srcX1, int srcY1, int dstX0,
                           int dstY0, int dstX1, int dstY1, GLbitfield mask)
{
    // The scissor rectangle would clip the blit's destination. It is switched off in GL only and
    // then back on, so m_State stays correct without being touched.
    const bool scissor = m_State.scissorEnabled == 1;
    if (scissor)
        gGL.glDisable(GL_SCISSOR_TEST);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    gGL.glBlitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, GL_NEAREST);
    if (scissor)
        gGL.glEnable(GL_SCISSOR_TEST);
}

// ---- Surfaces --------------------------------------------------------------------------------

RenderSurfaceGLES30* GfxDeviceGLES30::MakeTextureSurface(TextureID texture, int width, int height,
                                                         TextureDimension dimension, GLenum format, bool color)
{
    // The surface is made first and then given empty storage for level 0. A 2D surface is told to
    // own its texture and deletes it later, while a cube surface leaves its texture alone. Cube
    // faces are square, so only the width counts.
    RenderSurfaceGLES30* surface;
    GLenum target;
    if (dimension == kTexDimCube)
    {
        surface = new RenderTextureCubeGLES30(texture, width, format, color);
        target = GL_TEXTURE_CUBE_MAP;
    }
    else if (dimension == kTexDim2D)
    {
        surface = new RenderTexture2DGLES30(*this, texture, width, height, format, color, true);
        target = GL_TEXTURE_2D;
    }
    else
    {
        // Nothing has been allocated yet for other dimensions. Both create functions test for this
        // null before they fill in the surface.
        return nullptr;
    }
    GetOrCreateGLTexture(texture);
    BindTextureOnUnit0(texture, dimension);
    GLenum pixelFormat = 0, type = 0;
    // Even without pixel data, glTexImage2D checks that format and type fit the sized internal
    // format: GL_RGBA8, for instance, goes with GL_RGBA and GL_UNSIGNED_BYTE.
    GLES30TexImageFormat(format, pixelFormat, type);
    if (dimension == kTexDimCube)
        for (int face = 0; face < 6; ++face)
            gGL.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + (GLenum)face, 0, (GLint)format, width, width, 0,
                             pixelFormat, type, nullptr);
    else
        gGL.glTexImage2D(target, 0, (GLint)format, width, height, 0, pixelFormat, type, nullptr);
    return surface;
}

RenderSurfaceGLES30* GfxDeviceGLES30::MakeRenderBufferSurface(int width, int height, int samples,
                                                              TextureDimension dimension, GLenum format, bool color)
{
    // The inner max keeps the upper bound at 1 or more, as std::clamp requires. With a limit of 4,
    // a request for 8 samples becomes 4 and a request for 0 becomes 1.
    samples = std::clamp(samples, 1, std::max(1, gGraphicsCaps.maxSamples));
    if (dimension == kTexDimCube)
        return new RenderBufferCubeGLES30(width, samples, format, color);
    if (dimension == kTexDim2D)
        return new RenderBufferGLES30(width, height, samples, format, color);
    return nullptr;
}

RenderSurfaceBase* GfxDeviceGLES30::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                             TextureDimension dimension, RenderTextureFormat format,
                                                             uint32_t createFlags, int)
{
    RenderSurfaceGLES30* surface;
    if (createFlags & kSurfaceCreateNoStorage)
    {
        surface = new DummyRenderSurfaceGLES30(width, height, true);
    }
    else
    {
        // The sRGB flag overrides the requested format: such a surface is GL_SRGB8_ALPHA8 whatever
        // format was passed.
        const GLenum internalFormat =
            (createFlags & kSurfaceCreateSRGB) ? GL_SRGB8_ALPHA8 : RenderTextureFormatToGLES30(format);
        // A texture is used directly only for 0 or 1 samples. With 4 samples the surface becomes a
        // renderbuffer, whose contents reach a texture through ResolveColorSurface.
        if (texture != 0 && samples < 2)
            surface = MakeTextureSurface(texture, width, height, dimension, internalFormat, true);
        else
            surface = MakeRenderBufferSurface(width, height, samples, dimension, internalFormat, true);
    }
    if (surface != nullptr)
    {
        surface->flags = createFlags;
        // A multisampled surface keeps the identifier its resolved texture will carry.
        surface->textureID = texture;
    }
    return surface;
}

RenderSurfaceBase* GfxDeviceGLES30::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                             TextureDimension dimension, DepthBufferFormat format,
                                                             uint32_t createFlags)
{
    RenderSurfaceGLES30* surface;
    // Depth format 0 asks for no depth, so it gets a placeholder even when storage was not
    // refused.
    if (format == 0 || (createFlags & kSurfaceCreateNoStorage))
    {
        surface = new DummyRenderSurfaceGLES30(width, height, false);
    }
    else
    {
        const bool shadowMap = (createFlags & kSurfaceCreateShadowMap) != 0;
        // The shadow-map flag picks the table, not the place where the surface ends up. Format 2
        // becomes GL_DEPTH_COMPONENT24 for a shadow map, which has no stencil, and
        // GL_DEPTH24_STENCIL8 otherwise, even in a texture.
        const GLenum internalFormat = shadowMap ? DepthFormatToGLES30Texture(format) : DepthFormatToGLES30Buffer(format);
        if (texture != 0 && samples < 2)
        {
            surface = MakeTextureSurface(texture, width, height, dimension, internalFormat, false);
            if (surface != nullptr && shadowMap)
            {
                const GLenum target = dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
                // Relies on MakeTextureSurface having left the texture bound. With these two
                // settings a shadow sampler returns the result of comparing its reference with the
                // stored depth, passing where the reference is less or equal.
                gGL.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
                gGL.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            }
        }
        else
        {
            surface = MakeRenderBufferSurface(width, height, samples, dimension, internalFormat, false);
        }
    }
    if (surface != nullptr)
    {
        surface->flags = createFlags;
        surface->textureID = texture;
    }
    return surface;
}

// Clears the caller's pointer once the surface is gone. A surface marked as back buffer is left as
// it is, pointer included; those go through DestroyNativeSurface.
void GfxDeviceGLES30::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr || surface->backBuffer)
        return;
    // A surface still being drawn to is first taken out of use by returning to the back buffer, so
    // GL is not left on a framebuffer that is about to be deleted.
    if (m_CurrentFramebuffer != nullptr && m_CurrentFramebuffer->key.Uses(surface))
    {
        m_CurrentFramebuffer = nullptr;
        BindBackBuffer();
    }
    // Must precede the delete, because it compares the keys of cached framebuffers with this
    // pointer.
    ForgetFramebuffersOf(surface);
    delete AsGLES30(surface);
    surface = nullptr;
}

// ---- Targets ---------------------------------------------------------------------------------

void GfxDeviceGLES30::SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                       int, CubemapFace face)
{
    // At most four colours are used, the number of slots that the attachment and draw-buffer loops
    // handle.
    const int count = std::clamp(colorCount, 0, 4);
    RenderSurfaceBase* first = count > 0 && colors != nullptr ? colors[0] : nullptr;
    FramebufferGLES30* wanted = nullptr;
    // The back buffer is requested by passing both of its dummies, and wanted then stays null. If
    // only one of them is passed, the pair is treated as an ordinary target and gets a framebuffer
    // of its own.
    if (first != m_BackBufferColorDummy.get() || depth != m_BackBufferDepthDummy.get())
    {
        FramebufferKeyGLES30 key;
        key.colorCount = count;
        for (int i = 0; i < count; ++i)
            key.colors[i] = colors != nullptr ? AsGLES30(colors[i]) : nullptr;
        key.depth = AsGLES30(depth);
        key.face = face;
        wanted = GetFramebuffer(key);
    }
    // Skipping the bind loses no pending invalidation, since DiscardContents invalidates the
    // surfaces of the current framebuffer at once instead of flagging them.
    if (wanted == m_CurrentFramebuffer)
        return;
    if (wanted != nullptr)
        BindFramebuffer(*wanted);
    else
        BindBackBuffer();
    m_CurrentFramebuffer = wanted;
    m_Stats.AddRenderTargetChange();
    // The colour mask depends on whether the target takes colour.
    m_State.blendState = nullptr;
}

// Null covers several cases: the back buffer is the target, the index is out of range, or the slot
// is empty.
RenderSurfaceBase* GfxDeviceGLES30::GetActiveRenderColorSurface(int index)
{
    if (m_CurrentFramebuffer == nullptr || index < 0 || index >= 4 || index >= m_CurrentFramebuffer->key.colorCount)
        return nullptr;
    return m_CurrentFramebuffer->key.colors[index];
}

RenderSurfaceBase* GfxDeviceGLES30::GetActiveRenderDepthSurface()
{
    return m_CurrentFramebuffer != nullptr ? m_CurrentFramebuffer->key.depth : nullptr;
}

// The back buffer counts as taking colour. Any other target does so only if its key holds a colour
// surface.
bool GfxDeviceGLES30::ActiveColorSurfaceTakesColor() const
{
    return m_CurrentFramebuffer == nullptr || m_CurrentFramebuffer->key.FirstColor() != nullptr;
}

bool GfxDeviceGLES30::ActiveColorSurfaceIsMultisampled() const
{
    // The back buffer has no key to look in while it is the target, so its sample count comes from
    // the device's own colour surface.
    if (m_CurrentFramebuffer == nullptr)
        return m_BackBufferColor != nullptr && m_BackBufferColor->samples > 1;
    const RenderSurfaceGLES30* color = m_CurrentFramebuffer->key.FirstColor();
    return color != nullptr && color->samples > 1;
}

// Invalidates at once if the surface is part of the current framebuffer. Otherwise it leaves a
// flag, and BindFramebuffer acts on it when the surface is next bound. The pointer itself is not
// changed.
void GfxDeviceGLES30::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    RenderSurfaceGLES30* record = AsGLES30(surface);
    if (m_CurrentFramebuffer == nullptr || !m_CurrentFramebuffer->key.Uses(record))
    {
        record->invalidateFlags |= RenderSurfaceGLES30::kInvalidateOnBind;
        return;
    }
    const FramebufferKeyGLES30& key = m_CurrentFramebuffer->key;
    GLenum attachments[5];
    GLsizei count = 0;
    // A surface may fill more than one slot, so the loop does not stop at the first match. Five
    // entries hold four colours and the combined depth and stencil attachment.
    for (int i = 0; i < key.colorCount && i < 4; ++i)
        if (key.colors[i] == record)
            attachments[count++] = GL_COLOR_ATTACHMENT0 + (GLenum)i;
    if (key.depth == record)
        attachments[count++] = GL_DEPTH_STENCIL_ATTACHMENT;
    // Acts on whatever GL has bound, so it depends on the other functions rebinding the current
    // framebuffer after their detours.
    gGL.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr)
        return;
    // Both framebuffers are fetched before the blit binds anything, because making one changes the
    // bindings.
    const FramebufferGLES30* read = GetFramebuffer(SingleSurfaceKey(source, nullptr));
    const FramebufferGLES30* draw = GetFramebuffer(SingleSurfaceKey(destination, nullptr));
    const int width = destination->width, height = destination->height;
    // Source and destination rectangles are the same, as GL demands when the source is
    // multisampled. The size is the destination's.
    Blit(read->name, draw->name, 0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT);
    RebindCurrent();
}

// Copies depth from the current target into the given surface. Stencil is not copied, and GL needs
// both sides to have the same depth format for such a blit.
void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (depth == nullptr)
        return;
    const FramebufferGLES30* target = GetFramebuffer(SingleSurfaceKey(color, depth));
    // glReadBuffer changes the framebuffer bound for reading, so the target is bound before its
    // read buffer is set to none. Blit then binds the current framebuffer as the source.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, target->name);
    gGL.glReadBuffer(GL_NONE);
    const int width = depth->width, height = depth->height;
    Blit(CurrentFramebufferName(), target->name, 0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT);
    RebindCurrent();
}

// ---- Read-backs and grabs --------------------------------------------------------------------

GLenum GfxDeviceGLES30::DefaultFramebufferFormat() const
{
    // These queries describe the bound framebuffer, so the callers ask only while the back buffer
    // is the target. All four sizes must match exactly: 5, 6, 5, 0 gives GL_RGB565, while 10, 10,
    // 10, 2 matches no row and gives 0.
    const GLint red = Integer(GL_RED_BITS), green = Integer(GL_GREEN_BITS), blue = Integer(GL_BLUE_BITS),
                alpha = Integer(GL_ALPHA_BITS);
    struct Bits
    {
        GLint red, green, blue, alpha;
        GLenum format;
    };
    const Bits kFormats[] = {{4, 4, 4, 4, GL_RGBA4},
                             {5, 5, 5, 1, GL_RGB5_A1},
                             {5, 6, 5, 0, GL_RGB565},
                             {8, 8, 8, 0, GL_RGB8},
                             {8, 8, 8, 8, GL_RGBA8}};
    for (const Bits& bits : kFormats)
        if (bits.red == red && bits.green == green && bits.blue == blue && bits.alpha == alpha)
            return bits.format;
    return 0;
}

// Reads the rectangle as RGBA bytes into a buffer that must hold width * height * 4 of them. A
// multisampled source is first resolved into a scratch framebuffer, because GL does not read
// pixels from a multisampled framebuffer object.
bool GfxDeviceGLES30::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32)
{
    if (rgba32 == nullptr || width <= 0 || height <= 0)
        return false;
    GLuint readFrom = CurrentFramebufferName();
    bool fromScratch = false;
    if (m_CurrentFramebuffer != nullptr)
    {
        const RenderSurfaceGLES30* color = m_CurrentFramebuffer->key.FirstColor();
        if (color == nullptr || !IsScreenshotFormat(color->internalFormat))
        {
            ErrorString("Active FBO is not compatible with screenshots");
            return false;
        }
        if (color->samples > 1)
        {
            const FramebufferGLES30* scratch =
                GetScratchFramebuffer(color->internalFormat, 0, color->width, color->height);
            // The copy starts at 0, 0 and not at x, y, so pixels keep their positions and
            // glReadPixels can use the same x and y. With x = 10 and width = 100, columns 0 to 109
            // are copied.
            Blit(readFrom, scratch->name, 0, 0, x + width, y + height, 0, 0, x + width, y + height,
                 GL_COLOR_BUFFER_BIT);
            readFrom = scratch->name;
            fromScratch = true;
        }
    }
    else if (Integer(GL_SAMPLE_BUFFERS) > 0 || Integer(GL_SAMPLES) > 1)
    {
        const GLenum format = DefaultFramebufferFormat();
        // For a layout without a known format the scratch step is skipped and the back buffer is
        // read directly.
        if (format != 0)
        {
            const FramebufferGLES30* scratch = GetScratchFramebuffer(format, 0, x + width, y + height);
            Blit(readFrom, scratch->name, 0, 0, x + width, y + height, 0, 0, x + width, y + height,
                 GL_COLOR_BUFFER_BIT);
            readFrom = scratch->name;
            fromScratch = true;
        }
    }
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, readFrom);
    gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    if (fromScratch || readFrom != CurrentFramebufferName())
        RebindCurrent();
    else
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, readFrom);
    return true;
}

// The bounds test adds in 64 bits, so a large destX or destY cannot overflow and slip past it. On
// failure the image is left unwritten by this function.
bool GfxDeviceGLES30::ReadbackImage(ImageDescription& image, int x, int y, int width, int height, int destX,
                                    int destY)
{
    // The rectangle must lie inside the image, in a format pixels can be written in.
    if (image.pixels == nullptr || IsCompressedTextureFormat(image.format) || image.BytesPerPixel() <= 0 ||
        width <= 0 || height <= 0 || destX < 0 || destY < 0 || (int64_t)destX + width > image.width ||
        (int64_t)destY + height > image.height)
        return false;
    // Pixels go straight into the image only if its rows are exactly as long as the rows read: a
    // width of 256 needs rowBytes of 1024. Any destY will do, as it only moves the start.
    if (image.format == kTexFormatRGBA32 && destX == 0 && (int64_t)image.rowBytes == (int64_t)width * 4)
        return CaptureScreenshot(x, y, width, height, image.RowPointer(destY));
    // Otherwise the pixels pass through a temporary RGBA image, and BlitImageAt places them at
    // destX, destY.
    dynamic_array<uint8_t> pixels((size_t)width * (size_t)height * 4, 0, kMemTempAlloc);
    if (!CaptureScreenshot(x, y, width, height, pixels.data()))
        return false;
    ImageDescription source(width, height, width * 4, kTexFormatRGBA32, pixels.data());
    BlitImageAt(image, destX, destY, source);
    return true;
}

void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, int x, int y, int width,
                                           int height)
{
    if (color == nullptr)
        return;
    RenderSurfaceGLES30* destination = AsGLES30(color);
    if (destination->samples > 1)
    {
        ErrorString("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported");
        return;
    }
    // The short way, a direct copy into the texture, needs a single-sampled back buffer as source
    // and a 2D texture as destination. Everything else goes through blits.
    if (m_CurrentFramebuffer == nullptr && destination->kind == RenderSurfaceGLES30::kTexture2D &&
        Integer(GL_SAMPLE_BUFFERS) <= 0 && Integer(GL_SAMPLES) <= 1)
    {
        BindTextureOnUnit0(destination->textureID, kTexDim2D);
        gGL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }

    GLenum sourceFormat;
    int sourceWidth, sourceHeight;
    if (m_CurrentFramebuffer != nullptr)
    {
        const RenderSurfaceGLES30* source = m_CurrentFramebuffer->key.FirstColor();
        if (source == nullptr)
            return;
        sourceFormat = source->internalFormat;
        sourceWidth = source->width;
        sourceHeight = source->height;
    }
    else
    {
        sourceFormat = DefaultFramebufferFormat();
        // The scratch copy must cover the whole grabbed rectangle, even where it reaches past the
        // recorded back buffer size.
        sourceWidth = std::max(m_BackBufferColor->width, x + width);
        sourceHeight = std::max(m_BackBufferColor->height, y + height);
    }
    GLuint readFrom = CurrentFramebufferName();
    // A multisampled source can only be blitted between equal rectangles of equal format. So a
    // shifted or converting grab first copies the source one to one into a single-sampled scratch,
    // then moves the part. With x = 16 and width = 64, the second blit takes columns 16 to 80 to 0
    // to 64.
    if (sourceFormat != destination->internalFormat || x != 0 || y != 0)
    {
        const FramebufferGLES30* scratch = GetScratchFramebuffer(sourceFormat, 0, sourceWidth, sourceHeight);
        Blit(readFrom, scratch->name, 0, 0, sourceWidth, sourceHeight, 0, 0, sourceWidth, sourceHeight,
             GL_COLOR_BUFFER_BIT);
        readFrom = scratch->name;
    }
    const FramebufferGLES30* target = GetFramebuffer(SingleSurfaceKey(destination, nullptr));
    Blit(readFrom, target->name, x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT);
    RebindCurrent();
    // The read buffer belongs to the bound framebuffer, so this follows the rebind. Framebuffer 0
    // reads from GL_BACK, a framebuffer object from an attachment.
    gGL.glReadBuffer(CurrentFramebufferName() == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
}

// ---- The shell's surfaces --------------------------------------------------------------------

RenderSurfaceBase* GfxDeviceGLES30::CreateNativeSurface(RenderSurfaceBase* surface, bool color, GLuint texture,
                                                        GLuint renderbuffer, int width, int height, bool is32Bit,
                                                        int samples, bool backBuffer)
{
    const GLenum format = color ? (is32Bit ? GL_RGBA8 : GL_RGB565) : GL_DEPTH24_STENCIL8;
    // Read before the old surface is deleted. Filling a surface again keeps its identifier, so
    // whoever holds that identifier reaches the new texture.
    const TextureID identifier = surface != nullptr ? surface->textureID : CreateTextureID();
    const bool inTexture = color && texture != 0;
    if (surface != nullptr)
    {
        // A surface is filled again only in its own kind; its framebuffers are made anew.
        RenderSurfaceGLES30* existing = AsGLES30(surface);
        const RenderSurfaceGLES30::Kind kind =
            inTexture ? RenderSurfaceGLES30::kTexture2D : RenderSurfaceGLES30::kRenderBuffer;
        // On a mismatch the old surface is left intact and null is returned. On success the old
        // object is deleted and another returned, so the caller must replace its pointer.
        if (existing->kind != kind)
        {
            ErrorString("Native surface of another kind cannot be filled again");
            return nullptr;
        }
        // This also clears the back buffer framebuffer if it used the surface.
        // DestroyNativeSurface then no longer sees a back buffer surface, and the dummies keep
        // their sizes until UpdateNativeBackBuffer is called again.
        ForgetFramebuffersOf(existing);
        DestroyNativeSurface(existing);
    }
    RenderSurfaceGLES30* made;
    if (inTexture)
        made = new RenderTexture2DGLES30(*this, identifier, width, height, format, color, false);
    else
        made = new RenderBufferGLES30(renderbuffer, width, height, samples, format, color);
    made->textureID = identifier;
    made->samples = std::max(1, samples);
    made->backBuffer = backBuffer ? 1 : 0;
    // Has to follow DestroyNativeSurface, which removes the entry for this same identifier.
    // Without a texture, the entry is removed so the identifier does not lead to an old name.
    if (texture != 0)
        RegisterTextureIdMapEntry(identifier, (intptr_t)texture);
    else
        RemoveTextureIdMapEntry(identifier);
    return made;
}

// Unlike DestroyRenderSurface, this also deletes back buffer surfaces, and it takes the pointer by
// value, so the caller's copy is dead afterwards.
void GfxDeviceGLES30::DestroyNativeSurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (m_CurrentFramebuffer != nullptr && m_CurrentFramebuffer->key.Uses(surface))
        m_CurrentFramebuffer = nullptr;
    // Must be worked out before ForgetFramebuffersOf, which clears the pointer tested here.
    const bool wasBackBuffer = m_BackBufferFramebuffer != nullptr && m_BackBufferFramebuffer->key.Uses(surface);
    ForgetFramebuffersOf(surface);
    if (wasBackBuffer)
        UpdateNativeBackBuffer(nullptr, nullptr);
    RemoveTextureIdMapEntry(surface->textureID);
    delete AsGLES30(surface);
}

// Files the shell's framebuffer under this pair, so that UpdateNativeBackBuffer finds it instead
// of generating one. It has to come before the first lookup of the pair, as an existing entry is
// not replaced.
void GfxDeviceGLES30::RegisterNativeFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, GLuint framebuffer)
{
    GetFramebuffer(SingleSurfaceKey(color, depth), framebuffer);
}

void GfxDeviceGLES30::UpdateNativeBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (color == nullptr && depth == nullptr)
    {
        // With no surfaces the back buffer is framebuffer 0 again, and the dummies' size of 0
        // shows that none is known.
        m_BackBufferFramebuffer = nullptr;
        m_BackBufferColorDummy->width = m_BackBufferColorDummy->height = 0;
        m_BackBufferDepthDummy->width = m_BackBufferDepthDummy->height = 0;
        return;
    }
    m_BackBufferFramebuffer = GetFramebuffer(SingleSurfaceKey(color, depth));
    // Colour decides the size, and depth is used only when there is no colour. The dummies take
    // that size because they stand for the back buffer in SetRenderTargets.
    const RenderSurfaceBase* sized = color != nullptr ? color : depth;
    for (RenderSurfaceGLES30* dummy : {m_BackBufferColorDummy.get(), m_BackBufferDepthDummy.get()})
    {
        dummy->width = sized->width;
        dummy->height = sized->height;
    }
}

void GfxDeviceGLES30::SetNativeBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // The update comes first because BindBackBuffer takes its name from the framebuffer chosen
    // here. Clearing the current framebuffer then records the back buffer as the target.
    UpdateNativeBackBuffer(color, depth);
    BindBackBuffer();
    m_CurrentFramebuffer = nullptr;
}
