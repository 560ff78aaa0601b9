#include "scriptapi/IMGUI/TextEditor.h"

#include <algorithm>
#include <string>

#include "scriptapi/IMGUI/GUIUtility.h"

namespace OrmelEngine
{
namespace
{
// The content's text; a null content or text raises NullReferenceException.
brevix::String* EditorText(TextEditor* editor)
{
    return brevix::NotNull(brevix::NotNull(editor->content)->m_Text);
}

std::u16string_view EditorChars(TextEditor* editor)
{
    return EditorText(editor)->View();
}

void SetEditorText(TextEditor* editor, const std::u16string& text)
{
    editor->content->m_Text = brevix::NewString(text);
}
} // namespace

void TextEditor::ctor()
{
    content = brevix::New<GUIContent>();
    content->ctor();
    style = GUIStyle::get_none();
    m_iAltCursorPos = -1;
}

void TextEditor::OnFocus()
{
    if (multiline)
        pos = selectPos = 0;
    else
        SelectAll();
    m_HasFocus = true;
}

void TextEditor::OnLostFocus()
{
    m_HasFocus = false;
    scrollOffset = Vector2{0.0f, 0.0f};
}

void TextEditor::SelectAll()
{
    pos = 0;
    selectPos = (int32_t)EditorChars(this).size();
    ClearCursorPos();
}

void TextEditor::ClearCursorPos()
{
    hasHorizontalCursorPos = false;
    m_iAltCursorPos = -1;
}

bool TextEditor::DeleteSelection()
{
    const std::u16string_view text = EditorChars(this);
    const int32_t length = (int32_t)text.size();
    pos = std::min(pos, length);
    selectPos = std::min(selectPos, length);
    if (pos == selectPos)
        return false;
    // Negative indices come only from outside; the cut stays inside the text.
    const int32_t from = std::max(0, std::min(pos, selectPos));
    const int32_t to = std::max(from, std::max(pos, selectPos));
    std::u16string kept(text.substr(0, (size_t)from));
    kept.append(text.substr((size_t)to));
    SetEditorText(this, kept);
    pos = selectPos = from;
    ClearCursorPos();
    return true;
}

void TextEditor::ReplaceSelection(brevix::String* replace)
{
    DeleteSelection();
    brevix::NotNull(replace);
    std::u16string text(EditorChars(this));
    const int32_t at = std::clamp(pos, 0, (int32_t)text.size());
    text.insert((size_t)at, replace->View());
    SetEditorText(this, text);
    pos = selectPos = at + replace->length;
    ClearCursorPos();
    UpdateScrollOffset();
    m_TextHeightPotentiallyChanged = true;
}

void TextEditor::Copy()
{
    if (pos == selectPos || isPasswordField)
        return;
    const std::u16string_view text = EditorChars(this);
    const int32_t from = std::clamp(std::min(pos, selectPos), 0, (int32_t)text.size());
    const int32_t to = std::clamp(std::max(pos, selectPos), from, (int32_t)text.size());
    GUIUtility::set_systemCopyBuffer(brevix::NewString(text.substr((size_t)from, (size_t)(to - from))));
}

bool TextEditor::Paste()
{
    brevix::String* buffer = GUIUtility::get_systemCopyBuffer();
    if (buffer == nullptr || buffer->length == 0)
        return false;
    ReplaceSelection(buffer);
    return true;
}

void TextEditor::SaveBackup()
{
    oldText = EditorText(this);
    oldPos = pos;
    oldSelectPos = selectPos;
}

void TextEditor::ClampPos()
{
    const int32_t keyboard = GUIUtility::get_keyboardControl();
    if (m_HasFocus && controlID != keyboard)
        OnLostFocus();
    if (!m_HasFocus && controlID == keyboard)
        OnFocus();
    const int32_t length = (int32_t)EditorChars(this).size();
    pos = std::clamp(pos, 0, length);
    selectPos = std::clamp(selectPos, 0, length);
    if (m_iAltCursorPos > length)
        m_iAltCursorPos = length;
}

void TextEditor::UpdateScrollOffset()
{
    GUIStyle* fieldStyle = brevix::NotNull(style);
    graphicalCursorPos = fieldStyle->GetCursorPixelPosition(Rect{0.0f, 0.0f, position.m_Width, position.m_Height},
                                                            content, pos);
    RectOffset* padding = fieldStyle->get_padding();
    const Rect inner = padding->Remove(position);
    const float contentWidth = fieldStyle->CalcSize(content).x;
    const float contentHeight = fieldStyle->CalcHeight(content, position.m_Width);

    if (contentWidth < position.m_Width)
        scrollOffset.x = 0.0f;
    else
    {
        if (graphicalCursorPos.x + 1.0f > scrollOffset.x + inner.m_Width)
            scrollOffset.x = graphicalCursorPos.x - inner.m_Width;
        if (graphicalCursorPos.x < scrollOffset.x + (float)padding->get_left())
            scrollOffset.x = graphicalCursorPos.x - (float)padding->get_left();
    }

    if (contentHeight < inner.m_Height)
        scrollOffset.y = 0.0f;
    else
    {
        const float lineHeight = fieldStyle->get_lineHeight();
        const float top = (float)padding->get_top();
        if (graphicalCursorPos.y + lineHeight > scrollOffset.y + inner.m_Height + top)
            scrollOffset.y = graphicalCursorPos.y - inner.m_Height - top + lineHeight;
        if (graphicalCursorPos.y < scrollOffset.y + top)
            scrollOffset.y = graphicalCursorPos.y - top;
        if (scrollOffset.y > 0.0f && contentHeight - scrollOffset.y < inner.m_Height)
            scrollOffset.y = contentHeight - inner.m_Height - top - (float)padding->get_bottom();
    }
    if (scrollOffset.y < 0.0f)
        scrollOffset.y = 0.0f;
}

void TextEditor::UpdateScrollOffsetIfNeeded()
{
    if (!m_TextHeightPotentiallyChanged)
        return;
    UpdateScrollOffset();
    m_TextHeightPotentiallyChanged = false;
}

BREVIX_DEFINE_CLASS(TextEditor, brevix::Object, kEngineImage, kEngineNamespace, "TextEditor", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TextEditor;
    d.AddField("keyboardOnScreen", &Self::keyboardOnScreen, kFieldPublic);
    d.AddField("pos", &Self::pos, kFieldPublic);
    d.AddField("selectPos", &Self::selectPos, kFieldPublic);
    d.AddField("controlID", &Self::controlID, kFieldPublic);
    d.AddField("content", &Self::content, kFieldPublic);
    d.AddField("style", &Self::style, kFieldPublic);
    d.AddField("position", &Self::position, kFieldPublic);
    d.AddField("multiline", &Self::multiline, kFieldPublic);
    d.AddField("hasHorizontalCursorPos", &Self::hasHorizontalCursorPos, kFieldPublic);
    d.AddField("isPasswordField", &Self::isPasswordField, kFieldPublic);
    d.AddField("m_HasFocus", &Self::m_HasFocus, kFieldAssembly);
    d.AddField("scrollOffset", &Self::scrollOffset, kFieldPublic);
    d.AddField("m_TextHeightPotentiallyChanged", &Self::m_TextHeightPotentiallyChanged, kFieldPrivate);
    d.AddField("graphicalCursorPos", &Self::graphicalCursorPos, kFieldPublic);
    d.AddField("m_iAltCursorPos", &Self::m_iAltCursorPos, kFieldPrivate);
    d.AddField("oldText", &Self::oldText, kFieldPrivate);
    d.AddField("oldPos", &Self::oldPos, kFieldPrivate);
    d.AddField("oldSelectPos", &Self::oldSelectPos, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnFocus>("OnFocus", kMethodPublic);
    d.AddMethod<&Self::OnLostFocus>("OnLostFocus", kMethodPublic);
    d.AddMethod<&Self::SelectAll>("SelectAll", kMethodPublic);
    d.AddMethod<&Self::ClearCursorPos>("ClearCursorPos", kMethodPrivate);
    d.AddMethod<&Self::DeleteSelection>("DeleteSelection", kMethodPublic);
    d.AddMethod<&Self::ReplaceSelection>("ReplaceSelection", kMethodPublic, {"replace"});
    d.AddMethod<&Self::Copy>("Copy", kMethodPublic);
    d.AddMethod<&Self::Paste>("Paste", kMethodPublic);
    d.AddMethod<&Self::SaveBackup>("SaveBackup", kMethodPublic);
    d.AddMethod<&Self::ClampPos>("ClampPos", kMethodAssembly);
    d.AddMethod<&Self::UpdateScrollOffset>("UpdateScrollOffset", kMethodPrivate);
    d.AddMethod<&Self::UpdateScrollOffsetIfNeeded>("UpdateScrollOffsetIfNeeded", kMethodPublic);
}
} // namespace OrmelEngine
