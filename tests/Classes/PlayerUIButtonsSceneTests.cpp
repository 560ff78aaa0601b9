// The demo level "UI buttons demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock
// that moves 1/30 s a frame, touches fed through the shell's in-process input source. The first
// button's click list and the board name each other, both read as stored. A press
// held on the first button shows, 0.2 s on, its pressed sprite in the pressed colour at 1.5 times
// its size; the release runs its stored click list once, which writes "Clicked: Play" into the
// label; a tap on the second radio member switches the first off (announced first) and itself
// on, and 0.15 s later the first mark is gone and the second shown. Both frames match their
// reference pictures.

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "game/demo/UIButtonsDemo.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UIToggle.h"
#include "game/uikit/UIWidget.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Classes/SceneScriptObjects.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_u_i_buttons_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
// Screen pixels from the bottom left: the root draws one UI pixel a pixel about the middle; the
// first button stands at (-140, 50) of it, the second radio member at (40, -110).
const Vector2f kPlay(100.0f, 210.0f);
const Vector2f kSecondRadio(280.0f, 50.0f);

using Lines = std::vector<std::string>;

Lines Notes(const LogRecorder& log)
{
    Lines lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("UIButtonsDemo: ", 0) == 0)
            lines.push_back(message.text.substr(15, message.text.find('\n') - 15));
    return lines;
}
} // namespace

TEST(PlayerUIButtonsScene, APressedButtonGrowsAndTintsItsClickWritesTheLabelAndARadioTapMovesTheMark)
{
    LogRecorder log;
    ClockedPlayerWithInput run("UI buttons demo", kWidth, kHeight);
    ASSERT_TRUE(run.player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    run.Frames(15);
    Lines started = Notes(log);
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, (Lines{"Check Box on", "Radio 1 on", "Radio 2 off", "Radio 3 off"}))
        << "each toggle announces its start once";
    Game::UIButton* play = Named<Game::UIButton>("Play");
    Game::UILabel* label = Named<Game::UILabel>("Click Label");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(label, nullptr);
    // The board and the first button name each other; both references survive the loading.
    auto* board = Named<Demo::UIButtonsDemo>("UI Root");
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(play->onClick->get_Count(), 1);
    EXPECT_EQ(play->onClick->get_Item(0)->get_target(), board);
    EXPECT_EQ(board->play, play);
    const OrmelEngine::Vector3 startScale = play->get_transform()->get_localScale();

    // Held for 0.2 s: the scale's 0.1 s and the colour's 0.2 s have both run out.
    log.Clear();
    run.source->TouchBegan(1, kPlay);
    run.Frames(7);
    EXPECT_EQ(play->get_state(), Game::UIButtonColorState::Pressed);
    EXPECT_EQ(brevix::ToUtf8(play->mSprite->get_spriteName()), "button_pressed");
    const OrmelEngine::Vector3 scale = play->get_transform()->get_localScale();
    EXPECT_NEAR(scale.x, startScale.x * 1.5f, 1e-6f);
    EXPECT_NEAR(scale.y, startScale.y * 1.5f, 1e-6f);
    const OrmelEngine::Color tint = play->mWidget->get_color();
    EXPECT_NEAR(tint.r, play->pressed.r, 1e-3f);
    EXPECT_NEAR(tint.g, play->pressed.g, 1e-3f);
    EXPECT_NEAR(tint.b, play->pressed.b, 1e-3f);
    EXPECT_TRUE(Notes(log).empty()) << "nothing clicked before the release";
    PlayerFrame pressed;
    ASSERT_TRUE(run.player.ReadFrame("ui_buttons_demo_pressed", pressed));
    ExpectLikeReference(pressed, ORMEL_TEST_DATA "/player/ui_buttons_demo_pressed_frame.png", "ui_buttons_demo_pressed");

    run.source->TouchEnded(1, kPlay);
    run.Frame();
    EXPECT_EQ(Notes(log), (Lines{"clicked Play"})) << "the handler ran once";
    EXPECT_EQ(brevix::ToUtf8(label->get_text()), "Clicked: Play");
    EXPECT_EQ(play->get_state(), Game::UIButtonColorState::Normal) << "a lifted finger leaves no hover";
    run.Frames(10);

    // A tap on the second radio member; 0.15 s on, the marks have faded across.
    log.Clear();
    run.source->TouchBegan(2, kSecondRadio);
    run.Frame();
    run.source->TouchEnded(2, kSecondRadio);
    run.Frame();
    EXPECT_EQ(Notes(log), (Lines{"Radio 1 off", "Radio 2 on"}));
    EXPECT_EQ(Game::UIToggle::GetActiveToggle(1), Named<Game::UIToggle>("Radio 2"));
    run.Frames(5);
    EXPECT_EQ(Named<Game::UIToggle>("Radio 1")->activeSprite->get_alpha(), 0.0f);
    EXPECT_EQ(Named<Game::UIToggle>("Radio 2")->activeSprite->get_alpha(), 1.0f);
    PlayerFrame radio;
    ASSERT_TRUE(run.player.ReadFrame("ui_buttons_demo_radio", radio));
    ExpectLikeReference(radio, ORMEL_TEST_DATA "/player/ui_buttons_demo_radio_frame.png", "ui_buttons_demo_radio");
}

} // namespace player_u_i_buttons_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
