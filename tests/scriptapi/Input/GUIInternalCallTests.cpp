// The native core's GUI internal calls, resolved by name as the script side resolves them:
// names and focus, the flags and the hot control, and the clip stack on the current event.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Input/InputEvent.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
template <class F>
F* GUICall(const char* name)
{
    void* function = ResolveInternalCall(name);
    EXPECT_NE(function, nullptr) << name;
    return reinterpret_cast<F*>(function);
}

TEST(GUIInternalCalls, NamesFocusAndFlagsReachTheGUIState)
{
    GUIState& state = GetGUIState();
    ObjectGUIState list;
    InputEvent layout;
    layout.type = kLayout;
    state.SetCurrentEvent(&layout);
    state.BeginOnGUI(list);
    GUICall<void(ScriptingString*)>("OrmelEngine.GUI::SetNextControlName")(ScriptStringNew("name"));
    const int32_t id = GUICall<int32_t(int32_t, int32_t)>("OrmelEngine.GUIUtility::GetControlID")(7, kFocusKeyboard);
    Rectf rect(0.0f, 0.0f, 1.0f, 1.0f);
    const int32_t next = GUICall<int32_t(int32_t, int32_t, Rectf&)>(
        "OrmelEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2")(8, kFocusPassive, rect);
    EXPECT_NE(next, id);
    EXPECT_EQ(GUICall<int32_t()>("OrmelEngine.GUIUtility::Internal_GetGUIDepth")(), 1);
    GUICall<void(bool)>("OrmelEngine.GUI::set_enabled")(false);
    EXPECT_FALSE(GUICall<bool()>("OrmelEngine.GUI::get_enabled")());
    state.EndOnGUI();
    state.SetCurrentEvent(nullptr);

    GUICall<void(ScriptingString*)>("OrmelEngine.GUI::FocusControl")(ScriptStringNew("name"));
    EXPECT_EQ(GUICall<int32_t()>("OrmelEngine.GUIUtility::get_keyboardControl")(), id);
    GUICall<void(int32_t)>("OrmelEngine.GUIUtility::Internal_SetHotControl")(id);
    EXPECT_EQ(state.eternal->hotControl, id);
    GUICall<void(int32_t)>("OrmelEngine.GUIUtility::Internal_SetHotControl")(0);
    ColorRGBAf red(1.0f, 0.0f, 0.0f, 1.0f);
    GUICall<void(ColorRGBAf&)>("OrmelEngine.GUI::INTERNAL_set_color")(red);
    ColorRGBAf read(0.0f, 0.0f, 0.0f, 0.0f);
    GUICall<void(ColorRGBAf&)>("OrmelEngine.GUI::INTERNAL_get_color")(read);
    EXPECT_EQ(read.g, 0.0f);
    EXPECT_EQ(read.r, 1.0f);
    state.enabled = 1;
    state.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    state.keyboardControl = 0;
}

