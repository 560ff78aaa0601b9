// The scenario "test_scene_choice.scenario" on the demo level "TestScene chooser", headless on
// OpenGL ES 3 over Mesa: the chooser's GUI answers "Pist" and then "Back Camera" where the
// scenario taps them, "TestScene" loads with the track awake and the grass asleep, its props
// combined per material and its follow camera on the "Back" preset, and the chooser's two
// frames and the first frame of "TestScene" match their references.

#include "game/framework/ImageEffects.h"
#include "game/frontend/SceneProps.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/ScenarioRunner.h"
#include "support/TestMain.h"

namespace player_test_scene_scenario
{
namespace
{
std::u16string LoadedLevel()
{
    brevix::String* name = OrmelEngine::Application::get_loadedLevelName();
    return name != nullptr ? std::u16string(name->View()) : u"";
}
} // namespace

TEST(PlayerTestSceneScenario, TheChooserLoadsTheTrackWithTheBackCameraAndTheFramesMatch)
{
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/test_scene_choice.scenario");
    ASSERT_EQ(scenario.level, "TestScene chooser");
    ScenarioRun scenarioRun(scenario);
    ASSERT_TRUE(scenarioRun.Started());
    scenarioRun.RunTo(3);
    auto* chooser = OnlyOfType<Game::TestLevelInst>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->SelectCamera);
    EXPECT_FALSE(Game::TestLevelInst::IsPist) << "outside the test scene the chooser wakes without a floor";

    scenarioRun.RunTo(6);
    EXPECT_TRUE(chooser->SelectCamera) << "the tap on the first button";
    EXPECT_TRUE(Game::TestLevelInst::IsPist);
    EXPECT_EQ(Game::TestLevelInst::TypeCamera, nullptr);
    EXPECT_EQ(LoadedLevel(), u"TestScene chooser");

    scenarioRun.RunToEnd();
    ASSERT_NE(Game::TestLevelInst::TypeCamera, nullptr);
    EXPECT_EQ(std::u16string(Game::TestLevelInst::TypeCamera->View()), u"Back");
    EXPECT_EQ(LoadedLevel(), u"TestScene");

    auto* inScene = OnlyOfType<Game::TestLevelInst>();
    ASSERT_NE(inScene, nullptr);
    ASSERT_NE(inScene->Pist, nullptr);
    ASSERT_NE(inScene->Floor, nullptr);
    EXPECT_TRUE(inScene->Pist->get_activeSelf());
    EXPECT_FALSE(inScene->Floor->get_activeSelf());
    auto* follow = OnlyOfType<Game::SmoothFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_FLOAT_EQ(follow->distance, 7.72f);
    EXPECT_FLOAT_EQ(follow->height, 2.51f);
    auto* glow = OnlyOfType<Game::MobileBloom>();
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->supported) << "the bloom ran";
    // Crates and posts in two materials: a child "Combined mesh" each.
    OrmelEngine::GameObject* props = OrmelEngine::GameObject::Find(brevix::Intern(u"Props"));
    ASSERT_NE(props, nullptr);
    OrmelEngine::Transform* group = props->get_transform();
    int combined = 0;
    for (int32_t i = 0; i < group->get_childCount(); ++i)
        combined += group->GetChild(i)->get_name()->View() == u"Combined mesh";
    EXPECT_EQ(combined, 2);

    const PlayerFrame* floors = scenarioRun.Capture("test_scene_chooser_floors");
    const PlayerFrame* cameras = scenarioRun.Capture("test_scene_chooser_cameras");
    const PlayerFrame* loaded = scenarioRun.Capture("test_scene_loaded");
    ASSERT_NE(floors, nullptr);
    ASSERT_NE(cameras, nullptr);
    ASSERT_NE(loaded, nullptr);
    ExpectLikeReference(*floors, ORMEL_TEST_DATA "/player/test_scene_chooser_floors_frame.png",
                        "test_scene_chooser_floors");
    ExpectLikeReference(*cameras, ORMEL_TEST_DATA "/player/test_scene_chooser_cameras_frame.png",
                        "test_scene_chooser_cameras");
    ExpectLikeReference(*loaded, ORMEL_TEST_DATA "/player/test_scene_loaded_frame.png", "test_scene_loaded");
}

} // namespace player_test_scene_scenario

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
