#include "Classes/OrmelAppController.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/GLES/GLESRenderTargets.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/ScriptBindings/GameCenterBindings.h"
#include "Runtime/ScriptBindings/iOSServicesBindings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Video/WebCamTexture.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/iPhoneSystemInfo.h"
#include "Runtime/iOS/iPhoneInput.h"
#include "Classes/Ormel/CameraCapture.h"
#include "Classes/UI/DesktopSurfaces.h"
#include "Classes/Ormel/DisplayManager.h"
#include "Classes/Ormel/FullScreenVideoPlayer.h"
#include "Classes/Ormel/GlesHelper.h"
#include "Classes/Ormel/MetalHelper.h"
#include "Classes/InputDevices.h"
#include "Classes/MeasureMarks.h"
#include "Classes/iPhoneSensors.h"
#include "Classes/ShellRendering.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "platform/apple/AdBanner.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/Displays.h"
#include "platform/apple/RenderingSurface.h"
#include "platform/apple/GameCenter.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/Keyboard.h"
#include "platform/apple/MetalDisplay.h"
#include "platform/apple/AVPlayer.h"
#include "platform/apple/MoviePlayer.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/UserDefaults.h"
#include "platform/script_runtime/Runtime.h"

namespace
{
std::unique_ptr<InputDeviceSource> s_InputSource;
// The frames' driver, and its game clock: the seconds its frames have advanced.
std::unique_ptr<ShellFrameDriver> s_Driver;
int s_DriverExitStatus = 0;
double s_DriverClock = 0.0;
// Set by the player's shut-down, until the next launch: the engine, and the driver with it, are
// gone, and no frame or tick runs again.
bool s_PlayerEnded = false;

double DriverClock()
{
    return s_DriverClock;
}

// What the scripts let go of is finalized before the engine goes: the handles of coroutines
// still running when the player quits own the coroutines' records.
void ReleaseScriptLeftovers()
{
    for (int pass = 0; pass < 2; ++pass)
    {
        brevix::Collect();
        brevix::RunPendingFinalizers();
    }
}

// The driver goes before the engine's memory does.
void ReleaseDriver()
{
    if (s_Driver == nullptr)
        return;
    s_DriverExitStatus = s_Driver->GetExitStatus();
    s_Driver.reset();
    TimeManager::SetRealtimeClock(nullptr);
}
// The test options: the screenshot's path (empty: none), its frame and factor; the frame after
// which the player quits (0: none); and the frames run.
struct ScreenshotOption
{
    std::string path;
    int frame = 0;
    int superSize = 0;
    int lastFrame = 0;
    int framesRun = 0;
};
ScreenshotOption s_Screenshot;

// The tick after the last frame only sees the quit; a capture asked for then would still be
// written by the clean-up.
void BeforeOptionFrame()
{
    if (s_Screenshot.lastFrame != 0 && s_Screenshot.framesRun >= s_Screenshot.lastFrame)
        return;
    if (!s_Screenshot.path.empty() && s_Screenshot.framesRun + 1 == s_Screenshot.frame)
        RequestScreenshot(s_Screenshot.path, s_Screenshot.superSize);
}

// The player's clean-up waits for the save, so the quit follows the capture at once. A frame
// driver (the race replay) quits by itself once its run is over and compares the result then:
// its frames go on after the capture.
void AfterOptionFrame()
{
    if (s_Screenshot.path.empty() && s_Screenshot.lastFrame == 0)
        return;
    ++s_Screenshot.framesRun;
    const bool shot = !s_Screenshot.path.empty() && s_Screenshot.framesRun == s_Screenshot.frame && s_Driver == nullptr;
    const bool last = s_Screenshot.framesRun == s_Screenshot.lastFrame;
    if (!shot && !last)
        return;
    if (InputManager* input = GetInputManagerPtr())
        input->RequestQuit();
}

// Its text goes before the engine's memory does.
void ReleaseScreenshotOption()
{
    s_Screenshot = ScreenshotOption();
    std::string().swap(s_Screenshot.path);
}

[[noreturn]] void FailStartup(const char* what)
{
    PrintConsole("   %s\n", what);
    std::exit(1);
}

void OpenURLWithDesktop(const char* url)
{
    SDL_OpenURL(url);
}

// At most one queued Game Center result a frame, at the end of the frame.
void DeliverGameCenterResultEntry()
{
    apple::DeliverGameCenterResult();
}

void DeliverShellNotificationsEntry()
{
    ShellDeliverScriptEvents();
}

// What the ad banners need of the shell.
class ShellAdBannerHost : public apple::AdBannerHost
{
public:
    void SetPaused(bool paused) override { ShellSetPaused(paused); }
    void UpdateOrientationFromRootController() override
    {
        if (apple::UIViewController* root = GetRootViewController())
            UpdateOrientationFromController(*root, GetPlayerState() == kPlayerRunning);
    }
    void SetViewTouchProcessing(const apple::UIView* view, int mode) override { ::SetViewTouchProcessing(view, mode); }
    void ClearViewTouchProcessing(const apple::UIView* view) override { ::ClearViewTouchProcessing(view); }
};
ShellAdBannerHost s_AdBannerHost;

// What the shell's services hand the scripts: banner reports and display changes with the
// shell's notifications, Game Center results through their queue.
void SetShellServiceHooks(bool installed)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.ShellNotificationsHook = installed ? DeliverShellNotificationsEntry : nullptr;
    apple::SetAdBannerHost(installed ? &s_AdBannerHost : nullptr);
    if (!installed)
        DisplayManagerStop();
    hooks.GameCenterResultHook = installed ? DeliverGameCenterResultEntry : nullptr;
    // The engine's webcams capture through the shell, and scripts' movies play in its window.
    SetWebCamCapture(installed ? &GetShellWebCamCapture() : nullptr);
    apple::SetFullScreenMovieHandler(installed ? &GetShellMovieHandler() : nullptr);
    if (!installed)
        ShellStopMovie();
    if (installed)
        InstallGameCenterScriptAnswers();
    else
        apple::GameCenterSetAnswers(nullptr);
}

