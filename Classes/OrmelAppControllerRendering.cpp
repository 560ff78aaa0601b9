// The application controller's rendering: the choice of the rendering interface, the
// callbacks of the graphics device into the shell, the surface functions the display code
// hands the device, and one display-link tick.

#include "Classes/Ormel/FullScreenVideoPlayer.h"
#include "Classes/ShellRendering.h"

#include <algorithm>

#include "Classes/OrmelAppController.h"
#include "Classes/Ormel/DisplayManager.h"
#include "Classes/Ormel/GlesHelper.h"
#include "Classes/Ormel/MetalHelper.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESRenderTargets.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/iPhoneSystemInfo.h"
#include "platform/apple/Displays.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/Exception.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/MetalDisplay.h"
#include "platform/apple/RenderingSurface.h"
#include "platform/apple/SystemVersion.h"

namespace
{
// Chooses the rendering interface, keeps the main display's surfaces in step with the settings and
// runs the frames. SelectRenderingAPI settles the interface first; the device's start then calls
// ShellCallbackGfxInited, which opens the way for surface rebuilds. From then on a tick goes
// through RepaintTick: orientation, surface check, then either the covering movie or one frame of
// input, preparation, player step and teardown. The choice, the flags and the optional replacement
// steps are file-wide state, and ResetRenderingAPIChoice clears the first two for another start. A
// false answer from the frame functions means that the player has quit.
const char* const kRenderingFile = "Classes/OrmelAppController+Rendering";

struct RenderingChoice
{
    // True once a selection was tried, even when no interface came of it; the chosen interface
    // itself is kept by the platform layer.
    bool selected = false;
    // Owned here and released by ResetRenderingAPIChoice. GetMainGLContext may also create it
    // without any selection.
    apple::EAGLContext* mainContext = nullptr;
    mtl::Ref<mtl::Device> metalDevice;
    mtl::Bundle* metalBundle = nullptr;
};
RenderingChoice s_Choice;

struct RenderingFlags
{
    // Until this is set, the RecreateMain functions outside this namespace return without touching
    // a surface.
    bool gfxInited = false;
    bool presentSuppressed = false;
};
RenderingFlags s_RenderingFlags;

// Borrowed, not copied; null means the default steps.
const ShellFrameSteps* s_FrameSteps = nullptr;

bool IsGLESInterface(int api)
{
    return api == apiOpenGLES2 || api == apiOpenGLES3;
}

OrmelDisplaySurfaceBase* MainDisplaySurface()
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    DisplayConnection* main = manager != nullptr ? manager->MainDisplay() : nullptr;
    return main != nullptr ? main->GetSurface() : nullptr;
}

// The main view's surfaces as the settings want them now.
RenderingSurfaceParams MainSurfaceParams()
{
    RenderingSurfaceParams params;
    params.msaaSampleCount = GetSurfaceSampleCount();
    int width = 0, height = 0;
    GetRequestedResolution(width, height);
    params.renderW = width;
    params.renderH = height;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    params.use32bitColor = settings != nullptr ? settings->use32BitDisplayBuffer : true;
    params.use24bitDepth = settings != nullptr ? settings->use24BitDepthBuffer : true;
    params.useCVTextureCache = false;
    return params;
}

// The main display's surfaces are rebuilt to the parameters; the render delegate hears of it
// before and after, and the engine's back buffer and screen size follow.
void RecreateMainSurface(RenderingSurfaceParams params)
{
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    if (main == nullptr)
        return;
    main->EnsureLayer();
    // The delegate is given the address of this function's own copy before RecreateSurface reads
    // it, so the caller's parameters stay untouched.
    CallRenderDelegateBeforeSurfaceRecreate(&params);
    main->RecreateSurface(params);
    const OrmelDisplaySurfaceBase* surface = main->GetSurface();
    if (IsGLESInterface(surface->api))
    {
        // The context is made current before the back buffer is handed over. Under Metal this
        // whole block is skipped, as the back buffer is set each frame there.
        SetCurrentGLContext(MainDisplayGLContext());
        SetBackBufferSurfaces(surface->renderColorBuffer, surface->renderDepthBuffer);
        if (ScreenManager* screen = GetScreenManagerPtr())
        {
            // The size reported is the rendered one, not the screen's: surfaces rendered at 1280 x
            // 720 on a 1920 x 1080 screen report 1280 x 720.
            screen->SetScreenSize((float)surface->renderWidth, (float)surface->renderHeight);
            static_cast<ScreenManagerIPhone*>(screen)->SetShellSize((int)surface->renderWidth,
                                                                    (int)surface->renderHeight);
        }
        // Cameras map their viewports into the picture the engine renders.
        if (RenderManager* renderManager = GetRenderManagerPtr())
            renderManager->SetWindowRect(
                Rectf(0.0f, 0.0f, (float)surface->renderWidth, (float)surface->renderHeight));
    }
    CallRenderDelegateAfterSurfaceRecreate();
}

