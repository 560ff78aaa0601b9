#pragma once
// The default notification centre: observers register a callback for a notification name
// (and, optionally, one sending object); a post calls, in registration order, every observer
// of that name whose object matches. User information is a dictionary of values by key, kept
// in the order the poster gave; an argument that is no dictionary (a local notification, a
// remote notification's values) travels as the payload. Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/apple/LocalNotifications.h"

namespace apple
{
// What a notification carries besides its name and object.
using NotificationPayload = std::variant<std::monostate, LocalNotification, UserInfo, std::string>;

struct Notification
{
    std::string name;
    const void* object = nullptr;
    // The dictionary of texts, by key, in order.
    std::vector<std::pair<std::string, std::string>> userInfo;
    NotificationPayload payload;
};

typedef std::function<void(const Notification&)> NotificationCallback;

// The observer's identity is its pointer; object null observes every sender.
void NotificationCenterAddObserver(const void* observer, const std::string& name, const void* object,
                                   NotificationCallback callback);
// Every registration of the observer for the name; an empty name removes all of the observer's.
void NotificationCenterRemoveObserver(const void* observer, const std::string& name = std::string());
void NotificationCenterPost(const Notification& notification);
// The names the observer is registered for, in order of registration.
std::vector<std::string> NotificationCenterObservedNames(const void* observer);
// Every observer goes: tests start from an empty centre.
void NotificationCenterReset();
} // namespace apple
