// The demo level "Canvas input demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock
// that moves 1/30 s a frame: a tap on the blue button, a 40-pixel drag of the handle and a
// two-finger tap on both buttons are fed frame by frame through the shell's in-process input
// source. The event system's touch module turns them into events: the buttons' triggers and the
// handle's drag script log them in the order they came, and the frame after the drag (the blue
// button clicked green, the handle 40 pixels along its track) matches its reference picture.

#include <memory>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_canvas_input_scene
{
namespace
{
const int kWidth = 256;
const int kHeight = 160;
const double kFrameSeconds = 1.0 / 30.0;

double s_SceneClock = 100.0;
double SceneClock()
{
    return s_SceneClock;
}

std::vector<std::string> InputLines(const LogRecorder& log)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("CanvasInput: ", 0) == 0)
            lines.push_back(message.text.substr(13, message.text.find('\n') - 13));
    return lines;
}
} // namespace

TEST(PlayerCanvasInputScene, TapsAndADragReachTheTriggersAndTheHandleInOrder)
{
    TimeManager::SetRealtimeClock(SceneClock);
    {
        PlayerOnDemoLevel player("Canvas input demo", kWidth, kHeight);
        ASSERT_TRUE(player.Started());
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
        auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
        InputDeviceSource* source = owned.get();
        ShellSetInputSource(std::move(owned));
        auto frame = [&] {
            s_SceneClock += kFrameSeconds;
            ShellProcessInput();
            player.Frames(1);
        };
        // The event system takes its module in the first frames.
        for (int i = 0; i < 3; ++i)
            frame();

        LogRecorder log;
        const Vector2f tapButton(64.0f, 115.0f), secondButton(192.0f, 115.0f), handle(40.0f, 40.0f);
        source->TouchBegan(1, tapButton);
        frame();
        source->TouchEnded(1, tapButton);
        frame();
        frame();
        EXPECT_EQ(InputLines(log), (std::vector<std::string>{"Tap Button down 0", "Tap Button up 0",
                                                              "Tap Button click 0"}));
        log.Clear();

        source->TouchBegan(2, handle);
        frame();
        for (int step = 1; step <= 4; ++step)
        {
            source->TouchMoved(2, Vector2f(handle.x + 10.0f * (float)step, handle.y));
            frame();
        }
        source->TouchEnded(2, Vector2f(handle.x + 40.0f, handle.y));
        frame();
        frame();
        EXPECT_EQ(InputLines(log), (std::vector<std::string>{"Drag Handle begin-drag 0", "Drag Handle end-drag 0"}));
        log.Clear();
        PlayerFrame picture;
        ASSERT_TRUE(player.ReadFrame("canvas_input_demo_drag", picture));
        ExpectLikeReference(picture, ORMEL_TEST_DATA "/player/canvas_input_demo_drag_frame.png",
                            "canvas_input_demo_drag");

        source->TouchBegan(3, tapButton);
        source->TouchBegan(4, secondButton);
        frame();
        source->TouchEnded(3, tapButton);
        source->TouchEnded(4, secondButton);
        frame();
        frame();
        EXPECT_EQ(InputLines(log),
                  (std::vector<std::string>{"Tap Button down 0", "Second Button down 1", "Tap Button up 0",
                                            "Tap Button click 0", "Second Button up 1", "Second Button click 1"}));
        ShellSetInputSource(nullptr);
    }
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_canvas_input_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
