/*
 * Plants one input as saved data, runs the game's own readers over it and reports how many
 * answered with something other than their fallback, along with a script exception that got out.
 * RunPreferencesInput empties the preferences, turns both cipher modes on and picks a branch by
 * the first byte; the reading then happens inside Guarded. The modes, the fixed clock, the
 * cloud-sync flag and the energy bar's statics belong to the process and outlive an input.
 * PreferencesSeeds writes through the same store to obtain genuinely sealed values, which it mixes
 * with damaged ones.
 */
#include "tests/fuzz/PreferencesHarness.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "game/frontend/KartEnergy.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/CryptoPlayerPrefsX.h"
#include "game/save/Money.h"
#include "game/save/SaveSettings.h"
#include "game/save/SavedKeys.h"
#include "platform/plugins/Plugins.h"
#include "platform/script_runtime/corlib/System/DateTime.h"
#include "platform/apple/UserDefaults.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/Convert.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"

namespace
{
using Game::CryptoPlayerPrefs;
using Game::CryptoPlayerPrefsX;
using OrmelEngine::PlayerPrefs;

const char* const kKey = "fuzzed";

std::string Folder()
{
    // The process id keeps runs side by side out of each other's files. The corpus test's main
    // builds the same name to delete the folder at the end, so the two must change together.
    static const std::string folder =
        (std::filesystem::temp_directory_path() / ("ormel-prefs-fuzz-" + std::to_string(getpid()))).string();
    return folder;
}

// The harness's own preferences, empty, so that nothing of an earlier input is read.
void FreshPreferences()
{
    std::string path = Folder() + "/UserDefaults";
    // The path differs on the first input and after a preference-file input, which leaves the
    // defaults pointing at Loaded. The switch comes before DeleteAll, so that the harness's own
    // file is the one emptied.
    if (apple::GetUserDefaultsPath() != path)
        apple::SetUserDefaultsPath(path);
    PlayerPrefs::DeleteAll();
}

brevix::String* Key() { return brevix::NewStringUtf8(kKey); }

// Reads the one key as every type in turn, whatever type was stored, so a reader also meets data
// tagged for another. Each comparison adds 0 or 1, which makes the sum a count of readers and not
// of elements.
int ReadEveryArray()
{
    brevix::String* key = Key();
    int read = 0;
    read += CryptoPlayerPrefsX::GetIntArray(key)->Count() > 0;
    read += CryptoPlayerPrefsX::GetFloatArray(key)->Count() > 0;
    read += CryptoPlayerPrefsX::GetBoolArray(key)->Count() > 0;
    read += CryptoPlayerPrefsX::GetStringArray(key)->Count() > 0;
    read += CryptoPlayerPrefsX::GetVector2Array(key)->Count() > 0;
    read += CryptoPlayerPrefsX::GetVector3Array(key)->Count() > 0;
    read += CryptoPlayerPrefsX::GetQuaternionArray(key)->Count() > 0;
    read += CryptoPlayerPrefsX::GetColorArray(key)->Count() > 0;
    // One component stands for the whole value, so a stored vector (0, 5) adds nothing here. The
    // rotation is compared with 1, the w of the identity rotation.
    read += CryptoPlayerPrefsX::GetVector2(key).x != 0.0f;
    read += CryptoPlayerPrefsX::GetVector3(key).z != 0.0f;
    read += CryptoPlayerPrefsX::GetQuaternion(key).w != 1.0f;
    read += CryptoPlayerPrefsX::GetColor(key).a != 0.0f;
    read += CryptoPlayerPrefsX::GetBool(key);
    CryptoPlayerPrefsX::ShowArrayType(key);
    return read;
}

int ReadEveryValue()
{
    brevix::String* key = Key();
    brevix::String* fallback = brevix::NewStringUtf8("default");
    int read = 0;
    read += CryptoPlayerPrefs::GetInt(key, -7) != -7;
    read += CryptoPlayerPrefs::GetFloat(key, -7.0f) != -7.0f;
    read += CryptoPlayerPrefs::GetLong(key, -7) != -7;
    // Compares the pointers, not the characters: only the very fallback object counts as unread,
    // so a stored text "default" returned in a new string would still count.
    read += CryptoPlayerPrefs::GetString(key, fallback) != fallback;
    return read;
}

// The hub's energy bar with its five batteries and its pop-up (inactive), started by hand with
// the stored deadline and run for one countdown step on a fixed clock.
int StartEnergyBar(const std::string& deadline)
{
    using Game::HealthMoto;
    // With the clock held at noon UTC, a deadline means the same on every run: the repair_good
    // seed's 12:30 is always 30 minutes ahead.
    brevix::SetFixedClock(brevix::DateTime::Create(2026, 12, 20, 12, 0, 0, brevix::DateTimeKind::Utc).get_Ticks());
    HealthMoto::SaveHealth(4);
    CryptoPlayerPrefs::SetString(brevix::NewStringUtf8("RepairTime"), brevix::NewStringUtf8(deadline));
    std::vector<Ormel::GameObject*> made;
    // Creates a native object, notes it for the teardown and returns its script-side counterpart.
    // The component names end at the first null, so a null component gives an object with a
    // Transform alone.
    auto make = [&](const char* name, const char* component) {
        Ormel::GameObject* object = CreateGameObjectWithComponents(name, "Transform", component, nullptr);
        made.push_back(object);
        return static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(object));
    };
    OrmelEngine::GameObject* popUpObject = make("EnergyPopUp", nullptr);
    // Deactivated before the component is added, as the bar is below, so that the engine does not
    // start it by itself while its fields are still unset.
    popUpObject->SetActive(false);
    auto* popUp = popUpObject->AddComponent<Game::EnergyPopUp>();
    popUp->center = make("Center", nullptr);
    popUp->bg = make("Dim", "MeshRenderer");
    popUp->arrow = make("Arrow", nullptr)->get_transform();
    OrmelEngine::GameObject* barObject = make("Bar", nullptr);
    barObject->SetActive(false);
    auto* bar = barObject->AddComponent<HealthMoto>();
    // Going through the addresses of the two fields lets one loop fill both the bar's row and the
    // pop-up's, each with five batteries of its own.
    for (OrmelEngine::Transform** row : {&bar->bateriesContainer, &popUp->bateriesContainer})
    {
        *row = make("Row", nullptr)->get_transform();
        for (int i = 0; i < 5; ++i)
            make("Battery", "SpriteRenderer")->get_transform()->SetParent(*row);
    }
    bar->mnuRepair = make("Marker", nullptr);
    bar->energyS = popUp;
    int read = 0;
    try
    {
        bar->Start();
        bar->Update();
        // The repair runs on the deadline as stored.
        brevix::String* kept = CryptoPlayerPrefs::GetString(brevix::NewStringUtf8("RepairTime"), brevix::EmptyString());
        // Counts only when a repair is running and the stored text is unchanged, so a deadline
        // that the bar dropped or replaced gives 0.
        read = HealthMoto::InReparation && brevix::ToUtf8(kept) == deadline;
    }
    catch (...)
    {
        // Children first: a row takes its batteries with it.
        for (auto object = made.rbegin(); object != made.rend(); ++object)
            DestroyObjectHighLevel(*object);
        // The clock is released on this path too, since the rethrow skips the code below; a script
        // exception then reaches Guarded, which records it.
        brevix::ClearFixedClock();
        throw;
    }
    for (auto object = made.rbegin(); object != made.rend(); ++object)
        DestroyObjectHighLevel(*object);
    brevix::ClearFixedClock();
    // Statics outlive the destroyed objects, so they are put back by hand; a repair still marked
    // as running would otherwise carry over into the next input.
    HealthMoto::health = HealthMoto::kFullHealth;
    HealthMoto::InReparation = false;
    Game::EnergyPopUp::energy = nullptr;
    return read;
}

