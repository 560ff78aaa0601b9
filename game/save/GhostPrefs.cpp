/*
 * Passes each read and write straight to CryptoPlayerPrefs, adding no state, conversion or check
 * of its own. Defaults travel along with the reads, so what counts as a missing value is decided
 * there. Because nothing is cached here, callers may mix this class with direct CryptoPlayerPrefs
 * calls on the same key.
 */
#include "game/save/GhostPrefs.h"

#include "game/GameScripts.h"
#include "game/save/CryptoPlayerPrefs.h"

namespace Game
{
int32_t GhostPrefs::GetInt(brevix::String* key, int32_t defaultValue)
{
    return CryptoPlayerPrefs::GetInt(key, defaultValue);
}

void GhostPrefs::SetInt(brevix::String* key, int32_t value) { CryptoPlayerPrefs::SetInt(key, value); }

brevix::String* GhostPrefs::GetString(brevix::String* key, brevix::String* defaultValue)
{
    return CryptoPlayerPrefs::GetString(key, defaultValue);
}

void GhostPrefs::SetString(brevix::String* key, brevix::String* value) { CryptoPlayerPrefs::SetString(key, value); }

float GhostPrefs::GetFloat(brevix::String* key, float defaultValue)
{
    return CryptoPlayerPrefs::GetFloat(key, defaultValue);
}

void GhostPrefs::SetFloat(brevix::String* key, float value) { CryptoPlayerPrefs::SetFloat(key, value); }

bool GhostPrefs::HasKey(brevix::String* key) { return CryptoPlayerPrefs::HasKey(key); }

// Described as a behaviour to match its base in the header, although the calls are static and need
// no instance.
BREVIX_DEFINE_CLASS(GhostPrefs, OrmelEngine::BrevixBehaviour, kGameImage, "", "GhostPrefs", brevix::kTypePublic)
{
    using namespace brevix;
    // Int, text and float calls have distinct names, so no casts are needed to choose an overload.
    d.AddMethod<&GhostPrefs::GetInt>("GetInt", kMethodPublic, {"key", "defaultValue"});
    d.AddMethod<&GhostPrefs::SetInt>("SetInt", kMethodPublic, {"key", "value"});
    d.AddMethod<&GhostPrefs::GetString>("GetString", kMethodPublic, {"key", "defaultValue"});
    d.AddMethod<&GhostPrefs::SetString>("SetString", kMethodPublic, {"key", "value"});
    d.AddMethod<&GhostPrefs::GetFloat>("GetFloat", kMethodPublic, {"key", "defaultValue"});
    d.AddMethod<&GhostPrefs::SetFloat>("SetFloat", kMethodPublic, {"key", "value"});
    d.AddMethod<&GhostPrefs::HasKey>("HasKey", kMethodPublic, {"key"});
}
} // namespace Game
