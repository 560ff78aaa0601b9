// The scenario "front_end_start.scenario" on the demo levels "LogosScene" and "MainUI", headless
// on OpenGL ES 3 over Mesa, from an empty store: the logos scene (its logo slowly turning) asks
// for the terms, accepting them asks for the guided race "Tutorial"; once the guided race has
// stored "MainUI" the logos scene asks for the main UI, whose manager opens the name picker with
// seeded draws of the folder's own words (the folder has no game server client); taps on its
// arrows step the words and OK stores the name and opens the main panel with the fresh balances;
// the settings button opens the settings page, where the music goes off and the steering goes to
// the left, and the back button returns to the main panel. The terms pop-up, the name picker, the
// main panel and the settings page match their references.

#include <cstdlib>
#include <string>

#include "game/frontend/GameSettings.h"
#include "game/frontend/Rotator.h"
#include "game/frontend/UIManager.h"
#include "game/online/ToonUserName.h"
#include "game/online/UserInfo.h"
#include "game/race/LoadCircuit.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

namespace playerfrontendstarttest
{
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }
brevix::String* S(const char16_t* text) { return brevix::Intern(text); }
} // namespace playerfrontendstarttest

TEST(PlayerFrontEndStartScenario, TermsNameAndSettingsFromAnEmptyStore)
{
    using playerfrontendstarttest::S;
    using playerfrontendstarttest::U;
    using Game::CryptoPlayerPrefs;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/front_end_start.scenario");
    ASSERT_EQ(scenario.level, "LogosScene");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    ScenarioRun scenarioRun(scenario);
    ASSERT_TRUE(scenarioRun.Started());

    scenarioRun.RunTo(44);
    EXPECT_FALSE(CryptoPlayerPrefs::HasKey(S(u"AcceptedTerms")));
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"RestartValues")), 1) << "the first start's wipe ran";
    // The logo spins at the stored default rate, a degree a second about the screen's axis.
    Game::logos::Rotator* spinner = OnlyOfType<Game::logos::Rotator>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->eulersPerSecond.z, 1.0f);
    const float turnedBefore = spinner->get_transform()->get_localEulerAngles().z;
    scenarioRun.RunTo(60);
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"AcceptedTerms")), 1) << "the accept button was tapped";
    EXPECT_NEAR(spinner->get_transform()->get_localEulerAngles().z - turnedBefore, 16 * scenario.step, 1e-3)
        << "sixteen frames' turn";
    scenarioRun.RunTo(140);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "Tutorial") << "no guided race yet";

    // The guided race stores the main UI as the scene after the logos; the next start shows it.
    CryptoPlayerPrefs::SetString(S(u"OnClearTutorial"), S(u"MainUI"));
    Game::LoadCircuit::levelName = S(u"Nowhere");
    OrmelEngine::Application::LoadLevel(S(u"LogosScene"));
    scenarioRun.RunTo(250);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "MainUI");
    // This folder has no loading scene: the main UI opens in its place.
    OrmelEngine::Application::LoadLevel(S(u"MainUI"));
    scenarioRun.RunTo(256);
    ASSERT_NE(Game::UIManager::uiManager, nullptr);
    Game::UIManager* manager = Game::UIManager::uiManager;
    EXPECT_FALSE(manager->pMain->get_activeSelf()) << "the name picker first";
    // No client in this folder: the picker shows the game's own words.
    Game::ToonUserName* picker = manager->selectName;
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(Game::ToonUserName::pending, nullptr) << "the scene's picker took the callback";
    scenarioRun.RunTo(286);
    EXPECT_TRUE(picker->get_gameObject()->get_activeSelf());
    const auto shown = [&] {
        return U(picker->name1->get_text()) + " " + U(picker->name2->get_text()) + " " + U(picker->name3->get_text());
    };
    EXPECT_EQ(shown(), "Otter Dragon Speedy") << "the seeded draws";
    scenarioRun.RunTo(306);
    EXPECT_EQ(shown(), "Koala Pixel Lucky") << "the arrows stepped the words";
    EXPECT_FALSE(manager->pMain->get_activeSelf()) << "nothing chosen yet";
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"ToonUserName")), 0);
    scenarioRun.RunTo(327);
    EXPECT_EQ(U(Game::UserInfo::get_userName()), "Koala Pixel Lucky");
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"ToonUserName")), 1);
    EXPECT_FALSE(picker->get_gameObject()->get_activeSelf()) << "closed";
    EXPECT_TRUE(manager->pMain->get_activeSelf());
    EXPECT_EQ(U(manager->txUserCoins->get_text()), "0001000");
    EXPECT_EQ(U(manager->txUserDiamonds->get_text()), "0000050");
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Main);

    scenarioRun.RunTo(341);
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Settings) << "the settings button opened the settings";
    scenarioRun.RunTo(402);
    EXPECT_EQ(OrmelEngine::PlayerPrefs::GetFloat(S(u"MusicVolume"), -1.0f), 0.0f);
    EXPECT_EQ(U(CryptoPlayerPrefs::GetString(S(u"GameControl"))), "Left");
    scenarioRun.RunToEnd();
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Main) << "back from the settings";

    const PlayerFrame* terms = scenarioRun.Capture("front_end_terms");
    const PlayerFrame* namePicker = scenarioRun.Capture("front_end_name_picker");
    const PlayerFrame* main = scenarioRun.Capture("front_end_main");
    const PlayerFrame* settings = scenarioRun.Capture("front_end_settings");
    ASSERT_NE(terms, nullptr);
    ASSERT_NE(namePicker, nullptr);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(settings, nullptr);
    ExpectLikeReference(*terms, ORMEL_TEST_DATA "/player/front_end_terms_frame.png", "front_end_terms");
    ExpectLikeReference(*namePicker, ORMEL_TEST_DATA "/player/front_end_name_picker_frame.png", "front_end_name_picker");
    ExpectLikeReference(*main, ORMEL_TEST_DATA "/player/front_end_main_frame.png", "front_end_main");
    ExpectLikeReference(*settings, ORMEL_TEST_DATA "/player/front_end_settings_frame.png", "front_end_settings");
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
