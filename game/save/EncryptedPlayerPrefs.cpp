/*
 * Keeps ints, floats and texts in the engine's preferences and decides on reading whether to
 * accept them. A setter stores the value, then passes its text and a type word to SaveEncryption,
 * which draws one of the check keys and stores an MD5 sum and that key's index. A getter reads the
 * value, builds the text the same way and has CheckEncryption compute the sum again, so both sides
 * must format a value identically. Saving and checking share the private key and check keys, which
 * TakeSecrets fills before either uses them.
 */
#include "game/save/EncryptedPlayerPrefs.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/SaveSettings.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Random.h"

namespace Game
{
namespace
{
using brevix::String;
using OrmelEngine::PlayerPrefs;

// Fills the two shared secrets from SaveSettings at first use. Each is tested by itself, so a
// field that already holds something keeps it.
void TakeSecrets()
{
    if (EncryptedPlayerPrefs::privateKey == nullptr)
        EncryptedPlayerPrefs::privateKey = SaveSettings::get_privateKey();
    if (EncryptedPlayerPrefs::keys == nullptr)
        EncryptedPlayerPrefs::keys = SaveSettings::get_keys();
}

// Hashes seven parts joined in a fixed order: for the int 250 and index 2, "int", the private key,
// keys[2] and "250" with underscores between. Saved sums depend on this order and on the type
// words; after a change to either, values saved earlier read as defaults. TakeSecrets must have
// run, and index must lie inside keys.
String* CheckOf(String* type, int32_t index, String* value)
{
    String* underscore = brevix::Intern(u"_");
    auto* parts = brevix::NewArray<String*>(7);
    String* items[] = {type, underscore, EncryptedPlayerPrefs::privateKey, underscore,
                       At(EncryptedPlayerPrefs::keys, index), underscore, value};
    for (int32_t i = 0; i < 7; ++i)
        (*parts)[i] = items[i];
    return EncryptedPlayerPrefs::Md5(brevix::Strings::Concat(parts));
}

String* Suffixed(String* key, const char16_t* suffix)
{
    return brevix::Strings::Concat(key, brevix::Intern(suffix));
}

// Rounds down to whole thousandths: 1.2345 gives 1234, while -1.2345 gives -1235, because floor
// goes towards minus infinity. SetFloat and GetFloat both use it, which keeps their sums
// comparable.
String* ThousandthsText(float value)
{
    return brevix::Single::ToString(std::floor(value * 1000.0f));
}

String* TypeWord(const char16_t* word) { return brevix::Intern(word); }
} // namespace

String* EncryptedPlayerPrefs::privateKey = nullptr;
// Saved entries refer to these keys by position, so reordering or replacing them makes the sums
// stored under the moved positions fail.
brevix::Array<String*>* EncryptedPlayerPrefs::keys = nullptr;

void EncryptedPlayerPrefs::SetInt(String* key, int32_t value)
{
    PlayerPrefs::SetInt(key, value);
    SaveEncryption(key, TypeWord(u"int"), brevix::Int32::ToString(value));
}

void EncryptedPlayerPrefs::SetFloat(String* key, float value)
{
    PlayerPrefs::SetFloat(key, value);
    SaveEncryption(key, TypeWord(u"float"), ThousandthsText(value));
}

void EncryptedPlayerPrefs::SetString(String* key, String* value)
{
    // A null text is saved as the empty text, so the stored value and the summed value are the
    // same.
    if (value == nullptr)
        value = brevix::EmptyString();
    PlayerPrefs::SetString(key, value);
    SaveEncryption(key, TypeWord(u"string"), value);
}

int32_t EncryptedPlayerPrefs::GetInt(String* key, int32_t defaultValue)
{
    // The 0 for a missing entry is only provisional: with no stored sum the check fails and the
    // caller gets defaultValue.
    int32_t value = PlayerPrefs::GetInt(key, 0);
    return CheckEncryption(key, TypeWord(u"int"), brevix::Int32::ToString(value)) ? value : defaultValue;
}

float EncryptedPlayerPrefs::GetFloat(String* key, float defaultValue)
{
    float value = PlayerPrefs::GetFloat(key, 0.0f);
    return CheckEncryption(key, TypeWord(u"float"), ThousandthsText(value)) ? value : defaultValue;
}

String* EncryptedPlayerPrefs::GetString(String* key, String* defaultValue)
{
    String* value = PlayerPrefs::GetString(key, brevix::EmptyString());
    return CheckEncryption(key, TypeWord(u"string"), value) ? value : defaultValue;
}

String* EncryptedPlayerPrefs::GetString(String* key) { return GetString(key, brevix::EmptyString()); }

// Looks at the value's own entry only, without the check, so it can be true for a key whose getter
// returns the default.
bool EncryptedPlayerPrefs::HasKey(String* key) { return PlayerPrefs::HasKey(key); }

void EncryptedPlayerPrefs::DeleteKey(String* key)
{
    PlayerPrefs::DeleteKey(key);
    // The sum and the index are entries of their own, so they have to be removed by name along
    // with the value.
    PlayerPrefs::DeleteKey(Suffixed(key, u"_encryption_check"));
    PlayerPrefs::DeleteKey(Suffixed(key, u"_used_key"));
}

String* EncryptedPlayerPrefs::Md5(String* strToEncrypt) { return CryptoPlayerPrefs::hashSum(strToEncrypt); }

void EncryptedPlayerPrefs::SaveEncryption(String* key, String* type, String* value)
{
    TakeSecrets();
    int32_t count = brevix::NotNull(keys)->Count();
    // With no keys the clamp below would end at index -1.
    if (count == 0)
        brevix::RaiseInvalidOperation("EncryptedPlayerPrefs needs at least one check key");
    // Scales the random number to a position: with 5 keys, 0.5 gives 2.5 and so index 2. A draw of
    // exactly 1.0 would give 5, which the clamp brings back to 4.
    int32_t index = static_cast<int32_t>(std::floor(OrmelEngine::Random::get_value() * static_cast<float>(count)));
    index = std::min(std::max(index, 0), count - 1);
    PlayerPrefs::SetString(Suffixed(key, u"_encryption_check"), CheckOf(type, index, value));
    PlayerPrefs::SetInt(Suffixed(key, u"_used_key"), index);
}

bool EncryptedPlayerPrefs::CheckEncryption(String* key, String* type, String* value)
{
    TakeSecrets();
    // A missing index reads as 0; the test for the stored sum below then still rejects an entry
    // that was never saved with a check.
    int32_t index = PlayerPrefs::GetInt(Suffixed(key, u"_used_key"), 0);
    // An index outside the check keys is a damaged entry, not a reason to stop.
    if (index < 0 || index >= brevix::NotNull(keys)->Count())
        return false;
    String* checkKey = Suffixed(key, u"_encryption_check");
    if (!PlayerPrefs::HasKey(checkKey))
        return false;
    // The sum is made from the value just read, so an edit to the value, its sum or its index
    // makes the texts differ.
    return brevix::Strings::Equals(PlayerPrefs::GetString(checkKey, brevix::EmptyString()), CheckOf(type, index, value));
}

BREVIX_DEFINE_CLASS(EncryptedPlayerPrefs, brevix::Object, kGameImage, "", "EncryptedPlayerPrefs", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = EncryptedPlayerPrefs;
    d.AddStaticField("privateKey", &Self::privateKey, kFieldPrivate);
    d.AddStaticField("keys", &Self::keys);
    d.AddMethod<&Self::SetInt>("SetInt", kMethodPublic, {"key", "value"});
    d.AddMethod<&Self::SetFloat>("SetFloat", kMethodPublic, {"key", "value"});
    d.AddMethod<&Self::SetString>("SetString", kMethodPublic, {"key", "value"});
    // GetInt, GetFloat and GetString are overloaded, so the casts pick which function each entry
    // describes.
    d.AddMethod<static_cast<int32_t (*)(String*, int32_t)>(&Self::GetInt)>("GetInt", kMethodPublic,
                                                                         {"key", "defaultValue"});
    d.AddMethod<static_cast<int32_t (*)(String*)>(&Self::GetInt)>("GetInt", kMethodPublic, {"key"});
    d.AddMethod<static_cast<float (*)(String*, float)>(&Self::GetFloat)>("GetFloat", kMethodPublic,
                                                                       {"key", "defaultValue"});
    d.AddMethod<static_cast<float (*)(String*)>(&Self::GetFloat)>("GetFloat", kMethodPublic, {"key"});
    d.AddMethod<static_cast<String* (*)(String*, String*)>(&Self::GetString)>("GetString", kMethodPublic,
                                                                            {"key", "defaultValue"});
    d.AddMethod<static_cast<String* (*)(String*)>(&Self::GetString)>("GetString", kMethodPublic, {"key"});
    d.AddMethod<&Self::HasKey>("HasKey", kMethodPublic, {"key"});
    d.AddMethod<&Self::DeleteKey>("DeleteKey", kMethodPublic, {"key"});
    d.AddMethod<&Self::Md5>("Md5", kMethodPublic, {"strToEncrypt"});
    d.AddMethod<&Self::SaveEncryption>("SaveEncryption", kMethodPrivate, {"key", "type", "value"});
    d.AddMethod<&Self::CheckEncryption>("CheckEncryption", kMethodPrivate, {"key", "type", "value"});
}
} // namespace Game
