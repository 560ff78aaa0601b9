// The demo level "Canvas scrolling demo" in the player, headless on OpenGL ES 3 over Mesa, on a
// clock that moves 1/30 s a frame: a 300-pixel upward drag on the scroll view's content, released
// while still moving, and a drag of the slider's handle are fed through the shell's in-process
// input source. The content's position, logged each frame, slides on after the release with a
// velocity that falls as 0.135 to the power of the elapsed time, then stops; the frame after it
// stopped (content scrolled, its bar moved with it, the slider's fill longer) matches its
// reference picture.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_canvas_scrolling_scene
{
namespace
{
const int kWidth = 320;
const int kHeight = 400;
const double kFrameSeconds = 1.0 / 30.0;

double s_SceneClock = 100.0;
double SceneClock()
{
    return s_SceneClock;
}

struct Logged
{
    float content;
    float slider;
};

// The last logged line's values.
bool Last(const LogRecorder& log, Logged& out)
{
    const std::string prefix = "CanvasScrolling: ";
    bool found = false;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind(prefix, 0) == 0)
            found = std::sscanf(message.text.c_str() + prefix.size(), "%f %f", &out.content, &out.slider) == 2;
    return found;
}
} // namespace

TEST(PlayerCanvasScrollingScene, AReleasedDragSlidesOnAndSlowsByTheDecelerationRate)
{
    TimeManager::SetRealtimeClock(SceneClock);
    {
        PlayerOnDemoLevel player("Canvas scrolling demo", kWidth, kHeight);
        ASSERT_TRUE(player.Started());
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
        auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
        InputDeviceSource* source = owned.get();
        ShellSetInputSource(std::move(owned));
        LogRecorder log;
        Logged now{};
        auto step = [&]() -> Logged {
            s_SceneClock += kFrameSeconds;
            ShellProcessInput();
            log.Clear();
            player.Frames(1);
            Logged logged{};
            EXPECT_TRUE(Last(log, logged));
            return logged;
        };
        for (int i = 0; i < 3; ++i)
            now = step();
        EXPECT_FLOAT_EQ(now.content, 0.0f);
        EXPECT_FLOAT_EQ(now.slider, 0.25f);

        // 300 pixels up over 30 frames, released while moving.
        const Vector2f start(90.0f, 60.0f);
        source->TouchBegan(1, start);
        step();
        for (int i = 1; i <= 30; ++i)
        {
            source->TouchMoved(1, Vector2f(start.x, start.y + 10.0f * (float)i));
            step();
        }
        source->TouchEnded(1, Vector2f(start.x, start.y + 300.0f));
        std::vector<float> positions;
        for (int i = 0; i < 150; ++i)
            positions.push_back(step().content);
        ASSERT_GE(positions.front(), 280.0f) << "the drag carried the content";
        // The slide: each frame's move is the last one times 0.135^(1/30), until it stops.
        const float ratio = std::pow(0.135f, 1.0f / 30.0f);
        int checked = 0;
        for (size_t i = 3; i + 1 < positions.size(); ++i)
        {
            const float before = positions[i] - positions[i - 1];
            const float after = positions[i + 1] - positions[i];
            if (before < 1.0f || after <= 0.0f)
                break;
            EXPECT_NEAR(after / before, ratio, 0.01f) << "frame " << i;
            ++checked;
        }
        EXPECT_GT(checked, 30) << "the slide lasted";
        EXPECT_EQ(positions[positions.size() - 1], positions[positions.size() - 2]) << "stopped";
        EXPECT_GT(positions.back(), positions.front());
        EXPECT_LT(positions.back(), 600.0f) << "short of the end";

        // The slider's handle dragged 40 pixels to the right: a third of its length more.
        const Vector2f handle(190.0f + 0.25f * 120.0f, 300.0f);
        source->TouchBegan(2, handle);
        step();
        for (int i = 1; i <= 4; ++i)
        {
            source->TouchMoved(2, Vector2f(handle.x + 10.0f * (float)i, handle.y));
            step();
        }
        source->TouchEnded(2, Vector2f(handle.x + 40.0f, handle.y));
        now = step();
        now = step();
        EXPECT_NEAR(now.slider, 0.25f + 40.0f / 120.0f, 0.01f);

        PlayerFrame picture;
        ASSERT_TRUE(player.ReadFrame("canvas_scrolling_demo_stopped", picture));
        ExpectLikeReference(picture, ORMEL_TEST_DATA "/player/canvas_scrolling_demo_stopped_frame.png",
                            "canvas_scrolling_demo_stopped");
        ShellSetInputSource(nullptr);
    }
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_canvas_scrolling_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
