/*
 * Delivers notifications by name to registered callbacks, synchronously and in the order the
 * observers were added. Registrations live in one process-wide list that adding, removing, posting
 * and resetting share without a lock.
 */
#include "platform/apple/NotificationCenter.h"

#include <algorithm>

namespace apple
{
namespace
{
// One registration. The observer pointer is only an identity to compare when removing, and a null
// object accepts posts from any sender.
struct ObserverEntry
{
    const void* observer;
    std::string name;
    const void* object;
    NotificationCallback callback;
};

std::vector<ObserverEntry>& ObserverEntries()
{
    static std::vector<ObserverEntry> entries;
    return entries;
}
} // namespace

void NotificationCenterAddObserver(const void* observer, const std::string& name, const void* object,
                                   NotificationCallback callback)
{
    // Duplicates are not merged: an observer added twice for one name is called twice per post.
    ObserverEntries().push_back(ObserverEntry{observer, name, object, std::move(callback)});
}

void NotificationCenterRemoveObserver(const void* observer, const std::string& name)
{
    std::vector<ObserverEntry>& entries = ObserverEntries();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const ObserverEntry& entry) {
                                     // An empty name removes all of the observer's entries;
                                     // otherwise those of that name go, whatever object they were
                                     // limited to.
                                     return entry.observer == observer && (name.empty() || entry.name == name);
                                 }),
                  entries.end());
}

void NotificationCenterPost(const Notification& notification)
{
    // Copied first: an observer may add or remove observers while it is called.
    std::vector<ObserverEntry> entries = ObserverEntries();
    for (const ObserverEntry& entry : entries)
        if (entry.name == notification.name && (entry.object == nullptr || entry.object == notification.object))
            entry.callback(notification);
}

std::vector<std::string> NotificationCenterObservedNames(const void* observer)
{
    std::vector<std::string> names;
    // A name appears once per registration, so it can repeat.
    for (const ObserverEntry& entry : ObserverEntries())
        if (entry.observer == observer)
            names.push_back(entry.name);
    return names;
}

void NotificationCenterReset()
{
    // Swapping with a temporary also gives up the list's storage, which clearing would keep.
    std::vector<ObserverEntry>().swap(ObserverEntries());
}
} // namespace apple