// The OpenGL ES context ends before the engine's memory does: the driver gives its blocks
// back to the engine's heap as the context goes.
void EndGraphicsContext()
{
    // The displays' surfaces go while the device that made the engine's side of them exists.
    DisplayManagerStop();
    apple::SetShellPresentCallback(nullptr);
    apple::SetGLESDeviceContextStart(nullptr);
    apple::MakeGLESContextCurrent();
    // The device lets go of what it pooled in this context (buffers kept for reuse are still
    // on the books of the graphics memory record) before the context and the engine go.
    if (IsGfxDevicePresent())
        DestroyGfxDevice();
    ResetRenderingAPIChoice();
    apple::DestroyGLESContext();
}

// Every device's present reaches the application's delegate, or the shell's own present
// when no controller runs the application (tests start the player directly).
void NotifyPresent()
{
    if (OrmelAppController* controller = GetAppController())
        controller->CallbackPresent();
    else
        ShellCallbackPresent(false);
    MeasureMarkPresent();
}

void NotifyGfxInited()
{
    if (OrmelAppController* controller = GetAppController())
        controller->CallbackGfxInited();
    else
        ShellCallbackGfxInited(nullptr);
}
} // namespace

void ShellDeliverScriptEvents()
{
    DisplayManagerDeliverChange();
    DeliverShellNotifications();
}

void ShellSetInputSource(std::unique_ptr<InputDeviceSource> source)
{
    s_InputSource = std::move(source);
}

InputDeviceSource* ShellGetInputSource()
{
    return s_InputSource.get();
}

void ShellFeedCoveringTouches()
{
    if (s_InputSource == nullptr || !MoviePlayerContext::IsPlaying())
        return;
    for (int taps = s_InputSource->TakeCoveringTouches(); taps > 0; --taps)
        apple::TapApplicationWindow();
}

