#pragma once
// The facade through which the game's screens read and write their saved values: every call
// is the encrypted preferences' call of the same name, unchanged, so a value written through
// one reads back through the other. It looks into no cloud store; readers that prefer a cloud
// value ask SavedKeys first.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct GhostPrefs : OrmelEngine::BrevixBehaviour
{
    static int32_t GetInt(brevix::String* key, int32_t defaultValue);
    static void SetInt(brevix::String* key, int32_t value);
    static brevix::String* GetString(brevix::String* key, brevix::String* defaultValue);
    static void SetString(brevix::String* key, brevix::String* value);
    static float GetFloat(brevix::String* key, float defaultValue);
    static void SetFloat(brevix::String* key, float value);
    static bool HasKey(brevix::String* key);
    BREVIX_CLASS(GhostPrefs)
};
} // namespace Game
