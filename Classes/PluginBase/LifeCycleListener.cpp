/*
 * Connects a plug-in object to the notifications it has handlers for. The Add functions name pairs
 * of notification and call interface, and ObserveIfAnswered finds out at run time whether the
 * object implements each one, registering a forwarding handler if so. The registrations are filed
 * under the observer's own pointer, which is how they are found again for removal.
 */
#include "Classes/PluginBase/LifeCycleListener.h"

#include "platform/apple/Application.h"

namespace
{
// Registers the observer for the name when it implements the call.
template <typename Call>
void ObserveIfAnswered(LifeCycleListener* observer, const char* name, void (Call::*method)(const apple::Notification&))
{
    // The call interfaces are unrelated to LifeCycleListener, so this casts sideways through the
    // whole object and gives null when the interface is not implemented. During a base class's
    // constructor the interfaces of derived classes are not there yet, so register a fully built
    // object.
    Call* call = dynamic_cast<Call*>(observer);
    if (call == nullptr)
        return;
    // Filed under `observer` and not `call`, whose address can differ, so that removal by observer
    // matches. The handler keeps the bare `call` pointer and would use a dead object if the
    // observer were destroyed while still registered.
    apple::NotificationCenterAddObserver(observer, name, nullptr,
                                         [call, method](const apple::Notification& notification) { (call->*method)(notification); });
}

// Shared by adding and removing, so the names cannot drift apart. AddMainViewObserver picks them
// by index: a change of order here must be made there too.
const char* const kMainViewNotifications[] = {"kOrmelMainViewDidDisappear", "kOrmelMainViewWillDisappear",
                                              "kOrmelMainViewDidAppear", "kOrmelMainViewWillAppear"};
} // namespace

void AddLifeCycleObserver(LifeCycleListener* observer)
{
    ObserveIfAnswered(observer, apple::UIApplicationDidFinishLaunchingNotification, &DidFinishLaunchingCall::DidFinishLaunching);
    ObserveIfAnswered(observer, apple::UIApplicationDidBecomeActiveNotification, &DidBecomeActiveCall::DidBecomeActive);
    ObserveIfAnswered(observer, apple::UIApplicationWillResignActiveNotification, &WillResignActiveCall::WillResignActive);
    ObserveIfAnswered(observer, apple::UIApplicationDidEnterBackgroundNotification, &DidEnterBackgroundCall::DidEnterBackground);
    ObserveIfAnswered(observer, apple::UIApplicationWillEnterForegroundNotification, &WillEnterForegroundCall::WillEnterForeground);
    ObserveIfAnswered(observer, apple::UIApplicationWillTerminateNotification, &WillTerminateCall::WillTerminate);
}

// Includes AddLifeCycleObserver, so an observer registered here should not be passed to that
// function as well.
void AddAppEventObserver(LifeCycleListener* observer)
{
    AddLifeCycleObserver(observer);
    ObserveIfAnswered(observer, "kOrmelDidRegisterForRemoteNotificationsWithDeviceToken",
                      &DidRegisterForRemoteNotificationsWithDeviceTokenCall::DidRegisterForRemoteNotificationsWithDeviceToken);
    ObserveIfAnswered(observer, "kOrmelDidFailToRegisterForRemoteNotificationsWithError",
                      &DidFailToRegisterForRemoteNotificationsWithErrorCall::DidFailToRegisterForRemoteNotificationsWithError);
    ObserveIfAnswered(observer, "kOrmelDidReceiveRemoteNotification", &DidReceiveRemoteNotificationCall::DidReceiveRemoteNotification);
    ObserveIfAnswered(observer, "kOrmelDidReceiveLocalNotification", &DidReceiveLocalNotificationCall::DidReceiveLocalNotification);
    ObserveIfAnswered(observer, "kOrmelOnOpenURL", &OnOpenURLCall::OnOpenURL);
    ObserveIfAnswered(observer, apple::UIApplicationDidReceiveMemoryWarningNotification,
                      &ApplicationDidReceiveMemoryWarningCall::ApplicationDidReceiveMemoryWarning);
    ObserveIfAnswered(observer, apple::UIApplicationSignificantTimeChangeNotification,
                      &ApplicationSignificantTimeChangeCall::ApplicationSignificantTimeChange);
    ObserveIfAnswered(observer, apple::UIApplicationWillChangeStatusBarFrameNotification,
                      &ApplicationWillChangeStatusBarFrameCall::ApplicationWillChangeStatusBarFrame);
    ObserveIfAnswered(observer, apple::UIApplicationWillChangeStatusBarOrientationNotification,
                      &ApplicationWillChangeStatusBarOrientationCall::ApplicationWillChangeStatusBarOrientation);
}

void AddMainViewObserver(LifeCycleListener* observer)
{
    // Each index must meet the handler of the same event; the compiler cannot notice a swap, as
    // all the handlers have the same signature.
    ObserveIfAnswered(observer, kMainViewNotifications[0], &ViewDidDisappearCall::ViewDidDisappear);
    ObserveIfAnswered(observer, kMainViewNotifications[1], &ViewWillDisappearCall::ViewWillDisappear);
    ObserveIfAnswered(observer, kMainViewNotifications[2], &ViewDidAppearCall::ViewDidAppear);
    ObserveIfAnswered(observer, kMainViewNotifications[3], &ViewWillAppearCall::ViewWillAppear);
}

// Goes through all four names whether or not the observer answered them, and leaves its life cycle
// and application event registrations in place.
void RemoveMainViewObserver(LifeCycleListener* observer)
{
    for (const char* name : kMainViewNotifications)
        apple::NotificationCenterRemoveObserver(observer, name);
}
