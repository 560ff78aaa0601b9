/*
 * Stores and reads script preferences by handing each call to the engine through a slot named by
 * its script-side signature. A set goes SetX, then TrySetX, then the slot; a false answer on the
 * way back becomes a PlayerPrefsException. The getters without a default call the overload that
 * takes one. The class descriptions at the end decide what the script runtime can see, so a
 * function needs both its C++ definition and a line there to reach scripts.
 */
#include "scriptapi/Core/PlayerPrefs.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
using brevix::String;
// The signature in the string and the C++ function type are written separately, and the compiler
// cannot compare them. Change both together: here System.String and System.Int32 stand for String*
// and int32_t, and the bool result appears only in the template argument.
InternalCallSlot<bool(String*, int32_t)> s_TrySetInt("OrmelEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)");
InternalCallSlot<bool(String*, float)> s_TrySetFloat(
    "OrmelEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)");
InternalCallSlot<bool(String*, String*)> s_TrySetSetString(
    "OrmelEngine.PlayerPrefs::TrySetSetString(System.String,System.String)");
InternalCallSlot<int32_t(String*, int32_t)> s_GetInt("OrmelEngine.PlayerPrefs::GetInt(System.String,System.Int32)");
InternalCallSlot<float(String*, float)> s_GetFloat("OrmelEngine.PlayerPrefs::GetFloat(System.String,System.Single)");
InternalCallSlot<String*(String*, String*)> s_GetString(
    "OrmelEngine.PlayerPrefs::GetString(System.String,System.String)");
InternalCallSlot<bool(String*)> s_HasKey("OrmelEngine.PlayerPrefs::HasKey(System.String)");
InternalCallSlot<int64_t(String*)> s_GetRevision("OrmelEngine.PlayerPrefs::GetRevision(System.String)");
InternalCallSlot<void(String*)> s_ReserveEntry("OrmelEngine.PlayerPrefs::ReserveEntry(System.String)");
InternalCallSlot<void(String*)> s_DeleteKey("OrmelEngine.PlayerPrefs::DeleteKey(System.String)");
InternalCallSlot<void()> s_DeleteAll("OrmelEngine.PlayerPrefs::DeleteAll()");
InternalCallSlot<void()> s_Save("OrmelEngine.PlayerPrefs::Save()");

// Shared by the three setters, so an int, a float and a string fail with the same type and
// message. The object is made from its class first, and the explicit ctor call then gives it the
// message.
void RaiseNotStored()
{
    auto* exception = static_cast<PlayerPrefsException*>(brevix::NewObject(PlayerPrefsException::StaticClass()));
    exception->ctor(brevix::NewStringUtf8("Could not store preference value"));
    brevix::Throw(exception);
}
}

// The TrySet functions report a refusal as false and raise nothing themselves; the public setters
// turn that answer into an exception.
bool PlayerPrefs::TrySetInt(String* key, int32_t value) { return s_TrySetInt.Get()(key, value); }
bool PlayerPrefs::TrySetFloat(String* key, float value) { return s_TrySetFloat.Get()(key, value); }
bool PlayerPrefs::TrySetSetString(String* key, String* value) { return s_TrySetSetString.Get()(key, value); }

void PlayerPrefs::SetInt(String* key, int32_t value)
{
    if (!TrySetInt(key, value))
        RaiseNotStored();
}

void PlayerPrefs::SetFloat(String* key, float value)
{
    if (!TrySetFloat(key, value))
        RaiseNotStored();
}

void PlayerPrefs::SetString(String* key, String* value)
{
    if (!TrySetSetString(key, value))
        RaiseNotStored();
}