// Compares what the existing surface was built with against the screen and the settings now. It
// runs on ticks without a main view, so a value the surface can never reach would force a rebuild
// every time.
bool MainSurfaceDiffers(const RenderingSurfaceParams& params)
{
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    const OrmelDisplaySurfaceBase* surface = main != nullptr ? main->GetSurface() : nullptr;
    if (surface == nullptr)
        return true;
    int screenWidth = 0, screenHeight = 0;
    const apple::Screen* screen = main->GetScreen();
    screenWidth = screen->width;
    screenHeight = screen->height;
    // A screen side of 0 or less gives no size to compare, so it does not count as a change.
    const bool screenChanged = screenWidth > 0 && screenHeight > 0 &&
                               ((uint32_t)screenWidth != surface->systemWidth ||
                                (uint32_t)screenHeight != surface->systemHeight);
    // A requested side of 0 stands for the system size: 0 x 0 on a 1136 x 640 surface is compared
    // as 1136 x 640.
    const uint32_t width = params.renderW > 0 ? (uint32_t)params.renderW : surface->systemWidth;
    const uint32_t height = params.renderH > 0 ? (uint32_t)params.renderH : surface->systemHeight;
    // Without multisampling support a setting of 4 is compared as 0; compared as 4 it would never
    // match a surface without samples.
    const int samples = GetGLESSurfaceCapabilities().msaaAvailable ? params.msaaSampleCount : 0;
    return screenChanged || width != surface->renderWidth || height != surface->renderHeight ||
           samples != surface->sampleCount || (surface->color32Bit != 0) != params.use32bitColor ||
           (surface->depth24Bit != 0) != params.use24bitDepth;
}

void DefaultProcessInput()
{
    ShellProcessInput();
}
void DefaultPrepareRendering()
{
    if (DisplayManager* manager = DisplayManager::InstancePtr())
        manager->PrepareRendering();
}
// A frame that ignores the pause has no quit test, so it reports that the player is still running.
bool DefaultFrameStep(bool ignorePause)
{
    if (ignorePause)
    {
        ShellFrameStepIgnoringPause();
        return true;
    }
    return ShellFrameStep();
}
void DefaultTeardownRendering()
{
    if (DisplayManager* manager = DisplayManager::InstancePtr())
        manager->TeardownRendering();
}
} // namespace

int OrmelSelectedRenderingAPI()
{
    return apple::GetRenderingAPIChoice();
}

// The setting is an upper bound on the interface constants: a target of apiOpenGLES2 allows that
// interface but none with a larger constant. -1, or no settings at all, allows every one.
bool IsRenderingAPIAllowed(int api)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const int target = settings != nullptr ? settings->targetIOSGraphics : -1;
    return target == -1 || target >= api;
}

