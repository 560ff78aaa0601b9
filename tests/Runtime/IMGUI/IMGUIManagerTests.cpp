// The GUI manager's dispatch over participants without script runtime (FakeGUIBehaviour.h).

#include <gtest/gtest.h>

#include "Runtime/IMGUI/IMGUIManager.h"
#include "tests/Runtime/IMGUI/FakeGUIBehaviour.h"

namespace
{
using imguitest::FakeGUIBehaviour;
using imguitest::GUICalls;
typedef std::vector<std::string> CallList;

InputEvent MakeGUIEvent(EventType type, float x = 0.0f, float y = 0.0f)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    return event;
}

// Uses every event of the given types.
FakeGUIBehaviour::Body UseTypes(std::vector<EventType> types)
{
    // The list is captured by copy, since the body is called long after this function has
    // returned.
    return [types](GUIState&, InputEvent& event) {
        for (EventType type : types)
            if (event.GetType() == type)
                event.type = kUsed;
    };
}

// Builds the text that a recorded call is compared with: name, layout flag and type number, so
// Call("a", 1, kLayout) is "a:1:8". It has to match what FakeGUIBehaviour writes into GUICalls().
std::string Call(const char* name, int layout, EventType type)
{
    return std::string(name) + ":" + std::to_string(layout) + ":" + std::to_string((int)type);
}

// Each test starts with a new manager, an empty queue and an empty call log. GUICalls() is one log
// shared by the behaviours, which is what makes the order between them visible.
class IMGUIManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateIMGUIManager();
        GetInputEventQueue().Clear();
        GUICalls().clear();
    }
    void TearDown() override
    {
        // A host is a local of the test and already destroyed by now, so the pointer to it is
        // dropped before anything else runs.
        SetIMGUIHost(nullptr);
        GetInputEventQueue().Clear();
        DestroyIMGUIManager();
    }
    void Enable(FakeGUIBehaviour& behaviour) { GetIMGUIManager().AddBehaviour(behaviour.GetGUINode()); }
    // The calls that were not the layout pass's.
    static CallList EventCalls()
    {
        CallList calls;
        // Works on the text's last two characters: "a:1:8" is left out, while a two-digit type
        // ending in 8 would stay, as its last two characters hold no colon.
        for (const std::string& call : GUICalls())
            if (call.substr(call.size() - 2) != ":8")
                calls.push_back(call);
        return calls;
    }
};

TEST_F(IMGUIManagerTest, InputPassSkipsMouseMovesAndTakesOnlyUsedEventsOffTheQueue)
{
    FakeGUIBehaviour front("a");
    // Takes the two mouse buttons' events but not the key, so the queue below holds both used and
    // unused ones.
    front.body = UseTypes({kMouseDown, kMouseUp});
    Enable(front);
    InputEventQueue& queue = GetInputEventQueue();
    queue.Push(MakeGUIEvent(kMouseMove));
    queue.Push(MakeGUIEvent(kMouseDown));
    queue.Push(MakeGUIEvent(kKeyDown));
    queue.Push(MakeGUIEvent(kMouseUp));

    GetIMGUIManager().ProcessInputEvents();

    EXPECT_EQ(EventCalls(), (CallList{Call("a", 1, kMouseDown), Call("a", 1, kKeyDown), Call("a", 1, kMouseUp)}));
    // Of the four events the two used ones are gone. The move stays because it was never
    // dispatched, the key because it was dispatched but not used, and both keep their order.
    ASSERT_EQ(queue.Size(), 2);
    EXPECT_EQ(queue.Get(0).GetType(), kMouseMove);
    EXPECT_EQ(queue.Get(1).GetType(), kKeyDown);
    // The last event of the frame is the repaint's.
    EXPECT_EQ(GetIMGUIManager().GetStoredEvent().GetType(), kMouseUp);
}

TEST_F(IMGUIManagerTest, EmptyQueueDispatchesNothingAndTheRepaintReusesTheStoredEvent)
{
    FakeGUIBehaviour behaviour("a");
    Vector2f seen(0.0f, 0.0f);
    behaviour.body = [&seen](GUIState&, InputEvent& event) {
        if (event.GetType() == kRepaint)
            seen = event.mousePosition;
    };
    Enable(behaviour);
    GetInputEventQueue().Push(MakeGUIEvent(kMouseDown, 5.0f, 6.0f));
    GetIMGUIManager().ProcessInputEvents();
    // Nobody used the press, so it is still queued; without this the next pass would dispatch it
    // again.
    GetInputEventQueue().Clear();
    GUICalls().clear();

    GetIMGUIManager().ProcessInputEvents();
    EXPECT_TRUE(GUICalls().empty());
    GetIMGUIManager().Repaint();
    EXPECT_EQ(EventCalls(), (CallList{Call("a", 1, kRepaint)}));
    // The repaint carries the pointer position of the press, the last event processed, although
    // that event has long left the queue.
    EXPECT_EQ(seen.x, 5.0f);
    EXPECT_EQ(seen.y, 6.0f);
}

