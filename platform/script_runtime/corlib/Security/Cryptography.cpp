// System.Security.Cryptography over libcrypto: MD5, PBKDF2 with HMAC-SHA1 and AES-CBC.
#include "platform/script_runtime/corlib/Security/Cryptography.h"

#include <atomic>
#include <cstring>
#include <memory>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/script_runtime/corlib/Text/Encoding.h"
#include "platform/script_runtime/corlib/Text/TextCommon.h"

namespace brevix {

namespace {
// Implements the digest, key derivation and block cipher classes and registers them with the
// script runtime. Input is checked first, then handed to libcrypto, and the result is copied into
// a new script array. Both cipher routes, the transform objects and the native whole-message call,
// meet in TransformMessage, which reuses one context per thread. Keys, vectors and salts are
// copied as they enter and leave, so a script's own arrays stay apart from the stored ones. This
// counter is shared by all threads, hence atomic.
std::atomic<int64_t> s_Derivations{0};

// The one way results become script arrays. The copy is skipped for a zero count because memcpy
// may not be given a null pointer even for zero bytes.
Array<uint8_t>* CopyBytes(const uint8_t* data, size_t count) {
    auto* out = NewArray<uint8_t>(count);
    if (count > 0) std::memcpy(out->data(), data, count);
    return out;
}

// Takes no null: the setters and constructors test their argument before calling.
Array<uint8_t>* CopyArray(Array<uint8_t>* bytes) { return CopyBytes(bytes->data(), static_cast<size_t>(bytes->Count())); }

Array<uint8_t>* RandomBytes(int32_t count) {
    auto* out = NewArray<uint8_t>(count);
    // RAND_bytes reports success only with 1. Raising on anything else keeps an unfilled array
    // from being used as a key or vector.
    if (RAND_bytes(out->data(), count) != 1) Raise(CryptographicException::StaticClass(), "No random bytes");
    return out;
}

// Doubles as the test for a valid key size: set_Key refuses a key for which this gives null.
// libcrypto returns the same static object on each call, so TransformMessage can compare ciphers
// by pointer.
const EVP_CIPHER* CipherFor(int32_t keyBytes) {
    switch (keyBytes) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
    }
}

// The calling thread's cipher context, kept from message to message: a context made and set up
// for each message took memory for itself and for its cipher's state every time. Set up again
// for the cipher it already has, it is given only the new key and vector.
struct KeptCipherContext {
    EVP_CIPHER_CTX* context = nullptr;
    const EVP_CIPHER* cipher = nullptr; // what the context was last set up for
    // Runs when the owning thread ends. EVP_CIPHER_CTX_free accepts null, so a context that could
    // not be made needs no test.
    ~KeptCipherContext() { EVP_CIPHER_CTX_free(context); }
};

// Ciphertext must be whole 16-byte blocks, so 32 passes and 33 raises. Encrypting adds 1 to 16
// bytes of padding (5 bytes become 16, and 16 become 32), so the upper limit keeps the padded
// length within int32_t.
void CheckMessage(bool encrypt, int32_t count) {
    if (!encrypt && count % 16 != 0)
        Raise(CryptographicException::StaticClass(), "Length of the data to decrypt is invalid.");
    if (encrypt && count > INT32_MAX - 16) RaiseArgumentOutOfRange("inputCount");
}

// The whole of a message under one key and vector into `out`, which has room for count + 16
// bytes; the count written.
int32_t TransformMessage(const Array<uint8_t>* key, const Array<uint8_t>* iv, bool encrypt, const uint8_t* in,
                         int32_t count, uint8_t* out) {
    CheckMessage(encrypt, count);
    // One context serves both directions and all key sizes on this thread, since key, vector and
    // direction are given anew for each message.
    thread_local KeptCipherContext kept;
    const EVP_CIPHER* cipher = CipherFor(key->Count());
    if (kept.context == nullptr) kept.context = EVP_CIPHER_CTX_new();
    // A null cipher tells EVP_CipherInit_ex to keep the one already in the context. After a
    // 32-byte key, another 32-byte key takes this path, while a 16-byte key passes the new cipher
    // and sets the context up in full.
    const EVP_CIPHER* setUp = kept.cipher == cipher ? nullptr : cipher;
    // Forgotten until the set-up has succeeded: if it fails, the next message on this thread names
    // its cipher again and does not rely on a half-prepared context.
    kept.cipher = nullptr;
    // The null test on cipher must come before the call. On a fresh thread kept.cipher is null
    // too, so an unknown key size would otherwise look like a cipher already in place.
    if (kept.context == nullptr || cipher == nullptr ||
        EVP_CipherInit_ex(kept.context, setUp, nullptr, key->data(), iv->data(), encrypt ? 1 : 0) != 1)
        Raise(CryptographicException::StaticClass(), "The cipher could not be set up.");
    kept.cipher = cipher;
    int written = 0, last = 0;
    // Decrypting, the update holds back the last block until the final call has checked its
    // padding. For 32 bytes in, the update writes 16 and the final call 0 to 15. A padding failure
    // therefore comes after earlier blocks have reached `out`, whose contents must not be used
    // once this raises.
    if (EVP_CipherUpdate(kept.context, out, &written, in, count) != 1 ||
        EVP_CipherFinal_ex(kept.context, out + written, &last) != 1)
        Raise(CryptographicException::StaticClass(), "Padding is invalid and cannot be removed.");
    return written + last;
}
} // namespace

