// The scenario "hub_characters.scenario" on the demo level "Hub characters demo", headless on
// OpenGL ES 3 over Mesa, from saved preferences that own Grusk, Tobrin, Dovrek and Sprella, drive
// Tobrin from page One and hold 300 diamonds: the options menu's character step shows the grid
// with Tobrin highlighted, the right arrow slides the second page in, a tap on Hagmor (locked at
// 300) opens the purchase pop-up with the balance and the price; a diamond short, its buy button
// is refused and the pop-up stays open and answering; with the diamond back it buys him:
// the diamonds spent, his price box gone, he is highlighted and stored as the driver with his
// page, and the collection counts its first purchase. The frames match their references.

#include <cstdlib>
#include <string>

#include "game/framework/BasicButton.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/PopUps.h"
#include "game/garage/GarageFirstForms.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

namespace hubcharactersscenario
{
using Game::GhostPrefs;

brevix::String* S(const char* text) { return brevix::NewStringUtf8(text); }
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

void SeedPreferences()
{
    for (const char* owned : {"Grusk", "Tobrin", "Dovrek", "Sprella"})
        GhostPrefs::SetInt(S(owned), 1);
    GhostPrefs::SetString(S("SelectedChar"), S("Tobrin"));
    GhostPrefs::SetString(S("Group"), S("One"));
    Game::Money::set_GameDiamonds(300);
    Game::CharracterSelection::cantBuyNotice = false;
    Game::OptionsController::canInteractuate = true;
}

// The grid's record of the entry "Char_<key>", by its collider.
Game::CharDef* Record(Game::CharracterSelection* grid, const std::string& key)
{
    OrmelEngine::GameObject* entry = OrmelEngine::GameObject::Find(S(("Char_" + key).c_str()));
    Game::CharDef* record = nullptr;
    if (entry == nullptr || grid->chars == nullptr ||
        !grid->chars->TryGetValue(entry->GetComponent<OrmelEngine::Collider>(), record))
        return nullptr;
    return record;
}

// The name of the picture the highlighted entry shows.
std::string Highlighted(Game::CharracterSelection* grid)
{
    if (grid->back == nullptr)
        return "<none>";
    OrmelEngine::Texture* picture = grid->back->get_material()->get_mainTexture();
    return brevix::ToUtf8(grid->back->get_gameObject()->get_name()) + " " + (picture != nullptr ? U(picture->get_name()) : "<no picture>");
}

std::string TextOf(OrmelEngine::Transform* holder, const char* path)
{
    OrmelEngine::Transform* child = holder != nullptr ? holder->Find(S(path)) : nullptr;
    auto* text = child != nullptr ? child->GetComponent<OrmelEngine::TextMesh>() : nullptr;
    return text != nullptr ? U(text->get_text()) : "<none>";
}
} // namespace hubcharactersscenario

