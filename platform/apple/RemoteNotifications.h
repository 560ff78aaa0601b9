#pragma once
// What the application delegate receives for remote notifications: the record of a received
// notification's dictionary, the device token and the registration error. The stores live for
// the process (with the schedule in LocalNotifications.h) and hold them for a reader; no
// script class reads them yet. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/apple/PropertyList.h"

namespace apple
{
struct RemoteNotificationRecord
{
    // "aps" -> "alert": the text itself, or the "body" text of an alert dictionary.
    std::string alertBody;
    // "aps" -> "alert" dictionary -> "show-view".
    bool showView = true;
    // "aps" -> "badge".
    int32_t badge = 0;
    // "aps" -> "sound".
    std::string sound;
    // Every top-level key other than "aps" with its value; none when there is no such key.
    std::optional<PropertyListValue> userInfo;

    bool operator==(const RemoteNotificationRecord&) const = default;
};

// The record of a received notification's dictionary; a value that is no dictionary gives the
// defaults. Values of the wrong kind under "aps" are passed over (the text fields take texts,
// the badge an integer, the flag a truth value).
RemoteNotificationRecord ParseRemoteNotification(const PropertyListValue& notification);

// The token the platform handed over (a copy), and the error's description, "unknown error"
// when it has none.
void StoreDeviceToken(const std::vector<uint8_t>& token);
void StoreRegistrationError(const std::optional<std::string>& description);
// The stored token; empty before one arrives and after a new registration.
std::vector<uint8_t> GetStoredDeviceToken();
// The remote notification types the newer registration last asked for; -1 before any (the
// older registration does not remember them).
int32_t GetRegisteredRemoteNotificationTypes();
} // namespace apple