// Tries Metal, then OpenGL ES 3, then OpenGL ES 2, and keeps the first that yields a device or
// context. An interface that is allowed but cannot be created falls through to the next, because
// chosen stays 0.
void SelectRenderingAPI()
{
    ORMEL_PLATFORM_ASSERT(!s_Choice.selected, "-[OrmelAppController(Rendering) selectRenderingAPI]", kRenderingFile,
                          85, "[OrmelAppController selectRenderingApi] called twice");
    // Keeps the first choice and its context should the assertion let execution go on.
    if (s_Choice.selected)
        return;
    s_Choice.selected = true;
    const apple::OSVersionFlags& system = apple::GetOSVersionFlags();
    int chosen = 0;
    if (system.atLeast80 && IsRenderingAPIAllowed(apiMetal))
    {
        // Bundle and device are kept as a pair: when no device comes back, the bundle is dropped
        // as well.
        s_Choice.metalBundle = apple::GetMetalBundle();
        s_Choice.metalDevice = apple::GetMetalDevice();
        if (s_Choice.metalDevice)
            chosen = apiMetal;
        else
            s_Choice.metalBundle = nullptr;
    }
    if (chosen == 0 && system.atLeast70 && IsRenderingAPIAllowed(apiOpenGLES3))
    {
        s_Choice.mainContext = apple::EAGLContextCreate(apiOpenGLES3, nullptr);
        if (s_Choice.mainContext != nullptr)
            chosen = apiOpenGLES3;
    }
    if (chosen == 0 && IsRenderingAPIAllowed(apiOpenGLES2))
    {
        s_Choice.mainContext = apple::EAGLContextCreate(apiOpenGLES2, nullptr);
        if (s_Choice.mainContext != nullptr)
            chosen = apiOpenGLES2;
    }
    // A 0 is stored too when nothing worked, and RenderingAPI asserts on it.
    apple::SetRenderingAPIChoice(chosen);
}

int RenderingAPI()
{
    ORMEL_PLATFORM_ASSERT(s_Choice.selected && OrmelSelectedRenderingAPI() != 0,
                          "-[OrmelAppController(Rendering) renderingAPI]", kRenderingFile, 91,
                          "[OrmelAppController renderingAPI] called before [OrmelAppController selectRenderingApi]");
    return OrmelSelectedRenderingAPI();
}

apple::EAGLContext* GetMainGLContext()
{
    // A start that chose through the platform's setting (the player's tests) gets the context
    // of that choice when the device asks.
    if (s_Choice.mainContext == nullptr && IsGLESInterface(OrmelSelectedRenderingAPI()))
        s_Choice.mainContext = apple::EAGLContextCreate(OrmelSelectedRenderingAPI(), nullptr);
    // Null when the chosen interface is not an OpenGL ES one or the creation failed; after a
    // failure the next call tries again.
    return s_Choice.mainContext;
}

void ResetRenderingAPIChoice()
{
    // Released before the record is overwritten, which would lose the plain pointer; the Metal
    // device is a counted reference and goes with the assignment.
    apple::EAGLContextRelease(s_Choice.mainContext);
    s_Choice = RenderingChoice();
    s_RenderingFlags = RenderingFlags();
    ResetRenderingGLES();
}

void ShellCallbackGfxInited(const std::function<void()>& attachRenderDelegate)
{
    if (IsGLESInterface(OrmelSelectedRenderingAPI()))
        InitRenderingGLES();
    else if (OrmelSelectedRenderingAPI() == apiMetal)
        EnableMetalMultisampling(true);
    s_RenderingFlags.gfxInited = true;
    // Attached before the two steps below, so that a new delegate hears of the main display and of
    // the first surface rebuild.
    if (attachRenderDelegate)
        attachRenderDelegate();
    CallRenderDelegateMainDisplayInited(MainDisplaySurface());
    RecreateMainSurface(MainSurfaceParams());
    // Looked up again because the rebuild has just run, and absent when there is no main display.
    if (OrmelDisplaySurfaceBase* surface = MainDisplaySurface())
        surface->allowScreenshot = 1;
}

bool IsGfxInited()
{
    return s_RenderingFlags.gfxInited;
}

void SetPresentSuppressed(bool suppressed)
{
    s_RenderingFlags.presentSuppressed = suppressed;
}

bool IsPresentSuppressed()
{
    return s_RenderingFlags.presentSuppressed;
}

// The frame has been rendered by now; suppressed or resigned, it just does not reach the screen.
void ShellCallbackPresent(bool resignedActive)
{
    if (s_RenderingFlags.presentSuppressed || resignedActive)
        return;
    if (DisplayManager* manager = DisplayManager::InstancePtr())
        manager->Present();
}

