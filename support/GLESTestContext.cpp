#include "support/GLESTestContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>

namespace
{
std::string EGLFailure(const char* step)
{
    char text[96];
    snprintf(text, sizeof(text), "%s failed (EGL error 0x%x)", step, (unsigned)eglGetError());
    return text;
}
}

GLESTestContext::GLESTestContext()
{
    // Without a display server the surfaceless platform is the one that works; a caller
    // may choose another through the environment.
    setenv("EGL_PLATFORM", "surfaceless", 0);
    EGLDisplay display = EGL_NO_DISPLAY;
    auto getPlatformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (getPlatformDisplay != nullptr)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    {
        m_Failure = EGLFailure("eglInitialize");
        return;
    }
    m_Display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        m_Failure = EGLFailure("eglBindAPI");
        return;
    }
    // No surface is drawn to: rendering goes into framebuffer objects, so no config is needed.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        m_Failure = EGLFailure("eglCreateContext (OpenGL ES 3)");
        return;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        m_Failure = EGLFailure("eglMakeCurrent without a surface");
        eglDestroyContext(display, context);
        return;
    }
    m_Context = context;
}

GLESTestContext::~GLESTestContext()
{
    if (m_Display == nullptr)
        return;
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Context != nullptr)
        eglDestroyContext(m_Display, m_Context);
    // The display stays initialised for the rest of the process: terminating it unloads
    // Mesa's driver, whose last blocks then show as leaks from an unknown module.
}

std::string GLESTestContext::Describe() const
{
    if (m_Context == nullptr)
        return m_Failure;
    return std::string((const char*)glGetString(GL_RENDERER)) + ", " + (const char*)glGetString(GL_VERSION);
}
