/*
 * Schedules, finds and cancels the device's local notifications, at most one for each kind. No
 * list is kept here: each lookup asks the notification service what is scheduled and compares the
 * id stored in the user data. CreateNotification looks for its kind first and writes that id
 * before scheduling, which is what lets ExistNotification and DeleteNotification recognise the
 * notification later.
 */
#include "game/save/NotificationsManager.h"

#include <string>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "platform/script_runtime/corlib/Collections/Hashtable.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/iOS/LocalNotification.h"

namespace Game
{
namespace notificationsdetail
{
using OrmelEngine::LocalNotification;
using OrmelEngine::NotificationServices;

brevix::String* IdKey() { return brevix::Intern(u"notificationID"); }

// These names double as the ids that ExistNotification and DeleteNotification take, so a caller
// must pass exactly "Health" or "Randomic".
brevix::String* KindName(Notification kind)
{
    return brevix::Intern(kind == Notification::Health ? u"Health" : u"Randomic");
}

// The fallback covers both a missing entry and an entry without text; an empty text that is
// present is returned as it is.
brevix::String* TextOr(brevix::String* key, const char16_t* fallback)
{
    LocationText* entry = LocalizationManager::GetText(key);
    return entry != nullptr && entry->text != nullptr ? entry->text : brevix::Intern(fallback);
}

// The scheduled notification's id; null without user data or without the key.
brevix::String* IdOf(LocalNotification* notification)
{
    brevix::IDictionary* info = notification != nullptr ? notification->get_userInfo() : nullptr;
    // The exact class is checked because the cast below is unchecked; user data of another class
    // counts as having no id.
    if (info == nullptr || info->klass != brevix::Hashtable::StaticClass())
        return nullptr;
    brevix::Object* id = reinterpret_cast<brevix::Hashtable*>(info)->get_Item(IdKey());
    return id != nullptr && id->klass == brevix::String::StaticClass() ? static_cast<brevix::String*>(id) : nullptr;
}

LocalNotification* Find(brevix::String* id)
{
    brevix::Array<LocalNotification*>* scheduled = NotificationServices::get_scheduledLocalNotifications();
    if (scheduled == nullptr)
        return nullptr;
    // Ids are compared by content, since an id read back from the service need not be the interned
    // object.
    for (LocalNotification* notification : *scheduled)
        if (brevix::String* found = IdOf(notification); found != nullptr && brevix::Strings::Equals(found, id))
            return notification;
    return nullptr;
}
} // namespace notificationsdetail

void NotificationsManager::CreateNotification(brevix::DateTime date, Notification kind)
{
    using namespace notificationsdetail;
    brevix::String* id = KindName(kind);
    // The scheduled one keeps its old date. To move a notification, delete it by id before
    // creating it again.
    if (ExistNotification(id))
        return;
    auto* notification = NewObject<LocalNotification>();
    brevix::Hashtable* info = brevix::Hashtable::Create();
    if (kind == Notification::Randomic)
    {
        // The upper bound is excluded, so 9 gives keys up to "Notification8"; a ninth text needs
        // 10 here.
        int32_t k = OrmelEngine::Random::Range(1, 9);
        std::u16string key = u"Notification" + brevix::Utf8ToUtf16(std::to_string(k));
        notification->set_alertBody(TextOr(brevix::NewString(key), u"Come to play with us!"));
        int32_t days = OrmelEngine::Random::Range(1, 7);
        int32_t hours = OrmelEngine::Random::Range(2, 10);
        notification->set_fireDate(date.AddDays(days).AddHours(hours));
    }
    else
    {
        notification->set_alertBody(TextOr(brevix::Intern(u"EnergyAd"), u"Restored Energy!"));
        notification->set_fireDate(date);
    }
    // Without this entry Find would pass the notification over, and each later call would schedule
    // another of the same kind.
    info->set_Item(IdKey(), id);
    notification->set_userInfo(reinterpret_cast<brevix::IDictionary*>(info));
    NotificationServices::ScheduleLocalNotification(notification);
}

bool NotificationsManager::ExistNotification(brevix::String* id) { return notificationsdetail::Find(id) != nullptr; }

void NotificationsManager::DeleteNotification(brevix::String* id)
{
    // Nothing happens when no scheduled notification has the id.
    if (OrmelEngine::LocalNotification* found = notificationsdetail::Find(id))
        OrmelEngine::NotificationServices::CancelLocalNotification(found);
}

BREVIX_DEFINE_CLASS(NotificationsManager, brevix::Object, kGameImage, "", "NotificationsManager", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = NotificationsManager;
    d.AddMethod<&Self::CreateNotification>("CreateNotification", kMethodPublic, {"date", "kind"});
    d.AddMethod<&Self::ExistNotification>("ExistNotification", kMethodPublic, {"id"});
    d.AddMethod<&Self::DeleteNotification>("DeleteNotification", kMethodPublic, {"id"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::Notification, Game::kGameImage, "", "Notification")
{
    BREVIX_ENUM_VALUE(Game::Notification, Randomic);
    BREVIX_ENUM_VALUE(Game::Notification, Health);
}
