// The scenario "swipe_row_flick.scenario" on the demo level "Swipe row demo", headless on
// OpenGL ES 3 over Mesa: frame by frame the row follows the finger while it drags (the row's
// position is where the finger is, the items stand by it), the flick settles the row on the
// next item, and the glide reaches it without passing it; the first and the settled frame match
// their references.

#include <cmath>
#include <cstdlib>

#include "game/framework/Mouse.h"
#include "game/frontend/Swipe.h"
#include "game/online/Tournaments.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

TEST(PlayerSwipeRowScenario, ADragFollowsTheFingerAndTheFlickGlidesOntoTheNextItem)
{
    const FrontEndScenario scenario = ReadScenarioOrFail(ORMEL_TEST_DATA "/scenarios/swipe_row_flick.scenario");
    ASSERT_EQ(scenario.level, "Swipe row demo");
    // The tournament list saves its unlocks.
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    LogRecorder log;
    ScenarioRun scenarioRun(scenario);
    ASSERT_TRUE(scenarioRun.Started());
    scenarioRun.RunTo(1);
    auto* control = OnlyOfType<Game::SwipeControl>();
    auto* swipe = OnlyOfType<Game::Swipe>();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(swipe, nullptr);
    // The row's tournament list woke over items that are all its tournaments, each by its shown name.
    ASSERT_NE(swipe->tournament, nullptr);
    brevix::Array<Game::TournamentDesc*>* order = swipe->tournament->orderTournaments;
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->Count(), 3);
    const char* const shown[3] = {"Red Cup", "Green Cup", "Blue Cup"};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE((*order)[i], nullptr) << "item " << i;
        EXPECT_EQ(brevix::ToUtf8((*order)[i]->name), brevix::ToUtf8((*swipe->objs)[i]->get_name()));
        EXPECT_EQ(brevix::ToUtf8((*order)[i]->localizedName), shown[i]);
    }
    ASSERT_EQ(control->maxValue, 2);
    // Two screen widths over the item spacing of 3 units: 213 pixels an item.
    EXPECT_NEAR(control->partWidth, 2.0f * 320.0f / 3.0f, 1e-3f);

    int dragFrames = 0;
    bool released = false;
    float last = 0.0f;
    while (scenarioRun.NextFrame() < scenario.endFrame)
    {
        const int frame = scenarioRun.NextFrame();
        scenarioRun.RunTo(frame + 1);
        const float s = control->smoothValue;
        if (control->touched)
        {
            // Down at x = 240 on item 0: the row is as far along as the finger went left.
            const float x = Game::Mouse::get_GetTouch()->currentPos.x;
            EXPECT_NEAR(s, (240.0f - x) * control->partFactor, 1e-5f) << "frame " << frame;
            if (control->currentValue == 0)
                ++dragFrames;
        }
        if (control->currentValue == 1)
            released = true;
        EXPECT_EQ(control->currentValue, released ? 1 : 0) << "frame " << frame;
        if (released && !control->touched)
        {
            // The glide moves toward item 1 and never passes it.
            EXPECT_GE(s, last - 1e-5f) << "frame " << frame;
            EXPECT_LE(s, 1.0f + 1e-4f) << "frame " << frame;
        }
        else if (!control->touched)
        {
            EXPECT_NEAR(s, 0.0f, 1e-5f) << "frame " << frame << ": still before the finger";
        }
        // Item i stands at its start + direction x (i - s) x 3 / 4, by the row's position of this
        // frame or, when the row laid out before its control moved, of the frame before.
        const float laid = -(*swipe->objs)[0]->get_localPosition().x / 2.25f;
        EXPECT_TRUE(std::fabs(laid - s) < 1e-4f || std::fabs(laid - last) < 1e-4f)
            << "frame " << frame << ": laid out at " << laid << ", the row at " << s << ", before " << last;
        for (int i = 1; i < 3; ++i)
        {
            OrmelEngine::Vector3 at = (*swipe->objs)[i]->get_localPosition();
            EXPECT_NEAR(at.x, 3.0f * (i - laid) * 0.75f, 1e-4f) << "item " << i << " frame " << frame;
        }
        last = s;
    }
    EXPECT_GE(dragFrames, 6) << "the finger's frames";
    EXPECT_TRUE(released);
    EXPECT_NEAR(control->smoothValue, 1.0f, 1e-3f);

    const PlayerFrame* start = scenarioRun.Capture("swipe_row_start");
    const PlayerFrame* settled = scenarioRun.Capture("swipe_row_settled");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(settled, nullptr);
    ExpectLikeReference(*start, ORMEL_TEST_DATA "/player/swipe_row_start_frame.png", "swipe_row_start");
    ExpectLikeReference(*settled, ORMEL_TEST_DATA "/player/swipe_row_settled_frame.png", "swipe_row_settled");
    EXPECT_EQ(log.Exceptions(), "") << "no script raised an exception";
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
