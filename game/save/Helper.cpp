/*
 * Turns texts into Base64 ciphertext and back, and hashes bytes with MD5. A text becomes UTF-16
 * little-endian bytes, is transformed by the cipher belonging to its password, and is then written
 * as Base64; decrypting runs the same steps backwards. Ciphers are derived at first use and kept
 * in a shared dictionary, since the derivation rounds are slow. SealInt is a shorter path for ints
 * that has to produce exactly the text the general path would.
 */
#include "game/save/Helper.h"

#include <charconv>

#include "game/GameScripts.h"
#include "game/save/SaveSettings.h"
#include "platform/script_runtime/corlib/Text/Convert.h"

namespace Game
{
namespace
{
// Code units as they are: an encoder would replace a lone surrogate, and a scrambled text
// is full of them.
brevix::Array<uint8_t>* Utf16LittleEndian(brevix::String* text)
{
    // Low byte first: the unit 0x0041 becomes 41 00, and 0xD83D becomes 3D D8.
    std::u16string_view units = text->View();
    auto* bytes = brevix::NewArray<uint8_t>(units.size() * 2);
    for (size_t i = 0; i < units.size(); ++i)
    {
        (*bytes)[static_cast<int32_t>(2 * i)] = static_cast<uint8_t>(units[i] & 0xFF);
        (*bytes)[static_cast<int32_t>(2 * i + 1)] = static_cast<uint8_t>(units[i] >> 8);
    }
    return bytes;
}

brevix::String* FromUtf16LittleEndian(brevix::Array<uint8_t>* bytes)
{
    // Two bytes make a unit, and the division drops an odd last byte: 5 bytes give 2 units.
    std::u16string units(static_cast<size_t>(bytes->Count()) / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>((*bytes)[static_cast<int32_t>(2 * i)] |
                                         ((*bytes)[static_cast<int32_t>(2 * i + 1)] << 8));
    return brevix::NewString(units);
}
} // namespace

brevix::MD5* Helper::hash = nullptr;
// Null until a cipher is asked for, and again after the settings are first read; getRijndaelForKey
// creates it anew in both cases.
brevix::Dictionary<brevix::String*, brevix::RijndaelManaged*>* Helper::rijndaelDict = nullptr;

// Creates the MD5 object at the first call and uses that one for the later calls.
brevix::Array<uint8_t>* Helper::hashBytes(brevix::Array<uint8_t>* bytes)
{
    if (hash == nullptr)
        hash = brevix::MD5::Create();
    return hash->ComputeHash(bytes);
}

brevix::RijndaelManaged* Helper::getRijndaelForKey(brevix::String* password)
{
    // The settings first: reading them the first time forgets every cipher.
    brevix::Array<uint8_t>* derivationSalt = SaveSettings::get_derivationSalt();
    // Tested after the salt is read, because that read may have just dropped the dictionary.
    if (rijndaelDict == nullptr)
        rijndaelDict = brevix::Dictionary<brevix::String*, brevix::RijndaelManaged*>::Create();
    brevix::RijndaelManaged* cipher = nullptr;
    if (rijndaelDict->TryGetValue(password, cipher))
        return cipher;
    auto* derive = brevix::Rfc2898DeriveBytes::Create(password, derivationSalt, kDerivationRounds);
    cipher = brevix::RijndaelManaged::Create();
    // Both calls draw from one derived stream: the first 32 bytes are the key, the next 16 the
    // initialisation vector. Swapping them would change both and leave stored texts
    // undecipherable.
    cipher->set_Key(derive->GetBytes(32));
    cipher->set_IV(derive->GetBytes(16));
    rijndaelDict->set_Item(password, cipher);
    return cipher;
}

brevix::String* Helper::EncryptString(brevix::String* text, brevix::String* password)
{
    brevix::NotNull(text);
    return brevix::Convert::ToBase64String(EncryptString(Utf16LittleEndian(text), getRijndaelForKey(password)));
}

brevix::Array<uint8_t>* Helper::EncryptString(brevix::Array<uint8_t>* bytes, brevix::RijndaelManaged* cipher)
{
    // The whole input goes through in one final block call, which also adds the padding, so even
    // an empty input yields a full 16-byte block.
    return cipher->CreateEncryptor()->TransformFinalBlock(bytes, 0, bytes->Count());
}

brevix::String* Helper::DecryptString(brevix::String* base64Text, brevix::String* password)
{
    brevix::Array<uint8_t>* bytes = brevix::Convert::FromBase64String(base64Text);
    return FromUtf16LittleEndian(DecryptString(bytes, getRijndaelForKey(password)));
}

brevix::Array<uint8_t>* Helper::DecryptString(brevix::Array<uint8_t>* bytes, brevix::RijndaelManaged* cipher)
{
    return cipher->CreateDecryptor()->TransformFinalBlock(bytes, 0, bytes->Count());
}

int32_t Helper::SealInt(int32_t value, brevix::RijndaelManaged* cipher, char16_t* out)
{
    // The longest int text, "-2147483648", has 11 characters, so to_chars cannot run out of room
    // and its error code need not be read.
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    // The digits' UTF-16 little-endian bytes, as Utf16LittleEndian makes them of the text.
    uint8_t plain[2 * sizeof(digits)];
    int32_t count = 0;
    for (const char* c = digits; c != end; ++c)
    {
        // Digits and the minus sign are ASCII, so the high byte of each unit is 0.
        plain[count++] = static_cast<uint8_t>(*c);
        plain[count++] = 0;
    }
    // Padding adds 1 to 16 bytes: 7 digits are 14 bytes and seal to 16, while 8 digits are 16
    // bytes and seal to 32. In Base64 that is 24 or 44 units.
    uint8_t sealed[sizeof(plain) + 16];
    int32_t sealedCount = cipher->TransformWhole(true, plain, count, sealed);
    return brevix::Convert::ToBase64Chars(sealed, sealedCount, out);
}

BREVIX_DEFINE_CLASS(Helper, brevix::Object, kGameImage, "", "Helper", brevix::kTypePublic)
{
    using namespace brevix;
    using Bytes = Array<uint8_t>*;
    d.AddStaticField("hash", &Helper::hash, kFieldPrivate);
    d.AddStaticField("rijndaelDict", &Helper::rijndaelDict, kFieldPrivate);
    d.AddMethod<&Helper::hashBytes>("hashBytes", kMethodPublic, {"bytes"});
    d.AddMethod<&Helper::getRijndaelForKey>("getRijndaelForKey", kMethodPrivate, {"password"});
    // EncryptString and DecryptString each have a text form and a byte form under one name; the
    // casts tell them apart.
    d.AddMethod<static_cast<String* (*)(String*, String*)>(&Helper::EncryptString)>("EncryptString", kMethodPublic,
                                                                                  {"text", "password"});
    d.AddMethod<static_cast<Bytes (*)(Bytes, RijndaelManaged*)>(&Helper::EncryptString)>(
        "EncryptString", kMethodPublic, {"bytes", "rijndael"});
    d.AddMethod<static_cast<String* (*)(String*, String*)>(&Helper::DecryptString)>("DecryptString", kMethodPublic,
                                                                                  {"base64Text", "password"});
    d.AddMethod<static_cast<Bytes (*)(Bytes, RijndaelManaged*)>(&Helper::DecryptString)>(
        "DecryptString", kMethodPublic, {"bytes", "rijndael"});
}
} // namespace Game
