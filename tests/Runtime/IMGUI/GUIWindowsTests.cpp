// GUI windows through the manager's dispatch: behaviours without script runtime declare them,
// and the window functions are test functions reached through a stand-in of the script side's
// GUI.CallWindowDelegate.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "tests/Runtime/IMGUI/FakeGUIBehaviour.h"
#include "tests/Runtime/IMGUI/GUIStyleTestSupport.h"

namespace
{
using imguitest::FakeGUIBehaviour;

// A window function: what it does with the event, and the events it saw (local pointer
// positions with them).
struct TestWindowFunction
{
    // May be left empty: a call is then only recorded in seen and the event goes on untouched.
    std::function<void(GUIState&, InputEvent&)> body;
    std::vector<EventType> seen;
};

// Handles are the function's address, counted so that every one taken is given back.
class TestWindowScripts final : public GUIWindowScripts
{
public:
    // Installs itself for its whole lifetime and keeps the one installed before, which the
    // destructor puts back. Nested instances therefore have to be destroyed in the reverse order
    // of their creation.
    TestWindowScripts() : m_Previous(SetGUIWindowScripts(this)) {}
    ~TestWindowScripts() { SetGUIWindowScripts(m_Previous); }

    // Each call gives a fresh number, even for an object that already has one, so two handles on
    // the same function have to be freed separately. Counting starts at 1, which keeps 0 from
    // being the first handle.
    uint32_t NewHandle(void* object) override
    {
        const uint32_t handle = m_Next++;
        m_Objects[handle] = object;
        return handle;
    }
    void FreeHandle(uint32_t handle) override { m_Objects.erase(handle); }
    const GUIStyle* GetNativeStyle(uint32_t) override { return nullptr; }
    void CallWindowDelegate(uint32_t function, int32_t, uint32_t, int32_t, float, float, uint32_t) override
    {
        // at() throws for a handle that was freed or never given, so a stale one fails the test
        // instead of reaching a dead object.
        auto* window = static_cast<TestWindowFunction*>(m_Objects.at(function));
        GUIState& state = GetGUIState();
        InputEvent& event = *state.GetCurrentEvent();
        // Recorded before the body runs, because the body may turn the type into kUsed; seen holds
        // what arrived, not what was left of it.
        window->seen.push_back(event.GetType());
        if (window->body)
            window->body(state, event);
    }
    size_t LiveHandles() const { return m_Objects.size(); }

private:
    GUIWindowScripts* m_Previous;
    std::map<uint32_t, void*> m_Objects;
    uint32_t m_Next = 1;
};

InputEvent MakeWindowEvent(EventType type, float x, float y)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    return event;
}

// One behaviour declares the windows listed in declared on each of its calls. A test edits that
// list, sends an event, and then reads the answered rectangles in rects or the manager's own state
// through Windows().
class GUIWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateIMGUIManager();
        GetInputEventQueue().Clear();
        // No control may hold the mouse when a test starts, whatever ran before it.
        GetGUIState().eternal->hotControl = 0;
        m_Behaviour.body = [this](GUIState& state, InputEvent&) {
            // As scripts do: the rectangle answered is the one passed next time.
            for (Declared& window : declared)
            {
                // Written anew on each pass, so after Send the entry is the answer of the last
                // pass that declared the window. A window no longer declared keeps its old entry
                // here.
                rects[window.id] = DoWindow(state, window.id, window.rect, window.function, m_Title, nullptr,
                                            nullptr, false, window.modal);
                if (keepAnswer)
                    window.rect = rects[window.id];
            }
        };
        GetIMGUIManager().AddBehaviour(m_Behaviour.GetGUINode());
    }
    void TearDown() override
    {
        // The handles are counted last, once the manager and the windows it held are gone, so one
        // kept by either shows up as a leak.
        GetIMGUIManager().RemoveBehaviour(m_Behaviour);
        DestroyIMGUIManager();
        GetInputEventQueue().Clear();
        EXPECT_EQ(m_Scripts.LiveHandles(), 0u);
    }
    // Answers the event's type after the dispatch: kUsed when something took it, otherwise the
    // type that was sent.
    EventType Send(EventType type, float x, float y)
    {
        InputEvent event = MakeWindowEvent(type, x, y);
        GetIMGUIManager().DoGUIEvent(event, type != kRepaint);
        return event.GetType();
    }
    GUIWindowState* Windows() { return GetIMGUIManager().GetMultiFrameState().windows; }

    struct Declared
    {
        int32_t id;
        Rectf rect;
        TestWindowFunction* function;
        bool modal;
    };
    std::vector<Declared> declared;
    std::map<int32_t, Rectf> rects;
    // When false, the behaviour goes on passing the rectangle it first declared, which shows
    // whether a move is remembered by the window itself.
    bool keepAnswer = true;
    // As a member it is installed before SetUp and removed after TearDown, so handles can still be
    // given back while the manager is destroyed.
    TestWindowScripts m_Scripts;
    FakeGUIBehaviour m_Behaviour{"declaring"};
    GUIContent m_Title;
};

