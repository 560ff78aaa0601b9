// The checked preferences, the facade over the encrypted ones, and the settings that hold
// the secrets.
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/save/SaveTestSupport.h"

namespace savetest
{
namespace
{
using Game::EncryptedPlayerPrefs;
using Game::GhostPrefs;
using OrmelEngine::PlayerPrefs;
} // namespace

// Writes values through the checked, encrypted and facade stores, then reads them back or spoils
// the raw entries underneath. A checked value stays readable under its own key, beside a
// `_encryption_check` entry and a `_used_key` entry, and a read recomputes the check from all of
// them. That lets the tests tamper through PlayerPrefs and expect the caller's default. The last
// test feeds settings text to SaveSettings, whose salt and keys are static state shared by the
// stores, so the fixture resets them around each test.
TEST_F(SaveTest, CheckedFloatsCheckInWholeThousandths)
{
    // The three floats differ by design: 1.2345 and 1.2349 come to the same whole number of
    // thousandths, while 1.236 comes to another.
    EncryptedPlayerPrefs::SetFloat(S("k"), 1.2345f);
    EXPECT_EQ(1.2345f, EncryptedPlayerPrefs::GetFloat(S("k"), -1.0f));
    // Edited outside the game: below a thousandth it still checks, above it does not.
    PlayerPrefs::SetFloat(S("k"), 1.2349f);
    // The edited number comes back, not the one first written: the check only confirms the entry
    // and holds no copy to restore from.
    EXPECT_EQ(1.2349f, EncryptedPlayerPrefs::GetFloat(S("k"), -1.0f));
    PlayerPrefs::SetFloat(S("k"), 1.236f);
    // The default of -1 is far from all the values written, so getting it back can only mean that
    // the check failed.
    EXPECT_EQ(-1.0f, EncryptedPlayerPrefs::GetFloat(S("k"), -1.0f));
    // The entries stay as they are.
    EXPECT_EQ(1.236f, PlayerPrefs::GetFloat(S("k"), 0.0f));
}

TEST_F(SaveTest, CheckedValuesReadAsTheDefaultWhenTheirCheckFails)
{
    EncryptedPlayerPrefs::SetInt(S("coins"), 42);
    EncryptedPlayerPrefs::SetString(S("name"), S("Kay"));
    EXPECT_EQ(42, EncryptedPlayerPrefs::GetInt(S("coins"), -1));
    EXPECT_EQ("Kay", U(EncryptedPlayerPrefs::GetString(S("name"), S("d"))));

    // The check is the MD5 of type, private key, the chosen check key and the value.
    int32_t used = PlayerPrefs::GetInt(S("coins_used_key"), -1);
    // A missing entry reads as -1 and stops the test here; together with the next assertion this
    // keeps the index into the key list below within range.
    ASSERT_GE(used, 0);
    ASSERT_LT(used, Game::SaveSettings::get_keys()->Count());
    // The hashed text is `int_<private key>_<chosen key>_42`. The key index is read back from the
    // store because the write picks it, so the test can't know it beforehand.
    brevix::String* expected = EncryptedPlayerPrefs::Md5(brevix::Strings::Concat(
        S("int_"), Game::SaveSettings::get_privateKey(), S("_"),
        brevix::Strings::Concat((*Game::SaveSettings::get_keys())[used], S("_42"))));
    EXPECT_EQ(U(expected), U(PlayerPrefs::GetString(S("coins_encryption_check"), nullptr)));

    // Only the value changes; the check entry still belongs to 42, so 43 does not match it.
    PlayerPrefs::SetInt(S("coins"), 43);
    EXPECT_EQ(-1, EncryptedPlayerPrefs::GetInt(S("coins"), -1));
    // The right value is put back first, so that the key index is the only thing wrong in the next
    // two reads. An index past the end or below zero must give the default, not raise.
    PlayerPrefs::SetInt(S("coins"), 42);
    PlayerPrefs::SetInt(S("coins_used_key"), 1000);
    EXPECT_EQ(-1, EncryptedPlayerPrefs::GetInt(S("coins"), -1));
    PlayerPrefs::SetInt(S("coins_used_key"), -3);
    EXPECT_EQ(-1, EncryptedPlayerPrefs::GetInt(S("coins"), -1));
    // Written around the store: no check entries.
    PlayerPrefs::SetString(S("plain"), S("x"));
    EXPECT_EQ("d", U(EncryptedPlayerPrefs::GetString(S("plain"), S("d"))));
    // Another type's check does not pass for this one.
    PlayerPrefs::SetString(S("coins"), S("42"));
    // The valid index is restored so that the read gets as far as comparing checks. The text "42"
    // has the same digits as the number, and only the type at the front of the hashed text tells
    // them apart.
    PlayerPrefs::SetInt(S("coins_used_key"), used);
    EXPECT_EQ("d", U(EncryptedPlayerPrefs::GetString(S("coins"), S("d"))));

    EXPECT_TRUE(EncryptedPlayerPrefs::HasKey(S("name")));
    // Deleting a checked key has to take its two companion entries along, or a stale check would
    // stay behind under that name.
    EncryptedPlayerPrefs::DeleteKey(S("name"));
    EXPECT_FALSE(EncryptedPlayerPrefs::HasKey(S("name")));
    EXPECT_FALSE(PlayerPrefs::HasKey(S("name_encryption_check")));
    EXPECT_FALSE(PlayerPrefs::HasKey(S("name_used_key")));
}

TEST_F(SaveTest, TheFacadeAndTheStoreReadEachOthersWrites)
{
    // Each default passed below differs from the value written, so a read that misses its entry
    // can't pass by chance.
    Game::CryptoPlayerPrefs::SetInt(S("Money"), 1500);
    Game::CryptoPlayerPrefs::SetString(S("SelectedChar"), S("Grusk"));
    Game::CryptoPlayerPrefs::SetFloat(S("AppVersion"), 1.25f);
    EXPECT_EQ(1500, GhostPrefs::GetInt(S("Money"), 1000));
    EXPECT_EQ("Grusk", U(GhostPrefs::GetString(S("SelectedChar"), S("Pimbrook"))));
    EXPECT_EQ(1.25f, GhostPrefs::GetFloat(S("AppVersion"), 0.0f));
    EXPECT_TRUE(GhostPrefs::HasKey(S("Money")));
    GhostPrefs::SetInt(S("Health"), 4);
    GhostPrefs::SetString(S("Group"), S("Two"));
    GhostPrefs::SetFloat(S("T0-SerieTime"), 61.5f);
    EXPECT_EQ(4, Game::CryptoPlayerPrefs::GetInt(S("Health"), 5));
    EXPECT_EQ("Two", U(Game::CryptoPlayerPrefs::GetString(S("Group"), S("One"))));
    EXPECT_EQ(61.5f, Game::CryptoPlayerPrefs::GetFloat(S("T0-SerieTime"), 0.0f));
    // The encrypted store files its entries under a hashed key, so the readable name does not
    // exist in the plain preferences.
    EXPECT_FALSE(PlayerPrefs::HasKey(S("Health")));
}

TEST_F(SaveTest, SettingsTextOverridesTheSecretsWithoutLoggingThem)
{
    // Taken before the text is applied, to compare with what Reset brings back at the end.
    int32_t projectSalt = Game::SaveSettings::get_salt();
    LogRecorder log;
    // The comment line and the blank line are passed over, and the uneven spaces around the commas
    // are trimmed, so the second key is "b" and not " b ".
    EXPECT_TRUE(Game::SaveSettings::Apply(S("# the shipped secrets\nsalt = 42\n\nprivateKey = Zq\nkeys = a, b ,c\n"
                                            "derivationSalt = AAECAwQFBgcICQoLDA==\n")));
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(42, Game::SaveSettings::get_salt());
    EXPECT_EQ("Zq", U(Game::SaveSettings::get_privateKey()));
    ASSERT_EQ(3, Game::SaveSettings::get_keys()->Count());
    EXPECT_EQ("b", U((*Game::SaveSettings::get_keys())[1]));
    // Twenty base64 characters, two of them padding, hold 15 - 2 = 13 bytes.
    EXPECT_EQ(13, Game::SaveSettings::get_derivationSalt()->Count());

    // Each line fails for its own reason: a number with letters in it, a derivation salt of only
    // three bytes, an empty key between commas, an empty private key, an unknown name, and no
    // equals sign.
    const char* bad[] = {"salt = 12x4Secret", "derivationSalt = AAEC", "keys = a,,TopSecret", "privateKey =",
                         "colour = TopSecret", "no equals sign here"};
    for (const char* line : bad)
    {
        LogRecorder lines;
        EXPECT_FALSE(Game::SaveSettings::Apply(S(std::string("salt = 7\n") + line)));
        ASSERT_EQ(1u, lines.Count()) << line;
        EXPECT_NE(std::string::npos, lines.GetMessages()[0].text.find("SaveSettings: line 2 does not read")) << line;
        // The message names the line by number only; quoting its text would put a secret in the
        // log.
        EXPECT_EQ(std::string::npos, lines.GetMessages()[0].text.find("Secret")) << lines.Texts();
    }
    // The good line took effect although Apply answered false: a bad line is skipped alone and
    // does not undo the others.
    EXPECT_EQ(7, Game::SaveSettings::get_salt());
    EXPECT_EQ(3, Game::SaveSettings::get_keys()->Count());

    // Reset drops what the text set and goes back to the project's own values.
    Game::SaveSettings::Reset();
    EXPECT_EQ(projectSalt, Game::SaveSettings::get_salt());
    EXPECT_EQ(20, Game::SaveSettings::get_privateKey()->length);
}
} // namespace savetest
