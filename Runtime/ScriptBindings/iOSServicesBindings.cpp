// The internal calls of the device's services: OrmelEngine.Handheld (full-screen movies),
// OrmelEngine.iPhone (the device generation), OrmelEngine.LocalNotification and
// OrmelEngine.NotificationServices (local notifications, the permission request) and
// OrmelEngine.ADBannerView (ad banners), over the platform layer's stand-ins; and the
// delivery of the banners' reports to the scripts between frames.
//
// A LocalNotification keeps its native notification in its first field; after Destroy the
// field is null and every call does nothing (get_userInfo gives null). A banner's address
// is handed back and forth as _bannerView. Notifications and banners whose script objects
// are never finalized are released at process end.

#include "Runtime/ScriptBindings/iOSServicesBindings.h"

#include <string>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/ScriptBindings/PropertyListConversion.h"
#include "platform/apple/AdBanner.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/LocalNotifications.h"
#include "platform/apple/MoviePlayer.h"
#include "platform/script_runtime/corlib/Collections/Hashtable.h"

namespace
{
// ---- OrmelEngine.Handheld, OrmelEngine.iPhone ---------------------------------------------

bool Handheld_INTERNAL_CALL_PlayFullScreenMovie(ScriptingString* path, const ColorRGBAf& bgColor, int32_t controlMode,
                                                int32_t scalingMode)
{
    // The player takes the bar colour as four bytes in the order red, green, blue, alpha, so the
    // float colour is reduced to 8 bits a channel first. Scripts get true in every case; the
    // result says nothing about playback.
    ColorRGBA32 background = ColorToColor32(bgColor);
    const uint8_t channels[4] = {background.r, background.g, background.b, background.a};
    apple::PlayFullScreenMovie(ScriptStringToUtf8(path), channels, controlMode, scalingMode);
    return true;
}

int32_t iPhone_get_generation()
{
    return apple::GetDeviceGeneration();
}

// ---- OrmelEngine.LocalNotification ---------------------------------------------------------

void DestroyNotification(void* record)
{
    // Handed to AddLiveNativeRecord along with each notification, hence the void pointer. The cast
    // has to name the type that new made, or the delete would run the wrong destructor.
    delete static_cast<apple::LocalNotification*>(record);
}

// Gives null both for a null script object and for one whose slot is empty, so the callers need a
// single test for the two cases.
apple::LocalNotification* Notification(ScriptingObject* self)
{
    return self != nullptr ? static_cast<apple::LocalNotification*>(ScriptHandleSlot(self)) : nullptr;
}

// A new script object wrapping the record, as the scheduled-notifications list hands out.
ScriptingObject* WrapNotification(ScriptingClassPtr klass, const apple::LocalNotification& notification)
{
    ScriptingObject* wrapper = ScriptNewObject(klass);
    // The wrapper owns a copy, because the list that the reference points into is a local of the
    // calling getter and is gone once that returns.
    auto* record = new apple::LocalNotification(notification);
    // LocalNotification_Destroy frees a record only when TakeLiveNativeRecord grants it, so a
    // record has to be registered before scripts can reach it through the slot.
    AddLiveNativeRecord(record, DestroyNotification);
    ScriptHandleSlot(wrapper) = record;
    return wrapper;
}

void LocalNotification_InitWrapper(ScriptingObject* self)
{
    NullCheckOrRaise(self);
    // A second InitWrapper on the same object must release the first record before the slot is
    // overwritten, since the slot holds the object's only pointer to it.
    void* earlier = ScriptHandleSlot(self);
    if (earlier != nullptr && TakeLiveNativeRecord(earlier))
        DestroyNotification(earlier);
    auto* notification = new apple::LocalNotification;
    AddLiveNativeRecord(notification, DestroyNotification);
    ScriptHandleSlot(self) = notification;
}

void LocalNotification_SetFireDate(ScriptingObject* self, double dt)
{
    // The number is stored as it comes, with no conversion of its unit or epoch here.
    if (apple::LocalNotification* notification = Notification(self))
        notification->fireDate = dt;
}

void LocalNotification_set_timeZone(ScriptingObject* self, ScriptingString* value)
{
    apple::LocalNotification* notification = Notification(self);
    if (notification == nullptr)
        return;
    // A null string empties the optional, which leaves the notification without a time zone; that
    // is a different state from holding a text of no length.
    if (value == nullptr)
        notification->timeZone.reset();
    else
        notification->timeZone = ScriptStringToUtf8(value);
}

void LocalNotification_set_alertBody(ScriptingObject* self, ScriptingString* value)
{
    apple::LocalNotification* notification = Notification(self);
    if (notification == nullptr)
        return;
    // Null takes the text away in the same manner as for the time zone.
    if (value == nullptr)
        notification->alertBody.reset();
    else
        notification->alertBody = ScriptStringToUtf8(value);
}

ScriptingObject* LocalNotification_get_userInfo(ScriptingObject* self)
{
    apple::LocalNotification* notification = Notification(self);
    if (notification == nullptr)
        return nullptr;
    // Without user data a new empty table is returned, so null keeps its one meaning of a missing
    // native notification. That table is not stored: entries a script adds to it reach the
    // notification only through set_userInfo.
    if (!notification->userInfo.has_value())
        return brevix::Hashtable::Create();
    return DictionaryToHashtable(*notification->userInfo);
}

// The whole dictionary is converted before anything is stored: a bad entry leaves the user
// data as it was.
void LocalNotification_set_userInfo(ScriptingObject* self, ScriptingObject* value)
{
    apple::LocalNotification* notification = Notification(self);
    if (notification == nullptr)
        return;
    if (value == nullptr)
    {
        notification->userInfo.reset();
        return;
    }
    notification->userInfo = HashtableToDictionary(value);
}

void LocalNotification_Destroy(ScriptingObject* self)
{
    apple::LocalNotification* notification = Notification(self);
    if (notification == nullptr)
        return;
    // The slot is emptied before the record is freed, so no later call through this object can
    // reach freed memory, and a second Destroy ends at the null test above.
    ScriptHandleSlot(self) = nullptr;
    if (TakeLiveNativeRecord(notification))
        DestroyNotification(notification);
}

// ---- OrmelEngine.NotificationServices -----------------------------------------------------

void NotificationServices_ScheduleLocalNotification(ScriptingObject* notification)
{
    // A null argument raises, while a script object that has already been destroyed passes this
    // check and is then skipped silently.
    NullCheckOrRaise(notification);
    if (const apple::LocalNotification* native = Notification(notification))
        apple::ScheduleLocalNotification(*native);
}

void NotificationServices_CancelLocalNotification(ScriptingObject* notification)
{
    NullCheckOrRaise(notification);
    if (const apple::LocalNotification* native = Notification(notification))
        apple::CancelLocalNotification(*native);
}

ScriptingArray* NotificationServices_get_scheduledLocalNotifications()
{
    // Without the script class there is no element type to build an array from, so the result is
    // null. With the class known and nothing scheduled, it is an array of length 0.
    const CommonScriptingClasses* common = CommonClasses();
    if (common == nullptr || common->localNotification == nullptr)
        return nullptr;
    std::vector<apple::LocalNotification> scheduled = apple::ScheduledLocalNotifications();
    // The array gets its full length first and is then filled by index: three scheduled
    // notifications give length 3 and indexes 0 to 2. Each wrapper goes into the array as soon as
    // it is made.
    ScriptingArray* array = ScriptArrayNew(common->localNotification, (uint32_t)scheduled.size());
    for (size_t i = 0; i < scheduled.size(); ++i)
        ScriptArraySetPointer(array, (int32_t)i, WrapNotification(common->localNotification, scheduled[i]));
    return array;
}

void NotificationServices_RegisterForRemoteNotificationTypes(int32_t notificationTypes)
{
    apple::RegisterForRemoteNotifications(notificationTypes);
}

// ---- OrmelEngine.ADBannerView ---------------------------------------------------------------

void DestroyBanner(void* banner)
{
    // A banner comes from AdBannerCreate and not from new here, so it has to go back through the
    // platform's own destroy function.
    apple::AdBannerDestroy(static_cast<apple::AdBanner*>(banner));
}

// The cast checks nothing: view has to be an address that Native_CreateBanner returned and that
// has not been destroyed since.
apple::AdBanner* Banner(void* view)
{
    return static_cast<apple::AdBanner*>(view);
}

void* ADBannerView_Native_CreateBanner(int32_t type, int32_t layout)
{
    apple::AdBanner* banner = apple::AdBannerCreate(type, layout);
    // Registered with its release function, so a banner that scripts never destroy still has an
    // owner.
    AddLiveNativeRecord(banner, DestroyBanner);
    return banner;
}

void ADBannerView_Native_ShowBanner(void* view, bool show)
{
    apple::AdBannerShow(Banner(view), show);
}

void ADBannerView_INTERNAL_CALL_Native_MoveBanner(void* view, const Vector2f& pos)
{
    apple::AdBannerMove(Banner(view), pos.x, pos.y);
}

bool ADBannerView_Native_BannerTypeAvailable(int32_t type)
{
    return apple::AdBannerTypeAvailable(type);
}

bool ADBannerView_Native_BannerAdLoaded(void* view)
{
    return apple::AdBannerIsLoaded(Banner(view));
}

void ADBannerView_Native_DestroyBanner(void* view)
{
    // The address is only given to the platform when its registration could be taken; a null view
    // does nothing.
    if (view != nullptr && TakeLiveNativeRecord(view))
        DestroyBanner(view);
}

// The two names of an entry, joined by an underscore, are the function above: (iPhone,
// get_generation) stands for iPhone_get_generation. Renaming a function means changing its entry
// too.
const InternalCallRegistration kiOSServicesInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Handheld, INTERNAL_CALL_PlayFullScreenMovie),
    ORMEL_INTERNAL_CALL(iPhone, get_generation),
    ORMEL_INTERNAL_CALL(LocalNotification, InitWrapper),
    ORMEL_INTERNAL_CALL(LocalNotification, SetFireDate),
    ORMEL_INTERNAL_CALL(LocalNotification, set_timeZone),
    ORMEL_INTERNAL_CALL(LocalNotification, set_alertBody),
    ORMEL_INTERNAL_CALL(LocalNotification, get_userInfo),
    ORMEL_INTERNAL_CALL(LocalNotification, set_userInfo),
    ORMEL_INTERNAL_CALL(LocalNotification, Destroy),
    ORMEL_INTERNAL_CALL(NotificationServices, ScheduleLocalNotification),
    ORMEL_INTERNAL_CALL(NotificationServices, CancelLocalNotification),
    ORMEL_INTERNAL_CALL(NotificationServices, get_scheduledLocalNotifications),
    ORMEL_INTERNAL_CALL(NotificationServices, RegisterForRemoteNotificationTypes),
    ORMEL_INTERNAL_CALL(ADBannerView, Native_CreateBanner),
    ORMEL_INTERNAL_CALL(ADBannerView, Native_ShowBanner),
    ORMEL_INTERNAL_CALL(ADBannerView, INTERNAL_CALL_Native_MoveBanner),
    ORMEL_INTERNAL_CALL(ADBannerView, Native_BannerTypeAvailable),
    ORMEL_INTERNAL_CALL(ADBannerView, Native_BannerAdLoaded),
    ORMEL_INTERNAL_CALL(ADBannerView, Native_DestroyBanner),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kiOSServicesInternalCalls);
} // namespace

