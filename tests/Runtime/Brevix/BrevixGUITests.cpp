// A script behaviour's part in the immediate-mode GUI on real game objects: joining and leaving
// the GUI manager, DoGUI around OnGUI with the script side's frame entries (small stand-ins of
// OrmelEngine.GUIUtility and OrmelEngine.Event here, found by name as the engine's are), and a
// throwing OnGUI.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/StackFrames.h"
#include "tests/Runtime/Brevix/BehaviourTestClasses.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
std::vector<std::string>& GUIEntryCalls()
{
    static std::vector<std::string> calls;
    return calls;
}
} // namespace

namespace OrmelEngine
{
// The script side's frame entries, as the script GUI will have them.
struct GUIUtility : brevix::Object
{
    static void BeginGUI(int32_t skin, int32_t instanceID, int32_t layout)
    {
        GUIEntryCalls().push_back("BeginGUI " + std::to_string(skin) + " " + std::to_string(instanceID) + " " +
                                  std::to_string(layout));
    }
    static void EndGUI(int32_t layout) { GUIEntryCalls().push_back("EndGUI " + std::to_string(layout)); }
    // Answers false, and the throwing test below still expects the exception in the log with this
    // answer.
    static bool EndGUIFromException(brevix::Exception*)
    {
        GUIEntryCalls().push_back("EndGUIFromException");
        return false;
    }
    BREVIX_CLASS(GUIUtility)
};
BREVIX_DEFINE_CLASS(GUIUtility, brevix::Object, bridgetest::kImage, "OrmelEngine", "GUIUtility", brevix::kTypePublic)
{
    d.AddMethod<&GUIUtility::BeginGUI>("BeginGUI", brevix::kMethodPublic, {"skinMode", "instanceID", "useGUILayout"});
    d.AddMethod<&GUIUtility::EndGUI>("EndGUI", brevix::kMethodPublic, {"layoutType"});
    d.AddMethod<&GUIUtility::EndGUIFromException>("EndGUIFromException", brevix::kMethodPublic, {"exception"});
}

struct Event : brevix::Object
{
    static void Internal_MakeMasterEventCurrent() { GUIEntryCalls().push_back("MakeMasterEventCurrent"); }
    BREVIX_CLASS(Event)
};
BREVIX_DEFINE_CLASS(Event, brevix::Object, bridgetest::kImage, "OrmelEngine", "Event", brevix::kTypePublic)
{
    d.AddMethod<&Event::Internal_MakeMasterEventCurrent>("Internal_MakeMasterEventCurrent");
}
// Until the script side's windows exist: records the window function calls.
struct GUI : brevix::Object
{
    // Records whether a function arrived, not which one, since an address would differ between
    // runs. The sizes are cut to whole numbers, so 80.0f by 40.0f is written as "80x40".
    static void CallWindowDelegate(brevix::Object* function, int32_t id, brevix::Object*, int32_t forceRect,
                                   float width, float height, brevix::Object*)
    {
        GUIEntryCalls().push_back("CallWindowDelegate " + std::string(function != nullptr ? "function " : "none ") +
                                  std::to_string(id) + " " + std::to_string(forceRect) + " " +
                                  std::to_string((int)width) + "x" + std::to_string((int)height));
    }
    BREVIX_CLASS(GUI)
};
BREVIX_DEFINE_CLASS(GUI, brevix::Object, bridgetest::kImage, "OrmelEngine", "GUI", brevix::kTypePublic)
{
    d.AddMethod<&GUI::CallWindowDelegate>("CallWindowDelegate", brevix::kMethodPublic,
                                          {"func", "id", "_skin", "forceRect", "width", "height", "style"});
}
} // namespace OrmelEngine

