#include "platform/apple/LocalNotifications.h"

#include <algorithm>

#include "platform/apple/DeviceInfo.h"

namespace apple
{
namespace
{
struct NotificationState
{
    std::vector<LocalNotification> scheduled;
    std::vector<NotificationRegistration> registrations;
    std::string deviceToken;
    std::string error;
};

NotificationState& GetNotificationState()
{
    static NotificationState state;
    return state;
}
} // namespace

void ScheduleLocalNotification(const LocalNotification& notification)
{
    GetNotificationState().scheduled.push_back(notification);
}

void CancelLocalNotification(const LocalNotification& notification)
{
    std::vector<LocalNotification>& scheduled = GetNotificationState().scheduled;
    auto found = std::find(scheduled.begin(), scheduled.end(), notification);
    if (found != scheduled.end())
        scheduled.erase(found);
}

std::vector<LocalNotification> ScheduledLocalNotifications()
{
    return GetNotificationState().scheduled;
}

void RegisterForRemoteNotifications(int types)
{
    NotificationState& state = GetNotificationState();
    state.deviceToken.clear();
    state.error.clear();
    state.registrations.push_back(NotificationRegistration{types, SystemVersionAtLeast(8, 0)});
}

std::vector<NotificationRegistration> GetNotificationRegistrations()
{
    return GetNotificationState().registrations;
}

void DidRegisterForRemoteNotifications(const std::string& deviceToken)
{
    GetNotificationState().deviceToken = deviceToken;
}

void DidFailToRegisterForRemoteNotifications(const std::string& error)
{
    GetNotificationState().error = error;
}

std::string GetRemoteNotificationDeviceToken()
{
    return GetNotificationState().deviceToken;
}

std::string GetRemoteNotificationError()
{
    return GetNotificationState().error;
}

void LocalNotificationsReset()
{
    GetNotificationState() = NotificationState();
}
} // namespace apple
