// The basic controls from scripts: boxes, repeat buttons, text fields over the on-screen
// keyboard, password masks, selection grids and texture drawing. What styles are asked to draw
// is recorded at the style's drawing calls (the frame's fixture).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Texture/Texture2D.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/IMGUI/TextEditor.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/IMGUI/ScriptGUITestSupport.h"

namespace guicontroltest
{
using namespace scriptguitest;

// Runs GUI control calls inside Pass, which supplies the event type and mouse position a control
// sees, then checks the returned values and what was recorded: style draws, texture quads, the hot
// and keyboard controls, and the on-screen keyboard. Hot control, keyboard focus and editor state
// carry over from one pass to the next, so the order of passes within a test matters: a release
// means something only after its press. Expectations about the current event or GUI.changed are
// mostly taken inside the pass body, while the control's effect is fresh.
class GUIControls : public ScriptGUIFrame
{
protected:
    void SetUp() override
    {
        ScriptGUIFrame::SetUp();
        style = Made<oe::GUIStyle>();
    }
    // Textures go before the base frame is torn down, the reverse of SetUp, where the frame comes
    // first.
    void TearDown() override
    {
        for (oe::Texture2D* texture : textures)
            oe::Object::DestroyImmediate(texture);
        ScriptGUIFrame::TearDown();
    }
    // brevix::New alone gives only the script object; ctor_size makes the native texture behind
    // it. The result is listed in textures, so callers must not destroy it themselves.
    oe::Texture2D* TextureOf(int32_t width, int32_t height)
    {
        auto* texture = brevix::New<oe::Texture2D>();
        texture->ctor_size(width, height);
        textures.push_back(texture);
        return texture;
    }
    // Each content's text is its own index ("0", "1", ...), so a recorded draw tells which button
    // it came from. A count of 0 gives an empty array, not null.
    static brevix::Array<oe::GUIContent*>* Contents(int count)
    {
        auto* contents = brevix::NewArray<oe::GUIContent*>(count);
        for (int i = 0; i < count; ++i)
        {
            (*contents)[(uint32_t)i] = Made<oe::GUIContent>();
            (*contents)[(uint32_t)i]->m_Text = S(std::to_string(i).c_str());
        }
        return contents;
    }
    // Changes the fixture's style in place. Facing margins of 4 leave a gap of 4 between two grid
    // buttons, not 8: two buttons across 100 are (100 - 4) / 2 = 48 wide.
    void SetMargins(int32_t value)
    {
        oe::RectOffset* margin = style->get_margin();
        margin->set_left(value);
        margin->set_right(value);
        margin->set_top(value);
        margin->set_bottom(value);
    }

