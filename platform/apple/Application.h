#pragma once
// The application object and its delegate. UIApplicationMain makes the application and an
// instance of the delegate class named (from the table of delegate classes), launches it and
// then runs the main run loop: each turn it serves the calls queued for the next turn
// (PerformOnNextTurn), the run loop's other sources, and SDL's events, which it turns into the
// application's life-cycle calls: focus gained and lost become activation and resignation, the
// platform's background, foreground, low-memory and terminating events the methods of those
// names; input events and the quit request stay queued for the shell. Every life-cycle call
// also posts the platform's notification of it, after the delegate's method. The loop ends
// when the application terminates or exits; tests push SDL events (SDL's event subsystem
// alone, no video) and turn the loop themselves.
//
// A delegate subclass takes over from the class that would be used with OverrideAppDelegate
// from its load hook; the hooks run in the program image's order (the load order given) and
// the last wins. Main thread only.

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/apple/LocalNotifications.h"

namespace apple
{
class UIApplication;

// The launch options the delegate is handed.
struct LaunchOptions
{
    std::optional<LocalNotification> localNotification;
    std::optional<UserInfo> remoteNotification;
};

// The delegate's calls; each does nothing unless a delegate class says otherwise.
class UIApplicationDelegate
{
public:
    virtual ~UIApplicationDelegate() = default;
    virtual bool DidFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) { return true; }
    virtual void DidBecomeActive(UIApplication&) {}
    virtual void WillResignActive(UIApplication&) {}
    virtual void DidEnterBackground(UIApplication&) {}
    virtual void WillEnterForeground(UIApplication&) {}
    virtual void DidReceiveMemoryWarning(UIApplication&) {}
    virtual void WillTerminate(UIApplication&) {}
    virtual void DidReceiveLocalNotification(UIApplication&, const LocalNotification&) {}
    virtual void DidReceiveRemoteNotification(UIApplication&, const UserInfo&) {}
    virtual void DidRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const std::string&) {}
    virtual void DidFailToRegisterForRemoteNotificationsWithError(UIApplication&, const std::string&) {}
    // Null arguments are absent.
    virtual bool OpenURL(UIApplication&, const char* url, const char* sourceApplication, const char* annotation)
    {
        (void)url, (void)sourceApplication, (void)annotation;
        return false;
    }
    // Orientation mask bits: 1 portrait, 2 upside down, 4 landscape left, 8 landscape right... as
    // the platform numbers them.
    virtual int SupportedInterfaceOrientationsForWindow(UIApplication&, const void*) { return 0; }
};

// The platform's life-cycle notifications.
extern const char* const UIApplicationDidFinishLaunchingNotification;
extern const char* const UIApplicationDidBecomeActiveNotification;
extern const char* const UIApplicationWillResignActiveNotification;
extern const char* const UIApplicationDidEnterBackgroundNotification;
extern const char* const UIApplicationWillEnterForegroundNotification;
extern const char* const UIApplicationWillTerminateNotification;
extern const char* const UIApplicationDidReceiveMemoryWarningNotification;
extern const char* const UIApplicationSignificantTimeChangeNotification;
extern const char* const UIApplicationWillChangeStatusBarFrameNotification;
extern const char* const UIApplicationWillChangeStatusBarOrientationNotification;

class UIApplication
{
public:
    explicit UIApplication(std::unique_ptr<UIApplicationDelegate> delegate);
    UIApplicationDelegate* GetDelegate() const { return m_Delegate.get(); }
    // Each calls the delegate and then posts the notification of the same name.
    void Launch(const LaunchOptions& options);
    void BecomeActive();
    void ResignActive();
    void EnterBackground();
    void EnterForeground();
    void ReceiveMemoryWarning();
    // The delegate's last call; the run loop ends after the turn.
    void Terminate();
    // The process ends by its own choice (the player quit): the run loop ends after the turn
    // and the delegate is told nothing more.
    void Exit();
    bool IsActive() const { return m_Active; }
    bool IsTerminated() const { return m_Terminated; }

private:
    void PostLifeCycle(const char* name);
    std::unique_ptr<UIApplicationDelegate> m_Delegate;
    bool m_Active = false;
    bool m_Terminated = false;
};

// The application of UIApplicationMain while it runs; null otherwise.
UIApplication* GetSharedApplication();

// ---- Delegate classes ------------------------------------------------------------------------
typedef std::unique_ptr<UIApplicationDelegate> (*DelegateFactory)();
// A delegate class by name; a second registration of a name replaces the first.
void RegisterDelegateClass(const char* name, DelegateFactory factory);
std::unique_ptr<UIApplicationDelegate> MakeDelegate(const char* name);
// A subclass's load hook; loadOrder is its place in the image's list.
void OverrideAppDelegate(const char* name, int loadOrder);
// The name of the latest hook in load order (among equals the one registered last), else the
// fallback.
const char* GetOverriddenAppDelegateName(const char* fallback);

// ---- The main run loop -------------------------------------------------------------------------
// A call for the next turn of the run loop (a perform after a delay of 0).
void PerformOnNextTurn(std::function<void()> call);
// One turn: the calls queued before the turn began, the other sources, then SDL's events when
// its event subsystem is up. False once the application has terminated.
bool RunApplicationLoopTurn(UIApplication& application);
// What the application runs besides the run loop each turn (the display link's frames); null
// removes it.
void SetRunLoopTurnHook(std::function<void()> hook);
// The window took a new size (its pixels, both above 0): the desktop's user resized it. Called on
// the run loop's turn, between frames; null removes it.
typedef void (*WindowResizeHandler)(int width, int height);
void SetWindowResizeHandler(WindowResizeHandler handler);

// Makes the application with an instance of the named class (none: the process ends with
// status 1), launches it, activates it and turns the run loop until it terminates; the status
// of SetApplicationExitStatus, 0 unless set.
int UIApplicationMain(int argc, char** argv, const char* delegateClassName);
void SetApplicationExitStatus(int status);
} // namespace apple
