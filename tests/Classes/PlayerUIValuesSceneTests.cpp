// The demo level "UI values demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock
// that moves 1/30 s a frame, touches fed through the shell's in-process input source. A tap three
// quarters along the slider's track sets it (and, through its stored delegate, the stepped
// progress bar and the scroll bar) to 0.75; a drag of its thumb 40 pixels left sets 0.617, which
// the bar of 5 steps shows as 0.5; both frames match their reference pictures. The spring's
// square lands on its marker and reports once. The level loaded again starts the sound-volume
// slider at the stored "Sound".

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "game/demo/UIValuesDemo.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_u_i_values_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
// Screen pixels from the bottom left: the root draws one UI pixel a pixel about the middle; the
// slider's track spans -170..130 x 90..110 of it, so screen x 70..370 at y 260.
const Vector2f kThreeQuarters(295.0f, 260.0f);

using Lines = std::vector<std::string>;

Lines Notes(const LogRecorder& log)
{
    Lines lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("UIValuesDemo: ", 0) == 0)
            lines.push_back(message.text.substr(14, message.text.find('\n') - 14));
    return lines;
}

Demo::UIValuesDemo* Board()
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Demo::UIValuesDemo>());
    return found != nullptr && found->Count() == 1 ? static_cast<Demo::UIValuesDemo*>((*found)[0]) : nullptr;
}
} // namespace

TEST(PlayerUIValuesScene, ATapAndAThumbDragSetTheSliderAndItsBarsAndTheSpringLandsOnce)
{
    {
        LogRecorder log;
        ClockedPlayerWithInput run("UI values demo", kWidth, kHeight);
        ASSERT_TRUE(run.player.Started());
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
        // The spring (strength 8, 240 units in local space) arrives in well under 1.5 s.
        run.Frames(45);
        Demo::UIValuesDemo* board = Board();
        ASSERT_NE(board, nullptr);
        Lines notes = Notes(log);
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "spring arrived at 60.000"), 1) << "one report";
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "slider 0.250, bar 0.250"), 1)
            << "the slider announces its starting value once";
        EXPECT_EQ(board->sprite->get_transform()->get_localPosition().x, 60.0f);
        // Full volume for the pictures, whatever an earlier run stored.
        board->volume->set_value(1.0f);
        run.Frame();

        log.Clear();
        run.source->TouchBegan(1, kThreeQuarters);
        run.Frame();
        run.source->TouchEnded(1, kThreeQuarters);
        run.Frame();
        EXPECT_EQ(Notes(log), (Lines{"slider 0.750, bar 0.750"}));
        EXPECT_FLOAT_EQ(board->scrollBar->get_value(), 0.75f);
        PlayerFrame tapped;
        ASSERT_TRUE(run.player.ReadFrame("ui_values_demo_tapped", tapped));
        ExpectLikeReference(tapped, ORMEL_TEST_DATA "/player/ui_values_demo_tapped_frame.png", "ui_values_demo_tapped");

        // The thumb, now under the tap, dragged 40 pixels left (past the drag threshold and back).
        log.Clear();
        run.source->TouchBegan(2, kThreeQuarters);
        run.Frame();
        run.source->TouchMoved(2, Vector2f(kThreeQuarters.x - 45.0f, kThreeQuarters.y));
        run.Frame();
        run.source->TouchMoved(2, Vector2f(kThreeQuarters.x - 40.0f, kThreeQuarters.y));
        run.Frame();
        run.source->TouchEnded(2, Vector2f(kThreeQuarters.x - 40.0f, kThreeQuarters.y));
        run.Frame();
        notes = Notes(log);
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.back(), "slider 0.617, bar 0.500") << "185 of the track's 300 pixels, shown in 5 steps";
        EXPECT_FLOAT_EQ(board->progress->get_value(), 0.5f);
        PlayerFrame dragged;
        ASSERT_TRUE(run.player.ReadFrame("ui_values_demo_dragged", dragged));
        ExpectLikeReference(dragged, ORMEL_TEST_DATA "/player/ui_values_demo_dragged_frame.png",
                            "ui_values_demo_dragged");

        // The sound volume the next run starts with: the level loaded again.
        board->volume->set_value(0.25f);
        EXPECT_FLOAT_EQ(OrmelEngine::PlayerPrefs::GetFloat(brevix::Intern(u"Sound"), 1.0f), 0.25f);
        log.Clear();
        OrmelEngine::Application::LoadLevel(0);
        run.Frames(2);
        Demo::UIValuesDemo* again = Board();
        ASSERT_NE(again, nullptr);
        ASSERT_NE(again, board);
        EXPECT_FLOAT_EQ(again->volume->get_value(), 0.25f);
        notes = Notes(log);
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "sound 0.250"), 1);
        OrmelEngine::PlayerPrefs::DeleteKey(brevix::Intern(u"Sound"));
    }
}

} // namespace player_u_i_values_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
