#pragma once
// OrmelEngine.UI.Text: the canvas graphic drawing a string with a font. The layout of glyphs is
// the text generator's; the text decides what to ask it for and when, turns its pixel-space
// vertices into canvas units (pixels per unit: the canvas's scale for dynamic fonts, the font's
// size over the asked size for bitmap fonts) and snaps them to pixels by the edge the alignment
// names. It also reports its preferred sizes to layouts, from a second generator of its own so
// that measuring never throws away the drawn result.
//
// Setters never lay out: they mark the graphic dirty; the canvas update rebuilds it, and the
// generator answers an unchanged string and settings from its last result.
#include <cstdint>
#include <string_view>

#include "scriptapi/Graphics/TextGenerator.h"
#include "scriptapi/ui/FontData.h"
#include "scriptapi/ui/MaskableGraphic.h"

// The font-data properties of a text: type, property name, field of its font data.
#define ORMEL_TEXT_FONT_DATA_PROPERTIES(X)                    \
    X(bool, supportRichText, m_RichText)                      \
    X(bool, resizeTextForBestFit, m_BestFit)                  \
    X(int32_t, resizeTextMinSize, m_MinSize)                  \
    X(int32_t, resizeTextMaxSize, m_MaxSize)                  \
    X(TextAnchor, alignment, m_Alignment)                     \
    X(int32_t, fontSize, m_FontSize)                          \
    X(HorizontalWrapMode, horizontalOverflow, m_HorizontalOverflow) \
    X(VerticalWrapMode, verticalOverflow, m_VerticalOverflow) \
    X(float, lineSpacing, m_LineSpacing)                      \
    X(FontStyle, fontStyle, m_FontStyle)

namespace OrmelEngine::UI
{
struct Text : MaskableGraphic
{
    // Added to both generation extents so text exactly as wide as its rect still fits.
    static constexpr float kEpsilon = 0.0001f;

    FontData m_FontData;
    brevix::String* m_Text;
    // A string this label made for SetCharacters and has not handed out (get_text hands it out):
    // nothing outside the label and its generators holds it, so new characters of its length are
    // written into it. Null when there is none.
    brevix::String* m_OwnText;
    TextGenerator* m_TextCache;
    TextGenerator* m_TextCacheForLayout;
    bool m_DisableFontTextureChangedCallback;

    static Material* s_DefaultText;

    void ctor();

    TextGenerator* get_cachedTextGenerator();
    TextGenerator* get_cachedTextGeneratorForLayout();
    // The default canvas text material, fetched again whenever it has gone.
    Material* get_defaultMaterial();
    Texture* get_mainTexture();
    void FontTextureChanged();

    Font* get_font() { return m_FontData.m_Font; }
    void set_font(Font* value);
    brevix::String* get_text();
    void set_text(brevix::String* value);
    // The text set from characters, for native code that writes a text anew every frame (a clock):
    // the same as set_text with a string of them, but without a new string while the length
    // stays and nobody has been handed the label's text since the last call.
    void SetCharacters(std::u16string_view characters);
    // The characters shown, read without handing out the label's string.
    std::u16string_view GetCharacters() const;

#define ORMEL_TEXT_PROPERTY(Type, Name, Field) \
    Type get_##Name() { return m_FontData.Field; } \
    void set_##Name(Type value);
    ORMEL_TEXT_FONT_DATA_PROPERTIES(ORMEL_TEXT_PROPERTY)
#undef ORMEL_TEXT_PROPERTY

    float get_pixelsPerUnit();

    void OnEnable();
    void OnDisable();
    void UpdateGeometry();
    TextGenerationSettings GetGenerationSettings(Vector2 extents);
    static Vector2 GetTextAnchorPivot(TextAnchor anchor);
    void OnFillVBO(VertexList* vbo);

    // The layout element.
    void CalculateLayoutInputHorizontal() {}
    void CalculateLayoutInputVertical() {}
    float get_minWidth() { return 0.0f; }
    float get_preferredWidth();
    float get_flexibleWidth() { return -1.0f; }
    float get_minHeight() { return 0.0f; }
    float get_preferredHeight();
    float get_flexibleHeight() { return -1.0f; }
    int32_t get_layoutPriority() { return 0; }

    // Dispatch through the object's class.
    brevix::String* CallGetText();
    void CallSetText(brevix::String* value);
    BREVIX_CLASS(Text)
};
} // namespace OrmelEngine::UI
