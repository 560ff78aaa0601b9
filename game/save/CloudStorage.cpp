/*
 * Carries the script's calls to the native plug-in of the cloud key-value store and brings its
 * reports back as events. CloudStorage passes a write on when SavedKeys::IsCloudSync is set;
 * iCloudBinding then asks PluginsPresent before it touches a native slot, so without plug-ins
 * writes do nothing and reads give false, 0, the empty text or an empty list. synchronize makes
 * the iCloudManager object before its native call, because the plug-in sends its messages to that
 * object, and the manager hands them to the subscribers of its two static events.
 */
#include "game/save/CloudStorage.h"

#include "game/GameScripts.h"
#include "game/PluginPlatform.h"
#include "game/save/SavedKeys.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Math/MathCommon.h"

namespace Game
{
namespace
{
using brevix::String;
// The native setters take the key first, while the iCloudBinding setters take the value first and
// swap the two as they call. With two texts the compiler would not notice a mix-up.
OrmelEngine::InternalCallSlot<void(String*, int32_t)> s_SetInt("__Internal::CloudSetInt(System.String,System.Int32)");
OrmelEngine::InternalCallSlot<void(String*, String*)> s_SetString(
    "__Internal::CloudSetString(System.String,System.String)");
OrmelEngine::InternalCallSlot<bool(String*)> s_HasKey("__Internal::CloudHasKey(System.String)");
OrmelEngine::InternalCallSlot<int32_t(String*)> s_IntForKey("__Internal::CloudIntForKey(System.String)");
OrmelEngine::InternalCallSlot<String*(String*)> s_StringForKey("__Internal::CloudStringForKey(System.String)");
OrmelEngine::InternalCallSlot<bool()> s_Synchronize("__Internal::CloudSynchronize()");
OrmelEngine::InternalCallSlot<brevix::Array<String*>*()> s_AllKeys("__Internal::CloudAllKeys()");
OrmelEngine::InternalCallSlot<void(String*, bool)> s_SetBool("__Internal::CloudSetBool(System.String,System.Boolean)");
} // namespace

// Only a synchronised store is written: a device that never synchronised keeps its values local.
void CloudStorage::SetInt(String* key, int32_t value)
{
    // With the flag off the write is dropped here and nothing repeats it later; the caller has to
    // keep its own local copy.
    if (SavedKeys::IsCloudSync)
        iCloudBinding::setInt(value, key);
}

void CloudStorage::SetString(String* key, String* value)
{
    if (SavedKeys::IsCloudSync)
        iCloudBinding::setString(value, key);
}

bool iCloudBinding::synchronize()
{
    if (!PluginsPresent())
        return false;
    // The receiver has to exist before the native call, or a report sent in answer to it would
    // find no object to land on.
    iCloudManager::Receiver();
    return s_Synchronize.Get()();
}

brevix::List<brevix::Object*>* iCloudBinding::allKeys()
{
    // Made before the plug-in check, so callers can loop over the result without a null test.
    brevix::List<brevix::Object*>* keys = brevix::List<brevix::Object*>::Create();
    if (!PluginsPresent())
        return keys;
    // A null array from the plug-in counts as no keys.
    if (brevix::Array<String*>* stored = s_AllKeys.Get()())
        for (String* key : *stored)
            keys->Add(key);
    return keys;
}

void iCloudBinding::setInt(int32_t value, String* aKey)
{
    if (PluginsPresent())
        s_SetInt.Get()(aKey, value);
}

void iCloudBinding::setString(String* value, String* aKey)
{
    if (PluginsPresent())
        s_SetString.Get()(aKey, value);
}

void iCloudBinding::setBool(bool value, String* aKey)
{
    if (PluginsPresent())
        s_SetBool.Get()(aKey, value);
}

// The && keeps the slot from being fetched or called where there are no plug-ins.
bool iCloudBinding::hasKey(String* aKey) { return PluginsPresent() && s_HasKey.Get()(aKey); }
int32_t iCloudBinding::intForKey(String* aKey) { return PluginsPresent() ? s_IntForKey.Get()(aKey) : 0; }
String* iCloudBinding::stringForKey(String* aKey)
{
    return PluginsPresent() ? s_StringForKey.Get()(aKey) : brevix::Strings::Empty();
}

brevix::ActionOf<brevix::List<brevix::Object*>*>* iCloudManager::keyValueStoreDidChangeEvent = nullptr;
brevix::Action* iCloudManager::entitlementsMissingEvent = nullptr;
iCloudManager* iCloudManager::instance = nullptr;

iCloudManager* iCloudManager::Receiver()
{
    // The engine's own object test is used instead of a plain pointer comparison; when it fails, a
    // new receiver replaces the old reference.
    if (!OrmelEngine::Object::op_Implicit(instance))
    {
        auto* holder = brevix::New<OrmelEngine::GameObject>();
        // The plug-in addresses its messages to this name, so it must stay the same on the native
        // side.
        holder->ctor_name(brevix::Intern(u"iCloudManager"));
        instance = holder->AddComponent<iCloudManager>();
        OrmelEngine::Object::DontDestroyOnLoad(holder);
    }
    return instance;
}

void iCloudManager::keyValueStoreDidChange(String* keys)
{
    Raise(keyValueStoreDidChangeEvent, PluginMessageLines(keys));
}

void iCloudManager::entitlementsMissing(String*)
{
    Raise(entitlementsMissingEvent);
}

BREVIX_DEFINE_CLASS(CloudStorage, brevix::Object, kGameImage, "", "CloudStorage", brevix::kTypePublic)
{
    d.AddMethod<&CloudStorage::SetInt>("SetInt", brevix::kMethodPublic, {"key", "value"});
    d.AddMethod<&CloudStorage::SetString>("SetString", brevix::kMethodPublic, {"key", "value"});
}

BREVIX_DEFINE_CLASS(iCloudManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "iCloudManager", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("keyValueStoreDidChangeEvent", &iCloudManager::keyValueStoreDidChangeEvent);
    d.AddStaticField("entitlementsMissingEvent", &iCloudManager::entitlementsMissingEvent);
    d.AddStaticField("instance", &iCloudManager::instance, kFieldPrivate);
    // The messages arrive by method name, so these registered names have to match what the plug-in
    // sends.
    d.AddMethod<&iCloudManager::keyValueStoreDidChange>("keyValueStoreDidChange", kMethodPublic, {"keys"});
    d.AddMethod<&iCloudManager::entitlementsMissing>("entitlementsMissing", kMethodPublic, {"unused"});
}

BREVIX_DEFINE_CLASS(iCloudBinding, brevix::Object, kGameImage, "", "iCloudBinding", brevix::kTypePublic)
{
    d.AddMethod<&iCloudBinding::synchronize>("synchronize", brevix::kMethodPublic);
    d.AddMethod<&iCloudBinding::allKeys>("allKeys", brevix::kMethodPublic);
    d.AddMethod<&iCloudBinding::setInt>("setInt", brevix::kMethodPublic, {"value", "aKey"});
    d.AddMethod<&iCloudBinding::setString>("setString", brevix::kMethodPublic, {"value", "aKey"});
    d.AddMethod<&iCloudBinding::setBool>("setBool", brevix::kMethodPublic, {"value", "aKey"});
    d.AddMethod<&iCloudBinding::hasKey>("hasKey", brevix::kMethodPublic, {"aKey"});
    d.AddMethod<&iCloudBinding::intForKey>("intForKey", brevix::kMethodPublic, {"aKey"});
    d.AddMethod<&iCloudBinding::stringForKey>("stringForKey", brevix::kMethodPublic, {"aKey"});
}
} // namespace Game
