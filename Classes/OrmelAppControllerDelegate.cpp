// The application delegate's life cycle over the shell's bridge to the player.

#include <cstdio>

#include "Classes/Ormel/FullScreenVideoPlayer.h"
#include "Classes/OrmelAppController.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellRendering.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Classes/UI/SplashScreen.h"
#include "platform/apple/Exception.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/UIKitViews.h"

namespace
{
// Turns the application's life-cycle events into ordered calls on a replaceable operations object,
// and supplies the player's own operations over the Shell functions. Launching brings up the
// engine without graphics and the views; the first activation queues the rest for the next
// run-loop turn, and later ones resume what a resignation paused. A process-wide record carries
// the launch options in and remembers when the player has quit by itself, so that operations
// arriving afterwards leave the departed engine alone.
struct ShellLaunchOptions
{
    bool wantWindow = false;
    // Held from ShellSetLaunchOptions until launch, which moves it to the shell; a second launch
    // without new options has none.
    std::unique_ptr<ShellFrameDriver> driver;
    // Set once the player has quit on its own and the engine is gone.
    bool ended = false;
};
ShellLaunchOptions s_LaunchOptions;

// After the player's own quit (and shut-down) the application exits with the status: 0, or the
// frame driver's.
void EndAfterPlayerQuit()
{
    // Set first, so that a Shutdown or a tick arriving while the application exits finds the
    // engine gone. The call that reported the quit has already shut the player down.
    s_LaunchOptions.ended = true;
    apple::SetApplicationExitStatus(ShellEndApplication());
    if (apple::UIApplication* application = apple::GetSharedApplication())
        application->Exit();
}

// The display link's tick.
void PlayerDisplayLinkTurn()
{
    // The hook stays installed after the end, so the flag is tested before a tick could enter the
    // engine.
    if (s_LaunchOptions.ended || ShellDisplayLinkTick())
        return;
    EndAfterPlayerQuit();
}

class PlayerShellOperations : public OrmelShellOperations
{
public:
    // The bundle is the shell's (apple::GetApplicationBundlePath), as the path given is.
    void InitEngineNoGraphics(const std::string&) override
    {
        // A launch after an earlier run in the same process must not inherit its flag, or the
        // guarded operations would do nothing.
        s_LaunchOptions.ended = false;
        ShellLaunchApplication(s_LaunchOptions.wantWindow, std::move(s_LaunchOptions.driver));
    }
    // The display manager, the main display's window and view (not shown yet), the keyboard.
    void CreateMainDisplayView() override { ::CreateMainDisplayView(); }
    // The main view and its root controller under the splash screen.
    void CreateViewHierarchy() override { ::CreateViewHierarchy(); }
    // The splash's launch image shows while the first level loads, where the window would
    // otherwise stay black.
    void InitEngineGraphics() override
    {
        ShellStartApplicationGraphics();
        DrawSplashScreen();
    }
    void UpdateOrientationFromSplash() override
    {
        if (apple::UIViewController* splash = GetSplashScreenController())
            UpdateOrientationFromController(*splash, false);
    }
    void LoadFirstLevel() override { ShellLoadFirstLevel(); }
    void ShowGameUI() override { ShowGameViewHierarchy(); }
    // A frame driver may end the run in the first frames already.
    void RenderFirstFrame() override
    {
        // False means the player quit and shut down within these frames. The flag then turns the
        // CreateDisplayLink and SetFocus calls that follow in StartOrmel into no-ops.
        if (!s_LaunchOptions.ended && !ShellRenderFirstFrame())
            EndAfterPlayerQuit();
    }
    void CreateDisplayLink() override
    {
        if (s_LaunchOptions.ended)
            return;
        ShellCreateDisplayLink();
        apple::SetRunLoopTurnHook(PlayerDisplayLinkTurn);
    }
    void SetFocus(bool focused) override
    {
        if (!s_LaunchOptions.ended)
            ShellSetFocus(focused);
    }
    void SetPaused(bool paused) override
    {
        if (!s_LaunchOptions.ended)
            ShellSetPaused(paused);
    }
    void StopMovie() override { ShellStopMovie(); }
    void RunOneFrameIgnoringPause() override
    {
        if (!s_LaunchOptions.ended)
            ShellFrameStepIgnoringPause();
    }
    void RecreateSurfaceIfNeeded() override
    {
        if (!s_LaunchOptions.ended)
            RecreateMainSurfaceIfNeeded(true);
    }
    void Shutdown() override
    {
        // After the player's own quit the exit status is already set, and the engine must not be
        // shut down twice.
        if (s_LaunchOptions.ended)
            return;
        s_LaunchOptions.ended = true;
        ShellShutdown();
        apple::SetApplicationExitStatus(ShellEndApplication());
    }
};

// The payload is the function's own value and is moved on, so a caller that passes its argument
// here can still queue that argument for the engine afterwards.
void PostDelegateNotification(const OrmelAppController* delegate, const char* name, apple::NotificationPayload payload)
{
    apple::Notification notification;
    notification.name = name;
    notification.object = delegate;
    notification.payload = std::move(payload);
    apple::NotificationCenterPost(notification);
}
} // namespace

