#pragma once
// The shell's rendering bridge: the rendering interface chosen at launch, the functions the
// engine's devices and display code reach the shell's surfaces through, and one display-link
// tick as the frame loop runs it. Main thread only.

#include <GLES3/gl3.h>

#include <functional>

struct RenderSurfaceBase;
struct OrmelDisplaySurfaceGLES;
namespace apple
{
struct EAGLContext;
}

// The interface chosen (2, 3, 4), read by the device's creation; 0 before a choice.
int OrmelSelectedRenderingAPI();
// The player setting targetIOSGraphics is -1 or at least the interface's number.
bool IsRenderingAPIAllowed(int api);

// The choice at launch: Metal on system 8.0 or later when a Metal device comes back, else
// OpenGL ES 3 on 7.0 or later, else OpenGL ES 2, each only as far as IsRenderingAPIAllowed
// goes; what the successful try made stays for the process. A second choice fails the
// assertion "[OrmelAppController selectRenderingApi] called twice".
void SelectRenderingAPI();
// The choice; before one, the assertion "[OrmelAppController renderingAPI] called before
// [OrmelAppController selectRenderingApi]" fails.
int RenderingAPI();
// The context made by the choice (the share group's root) and Metal's device and bundle.
apple::EAGLContext* GetMainGLContext();
// Forgets the choice and lets go of what it made (the graphics' end, and tests).
void ResetRenderingAPIChoice();

// The device exists: the capabilities, the render delegate's hook (attachRenderDelegate runs
// first), the main display's surfaces, screenshots allowed from them.
void ShellCallbackGfxInited(const std::function<void()>& attachRenderDelegate);
bool IsGfxInited();
// Frames rendered meanwhile are not presented (surface rebuilds, the game's first view).
void SetPresentSuppressed(bool suppressed);
bool IsPresentSuppressed();
// The present callback of every device: unless suppressed or resigned, every display presents.
void ShellCallbackPresent(bool resignedActive);

// Prints "Requesting Resolution: %ux%u\n" and asks the screen manager for that full-screen
// resolution at refresh rate -1.
void ShellRequestResolution(unsigned width, unsigned height);
void ShellFinishRendering();
bool ShellIsPaused();
// The anti-aliasing of the current quality level, 0 to 4.
int GetSurfaceSampleCount();
// The size the main display is made at: the screen manager's requested resolution, else the
// main screen's as the player setting targetResolution turns it.
void GetRequestedResolution(int& width, int& height);
// What the device's creation asks of the shell (through the platform's device-context start):
// the requested resolution, the main display's record and its context made current, the window
// rectangle set. True when a main context existed.
bool InitMainDisplayRendering(int& width, int& height);
bool StartGLESDeviceContext();

// Cameras aiming at either surface lose their explicit target buffers (GL work finished first).
void DetachCamerasFromSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Cameras aiming at the surfaces a rebuild replaced aim at their replacements. The old ones may
// be gone: they are compared, never read.
void RetargetCamerasOfSurfaces(const RenderSurfaceBase* oldColor, const RenderSurfaceBase* oldDepth,
                               RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The engine's surfaces become the device's back buffer; the screen takes the colour's size.
void SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);

// The engine's surface functions, on the OpenGL ES device in use. Destroy clears the pointer.
RenderSurfaceBase* CreateColorSurface(RenderSurfaceBase* previous, GLuint texture, GLuint renderbuffer, int width,
                                      int height, bool is32Bit, int samples, bool backBuffer);
RenderSurfaceBase* CreateDepthSurface(RenderSurfaceBase* previous, GLuint texture, GLuint renderbuffer, int width,
                                      int height, bool is24Bit, int samples, bool backBuffer);
void DestroyColorSurface(RenderSurfaceBase*& surface);
void DestroyDepthSurface(RenderSurfaceBase*& surface);
void BindSurfacesToFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, GLuint framebuffer);
void SetCurrentBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth);

// The main display's OpenGL ES context (null before its record or on Metal).
apple::EAGLContext* MainDisplayGLContext();

// ---- The tick ------------------------------------------------------------------------------
// The steps of one frame, in order: input, the displays' frame start, the player's frame (which
// presents inside), the displays' frame end. Tests put recorders in their place.
struct ShellFrameSteps
{
    std::function<void()> processInput;
    std::function<void()> prepareRendering;
    // false: the player has quit.
    std::function<bool(bool ignorePause)> frameStep;
    std::function<void()> teardownRendering;
};
void SetShellFrameSteps(const ShellFrameSteps* steps);
// One frame (the pause test left out when asked); false once the player has quit.
bool RunOneFrame(bool ignorePause);
// RunOneFrame(false) with its present suppressed, outside ticks, when the engine runs and
// the player is not paused. false once the player has quit in it.
bool RenderFrameNow(bool engineRunning);
// What a tick checks before the frame, also while paused: the scripts' orientation request and
// the main display's surfaces against the settings (through the main view when there is one);
// each rebuild renders a frame at once.
void ShellCheckOrientationRequest(bool engineRunning);
void RecreateMainSurfaceIfNeeded(bool engineRunning);
// The main display's surfaces rebuilt to the settings (the render delegate told before and
// after, the back buffer and the screen's size following), then a frame at once, not presented,
// when the engine runs and the player is not paused. Nothing before the graphics exist.
void RecreateMainDisplaySurface(bool engineRunning);
// One tick: nothing while resigned; the checks; nothing more while paused; else one frame.
// false once the player has quit.
bool RepaintTick(bool resignedActive, bool engineRunning);

// Display-link ticks (of a 60 Hz display) between frames, fixed when the display link is made:
// the integer part of 60 / GetDisplayLinkFrameRate() in single precision; below 1 fails the
// assertion "animationFrameInterval >= 1".
int CreateDisplayLinkInterval();
// The same for a target frame rate: 30 below 1, 60 above 60.
int DisplayLinkIntervalForRate(int targetFrameRate);