void ShellRequestResolution(unsigned width, unsigned height)
{
    PrintConsole("Requesting Resolution: %ux%u\n", width, height);
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestResolution((int)width, (int)height, 1, -1);
}

void ShellFinishRendering()
{
    if (GfxDevice* device = PeekGfxDevice())
        device->FinishRendering();
}

bool ShellIsPaused()
{
    return GetPlayerState() == kPlayerPaused;
}

int GetSurfaceSampleCount()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    const int samples =
        quality != nullptr && !quality->GetLevels().empty() ? quality->GetCurrent().antiAliasing : 0;
    // A setting of 8 becomes 4 and a negative one 0; missing quality levels also give 0.
    return std::clamp(samples, 0, 4);
}

// An explicit request wins. Otherwise the size comes from the built-in screen, or from the
// headless surface when the screen has none, scaled by the target resolution setting.
void GetRequestedResolution(int& width, int& height)
{
    width = height = 0;
    if (auto* screen = static_cast<ScreenManagerIPhone*>(GetScreenManagerPtr()))
    {
        width = screen->GetShellRequestedWidth();
        height = screen->GetShellRequestedHeight();
    }
    // Both sides must be positive: a request of 800 x 0 counts as none, and both values are
    // computed anew below.
    if (width > 0 && height > 0)
        return;
    const apple::Screen* main = apple::GetBuiltInScreen();
    int screenWidth = main->width;
    int screenHeight = main->height;
    if (screenWidth <= 0 || screenHeight <= 0)
        apple::GetHeadlessGLESSurfaceSize(screenWidth, screenHeight);
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    ios::TargetResolutionSize(settings != nullptr ? settings->targetResolution : 0, apple::GetDeviceGeneration(),
                              screenWidth, screenHeight, width, height);
}

// The resolution is requested before the layer and the rendering are set up. Width and height go
// back to the caller, which needs them for the camera window.
bool InitMainDisplayRendering(int& width, int& height)
{
    GetRequestedResolution(width, height);
    ShellRequestResolution((unsigned)width, (unsigned)height);
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    main->EnsureLayer();
    main->InitRendering();
    if (IsGLESInterface(OrmelSelectedRenderingAPI()))
        SetCurrentGLContext(MainDisplayGLContext());
    return true;
}

bool StartGLESDeviceContext()
{
    const bool hadMainContext = GetMainGLContext() != nullptr;
    if (!hadMainContext)
        return false;
    int width = 0, height = 0;
    InitMainDisplayRendering(width, height);
    apple::EAGLContext* context = MainDisplayGLContext();
    if (context == nullptr)
        context = MainDisplayGLContext();
    if (context == nullptr)
        return false;
    // Made current before the engine's device adopts it, and the main display's context is used
    // here, not the one GetMainGLContext returned.
    SetCurrentGLContext(context);
    apple::SetDeviceGLESContext(context);
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->SetWindowRect(Rectf(0.0f, 0.0f, (float)width, (float)height));
    return true;
}

namespace
{
// Every camera that exists, with the surfaces it aims at.
template <class Visit>
void ForEachCamera(Visit visit)
{
    // The identifiers are gathered first and resolved one by one, so a camera that no longer
    // resolves is skipped.
    dynamic_array<InstanceID> cameras;
    FindInstanceIDsOfClass(Camera::kClassID, &cameras, false);
    for (InstanceID identifier : cameras)
        if (Camera* camera = dynamic_pptr_cast<Camera>(PPtrToObject(identifier)))
            visit(*camera);
}

// The null test matters: a camera without a depth buffer would otherwise match a display whose
// depth surface is null.
bool IsOneOfSurfaces(const RenderSurfaceBase* surface, const RenderSurfaceBase* a, const RenderSurfaceBase* b)
{
    return surface != nullptr && (surface == a || surface == b);
}
} // namespace

void DetachCamerasFromSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Outstanding rendering is finished before the cameras let go of the buffers it may still use.
    ShellFinishRendering();
    ForEachCamera([&](Camera& camera) {
        if (!IsOneOfSurfaces(camera.GetTargetColorBuffer(0), color, depth) &&
            !IsOneOfSurfaces(camera.GetTargetDepthBuffer(), color, depth))
            return;
        // Colour and depth are both dropped even if one alone matched, so no camera keeps half of
        // a pair that is going away.
        RenderSurfaceBase* none = nullptr;
        camera.SetTargetBuffersRaw(nullptr, 1, &none, nullptr, nullptr);
    });
}