// A cloud value under every wallet key (an integer when the text is one, else a text: a key
// present without an integer) read through the wallet's getters while syncing.
int ReadWalletFromCloud(const std::string& text)
{
    // The whole text must be a number that fits 32 bits. The end pointer turns down trailing
    // characters and embedded zero bytes, errno turns down what overflows long long, and the range
    // test turns down 2147483648. The errno reset is needed because strtoll leaves it alone on
    // success, and the empty text needs its own test because its end pointer would match.
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    bool integer = !text.empty() && end == text.c_str() + text.size() && errno == 0 && value >= INT32_MIN &&
                   value <= INT32_MAX;
    for (const char* key : {"Money", "Diamonds", "DoubleCoins", "DoubleDiamonds"})
        if (integer)
            plugins::CloudSetInt(key, static_cast<int32_t>(value));
        else
            plugins::CloudSetString(key, text);
    Game::SavedKeys::IsCloudSync = true;
    int read = 0;
    // An answer of 1000 coins or 50 diamonds counts as unread, so a cloud value equal to that
    // amount goes uncounted.
    read += Game::Money::get_GameMoney() != 1000;
    read += Game::Money::get_GameDiamonds() != 50;
    read += Game::Money::get_DoubleCoins();
    read += Game::Money::get_DoubleDiamonds();
    Game::SavedKeys::IsCloudSync = false;
    // FreshPreferences empties only the preferences, so the cloud values planted above need this
    // reset of their own.
    plugins::ResetPlugins();
    return read;
}

