// The catalogue of saved keys and the one cloud-first read.
#include <climits>
#include <set>
#include <string>

#include "game/save/CloudStorage.h"
#include "tests/game/save/SaveTestSupport.h"

namespace savetest
{
namespace
{
using Game::CloudRule;
using Game::SavedKeys;
using Game::SavedStore;
using Game::SavedType;

// Checks the table of saved keys entry by entry, then the rules by which a local value gives way
// to the cloud's. The first test walks the whole catalogue and pins its counts and some sample
// defaults. The second fills the plug-in's cloud record, runs a table of cases through
// CloudFirstInt and CloudFirstText, and finally inspects the recorded calls to show that reading
// wrote nothing. Whether the cloud is asked at all hangs on the static `IsCloudSync`, which the
// cases switch and the fixture turns off again.
std::u16string Default(const char16_t* key)
{
    const Game::SavedKey* entry = SavedKeys::Find(key);
    return entry != nullptr && entry->defaultValue != nullptr ? entry->defaultValue : u"<none>";
}
} // namespace

TEST_F(SaveTest, TheCatalogueHoldsEveryKeyOnceWithItsStoreTypeAndDefault)
{
    int encrypted = 0, plain = 0;
    std::set<std::u16string> keys;
    for (const Game::SavedKey& entry : SavedKeys::Catalogue())
    {
        (entry.store == SavedStore::Encrypted ? encrypted : plain)++;
        // Inserting a key that is already in the set reports false, which is how a duplicate
        // shows; the message then names it.
        EXPECT_TRUE(keys.insert(entry.key).second) << brevix::ToUtf8(brevix::NewString(entry.key));
        EXPECT_NE(nullptr, entry.owner);
        // Only the mirrored keys are read from the cloud, and only from the encrypted store.
        if (entry.cloud != CloudRule::Local)
        {
            EXPECT_EQ(SavedStore::Encrypted, entry.store);
        }
    }
    // The counts are fixed on purpose: adding or removing a saved key fails here until the numbers
    // are brought into line, 51 + 8 = 59.
    EXPECT_EQ(59, encrypted + plain);
    EXPECT_EQ(51, encrypted);
    EXPECT_EQ(8, plain);

    // Defaults are kept as text whatever the key's type, so the number 1000 is compared as
    // characters.
    EXPECT_EQ(u"1000", Default(u"Money"));
    EXPECT_EQ(u"50", Default(u"Diamonds"));
    EXPECT_EQ(u"5", Default(u"Health"));
    EXPECT_EQ(u"CHS-001", Default(u"MyChasis"));
    EXPECT_EQ(u"Pimbrook", Default(u"SelectedChar"));
    EXPECT_EQ(u"Right", Default(u"GameControl"));
    EXPECT_EQ(u"<none>", Default(u"AcceptedTerms"));
    EXPECT_EQ(nullptr, SavedKeys::Find(u"cryptotest_int"));
    EXPECT_EQ(SavedStore::Plain, SavedKeys::Find(u"MusicVolume")->store);
    EXPECT_EQ(SavedType::Float, SavedKeys::Find(u"AppVersion")->type);
    EXPECT_EQ(CloudRule::Stat, SavedKeys::Find(u"Turbo")->cloud);
    EXPECT_EQ(CloudRule::Balance, SavedKeys::Find(u"Diamonds")->cloud);
    EXPECT_EQ(CloudRule::Local, SavedKeys::Find(u"Health")->cloud);
}

TEST_F(SaveTest, TheCloudIsReadFirstOnlyWhileSyncingAndNeverWrittenBack)
{
    // Exactly five values are set, and the count of cloud writes at the end relies on that.
    // Diamonds and MyEscape are left out to serve as the keys absent from the cloud.
    plugins::CloudSetInt("Money", 2000);
    plugins::CloudSetInt("Speed", 4);
    plugins::CloudSetInt("Turbo", 20);
    plugins::CloudSetInt("DoubleCoins", 1);
    plugins::CloudSetString("MyWheels", "WHL-007");
    struct Case
    {
        const char* key;
        CloudRule rule;
        int32_t local;
        bool syncing;
        int32_t expected;
    };
    // The cap touches only the stat rule: Turbo's 20 becomes 9, while Money's 2000 passes through
    // under the balance rule.
    const int32_t maximumLevel = 9;
    // The rule comes from the case and not from the catalogue, so one key can be tried under
    // several rules. FlagAlone and Flag both read only a cloud value of 1 as yes while syncing,
    // and both keep the local value otherwise.
    const Case cases[] = {
        {"Money", CloudRule::Balance, 1500, false, 1500}, // not syncing
        {"Money", CloudRule::Balance, 1500, true, 2000},  // the larger balance
        {"Money", CloudRule::Balance, 2500, true, 2500},
        {"Diamonds", CloudRule::Balance, 50, true, 50}, // absent in the cloud
        {"Speed", CloudRule::Stat, 2, true, 4},
        {"Speed", CloudRule::Stat, 5, true, 5},
        {"Turbo", CloudRule::Stat, 2, true, 9}, // capped at the maximum level
        {"Turbo", CloudRule::FlagAlone, 1, true, 0}, // the cloud's 20 is no 1
        {"Diamonds", CloudRule::FlagAlone, 1, true, 0}, // absent in the cloud: no
        {"Diamonds", CloudRule::FlagAlone, 1, false, 1},
        {"DoubleCoins", CloudRule::Flag, 0, true, 1},
        {"DoubleCoins", CloudRule::Flag, 0, false, 0},
        {"Money", CloudRule::Flag, 1, true, 0}, // a flag is yes only at 1
        {"Money", CloudRule::Local, 7, true, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.key << " local " << c.local << " syncing " << c.syncing);
        SavedKeys::IsCloudSync = c.syncing;
        // The local value is handed in by the caller; the function does not look it up, which is
        // why the local store can stay empty throughout.
        EXPECT_EQ(c.expected, SavedKeys::CloudFirstInt(S(c.key), c.rule, c.local, maximumLevel));
    }

    SavedKeys::IsCloudSync = false;
    EXPECT_EQ("WHL-001", U(SavedKeys::CloudFirstText(S("MyWheels"), S("WHL-001"))));
    SavedKeys::IsCloudSync = true;
    EXPECT_EQ("WHL-007", U(SavedKeys::CloudFirstText(S("MyWheels"), S("WHL-001"))));
    // Syncing is on, but the cloud has no such key, so the caller's own text is returned.
    EXPECT_EQ("ESC-001", U(SavedKeys::CloudFirstText(S("MyEscape"), S("ESC-001"))));

    // Reads only: the test's own five writes are the cloud's only ones, and nothing reached
    // the local store.
    int writes = 0;
    // `rfind` with position 0 matches only at the start of the text, so this counts the recorded
    // calls that begin with "cloud Set"; each match adds 1.
    for (const std::string& call : plugins::PluginCalls())
        writes += call.rfind("cloud Set", 0) == 0;
    EXPECT_EQ(5, writes);
    EXPECT_FALSE(Game::CryptoPlayerPrefs::HasKey(S("Money")));
    // The cloud still holds 2000 even though one case had a larger local balance of 2500: the
    // larger value is returned but not pushed up.
    EXPECT_EQ(2000, Game::iCloudBinding::intForKey(S("Money")));
}
} // namespace savetest
