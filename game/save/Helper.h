#pragma once
// The cryptographic steps of the encrypted preferences: MD5 hashing, and AES-256-CBC with a
// key and initialisation vector derived by PBKDF2-HMAC-SHA1 (1000 rounds) from a password and
// the derivation salt of SaveSettings. A cipher is derived once per password and process: the
// password already holds the store's salt, so a new salt makes new passwords, never stale
// ciphers.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Security/Cryptography.h"

namespace Game
{
struct Helper : brevix::Object
{
    static constexpr int32_t kDerivationRounds = 1000;

    static brevix::MD5* hash;
    static brevix::Dictionary<brevix::String*, brevix::RijndaelManaged*>* rijndaelDict;

    // The 16-byte MD5 digest.
    static brevix::Array<uint8_t>* hashBytes(brevix::Array<uint8_t>* bytes);
    static brevix::RijndaelManaged* getRijndaelForKey(brevix::String* password);
    // The text's UTF-16 little-endian bytes (every code unit as it is, lone surrogates
    // included), encrypted, as Base64 text.
    static brevix::String* EncryptString(brevix::String* text, brevix::String* password);
    static brevix::Array<uint8_t>* EncryptString(brevix::Array<uint8_t>* bytes, brevix::RijndaelManaged* cipher);
    // The reverse; FormatException for text that is not Base64, CryptographicException for a
    // ciphertext that does not check under this password.
    static brevix::String* DecryptString(brevix::String* base64Text, brevix::String* password);
    static brevix::Array<uint8_t>* DecryptString(brevix::Array<uint8_t>* bytes, brevix::RijndaelManaged* cipher);
    // The most units SealInt writes: an int's text is at most 11 units, 22 bytes, two blocks.
    static constexpr int32_t kSealedIntUnits = 44;
    // The text EncryptString makes of the value's decimal text (Int32::ToString's) under the
    // cipher, into out (room for kSealedIntUnits); the units written. Nothing is allocated:
    // the text, its bytes and the ciphertext are on the stack, the cipher context is kept.
    static int32_t SealInt(int32_t value, brevix::RijndaelManaged* cipher, char16_t* out);
    BREVIX_CLASS(Helper)
};
} // namespace Game