// ---- MD5 ------------------------------------------------------------------------------

MD5* MD5::Create() { return New<MD5>(); }

Array<uint8_t>* MD5::ComputeHash(Array<uint8_t>* buffer) {
    // Tested here as well as in the longer overload, because Count() is read before that one is
    // entered.
    if (buffer == nullptr) RaiseArgumentNull("buffer");
    return ComputeHash(buffer, 0, buffer->Count());
}

Array<uint8_t>* MD5::ComputeHash(Array<uint8_t>* buffer, int32_t offset, int32_t count) {
    if (buffer == nullptr) RaiseArgumentNull("buffer");
    // Must precede the pointer arithmetic below; an offset equal to the length with a count of 0
    // is accepted and hashes the empty message.
    detail::CheckRange(buffer->Count(), offset, count, "offset", "count");
    // Sized for the largest digest libcrypto has; `size` then tells how much MD5 filled, and only
    // those 16 bytes are copied.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(buffer->data() + offset, static_cast<size_t>(count), digest, &size, EVP_md5(), nullptr) != 1)
        Raise(CryptographicException::StaticClass(), "MD5 failed");
    return CopyBytes(digest, size);
}

// ---- Rfc2898DeriveBytes ---------------------------------------------------------------

Rfc2898DeriveBytes* Rfc2898DeriveBytes::Create(String* password, Array<uint8_t>* salt, int32_t iterations) {
    auto* derive = New<Rfc2898DeriveBytes>();
    derive->ctor(password, salt, iterations);
    return derive;
}

// Checks everything before storing anything, so a refused argument leaves the fields untouched.
// The salt is copied because each GetBytes reads it again: a later change to the caller's array
// would otherwise alter the stream midway.
void Rfc2898DeriveBytes::ctor(String* password, Array<uint8_t>* salt, int32_t iterations) {
    if (password == nullptr) RaiseArgumentNull("password");
    if (salt == nullptr) RaiseArgumentNull("salt");
    if (salt->Count() < 8) RaiseArgument("Salt is not at least eight bytes.", "salt");
    if (iterations < 1) RaiseArgumentOutOfRange("iterations", "Positive number required.");
    _password = Encoding::UTF8()->GetBytes(password);
    _salt = CopyArray(salt);
    _iterations = iterations;
    _position = 0;
}

Array<uint8_t>* Rfc2898DeriveBytes::GetBytes(int32_t cb) {
    if (cb <= 0) RaiseArgumentOutOfRange("cb", "Positive number required.");
    // Written as a subtraction so that the test itself cannot overflow. It keeps `end` within the
    // int that libcrypto takes and `_position` within int32_t.
    if (cb > INT32_MAX - _position) RaiseArgumentOutOfRange("cb");
    // Each block of the stream depends only on its index, so the first n bytes of a longer
    // derivation are the derivation of n bytes: derive up to the end and hand out the tail.
    size_t end = static_cast<size_t>(_position) + static_cast<size_t>(cb);
    // With 32 bytes already handed out, GetBytes(16) derives 48 bytes and returns those at 32 to
    // 47. The earlier blocks are computed again, so many small requests cost more than one large
    // one.
    std::unique_ptr<uint8_t[]> stream(new uint8_t[end]);
    // Counted before the work, so a derivation that fails is included.
    ++s_Derivations;
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(_password->data()), _password->Count(), _salt->data(),
                          _salt->Count(), _iterations, EVP_sha1(), static_cast<int>(end), stream.get()) != 1)
        Raise(CryptographicException::StaticClass(), "Key derivation failed");
    Array<uint8_t>* out = CopyBytes(stream.get() + _position, static_cast<size_t>(cb));
    // Moved on only after success: a call that raises leaves the stream where it was.
    _position += cb;
    return out;
}

