#pragma once
// The game's encrypted preferences, over the engine's plain ones. A key is stored under its
// MD5 hex form, never as given; a value is scrambled with two operands of the key and the
// salt (the XOR mode) and then encrypted with AES under a password of the hashed key and the
// salt, stored as Base64 text (the Rijndael mode). Both modes are on unless switched off;
// values read back only under the salt and modes they were written with.
//
// A value that does not read back (not Base64, a ciphertext that does not check under this
// salt or these modes, a number that does not parse) is reported by its key, never by its
// value, and reads as the caller's default; the entry stays as it is. Main thread only.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/Object.h"

namespace brevix
{
struct RijndaelManaged;
}

namespace Game
{
// What an encrypted int's last write or read left for its hashed key: the number as stored
// (scrambled when the XOR mode is on), the cipher it was sealed under and the store's revision
// of the value it is. A read of that same value under that same cipher answers the number
// without the store's text: the wallet is written and read back at every pick-up.
struct SealedInt : brevix::Object
{
    brevix::RijndaelManaged* cipher;
    int64_t revision; // 0: none (the store numbers values from 1)
    int32_t stored;
    // The texts the writes hand the store, which copies them. Nobody else is given them, so each
    // write fills the one of its length in place: an int seals into one block or two, 24 or
    // 44 units of Base64. Both are made at the key's first write, or when its cipher is prepared.
    brevix::String* oneBlockText;
    brevix::String* twoBlockText;
    BREVIX_CLASS(SealedInt)
};

struct CryptoPlayerPrefs : brevix::Object
{
    // The plus operand is the XOR operand ANDed with itself shifted left by this.
    static constexpr int32_t kPlusShift = 5;

    static brevix::Dictionary<brevix::String*, brevix::String*>* keyHashs;
    static brevix::Dictionary<brevix::String*, int32_t>* xorOperands;
    // The encryption passwords of hashed keys, all under `passwordsSalt`: every write and read
    // of a value hashed its password anew.
    static brevix::Dictionary<brevix::String*, brevix::String*>* passwords;
    // By hashed key, for the encrypted ints (both modes or the Rijndael mode alone).
    static brevix::Dictionary<brevix::String*, SealedInt*>* sealedInts;
    static int32_t passwordsSalt;
    static int32_t salt;
    static bool saltTaken; // salt holds the settings' value
    static bool _useRijndael;
    static bool _useXor;

    static bool HasKey(brevix::String* key);
    static void DeleteKey(brevix::String* key);
    // Every engine preference of the application, the plain settings included.
    static void DeleteAll();
    static void Save();

    // Derives the cipher the key's values are encrypted under, which the key's first write or
    // read would derive otherwise: a thousand rounds of the key derivation, some milliseconds
    // and thousands of small allocations on the frame of that write. Makes the texts the key's
    // int writes fill, too, and, while the store does not hold the key (a fresh save), the entry
    // its first write takes.
    static void PrepareCipher(brevix::String* key);

    static void SetInt(brevix::String* key, int32_t value);
    static int32_t GetInt(brevix::String* key, int32_t defaultValue);
    static int32_t GetInt(brevix::String* key) { return GetInt(key, 0); }
    static void SetString(brevix::String* key, brevix::String* value);
    static brevix::String* GetString(brevix::String* key, brevix::String* defaultValue);
    static brevix::String* GetString(brevix::String* key);
    // As text of at most seven significant digits: a float reads back as the value of that
    // text, and so does the default of an absent key.
    static void SetFloat(brevix::String* key, float value);
    static float GetFloat(brevix::String* key, float defaultValue);
    static float GetFloat(brevix::String* key) { return GetFloat(key, 0.0f); }
    static void SetLong(brevix::String* key, int64_t value);
    static int64_t GetLong(brevix::String* key, int64_t defaultValue);
    static int64_t GetLong(brevix::String* key) { return GetLong(key, 0); }

    // A new salt forgets the operands of the old one.
    static void setSalt(int32_t value);
    static void useRijndael(bool value);
    static void useXor(bool value);

    // Writes and reads back the border and random values of ints and floats under the
    // current salt, logging each check; true when all pass. Leaves none of its keys.
    static bool test(bool useRijndael, bool useXor);
    static bool test();

    static brevix::String* hashedKey(brevix::String* key);
    static int32_t computeXorOperand(brevix::String* key, brevix::String* cryptedKey);
    static int32_t computePlusOperand(int32_t xorOperand);
    static brevix::String* hashSum(brevix::String* text);
    static brevix::String* getEncryptionPassword(brevix::String* cryptedKey);
    static brevix::String* encrypt(brevix::String* cryptedKey, brevix::String* value);
    static brevix::String* decrypt(brevix::String* cryptedKey);
    BREVIX_CLASS(CryptoPlayerPrefs)
};

// Carries a scene's salt and modes into the store when the scene wakes, then goes.
struct CryptoPlayerPrefsManager : OrmelEngine::BrevixBehaviour
{
    int32_t salt;
    bool useRijndael;
    bool useXor;

    void ctor();
    void Awake();
    BREVIX_CLASS(CryptoPlayerPrefsManager)
};
} // namespace Game
