// The scenario "tournaments_screen.scenario" on the demo level "Tournaments demo", headless on
// OpenGL ES 3 over Mesa, against the loopback game server (replies of week 9 with 12 rows and
// circuit 2, on fixed dates) and a fixed clock: the main UI opens in the tournaments zone, the
// first frame shows its ranking and the countdown; the right arrow brings the second frame,
// which asks for its own; its last-week button asks for week 8 and shows that grid; its play
// button pays the week's price of 150 from the coins and opens the garage. The server saw
// exactly those three requests, and the frame after each step matches its reference.

#include <string>
#include <vector>

#include "game/frontend/UIManager.h"
#include "game/online/Tournaments.h"
#include "game/online/Web.h"
#include "game/online/WeeklyTournaments.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/corlib/System/DateTime.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/game/online/FakeGameServer.h"
#include "support/TestMain.h"

namespace playertournamentstest
{
using Fake = fakeserver::FakeGameServer;

std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }
brevix::String* S(const char16_t* text) { return brevix::Intern(text); }

// A ranking of week `week` with 12 rows named after `who`, on circuit 2, 53 h 7 min 9 s before
// the week's end.
std::string Ranking(int week, const std::string& who)
{
    std::string users;
    for (int n = 1; n <= 12; ++n)
        users += std::string(n > 1 ? "," : "") + "{\"userId\":\"u" + std::to_string(n) + "\",\"userName\":\"" + who +
                 " " + std::to_string(n) + "\",\"time\":" + std::to_string(70 + 2 * n) + ".25}";
    return "{\"success\":true,\"tournament\":{\"week\":" + std::to_string(week) +
           ",\"currentDate\":\"12/05/2015 10:00:00\",\"finishDate\":\"14.05.2015 15:07:09\"},\"trace\":2,"
           "\"series\":[[{\"users\":[" + users + "]}]]}";
}

std::string Row(Game::UIGrid* grid, int i)
{
    auto* item = grid->GetChild(i)->GetComponent<Game::UIRankingItem>();
    return U(item->txUserPosition->get_text()) + " " + U(item->txUserName->get_text()) + " " +
           U(item->txUserTime->get_text());
}
} // namespace playertournamentstest

TEST(PlayerTournamentsScene, TheArrowLastWeekAndPlayTapsOnTheMainMenusTournaments)
{
    using namespace playertournamentstest;
    using Game::CryptoPlayerPrefs;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/tournaments_screen.scenario");
    ASSERT_EQ(scenario.level, "Tournaments demo");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    Fake fake;
    fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(Ranking(9, "Ada")));
    fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(Ranking(9, "Bo")));
    fake.Queue(Fake::kRanking, fakeserver::FakeAnswer::Body(Ranking(8, "Cy")));
    Game::Web::gameServerBase = brevix::NewStringUtf8(fake.Base());
    ScenarioRun run(scenario, [] {
        brevix::SetFixedClock(brevix::DateTime::Create(2015, 5, 12, 9, 0, 0).get_Ticks());
        // A player who has been here before, in the week the server answers; the second
        // tournament's next race costs 150 and is not paid.
        for (const char16_t* key : {u"AcceptedTerms", u"ToonUserName", u"AgeValidated"})
            CryptoPlayerPrefs::SetInt(S(key), 1);
        CryptoPlayerPrefs::SetInt(S(u"CurrentWeekTournaments"), 9);
        CryptoPlayerPrefs::SetInt(S(u"T1-PlayPriceDiamond"), 150);
        CryptoPlayerPrefs::SetInt(S(u"T1-Unlocked"), 0);
        Game::Money::set_GameMoney(1000);
        Game::TournamentsManager::index = 0;
        Game::UIManager::UIZone = Game::Zone::Tournament;
    });
    ASSERT_TRUE(run.Started());

    run.RunServedTo(41);
    Game::TournamentsManager* screen = OnlyOfType<Game::TournamentsManager>();
    ASSERT_NE(screen, nullptr);
    Game::UITournament* first = (*screen->Frames)[0];
    Game::UITournament* second = (*screen->Frames)[1];
    EXPECT_TRUE(first->CanPlayTournament);
    EXPECT_EQ(Row(first->grdCurrentRanking, 0), "1 Ada 1 01:12:250");
    EXPECT_EQ(first->Data->currentTrack, 2);
    const std::string countdown = U(screen->txTournamentTimer->get_text());
    EXPECT_EQ(countdown.substr(0, 6), "53:07:") << countdown;
    EXPECT_FALSE(screen->btnSwipeLeft->get_enabled()) << "the first frame";

    run.RunServedTo(91);
    EXPECT_EQ(screen->currentFrame, second);
    EXPECT_EQ(Game::TournamentsManager::index, 1);
    EXPECT_TRUE(second->CanPlayTournament);
    EXPECT_EQ(Row(second->grdCurrentRanking, 5), "6 Bo 6 01:22:250");
    EXPECT_EQ(U(second->txPriceToPlay->get_text()), "150");

    run.RunServedTo(131);
    EXPECT_TRUE(second->lastRankingUpdated);
    EXPECT_TRUE(second->grdLastRanking->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(second->grdCurrentRanking->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Row(second->grdLastRanking, 0), "1 Cy 1 01:12:250");

    run.RunServedTo(scenario.endFrame);
    EXPECT_EQ(Game::Money::get_GameMoney(), 850) << "the week's price paid";
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"T1-Unlocked"), 0), 1);
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Vehicle) << "the garage opened";
    EXPECT_EQ(U(Game::CupsManager::get_InfoTrack()->id), "T1");
    EXPECT_EQ(U(Game::CupsManager::get_InfoTrack()->circuit), "CircuitT1_2");

    std::vector<std::string> asked;
    for (const fakeserver::FakeRequest& request : fake.Requests())
        asked.push_back(request.path + "?" + request.body);
    const std::string page = "&page=1&limit=50";
    EXPECT_EQ(asked, (std::vector<std::string>{std::string(Fake::kRanking) + "?week=-2147483648&serie=1" + page,
                                               std::string(Fake::kRanking) + "?week=-2147483648&serie=2" + page,
                                               std::string(Fake::kRanking) + "?week=8&serie=2" + page}));

    for (const char* name : {"tournaments_first", "tournaments_second", "tournaments_last_week", "tournaments_garage"})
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
