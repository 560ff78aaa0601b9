// The cup race's start from the options menu's character step: nothing at energy 0; otherwise a
// unit spent and saved at once and, a second later, the drivers' provisional points under their
// saved scores and in the booked points, the cup's play count (at most 10) and lock, the night
// flag, the echo and the circuit's load. A driver list that cannot be booked (none, a name twice,
// more than four besides the player) is refused with a log line before the energy is taken. The
// cup race's report names the cup and the circuit's level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/frontend/OptionsMenuTestSupport.h"

namespace frontendtest
{
namespace cupstarttest
{
using Game::CryptoPlayerPrefs;
using Game::CupsManager;
using Game::CustomState;
using Game::GhostPrefs;
using Game::OptionsController;
using ormel::support::RunFor;

class CupStartTest : public OptionsMenuTest
{
protected:
    // The menu at its character step in the cups, the cup race chosen.
    OptionsController* AtRun(const std::vector<std::string>& drivers, const std::string& circuit = "Lagoon")
    {
        // The menu is built first and its state then set by hand, which puts the test at the
        // character step without walking through the earlier screens.
        OptionsController* menu = Menu();
        Game::GT::Game = Game::TypeGame::Cups;
        menu->ThisState = CustomState::Charr;
        // The cup's record is changed in place. Its id T0 is the prefix of the saved keys that the
        // tests read, such as T0-Score-Me.
        Game::TrackInfo* track = CupsManager::get_InfoTrack();
        track->id = S("T0");
        track->circuit = S(circuit);
        // Starts as true so that a day circuit has something to switch off.
        track->night = true;
        // An empty list gives an array of length zero, not null. The test that wants no list at
        // all sets null itself.
        track->playerNames = brevix::NewArray<brevix::String*>((int32_t)drivers.size());
        for (size_t i = 0; i < drivers.size(); ++i)
            (*track->playerNames)[(int32_t)i] = S(drivers[i]);
        return menu;
    }
    static int Score(const std::string& name) { return GhostPrefs::GetInt(S("T0-Score-" + name), 0); }
    // Returns -1 both when no table has been made and when the name is not in it. Real bookings
    // here are 10 or more, so -1 cannot be mistaken for one.
    static int Booked(const std::string& name)
    {
        int32_t points = -1;
        return CupsManager::oldPoints != nullptr && CupsManager::oldPoints->TryGetValue(S(name), points) ? points : -1;
    }
    // -1 means that nothing was ever saved, which keeps it apart from a saved 0.
    static int SavedHealth() { return CryptoPlayerPrefs::GetInt(S("Health"), -1); }
};

TEST_F(CupStartTest, AUnitIsSpentAtOnceAndASecondLaterThePointsAreBookedAndTheCircuitLoads)
{
    OptionsController* menu = AtRun({"Me", "Grusk", "Pimbrook", "Tovian", "Fennowyn"});
    // One driver with a small saved score, one with a large one and three with none: the points
    // must be added to what is there, not replace it.
    GhostPrefs::SetInt(S("T0-Score-Me"), 7);
    GhostPrefs::SetInt(S("T0-Score-Grusk"), 100);
    CryptoPlayerPrefs::SetInt(S("T0-Unlocked"), 1);
    LogRecorder log;
    menu->ToRunClick();
    // Read before any frame has run: the energy drops from 5 to 4 inside the click itself, in
    // memory and in the save.
    EXPECT_EQ(Game::HealthMoto::health, 4);
    EXPECT_EQ(SavedHealth(), 4);
    // 0.9 s and then 0.2 s put one look before and one after the delay of a second.
    RunFor(0.9);
    EXPECT_EQ(Score("Me"), 7) << "nothing is booked before the second";
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 0);
    RunFor(0.2);

