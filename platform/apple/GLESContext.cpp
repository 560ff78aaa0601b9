/*
 * Creates, binds and ends the main OpenGL ES context, through SDL when a window was set and
 * otherwise through EGL with an off-screen surface. s_State holds the native handles of that main
 * context, and s_EAGL tracks the EAGLContext objects laid over it: one made without a share
 * partner stands for the main context, the others own a native context that shares with it. The
 * window has to be set before creation to have an effect. Ending the main context also ends the
 * shared ones, but their objects stay allocated until released.
 */
#include "platform/apple/GLESContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/apple/RenderingSurface.h"

namespace apple
{
namespace
{
// Creation fills either windowContext or the EGL context, surface and config; with both contexts
// null there is no main context. The display is kept apart from them and outlives the context.
struct ContextState
{
    SDL_Window* window = nullptr;
    SDL_GLContext windowContext = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLConfig config = nullptr;
    int headlessWidth = 480;
    int headlessHeight = 720;
    std::string failure;
};
ContextState s_State;

void Fail(const char* step)
{
    char text[160];
    // eglGetError also resets the error it returns, so this has to run straight after the failing
    // call, before any other EGL call.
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
    // From here on the display surface presents by swapping this window; DestroyGLESContext takes
    // the function away again before it deletes the context.
    SetDisplaySurfacePresent(SwapWindow);
    return true;
}

EGLDisplay OpenSurfacelessDisplay()
{
    // Without a display server the surfaceless platform is the one that works; a caller may
    // choose another through the environment.
    setenv("EGL_PLATFORM", "surfaceless", 0);
    // The extension's function is looked up at run time and may be missing. Then, or when it
    // yields no display, the default display is asked for.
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
    // A display that is already open is reused. A failed attempt stores nothing, so the next call
    // tries again.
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
    // eglCreateContext makes a context for the API bound to the calling thread, so the binding has
    // to come first.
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
    // Finding no matching config is not an error here: the context is then requested without a
    // config, and no surface is made.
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
        // If this fails the result is EGL_NO_SURFACE, and the context is still tried without a
        // surface.
        surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    }
    // Without a surface the context still renders into framebuffer objects.
    if (!eglMakeCurrent(display, surface, surface, context))
    {
        // The error is recorded before the clean-up, whose own EGL calls would replace it.
        Fail("eglMakeCurrent");
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        return false;
    }
    // Stored only after every step has worked, so a failure leaves no half-made context in
    // s_State.
    s_State.context = context;
    s_State.surface = surface;
    s_State.config = config;
    return true;
}
} // namespace

// Opens the headless display without making a context; a later headless creation finds it ready.
bool LoadGLESDriver()
{
    return InitializeHeadlessDisplay();
}

// SDL reads these attributes when it creates a window, so this has to be called before that.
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
    // Only the pointer is kept; nothing here destroys the window.
    s_State.window = window;
}

void SetHeadlessGLESSurfaceSize(int width, int height)
{
    // A size with a side of zero or less is ignored and the earlier one stays. An off-screen
    // surface that already exists keeps its size, as the values are read when one is created.
    if (width > 0 && height > 0)
    {
        s_State.headlessWidth = width;
        s_State.headlessHeight = height;
    }
}

namespace
{
GLESDeviceContextStart s_DeviceContextStart = nullptr;
// Set while the start function runs. If that function calls CreateGLESContext itself, the inner
// call takes the ordinary path instead of starting again.
bool s_InDeviceContextStart = false;
} // namespace

// A registered start function takes over the whole job and its result is returned. Without one, an
// existing main context is made current and reused, and a new one is made only when there is none.
bool CreateGLESContext(int, bool)
{
    if (s_DeviceContextStart != nullptr && !s_InDeviceContextStart)
    {
        s_InDeviceContextStart = true;
        const bool started = s_DeviceContextStart();
        s_InDeviceContextStart = false;
        // A reason recorded during the start is more precise, so the general text is used only
        // when there is none.
        if (!started && s_State.failure.empty())
            s_State.failure = "the shell has no main OpenGL ES context";
        return started;
    }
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
    // A window context counts as having a surface. A headless context may lack one and then draws
    // only into framebuffer objects.
    return s_State.windowContext != nullptr || s_State.surface != EGL_NO_SURFACE;
}

