// The tournament mode's catalogue as the hub wakes it: stars from the saved best places,
// unlocks by stars and by a saved flag, the carousel children's lock, frames and badge, the
// next star threshold, the localised names and the podium report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/frontend/GT.h"
#include "game/online/GameCenterController.h"
#include "game/online/Tournaments.h"
#include "game/save/GhostPrefs.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace onlinetest
{
namespace catalogtest
{
using Game::GhostPrefs;
using Game::TournamentDesc;
using Game::TournamentMode;

brevix::String* T(const std::string& text)
{
    return brevix::NewStringUtf8(text);
}

// One row for Tournaments(): `starts` is the number of stars the tournament asks for, `circuits`
// how many circuits it gets. {"Moon", 6, 4} needs six stars and has C0 to C3.
struct Authored
{
    const char* name;
    int32_t starts;
    int32_t circuits;
};

class CatalogTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        Reset();
        plugins::ResetPlugins();
    }
    void TearDown() override
    {
        Reset();
        plugins::ResetPlugins();
        TouchTest::TearDown();
    }
    // Touches the statics only. Saved places and unlock flags in GhostPrefs stay, so a test may
    // call this between two wakes and keep what it saved.
    static void Reset()
    {
        TournamentMode::AllStars = -1;
        TournamentMode::NextUnlock = 1000;
        TournamentMode::NexUnlockName = TournamentMode::NexUnlockNameLoc = nullptr;
        Game::GT::s_Tournaments = nullptr;
        Game::GameCenterController::achievementList = nullptr;
    }
    // The tournaments, each with circuits "C0", "C1", ...
    static brevix::Array<TournamentDesc*>* Tournaments(std::initializer_list<Authored> authored)
    {
        auto* list = brevix::NewArray<TournamentDesc*>(static_cast<int32_t>(authored.size()));
        int32_t i = 0;
        for (const Authored& a : authored)
        {
            auto* tournament = Game::NewObject<TournamentDesc>();
            tournament->name = T(a.name);
            // The id is the key into the localised texts. It differs from the name, so a test can
            // tell a text that was found ("locMoon") from the fallback to the name.
            tournament->id = T(std::string("loc") + a.name);
            tournament->starts = a.starts;
            tournament->circuits = brevix::NewArray<Game::CircuitDesc*>(a.circuits);
            for (int32_t k = 0; k < a.circuits; ++k)
            {
                (*tournament->circuits)[k] = Game::NewObject<Game::CircuitDesc>();
                (*tournament->circuits)[k]->name = T("C" + std::to_string(k));
            }
            (*list)[i++] = tournament;
        }
        return list;
    }
    // The hub's container with a child per tournament in the given order, then woken.
    TournamentMode* Wake(brevix::Array<TournamentDesc*>* tournaments, std::vector<std::string> children)
    {
        OrmelEngine::GameObject* container = Script(Make("TournamentContainer", Vector3f(0, 0, 0)));
        // Held inactive while it is filled: the mode must not wake before its children and its
        // tournaments are in place, and SetActive(true) below is what wakes it.
        container->SetActive(false);
        for (const std::string& name : children)
        {
            OrmelEngine::Transform* item = Child(name, container->get_transform());
            // "Need" takes the text mesh because the mode writes the star requirement there.
            // FrameUnlocked and ClearTournament start hidden, so finding one shown proves that the
            // mode switched it on.
            Child("Need", Child("Locked", item), {kClassTextMesh});
            Child("Frame", item);
            Child("FrameUnlocked", item)->get_gameObject()->SetActive(false);
            Child("ClearTournament", item)->get_gameObject()->SetActive(false);
        }
        auto* mode = container->AddComponent<TournamentMode>();
        mode->tournaments = tournaments;
        container->SetActive(true);
        return mode;
    }
    OrmelEngine::Transform* Child(const std::string& name, OrmelEngine::Transform* parent,
                                  std::initializer_list<ClassID> components = {})
    {
        OrmelEngine::Transform* child = Script(Make(name, Vector3f(0, 0, 0), components))->get_transform();
        child->SetParent(parent);
        return child;
    }
    // Looks at the piece's own switch, not its parents'. A path that finds nothing also counts as
    // not shown, so an EXPECT_FALSE needs the path spelled right to mean anything.
    static bool Shown(TournamentMode* mode, const std::string& path)
    {
        OrmelEngine::Transform* piece = mode->get_transform()->Find(T(path));
        return piece != nullptr && piece->get_gameObject()->get_activeSelf();
    }
    static std::string Need(TournamentMode* mode, const std::string& tournament)
    {
        OrmelEngine::Transform* need = mode->get_transform()->Find(T(tournament + "/Locked/Need"));
        return brevix::ToUtf8(need->GetComponent<OrmelEngine::TextMesh>()->get_text());
    }
    // Writes the saved place of one circuit, counted from zero: Place("Sun", 0, 2) stores 2, a
    // third place, under "SunC0P".
    static void Place(const std::string& tournament, int circuit, int place)
    {
        GhostPrefs::SetInt(T(tournament + "C" + std::to_string(circuit) + "P"), place);
    }
    // Probes keys 0 to 7, more than the three tournaments of the longest row here, and returns
    // those found in ascending order.
    static std::vector<int32_t> Unlocked()
    {
        std::vector<int32_t> keys;
        for (int32_t i = 0; i < 8; ++i)
            if (Game::GT::get_Tournaments()->ContainsKey(i))
                keys.push_back(i);
        return keys;
    }
};

