// The native label, button and toggle on the GUI state's event filter, without a manager: each
// event is the state's current one, in a clip stack begun for it.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/IMGUI/GUIStyleTestSupport.h"

namespace
{
// Feeds single synthetic events to the button, toggle and label functions and checks what each
// leaves behind: the event's type, the hot control, the toggled value and the recorded drawing.
// Send opens the clip stack and then the control list around the body, and closes them in reverse
// order. The list m_IDs lives as long as the fixture, so a press and its release in two Sends find
// the same identifier. The hot control carries the press from one Send to the next, which is why
// SetUp starts it at 0.
class GUIControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateGUIState();
        GetGUIState().eternal->hotControl = 0;
        m_Content.text = m_Text;
        // The terminating zero is not counted: two characters out of the three in m_Text.
        m_Content.textLength = 2;
    }
    void TearDown() override
    {
        GetGUIState().eternal->hotControl = 0;
        GetGUIState().SetCurrentEvent(nullptr);
        DestroyGUIState();
        // Members are destroyed only after TearDown, so the cached layouts go while m_Fonts still
        // exists.
        TextLayoutCache::Clear();
    }
    // Runs the body for one event inside a begun clip stack and the control list; answers the
    // event's type afterwards.
    template <class Body>
    EventType Send(EventType type, Vector2f position, Body body, uint16_t character = 0, uint16_t keyCode = 0)
    {
        GUIState& state = GetGUIState();
        InputEvent event;
        event.type = type;
        event.mousePosition = position;
        event.character = character;
        event.keyCode = keyCode;
        // The state keeps a pointer to this local event, so it has to be cleared again before Send
        // returns.
        state.SetCurrentEvent(&event);
        state.clip.BeginOnGUI(event);
        state.BeginOnGUI(m_IDs);
        body(state);
        state.EndOnGUI();
        state.clip.EndOnGUI(event);
        state.SetCurrentEvent(nullptr);
        return event.GetType();
    }

    FixedGlyphFonts m_Fonts;
    // Its constructor installs it as the drawing access, so whatever the controls draw ends up in
    // its vectors.
    imguitest::RecordingStyleGraphics m_Graphics;
    ObjectGUIState m_IDs;
    GUIStyle m_Style;
    const uint16_t m_Text[3] = {'o', 'k', 0};
    GUIContent m_Content;
};

TEST_F(GUIControlsTest, AButtonClicksOnlyWhenReleasedInsideAndUsesEveryEventOfItsPress)
{
    const Rectf button(10, 10, 50, 20);
    bool clicked = false;
    // DoButton stands before the || on purpose: the other way round, a click already seen would
    // short-circuit the call and the button would miss later events.
    auto doButton = [&](GUIState& state) { clicked = DoButton(state, button, m_Content, m_Style) || clicked; };
    // Pressed inside, dragged out, released outside.
    EXPECT_EQ(Send(kMouseDown, Vector2f(20, 15), doButton), kUsed);
    EXPECT_NE(GetGUIState().eternal->hotControl, 0);
    // At x = 200 the pointer is far right of the button, which ends at 60. The drag is still used
    // because the press made the button hot.
    EXPECT_EQ(Send(kMouseDrag, Vector2f(200, 15), doButton), kUsed);
    EXPECT_EQ(Send(kMouseUp, Vector2f(200, 15), doButton), kUsed);
    EXPECT_FALSE(clicked);
    EXPECT_EQ(GetGUIState().eternal->hotControl, 0);
    // Pressed outside, released inside: nothing taken.
    EXPECT_EQ(Send(kMouseDown, Vector2f(0, 0), doButton), kMouseDown);
    EXPECT_EQ(Send(kMouseUp, Vector2f(20, 15), doButton), kMouseUp);
    EXPECT_FALSE(clicked);
    // A whole click inside.
    Send(kMouseDown, Vector2f(20, 15), doButton);
    // The button spans x 10 to 60 and y 10 to 30, so (59, 29) is the last whole pixel inside it.
    EXPECT_EQ(Send(kMouseUp, Vector2f(59, 29), doButton), kUsed);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(GetGUIState().eternal->hotControl, 0);
    // The button's identifier is of its kind and takes no keyboard focus.
    EXPECT_EQ(m_IDs.ids[0].hint, kGUIButtonHint);
    EXPECT_FALSE(m_IDs.ids[0].focusable);
}

