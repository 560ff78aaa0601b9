#pragma once
// The text layout's fonts replaced by fixed glyph quads while it lives, for tests that check
// where text goes without a font file: every character from 32 up has the same quad and
// advance unless a table entry says otherwise; characters listed as missing have none. The
// fonts are stand-in addresses that nothing dereferences: the default one has instance
// identifier 1, the other 2. Line spacing is the size asked for (the font's own size when 0),
// kerning pairs come from a table.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/IMGUI/TextFormatChange.h"
#include "Runtime/IMGUI/TextLayout.h"

class FixedGlyphFonts : public TextLayoutFonts
{
public:
    FixedGlyphFonts() : m_Previous(SetTextLayoutFonts(this))
    {
        glyph.vert = Rectf(1.0f, -2.0f, 8.0f, -10.0f);
        glyph.uv = Rectf(0.25f, 0.5f, 0.125f, -0.25f);
        glyph.advance = 10.0f;
    }
    ~FixedGlyphFonts() override { SetTextLayoutFonts(m_Previous); }
    FixedGlyphFonts(const FixedGlyphFonts&) = delete;
    FixedGlyphFonts& operator=(const FixedGlyphFonts&) = delete;

    // Stand-in fonts: the default one and another.
    Font* DefaultFont() { return reinterpret_cast<Font*>(&m_DefaultFontTag); }
    Font* OtherFont() { return reinterpret_cast<Font*>(&m_OtherFontTag); }

    Font* GetDefaultFont() override { return hasDefaultFont ? DefaultFont() : nullptr; }
    void GetMetrics(Font& font, TextLayoutFontMetrics& metrics) override
    {
        metrics.instanceID = &font == OtherFont() ? 2 : 1;
        metrics.fontSize = fontSize;
        metrics.ascent = ascent;
        metrics.dynamic = dynamic;
        metrics.hasKerning = !kerning.empty();
    }
    bool RequestCharacters(Font& font, const uint16_t* text, int32_t length, int32_t size, int32_t style,
                           const TextFormatChange* changes, int32_t changeCount) override
    {
        std::u16string units((size_t)length, u'\0');
        for (int32_t i = 0; i < length; ++i)
            units[(size_t)i] = (char16_t)text[i];
        requests.push_back(Request{&font, units, size, style, std::vector<TextFormatChange>(changes, changes + changeCount)});
        if (onRequest)
            onRequest();
        return true;
    }
    void GetGlyph(Font&, uint32_t character, int32_t size, int32_t style, TextLayoutGlyph& out) override
    {
        glyphRequests.push_back(GlyphRequest{character, size, style});
        if (missing.count(character) != 0)
        {
            out = TextLayoutGlyph();
            return;
        }
        const auto special = glyphs.find(character);
        out = special != glyphs.end() ? special->second : glyph;
    }
    float GetLineSpacing(Font&, int32_t size) override { return size != 0 ? (float)size * lineSpacing / (float)fontSize : lineSpacing; }
    float GetFontSizeForLineSpacing(Font&, float lineHeight) override { return (float)fontSize * lineHeight / lineSpacing; }
    bool FindKerning(Font&, uint16_t first, uint16_t second, float& value) override
    {
        const auto found = kerning.find({first, second});
        if (found == kerning.end())
            return false;
        value = found->second;
        return true;
    }
    float GetPixelScale(Font&) override { return pixelScale; }

    struct Request
    {
        Font* font;
        std::u16string text;
        int32_t size, style;
        std::vector<TextFormatChange> changes;
    };
    struct GlyphRequest
    {
        uint32_t character;
        int32_t size, style;
    };

    TextLayoutGlyph glyph;
    std::map<uint32_t, TextLayoutGlyph> glyphs;
    std::set<uint32_t> missing;
    float lineSpacing = 16.0f;
    int32_t fontSize = 16;
    float ascent = 12.0f;
    std::map<std::pair<uint16_t, uint16_t>, float> kerning;
    std::vector<GlyphRequest> glyphRequests;
    float pixelScale = 0.1f;
    bool dynamic = true;
    bool hasDefaultFont = true;
    std::vector<Request> requests;
    // Called on every request after it is recorded (a font rebuilding its texture, say).
    void (*onRequest)() = nullptr;

private:
    TextLayoutFonts* m_Previous;
    char m_DefaultFontTag = 0;
    char m_OtherFontTag = 0;
};
