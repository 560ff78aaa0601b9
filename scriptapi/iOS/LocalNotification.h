#pragma once
// OrmelEngine.LocalNotification: a notification the application schedules with the
// platform to be shown at a time (the game's kart-energy reminders), with an alert text and
// user data keyed by strings. The native notification lives in a record whose address the
// first field holds, made by the constructor and let go of by the finalizer.
// OrmelEngine.NotificationServices schedules, cancels and lists them, and asks the user's
// permission for remote notification types.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Hashtable.h"
#include "platform/script_runtime/corlib/System/DateTime.h"

namespace OrmelEngine
{
// Bit flags.
enum class RemoteNotificationType : int32_t
{
    None = 0,
    Badge = 1,
    Sound = 2,
    Alert = 4
};

struct LocalNotification : brevix::Object
{
    // The native record; null once destroyed.
    void* notificationWrapper;

    // The ticks of the platform's reference date, 2001-01-01 00:00:00 UTC.
    static int64_t m_NSReferenceDateTicks;
    static void cctor();

    void ctor();
    void Finalize();
    // In seconds from the reference date, the value taken to UTC first (a local or
    // unspecified time counts as local).
    void set_fireDate(brevix::DateTime value);
    void SetFireDate(double dt);
    // Null for an absolute time.
    void set_timeZone(brevix::String* value);
    void set_alertBody(brevix::String* value);
    // A new dictionary copied from the user data; keys are strings.
    brevix::IDictionary* get_userInfo();
    void set_userInfo(brevix::IDictionary* value);
    void Destroy();
    void InitWrapper();
    BREVIX_CLASS(LocalNotification)
};

struct NotificationServices : brevix::Object
{
    static void ScheduleLocalNotification(LocalNotification* notification);
    static void CancelLocalNotification(LocalNotification* notification);
    // One new notification per scheduled one, empty when nothing is scheduled.
    static brevix::Array<LocalNotification*>* get_scheduledLocalNotifications();
    static void RegisterForRemoteNotificationTypes(RemoteNotificationType notificationTypes);
    BREVIX_CLASS(NotificationServices)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::RemoteNotificationType)
