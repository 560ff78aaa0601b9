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

NotificationState& State()
{
    static NotificationState state;
    return state;
}
} // namespace

void ScheduleLocalNotification(const LocalNotification& notification)
{
    State().scheduled.push_back(notification);
}

void CancelLocalNotification(const LocalNotification& notification)
{
    std::vector<LocalNotification>& scheduled = State().scheduled;
    auto found = std::find(scheduled.begin(), scheduled.end(), notification);
    if (found != scheduled.end())
        scheduled.erase(found);
}

std::vector<LocalNotification> ScheduledLocalNotifications()
{
    return State().scheduled;
}

void RegisterForRemoteNotifications(int types)
{
    NotificationState& state = State();
    state.deviceToken.clear();
    state.error.clear();
    state.registrations.push_back(NotificationRegistration{types, SystemVersionAtLeast(8, 0)});
}

std::vector<NotificationRegistration> GetNotificationRegistrations()
{
    return State().registrations;
}

void DidRegisterForRemoteNotifications(const std::string& deviceToken)
{
    State().deviceToken = deviceToken;
}

void DidFailToRegisterForRemoteNotifications(const std::string& error)
{
    State().error = error;
}

std::string GetRemoteNotificationDeviceToken()
{
    return State().deviceToken;
}

std::string GetRemoteNotificationError()
{
    return State().error;
}

void LocalNotificationsReset()
{
    State() = NotificationState();
}
} // namespace apple
