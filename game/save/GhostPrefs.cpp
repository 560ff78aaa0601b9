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

brevix::String* GhostPrefs::GetString(brevix::String* key, brevix::String* defaultValue)
{
    return OrmelEngine::PlayerPrefs::GetString(key, defaultValue);
}

void GhostPrefs::SetString(brevix::String* key, brevix::String* value)
{
    OrmelEngine::PlayerPrefs::SetString(key, value);
}

BREVIX_DEFINE_CLASS(GhostPrefs, brevix::Object, kGameImage, "", "GhostPrefs", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&GhostPrefs::GetInt>("GetInt", kMethodPublic, {"key", "defaultValue"});
    d.AddMethod<&GhostPrefs::SetInt>("SetInt", kMethodPublic, {"key", "value"});
    d.AddMethod<&GhostPrefs::GetString>("GetString", kMethodPublic, {"key", "defaultValue"});
    d.AddMethod<&GhostPrefs::SetString>("SetString", kMethodPublic, {"key", "value"});
}
} // namespace Game