void RetargetCamerasOfSurfaces(const RenderSurfaceBase* oldColor, const RenderSurfaceBase* oldDepth,
                               RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Surfaces rebuilt in place keep their addresses, and the cameras already aim at them.
    if (oldColor == color && oldDepth == depth)
        return;
    ForEachCamera([&](Camera& camera) {
        const RenderSurfaceBase* aimedColor = camera.GetTargetColorBuffer(0);
        const RenderSurfaceBase* aimedDepth = camera.GetTargetDepthBuffer();
        const bool colorMatches = aimedColor != nullptr && aimedColor == oldColor;
        const bool depthMatches = aimedDepth != nullptr && aimedDepth == oldDepth;
        if (!colorMatches && !depthMatches)
            return;
        // Only the matching half is replaced: a camera aimed at the old colour with a depth buffer
        // of its own gets the new colour and keeps that depth.
        RenderSurfaceBase* newColor = colorMatches ? color : camera.GetTargetColorBuffer(0);
        RenderSurfaceBase* newDepth = depthMatches ? depth : camera.GetTargetDepthBuffer();
        camera.SetTargetBuffersRaw(camera.GetTargetTexturePtr(), 1, &newColor, newDepth, nullptr);
    });
}

void SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Metal sets its back buffer itself, each frame (SetMetalBackBufferSurfaces).
    if (IsGLESInterface(OrmelSelectedRenderingAPI()))
        UpdateNativeBackBufferGLES(color, depth);
    // The screen size follows the colour buffer; without one the previous size stands.
    if (color != nullptr)
        if (ScreenManager* screen = GetScreenManagerPtr())
            screen->SetScreenSize((float)color->width, (float)color->height);
}

RenderSurfaceBase* CreateColorSurface(RenderSurfaceBase* previous, GLuint texture, GLuint renderbuffer, int width,
                                      int height, bool is32Bit, int samples, bool backBuffer)
{
    return CreateNativeColorSurfaceGLES(previous, texture, renderbuffer, width, height, is32Bit, samples, backBuffer);
}

RenderSurfaceBase* CreateDepthSurface(RenderSurfaceBase* previous, GLuint texture, GLuint renderbuffer, int width,
                                      int height, bool is24Bit, int samples, bool backBuffer)
{
    return CreateNativeDepthSurfaceGLES(previous, texture, renderbuffer, width, height, is24Bit, samples, backBuffer);
}

void DestroyColorSurface(RenderSurfaceBase*& surface)
{
    if (surface != nullptr)
        DestroyNativeSurfaceGLES(surface);
    // The caller's pointer is cleared through the reference, so destroying the same variable again
    // does nothing.
    surface = nullptr;
}

void DestroyDepthSurface(RenderSurfaceBase*& surface)
{
    if (surface != nullptr)
        DestroyNativeSurfaceGLES(surface);
    surface = nullptr;
}

void BindSurfacesToFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, GLuint framebuffer)
{
    RegisterNativeFramebufferGLES(color, depth, framebuffer);
}

// Goes to OpenGL ES without testing the interface and, unlike SetBackBufferSurfaces, leaves the
// reported screen size alone.
void SetCurrentBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    UpdateNativeBackBufferGLES(color, depth);
    SetNativeBackBufferGLES(color, depth);
}

// ---- The tick ------------------------------------------------------------------------------

void SetShellFrameSteps(const ShellFrameSteps* steps)
{
    // The pointer is stored as it is: the steps must outlive their use, and null brings the
    // defaults back.
    s_FrameSteps = steps;
}

