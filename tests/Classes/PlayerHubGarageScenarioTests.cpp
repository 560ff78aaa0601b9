// The scenario "hub_garage_wheels.scenario" on the demo level "Hub garage demo", headless on
// OpenGL ES 3 over Mesa: the garage's line-up of three karts, then the wheels carousel opened by a
// tap on its 3D button, a tap on an owned wheel that the kart then wears, the buy panel opened from
// a price tag and the purchase, after which the bought wheels are on and the saved coins, flag and
// collection count follow. The frames match their references.

#include <cstdlib>
#include <string>

#include "game/garage/CameraBehaviour.h"
#include "game/garage/CustomPart.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

namespace hubgaragescenario
{
// The tag of the first wheel under the kart's front left pivot.
std::string FrontWheel(OrmelEngine::Transform* kart)
{
    OrmelEngine::Transform* pivot = kart->FindChild(brevix::Intern(u"pivot_rueda_DI"));
    if (pivot == nullptr || pivot->get_childCount() == 0)
        return "<none>";
    return brevix::ToUtf8(pivot->GetChild(0)->get_tag());
}
} // namespace hubgaragescenario

TEST(PlayerHubGarageScenario, TheLineUpTheWheelsCarouselAFittedWheelAndAPurchase)
{
    namespace hg = hubgaragescenario;
    using Phase = Game::CameraBehaviour::Phase;
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/hub_garage_wheels.scenario");
    ASSERT_EQ(scenario.level, "Hub garage demo");
    // The purchase is saved: every run starts from preferences of its own.
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    ScenarioRun scenarioRun(scenario);
    ASSERT_TRUE(scenarioRun.Started());
    scenarioRun.RunTo(11);
    OrmelEngine::GameObject* line = OrmelEngine::GameObject::Find(brevix::Intern(u"Line"));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->get_transform()->get_childCount(), 3);
    EXPECT_EQ(brevix::ToUtf8(line->get_transform()->GetChild(2)->get_name()), "Kart 3");
    EXPECT_EQ(Game::CameraBehaviour::State, Phase::SelectMoto);
    OrmelEngine::Transform* kart = line->get_transform()->GetChild(0)->GetChild(0);
    EXPECT_EQ(hg::FrontWheel(kart), "WHL-001");

    scenarioRun.RunTo(121);
    EXPECT_EQ(Game::CameraBehaviour::State, Phase::CustomWheels);
    // The tapped owned wheels are on the kart and saved; the chassis stayed.
    EXPECT_EQ(hg::FrontWheel(kart), "WHL-002");
    EXPECT_EQ(brevix::ToUtf8(Game::GhostPrefs::GetString(brevix::Intern(u"MyWheels"), nullptr)), "WHL-002");
    EXPECT_EQ(brevix::ToUtf8(Game::CustomPart::CustomizedPart), "WHL-002");

    scenarioRun.RunToEnd();
    // The purchase: the coins less the price, the flag, the collection's first count, and the
    // bought wheels on the kart; the panel is gone.
    EXPECT_EQ(Game::Money::get_GameMoney(), 850);
    EXPECT_EQ(Game::GhostPrefs::GetInt(brevix::Intern(u"WHL-003"), 0), 1);
    EXPECT_EQ(Game::GhostPrefs::GetInt(brevix::Intern(u"Collected"), 0), 10);
    EXPECT_EQ(hg::FrontWheel(kart), "WHL-003");
    EXPECT_EQ(brevix::ToUtf8(Game::GhostPrefs::GetString(brevix::Intern(u"MyWheels"), nullptr)), "WHL-003");
    OrmelEngine::GameObject* panel = OrmelEngine::GameObject::Find(brevix::Intern(u"BuyPanel"));
    EXPECT_EQ(panel, nullptr) << "inactive once the purchase is done";

    for (const char* name : {"hub_garage_lineup", "hub_garage_wheels", "hub_garage_fitted", "hub_garage_buy", "hub_garage_bought"})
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