    // The player's 10 points on top of the saved 7.
    EXPECT_EQ(Score("Me"), 17);
    EXPECT_EQ(Booked("Me"), 10);
    // Which opponent gets which amount is drawn by chance, so the four amounts are compared as a
    // set, while each driver's score is tied to that driver's own booking. Grusk with 25 booked,
    // for example, must stand at 125.
    std::multiset<int> opponents;
    for (const char* name : {"Grusk", "Pimbrook", "Tovian", "Fennowyn"})
    {
        int booked = Booked(name);
        opponents.insert(booked);
        EXPECT_EQ(Score(name), (std::string(name) == "Grusk" ? 100 : 0) + booked) << name;
    }
    EXPECT_EQ(opponents, (std::multiset<int>{15, 20, 25, 30}));
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S("T0-PlayPriceDiamond")), 1);
    // Saved as 1 before the start, so the 0 was written by it. The default of -1 would show if the
    // key were missing.
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S("T0-Unlocked"), -1), 0);
    EXPECT_FALSE(CupsManager::get_InfoTrack()->night) << "a day circuit";
    EXPECT_TRUE(Game::MainMenu::Echo);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "Lagoon");
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 1) << log.Texts();
    EXPECT_EQ(Game::HealthMoto::health, 4) << "one unit only";
}

TEST_F(CupStartTest, WithoutEnergyNothingHappens)
{
    OptionsController* menu = AtRun({"Me", "Grusk"});
    Game::HealthMoto::health = 0;
    LogRecorder log;
    menu->ToRunClick();
    // Runs past the one-second delay, so a start that was merely postponed would still be caught.
    RunFor(1.5);
    EXPECT_EQ(Game::HealthMoto::health, 0);
    EXPECT_EQ(SavedHealth(), -1);
    EXPECT_EQ(Score("Me"), 0);
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 0);
    EXPECT_FALSE(Game::MainMenu::Echo);
}

TEST_F(CupStartTest, ADriverListThatCannotBeBookedIsRefusedBeforeTheEnergyIsTaken)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> drivers;
        bool noList;
        const char* logged;
    };
    const Case cases[] = {
        {"no list", {}, true, "the cup has no drivers"},
        {"a name twice", {"Me", "Grusk", "Tovian", "Grusk"}, false, "a driver is named twice: 'Grusk'"},
        {"five opponents", {"Me", "A", "B", "C", "D", "E"}, false, "more than four drivers besides the player"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each round needs the full energy of 5 and empty saves, since it checks that neither has
        // been touched.
        Reset();
        OptionsController* menu = AtRun(c.drivers);
        // Has to follow AtRun, which always puts an array there.
        if (c.noList)
            CupsManager::get_InfoTrack()->playerNames = nullptr;
        LogRecorder log;
        menu->ToRunClick();
        RunFor(1.5);
        EXPECT_EQ(Game::HealthMoto::health, 5);
        EXPECT_EQ(SavedHealth(), -1);
        EXPECT_EQ(Score("Me"), 0);
        EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 0);
        // The log line must name the cup and the reason, and appear exactly once. For a doubled
        // name it also gives that name.
        EXPECT_EQ(log.CountContaining(std::string("Cup race not started (cup 'T0'): ") + c.logged), 1) << log.Texts();
    }
    // Four opponents with the player anywhere in the list are booked.
    Reset();
    // The player stands last here and first in the other lists, so the player has to be found by
    // name and not by place.
    OptionsController* menu = AtRun({"A", "B", "C", "D", "Me"});
    menu->ToRunClick();
    RunFor(1.1);
    EXPECT_EQ(Game::HealthMoto::health, 4);
    EXPECT_EQ(Booked("Me"), 10);
    // Which driver holds which amount is left to chance, but the sum is fixed: 15 + 20 + 25 + 30 =
    // 90.
    EXPECT_EQ(Booked("A") + Booked("B") + Booked("C") + Booked("D"), 90);
}

