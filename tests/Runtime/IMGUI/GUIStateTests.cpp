// Control identifiers, names, focus and Tab navigation of the GUI state.

#include <gtest/gtest.h>

#include "Runtime/IMGUI/IMGUIManager.h"
#include "tests/Runtime/IMGUI/FakeGUIBehaviour.h"

namespace
{
using imguitest::FakeGUIBehaviour;

// Checks how the GUI state hands out control identifiers and how names, focus and Tab build on
// them. One group of tests calls the state directly: RunOnGUI begins a list for one event, runs
// the body and ends it, and the caller's ObjectGUIState carries the identifiers from one call to
// the next. The other group registers a fake behaviour with the manager and sends events through
// Repaint and DoGUIEvent, reading the focus from the multi-frame state. The last test calls
// NextKeyboardControl on lists filled by hand.
const int32_t kButtonHint = 0x1234;
const int32_t kToggleHint = 0x5678;

class GUIStateTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateIMGUIManager(); }
    void TearDown() override { DestroyIMGUIManager(); }

    // One OnGUI call of the list for an event of the type.
    template <class Body>
    void RunOnGUI(ObjectGUIState& list, EventType type, Body body)
    {
        GUIState& state = GetGUIState();
        InputEvent event;
        event.type = type;
        state.SetCurrentEvent(&event);
        state.BeginOnGUI(list);
        body(state);
        state.EndOnGUI();
        // The event is a local of this call, so the state must not keep its pointer.
        state.SetCurrentEvent(nullptr);
    }
};

TEST_F(GUIStateTest, OutsideOnGUIRequestsAnswerConsecutiveNumbers)
{
    GUIState& state = GetGUIState();
    const int32_t first = state.GetControlID(kButtonHint, kFocusPassive);
    // The same hint twice still gives two numbers, since no list is begun in which a request could
    // be matched.
    EXPECT_EQ(state.GetControlID(kButtonHint, kFocusPassive), first + 1);
}

TEST_F(GUIStateTest, ControlsRequestedInTheSameOrderKeepTheirIdentifiersAcrossEventsAndFrames)
{
    ObjectGUIState list;
    int32_t button = -1;
    int32_t toggle = -1;
    RunOnGUI(list, kLayout, [&](GUIState& state) {
        button = state.GetControlID(kButtonHint, kFocusNative);
        toggle = state.GetControlID(kToggleHint, kFocusNative);
    });
    // Asserted, because with equal identifiers the comparisons below could not tell the two
    // controls apart.
    ASSERT_NE(button, toggle);
    for (int frame = 0; frame < 3; ++frame)
        for (EventType type : {kLayout, kRepaint})
            RunOnGUI(list, type, [&](GUIState& state) {
                EXPECT_EQ(state.GetControlID(kButtonHint, kFocusNative), button);
                EXPECT_EQ(state.GetControlID(kToggleHint, kFocusNative), toggle);
            });
    // Seven passes asked for two controls each, and the list still holds two entries: requests are
    // matched to existing ones instead of being appended.
    EXPECT_EQ(list.ids.size(), 2u);

    // A control that is missing in one event leaves the others their identifiers.
    RunOnGUI(list, kLayout, [&](GUIState& state) { EXPECT_EQ(state.GetControlID(kToggleHint, kFocusNative), toggle); });
    // One inserted before them gets a new identifier, and from then on the new sequence is
    // as stable as the old one.
    int32_t inserted = -1;
    int32_t buttonAfter = -1;
    RunOnGUI(list, kLayout, [&](GUIState& state) {
        // No earlier request used this hint, so there is no entry it could match.
        inserted = state.GetControlID(0x9999, kFocusNative);
        // Only recorded here: whether the button keeps its old number after the insertion is left
        // open, and the repaint below checks just that the answer repeats.
        buttonAfter = state.GetControlID(kButtonHint, kFocusNative);
    });
    EXPECT_NE(inserted, button);
    EXPECT_NE(inserted, toggle);
    RunOnGUI(list, kRepaint, [&](GUIState& state) {
        EXPECT_EQ(state.GetControlID(0x9999, kFocusNative), inserted);
        EXPECT_EQ(state.GetControlID(kButtonHint, kFocusNative), buttonAfter);
    });
}

TEST_F(GUIStateTest, DuringAUsedEventTheAnswerIsMinusOne)
{
    ObjectGUIState list;
    RunOnGUI(list, kUsed, [](GUIState& state) { EXPECT_EQ(state.GetControlID(kButtonHint, kFocusKeyboard), -1); });
    EXPECT_TRUE(list.ids.empty());
}

TEST_F(GUIStateTest, ANameGoesToTheNextNonPassiveControl)
{
    ObjectGUIState list;
    int32_t keyboard = 0;
    RunOnGUI(list, kLayout, [&](GUIState& state) {
        state.SetNextControlName("a");
        // The passive control comes right after the name and must not take it. Otherwise focusing
        // "a" would not give the toggle's identifier.
        state.GetControlID(kButtonHint, kFocusPassive);
        keyboard = state.GetControlID(kToggleHint, kFocusKeyboard);
    });
    GUIState& state = GetGUIState();
    state.keyboardControl = 0;
    state.FocusControl("a");
    EXPECT_EQ(state.keyboardControl, keyboard);
    // An unknown name clears the focus rather than leaving it on the toggle.
    state.FocusControl("never given");
    EXPECT_EQ(state.keyboardControl, 0);
}

