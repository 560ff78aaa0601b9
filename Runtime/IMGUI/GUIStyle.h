#pragma once
// The immediate-mode GUI's style as a value: its name, the looks of its eight states, its
// four offsets, font, text layout settings and size rules. A copy shares the name.
//
// Stored form (the nodes in order): "m_Name"; "m_Normal", "m_Hover", "m_Active",
// "m_Focused", "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused" (each
// "GUIStyleState": "m_Background" PPtr<Texture2D>, "m_TextColor"); "m_Border",
// "m_Margin", "m_Padding", "m_Overflow"; "m_Font" PPtr<Font>; "m_FontSize", "m_FontStyle",
// "m_Alignment"; "m_WordWrap", "m_RichText", alignment; "m_TextClipping",
// "m_ImagePosition"; "m_ContentOffset"; "m_FixedWidth", "m_FixedHeight";
// "m_StretchWidth", "m_StretchHeight", alignment. Nine object references in all.
//
// The style also draws and measures: a control's background (nine-sliced by the border, grown by
// the overflow) in the look its state picks, then its image and text placed by the image
// position and alignment inside the padding, cut to the visible area (and to the content
// rectangle for a clipping style whose content does not fit). The textures, materials and
// fonts' textures it draws with sit above this library and come through GUIStyleGraphics.h.
// Drawing and measuring run on the main thread, inside the GUI repaint.

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Math/Rect.h"

class Font;
class GUIState;
class TextLayout;
struct GUIContent;

// A reference to an object of an engine class that this area does not link (textures,
// fonts): held as a reference to any object, stored under the class's own reference name.
template <const char* const& TypeName>
struct GUIStyleReference
{
    PPtr<Object> reference;

    static const char* GetTypeString() { return TypeName; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(reference);
    }
};

inline constexpr const char* kTexture2DReferenceTypeName = "PPtr<Texture2D>";
inline constexpr const char* kFontReferenceTypeName = "PPtr<Font>";
typedef GUIStyleReference<kTexture2DReferenceTypeName> GUITextureReference;
typedef GUIStyleReference<kFontReferenceTypeName> GUIFontReference;

struct GUIStyleState
{
    GUITextureReference m_Background;
    ColorRGBAf m_TextColor{0.0f, 0.0f, 0.0f, 1.0f};

    static const char* GetTypeString() { return "GUIStyleState"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Background, "m_Background");
        transfer.Transfer(m_TextColor, "m_TextColor", kVectorLikeFlag);
    }
};

class BinaryReadTransfer;
class BinaryWriteTransfer;

// Where the image sits beside the text.
enum ImagePosition : int32_t
{
    kImageLeft = 0,
    kImageAbove = 1,
    kImageOnly = 2,
    kTextOnly = 3
};

class GUIStyle
{
public:
    static const int kStateCount = 8;

    GUIStyle() : m_Name(std::make_shared<std::string>()) {}

    const std::string& GetName() const { return *m_Name; }
    void SetName(const std::string& name) { m_Name = std::make_shared<std::string>(name); }
    // Whether two styles share one name (copies do until one is renamed).
    bool SharesNameWith(const GUIStyle& other) const { return m_Name == other.m_Name; }

    // In the order normal, hover, active, focused, on-normal, on-hover, on-active,
    // on-focused.
    GUIStyleState& GetState(int index) { return m_States[index]; }
    const GUIStyleState& GetState(int index) const { return m_States[index]; }

    // Draws a control of that identifier: hover and active from the pointer and the hot
    // control, keyboard focus from the state.
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t controlID, bool on) const;
    // Draws with the flags given.
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool hover, bool active, bool on,
              bool focus) const;
    // The look for the flags: only looks with a background are picked, normal last of all.
    const GUIStyleState& GetStyleState(const GUIState& state, bool hover, bool active, bool on, bool focus) const;
    Vector2f CalcSize(const GUIState& state, const GUIContent& content) const;
    float CalcHeight(const GUIState& state, const GUIContent& content, float width) const;
    void CalcMinMaxWidth(const GUIState& state, const GUIContent& content, float& minWidth, float& maxWidth) const;
    Vector2f GetCursorPixelPosition(const GUIState& state, const Rectf& rect, const GUIContent& content,
                                    int32_t index) const;
    float GetLineHeight() const;
    // The style's font, else the GUI default font, else the built-in one; null (with a message)
    // when none exists.
    Font* GetCurrentFont() const;
    // The rectangle inside the padding.
    Rectf GetContentRect(const Rectf& rect) const;

    static const char* GetTypeString() { return "GUIStyle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void TransferRead(BinaryReadTransfer& transfer);
    void TransferWrite(BinaryWriteTransfer& transfer);

    GUIStyleState m_States[kStateCount];
    RectOffset m_Border, m_Margin, m_Padding, m_Overflow;
    GUIFontReference m_Font;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_TextClipping = 0;
    int32_t m_ImagePosition = 0;
    Vector2f m_ContentOffset{0.0f, 0.0f};
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

private:
    TextLayout* GetLayout(const Rectf& contentRect, const GUIContent& content, ColorRGBA32 color, Font* font) const;
    void DrawBackground(const GUIState& state, const Rectf& rect, const GUIStyleState& look) const;
    void DrawContent(const GUIState& state, const Rectf& rect, const GUIContent& content,
                     const GUIStyleState& look) const;
    ColorRGBA32 GetMeasuringColor(const GUIState& state, const GUIContent& content) const;

    std::shared_ptr<std::string> m_Name;
};

// The font that text without a style font of its own is drawn in; null gives the built-in
// "Arial.ttf" (none when that is missing).
void SetGUIDefaultFont(Font* font);
Font* GetGUIDefaultFont();

template <class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    std::string name;
    if constexpr (!TransferFunction::kIsReading)
        name = *m_Name;
    transfer.Transfer(name, "m_Name");
    if constexpr (TransferFunction::kIsReading)
        SetName(name);
    transfer.Align();
    static const char* const stateNames[kStateCount] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                                        "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
    for (int i = 0; i < kStateCount; ++i)
        transfer.Transfer(GetState(i), stateNames[i]);
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset", kVectorLikeFlag);
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}
