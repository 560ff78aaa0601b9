// Every mirrored saved value read by its owner through the one cloud-first read: for each key
// the cloud mirrors, the value its reader gives with nothing saved, the local value only, the
// cloud value only and both, while syncing, and the local value alone while not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/frontend/OptionsController.h"
#include "game/garage/BuyUpgrade.h"
#include "game/garage/UICustomize.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/UserInfo.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "game/save/SavedKeys.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "tests/game/garage/GarageTestSupport.h"

namespace garagetest
{
namespace cloudfirst
{
using Game::CryptoPlayerPrefs;

class CloudFirstReadTest : public GarageTest
{
};

// A mirrored key: how its local and cloud values are written, what its owner reads, and what
// the owner reads in each of the five states.
struct Mirrored
{
    const char16_t* key;
    std::function<void()> writeLocal;
    std::function<void()> writeCloud;
    std::function<std::string()> read;
    std::string neither, localOnly, cloudOnly, both, notSyncing;
};

std::string Number(int32_t value) { return std::to_string(value); }
std::string Flag(bool value) { return value ? "yes" : "no"; }
std::string Text(brevix::String* value) { return value != nullptr ? brevix::ToUtf8(value) : "<null>"; }

void LocalInt(const char* key, int32_t value) { CryptoPlayerPrefs::SetInt(brevix::NewStringUtf8(key), value); }
void LocalText(const char* key, const char* value)
{
    CryptoPlayerPrefs::SetString(brevix::NewStringUtf8(key), brevix::NewStringUtf8(value));
}

Game::ItemGame* Item(const char* id)
{
    auto* item = brevix::New<Game::ItemGame>();
    item->id = brevix::NewStringUtf8(id);
    return item;
}
} // namespace cloudfirst

using cloudfirst::CloudFirstReadTest;

TEST_F(CloudFirstReadTest, EveryMirroredKeyIsReadCloudFirstByItsOwner)
{
    using namespace cloudfirst;
    using Game::Money;
    using Game::UpgradeStats;
    // Owned locally: the parts and drivers the texts name, so the ownership checks pass.
    auto owned = [] {
        for (const char* id : {"CHS-002", "CHS-007", "WHL-002", "WHL-007", "ESC-002", "ESC-007", "Tobrin", "Feyla"})
            LocalInt(id, 1);
    };
    const Mirrored keys[] = {
        // Balances: the larger wins.
        {u"Money", [] { LocalInt("Money", 1500); }, [] { plugins::CloudSetInt("Money", 2500); },
         [] { return Number(Money::get_GameMoney()); }, "1000", "1500", "2500", "2500", "1500"},
        {u"Diamonds", [] { LocalInt("Diamonds", 70); }, [] { plugins::CloudSetInt("Diamonds", 40); },
         [] { return Number(Money::get_GameDiamonds()); }, "50", "70", "50", "70", "70"},
        // Doubling: while syncing the cloud alone decides, held or not.
        {u"DoubleCoins", [] { LocalInt("DoubleCoins", 1); }, [] { plugins::CloudSetInt("DoubleCoins", 1); },
         [] { return Flag(Money::get_DoubleCoins()); }, "no", "no", "yes", "yes", "yes"},
        {u"DoubleDiamonds", [] { LocalInt("DoubleDiamonds", 1); }, [] { plugins::CloudSetInt("DoubleDiamonds", 0); },
         [] { return Flag(Money::get_DoubleDiamonds()); }, "no", "no", "no", "no", "yes"},
        // The kart's parts: the cloud's text when it holds one.
        {u"MyChasis", [] { LocalText("MyChasis", "CHS-002"); }, [] { plugins::CloudSetString("MyChasis", "CHS-007"); },
         [] { return Text(Game::UserInfo::get_MotoChasis()); }, "CHS-001", "CHS-002", "CHS-007", "CHS-007", "CHS-002"},
        {u"MyWheels", [] { LocalText("MyWheels", "WHL-002"); }, [] { plugins::CloudSetString("MyWheels", "WHL-007"); },
         [] { return Text(Game::UserInfo::get_MotoWheels()); }, "WHL-001", "WHL-002", "WHL-007", "WHL-007", "WHL-002"},
        {u"MyEscape", [] { LocalText("MyEscape", "ESC-002"); }, [] { plugins::CloudSetString("MyEscape", "ESC-007"); },
         [] { return Text(Game::UserInfo::get_MotoEscape()); }, "ESC-001", "ESC-002", "ESC-007", "ESC-007", "ESC-002"},
        {u"SelectedChar", [] { LocalText("SelectedChar", "Tobrin"); }, [] { plugins::CloudSetString("SelectedChar", "Feyla"); },
         [] { return Text(Game::RaceCharracterSelection::get_CharracterName()); }, "Pimbrook", "Tobrin", "Feyla", "Feyla",
         "Tobrin"},
        // Stat levels: the larger wins, the cloud's capped at 16.
        {u"Speed", [] { LocalInt("Speed", 3); }, [] { plugins::CloudSetInt("Speed", 16); },
         [] { return Number(UpgradeStats::get_statSpeed()); }, "1", "3", "16", "16", "3"},
        {u"Acceleration", [] { LocalInt("Acceleration", 3); }, [] { plugins::CloudSetInt("Acceleration", 20); },
         [] { return Number(UpgradeStats::get_statAcc()); }, "1", "3", "16", "16", "3"},
        {u"Turbo", [] { LocalInt("Turbo", 9); }, [] { plugins::CloudSetInt("Turbo", 5); },
         [] { return Number(UpgradeStats::get_statTurbo()); }, "1", "9", "5", "9", "9"},
        // The option screen's full-upgrade check reads the same points: the cloud's 30 is full.
        {u"Speed", [] { LocalInt("Speed", 12); }, [] { plugins::CloudSetInt("Speed", 30); },
         [] { return Flag(Game::OptionsController::fullUpgrade(Game::BuyUpgrade::TypeUpgrade::Speed)); }, "no", "no",
         "yes", "yes", "no"},
        // A part id: the garage's item record reads the cloud's flag when it holds one.
        {u"<part id>", [] { LocalInt("WHL-009", 1); }, [] { plugins::CloudSetInt("WHL-009", 0); },
         [] { return Flag(Item("WHL-009")->get_unlocked()); }, "no", "yes", "no", "no", "yes"},
    };
    // Every key the catalogue says the cloud mirrors is in the table.
    int mirrored = 0;
    for (const Game::SavedKey& entry : Game::SavedKeys::Catalogue())
        if (entry.cloud != Game::CloudRule::Local)
        {
            ++mirrored;
            bool listed = false;
            for (const Mirrored& m : keys)
                listed = listed || std::u16string_view(m.key) == entry.key;
            EXPECT_TRUE(listed) << brevix::ToUtf8(brevix::NewString(entry.key));
        }
    EXPECT_EQ(mirrored, 12);

    struct State
    {
        const char* name;
        bool local, cloud, syncing;
        std::string Mirrored::*expected;
    };
    const State states[] = {{"neither", false, false, true, &Mirrored::neither},
                            {"local only", true, false, true, &Mirrored::localOnly},
                            {"cloud only", false, true, true, &Mirrored::cloudOnly},
                            {"both", true, true, true, &Mirrored::both},
                            {"both, not syncing", true, true, false, &Mirrored::notSyncing}};
    for (const Mirrored& m : keys)
        for (const State& state : states)
        {
            SCOPED_TRACE(brevix::ToUtf8(brevix::NewString(m.key)) + ", " + state.name);
            OrmelEngine::PlayerPrefs::DeleteAll();
            plugins::ResetPlugins();
            owned();
            if (state.local)
                m.writeLocal();
            if (state.cloud)
                m.writeCloud();
            Game::SavedKeys::IsCloudSync = state.syncing;
            EXPECT_EQ(m.read(), m.*state.expected);
        }
    Game::SavedKeys::IsCloudSync = false;
}
} // namespace garagetest
