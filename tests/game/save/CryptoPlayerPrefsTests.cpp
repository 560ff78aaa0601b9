// The encrypted preferences: keys stored only in their hashed form, the four mode
// combinations, the float text form, the caches, the self-test, and values that do not read
// back reported by key and read as the default.
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/save/Helper.h"
#include "platform/apple/UserDefaults.h"
#include "platform/script_runtime/corlib/Security/Cryptography.h"
#include "platform/script_runtime/corlib/Text/Convert.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/save/SaveTestSupport.h"

namespace savetest
{
namespace
{
using Game::CryptoPlayerPrefs;
using OrmelEngine::PlayerPrefs;

// Flushes the store with Save before opening the file, so values still held in memory are part of
// what is returned. The file is opened as binary so that the text can be compared byte for byte,
// line ends included.
std::string PreferenceFile()
{
    PlayerPrefs::Save();
    std::stringstream contents;
    contents << std::ifstream(apple::GetUserDefaultsPath(), std::ios::binary).rdbuf();
    return contents.str();
}

// Takes a ScriptException from the decoder as the answer no. Empty text is refused by the length
// test, so an absent entry that a caller reads as the empty string does not count as Base64.
bool IsBase64(brevix::String* text)
{
    try
    {
        brevix::Convert::FromBase64String(text);
        return text->length > 0;
    }
    catch (const brevix::ScriptException&)
    {
        return false;
    }
}

// One setting of the two independent switches, applied through useRijndael and useXor. kAllModes
// holds the four combinations, so a loop over it covers both switches on, each alone, and neither.
struct Modes
{
    bool rijndael;
    bool xorMode;
};
const Modes kAllModes[] = {{true, true}, {true, false}, {false, true}, {false, false}};
} // namespace

TEST_F(SaveTest, KeysAreStoredOnlyHashedAndDeleteAllTakesThePlainSettingsToo)
{
    CryptoPlayerPrefs::SetInt(S("Diamonds"), 75);
    EXPECT_TRUE(PlayerPrefs::HasKey(S("74d868fafa8c57d04565f672807e7ef7")));
    EXPECT_FALSE(PlayerPrefs::HasKey(S("Diamonds")));
    EXPECT_TRUE(CryptoPlayerPrefs::HasKey(S("Diamonds")));
    EXPECT_EQ(75, CryptoPlayerPrefs::GetInt(S("Diamonds"), 50));
    // The whole saved file is searched, which also catches a plain key or value written beside the
    // hashed entry. Looking for "75" works because neither this hash nor the stored text happens
    // to contain those two digits; another key or value may contain its own digits by chance.
    std::string file = PreferenceFile();
    EXPECT_NE(std::string::npos, file.find("74d868fafa8c57d04565f672807e7ef7"));
    EXPECT_EQ(std::string::npos, file.find("Diamonds"));
    EXPECT_EQ(std::string::npos, file.find("75"));

    // These two go straight to PlayerPrefs under their plain names. DeleteAll clears the shared
    // store and not just the hashed entries, so a caller that wants to keep the volume or the
    // language must write them again afterwards.
    PlayerPrefs::SetFloat(S("MusicVolume"), 0.5f);
    PlayerPrefs::SetString(S("CurrentLanguage"), S("French"));
    CryptoPlayerPrefs::DeleteAll();
    EXPECT_FALSE(CryptoPlayerPrefs::HasKey(S("Diamonds")));
    EXPECT_FALSE(PlayerPrefs::HasKey(S("MusicVolume")));
    EXPECT_FALSE(PlayerPrefs::HasKey(S("CurrentLanguage")));

    CryptoPlayerPrefs::SetString(S("Group"), S("Two"));
    EXPECT_TRUE(CryptoPlayerPrefs::HasKey(S("Group")));
    CryptoPlayerPrefs::DeleteKey(S("Group"));
    EXPECT_FALSE(CryptoPlayerPrefs::HasKey(S("Group")));
    // The default differs from the stored "Two", so getting "One" proves that the entry is gone
    // and was not answered from something kept in memory.
    EXPECT_EQ("One", U(CryptoPlayerPrefs::GetString(S("Group"), S("One"))));
}

TEST_F(SaveTest, EveryModeCombinationRoundTripsTheBorderValues)
{
    for (const Modes& modes : kAllModes)
    {
        // The loops below repeat the same assertions in four modes, and the trace tells which mode
        // a failure belongs to.
        SCOPED_TRACE(testing::Message() << "rijndael " << modes.rijndael << " xor " << modes.xorMode);
        CryptoPlayerPrefs::useRijndael(modes.rijndael);
        CryptoPlayerPrefs::useXor(modes.xorMode);
        // The default passed to the reads, 7, is not among the values, so a read that fails and
        // falls back cannot pass for a round trip. The same holds for the longs and for the text
        // "default" below.
        for (int32_t value : {0, INT32_MAX, INT32_MIN, -1, 123456})
        {
            CryptoPlayerPrefs::SetInt(S("border"), value);
            EXPECT_EQ(value, CryptoPlayerPrefs::GetInt(S("border"), 7));
        }
        for (int64_t value : {INT64_MIN, INT64_MAX, int64_t{0}})
        {
            CryptoPlayerPrefs::SetLong(S("long"), value);
            EXPECT_EQ(value, CryptoPlayerPrefs::GetLong(S("long"), 7));
        }
        // The last text mixes two-byte and three-byte UTF-8 characters with a vertical bar, and
        // the first is empty, so neither length nor content outside ASCII may be lost in any mode.
        for (const char* text : {"", "Pimbrook", "CHS-001", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC | x"})
        {
            CryptoPlayerPrefs::SetString(S("text"), S(text));
            EXPECT_EQ(text, U(CryptoPlayerPrefs::GetString(S("text"), S("default"))));
        }
        // The scrambled text keeps its length.
        if (!modes.rijndael)
        {
            // Six units go in and six are found under the hashed key, with xor on or off. With
            // Rijndael on, the stored text is longer, as it holds padded blocks in Base64.
            CryptoPlayerPrefs::SetString(S("text"), S("abcdef"));
            EXPECT_EQ(6, PlayerPrefs::GetString(CryptoPlayerPrefs::hashedKey(S("text")), nullptr)->length);
        }
    }
}

TEST_F(SaveTest, WithBothModesEveryTypeIsStoredAsBase64Text)
{
    CryptoPlayerPrefs::SetInt(S("i"), 5);
    CryptoPlayerPrefs::SetFloat(S("f"), 2.5f);
    // Even an empty text is encrypted rather than stored as nothing. Its single block of 16 bytes
    // is five groups of three and one byte over, so Base64 needs six groups of four characters:
    // the 24 expected below.
    CryptoPlayerPrefs::SetString(S("s"), S(""));
    CryptoPlayerPrefs::SetLong(S("l"), 9);
    for (const char* key : {"i", "f", "s", "l"})
    {
        brevix::String* hashed = CryptoPlayerPrefs::hashedKey(S(key));
        // The engine answers the default when an entry is not an int, so -99 here means that the
        // value was stored as text.
        EXPECT_EQ(-99, PlayerPrefs::GetInt(hashed, -99)) << key;
        EXPECT_TRUE(IsBase64(PlayerPrefs::GetString(hashed, brevix::EmptyString()))) << key;
    }
    // The empty text is one block of padding.
    EXPECT_EQ(24, PlayerPrefs::GetString(CryptoPlayerPrefs::hashedKey(S("s")), nullptr)->length);
    EXPECT_EQ("", U(CryptoPlayerPrefs::GetString(S("s"), S("d"))));

    // Without encryption an int is an engine int.
    CryptoPlayerPrefs::useRijndael(false);
    CryptoPlayerPrefs::SetInt(S("i"), 5);
    // Xor is still on, so the engine int need not be 5. The check is just that an int is there,
    // which also shows that the write replaced the text entry made under the same key earlier.
    EXPECT_NE(-99, PlayerPrefs::GetInt(CryptoPlayerPrefs::hashedKey(S("i")), -99));
}

TEST_F(SaveTest, SelfTestPassesInEveryModeAndLeavesNoKeys)
{
    // Turning xor off first gives the self-test a state other than both modes on. It switches
    // through the modes itself, and the checks at the end show that it puts this one back.
    CryptoPlayerPrefs::useXor(false);
    LogRecorder log;
    EXPECT_TRUE(CryptoPlayerPrefs::test());
    EXPECT_EQ(0, log.CountContaining("fail")) << log.Texts();
    EXPECT_EQ(4, log.CountContaining("INT Bordertest Max: ok"));
    EXPECT_EQ(4, log.CountContaining("FLOAT Test Random: ok"));
    // Six lines naming a key in each of four modes make 24. A mode that was skipped or a test that
    // stopped early would lower the count.
    EXPECT_EQ(4 * 6, log.CountContaining("(Key: cryptotest_"));
    // The modes the test found are back.
    EXPECT_TRUE(CryptoPlayerPrefs::_useRijndael);
    EXPECT_FALSE(CryptoPlayerPrefs::_useXor);
    for (const char* key : {"cryptotest_int", "cryptotest_intmax", "cryptotest_intmin", "cryptotest_intrand",
                            "cryptotest_float", "cryptotest_floatmax", "cryptotest_floatmin", "cryptotest_floatrand"})
        EXPECT_FALSE(CryptoPlayerPrefs::HasKey(S(key))) << key;
    // A file with nothing after its header line proves more than the key list above: no entry is
    // left under any other name either.
    EXPECT_EQ(std::string("OrmelUserDefaults 2\n"), PreferenceFile());
}

TEST_F(SaveTest, AnotherSaltReadsAnotherValueUnderXorAloneAndNothingUnderEncryption)
{
    int32_t salt = Game::SaveSettings::get_salt();
    CryptoPlayerPrefs::useRijndael(false);
    CryptoPlayerPrefs::SetInt(S("Money"), 1234);
    CryptoPlayerPrefs::setSalt(salt + 1);
    // Xor alone has nothing to tell a right result from a wrong one, so another salt yields a
    // different number without a report. Callers cannot notice this case from the return value.
    EXPECT_NE(1234, CryptoPlayerPrefs::GetInt(S("Money"), 1000));
    CryptoPlayerPrefs::setSalt(salt);
    EXPECT_EQ(1234, CryptoPlayerPrefs::GetInt(S("Money"), 1000));

    CryptoPlayerPrefs::useRijndael(true);
    // The value is written again because the entry left from above is an engine int, while reading
    // with encryption on expects sealed text.
    CryptoPlayerPrefs::SetInt(S("Money"), 1234);
    CryptoPlayerPrefs::setSalt(salt + 1);
    LogRecorder log;
    EXPECT_EQ(1000, CryptoPlayerPrefs::GetInt(S("Money"), 1000));
    // A report rather than a silent default also shows that the entry was found: the hashed key
    // does not depend on the salt, only the sealing of the value does.
    EXPECT_EQ(1, log.CountContaining("CryptoPlayerPrefs.GetInt: the saved value of Money could not be read"))
        << log.Texts();
    CryptoPlayerPrefs::setSalt(salt);
    EXPECT_EQ(1234, CryptoPlayerPrefs::GetInt(S("Money"), 1000));
}

TEST_F(SaveTest, FloatsPassThroughSevenDigitText)
{
    // The largest float is about 3.4028235E+38. Seven digits cut it to 3.402823E+38, which parses
    // to a smaller float, and the inequality below makes sure that the two can be told apart.
    float maximum = std::numeric_limits<float>::max();
    float rounded = brevix::Single::Parse(S("3.402823E+38"));
    EXPECT_NE(maximum, rounded);
    // Nothing was stored under this key in the test, yet the default comes back rounded: it passes
    // through the text form as well. Code that compares the result with the maximum float to
    // detect an absent key would not find it equal.
    EXPECT_EQ(rounded, CryptoPlayerPrefs::GetFloat(S("T0-SerieTime"), maximum));
    EXPECT_EQ(1.5f, CryptoPlayerPrefs::GetFloat(S("absent"), 1.5f));
    CryptoPlayerPrefs::SetFloat(S("f"), 1.23456789f);
    EXPECT_EQ(brevix::Single::Parse(S("1.234568")), CryptoPlayerPrefs::GetFloat(S("f")));
    CryptoPlayerPrefs::SetFloat(S("f"), std::numeric_limits<float>::lowest());
    EXPECT_EQ(-rounded, CryptoPlayerPrefs::GetFloat(S("f")));
}

TEST_F(SaveTest, AThousandReadsOfAKeyDeriveItsCipherOnce)
{
    // A write under another key comes before the counters are read, so that work done once for the
    // first encrypted value is not charged to "Speed".
    CryptoPlayerPrefs::SetInt(S("warm"), 1);
    // The counters run on across tests, so differences are compared and not totals.
    int64_t derivations = brevix::Rfc2898DeriveBytes::DerivationCount();
    int32_t ciphers = Game::Helper::rijndaelDict->get_Count();
    CryptoPlayerPrefs::SetInt(S("Speed"), 3);
    // ASSERT ends the test at the first wrong read instead of repeating the same failure up to a
    // thousand times.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(3, CryptoPlayerPrefs::GetInt(S("Speed"), 1));
    // One cipher: its key and its initialisation vector, one derivation each.
    EXPECT_EQ(2, brevix::Rfc2898DeriveBytes::DerivationCount() - derivations);
    EXPECT_EQ(ciphers + 1, Game::Helper::rijndaelDict->get_Count());
}

TEST_F(SaveTest, APreparedKeyIsWrittenAndReadWithoutDerivingItsCipherAgain)
{
    CryptoPlayerPrefs::SetInt(S("warm"), 1);
    int64_t derivations = brevix::Rfc2898DeriveBytes::DerivationCount();
    // PrepareCipher pays for both derivations ahead of time, so the first write of the key, here
    // 51, adds none. The baseline is taken again afterwards to measure the write and the read
    // alone.
    CryptoPlayerPrefs::PrepareCipher(S("Diamonds"));
    EXPECT_EQ(2, brevix::Rfc2898DeriveBytes::DerivationCount() - derivations);
    derivations = brevix::Rfc2898DeriveBytes::DerivationCount();
    CryptoPlayerPrefs::SetInt(S("Diamonds"), 51);
    EXPECT_EQ(51, CryptoPlayerPrefs::GetInt(S("Diamonds"), 0));
    EXPECT_EQ(0, brevix::Rfc2898DeriveBytes::DerivationCount() - derivations);
    // Without encryption there is no cipher to prepare.
    CryptoPlayerPrefs::useRijndael(false);
    CryptoPlayerPrefs::PrepareCipher(S("Money"));
    EXPECT_EQ(0, brevix::Rfc2898DeriveBytes::DerivationCount() - derivations);
}

// An int is sealed in place, without the script strings and arrays of EncryptString: the text
// must be the one EncryptString makes of the number's Int32 text, of either length.
TEST_F(SaveTest, ASealedIntIsTheTextEncryptStringMakesOfItsNumber)
{
    // Both routes must start from the same password, which is made from the hashed key. SealInt
    // gets the cipher looked up for it, and EncryptString gets the password itself.
    brevix::String* password = CryptoPlayerPrefs::getEncryptionPassword(CryptoPlayerPrefs::hashedKey(S("Money")));
    brevix::RijndaelManaged* cipher = Game::Helper::getRijndaelForKey(password);
    // The number texts run from one character to the eleven of INT32_MIN, and include neighbours
    // of seven and eight characters, with and without a sign.
    for (int32_t value : {0, 7, -1, 1234567, -123456, 12345678, INT32_MIN, INT32_MAX})
    {
        // The buffer lives on the stack and must hold the longest sealed int. SealInt returns how
        // many units it filled, and what lies beyond that count must not be read.
        char16_t units[Game::Helper::kSealedIntUnits];
        int32_t count = Game::Helper::SealInt(value, cipher, units);
        EXPECT_EQ(std::u16string(Game::Helper::EncryptString(brevix::Int32::ToString(value), password)->View()),
                  std::u16string(units, static_cast<size_t>(count)))
            << value;
    }
}

// A read answers what it decoded from the key's value while the store holds that value: any
// change of it, by the encrypted preferences or anyone else, is read anew.
TEST_F(SaveTest, AnIntReadAgainIsTheStoresValueWhoeverChangedIt)
{
    brevix::String* hashed = CryptoPlayerPrefs::hashedKey(S("Money"));
    CryptoPlayerPrefs::SetInt(S("Money"), 7);
    // A genuine sealed 7 is kept for later, then the entry moves on to another number. Putting
    // this text back by way of PlayerPrefs changes the value without SetInt taking part.
    brevix::String* sevenText = PlayerPrefs::GetString(hashed, nullptr);
    CryptoPlayerPrefs::SetInt(S("Money"), 1234567);
    // Declared outside the cases because the last lambda captures it by reference.
    std::string twelveFile;
    struct Case
    {
        const char* what;
        std::function<void()> change;
        int32_t reads; // -1: the default, and reported
    };
    // The salt case leaves the stored text untouched and still expects a report. A remembered
    // number must therefore be tied to the salt as well as to the text it was decoded from.
    int32_t salt = CryptoPlayerPrefs::salt;
    const Case cases[] = {
        {"another value through the encrypted preferences", [] { CryptoPlayerPrefs::SetInt(S("Money"), 8); }, 8},
        {"another value's text set under the hashed key", [&] { PlayerPrefs::SetString(hashed, sevenText); }, 7},
        {"a damaged text", [&] { PlayerPrefs::SetString(hashed, S("secret*value!")); }, -1},
        {"an engine int under the hashed key", [&] { PlayerPrefs::SetInt(hashed, 5); }, -1},
        {"removed", [&] { PlayerPrefs::DeleteKey(hashed); }, 1000},
        {"everything removed", [] { PlayerPrefs::DeleteAll(); }, 1000},
        {"another salt", [&] { CryptoPlayerPrefs::setSalt(salt + 1); }, -1},
        {"another value in the file, read again",
         [&] {
             // Makes file and memory disagree: the file with 12 is kept, 13 is stored and saved,
             // then the old bytes are written over the file. The stream is a temporary that closes
             // at the end of its statement, so the bytes are on disk before the path is set again.
             // Setting it, even to the same path, makes the store load the file; otherwise 13
             // would still be read.
             CryptoPlayerPrefs::SetInt(S("Money"), 12);
             twelveFile = PreferenceFile();
             CryptoPlayerPrefs::SetInt(S("Money"), 13);
             PlayerPrefs::Save();
             std::ofstream(apple::GetUserDefaultsPath(), std::ios::binary | std::ios::trunc) << twelveFile;
             apple::SetUserDefaultsPath(apple::GetUserDefaultsPath());
         },
         12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Restoring the salt has to come before the write, since an earlier case may have changed
        // it and 5 must be sealed under the right one. The write also replaces whatever damaged or
        // missing entry that case left.
        CryptoPlayerPrefs::setSalt(salt);
        CryptoPlayerPrefs::SetInt(S("Money"), 5);
        ASSERT_EQ(5, CryptoPlayerPrefs::GetInt(S("Money"), 1000));
        // The second read can be answered from what the first one decoded, so the change that
        // follows meets a remembered value and not an empty cache.
        ASSERT_EQ(5, CryptoPlayerPrefs::GetInt(S("Money"), 1000));
        c.change();
        // Twice: a value that does not read back is reported at every read.
        for (int read = 0; read < 2; ++read)
        {
            // A new recorder for each read keeps the counts apart: one report is expected per
            // read, not one for both.
            LogRecorder log;
            if (c.reads >= 0)
            {
                EXPECT_EQ(c.reads, CryptoPlayerPrefs::GetInt(S("Money"), 1000));
                EXPECT_EQ(0u, log.Count()) << log.Texts();
            }
            else
            {
                EXPECT_EQ(1000, CryptoPlayerPrefs::GetInt(S("Money"), 1000));
                EXPECT_EQ(1, log.CountContaining("the saved value of Money could not be read")) << log.Texts();
            }
        }
    }
}

TEST_F(SaveTest, ValuesThatDoNotReadBackAreReportedByKeyAndReadAsTheDefault)
{
    struct Case
    {
        const char* what;
        std::string stored; // the engine text under the hashed key
    };
    brevix::String* hashed = CryptoPlayerPrefs::hashedKey(S("Health"));
    int32_t salt = CryptoPlayerPrefs::salt;
    // Sealing 3 under salt + 5 gives well-formed text of whole blocks that fails only once it is
    // decrypted under the normal salt.
    CryptoPlayerPrefs::setSalt(salt + 5);
    CryptoPlayerPrefs::SetInt(S("Health"), 3);
    std::string otherSalt = U(PlayerPrefs::GetString(hashed, nullptr));
    CryptoPlayerPrefs::setSalt(salt);
    // "abc" is sealed properly under the right salt, so it decrypts and then fails at the last
    // step, when the int, float or long is parsed.
    CryptoPlayerPrefs::SetString(S("Health"), S("abc"));
    std::string notANumber = U(PlayerPrefs::GetString(hashed, nullptr));
    // The cases fail at successive steps. Twenty characters of Base64 are 15 bytes, one short of a
    // block, whereas the megabyte text is 786432 bytes, exactly 49152 blocks, and so gets past a
    // check of the length.
    const Case cases[] = {
        {"not Base64", "secret*value!"},
        {"cut short", "AAAA"},
        {"not whole blocks", "AAAAAAAAAAAAAAAAAAAA"},
        {"padding that fails under this salt", otherSalt},
        {"a number that does not parse", notANumber},
        {"a megabyte", std::string(1 << 20, 'A')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlayerPrefs::SetString(hashed, S(c.stored));
        LogRecorder log;
        EXPECT_EQ(5, CryptoPlayerPrefs::GetInt(S("Health"), 5));
        EXPECT_EQ(2.5f, CryptoPlayerPrefs::GetFloat(S("Health"), 2.5f));
        EXPECT_EQ(9, CryptoPlayerPrefs::GetLong(S("Health"), 9));
        // Three reads must give three messages, one for each type. ASSERT is used because the loop
        // below inspects the messages one by one.
        ASSERT_EQ(3u, log.Count()) << log.Texts();
        for (const LoggedMessage& message : log.GetMessages())
        {
            EXPECT_EQ(kLogModeScriptError, message.mode & kLogModeScriptError);
            EXPECT_NE(std::string::npos, message.text.find("saved value of Health could not be read"));
            // A message may name the key but must not repeat the stored text. Eight characters are
            // enough to detect it, and substr takes the whole text when it is shorter, as with
            // "AAAA".
            EXPECT_EQ(std::string::npos, message.text.find(c.stored.substr(0, 8)));
        }
        // The entry stays for a later look.
        EXPECT_EQ(c.stored, U(PlayerPrefs::GetString(hashed, nullptr)));
    }
    // Text is text whatever it decrypts to; only a damaged ciphertext is refused.
    PlayerPrefs::SetString(hashed, S("secret*value!"));
    LogRecorder log;
    EXPECT_EQ("d", U(CryptoPlayerPrefs::GetString(S("Health"), S("d"))));
    EXPECT_EQ(1, log.CountContaining("CryptoPlayerPrefs.GetString: the saved value of Health"));
}

TEST_F(SaveTest, ScrambledTextWithLoneSurrogatesSurvivesEveryMode)
{
    // Units that land in the surrogate range after scrambling must come back as they were.
    std::u16string text;
    // Steps of 7 from 0xD700 give 366 units that start below the surrogates and end above them.
    // High ones follow high ones and low follow low, so nearly all are unpaired; just 0xDBFA and
    // 0xDC01 meet as a valid pair.
    for (char16_t unit = 0xD700; unit < 0xE100; unit += 7)
        text += unit;
    text += u"plain";
    for (const Modes& modes : kAllModes)
    {
        CryptoPlayerPrefs::useRijndael(modes.rijndael);
        CryptoPlayerPrefs::useXor(modes.xorMode);
        for (const char* key : {"MyChasis", "UserName", "RepairTime"})
        {
            // The text is built from its UTF-16 units and compared through View, because a lone
            // surrogate has no valid UTF-8 form and would not survive a conversion.
            CryptoPlayerPrefs::SetString(S(key), brevix::NewString(text));
            EXPECT_EQ(text, std::u16string(CryptoPlayerPrefs::GetString(S(key))->View()))
                << key << " rijndael " << modes.rijndael << " xor " << modes.xorMode;
        }
    }
}

// Players' saves hold these bytes: the wallet's balances as the store has always written them,
// under the project's salt, a first write and a second one of each key (the second takes what
// the first kept, the password and the cipher) read back as stored text and as the saved file.
TEST_F(SaveTest, TheWalletsSavedBytesAreTheStoresOwn)
{
    struct Write
    {
        const char* key;
        int32_t value;
        const char* stored;
    };
    // The order matters: Money and Diamonds come back after their first write, so the later texts
    // are made with what was kept for the key. They must match just as exactly as the first ones.
    const Write writes[] = {
        {"Money", 1234, "7oIHd4xXYD92/h6vN2bPyQ=="},
        {"Diamonds", 75, "TzA8UX31oM0mhNb8bJi+HA=="},
        {"Money", 1236, "NLKeO66EFiIdQW2dMhUldw=="},
        {"Diamonds", 77, "e5gxBCJpOdrWOgtcVvhGWA=="},
        {"Money", 0, "w+/F1qV+OZPf9bcA048lbg=="},
    };
    for (const Write& w : writes)
    {
        CryptoPlayerPrefs::SetInt(S(w.key), w.value);
        EXPECT_EQ(w.stored, U(PlayerPrefs::GetString(CryptoPlayerPrefs::hashedKey(S(w.key)), nullptr)))
            << w.key << " " << w.value;
        EXPECT_EQ(w.value, CryptoPlayerPrefs::GetInt(S(w.key), -1));
    }
    // Just the last value of each key is left: 77 for Diamonds and 0 for Money. The entries do not
    // stand in the order of writing, as Money was written first.
    EXPECT_EQ("OrmelUserDefaults 2\n"
              "s\t74d868fafa8c57d04565f672807e7ef7\te5gxBCJpOdrWOgtcVvhGWA==\n"
              "s\ta93312829ec4c71aac461cec296faa0e\tw+/F1qV+OZPf9bcA048lbg==\n",
              PreferenceFile());
}
} // namespace savetest
