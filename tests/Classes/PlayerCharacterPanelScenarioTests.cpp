// The scenario "character_panel_purchase.scenario" on the demo level "Character panel demo",
// headless on OpenGL ES 3 over Mesa, from an empty store: the main menu's character panel opens
// on the driver's page with Tobrin highlighted, the free characters without price and the others
// at theirs; a tap on Velisande, locked at 250 coins, opens the coin pop-up with her picture at
// its own size and her price, and its close button closes it with nothing paid; opened again,
// its buy button pays: 750 coins saved, Velisande owned and saved
// as "SelectedChar", her price gone and her button gold while Tobrin's is his own colour again.
// The three frames match their references.

#include <cstdlib>
#include <string>

#include "game/frontend/UIManager.h"
#include "game/garage/PurchasePopUps.h"
#include "game/garage/UICharacters.h"
#include "game/garage/UpgradeStats.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Sprite.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

namespace characterpanelscenario
{
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

brevix::String* S(const char16_t* text) { return brevix::Intern(text); }

// The name of the sprite a button shows, "<none>" without one.
std::string Picture(OrmelEngine::Transform* entry)
{
    OrmelEngine::Sprite* sprite = entry->GetComponent<Game::UI2DSprite>()->get_sprite2D();
    return sprite != nullptr ? U(sprite->get_name()) : "<none>";
}

std::string Price(OrmelEngine::Transform* entry)
{
    OrmelEngine::Transform* badge = entry->FindChild(S(u"ItemPrice"));
    if (badge == nullptr)
        return "<none>";
    return U(badge->FindChild(S(u"txItemPriceValue"))->GetComponent<Game::UILabel>()->get_text());
}
} // namespace characterpanelscenario

TEST(PlayerCharacterPanelScenario, ALockedCharacterBoughtWithCoinsBecomesTheHighlightedDriver)
{
    namespace cs = characterpanelscenario;
    using cs::S;
    using cs::U;
    const FrontEndScenario scenario =
        ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/character_panel_purchase.scenario");
    ASSERT_EQ(scenario.level, "Character panel demo");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    ScenarioRun scenarioRun(scenario);
    ASSERT_TRUE(scenarioRun.Started());
    scenarioRun.RunTo(11);

    auto* panel = OnlyOfType<Game::UICharacters>();
    ASSERT_NE(panel, nullptr);
    OrmelEngine::Transform* tobrin = panel->list1->FindChild(S(u"Tobrin"));
    OrmelEngine::Transform* velisande = panel->list1->FindChild(S(u"Velisande"));
    ASSERT_TRUE(tobrin != nullptr && velisande != nullptr);
    EXPECT_EQ(panel->Groups, Game::UICharacters::Group::Left) << "the driver's page";
    EXPECT_EQ(cs::Picture(tobrin), "Textures/CharactersInterface/Tobrin_2");
    EXPECT_EQ(cs::Price(tobrin), "<none>") << "a free character is owned";
    EXPECT_EQ(cs::Price(velisande), "250");
    EXPECT_EQ(U(Game::UIManager::uiManager->txUserCoins->get_text()), "0001000");

    scenarioRun.RunTo(46);
    Game::PurchaseCharacter* purchase = panel->purchaseCharacter;
    ASSERT_NE(purchase, nullptr);
    EXPECT_TRUE(purchase->get_gameObject()->get_activeSelf()) << "the locked button opened the pop-up";
    EXPECT_EQ(U(purchase->basicCharPrice->get_text()), "250");
    EXPECT_EQ(purchase->basicCharImage->get_width(), 60) << "the picture at its own size";
    // Its close button, for a player without the coins.
    scenarioRun.RunTo(85);
    EXPECT_FALSE(purchase->get_gameObject()->get_activeSelf()) << "the close button closed the pop-up";
    EXPECT_EQ(U(Game::UIManager::uiManager->txUserCoins->get_text()), "0001000") << "nothing paid";
    scenarioRun.RunTo(118);
    EXPECT_TRUE(purchase->get_gameObject()->get_activeSelf()) << "opened again";

    scenarioRun.RunToEnd();
    // What the player would find saved: the coins less the price and the new driver.
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S(u"Money"), -1), 750);
    EXPECT_EQ(U(Game::GhostPrefs::GetString(S(u"SelectedChar"), S(u""))), "Velisande");
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S(u"Velisande"), 0), 1);
    EXPECT_EQ(U(Game::UIManager::uiManager->txUserCoins->get_text()), "0000750");
    EXPECT_EQ(cs::Price(velisande), "<none>");
    EXPECT_EQ(cs::Picture(velisande), "Textures/CharactersInterface/Velisande_2");
    EXPECT_EQ(cs::Picture(tobrin), "Textures/CharactersInterface/Tobrin_1");
    EXPECT_FALSE(purchase->get_gameObject()->get_activeSelf()) << "the pop-up closed after the purchase";

    const PlayerFrame* start = scenarioRun.Capture("character_panel_start");
    const PlayerFrame* offer = scenarioRun.Capture("character_panel_offer");
    const PlayerFrame* bought = scenarioRun.Capture("character_panel_bought");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(bought, nullptr);
    ExpectLikeReference(*start, ORMEL_TEST_DATA "/player/character_panel_start_frame.png", "character_panel_start");
    ExpectLikeReference(*offer, ORMEL_TEST_DATA "/player/character_panel_offer_frame.png", "character_panel_offer");
    ExpectLikeReference(*bought, ORMEL_TEST_DATA "/player/character_panel_bought_frame.png", "character_panel_bought");
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
