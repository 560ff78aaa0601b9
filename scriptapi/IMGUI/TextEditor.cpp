#include "scriptapi/IMGUI/TextEditor.h"

#include <algorithm>

namespace OrmelEngine
{
namespace texteditor_detail
{
InternalCallSlot<brevix::String*()> s_GetSystemCopyBuffer("OrmelEngine.GUIUtility::get_systemCopyBuffer()");
InternalCallSlot<void(brevix::String*)> s_SetSystemCopyBuffer(
    "OrmelEngine.GUIUtility::set_systemCopyBuffer(System.String)");

// The content's text, none reading as empty.
std::u16string_view ContentText(GUIContent* content)
{
    brevix::String* text = content != nullptr ? content->m_Text : nullptr;
    return text != nullptr ? text->View() : std::u16string_view();
}

GUIContent* ContentOf(brevix::String* text)
{
    auto* content = brevix::New<GUIContent>();
    content->ctor(text);
    return content;
}
} // namespace texteditor_detail

brevix::String* GUIUtility::get_systemCopyBuffer()
{
    return texteditor_detail::s_GetSystemCopyBuffer.Get()();
}

void GUIUtility::set_systemCopyBuffer(brevix::String* value)
{
    texteditor_detail::s_SetSystemCopyBuffer.Get()(value);
}

void TextEditor::ctor()
{
    content = texteditor_detail::ContentOf(brevix::Intern(u""));
    pos = 0;
    selectPos = 0;
    multiline = false;
}

TextEditor* TextEditor::Create()
{
    auto* editor = brevix::New<TextEditor>();
    editor->ctor();
    return editor;
}

void TextEditor::OnFocus()
{
    if (multiline)
        pos = selectPos = 0;
    else
        SelectAll();
}

void TextEditor::SelectAll()
{
    pos = static_cast<int32_t>(texteditor_detail::ContentText(content).size());
    selectPos = 0;
}

brevix::String* TextEditor::get_SelectedText()
{
    const std::u16string_view text = texteditor_detail::ContentText(content);
    const size_t length = text.size();
    const size_t from = std::min(static_cast<size_t>(std::max(std::min(pos, selectPos), 0)), length);
    const size_t to = std::min(static_cast<size_t>(std::max(std::max(pos, selectPos), 0)), length);
    return brevix::NewString(text.substr(from, to - from));
}

void TextEditor::Copy()
{
    if (!get_hasSelection())
        return;
    GUIUtility::set_systemCopyBuffer(get_SelectedText());
}

bool TextEditor::Paste()
{
    brevix::String* text = GUIUtility::get_systemCopyBuffer();
    if (text == nullptr || text->View().empty())
        return false;
    ReplaceSelection(text);
    return true;
}

void TextEditor::ReplaceSelection(brevix::String* replace)
{
    const std::u16string_view text = texteditor_detail::ContentText(content);
    const size_t length = text.size();
    const size_t from = std::min(static_cast<size_t>(std::max(std::min(pos, selectPos), 0)), length);
    const size_t to = std::min(static_cast<size_t>(std::max(std::max(pos, selectPos), 0)), length);
    const std::u16string_view inserted = replace != nullptr ? replace->View() : std::u16string_view();
    std::u16string result;
    result.reserve(length - (to - from) + inserted.size());
    result.append(text.substr(0, from)).append(inserted).append(text.substr(to));
    content->m_Text = brevix::NewString(result);
    pos = selectPos = static_cast<int32_t>(from + inserted.size());
}

BREVIX_DEFINE_CLASS(GUIUtility, brevix::Object, kEngineImage, kEngineNamespace, "GUIUtility", kSealedClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kStaticProperty = kMethodPublic | kMethodStatic | kMethodSpecialName;
    AddBinding<&GUIUtility::get_systemCopyBuffer>(d, "get_systemCopyBuffer", kStaticProperty);
    AddBinding<&GUIUtility::set_systemCopyBuffer>(d, "set_systemCopyBuffer", kStaticProperty, {"value"});
}

BREVIX_DEFINE_CLASS(TextEditor, brevix::Object, kEngineImage, kEngineNamespace, "TextEditor", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("content", &TextEditor::content, kFieldPublic);
    d.AddField("pos", &TextEditor::pos, kFieldPublic);
    d.AddField("selectPos", &TextEditor::selectPos, kFieldPublic);
    d.AddField("multiline", &TextEditor::multiline, kFieldPublic);
    d.AddCtor<&TextEditor::ctor>();
    d.AddMethod<&TextEditor::OnFocus>("OnFocus", kMethodPublic);
    d.AddMethod<&TextEditor::SelectAll>("SelectAll", kMethodPublic);
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&TextEditor::get_hasSelection>("get_hasSelection", kProperty);
    d.AddMethod<&TextEditor::get_SelectedText>("get_SelectedText", kProperty);
    d.AddMethod<&TextEditor::Copy>("Copy", kMethodPublic);
    d.AddMethod<&TextEditor::Paste>("Paste", kMethodPublic);
    d.AddMethod<&TextEditor::ReplaceSelection>("ReplaceSelection", kMethodPublic, {"replace"});
}
} // namespace OrmelEngine
