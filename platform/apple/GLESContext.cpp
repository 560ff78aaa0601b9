#include "platform/apple/GLESContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/apple/RenderingSurface.h"

namespace apple
{
namespace
{
struct ContextState
{
    SDL_Window* window = nullptr;
    SDL_GLContext windowContext = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    int headlessWidth = 480;
    int headlessHeight = 720;
    std::string failure;
};
ContextState s_State;

void Fail(const char* step)
{
    char text[160];
    snprintf(text, sizeof(text), "%s failed (EGL error 0x%x)", step, (unsigned)eglGetError());
    s_State.failure = text;
}

void SwapWindow()
{
    if (s_State.window != nullptr && s_State.windowContext != nullptr)
        SDL_GL_SwapWindow(s_State.window);
}

bool CreateWindowContext()
{
    SDL_GLContext context = SDL_GL_CreateContext(s_State.window);
    if (context == nullptr)
    {
        s_State.failure = std::string("SDL_GL_CreateContext failed: ") + SDL_GetError();
        return false;
    }
    s_State.windowContext = context;
    SDL_GL_MakeCurrent(s_State.window, context);
    SetDisplaySurfacePresent(SwapWindow);
    return true;
}

EGLDisplay OpenSurfacelessDisplay()
{
    // Without a display server the surfaceless platform is the one that works; a caller may
    // choose another through the environment.
    setenv("EGL_PLATFORM", "surfaceless", 0);
    auto getPlatformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay != nullptr)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return display;
}

// The display stays initialised for the rest of the process: terminating it unloads
// Mesa's driver, whose last blocks then show as leaks from an unknown module.
bool InitializeHeadlessDisplay()
{
    if (s_State.display != EGL_NO_DISPLAY)
        return true;
    EGLDisplay display = OpenSurfacelessDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    {
        Fail("eglInitialize");
        return false;
    }
    s_State.display = display;
    return true;
}

bool CreateHeadlessContext()
{
    if (!InitializeHeadlessDisplay())
        return false;
    EGLDisplay display = s_State.display;
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        Fail("eglBindAPI");
        return false;
    }

    // An off-screen colour, depth and stencil surface stands for the display's back buffer.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
        config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, config != nullptr ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                          contextAttributes);
    if (context == EGL_NO_CONTEXT)
    {
        Fail("eglCreateContext (OpenGL ES 3)");
        return false;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (config != nullptr)
    {
        const EGLint surfaceAttributes[] = {EGL_WIDTH, s_State.headlessWidth, EGL_HEIGHT, s_State.headlessHeight,
                                            EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    }
    // Without a surface the context still renders into framebuffer objects.
    if (!eglMakeCurrent(display, surface, surface, context))
    {
        Fail("eglMakeCurrent");
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        return false;
    }
    s_State.context = context;
    s_State.surface = surface;
    return true;
}
} // namespace

bool LoadGLESDriver()
{
    return InitializeHeadlessDisplay();
}

void PrepareGLESWindowAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void SetGLESWindow(SDL_Window* window)
{
    s_State.window = window;
}

void SetHeadlessGLESSurfaceSize(int width, int height)
{
    if (width > 0 && height > 0)
    {
        s_State.headlessWidth = width;
        s_State.headlessHeight = height;
    }
}

bool CreateGLESContext(int, bool)
{
    if (HasGLESContext())
    {
        MakeGLESContextCurrent();
        return true;
    }
    s_State.failure.clear();
    return s_State.window != nullptr ? CreateWindowContext() : CreateHeadlessContext();
}

void GetHeadlessGLESSurfaceSize(int& width, int& height)
{
    width = s_State.headlessWidth;
    height = s_State.headlessHeight;
}

bool HasGLESSurface()
{
    return s_State.windowContext != nullptr || s_State.surface != EGL_NO_SURFACE;
}

const char* GetGLESContextFailure()
{
    return s_State.failure.c_str();
}

bool HasGLESContext()
{
    return s_State.windowContext != nullptr || s_State.context != EGL_NO_CONTEXT;
}

void MakeGLESContextCurrent()
{
    if (s_State.windowContext != nullptr)
        SDL_GL_MakeCurrent(s_State.window, s_State.windowContext);
    else if (s_State.context != EGL_NO_CONTEXT)
        eglMakeCurrent(s_State.display, s_State.surface, s_State.surface, s_State.context);
}

void ClearCurrentGLESContext()
{
    if (s_State.windowContext != nullptr)
        SDL_GL_MakeCurrent(s_State.window, nullptr);
    else if (s_State.display != EGL_NO_DISPLAY)
        eglMakeCurrent(s_State.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

namespace
{
struct SimulatedLoss
{
    bool active = false;
    bool usable = true;
    bool resetNeeded = false;
};
SimulatedLoss s_SimulatedLoss;
} // namespace

bool CheckGLESDeviceLost(bool& resetNeeded)
{
    if (s_SimulatedLoss.active)
    {
        resetNeeded = s_SimulatedLoss.resetNeeded;
        return s_SimulatedLoss.usable;
    }
    resetNeeded = false;
    return true;
}

void SimulateGLESContextLoss(bool usable, bool resetNeeded)
{
    s_SimulatedLoss = SimulatedLoss{true, usable, resetNeeded};
}

void ClearSimulatedGLESContextLoss()
{
    s_SimulatedLoss = SimulatedLoss();
}

void DestroyGLESContext()
{
    if (s_State.windowContext != nullptr)
    {
        SetDisplaySurfacePresent(nullptr);
        SDL_GL_MakeCurrent(s_State.window, nullptr);
        SDL_GL_DeleteContext(s_State.windowContext);
        s_State.windowContext = nullptr;
    }
    if (s_State.context != EGL_NO_CONTEXT)
    {
        eglMakeCurrent(s_State.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (s_State.surface != EGL_NO_SURFACE)
            eglDestroySurface(s_State.display, s_State.surface);
        eglDestroyContext(s_State.display, s_State.context);
        s_State.context = EGL_NO_CONTEXT;
        s_State.surface = EGL_NO_SURFACE;
    }
}
} // namespace apple