namespace bridgetest
{
// Declares window 5 every event, its function being the behaviour's own script object.
struct WindowDeclarer : OrmelEngine::BrevixBehaviour
{
    void OnGUI()
    {
        DoWindow(GetGUIState(), 5, Rectf(10.0f, 10.0f, 80.0f, 40.0f), this, GUIContent(), nullptr, nullptr, false,
                 false);
    }
    BREVIX_CLASS(WindowDeclarer)
};
BREVIX_DEFINE_CLASS(WindowDeclarer, OrmelEngine::BrevixBehaviour, kImage, "Tests", "WindowDeclarer",
                    brevix::kTypePublic)
{
    d.AddMethod<&WindowDeclarer::OnGUI>("OnGUI");
}

// Records its OnGUI calls by event type and uses every MouseDown.
struct GUIRecorder : OrmelEngine::BrevixBehaviour
{
    void OnGUI()
    {
        // Taken by reference: the change of type below has to reach the event the GUI state holds,
        // not a copy of it.
        InputEvent& event = *GetGUIState().GetCurrentEvent();
        GUIEntryCalls().push_back("OnGUI " + std::to_string((int)event.GetType()));
        // Other types are left as they are, so the layout pass goes by without using anything and
        // the MouseDown is still there for the pass that follows.
        if (event.GetType() == kMouseDown)
            event.type = kUsed;
    }
    BREVIX_CLASS(GUIRecorder)
};
BREVIX_DEFINE_CLASS(GUIRecorder, OrmelEngine::BrevixBehaviour, kImage, "Tests", "GUIRecorder", brevix::kTypePublic)
{
    d.AddMethod<&GUIRecorder::OnGUI>("OnGUI");
}

struct ThrowingGUI : OrmelEngine::BrevixBehaviour
{
    void OnGUI()
    {
        BREVIX_FRAME(ThrowingGUI, "OnGUI");
        GUIEntryCalls().push_back("OnGUI throws");
        // A push left open: the exception path empties the stack without a report.
        GUIState& state = GetGUIState();
        state.clip.Push(*state.GetCurrentEvent(), Rectf(0.0f, 0.0f, 10.0f, 10.0f), Vector2f(0.0f, 0.0f),
                        Vector2f(0.0f, 0.0f), false);
        // The throwing test searches the log for this text, so the two must change together.
        brevix::RaiseInvalidOperation("no GUI today");
    }
    BREVIX_CLASS(ThrowingGUI)
};
BREVIX_DEFINE_CLASS(ThrowingGUI, OrmelEngine::BrevixBehaviour, kImage, "Tests", "ThrowingGUI", brevix::kTypePublic)
{
    d.AddMethod<&ThrowingGUI::OnGUI>("OnGUI");
}
} // namespace bridgetest

namespace
{
using bridgetest::GUIRecorder;
using bridgetest::ThrowingGUI;
typedef std::vector<std::string> EntryList;

class BrevixGUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager exists before the script host is installed, and TearDown undoes the two in
        // the opposite order. The call log is cleared last, so a test starts from an empty list
        // whatever the set-up recorded.
        CreateIMGUIManager();
        InstallScriptIMGUIHost(true);
        GUIEntryCalls().clear();
    }
    void TearDown() override
    {
        InstallScriptIMGUIHost(false);
        DestroyIMGUIManager();
    }
    // Sets the type and leaves the other fields at their defaults. The caller keeps the event in a
    // variable of its own, so it can look afterwards at what the GUI did to it.
    static InputEvent GUIEvent(EventType type)
    {
        InputEvent event;
        event.type = type;
        return event;
    }
};

TEST_F(BrevixGUITest, OnGUIRunsBetweenTheFrameEntriesForTheLayoutAndTheEventAndLeavesWithTheBehaviour)
{
    bridgetest::BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(GUIRecorder::StaticClass());
    // The identifier differs between runs, so the expected BeginGUI entries are put together from
    // it.
    const std::string id = std::to_string(behaviour->GetInstanceID());
    InputEvent down = GUIEvent(kMouseDown);
    GetIMGUIManager().DoGUIEvent(down, true);
    // One event gives two passes: OnGUI sees type 8 for the layout and then type 0 for the
    // MouseDown, each between its own BeginGUI and EndGUI. The master event is made current once,
    // ahead of both.
    EXPECT_EQ(GUIEntryCalls(), (EntryList{"MakeMasterEventCurrent", "BeginGUI 0 " + id + " 1", "OnGUI 8", "EndGUI 1",
                                          "BeginGUI 0 " + id + " 1", "OnGUI 0", "EndGUI 1"}));
    // The recorder changed the current event, and the change has come back to the caller's own
    // event.
    EXPECT_EQ(down.GetType(), kUsed);
    EXPECT_TRUE(GetIMGUIManager().GetMouseUsed());
    // Back at 0, so every entry into the GUI was matched by a leave.
    EXPECT_EQ(GetGUIState().guiDepth, 0);

    // Without layout it runs once, with layout 0.
    GUIEntryCalls().clear();
    // Turning layout off drops the pass of type 8 altogether and also changes the last argument of
    // both frame entries from 1 to 0.
    behaviour->SetUseGUILayout(false);
    GetIMGUIManager().Repaint();
    EXPECT_EQ(GUIEntryCalls(), (EntryList{"MakeMasterEventCurrent", "BeginGUI 0 " + id + " 0", "OnGUI 7", "EndGUI 0"}));

    GUIEntryCalls().clear();
    // A disabled behaviour has left the manager. The one entry that remains is made before any
    // behaviour is called, so it appears even with nobody to draw.
    behaviour->SetEnabled(false);
    GetIMGUIManager().Repaint();
    EXPECT_EQ(GUIEntryCalls(), (EntryList{"MakeMasterEventCurrent"}));
}

