// The scenario "hub_tour.scenario" on the hub "InteractiveInterface" of the race bundle in the
// player, headless on OpenGL ES 3 over Mesa, on a clock that moves 1/30 s a frame, opened through
// the loading scene as every scene is and entered as from a tournament with none remembered, so
// that it opens on its main menu. The opening: the starting parts seeded, the camera at home, the
// coin counter showing the wallet, the cup gone and the icons shown at 4.0 s, whose frame matches
// its reference. Then the icons swiped to the next, the cups opened against a loopback ranking
// server that fails twice and then answers (the frame with the cups' tutorial card matches its
// reference), the card closed and a quick race started on the circuit that "ListLevels" names:
// the loading scene brings "DemoCircuit", whose race is set up and whose karts drive at the go.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <string>

#include "game/demo/RaceBoot.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/GT.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/TutorialBadge.h"
#include "game/frontend/UIManager.h"
#include "game/online/Web.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/LoadCircuit.h"
#include "game/framework/BasicButton.h"
#include "platform/plugins/Plugins.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/online/FakeGameServer.h"
#include "support/TestMain.h"

namespace player_hub_scenario
{
namespace playerhubtest
{
const int kWidth = 480;
const int kHeight = 320;

std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }
brevix::String* S(const char16_t* text) { return brevix::Intern(text); }

// The hub opens on its menu: entered for a tournament in cups mode, none remembered.
void EnterOnTheMenu()
{
    Game::IM::startsIn = Game::StartPoint::Tournament;
    Game::GT::Game = Game::TypeGame::Cups;
}
} // namespace playerhubtest

