// The scenario "hub_tournaments.scenario" on the demo level "Hub tournaments demo", headless on
// OpenGL ES 3 over Mesa, entered as from the tournament list, with saved results that give Sun 7
// stars (so Moon opens by stars) and 20 diamonds: a drag centres Star, locked and priced 20; its
// unlock pop-up, closed once by its close button, takes the diamonds by its buy button, unlocks
// the tournament and animates its plate (the buttons as the level wires them); a drag back and
// a tap open Sun with its three frames; a tap on a frame loads its circuit through the circuit
// loader with the tournament remembered; an upward swipe on the level carousel selects its fifth
// circuit, which its start button races. The folder holds neither the loading scene nor the
// circuits: the requests and the level names show the way. The frames match their references.

#include <cstdlib>
#include <string>

#include "game/GameScripts.h"
#include "game/frontend/GT.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/UIManager.h"
#include "game/online/TournamentScreen.h"
#include "game/online/Tournaments.h"
#include "game/race/LoadCircuit.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace hubtournamentsscenario
{
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }
brevix::String* S(const char16_t* text) { return brevix::Intern(text); }

// Sun's first two circuits won, its third third: 3 + 3 + 1 stars; 20 diamonds to spend.
void SeedResults()
{
    Game::GhostPrefs::SetInt(S(u"SunSunBayP"), 0);
    Game::GhostPrefs::SetInt(S(u"SunSunHillP"), 0);
    Game::GhostPrefs::SetInt(S(u"SunSunCliffP"), 2);
    Game::Money::set_GameDiamonds(20);
    Game::IM::startsIn = Game::StartPoint::SwipeTournaments;
    Game::TournamentMode::AllStars = -1;
    Game::GT::s_Tournaments = nullptr;
    Game::TournamentControl::lastTournament = Game::TournamentControl::tournamentSelected = nullptr;
    Game::TournamentControl::CurrentTournamentValue = 0;
    Game::LoadCircuit::levelName = nullptr;
    Game::SelectLevelScript::LevelName = nullptr;
}
} // namespace hubtournamentsscenario