// The thrower is added first and the recorder second, so the recorder's results show whether the
// event goes on after an exception.
TEST_F(BrevixGUITest, AThrowingOnGUIIsLoggedForItsBehaviourCountsAsUnusedAndTheNextOneStillRuns)
{
    bridgetest::BehaviourTestScene scene;
    BrevixBehaviour* thrower = scene.Add(ThrowingGUI::StaticClass());
    scene.Add(GUIRecorder::StaticClass());
    // Has to exist before the event is sent, or the messages of the two exceptions would be
    // missed.
    LogRecorder log;
    InputEvent down = GUIEvent(kMouseDown);
    GetIMGUIManager().DoGUIEvent(down, true);

    EXPECT_EQ(down.GetType(), kUsed) << "the second behaviour took it";
    int thrown = 0;
    for (const std::string& call : GUIEntryCalls())
        thrown += call == "OnGUI throws";
    // The layout pass and the event's pass each call it once; each throw ends in the handler.
    EXPECT_EQ(thrown, 2);
    // As many as the throws: no exception skips the script side's handler, and the recorder's
    // normal passes add none.
    EXPECT_EQ(std::count(GUIEntryCalls().begin(), GUIEntryCalls().end(), std::string("EndGUIFromException")), 2);
    // The list ends with a normal close, so the recorder's pass ran to its end after the last
    // throw.
    EXPECT_EQ(GUIEntryCalls().back(), "EndGUI 1");
    int logged = 0;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.find("no GUI today") != std::string::npos)
        {
            ++logged;
            // The message carries the thrower's identifier, which ties the error to the behaviour
            // that raised it and not to the recorder.
            EXPECT_EQ(message.instanceID, thrower->GetInstanceID());
        }
    EXPECT_EQ(logged, 2) << log.Texts();
    // The thrower leaves a clip pushed in both passes; a report of an unbalanced stack would
    // mention GUIClips.
    EXPECT_EQ(log.CountContaining("GUIClips"), 0) << log.Texts();
    EXPECT_EQ(GetGUIState().guiDepth, 0);
}

// The window's function is called through GUI.CallWindowDelegate with its identifier and size,
// and the handles taken for the declaration are released after the event.
TEST_F(BrevixGUITest, AWindowFunctionRunsThroughTheScriptSidesCallWindowDelegate)
{
    bridgetest::BehaviourTestScene scene;
    scene.Add(bridgetest::WindowDeclarer::StaticClass());
    InputEvent repaint = GUIEvent(kRepaint);
    GetIMGUIManager().DoGUIEvent(repaint, false);
    // The expected text follows from the declaration: a function that is not null, identifier 5,
    // no forced rectangle, and the width and height of Rectf(10, 10, 80, 40).
    EXPECT_EQ(std::count(GUIEntryCalls().begin(), GUIEntryCalls().end(),
                         std::string("CallWindowDelegate function 5 0 80x40")),
              2)
        << "the layout pass and the repaint";
    const GUIWindowState* windows = GetIMGUIManager().GetMultiFrameState().windows;
    ASSERT_NE(windows, nullptr);
    // Window 5 was declared in both passes but has one state, because the second declaration finds
    // the first by its identifier.
    ASSERT_EQ(windows->windows.size(), 1u);
    // The state stays for later events while its function handle is back to 0. A handle kept here
    // would hold on to the script object after the event.
    EXPECT_EQ(windows->windows[0]->function, 0u);
}
} // namespace
