// The native core's GUI internal calls, resolved by name as the script side resolves them:
// names and focus, the flags and the hot control, the clip stack on the current event, windows'
// rectangles, the copy buffer and the calls that do nothing; and the style, look and offset calls
// with the checks on shells without value, indexes and addresses handed back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/SystemCopyBuffer.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace
{
// Looks up a native function by its full "OrmelEngine.Class::Method" name and casts the untyped
// address to F. The cast checks nothing, so F must match the native signature exactly, references
// included. The null check is an EXPECT, which records the failure and lets the caller go on with
// the null pointer.
template <class F>
F* GUICall(const char* name)
{
    void* function = ResolveInternalCall(name);
    EXPECT_NE(function, nullptr) << name;
    return reinterpret_cast<F*>(function);
}

// The state is one shared object, so what the test changes in it is put back by hand at the end,
// and the name registered inside the pass is looked up after the pass has closed.
TEST(GUIInternalCalls, NamesFocusAndFlagsReachTheGUIState)
{
    GUIState& state = GetGUIState();
    ObjectGUIState list;
    InputEvent layout;
    layout.type = kLayout;
    // The event has to be current before the pass begins. It is a local variable, so the pointer
    // is cleared again once the pass has ended.
    state.SetCurrentEvent(&layout);
    state.BeginOnGUI(list);
    // The name waits for the next identifier handed out. The GetControlID call that follows takes
    // it, which is why focusing "name" later yields that id and not the second one.
    GUICall<void(ScriptingString*)>("OrmelEngine.GUI::SetNextControlName")(ScriptStringNew("name"));
    const int32_t id = GUICall<int32_t(int32_t, int32_t)>("OrmelEngine.GUIUtility::GetControlID")(7, kFocusKeyboard);
    Rectf rect(0.0f, 0.0f, 1.0f, 1.0f);
    // The INTERNAL_CALL form takes the rectangle by reference. This second identifier is asked for
    // with another hint and carries no name.
    const int32_t next = GUICall<int32_t(int32_t, int32_t, Rectf&)>(
        "OrmelEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2")(8, kFocusPassive, rect);
    EXPECT_NE(next, id);
    // One BeginOnGUI without its EndOnGUI gives a depth of 1.
    EXPECT_EQ(GUICall<int32_t()>("OrmelEngine.GUIUtility::Internal_GetGUIDepth")(), 1);
    GUICall<void(bool)>("OrmelEngine.GUI::set_enabled")(false);
    EXPECT_FALSE(GUICall<bool()>("OrmelEngine.GUI::get_enabled")());
    state.EndOnGUI();
    state.SetCurrentEvent(nullptr);

    // No pass is open and no event is current here, yet the name is still found: it outlives the
    // pass in which it was given.
    GUICall<void(ScriptingString*)>("OrmelEngine.GUI::FocusControl")(ScriptStringNew("name"));
    EXPECT_EQ(GUICall<int32_t()>("OrmelEngine.GUIUtility::get_keyboardControl")(), id);
    // The hot control is kept in state.eternal, while the keyboard control is a member of the
    // state itself. It goes back to 0 straight after the check so that no control stays hot for
    // later tests.
    GUICall<void(int32_t)>("OrmelEngine.GUIUtility::Internal_SetHotControl")(id);
    EXPECT_EQ(state.eternal->hotControl, id);
    GUICall<void(int32_t)>("OrmelEngine.GUIUtility::Internal_SetHotControl")(0);
    ColorRGBAf red(1.0f, 0.0f, 0.0f, 1.0f);
    GUICall<void(ColorRGBAf&)>("OrmelEngine.GUI::INTERNAL_set_color")(red);
    // The target starts with every component at 0, so red reading 1 shows that the getter wrote
    // into it.
    ColorRGBAf read(0.0f, 0.0f, 0.0f, 0.0f);
    GUICall<void(ColorRGBAf&)>("OrmelEngine.GUI::INTERNAL_get_color")(read);
    EXPECT_EQ(read.g, 0.0f);
    EXPECT_EQ(read.r, 1.0f);
    // Enabled, colour and keyboard focus return to their neutral values. Another test expects
    // enabled to be 1 without setting it first.
    state.enabled = 1;
    state.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    state.keyboardControl = 0;
}

// Pushing a clip rewrites the mouse position of the current event into the clip's own coordinates,
// and popping it writes the outer position back.
TEST(GUIInternalCalls, TheClipStackWorksOnTheCurrentEvent)
{
    GUIState& state = GetGUIState();
    InputEvent down;
    down.type = kMouseDown;
    down.mousePosition = Vector2f(110.0f, 60.0f);
    state.SetCurrentEvent(&down);
    // This opens the stack with its base entry. Without it the push below would be refused, as an
    // empty stack takes no pushes.
    state.clip.BeginOnGUI(down);
    // The group's corner is at (100, 50), so the mouse at (110, 60) becomes (10, 10) inside it.
    Rectf group(100.0f, 50.0f, 200.0f, 100.0f);
    Vector2f none(0.0f, 0.0f);
    GUICall<void(Rectf&, Vector2f&, Vector2f&, bool)>("OrmelEngine.GUIClip::INTERNAL_CALL_Push")(group, none, none,
                                                                                                false);
    EXPECT_EQ(down.mousePosition.x, 10.0f);
    Vector2f point(1.0f, 2.0f);
    // The point is converted in place from group to outer coordinates by adding the corner: 1 +
    // 100 = 101 and 2 + 50 = 52.
    GUICall<void(Vector2f&)>("OrmelEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2")(point);
    EXPECT_EQ(point.x, 101.0f);
    EXPECT_EQ(point.y, 52.0f);

    LogRecorder log;
    Matrix4x4f flat;
    // A scale of 0 on Z makes the determinant 2 * 2 * 0 = 0, so the matrix has no inverse and is
    // refused.
    Matrix4x4SetScale(flat, Vector3f(2.0f, 2.0f, 0.0f));
    GUICall<void(Matrix4x4f&)>("OrmelEngine.GUIClip::INTERNAL_CALL_SetMatrix")(flat);
    EXPECT_EQ(log.CountContaining("Ignoring invalid matrix"), 1);
    // The refused matrix leaves the earlier one in force, which is still the identity as nothing
    // else was set.
    const Matrix4x4f kept = GUICall<Matrix4x4f()>("OrmelEngine.GUIClip::GetMatrix")();
    EXPECT_TRUE(Matrix4x4IsIdentity(kept, 1e-6f));

    GUICall<void()>("OrmelEngine.GUIClip::Pop")();
    EXPECT_EQ(down.mousePosition.x, 110.0f);
    state.clip.EndOnGUI(down);
    // The recorder was started after the push, so this total covers the refused matrix, the pop
    // and the end of the pass. Only the matrix may have logged.
    EXPECT_EQ(log.Count(), 1u) << log.Texts();
    state.SetCurrentEvent(nullptr);
}
} // namespace

