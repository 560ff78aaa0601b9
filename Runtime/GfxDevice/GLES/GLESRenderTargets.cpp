/*
 * Forwards the shell's surfaces and framebuffer to the OpenGL ES device in use, which is looked up
 * afresh at each call. GLESOffscreenBackBuffer is built on these same functions: its constructor
 * makes the GL storage, wraps it in two surfaces, ties its framebuffer to the pair and makes the
 * pair the back buffer. Its destructor takes the back buffer off the pair first, then frees the
 * surfaces and last the GL objects. Both need the device's GL context to be current.
 */
#include "Runtime/GfxDevice/GLES/GLESRenderTargets.h"

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

namespace
{
// The OpenGL ES device in use, or null.
GfxDeviceGLES* CurrentGLESDevice()
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return nullptr;
    const GfxRendererKind kind = device->GetRenderer();
    // The static_cast below checks nothing at run time, so the renderer kind is tested first. A
    // device of another graphics API answers null, just like no device at all.
    if (kind != kGfxRendererOpenGLES20 && kind != kGfxRendererOpenGLES30)
        return nullptr;
    return static_cast<GfxDeviceGLES*>(device);
}
} // namespace

const char* FramebufferStatusNameGLES(GLenum status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
        return "INCOMPLETE_DIMENSIONS";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "UNSUPPORTED";
    // Also reached by 0, which glCheckFramebufferStatus returns when the call itself fails, and by
    // the multisample status of OpenGL ES 3.
    default:
        return "unknown error";
    }
}

bool CheckFramebufferCompleteGLES()
{
    const GLenum status = gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    ErrorString(FormatString("Framebuffer is not complete: %s", FramebufferStatusNameGLES(status)).c_str());
    return false;
}

RenderSurfaceBase* CreateNativeColorSurfaceGLES(RenderSurfaceBase* surface, GLuint texture, GLuint renderbuffer,
                                                int width, int height, bool is32Bit, int samples, bool backBuffer)
{
    GfxDeviceGLES* device = CurrentGLESDevice();
    return device != nullptr ? device->CreateNativeSurface(surface, true, texture, renderbuffer, width, height,
                                                           is32Bit, samples, backBuffer)
                             : nullptr;
}

RenderSurfaceBase* CreateNativeDepthSurfaceGLES(RenderSurfaceBase* surface, GLuint texture, GLuint renderbuffer,
                                                int width, int height, bool is32Bit, int samples, bool backBuffer)
{
    GfxDeviceGLES* device = CurrentGLESDevice();
    return device != nullptr ? device->CreateNativeSurface(surface, false, texture, renderbuffer, width, height,
                                                           is32Bit, samples, backBuffer)
                             : nullptr;
}

void DestroyNativeSurfaceGLES(RenderSurfaceBase*& surface)
{
    if (GfxDeviceGLES* device = CurrentGLESDevice())
        device->DestroyNativeSurface(surface);
    // Cleared with or without a device, so the caller's variable holds null after every call.
    surface = nullptr;
}

void RegisterNativeFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, GLuint framebuffer)
{
    if (GfxDeviceGLES* device = CurrentGLESDevice())
        device->RegisterNativeFramebuffer(color, depth, framebuffer);
}

void UpdateNativeBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GfxDeviceGLES* device = CurrentGLESDevice())
        device->UpdateNativeBackBuffer(color, depth);
}

void SetNativeBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GfxDeviceGLES* device = CurrentGLESDevice())
        device->SetNativeBackBuffer(color, depth);
}

GLESOffscreenBackBuffer::GLESOffscreenBackBuffer(int width, int height)
{
    // Returning here leaves the members at their in-class defaults: IsValid() answers false, and
    // the destructor sees framebuffer 0 and frees nothing.
    if (CurrentGLESDevice() == nullptr || width <= 0 || height <= 0)
        return;
    gGL.glGenRenderbuffers(2, m_Renderbuffers);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[0]);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[1]);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, 0);

    // The framebuffer binding is read before the new one is bound and put back once the
    // attachments are set, so this step does not disturb the caller's binding. The renderbuffer
    // binding is not saved; it is left at 0.
    GLint previous = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gGL.glGenFramebuffers(1, &m_Framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffers[0]);
    // Depth and stencil share one packed renderbuffer. It is attached to each point separately
    // because OpenGL ES 2 has no combined depth-stencil attachment point.
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
    CheckFramebufferCompleteGLES();
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous);

    // The null surface asks for a new one, and texture 0 leaves the renderbuffer as the storage.
    // The last three arguments mean 32-bit, one sample and back buffer.
    m_Color = CreateNativeColorSurfaceGLES(nullptr, 0, m_Renderbuffers[0], width, height, true, 1, true);
    m_Depth = CreateNativeDepthSurfaceGLES(nullptr, 0, m_Renderbuffers[1], width, height, true, 1, true);
    // The pair is tied to the framebuffer before it becomes the active target, so the device finds
    // this framebuffer for it and does not make another.
    RegisterNativeFramebufferGLES(m_Color, m_Depth, m_Framebuffer);
    SetNativeBackBufferGLES(m_Color, m_Depth);
}

GLESOffscreenBackBuffer::~GLESOffscreenBackBuffer()
{
    // The framebuffer name doubles as the mark that the constructor got past its checks.
    if (m_Framebuffer == 0)
        return;
    // Framebuffer 0 is the back buffer again before these go.
    UpdateNativeBackBufferGLES(nullptr, nullptr);
    DestroyNativeSurfaceGLES(m_Color);
    DestroyNativeSurfaceGLES(m_Depth);
    // A bound framebuffer that is deleted leaves framebuffer 0 bound, the back buffer now.
    gGL.glDeleteFramebuffers(1, &m_Framebuffer);
    // The renderbuffers belong to this object and not to the surfaces, so they outlive the
    // surfaces and are freed here.
    gGL.glDeleteRenderbuffers(2, m_Renderbuffers);
}
