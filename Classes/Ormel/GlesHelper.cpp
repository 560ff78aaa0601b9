/*
 * Builds, binds, presents and releases the OpenGL ES objects behind a display's surfaces. The
 * record passed in carries the state: the system framebuffer is built first, then the optional
 * off-screen target and multisampled buffers, then the depth buffer, and last the engine's
 * surfaces are made over the resulting names. At the end of a frame the picture is resolved,
 * captured if asked, stretched to the system framebuffer and then presented. Functions that work
 * on a record's GL objects mostly switch to its context for their duration, and the capabilities
 * found at start decide on multisampling, discarding and packed depth with stencil.
 */
#include "Classes/Ormel/GlesHelper.h"

#include <GLES2/gl2ext.h>

#include "Classes/Ormel/CVTextureCache.h"
#include "Classes/Ormel/UpscaleBlit.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellRendering.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/Player/Screenshot.h"
#include "platform/apple/Exception.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/SystemVersion.h"

// Placed after single GL calls so that an error is printed with the line that raised it. An error
// left unread would be reported at a later, unrelated check.
#define ORMEL_GLES_CHECK() CheckGLError("Classes/Ormel/GlesHelper", __LINE__)

namespace
{
const char* const kGlesHelperFile = "Classes/Ormel/GlesHelper";

GLESSurfaceCapabilities s_GlesSurfaceCaps;
// The engine texture the upscale blits, by identifier: the engine may destroy its objects.

int GlesSurfaceContextAPI(const OrmelDisplaySurfaceGLES* surface)
{
    return apple::EAGLContextGetAPI(surface->glContext);
}

// Works on the renderbuffer bound at the time. An ES 2 context needs Apple's extension function;
// if the lookup finds none, no storage is allocated.
void GlesStorageMultisample(const OrmelDisplaySurfaceGLES* surface, GLsizei samples, GLenum format, GLsizei width,
                            GLsizei height)
{
    if (GlesSurfaceContextAPI(surface) > 2)
        gGL.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else if (auto apple = LookupGLFunctionAs<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC>(
                 "glRenderbufferStorageMultisampleAPPLE"))
        apple(GL_RENDERBUFFER, samples, format, width, height);
}

// Asked for both the colour and the depth storage, so the two agree: a framebuffer whose
// attachments differ in sample count is incomplete. A count of 0 or 1 means plain storage.
bool GlesWantsMultisampling(const OrmelDisplaySurfaceGLES* surface)
{
    return s_GlesSurfaceCaps.msaaAvailable && surface->sampleCount > 1;
}

// Tells the driver that the attachments' contents need not be kept, which spares writing them back
// to memory. Afterwards they are undefined, so this belongs after their last use.
void GlesDiscardAttachments(const OrmelDisplaySurfaceGLES* surface, GLenum target, GLsizei count,
                            const GLenum* attachments)
{
    if (GlesSurfaceContextAPI(surface) > 2)
        gGL.glInvalidateFramebuffer(target, count, attachments);
    else if (auto discard = LookupGLFunctionAs<PFNGLDISCARDFRAMEBUFFEREXTPROC>("glDiscardFramebufferEXT"))
        discard(target, count, attachments);
}

// The framebuffer the engine renders into, and its colour object.
GLuint GlesRenderedFramebuffer(const OrmelDisplaySurfaceGLES* surface)
{
    // Multisampling comes first because it may exist along with a target, which then only receives
    // the resolved picture. BuildDepthBufferGLES attaches the depth buffer to the framebuffer
    // chosen here.
    if (surface->msaaFramebuffer != 0)
        return surface->msaaFramebuffer;
    return surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer;
}

void GlesDeleteRenderbuffer(GLuint& name)
{
    if (name == 0)
        return;
    gGL.glDeleteRenderbuffers(1, &name);
    ORMEL_GLES_CHECK();
    name = 0;
}

void GlesDeleteFramebuffer(GLuint& name)
{
    if (name == 0)
        return;
    gGL.glDeleteFramebuffers(1, &name);
    ORMEL_GLES_CHECK();
    name = 0;
}

// The layer's storage for the bound renderbuffer: its drawable's format at its pixel size.
void RenderbufferStorageFromDrawable(const apple::EAGLLayer* layer)
{
    if (layer == nullptr)
        return;
    const GLenum format = layer->colorFormat == apple::kEAGLColorFormatRGB565 ? GL_RGB565 : GL_RGBA8;
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, format, layer->pixelWidth, layer->pixelHeight);
}

