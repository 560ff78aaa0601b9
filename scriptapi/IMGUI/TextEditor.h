#pragma once
// OrmelEngine.TextEditor: the editing state behind a text field (text, caret and selection, the
// field's rectangle and style, focus, the scroll offset that keeps the caret in view, a backup of
// the text and the on-screen keyboard the field opened). Text fields keep one per control
// identifier as a state object; the UI kit makes throw-away editors for its copy and paste.
// Indices count UTF-16 code units. A password field never copies.
#include <cstdint>

#include "scriptapi/Core/TouchScreenKeyboard.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
struct TextEditor : brevix::Object
{
    TouchScreenKeyboard* keyboardOnScreen;
    int32_t pos;
    int32_t selectPos;
    int32_t controlID;
    GUIContent* content;
    GUIStyle* style;
    Rect position;
    bool multiline;
    bool hasHorizontalCursorPos;
    bool isPasswordField;
    bool m_HasFocus;
    Vector2 scrollOffset;
    bool m_TextHeightPotentiallyChanged;
    Vector2 graphicalCursorPos;
    int32_t m_iAltCursorPos;
    brevix::String* oldText;
    int32_t oldPos;
    int32_t oldSelectPos;

    void ctor();
    // Multi-line: caret and selection at 0; single line: everything selected.
    void OnFocus();
    void OnLostFocus();
    void SelectAll();
    void ClearCursorPos();
    // False when nothing was selected.
    bool DeleteSelection();
    void ReplaceSelection(brevix::String* replace);
    // The selection into the engine's copy buffer; nothing for a password field.
    void Copy();
    // False, nothing changed, when the copy buffer is empty.
    bool Paste();
    void SaveBackup();
    // Follows the keyboard control with the focus and keeps the indices inside the text.
    void ClampPos();
    void UpdateScrollOffset();
    void UpdateScrollOffsetIfNeeded();
    BREVIX_CLASS(TextEditor)
};
} // namespace OrmelEngine
