// The fonts as the text layout (Runtime/IMGUI/TextLayout.h) sees them: installed when the
// program starts, so that every text laid out reads characters, line spacing and pixel scale
// from the font asset, with the built-in "Arial.ttf" for text that names no font.

#include "Runtime/Fonts/Font.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Misc/BuiltinResourceManager.h"

namespace
{
class FontLayoutAccess : public TextLayoutFonts
{
public:
    Font* GetDefaultFont() override { return GetBuiltinResource<Font>("Arial.ttf"); }
    bool IsDynamic(Font& font) override { return font.IsDynamic(); }
    void RequestCharacters(Font& font, const uint16_t* text, int32_t length, int32_t size, int32_t style) override
    {
        font.RequestCharactersInTexture(text, length, size, style);
    }
    bool GetGlyph(Font& font, uint32_t character, int32_t size, int32_t style, TextLayoutGlyph& glyph) override
    {
        if (!font.HasCharacter(character, size, style))
            return false;
        font.GetCharacterInfo(character, size, style, glyph.vert, glyph.uv, glyph.flipped);
        glyph.advance = font.GetCharacterAdvance(character, size, style);
        return true;
    }
    float GetLineSpacing(Font& font, int32_t size) override { return font.GetLineSpacing(size); }
    float GetPixelScale(Font& font) override { return font.GetPixelScale(); }
    Font* FindFont(Object* object) override { return dynamic_pptr_cast<Font>(object); }
};

FontLayoutAccess s_FontLayoutAccess;
const bool s_FontLayoutAccessInstalled = (SetTextLayoutFonts(&s_FontLayoutAccess), true);
} // namespace