// A surface made over a texture has its identifier mapped to the texture; one over a
// renderbuffer has none. The devices refill a previous surface only in its own kind: one of the
// other kind goes first and a new one is made.
RenderSurfaceBase* ReusableColorSurface(RenderSurfaceBase*& previous, bool overTexture)
{
    // When multisampling is switched on for an off-screen display, for example, the previous
    // surface is mapped to a texture while the new colour object is a renderbuffer: true against
    // false, so the old surface is destroyed.
    if (previous != nullptr && (QueryTextureIdMapEntry(previous->textureID) != 0) != overTexture)
        DestroyColorSurface(previous);
    return previous;
}

// Framebuffer objects stay with the context that made them: the device, which renders in the
// main display's context, is handed another display's framebuffers only as their attachments
// (it makes framebuffers of its own over them), and that display stretches its picture itself.
bool GlesInDeviceContext(const OrmelDisplaySurfaceGLES* surface)
{
    // A display also counts as being in the device's context when there is no main context or it
    // has none of its own.
    apple::EAGLContext* main = MainDisplayGLContext();
    return main == nullptr || surface->glContext == nullptr || surface->glContext == main;
}

} // namespace

const GLESSurfaceCapabilities& GetGLESSurfaceCapabilities()
{
    return s_GlesSurfaceCaps;
}

void InitRenderingGLES()
{
    const int api = OrmelSelectedRenderingAPI();
    ORMEL_PLATFORM_ASSERT(api == apiOpenGLES2 || api == apiOpenGLES3, "InitRenderingGLES", kGlesHelperFile, 48,
                          "api == apiOpenGLES2 || api == apiOpenGLES3");
    // ES 3 has the three features in its core, so the extension list is only asked under ES 2.
    const bool gles3 = api == apiOpenGLES3;
    s_GlesSurfaceCaps.msaaAvailable = gles3 || QueryGLExtension("GL_APPLE_framebuffer_multisample");
    s_GlesSurfaceCaps.discardAvailable = gles3 || QueryGLExtension("GL_EXT_discard_framebuffer");
    s_GlesSurfaceCaps.packedDepthStencilAvailable = gles3 || QueryGLExtension("GL_OES_packed_depth_stencil");
}

void ResetRenderingGLES()
{
    s_GlesSurfaceCaps = GLESSurfaceCapabilities();
}

void CheckGLError(const char* file, int line)
{
    const GLenum error = gGL.glGetError();
    if (error != GL_NO_ERROR)
        PrintConsole("OpenGLES error 0x%04X in %s:%i\n", (unsigned)error, file, line);
}

// A null or already current context changes nothing, and the destructor then neither flushes nor
// switches. Scopes can therefore be nested, as when a build function calls its release function
// for the same surface.
GLContextScope::GLContextScope(apple::EAGLContext* context)
{
    m_Previous = apple::EAGLContextGetCurrent();
    if (context != nullptr && context != m_Previous)
    {
        apple::EAGLContextSetCurrent(context);
        m_Changed = true;
    }
}

GLContextScope::~GLContextScope()
{
    if (!m_Changed)
        return;
    // What this context made becomes visible to the others of its share group once flushed.
    gGL.glFlush();
    apple::EAGLContextSetCurrent(m_Previous);
}

void SetCurrentGLContext(apple::EAGLContext* context)
{
    apple::EAGLContextSetCurrent(context);
}

// With a context to share, the new one must use the same API, so no choice is made. Otherwise ES 3
// is tried first, given system version 7 and permission, and ES 2 follows if that gave nothing.
// The result is null when neither is allowed or can be created.
apple::EAGLContext* CreateGLContext(apple::EAGLContext* share)
{
    if (share != nullptr)
        return apple::EAGLContextCreate(apple::EAGLContextGetAPI(share), share);
    apple::EAGLContext* context = nullptr;
    if (apple::GetOSVersionFlags().atLeast70 && IsRenderingAPIAllowed(apiOpenGLES3))
        context = apple::EAGLContextCreate(apiOpenGLES3, nullptr);
    if (context == nullptr && IsRenderingAPIAllowed(apiOpenGLES2))
        context = apple::EAGLContextCreate(apiOpenGLES2, nullptr);
    return context;
}