TEST_F(CatalogTest, ThePlacesZeroOneAndTwoGiveThreeTwoAndOneStarAndNoOtherPlaceGivesAny)
{
    auto* tournaments = Tournaments({{"Sun", 0, 6}});
    const int places[] = {0, 1, 2, 3, 5, -1};
    for (int k = 0; k < 6; ++k)
        Place("Sun", k, places[k]);
    // The places 0, 1 and 2 bring 3, 2 and 1 stars; 3, 5 and the negative one add nothing, so the
    // six circuits come to 6.
    EXPECT_EQ(TournamentMode::GetStartsTournament((*tournaments)[0]), 3 + 2 + 1);
    // Overwrites the sixth circuit's -1 with a win: 6 + 3 = 9, which shows that the stars are read
    // from the saved places at each call.
    GhostPrefs::SetInt(T("SunC5P"), 0);
    EXPECT_EQ(TournamentMode::GetStartsTournament((*tournaments)[0]), 9);
    for (auto [place, stars] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 0}, std::pair{5, 0},
                                std::pair{-1, 0}})
        EXPECT_EQ(TournamentMode::StarsOfPlace(place), stars) << place;
    EXPECT_EQ((*tournaments)[0]->GetCircuit(T("C9")), nullptr);
    EXPECT_EQ((*tournaments)[0]->GetCircuit(T("C2")), (*(*tournaments)[0]->circuits)[2]);
}

TEST_F(CatalogTest, AFirstStartWithNothingSavedUnlocksOnlyWhatNeedsNoStars)
{
    // Moon is authored before Star but stands after it in the row, so the checks below can tell
    // the authored order from the children's.
    auto* tournaments = Tournaments({{"Sun", 0, 3}, {"Moon", 6, 4}, {"Star", 4, 3}});
    TournamentMode* mode = Wake(tournaments, {"Sun", "Star", "Moon"});
    EXPECT_EQ(TournamentMode::AllStars, 0);
    // Unlocking by stars also writes the flag, so zero stars against a requirement of zero already
    // saves 1.
    EXPECT_EQ(GhostPrefs::GetInt(T("Sun"), 0), 1) << "saved as unlocked";
    EXPECT_EQ(Unlocked(), (std::vector<int32_t>{0}));
    EXPECT_EQ(brevix::ToUtf8(Game::GT::get_Tournaments()->get_Item(0)), "Sun");
    EXPECT_FALSE(Shown(mode, "Sun/Locked"));
    EXPECT_FALSE(Shown(mode, "Sun/Frame"));
    EXPECT_TRUE(Shown(mode, "Sun/FrameUnlocked"));
    EXPECT_FALSE(Shown(mode, "Sun/ClearTournament"));
    for (const char* locked : {"Star", "Moon"})
    {
        EXPECT_TRUE(Shown(mode, std::string(locked) + "/Frame")) << locked;
        EXPECT_FALSE(Shown(mode, std::string(locked) + "/FrameUnlocked")) << locked;
        EXPECT_TRUE(Shown(mode, std::string(locked) + "/Locked")) << "its authored look";
    }
    EXPECT_EQ(Need(mode, "Moon"), "6");
    // The row's order is the children's, and the lowest locked requirement is next.
    EXPECT_EQ((*mode->orderTournaments)[1], (*tournaments)[2]);
    EXPECT_EQ(TournamentMode::NextUnlock, 4);
    EXPECT_EQ(brevix::ToUtf8(TournamentMode::NexUnlockName), "Star");
    EXPECT_EQ(brevix::ToUtf8((*tournaments)[1]->localizedName), "Moon") << "no entry: the name";
}

