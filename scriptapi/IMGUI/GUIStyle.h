#pragma once
// The script side of the immediate-mode GUI's look: OrmelEngine.GUIStyle over its native style,
// with its eight looks (GUIStyleState) and four offsets (RectOffset) as wrappers made on first
// use, and the content record OrmelEngine.GUIContent.
//
// Ownership: a style makes its native style in its constructor and frees it in its finalizer.
// A look or offset made by a style borrows the style's memory and keeps the style alive through
// m_SourceStyle, so it never frees; one made by its own constructor owns its record and frees
// it when finalized. Finalizers run at the main thread's safe point between frames.
#include <cstdint>

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/NativeValueShell.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Graphics/TextAnchor.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/IMGUI/HeldFailure.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
struct GUIStyle;

enum class ImagePosition : int32_t
{
    ImageLeft = 0,
    ImageAbove = 1,
    ImageOnly = 2,
    TextOnly = 3
};

struct GUIContent : brevix::Object
{
    brevix::String* m_Text;
    Texture* m_Image;
    brevix::String* m_Tooltip;

    void ctor();
    void ctor(brevix::String* text);
    void ctor(brevix::String* text, brevix::String* tooltip);
    void ctor(GUIContent* src);
    brevix::String* get_text() { return m_Text; }
    void set_text(brevix::String* value) { m_Text = value; }
    Texture* get_image() { return m_Image; }
    void set_image(Texture* value) { m_Image = value; }
    brevix::String* get_tooltip() { return m_Tooltip; }
    void set_tooltip(brevix::String* value) { m_Tooltip = value; }

    // Shared contents: each call overwrites what the previous one set.
    static GUIContent* Temp(brevix::String* text);
    static GUIContent* Temp(Texture* image);
    static brevix::Array<GUIContent*>* Temp(brevix::Array<brevix::String*>* texts);
    static void ClearStaticCache();
    static GUIContent* get_none();
    static void cctor();

    static GUIContent* none;
    static GUIContent* s_Text;
    static GUIContent* s_Image;
    static GUIContent* s_TextImage;
    BREVIX_CLASS(GUIContent)
};

struct GUIStyleState : brevix::Object
{
    void* m_Ptr;
    GUIStyle* m_SourceStyle;
    Texture2D* m_BackgroundInternal;

    static constexpr const char* kInitCall = "OrmelEngine.GUIStyleState::Init()";
    static constexpr const char* kCleanupCall = "OrmelEngine.GUIStyleState::Cleanup()";
    // An own look: no background, black text.
    void ctor();
    // A look of the style's, borrowed.
    void ctor(GUIStyle* style, void* source);
    void Finalize();
    void Init();
    void Cleanup();
    void RefreshAssetReference();
    Texture2D* get_background();
    void set_background(Texture2D* value);
    Color get_textColor();
    void set_textColor(Color value);
    void SetBackgroundInternal(Texture2D* value);
    Texture2D* GetBackgroundInternal();
    void INTERNAL_get_textColor(Color& value);
    void INTERNAL_set_textColor(Color& value);
    BREVIX_CLASS(GUIStyleState)
};

struct RectOffset : brevix::Object
{
    void* m_Ptr;
    GUIStyle* m_SourceStyle;

    static constexpr const char* kInitCall = "OrmelEngine.RectOffset::Init()";
    static constexpr const char* kCleanupCall = "OrmelEngine.RectOffset::Cleanup()";
    void ctor();
    void ctor(int32_t left, int32_t right, int32_t top, int32_t bottom);
    void ctor(GUIStyle* sourceStyle, void* source);
    void Finalize();
    void Init();
    void Cleanup();
    int32_t get_left();
    void set_left(int32_t value);
    int32_t get_right();
    void set_right(int32_t value);
    int32_t get_top();
    void set_top(int32_t value);
    int32_t get_bottom();
    void set_bottom(int32_t value);
    int32_t get_horizontal();
    int32_t get_vertical();
    Rect Add(Rect rect);
    Rect Remove(Rect rect);
    brevix::String* ToString();
    BREVIX_CLASS(RectOffset)
};

// The record GUIStyle.Internal_Draw's arguments travel in.
struct Internal_DrawArguments
{
    void* target;
    Rect position;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    BREVIX_VALUETYPE(Internal_DrawArguments)
};

struct GUIStyle : brevix::Object
{
    // First: script-field serialization reads the native value here.
    void* m_Ptr;
    GUIStyleState* m_Normal;
    GUIStyleState* m_Hover;
    GUIStyleState* m_Active;
    GUIStyleState* m_Focused;
    GUIStyleState* m_OnNormal;
    GUIStyleState* m_OnHover;
    GUIStyleState* m_OnActive;
    GUIStyleState* m_OnFocused;
    RectOffset* m_Border;
    RectOffset* m_Padding;
    RectOffset* m_Margin;
    RectOffset* m_Overflow;
    Font* m_FontInternal;

    static constexpr const char* kInitCall = "OrmelEngine.GUIStyle::Init()";
    static constexpr const char* kCleanupCall = "OrmelEngine.GUIStyle::Cleanup()";
    void ctor();
    void Finalize();
    void Init();
    void Cleanup();
    // Serialization replaced the native style in place; the wrappers point into it still.
    void InternalOnAfterDeserialize() {}

    GUIStyleState* get_normal();
    GUIStyleState* get_hover();
    GUIStyleState* get_active();
    GUIStyleState* get_focused();
    GUIStyleState* get_onNormal();
    GUIStyleState* get_onHover();
    GUIStyleState* get_onActive();
    GUIStyleState* get_onFocused();
    RectOffset* get_border();
    RectOffset* get_margin();
    RectOffset* get_padding();
    void set_margin(RectOffset* value);
    brevix::String* get_name();
    void set_name(brevix::String* value);
    Font* get_font();
    void set_font(Font* value);
    float get_fixedWidth();
    void set_fixedWidth(float value);
    float get_fixedHeight();
    void set_fixedHeight(float value);
    bool get_stretchWidth();
    void set_stretchWidth(bool value);
    bool get_stretchHeight();
    void set_stretchHeight(bool value);
    bool get_wordWrap();
    void set_wordWrap(bool value);
    ImagePosition get_imagePosition();
    void set_alignment(TextAnchor value);
    void set_fontSize(int32_t value);
    void set_fontStyle(FontStyle value);
    void set_contentOffset(Vector2 value);
    float get_lineHeight();
    bool get_isHeightDependantOnWidth();

    void Draw(Rect position, GUIContent* content, int32_t controlID);
    void Draw(Rect position, GUIContent* content, int32_t controlID, bool on);
    void Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    Vector2 CalcSize(GUIContent* content);
    float CalcHeight(GUIContent* content, float width);
    void CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth);
    Vector2 GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex);
    void CreateObjectReferences();
    Font* GetFontInternal();
    void SetFontInternal(Font* value);
    brevix::String* ToString();

    static void SetDefaultFont(Font* font);
    static GUIStyle* get_none()
    {
        if (s_None != nullptr) [[likely]]
            return s_None;
        if (GUIStyle* made = MakeNone()) [[likely]]
            return made;
        RaiseHeldFailure();
    }
    // Once per process; cold and noexcept with what it raised held (see HeldFailure.h), so that
    // callers' loops keep their values in registers.
    [[gnu::cold, gnu::noinline]] static GUIStyle* MakeNone() noexcept;
    // A named style of the current skin.
    static GUIStyle* op_Implicit(brevix::String* str);

    static bool showKeyboardFocus;
    static GUIStyle* s_None;
    static void cctor();
    BREVIX_CLASS(GUIStyle)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::ImagePosition)