TEST_F(GUIStateTest, EnabledIsTrueAgainAtTheNextOnGUI)
{
    ObjectGUIState list;
    RunOnGUI(list, kRepaint, [](GUIState& state) {
        state.enabled = 0;
        state.color = ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f);
    });
    RunOnGUI(list, kRepaint, [](GUIState& state) {
        EXPECT_EQ(state.enabled, 1);
        // The red set in the first call has green 0, so 1 here shows that the colour was reset as
        // well.
        EXPECT_EQ(state.color.g, 1.0f);
        EXPECT_EQ(state.depth, 1);
    });
}

TEST_F(GUIStateTest, TabMovesTheFocusAmongFocusableControls)
{
    FakeGUIBehaviour behaviour("a");
    int32_t ids[3] = {0, 0, 0};
    behaviour.body = [&ids](GUIState& state, InputEvent&) {
        for (int i = 0; i < 3; ++i)
        {
            ids[i] = state.GetControlID(kButtonHint, kFocusKeyboard);
            // Passive controls between them are no stops.
            state.GetControlID(kToggleHint, kFocusPassive);
        }
    };
    GetIMGUIManager().AddBehaviour(behaviour.GetGUINode());
    // This pass fills ids, which the cases below use to set and compare the focus.
    GetIMGUIManager().Repaint();

    // -1: no focus; the expected answer as an index into ids.
    const struct
    {
        int focus;
        bool shift;
        // With focus on index 1, Tab goes to 2 and Shift+Tab to 0. At the ends it wraps: 2 goes to
        // 0, and 0 with Shift goes to 2. Without focus, Tab starts at the first control and
        // Shift+Tab at the last.
        int expected;
    } cases[] = {{1, false, 2}, {1, true, 0}, {2, false, 0}, {0, true, 2}, {-1, false, 0}, {-1, true, 2}};
    for (const auto& c : cases)
    {
        GetIMGUIManager().GetMultiFrameState().keyboardControl = c.focus >= 0 ? ids[c.focus] : 0;
        InputEvent tab;
        tab.type = kKeyDown;
        tab.character = 9;
        tab.modifiers = c.shift ? kModifierShift : 0;
        GetIMGUIManager().DoGUIEvent(tab, true);
        EXPECT_EQ(GetIMGUIManager().GetMultiFrameState().keyboardControl, ids[c.expected])
            << "focus " << c.focus << " shift " << c.shift;
    }

    // A Tab that a control used moves nothing.
    behaviour.body = [body = behaviour.body](GUIState& state, InputEvent& event) {
        // The captured body is a copy made before the assignment, so this calls the earlier body
        // and not itself.
        body(state, event);
        if (event.GetType() == kKeyDown)
            event.type = kUsed;
    };
    // From the middle control an unused Tab would move to ids[2], so staying at ids[1] shows that
    // using the event stopped it.
    GetIMGUIManager().GetMultiFrameState().keyboardControl = ids[1];
    InputEvent tab;
    tab.type = kKeyDown;
    tab.character = 9;
    GetIMGUIManager().DoGUIEvent(tab, true);
    EXPECT_EQ(GetIMGUIManager().GetMultiFrameState().keyboardControl, ids[1]);
}

TEST_F(GUIStateTest, NamesAndFocusSurviveFromEventToEventInTheManager)
{
    FakeGUIBehaviour behaviour("a");
    int32_t named = 0;
    bool focus = false;
    behaviour.body = [&](GUIState& state, InputEvent&) {
        // An unnamed focusable control comes first, so focusing by name is distinguishable from
        // focusing the first control.
        state.GetControlID(kButtonHint, kFocusKeyboard);
        state.SetNextControlName("ok");
        named = state.GetControlID(kToggleHint, kFocusKeyboard);
        if (focus)
            state.FocusControl("ok");
    };
    GetIMGUIManager().AddBehaviour(behaviour.GetGUINode());
    GetIMGUIManager().Repaint();
    EXPECT_EQ(GetIMGUIManager().GetMultiFrameState().keyboardControl, 0);
    focus = true;
    InputEvent key;
    key.type = kKeyDown;
    // An ordinary character, so the Tab navigation plays no part and the focus can only come from
    // FocusControl.
    key.character = 'x';
    GetIMGUIManager().DoGUIEvent(key, true);
    // Without this, a name that never resolved would pass the next check as 0 equal to 0.
    EXPECT_NE(named, 0);
    EXPECT_EQ(GetIMGUIManager().GetMultiFrameState().keyboardControl, named);
    EXPECT_EQ(GetGUIState().namedControls, nullptr) << "the map goes back to the manager";
}

TEST(NextKeyboardControl, WalksTheListsInOrderAndWraps)
{
    ObjectGUIState empty;
    ObjectGUIState focused;
    focused.hasKeyboardControl = true;
    focused.firstKeyboardID = 4;
    focused.lastKeyboardID = 5;
    ObjectGUIState other;
    other.firstKeyboardID = 8;
    other.lastKeyboardID = 9;
    ObjectGUIState* lists[] = {&empty, &focused, &other};
    // The focused list has no neighbours: forward the next list's first, backward the previous
    // one's last, skipping lists without focusable controls.
    EXPECT_EQ(NextKeyboardControl(lists, 3, true), 8);
    // Backward from the second list comes the empty one, which is skipped, and then the search
    // wraps to the last list and answers its last identifier.
    EXPECT_EQ(NextKeyboardControl(lists, 3, false), 9);
    ObjectGUIState* none[] = {&empty};
    // With nothing focusable in any list the answer is 0, which stands for no focus.
    EXPECT_EQ(NextKeyboardControl(none, 1, true), 0);
    EXPECT_EQ(NextKeyboardControl(none, 1, false), 0);
}
} // namespace
