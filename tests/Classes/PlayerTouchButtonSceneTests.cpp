// The demo level "Touch button demo" in the player, headless on OpenGL ES 3 over Mesa, fed
// through the shell's in-process input source on a clock of 1/30 s a frame: a touch button on
// the touch table's layer and an indicator that counts its clicks in its colour. A scenario taps
// the button, drags a press off it and slides a finger onto it, checking the button's state at
// every frame; the first frame and the frame after the last click settled match their
// references.

#include <vector>

#include "Classes/InputDevices.h"
#include "game/demo/TouchButtonDemo.h"
#include "game/framework/BasicButton.h"
#include "scriptapi/Core/Object.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_touch_button_scene
{
namespace
{
using Game::ButtonClickStates;
const int kWidth = 320;
const int kHeight = 240;

template <class T>
T* Only()
{
    brevix::Array<OrmelEngine::Object*>* found = OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
    return found != nullptr && found->Count() == 1 ? static_cast<T*>((*found)[0]) : nullptr;
}

// One frame of the scenario: the finger's event (none for a frame it is held or up), where, and
// what the button shows after the frame.
struct Step
{
    enum Event
    {
        kDown,
        kMove,
        kHeld,
        kUp,
        kNone
    } event;
    Vector2f at;
    ButtonClickStates state;
    int clicks;
};
} // namespace

TEST(PlayerTouchButtonScene, ATapADragOffAndASlideOnClickAsTheTouchTableSays)
{
    ClockedPlayerWithInput run("Touch button demo", kWidth, kHeight);
    ASSERT_TRUE(run.player.Started());
    run.Frames(3);
    auto* button = Only<Game::BasicButton>();
    auto* demo = Only<Demo::TouchButtonDemo>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(demo, nullptr);
    PlayerFrame first;
    ASSERT_TRUE(run.player.ReadFrame("touch_button_demo", first));
    ExpectLikeReference(first, ORMEL_TEST_DATA "/player/touch_button_demo_frame.png", "touch_button_demo");

    // The camera at (0, 1, -10) sees 11.5 units of height over 240 pixels: the button, 6 units
    // wide at the origin, spans x 98 to 222 at y 99 from the bottom.
    const Vector2f on(160.0f, 99.0f), off(300.0f, 99.0f), beside(234.0f, 99.0f), inside(214.0f, 99.0f);
    // The player's view reports multi-touch off, so the table also casts the mouse that follows
    // the finger, and lists it first: the button follows the mouse's own phases. Released, the
    // mouse is Ended for a frame and then idle (Canceled), so each gesture starts after an idle
    // frame, and a button released under the resting pointer keeps its end state.
    const std::vector<Step> steps = {
        // A tap held for a frame.
        {Step::kDown, on, ButtonClickStates::StartPress, 0},
        {Step::kHeld, on, ButtonClickStates::Press, 0},
        {Step::kUp, on, ButtonClickStates::EndPress, 1},
        {Step::kNone, on, ButtonClickStates::EndPress, 1},
        // A press dragged off and released there.
        {Step::kDown, on, ButtonClickStates::StartPress, 1},
        {Step::kMove, off, ButtonClickStates::RoolOff, 1},
        {Step::kUp, off, ButtonClickStates::Normal, 1},
        {Step::kNone, off, ButtonClickStates::Normal, 1},
        // A finger down beside the button, slid 20 pixels onto it, held and lifted there.
        {Step::kDown, beside, ButtonClickStates::Normal, 1},
        {Step::kMove, inside, ButtonClickStates::RollOver, 1},
        {Step::kHeld, inside, ButtonClickStates::RollOver, 1},
        {Step::kUp, inside, ButtonClickStates::EndPressRollOver, 2},
        {Step::kNone, inside, ButtonClickStates::EndPressRollOver, 2},
    };
    int frame = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(frame++);
        if (step.event == Step::kDown)
            run.source->TouchBegan(0, step.at);
        else if (step.event == Step::kMove)
            run.source->TouchMoved(0, step.at);
        else if (step.event == Step::kUp)
            run.source->TouchEnded(0, step.at);
        run.Frame();
        EXPECT_EQ(button->state, step.state);
        EXPECT_EQ(demo->clicks, step.clicks);
    }
    // The punch springs back within 0.4 s.
    run.Frames(20);
    PlayerFrame clicked;
    ASSERT_TRUE(run.player.ReadFrame("touch_button_demo_clicked", clicked));
    ExpectLikeReference(clicked, ORMEL_TEST_DATA "/player/touch_button_demo_clicked_frame.png",
                        "touch_button_demo_clicked");
}

} // namespace player_touch_button_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