// Turns an escaping script exception into its class name and message; any other C++ exception
// passes through to the caller. A later call overwrites what an earlier one recorded, so the last
// escape is the one reported. A sum still being built when the exception comes is lost, because it
// is added to the report only once its reader returns.
template <class F>
void Guarded(PreferencesFuzzReport& report, F run)
{
    try
    {
        run();
    }
    catch (const brevix::ScriptException& raised)
    {
        report.raised = raised.object()->klass->name + ": " + brevix::ExceptionMessage(raised.object());
    }
}
} // namespace

PreferencesFuzzReport RunPreferencesInput(const uint8_t* data, size_t size)
{
    PreferencesFuzzReport report;
    if (size == 0)
        return report;
    // The explicit length keeps zero bytes inside the input, where a plain C string would end at
    // the first one.
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    FreshPreferences();
    CryptoPlayerPrefs::useRijndael(true);
    CryptoPlayerPrefs::useXor(true);
    // Selectors 4 and 5 came later; the first four keep their meaning.
    switch (data[0] % 6)
    {
    case 0:
        // The engine text under the key's hashed name, as a damaged or edited file leaves it:
        // the single values in every mode, the arrays in the game's own.
        PlayerPrefs::SetString(CryptoPlayerPrefs::hashedKey(Key()), brevix::NewStringUtf8(text));
        // Each mode pair has its own Guarded call, so an exception in one does not keep the others
        // from running. Four values in four combinations can add up to 16 to the count.
        for (bool rijndael : {true, false})
            for (bool xorMode : {true, false})
            {
                CryptoPlayerPrefs::useRijndael(rijndael);
                CryptoPlayerPrefs::useXor(xorMode);
                Guarded(report, [&] { report.read += ReadEveryValue(); });
            }
        // The loop ends with both modes off, so they go back on before the arrays are read.
        CryptoPlayerPrefs::useRijndael(true);
        CryptoPlayerPrefs::useXor(true);
        Guarded(report, [&] { report.read += ReadEveryArray(); });
        break;
    // Unlike the case above, this one writes through the encrypting store, so the text comes out
    // of decryption intact and the fuzzed bytes reach the array parsing instead of stopping at the
    // cipher.
    case 1:
        // A packed array's text as the typed values find it after decryption.
        CryptoPlayerPrefs::SetString(Key(), brevix::NewStringUtf8(text));
        Guarded(report, [&] { report.read += ReadEveryArray(); });
        break;
    case 2:
    {
        // A whole preference file, found at start.
        std::string path = Folder() + "/Loaded";
        std::filesystem::remove(path + ".last");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        // The file is complete by now: the stream above is a temporary, flushed and closed at the
        // end of its statement. The path stays on this file until the next input's
        // FreshPreferences moves it back.
        apple::SetUserDefaultsPath(path);
        Guarded(report, [&] {
            report.read += PlayerPrefs::HasKey(Key());
            report.read += ReadEveryValue() + ReadEveryArray();
        });
        break;
    }
    case 3:
        Guarded(report, [&] { report.read += Game::SaveSettings::Apply(brevix::NewStringUtf8(text)); });
        // Stands outside Guarded so that it also runs after Apply raised; a salt left over from
        // this input would change how the next ones are hashed and decrypted.
        Game::SaveSettings::Reset();
        break;
    case 4:
        // A stored repair deadline as the hub finds it at start.
        Guarded(report, [&] { report.read += StartEnergyBar(text); });
        break;
    default:
        // Cloud integers as the wallet reads them.
        Guarded(report, [&] { report.read += ReadWalletFromCloud(text); });
        break;
    }
    CryptoPlayerPrefs::useRijndael(true);
    CryptoPlayerPrefs::useXor(true);
    return report;
}

namespace
{
std::vector<uint8_t> Input(uint8_t selector, const std::string& text)
{
    std::vector<uint8_t> bytes{selector};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::string Base64(const std::vector<uint8_t>& bytes)
{
    auto* array = brevix::NewArray<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), array->data());
    return brevix::ToUtf8(brevix::Convert::ToBase64String(array));
}

// What the store itself writes under the fuzzed key for a value.
template <class Write>
std::string StoredBy(Write write)
{
    FreshPreferences();
    write(Key());
    // Reads through PlayerPrefs and not through a decrypting getter, so the sealed text itself
    // comes back, ready for selector 0 to plant. The key must be hashed under the salt that was in
    // force for the write, which is why both happen in one call.
    return brevix::ToUtf8(PlayerPrefs::GetString(CryptoPlayerPrefs::hashedKey(Key()), brevix::EmptyString()));
}
} // namespace