// Starts by releasing the earlier objects, so it can be called again when the size or format
// changes. Only colour is attached here; depth follows in BuildDepthBufferGLES, once it is known
// which framebuffer the engine renders into.
void BuildSystemSurfaceGLES(OrmelDisplaySurfaceGLES* surface)
{
    GLContextScope scope(surface->glContext);
    ReleaseSystemSurfaceGLES(surface);

    if (apple::EAGLLayer* layer = surface->displayLayer)
    {
        // The layer's properties are set before RenderbufferStorageFromDrawable, which reads the
        // colour format back from the layer to choose the storage.
        layer->opaque = true;
        layer->retainedBacking = false;
        layer->colorFormat = surface->color32Bit ? apple::kEAGLColorFormatRGBA8 : apple::kEAGLColorFormatRGB565;
    }
    // Kept for the multisampled colour buffer: resolving needs the same format on both sides.
    surface->colorFormat = surface->color32Bit ? GL_RGBA8 : GL_RGB565;

    gGL.glGenRenderbuffers(1, &surface->systemColorRenderbuffer);
    ORMEL_GLES_CHECK();
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer);
    ORMEL_GLES_CHECK();
    RenderbufferStorageFromDrawable(surface->displayLayer);
    ORMEL_GLES_CHECK();

    gGL.glGenFramebuffers(1, &surface->systemFramebuffer);
    ORMEL_GLES_CHECK();
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer);
    ORMEL_GLES_CHECK();
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  surface->systemColorRenderbuffer);
    ORMEL_GLES_CHECK();
}

// With a target or multisampled framebuffer in place the depth buffer is attached there, so it is
// left for ReleaseDepthBufferGLES. That test reads the target's names, so the result depends on
// whether the target has already been released.
void ReleaseSystemSurfaceGLES(OrmelDisplaySurfaceGLES* surface)
{
    GLContextScope scope(surface->glContext);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    ORMEL_GLES_CHECK();
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ORMEL_GLES_CHECK();
    if (surface->systemColorRenderbuffer != 0)
    {
        // The layer's storage is let go before the renderbuffer goes.
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer);
        ORMEL_GLES_CHECK();
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, 0);
        ORMEL_GLES_CHECK();
        GlesDeleteRenderbuffer(surface->systemColorRenderbuffer);
    }
    // Without a target or multisampled framebuffer the depth buffer hangs on the system one.
    if (surface->targetFramebuffer == 0 && surface->msaaFramebuffer == 0)
        GlesDeleteRenderbuffer(surface->depthRenderbuffer);
    GlesDeleteFramebuffer(surface->systemFramebuffer);
}

