#pragma once
// OrmelEngine.PlayerPrefs: values by key that outlive the process, each an int, a float or
// a string, kept in the platform's user defaults. A getter answers its default for a
// missing key and for a value of another kind. Every "@" of a key names the same
// preference as "_".
#include <cstdint>

#include "platform/script_runtime/Exception.h"

namespace OrmelEngine
{
struct PlayerPrefsException : brevix::Exception
{
    void ctor(brevix::String* error) { ctor_message(error); }
    BREVIX_CLASS(PlayerPrefsException)
};

struct PlayerPrefs : brevix::Object
{
    static bool TrySetInt(brevix::String* key, int32_t value);
    static bool TrySetFloat(brevix::String* key, float value);
    static bool TrySetSetString(brevix::String* key, brevix::String* value);
    // Raise PlayerPrefsException "Could not store preference value" when the store refuses.
    static void SetInt(brevix::String* key, int32_t value);
    static void SetFloat(brevix::String* key, float value);
    static void SetString(brevix::String* key, brevix::String* value);
    static int32_t GetInt(brevix::String* key, int32_t defaultValue);
    static int32_t GetInt(brevix::String* key);
    static float GetFloat(brevix::String* key, float defaultValue);
    static float GetFloat(brevix::String* key);
    static brevix::String* GetString(brevix::String* key, brevix::String* defaultValue);
    static brevix::String* GetString(brevix::String* key);
    static bool HasKey(brevix::String* key);
    // The number of the value stored under the key, 0 when there is none: it stays while that
    // value stays and changes with any change of it, whoever makes it, so that native code that
    // keeps what it decoded from a value can tell that the value is still the one stored
    // without reading it. Not part of the scripts' API.
    static int64_t GetRevision(brevix::String* key);
    // Has the store make ahead the entry of the key's first set while it does not hold the key,
    // so that set takes no memory then (the key stays absent until set). Not part of the scripts'
    // API.
    static void ReserveEntry(brevix::String* key);
    static void DeleteKey(brevix::String* key);
    static void DeleteAll();
    // Writes the store to disk now.
    static void Save();
    BREVIX_CLASS(PlayerPrefs)
};
} // namespace OrmelEngine