int64_t Rfc2898DeriveBytes::DerivationCount() { return s_Derivations.load(); }

// ---- RijndaelManaged ------------------------------------------------------------------

RijndaelManaged* RijndaelManaged::Create() {
    // Runs the same ctor that is registered for scripts, so both ways of making a cipher start
    // with a usable key and vector.
    auto* cipher = New<RijndaelManaged>();
    cipher->ctor();
    return cipher;
}

void RijndaelManaged::ctor() {
    _key = RandomBytes(32);
    _iv = RandomBytes(16);
}

// Hands out a copy; writing to the returned array does not change the cipher's key.
Array<uint8_t>* RijndaelManaged::get_Key() { return CopyArray(_key); }

void RijndaelManaged::set_Key(Array<uint8_t>* value) {
    if (value == nullptr) RaiseArgumentNull("value");
    // Checked before the assignment, so a refused key leaves the old one in force. The vector is
    // not touched by a new key.
    if (CipherFor(value->Count()) == nullptr)
        Raise(CryptographicException::StaticClass(), "Specified key is not a valid size for this algorithm.");
    _key = CopyArray(value);
}

Array<uint8_t>* RijndaelManaged::get_IV() { return CopyArray(_iv); }

void RijndaelManaged::set_IV(Array<uint8_t>* value) {
    if (value == nullptr) RaiseArgumentNull("value");
    // CBC needs exactly one block of vector whatever the key size; TransformMessage passes the
    // array on without looking at its length.
    if (value->Count() != 16)
        Raise(CryptographicException::StaticClass(),
              "Specified initialization vector (IV) does not match the block size for this algorithm.");
    _iv = CopyArray(value);
}

namespace {
// Takes a snapshot, so a later set_Key or set_IV affects new transforms but not this one.
RijndaelManagedTransform* NewTransform(RijndaelManaged* cipher, bool encrypt) {
    auto* transform = New<RijndaelManagedTransform>();
    transform->_key = CopyArray(cipher->_key);
    transform->_iv = CopyArray(cipher->_iv);
    transform->_encrypt = encrypt;
    return transform;
}
} // namespace

RijndaelManagedTransform* RijndaelManaged::CreateEncryptor() { return NewTransform(this, true); }
RijndaelManagedTransform* RijndaelManaged::CreateDecryptor() { return NewTransform(this, false); }

int32_t RijndaelManaged::TransformWhole(bool encrypt, const uint8_t* input, int32_t count, uint8_t* output) {
    // Uses the stored arrays directly, without copies. Neither the pointers nor the room at output
    // are checked here, so both are up to the caller.
    return TransformMessage(_key, _iv, encrypt, input, count, output);
}

Array<uint8_t>* RijndaelManagedTransform::TransformFinalBlock(Array<uint8_t>* inputBuffer, int32_t inputOffset,
                                                              int32_t inputCount) {
    if (inputBuffer == nullptr) RaiseArgumentNull("inputBuffer");
    detail::CheckRange(inputBuffer->Count(), inputOffset, inputCount, "inputOffset", "inputCount");
    // TransformMessage makes this check too, but here it comes before a buffer is allocated for a
    // message that would be refused.
    CheckMessage(_encrypt, inputCount);
    std::unique_ptr<uint8_t[]> out(new uint8_t[static_cast<size_t>(inputCount) + 16]);
    int32_t written = TransformMessage(_key, _iv, _encrypt, inputBuffer->data() + inputOffset, inputCount, out.get());
    // Trims the working buffer to what was written: 32 bytes of ciphertext use a 48-byte buffer
    // and yield 16 to 31 bytes.
    return CopyBytes(out.get(), static_cast<size_t>(written));
}

BREVIX_DEFINE_CLASS(CryptographicException, SystemException, kCorlibImageName, "System.Security.Cryptography",
                    "CryptographicException", kTypePublic | kTypeSerializable) {}

