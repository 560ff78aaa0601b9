// The scenario "hub_interface.scenario" on the demo level "Hub interface demo" of the race
// bundle, headless on OpenGL ES 3 over Mesa, from an empty store, opened through the loading
// scene as every scene is: the main menu's configuration button opens the configuration pop-up,
// where the music switch turns the music off (stored 0); the garage icon flies to the garage; a
// cup race chosen there brings in the options menu, whose run button walks its steps and starts
// the race (energy 5 to 4 saved, the drivers' points booked a second later), and the loading
// scene brings the demo circuit with its race manager; the hub opened again leads home, garage,
// characters, circuits and the circuit's card, which hands the demo circuit to the loading scene
// once the screen has faded, and the circuit comes again.
// The configuration pop-up and the garage with the options menu match their references.

#include <cstdlib>
#include <string>

#include "game/demo/RaceBoot.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/ConfigManager.h"
#include "game/frontend/GT.h"
#include "game/frontend/KartEnergy.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/UIManager.h"
#include "game/online/Tournaments.h"
#include "game/race/GM.h"
#include "game/race/LoadCircuit.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

namespace playerhubinterfacetest
{
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }
brevix::String* S(const char* text) { return brevix::NewStringUtf8(text); }

// The cup race the cups' list hands to the options menu: its drivers and circuit.
void ChooseCupRace()
{
    Game::TrackInfo* track = Game::CupsManager::get_InfoTrack();
    track->id = S("T0");
    track->circuit = S("DemoCircuit");
    track->playerNames = brevix::NewArray<brevix::String*>(5);
    const char* names[] = {"Me", "Tobrin", "Grusk", "Pimbrook", "Wendle"};
    for (int i = 0; i < 5; ++i)
        (*track->playerNames)[i] = S(names[i]);
}

// The frames after a request for the loading scene, background loading settled before each,
// until the demo circuit is the level: it came through the loading scene, is set up for its
// race and the hub is gone.
void ExpectTheCircuitThroughTheLoadingScene(ScenarioRun& run, bool loading)
{
    loading = run.SettleToLevel("DemoCircuit") || loading;
    EXPECT_TRUE(loading) << "the circuit came through the loading scene";
    ASSERT_EQ(GetLoadedLevelName(), "DemoCircuit");
    EXPECT_NE(OnlyOfType<Game::GM>(), nullptr) << "the race's manager";
    brevix::Array<OrmelEngine::Object*>* hub =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Game::CameraNavigation>());
    EXPECT_TRUE(hub == nullptr || hub->Count() == 0) << "the hub is gone";
}
} // namespace playerhubinterfacetest