// The render and system sizes must be set beforehand, as they decide whether a target is needed.
// Rendering at 1280x720 for a 1920x1080 screen gets one; equal sizes without a texture cache get
// none, and targetFramebuffer stays 0, which the other functions read as rendering straight to the
// system framebuffer.
void BuildTargetSurfaceGLES(OrmelDisplaySurfaceGLES* surface)
{
    GLContextScope scope(surface->glContext);
    ReleaseTargetSurfaceGLES(surface);

    const bool offscreen = surface->renderWidth != surface->systemWidth ||
                           surface->renderHeight != surface->systemHeight || surface->useTextureCache;
    if (offscreen)
    {
        if (surface->useTextureCache)
        {
            // With a cache, the texture and its storage come from the cache, so the allocation
            // below is skipped. If no cache can be made, an ordinary texture takes its place.
            surface->textureCache = CVCacheCreate();
            if (surface->textureCache != nullptr)
            {
                surface->cacheTexture = CVCacheRenderTargetCreate(surface->textureCache, (int)surface->renderWidth,
                                                                  (int)surface->renderHeight,
                                                                  &surface->cachePixelBuffer);
                surface->targetTexture = GetGLTextureFromCVTextureCache(surface->cacheTexture);
            }
        }
        if (surface->textureCache == nullptr)
        {
            gGL.glGenTextures(1, &surface->targetTexture);
            ORMEL_GLES_CHECK();
        }
        gGL.glBindTexture(GL_TEXTURE_2D, surface->targetTexture);
        ORMEL_GLES_CHECK();
        // The default minifying filter expects mipmaps, which this texture does not have, and ES 2
        // samples textures with sides that are no power of two only when clamped. Linear filtering
        // also smooths the later stretch to the screen.
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        ORMEL_GLES_CHECK();
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        ORMEL_GLES_CHECK();
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        ORMEL_GLES_CHECK();
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        ORMEL_GLES_CHECK();
        if (surface->textureCache == nullptr)
        {
            const GLenum format = surface->color32Bit ? GL_RGBA : GL_RGB;
            const GLenum type = surface->color32Bit ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT_5_6_5;
            gGL.glTexImage2D(GL_TEXTURE_2D, 0, (GLint)format, (GLsizei)surface->renderWidth,
                             (GLsizei)surface->renderHeight, 0, format, type, nullptr);
            ORMEL_GLES_CHECK();
        }
        gGL.glGenFramebuffers(1, &surface->targetFramebuffer);
        ORMEL_GLES_CHECK();
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFramebuffer);
        ORMEL_GLES_CHECK();
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetTexture, 0);
        ORMEL_GLES_CHECK();
        gGL.glBindTexture(GL_TEXTURE_2D, 0);
        ORMEL_GLES_CHECK();
    }

    // Independent of the target: at the screen's own size the samples are resolved straight into
    // the system framebuffer, otherwise into the target. The buffer has the render size in both
    // cases.
    if (GlesWantsMultisampling(surface))
    {
        gGL.glGenRenderbuffers(1, &surface->msaaColorRenderbuffer);
        ORMEL_GLES_CHECK();
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRenderbuffer);
        ORMEL_GLES_CHECK();
        gGL.glGenFramebuffers(1, &surface->msaaFramebuffer);
        ORMEL_GLES_CHECK();
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFramebuffer);
        ORMEL_GLES_CHECK();
        GlesStorageMultisample(surface, surface->sampleCount, surface->colorFormat, (GLsizei)surface->renderWidth,
                               (GLsizei)surface->renderHeight);
        ORMEL_GLES_CHECK();
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      surface->msaaColorRenderbuffer);
        ORMEL_GLES_CHECK();
    }
}

void ReleaseTargetSurfaceGLES(OrmelDisplaySurfaceGLES* surface)
{
    GLContextScope scope(surface->glContext);
    // Only a texture generated here is deleted; one from a cache goes with the cache's render
    // target. The test needs textureCache, so it comes before the block that clears it.
    if (surface->targetTexture != 0 && surface->textureCache == nullptr)
    {
        gGL.glDeleteTextures(1, &surface->targetTexture);
        ORMEL_GLES_CHECK();
    }
    surface->targetTexture = 0;
    if (surface->cacheTexture != nullptr || surface->cachePixelBuffer != nullptr || surface->textureCache != nullptr)
    {
        CVCacheReleaseRenderTarget(surface->textureCache, surface->cacheTexture, surface->cachePixelBuffer);
        surface->cacheTexture = nullptr;
        surface->cachePixelBuffer = nullptr;
        surface->textureCache = nullptr;
    }
    GlesDeleteFramebuffer(surface->targetFramebuffer);
    GlesDeleteRenderbuffer(surface->msaaColorRenderbuffer);
    GlesDeleteFramebuffer(surface->msaaFramebuffer);
}

// Has to follow the target's build, because the new buffer is attached to whichever framebuffer
// the engine renders into at that moment. With depth24Bit set and packing available the format is
// GL_DEPTH24_STENCIL8; otherwise depth is 24 or 16 bits and there is no stencil.
void BuildDepthBufferGLES(OrmelDisplaySurfaceGLES* surface)
{
    GLContextScope scope(surface->glContext);
    ReleaseDepthBufferGLES(surface);

    const bool packed = surface->depth24Bit && s_GlesSurfaceCaps.packedDepthStencilAvailable;
    if (packed)
        surface->depthFormat = GL_DEPTH24_STENCIL8;
    else
        surface->depthFormat = surface->depth24Bit ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;

    gGL.glGenRenderbuffers(1, &surface->depthRenderbuffer);
    ORMEL_GLES_CHECK();
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRenderbuffer);
    ORMEL_GLES_CHECK();
    if (GlesWantsMultisampling(surface))
        GlesStorageMultisample(surface, surface->sampleCount, surface->depthFormat, (GLsizei)surface->renderWidth,
                               (GLsizei)surface->renderHeight);
    else
        gGL.glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, (GLsizei)surface->renderWidth,
                                  (GLsizei)surface->renderHeight);
    ORMEL_GLES_CHECK();

    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GlesRenderedFramebuffer(surface));
    ORMEL_GLES_CHECK();
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRenderbuffer);
    ORMEL_GLES_CHECK();
    if (packed)
    {
        // The one packed renderbuffer is attached a second time, since ES 2 has no combined depth
        // and stencil attachment point.
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      surface->depthRenderbuffer);
        ORMEL_GLES_CHECK();
    }
}