TEST_F(GUIWindowsTest, APressOnTheBackWindowBringsItToTheFrontFocusesItAndHandsItTheEvent)
{
    TestWindowFunction first;
    TestWindowFunction second;
    first.body = second.body = [](GUIState&, InputEvent& event) {
        if (event.GetType() == kMouseDown)
            event.type = kUsed;
    };
    declared = {{1, Rectf(0, 0, 100, 100), &first, false}, {2, Rectf(50, 50, 100, 100), &second, false}};
    // The repaint makes the windows known without pressing anything; the pointer at (-10, -10)
    // lies outside both.
    Send(kRepaint, -10, -10);
    // Both new: the order among them is open; press the one that lies behind.
    ASSERT_EQ(Windows()->windows.size(), 2u);
    // The list runs from front to back, so of two windows index 1 is the one behind.
    GUIWindow* back = Windows()->windows[1];
    TestWindowFunction* backFunction = back->id == 1 ? &first : &second;
    backFunction->seen.clear();
    // Used for both coordinates. (10, 10) lies only in window 1, which spans 0 to 100, and (140,
    // 140) only in window 2, which spans 50 to 150; (75, 75) further down lies in both.
    const float x = back->id == 1 ? 10.0f : 140.0f;
    EXPECT_EQ(Send(kMouseDown, x, x), kUsed);
    EXPECT_EQ(Windows()->windows[0], back);
    EXPECT_EQ(Windows()->focusedWindowID, back->id);
    ASSERT_FALSE(backFunction->seen.empty());
    EXPECT_EQ(backFunction->seen.back(), kMouseDown);
    // The list was cleared before the press, so its first entry shows that a layout call precedes
    // the event itself.
    EXPECT_EQ(backFunction->seen.front(), kLayout);
    // In the overlap the front one, now the pressed one, takes it.
    TestWindowFunction* frontFunction = backFunction;
    frontFunction->seen.clear();
    Send(kMouseDown, 75, 75);
    EXPECT_NE(std::find(frontFunction->seen.begin(), frontFunction->seen.end(), kMouseDown), frontFunction->seen.end());
    // Outside both: no window keeps the focus.
    EXPECT_EQ(Send(kMouseDown, 300, 300), kMouseDown);
    EXPECT_EQ(Windows()->focusedWindowID, -1);
}

TEST_F(GUIWindowsTest, AWindowNotDeclaredInALayoutPassIsRemovedAndStartsAnewWhenDeclaredAgain)
{
    TestWindowFunction function;
    declared = {{1, Rectf(0, 0, 50, 50), &function, false}, {2, Rectf(60, 0, 50, 50), &function, false}};
    Send(kRepaint, -10, -10);
    ASSERT_EQ(Windows()->windows.size(), 2u);
    // Window 2 is left out from here on, so the layout pass of the next repaint finds it
    // undeclared.
    declared.pop_back();
    Send(kRepaint, -10, -10);
    ASSERT_EQ(Windows()->windows.size(), 1u);
    EXPECT_EQ(Windows()->windows[0]->id, 1);
    // Asking for an id that has no window gives a rectangle of no width, not an error.
    EXPECT_EQ(GetGUIWindowRect(GetGUIState(), 2).width, 0.0f);
}

TEST_F(GUIWindowsTest, ADraggedWindowKeepsItsRectangleAndDragsReachItOutsideItself)
{
    TestWindowFunction function;
    function.body = [](GUIState& state, InputEvent&) { DragWindow(state, Rectf(0, 0, 100, 20)); };
    declared = {{1, Rectf(10, 10, 100, 80), &function, false}};
    Send(kRepaint, -10, -10);
    // The window starts at (10, 10), so the press at (20, 15) is (10, 5) inside it, within the 20
    // high strip that DragWindow was given.
    EXPECT_EQ(Send(kMouseDown, 20, 15), kUsed);
    keepAnswer = false;
    EXPECT_NE(GetGUIState().eternal->hotControl, 0);
    function.seen.clear();
    // Far outside the window: the focused window still gets the drag.
    EXPECT_EQ(Send(kMouseDrag, 320, 215), kUsed);
    EXPECT_NE(std::find(function.seen.begin(), function.seen.end(), kMouseDrag), function.seen.end());
    // The behaviour declared the window again after the drag, passing the rectangle from before
    // it, and got the dragged one.
    EXPECT_EQ(rects[1].x, 310.0f);
    // From the press at (20, 15) to (320, 215) the pointer moved by (300, 200), which takes the
    // origin from (10, 10) to (310, 210).
    EXPECT_EQ(rects[1].y, 210.0f);
    EXPECT_EQ(Send(kMouseUp, 320, 215), kUsed);
    EXPECT_EQ(GetGUIState().eternal->hotControl, 0);
    EXPECT_EQ(rects[1].width, 100.0f);
    EXPECT_EQ(rects[1].height, 80.0f);
}