TEST(PlayerHubCharactersScenario, TheGridItsSecondPageAndAPurchaseThatMakesTheBoughtCharacterTheDriver)
{
    namespace hc = hubcharactersscenario;
    using Game::GhostPrefs;
    using hc::S;
    using hc::U;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/hub_characters.scenario");
    ASSERT_EQ(scenario.level, "Hub characters demo");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    ScenarioRun scenarioRun(scenario, hc::SeedPreferences);
    ASSERT_TRUE(scenarioRun.Started());

    scenarioRun.RunTo(41);
    Game::CharracterSelection* grid = OnlyOfType<Game::CharracterSelection>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->groupEnable, Game::CharracterSelection::Group::One);
    EXPECT_FALSE(Game::CharracterSelection::cantBuyNotice) << "the character step takes taps on the grid";
    EXPECT_FALSE(grid->arrowRight->block);
    EXPECT_TRUE(grid->arrowLeft->block);
    EXPECT_EQ(hc::Highlighted(grid), "Char_Tobrin Tobrin_2");
    ASSERT_NE(hc::Record(grid, "Hagmor"), nullptr);
    EXPECT_TRUE(hc::Record(grid, "Hagmor")->get_locked());
    EXPECT_EQ(U(hc::Record(grid, "Hagmor")->get_price()), "300");
    EXPECT_EQ(hc::Record(grid, "Hagmor")->get_package(), 2);
    EXPECT_FALSE(hc::Record(grid, "Grusk")->get_locked());
    EXPECT_FALSE(hc::Record(grid, "Grusk")->get_priceBox()->get_gameObject()->get_activeSelf());
    // The hub's menu set the pop-up up when it woke.
    Game::BuyCharracter* popUp = Game::BuyCharracter::inst;
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->CharSelect, grid);

    scenarioRun.RunTo(76);
    EXPECT_EQ(grid->groupEnable, Game::CharracterSelection::Group::Two);
    EXPECT_TRUE(grid->arrowRight->block);
    EXPECT_FALSE(grid->arrowLeft->block);

    scenarioRun.RunTo(101);
    EXPECT_TRUE(popUp->get_gameObject()->get_activeSelf()) << "the tap on the locked entry opened the pop-up";
    ASSERT_NE(grid->lastChar, nullptr);
    EXPECT_EQ(U(grid->lastChar->get_name()), "Hagmor");
    EXPECT_EQ(hc::TextOf(popUp->areaCenter, "Price"), "300");
    EXPECT_EQ(hc::TextOf(popUp->areaCenter, "MyMoney/Money"), "300") << "the balance it charges: the diamonds";
    EXPECT_FALSE(Game::OptionsController::canInteractuate);

    // A diamond short: the buy button is refused with the game's message, nothing is paid or
    // unlocked, and the pop-up stays open; while the message is up it holds the pop-up, which
    // takes taps again once the message has gone.
    Game::Money::set_GameDiamonds(299);
    scenarioRun.RunTo(115);
    Game::PopUpBasic* message = OnlyOfType<Game::PopUpBasic>();
    ASSERT_NE(message, nullptr) << "the game's message";
    EXPECT_TRUE(message->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(popUp->CanInteractuate) << "held while the message is up";
    scenarioRun.RunTo(175);
    EXPECT_FALSE(message->get_gameObject()->get_activeSelf()) << "the message has gone";
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 299) << "nothing paid";
    EXPECT_TRUE(hc::Record(grid, "Hagmor")->get_locked());
    EXPECT_TRUE(popUp->get_gameObject()->get_activeSelf()) << "the pop-up stays open";
    EXPECT_TRUE(popUp->CanInteractuate) << "and takes taps again";
    Game::Money::set_GameDiamonds(300);

    scenarioRun.RunToEnd();
    // Saved: the diamonds less the price, the flag, the driver and its page, the first purchase.
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 0);
    EXPECT_EQ(GhostPrefs::GetInt(S("Hagmor"), 0), 1);
    EXPECT_EQ(U(GhostPrefs::GetString(S("SelectedChar"), nullptr)), "Hagmor");
    EXPECT_EQ(U(GhostPrefs::GetString(S("Group"), nullptr)), "Two");
    EXPECT_EQ(GhostPrefs::GetInt(S("Collected"), 0), 10);
    EXPECT_FALSE(hc::Record(grid, "Hagmor")->get_locked());
    EXPECT_FALSE(hc::Record(grid, "Hagmor")->get_priceBox()->get_gameObject()->get_activeSelf());
    EXPECT_EQ(hc::Highlighted(grid), "Char_Hagmor Hagmor_2");
    EXPECT_FALSE(popUp->get_gameObject()->get_activeSelf()) << "closed after the purchase";
    EXPECT_TRUE(Game::OptionsController::canInteractuate) << "the hub's buttons are back once the message closed";

    for (const char* name : {"hub_characters_grid", "hub_characters_page", "hub_characters_offer", "hub_characters_bought"})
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
