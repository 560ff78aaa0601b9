// The text editor behind text fields: deleting and replacing the selection, copy and paste
// through the engine's copy buffer, focus following the keyboard control, clamped indices.
#include <gtest/gtest.h>

#include "scriptapi/IMGUI/TextEditor.h"
#include "tests/scriptapi/IMGUI/ScriptGUITestSupport.h"

namespace texteditortest
{
using namespace scriptguitest;

class TextEditing : public ScriptGUIFrame
{
protected:
    oe::TextEditor* EditorWith(const char* text)
    {
        auto* editor = Made<oe::TextEditor>();
        editor->content->m_Text = S(text);
        return editor;
    }
};

TEST_F(TextEditing, DeletingTheSelectionKeepsTheRestWhicheverEndTheCaretIs)
{
    const struct
    {
        int32_t pos, selectPos;
    } ends[] = {{2, 5}, {5, 2}};
    for (const auto& e : ends)
    {
        oe::TextEditor* editor = EditorWith("abcdefg");
        editor->pos = e.pos;
        editor->selectPos = e.selectPos;
        EXPECT_TRUE(editor->DeleteSelection());
        EXPECT_EQ(U(editor->content->m_Text), "abfg");
        EXPECT_EQ(editor->pos, 2);
        EXPECT_EQ(editor->selectPos, 2);
        EXPECT_FALSE(editor->DeleteSelection()) << "nothing selected any more";
    }
    // Indices past the end are lowered to it first.
    oe::TextEditor* beyond = EditorWith("abc");
    beyond->pos = 1;
    beyond->selectPos = 40;
    EXPECT_TRUE(beyond->DeleteSelection());
    EXPECT_EQ(U(beyond->content->m_Text), "a");

    oe::TextEditor* empty = Made<oe::TextEditor>();
    empty->ReplaceSelection(S("xyz"));
    EXPECT_EQ(U(empty->content->m_Text), "xyz");
    EXPECT_EQ(empty->pos, 3);
    EXPECT_EQ(empty->selectPos, 3);
}

TEST_F(TextEditing, CopyAndPasteGoThroughTheEnginesCopyBuffer)
{
    oe::GUIUtility::set_systemCopyBuffer(S("before"));
    oe::TextEditor* copier = EditorWith("copied text");
    copier->OnFocus();
    copier->Copy();
    EXPECT_EQ(U(oe::GUIUtility::get_systemCopyBuffer()), "copied text");

    oe::TextEditor* secret = EditorWith("hunter2");
    secret->isPasswordField = true;
    secret->OnFocus();
    secret->Copy();
    EXPECT_EQ(U(oe::GUIUtility::get_systemCopyBuffer()), "copied text") << "a password never leaves its field";

    oe::TextEditor* paster = Made<oe::TextEditor>();
    oe::GUIUtility::set_systemCopyBuffer(S("line one\nline two"));
    EXPECT_TRUE(paster->Paste());
    EXPECT_EQ(U(paster->content->m_Text), "line one\nline two");

    oe::GUIUtility::set_systemCopyBuffer(S(""));
    oe::TextEditor* nothing = Made<oe::TextEditor>();
    EXPECT_FALSE(nothing->Paste());
    EXPECT_EQ(U(nothing->content->m_Text), "");
}

TEST_F(TextEditing, ClampingFollowsTheKeyboardControlAndKeepsTheCaretInTheText)
{
    // A new editor while nobody has focus: identifier 0 is the keyboard control, so it takes
    // focus and selects everything.
    oe::TextEditor* fresh = EditorWith("four");
    fresh->ClampPos();
    EXPECT_TRUE(fresh->m_HasFocus);
    EXPECT_EQ(fresh->pos, 0);
    EXPECT_EQ(fresh->selectPos, 4);

    const struct
    {
        int32_t pos, clamped;
    } positions[] = {{10, 4}, {-3, 0}, {2, 2}};
    for (const auto& p : positions)
    {
        fresh->pos = p.pos;
        fresh->ClampPos();
        EXPECT_EQ(fresh->pos, p.clamped) << p.pos;
    }

    // Focus moves elsewhere: the editor lets go and forgets its scroll offset.
    fresh->scrollOffset = oe::Vector2{5.0f, 5.0f};
    oe::GUIUtility::set_keyboardControl(77);
    fresh->ClampPos();
    EXPECT_FALSE(fresh->m_HasFocus);
    EXPECT_EQ(fresh->scrollOffset.x, 0.0f);

    oe::TextEditor* lines = EditorWith("two\nlines");
    lines->multiline = true;
    lines->pos = lines->selectPos = 3;
    lines->OnFocus();
    EXPECT_EQ(lines->pos, 0);
    EXPECT_EQ(lines->selectPos, 0);
}

TEST_F(TextEditing, TheScrollOffsetKeepsTheCaretOfALongLineInView)
{
    // Ten pixels a character: forty characters in a field 100 wide.
    oe::TextEditor* editor = EditorWith("0123456789012345678901234567890123456789");
    editor->position = oe::Rect{0.0f, 0.0f, 100.0f, 20.0f};
    editor->pos = editor->selectPos = 40;
    editor->UpdateScrollOffset();
    EXPECT_GT(editor->scrollOffset.x, 0.0f);
    EXPECT_EQ(editor->scrollOffset.x, editor->graphicalCursorPos.x - 100.0f);
    editor->pos = 0;
    editor->UpdateScrollOffset();
    EXPECT_EQ(editor->scrollOffset.x, editor->graphicalCursorPos.x);
    EXPECT_EQ(editor->scrollOffset.y, 0.0f);
}
} // namespace texteditortest