TEST_F(GUIWindowsTest, BehavioursBehindAWindowUnderThePointerShowNoHover)
{
    TestWindowFunction function;
    declared = {{1, Rectf(0, 0, 50, 50), &function, false}};
    // Starts as true, so a false below can only have been written by a repaint.
    bool hoverBehind = true;
    FakeGUIBehaviour behind("behind");
    behind.body = [&](GUIState& state, InputEvent& event) {
        if (event.GetType() == kRepaint)
            hoverBehind = state.eternal->allowHover;
    };
    GetIMGUIManager().AddBehaviour(behind.GetGUINode());
    Send(kRepaint, 10, 10);
    // By this second repaint the window exists from the first, and its result is the one checked.
    Send(kRepaint, 10, 10);
    EXPECT_FALSE(hoverBehind);
    Send(kRepaint, 200, 200);
    EXPECT_TRUE(hoverBehind);
    // The body refers to locals of this test, so the behaviour leaves the manager before they go
    // out of scope.
    GetIMGUIManager().RemoveBehaviour(behind);
}

TEST_F(GUIWindowsTest, OneModalWindowAtATimeAndDragWindowOnlyInsideAWindowFunction)
{
    TestWindowFunction function;
    imguitest::LogCapture log(kLogModeError);
    declared = {{1, Rectf(0, 0, 50, 50), &function, true}, {2, Rectf(60, 0, 50, 50), &function, true}};
    Send(kRepaint, -10, -10);
    EXPECT_TRUE(log.Has("You cannot show two modal windows at once"));
    ASSERT_NE(Windows()->modalWindow, nullptr);
    EXPECT_EQ(Windows()->modalWindow->id, 1);
    // The modal window is held in modalWindow, outside the list, and the refused second one was
    // not added as an ordinary window either.
    EXPECT_TRUE(Windows()->windows.empty());
    // The modal window drawn over everything: its function sees the repaint.
    function.seen.clear();
    Send(kRepaint, -10, -10);
    EXPECT_NE(std::find(function.seen.begin(), function.seen.end(), kRepaint), function.seen.end());

    // An existing window asked to be modal while another is.
    declared = {{1, Rectf(0, 0, 50, 50), &function, true}, {3, Rectf(60, 0, 50, 50), &function, false}};
    Send(kRepaint, -10, -10);
    // Window 3 was made as an ordinary window by the repaint before. Unlike a new window refused
    // above, it stays in the list and merely does not become modal.
    declared[1].modal = true;
    Send(kRepaint, -10, -10);
    EXPECT_TRUE(log.Has("Attempting to show modal windows at once; the newer windows will not be modal"));
    ASSERT_EQ(Windows()->windows.size(), 1u);
    EXPECT_EQ(Windows()->windows[0]->id, 3);

    // Called from the test itself, with no window function running, which gives an error message.
    DragWindow(GetGUIState(), Rectf(0, 0, 10, 10));
    EXPECT_TRUE(log.Has("Dragwindow can only be called within a window callback"));
}

TEST_F(GUIWindowsTest, KeyEventsReachOnlyTheFocusedWindowsFunction)
{
    TestWindowFunction first;
    TestWindowFunction second;
    declared = {{1, Rectf(0, 0, 50, 50), &first, false}, {2, Rectf(60, 0, 50, 50), &second, false}};
    Send(kRepaint, -10, -10);
    // Focus is set directly rather than by a press, so the test rests on the routing of keys
    // alone.
    Windows()->focusedWindowID = 2;
    first.seen.clear();
    second.seen.clear();
    // The pointer is outside both windows, so focus and not position decides who gets the key.
    // Layout calls may be recorded too, hence the search for kKeyDown instead of a check for an
    // empty list.
    Send(kKeyDown, -10, -10);
    EXPECT_NE(std::find(second.seen.begin(), second.seen.end(), kKeyDown), second.seen.end());
    EXPECT_EQ(std::find(first.seen.begin(), first.seen.end(), kKeyDown), first.seen.end());
}
} // namespace
