#pragma once
// The game's local notifications: the kart-energy one at the end of a repair ("Health") and the
// come-back one some days after each visit of the main UI ("Randomic"). Each carries its kind's
// name under "notificationID" in its user data, and at most one of each kind is scheduled.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/System/DateTime.h"

namespace Game
{
enum class Notification : int32_t
{
    Randomic = 0,
    Health = 1
};

struct NotificationsManager : brevix::Object
{
    // Randomic: "Notification" + k (k from 1 to 8), fired 1 to 6 days and 2 to 9 hours after
    // date (drawn k, days, hours); Health: "EnergyAd", fired at date. Nothing when one of the
    // kind is already scheduled.
    static void CreateNotification(brevix::DateTime date, Notification kind);
    static bool ExistNotification(brevix::String* id);
    // The first scheduled one with that id.
    static void DeleteNotification(brevix::String* id);
    BREVIX_CLASS(NotificationsManager)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Notification)
