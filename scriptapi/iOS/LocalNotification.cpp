/*
 * Lets scripts build local notifications and schedule, cancel or list them, with the work done by
 * native engine functions. Constructing a notification calls the native InitWrapper, the setters
 * then fill it in, and the finalizer calls Destroy. The fire date is the one property converted
 * here, from script ticks to seconds since the start of 2001, using a static value that the static
 * constructor must have set first. NotificationServices holds no state and passes each call on.
 */
#include "scriptapi/iOS/LocalNotification.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// For an instance method the object itself is the first C++ parameter, though the script signature
// in the string does not list it.
InternalCallSlot<void(LocalNotification*)> s_InitWrapper("OrmelEngine.LocalNotification::InitWrapper()");
// Named after the private SetFireDate, not the property, because the native side takes seconds and
// not a DateTime.
InternalCallSlot<void(LocalNotification*, double)> s_SetFireDate(
    "OrmelEngine.LocalNotification::SetFireDate(System.Double)");
InternalCallSlot<void(LocalNotification*, brevix::String*)> s_SetTimeZone(
    "OrmelEngine.LocalNotification::set_timeZone(System.String)");
InternalCallSlot<void(LocalNotification*, brevix::String*)> s_SetAlertBody(
    "OrmelEngine.LocalNotification::set_alertBody(System.String)");
InternalCallSlot<brevix::IDictionary*(LocalNotification*)> s_GetUserInfo(
    "OrmelEngine.LocalNotification::get_userInfo()");
InternalCallSlot<void(LocalNotification*, brevix::IDictionary*)> s_SetUserInfo(
    "OrmelEngine.LocalNotification::set_userInfo(System.Collections.IDictionary)");
InternalCallSlot<void(LocalNotification*)> s_Destroy("OrmelEngine.LocalNotification::Destroy()");

InternalCallSlot<void(LocalNotification*)> s_Schedule(
    "OrmelEngine.NotificationServices::ScheduleLocalNotification(OrmelEngine.LocalNotification)");
InternalCallSlot<void(LocalNotification*)> s_Cancel(
    "OrmelEngine.NotificationServices::CancelLocalNotification(OrmelEngine.LocalNotification)");
InternalCallSlot<brevix::Array<LocalNotification*>*()> s_GetScheduled(
    "OrmelEngine.NotificationServices::get_scheduledLocalNotifications()");
InternalCallSlot<void(RemoteNotificationType)> s_Register(
    "OrmelEngine.NotificationServices::RegisterForRemoteNotificationTypes(OrmelEngine.RemoteNotificationType)");

// A DateTime tick is 100 nanoseconds, so a second has ten million. Being a double, it keeps the
// fraction: 15,000,000 ticks are 1.5 seconds.
const double kTicksPerSecond = 10000000.0;
} // namespace

int64_t LocalNotification::m_NSReferenceDateTicks;

void LocalNotification::cctor()
{
    // Midnight UTC on 1 January 2001 is the reference date of Apple's NSDate. Until this has run
    // the field is 0, and fire dates would be counted from the year 1.
    m_NSReferenceDateTicks = brevix::DateTime::Create(2001, 1, 1, 0, 0, 0, brevix::DateTimeKind::Utc).get_Ticks();
}

void LocalNotification::ctor()
{
    // Comes before any setter can be called on the object, so the setters find the native side
    // already set up.
    InitWrapper();
}

// System.Object's finalizer, which would run after Destroy, has nothing to do.
void LocalNotification::Finalize()
{
    Destroy();
}

void LocalNotification::set_fireDate(brevix::DateTime value)
{
    // For 2 January 2001, 00:00 UTC, the difference is 864,000,000,000 ticks, which gives 86400.0;
    // dates before 2001 come out negative. The subtraction is done in integers because tick counts
    // of today's size, above 6 * 10^17, are past the 2^53 up to which a double holds every
    // integer. ToUniversalTime comes first so that both sides are UTC; as in .NET, a value of
    // unspecified kind is taken as local time.
    SetFireDate(static_cast<double>(value.ToUniversalTime().get_Ticks() - m_NSReferenceDateTicks) / kTicksPerSecond);
}