// Each step can be replaced on its own; an empty one falls back to its default. The table is read
// once at the start, so a step that installs another affects the next frame.
bool RunOneFrame(bool ignorePause)
{
    const ShellFrameSteps* steps = s_FrameSteps;
    if (steps != nullptr && steps->processInput)
        steps->processInput();
    else
        DefaultProcessInput();
    if (steps != nullptr && steps->prepareRendering)
        steps->prepareRendering();
    else
        DefaultPrepareRendering();
    const bool running = steps != nullptr && steps->frameStep ? steps->frameStep(ignorePause)
                                                              : DefaultFrameStep(ignorePause);
    // After the player's quit the displays are gone with the engine.
    if (!running)
        return false;
    if (steps != nullptr && steps->teardownRendering)
        steps->teardownRendering();
    else
        DefaultTeardownRendering();
    return true;
}

bool RenderFrameNow(bool engineRunning)
{
    // Skipping the frame still answers true, because false is kept for the player's quit.
    if (!engineRunning || ShellIsPaused())
        return true;
    // Saved and restored, not simply cleared, so a suppression set by the caller outlasts this
    // frame.
    const bool suppressed = s_RenderingFlags.presentSuppressed;
    s_RenderingFlags.presentSuppressed = true;
    const bool running = RunOneFrame(false);
    s_RenderingFlags.presentSuppressed = suppressed;
    return running;
}

void ShellCheckOrientationRequest(bool engineRunning)
{
    if (GetMainView() != nullptr)
    {
        CheckOrientationRequest(engineRunning);
        return;
    }
    // Without the views (the player started directly) the screen takes the request as it is.
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return;
    const int requested = screen->GetRequestedOrientation();
    // Requests outside 1 to 4, and one for the orientation already shown, change nothing.
    if (requested >= 1 && requested <= 4 && requested != screen->GetScreenOrientation())
        static_cast<ScreenManagerIPhone*>(screen)->SetShellOrientation(requested);
}

void RecreateMainDisplaySurface(bool engineRunning)
{
    if (!s_RenderingFlags.gfxInited || DisplayManager::InstancePtr() == nullptr)
        return;
    RecreateMainSurface(MainSurfaceParams());
    // Draws into the new surfaces at once but presents nothing, since RenderFrameNow suppresses
    // it; a later tick brings the picture to the screen.
    RenderFrameNow(engineRunning);
}

void RecreateMainSurfaceIfNeeded(bool engineRunning)
{
    if (!s_RenderingFlags.gfxInited || DisplayManager::InstancePtr() == nullptr)
        return;
    // With a main view, the view decides whether a rebuild is due; the comparison below serves a
    // player started without views.
    if (OrmelView* view = GetMainView())
    {
        view->RecreateGLESSurfaceIfNeeded(engineRunning);
        return;
    }
    if (MainSurfaceDiffers(MainSurfaceParams()))
        RecreateMainDisplaySurface(engineRunning);
}

bool RepaintTick(bool resignedActive, bool engineRunning)
{
    if (resignedActive)
        return true;
    // The orientation comes first because it can change the size, then the surfaces, so that the
    // frame is drawn at the size now wanted.
    ShellCheckOrientationRequest(engineRunning);
    RecreateMainSurfaceIfNeeded(engineRunning);
    if (ShellIsPaused())
    {
        // A full-screen movie pauses the player and shows over the game meanwhile; the screen's
        // touches are its.
        ShellFeedCoveringTouches();
        ShellPresentMovieFrame();
        return true;
    }
    return RunOneFrame(false);
}

int DisplayLinkIntervalForRate(int targetFrameRate)
{
    // Division truncates, so the interval errs towards more frames: 60 gives 1, 45 gives 1 (1.33),
    // 25 gives 2 (2.4). A rate of 0 is taken as 30 and gives 2; 120 is capped at 60 and gives 1.
    const int rate = targetFrameRate < 1 ? 30 : std::min(targetFrameRate, 60);
    return (int)(60.0f / (float)rate);
}

int CreateDisplayLinkInterval()
{
    const int interval = DisplayLinkIntervalForRate(GetTargetFrameRate());
    // Holds for any target rate, as the cap at 60 keeps the quotient from falling below 1.
    ORMEL_PLATFORM_ASSERT(interval >= 1, "-[OrmelAppController(Rendering) createDisplayLink]", kRenderingFile, 27,
                          "animationFrameInterval >= 1");
    return interval;
}
