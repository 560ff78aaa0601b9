#pragma once
// The text element of the legacy GUI: a string in one font drawn at the point its Transform
// gives in fractions of the camera's rectangle, hung from that point by one of nine anchors,
// optionally one layout unit per screen pixel on whole pixels. The text layout
// (Runtime/IMGUI/TextLayout.h) makes the glyph quads; this element chooses font and material,
// places the layout with the device's matrices and draws it once per material pass.

#include <cstdint>
#include <string>
#include <utility>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/GUI/GUIElement.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"

class Font;
class TextLayout;
namespace Ormel
{
class Material;
}

class GUIText : public GUIElement
{
    ORMEL_DECLARE_OBJECT(GUIText, GUIElement)
    ORMEL_DECLARE_SERIALIZE(GUIText)
public:
    explicit GUIText(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Alignment and anchor 0, line spacing 1, tab size 4, pixel-correct, no pixel offset.
    void Reset() override;

    void Draw(const Rectf& cameraRect) override;
    // Uses the render manager's window size, not the rectangle given.
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // The font and material the text draws with: its own, the font's default material, else
    // the built-in font "Arial.ttf" and its material (loaded once; "Couldn't load default
    // font!" or "Couldn't load default font material!" and (null, null) when they cannot be
    // had). Either may be null.
    std::pair<Font*, Ormel::Material*> GetFontAndMaterial();
    Ormel::Material* GetMaterial() { return GetFontAndMaterial().second; }
    // The stored reference alone.
    PPtr<Ormel::Material> GetMaterialPPtr() const { return m_Material; }
    void SetMaterial(Ormel::Material* material);
    // What scripts read as the text's material: the material, else the built-in "Font.mat",
    // as a copy of the text's own, stored as its material when it differs.
    Ormel::Material* GetMaterialForScripts();

    // UTF-8.
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int16_t alignment) { m_Alignment = alignment; }
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int16_t anchor) { m_Anchor = anchor; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText) { m_RichText = richText; }
    const Vector2f& GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    int32_t GetFontSize() const { return m_FontSize; }
    void SetFontSize(int32_t size) { m_FontSize = size; }
    int32_t GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int32_t style) { m_FontStyle = style; }
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    PPtr<Font> GetFont() const { return m_Font; }
    void SetFont(Font* font);

    // The element class's default font is loaded again at the next need (tests).
    static void ForgetDefaultFont();

private:
    // The layout and its origin (ox, oy) for the anchor; null when there is nothing to lay
    // out (no text, or no font, or no material when drawing).
    TextLayout* Layout(bool forDrawing, float& ox, float& oy, Font*& font, Ormel::Material*& material);

    std::string m_Text;
    // The text's units as last laid out, and the text they were made from: a text that stays
    // is not converted again every frame.
    std::string m_UnitsSource;
    UTF16String m_Units;
    int16_t m_Alignment;
    int16_t m_Anchor;
    float m_LineSpacing;
    float m_TabSize;
    bool m_PixelCorrect;
    bool m_RichText;
    Vector2f m_PixelOffset;
    int32_t m_FontSize;
    int32_t m_FontStyle;
    ColorRGBA32 m_Color;
    PPtr<Font> m_Font;
    PPtr<Ormel::Material> m_Material;
};