TEST_F(IMGUIManagerTest, EqualDepthsRunInEnablingOrderFrontToBackForInputBackToFrontForRepaint)
{
    FakeGUIBehaviour first("a");
    FakeGUIBehaviour second("b");
    Enable(first);
    Enable(second);
    InputEvent key = MakeGUIEvent(kKeyDown);
    GetIMGUIManager().DoGUIEvent(key, true);
    // The layout pass goes through both behaviours before either one sees the key; the two passes
    // are not interleaved.
    EXPECT_EQ(GUICalls(), (CallList{Call("a", 1, kLayout), Call("b", 1, kLayout), Call("a", 1, kKeyDown),
                                    Call("b", 1, kKeyDown)}));
    GUICalls().clear();
    GetIMGUIManager().Repaint();
    // The front behaviour paints last and so ends up on top of the one behind it.
    EXPECT_EQ(EventCalls(), (CallList{Call("b", 1, kRepaint), Call("a", 1, kRepaint)}));
}

TEST_F(IMGUIManagerTest, LowerDepthIsInFront)
{
    FakeGUIBehaviour back("a");
    FakeGUIBehaviour front("b");
    // Set on the layout call as well, so the depth is known when the event pass is ordered. At
    // equal depths "b", enabled second, would come after "a".
    front.body = [](GUIState& state, InputEvent&) { state.depth = -5; };
    Enable(back);
    Enable(front);
    InputEvent key = MakeGUIEvent(kKeyDown);
    GetIMGUIManager().DoGUIEvent(key, true);
    EXPECT_EQ(EventCalls(), (CallList{Call("b", 1, kKeyDown), Call("a", 1, kKeyDown)}));
}

TEST_F(IMGUIManagerTest, AUsedMouseDownStopsTheWalkAndHoldsTheMouseUntilTheRepaint)
{
    FakeGUIBehaviour front("a");
    FakeGUIBehaviour behind("b");
    front.body = UseTypes({kMouseDown});
    Enable(front);
    Enable(behind);
    GetInputEventQueue().Push(MakeGUIEvent(kMouseDown));
    GetIMGUIManager().ProcessInputEvents();
    // "b" has no entry: once the press is used, the behaviours further back are not called with
    // it.
    EXPECT_EQ(EventCalls(), (CallList{Call("a", 1, kMouseDown)}));
    EXPECT_EQ(GetInputEventQueue().Size(), 0);
    EXPECT_TRUE(GetIMGUIManager().GetMouseUsed());

    // An unused event later in the frame leaves the flag as it is; the repaint computes it anew.
    InputEvent key = MakeGUIEvent(kKeyDown);
    GetIMGUIManager().DoGUIEvent(key, true);
    EXPECT_TRUE(GetIMGUIManager().GetMouseUsed());
    GetIMGUIManager().Repaint();
    EXPECT_FALSE(GetIMGUIManager().GetMouseUsed());
}

TEST_F(IMGUIManagerTest, AMouseDownNoControlUsesRemovesKeyboardFocus)
{
    FakeGUIBehaviour behaviour("a");
    Enable(behaviour);
    const struct
    {
        bool used;
        int32_t focusAfter;
    } cases[] = {{false, 0}, {true, 7}};
    for (const auto& c : cases)
    {
        // In the unused case the body is an empty function, so the press comes out as it went in
        // and the focus drops from 7 to 0.
        behaviour.body = c.used ? UseTypes({kMouseDown}) : FakeGUIBehaviour::Body();
        // Set again in each round, because the first case leaves it at 0.
        GetIMGUIManager().GetMultiFrameState().keyboardControl = 7;
        InputEvent down = MakeGUIEvent(kMouseDown);
        GetIMGUIManager().DoGUIEvent(down, true);
        EXPECT_EQ(GetIMGUIManager().GetMultiFrameState().keyboardControl, c.focusAfter) << "used " << c.used;
        EXPECT_EQ(down.GetType(), c.used ? kUsed : kMouseDown);
    }
}

