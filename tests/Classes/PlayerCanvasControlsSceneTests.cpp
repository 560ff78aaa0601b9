// The demo level "Canvas controls demo" in the player, headless on OpenGL ES 3 over Mesa, on a
// clock that moves 1/30 s a frame: taps on the tinted button and the second radio toggle and a
// held press on the sprite-swap button are fed through the shell's in-process input source, then
// arrow keys. The touch module turns the taps into clicks and values (the first toggle switched
// off before the second says on), the frame during the held press (the swap button on its dark
// sprite, the locked button in the disabled tint, the second toggle's check mark shown) matches
// its reference picture, and the standalone module, allowed on the device, moves the selection.

#include <memory>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_canvas_controls_scene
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

std::vector<std::string> ControlLines(const LogRecorder& log)
{
    const std::string prefix = "CanvasControls: ";
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind(prefix, 0) == 0)
            lines.push_back(message.text.substr(prefix.size(), message.text.find('\n') - prefix.size()));
    return lines;
}
} // namespace

TEST(PlayerCanvasControlsScene, TapsClickAndSwitchTheControlsAndArrowKeysMoveTheSelection)
{
    TimeManager::SetRealtimeClock(SceneClock);
    {
        PlayerOnDemoLevel player("Canvas controls demo", kWidth, kHeight);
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
        for (int i = 0; i < 3; ++i)
            frame();

        LogRecorder log;
        const Vector2f tintButton(48.0f, 120.0f), swapButton(128.0f, 120.0f), lockedButton(208.0f, 120.0f),
            secondToggle(128.0f, 45.0f);
        auto tap = [&](int finger, Vector2f at) {
            source->TouchBegan(finger, at);
            frame();
            source->TouchEnded(finger, at);
            frame();
            frame();
        };
        tap(1, tintButton);
        tap(2, lockedButton);
        tap(3, secondToggle);
        EXPECT_EQ(ControlLines(log), (std::vector<std::string>{"selected Tint Button", "Tint Button click",
                                                                "selected none", "selected Toggle 2", "Toggle 1 off",
                                                                "Toggle 2 on"}));
        log.Clear();

        // Held on the swap button: its pressed sprite while the finger stays down.
        source->TouchBegan(4, swapButton);
        for (int i = 0; i < 3; ++i)
            frame();
        PlayerFrame picture;
        ASSERT_TRUE(player.ReadFrame("canvas_controls_demo_held", picture));
        ExpectLikeReference(picture, ORMEL_TEST_DATA "/player/canvas_controls_demo_held_frame.png",
                            "canvas_controls_demo_held");
        source->TouchEnded(4, swapButton);
        frame();
        frame();
        EXPECT_EQ(ControlLines(log), (std::vector<std::string>{"selected Swap Button", "Swap Button click"}));
        log.Clear();

        // Arrow keys through the standalone module: down to the toggles, then right.
        const int kDownArrow = 274, kRightArrow = 275;
        for (int key : {kDownArrow, kRightArrow})
        {
            source->KeyDown(key);
            frame();
            frame();
            source->KeyUp(key);
            frame();
        }
        EXPECT_EQ(ControlLines(log), (std::vector<std::string>{"selected Toggle 2", "selected Toggle 3"}));
        ShellSetInputSource(nullptr);
    }
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_canvas_controls_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
