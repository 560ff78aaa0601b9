#pragma once
// What the text layout asks of a font. The fonts sit above the immediate-mode GUI: they
// install their own access when the program starts (Runtime/Fonts/FontTextLayout.cpp); tests
// may install fixed glyph quads instead (support/FixedGlyphFonts.h). Null fonts are never
// passed in.

#include <cstdint>

#include "Runtime/Math/Rect.h"

class Font;
class Object;
struct TextFormatChange;

// One character of a font as the layout places it: its quad from the pen (`vert`: the quad's
// top at pen y - vert.y, its bottom vert.height further), its picture in the font's texture
// (`uv`, the quad's top edge at uv.y + uv.height) and the pen's advance. A flipped picture is
// stored turned across its anti-diagonal. A character the font lacks is all zeros.
struct TextLayoutGlyph
{
    Rectf vert = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Rectf uv = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    float advance = 0.0f;
    bool flipped = false;
};

// The font's fields the layout reads.
struct TextLayoutFontMetrics
{
    // The font's InstanceID: the cache's key.
    int32_t instanceID = 0;
    // The font's own size ("m_FontSize").
    int32_t fontSize = 0;
    float ascent = 0.0f;
    bool dynamic = false;
    // Whether the kerning table has any pair.
    bool hasKerning = false;
};

class TextLayoutFonts
{
public:
    virtual ~TextLayoutFonts() = default;
    // The built-in "Arial.ttf"; null when it cannot be had.
    virtual Font* GetDefaultFont() = 0;
    virtual void GetMetrics(Font& font, TextLayoutFontMetrics& metrics) = 0;
    // Makes sure the characters are in the font's texture at the size and style, and at those
    // the format changes give (a dynamic font renders the missing ones, which may rebuild its
    // texture and clear the layout cache). False when the font has no texture.
    virtual bool RequestCharacters(Font& font, const uint16_t* text, int32_t length, int32_t size, int32_t style,
                                   const TextFormatChange* changes, int32_t changeCount) = 0;
    // The character at the size and style (0: the font's own); all zeros when the font lacks it.
    virtual void GetGlyph(Font& font, uint32_t character, int32_t size, int32_t style, TextLayoutGlyph& glyph) = 0;
    // The distance between two lines' tops at the size.
    virtual float GetLineSpacing(Font& font, int32_t size) = 0;
    // The size whose line spacing is the height.
    virtual float GetFontSizeForLineSpacing(Font& font, float lineHeight) = 0;
    // The kerning of the pair, false when the table has none.
    virtual bool FindKerning(Font& font, uint16_t first, uint16_t second, float& kerning) = 0;
    // Layout units to world units of text drawn in the world ("m_PixelScale").
    virtual float GetPixelScale(Font& font) = 0;
    // The font the object is, null for none: users below the fonts hold fonts as references to
    // any object (text meshes).
    virtual Font* FindFont(Object* object)
    {
        (void)object;
        return nullptr;
    }
    bool IsDynamic(Font& font)
    {
        TextLayoutFontMetrics metrics;
        GetMetrics(font, metrics);
        return metrics.dynamic;
    }
};

// Installs the fonts' access; answers the one it replaces. Null lays out nothing.
TextLayoutFonts* SetTextLayoutFonts(TextLayoutFonts* fonts);
TextLayoutFonts* GetTextLayoutFonts();
