// The scenario "customisation_garage.scenario" on the demo level "Customisation demo", headless
// on OpenGL ES 3 over Mesa, from an empty store: the main menu's customisation screen opens on
// the Vehicle area with the wheels list (the free wheels fitted and marked, the owned second
// wheels without a price, the third at its price); a tap on the second wheels puts them on the
// kart and saves them; a tap on the Stats area, on the Speed row and on the purchase pop-up's buy
// button pays 3 diamonds and saves the second speed point, whose bar segment lights once the
// animation has ended. The three frames match their references.

#include <cstdlib>
#include <string>

#include "game/frontend/UIManager.h"
#include "game/garage/PurchaseUpgrade.h"
#include "game/garage/UICustomize.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/UserInfo.h"
#include "game/save/Money.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIScrollView.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

namespace customisationscenario
{
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

OrmelEngine::Transform* Element(Game::UIScrollView* list, const char16_t* id)
{
    return list->get_transform()->GetChild(0)->FindChild(brevix::Intern(id));
}

OrmelEngine::Sprite* Background(OrmelEngine::Transform* element)
{
    return element->GetComponent<Game::UI2DSprite>()->get_sprite2D();
}

// The tags of the wheels under each of the kart's four pivots, joined.
std::string Wheels(OrmelEngine::Transform* kart)
{
    std::string worn;
    for (const char16_t* pivot : {u"pivot_rueda_DI", u"pivot_rueda_DR", u"pivot_rueda_TI", u"pivot_rueda_TD"})
    {
        OrmelEngine::Transform* at = kart->FindChild(brevix::Intern(pivot));
        worn += at == nullptr ? "?" : at->get_childCount() != 1 ? "#" : U(at->GetChild(0)->get_tag());
        worn += " ";
    }
    return worn;
}

// "1" for a lit segment, "0" for a dark one.
std::string Lit(OrmelEngine::Transform* list)
{
    std::string lit;
    for (int32_t i = 0; i < list->get_childCount(); ++i)
        lit += list->GetChild(i)->GetComponent<Game::UI2DSprite>()->get_enabled() ? "1" : "0";
    return lit;
}
} // namespace customisationscenario

TEST(PlayerCustomisationScenario, TheWheelsListAWheelTapAndAStatPurchaseOnTheGarageScreen)
{
    namespace cs = customisationscenario;
    using cs::U;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/customisation_garage.scenario");
    ASSERT_EQ(scenario.level, "Customisation demo");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    ScenarioRun scenarioRun(scenario);
    ASSERT_TRUE(scenarioRun.Started());
    scenarioRun.RunTo(11);

    ASSERT_NE(Game::UIManager::uiManager, nullptr);
    auto* garage = OnlyOfType<Game::UICustomize>();
    // The stat screen waits in the inactive Stats area; the demo's manager holds it.
    Game::UpgradeStats* stats = Game::UIManager::uiManager->upgradeStats;
    ASSERT_NE(garage, nullptr);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Vehicle);
    EXPECT_EQ(garage->PartIndex, Game::VehiclePart::Wheels);
    EXPECT_TRUE(garage->EventListenerMoto->get_enabled()) << "the kart turns in the Vehicle area";
    EXPECT_FALSE(Game::UIManager::uiManager->MaskGarage->get_activeSelf());
    EXPECT_TRUE(garage->sclvWheels->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(garage->sclvChasis->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(garage->sclvEscape->get_gameObject()->get_activeSelf());
    auto* wheels = garage->sclvWheels->get_transform()->GetChild(0)->GetComponent<Game::UICustomMoto>();
    ASSERT_NE(wheels, nullptr);
    OrmelEngine::Transform* free = cs::Element(garage->sclvWheels, u"WHL-001");
    OrmelEngine::Transform* owned = cs::Element(garage->sclvWheels, u"WHL-002");
    OrmelEngine::Transform* priced = cs::Element(garage->sclvWheels, u"WHL-003");
    ASSERT_TRUE(free != nullptr && owned != nullptr && priced != nullptr);
    EXPECT_EQ(cs::Background(free), wheels->itemSelected) << "the fitted default wheels";
    EXPECT_EQ(cs::Background(owned), wheels->itemUnselected);
    EXPECT_EQ(owned->FindChild(brevix::Intern(u"ItemPrice")), nullptr) << "an owned part shows no price";
    OrmelEngine::Transform* badge = priced->FindChild(brevix::Intern(u"ItemPrice"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(U(badge->FindChild(brevix::Intern(u"txItemPriceValue"))->GetComponent<Game::UILabel>()->get_text()), "300");
    EXPECT_EQ(cs::Wheels(garage->Moto), "WHL-001 WHL-001 WHL-001 WHL-001 ");

    scenarioRun.RunTo(41);
    EXPECT_EQ(cs::Wheels(garage->Moto), "WHL-002 WHL-002 WHL-002 WHL-002 ") << "the tapped wheels are worn";
    EXPECT_EQ(U(Game::UserInfo::get_MotoWheels()), "WHL-002") << "and saved as \"MyWheels\"";
    EXPECT_EQ(cs::Background(owned), wheels->itemSelected);
    EXPECT_EQ(cs::Background(free), wheels->itemUnselected);
    EXPECT_FALSE(Game::UICustomMoto::lockdown);

    scenarioRun.RunTo(75);
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Stats);
    EXPECT_TRUE(Game::UIManager::uiManager->MaskGarage->get_activeSelf()) << "the mask covers the kart";
    EXPECT_FALSE(garage->EventListenerMoto->get_enabled());
    EXPECT_LT(garage->sclvWheels->get_transform()->get_position().y, -1.0f) << "the part lists slid away";
    EXPECT_TRUE(stats->pUpgrade->get_gameObject()->get_activeSelf()) << "the Speed row opened the pop-up";
    EXPECT_EQ(U(stats->pUpgrade->txUpgradePrice->get_text()), "3");

    scenarioRun.RunToEnd();
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 7);
    EXPECT_EQ(Game::UpgradeStats::get_statSpeed(), 2) << "\"Speed\" 2 saved";
    EXPECT_EQ(U(Game::UIManager::uiManager->txUserDiamonds->get_text()), "0000007");
    EXPECT_EQ(U(stats->txPriceSpeed->get_text()), "5");
    EXPECT_EQ(U(stats->txLevelSpeed->get_text()), "1");
    EXPECT_EQ(cs::Lit(stats->listSpeed), "100") << "the bought point's segment";
    EXPECT_FALSE(stats->LockedStats) << "the animation has ended";
    EXPECT_FALSE(stats->pUpgrade->get_gameObject()->get_activeSelf()) << "the pop-up hid after the purchase";

    const PlayerFrame* vehicle = scenarioRun.Capture("customisation_vehicle");
    const PlayerFrame* worn = scenarioRun.Capture("customisation_wheels");
    const PlayerFrame* bought = scenarioRun.Capture("customisation_stats");
    ASSERT_NE(vehicle, nullptr);
    ASSERT_NE(worn, nullptr);
    ASSERT_NE(bought, nullptr);
    ExpectLikeReference(*vehicle, ORMEL_TEST_DATA "/player/customisation_vehicle_frame.png", "customisation_vehicle");
    ExpectLikeReference(*worn, ORMEL_TEST_DATA "/player/customisation_wheels_frame.png", "customisation_wheels");
    ExpectLikeReference(*bought, ORMEL_TEST_DATA "/player/customisation_stats_frame.png", "customisation_stats");
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
