#pragma once
// System.Security.Cryptography, as far as scripts use it: the MD5 hash, PBKDF2 with
// HMAC-SHA1 (Rfc2898DeriveBytes) and AES (RijndaelManaged with 128-bit blocks) in CBC mode
// with PKCS #7 padding, each over libcrypto.
//
//   brevix::Array<uint8_t>* digest = brevix::MD5::Create()->ComputeHash(bytes);
//   auto* derive = brevix::Rfc2898DeriveBytes::Create(password, salt, 1000);
//   auto* aes = brevix::RijndaelManaged::Create();
//   aes->set_Key(derive->GetBytes(32));
//   aes->set_IV(derive->GetBytes(16));
//   brevix::Array<uint8_t>* sealed = aes->CreateEncryptor()->TransformFinalBlock(plain, 0, plain->Count());
#include <cstdint>

#include "platform/script_runtime/Exception.h"

namespace brevix {

// Raised for ciphertext whose length or padding does not check and for keys of a size AES
// does not take.
BREVIX_DECLARE_EXCEPTION(CryptographicException, SystemException)

struct MD5 : Object {
    static MD5* Create();
    // The 16-byte digest; ArgumentNullException for a null buffer.
    Array<uint8_t>* ComputeHash(Array<uint8_t>* buffer);
    Array<uint8_t>* ComputeHash(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    BREVIX_CLASS(MD5)
};

struct Rfc2898DeriveBytes : Object {
    Array<uint8_t>* _password; // the UTF-8 bytes of the password
    Array<uint8_t>* _salt;
    int32_t _iterations;
    int32_t _position; // how much of the derived stream GetBytes has handed out

    // ArgumentException when the salt is shorter than eight bytes, ArgumentOutOfRangeException
    // for fewer than one iteration.
    static Rfc2898DeriveBytes* Create(String* password, Array<uint8_t>* salt, int32_t iterations);
    void ctor(String* password, Array<uint8_t>* salt, int32_t iterations);
    // The next cb bytes of the derived stream: successive calls continue it.
    Array<uint8_t>* GetBytes(int32_t cb);
    int32_t get_IterationCount() { return _iterations; }
    // How many derivations have run in this process (each GetBytes is one), so that callers
    // that cache derived keys can show that they do.
    static int64_t DerivationCount();
    BREVIX_CLASS(Rfc2898DeriveBytes)
};

struct RijndaelManagedTransform;

struct RijndaelManaged : Object {
    Array<uint8_t>* _key; // 16, 24 or 32 bytes
    Array<uint8_t>* _iv;  // 16 bytes

    // A cipher with a random 256-bit key and a random initialisation vector.
    static RijndaelManaged* Create();
    void ctor();
    Array<uint8_t>* get_Key();
    // CryptographicException for a key that is not 16, 24 or 32 bytes.
    void set_Key(Array<uint8_t>* value);
    Array<uint8_t>* get_IV();
    // CryptographicException for a vector that is not 16 bytes.
    void set_IV(Array<uint8_t>* value);
    int32_t get_KeySize() { return _key->Count() * 8; }
    int32_t get_BlockSize() { return 128; }
    // Each transform takes the key and vector as they are now.
    RijndaelManagedTransform* CreateEncryptor();
    RijndaelManagedTransform* CreateDecryptor();
    // The whole of a message (count bytes at input) under the key and vector as they are now,
    // into output, which has room for count + 16 bytes; the count written. The bytes and the
    // exceptions are TransformFinalBlock's of a new encryptor or decryptor, without the
    // transform and the arrays: a caller that keeps its buffers allocates nothing (each thread
    // keeps one cipher context). Native code only.
    int32_t TransformWhole(bool encrypt, const uint8_t* input, int32_t count, uint8_t* output);
    BREVIX_CLASS(RijndaelManaged)
};

// The transform of one key and vector in one direction, as the cipher hands it out.
struct RijndaelManagedTransform : Object {
    Array<uint8_t>* _key;
    Array<uint8_t>* _iv;
    bool _encrypt;

    // The whole of a message: encrypting pads it to whole blocks; decrypting checks and
    // removes the padding (CryptographicException when the input is not whole blocks or the
    // padding does not check, as under another key).
    Array<uint8_t>* TransformFinalBlock(Array<uint8_t>* inputBuffer, int32_t inputOffset, int32_t inputCount);
    int32_t get_InputBlockSize() { return 16; }
    int32_t get_OutputBlockSize() { return 16; }
    BREVIX_CLASS(RijndaelManagedTransform)
};

} // namespace brevix
