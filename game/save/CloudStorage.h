#pragma once
// The script side of the cloud key-value store's native plug-in: the wallet's writes, and the
// reads of the keys that are read from the cloud first. The plug-in's entry points are
// imported from the statically linked "__Internal".
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct CloudStorage : brevix::Object
{
    static void SetInt(brevix::String* key, int32_t value);
    static void SetString(brevix::String* key, brevix::String* value);
    BREVIX_CLASS(CloudStorage)
};

struct iCloudBinding : brevix::Object
{
    // Once a process, first of the store's calls: whether the store answered. The store's
    // events reach iCloudManager from then on.
    static bool synchronize();
    // The stored keys, as texts.
    static brevix::List<brevix::Object*>* allKeys();
    static void setInt(int32_t value, brevix::String* aKey);
    static void setString(brevix::String* value, brevix::String* aKey);
    static void setBool(bool value, brevix::String* aKey);
    static bool hasKey(brevix::String* aKey);
    // The stored integer; 0 when the key holds none.
    static int32_t intForKey(brevix::String* aKey);
    // The stored text; the empty text when the key holds none.
    static brevix::String* stringForKey(brevix::String* aKey);
    BREVIX_CLASS(iCloudBinding)
};

// The store's events, raised on the main thread when its plug-in reports: keys changed
// elsewhere (the changed keys, as texts), and the entitlements missing. The plug-in reports to
// the game object "iCloudManager", which synchronize makes and keeps across scene loads.
struct iCloudManager : OrmelEngine::BrevixBehaviour
{
    static brevix::ActionOf<brevix::List<brevix::Object*>*>* keyValueStoreDidChangeEvent;
    static brevix::Action* entitlementsMissingEvent;
    static iCloudManager* instance;

    // The receiving object, made once.
    static iCloudManager* Receiver();
    // The plug-in's messages: the keys one a line; no text.
    void keyValueStoreDidChange(brevix::String* keys);
    void entitlementsMissing(brevix::String* unused);
    BREVIX_CLASS(iCloudManager)
};
} // namespace Game