TEST(PlayerHubScenario, TheOpeningTheIconsTheCupsOnTheSecondTryAndAQuickRace)
{
    using playerhubtest::S;
    using playerhubtest::U;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/hub_tour.scenario");
    ASSERT_EQ(scenario.level, "InteractiveInterface");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    fakeserver::FakeGameServer server;
    // One failure: the menu asks again after its first wait of two seconds, and the second try
    // is answered in time for the card's frame.
    server.Queue(fakeserver::FakeGameServer::kRanking, fakeserver::FakeAnswer::HttpError(500, "Internal Server Error"));
    playerhubtest::EnterOnTheMenu();
    Game::CupsManager::CanPlayTournament = false;
    // The hub of the race bundle, opened as every scene is, through the loading scene.
    ScenarioRun scenarioRun(scenario, PlayerFolder::kRaceBundle,
                            [] { Demo::RaceBoot::requestedLevel = brevix::NewStringUtf8("InteractiveInterface"); });
    ASSERT_TRUE(scenarioRun.Started());
    Demo::RaceBoot::requestedLevel = nullptr;
    Game::Web::gameServerBase = brevix::NewStringUtf8(server.Base());
    auto* nav = OnlyOfType<Game::CameraNavigation>();
    auto* menu = OnlyOfType<Game::MainMenu>();
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(menu, nullptr);
    auto* control = nav->MainMenu->GetComponent<Game::SwipeControl>();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(Game::TutorialManager::mngr, nullptr) << "the hub set the card up";
    EXPECT_FALSE(Game::TutorialManager::mngr->get_gameObject()->get_activeSelf()) << "and put it away";
    for (const char16_t* key : {u"WHL-001", u"CHS-003", u"ESC-004", u"Grusk"})
        EXPECT_EQ(Game::GhostPrefs::GetInt(S(key), 0), 1) << U(S(key));

    scenarioRun.RunTo(2);
    const OrmelEngine::Vector3 home = nav->get_transform()->get_position();
    EXPECT_NEAR(home.x, 0.0f, 1e-4f);
    EXPECT_NEAR(home.z, -10.0f, 1e-4f);
    EXPECT_EQ(U(nav->MyMoney->get_text()), U(Game::Money::Header(Game::Money::get_GameMoney())));
    EXPECT_TRUE(menu->get_gameObject()->get_activeSelf()) << "the hub opened on its menu";
    EXPECT_TRUE(nav->Cup->get_activeSelf());
    EXPECT_FALSE(nav->MainMenu->get_gameObject()->get_activeSelf()) << "no icons before 3.75 s";
    // The frame drawn 4.0 s after the first: the cup gone, the icons in.
    scenarioRun.RunTo(121);
    EXPECT_TRUE(nav->MainMenu->get_gameObject()->get_activeSelf());
    const PlayerFrame* open = scenarioRun.Capture("hub_open");
    ASSERT_NE(open, nullptr);
    ExpectLikeReference(*open, ORMEL_TEST_DATA "/player/hub_open_frame.png", "hub_open");

    scenarioRun.RunTo(170);
    EXPECT_EQ(control->currentValue, 1) << "the drag brought the second icon to the middle";

    // The ranking's replies come on the main run loop between frames; a failure asks again after a
    // wait.
    scenarioRun.RunTo(178);
    EXPECT_TRUE(Game::IM::Manager->webLoader->get_activeSelf()) << "the spinner while the menu asks";
    auto rankingRequests = [&server] {
        size_t count = 0;
        for (const fakeserver::FakeRequest& request : server.Requests())
            count += request.path == fakeserver::FakeGameServer::kRanking;
        return count;
    };
    // The card's frame at 300 needs the cups entered a second before it.
    while (!menu->CupButton->block && scenarioRun.NextFrame() < 270)
    {
        webtest::RunLoopUntil([] { return false; }, 0.05);
        scenarioRun.RunTo(scenarioRun.NextFrame() + 1);
    }
    ASSERT_TRUE(menu->CupButton->block) << "the cups were not entered by frame 270";
    EXPECT_EQ(rankingRequests(), 2u) << "a failure, then after the wait the answer";
    EXPECT_EQ(menu->tryConsult, 0) << "the answer reset the count";
    EXPECT_FALSE(Game::IM::Manager->webLoader->get_activeSelf());
    EXPECT_EQ(Game::GT::Game, Game::TypeGame::Cups);
    EXPECT_TRUE(Game::GM::inTournament);

    scenarioRun.RunTo(301);
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"TutorialTournamentBuy"), 0), 1) << "the cups' card was shown";
    ASSERT_TRUE(Game::TutorialManager::mngr->get_gameObject()->get_activeSelf());
    const PlayerFrame* badge = scenarioRun.Capture("hub_cups_badge");
    ASSERT_NE(badge, nullptr);
    ExpectLikeReference(*badge, ORMEL_TEST_DATA "/player/hub_cups_badge_frame.png", "hub_cups_badge");

    scenarioRun.RunTo(330);
    EXPECT_FALSE(Game::TutorialManager::mngr->get_gameObject()->get_activeSelf()) << "closed";
    // What the options menu's way back does: the menu's buttons unlocked, the menu shown.
    menu->lockButtons(false);
    Game::IM::RaiseShowMainMenu();
    plugins::ResetPlugins();
    scenarioRun.RunTo(364);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "DemoCircuit") << "the one circuit of \"ListLevels\"";
    EXPECT_TRUE(Game::GM::inTournament) << "still until the race is loaded";
    scenarioRun.RunToEnd();
    EXPECT_FALSE(Game::GM::inTournament);
    bool designed = false;
    for (const std::string& call : plugins::PluginCalls())
        designed = designed || call == "analytics design Menu:CarreraRapida";
    EXPECT_TRUE(designed);

    // The loading scene, then the circuit it names, whose race is set up and whose karts drive.
    EXPECT_TRUE(scenarioRun.SettleToLevel("DemoCircuit")) << "the quick race came through the loading scene";
    ASSERT_EQ(GetLoadedLevelName(), "DemoCircuit");
    EXPECT_NE(OnlyOfType<Game::GM>(), nullptr) << "the race's manager";
    EXPECT_EQ(OnlyOfType<Game::MainMenu>(), nullptr) << "the hub is gone";
    ASSERT_NE(Game::GM::mainCar, nullptr);
    ASSERT_NE(Game::GM::cars, nullptr);
    EXPECT_GT(Game::GM::cars->Count(), 1);
    std::vector<OrmelEngine::Vector3> grid;
    for (Game::Car* car : *Game::GM::cars)
        grid.push_back(car->get_transform()->get_position());
    // The farthest any kart has gone from its place on the grid, along the ground.
    auto farthest = [&grid] {
        float most = 0.0f;
        for (int32_t i = 0; i < Game::GM::cars->Count() && i < (int32_t)grid.size(); ++i)
        {
            const OrmelEngine::Vector3 at = (*Game::GM::cars)[i]->get_transform()->get_position();
            most = std::max(most, std::hypot(at.x - grid[i].x, at.z - grid[i].z));
        }
        return most;
    };
    // The bare circuit has no HUD, whose countdown would start the race: the test gives the go
    // as the race replays do, once the opening had a second.
    for (int frame = 0; frame < 30; ++frame)
        scenarioRun.SettledFrame();
    EXPECT_LT(farthest(), 2.0f) << "the karts wait on the grid for the go";
    Game::GM::startTime = OrmelEngine::Time::get_time();
    Game::Raise(Game::GM::Start);
    int raceFrames = 0;
    for (; raceFrames < 300 && farthest() < 2.0f; ++raceFrames)
        scenarioRun.SettledFrame();
    EXPECT_GE(farthest(), 2.0f) << "no kart left the grid in " << raceFrames << " frames";
    Game::Web::gameServerBase = nullptr;
}

} // namespace player_hub_scenario

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