int32_t PlayerPrefs::GetInt(String* key, int32_t defaultValue) { return s_GetInt.Get()(key, defaultValue); }
// Goes through the two-argument overload, so a missing key gives 0. A caller that must tell a
// stored 0 from no value has to ask HasKey.
int32_t PlayerPrefs::GetInt(String* key) { return GetInt(key, 0); }
float PlayerPrefs::GetFloat(String* key, float defaultValue) { return s_GetFloat.Get()(key, defaultValue); }
float PlayerPrefs::GetFloat(String* key) { return GetFloat(key, 0.0f); }
String* PlayerPrefs::GetString(String* key, String* defaultValue) { return s_GetString.Get()(key, defaultValue); }
String* PlayerPrefs::GetString(String* key) { return GetString(key, brevix::EmptyString()); }
bool PlayerPrefs::HasKey(String* key) { return s_HasKey.Get()(key); }
int64_t PlayerPrefs::GetRevision(String* key) { return s_GetRevision.Get()(key); }
void PlayerPrefs::ReserveEntry(String* key) { s_ReserveEntry.Get()(key); }
void PlayerPrefs::DeleteKey(String* key) { s_DeleteKey.Get()(key); }
void PlayerPrefs::DeleteAll() { s_DeleteAll.Get()(); }
void PlayerPrefs::Save() { s_Save.Get()(); }

BREVIX_DEFINE_CLASS(PlayerPrefsException, brevix::Exception, kEngineImage, kEngineNamespace, "PlayerPrefsException",
                    brevix::kTypePublic | brevix::kTypeSealed)
{
    d.AddCtor<&PlayerPrefsException::ctor>(brevix::kMethodPublic, {"error"});
}

BREVIX_DEFINE_CLASS(PlayerPrefs, brevix::Object, kEngineImage, kEngineNamespace, "PlayerPrefs", kSealedClassFlags)
{
    using namespace brevix;
    // AddBinding is used for functions that only forward to a slot, AddMethod for those with C++
    // logic of their own. The TrySet functions are private, which leaves scripts the setters that
    // raise.
    AddBinding<&PlayerPrefs::TrySetInt>(d, "TrySetInt", kMethodPrivate, {"key", "value"});
    AddBinding<&PlayerPrefs::TrySetFloat>(d, "TrySetFloat", kMethodPrivate, {"key", "value"});
    AddBinding<&PlayerPrefs::TrySetSetString>(d, "TrySetSetString", kMethodPrivate, {"key", "value"});
    d.AddMethod<&PlayerPrefs::SetInt>("SetInt", kMethodPublic, {"key", "value"});
    d.AddMethod<&PlayerPrefs::SetFloat>("SetFloat", kMethodPublic, {"key", "value"});
    d.AddMethod<&PlayerPrefs::SetString>("SetString", kMethodPublic, {"key", "value"});
    // GetInt is overloaded, so the cast is needed to pick which function's address becomes the
    // template argument. The same holds for GetFloat and GetString.
    AddBinding<static_cast<int32_t (*)(String*, int32_t)>(&PlayerPrefs::GetInt)>(d, "GetInt", kMethodPublic,
                                                                                 {"key", "defaultValue"});
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<int32_t (*)(String*)>(&PlayerPrefs::GetInt)>("GetInt", kMethodPublic, {"key"}));
    AddBinding<static_cast<float (*)(String*, float)>(&PlayerPrefs::GetFloat)>(d, "GetFloat", kMethodPublic,
                                                                               {"key", "defaultValue"});
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<float (*)(String*)>(&PlayerPrefs::GetFloat)>("GetFloat", kMethodPublic, {"key"}));
    AddBinding<static_cast<String* (*)(String*, String*)>(&PlayerPrefs::GetString)>(d, "GetString", kMethodPublic,
                                                                                    {"key", "defaultValue"});
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<String* (*)(String*)>(&PlayerPrefs::GetString)>("GetString", kMethodPublic, {"key"}));
    // GetRevision and ReserveEntry have no line in this description; C++ code calls them directly.
    AddBinding<&PlayerPrefs::HasKey>(d, "HasKey", kMethodPublic, {"key"});
    AddBinding<&PlayerPrefs::DeleteKey>(d, "DeleteKey", kMethodPublic, {"key"});
    AddBinding<&PlayerPrefs::DeleteAll>(d, "DeleteAll", kMethodPublic);
    AddBinding<&PlayerPrefs::Save>(d, "Save", kMethodPublic);
}
} // namespace OrmelEngine