TEST_F(CupStartTest, ThePlayCountStopsAtTenAndTheNightFollowsTheNightCircuits)
{
    // The list of night circuits is a static filled by the class's initialiser. It is run by hand
    // because the list is read before any menu has been built.
    brevix::RunClassInit(CupsManager::StaticClass());
    ASSERT_NE(CupsManager::CircuitsNight, nullptr);
    ASSERT_GT(CupsManager::CircuitsNight->Count(), 0);
    std::string night = U((*CupsManager::CircuitsNight)[0]);
    struct Case
    {
        int before;
        int after;
    };
    // The count goes up by one and is held at 10: 9 becomes 10, 10 stays, and a stored 60 is
    // brought down to 10 instead of being kept.
    for (Case c : {Case{0, 1}, Case{8, 9}, Case{9, 10}, Case{10, 10}, Case{60, 10}})
    {
        SCOPED_TRACE(c.before);
        Reset();
        OptionsController* menu = AtRun({"Me", "Grusk"}, night);
        // AtRun leaves the flag true, so it is cleared first. Otherwise the check below would pass
        // without the start setting it.
        CupsManager::get_InfoTrack()->night = false;
        CryptoPlayerPrefs::SetInt(S("T0-PlayPriceDiamond"), c.before);
        // Called directly, which books the race at once, without the click's energy check and its
        // second of delay.
        menu->ModeCup();
        EXPECT_EQ(CryptoPlayerPrefs::GetInt(S("T0-PlayPriceDiamond")), c.after);
        EXPECT_TRUE(CupsManager::get_InfoTrack()->night);
    }
}

TEST_F(CupStartTest, TheOpponentsPointsAreAlwaysAPermutation)
{
    std::map<int, std::set<int>> seenAt;
    // One draw shows only that the four amounts are all there. Many draws show that they move:
    // with even chances, a given slot misses a given amount 200 times with probability 0.75 to the
    // power 200, about 1 in 10 to the 25th.
    for (int draw = 0; draw < 200; ++draw)
    {
        brevix::Array<int32_t>* numbers = OptionsController::CalcularNumeros();
        ASSERT_EQ(numbers->Count(), 4);
        std::vector<int> values(numbers->begin(), numbers->end());
        std::sort(values.begin(), values.end());
        // Sorting removes the order, so a doubled or missing amount in any draw fails here.
        ASSERT_EQ(values, (std::vector<int>{15, 20, 25, 30}));
        for (int i = 0; i < 4; ++i)
            seenAt[i].insert((*numbers)[i]);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(seenAt[i].size(), 4u) << "every amount reaches slot " << i;
}

TEST_F(CupStartTest, TheReportNamesTheCupAndTheCircuitsLevel)
{
    // Only the setup is wanted: the report is made through the static OptionsController::TC.
    AtRun({"Me"}, "Canyon");
    struct Case
    {
        const char* id;
        int level;
        const char* report;
    };
    // Level 0 stands for nothing saved and is reported as 1; a saved 3 is reported as 3. An id
    // outside T0 to T4, or an empty one, leaves the name between the colons empty but still sends
    // the report.
    for (Case c : {Case{"T0", 0, "Tournament:Tiskadel:Canyon_Level-1"}, Case{"T1", 3, "Tournament:Veridane:Canyon_Level-3"},
                   Case{"T2", 0, "Tournament:Marlowen:Canyon_Level-1"}, Case{"T3", 0, "Tournament:Ostravel:Canyon_Level-1"},
                   Case{"T4", 0, "Tournament:Retro:Canyon_Level-1"}, Case{"T9", 0, "Tournament::Canyon_Level-1"},
                   Case{"", 0, "Tournament::Canyon_Level-1"}})
    {
        CupsManager::get_InfoTrack()->id = S(c.id);
        if (c.level > 0)
            GhostPrefs::SetInt(S(std::string(c.id) + "-Level"), c.level);
        // Clears the recorded calls, so that the comparison sees this round's report alone.
        plugins::ResetPlugins();
        OptionsController::TC->Omniture();
        EXPECT_EQ(Plugins("analytics measurement "), Lines{c.report});
    }
}
} // namespace cupstarttest
} // namespace frontendtest