void ReleaseDepthBufferGLES(OrmelDisplaySurfaceGLES* surface)
{
    GLContextScope scope(surface->glContext);
    GlesDeleteRenderbuffer(surface->depthRenderbuffer);
}

// Runs after the builds, as it hands their GL names to the engine. With multisampling the engine
// gets the multisampled renderbuffer, with only a target the target's texture, and otherwise the
// system renderbuffer. The earlier surfaces are passed in to be refilled.
void BindEngineSurfacesGLES(OrmelDisplaySurfaceGLES* surface)
{
    GLContextScope scope(surface->glContext);
    GLuint framebuffer = surface->systemFramebuffer;
    GLuint texture = 0;
    GLuint renderbuffer = surface->systemColorRenderbuffer;
    if (surface->msaaFramebuffer != 0)
    {
        framebuffer = surface->msaaFramebuffer;
        renderbuffer = surface->msaaColorRenderbuffer;
    }
    else if (surface->targetFramebuffer != 0)
    {
        framebuffer = surface->targetFramebuffer;
        texture = surface->targetTexture;
        renderbuffer = 0;
    }
    surface->renderColorBuffer =
        CreateColorSurface(ReusableColorSurface(surface->renderColorBuffer, texture != 0), texture, renderbuffer,
                           (int)surface->renderWidth, (int)surface->renderHeight, surface->color32Bit != 0,
                           surface->sampleCount, true);
    surface->renderDepthBuffer =
        CreateDepthSurface(surface->renderDepthBuffer, 0, surface->depthRenderbuffer, (int)surface->renderWidth,
                           (int)surface->renderHeight, surface->depth24Bit != 0, surface->sampleCount, true);
    // A display with a context of its own is left out, since its framebuffer names mean nothing in
    // the device's context.
    if (GlesInDeviceContext(surface))
        BindSurfacesToFramebuffer(surface->renderColorBuffer, surface->renderDepthBuffer, framebuffer);

    if (surface->msaaFramebuffer != 0 || surface->targetFramebuffer != 0)
    {
        surface->systemColorBuffer =
            CreateColorSurface(surface->systemColorBuffer, 0, surface->systemColorRenderbuffer,
                               (int)surface->systemWidth, (int)surface->systemHeight, surface->color32Bit != 0, 1,
                               true);
        // Has neither texture nor renderbuffer behind it, but PreparePresentGLES needs a depth
        // surface to go with the system colour surface when it sets the back buffer.
        surface->systemDepthBuffer = CreateDepthSurface(surface->systemDepthBuffer, 0, 0, (int)surface->systemWidth,
                                                        (int)surface->systemHeight, surface->depth24Bit != 0, 1, true);
        if (GlesInDeviceContext(surface))
            BindSurfacesToFramebuffer(surface->systemColorBuffer, surface->systemDepthBuffer,
                                      surface->systemFramebuffer);
    }
    else
    {
        DestroyColorSurface(surface->systemColorBuffer);
        DestroyDepthSurface(surface->systemDepthBuffer);
    }
}

void ReleaseEngineSurfacesGLES(OrmelDisplaySurfaceGLES* surface)
{
    GLContextScope scope(surface->glContext);
    DestroyColorSurface(surface->renderColorBuffer);
    DestroyColorSurface(surface->systemColorBuffer);
    DestroyDepthSurface(surface->renderDepthBuffer);
    DestroyDepthSurface(surface->systemDepthBuffer);
}

