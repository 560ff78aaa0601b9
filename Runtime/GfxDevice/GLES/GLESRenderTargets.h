#pragma once
// What the render targets of both OpenGL ES devices share: the framebuffer status check, the
// entry points through which the shell's display code hands the devices its own surfaces and
// framebuffer, and a back buffer of the device's own for contexts that have no default
// framebuffer (EGL's surfaceless platform without a surface).
//
// The entry points choose the device by the renderer in use: the OpenGL ES 2 device keeps
// plain surface records, the OpenGL ES 3 device its surface classes (RenderSurfaceGLES20.h,
// RenderSurfaceGLES30.h). Without an OpenGL ES device they do nothing and answer null.

#include <GLES3/gl3.h>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// "INCOMPLETE_ATTACHMENT", "INCOMPLETE_MISSING_ATTACHMENT", "INCOMPLETE_DIMENSIONS",
// "UNSUPPORTED", else "unknown error".
const char* FramebufferStatusNameGLES(GLenum status);
// Checks the bound framebuffer; an incomplete one logs "Framebuffer is not complete: %s" with
// its status name. The caller uses it all the same.
bool CheckFramebufferCompleteGLES();

// A colour surface around the shell's GL texture (when not 0) or renderbuffer, of RGBA8 with
// the 32-bit flag, else RGB565. A surface passed in (one these entry points made, of the same
// kind) is replaced by the answer, which keeps its texture identifier (the OpenGL ES 2 device
// fills the same record); otherwise a new identifier is taken. The texture identifier's map
// entry becomes the GL texture name.
RenderSurfaceBase* CreateNativeColorSurfaceGLES(RenderSurfaceBase* surface, GLuint texture, GLuint renderbuffer,
                                                int width, int height, bool is32Bit, int samples, bool backBuffer);
// The same for a depth surface: 24-bit depth (with stencil on OpenGL ES 3) with the flag,
// else 16-bit on OpenGL ES 2.
RenderSurfaceBase* CreateNativeDepthSurfaceGLES(RenderSurfaceBase* surface, GLuint texture, GLuint renderbuffer,
                                                int width, int height, bool is32Bit, int samples, bool backBuffer);
// Frees such a surface; the GL objects stay the shell's. The pointer is cleared.
void DestroyNativeSurfaceGLES(RenderSurfaceBase*& surface);
// The shell's framebuffer serves the pair (one colour, the depth, level 0, no face): no
// framebuffer is made for it.
void RegisterNativeFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, GLuint framebuffer);
// The pair becomes the back buffer; SetNativeBackBufferGLES then makes it the active target.
void UpdateNativeBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void SetNativeBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth);

// A back buffer of renderbuffers (RGBA8 colour, 24-bit depth with 8-bit stencil) made through
// the entry points above and made the back buffer, for a context whose framebuffer 0 has no
// storage. Destroying it leaves the back buffer to framebuffer 0 again.
class GLESOffscreenBackBuffer
{
public:
    // Makes and sets the back buffer on the current OpenGL ES device; nothing without one.
    GLESOffscreenBackBuffer(int width, int height);
    ~GLESOffscreenBackBuffer();
    GLESOffscreenBackBuffer(const GLESOffscreenBackBuffer&) = delete;
    GLESOffscreenBackBuffer& operator=(const GLESOffscreenBackBuffer&) = delete;

    bool IsValid() const { return m_Color != nullptr && m_Depth != nullptr; }
    GLuint GetFramebuffer() const { return m_Framebuffer; }

private:
    RenderSurfaceBase* m_Color = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;
    GLuint m_Renderbuffers[2] = {};
    GLuint m_Framebuffer = 0;
};