void ShellProcessInput()
{
    if (GetPlayerState() != kPlayerRunning)
        return;
    OrmelView* mainView = GetMainView();
    SetInputMainView(mainView);
    SetSensorContentOrientation(mainView != nullptr ? mainView->ContentOrientation() : 1);
    // The touch events that came since the last tick reach the bridge as they would from the
    // views; then the motion values, the touch frame (and with it the mouse) and the
    // controllers, in that order.
    if (s_InputSource != nullptr)
        s_InputSource->FeedInput();
    UpdateMotionInput();
    UpdateFrameTouches();
    UpdateGameControllers();
}

int GetDisplayLinkFrameRate()
{
    int rate = GetTargetFrameRate();
    if (rate < 1)
        return 30;
    return rate > 60 ? 60 : rate;
}

int GetDisplayLinkFrameInterval()
{
    return DisplayLinkIntervalForRate(GetTargetFrameRate());
}

void ShellInitEngineNoGraphics(const std::string& bundlePath)
{
    std::string dataFolder = JoinPath(bundlePath, "Data");
    if (!PlayerInitEngineNoGraphics(dataFolder, bundlePath))
        FailStartup("engine intialization failed");
    SetShellServiceHooks(true);
    ScreenManager& screen = GetScreenManager();
    ApplyAllowedOrientationsFromSettings(screen);
    // The stored index: 0 portrait, 1 upside down, 2 landscape right, 3 landscape left, 4 auto-rotation;
    // any other requests nothing.
    static const int kOrientationBySetting[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft,
                                                kAutoRotation};
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        if (settings->defaultScreenOrientation >= 0 && settings->defaultScreenOrientation <= 4)
            screen.RequestOrientation(kOrientationBySetting[settings->defaultScreenOrientation]);
}

void ShellInitEngineGraphics()
{
    // The OpenGL ES devices start in the main display's context; frames go to the displays.
    apple::SetGLESDeviceContextStart(StartGLESDeviceContext);
    apple::SetShellPresentCallback(NotifyPresent);
    if (!InitializeGfxDevice())
        FailStartup("gfx device intialization failed");
    NotifyGfxInited();
    if (!PlayerInitEngineGraphics())
        FailStartup("gfx intialization failed");
    // Motion first: the input's start clears what the accelerometer delivered before it.
    if (OrmelView* mainView = GetMainView())
        SetSensorContentOrientation(mainView->ContentOrientation());
    StartMotionUpdates();
    InputInit();
    // The scripts' display list before the first scene loads.
    DisplayManagerStart();
}

void ShellLoadFirstLevel()
{
    PlayerLoadFirstLevel();
}

bool ShellFrameStep()
{
    if (GetPlayerState() != kPlayerRunning)
        return true;
    PlayerLoop();
    // Finalisers of script objects run between frames, on the main thread.
    brevix::RunPendingFinalizers();
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !input->GetQuitRequested())
        return true;
    // Not forced: a script's "OnApplicationQuit" may cancel the quit (clearing the request)
    // and the frames go on.
    if (!PlayerQuit(true, false))
        return true;
    ReleaseUpscaleTextureGLES();
    ReleaseUpscaleTextureMTL();
    ReleaseScriptLeftovers();
    SetShellServiceHooks(false);
    ReleaseMotionManager();
    InputShutdown();
    ReleaseDriver();
    ReleaseScreenshotOption();
    EndGraphicsContext();
    EngineProcessTeardown();
    s_PlayerEnded = true;
    return false;
}

void ShellSetDrawableSize(int width, int height)
{
    apple::SetBuiltInScreenSize(width, height);
    ScreenManager& screen = GetScreenManager();
    screen.SetScreenSize((float)width, (float)height);
    // The main view reports its pixels in the orientation it shows; before it has shown
    // one, portrait, which the report turns to landscape for a wide view.
    auto& shellScreen = static_cast<ScreenManagerIPhone&>(screen);
    const int shown = shellScreen.GetScreenOrientation();
    shellScreen.ReportViewSurfaceSize(width, height, shown != 0 ? shown : kPortrait);
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->SetWindowRect(Rectf(0.0f, 0.0f, (float)width, (float)height));
}