// The steps depend on each other: the resolve fills the target, the screenshot reads it, the
// stretch copies it to the system framebuffer, and only then may contents be discarded. Presenting
// itself is left to PresentSurfaceGLES.
void PreparePresentGLES(OrmelDisplaySurfaceGLES* surface)
{
    GLContextScope scope(surface->glContext);
    if (surface->sampleCount > 1 && s_GlesSurfaceCaps.msaaAvailable && surface->msaaFramebuffer != 0)
    {
        const GLuint destination =
            surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer;
        gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFramebuffer);
        ORMEL_GLES_CHECK();
        gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
        ORMEL_GLES_CHECK();
        // Only colour is resolved, so the samples' depth and stencil are given up before the blit.
        const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        GlesDiscardAttachments(surface, GL_READ_FRAMEBUFFER, 2, depthStencil);
        ORMEL_GLES_CHECK();
        // ES 3 resolves only between equal rectangles, so the stretch to the screen has to be a
        // step of its own. Without a target both sizes are the same, and the samples can go
        // directly to the system framebuffer.
        if (GlesSurfaceContextAPI(surface) > 2)
            gGL.glBlitFramebuffer(0, 0, (GLint)surface->renderWidth, (GLint)surface->renderHeight, 0, 0,
                                  (GLint)surface->renderWidth, (GLint)surface->renderHeight, GL_COLOR_BUFFER_BIT,
                                  GL_NEAREST);
        else if (auto resolve = LookupGLFunctionAs<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>(
                     "glResolveMultisampleFramebufferAPPLE"))
            resolve();
        ORMEL_GLES_CHECK();
    }

    if (surface->allowScreenshot && IsScreenshotPending())
    {
        // Taken from the resolved picture, since multisampled buffers cannot be read directly.
        // With a target the screenshot has the render size, not the screen's.
        const GLuint captured =
            surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer;
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, captured);
        ORMEL_GLES_CHECK();
        CaptureScreenshotIfPending();
    }

    CallRenderDelegateFrameResolved();

    if (surface->targetTexture != 0 && !GlesInDeviceContext(surface))
    {
        // Both framebuffers belong to this display's context, so a blit does the stretch without
        // the engine's device: 1280x720 becomes 1920x1080, for example, with linear filtering.
        gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->targetFramebuffer);
        gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->systemFramebuffer);
        gGL.glBlitFramebuffer(0, 0, (GLint)surface->renderWidth, (GLint)surface->renderHeight, 0, 0,
                              (GLint)surface->systemWidth, (GLint)surface->systemHeight, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
        ORMEL_GLES_CHECK();
    }
    else if (surface->targetTexture != 0)
    {
        // The engine draws this stretch, so the main display's context has to be current, and the
        // system surfaces become its back buffer before the draw. If that context is already
        // current, the scope changes nothing.
        GLContextScope mainScope(MainDisplayGLContext());
        ORMEL_PLATFORM_ASSERT(surface->systemColorBuffer != nullptr && surface->systemDepthBuffer != nullptr,
                              "PreparePresentGLES", kGlesHelperFile, 322,
                              "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        SetCurrentBackBuffer(surface->systemColorBuffer, surface->systemDepthBuffer);
        UpscaleToSystemSurfaceGLES(surface->targetTexture, (int)surface->renderWidth, (int)surface->renderHeight,
                                   (int)surface->systemWidth, (int)surface->systemHeight);
    }

    if (s_GlesSurfaceCaps.discardAvailable)
    {
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface->msaaFramebuffer != 0)
        {
            GlesDiscardAttachments(surface, GL_READ_FRAMEBUFFER, 3, all);
            ORMEL_GLES_CHECK();
        }
        if (surface->targetFramebuffer != 0)
        {
            gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFramebuffer);
            ORMEL_GLES_CHECK();
            GlesDiscardAttachments(surface, GL_FRAMEBUFFER, 3, all);
            ORMEL_GLES_CHECK();
        }
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer);
        ORMEL_GLES_CHECK();
        // Starting at the second entry leaves the colour attachment out: it holds the picture
        // about to be presented.
        GlesDiscardAttachments(surface, GL_FRAMEBUFFER, 2, all + 1);
        ORMEL_GLES_CHECK();
    }
}