TEST(PlayerHubTournamentsScenario, TheListAPurchaseOfTheThirdTheFirstOpenedAndAFrameThatLoadsItsCircuit)
{
    using hubtournamentsscenario::S;
    using hubtournamentsscenario::U;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/hub_tournaments.scenario");
    ASSERT_EQ(scenario.level, "Hub tournaments demo");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    ScenarioRun scenarioRun(scenario, hubtournamentsscenario::SeedResults);
    ASSERT_TRUE(scenarioRun.Started());
    scenarioRun.RunTo(2);
    Game::TournamentControl* control = Game::TournamentControl::instance;
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(U(control->stars->get_text()), "7");
    EXPECT_TRUE(Game::GT::get_Tournaments()->ContainsKey(0));
    EXPECT_TRUE(Game::GT::get_Tournaments()->ContainsKey(1)) << "Moon opens at 7 stars";
    EXPECT_FALSE(Game::GT::get_Tournaments()->ContainsKey(2));
    Game::PurchaseAdventure* purchase = control->purchaseAdv;
    ASSERT_NE(purchase, nullptr);
    // The pop-up and the screen name each other: both references survive the level's loading.
    EXPECT_EQ(purchase->tournControl, control);

    scenarioRun.RunTo(51);
    EXPECT_EQ(Game::TournamentControl::CurrentTournamentValue, 2) << "the drag centred Star";
    ASSERT_NE(Game::TournamentControl::tournamentSelected, nullptr);
    EXPECT_EQ(U(Game::TournamentControl::tournamentSelected->name), "Star");
    EXPECT_TRUE(control->btnUnlock->get_gameObject()->get_activeSelf()) << "Moon before it is open";
    EXPECT_EQ(U(control->unlockPrices->get_text()), "20");

    scenarioRun.RunTo(62);
    EXPECT_TRUE(purchase->get_gameObject()->get_activeSelf()) << "the unlock button opened the pop-up";
    ASSERT_NE(purchase->txUpgradePrice, nullptr);
    EXPECT_EQ(U(purchase->txUpgradePrice->get_text()), "20");
    EXPECT_TRUE(Game::Swipe::BlockSwipe);
    scenarioRun.RunTo(80);
    EXPECT_FALSE(purchase->get_gameObject()->get_activeSelf()) << "its close button closed it";
    EXPECT_FALSE(Game::Swipe::BlockSwipe);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 20);
    EXPECT_FALSE(Game::GT::get_Tournaments()->ContainsKey(2));

    scenarioRun.RunTo(109);
    EXPECT_TRUE(purchase->get_gameObject()->get_activeSelf()) << "opened again";
    scenarioRun.RunTo(113);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 0);
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"Star"), 0), 1);
    EXPECT_TRUE(Game::GT::get_Tournaments()->ContainsKey(2));
    EXPECT_FALSE(control->btnUnlock->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(Game::Swipe::BlockSwipe) << "until the unlock animation has ended";
    scenarioRun.RunTo(181);
    EXPECT_FALSE(Game::Swipe::BlockSwipe);

    scenarioRun.RunTo(271);
    EXPECT_EQ(Game::TournamentControl::lastTournament, Game::TournamentControl::tournamentSelected);
    EXPECT_EQ(Game::TournamentControl::lastTournament != nullptr ? U(Game::TournamentControl::lastTournament->name) : "",
              "Sun");
    EXPECT_EQ(U(control->startLevel->get_text()), "7/9");
    EXPECT_TRUE(control->frame3->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(Game::SelectLevelScript::LevelName), "SunHill") << "the level carousel's first selection, slot 3";

    // The loading scene is not in this folder: each request for it is refused by name.
    const std::string loadingRequest = "Level 'LoadCircuit' (-1) couldn't be loaded";
    LogRecorder log;
    scenarioRun.RunTo(300);
    EXPECT_TRUE(Game::MainMenu::Echo);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "SunBay") << "the tapped frame's circuit";
    EXPECT_EQ(log.CountContaining(loadingRequest), 1) << "the loading scene asked for";
    EXPECT_EQ(Game::TournamentControl::lastTournament != nullptr ? U(Game::TournamentControl::lastTournament->name) : "",
              "Sun")
        << "the race takes its tournament from it";

    // The level carousel: laid out from its first item, labelled in child order, swiped one slot up.
    auto* carousel = OnlyOfType<Game::SelectLevelScript>();
    ASSERT_NE(carousel, nullptr);
    OrmelEngine::Transform* items = carousel->get_transform();
    ASSERT_EQ(items->get_childCount(), 5);
    ASSERT_NE(carousel->ObjectsPosition, nullptr);
    ASSERT_EQ(carousel->ObjectsPosition->Count(), 5);
    for (int32_t i = 0; i < 5; ++i)
    {
        auto* label = items->GetChild(i)->Find(S(u"LevelName"))->GetComponent<OrmelEngine::TextMesh>();
        EXPECT_EQ(U(label->get_text()), "Circuit " + std::to_string(i + 1));
    }
    const float step = (*carousel->ObjectsPosition)[0].y - (*carousel->ObjectsPosition)[1].y;
    EXPECT_NEAR(step, 0.28f + 0.28f, 1e-4f) << "one step: the item's height and the gap";
    // Item i now stands in slot i - 1, the top one in the bottom slot.
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_NEAR(items->GetChild(i)->get_position().y, (*carousel->ObjectsPosition)[(i + 4) % 5].y, 1e-3f)
            << "item " << i;
    OrmelEngine::Transform* chosen = items->GetChild(4);
    EXPECT_NEAR(chosen->get_localScale().y, 2.0f * carousel->CurrentScale.y, 1e-3f) << "the selected item grows";
    EXPECT_NEAR(items->GetChild(3)->get_localScale().y, carousel->CurrentScale.y, 1e-3f) << "the one before shrinks";
    auto textureOf = [](OrmelEngine::Transform* item) {
        return item->GetComponent<OrmelEngine::Renderer>()->get_material()->get_mainTexture();
    };
    EXPECT_EQ(textureOf(chosen), carousel->Selected);
    EXPECT_EQ(textureOf(items->GetChild(3)), carousel->Normal);
    EXPECT_EQ(U(Game::SelectLevelScript::LevelName), "MoonDust") << "the text after the '-' of \"E-MoonDust\"";

    scenarioRun.RunToEnd();
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "MoonDust") << "the carousel's start races its selection";
    EXPECT_EQ(log.CountContaining(loadingRequest), 2) << "through the loading scene";
    EXPECT_EQ(Game::TournamentControl::lastTournament != nullptr ? U(Game::TournamentControl::lastTournament->name) : "",
              "Sun")
        << "the carousel leaves the tournament selection alone";

    for (const char* name :
         {"hub_tournaments_list", "hub_tournaments_unlocked", "hub_tournaments_open", "hub_tournaments_carousel"})
    {
        const PlayerFrame* frame = scenarioRun.Capture(name);
        ASSERT_NE(frame, nullptr) << name;
        ExpectLikeReference(*frame, std::string(ORMEL_TEST_DATA "/player/") + name + "_frame.png", name);
    }
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