namespace ios_script_events_detail
{
// Marks wait here until a delivery clears them. They are plain bools without a lock, so marking
// and delivering must not run on different threads at the same time.
bool s_BannerClicked = false;
bool s_BannerLoaded = false;
bool s_InterstitialLoaded = false;

// Takes the mark by reference and clears it before the call, so a mark that the script's handler
// sets again survives for a later delivery. An event whose method is null is dropped, not kept.
void Fire(bool& marked, ScriptingMethodPtr method)
{
    if (!marked)
        return;
    marked = false;
    if (method != nullptr)
        ScriptingInvocation(method).Call();
}
} // namespace ios_script_events_detail

void MarkBannerClicked()
{
    ios_script_events_detail::s_BannerClicked = true;
}

void MarkBannerLoaded()
{
    ios_script_events_detail::s_BannerLoaded = true;
}

void MarkInterstitialLoaded()
{
    ios_script_events_detail::s_InterstitialLoaded = true;
}

void DeliverShellNotifications()
{
    using namespace ios_script_events_detail;
    for (apple::AdBannerEvent event : apple::AdBannerTakeEvents())
    {
        // Every kind of report other than AdLoaded counts as a click, so a new kind in the enum
        // would need its own branch. Reports of loaded, clicked, loaded set both marks, and
        // scripts then get one click followed by one load.
        if (event == apple::AdBannerEvent::AdLoaded)
            MarkBannerLoaded();
        else
            MarkBannerClicked();
    }
    const CommonScriptingClasses* common = CommonClasses();
    // The reports were already taken from the platform, but their marks stay set on this return,
    // so the events are delivered by a later call once the script classes exist.
    if (common == nullptr)
        return;
    // The order also decides what handlers can trigger: a load marked during the click handler
    // still goes out in this call, while a click marked during the load handler waits for the
    // next.
    Fire(s_BannerClicked, common->fireBannerWasClicked);
    Fire(s_BannerLoaded, common->fireBannerWasLoaded);
    Fire(s_InterstitialLoaded, common->fireInterstitialWasLoaded);
}