void ShellResizeScreen(int width, int height)
{
    // A window keeps announcing its size while the user drags its edge; the same size again is
    // no new screen.
    const apple::Screen* main = apple::GetBuiltInScreen();
    if (width <= 0 || height <= 0 || (main->width == width && main->height == height))
        return;
    apple::SetBuiltInScreenSize(width, height);
    apple::SetMainDisplaySize(width, height);
    apple::AdBannerSetRootViewSize((float)width, (float)height);
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        // The resolution the start asked for was the old screen's; a desktop window's new size is
        // a new screen, and the player settings' resolution is taken for it afresh.
        int requestedWidth = 0, requestedHeight = 0;
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        ios::TargetResolutionSize(settings != nullptr ? settings->targetResolution : 0, apple::GetDeviceGeneration(),
                                  width, height, requestedWidth, requestedHeight);
        ShellRequestResolution((unsigned)requestedWidth, (unsigned)requestedHeight);
        if (OrmelView* view = GetMainView())
        {
            // The view's bounds change: it reports its pixels and is marked for the rebuild.
            view->width = width;
            view->height = height;
            view->LayoutSubviews();
        }
        else
        {
            auto& shellScreen = static_cast<ScreenManagerIPhone&>(*screen);
            shellScreen.ReportViewSurfaceSize(width, height, shellScreen.GetScreenOrientation());
        }
    }
    if (auto* sdl = dynamic_cast<SdlInputDeviceSource*>(s_InputSource.get()))
        sdl->SetScreenSize((float)width, (float)height);
}

void ShellFrameStepIgnoringPause()
{
    PlayerLoop();
}

void ShellSetPaused(bool paused)
{
    SetPlayerPause(paused ? kPlayerPaused : kPlayerRunning);
    // What the player chose must survive the process being ended while it is in the background,
    // and what a paused interlude (a movie, a banner's page) changed survives the next crash.
    PlayerPrefsSync();
}

void ShellSetFocus(bool focused)
{
    SetPlayerFocus(focused);
}

void ShellSetScreenshotOption(const std::string& path, int frame, int superSize)
{
    s_Screenshot.path = path;
    s_Screenshot.frame = frame;
    s_Screenshot.superSize = superSize;
    s_Screenshot.framesRun = 0;
}

namespace
{
// The player program's screen size (see ShellSetScreenSizeOption); unset in-process.
struct ScreenSizeOption
{
    bool set = false;
    int width = 0;
    int height = 0;
};
ScreenSizeOption s_ScreenSize;
} // namespace

void ShellSetScreenSizeOption(int width, int height)
{
    s_ScreenSize.set = true;
    s_ScreenSize.width = width > 0 ? width : 0;
    s_ScreenSize.height = height > 0 ? height : 0;
}

void ShellDefaultScreenSize(int defaultOrientation, bool turnsToPortrait, bool turnsToLandscape, int& width,
                            int& height)
{
    const bool portrait = defaultOrientation == 0 || defaultOrientation == 1 ||
                          (defaultOrientation == 4 && turnsToPortrait && !turnsToLandscape);
    width = portrait ? 640 : 1136;
    height = portrait ? 1136 : 640;
}

void ShellSetFrameLimit(int frames)
{
    s_Screenshot.lastFrame = frames > 0 ? frames : 0;
    s_Screenshot.framesRun = 0;
}

void ShellShutdown()
{
    ReleaseUpscaleTextureGLES();
    ReleaseUpscaleTextureMTL();
    PlayerQuit(true, true);
    ReleaseScriptLeftovers();
    SetShellServiceHooks(false);
    ReleaseMotionManager();
    InputShutdown();
    ReleaseDriver();
    ReleaseScreenshotOption();
    EndGraphicsContext();
    EngineProcessTeardown();
    s_PlayerEnded = true;
}