void ShellSetLaunchOptions(bool wantWindow, std::unique_ptr<ShellFrameDriver> driver)
{
    s_LaunchOptions.wantWindow = wantWindow;
    s_LaunchOptions.driver = std::move(driver);
}

std::unique_ptr<OrmelShellOperations> MakePlayerShellOperations()
{
    return std::make_unique<PlayerShellOperations>();
}

namespace
{
OrmelAppController* s_AppController = nullptr;
} // namespace

OrmelAppController* GetAppController()
{
    return s_AppController;
}

// m_Self is a shared cell holding the raw pointer, owned by the controller alone. Destroying the
// controller frees the cell, so the weak copy in a queued start no longer locks and the start is
// dropped.
OrmelAppController::OrmelAppController(std::unique_ptr<OrmelShellOperations> operations)
    : m_Operations(operations != nullptr ? std::move(operations) : MakePlayerShellOperations()),
      m_Self(std::make_shared<OrmelAppController*>(this))
{
    s_AppController = this;
}

OrmelAppController::~OrmelAppController()
{
    // With controllers A and then B made, destroying A leaves B registered; destroying B leaves
    // null, not A.
    if (s_AppController == this)
        s_AppController = nullptr;
}

void OrmelAppController::RepaintDisplayLink()
{
    if (!m_ResignedActive)
        Repaint();
}

void OrmelAppController::Repaint()
{
    RepaintTick(m_ResignedActive, m_EngineRunning);
}

void OrmelAppController::CallbackGfxInited()
{
    ShellCallbackGfxInited([this]() { ShouldAttachRenderDelegate(); });
}

void OrmelAppController::CallbackPresent()
{
    ShellCallbackPresent(m_ResignedActive);
}

bool OrmelAppController::DidFinishLaunchingWithOptions(apple::UIApplication&, const apple::LaunchOptions& options)
{
    std::puts("-> applicationDidFinishLaunching()");
    // Queued for the engine, not posted: no plug-in observes before launching ends.
    if (options.localNotification)
        apple::QueueLocalNotification(*options.localNotification);
    if (options.remoteNotification)
        apple::QueueRemoteNotification(*options.remoteNotification);
    if (!apple::IsGeneratingDeviceOrientationNotifications())
        apple::BeginGeneratingDeviceOrientationNotifications();
    // The main display's view exists before the hierarchy is built, and PreStartOrmel comes last
    // so that an override finds both. Graphics and the first level wait for the first activation.
    m_Operations->InitEngineNoGraphics(apple::GetApplicationBundlePath());
    m_Operations->CreateMainDisplayView();
    m_Operations->CreateViewHierarchy();
    PreStartOrmel();
    return true;
}

void OrmelAppController::DidBecomeActive(apple::UIApplication&)
{
    std::puts("-> applicationDidBecomeActive()");
    if (!m_EngineRunning)
    {
        if (!m_StartScheduled)
        {
            m_StartScheduled = true;
            // A controller gone before the turn comes starts nothing.
            std::weak_ptr<OrmelAppController*> self = m_Self;
            apple::PerformOnNextTurn([self]() {
                if (std::shared_ptr<OrmelAppController*> controller = self.lock())
                    (*controller)->StartOrmel();
            });
        }
    }
    else
    {
        // Resumed only after a resignation, so a repeated activation gives focus again without a
        // second resume.
        if (m_ResignedActive)
            m_Operations->SetPaused(false);
        m_Operations->SetFocus(true);
    }
    // Cleared on the not-yet-running path too: a resignation before the start sets the flag, and
    // left set it would make RepaintDisplayLink skip its ticks.
    m_ResignedActive = false;
}

