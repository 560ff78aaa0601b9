#include "game/save/CloudStorage.h"

#include "game/GameScripts.h"
#include "scriptapi/Math/MathCommon.h"

namespace Game
{
namespace
{
using brevix::String;
OrmelEngine::InternalCallSlot<void(String*, int32_t)> s_SetInt("__Internal::CloudSetInt(System.String,System.Int32)");
OrmelEngine::InternalCallSlot<void(String*, String*)> s_SetString(
    "__Internal::CloudSetString(System.String,System.String)");
OrmelEngine::InternalCallSlot<bool(String*)> s_HasKey("__Internal::CloudHasKey(System.String)");
OrmelEngine::InternalCallSlot<int32_t(String*)> s_IntForKey("__Internal::CloudIntForKey(System.String)");
OrmelEngine::InternalCallSlot<String*(String*)> s_StringForKey("__Internal::CloudStringForKey(System.String)");
} // namespace

void CloudStorage::SetInt(String* key, int32_t value) { s_SetInt.Get()(key, value); }
void CloudStorage::SetString(String* key, String* value) { s_SetString.Get()(key, value); }
bool iCloudBinding::hasKey(String* aKey) { return s_HasKey.Get()(aKey); }
int32_t iCloudBinding::intForKey(String* aKey) { return s_IntForKey.Get()(aKey); }
String* iCloudBinding::stringForKey(String* aKey) { return s_StringForKey.Get()(aKey); }

BREVIX_DEFINE_CLASS(CloudStorage, brevix::Object, kGameImage, "", "CloudStorage", brevix::kTypePublic)
{
    d.AddMethod<&CloudStorage::SetInt>("SetInt", brevix::kMethodPublic, {"key", "value"});
    d.AddMethod<&CloudStorage::SetString>("SetString", brevix::kMethodPublic, {"key", "value"});
}

BREVIX_DEFINE_CLASS(iCloudBinding, brevix::Object, kGameImage, "", "iCloudBinding", brevix::kTypePublic)
{
    d.AddMethod<&iCloudBinding::hasKey>("hasKey", brevix::kMethodPublic, {"aKey"});
    d.AddMethod<&iCloudBinding::intForKey>("intForKey", brevix::kMethodPublic, {"aKey"});
    d.AddMethod<&iCloudBinding::stringForKey>("stringForKey", brevix::kMethodPublic, {"aKey"});
}
} // namespace Game
