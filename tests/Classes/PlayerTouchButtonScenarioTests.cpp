// The scenario "touch_button_tap.scenario" on the demo level "Touch button
// demo", headless on OpenGL ES 3 over Mesa: the level's first frame matches the
// level's own reference, the tap on the button clicks it once, and the frame
// after the punch settled matches its reference.

#include "game/demo/TouchButtonDemo.h"
#include "game/framework/BasicButton.h"
#include "scriptapi/Core/Object.h"
#include "tests/Classes/ScenarioRunner.h"
#include "support/TestMain.h"

TEST(PlayerTouchButtonScenario, ATapFromTheScenarioClicksOnceAndTheFramesMatch)
{
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/touch_button_tap.scenario");
    ASSERT_EQ(scenario.level, "Touch button demo");
    ScenarioRun scenarioRun(scenario);
    ASSERT_TRUE(scenarioRun.Started());
    scenarioRun.RunTo(5);
    auto* demo = OnlyOfType<Demo::TouchButtonDemo>();
    ASSERT_NE(demo, nullptr);
    // Down at frame 3 and held through frame 4: no click before the finger is
    // lifted.
    EXPECT_EQ(demo->clicks, 0);
    scenarioRun.RunToEnd();
    EXPECT_EQ(demo->clicks, 1);

    const PlayerFrame* start = scenarioRun.Capture("touch_button_scenario_start");
    const PlayerFrame* tapped = scenarioRun.Capture("touch_button_scenario_tapped");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(tapped, nullptr);
    ExpectLikeReference(*start, ORMEL_TEST_DATA "/player/touch_button_demo_frame.png", "touch_button_scenario_start");
    ExpectLikeReference(*tapped, ORMEL_TEST_DATA "/player/touch_button_scenario_tapped_frame.png",
                        "touch_button_scenario_tapped");
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