    oe::GUIStyle* style = nullptr;
    std::vector<oe::Texture2D*> textures;
};

TEST_F(GUIControls, ABoxDrawsOnlyInRepaintAndUsesNothing)
{
    const oe::EventType types[] = {oe::EventType::Layout, oe::EventType::MouseDown, oe::EventType::Repaint};
    for (oe::EventType type : types)
        Pass(type, 5.0f, 5.0f, [&] {
            oe::GUI::Box(oe::Rect{0, 0, 50, 50}, S("box"), style);
            // A control that used the event would leave its type as Used, so an unchanged type
            // shows that the box left it for others.
            EXPECT_EQ(oe::Event::get_current()->get_type(), type);
        });
    ASSERT_EQ(StyleDraws().size(), 1u);
    EXPECT_EQ(StyleDraws()[0].text, "box");
}

TEST_F(GUIControls, ARepeatButtonAnswersOnEachRepaintWhileHeldOverIt)
{
    // Spans x 10 to 50 and y 10 to 30, so of the positions below only (80, 80) is outside.
    const oe::Rect button{10, 10, 40, 20};
    std::vector<bool> answers;
    auto run = [&](oe::EventType type, float x, float y) {
        Pass(type, x, y, [&] { answers.push_back(oe::GUI::DoRepeatButton(button, oe::GUIContent::Temp(S("+")), style,
                                                                           oe::FocusType::Passive)); });
    };
    run(oe::EventType::MouseDown, 20, 20);
    run(oe::EventType::Repaint, 20, 20);
    run(oe::EventType::Repaint, 25, 15);
    run(oe::EventType::Repaint, 80, 80);
    run(oe::EventType::MouseUp, 20, 20);
    run(oe::EventType::Repaint, 20, 20);
    // In order: the press only takes the button and answers false; two repaints over it answer
    // true; the repaint at (80, 80) answers false but does not let go, as the release back over it
    // still answers true. The release gives up the hold, so the last repaint is false.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, false, true, false}));
    EXPECT_EQ(oe::GUIUtility::get_hotControl(), 0);
}

TEST_F(GUIControls, ATextFieldCutsItsTextAndEditsThroughTheOnScreenKeyboard)
{
    const oe::Rect field{0, 0, 100, 20};
    brevix::String* answer = nullptr;
    // The limit of 3 applies to the text passed in, even with no keyboard open and nothing typed.
    Pass(oe::EventType::Repaint, 0, 0, [&] { answer = oe::GUI::TextField(field, S("abcdef"), 3); });
    EXPECT_EQ(U(answer), "abc");

    // Another field had the keyboard: the press takes it over.
    auto* older = static_cast<oe::TextEditor*>(
        oe::GUIUtility::GetStateObject(brevix::TypeOfClass(oe::TextEditor::StaticClass()), 999));
    older->keyboardOnScreen = oe::TouchScreenKeyboard::Open(S("old"), oe::TouchScreenKeyboardType::URL);
    // Control 999 is set up by hand as the field being edited: its editor holds a keyboard, and
    // both hotTextField and the keyboard control name it. The press below has to move all of
    // these.
    oe::GUI::hotTextField = 999;
    oe::GUIUtility::set_keyboardControl(999);
    int32_t id = 0;
    Pass(oe::EventType::MouseDown, 10, 10, [&] {
        answer = oe::GUI::TextField(field, S("abcdef"), 3);
        // The field gets its id inside TextField, so the test learns it from the hot control that
        // the press has just taken. The same id finds the field's editor further down.
        id = oe::GUIUtility::get_hotControl();
        EXPECT_EQ(oe::Event::get_current()->get_type(), oe::EventType::Used);
    });
    ASSERT_GT(id, 0);
    EXPECT_EQ(oe::GUIUtility::get_keyboardControl(), id);
    EXPECT_EQ(oe::GUI::hotTextField, id);
    EXPECT_EQ(older->keyboardOnScreen, nullptr);
    const apple::KeyboardLook look = apple::KeyboardGetLook();
    EXPECT_EQ(look.keyboardType, 0);
    EXPECT_EQ(look.autocorrectionType, apple::kKeyboardAutocorrectionDefault);
    EXPECT_FALSE(look.multiline);
    EXPECT_FALSE(look.secure);
    // The keyboard starts from the text already cut to 3, neither "abcdef" nor the "old" of the
    // previous field.
    EXPECT_EQ(apple::KeyboardGetText(), "abc");

    // Typing reaches the caller in repaints only, cut to the length.
    apple::KeyboardTypeText("xyz");
    // The keyboard text has changed by now, but a layout pass still returns the caller's own
    // string.
    Pass(oe::EventType::Layout, 0, 0, [&] { answer = oe::GUI::TextField(field, S("abc"), 4); });
    EXPECT_EQ(U(answer), "abc");
    Pass(oe::EventType::Repaint, 0, 0, [&] {
        answer = oe::GUI::TextField(field, S("abc"), 4);
        // "abc" plus the typed "xyz" is cut to four characters, "abcx". The new text is returned
        // while the keyboard is still open, yet GUI.changed stays false until Done is tapped.
        EXPECT_FALSE(oe::GUI::get_changed());
    });
    EXPECT_EQ(U(answer), "abcx");
    apple::KeyboardTapDone();
    bool changed = false;
    Pass(oe::EventType::Repaint, 0, 0, [&] {
        answer = oe::GUI::TextField(field, S("abc"), 4);
        changed = oe::GUI::get_changed();
    });
    EXPECT_TRUE(changed);
    auto* editor = static_cast<oe::TextEditor*>(
        oe::GUIUtility::GetStateObject(brevix::TypeOfClass(oe::TextEditor::StaticClass()), id));
    EXPECT_EQ(editor->keyboardOnScreen, nullptr);
    // Done drops the keyboard but not the editor's focus, so the two must not be treated as one
    // state.
    EXPECT_TRUE(editor->m_HasFocus);

    // A text area opens a multi-line keyboard.
    Pass(oe::EventType::MouseDown, 10, 50, [&] { oe::GUI::TextArea(oe::Rect{0, 40, 100, 40}, S("note"), -1); });
    EXPECT_TRUE(apple::KeyboardGetLook().multiline);
}

TEST_F(GUIControls, ASecureFieldShowsItsMaskInRepaintAndMouseDownAndNeverCopiesTheSecret)
{
    const oe::Rect field{0, 0, 100, 20};
    // The id is fixed at 42 instead of being handed out, so the editor can be fetched by it later.
    // The secret is passed both as content and as the secure text, with '*' as the mask.
    auto secureField = [&] {
        oe::GUIContent* content = oe::GUIContent::Temp(S("pwd"));
        oe::GUI::DoTextField(field, 42, content, false, -1, style, S("pwd"), u'*');
    };
    Pass(oe::EventType::Repaint, 0, 0, secureField);
    ASSERT_EQ(StyleDraws().size(), 1u);
    EXPECT_EQ(StyleDraws()[0].text, "***");
    const struct
    {
        oe::EventType type;
        const char* shown;
    } cases[] = {{oe::EventType::Repaint, "***"}, {oe::EventType::MouseDown, "***"}, {oe::EventType::KeyDown, "pwd"}};
    // The string to show depends on the current event's type, so the call has to run inside a
    // pass. A key event gets the plain text; repaint and mouse down get one mask character for
    // each letter.
    for (const auto& c : cases)
        Pass(c.type, 0, 0, [&] { EXPECT_EQ(U(oe::GUI::PasswordFieldGetStrToShow(S("pwd"), u'*')), c.shown); });

    Pass(oe::EventType::MouseDown, 5, 5, secureField);
    EXPECT_TRUE(apple::KeyboardGetLook().secure);
    auto* editor = static_cast<oe::TextEditor*>(
        oe::GUIUtility::GetStateObject(brevix::TypeOfClass(oe::TextEditor::StaticClass()), 42));
    EXPECT_TRUE(editor->isPasswordField);
    // The buffer holds a known text and everything is selected before Copy, so a copied secret
    // would show up as a change from "kept".
    oe::GUIUtility::set_systemCopyBuffer(S("kept"));
    editor->SelectAll();
    editor->Copy();
    EXPECT_EQ(U(oe::GUIUtility::get_systemCopyBuffer()), "kept");
}

TEST_F(GUIControls, GridButtonsSnapTheirHorizontalEdgesAndSpaceByTheMargins)
{
    SetMargins(4);
    brevix::Array<oe::Rect>* snapped =
        oe::GUI::CalcMouseRects(oe::Rect{10.5f, 0, 20, 10}, 1, 1, 20.0f, 10.0f, style, style, style, style, false);
    // The left edge 10.5 goes to 11 and the right edge 30.5 to 31, so the width stays 20. Rounding
    // edges keeps neighbouring buttons aligned.
    EXPECT_EQ((*snapped)[0].m_XMin, 11.0f);
    EXPECT_EQ((*snapped)[0].m_Width, 20.0f);

    // Five contents, two a row: 48 wide, (90 - 8) / 3 tall.
    Pass(oe::EventType::Repaint, 200, 200,
         [&] { oe::GUI::SelectionGrid(oe::Rect{0, 0, 100, 90}, -1, Contents(5), 2, style); });
    ASSERT_EQ(StyleDraws().size(), 5u);
    EXPECT_EQ(StyleDraws()[1].position.m_XMin, 52.0f);
    EXPECT_EQ(StyleDraws()[1].position.m_Width, 48.0f);
    // Index 2 starts the second row: one height of 27.333 plus the gap of 4. Vertical values keep
    // their fractions, as only horizontal edges are snapped.
    EXPECT_NEAR(StyleDraws()[2].position.m_YMin, 31.333f, 0.001f);
    EXPECT_NEAR(StyleDraws()[2].position.m_Height, 27.333f, 0.001f);
    for (const StyleDraw& draw : StyleDraws())
        EXPECT_FALSE(draw.on) << draw.text << ": -1 selects nothing";

    // Cleared so that the five draws counted next belong to the second grid alone. With a
    // selection, draw order no longer follows content order, so the selected button is identified
    // by its text.
    StyleDraws().clear();
    Pass(oe::EventType::Repaint, 200, 200,
         [&] { oe::GUI::SelectionGrid(oe::Rect{0, 0, 100, 90}, 1, Contents(5), 2, style); });
    ASSERT_EQ(StyleDraws().size(), 5u);
    EXPECT_EQ(StyleDraws().back().text, "1") << "the selected one is drawn last";
    EXPECT_TRUE(StyleDraws().back().on);
}

TEST_F(GUIControls, APressInAGapTakesTheGridAndTheReleaseAnswersTheNearestButton)
{
    SetMargins(4);
    const oe::Rect grid{0, 0, 100, 20};
    int32_t answer = -5;
    auto run = [&](oe::EventType type, float x, float y) {
        // Each pass hands in 0 as the selection, so an answer of 1 can come only from the grid's
        // own choice.
        Pass(type, x, y, [&] { answer = oe::GUI::SelectionGrid(grid, 0, Contents(2), 2, style); });
    };
    // Buttons at 0-48 and 52-100: x 49 is in the gap, nearer the first.
    run(oe::EventType::MouseDown, 49, 10);
    EXPECT_NE(oe::GUIUtility::get_hotControl(), 0);
    // The press takes hot control but returns the selection it was given; the choice is made on
    // release.
    EXPECT_EQ(answer, 0);
    run(oe::EventType::MouseDrag, 70, 10);
    EXPECT_EQ(oe::Event::get_current()->get_type(), oe::EventType::Used);
    bool changed = false;
    // (180, 60) is outside the 100 x 20 grid, yet the held grid still handles the release. It
    // picks button 1, which differs from the 0 passed in, so GUI.changed is set and hot control is
    // given back.
    Pass(oe::EventType::MouseUp, 180, 60, [&] {
        answer = oe::GUI::SelectionGrid(grid, 0, Contents(2), 2, style);
        changed = oe::GUI::get_changed();
    });
    EXPECT_EQ(answer, 1) << "released outside, right of the second button";
    EXPECT_TRUE(changed);
    EXPECT_EQ(oe::GUIUtility::get_hotControl(), 0);

    LogRecorder log;
    // With no columns the grid logs and returns the selection untouched, even though 3 is beyond
    // its two contents.
    Pass(oe::EventType::Repaint, 0, 0, [&] { answer = oe::GUI::SelectionGrid(grid, 3, Contents(2), 0, style); });
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(log.CountContaining("You are trying to create a SelectionGrid with zero or less elements to be "
                                  "displayed in the horizontal direction. Set xCount to a positive value."),
              1)
        << log.Texts();
    // An empty grid also hands back the selection it was given, here 2, though no content has that
    // index.
    Pass(oe::EventType::Repaint, 0, 0, [&] { answer = oe::GUI::SelectionGrid(grid, 2, Contents(0), 2, style); });
    EXPECT_EQ(answer, 2);
}

TEST_F(GUIControls, TexturesAreScaledIntoTheirRectangleInRepaintsOnly)
{
    oe::Texture2D* wide = TextureOf(200, 100);
    const oe::Rect square{0, 0, 100, 100};
    // The image is twice as wide as it is tall, the target square. Cropping shows 1 / 2 = 0.5 of
    // its width, starting at (1 - 0.5) / 2 = 0.25. Fitting makes it 100 / 2 = 50 tall, placed at
    // (100 - 50) / 2 = 25.
    const struct
    {
        oe::ScaleMode mode;
        oe::Rect screen, source;
    } cases[] = {
        {oe::ScaleMode::StretchToFill, {0, 0, 100, 100}, {0, 0, 1, 1}},
        {oe::ScaleMode::ScaleAndCrop, {0, 0, 100, 100}, {0.25f, 0, 0.5f, 1}},
        {oe::ScaleMode::ScaleToFit, {0, 25, 100, 50}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases)
    {
        DrawnQuads().clear();
        Pass(oe::EventType::Repaint, 0, 0, [&] { oe::GUI::DrawTexture(square, wide, c.mode, true, 0.0f); });
        ASSERT_EQ(DrawnQuads().size(), 1u) << (int)c.mode;
        const oe::InternalDrawTextureArguments& quad = DrawnQuads()[0];
        EXPECT_EQ(quad.texture, wide);
        // Both sides are flattened in the same order, so the index in a failure message names the
        // value: 0 to 3 are the screen rectangle, 4 to 7 the source.
        const float got[] = {quad.screenRect.m_XMin, quad.screenRect.m_YMin, quad.screenRect.m_Width,
                             quad.screenRect.m_Height, quad.sourceRect.m_XMin, quad.sourceRect.m_YMin,
                             quad.sourceRect.m_Width, quad.sourceRect.m_Height};
        const float want[] = {c.screen.m_XMin, c.screen.m_YMin, c.screen.m_Width, c.screen.m_Height,
                              c.source.m_XMin, c.source.m_YMin, c.source.m_Width, c.source.m_Height};
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ(got[i], want[i]) << (int)c.mode << " value " << i;
        EXPECT_EQ(quad.color.r, 255);
    }

    DrawnQuads().clear();
    Pass(oe::EventType::MouseDown, 0, 0, [&] { oe::GUI::DrawTexture(square, wide); });
    Pass(oe::EventType::Layout, 0, 0, [&] { oe::GUI::DrawTexture(square, wide); });
    EXPECT_TRUE(DrawnQuads().empty());

    LogRecorder log;
    // Run in a repaint, where a real texture would be drawn, so the empty quad list comes from the
    // null and not from the event type.
    Pass(oe::EventType::Repaint, 0, 0, [&] { oe::GUI::DrawTexture(square, nullptr); });
    EXPECT_EQ(log.CountContaining("null texture passed to GUI.DrawTexture"), 1) << log.Texts();
    EXPECT_TRUE(DrawnQuads().empty());
}

TEST_F(GUIControls, ATextureWithoutAreaDrawsNothingRatherThanNaNRectangles)
{
    // Scripts cannot make one; a texture read from a damaged file can be one.
    auto* native = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    // InitTexture is not called on this native texture, so it has no size. The script object is
    // then obtained through the bridge, since it was not made by a script constructor.
    native->Reset();
    auto* flat = static_cast<oe::Texture2D*>(ScriptObjectFor(native));
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->get_height(), 0);
    // Listed with the others so that TearDown destroys it through its script object.
    textures.push_back(flat);
    Pass(oe::EventType::Repaint, 0, 0,
         [&] { oe::GUI::DrawTexture(oe::Rect{0, 0, 50, 50}, flat, oe::ScaleMode::ScaleToFit, true, 0.0f); });
    // ScaleToFit compares the image's aspect with the rectangle's. A height of 0 makes width /
    // height NaN or infinite, which would spread into the quad's rectangles, so no quad may be
    // issued at all.
    EXPECT_TRUE(DrawnQuads().empty());
}
} // namespace guicontroltest