namespace
{
// The style's calls act on the native style behind a script style; the button's reach the GUI
// state's event.
TEST(GUIStyleInternalCalls, FieldsOffsetsMeasuresAndTheButtonReachTheNativeStyle)
{
    // A new object is just a shell with a null handle slot. Running the constructor is what
    // attaches the native style that the calls below work on.
    auto* style = ScriptNewObject(OrmelEngine::GUIStyle::StaticClass());
    ScriptObjectRunConstructorLogged(style);
    // These fixed sizes are also what the size measurement further down must return.
    GUICall<void(ScriptingObject*, float)>("OrmelEngine.GUIStyle::set_fixedWidth")(style, 100.0f);
    GUICall<void(ScriptingObject*, float)>("OrmelEngine.GUIStyle::set_fixedHeight")(style, 30.0f);
    EXPECT_EQ(GUICall<float(ScriptingObject*)>("OrmelEngine.GUIStyle::get_fixedWidth")(style), 100.0f);
    GUICall<void(ScriptingObject*, ScriptingString*)>("OrmelEngine.GUIStyle::set_name")(style, ScriptStringNew("box"));
    EXPECT_EQ(ScriptStringToUtf8(GUICall<ScriptingString*(ScriptingObject*)>("OrmelEngine.GUIStyle::get_name")(style)),
              "box");
    // The source of an assignment is an offset's own record.
    auto* padding = ScriptNewObject(OrmelEngine::RectOffset::StaticClass());
    ScriptObjectRunConstructorLogged(padding);
    *static_cast<RectOffset*>(ScriptHandleSlot(padding)) = RectOffset{1, 2, 3, 4};
    // Index 2 selects the padding. The record was filled as {1, 2, 3, 4}, and its last member is
    // the bottom, hence the 4 expected below.
    GUICall<void(ScriptingObject*, int32_t, void*)>("OrmelEngine.GUIStyle::AssignRectOffset")(style, 2,
                                                                                              ScriptHandleSlot(padding));
    // The returned address is that of the offset held in the native style, so reading through it
    // shows what the assignment stored.
    auto* stored = static_cast<RectOffset*>(
        GUICall<void*(ScriptingObject*, int32_t)>("OrmelEngine.GUIStyle::GetRectOffsetPtr")(style, 2));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_Bottom, 4);
    // The calls that take a void* for the style want the native address from the handle slot, not
    // the script object.
    void* const nativeStyle = ScriptHandleSlot(style);
    ScriptingObject* content = ScriptNewObject(OrmelEngine::GUIContent::StaticClass());
    ScriptObjectRunConstructorLogged(content);
    Vector2f size(0.0f, 0.0f);
    // The size comes back through the reference. Both dimensions are fixed, so the answer is
    // exactly 100 by 30 although the style now has padding and the content is new.
    GUICall<void(void*, ScriptingObject*, Vector2f&)>("OrmelEngine.GUIStyle::Internal_CalcSize")(
        nativeStyle, content, size);
    EXPECT_EQ(size.x, 100.0f);
    EXPECT_EQ(size.y, 30.0f);

