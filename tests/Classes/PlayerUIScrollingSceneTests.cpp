// The demo level "UI scrolling demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock
// that moves 1/30 s a frame, touches fed through the shell's in-process input source. The list is
// dragged 300 pixels up over 10 frames and let go: it coasts, stops once, and its bar fades out
// (reference picture); dragged past its end and let go, it springs back to its last rows
// (reference picture); a swipe of 80 pixels left on the carousel centres the next card, reported
// once (reference picture).

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "game/demo/UIScrollingDemo.h"
#include "game/uikit/SpringPanel.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIScrollBar.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_u_i_scrolling_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
// Screen pixels from the bottom left; the root draws one UI pixel a pixel about the middle, the
// list's window spans x 40..240 and y 30..290, the carousel's x 300..450; a drag may end past
// the screen's top.
const float kListX = 140.0f;
const float kCarouselX = 375.0f;

using Lines = std::vector<std::string>;

Lines Notes(const LogRecorder& log)
{
    Lines lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("UIScrollingDemo: ", 0) == 0)
            lines.push_back(message.text.substr(17, message.text.find('\n') - 17));
    return lines;
}

Demo::UIScrollingDemo* FindDemo()
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Demo::UIScrollingDemo>());
    return found != nullptr && found->Count() == 1 ? static_cast<Demo::UIScrollingDemo*>((*found)[0]) : nullptr;
}

// Frames until the list reports its stop (at most `limit`); the number run.
int UntilStopped(ClockedPlayerWithInput& run, const LogRecorder& log, int limit)
{
    for (int frame = 1; frame <= limit; ++frame)
    {
        run.Frame();
        const Lines notes = Notes(log);
        if (std::count(notes.begin(), notes.end(), "list stopped") > 0)
            return frame;
    }
    return limit + 1;
}
} // namespace

TEST(PlayerUIScrollingScene, TheListCoastsAndSpringsBackAndASwipeCentresTheNextCard)
{
    LogRecorder log;
    ClockedPlayerWithInput run("UI scrolling demo", kWidth, kHeight);
    ASSERT_TRUE(run.player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    run.Frames(5);
    Demo::UIScrollingDemo* demo = FindDemo();
    ASSERT_NE(demo, nullptr);
    Game::UIScrollView* list = demo->list;
    ASSERT_NE(list, nullptr);
    auto* bar = static_cast<Game::UIScrollBar*>(list->verticalScrollBar);
    ASSERT_NE(bar, nullptr);
    run.Frames(15);
    EXPECT_EQ(bar->get_alpha(), 0.0f) << "hidden while nothing drags";
    EXPECT_FLOAT_EQ(bar->get_value(), 0.0f) << "the tops together";
    EXPECT_NEAR(bar->get_barSize(), 244.0f / 800.0f, 0.01f);

    // 300 pixels up over 10 frames, then let go.
    log.Clear();
    float y = 35.0f;
    run.source->TouchBegan(1, Vector2f(kListX, y));
    run.Frame();
    for (int i = 0; i < 10; ++i)
    {
        y += 30.0f;
        run.source->TouchMoved(1, Vector2f(kListX, y));
        run.Frame();
    }
    EXPECT_GT(bar->get_alpha(), 0.99f) << "shown while dragging";
    run.source->TouchEnded(1, Vector2f(kListX, y));
    const float released = list->get_transform()->get_localPosition().y;
    EXPECT_GT(released, 200.0f);
    EXPECT_LE(UntilStopped(run, log, 150), 150);
    EXPECT_GT(list->get_transform()->get_localPosition().y, released) << "it coasted on";
    run.Frames(12);
    EXPECT_EQ(bar->get_alpha(), 0.0f) << "faded out over a third of a second";
    EXPECT_EQ(Notes(log), (Lines{"list stopped"}));
    PlayerFrame coasted;
    ASSERT_TRUE(run.player.ReadFrame("ui_scrolling_demo_coasted", coasted));
    ExpectLikeReference(coasted, ORMEL_TEST_DATA "/player/ui_scrolling_demo_coasted_frame.png",
                        "ui_scrolling_demo_coasted");

    // Past the end, let go: the spring brings the last row back to the window's bottom.
    log.Clear();
    y = 35.0f;
    run.source->TouchBegan(2, Vector2f(kListX, y));
    run.Frame();
    for (int i = 0; i < 10; ++i)
    {
        y += 30.0f;
        run.source->TouchMoved(2, Vector2f(kListX, y));
        run.Frame();
    }
    run.source->TouchEnded(2, Vector2f(kListX, y));
    run.Frame();
    Game::SpringPanel* spring = list->GetComponent<Game::SpringPanel>();
    ASSERT_NE(spring, nullptr);
    EXPECT_TRUE(spring->get_enabled()) << "released past the end";
    EXPECT_LE(UntilStopped(run, log, 150), 150);
    EXPECT_FALSE(spring->get_enabled());
    EXPECT_EQ(Notes(log), (Lines{"list stopped"}));
    run.Frames(12);
    EXPECT_NEAR(bar->get_value(), 1.0f, 0.01f) << "the bottoms together";
    PlayerFrame sprung;
    ASSERT_TRUE(run.player.ReadFrame("ui_scrolling_demo_sprung", sprung));
    ExpectLikeReference(sprung, ORMEL_TEST_DATA "/player/ui_scrolling_demo_sprung_frame.png",
                        "ui_scrolling_demo_sprung");

    // The carousel swiped 80 pixels left and held still before the release: the next card.
    log.Clear();
    float x = kCarouselX;
    run.source->TouchBegan(3, Vector2f(x, 160.0f));
    run.Frame();
    for (int i = 0; i < 4; ++i)
    {
        x -= 20.0f;
        run.source->TouchMoved(3, Vector2f(x, 160.0f));
        run.Frame();
    }
    run.Frames(10);
    run.source->TouchEnded(3, Vector2f(x, 160.0f));
    run.Frames(60);
    EXPECT_EQ(Notes(log), (Lines{"centred Card 2"}));
    ASSERT_NE(demo->carousel, nullptr);
    EXPECT_EQ(brevix::ToUtf8(demo->carousel->get_centeredObject()->get_name()), "Card 2");
    PlayerFrame swiped;
    ASSERT_TRUE(run.player.ReadFrame("ui_scrolling_demo_swiped", swiped));
    ExpectLikeReference(swiped, ORMEL_TEST_DATA "/player/ui_scrolling_demo_swiped_frame.png",
                        "ui_scrolling_demo_swiped");
}

} // namespace player_u_i_scrolling_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