TEST_F(CatalogTest, StarsEqualToTheRequirementUnlockAndAWonTournamentShowsItsBadge)
{
    for (int k = 0; k < 3; ++k)
        Place("Sun", k, 0);
    Place("Moon", 0, 1);
    if (Game::LocalizationManager::texts == nullptr)
        Game::LocalizationManager::texts = Game::LocalizationManager::TextTable::Create();
    // Must be in the table before the wake, which fills localizedName.
    Game::LocalizationManager::texts->set_Item(T("locMoon"), [] {
        auto* entry = Game::NewObject<Game::LocationText>();
        entry->text = T("La Lune");
        return entry;
    }());
    // Three wins give 9 stars and Moon's second place 2, 11 in all: equal to Moon's requirement,
    // one short of Star's 12.
    auto* tournaments = Tournaments({{"Sun", 0, 3}, {"Moon", 11, 2}, {"Star", 12, 3}});
    TournamentMode* mode = Wake(tournaments, {"Sun", "Moon", "Star"});
    EXPECT_EQ(TournamentMode::AllStars, 9 + 2);
    EXPECT_EQ(Unlocked(), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(Shown(mode, "Sun/ClearTournament")) << "every star of it";
    EXPECT_FALSE(Shown(mode, "Moon/ClearTournament")) << "a second place";
    EXPECT_EQ(GhostPrefs::GetInt(T("Moon"), 0), 1);
    EXPECT_EQ(brevix::ToUtf8((*tournaments)[1]->localizedName), "La Lune");
    EXPECT_EQ(TournamentMode::NextUnlock, 12);
    // Reset() does not clear the texts, so the entry would otherwise still be there for later
    // tests.
    Game::LocalizationManager::texts->Remove(T("locMoon"));
}

// The count of an earlier visit (before the races that won Sun) does not hold the row back.
TEST_F(CatalogTest, AWakeCountsTheStarsSavedSinceTheLastCount)
{
    // Zero rather than -1 stands for a count already made. If the wake relied on it, Moon, which
    // needs the 9 stars just saved, would stay locked.
    TournamentMode::AllStars = 0;
    for (int k = 0; k < 3; ++k)
        Place("Sun", k, 0);
    Wake(Tournaments({{"Sun", 0, 3}, {"Moon", 9, 2}}), {"Sun", "Moon"});
    EXPECT_EQ(TournamentMode::AllStars, 9);
    EXPECT_EQ(Unlocked(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(GhostPrefs::GetInt(T("Moon"), 0), 1);
}

TEST_F(CatalogTest, EverythingUnlockedLeavesTheThresholdAndABoughtOneStillLowersIt)
{
    GhostPrefs::SetInt(T("Moon"), 1);
    TournamentMode* mode = Wake(Tournaments({{"Sun", 0, 3}, {"Moon", 0, 3}}), {"Sun", "Moon"});
    // No requirement lies above the 0 stars held, so the starting 1000 and the null names are left
    // as they were.
    EXPECT_EQ(TournamentMode::NextUnlock, 1000);
    EXPECT_EQ(TournamentMode::NexUnlockName, nullptr);
    EXPECT_EQ(TournamentMode::NexUnlockNameLoc, nullptr);
    (void)mode;

    // Bought with diamonds before its stars: unlocked, yet its requirement is the next one.
    Reset();
    // The flag alone opens Star: 0 stars are far from 40. The threshold goes by the requirement
    // and not by the lock, so it falls from 1000 to 40.
    GhostPrefs::SetInt(T("Star"), 1);
    mode = Wake(Tournaments({{"Sun", 0, 3}, {"Star", 40, 3}}), {"Sun", "Star"});
    EXPECT_TRUE(Shown(mode, "Star/FrameUnlocked"));
    EXPECT_EQ(Unlocked(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(TournamentMode::NextUnlock, 40);
}

TEST_F(CatalogTest, ThePodiumsAreReportedOnlyWhenTheirCountChanged)
{
    plugins::GameServiceSetPlayerAuthenticated(true);
    auto* achievements = brevix::List<Game::GameCenterAchievement*>::Create();
    auto* champion = brevix::New<Game::GameCenterAchievement>();
    champion->identifier = T("com.tressvik.wobbet.champion");
    achievements->Add(champion);
    Game::GameCenterController::LoadAchievements(achievements);
    // Third, fifth and first place: two of them are podiums. Sun has 3 circuits and Moon 5, so 2
    // of 8 is reported as 25 per cent.
    Place("Sun", 0, 2);
    Place("Sun", 1, 4);
    Place("Moon", 2, 0);
    auto reports = [] {
        std::vector<std::string> lines;
        for (const std::string& call : plugins::PluginCalls())
            if (call.rfind("service ReportAchievement", 0) == 0)
                lines.push_back(call);
        return lines;
    };
    Wake(Tournaments({{"Sun", 0, 3}, {"Moon", 0, 5}}), {"Sun", "Moon"});
    EXPECT_EQ(reports(), (std::vector<std::string>{"service ReportAchievement com.tressvik.wobbet.champion 25"}))
        << "two podiums of eight circuits";
    // The count is saved, and the next wake compares its own with it.
    EXPECT_EQ(GhostPrefs::GetInt(T("TUN"), 0), 2);

    // Drops the recorded calls but not GhostPrefs, so the count of 2 under "TUN" is still there
    // for the second wake.
    plugins::ResetPlugins();
    // Signed in again after the reset, so the empty list means an unchanged count and not a
    // missing player.
    plugins::GameServiceSetPlayerAuthenticated(true);
    Wake(Tournaments({{"Sun", 0, 3}, {"Moon", 0, 5}}), {"Sun", "Moon"});
    EXPECT_TRUE(reports().empty()) << "unchanged";
}
} // namespace catalogtest
} // namespace onlinetest
