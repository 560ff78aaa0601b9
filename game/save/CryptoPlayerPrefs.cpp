/*
 * Saves numbers and texts in PlayerPrefs under hashed key names, with the values disguised by two
 * switchable steps: an add-and-xor scramble and Rijndael encryption. A write hashes the key,
 * scrambles, encrypts and stores; a read undoes the steps in reverse order and falls back to the
 * default when the value is missing or damaged. Floats and longs travel as text through SetString,
 * while integers have their own path that remembers the last decrypted number. The salt, the two
 * mode switches and the lookup tables are static and shared by all calls, so a value reads back
 * only under the salt and modes it was written with.
 */
#include "game/save/CryptoPlayerPrefs.h"

#include <algorithm>
#include <string>

#include "game/GameScripts.h"
#include "game/save/Helper.h"
#include "game/save/SaveSettings.h"
#include "platform/script_runtime/corlib/Text/Encoding.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Random.h"

namespace Game
{
namespace
{
using brevix::String;
using OrmelEngine::PlayerPrefs;

// The settings are asked once, at the first use; if setSalt came earlier, they are not asked at
// all.
int32_t Salt()
{
    if (!CryptoPlayerPrefs::saltTaken)
    {
        CryptoPlayerPrefs::salt = SaveSettings::get_salt();
        CryptoPlayerPrefs::saltTaken = true;
    }
    return CryptoPlayerPrefs::salt;
}

// Keeps the low 32 bits, so a sum past the range wraps round: 2147483648 becomes -2147483648. The
// scramble needs this, since its subtraction must undo its addition for every integer.
int32_t Wrap(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// A read that failed: the key only, never the value or anything it was sealed with.
void ReportUnreadable(const char* operation, String* key)
{
    OrmelEngine::Debug::LogError(brevix::Strings::Concat(
        brevix::NewStringUtf8(std::string("CryptoPlayerPrefs.") + operation + ": the saved value of "), key,
        brevix::NewStringUtf8(" could not be read; the default is used")));
}

// Adds, then xors, each unit and cuts the result to 16 bits; the length stays the same. With xor 3
// and plus 2, 'A' (65) becomes 67 ^ 3 = 64.
String* Scramble(String* text, int32_t xorOperand, int32_t plusOperand)
{
    std::u16string units(text->View());
    for (char16_t& unit : units)
        unit = static_cast<char16_t>(static_cast<uint32_t>(xorOperand) ^ static_cast<uint32_t>(unit + plusOperand));
    return brevix::NewString(units);
}

// Undoes Scramble in reverse order, xor first and subtraction second: 64 ^ 3 = 67, and 67 - 2 = 65
// again. Cutting to 16 bits drops the same high bits on both sides, so large operands do no harm.
String* Unscramble(String* text, int32_t xorOperand, int32_t plusOperand)
{
    std::u16string units(text->View());
    for (char16_t& unit : units)
        unit = static_cast<char16_t>((static_cast<uint32_t>(xorOperand) ^ unit) - static_cast<uint32_t>(plusOperand));
    return brevix::NewString(units);
}

// The stored text of a key as the modes read it; throws what a damaged value raises.
String* ReadText(String* key, String* hashed)
{
    // Decryption comes first because SetString scrambles before it encrypts.
    String* stored = CryptoPlayerPrefs::_useRijndael ? CryptoPlayerPrefs::decrypt(hashed)
                                                     : PlayerPrefs::GetString(hashed, brevix::EmptyString());
    if (CryptoPlayerPrefs::_useXor)
    {
        int32_t x = CryptoPlayerPrefs::computeXorOperand(key, hashed);
        stored = Unscramble(stored, x, CryptoPlayerPrefs::computePlusOperand(x));
    }
    return stored;
}

// Raises on unreadable text instead of returning 0, so the getters can tell a damaged value from a
// saved zero and use their default.
template <class T>
T ParseNumber(String* text)
{
    T value{};
    if (text == nullptr || !brevix::Primitive<T>::TryParse(text, value))
        brevix::RaiseFormat("Input string was not in the correct format.");
    return value;
}

// Looks without creating, so reading a key that has no entry leaves the table as it was.
SealedInt* FindSealed(String* hashed)
{
    SealedInt* sealed = nullptr;
    if (CryptoPlayerPrefs::sealedInts != nullptr)
        CryptoPlayerPrefs::sealedInts->TryGetValue(hashed, sealed);
    return sealed;
}

// Finds or makes the entry. A new one has no texts yet, because a key that is only read does not
// need them.
SealedInt* SealedFor(String* hashed)
{
    if (SealedInt* sealed = FindSealed(hashed))
        return sealed;
    if (CryptoPlayerPrefs::sealedInts == nullptr)
        CryptoPlayerPrefs::sealedInts = brevix::Dictionary<String*, SealedInt*>::Create();
    auto* sealed = brevix::New<SealedInt>();
    CryptoPlayerPrefs::sealedInts->set_Item(hashed, sealed);
    return sealed;
}

// The key's entry with the texts its writes fill.
SealedInt* SealedTextsFor(String* hashed)
{
    SealedInt* sealed = SealedFor(hashed);
    // The two texts are made together, so testing one is enough. Their lengths are the two that
    // WriteSealedInt picks between.
    if (sealed->oneBlockText == nullptr)
    {
        sealed->oneBlockText = brevix::NewStringUninitialized(24);
        sealed->twoBlockText = brevix::NewStringUninitialized(Helper::kSealedIntUnits);
    }
    return sealed;
}

// The stored number's text encrypted, as EncryptString of its Int32 text makes it, into the
// key's kept text, and handed to the store.
void WriteSealedInt(String* hashed, int32_t stored)
{
    brevix::RijndaelManaged* cipher = Helper::getRijndaelForKey(CryptoPlayerPrefs::getEncryptionPassword(hashed));
    char16_t units[Helper::kSealedIntUnits];
    // The number arrives here already scrambled if the xor mode is on; the entry keeps it in that
    // form, and GetInt unscrambles it after taking it from the entry.
    int32_t count = Helper::SealInt(stored, cipher, units);
    SealedInt* sealed = SealedTextsFor(hashed);
    // Marks the entry as stale before its text is overwritten. GetInt leaves early on revision 0,
    // so if a later step throws, this entry cannot be taken for a current one.
    sealed->revision = 0;
    // The kept string of the matching length is overwritten in place, so saving the same key again
    // needs no new string. A count that fits neither length gets a fresh string.
    String* text = count == sealed->oneBlockText->length ? sealed->oneBlockText : sealed->twoBlockText;
    if (text->length == count)
        std::copy(units, units + count, text->Chars());
    else
        text = brevix::NewString(std::u16string_view(units, static_cast<size_t>(count)));
    PlayerPrefs::SetString(hashed, text);
    sealed->cipher = cipher;
    sealed->stored = stored;
    // Read after the store has taken the text, so that it names this write. A revision read
    // earlier would belong to the previous value, and GetInt would decrypt again for nothing.
    sealed->revision = PlayerPrefs::GetRevision(hashed);
}
} // namespace

// Key names do not depend on the salt, so this table is kept for good.
brevix::Dictionary<String*, String*>* CryptoPlayerPrefs::keyHashs = nullptr;
// Looked up by the plain key, unlike the passwords and sealed integers, which go by the hashed
// one.
brevix::Dictionary<String*, int32_t>* CryptoPlayerPrefs::xorOperands = nullptr;
brevix::Dictionary<String*, String*>* CryptoPlayerPrefs::passwords = nullptr;
brevix::Dictionary<String*, SealedInt*>* CryptoPlayerPrefs::sealedInts = nullptr;
// The salt the kept passwords were made with. It may start at 0 because the table is empty then
// and has nothing stale in it.
int32_t CryptoPlayerPrefs::passwordsSalt = 0;
int32_t CryptoPlayerPrefs::salt = 0;
bool CryptoPlayerPrefs::saltTaken = false;
// Both steps are on until a manager or a caller switches them.
bool CryptoPlayerPrefs::_useRijndael = true;
bool CryptoPlayerPrefs::_useXor = true;

// Tells that something is stored under the hashed name, not that it can be read back.
bool CryptoPlayerPrefs::HasKey(String* key) { return PlayerPrefs::HasKey(hashedKey(key)); }
void CryptoPlayerPrefs::DeleteKey(String* key) { PlayerPrefs::DeleteKey(hashedKey(key)); }
void CryptoPlayerPrefs::DeleteAll() { PlayerPrefs::DeleteAll(); }
void CryptoPlayerPrefs::Save() { PlayerPrefs::Save(); }

// Does the slow first-time work for a key ahead of its first write: the hashed name, the store's
// entry, the cipher and the texts that WriteSealedInt fills. It stores no value, and calling it
// again finds the hashed name, password and texts already made.
void CryptoPlayerPrefs::PrepareCipher(String* key)
{
    String* hashed = hashedKey(key);
    PlayerPrefs::ReserveEntry(hashed);
    if (!_useRijndael)
        return;
    Helper::getRijndaelForKey(getEncryptionPassword(hashed));
    SealedTextsFor(hashed);
}

void CryptoPlayerPrefs::SetInt(String* key, int32_t value)
{
    String* hashed = hashedKey(key);
    if (_useXor)
    {
        int32_t x = computeXorOperand(key, hashed);
        // With x = 3 and a plus operand of 2, the value 5 is stored as 3 ^ 7 = 4. The sum is taken
        // in 64 bits and wrapped, so values near the limits do not overflow.
        value = x ^ Wrap(static_cast<int64_t>(value) + computePlusOperand(x));
    }
    if (!_useRijndael)
        PlayerPrefs::SetInt(hashed, value);
    else
        WriteSealedInt(hashed, value);
}

// Reads through the key's sealed entry, so an integer that has not changed is decrypted once. A
// missing value gives the default silently; a damaged one gives it with an error in the log.
int32_t CryptoPlayerPrefs::GetInt(String* key, int32_t defaultValue)
{
    String* hashed = hashedKey(key);
    int64_t revision = PlayerPrefs::GetRevision(hashed);
    // Revision 0 stands for a key without a value, which is also why WriteSealedInt uses it for a
    // stale entry.
    if (revision == 0)
        return defaultValue;
    int32_t stored = 0;
    if (_useRijndael)
    {
        brevix::RijndaelManaged* cipher = Helper::getRijndaelForKey(getEncryptionPassword(hashed));
        SealedInt* sealed = FindSealed(hashed);
        // Both must match: the revision shows that the store still holds the text this number came
        // from, and the cipher that the password is still the same. A changed salt leads to
        // another password and so to a new decryption.
        if (sealed != nullptr && sealed->revision == revision && sealed->cipher == cipher)
            stored = sealed->stored;
        else
        {
            try
            {
                stored = ParseNumber<int32_t>(decrypt(hashed));
            }
            catch (const brevix::ScriptException&)
            {
                ReportUnreadable("GetInt", key);
                return defaultValue;
            }
            // Only a value that read back is kept: a damaged one is reported at every read.
            sealed = SealedFor(hashed);
            // The revision was taken before the text was read, and the entry is completed with it
            // only after the parse succeeded.
            sealed->cipher = cipher;
            sealed->stored = stored;
            sealed->revision = revision;
        }
    }
    else
        stored = PlayerPrefs::GetInt(hashed, 0);
    if (!_useXor)
        return stored;
    int32_t x = computeXorOperand(key, hashed);
    // The reverse of SetInt: 4 ^ 3 = 7, and 7 - 2 = 5.
    return Wrap(static_cast<int64_t>(stored ^ x) - computePlusOperand(x));
}

void CryptoPlayerPrefs::SetString(String* key, String* value)
{
    // A null text is saved as the empty one, so it reads back as empty and not as null.
    if (value == nullptr)
        value = brevix::EmptyString();
    String* hashed = hashedKey(key);
    if (_useXor)
    {
        // Scrambling has to come before encryption, since ReadText undoes them in the opposite
        // order.
        int32_t x = computeXorOperand(key, hashed);
        value = Scramble(value, x, computePlusOperand(x));
    }
    if (_useRijndael)
        value = encrypt(hashed, value);
    PlayerPrefs::SetString(hashed, value);
}

// The default covers both a missing key and a value that raises while it is read. A saved empty
// text is a value and is returned as such.
String* CryptoPlayerPrefs::GetString(String* key, String* defaultValue)
{
    String* hashed = hashedKey(key);
    if (!PlayerPrefs::HasKey(hashed))
        return defaultValue;
    try
    {
        return ReadText(key, hashed);
    }
    catch (const brevix::ScriptException&)
    {
        ReportUnreadable("GetString", key);
        return defaultValue;
    }
}

String* CryptoPlayerPrefs::GetString(String* key) { return GetString(key, brevix::EmptyString()); }

void CryptoPlayerPrefs::SetFloat(String* key, float value) { SetString(key, brevix::Single::ToString(value)); }

float CryptoPlayerPrefs::GetFloat(String* key, float defaultValue)
{
    // The default goes through text and back just as a saved number does, so the caller gets the
    // same rounding whether or not the key was ever saved.
    String* fallback = brevix::Single::ToString(defaultValue);
    String* hashed = hashedKey(key);
    if (PlayerPrefs::HasKey(hashed))
    {
        try
        {
            return ParseNumber<float>(ReadText(key, hashed));
        }
        catch (const brevix::ScriptException&)
        {
            ReportUnreadable("GetFloat", key);
        }
    }
    return ParseNumber<float>(fallback);
}

void CryptoPlayerPrefs::SetLong(String* key, int64_t value) { SetString(key, brevix::Int64::ToString(value)); }

// Unlike GetFloat, hands back the default untouched, because an integer loses nothing as text.
int64_t CryptoPlayerPrefs::GetLong(String* key, int64_t defaultValue)
{
    String* hashed = hashedKey(key);
    if (PlayerPrefs::HasKey(hashed))
    {
        try
        {
            return ParseNumber<int64_t>(ReadText(key, hashed));
        }
        catch (const brevix::ScriptException&)
        {
            ReportUnreadable("GetLong", key);
        }
    }
    return defaultValue;
}

void CryptoPlayerPrefs::setSalt(int32_t value)
{
    // A first call counts as a change even if the value equals the initial 0. The passwords need
    // no clearing here: getEncryptionPassword compares the salts itself.
    bool changed = !saltTaken || value != salt;
    salt = value;
    saltTaken = true;
    // The operands hold the salt they were made with.
    if (changed && xorOperands != nullptr)
        xorOperands->Clear();
}

// Switching a mode does not convert what is already stored; values written under the other setting
// must be written again to be readable.
void CryptoPlayerPrefs::useRijndael(bool value) { _useRijndael = value; }
void CryptoPlayerPrefs::useXor(bool value) { _useXor = value; }

// Hashes each key once and keeps the result. The salt and the modes play no part, so a key keeps
// its stored name when they change. A null key shares the name of the empty one.
String* CryptoPlayerPrefs::hashedKey(String* key)
{
    if (key == nullptr)
        key = brevix::EmptyString();
    if (keyHashs == nullptr)
        keyHashs = brevix::Dictionary<String*, String*>::Create();
    String* hashed = nullptr;
    if (keyHashs->TryGetValue(key, hashed))
        return hashed;
    hashed = hashSum(key);
    keyHashs->set_Item(key, hashed);
    return hashed;
}

// Sums the units of the hashed key and adds the salt, wrapping at 32 bits: for a hashed key "ab"
// and a salt of 5 that is 97 + 98 + 5 = 200. The result is kept under the plain key, so cryptedKey
// must be that key's own hash; a different one would be ignored on the second call.
int32_t CryptoPlayerPrefs::computeXorOperand(String* key, String* cryptedKey)
{
    if (key == nullptr)
        key = brevix::EmptyString();
    if (xorOperands == nullptr)
        xorOperands = brevix::Dictionary<String*, int32_t>::Create();
    int32_t operand = 0;
    if (xorOperands->TryGetValue(key, operand))
        return operand;
    uint32_t sum = 0;
    for (char16_t unit : cryptedKey->View())
        sum += unit;
    operand = static_cast<int32_t>(sum + static_cast<uint32_t>(Salt()));
    xorOperands->set_Item(key, operand);
    return operand;
}

int32_t CryptoPlayerPrefs::computePlusOperand(int32_t xorOperand)
{
    // Keeps those bits of the operand that are also set in its shifted copy; with a shift of 1, 6
    // would give 6 & 12 = 4. The shift is done unsigned so that bits pushed past the top are
    // simply dropped.
    return xorOperand & static_cast<int32_t>(static_cast<uint32_t>(xorOperand) << kPlusShift);
}

// Writes the digest of the UTF-8 text as lowercase hex, two digits a byte: 0x3f becomes "3f". Both
// stored key names and passwords come from here, so changing the format would cut the game off
// from existing saves.
String* CryptoPlayerPrefs::hashSum(String* text)
{
    static const char16_t digits[] = u"0123456789abcdef";
    brevix::Array<uint8_t>* digest = Helper::hashBytes(brevix::Encoding::UTF8()->GetBytes(text));
    std::u16string hex;
    hex.reserve(32);
    for (uint8_t b : *digest)
    {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return brevix::NewString(hex);
}

String* CryptoPlayerPrefs::getEncryptionPassword(String* cryptedKey)
{
    // The salt is read each time: it may be set directly, not only through setSalt.
    int32_t s = Salt();
    // A null cannot be a key of the table, so this password is worked out afresh each time.
    if (cryptedKey == nullptr)
        return hashSum(brevix::Strings::Concat(cryptedKey, brevix::Int32::ToString(s)));
    if (passwords == nullptr)
        passwords = brevix::Dictionary<String*, String*>::Create();
    // Passwords made with another salt are thrown out before the lookup; otherwise the old
    // password would still be found.
    if (s != passwordsSalt)
    {
        passwords->Clear();
        passwordsSalt = s;
    }
    String* password = nullptr;
    if (passwords->TryGetValue(cryptedKey, password))
        return password;
    // The salt is appended as decimal text, so "ab" with a salt of 5 hashes "ab5". Each stored key
    // thus gets a password of its own.
    password = hashSum(brevix::Strings::Concat(cryptedKey, brevix::Int32::ToString(s)));
    passwords->set_Item(cryptedKey, password);
    return password;
}

String* CryptoPlayerPrefs::encrypt(String* cryptedKey, String* value)
{
    return Helper::EncryptString(value, getEncryptionPassword(cryptedKey));
}

// Fetches the text itself, unlike encrypt, which leaves storing to its caller. A key without a
// value hands the empty text to DecryptString, so callers check for the key first.
String* CryptoPlayerPrefs::decrypt(String* cryptedKey)
{
    return Helper::DecryptString(PlayerPrefs::GetString(cryptedKey, brevix::EmptyString()),
                                 getEncryptionPassword(cryptedKey));
}

namespace
{
String* Text(const char* text) { return brevix::NewStringUtf8(text); }

void LogCheck(const char* title, bool passed)
{
    OrmelEngine::Debug::Log(Text((std::string(title) + (passed ? "ok" : "fail")).c_str()));
}

void LogDetails(String* key, String* input, String* returned)
{
    String* hashed = CryptoPlayerPrefs::hashedKey(key);
    String* parts[] = {Text("(Key: "),     key,
                       Text("; Crypted Key: "), hashed,
                       Text("; Input value: "), input,
                       Text("; Saved value: "), PlayerPrefs::GetString(hashed, brevix::EmptyString()),
                       Text("; Return value: "), returned,
                       Text(")")};
    auto* all = brevix::NewArray<String*>(std::size(parts));
    for (size_t i = 0; i < std::size(parts); ++i)
        (*all)[static_cast<int32_t>(i)] = parts[i];
    OrmelEngine::Debug::Log(brevix::Strings::Concat(all));
}

bool CheckInt(const char* key, const char* title, int32_t value)
{
    String* k = Text(key);
    CryptoPlayerPrefs::SetInt(k, value);
    int32_t back = CryptoPlayerPrefs::GetInt(k);
    LogCheck(title, back == value);
    LogDetails(k, brevix::Int32::ToString(value), brevix::Int32::ToString(back));
    return back == value;
}

// Compares texts instead of floats, because the store keeps the text and any digits lost in
// formatting are not an error of the encryption.
bool CheckFloat(const char* key, const char* title, float value)
{
    String* k = Text(key);
    CryptoPlayerPrefs::SetFloat(k, value);
    String* back = brevix::Single::ToString(CryptoPlayerPrefs::GetFloat(k));
    String* input = brevix::Single::ToString(value);
    bool passed = brevix::Strings::Equals(back, input);
    LogCheck(title, passed);
    LogDetails(k, input, back);
    return passed;
}

int32_t RandomInt()
{
    return OrmelEngine::Random::Range(INT32_MIN, INT32_MAX);
}

// Writes a hundred random values over one key, which also tests that a read follows the latest
// write and not an older sealed entry. After the first mismatch the writes go on but the reads are
// skipped.
bool CheckRounds(const char* key, const char* title, bool floats)
{
    String* k = Text(key);
    bool passed = true;
    for (int round = 0; round < 100; ++round)
    {
        if (floats)
        {
            float value = static_cast<float>(RandomInt()) * OrmelEngine::Random::get_value();
            CryptoPlayerPrefs::SetFloat(k, value);
            passed = passed && brevix::Strings::Equals(brevix::Single::ToString(CryptoPlayerPrefs::GetFloat(k)),
                                                       brevix::Single::ToString(value));
        }
        else
        {
            int32_t value = RandomInt();
            CryptoPlayerPrefs::SetInt(k, value);
            passed = passed && CryptoPlayerPrefs::GetInt(k) == value;
        }
    }
    LogCheck(title, passed);
    return passed;
}
} // namespace

// Runs the checks on the real store under the given modes, then deletes the test keys and puts the
// earlier modes back. Saves made by other code in the meantime would use the test's modes.
bool CryptoPlayerPrefs::test(bool rijndael, bool xorMode)
{
    bool rememberedRijndael = _useRijndael, rememberedXor = _useXor;
    _useRijndael = rijndael;
    _useXor = xorMode;
    bool passed = true;
    // The &= lets every check run and log its result even after one has failed.
    passed &= CheckInt("cryptotest_int", "INT Bordertest Zero: ", 0);
    passed &= CheckInt("cryptotest_intmax", "INT Bordertest Max: ", INT32_MAX);
    passed &= CheckInt("cryptotest_intmin", "INT Bordertest Min: ", INT32_MIN);
    passed &= CheckRounds("cryptotest_intrand", "INT Test Random: ", false);
    passed &= CheckFloat("cryptotest_float", "FLOAT Bordertest Zero: ", 0.0f);
    passed &= CheckFloat("cryptotest_floatmax", "FLOAT Bordertest Max: ", std::numeric_limits<float>::max());
    passed &= CheckFloat("cryptotest_floatmin", "FLOAT Bordertest Min: ", std::numeric_limits<float>::lowest());
    passed &= CheckRounds("cryptotest_floatrand", "FLOAT Test Random: ", true);
    for (const char* key : {"cryptotest_int", "cryptotest_intmax", "cryptotest_intmin", "cryptotest_intrand",
                            "cryptotest_float", "cryptotest_floatmax", "cryptotest_floatmin", "cryptotest_floatrand"})
        DeleteKey(Text(key));
    _useRijndael = rememberedRijndael;
    _useXor = rememberedXor;
    return passed;
}

// Covers all four combinations of the two steps; the last, with both off, tests plain storage
// under hashed names.
bool CryptoPlayerPrefs::test()
{
    bool passed = test(true, true);
    passed &= test(true, false);
    passed &= test(false, true);
    passed &= test(false, false);
    return passed;
}

// Starts from the same salt and modes the static side would use by itself, so an unchanged manager
// changes nothing.
void CryptoPlayerPrefsManager::ctor()
{
    BrevixBehaviour::ctor();
    salt = SaveSettings::get_salt();
    useRijndael = true;
    useXor = true;
}

// Copies the component's settings to the static side and then removes the component, which has no
// further use; the settings stay. Values read or written before this runs use the earlier salt and
// modes.
void CryptoPlayerPrefsManager::Awake()
{
    CryptoPlayerPrefs::setSalt(salt);
    CryptoPlayerPrefs::useRijndael(useRijndael);
    CryptoPlayerPrefs::useXor(useXor);
    OrmelEngine::Object::Destroy(this);
}

// The last known number of one stored key, valid while its revision and cipher both match,
// together with the strings reused for writing it.
BREVIX_DEFINE_CLASS(SealedInt, brevix::Object, kGameImage, "", "SealedInt", brevix::kTypePublic)
{
    d.AddField("cipher", &SealedInt::cipher);
    d.AddField("revision", &SealedInt::revision);
    d.AddField("stored", &SealedInt::stored);
    d.AddField("oneBlockText", &SealedInt::oneBlockText);
    d.AddField("twoBlockText", &SealedInt::twoBlockText);
}

BREVIX_DEFINE_CLASS(CryptoPlayerPrefs, brevix::Object, kGameImage, "", "CryptoPlayerPrefs", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CryptoPlayerPrefs;
    d.AddStaticField("keyHashs", &Self::keyHashs, kFieldPrivate);
    d.AddStaticField("xorOperands", &Self::xorOperands, kFieldPrivate);
    d.AddStaticField("passwords", &Self::passwords, kFieldPrivate);
    d.AddStaticField("sealedInts", &Self::sealedInts, kFieldPrivate);
    d.AddStaticField("passwordsSalt", &Self::passwordsSalt, kFieldPrivate);
    d.AddStaticField("salt", &Self::salt, kFieldPrivate);
    d.AddStaticField("saltTaken", &Self::saltTaken, kFieldPrivate);
    d.AddStaticField("_useRijndael", &Self::_useRijndael, kFieldPrivate);
    d.AddStaticField("_useXor", &Self::_useXor, kFieldPrivate);
    d.AddMethod<&Self::HasKey>("HasKey", kMethodPublic, {"key"});
    d.AddMethod<&Self::DeleteKey>("DeleteKey", kMethodPublic, {"key"});
    d.AddMethod<&Self::DeleteAll>("DeleteAll", kMethodPublic);
    d.AddMethod<&Self::Save>("Save", kMethodPublic);
    d.AddMethod<&Self::SetInt>("SetInt", kMethodPublic, {"key", "value"});
    // The casts choose between overloads of the same name; without them the address would be
    // ambiguous.
    d.AddMethod<static_cast<int32_t (*)(String*, int32_t)>(&Self::GetInt)>("GetInt", kMethodPublic,
                                                                         {"key", "defaultValue"});
    d.AddMethod<static_cast<int32_t (*)(String*)>(&Self::GetInt)>("GetInt", kMethodPublic, {"key"});
    d.AddMethod<&Self::SetString>("SetString", kMethodPublic, {"key", "value"});
    d.AddMethod<static_cast<String* (*)(String*, String*)>(&Self::GetString)>("GetString", kMethodPublic,
                                                                            {"key", "defaultValue"});
    d.AddMethod<static_cast<String* (*)(String*)>(&Self::GetString)>("GetString", kMethodPublic, {"key"});
    d.AddMethod<&Self::SetFloat>("SetFloat", kMethodPublic, {"key", "value"});
    d.AddMethod<static_cast<float (*)(String*, float)>(&Self::GetFloat)>("GetFloat", kMethodPublic,
                                                                       {"key", "defaultValue"});
    d.AddMethod<static_cast<float (*)(String*)>(&Self::GetFloat)>("GetFloat", kMethodPublic, {"key"});
    d.AddMethod<&Self::SetLong>("SetLong", kMethodPublic, {"key", "value"});
    d.AddMethod<static_cast<int64_t (*)(String*, int64_t)>(&Self::GetLong)>("GetLong", kMethodPublic,
                                                                          {"key", "defaultValue"});
    d.AddMethod<static_cast<int64_t (*)(String*)>(&Self::GetLong)>("GetLong", kMethodPublic, {"key"});
    d.AddMethod<&Self::setSalt>("setSalt", kMethodPublic, {"s"});
    d.AddMethod<&Self::useRijndael>("useRijndael", kMethodPublic, {"use"});
    d.AddMethod<&Self::useXor>("useXor", kMethodPublic, {"use"});
    d.AddMethod<static_cast<bool (*)(bool, bool)>(&Self::test)>("test", kMethodPublic, {"useRijndael", "useXor"});
    d.AddMethod<static_cast<bool (*)()>(&Self::test)>("test", kMethodPublic);
    d.AddMethod<&Self::hashedKey>("hashedKey", kMethodPrivate, {"key"});
    d.AddMethod<&Self::computeXorOperand>("computeXorOperand", kMethodPrivate, {"key", "cryptedKey"});
    d.AddMethod<&Self::computePlusOperand>("computePlusOperand", kMethodPrivate, {"xorOperand"});
    d.AddMethod<&Self::hashSum>("hashSum", kMethodPrivate, {"strToEncrypt"});
    d.AddMethod<&Self::getEncryptionPassword>("getEncryptionPassword", kMethodPrivate, {"pw"});
    d.AddMethod<&Self::encrypt>("encrypt", kMethodPrivate, {"cKey", "data"});
    d.AddMethod<&Self::decrypt>("decrypt", kMethodPrivate, {"cKey"});
}

BREVIX_DEFINE_CLASS(CryptoPlayerPrefsManager, OrmelEngine::BrevixBehaviour, kGameImage, "",
                    "CryptoPlayerPrefsManager", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CryptoPlayerPrefsManager;
    d.AddField("salt", &Self::salt);
    d.AddField("useRijndael", &Self::useRijndael);
    d.AddField("useXor", &Self::useXor);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
}
} // namespace Game