namespace
{
// The smallest side a user can shrink the window to: the game's screens still read there.
constexpr int kMinWindowSide = 240;

// The application's window and the display link's clock, from launching to the end.
struct ShellApplicationState
{
    SDL_Window* window = nullptr;
    bool sdlStarted = false;
    std::chrono::microseconds frameTime{0};
    std::chrono::steady_clock::time_point nextFrame;
};
ShellApplicationState s_Application;
} // namespace

void ShellLaunchApplication(bool wantWindow, std::unique_ptr<ShellFrameDriver> driver)
{
    s_Driver = std::move(driver);
    s_DriverExitStatus = 0;
    s_PlayerEnded = false;
    if (s_Driver != nullptr)
    {
        s_DriverClock = s_Driver->GetStartClock();
        TimeManager::SetRealtimeClock(DriverClock);
    }
    ShellInitEngineNoGraphics(apple::GetApplicationBundlePath());

    // The player settings are loaded now: the program's screen takes the bundle's size.
    int width = 480;
    int height = 720;
    if (s_ScreenSize.set)
    {
        // A bundle without player settings is taken as the game is, landscape.
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        if (settings != nullptr)
            ShellDefaultScreenSize(settings->defaultScreenOrientation,
                                   settings->allowedAutorotateToPortrait ||
                                       settings->allowedAutorotateToPortraitUpsideDown,
                                   settings->allowedAutorotateToLandscapeLeft ||
                                       settings->allowedAutorotateToLandscapeRight,
                                   width, height);
        else
            ShellDefaultScreenSize(3, false, true, width, height);
        if (s_ScreenSize.width > 0)
            width = s_ScreenSize.width;
        if (s_ScreenSize.height > 0)
            height = s_ScreenSize.height;
        apple::SetHeadlessGLESSurfaceSize(width, height);
        apple::SetMainDisplaySize(width, height);
    }

    s_Application = ShellApplicationState();
    s_Application.sdlStarted =
        wantWindow && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    if (s_Application.sdlStarted)
    {
        // The OpenGL ES device draws into the window through its context.
        apple::PrepareGLESWindowAttributes();
        // The desktop's user may resize the window: the screen follows it.
        SDL_Window* window = SDL_CreateWindow("Ormel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        s_Application.window = window;
        if (window != nullptr)
        {
            SDL_SetWindowMinimumSize(window, kMinWindowSide, kMinWindowSide);
            apple::SetWindowResizeHandler(ShellResizeScreen);
            apple::SetGLESWindow(window);
            ShellSetDrawableSize(width, height);
            apple::AdBannerSetRootViewSize((float)width, (float)height);
            ShellSetInputSource(std::make_unique<SdlInputDeviceSource>((float)width, (float)height));
            // The page, the keyboard's bar and an interstitial take the clicks that land on them.
            SdlInputDeviceSource::SetClickFilter(DesktopSurfacesClick);
            apple::KeyboardSetWindow(window);
            // A desktop with a window has a browser to hand URLs to; a headless run drops them.
            apple::SetOpenURLHandler(OpenURLWithDesktop);
        }
    }
    // The interface is chosen once the window its context draws into exists; then the
    // displays are followed.
    SelectRenderingAPI();
    DisplayManager::Instance();
}

void ShellStartApplicationGraphics()
{
    ShellInitEngineGraphics();
    // Without a window nothing shows the frames: only those a screenshot reads are rasterised,
    // unless ORMEL_DRAW_EVERY_FRAME=1 asks for every frame drawn (to measure or compare them).
    const char* everyFrame = std::getenv("ORMEL_DRAW_EVERY_FRAME");
    if (s_Application.window == nullptr && (everyFrame == nullptr || std::string(everyFrame) != "1"))
        DisplaySkipUnreadFrames(true);
    if (s_Driver != nullptr)
        s_Driver->Start();
}

namespace
{
// One frame of the driver's run: its clock advances a step, loading has settled, and the driver
// acts before and looks after it. A frame that ends the run is not looked after: the player's
// shut-down inside it has let go of the driver (before the engine's memory went), so the driver
// is reached only through s_Driver, never through a pointer kept across the frame, and is not
// called again once the player has ended.
bool RunDriverFrame(const std::function<bool()>& frame)
{
    s_DriverClock += s_Driver->GetFrameSeconds();
    GetPreloadManager().WaitForAll();
    s_Driver->BeforeFrame();
    if (s_PlayerEnded || !frame() || s_PlayerEnded)
        return false;
    s_Driver->AfterFrame();
    return true;
}
} // namespace

bool ShellRenderFirstFrame()
{
    if (!ShellIsPaused())
    {
        const bool running = s_Driver != nullptr ? RunDriverFrame([] { return RenderFrameNow(true); })
                                                 : RenderFrameNow(true);
        if (!running)
            return false;
    }
    return ShellDisplayLinkTick();
}

void ShellCreateDisplayLink()
{
    // A frame every interval ticks of a 60 Hz display, fixed from now on.
    s_Application.frameTime = std::chrono::microseconds(1000000 * CreateDisplayLinkInterval() / 60);
    s_Application.nextFrame = std::chrono::steady_clock::now();
}

bool ShellDisplayLinkTick()
{
    if (s_PlayerEnded)
        return false;
    if (s_Application.window != nullptr && SDL_QuitRequested())
        if (InputManager* input = GetInputManagerPtr())
            input->RequestQuit();
    // Movies keep time with the display: a tick's worth each tick, paused or not.
    apple::AdvanceMediaClock(s_Driver != nullptr ? s_Driver->GetFrameSeconds()
                                                 : std::chrono::duration<double>(s_Application.frameTime).count());
    const OrmelAppController* controller = GetAppController();
    const bool resigned = controller != nullptr && controller->IsResignedActive();
    const bool engineRunning = controller == nullptr || controller->IsEngineRunning();
    if (s_Driver != nullptr)
    {
        const bool running = RunDriverFrame([&] {
            BeforeOptionFrame();
            if (!RepaintTick(resigned, engineRunning))
                return false;
            AfterOptionFrame();
            return true;
        });
        if (!running)
            return false;
        apple::RunMainRunLoopOnce();
        return true;
    }
    BeforeOptionFrame();
    if (!RepaintTick(resigned, engineRunning))
        return false;
    AfterOptionFrame();
    s_Application.nextFrame += s_Application.frameTime;
    auto now = std::chrono::steady_clock::now();
    // Between frames the main run loop delivers what the platform's services completed
    // (web requests' transfers): on the main thread, never inside a frame.
    if (s_Application.nextFrame > now)
        apple::RunMainRunLoopUntil(s_Application.nextFrame);
    else
    {
        apple::RunMainRunLoopOnce();
        s_Application.nextFrame = now;
    }
    return true;
}

int ShellEndApplication()
{
    apple::SetWindowResizeHandler(nullptr);
    ReleaseViewHierarchy();
    ShellSetInputSource(nullptr);
    apple::KeyboardSetWindow(nullptr);
    apple::SetOpenURLHandler(nullptr);
    // The context goes before the window it draws into.
    EndGraphicsContext();
    apple::SetGLESWindow(nullptr);
    if (s_Application.window != nullptr)
        SDL_DestroyWindow(s_Application.window);
    if (s_Application.sdlStarted)
        SDL_Quit();
    s_Application = ShellApplicationState();
    return s_DriverExitStatus;
}

int RunOrmelApplication(bool wantWindow, std::unique_ptr<ShellFrameDriver> driver)
{
    ShellLaunchApplication(wantWindow, std::move(driver));
    ShellStartApplicationGraphics();
    ShellLoadFirstLevel();
    ShellCreateDisplayLink();
    while (ShellDisplayLinkTick())
    {
    }
    return ShellEndApplication();
}
