// Stored delegate lists in a folder's later scenes, in the player headless on OpenGL ES 3 over
// Mesa: the folder of "Level1", "UI buttons demo" and "UI delegates demo" starts on the quad,
// then loads the buttons demo (scene 1) by name as the front end loads its levels, the delegates
// demo (scene 2) in the background as the race loads its circuits, and the buttons demo again in
// the background. In each, the stored entries name the behaviours of that scene (a button's
// click list whose board names the button back, and the toggles' change lists; an event
// trigger's click list with a parameter naming the scene's label), and a tap fed through the
// shell's in-process input source calls them, as when the level is a folder's first.

#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "game/demo/UIButtonsDemo.h"
#include "game/demo/UIDelegatesDemo.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UIEventTrigger.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIToggle.h"
#include "scriptapi/Core/Application.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_later_scene_click_lists
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
// Screen pixels from the bottom left: the buttons demo's first button, the delegates demo's button.
const Vector2f kPlay(100.0f, 210.0f);
const Vector2f kDelegatesButton(240.0f, 120.0f);

std::string LoadedLevel()
{
    brevix::String* name = OrmelEngine::Application::get_loadedLevelName();
    return name != nullptr ? brevix::ToUtf8(name) : "";
}

// The log's lines that start with the prefix, without it.
std::vector<std::string> Lines(const LogRecorder& log, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind(prefix, 0) == 0)
            lines.push_back(message.text.substr(prefix.size(), message.text.find('\n') - prefix.size()));
    return lines;
}

// The list's stored entries' targets and method names, "<target's game object>/<method>" each
// ("null/<method>" for a target lost on the way).
std::vector<std::string> Entries(Game::EventDelegate::List* list)
{
    std::vector<std::string> entries;
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
    {
        Game::EventDelegate* entry = list->get_Item(i);
        OrmelEngine::BrevixBehaviour* target = entry != nullptr ? entry->get_target() : nullptr;
        entries.push_back((OrmelEngine::Object::op_Implicit(target) ? brevix::ToUtf8(target->get_gameObject()->get_name())
                                                                      : std::string("null")) +
                          "/" + (entry != nullptr ? brevix::ToUtf8(entry->get_methodName()) : ""));
    }
    return entries;
}

void Tap(ClockedPlayerWithInput& run, int finger, Vector2f at)
{
    run.source->TouchBegan(finger, at);
    run.Frame();
    run.source->TouchEnded(finger, at);
    run.Frame();
}

// The level of that name loaded in the background, loading settled before each frame.
void LoadInTheBackground(ClockedPlayerWithInput& run, const char* level)
{
    ASSERT_NE(OrmelEngine::Application::LoadLevelAsync(brevix::NewStringUtf8(level)), nullptr);
    for (int frame = 0; frame < 60 && LoadedLevel() != level; ++frame)
    {
        GetPreloadManager().WaitForAll();
        run.Frame();
    }
    ASSERT_EQ(LoadedLevel(), level);
    run.Frames(15);
}

// The buttons demo as loaded: the first button's click list names the board, which names the
// button back; each toggle's change list names the board too and ran at its start; a tap on
// the button calls the board.
void ExpectTheButtonsBoardCalled(ClockedPlayerWithInput& run, LogRecorder& log)
{
    auto* board = OnlyOfType<Demo::UIButtonsDemo>();
    Game::UIButton* play = Named<Game::UIButton>("Play");
    Game::UIToggle* radio = Named<Game::UIToggle>("Radio 1");
    ASSERT_NE(board, nullptr);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(radio, nullptr);
    const std::string boardName = brevix::ToUtf8(board->get_gameObject()->get_name());
    EXPECT_EQ(Entries(play->onClick), (std::vector<std::string>{boardName + "/Clicked"}));
    ASSERT_EQ(play->onClick->get_Count(), 1);
    EXPECT_EQ(play->onClick->get_Item(0)->get_target(), board) << "the board of this scene";
    EXPECT_EQ(board->play, play) << "the board names the button back";
    EXPECT_EQ(Entries(radio->onChange), (std::vector<std::string>{boardName + "/Toggled"}));
    EXPECT_EQ(Lines(log, "UIButtonsDemo: ").size(), 4u) << "each toggle's change list ran at its start\n"
                                                        << log.Texts();
    log.Clear();
    Tap(run, 1, kPlay);
    EXPECT_EQ(Lines(log, "UIButtonsDemo: "), (std::vector<std::string>{"clicked Play"})) << log.Texts();
    ASSERT_NE(board->label, nullptr);
    EXPECT_EQ(brevix::ToUtf8(board->label->get_text()), "Clicked: Play");
}
} // namespace

TEST(PlayerLaterSceneClickLists, StoredDelegatesNameTheirScenesBehavioursAndATapCallsThemInScenesOneAndTwo)
{
    ClockedPlayerWithInput run({"Level1", "UI buttons demo", "UI delegates demo"}, kWidth, kHeight);
    ASSERT_TRUE(run.player.Started());
    run.Frames(3);
    ASSERT_EQ(LoadedLevel(), "Level1");

    // Scene 1, loaded by name.
    LogRecorder log;
    OrmelEngine::Application::LoadLevel(brevix::NewStringUtf8("UI buttons demo"));
    run.Frames(15);
    ASSERT_EQ(LoadedLevel(), "UI buttons demo");
    {
        SCOPED_TRACE("scene 1 loaded by name");
        ExpectTheButtonsBoardCalled(run, log);
    }

    // Scene 2, loaded in the background.
    log.Clear();
    LoadInTheBackground(run, "UI delegates demo");
    auto* demo = OnlyOfType<Demo::UIDelegatesDemo>();
    auto* trigger = OnlyOfType<Game::UIEventTrigger>();
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(trigger, nullptr);
    const std::string demoName = brevix::ToUtf8(demo->get_gameObject()->get_name());
    EXPECT_EQ(Entries(trigger->onClick), (std::vector<std::string>{demoName + "/Tint", demoName + "/Echo"}));
    ASSERT_EQ(trigger->onClick->get_Count(), 2);
    EXPECT_EQ(trigger->onClick->get_Item(0)->get_target(), demo);
    brevix::Array<Game::EventDelegate::Parameter*>* parameters = trigger->onClick->get_Item(1)->get_parameters();
    ASSERT_TRUE(parameters != nullptr && parameters->Count() == 1);
    ASSERT_NE((*parameters)[0], nullptr);
    EXPECT_EQ((*parameters)[0]->obj, demo->label) << "the echo's parameter names this scene's label";
    Tap(run, 2, kDelegatesButton);
    EXPECT_EQ(Lines(log, "UIDelegatesDemo: "),
              (std::vector<std::string>{"Tint", "Echo Hello", "forwarded click", "listener Button"}))
        << log.Texts();
    run.Frame();
    // The scene looks as it does when it is a folder's first.
    PlayerFrame frame;
    ASSERT_TRUE(run.player.ReadFrame("later_scene_delegates_clicked", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/ui_delegates_demo_clicked_frame.png",
                        "later_scene_delegates_clicked");

    // Scene 1 again, in the background.
    log.Clear();
    LoadInTheBackground(run, "UI buttons demo");
    SCOPED_TRACE("scene 1 loaded in the background");
    ExpectTheButtonsBoardCalled(run, log);
}

} // namespace player_later_scene_click_lists

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