TEST(GUIInternalCalls, TheClipStackWorksOnTheCurrentEvent)
{
    GUIState& state = GetGUIState();
    InputEvent down;
    down.type = kMouseDown;
    down.mousePosition = Vector2f(110.0f, 60.0f);
    state.SetCurrentEvent(&down);
    state.clip.BeginOnGUI(down);
    Rectf group(100.0f, 50.0f, 200.0f, 100.0f);
    Vector2f none(0.0f, 0.0f);
    GUICall<void(Rectf&, Vector2f&, Vector2f&, bool)>("OrmelEngine.GUIClip::INTERNAL_CALL_Push")(group, none, none,
                                                                                                false);
    EXPECT_EQ(down.mousePosition.x, 10.0f);
    Vector2f point(1.0f, 2.0f);
    GUICall<void(Vector2f&)>("OrmelEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2")(point);
    EXPECT_EQ(point.x, 101.0f);
    EXPECT_EQ(point.y, 52.0f);

    LogRecorder log;
    Matrix4x4f flat;
    Matrix4x4SetScale(flat, Vector3f(2.0f, 2.0f, 0.0f));
    GUICall<void(Matrix4x4f&)>("OrmelEngine.GUIClip::INTERNAL_CALL_SetMatrix")(flat);
    EXPECT_EQ(log.CountContaining("Ignoring invalid matrix"), 1);
    const Matrix4x4f kept = GUICall<Matrix4x4f()>("OrmelEngine.GUIClip::GetMatrix")();
    EXPECT_TRUE(Matrix4x4IsIdentity(kept, 1e-6f));

    GUICall<void()>("OrmelEngine.GUIClip::Pop")();
    EXPECT_EQ(down.mousePosition.x, 110.0f);
    state.clip.EndOnGUI(down);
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
    auto* style = ScriptNewObject(OrmelEngine::GUIStyle::StaticClass());
    ScriptObjectRunConstructorLogged(style);
    GUICall<void(ScriptingObject*, float)>("OrmelEngine.GUIStyle::set_fixedWidth")(style, 100.0f);
    GUICall<void(ScriptingObject*, float)>("OrmelEngine.GUIStyle::set_fixedHeight")(style, 30.0f);
    EXPECT_EQ(GUICall<float(ScriptingObject*)>("OrmelEngine.GUIStyle::get_fixedWidth")(style), 100.0f);
    GUICall<void(ScriptingObject*, ScriptingString*)>("OrmelEngine.GUIStyle::set_name")(style, ScriptStringNew("box"));
    EXPECT_EQ(ScriptStringToUtf8(GUICall<ScriptingString*(ScriptingObject*)>("OrmelEngine.GUIStyle::get_name")(style)),
              "box");
    RectOffset padding{1, 2, 3, 4};
    GUICall<void(ScriptingObject*, int32_t, void*)>("OrmelEngine.GUIStyle::AssignRectOffset")(style, 2, &padding);
    auto* stored = static_cast<RectOffset*>(
        GUICall<void*(ScriptingObject*, int32_t)>("OrmelEngine.GUIStyle::GetRectOffsetPtr")(style, 2));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_Bottom, 4);
    EXPECT_EQ(GUICall<void*(ScriptingObject*, int32_t)>("OrmelEngine.GUIStyle::GetRectOffsetPtr")(style, 4), nullptr);
    ScriptGUIContentView content;
    Vector2f size(0.0f, 0.0f);
    GUICall<void(ScriptingObject*, const ScriptGUIContentView*, Vector2f&)>("OrmelEngine.GUIStyle::Internal_CalcSize")(
        style, &content, size);
    EXPECT_EQ(size.x, 100.0f);
    EXPECT_EQ(size.y, 30.0f);

    auto* offset = ScriptNewObject(OrmelEngine::RectOffset::StaticClass());
    ScriptObjectRunConstructorLogged(offset);
    GUICall<void(ScriptingObject*, int32_t)>("OrmelEngine.RectOffset::set_left")(offset, 5);
    GUICall<void(ScriptingObject*, int32_t)>("OrmelEngine.RectOffset::set_bottom")(offset, 2);
    Rectf grown(0, 0, 0, 0);
    Rectf rect(10, 10, 20, 20);
    GUICall<void(ScriptingObject*, Rectf&, Rectf&)>("OrmelEngine.RectOffset::INTERNAL_CALL_Add")(offset, rect, grown);
    EXPECT_EQ(grown.x, 5.0f);
    EXPECT_EQ(grown.width, 25.0f);
    EXPECT_EQ(grown.height, 22.0f);
    EXPECT_EQ(GUICall<int32_t(ScriptingObject*)>("OrmelEngine.RectOffset::get_horizontal")(offset), 5);

    // A press inside the button takes the pointer and uses the event.
    GUIState& state = GetGUIState();
    ObjectGUIState list;
    InputEvent press;
    press.type = kMouseDown;
    press.mousePosition = Vector2f(15.0f, 15.0f);
    state.SetCurrentEvent(&press);
    state.clip.BeginOnGUI(press);
    state.BeginOnGUI(list);
    EXPECT_FALSE((GUICall<bool(Rectf&, const ScriptGUIContentView*, ScriptingObject*)>(
        "OrmelEngine.GUI::INTERNAL_CALL_DoButton")(rect, &content, style)));
    EXPECT_EQ(press.GetType(), kUsed);
    EXPECT_NE(state.eternal->hotControl, 0);
    state.eternal->hotControl = 0;
    state.EndOnGUI();
    state.clip.EndOnGUI(press);
    state.SetCurrentEvent(nullptr);
}
} // namespace