BREVIX_DEFINE_CLASS(MD5, Object, kCorlibImageName, "System.Security.Cryptography", "MD5", kTypePublic) {
    d.AddMethod<&MD5::Create>("Create", kMethodPublic);
    // The casts choose between the two ComputeHash overloads, whose bare name would be ambiguous
    // as a template argument.
    d.AddMethod<static_cast<Array<uint8_t>* (MD5::*)(Array<uint8_t>*)>(&MD5::ComputeHash)>("ComputeHash",
                                                                                         kMethodPublic, {"buffer"});
    d.AddMethod<static_cast<Array<uint8_t>* (MD5::*)(Array<uint8_t>*, int32_t, int32_t)>(&MD5::ComputeHash)>(
        "ComputeHash", kMethodPublic, {"buffer", "offset", "count"});
}

BREVIX_DEFINE_CLASS(Rfc2898DeriveBytes, Object, kCorlibImageName, "System.Security.Cryptography",
                    "Rfc2898DeriveBytes", kTypePublic) {
    d.AddField("_password", &Rfc2898DeriveBytes::_password, kFieldPrivate);
    d.AddField("_salt", &Rfc2898DeriveBytes::_salt, kFieldPrivate);
    d.AddField("_iterations", &Rfc2898DeriveBytes::_iterations, kFieldPrivate);
    d.AddField("_position", &Rfc2898DeriveBytes::_position, kFieldPrivate);
    // Scripts construct through ctor; Create and DerivationCount are not registered and so serve
    // native callers.
    d.AddCtor<&Rfc2898DeriveBytes::ctor>(kMethodPublic, {"password", "salt", "iterations"});
    d.AddMethod<&Rfc2898DeriveBytes::GetBytes>("GetBytes", kMethodPublic | kMethodVirtual, {"cb"});
    d.AddMethod<&Rfc2898DeriveBytes::get_IterationCount>("get_IterationCount", kMethodPublic | kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(RijndaelManaged, Object, kCorlibImageName, "System.Security.Cryptography", "RijndaelManaged",
                    kTypePublic | kTypeSealed) {
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("_key", &RijndaelManaged::_key, kFieldPrivate);
    d.AddField("_iv", &RijndaelManaged::_iv, kFieldPrivate);
    d.AddCtor<&RijndaelManaged::ctor>();
    d.AddMethod<&RijndaelManaged::get_Key>("get_Key", kProperty);
    d.AddMethod<&RijndaelManaged::set_Key>("set_Key", kProperty, {"value"});
    d.AddMethod<&RijndaelManaged::get_IV>("get_IV", kProperty);
    d.AddMethod<&RijndaelManaged::set_IV>("set_IV", kProperty, {"value"});
    d.AddMethod<&RijndaelManaged::get_KeySize>("get_KeySize", kProperty);
    d.AddMethod<&RijndaelManaged::get_BlockSize>("get_BlockSize", kProperty);
    d.AddMethod<&RijndaelManaged::CreateEncryptor>("CreateEncryptor", kMethodPublic);
    d.AddMethod<&RijndaelManaged::CreateDecryptor>("CreateDecryptor", kMethodPublic);
}

// Registers no constructor: a transform gets its key, vector and direction from CreateEncryptor or
// CreateDecryptor.
BREVIX_DEFINE_CLASS(RijndaelManagedTransform, Object, kCorlibImageName, "System.Security.Cryptography",
                    "RijndaelManagedTransform", kTypePublic | kTypeSealed) {
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("_key", &RijndaelManagedTransform::_key, kFieldPrivate);
    d.AddField("_iv", &RijndaelManagedTransform::_iv, kFieldPrivate);
    d.AddField("_encrypt", &RijndaelManagedTransform::_encrypt, kFieldPrivate);
    d.AddMethod<&RijndaelManagedTransform::TransformFinalBlock>("TransformFinalBlock", kMethodPublic,
                                                                {"inputBuffer", "inputOffset", "inputCount"});
    d.AddMethod<&RijndaelManagedTransform::get_InputBlockSize>("get_InputBlockSize", kProperty);
    d.AddMethod<&RijndaelManagedTransform::get_OutputBlockSize>("get_OutputBlockSize", kProperty);
}

} // namespace brevix
