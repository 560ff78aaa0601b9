// The scenario "cups_screen.scenario" on the level "Cups screen", headless on OpenGL ES 3 over
// Mesa, against the loopback game server (a reply of week 7 on fixed dates with 12 rows for
// "T0", and one reward) and a fixed clock: the hub starts on the cups and the first frame lists
// its rows once the glide has settled, under the week's reward; the claim credits its diamonds
// and closes the pop-up; a drag brings the second cup; its race button pays the cup's price in
// diamonds and unlocks it, which the saved preferences then hold. The frame after each step
// matches its reference.

#include <string>

#include "game/frontend/UIManager.h"
#include "game/online/CupFrame.h"
#include "game/online/Tournaments.h"
#include "game/online/Web.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/System/DateTime.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/game/online/FakeGameServer.h"
#include "support/TestMain.h"

namespace playercupsscreentest
{
using Fake = fakeserver::FakeGameServer;

brevix::String* S(const char16_t* text) { return brevix::Intern(text); }

// Week 7 on circuit 3: 12 rows in the first serie, two in each other.
std::string Ranking()
{
    std::string series;
    for (int serie = 1; serie <= 5; ++serie)
    {
        std::string users;
        for (int n = 1; n <= (serie == 1 ? 12 : 2); ++n)
            users += std::string(n > 1 ? "," : "") + "{\"userId\":\"u" + std::to_string(n) + "\",\"userName\":\"Racer " +
                     std::to_string(serie) + "-" + std::to_string(n) + "\",\"time\":" + std::to_string(60 + 3 * n) +
                     ".125}";
        series += std::string(serie > 1 ? "," : "") + "[{\"users\":[" + users + "]}]";
    }
    return "{\"success\":true,\"tournament\":{\"week\":7,\"currentDate\":\"12/05/2015 10:00:00\","
           "\"finishDate\":\"14.05.2015 12:40:05\"},\"trace\":3,\"series\":[" +
           series + "]}";
}
} // namespace playercupsscreentest

TEST(PlayerCupsScreenScene, TheSettledScreenTheDragToTheSecondCupAndItsPaidRace)
{
    using namespace playercupsscreentest;
    using Game::CryptoPlayerPrefs;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/cups_screen.scenario");
    ASSERT_EQ(scenario.level, "Cups screen");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    Fake fake;
    fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(Ranking()));
    fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(Ranking()));
    fake.Queue(Fake::kRewards,
               fakeserver::FakeAnswer::Body("{\"success\":true,\"rewards\":[{\"id\":\"r7\",\"serie\":1,\"position\":3}]}"));
    fake.Queue(Fake::kReclaimReward, fakeserver::FakeAnswer::Body("{\"success\":true}"));
    Game::Web::gameServerBase = brevix::NewStringUtf8(fake.Base());
    ScenarioRun run(scenario, [] {
        brevix::SetFixedClock(brevix::DateTime::Create(2015, 5, 12, 9, 0, 0).get_Ticks());
        // The second cup's next race costs 30 diamonds and is not paid.
        CryptoPlayerPrefs::SetInt(S(u"CurrentWeekTournaments"), 7);
        CryptoPlayerPrefs::SetInt(S(u"T1-PlayPriceDiamond"), 30);
        CryptoPlayerPrefs::SetInt(S(u"T1-Unlocked"), 0);
        Game::Money::set_GameDiamonds(100);
        Game::CupsManager::swipePosition = 0;
        Game::IM::startsIn = Game::StartPoint::Cups;
    });
    ASSERT_TRUE(run.Started());

    run.RunServedTo(41);
    Game::CupsManager* cups = OnlyOfType<Game::CupsManager>();
    ASSERT_NE(cups, nullptr);
    EXPECT_TRUE(Game::CupsManager::CanPlayTournament);
    EXPECT_EQ(cups->currentWeek, 7);
    Game::CupFrame* first = (*cups->Frames)[0];
    Game::CupFrame* second = (*cups->Frames)[1];
    ASSERT_NE(first->currentRanking, nullptr);
    EXPECT_EQ(first->currentRanking->get_Count(), 12);
    EXPECT_EQ(cups->SwipeCtrl->currentValue, 0);
    EXPECT_TRUE(second->PriceToPlay->get_transform()->get_parent()->get_gameObject()->get_activeSelf())
        << "the second cup's price badge";
    Game::CupFinish* end = Game::CupFinish::CF;
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->get_gameObject()->get_activeSelf()) << "the week's reward";
    ASSERT_NE(end->currentReward, nullptr);
    EXPECT_EQ(brevix::ToUtf8(end->currentReward->id), "r7");

    run.RunServedTo(81);
    EXPECT_FALSE(end->get_gameObject()->get_activeSelf()) << "claimed and closed";
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 180) << "place 3 credits 80";
    ASSERT_FALSE(fake.Requests().empty());
    EXPECT_EQ(fake.Requests().back().path, Fake::kReclaimReward);
    EXPECT_NE(fake.Requests().back().body.find("r7"), std::string::npos) << fake.Requests().back().body;

    run.RunServedTo(141);
    EXPECT_EQ(cups->SwipeCtrl->currentValue, 1) << "the drag";
    EXPECT_NEAR(cups->SwipeCtrl->smoothValue, 1.0f, 0.01f) << "settled on the second cup";

    run.RunServedTo(scenario.endFrame);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 150) << "the price paid";
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"T1-Unlocked"), 0), 1);
    CryptoPlayerPrefs::Save();
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"Diamonds"), 0), 150) << "the saved preferences";
    EXPECT_FALSE(second->PriceToPlay->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
    EXPECT_EQ(brevix::ToUtf8(Game::CupsManager::get_InfoTrack()->id), "T1");
    EXPECT_EQ(Game::CupsManager::swipePosition, 1);

    for (const char* name : {"cups_settled", "cups_claimed", "cups_second", "cups_race"})
    {
        const PlayerFrame* shown = run.Capture(name);
        ASSERT_NE(shown, nullptr) << name;
        ExpectLikeReference(*shown, std::string(ORMEL_TEST_DATA "/player/") + name + "_frame.png", name);
    }
    Game::Web::gameServerBase = nullptr;
    brevix::ClearFixedClock();
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
