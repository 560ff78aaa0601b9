// The fonts as the text layout (Runtime/IMGUI/TextLayoutFonts.h) sees them: installed when the
// program starts, so that every text laid out reads characters, kerning, line spacing and
// pixel scale from the font asset, with the built-in "Arial.ttf" for text that names no font.

#include <algorithm>

#include "Runtime/Fonts/Font.h"
#include "Runtime/IMGUI/TextLayoutFonts.h"
#include "Runtime/Misc/BuiltinResourceManager.h"

namespace
{
class FontLayoutAccess : public TextLayoutFonts
{
public:
    Font* GetDefaultFont() override { return GetBuiltinResource<Font>("Arial.ttf"); }
    void GetMetrics(Font& font, TextLayoutFontMetrics& metrics) override
    {
        metrics.instanceID = (int32_t)font.GetInstanceID();
        metrics.fontSize = font.GetFontSize();
        metrics.ascent = font.GetAscent();
        metrics.dynamic = font.IsDynamic();
        metrics.hasKerning = !font.GetKerningValues().empty();
    }
    bool RequestCharacters(Font& font, const uint16_t* text, int32_t length, int32_t size, int32_t style,
                           const TextFormatChange* changes, int32_t changeCount) override
    {
        return font.RequestCharactersInTexture(text, length, size, style, changes, changeCount);
    }
    void GetGlyph(Font& font, uint32_t character, int32_t size, int32_t style, TextLayoutGlyph& glyph) override
    {
        font.GetCharacterInfo(character, size, style, glyph.vert, glyph.uv, glyph.flipped);
        glyph.advance = font.GetCharacterAdvance(character, size, style);
    }
    float GetLineSpacing(Font& font, int32_t size) override { return font.GetLineSpacing(size); }
    float GetFontSizeForLineSpacing(Font& font, float lineHeight) override
    {
        return font.GetFontSizeForLineSpacing(lineHeight);
    }
    bool FindKerning(Font& font, uint16_t first, uint16_t second, float& kerning) override
    {
        // The table is sorted by the pair.
        const KerningValues& values = font.GetKerningValues();
        const std::pair<uint16_t, uint16_t> pair(first, second);
        const KerningValue* found = std::lower_bound(
            values.begin(), values.end(), pair, [](const KerningValue& value, const std::pair<uint16_t, uint16_t>& key) {
                return value.first < key;
            });
        if (found == values.end() || found->first != pair)
            return false;
        kerning = found->second;
        return true;
    }
    float GetPixelScale(Font& font) override { return font.GetPixelScale(); }
    Font* FindFont(Object* object) override { return dynamic_pptr_cast<Font>(object); }
};

FontLayoutAccess s_FontLayoutAccess;
const bool s_FontLayoutAccessInstalled = (SetTextLayoutFonts(&s_FontLayoutAccess), true);
} // namespace
