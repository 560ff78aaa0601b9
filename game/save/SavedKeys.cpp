/*
 * Holds the table of saved keys and reads the values that the cloud store may mirror. ReadInt
 * looks up a key's default and cloud rule in the table, reads the local value through
 * CryptoPlayerPrefs and lets CloudFirstInt choose between it and the cloud's. ReadText does the
 * same for texts without consulting the table. IsCloudSync is the one piece of changing state, and
 * while it is false every read returns the local value.
 */
#include "game/save/SavedKeys.h"

#include <string>
#include <string_view>

#include "game/GameScripts.h"
#include "game/save/CloudStorage.h"
#include "game/save/CryptoPlayerPrefs.h"

namespace Game
{
namespace
{
// Short names that keep each row of the table on one line.
constexpr SavedStore kEnc = SavedStore::Encrypted;
constexpr SavedStore kPlain = SavedStore::Plain;
constexpr SavedType kInt = SavedType::Int;
constexpr SavedType kFlag = SavedType::Flag;
constexpr SavedType kText = SavedType::Text;
constexpr SavedType kFloat = SavedType::Float;
constexpr CloudRule kLocal = CloudRule::Local;

// Key or rule, rule?, store, type, default, owner, cloud.
constexpr SavedKey kCatalogue[] = {
    // Wallet.
    {u"Money", false, kEnc, kInt, u"1000", u"wallet", CloudRule::Balance},
    {u"Diamonds", false, kEnc, kInt, u"50", u"wallet", CloudRule::Balance},
    {u"DoubleCoins", false, kEnc, kFlag, u"0", u"wallet", CloudRule::FlagAlone},
    {u"DoubleDiamonds", false, kEnc, kFlag, u"0", u"wallet", CloudRule::FlagAlone},
    {u"BigBankRevelated", false, kEnc, kFlag, u"0", u"wallet", kLocal},
    {u"M1200", false, kEnc, kFlag, u"0", u"race", kLocal},
    {u"M1600", false, kEnc, kFlag, u"0", u"race", kLocal},
    {u"M1900", false, kEnc, kFlag, u"0", u"race", kLocal},
    {u"M10000", false, kEnc, kFlag, u"0", u"race", kLocal},
    // Kart and parts.
    {u"MyChasis", false, kEnc, kText, u"CHS-001", u"user info, garage", CloudRule::Text},
    {u"MyWheels", false, kEnc, kText, u"WHL-001", u"user info, garage", CloudRule::Text},
    {u"MyEscape", false, kEnc, kText, u"ESC-001", u"user info, garage", CloudRule::Text},
    {u"<part id>", true, kEnc, kFlag, u"0", u"garage, hub camera", CloudRule::Flag},
    {u"RestoreMoto", false, kEnc, kFlag, u"0", u"start-up", kLocal},
    // Roster.
    {u"<character name>", true, kEnc, kFlag, u"0", u"roster, tournaments", kLocal},
    {u"SelectedChar", false, kEnc, kText, u"Pimbrook", u"roster", CloudRule::Text},
    {u"Group", false, kEnc, kText, u"One", u"roster", kLocal},
    {u"Collected", false, kEnc, kInt, u"9", u"garage and roster, achievements", kLocal},
    // Stats.
    {u"Speed", false, kEnc, kInt, u"1", u"stat upgrades, options", CloudRule::Stat},
    {u"Acceleration", false, kEnc, kInt, u"1", u"stat upgrades, options", CloudRule::Stat},
    {u"Turbo", false, kEnc, kInt, u"1", u"stat upgrades, options", CloudRule::Stat},
    // Player and settings.
    {u"UserName", false, kEnc, kText, u"<the device's name>", u"user info", kLocal},
    {u"UserID", false, kEnc, kText, u"<the device's identifier>", u"user info, server client", kLocal},
    {u"Age", false, kEnc, kInt, u"0", u"user info", kLocal},
    {u"MaxAge", false, kEnc, kInt, u"13", u"settings screen", kLocal},
    {u"AgeValidated", false, kEnc, kFlag, u"0", u"main UI, settings", kLocal},
    {u"AcceptedTerms", false, kEnc, kFlag, nullptr, u"start-up, main UI", kLocal},
    {u"ToonUserName", false, kEnc, kFlag, u"0", u"main UI, display-name picker", kLocal},
    {u"GameControl", false, kEnc, kText, u"Right", u"settings, first race", kLocal},
    // Energy.
    {u"Health", false, kEnc, kInt, u"5", u"kart energy", kLocal},
    {u"InRepair", false, kEnc, kFlag, u"0", u"kart energy", kLocal},
    {u"RepairTime", false, kEnc, kText, nullptr, u"kart energy", kLocal},
    // Start-up and tutorials.
    {u"RestartValues", false, kEnc, kFlag, u"0", u"start-up", kLocal},
    {u"OnClearTutorial", false, kEnc, kText, u"Tutorial", u"start-up, first race", kLocal},
    {u"Tutorial<flag name>", true, kEnc, kFlag, u"0", u"tutorial badges, cups", kLocal},
    {u"NewBadge", false, kEnc, kFlag, u"0", u"main menu", kLocal},
    {u"AppVersion", false, kEnc, kFloat, u"0", u"version check", kLocal},
    // Cups.
    {u"<cup id>-SerieTime", true, kEnc, kFloat, u"3.402823E+38", u"cups", kLocal},
    {u"<cup id>-PlayPriceDiamond", true, kEnc, kInt, u"0", u"cups, main UI, options", kLocal},
    {u"<cup id>-Unlocked", true, kEnc, kFlag, u"1", u"cups, main UI, options", kLocal},
    {u"<cup id>-Score-<driver>", true, kEnc, kInt, u"0", u"cups, race screens, options", kLocal},
    {u"<cup id>-Level", true, kEnc, kInt, u"1", u"options", kLocal},
    {u"<cup id>-Pieces1", true, kEnc, kInt, u"0", u"trophies", kLocal},
    {u"<cup id>-Pieces2", true, kEnc, kInt, u"0", u"trophies", kLocal},
    {u"<cup id>-NumberUnlocks", true, kEnc, kInt, u"0", u"trophies", kLocal},
    {u"CurrentGirl", false, kEnc, kInt, u"0", u"cups", kLocal},
    {u"CurrentWeekTournaments", false, kEnc, kInt, u"1", u"cups", kLocal},
    // Tournaments.
    {u"<tournament name>", true, kEnc, kFlag, u"0", u"tournaments, main UI", kLocal},
    {u"<tournament name><level>P", true, kEnc, kInt, u"5", u"race screens, tournaments", kLocal},
    {u"Tournament unlocked: <tournament name>", true, kEnc, kFlag, u"0", u"race screens", kLocal},
    {u"TUN", false, kEnc, kInt, u"0", u"tournaments", kLocal},
    // Plain: the framework's and the UI kit's own settings.
    {u"CurrentLanguage", false, kPlain, kText, u"", u"localisation", kLocal},
    {u"SL", false, kPlain, kInt, u"<the device's language>", u"localisation", kLocal},
    {u"SoundVolume", false, kPlain, kFloat, u"1", u"sounds and volumes", kLocal},
    {u"MusicVolume", false, kPlain, kFloat, u"1", u"sounds and volumes", kLocal},
    {u"Sound", false, kPlain, kFloat, u"1", u"UI kit", kLocal},
    {u"Language", false, kPlain, kText, u"English", u"UI kit localisation", kLocal},
    {u"<UI kit option>", true, kPlain, SavedType::TextOrInt, u"<the option's own state>", u"UI kit", kLocal},
    {u"<UI kit input>", true, kPlain, kText, nullptr, u"UI kit", kLocal},
};
} // namespace

// Off at start, so reads stay local until something turns syncing on.
bool SavedKeys::IsCloudSync = false;

// The span views a constant table, so it stays valid for the whole run. It includes the rule
// entries, whose key is a pattern and not a key to read.
std::span<const SavedKey> SavedKeys::Catalogue() { return kCatalogue; }

const SavedKey* SavedKeys::Find(std::u16string_view key)
{
    // Rule entries are skipped, so neither a pattern nor a key built from one is found: "<cup
    // id>-Level" gives null, and so does a real cup's level key.
    for (const SavedKey& entry : kCatalogue)
        if (!entry.isRule && std::u16string_view(entry.key) == key)
            return &entry;
    return nullptr;
}

brevix::String* SavedKeys::DefaultText(const char16_t* key)
{
    const SavedKey* entry = Find(key);
    // The text comes back as the table has it. Where the default is a description in angle
    // brackets, as for "UserName", the caller has to work out the real value itself.
    return entry != nullptr && entry->defaultValue != nullptr ? brevix::Intern(entry->defaultValue) : nullptr;
}

// Picks between the local and the cloud integer, and writes neither. The order of the tests
// matters: syncing is checked before the cloud is touched, and FlagAlone is settled before the
// test for a held key.
int32_t SavedKeys::CloudFirstInt(brevix::String* key, CloudRule rule, int32_t local, int32_t maximumLevel)
{
    // Text has no integer to compare, so it is treated like Local here; CloudFirstText is the read
    // for such keys.
    if (rule == CloudRule::Local || rule == CloudRule::Text || !IsCloudSync)
        return local;
    // The local value plays no part. With local 1 and no cloud value the result is 0, where Flag
    // would keep the 1.
    if (rule == CloudRule::FlagAlone)
        return iCloudBinding::intForKey(key) == 1 ? 1 : 0;
    // A key the cloud does not hold must not be read as 0, which would switch off a flag that is
    // set locally.
    if (!iCloudBinding::hasKey(key))
        return local;
    int32_t cloud = iCloudBinding::intForKey(key);
    switch (rule)
    {
    // A held cloud value wins even against a set local flag: local 1 and cloud 0 give 0.
    case CloudRule::Flag: return cloud == 1 ? 1 : 0;
    // With local 1000, a cloud value of 2500 gives 2500 and one of 400 gives 1000. The maximum
    // level is not applied to balances.
    case CloudRule::Balance: return cloud > local ? cloud : local;
    // With local 2 and a maximum of 5, a cloud value of 9 gives 5, 4 gives 4, and 1 leaves the
    // local 2.
    case CloudRule::Stat: return cloud > local ? (cloud < maximumLevel ? cloud : maximumLevel) : local;
    // Local and Text have already returned above; this covers a rule added to the enum without a
    // case here.
    default: return local;
    }
}

int32_t SavedKeys::ReadInt(brevix::String* key, int32_t maximumLevel)
{
    const SavedKey* entry = Find(brevix::NotNull(key)->View());
    // Part ids are built at run time and have no entry of their own, so a key not found is read as
    // a flag with default 0. A key built from any other rule would be treated the same way, so it
    // does not belong here.
    const CloudRule rule = entry != nullptr ? entry->cloud : CloudRule::Flag;
    int32_t fallback = 0;
    // Reads the leading digits of the default: "1000" goes 1, 10, 100, 1000. It stops at the first
    // other character, so a description gives 0, and a negative default would give 0 as well.
    if (entry != nullptr && entry->defaultValue != nullptr)
        for (const char16_t* c = entry->defaultValue; *c >= u'0' && *c <= u'9'; ++c)
            fallback = fallback * 10 + (*c - u'0');
    // The local value is read in every case, since the rules need it to compare with or to fall
    // back on.
    return CloudFirstInt(key, rule, CryptoPlayerPrefs::GetInt(key, fallback), maximumLevel);
}

// The key's catalogue entry is not looked up, so the caller supplies the default and must itself
// know that the key is one the cloud mirrors.
brevix::String* SavedKeys::ReadText(brevix::String* key, brevix::String* localDefault)
{
    return CloudFirstText(key, CryptoPlayerPrefs::GetString(key, localDefault));
}

brevix::String* SavedKeys::CloudFirstText(brevix::String* key, brevix::String* local)
{
    // No cloud rule is checked here: any key passed in is taken from the cloud when it is held
    // there.
    if (!IsCloudSync || !iCloudBinding::hasKey(key))
        return local;
    // Texts have no order to compare by, so a held cloud text replaces the local one outright.
    return iCloudBinding::stringForKey(key);
}

BREVIX_DEFINE_CLASS(SavedKeys, brevix::Object, kGameImage, "", "SavedKeys", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("IsCloudSync", &SavedKeys::IsCloudSync);
    // Only the methods on integers and runtime strings are registered; Catalogue, Find and
    // DefaultText deal in native spans and pointers and are left to C++ callers.
    d.AddMethod<&SavedKeys::CloudFirstInt>("CloudFirstInt", kMethodPublic, {"key", "rule", "local", "maximumLevel"});
    d.AddMethod<&SavedKeys::CloudFirstText>("CloudFirstText", kMethodPublic, {"key", "local"});
    d.AddMethod<&SavedKeys::ReadInt>("ReadInt", kMethodPublic, {"key", "maximumLevel"});
    d.AddMethod<&SavedKeys::ReadText>("ReadText", kMethodPublic, {"key", "localDefault"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::CloudRule, Game::kGameImage, "", "CloudRule")
{
    // A new cloud rule needs a line here, a value in the enum and a case in CloudFirstInt.
    BREVIX_ENUM_VALUE(Game::CloudRule, Local);
    BREVIX_ENUM_VALUE(Game::CloudRule, Text);
    BREVIX_ENUM_VALUE(Game::CloudRule, Flag);
    BREVIX_ENUM_VALUE(Game::CloudRule, Balance);
    BREVIX_ENUM_VALUE(Game::CloudRule, Stat);
    BREVIX_ENUM_VALUE(Game::CloudRule, FlagAlone);
}