TEST_F(IMGUIManagerTest, ABehaviourWithoutLayoutRunsOnceBeforeTheLayoutPass)
{
    FakeGUIBehaviour layout("a");
    // The second argument turns layout off; such a behaviour is recorded with 0 in the middle of
    // its call text.
    FakeGUIBehaviour direct("b", false);
    Enable(layout);
    Enable(direct);
    InputEvent down = MakeGUIEvent(kMouseDown);
    GetIMGUIManager().DoGUIEvent(down, true);
    // "b" comes first although it was enabled second: it gets the event straight away and takes no
    // part in the layout pass.
    EXPECT_EQ(GUICalls(), (CallList{Call("b", 0, kMouseDown), Call("a", 1, kLayout), Call("a", 1, kMouseDown)}));

    // When the direct call uses the event the layout users still lay out, but see no input.
    GUICalls().clear();
    direct.body = UseTypes({kMouseDown});
    InputEvent again = MakeGUIEvent(kMouseDown);
    GetIMGUIManager().DoGUIEvent(again, true);
    EXPECT_EQ(GUICalls(), (CallList{Call("b", 0, kMouseDown), Call("a", 1, kLayout)}));
    EXPECT_EQ(again.GetType(), kUsed);
}

// Stands in for the host and offers whatever dialog the test sets; null means that none is
// pending.
class DialogHost : public IMGUIHost
{
public:
    void MakeMasterEventCurrent() override { ++masterEventCalls; }
    IMGUIBehaviour* GetUserAuthorizationDialog() override { return dialog; }
    IMGUIBehaviour* dialog = nullptr;
    int masterEventCalls = 0;
};

TEST_F(IMGUIManagerTest, APendingAuthorizationDialogIsTheOnlyGUI)
{
    FakeGUIBehaviour behaviour("a");
    FakeGUIBehaviour dialog("dialog");
    Enable(behaviour);
    DialogHost host;
    host.dialog = &dialog;
    SetIMGUIHost(&host);
    InputEvent key = MakeGUIEvent(kKeyDown);
    GetIMGUIManager().DoGUIEvent(key, true);
    GetIMGUIManager().Repaint();
    EXPECT_EQ(EventCalls(), (CallList{Call("dialog", 1, kKeyDown), Call("dialog", 1, kRepaint)}));
    // One call for each dispatch: the key event and the repaint.
    EXPECT_EQ(host.masterEventCalls, 2);

    // The host stays installed; a null dialog is enough to bring the ordinary behaviours back.
    host.dialog = nullptr;
    GUICalls().clear();
    GetIMGUIManager().Repaint();
    EXPECT_EQ(EventCalls(), (CallList{Call("a", 1, kRepaint)}));
}

TEST_F(IMGUIManagerTest, WithoutBehavioursEventsPassUnchanged)
{
    // With a behaviour enabled, an unused press would reset this to 0. With none the press is not
    // handled at all, so the 3 has to survive.
    GetIMGUIManager().GetMultiFrameState().keyboardControl = 3;
    InputEvent down = MakeGUIEvent(kMouseDown);
    GetIMGUIManager().DoGUIEvent(down, true);
    EXPECT_EQ(down.GetType(), kMouseDown);
    EXPECT_FALSE(GetIMGUIManager().GetMouseUsed());
    EXPECT_EQ(GetIMGUIManager().GetMultiFrameState().keyboardControl, 3);
}

TEST_F(IMGUIManagerTest, ABehaviourDestroyedByAnotherDuringTheEventIsNotCalled)
{
    FakeGUIBehaviour first("a");
    // On the heap, so that the other behaviour's body can destroy it in the middle of a dispatch.
    auto* second = new FakeGUIBehaviour("b");
    first.body = [&second](GUIState&, InputEvent& event) {
        // Waits for the key event, so that "b" is still alive in the layout pass and disappears
        // only while the event pass is under way, when its turn is still to come.
        if (event.GetType() == kKeyDown)
        {
            delete second;
            // The pointer is captured by reference and cleared, so a further key event would
            // delete null, which does nothing.
            second = nullptr;
        }
    };
    Enable(first);
    Enable(*second);
    InputEvent key = MakeGUIEvent(kKeyDown);
    GetIMGUIManager().DoGUIEvent(key, true);
    EXPECT_EQ(EventCalls(), (CallList{Call("a", 1, kKeyDown)}));
    // A later dispatch must not reach the destroyed behaviour either, so the log grows by the
    // repaint of "a" alone.
    GetIMGUIManager().Repaint();
    EXPECT_EQ(EventCalls(), (CallList{Call("a", 1, kKeyDown), Call("a", 1, kRepaint)}));
}

} // namespace
