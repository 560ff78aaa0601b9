#include "game/save/GhostPrefs.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/PlayerPrefs.h"

namespace Game
{
int32_t GhostPrefs::GetInt(brevix::String* key, int32_t defaultValue)
{
    return OrmelEngine::PlayerPrefs::GetInt(key, defaultValue);
}

void GhostPrefs::SetInt(brevix::String* key, int32_t value)
{
    OrmelEngine::PlayerPrefs::SetInt(key, value);
}

BREVIX_DEFINE_CLASS(GhostPrefs, brevix::Object, kGameImage, "", "GhostPrefs", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&GhostPrefs::GetInt>("GetInt", kMethodPublic, {"key", "defaultValue"});
    d.AddMethod<&GhostPrefs::SetInt>("SetInt", kMethodPublic, {"key", "value"});
}
} // namespace Game
