#include "platform/apple/RemoteNotifications.h"

#include "platform/apple/LocalNotifications.h"

namespace apple
{
namespace
{
void ReadAps(const PropertyListValue& aps, RemoteNotificationRecord& record)
{
    if (aps.kind != PropertyListValue::Kind::Dictionary)
        return;
    if (const PropertyListValue* alert = aps.Find("alert"))
    {
        if (alert->kind == PropertyListValue::Kind::Dictionary)
        {
            const PropertyListValue* body = alert->Find("body");
            if (body != nullptr && body->kind == PropertyListValue::Kind::String)
                record.alertBody = body->text;
            const PropertyListValue* showView = alert->Find("show-view");
            if (showView != nullptr && showView->kind == PropertyListValue::Kind::Number)
                record.showView = showView->text == "c" || showView->text == "d" || showView->text == "f"
                                      ? showView->number != 0.0
                                      : showView->integer != 0;
        }
        else if (alert->kind == PropertyListValue::Kind::String)
            record.alertBody = alert->text;
    }
    const PropertyListValue* badge = aps.Find("badge");
    if (badge != nullptr && badge->kind == PropertyListValue::Kind::Number && badge->text != "d" && badge->text != "f")
        record.badge = (int32_t)badge->integer;
    const PropertyListValue* sound = aps.Find("sound");
    if (sound != nullptr && sound->kind == PropertyListValue::Kind::String)
        record.sound = sound->text;
}
} // namespace

RemoteNotificationRecord ParseRemoteNotification(const PropertyListValue& notification)
{
    RemoteNotificationRecord record;
    if (notification.kind != PropertyListValue::Kind::Dictionary)
        return record;
    for (const auto& [key, value] : notification.entries)
    {
        if (key == "aps")
        {
            ReadAps(value, record);
            continue;
        }
        if (!record.userInfo)
            record.userInfo = PropertyListValue::MakeDictionary();
        record.userInfo->Set(key, value);
    }
    return record;
}

void StoreDeviceToken(const std::vector<uint8_t>& token)
{
    DidRegisterForRemoteNotifications(std::string(token.begin(), token.end()));
}

void StoreRegistrationError(const std::optional<std::string>& description)
{
    DidFailToRegisterForRemoteNotifications(description ? *description : std::string("unknown error"));
}

std::vector<uint8_t> GetStoredDeviceToken()
{
    const std::string token = GetRemoteNotificationDeviceToken();
    return std::vector<uint8_t>(token.begin(), token.end());
}

int32_t GetRegisteredRemoteNotificationTypes()
{
    const std::vector<NotificationRegistration> registrations = GetNotificationRegistrations();
    for (auto it = registrations.rbegin(); it != registrations.rend(); ++it)
        if (it->withSettings)
            return it->types;
    return -1;
}
} // namespace apple
