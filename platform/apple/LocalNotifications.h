#pragma once
// The platform's local notifications and the application's schedule of them, and the
// registration for remote notifications (the permission request). Nothing fires here: the
// schedule is kept for the process, and tests read it. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/apple/PropertyList.h"

namespace apple
{
// A value of a notification's user data: text, a truth value or a number of the kind the
// script gave it.
struct UserInfoValue
{
    enum class Kind
    {
        String,
        Boolean,
        Int32,
        Int64,
        Single,
        Double
    };
    Kind kind = Kind::String;
    std::string text;
    int64_t integer = 0;
    double number = 0.0;

    bool operator==(const UserInfoValue&) const = default;
};
// User data: values by text key.
using UserInfo = std::map<std::string, UserInfoValue>;

struct LocalNotification
{
    // Seconds after the platform's reference date, 2001-01-01 00:00:00 UTC.
    std::optional<double> fireDate;
    // The zone in which the fire date is read; none for an absolute time.
    std::optional<std::string> timeZone;
    std::optional<std::string> alertBody;
    // A dictionary of property-list values.
    std::optional<PropertyListValue> userInfo;

    bool operator==(const LocalNotification&) const = default;
};

// The application schedules a copy of the notification.
void ScheduleLocalNotification(const LocalNotification& notification);
// Takes the first scheduled notification equal to this one off the schedule.
void CancelLocalNotification(const LocalNotification& notification);
// Copies of the scheduled notifications, in the order they were scheduled.
std::vector<LocalNotification> ScheduledLocalNotifications();

// Remote notification types, as bit flags: badge 1, sound 2, alert 4.
// Asks the user's permission for the types. The stored device token and registration error
// are emptied first; from system version 8.0 the types go through user-notification
// settings (without categories) and the newer registration, before it through the older
// registration with the types.
void RegisterForRemoteNotifications(int types);
struct NotificationRegistration
{
    int types = 0;
    // The newer registration with user-notification settings.
    bool withSettings = false;
};
// Every registration asked for, in order.
std::vector<NotificationRegistration> GetNotificationRegistrations();
// The application's answer to a registration: the device token, or the error.
void DidRegisterForRemoteNotifications(const std::string& deviceToken);
void DidFailToRegisterForRemoteNotifications(const std::string& error);
std::string GetRemoteNotificationDeviceToken();
std::string GetRemoteNotificationError();

// The notifications the application received (while running or among its launch options),
// queued for the engine in order of arrival; taking empties the queue.
void QueueLocalNotification(const LocalNotification& notification);
void QueueRemoteNotification(const UserInfo& notification);
std::vector<LocalNotification> TakeReceivedLocalNotifications();
std::vector<UserInfo> TakeReceivedRemoteNotifications();

// Back to the process's start: nothing scheduled, nothing asked, no token, no error, nothing
// received.
void LocalNotificationsReset();
} // namespace apple
