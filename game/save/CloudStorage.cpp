#include "game/save/CloudStorage.h"

#include "game/GameScripts.h"
#include "scriptapi/Math/MathCommon.h"

namespace Game
{
namespace
{
OrmelEngine::InternalCallSlot<void(brevix::String*, int32_t)> s_SetInt(
    "__Internal::CloudSetInt(System.String,System.Int32)");
} // namespace

void CloudStorage::SetInt(brevix::String* key, int32_t value) { s_SetInt.Get()(key, value); }

BREVIX_DEFINE_CLASS(CloudStorage, brevix::Object, kGameImage, "", "CloudStorage", brevix::kTypePublic)
{
    d.AddMethod<&CloudStorage::SetInt>("SetInt", brevix::kMethodPublic, {"key", "value"});
}
} // namespace Game
