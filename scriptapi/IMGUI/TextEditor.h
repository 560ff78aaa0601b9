#pragma once
// The immediate-mode GUI's text editing as far as the kit's clipboard needs it:
// OrmelEngine.GUIUtility.systemCopyBuffer (the engine's own copy buffer, never the desktop's
// clipboard) and OrmelEngine.TextEditor (a content, a selection between the cursor and the
// selection start, focus, copy and paste). Editing keys, layout and drawing come later.
#include <cstdint>

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/IMGUI/GUIStyle.h"

namespace OrmelEngine
{
struct GUIUtility : brevix::Object
{
    // A null text is stored as the empty one.
    static brevix::String* get_systemCopyBuffer();
    static void set_systemCopyBuffer(brevix::String* value);
    BREVIX_CLASS(GUIUtility)
};

struct TextEditor : brevix::Object
{
    GUIContent* content;
    // The cursor and the other end of the selection, as character indices into the content.
    int32_t pos;
    int32_t selectPos;
    bool multiline;

    // Single line, empty content.
    void ctor();
    static TextEditor* Create();
    // A single-line editor selects all of its content; a multi-line one puts the cursor at the
    // start.
    void OnFocus();
    void SelectAll();
    bool get_hasSelection() { return pos != selectPos; }
    brevix::String* get_SelectedText();
    // The selection onto the copy buffer; nothing without a selection.
    void Copy();
    // The copy buffer's text in place of the selection, the cursor after it; nothing when the
    // buffer is empty. Answers whether anything was pasted.
    bool Paste();
    void ReplaceSelection(brevix::String* replace);
    BREVIX_CLASS(TextEditor)
};
} // namespace OrmelEngine
