#pragma once
// The application shell's bridge to the player: engine start without and with graphics,
// the first level, one frame per display-link tick, and the end of the process. Every
// start-up failure prints its line and ends the process with status 1; a quit request
// ends it with status 0 after the frame in which it was made. Main thread only.

#include <memory>
#include <string>

class InputDeviceSource;

// What drives the frames in place of the display link, the race replay: frames then run back
// to back, each advancing game time by the driver's frame time, and every background load
// finishes before the frame after the one that started it, so that a run is the same each time.
class ShellFrameDriver
{
public:
    virtual ~ShellFrameDriver() = default;
    virtual double GetFrameSeconds() const = 0;
    // The game clock's reading before the first frame.
    virtual double GetStartClock() const { return 0.0; }
    // Once, after the engine has started and before the first level.
    virtual void Start() = 0;
    // Around each frame.
    virtual void BeforeFrame() = 0;
    virtual void AfterFrame() = 0;
    // The process's exit status when the frames are over.
    virtual int GetExitStatus() const = 0;
};

// Frames per second of the display link: the player's target rate, 30 when it is below 1,
// 60 when it is above 60.
int GetDisplayLinkFrameRate();
// Display-link ticks (of 60 a second) between frames.
int GetDisplayLinkFrameInterval();

// The data folder is bundlePath joined with "Data".
void ShellInitEngineNoGraphics(const std::string& bundlePath);
void ShellInitEngineGraphics();
void ShellLoadFirstLevel();
// The input devices the frames read; null removes them. Their touch table becomes the
// engine's touch input.
void ShellSetInputSource(std::unique_ptr<InputDeviceSource> source);
// The input devices the frames read; null without any.
InputDeviceSource* ShellGetInputSource();
// The shell's events for scripts, once a frame before the fixed steps (the player loop's
// shell notifications hook): a changed display list, a clicked banner, a loaded banner and a
// loaded interstitial, in that order, each once however often it was marked.
void ShellDeliverScriptEvents();
// Unless paused: the devices' events since the last tick reach the input manager and the
// event queue, and the tick's touches become the frame's touches.
void ShellProcessInput();
// While a full-screen movie plays (the player paused), the screen's new touches are the
// movie's: each tap reaches the application's window, where a cancelling movie ends.
void ShellFeedCoveringTouches();
// One frame unless paused; then, when the quit was requested and no script cancelled it,
// the player shuts down and the answer is false: the process ends.
bool ShellFrameStep();
// The drawable surface is that many pixels: the screen reports the size and screen cameras
// map their viewports into it. After the engine start without graphics.
void ShellSetDrawableSize(int width, int height);
// The screen took a new size in pixels (the desktop window resized; sides of 0 or less, or the
// main screen's size as it is, change nothing): the main screen, the main view (or, without the
// views, the screen manager), the banners' root view and the input source's window take it, and
// the shell asks the screen manager again for the resolution of the player settings at the new
// size, as the start did; the next tick rebuilds the main display's surfaces at that size, and
// the screen size the scripts read, the UI roots and the canvases follow.
void ShellResizeScreen(int width, int height);
// Runs one frame regardless of the pause state, without the quit test.
void ShellFrameStepIgnoringPause();
// Pause (2) or resume (0) with "OnApplicationPause"; and focus.
void ShellSetPaused(bool paused);
void ShellSetFocus(bool focused);
// The player's shut-down and the process's teardown: every engine thread is joined.
void ShellShutdown();
// A test option: the frame numbered frame (1 the first) is saved as a PNG file at the path, at
// the window's size times superSize (below 2: the window's size), and the player quits after
// that frame (its clean-up waits for the file); with a frame driver the frames go on until the
// driver ends the run. The path is copied.
void ShellSetScreenshotOption(const std::string& path, int frame, int superSize);
// A test option: the player quits after its frame numbered frames (1 the first; 0 or less:
// none), as after a screenshot's frame.
void ShellSetFrameLimit(int frames);
// The player program's screen: its window (or, headless, its surface) opens at the size given,
// a side of 0 taking the bundle's default: a device's screen in the bundle's default
// orientation, landscape 1136 x 640 unless the player settings ask for portrait (640 x 1136).
// Without this call the window is 480 x 720 and the headless surface keeps its size.
void ShellSetScreenSizeOption(int width, int height);
// The default screen size for the player settings' default orientation (0 portrait, 1 upside
// down, 2 and 3 the landscapes, 4 auto-rotation) and the autorotations allowed: portrait for a
// portrait orientation or for turning between portraits only, landscape otherwise.
void ShellDefaultScreenSize(int defaultOrientation, bool turnsToPortrait, bool turnsToLandscape, int& width,
                            int& height);

// The application's life in steps, as the delegate takes it: launching (the driver, the
// engine without graphics, the window when one is wanted and a display exists), the graphics
// with the driver's start, the display link, its ticks (false once the player has quit and
// shut down) and the end (input, window and context go; the exit status: 0 or the driver's).
void ShellLaunchApplication(bool wantWindow, std::unique_ptr<ShellFrameDriver> driver);
void ShellStartApplicationGraphics();
void ShellCreateDisplayLink();
bool ShellDisplayLinkTick();
// The game's first frames, before the display link: one rendered and not presented (unless
// paused), then one tick. With a frame driver both are frames of its run as the display link's
// are, so that a replay sees the same frames however they were started. false once the player
// has quit and shut down in them (then no tick follows): the application ends.
bool ShellRenderFirstFrame();
int ShellEndApplication();
// What the player program's delegate launches with (ShellLaunchApplication's arguments).
void ShellSetLaunchOptions(bool wantWindow, std::unique_ptr<ShellFrameDriver> driver);