    auto* offset = ScriptNewObject(OrmelEngine::RectOffset::StaticClass());
    ScriptObjectRunConstructorLogged(offset);
    // Only left and bottom are set; right and top stay at 0, which the sums below depend on.
    GUICall<void(ScriptingObject*, int32_t)>("OrmelEngine.RectOffset::set_left")(offset, 5);
    GUICall<void(ScriptingObject*, int32_t)>("OrmelEngine.RectOffset::set_bottom")(offset, 2);
    Rectf grown(0, 0, 0, 0);
    Rectf rect(10, 10, 20, 20);
    // Adding grows the rectangle outwards: x is 10 - 5 = 5, the width is 20 + 5 + 0 = 25 and the
    // height is 20 + 0 + 2 = 22. The source rectangle keeps its values and serves as the button's
    // area later.
    GUICall<void(ScriptingObject*, Rectf&, Rectf&)>("OrmelEngine.RectOffset::INTERNAL_CALL_Add")(offset, rect, grown);
    EXPECT_EQ(grown.x, 5.0f);
    EXPECT_EQ(grown.width, 25.0f);
    EXPECT_EQ(grown.height, 22.0f);
    // The horizontal value is left plus right, here 5 + 0.
    EXPECT_EQ(GUICall<int32_t(ScriptingObject*)>("OrmelEngine.RectOffset::get_horizontal")(offset), 5);

    // A press inside the button takes the pointer and uses the event.
    GUIState& state = GetGUIState();
    ObjectGUIState list;
    InputEvent press;
    press.type = kMouseDown;
    press.mousePosition = Vector2f(15.0f, 15.0f);
    state.SetCurrentEvent(&press);
    // The clip stack is opened before the GUI pass, and the two are closed in the reverse order
    // below.
    state.clip.BeginOnGUI(press);
    state.BeginOnGUI(list);
    // The rectangle spans 10 to 30 on both axes, so the press at (15, 15) hits. The answer is
    // still false, because a press alone is not a click; it only makes the button hot.
    EXPECT_FALSE((GUICall<bool(Rectf&, ScriptingObject*, void*)>("OrmelEngine.GUI::INTERNAL_CALL_DoButton")(
        rect, content, nativeStyle)));
    // The button's identifier is asked for with the button's hint.
    ASSERT_EQ(list.ids.size(), 1u);
    EXPECT_EQ(list.ids[0].hint, 2001146706);
    // The event's type has changed from mouse down to used, which keeps later controls from
    // handling the same press.
    EXPECT_EQ(press.GetType(), kUsed);
    EXPECT_NE(state.eternal->hotControl, 0);
    // No release is sent in this test, so the hot control is cleared by hand; otherwise the
    // pointer would stay taken in the shared state.
    state.eternal->hotControl = 0;
    state.EndOnGUI();
    state.clip.EndOnGUI(press);
    state.SetCurrentEvent(nullptr);
}
} // namespace

