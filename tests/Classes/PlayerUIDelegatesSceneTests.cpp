// The demo level "UI delegates demo" in the player, headless on OpenGL ES 3 over Mesa, on a
// clock that moves 1/30 s a frame. A tap on the button, fed through the shell's in-process input
// source, reaches its components in their order: the event trigger's stored delegates (the tint,
// then the echo of the label's text read as the stored parameter), the forwarder's click to the
// root, and the listener callable the demo added. The frame after shows the orange box and the
// changed label, as in its reference picture.

#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_u_i_delegates_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
// The button's middle: 40 UI pixels (one a pixel) below the screen's middle.
const Vector2f kButton(240.0f, 120.0f);

std::vector<std::string> Handled(const LogRecorder& log)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("UIDelegatesDemo: ", 0) == 0)
            lines.push_back(message.text.substr(17, message.text.find('\n') - 17));
    return lines;
}
} // namespace

TEST(PlayerUIDelegatesScene, ATapRunsTheTriggersDelegatesTheForwarderAndTheListenerInOrder)
{
    ClockedPlayerWithInput run("UI delegates demo", kWidth, kHeight);
    ASSERT_TRUE(run.player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    run.Frames(15);
    LogRecorder log;
    run.source->TouchBegan(1, kButton);
    run.Frame();
    EXPECT_TRUE(Handled(log).empty()) << "nothing before the release";
    run.source->TouchEnded(1, kButton);
    run.Frame();
    EXPECT_EQ(Handled(log), (std::vector<std::string>{"Tint", "Echo Hello", "forwarded click", "listener Button"}))
        << log.Texts();
    run.Frame();
    PlayerFrame frame;
    ASSERT_TRUE(run.player.ReadFrame("ui_delegates_demo_clicked", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/ui_delegates_demo_clicked_frame.png",
                        "ui_delegates_demo_clicked");
}

} // namespace player_u_i_delegates_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