void OrmelAppController::StartOrmel()
{
    m_StartScheduled = false;
    ORMEL_PLATFORM_ASSERT(!m_EngineRunning, "-[OrmelAppController startOrmel:]", "Classes/OrmelAppController", 83,
                          "[OrmelAppController startOrmel:] called after Ormel has been initialized");
    // The graphics start calls back when the device exists (CallbackGfxInited): a subclass may
    // attach its render delegate then, which hears of the main display's surface.
    m_Operations->InitEngineGraphics();
    // Taken while the splash is still up, since ShowGameUI removes it, and before the level loads.
    m_Operations->UpdateOrientationFromSplash();
    m_Operations->LoadFirstLevel();
    m_Operations->ShowGameUI();
    // From here activations and resignations resume and pause instead of queueing a start. Nothing
    // clears the flag again, so one controller starts the engine once.
    m_EngineRunning = true;
    m_Operations->RenderFirstFrame();
    m_Operations->CreateDisplayLink();
    m_Operations->SetFocus(true);
}

void OrmelAppController::WillResignActive(apple::UIApplication&)
{
    std::puts("-> applicationWillResignActive()");
    if (m_EngineRunning)
    {
        m_Operations->SetFocus(false);
        m_Operations->SetPaused(true);
        m_Operations->StopMovie();
        // The player is paused by now and an ordinary step would skip the frame, so this variant
        // is needed.
        m_Operations->RunOneFrameIgnoringPause();
    }
    // Set after the last frame, because CallbackPresent hands this flag to ShellCallbackPresent,
    // which drops the picture when it is true. Set earlier, it would keep that frame off the
    // screen.
    m_ResignedActive = true;
}

void OrmelAppController::DidEnterBackground(apple::UIApplication&)
{
    std::puts("-> applicationDidEnterBackground()");
}

void OrmelAppController::WillEnterForeground(apple::UIApplication&)
{
    std::puts("-> applicationWillEnterForeground()");
    m_Operations->RecreateSurfaceIfNeeded();
}

void OrmelAppController::DidReceiveMemoryWarning(apple::UIApplication&)
{
    std::puts("WARNING -> applicationDidReceiveMemoryWarning()");
}

void OrmelAppController::WillTerminate(apple::UIApplication&)
{
    std::puts("-> applicationWillTerminate()");
    m_Operations->Shutdown();
}

// Observers are told at once through the notification centre; the engine gets its copy from the
// queue. A notification that launched the application takes the second way only.
void OrmelAppController::DidReceiveLocalNotification(apple::UIApplication&, const apple::LocalNotification& notification)
{
    PostDelegateNotification(this, "kOrmelDidReceiveLocalNotification", notification);
    apple::QueueLocalNotification(notification);
}

void OrmelAppController::DidReceiveRemoteNotification(apple::UIApplication&, const apple::UserInfo& notification)
{
    PostDelegateNotification(this, "kOrmelDidReceiveRemoteNotification", notification);
    apple::QueueRemoteNotification(notification);
}

void OrmelAppController::DidRegisterForRemoteNotificationsWithDeviceToken(apple::UIApplication&, const std::string& token)
{
    PostDelegateNotification(this, "kOrmelDidRegisterForRemoteNotificationsWithDeviceToken", token);
    apple::DidRegisterForRemoteNotifications(token);
}

void OrmelAppController::DidFailToRegisterForRemoteNotificationsWithError(apple::UIApplication&, const std::string& error)
{
    PostDelegateNotification(this, "kOrmelDidFailToRegisterForRemoteNotificationsWithError", error);
    apple::DidFailToRegisterForRemoteNotifications(error);
}

bool OrmelAppController::OpenURL(apple::UIApplication&, const char* url, const char* sourceApplication,
                                 const char* annotation)
{
    apple::Notification notification;
    notification.name = "kOrmelOnOpenURL";
    notification.object = this;
    const std::pair<const char*, const char*> entries[] = {
        {"url", url}, {"sourceApplication", sourceApplication}, {"annotation", annotation}};
    // Null arguments get no entry, so an observer recognises a missing value by its absent key: a
    // URL opened without an annotation yields url and sourceApplication alone.
    for (const auto& [key, value] : entries)
        if (value != nullptr)
            notification.userInfo.emplace_back(key, value);
    apple::NotificationCenterPost(notification);
    return true;
}

int OrmelAppController::SupportedInterfaceOrientationsForWindow(apple::UIApplication&, const void*)
{
    // Every orientation but the face-up ones; the view controllers narrow it down.
    return 30;
}