namespace
{
using coretest::RaisedBy;

// Compares exactly, without tolerance. That suits the window tests, whose values are small whole
// numbers that are stored and read back without arithmetic.
bool SameRect(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The registered names of the GUI's script classes, class by class.
TEST(GUIInternalCalls, EveryNameOfTheGUIClassesIsRegistered)
{
    // Each class is paired with its bare method names, and the loop below joins them into full
    // names. "GUIClip" and "Pop", for example, become "OrmelEngine.GUIClip::Pop".
    const std::vector<std::pair<const char*, std::vector<const char*>>> classes = {
        {"GUI",
         {"INTERNAL_get_color", "INTERNAL_set_color", "INTERNAL_set_backgroundColor", "INTERNAL_set_contentColor",
          "get_changed", "set_changed", "get_enabled", "set_enabled", "Internal_SetTooltip", "INTERNAL_CALL_DoLabel",
          "get_blendMaterial", "get_blitMaterial", "INTERNAL_CALL_DoButton", "SetNextControlName", "FocusControl",
          "INTERNAL_CALL_DoToggle", "get_usePageScrollbars", "InternalRepaintEditorWindow", "INTERNAL_CALL_DoWindow",
          "INTERNAL_CALL_DragWindow", "FocusWindow"}},
        {"GUILayoutUtility", {"Internal_GetWindowRect", "INTERNAL_CALL_Internal_MoveWindow"}},
        {"GUIUtility",
         {"GetControlID", "INTERNAL_CALL_Internal_GetNextControlID2", "Internal_GetHotControl",
          "Internal_SetHotControl", "get_keyboardControl", "set_keyboardControl", "get_systemCopyBuffer",
          "set_systemCopyBuffer", "Internal_GetDefaultSkin", "Internal_ExitGUI", "Internal_GetGUIDepth",
          "get_mouseUsed", "set_mouseUsed"}},
        {"GUIClip", {"INTERNAL_CALL_Push", "Pop", "INTERNAL_CALL_Unclip_Vector2", "GetMatrix", "INTERNAL_CALL_SetMatrix"}},
        {"GUIStyleState",
         {"Init", "Cleanup", "SetBackgroundInternal", "GetBackgroundInternal", "INTERNAL_get_textColor",
          "INTERNAL_set_textColor"}},
        {"RectOffset",
         {"Init", "Cleanup", "get_left", "set_left", "get_right", "set_right", "get_top", "set_top", "get_bottom",
          "set_bottom", "get_horizontal", "get_vertical", "INTERNAL_CALL_Add", "INTERNAL_CALL_Remove"}},
        {"GUIStyle",
         {"Init",
          "Cleanup",
          "get_name",
          "set_name",
          "GetStyleStatePtr",
          "GetRectOffsetPtr",
          "AssignRectOffset",
          "get_imagePosition",
          "set_alignment",
          "get_wordWrap",
          "set_wordWrap",
          "INTERNAL_set_contentOffset",
          "get_fixedWidth",
          "set_fixedWidth",
          "get_fixedHeight",
          "set_fixedHeight",
          "get_stretchWidth",
          "set_stretchWidth",
          "get_stretchHeight",
          "set_stretchHeight",
          "Internal_GetLineHeight",
          "SetFontInternal",
          "GetFontInternal",
          "set_fontSize",
          "set_fontStyle",
          "Internal_Draw",
          "INTERNAL_CALL_Internal_Draw2",
          "SetDefaultFont",
          "INTERNAL_CALL_Internal_GetCursorPixelPosition",
          "Internal_CalcSize",
          "Internal_CalcHeight",
          "Internal_CalcMinMaxWidth"}},
    };
    size_t names = 0;
    for (const auto& [klass, methods] : classes)
        for (const char* method : methods)
        {
            const std::string name = std::string("OrmelEngine.") + klass + "::" + method;
            // EXPECT rather than ASSERT, so one run reports every name that fails to resolve.
            EXPECT_NE(ResolveInternalCall(name.c_str()), nullptr) << name;
            ++names;
        }
    // Counts the table's own rows: 21 + 2 + 13 + 5 + 6 + 14 + 32 = 93. It catches a name dropped
    // from the table by accident, and it must change together with the table.
    EXPECT_EQ(names, 93u);
}

TEST(GUIInternalCalls, TheEmptyCallsChangeNothingAndTheCopyBufferStaysTheEngines)
{
    GUIState& state = GetGUIState();
    // Values other than the neutral 0 are planted first, so a call that reset any of them would
    // show.
    state.keyboardControl = 4;
    state.eternal->hotControl = 6;
    state.changed = 1;
    GUICall<void(ScriptingString*)>("OrmelEngine.GUI::Internal_SetTooltip")(ScriptStringNew("tip"));
    GUICall<void()>("OrmelEngine.GUI::InternalRepaintEditorWindow")();
    GUICall<void()>("OrmelEngine.GUIUtility::Internal_ExitGUI")();
    EXPECT_EQ(state.keyboardControl, 4);
    EXPECT_EQ(state.eternal->hotControl, 6);
    EXPECT_EQ(state.changed, 1);
    // These two are not planted: the test relies on enabled being 1 and on no clip being open when
    // it starts.
    EXPECT_EQ(state.enabled, 1);
    EXPECT_EQ(state.clip.GetCount(), 0);
    EXPECT_TRUE(GUICall<bool()>("OrmelEngine.GUI::get_usePageScrollbars")());
    // The planted values are removed again, as the state is shared with the other tests.
    state.keyboardControl = 0;
    state.eternal->hotControl = 0;
    state.changed = 0;

    GUICall<void(ScriptingString*)>("OrmelEngine.GUIUtility::set_systemCopyBuffer")(ScriptStringNew("abc"));
    EXPECT_EQ(ScriptStringToUtf8(GUICall<ScriptingString*()>("OrmelEngine.GUIUtility::get_systemCopyBuffer")()),
              "abc");
    // The engine's own buffer holds it; the desktop's clipboard is never asked.
    EXPECT_EQ(GetSystemCopyBuffer(), "abc");
    // Null is accepted as a string and empties the buffer; "abc" from above must not survive.
    GUICall<void(ScriptingString*)>("OrmelEngine.GUIUtility::set_systemCopyBuffer")(nullptr);
    EXPECT_EQ(GetSystemCopyBuffer(), "");
}

TEST(GUIInternalCalls, AnUnknownNameFocusesNoControlAndNoWindow)
{
    GUIState& state = GetGUIState();
    // The window state and the name map are locals hung into the shared state. The previous
    // pointers are saved first and must be restored before these locals go out of scope.
    GUIWindowState windows;
    windows.focusedWindowID = 3;
    NamedControlMap names;
    // The first member is the control's identifier, the 7 that ends up in the keyboard focus
    // below.
    names["known"] = NamedControl{7, -1};
    NamedControlMap* const previousNames = state.namedControls;
    GUIWindowState* const previousWindows = state.windows;
    state.windows = &windows;
    state.namedControls = &names;
    state.keyboardControl = 9;
    // A name that isn't in the map is no no-op: it drops the keyboard focus from 9 to 0 and the
    // window focus from 3 to -1.
    GUICall<void(ScriptingString*)>("OrmelEngine.GUI::FocusControl")(ScriptStringNew("unknown"));
    EXPECT_EQ(state.keyboardControl, 0);
    EXPECT_EQ(windows.focusedWindowID, -1);
    GUICall<void(ScriptingString*)>("OrmelEngine.GUI::FocusControl")(ScriptStringNew("known"));
    EXPECT_EQ(state.keyboardControl, 7);
    // With no map at all, even "known" counts as unknown. The focus stands at 7 from the call
    // before, so reading 0 shows that it was cleared.
    state.namedControls = nullptr;
    GUICall<void(ScriptingString*)>("OrmelEngine.GUI::FocusControl")(ScriptStringNew("known"));
    EXPECT_EQ(state.keyboardControl, 0);
    state.namedControls = previousNames;
    state.windows = previousWindows;
}

TEST(GUIInternalCalls, TheClipStackRefusesUnbalancedCallsAndSingularMatrices)
{
    GUIState& state = GetGUIState();
    InputEvent repaint;
    repaint.type = kLayout;
    state.SetCurrentEvent(&repaint);
    LogRecorder log;
    Rectf area(10.0f, 10.0f, 50.0f, 50.0f);
    Vector2f none(0.0f, 0.0f);
    auto push = GUICall<void(Rectf&, Vector2f&, Vector2f&, bool)>("OrmelEngine.GUIClip::INTERNAL_CALL_Push");
    auto pop = GUICall<void()>("OrmelEngine.GUIClip::Pop");
    // The refusal can only be seen on an empty stack, so the test stops here if a clip was left
    // open earlier.
    ASSERT_EQ(state.clip.GetCount(), 0);
    // The push is dropped with a log entry and the count stays at 0; nothing is raised to the
    // caller.
    push(area, none, none, false);
    EXPECT_EQ(state.clip.GetCount(), 0);
    EXPECT_EQ(log.CountContaining("GUIClip pushing empty stack not allowed."), 1) << log.Texts();

    // Beginning the pass puts one base entry on the stack. A script's Pop may not take it away, so
    // the count is still 1 afterwards.
    state.clip.BeginOnGUI(repaint);
    ASSERT_EQ(state.clip.GetCount(), 1);
    pop();
    EXPECT_EQ(state.clip.GetCount(), 1);
    EXPECT_EQ(log.CountContaining("Invalid GUIClip stack popping"), 1) << log.Texts();
    Vector2f point(3.0f, 4.0f);
    // With only the base entry open there is no offset to add, and the point stays as it was.
    GUICall<void(Vector2f&)>("OrmelEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2")(point);
    EXPECT_EQ(point.x, 3.0f);

    Matrix4x4f flat;
    Matrix4x4SetScale(flat, Vector3f(1.0f, 1.0f, 0.0f));
    GUICall<void(Matrix4x4f&)>("OrmelEngine.GUIClip::INTERNAL_CALL_SetMatrix")(flat);
    // The message is matched as logged, spelling included, so a change to the engine's text has to
    // be made here as well.
    EXPECT_EQ(log.CountContaining("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be "
                                  "invertible. Did you scale by 0 on Z-axis?"),
              1);
    state.clip.EndOnGUI(repaint);
    // Leaves the stack empty, which the tests that count its entries expect at their start.
    state.clip.Clear();
    state.SetCurrentEvent(nullptr);
}

TEST(GUIInternalCalls, WindowRectanglesAnswerZerosForNoWindowAndMoveOnlyOnAChange)
{
    GUIState& state = GetGUIState();
    GUIWindowState windows;
    auto* window = new GUIWindow(5);
    // The raw pointer is kept so that the window's position and moved flag can be read directly
    // after the calls.
    window->position = Rectf(10.0f, 20.0f, 100.0f, 50.0f);
    windows.windows.push_back(window);
    GUIWindowState* const previousWindows = state.windows;
    state.windows = &windows;
    auto getRect = GUICall<void(int32_t, Rectf&)>("OrmelEngine.GUILayoutUtility::Internal_GetWindowRect");
    auto move = GUICall<void(int32_t, Rectf&)>("OrmelEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow");
    // Starts at ones, so the zeros expected next must have been written by the call for the
    // missing window 6.
    Rectf rect(1.0f, 1.0f, 1.0f, 1.0f);
    getRect(6, rect);
    EXPECT_TRUE(SameRect(rect, Rectf(0.0f, 0.0f, 0.0f, 0.0f)));
    getRect(5, rect);
    EXPECT_TRUE(SameRect(rect, Rectf(10.0f, 20.0f, 100.0f, 50.0f)));
    // The rectangle was just read from window 5, so this move changes nothing and must not set the
    // moved flag.
    move(5, rect);
    EXPECT_FALSE(window->moved);
    Rectf elsewhere(30.0f, 20.0f, 100.0f, 50.0f);
    // Only x differs, 30 instead of 10, and that is enough to store the new rectangle and set the
    // flag.
    move(5, elsewhere);
    EXPECT_TRUE(window->moved);
    EXPECT_TRUE(SameRect(window->position, elsewhere));
    // No window has this identifier; the call simply has to return.
    move(6, elsewhere);
    state.windows = previousWindows;
}

// The calls of the three shell classes, on no shell and on a shell without value.
TEST(GUIStyleInternalCalls, ShellsWithoutValueRaiseGetRefAndCleanupThenDoesNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(ScriptingObject*)> call;
    };
    // The lambdas below capture these by reference as arguments and outputs. Their values don't
    // matter, because each call is expected to raise.
    ColorRGBAf colour(0, 0, 0, 0);
    Rectf rect(0, 0, 0, 0), result(0, 0, 0, 0);
    Vector2f offset(0, 0);
    const Case cases[] = {
        {"GUIStyleState::INTERNAL_get_textColor",
         [&](ScriptingObject* s) { GUICall<void(ScriptingObject*, ColorRGBAf&)>("OrmelEngine.GUIStyleState::INTERNAL_get_textColor")(s, colour); }},
        {"GUIStyleState::GetBackgroundInternal",
         [](ScriptingObject* s) { GUICall<ScriptingObject*(ScriptingObject*)>("OrmelEngine.GUIStyleState::GetBackgroundInternal")(s); }},
        {"RectOffset::get_left", [](ScriptingObject* s) { GUICall<int32_t(ScriptingObject*)>("OrmelEngine.RectOffset::get_left")(s); }},
        {"RectOffset::set_bottom",
         [](ScriptingObject* s) { GUICall<void(ScriptingObject*, int32_t)>("OrmelEngine.RectOffset::set_bottom")(s, 1); }},
        {"RectOffset::INTERNAL_CALL_Add",
         [&](ScriptingObject* s) { GUICall<void(ScriptingObject*, Rectf&, Rectf&)>("OrmelEngine.RectOffset::INTERNAL_CALL_Add")(s, rect, result); }},
        {"GUIStyle::get_name", [](ScriptingObject* s) { GUICall<ScriptingString*(ScriptingObject*)>("OrmelEngine.GUIStyle::get_name")(s); }},
        {"GUIStyle::set_name",
         [](ScriptingObject* s) { GUICall<void(ScriptingObject*, ScriptingString*)>("OrmelEngine.GUIStyle::set_name")(s, nullptr); }},
        {"GUIStyle::GetStyleStatePtr",
         [](ScriptingObject* s) { GUICall<void*(ScriptingObject*, int32_t)>("OrmelEngine.GUIStyle::GetStyleStatePtr")(s, 0); }},
        {"GUIStyle::INTERNAL_set_contentOffset",
         [&](ScriptingObject* s) { GUICall<void(ScriptingObject*, Vector2f&)>("OrmelEngine.GUIStyle::INTERNAL_set_contentOffset")(s, offset); }},
        {"GUIStyle::SetFontInternal",
         [](ScriptingObject* s) { GUICall<void(ScriptingObject*, ScriptingObject*)>("OrmelEngine.GUIStyle::SetFontInternal")(s, nullptr); }},
    };
    // The constructor is left out on purpose, so the handle slot stays null. This one style shell
    // is passed to the calls of all three classes, which raise over the missing record and not
    // over the shell's class.
    auto* empty = ScriptNewObject(OrmelEngine::GUIStyle::StaticClass());
    ASSERT_EQ(ScriptHandleSlot(empty), nullptr);
    // Ten calls on two shells make twenty checks. A shell without a record and no shell at all
    // must raise the same message.
    for (const Case& c : cases)
        for (ScriptingObject* shell : {empty, static_cast<ScriptingObject*>(nullptr)})
            EXPECT_EQ(RaisedBy([&] { c.call(shell); }), "NullReferenceException: GetRef") << c.name;
    for (const char* klass : {"GUIStyleState", "RectOffset", "GUIStyle"})
    {
        const std::string cleanup = std::string("OrmelEngine.") + klass + "::Cleanup";
        // RaisedBy gives an empty string when nothing was raised. Unlike the calls above, Cleanup
        // has to accept both shells quietly.
        EXPECT_EQ(RaisedBy([&] { GUICall<void(ScriptingObject*)>(cleanup.c_str())(nullptr); }), "") << klass;
        EXPECT_EQ(RaisedBy([&] { GUICall<void(ScriptingObject*)>(cleanup.c_str())(empty); }), "") << klass;
        const std::string init = std::string("OrmelEngine.") + klass + "::Init";
        // Init needs a shell whose slot can hold the new record, so null raises here. The shell
        // with the empty slot isn't tried, since filling such a slot is what Init does.
        EXPECT_EQ(RaisedBy([&] { GUICall<void(ScriptingObject*)>(init.c_str())(nullptr); }),
                  "NullReferenceException: GetRef")
            << klass;
    }
}

// A look made by Init, then freed by Cleanup: the defaults, and one record freed once.
TEST(GUIStyleInternalCalls, ANewLookIsBlackWithoutBackground)
{
    // No constructor runs, so the slot is still empty when Init of GUIStyleState fills it with a
    // look of its own.
    auto* look = ScriptNewObject(OrmelEngine::GUIStyle::StaticClass());
    GUICall<void(ScriptingObject*)>("OrmelEngine.GUIStyleState::Init")(look);
    // The address is kept because Cleanup sets the slot to null, and the record's fate is checked
    // afterwards.
    void* record = ScriptHandleSlot(look);
    ASSERT_TRUE(IsLiveNativeRecord(record));
    // Starts at 0.5 in every component, a value that the expected opaque black has nowhere, so
    // each component must have been written.
    ColorRGBAf colour(0.5f, 0.5f, 0.5f, 0.5f);
    GUICall<void(ScriptingObject*, ColorRGBAf&)>("OrmelEngine.GUIStyleState::INTERNAL_get_textColor")(look, colour);
    EXPECT_TRUE(colour.r == 0.0f && colour.g == 0.0f && colour.b == 0.0f && colour.a == 1.0f);
    EXPECT_EQ(GUICall<ScriptingObject*(ScriptingObject*)>("OrmelEngine.GUIStyleState::GetBackgroundInternal")(look),
              nullptr);
    GUICall<void(ScriptingObject*)>("OrmelEngine.GUIStyleState::Cleanup")(look);
    EXPECT_EQ(ScriptHandleSlot(look), nullptr);
    // Only asks whether the address is still registered as live; the freed record itself isn't
    // read.
    EXPECT_FALSE(IsLiveNativeRecord(record));
    // The slot is null by now, so the second Cleanup finds nothing to free.
    GUICall<void(ScriptingObject*)>("OrmelEngine.GUIStyleState::Cleanup")(look);
}

// Indexes outside the records raise; addresses a script hands back are used only when they are
// a live style, a live offset or an offset inside a live style.
TEST(GUIStyleInternalCalls, IndexesAndHandedBackAddressesAreChecked)
{
    auto* style = ScriptNewObject(OrmelEngine::GUIStyle::StaticClass());
    ScriptObjectRunConstructorLogged(style);
    auto* other = ScriptNewObject(OrmelEngine::GUIStyle::StaticClass());
    ScriptObjectRunConstructorLogged(other);
    auto statePtr = GUICall<void*(ScriptingObject*, int32_t)>("OrmelEngine.GUIStyle::GetStyleStatePtr");
    auto offsetPtr = GUICall<void*(ScriptingObject*, int32_t)>("OrmelEngine.GUIStyle::GetRectOffsetPtr");
    auto assign = GUICall<void(ScriptingObject*, int32_t, void*)>("OrmelEngine.GUIStyle::AssignRectOffset");
    const char* const kOutOfRange = "IndexOutOfRangeException: Index was outside the bounds of the array.";
    // Valid state indexes run from 0 to 7. The values tried lie just below, just above and far
    // beyond that range.
    for (int32_t index : {-1, 8, 1 << 30})
        EXPECT_EQ(RaisedBy([&] { statePtr(style, index); }), kOutOfRange) << index;
    // Valid offset indexes run from 0 to 3, in the order border, margin, padding, overflow.
    for (int32_t index : {-1, 4, 1 << 30})
    {
        EXPECT_EQ(RaisedBy([&] { offsetPtr(style, index); }), kOutOfRange) << index;
        // The source address is a live one, so the index is the only thing the call can object to.
        EXPECT_EQ(RaisedBy([&] { assign(style, index, offsetPtr(other, 0)); }), kOutOfRange) << index;
    }
    auto& native = *static_cast<GUIStyle*>(ScriptHandleSlot(style));
    // The highest valid indexes, 7 and 3, must give the addresses of the style's own members.
    EXPECT_EQ(statePtr(style, 7), &native.GetState(7));
    EXPECT_EQ(offsetPtr(style, 3), &native.m_Overflow);

    // From another style's margin, and from an offset of its own.
    static_cast<GUIStyle*>(ScriptHandleSlot(other))->m_Margin = RectOffset{1, 2, 3, 4};
    // Copies the other style's margin, index 1, into this style's border, index 0. The source has
    // no record of its own; it is accepted because it lies at an offset inside a live style. The
    // margin was {1, 2, 3, 4}, so the bottom becomes 4.
    assign(style, 0, offsetPtr(other, 1));
    EXPECT_EQ(native.m_Border.m_Bottom, 4);
    auto* offset = ScriptNewObject(OrmelEngine::RectOffset::StaticClass());
    ScriptObjectRunConstructorLogged(offset);
    GUICall<void(ScriptingObject*, int32_t)>("OrmelEngine.RectOffset::set_top")(offset, 9);
    // Remembered before Cleanup frees the record, so that the same address can be tried again once
    // it is dead.
    void* ownOffset = ScriptHandleSlot(offset);
    assign(style, 2, ownOffset);
    EXPECT_EQ(native.m_Padding.m_Top, 9);

    // Null, freed and made-up addresses.
    GUICall<void(ScriptingObject*)>("OrmelEngine.RectOffset::Cleanup")(offset);
    // A real offset on the stack, but never registered as a native record, so its address must be
    // refused although it could be read.
    RectOffset stray;
    ScriptingObject* content = ScriptNewObject(OrmelEngine::GUIContent::StaticClass());
    ScriptObjectRunConstructorLogged(content);
    Vector2f size(0.0f, 0.0f);
    Rectf rect(0, 0, 10, 10);
    // Four addresses to refuse: null, the freed offset, the unregistered one, and one byte past
    // the start of a live style, which lies inside the style but at none of its offsets.
    for (void* address : {static_cast<void*>(nullptr), ownOffset, static_cast<void*>(&stray),
                          static_cast<void*>(reinterpret_cast<char*>(ScriptHandleSlot(other)) + 1)})
    {
        // Index 1 is in range, so the exception is due to the address.
        EXPECT_EQ(RaisedBy([&] { assign(style, 1, address); }), "NullReferenceException: GetRef");
        // From here on the address is taken as a style. A refused address raises before anything
        // is measured or drawn.
        EXPECT_EQ(RaisedBy([&] {
                      GUICall<float(void*)>("OrmelEngine.GUIStyle::Internal_GetLineHeight")(address);
                  }),
                  "NullReferenceException: GetRef");
        EXPECT_EQ(RaisedBy([&] {
                      GUICall<void(void*, ScriptingObject*, Vector2f&)>(
                          "OrmelEngine.GUIStyle::Internal_CalcSize")(address, content, size);
                  }),
                  "NullReferenceException: GetRef");
        EXPECT_EQ(RaisedBy([&] {
                      GUICall<void(Rectf&, ScriptingObject*, void*)>("OrmelEngine.GUI::INTERNAL_CALL_DoLabel")(
                          rect, content, address);
                  }),
                  "NullReferenceException: GetRef");
    }
    // The margin was the target of all four refused assignments, and its left is still 0.
    EXPECT_EQ(native.m_Margin.m_Left, 0);
    // The counterpart to the loop: the same call with the address of a live style raises nothing.
    EXPECT_EQ(RaisedBy([&] { GUICall<float(void*)>("OrmelEngine.GUIStyle::Internal_GetLineHeight")(ScriptHandleSlot(style)); }), "");
}
} // namespace
