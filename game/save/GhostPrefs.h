#pragma once
// The game's saved values. The device keeps them encrypted in the preferences; until that
// encryption is built they are the engine's preferences under the same keys, so everything the
// game saves already goes through here.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
struct GhostPrefs : brevix::Object
{
    static int32_t GetInt(brevix::String* key, int32_t defaultValue);
    static void SetInt(brevix::String* key, int32_t value);
    static brevix::String* GetString(brevix::String* key, brevix::String* defaultValue);
    static void SetString(brevix::String* key, brevix::String* value);
    BREVIX_CLASS(GhostPrefs)
};
} // namespace Game