TEST_F(GUIControlsTest, AFocusedToggleFlipsOnTheSpaceCharacterOnly)
{
    const Rectf toggle(0, 0, 30, 30);
    bool value = false;
    const int32_t id = 4711;
    GetGUIState().keyboardControl = id;
    auto doToggle = [&](GUIState& state) { value = DoToggle(state, toggle, id, value, m_Content, m_Style); };
    // The space key's code with another character.
    EXPECT_EQ(Send(kKeyDown, Vector2f(-5, -5), doToggle, 'x', 32), kKeyDown);
    EXPECT_FALSE(value);
    EXPECT_EQ(Send(kKeyDown, Vector2f(-5, -5), doToggle, 32, 0), kUsed);
    EXPECT_TRUE(value);
    EXPECT_EQ(GetGUIState().changed, 1);
    // Without the focus the character does nothing.
    GetGUIState().keyboardControl = 0;
    EXPECT_EQ(Send(kKeyDown, Vector2f(-5, -5), doToggle, 32, 0), kKeyDown);
    EXPECT_TRUE(value);
    // A click flips it back.
    Send(kMouseDown, Vector2f(5, 5), doToggle);
    Send(kMouseUp, Vector2f(5, 5), doToggle);
    EXPECT_FALSE(value);
}

TEST_F(GUIControlsTest, WhileAnotherControlIsHotAPressOutsideTheVisibleAreaIsIgnoredForAButton)
{
    GetGUIState().eternal->hotControl = 999;
    const Rectf button(0, 0, 20, 20);
    EventType seen = kUsed;
    auto inGroup = [&](GUIState& state) {
        InputEvent& event = *state.GetCurrentEvent();
        state.clip.Push(event, Rectf(100, 100, 40, 40), Vector2f(0, 0), Vector2f(0, 0), false);
        // Asks on behalf of a control with the button's rectangle. This has to come before
        // DoButton, which may turn the event into kUsed.
        const int32_t id = state.GetControlID(kGUIButtonHint, kFocusNative, button);
        seen = state.GetEventTypeForControl(event, id);
        DoButton(state, button, m_Content, m_Style);
        state.clip.Pop(event);
    };
    // The pointer at screen (90, 90) lies left of the group at (100, 100).
    EXPECT_EQ(Send(kMouseDown, Vector2f(90, 90), inGroup), kMouseDown);
    EXPECT_EQ(seen, kIgnore);
    EXPECT_EQ(GetGUIState().eternal->hotControl, 999);
    // Inside the visible area the button gets it.
    EXPECT_EQ(Send(kMouseDown, Vector2f(105, 105), inGroup), kUsed);
    EXPECT_EQ(seen, kMouseDown);
}

TEST_F(GUIControlsTest, WithTheGUIDisabledOnlyRepaintLayoutAndUsedComeThrough)
{
    GUIState& state = GetGUIState();
    const struct
    {
        EventType type;
        // The control asked about below is number 7, so hot 7 means that it is itself the hot one
        // and still gets no mouse or key event. With 0 nothing is hot.
        int32_t hot;
        EventType expected;
    } cases[] = {
        {kRepaint, 7, kRepaint}, {kLayout, 7, kLayout},   {kUsed, 7, kUsed},       {kMouseDown, 7, kIgnore},
        {kKeyDown, 7, kIgnore},  {kRepaint, 0, kRepaint}, {kDragPerform, 0, kIgnore}, {kMouseDrag, 0, kIgnore},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE((int)c.type);
        state.eternal->hotControl = c.hot;
        EventType seen = kUsed;
        Send(c.type, Vector2f(5, 5), [&](GUIState& s) {
            // Switched off inside the body because BeginOnGUI sets enabled back to 1.
            s.enabled = 0;
            seen = s.GetEventTypeForControl(*s.GetCurrentEvent(), 7);
        });
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(GUIControlsTest, ALabelDrawsOnlyInRepaintAndUsesNothing)
{
    Texture2D* background = CreateTexture2DObject(kMemTexture);
    ASSERT_TRUE(background->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    // Gives the normal look a background, so that a repaint has both a texture and a text to
    // record.
    m_Style.GetState(0).m_Background.reference = PPtr<Object>(background);
    auto label = [&](GUIState& state) { DoLabel(state, Rectf(0, 0, 40, 20), m_Content, m_Style); };
    for (EventType type : {kMouseDown, kMouseUp, kMouseDrag, kKeyDown, kLayout})
        EXPECT_EQ(Send(type, Vector2f(5, 5), label, 32), type);
    EXPECT_TRUE(m_Graphics.textures.empty());
    EXPECT_TRUE(m_Graphics.texts.empty());
    EXPECT_EQ(Send(kRepaint, Vector2f(5, 5), label), kRepaint);
    EXPECT_EQ(m_Graphics.textures.size(), 1u);
    EXPECT_EQ(m_Graphics.texts.size(), 1u);
    // A label requests no identifier, so it does not shift those of the controls around it.
    EXPECT_TRUE(m_IDs.ids.empty());
    // m_Style outlives this test body, so its reference is dropped before the texture is
    // destroyed.
    m_Style.GetState(0).m_Background.reference = PPtr<Object>();
    DestroyObjectHighLevel(background);
}
} // namespace
