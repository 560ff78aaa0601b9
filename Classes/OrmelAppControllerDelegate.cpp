// The application delegate's life cycle over the shell's bridge to the player.

#include <cstdio>

#include "Classes/OrmelAppController.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "platform/apple/Exception.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SharedApplication.h"

namespace
{
class PlayerShellOperations : public OrmelShellOperations
{
public:
    void InitEngineNoGraphics(const std::string& bundlePath) override { ShellInitEngineNoGraphics(bundlePath); }
    // The views and the splash screen have no stand-in yet; the window is the shell's.
    void CreateViewHierarchy() override {}
    void InitEngineGraphics() override { ShellInitEngineGraphics(); }
    void LoadFirstLevel() override { ShellLoadFirstLevel(); }
    void ShowGameUI() override { ShellFrameStepIgnoringPause(); }
    void CreateDisplayLink() override {}
    void SetFocus(bool focused) override { ShellSetFocus(focused); }
    void SetPaused(bool paused) override { ShellSetPaused(paused); }
    void StopMovie() override {}
    void RunOneFrameIgnoringPause() override { ShellFrameStepIgnoringPause(); }
    void RecreateSurfaceIfNeeded() override {}
    void Shutdown() override { ShellShutdown(); }
};

void PostDelegateNotification(const OrmelAppController* delegate, const char* name, apple::NotificationPayload payload)
{
    apple::Notification notification;
    notification.name = name;
    notification.object = delegate;
    notification.payload = std::move(payload);
    apple::NotificationCenterPost(notification);
}
} // namespace

std::unique_ptr<OrmelShellOperations> MakePlayerShellOperations()
{
    return std::make_unique<PlayerShellOperations>();
}

OrmelAppController::OrmelAppController(std::unique_ptr<OrmelShellOperations> operations)
    : m_Operations(operations != nullptr ? std::move(operations) : MakePlayerShellOperations()),
      m_Self(std::make_shared<OrmelAppController*>(this))
{
}

OrmelAppController::~OrmelAppController() = default;

bool OrmelAppController::DidFinishLaunchingWithOptions(apple::UIApplication&, const apple::LaunchOptions& options)
{
    std::puts("-> applicationDidFinishLaunching()");
    // Queued for the engine, not posted: no plug-in observes before launching ends.
    if (options.localNotification)
        apple::QueueLocalNotification(*options.localNotification);
    if (options.remoteNotification)
        apple::QueueRemoteNotification(*options.remoteNotification);
    m_Operations->InitEngineNoGraphics(apple::GetApplicationBundlePath());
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
        if (m_ResignedActive)
            m_Operations->SetPaused(false);
        m_Operations->SetFocus(true);
    }
    m_ResignedActive = false;
}

void OrmelAppController::StartOrmel()
{
    m_StartScheduled = false;
    ORMEL_PLATFORM_ASSERT(!m_EngineRunning, "-[OrmelAppController startOrmel:]", "Classes/OrmelAppController", 83,
                          "[OrmelAppController startOrmel:] called after Ormel has been initialized");
    m_Operations->InitEngineGraphics();
    // The graphics are ready: a subclass may attach its render delegate, which hears of the
    // main display then. The surface record is the rendering surfaces' and none is made here.
    ShouldAttachRenderDelegate();
    CallRenderDelegateMainDisplayInited(nullptr);
    m_Operations->LoadFirstLevel();
    m_Operations->ShowGameUI();
    m_EngineRunning = true;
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
        m_Operations->RunOneFrameIgnoringPause();
    }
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