// The whole life of the process after the engine process set-up, those steps in order: start-up on the
// application bundle (apple::GetApplicationBundlePath), the display link's frames (or the
// driver's, which the shell owns and lets go of before the engine ends) until the quit, the
// shut-down. Headless unless a window is wanted and a display exists. The process's exit
// status: 0, or the driver's.
int RunOrmelApplication(bool wantWindow, std::unique_ptr<ShellFrameDriver> driver = nullptr);

// ---- The application delegate ----------------------------------------------------------------
#include "platform/apple/Application.h"

// What the controller asks of the engine; the player's are the Shell functions above, tests
// put a recorder in their place.
class OrmelShellOperations
{
public:
    virtual ~OrmelShellOperations() = default;
    // Launching: the engine without graphics on the bundle, then the rendering interface, the
    // main display's window and view, the keyboard and the view hierarchy with the splash.
    virtual void InitEngineNoGraphics(const std::string& bundlePath) = 0;
    virtual void CreateMainDisplayView() = 0;
    virtual void CreateViewHierarchy() = 0;
    // The start on the first activation: graphics, the display list, the first level, the
    // game's view with its first frame, and the display link.
    virtual void InitEngineGraphics() = 0;
    // The engine takes the orientation the splash screen's controller shows in.
    virtual void UpdateOrientationFromSplash() = 0;
    virtual void LoadFirstLevel() = 0;
    // The splash goes and the game's view shows, while the engine does not count as running.
    virtual void ShowGameUI() = 0;
    // The engine runs: one frame rendered and not presented, then one tick.
    virtual void RenderFirstFrame() = 0;
    virtual void CreateDisplayLink() = 0;
    virtual void SetFocus(bool focused) = 0;
    // Pausing writes the preferences to disk.
    virtual void SetPaused(bool paused) = 0;
    virtual void StopMovie() = 0;
    virtual void RunOneFrameIgnoringPause() = 0;
    virtual void RecreateSurfaceIfNeeded() = 0;
    virtual void Shutdown() = 0;
};

// The application delegate: launching starts the engine without graphics; the first
// activation starts the rest on the next turn of the run loop, once however many activations
// come before it runs; resigning pauses (focus lost, preferences written, one more frame) and
// becoming active again resumes. Each method prints its line first. Notifications are posted
// with the delegate as their object and reach the engine's queue.
class OrmelAppController : public apple::UIApplicationDelegate
{
public:
    // Null operations: the player's.
    explicit OrmelAppController(std::unique_ptr<OrmelShellOperations> operations = nullptr);
    ~OrmelAppController() override;

    bool DidFinishLaunchingWithOptions(apple::UIApplication& application, const apple::LaunchOptions& options) override;
    void DidBecomeActive(apple::UIApplication& application) override;
    void WillResignActive(apple::UIApplication& application) override;
    void DidEnterBackground(apple::UIApplication& application) override;
    void WillEnterForeground(apple::UIApplication& application) override;
    void DidReceiveMemoryWarning(apple::UIApplication& application) override;
    void WillTerminate(apple::UIApplication& application) override;
    void DidReceiveLocalNotification(apple::UIApplication& application, const apple::LocalNotification& notification) override;
    void DidReceiveRemoteNotification(apple::UIApplication& application, const apple::UserInfo& notification) override;
    void DidRegisterForRemoteNotificationsWithDeviceToken(apple::UIApplication& application, const std::string& token) override;
    void DidFailToRegisterForRemoteNotificationsWithError(apple::UIApplication& application, const std::string& error) override;
    bool OpenURL(apple::UIApplication& application, const char* url, const char* sourceApplication,
                 const char* annotation) override;
    int SupportedInterfaceOrientationsForWindow(apple::UIApplication& application, const void* window) override;

    void StartOrmel();
    // The rendering: the display link's target (a tick unless resigned), one tick, the
    // graphics device's callbacks (the device exists; a frame is to be presented).
    void RepaintDisplayLink();
    void Repaint();
    void CallbackGfxInited();
    void CallbackPresent();
    // Empty hooks for subclasses: last in launching, and when the graphics are ready.
    virtual void PreStartOrmel() {}
    virtual void ShouldAttachRenderDelegate() {}

    bool IsEngineRunning() const { return m_EngineRunning; }
    bool IsResignedActive() const { return m_ResignedActive; }

private:
    std::unique_ptr<OrmelShellOperations> m_Operations;
    bool m_EngineRunning = false;
    bool m_ResignedActive = false;
    // Set while a start is queued for the next turn: a second activation before it runs must
    // not queue another.
    bool m_StartScheduled = false;
    // What the queued start holds on to, weakly.
    std::shared_ptr<OrmelAppController*> m_Self;
};

// The player's engine operations.
std::unique_ptr<OrmelShellOperations> MakePlayerShellOperations();

// The controller that runs the application (the last one made and still alive); null while
// none does, as when tests start the player directly.
OrmelAppController* GetAppController();
