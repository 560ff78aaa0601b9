#pragma once
// Checked preferences: the value stays readable under its own key in the engine's
// preferences, and a check sum beside it ("<key>_encryption_check", with the index of the
// check key used in "<key>_used_key") tells whether it was edited outside the game. A value
// whose check is missing or does not match reads as the caller's default. The private key and
// the check keys are SaveSettings'.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
struct EncryptedPlayerPrefs : brevix::Object
{
    static brevix::String* privateKey;
    static brevix::Array<brevix::String*>* keys;

    static void SetInt(brevix::String* key, int32_t value);
    static void SetFloat(brevix::String* key, float value);
    static void SetString(brevix::String* key, brevix::String* value);
    static int32_t GetInt(brevix::String* key, int32_t defaultValue);
    static int32_t GetInt(brevix::String* key) { return GetInt(key, 0); }
    // The check covers the value in whole thousandths, so that digits lost in storage below
    // them still check.
    static float GetFloat(brevix::String* key, float defaultValue);
    static float GetFloat(brevix::String* key) { return GetFloat(key, 0.0f); }
    static brevix::String* GetString(brevix::String* key, brevix::String* defaultValue);
    static brevix::String* GetString(brevix::String* key);
    static bool HasKey(brevix::String* key);
    static void DeleteKey(brevix::String* key);

    static brevix::String* Md5(brevix::String* strToEncrypt);
    static void SaveEncryption(brevix::String* key, brevix::String* type, brevix::String* value);
    static bool CheckEncryption(brevix::String* key, brevix::String* type, brevix::String* value);
    BREVIX_CLASS(EncryptedPlayerPrefs)
};
} // namespace Game