void PresentSurfaceGLES(OrmelDisplaySurfaceGLES* surface)
{
    if (surface->glContext == nullptr || surface->systemColorRenderbuffer == 0)
        return;
    GLContextScope scope(surface->glContext);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer);
    ORMEL_GLES_CHECK();
    // What presenting the renderbuffer does: in the window its pixels go to the window's own
    // framebuffer, which is then shown.
    int windowWidth = 0, windowHeight = 0;
    // Without a window the function ends here, and the finished picture stays in the system
    // framebuffer for reading back.
    if (!apple::GetGLESWindowDrawableSize(windowWidth, windowHeight))
        return;
    // The blit needs other bindings, so the caller's framebuffer is noted here and bound again
    // after the swap. PreparePresentGLES and PresentFrame leave the system framebuffer bound.
    GLint drawn = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->systemFramebuffer);
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gGL.glBlitFramebuffer(0, 0, (GLint)surface->systemWidth, (GLint)surface->systemHeight, 0, 0, windowWidth,
                          windowHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    ORMEL_GLES_CHECK();
    apple::SwapGLESWindow();
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)drawn);
}

void BeginFrameGLES(OrmelDisplaySurfaceGLES* mainDisplay)
{
    if (mainDisplay == nullptr || mainDisplay->renderColorBuffer == nullptr)
        return;
    SetCurrentBackBuffer(mainDisplay->renderColorBuffer, mainDisplay->renderDepthBuffer);
}

void UpscaleToSystemSurfaceGLES(GLuint texture, int renderWidth, int renderHeight, int systemWidth, int systemHeight)
{
    BlitOverSystemSurface(ShellLowerResBlitTexture(), renderWidth, renderHeight, false, systemWidth, systemHeight,
                          [&](LowerResBlitTexture& blit, GfxDevice&) {
        // The texture stands for the GL texture: its identifier maps to it.
        InitTextureIdMap();
        // Registered on each upscale, because the target's GL name changes whenever the target is
        // rebuilt.
        RegisterTextureIdMapEntry(blit.GetTextureID(), (intptr_t)texture);
    });
}

// Makes no context current itself: the surface's own must be, as framebuffer names hold only
// there. Without a usable picture or size the screen is still cleared to opaque black.
void DrawPictureOverSystemSurfaceGLES(OrmelDisplaySurfaceGLES* surface, const uint8_t* rgba, int width, int height,
                                      int x, int y, int drawWidth, int drawHeight)
{
    if (surface == nullptr || surface->systemFramebuffer == 0)
        return;
    GLint drawn = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer);
    gGL.glViewport(0, 0, (GLsizei)surface->systemWidth, (GLsizei)surface->systemHeight);
    gGL.glDisable(GL_SCISSOR_TEST);
    gGL.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    ORMEL_GLES_CHECK();
    if (rgba != nullptr && width > 0 && height > 0 && drawWidth > 0 && drawHeight > 0)
    {
        // The picture goes through a texture of its own and a framebuffer's stretch: no engine
        // state is touched while the engine has not drawn its first frame.
        GLuint texture = 0, framebuffer = 0;
        gGL.glGenTextures(1, &texture);
        gGL.glBindTexture(GL_TEXTURE_2D, texture);
        gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gGL.glGenFramebuffers(1, &framebuffer);
        gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        gGL.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->systemFramebuffer);
        // The position counts from the screen's lower left: 400x300 drawn as 800x600 at 112, 84
        // covers 112, 84 to 912, 684. Nothing is flipped, so the first row of rgba lands at the
        // bottom.
        gGL.glBlitFramebuffer(0, 0, width, height, x, y, x + drawWidth, y + drawHeight, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
        ORMEL_GLES_CHECK();
        gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gGL.glDeleteFramebuffers(1, &framebuffer);
        gGL.glBindTexture(GL_TEXTURE_2D, 0);
        gGL.glDeleteTextures(1, &texture);
    }
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)drawn);
}

// GL may give a deleted texture's name to a new one, so a mapping left behind could lead the blit
// to an unrelated texture.
void ReleaseUpscaleTextureGLES()
{
    // The GL texture is the display's and goes with it; the blit texture stays with the screen
    // manager and only lets go of the name.
    if (LowerResBlitTexture* texture = FindShellLowerResBlitTexture())
        RemoveTextureIdMapEntry(texture->GetTextureID());
}

#undef ORMEL_GLES_CHECK