std::vector<std::pair<const char*, std::vector<uint8_t>>> PreferencesSeeds()
{
    CryptoPlayerPrefs::useRijndael(true);
    CryptoPlayerPrefs::useXor(true);
    std::string sealedInt = StoredBy([](brevix::String* key) { CryptoPlayerPrefs::SetInt(key, 1234); });
    std::string sealedText =
        StoredBy([](brevix::String* key) { CryptoPlayerPrefs::SetString(key, brevix::NewStringUtf8("Grusk")); });
    int32_t salt = CryptoPlayerPrefs::salt;
    // The salt moves by one for a single write, which gives a well-formed value sealed under the
    // wrong salt. It goes back before the key is hashed for the file seeds, since those are read
    // under the usual salt.
    CryptoPlayerPrefs::setSalt(salt + 1);
    std::string otherSalt = StoredBy([](brevix::String* key) { CryptoPlayerPrefs::SetInt(key, 1234); });
    CryptoPlayerPrefs::setSalt(salt);
    const std::string header = "OrmelUserDefaults 1\n";
    std::string hashed = brevix::ToUtf8(CryptoPlayerPrefs::hashedKey(Key()));
    // The corpus test sorts the seeds by name: those in its good list must read something, those
    // in its quiet list nothing, and any other must log an error. A new or renamed seed has to fit
    // that sorting.
    return {
        {"value_int", Input(0, sealedInt)},
        {"value_text", Input(0, sealedText)},
        {"value_other_salt", Input(0, otherSalt)},
        {"value_not_base64", Input(0, "not*base64!")},
        {"value_bad_padding", Input(0, "AAAAAAAAAAAAAAAAAAAAAA==")},
        {"value_number", Input(0, "1234")},
        {"value_long", Input(0, std::string(300, 'Q'))},
        {"array_ints", Input(1, Base64({1, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}))},
        {"array_floats", Input(1, Base64({0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x80, 0x3F}))},
        {"array_wrong_tag", Input(1, Base64({9, 0, 0, 0, 0}))},
        // Two 2D vectors (17 bytes): whole for Vector2, of the wrong length for Vector3.
        {"array_vector2s", Input(1, Base64({4, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40, 0, 0, 0x80, 0x40}))},
        // A rotation's 17 bytes read as colours: the length passes, the type byte does not.
        {"array_quaternion", Input(1, Base64({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F}))},
        {"array_bad_base64", Input(1, "AQ=AAAAA")},
        {"array_type_past_names", Input(1, Base64({200, 0, 0, 0, 0}))},
        {"array_bad_length", Input(1, Base64({5, 0, 0, 0, 0, 0, 0}))},
        {"array_bools", Input(1, Base64({2, 9, 0, 0, 0, 0x0D, 0x01}))},
        {"array_huge_bool_count", Input(1, Base64({2, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}))},
        {"array_negative_bool_count", Input(1, Base64({2, 0, 0, 0, 0x80, 0xFF}))},
        {"array_strings", Input(1, Base64({3, 0, 1, 3}) + "||a|b")},
        {"array_string_past_text", Input(1, Base64({3, 200}) + "|short")},
        {"array_no_separator", Input(1, Base64({3, 1}) + "x")},
        {"array_separator_early", Input(1, "Aw|x")},
        {"file_good", Input(2, header + "s\t" + hashed + "\t" + sealedInt + "\ni\tplain\t3\nf\tvolume\t0x1p-1\n")},
        {"file_truncated", Input(2, header + "s\t" + hashed + "\t" + sealedInt.substr(0, 10))},
        {"file_bad_line", Input(2, header + "i\tk\t12abc\n")},
        {"file_bad_escape", Input(2, header + "s\tk\tbad \\q\n")},
        {"file_no_header", Input(2, "i\tk\t1\n")},
        {"file_typed", Input(2, "OrmelUserDefaults 2\ns\t" + hashed + "\t" + sealedInt +
                                    "\nn\tc\tflag\t1\nn\td\tvolume\t0x1p-1\na\tAppleLanguages\t2\ten\tde\n")},
        {"file_bad_type_code", Input(2, "OrmelUserDefaults 2\nn\tz\tk\t1\n")},
        {"file_array_count", Input(2, "OrmelUserDefaults 2\na\tk\t3\tone\n")},
        {"settings_good", Input(3, "salt = 7\nprivateKey = abc\nkeys = a,b\nderivationSalt = AAECAwQFBgcICQoLDA==\n")},
        {"settings_bad", Input(3, "salt = 9999999999\nkeys = ,\nderivationSalt = !!\nwhat\n")},
        {"repair_good", Input(4, "2026-12-20T12:30:00Z")},
        {"repair_local_text", Input(4, "12/20/2026 12:30:00")},
        {"repair_garbage", Input(4, "2026-13-45T99:99:99Z")},
        {"repair_far_past", Input(4, "0001-01-01T00:00:00Z")},
        {"repair_far_future", Input(4, "9999-12-31T23:59:59Z")},
        {"cloud_largest", Input(5, "2147483647")},
        {"cloud_negative", Input(5, "-2147483648")},
        {"cloud_no_value", Input(5, "")},
    };
}
