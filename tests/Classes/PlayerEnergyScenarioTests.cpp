// The scenario "energy_repair.scenario" on the demo level "Energy demo", headless on OpenGL ES 3
// over Mesa and on a fixed clock: at energy 4 the hub's start begins a 40-minute repair (its
// deadline stored, its notification scheduled, the marker over the fifth battery, "40:00"),
// the repair button opens the energy pop-up, paying with 19 diamonds shows the hub's "no
// diamonds" message and changes nothing, and paying with 20 refills the bar and empties the
// balance; the main UI's message pop-up then shows the same message. The bar, the open pop-up,
// the hub's message and the main UI's message match their references.

#include <cstdlib>
#include <string>

#include "game/demo/EnergyDemo.h"
#include "game/frontend/KartEnergy.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "platform/apple/LocalNotifications.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

namespace playerenergytest
{
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

// Without the line breaks the message was given.
std::string Unbroken(brevix::String* text)
{
    std::string out;
    for (char c : U(text))
        out += c == '\n' ? ' ' : c;
    std::string squeezed;
    for (char c : out)
        if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' '))
            squeezed += c;
    return squeezed;
}
} // namespace playerenergytest

TEST(PlayerEnergyScenario, TheRepairOpensThePopUpAndPaysOnlyWithEnoughDiamonds)
{
    using playerenergytest::U;
    using Game::HealthMoto;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/energy_repair.scenario");
    ASSERT_EQ(scenario.level, "Energy demo");
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    // 2026-12-20 12:00:00 UTC.
    const brevix::DateTime noon = brevix::DateTime::Create(2026, 12, 20, 12, 0, 0, brevix::DateTimeKind::Utc);
    brevix::SetFixedClock(noon.get_Ticks());
    apple::LocalNotificationsReset();
    ScenarioRun scenarioRun(scenario);
    ASSERT_TRUE(scenarioRun.Started());

    scenarioRun.RunTo(4);
    auto* bar = OnlyOfType<HealthMoto>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(HealthMoto::health, 4);
    EXPECT_TRUE(HealthMoto::InReparation);
    EXPECT_EQ(U(bar->txTime->get_text()), "40:00");
    EXPECT_EQ(U(Game::CryptoPlayerPrefs::GetString(brevix::Intern(u"RepairTime"), nullptr)),
              U(HealthMoto::DeadlineText(noon.AddMinutes(40))));
    ASSERT_EQ(apple::ScheduledLocalNotifications().size(), 1u);
    EXPECT_TRUE(bar->mnuRepair->get_activeSelf());
    EXPECT_NEAR(bar->mnuRepair->get_transform()->get_position().x,
                bar->bateriesContainer->GetChild(4)->get_position().x, 1e-4f);
    EXPECT_EQ(U(Game::Money::Header(Game::Money::get_GameDiamonds())), "0000019");

    scenarioRun.RunTo(33);
    Game::EnergyPopUp* popUp = Game::EnergyPopUp::energy;
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->get_gameObject()->get_activeSelf()) << "the repair button opens the pop-up";
    EXPECT_EQ(U(popUp->repairPrice->get_text()), "20");
    EXPECT_EQ(U(popUp->remainingTime->get_text()), "40:00");

    scenarioRun.RunTo(57);
    auto* demo = OnlyOfType<Demo::EnergyDemo>();
    ASSERT_NE(demo, nullptr);
    Game::PopUpBasic* message = demo->message;
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->get_gameObject()->get_activeSelf());
    EXPECT_EQ(playerenergytest::Unbroken(message->popupMessage->get_text()), "No enough diamonds to purchase this!");
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 19);
    EXPECT_EQ(HealthMoto::health, 4);

    scenarioRun.RunTo(100);
    EXPECT_FALSE(message->get_gameObject()->get_activeSelf()) << "the message closes by itself";
    Game::Money::set_GameDiamonds(20);
    scenarioRun.RunTo(140);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 0);
    EXPECT_EQ(HealthMoto::health, 5);
    EXPECT_EQ(HealthMoto::StoredHealth(), 5);
    EXPECT_FALSE(HealthMoto::InReparation);
    EXPECT_FALSE(Game::CryptoPlayerPrefs::HasKey(brevix::Intern(u"RepairTime")));
    EXPECT_FALSE(bar->mnuRepair->get_activeSelf());
    EXPECT_EQ(U(Game::IM::Manager->diamonds->get_text()), "0000000");
    EXPECT_FALSE(popUp->get_gameObject()->get_activeSelf()) << "the pop-up closes after the repair";
    // The refill's banner: its key as the text while the strings have none.
    ASSERT_NE(demo->banner, nullptr);
    EXPECT_EQ(U(demo->banner->tx->get_text()), "EnergyAd");
    EXPECT_EQ(U(message->popupMessage->get_text()).find("Congratulations"), 0u) << U(message->popupMessage->get_text());

    // The main UI's message pop-up with the same message, in the kit's label.
    ASSERT_NE(demo->mainMessage, nullptr);
    Game::UIMessagePopUp::Show(Game::UIMessagePopUp::PredefMessage::NoDiamonds);
    EXPECT_TRUE(demo->mainMessage->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U(demo->mainMessage->textMessage->get_text()), "No enough diamonds to purchase this!");
    scenarioRun.RunToEnd();
    EXPECT_TRUE(demo->mainMessage->get_gameObject()->get_activeSelf()) << "open until 1.5 s have passed";

    const PlayerFrame* start = scenarioRun.Capture("energy_bar");
    const PlayerFrame* open = scenarioRun.Capture("energy_popup");
    const PlayerFrame* refused = scenarioRun.Capture("energy_no_diamonds");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(refused, nullptr);
    ExpectLikeReference(*start, ORMEL_TEST_DATA "/player/energy_bar_frame.png", "energy_bar");
    ExpectLikeReference(*open, ORMEL_TEST_DATA "/player/energy_popup_frame.png", "energy_popup");
    ExpectLikeReference(*refused, ORMEL_TEST_DATA "/player/energy_no_diamonds_frame.png", "energy_no_diamonds");
    const PlayerFrame* mainMessage = scenarioRun.Capture("energy_main_message");
    ASSERT_NE(mainMessage, nullptr);
    ExpectLikeReference(*mainMessage, ORMEL_TEST_DATA "/player/energy_main_message_frame.png", "energy_main_message");
    brevix::ClearFixedClock();
    apple::LocalNotificationsReset();
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
