#pragma once
// OrmelEngine.GUISkin: a data asset that names and owns the immediate-mode GUI's styles (twenty
// built-in ones under fixed lower-case names, then custom styles under their own names, found
// with ASCII case ignored), its font and its text-field settings (OrmelEngine.GUISettings).
// The style table is built by the first Apply (from OnEnable, a setter or a look-up) and
// rebuilt by every later one; a custom style may hide a built-in one from look-ups by name
// while the built-in property keeps returning its own. MakeCurrent makes the skin the one GUI
// code draws with and tells the skin-changed subscribers, earliest first.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/ScriptableObject.h"
#include "scriptapi/IMGUI/GUIStyle.h"

namespace OrmelEngine
{
struct GUISettings : brevix::Object
{
    bool m_DoubleClickSelectsWord;
    bool m_TripleClickSelectsLine;
    Color m_CursorColor;
    float m_CursorFlashSpeed;
    Color m_SelectionColor;

    void ctor();
    bool get_doubleClickSelectsWord() { return m_DoubleClickSelectsWord; }
    bool get_tripleClickSelectsLine() { return m_TripleClickSelectsLine; }
    Color get_cursorColor() { return m_CursorColor; }
    float get_cursorFlashSpeed() { return m_CursorFlashSpeed; }
    Color get_selectionColor() { return m_SelectionColor; }
    BREVIX_CLASS(GUISettings)
};

struct GUISkin : ScriptableObject
{
    struct SkinChangedDelegate : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(SkinChangedDelegate)
    };

    Font* m_Font;
    GUIStyle* m_box;
    GUIStyle* m_button;
    GUIStyle* m_toggle;
    GUIStyle* m_label;
    GUIStyle* m_textField;
    GUIStyle* m_textArea;
    GUIStyle* m_window;
    GUIStyle* m_horizontalSlider;
    GUIStyle* m_horizontalSliderThumb;
    GUIStyle* m_verticalSlider;
    GUIStyle* m_verticalSliderThumb;
    GUIStyle* m_horizontalScrollbar;
    GUIStyle* m_horizontalScrollbarThumb;
    GUIStyle* m_horizontalScrollbarLeftButton;
    GUIStyle* m_horizontalScrollbarRightButton;
    GUIStyle* m_verticalScrollbar;
    GUIStyle* m_verticalScrollbarThumb;
    GUIStyle* m_verticalScrollbarUpButton;
    GUIStyle* m_verticalScrollbarDownButton;
    GUIStyle* m_ScrollView;
    brevix::Array<GUIStyle*>* m_CustomStyles;
    GUISettings* m_Settings;
    // Not stored: the table's styles in insertion order, and their lower-case names.
    brevix::List<GUIStyle*>* m_StyleList;
    brevix::List<brevix::String*>* m_StyleNames;

    void ctor();
    void OnEnable();
    Font* get_font() { return m_Font; }
    void set_font(Font* value);
    GUISettings* get_settings() { return m_Settings; }
    brevix::Array<GUIStyle*>* get_customStyles() { return m_CustomStyles; }
    void set_customStyles(brevix::Array<GUIStyle*>* value);
    // The built-in style of a table slot (0 box ... 19 scrollview) and its setter.
    GUIStyle* GetBuiltin(int32_t slot);
    void SetBuiltin(int32_t slot, GUIStyle* value);
    GUIStyle* get_box() { return m_box; }
    void set_box(GUIStyle* value) { SetBuiltin(0, value); }
    GUIStyle* get_button() { return m_button; }
    void set_button(GUIStyle* value) { SetBuiltin(1, value); }
    GUIStyle* get_toggle() { return m_toggle; }
    void set_toggle(GUIStyle* value) { SetBuiltin(2, value); }
    GUIStyle* get_label() { return m_label; }
    void set_label(GUIStyle* value) { SetBuiltin(3, value); }
    GUIStyle* get_window() { return m_window; }
    void set_window(GUIStyle* value) { SetBuiltin(4, value); }
    GUIStyle* get_textField() { return m_textField; }
    void set_textField(GUIStyle* value) { SetBuiltin(5, value); }
    GUIStyle* get_textArea() { return m_textArea; }
    void set_textArea(GUIStyle* value) { SetBuiltin(6, value); }
    GUIStyle* get_scrollView() { return m_ScrollView; }
    void set_scrollView(GUIStyle* value) { SetBuiltin(19, value); }

    void Apply();
    void BuildStyleCache();
    GUIStyle* FindStyle(brevix::String* styleName);
    GUIStyle* GetStyle(brevix::String* styleName);
    brevix::IEnumerator* GetEnumerator();
    void MakeCurrent();

    static GUIStyle* get_error();
    static SkinChangedDelegate* get_skinChanged() { return m_SkinChanged; }
    static void set_skinChanged(SkinChangedDelegate* value) { m_SkinChanged = value; }

    static GUIStyle* ms_Error;
    static SkinChangedDelegate* m_SkinChanged;
    static GUISkin* current;
    BREVIX_CLASS(GUISkin)
};
} // namespace OrmelEngine
