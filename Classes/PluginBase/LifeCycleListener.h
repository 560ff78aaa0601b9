#pragma once
// How native plug-ins hear the application's life cycle and the shell's notifications without
// subclassing the shell. Every call a plug-in may answer is an interface of its own; a plug-in
// implements the ones it wants, and the registration observes exactly those notifications
// (with any sender) and no other.

#include "platform/apple/NotificationCenter.h"

// The base of every plug-in object; it answers nothing by itself.
class LifeCycleListener
{
public:
    virtual ~LifeCycleListener() = default;
};

// The application's life cycle.
struct DidFinishLaunchingCall { virtual void DidFinishLaunching(const apple::Notification&) = 0; virtual ~DidFinishLaunchingCall() = default; };
struct DidBecomeActiveCall { virtual void DidBecomeActive(const apple::Notification&) = 0; virtual ~DidBecomeActiveCall() = default; };
struct WillResignActiveCall { virtual void WillResignActive(const apple::Notification&) = 0; virtual ~WillResignActiveCall() = default; };
struct DidEnterBackgroundCall { virtual void DidEnterBackground(const apple::Notification&) = 0; virtual ~DidEnterBackgroundCall() = default; };
struct WillEnterForegroundCall { virtual void WillEnterForeground(const apple::Notification&) = 0; virtual ~WillEnterForegroundCall() = default; };
struct WillTerminateCall { virtual void WillTerminate(const apple::Notification&) = 0; virtual ~WillTerminateCall() = default; };

// The application's other events and the shell's notifications of them.
struct DidRegisterForRemoteNotificationsWithDeviceTokenCall
{
    virtual void DidRegisterForRemoteNotificationsWithDeviceToken(const apple::Notification&) = 0;
    virtual ~DidRegisterForRemoteNotificationsWithDeviceTokenCall() = default;
};
struct DidFailToRegisterForRemoteNotificationsWithErrorCall
{
    virtual void DidFailToRegisterForRemoteNotificationsWithError(const apple::Notification&) = 0;
    virtual ~DidFailToRegisterForRemoteNotificationsWithErrorCall() = default;
};
struct DidReceiveRemoteNotificationCall { virtual void DidReceiveRemoteNotification(const apple::Notification&) = 0; virtual ~DidReceiveRemoteNotificationCall() = default; };
struct DidReceiveLocalNotificationCall { virtual void DidReceiveLocalNotification(const apple::Notification&) = 0; virtual ~DidReceiveLocalNotificationCall() = default; };
struct OnOpenURLCall { virtual void OnOpenURL(const apple::Notification&) = 0; virtual ~OnOpenURLCall() = default; };
struct ApplicationDidReceiveMemoryWarningCall { virtual void ApplicationDidReceiveMemoryWarning(const apple::Notification&) = 0; virtual ~ApplicationDidReceiveMemoryWarningCall() = default; };
struct ApplicationSignificantTimeChangeCall { virtual void ApplicationSignificantTimeChange(const apple::Notification&) = 0; virtual ~ApplicationSignificantTimeChangeCall() = default; };
struct ApplicationWillChangeStatusBarFrameCall { virtual void ApplicationWillChangeStatusBarFrame(const apple::Notification&) = 0; virtual ~ApplicationWillChangeStatusBarFrameCall() = default; };
struct ApplicationWillChangeStatusBarOrientationCall
{
    virtual void ApplicationWillChangeStatusBarOrientation(const apple::Notification&) = 0;
    virtual ~ApplicationWillChangeStatusBarOrientationCall() = default;
};

// The main view's appearance.
struct ViewDidDisappearCall { virtual void ViewDidDisappear(const apple::Notification&) = 0; virtual ~ViewDidDisappearCall() = default; };
struct ViewWillDisappearCall { virtual void ViewWillDisappear(const apple::Notification&) = 0; virtual ~ViewWillDisappearCall() = default; };
struct ViewDidAppearCall { virtual void ViewDidAppear(const apple::Notification&) = 0; virtual ~ViewDidAppearCall() = default; };
struct ViewWillAppearCall { virtual void ViewWillAppear(const apple::Notification&) = 0; virtual ~ViewWillAppearCall() = default; };

// The observer stays registered until it is removed (NotificationCenterRemoveObserver with the
// observer); it must outlive its registration.
void AddLifeCycleObserver(LifeCycleListener* observer);
// The life cycle, then the shell's notifications and the application's other events.
void AddAppEventObserver(LifeCycleListener* observer);
void AddMainViewObserver(LifeCycleListener* observer);
void RemoveMainViewObserver(LifeCycleListener* observer);
