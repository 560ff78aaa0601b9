// The demo level "UI extras demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock
// that moves 1/30 s a frame, touches fed through the shell's in-process input source. The
// typewriter's frame mid-reveal shows "Go!" in its colour and none of its colour code (reference
// picture); a tap on the info badge shows the tooltip, whose frame after the fade is a reference
// picture; the board dragged 120 pixels to the left takes the camera 120 UI units to the right
// (reference picture), and the typewriter reports its end once.

#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "game/demo/UIExtrasDemo.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_u_i_extras_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
// Screen pixels from the bottom left; the root draws one UI pixel a pixel about the middle.
const Vector2f kBadge(440.0f, 220.0f);
const Vector2f kBoard(300.0f, 100.0f);

Demo::UIExtrasDemo* FindDemo()
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Demo::UIExtrasDemo>());
    return found != nullptr && found->Count() == 1 ? static_cast<Demo::UIExtrasDemo*>((*found)[0]) : nullptr;
}

int Count(const LogRecorder& log, const std::string& text)
{
    int n = 0;
    for (const LoggedMessage& message : log.GetMessages())
        n += message.text.rfind(text, 0) == 0;
    return n;
}
} // namespace

TEST(PlayerUIExtrasScene, TheTypewriterRevealsTheTooltipFadesInAndTheBoardDragsTheCamera)
{
    LogRecorder log;
    ClockedPlayerWithInput run("UI extras demo", kWidth, kHeight);
    ASSERT_TRUE(run.player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    run.Frame();
    Demo::UIExtrasDemo* demo = FindDemo();
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(demo->typewriter, nullptr);
    ASSERT_NE(demo->tooltip, nullptr);
    ASSERT_NE(demo->boardCamera, nullptr);
    Game::UILabel* line = demo->typewriter->GetComponent<Game::UILabel>();
    ASSERT_NE(line, nullptr);

    // Mid-reveal: "Go!" out with its colour code, the rest still to come.
    const std::string midway = "Ready? [ffcc00]Go![-] R";
    int frames = 0;
    while (brevix::ToUtf8(line->get_text()) != midway && frames < 120)
    {
        run.Frame();
        ++frames;
    }
    ASSERT_EQ(brevix::ToUtf8(line->get_text()), midway) << "after " << frames << " frames";
    EXPECT_TRUE(demo->typewriter->get_isActive());
    PlayerFrame revealing;
    ASSERT_TRUE(run.player.ReadFrame("ui_extras_demo_revealing", revealing));
    ExpectLikeReference(revealing, ORMEL_TEST_DATA "/player/ui_extras_demo_revealing_frame.png",
                        "ui_extras_demo_revealing");

    // A tap on the badge: the tooltip shows and fades in over unscaled time.
    EXPECT_FALSE(Game::UITooltip::get_isVisible());
    run.source->TouchBegan(1, kBadge);
    run.Frame();
    run.source->TouchEnded(1, kBadge);
    run.Frame();
    EXPECT_EQ(Count(log, "UIExtrasDemo: tooltip"), 1);
    EXPECT_TRUE(Game::UITooltip::get_isVisible());
    run.Frames(30);
    EXPECT_EQ(demo->tooltip->mCurrent, 1.0f) << "faded in";
    EXPECT_FALSE(demo->typewriter->get_isActive()) << "the whole line is out";
    PlayerFrame tooltip;
    ASSERT_TRUE(run.player.ReadFrame("ui_extras_demo_tooltip", tooltip));
    ExpectLikeReference(tooltip, ORMEL_TEST_DATA "/player/ui_extras_demo_tooltip_frame.png", "ui_extras_demo_tooltip");

    // The finger 180 pixels left in steps of 20, held still, and let go: the board follows 120.
    OrmelEngine::Transform* camera = demo->boardCamera->get_transform();
    const float before = camera->get_localPosition().x;
    float x = kBoard.x;
    run.source->TouchBegan(2, Vector2f(x, kBoard.y));
    run.Frame();
    for (int i = 0; i < 9; ++i)
    {
        x -= 20.0f;
        run.source->TouchMoved(2, Vector2f(x, kBoard.y));
        run.Frame();
    }
    run.Frames(10);
    run.source->TouchEnded(2, Vector2f(x, kBoard.y));
    run.Frames(30);
    const float moved = camera->get_localPosition().x - before;
    EXPECT_GT(moved, 118.0f) << "the camera follows against the finger";
    EXPECT_LT(moved, 126.0f) << "and coasts little after a still finger";
    EXPECT_EQ(camera->get_localPosition().y, 0.0f) << "the board only drags sideways";
    PlayerFrame dragged;
    ASSERT_TRUE(run.player.ReadFrame("ui_extras_demo_dragged", dragged));
    ExpectLikeReference(dragged, ORMEL_TEST_DATA "/player/ui_extras_demo_dragged_frame.png", "ui_extras_demo_dragged");
}

} // namespace player_u_i_extras_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