void LocalNotification::SetFireDate(double dt) { s_SetFireDate.Get()(this, dt); }
void LocalNotification::set_timeZone(brevix::String* value) { s_SetTimeZone.Get()(this, value); }
void LocalNotification::set_alertBody(brevix::String* value) { s_SetAlertBody.Get()(this, value); }
brevix::IDictionary* LocalNotification::get_userInfo() { return s_GetUserInfo.Get()(this); }
void LocalNotification::set_userInfo(brevix::IDictionary* value) { s_SetUserInfo.Get()(this, value); }
void LocalNotification::Destroy() { s_Destroy.Get()(this); }
void LocalNotification::InitWrapper() { s_InitWrapper.Get()(this); }

void NotificationServices::ScheduleLocalNotification(LocalNotification* notification) { s_Schedule.Get()(notification); }
void NotificationServices::CancelLocalNotification(LocalNotification* notification) { s_Cancel.Get()(notification); }
brevix::Array<LocalNotification*>* NotificationServices::get_scheduledLocalNotifications()
{
    // Fetched from the engine at each call; no list is kept here.
    return s_GetScheduled.Get()();
}
void NotificationServices::RegisterForRemoteNotificationTypes(RemoteNotificationType notificationTypes)
{
    s_Register.Get()(notificationTypes);
}

BREVIX_DEFINE_CLASS(LocalNotification, brevix::Object, kEngineImage, kEngineNamespace, "LocalNotification",
                    kSealedClassFlags)
{
    using namespace brevix;
    using N = LocalNotification;
    const uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    // The methods in this file do not touch this field. They pass the whole object to the engine
    // instead.
    d.AddField("notificationWrapper", &N::notificationWrapper, kFieldPrivate);
    d.AddStaticField("m_NSReferenceDateTicks", &N::m_NSReferenceDateTicks, kFieldPrivate);
    // Registered as the type's static constructor, which .NET rules run before the first instance
    // is made, and so before set_fireDate can need the reference ticks.
    d.AddStaticCtor<&N::cctor>();
    d.AddCtor<&N::ctor>();
    d.AddMethod<&N::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    // An ordinary method, unlike the setters below, because it converts the date before it reaches
    // the binding SetFireDate.
    d.AddMethod<&N::set_fireDate>("set_fireDate", kAccessor, {"value"});
    AddBinding<&N::SetFireDate>(d, "SetFireDate", kMethodPrivate, {"dt"});
    AddBinding<&N::set_timeZone>(d, "set_timeZone", kAccessor, {"value"});
    AddBinding<&N::set_alertBody>(d, "set_alertBody", kAccessor, {"value"});
    AddBinding<&N::get_userInfo>(d, "get_userInfo", kAccessor);
    AddBinding<&N::set_userInfo>(d, "set_userInfo", kAccessor, {"value"});
    AddBinding<&N::Destroy>(d, "Destroy", kMethodPrivate);
    AddBinding<&N::InitWrapper>(d, "InitWrapper", kMethodPrivate);
}

BREVIX_DEFINE_CLASS(NotificationServices, brevix::Object, kEngineImage, kEngineNamespace, "NotificationServices",
                    kSealedClassFlags)
{
    using namespace brevix;
    using S = NotificationServices;
    AddBinding<&S::ScheduleLocalNotification>(d, "ScheduleLocalNotification", kMethodPublic, {"notification"});
    AddBinding<&S::CancelLocalNotification>(d, "CancelLocalNotification", kMethodPublic, {"notification"});
    AddBinding<&S::get_scheduledLocalNotifications>(d, "get_scheduledLocalNotifications",
                                                    kMethodPublic | kMethodSpecialName);
    // The native slot takes the enum type itself, so the value is passed on without a cast.
    AddBinding<&S::RegisterForRemoteNotificationTypes>(d, "RegisterForRemoteNotificationTypes", kMethodPublic,
                                                       {"notificationTypes"});
}
} // namespace OrmelEngine

BREVIX_DEFINE_ENUM(OrmelEngine::RemoteNotificationType, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "RemoteNotificationType")
{
    using T = OrmelEngine::RemoteNotificationType;
    BREVIX_ENUM_VALUE(T, None);
    BREVIX_ENUM_VALUE(T, Badge);
    BREVIX_ENUM_VALUE(T, Sound);
    BREVIX_ENUM_VALUE(T, Alert);
}
