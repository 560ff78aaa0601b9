/*
 * Records what the application schedules, asks for and receives in one process-wide state object,
 * which the functions reach through a single accessor. The schedule, the registrations with their
 * answers, and the two queues of received notifications are independent of one another. No lock
 * guards the state, so calls must come from one thread.
 */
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
    std::vector<LocalNotification> receivedLocal;
    std::vector<UserInfo> receivedRemote;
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
    // Equality covers fire date, zone, body and user data, so a notification differing in any of
    // them is not found and the schedule stays as it was. With two equal entries, one cancel
    // leaves the second scheduled.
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
    // Emptied before the request is recorded, so a token or error read later comes from an answer
    // given since this call.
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

void QueueLocalNotification(const LocalNotification& notification)
{
    GetNotificationState().receivedLocal.push_back(notification);
}

void QueueRemoteNotification(const UserInfo& notification)
{
    GetNotificationState().receivedRemote.push_back(notification);
}

std::vector<LocalNotification> TakeReceivedLocalNotifications()
{
    std::vector<LocalNotification> taken;
    // The swap hands over the whole queue without copying its entries and leaves an empty one, so
    // each arrival is delivered once.
    taken.swap(GetNotificationState().receivedLocal);
    return taken;
}

std::vector<UserInfo> TakeReceivedRemoteNotifications()
{
    std::vector<UserInfo> taken;
    taken.swap(GetNotificationState().receivedRemote);
    return taken;
}

void LocalNotificationsReset()
{
    GetNotificationState() = NotificationState();
}
} // namespace apple