const char* GetGLESContextFailure()
{
    // Points into the stored text, so it holds only until that text next changes. It is empty, not
    // null, when no failure is recorded.
    return s_State.failure.c_str();
}

bool HasGLESContext()
{
    return s_State.windowContext != nullptr || s_State.context != EGL_NO_CONTEXT;
}

struct EAGLContext
{
    int api = 0;
    // The main context; otherwise one of the share group's own.
    bool main = false;
    // Both handles stay null in an object for the main context, whose native handles belong to
    // s_State.
    EGLContext egl = EGL_NO_CONTEXT;
    SDL_GLContext sdl = nullptr;
    // Cleared when the main context ends.
    bool ended = false;
};

namespace
{
// current is what EAGLContextSetCurrent last chose, and device is the context
// MakeGLESContextCurrent prefers. Both are plain pointers to entries of live, so releasing an
// object has to clear them.
struct EAGLState
{
    std::vector<EAGLContext*> live;
    EAGLContext* current = nullptr;
    EAGLContext* device = nullptr;
};
EAGLState s_EAGL;

// Unbinds the context first if it is current on this thread, then deletes it and nulls the handle,
// so a second call does nothing more. For a main object there is no handle to delete: it is only
// marked ended, and the native main context goes on.
void EndNativeContext(EAGLContext* context)
{
    if (context->egl != EGL_NO_CONTEXT)
    {
        if (eglGetCurrentContext() == context->egl)
            eglMakeCurrent(s_State.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(s_State.display, context->egl);
        context->egl = EGL_NO_CONTEXT;
    }
    if (context->sdl != nullptr)
    {
        if (SDL_GL_GetCurrentContext() == context->sdl)
            SDL_GL_MakeCurrent(s_State.window, nullptr);
        SDL_GL_DeleteContext(context->sdl);
        context->sdl = nullptr;
    }
    context->ended = true;
}

// Binds the main context without looking at the device context. EAGLContextSetCurrent relies on
// this: going through MakeGLESContextCurrent would lead back to it without end when the device
// context is a main object.
void MakeMainContextCurrent()
{
    if (s_State.windowContext != nullptr)
        SDL_GL_MakeCurrent(s_State.window, s_State.windowContext);
    else if (s_State.context != EGL_NO_CONTEXT)
        eglMakeCurrent(s_State.display, s_State.surface, s_State.surface, s_State.context);
}
} // namespace

// Without a share partner the object stands for the main context, which is created first if
// needed. With one, a new native context is made that shares with the main context; the partner
// itself is only checked for having ended. Another api than 2 or 3, an ended partner or a failed
// creation gives null.
EAGLContext* EAGLContextCreate(int api, EAGLContext* share)
{
    if (api != 2 && api != 3)
        return nullptr;
    if (share != nullptr && share->ended)
        return nullptr;
    if (!HasGLESContext())
    {
        s_State.failure.clear();
        if (!(s_State.window != nullptr ? CreateWindowContext() : CreateHeadlessContext()))
            return nullptr;
    }
    EAGLContext* context = new EAGLContext();
    // The api is only recorded: the native context is asked for as version 3 whether this is 2 or
    // 3.
    context->api = api;
    if (share == nullptr)
        context->main = true;
    else if (s_State.windowContext != nullptr)
    {
        // SDL shares with the context current at creation, and leaves the new one current.
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        // The main context must be current while the new one is made, or the objects would be
        // shared with whichever context happened to be. The caller's context is put back
        // afterwards.
        SDL_GL_MakeCurrent(s_State.window, s_State.windowContext);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        context->sdl = SDL_GL_CreateContext(s_State.window);
        // Switched off again, because the attribute would apply to every context created later.
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        SDL_GL_MakeCurrent(s_State.window, previous);
        if (context->sdl == nullptr)
            s_State.failure = std::string("SDL_GL_CreateContext (shared) failed: ") + SDL_GetError();
    }
    else
    {
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        context->egl = eglCreateContext(s_State.display, s_State.config != nullptr ? s_State.config : EGL_NO_CONFIG_KHR,
                                        s_State.context, attributes);
        if (context->egl == EGL_NO_CONTEXT)
            Fail("eglCreateContext (shared)");
    }
    // A shared object without a native context is of no use and is dropped. A main object has no
    // handle by design, hence the first test.
    if (!context->main && context->egl == EGL_NO_CONTEXT && context->sdl == nullptr)
    {
        delete context;
        return nullptr;
    }
    s_EAGL.live.push_back(context);
    return context;
}

void EAGLContextRelease(EAGLContext* context)
{
    if (context == nullptr)
        return;
    // Both pointers are cleared before the object is deleted, so neither is left pointing at freed
    // memory.
    if (s_EAGL.current == context)
        s_EAGL.current = nullptr;
    if (s_EAGL.device == context)
        s_EAGL.device = nullptr;
    EndNativeContext(context);
    s_EAGL.live.erase(std::remove(s_EAGL.live.begin(), s_EAGL.live.end(), context), s_EAGL.live.end());
    delete context;
}

int EAGLContextGetAPI(const EAGLContext* context)
{
    return context != nullptr ? context->api : 0;
}

bool EAGLContextSetCurrent(EAGLContext* context)
{
    if (context == nullptr)
    {
        s_EAGL.current = nullptr;
        ClearCurrentGLESContext();
        return true;
    }
    // An ended context has no native handle to bind; it is refused and the current one stays.
    if (context->ended)
        return false;
    s_EAGL.current = context;
    // A shared EGL context is bound without a surface, so it can draw only into framebuffer
    // objects; a shared SDL context is bound to the window.
    if (context->main)
        MakeMainContextCurrent();
    else if (context->sdl != nullptr)
        SDL_GL_MakeCurrent(s_State.window, context->sdl);
    else
        eglMakeCurrent(s_State.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->egl);
    return true;
}

EAGLContext* EAGLContextGetCurrent()
{
    return s_EAGL.current;
}

void SetDeviceGLESContext(EAGLContext* context)
{
    s_EAGL.device = context;
}

void SetGLESDeviceContextStart(GLESDeviceContextStart start)
{
    s_DeviceContextStart = start;
}

void SwapGLESWindow()
{
    SwapWindow();
}

bool GetGLESWindowDrawableSize(int& width, int& height)
{
    // Without a window both sizes are left as the caller had them. With one they are in pixels,
    // which can differ from the window's size on a high-density display.
    if (s_State.window == nullptr)
        return false;
    SDL_GL_GetDrawableSize(s_State.window, &width, &height);
    return true;
}

void MakeGLESContextCurrent()
{
    // The device context goes first while it is alive; otherwise the main context is bound.
    if (s_EAGL.device != nullptr && !s_EAGL.device->ended)
    {
        EAGLContextSetCurrent(s_EAGL.device);
        return;
    }
    if (s_State.windowContext != nullptr)
        SDL_GL_MakeCurrent(s_State.window, s_State.windowContext);
    else if (s_State.context != EGL_NO_CONTEXT)
        eglMakeCurrent(s_State.display, s_State.surface, s_State.surface, s_State.context);
}

// Changes only the native binding. s_EAGL.current stays as it is, so EAGLContextSetCurrent clears
// that itself before calling this.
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

// Returns true while the context is usable, not when it is lost. Without a simulated loss the
// answer is usable with no reset needed; no driver is asked.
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
    // Ended before the main context they share with. The objects stay in the list, marked as
    // ended, so their holders can still release them.
    for (EAGLContext* context : s_EAGL.live)
        EndNativeContext(context);
    s_EAGL.current = nullptr;
    s_EAGL.device = nullptr;
    if (s_State.windowContext != nullptr)
    {
        SetDisplaySurfacePresent(nullptr);
        SDL_GL_MakeCurrent(s_State.window, nullptr);
        SDL_GL_DeleteContext(s_State.windowContext);
        s_State.windowContext = nullptr;
    }
    if (s_State.context != EGL_NO_CONTEXT)
    {
        // Unbound first, since EGL puts off destroying a context or surface that is still current.
        // The display stays open, and with the handles cleared the next creation builds a new
        // context.
        eglMakeCurrent(s_State.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (s_State.surface != EGL_NO_SURFACE)
            eglDestroySurface(s_State.display, s_State.surface);
        eglDestroyContext(s_State.display, s_State.context);
        s_State.context = EGL_NO_CONTEXT;
        s_State.surface = EGL_NO_SURFACE;
        s_State.config = nullptr;
    }
}
} // namespace apple
