// The demo level "UI events demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock
// that moves 1/30 s a frame. On the device (the player's own platform) touches, keys and a pause
// are fed by frame through the shell's in-process input source: a tap on the two buttons'
// overlap reaches the upper one (the greater depth), which turns orange while pressed (the frame
// after the press matches its reference picture), is selected at the end of that frame and
// clicks on release; the submit key presses and clicks the selection; a drag of 41 pixels drags
// and does not click; a pause with a finger down on the lower button releases it without a
// click; and a quick second tap in the same place (the source counts it) is a double click.

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "game/uikit/UICamera.h"
#include "scriptapi/Core/KeyCode.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_u_i_events_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
// Screen pixels from the bottom left: the root draws one UI pixel a pixel about the middle; the
// lower button spans -120..40 x -70..30 of it, the upper -40..120 x -30..70.
const Vector2f kOverlap(240.0f, 160.0f);
const Vector2f kLowerOnly(160.0f, 120.0f);

std::vector<std::string> Events(const LogRecorder& log)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("UIEventsDemo: ", 0) == 0)
            lines.push_back(message.text.substr(14, message.text.find('\n') - 14));
    return lines;
}

using Lines = std::vector<std::string>;
} // namespace

TEST(PlayerUIEventsScene, TapsKeysADragAPauseAndADoubleTapReachTheButtonsInTheirOrder)
{
    ClockedPlayerWithInput run("UI events demo", kWidth, kHeight);
    ASSERT_TRUE(run.player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    // Past the double-click interval of the run's start.
    run.Frames(15);
    LogRecorder log;

    run.source->TouchBegan(1, kOverlap);
    run.Frame();
    EXPECT_EQ(Events(log), (Lines{"Upper Button OnPress true", "Upper Button OnSelect true"}));
    PlayerFrame pressed;
    ASSERT_TRUE(run.player.ReadFrame("ui_events_demo_pressed", pressed));
    ExpectLikeReference(pressed, ORMEL_TEST_DATA "/player/ui_events_demo_pressed_frame.png",
                        "ui_events_demo_pressed");
    log.Clear();
    run.source->TouchEnded(1, kOverlap);
    run.Frame();
    EXPECT_EQ(Events(log), (Lines{"Upper Button OnPress false", "Upper Button OnClick"}));

    // The submit key presses and clicks what is selected, as a touch would.
    log.Clear();
    run.source->KeyDown((int)OrmelEngine::KeyCode::Return);
    run.Frame();
    run.source->KeyUp((int)OrmelEngine::KeyCode::Return);
    run.Frame();
    EXPECT_EQ(Events(log), (Lines{"Upper Button OnPress true", "Upper Button OnPress false", "Upper Button OnClick"}));

    // 41 pixels over the upper button: a drag, no click, and the button stays selected.
    run.Frames(15);
    log.Clear();
    run.source->TouchBegan(2, kOverlap);
    run.Frame();
    run.source->TouchMoved(2, Vector2f(kOverlap.x + 41.0f, kOverlap.y));
    run.Frame();
    run.source->TouchEnded(2, Vector2f(kOverlap.x + 41.0f, kOverlap.y));
    run.Frame();
    EXPECT_EQ(Events(log), (Lines{"Upper Button OnPress true", "Upper Button OnDragStart",
                                  "Upper Button OnDragOver Upper Button", "Upper Button OnDrag 41 0",
                                  "Upper Button OnDragOut Upper Button", "Upper Button OnDragEnd",
                                  "Upper Button OnPress false"}));
    EXPECT_EQ(Game::UICamera::get_selectedObject() != nullptr
                  ? brevix::ToUtf8(Game::UICamera::get_selectedObject()->get_name())
                  : std::string(),
              "Upper Button");

    // A pause with a finger down on the lower button: the press ends (with the drag end messages
    // of a release without a previous object) and nothing clicks.
    log.Clear();
    run.source->TouchBegan(3, kLowerOnly);
    run.Frame();
    ShellSetPaused(true);
    EXPECT_EQ(Game::UICamera::get_touchCount(), 0) << "the pause let go of the finger's press";
    const Lines events = Events(log);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "Lower Button OnPress true");
    EXPECT_EQ(events[1], "Upper Button OnSelect false");
    EXPECT_EQ(events[2], "Lower Button OnSelect true");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Lower Button OnPress false"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Lower Button OnClick"), 0);
    ShellSetPaused(false);
    run.source->TouchEnded(3, kLowerOnly);
    run.Frame();
    EXPECT_EQ(Game::UICamera::get_touchCount(), 0);

    // A double tap: the second tap, quick and in the same place, carries the tap count 2, and the
    // button hears a double click after its second click. A slow second tap is a click again.
    for (double pause : {0.1, 0.5})
    {
        run.Frames(15);
        log.Clear();
        const double start = 500.0 + pause * 10.0;
        run.source->TouchBegan(4, kLowerOnly, start);
        run.Frame();
        run.source->TouchEnded(4, kLowerOnly, start + 0.05);
        run.Frame();
        run.source->TouchBegan(4, kLowerOnly, start + 0.05 + pause);
        run.Frame();
        run.source->TouchEnded(4, kLowerOnly, start + 0.1 + pause);
        run.Frame();
        const Lines taps = Events(log);
        EXPECT_EQ(std::count(taps.begin(), taps.end(), "Lower Button OnClick"), 2) << pause;
        EXPECT_EQ(std::count(taps.begin(), taps.end(), "Lower Button OnDoubleClick"), pause < 0.35 ? 1 : 0) << pause;
        if (pause < 0.35)
        {
            ASSERT_FALSE(taps.empty());
            EXPECT_EQ(taps.back(), "Lower Button OnDoubleClick");
        }
    }
}

} // namespace player_u_i_events_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