TEST(PlayerHubInterfaceScenario, ConfigurationCupRaceAndTheWayIntoTheCircuit)
{
    using playerhubinterfacetest::S;
    using playerhubinterfacetest::U;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/hub_interface.scenario");
    ASSERT_EQ(scenario.level, "Hub interface demo");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    // The hub entered from a cups race's end: its start shows the main menu.
    Game::IM::startsIn = Game::StartPoint::Tournament;
    Game::GT::Game = Game::TypeGame::Cups;
    // The level of the race bundle, opened as every scene is, through the loading scene.
    ScenarioRun scenarioRun(scenario, PlayerFolder::kRaceBundle,
                            [] { Demo::RaceBoot::requestedLevel = S("Hub interface demo"); });
    ASSERT_TRUE(scenarioRun.Started());
    Demo::RaceBoot::requestedLevel = nullptr;

    scenarioRun.RunTo(160);
    auto* config = OnlyOfType<Game::ConfigManager>();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->get_gameObject()->get_activeSelf()) << "the configuration button opened it";
    EXPECT_EQ(Game::MusicStatic::get_Volume(), 1.0f);
    scenarioRun.RunTo(190);
    EXPECT_EQ(Game::MusicStatic::get_Volume(), 0.0f) << "the music switch";
    EXPECT_EQ(OrmelEngine::PlayerPrefs::GetFloat(S("MusicVolume"), -1.0f), 0.0f);
    scenarioRun.RunTo(215);
    EXPECT_FALSE(config->get_gameObject()->get_activeSelf()) << "closed";

    scenarioRun.RunTo(340);
    auto* camera = OnlyOfType<Game::CameraNavigation>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->CameraPoint, Game::Module::Custom);
    EXPECT_EQ(Game::HealthMoto::health, 5);
    playerhubinterfacetest::ChooseCupRace();
    Game::IM::RaiseShowCustomize(Game::CustomState::Cups);
    scenarioRun.RunTo(428);
    ASSERT_NE(Game::OptionsController::TC, nullptr);
    EXPECT_EQ(Game::OptionsController::TC->ThisState, Game::CustomState::Charr);
    EXPECT_EQ(Game::HealthMoto::health, 4) << "one unit spent";
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 4) << "and saved";
    EXPECT_EQ(Game::GhostPrefs::GetInt(S("T0-Score-Me"), 0), 0) << "booked only a second later";
    // Frame by frame, to see the loading scene come.
    bool loading = false;
    while (scenarioRun.NextFrame() < 470)
    {
        scenarioRun.RunTo(scenarioRun.NextFrame() + 1);
        loading = loading || GetLoadedLevelName() == "LoadCircuit";
    }
    EXPECT_EQ(Game::GhostPrefs::GetInt(S("T0-Score-Me"), 0), 10);
    int32_t others = 0;
    for (const char* name : {"Tobrin", "Grusk", "Pimbrook", "Wendle"})
        others += Game::GhostPrefs::GetInt(S((std::string("T0-Score-") + name).c_str()), 0);
    EXPECT_EQ(others, 15 + 20 + 25 + 30);
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("T0-PlayPriceDiamond"), 0), 1);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "DemoCircuit") << "the circuit goes to the loading scene";
    playerhubinterfacetest::ExpectTheCircuitThroughTheLoadingScene(scenarioRun, loading);
    if (testing::Test::HasFatalFailure())
        return;

    // The hub again, through the loading scene, and the way into the circuit.
    Game::LoadCircuit::Show(S("Hub interface demo"), S(""));
    scenarioRun.SettleToLevel("Hub interface demo");
    ASSERT_EQ(GetLoadedLevelName(), "Hub interface demo");
    Game::LoadCircuit::levelName = S("Nowhere");
    scenarioRun.RunTo(700);
    camera = OnlyOfType<Game::CameraNavigation>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->CameraPoint, Game::Module::Custom);
    scenarioRun.RunTo(820);
    EXPECT_EQ(camera->CameraPoint, Game::Module::Char);
    scenarioRun.RunTo(920);
    EXPECT_EQ(camera->CameraPoint, Game::Module::Circ);
    scenarioRun.RunTo(940);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "DemoCircuit");
    EXPECT_EQ(camera->CameraPoint, Game::Module::Home);
    EXPECT_EQ(GetLoadedLevelName(), "Hub interface demo") << "the screen fades first";
    // The loading scene is asked for 2 s later.
    loading = false;
    while (scenarioRun.NextFrame() < scenario.endFrame)
    {
        scenarioRun.RunTo(scenarioRun.NextFrame() + 1);
        loading = loading || GetLoadedLevelName() == "LoadCircuit";
    }
    playerhubinterfacetest::ExpectTheCircuitThroughTheLoadingScene(scenarioRun, loading);

    const PlayerFrame* configuration = scenarioRun.Capture("hub_configuration");
    const PlayerFrame* garage = scenarioRun.Capture("hub_garage_options");
    ASSERT_NE(configuration, nullptr);
    ASSERT_NE(garage, nullptr);
    ExpectLikeReference(*configuration, ORMEL_TEST_DATA "/player/hub_configuration_frame.png", "hub_configuration");
    ExpectLikeReference(*garage, ORMEL_TEST_DATA "/player/hub_garage_options_frame.png", "hub_garage_options");
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
