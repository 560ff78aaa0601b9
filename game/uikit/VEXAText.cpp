#include "game/uikit/VEXAText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "game/GameScripts.h"
#include "game/uikit/VEXAMath.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
namespace vexatext_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Halves away from zero.
float RoundHalfAway(float v)
{
    return std::round(v);
}

bool Is(std::u16string_view code, const char16_t* name)
{
    return code == name;
}

// The style names of three- and four-character codes: b, i, u, s.
bool* StyleFlag(char16_t name, bool& bold, bool& italic, bool& underline, bool& strike)
{
    switch (name)
    {
    case u'b':
        return &bold;
    case u'i':
        return &italic;
    case u'u':
        return &underline;
    case u's':
        return &strike;
    default:
        return nullptr;
    }
}

// The colour on top of the stack takes the stack's alpha, or is premultiplied by its own.
void PushColor(BetterList<OrmelEngine::Color>* colors, OrmelEngine::Color c, bool premultiply)
{
    if (premultiply && c.a != 1.0f)
        c = OrmelEngine::Color::Lerp(VEXAText::mInvisible, c, c.a);
    colors->Add(c);
}
} // namespace vexatext_detail

UIFont* VEXAText::bitmapFont;
OrmelEngine::Font* VEXAText::dynamicFont;
GlyphInfo* VEXAText::glyph;
int32_t VEXAText::fontSize = 16;
float VEXAText::fontScale = 1.0f;
float VEXAText::pixelDensity = 1.0f;
OrmelEngine::FontStyle VEXAText::fontStyle;
VEXAText::Alignment VEXAText::alignment = VEXAText::Alignment::Left;
OrmelEngine::Color VEXAText::tint{1.0f, 1.0f, 1.0f, 1.0f};
int32_t VEXAText::rectWidth = 1000000;
int32_t VEXAText::rectHeight = 1000000;
int32_t VEXAText::maxLines;
bool VEXAText::gradient;
OrmelEngine::Color VEXAText::gradientBottom{1.0f, 1.0f, 1.0f, 1.0f};
OrmelEngine::Color VEXAText::gradientTop{1.0f, 1.0f, 1.0f, 1.0f};
bool VEXAText::encoding;
float VEXAText::spacingX;
float VEXAText::spacingY;
bool VEXAText::premultiply;
VEXAText::SymbolStyle VEXAText::symbolStyle;
int32_t VEXAText::finalSize = 16;
float VEXAText::finalSpacingX;
float VEXAText::finalLineHeight = 16.0f;
float VEXAText::baseline;
bool VEXAText::useSymbols;
OrmelEngine::Color VEXAText::mInvisible;
BetterList<OrmelEngine::Color>* VEXAText::mColors;
float VEXAText::mAlpha = 1.0f;
OrmelEngine::CharacterInfo VEXAText::mTempChar;
BetterList<float>* VEXAText::mSizes;
OrmelEngine::Color32 VEXAText::s_c0;
OrmelEngine::Color32 VEXAText::s_c1;
brevix::Array<float>* VEXAText::mBoldOffset;

namespace vexatext_detail
{
brevix::Array<float>* NewBoldOffsets()
{
    static constexpr float kOffsets[8] = {-0.5f, 0.0f, 0.5f, 0.0f, 0.0f, -0.5f, 0.0f, 0.5f};
    brevix::Array<float>* offsets = brevix::NewArray<float>(8);
    std::copy(std::begin(kOffsets), std::end(kOffsets), offsets->data());
    return offsets;
}
} // namespace vexatext_detail

void VEXAText::cctor()
{
    const OrmelEngine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    bitmapFont = nullptr;
    dynamicFont = nullptr;
    glyph = brevix::New<GlyphInfo>();
    fontSize = 16;
    fontScale = 1.0f;
    pixelDensity = 1.0f;
    fontStyle = OrmelEngine::FontStyle::Normal;
    alignment = Alignment::Left;
    tint = white;
    rectWidth = 1000000;
    rectHeight = 1000000;
    maxLines = 0;
    gradient = false;
    gradientBottom = white;
    gradientTop = white;
    encoding = false;
    spacingX = 0.0f;
    spacingY = 0.0f;
    premultiply = false;
    symbolStyle = SymbolStyle::None;
    mInvisible = OrmelEngine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    mColors = BetterList<OrmelEngine::Color>::Create();
    mAlpha = 1.0f;
    mTempChar = OrmelEngine::CharacterInfo{};
    mSizes = BetterList<float>::Create();
    s_c0 = OrmelEngine::Color32{};
    s_c1 = OrmelEngine::Color32{};
    mBoldOffset = vexatext_detail::NewBoldOffsets();
}

void VEXAText::CreateShared()
{
    if (glyph == nullptr)
        glyph = brevix::New<GlyphInfo>();
    if (mColors == nullptr)
        mColors = BetterList<OrmelEngine::Color>::Create();
    if (mSizes == nullptr)
        mSizes = BetterList<float>::Create();
    if (mBoldOffset == nullptr)
        mBoldOffset = vexatext_detail::NewBoldOffsets();
}

namespace vexatext_statics
{
// The statics that are script objects come with the class's initialisation, which code of ours
// reaching the fields directly would not start.
void EnsureStatics()
{
    if (VEXAText::glyph == nullptr)
        brevix::RunClassInit(VEXAText::StaticClass());
}

// A digit outside the text reads as any other non-hexadecimal character.
int32_t DigitAt(brevix::String* text, int32_t position)
{
    return position >= 0 && position < text->length ? VEXAMath::HexToDecimal(text->Chars()[position]) : 15;
}

int32_t ByteAt(brevix::String* text, int32_t position)
{
    return (DigitAt(text, position) << 4) | DigitAt(text, position + 1);
}
} // namespace vexatext_statics

void VEXAText::Update(bool request)
{
    finalSize = OrmelEngine::Mathf::RoundToInt((float)fontSize / pixelDensity);
    finalSpacingX = spacingX * fontScale;
    finalLineHeight = ((float)fontSize + spacingY) * fontScale;
    useSymbols = vexatext_detail::IsSet(bitmapFont) && bitmapFont->get_hasSymbols() && encoding &&
                 symbolStyle != SymbolStyle::None;
    if (!vexatext_detail::IsSet(dynamicFont) || !request)
        return;
    dynamicFont->RequestCharactersInTexture(brevix::Intern(u")_-"), finalSize, fontStyle);
    if (!dynamicFont->GetCharacterInfo(u')', mTempChar, finalSize, fontStyle))
    {
        dynamicFont->RequestCharactersInTexture(brevix::Intern(u"A"), finalSize, fontStyle);
        if (!dynamicFont->GetCharacterInfo(u'A', mTempChar, finalSize, fontStyle))
        {
            baseline = 0.0f;
            return;
        }
    }
    const float yMax = mTempChar.vert.m_YMin + mTempChar.vert.m_Height;
    const float yMin = mTempChar.vert.m_YMin;
    baseline = vexatext_detail::RoundHalfAway(yMax + ((float)finalSize - yMax + yMin) * 0.5f);
}

void VEXAText::Prepare(brevix::String* text)
{
    if (vexatext_detail::IsSet(dynamicFont))
        dynamicFont->RequestCharactersInTexture(text, finalSize, fontStyle);
}

void VEXAText::MarkSymbolStarts(UIFont* font, uint64_t (&starts)[4])
{
    std::fill(std::begin(starts), std::end(starts), uint64_t{0});
    // The symbols matched are those of the end of the font's replacement chain.
    brevix::List<BMSymbol*>* symbols = font != nullptr ? font->get_symbols() : nullptr;
    if (symbols == nullptr)
        return;
    // Every symbol that may match starts with its sequence's first character; marking one that
    // cannot match only sends that character through the general step.
    for (BMSymbol* symbol : *symbols)
        if (symbol != nullptr && symbol->sequence != nullptr && symbol->sequence->length > 0 &&
            symbol->sequence->Chars()[0] < 256)
            starts[symbol->sequence->Chars()[0] >> 6] |= uint64_t{1} << (symbol->sequence->Chars()[0] & 63);
}

BMSymbol* VEXAText::GetSymbol(brevix::String* text, int32_t index, int32_t textLength)
{
    return vexatext_detail::IsSet(bitmapFont) ? bitmapFont->MatchSymbol(text, index, textLength) : nullptr;
}

namespace vexatext_widths
{
// A bitmap font's advance of the character after the previous one, in label pixels; 0 without a
// glyph.
inline float BitmapGlyphWidth(BMFont* bm, int32_t ch, int32_t prev, float fontScale)
{
    BMGlyph* g = bm != nullptr ? bm->GetGlyph(ch) : nullptr;
    if (g == nullptr)
        return 0.0f;
    // Taken wide: stored glyphs may hold any values.
    return fontScale * (float)(prev != 0 ? int64_t{g->advance} + g->GetKerning(prev) : int64_t{g->advance});
}

// GetGlyphWidth with its choice of font and its scale taken once for a walk over a text (nothing
// a walk calls changes the settings): each character then costs its glyph's look-up alone.
struct WidthSource
{
    bool bitmap = vexatext_detail::IsSet(VEXAText::bitmapFont);
    BMFont* glyphs = bitmap ? VEXAText::bitmapFont->get_bmFont() : nullptr;
    float scale = VEXAText::fontScale;

    float operator()(int32_t ch, int32_t prev) const
    {
        return bitmap ? BitmapGlyphWidth(glyphs, ch, prev, scale) : VEXAText::GetGlyphWidth(ch, prev);
    }
};

// The characters below 256 a walk has found plain (a glyph with an advance of 1 to 2^16, and no
// symbol starting with it), with their advances, as (stamp << 32) | advance: an entry stands only
// for the walk whose stamp it carries. A glyph with kerning pairs is entered with kKerned and its
// mask of the previous characters its pairs may name. Each walk takes a new stamp, so nothing a
// caller changes in the font between two walks (glyphs are script objects, written directly) is
// missed, and within a walk nothing changes the font. Main thread only, as the text engine.
struct PlainCharacters
{
    static constexpr uint32_t kCodes = 256;
    static constexpr int32_t kLargestAdvance = 1 << 16;
    static constexpr uint64_t kKerned = uint64_t{1} << 31;
    uint64_t entries[kCodes];
    uint64_t kerningMasks[kCodes];
    // Characters below 256 that begin a symbol of the walk's font: never plain.
    uint64_t symbolStarts[kCodes / 64];
    uint32_t stamp;

    // A new walk: no character is known plain yet.
    void Begin(UIFont* symbolFont)
    {
        if (++stamp == 0)
        {
            std::fill(std::begin(entries), std::end(entries), uint64_t{0});
            stamp = 1;
        }
        VEXAText::MarkSymbolStarts(symbolFont, symbolStarts);
    }
    bool StartsSymbol(uint32_t ch) const { return (symbolStarts[ch >> 6] >> (ch & 63) & 1) != 0; }
};
PlainCharacters s_PlainCharacters;

// Lays out the characters from i on that need nothing but their bitmap glyph's advance and
// kerning (no line break or control character, no symbol, a glyph, a kerning known without a
// walk, some width, room on the line) and answers where that run ends; the caller's general step
// takes the character there. A character below 256 met before in the walk costs one load from
// the plain table; others are looked up in the glyph pages and, when plain, entered in the table.
// The run has no call in it, so the pen stays in a register.
//
// At the font's own scale without spacing every width is a whole number, and so is the pen
// while it stays within 2^24, where floats count whole numbers exactly: the run then adds
// integers, which is the same sum without a float addition's latency per character. The two
// loops are written out: one loop over a step handed in measured half as fast again.
inline int32_t PlainRun(const char16_t* chars, int32_t i, int32_t length, BMFont* bm, bool symbols, float scale,
                        float spacing, float width, float& x, int32_t& prev)
{
    brevix::Array<brevix::Array<BMGlyph*>*>* pages = bm != nullptr ? bm->mPages : nullptr;
    if (pages == nullptr)
        return i;
    constexpr int32_t kMask = (1 << BMFont::kPageBits) - 1;
    constexpr int64_t kExact = int64_t{1} << 24;
    PlainCharacters& plain = s_PlainCharacters;
    const uint64_t* table = plain.entries;
    const uint64_t stamp = plain.stamp;
    const int32_t first = i;
    // The advance of a character not yet known plain, entering it when it is; false when the
    // general step must take it.
    auto admit = [&](int32_t at, int32_t& advance) __attribute__((always_inline)) -> bool {
        const int32_t ch = chars[at];
        if (ch < u' ' || (symbols && (uint32_t)ch < PlainCharacters::kCodes && plain.StartsSymbol((uint32_t)ch)))
            return false;
        brevix::Array<BMGlyph*>* stored = pages->data()[ch >> BMFont::kPageBits];
        BMGlyph* g = stored != nullptr ? stored->data()[ch & kMask] : nullptr;
        if (g == nullptr || g->advance == 0 || !g->KnownUnkerned(at > first ? chars[at - 1] : prev))
            return false;
        advance = g->advance;
        if ((uint32_t)ch >= PlainCharacters::kCodes || advance <= 0 || advance > PlainCharacters::kLargestAdvance)
            return true;
        // A glyph whose pairs name no character is as plain as one without pairs.
        if (g->kerning == nullptr || (g->KerningSeen() && g->mKerningMask == 0))
            plain.entries[ch] = stamp << 32 | (uint32_t)advance;
        else if (g->KerningSeen())
        {
            plain.entries[ch] = stamp << 32 | PlainCharacters::kKerned | (uint32_t)advance;
            plain.kerningMasks[ch] = g->mKerningMask;
        }
        return true;
    };
    // The advance of a character whose entry is of the walk: false when it is kerned after the
    // previous character (the general step then works the pair out).
    auto known = [&](int32_t at, uint64_t entry, int32_t& advance) __attribute__((always_inline)) -> bool {
        advance = (int32_t)(entry & (PlainCharacters::kKerned - 1));
        if ((entry & PlainCharacters::kKerned) == 0)
            return true;
        const int32_t before = at > first ? chars[at - 1] : prev;
        return before == 0 || (plain.kerningMasks[chars[at]] >> (before & 63) & 1) == 0;
    };
    const bool whole = scale == 1.0f && spacing == 0.0f && x > -(float)kExact && x < (float)kExact &&
                       x == (float)(int32_t)x;
    if (whole && width > -(float)kExact)
    {
        // The width is a whole number too: a pen fits below it compared as integers.
        const int64_t limit = width < (float)kExact ? (int64_t)width : kExact;
        int64_t pen = (int64_t)x;
        // Walked by pointer: the loop then keeps one counter.
        const char16_t* at = chars + i;
        const char16_t* const end = chars + length;
        for (; at != end; ++at)
        {
            // The common case decided by one branch: a known character without pairs (entries
            // hold advances of 1 to 2^16 only, so the pen, above -2^24, only grows here) that fits.
            const uint32_t ch = *at;
            const uint64_t entry = table[ch & (PlainCharacters::kCodes - 1)];
            int64_t next = pen + (int32_t)(uint32_t)entry;
            if ((((entry >> 31) ^ (stamp << 1)) | (ch >> 8) | (uint64_t)(limit - 1 - next) >> 63) != 0) [[unlikely]]
            {
                const int32_t index = (int32_t)(at - chars);
                int32_t advance = 0;
                if ((entry >> 32) == stamp && ch < PlainCharacters::kCodes ? !known(index, entry, advance)
                                                                          : !admit(index, advance))
                    break;
                next = pen + advance;
                // Within (-2^24, limit), as one unsigned comparison.
                if ((uint64_t)(next + kExact - 1) >= (uint64_t)(limit + kExact - 1))
                    break;
            }
            pen = next;
        }
        i = (int32_t)(at - chars);
        x = (float)pen;
    }
    else
    {
        float pen = x;
        for (; i < length; ++i)
        {
            const uint32_t ch = chars[i];
            const uint64_t entry = ch < PlainCharacters::kCodes ? table[ch] : 0;
            int32_t advance = 0;
            if ((entry >> 32) == stamp ? !known(i, entry, advance) : !admit(i, advance))
                break;
            float w = scale * (float)advance;
            if (w == 0.0f)
                break;
            w += spacing;
            if (!(pen + w < width))
                break;
            pen += w;
        }
        x = pen;
    }
    if (i > first)
        prev = chars[i - 1];
    return i;
}

// Whether a pen at x no longer fits the width, RoundToInt(x) > width: a pen below the width fits
// whatever the rounding, so only one near the edge is rounded.
inline bool PastWidth(float x, float width)
{
    return !(x < width) && (float)OrmelEngine::Mathf::RoundToInt(x) > width;
}
} // namespace vexatext_widths

float VEXAText::GetGlyphWidth(int32_t ch, int32_t prev)
{
    if (vexatext_detail::IsSet(bitmapFont))
        return vexatext_widths::BitmapGlyphWidth(bitmapFont->get_bmFont(), ch, prev, fontScale);
    if (vexatext_detail::IsSet(dynamicFont))
    {
        if (dynamicFont->GetCharacterInfo((char16_t)ch, mTempChar, finalSize, fontStyle))
            return mTempChar.width * fontScale * pixelDensity;
    }
    return 0.0f;
}

GlyphInfo* VEXAText::GetGlyph(int32_t ch, int32_t prev)
{
    vexatext_statics::EnsureStatics();
    GlyphInfo* info = glyph;
    if (vexatext_detail::IsSet(bitmapFont))
    {
        BMFont* bm = bitmapFont->get_bmFont();
        BMGlyph* g = bm != nullptr ? bm->GetGlyph(ch) : nullptr;
        if (g == nullptr)
            return nullptr;
        FillGlyph(info, g, prev);
        return info;
    }
    if (!vexatext_detail::IsSet(dynamicFont))
        return nullptr;
    if (!dynamicFont->GetCharacterInfo((char16_t)ch, mTempChar, finalSize, fontStyle))
        return nullptr;
    const OrmelEngine::Rect& vert = mTempChar.vert;
    const OrmelEngine::Rect& uv = mTempChar.uv;
    using vexatext_detail::RoundHalfAway;
    info->v0.x = vert.m_XMin;
    info->v1.x = info->v0.x + vert.m_Width;
    info->v0.y = vert.m_YMin + vert.m_Height - baseline;
    info->v1.y = info->v0.y - vert.m_Height;
    info->u0 = OrmelEngine::Vector2{uv.m_XMin, uv.m_YMin};
    info->u1 = OrmelEngine::Vector2{uv.m_XMin + uv.m_Width, uv.m_YMin + uv.m_Height};
    info->advance = mTempChar.width;
    info->channel = 0;
    info->rotatedUVs = mTempChar.flipped;
    info->v0 = OrmelEngine::Vector2{RoundHalfAway(info->v0.x), RoundHalfAway(info->v0.y)};
    info->v1 = OrmelEngine::Vector2{RoundHalfAway(info->v1.x), RoundHalfAway(info->v1.y)};
    const float scale = fontScale * pixelDensity;
    if (scale != 1.0f)
    {
        info->v0 = OrmelEngine::Vector2{info->v0.x * scale, info->v0.y * scale};
        info->v1 = OrmelEngine::Vector2{info->v1.x * scale, info->v1.y * scale};
        info->advance *= scale;
    }
    return info;
}

float VEXAText::ParseAlpha(brevix::String* text, int32_t index)
{
    return OrmelEngine::Mathf::Clamp01((float)vexatext_statics::ByteAt(brevix::NotNull(text), index + 1) / 255.0f);
}

OrmelEngine::Color VEXAText::ParseColor24(brevix::String* text, int32_t offset)
{
    auto byte = [&](int32_t i) { return vexatext_statics::ByteAt(brevix::NotNull(text), offset + i); };
    constexpr float k = 0.003921569f;
    return OrmelEngine::Color{(float)byte(0) * k, (float)byte(2) * k, (float)byte(4) * k, 1.0f};
}

OrmelEngine::Color VEXAText::ParseColor32(brevix::String* text, int32_t offset)
{
    auto byte = [&](int32_t i) { return vexatext_statics::ByteAt(brevix::NotNull(text), offset + i); };
    constexpr float k = 0.003921569f;
    return OrmelEngine::Color{(float)byte(0) * k, (float)byte(2) * k, (float)byte(4) * k, (float)byte(6) * k};
}

brevix::String* VEXAText::EncodeColor24(OrmelEngine::Color c)
{
    return VEXAMath::DecimalToHex24((int32_t)((uint32_t)VEXAMath::ColorToInt(c) >> 8));
}

brevix::String* VEXAText::EncodeAlpha(float a)
{
    return VEXAMath::DecimalToHex8(OrmelEngine::Mathf::Clamp(OrmelEngine::Mathf::RoundToInt(a * 255.0f), 0, 255));
}

brevix::String* VEXAText::EncodeColor32(OrmelEngine::Color c)
{
    return VEXAMath::DecimalToHex32(VEXAMath::ColorToInt(c));
}

bool VEXAText::ParseSymbol(brevix::String* text, int32_t& index)
{
    int32_t sub = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    return ParseSymbol(text, index, nullptr, false, sub, bold, italic, underline, strike);
}

bool VEXAText::ParseSymbol(brevix::String* text, int32_t& index, BetterList<OrmelEngine::Color>* colors,
                           bool premultiply, int32_t& sub, bool& bold, bool& italic, bool& underline, bool& strike)
{
    using vexatext_detail::Is;
    if (text == nullptr || index < 0)
        return false;
    const int32_t length = text->length;
    const int32_t i = index;
    if (i + 3 > length || text->Chars()[i] != u'[')
        return false;
    const std::u16string_view view = text->View();
    const char16_t* c = text->Chars();
    if (c[i + 2] == u']')
    {
        if (c[i + 1] == u'-')
        {
            if (colors != nullptr && colors->size > 1)
                colors->RemoveAt(colors->size - 1);
            index += 3;
            return true;
        }
        if (bool* flag = vexatext_detail::StyleFlag(c[i + 1], bold, italic, underline, strike))
        {
            *flag = true;
            index += 3;
            return true;
        }
    }
    if (i + 4 > length)
        return false;
    if (c[i + 3] == u']')
    {
        if (c[i + 1] == u'/')
            if (bool* flag = vexatext_detail::StyleFlag(c[i + 2], bold, italic, underline, strike))
            {
                *flag = false;
                index += 4;
                return true;
            }
        mAlpha = (float)(VEXAMath::HexToDecimal(c[i + 1]) * 16 + VEXAMath::HexToDecimal(c[i + 2])) / 255.0f;
        index += 4;
        return true;
    }
    if (i + 5 > length)
        return false;
    if (c[i + 4] == u']')
    {
        const std::u16string_view code = view.substr((size_t)i, 5);
        if (Is(code, u"[sub]") || Is(code, u"[sup]"))
        {
            sub = Is(code, u"[sub]") ? 1 : 2;
            index += 5;
            return true;
        }
    }
    if (i + 6 > length)
        return false;
    if (c[i + 5] == u']')
    {
        const std::u16string_view code = view.substr((size_t)i, 6);
        if (Is(code, u"[/sub]") || Is(code, u"[/sup]"))
        {
            sub = 0;
            index += 6;
            return true;
        }
        if (Is(code, u"[/url]"))
        {
            index += 6;
            return true;
        }
    }
    if (view.substr((size_t)i + 1, 4) == u"url=")
    {
        const size_t close = view.find(u']', (size_t)i + 4);
        index = close != std::u16string_view::npos ? (int32_t)close + 1 : length;
        return true;
    }
    if (i + 8 > length)
        return false;
    if (c[i + 7] == u']')
    {
        OrmelEngine::Color color = ParseColor24(text, i + 1);
        brevix::String* digits = brevix::Strings::ToUpper(brevix::Strings::Substring(text, i + 1, 6));
        if (!brevix::Strings::Equals(EncodeColor24(color), digits))
            return false;
        if (colors != nullptr)
        {
            color.a = colors->size > 0 ? colors->get_Item(colors->size - 1).a : 1.0f;
            vexatext_detail::PushColor(colors, color, premultiply);
        }
        index += 8;
        return true;
    }
    if (i + 10 > length || c[i + 9] != u']')
        return false;
    OrmelEngine::Color color = ParseColor32(text, i + 1);
    brevix::String* digits = brevix::Strings::ToUpper(brevix::Strings::Substring(text, i + 1, 8));
    if (!brevix::Strings::Equals(EncodeColor32(color), digits))
        return false;
    if (colors != nullptr)
        vexatext_detail::PushColor(colors, color, premultiply);
    index += 10;
    return true;
}

brevix::String* VEXAText::StripSymbols(brevix::String* text)
{
    if (text == nullptr)
        return nullptr;
    for (int32_t i = 0; i < text->length;)
    {
        if (text->Chars()[i] == u'[')
        {
            int32_t end = i;
            if (ParseSymbol(text, end) && end > i)
            {
                text = brevix::Strings::Remove(text, i, end - i);
                continue;
            }
        }
        ++i;
    }
    return text;
}

OrmelEngine::Vector2 VEXAText::CalculatePrintedSize(brevix::String* text)
{
    using OrmelEngine::Mathf;
    if (text == nullptr || text->length == 0)
        return OrmelEngine::Vector2{0.0f, 0.0f};
    if (encoding)
        text = StripSymbols(text);
    Prepare(text);
    // The settings in locals: the loop runs for every character, and its rare calls (symbols, a
    // dynamic font, rounding at the edge) would make the compiler read them again each time.
    const vexatext_widths::WidthSource widthOf;
    const float width = (float)rectWidth;
    const float spacing = finalSpacingX, lineHeight = finalLineHeight, scale = fontScale;
    const bool symbols = useSymbols;
    const char16_t* chars = text->Chars();
    float x = 0.0f, y = 0.0f, maxX = 0.0f;
    int32_t prev = 0;
    const int32_t length = text->length;
    const bool plain = widthOf.bitmap;
    if (plain)
        vexatext_widths::s_PlainCharacters.Begin(symbols ? bitmapFont : nullptr);
    for (int32_t i = 0; i < length; ++i)
    {
        if (plain)
        {
            i = vexatext_widths::PlainRun(chars, i, length, widthOf.glyphs, symbols, scale, spacing, width, x, prev);
            if (i == length)
                break;
        }
        const int32_t ch = chars[i];
        if (ch == u'\n')
        {
            maxX = std::max(maxX, x);
            x = 0.0f;
            y += lineHeight;
            continue;
        }
        if (ch < u' ')
            continue;
        float w = 0.0f;
        BMSymbol* symbol = symbols ? GetSymbol(text, i, length) : nullptr;
        if (symbol != nullptr)
            w = spacing + (float)symbol->get_advance() * scale;
        else
        {
            w = widthOf(ch, prev);
            if (w == 0.0f)
                continue;
            w += spacing;
        }
        if (vexatext_widths::PastWidth(x + w, width))
        {
            if (x > maxX)
                maxX = x - spacing;
            x = w;
            y += lineHeight;
        }
        else
            x += w;
        if (symbol != nullptr)
        {
            i += symbol->get_length() - 1;
            prev = 0;
        }
        else
            prev = ch;
    }
    return OrmelEngine::Vector2{x > maxX ? x - spacing : maxX, y + lineHeight};
}

int32_t VEXAText::CalculateOffsetToFit(brevix::String* text)
{
    if (text == nullptr || text->length == 0 || rectWidth < 1)
        return 0;
    vexatext_statics::EnsureStatics();
    Prepare(text);
    const vexatext_widths::WidthSource widthOf;
    const int32_t length = text->length;
    int32_t prev = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        BMSymbol* symbol = useSymbols ? GetSymbol(text, i, length) : nullptr;
        if (symbol != nullptr)
        {
            mSizes->Add(finalSpacingX + (float)symbol->get_advance() * fontScale);
            const int32_t rest = std::min(symbol->get_length() - 1, length - 1 - i);
            for (int32_t k = 0; k < rest; ++k)
                mSizes->Add(0.0f);
            i += rest;
            prev = 0;
            continue;
        }
        const int32_t ch = text->Chars()[i];
        const float w = widthOf(ch, prev);
        if (w != 0.0f)
            mSizes->Add(finalSpacingX + w);
        prev = ch;
    }
    float remaining = (float)rectWidth;
    int32_t k = mSizes->size;
    while (k > 0 && remaining > 0.0f)
        remaining -= mSizes->get_Item(--k);
    mSizes->size = 0;
    if (remaining < 0.0f)
        ++k;
    return k;
}

brevix::String* VEXAText::GetEndOfLineThatFits(brevix::String* text)
{
    const int32_t offset = CalculateOffsetToFit(text);
    return brevix::Strings::Substring(brevix::NotNull(text), offset);
}

void VEXAText::EndLine(brevix::StringBuilder* s)
{
    const int32_t last = s->get_Length() - 1;
    if (last > 0 && IsSpace(s->get_Chars(last)))
        s->set_Chars(last, u'\n');
    else
        s->Append(u'\n');
}

void VEXAText::ReplaceSpaceWithNewline(brevix::StringBuilder* s)
{
    const int32_t last = s->get_Length() - 1;
    if (last > 0 && IsSpace(s->get_Chars(last)))
        s->set_Chars(last, u'\n');
}

bool VEXAText::WrapText(brevix::String* text, brevix::String*& finalText, bool keepCharCount)
{
    using OrmelEngine::Mathf;
    if (rectWidth < 1 || rectHeight < 1 || finalLineHeight < 1.0f)
    {
        finalText = brevix::Strings::Empty();
        return false;
    }
    const float height =
        maxLines > 0 ? std::min((float)rectHeight, finalLineHeight * (float)maxLines) : (float)rectHeight;
    const float limit = maxLines > 0 ? (float)maxLines : 1000000.0f;
    const int32_t maxLineCount = Mathf::FloorToInt(std::min(limit, height / finalLineHeight) + 0.01f);
    if (maxLineCount == 0)
    {
        finalText = brevix::Strings::Empty();
        return false;
    }
    if (text == nullptr || text->length == 0)
        text = brevix::NewString(u" ");
    Prepare(text);
    const vexatext_widths::WidthSource widthOf;

    brevix::StringBuilder* sb = brevix::StringBuilder::New();
    auto copy = [&](int32_t from, int32_t count) {
        if (count > 0)
            sb->Append(text->View().substr((size_t)from, (size_t)count));
    };
    auto breakLine = [&] { keepCharCount ? ReplaceSpaceWithNewline(sb) : EndLine(sb); };
    const int32_t textLength = text->length;
    float remaining = (float)rectWidth;
    int32_t start = 0, offset = 0, lineCount = 1, prev = 0;
    bool lineIsEmpty = true, fits = true, eastern = false;

    for (; offset < textLength; ++offset)
    {
        const int32_t ch = text->Chars()[offset];
        // From the first ideograph on, spaces no longer end words and lines break anywhere.
        if (ch >= 0x3000)
            eastern = true;
        if (ch == u'\n')
        {
            if (lineCount == maxLineCount)
                break;
            remaining = (float)rectWidth;
            copy(start, offset - start + 1);
            lineIsEmpty = true;
            ++lineCount;
            start = offset + 1;
            prev = 0;
            continue;
        }
        // A code is copied with its word but takes no room.
        if (encoding)
        {
            int32_t after = offset;
            if (ParseSymbol(text, after) && after > offset)
            {
                offset = after - 1;
                continue;
            }
        }
        BMSymbol* symbol = useSymbols ? GetSymbol(text, offset, textLength) : nullptr;
        float width;
        if (symbol != nullptr)
            width = finalSpacingX + (float)symbol->get_advance() * fontScale;
        else
        {
            const float w = widthOf(ch, prev);
            if (w == 0.0f)
                continue;
            width = finalSpacingX + w;
        }
        remaining -= width;

        if (IsSpace(ch) && !eastern && start < offset)
        {
            int32_t count = offset - start + 1;
            // The last line's last word keeps no trailing space.
            if (lineCount == maxLineCount && remaining <= 0.0f)
                --count;
            copy(start, count);
            lineIsEmpty = false;
            start = offset + 1;
        }

        if (Mathf::RoundToInt(remaining) < 0)
        {
            if (lineIsEmpty || lineCount == maxLineCount)
            {
                // The line's only word is cut where it stops fitting.
                copy(start, offset - start);
                const bool space = IsSpace(ch);
                if (!space && !eastern)
                    fits = false;
                if (lineCount++ == maxLineCount)
                {
                    start = offset;
                    break;
                }
                breakLine();
                lineIsEmpty = true;
                prev = 0;
                if (space)
                {
                    start = offset + 1;
                    remaining = (float)rectWidth;
                }
                else
                {
                    start = offset;
                    remaining = (float)rectWidth - width;
                }
            }
            else
            {
                // The word goes to the next line and is measured again there.
                offset = start - 1;
                remaining = (float)rectWidth;
                ++lineCount;
                breakLine();
                lineIsEmpty = true;
                prev = 0;
                continue;
            }
        }

        if (symbol != nullptr)
        {
            offset += symbol->get_length() - 1;
            prev = 0;
        }
        else
            prev = ch;
    }

    // What is left: the rest of the text, or the last line's text before a stopping '\n'.
    copy(start, std::min(offset, textLength) - start);
    finalText = sb->ToString();
    if (!fits)
        return false;
    return offset >= textLength || lineCount <= std::min(maxLines, maxLineCount);
}

BREVIX_DEFINE_CLASS(GlyphInfo, brevix::Object, kGameImage, "", "GlyphInfo", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("v0", &GlyphInfo::v0, kFieldPublic);
    d.AddField("v1", &GlyphInfo::v1, kFieldPublic);
    d.AddField("u0", &GlyphInfo::u0, kFieldPublic);
    d.AddField("u1", &GlyphInfo::u1, kFieldPublic);
    d.AddField("advance", &GlyphInfo::advance, kFieldPublic);
    d.AddField("channel", &GlyphInfo::channel, kFieldPublic);
    d.AddField("rotatedUVs", &GlyphInfo::rotatedUVs, kFieldPublic);
    d.AddCtor<&GlyphInfo::ctor>();
}

BREVIX_DEFINE_CLASS(VEXAText, brevix::Object, kGameImage, "", "VEXAText", brevix::kTypePublic | brevix::kTypeAbstract)
{
    using namespace brevix;
    using Self = VEXAText;
    d.AddStaticField("bitmapFont", &Self::bitmapFont, kFieldPublic);
    d.AddStaticField("dynamicFont", &Self::dynamicFont, kFieldPublic);
    d.AddStaticField("glyph", &Self::glyph, kFieldPublic);
    d.AddStaticField("fontSize", &Self::fontSize, kFieldPublic);
    d.AddStaticField("fontScale", &Self::fontScale, kFieldPublic);
    d.AddStaticField("pixelDensity", &Self::pixelDensity, kFieldPublic);
    d.AddStaticField("fontStyle", &Self::fontStyle, kFieldPublic);
    d.AddStaticField("alignment", &Self::alignment, kFieldPublic);
    d.AddStaticField("tint", &Self::tint, kFieldPublic);
    d.AddStaticField("rectWidth", &Self::rectWidth, kFieldPublic);
    d.AddStaticField("rectHeight", &Self::rectHeight, kFieldPublic);
    d.AddStaticField("maxLines", &Self::maxLines, kFieldPublic);
    d.AddStaticField("gradient", &Self::gradient, kFieldPublic);
    d.AddStaticField("gradientBottom", &Self::gradientBottom, kFieldPublic);
    d.AddStaticField("gradientTop", &Self::gradientTop, kFieldPublic);
    d.AddStaticField("encoding", &Self::encoding, kFieldPublic);
    d.AddStaticField("spacingX", &Self::spacingX, kFieldPublic);
    d.AddStaticField("spacingY", &Self::spacingY, kFieldPublic);
    d.AddStaticField("premultiply", &Self::premultiply, kFieldPublic);
    d.AddStaticField("symbolStyle", &Self::symbolStyle, kFieldPublic);
    d.AddStaticField("finalSize", &Self::finalSize, kFieldPublic);
    d.AddStaticField("finalSpacingX", &Self::finalSpacingX, kFieldPublic);
    d.AddStaticField("finalLineHeight", &Self::finalLineHeight, kFieldPublic);
    d.AddStaticField("baseline", &Self::baseline, kFieldPublic);
    d.AddStaticField("useSymbols", &Self::useSymbols, kFieldPublic);
    d.AddStaticField("mInvisible", &Self::mInvisible, kFieldPrivate);
    d.AddStaticField("mColors", &Self::mColors, kFieldPrivate);
    d.AddStaticField("mAlpha", &Self::mAlpha, kFieldPrivate);
    d.AddStaticField("mTempChar", &Self::mTempChar, kFieldPrivate);
    d.AddStaticField("mSizes", &Self::mSizes, kFieldPrivate);
    d.AddStaticField("s_c0", &Self::s_c0, kFieldPrivate);
    d.AddStaticField("s_c1", &Self::s_c1, kFieldPrivate);
    d.AddStaticField("mBoldOffset", &Self::mBoldOffset, kFieldPrivate);
    d.AddStaticCtor<&Self::CreateShared>();
    d.AddMethod<static_cast<void (*)(bool)>(&Self::Update)>("Update", kMethodPublic, {"request"});
    d.AddMethod<&Self::Prepare>("Prepare", kMethodPublic, {"text"});
    d.AddMethod<&Self::GetSymbol>("GetSymbol", kMethodPublic, {"text", "index", "textLength"});
    d.AddMethod<&Self::GetGlyphWidth>("GetGlyphWidth", kMethodPublic, {"ch", "prev"});
    d.AddMethod<&Self::GetGlyph>("GetGlyph", kMethodPublic, {"ch", "prev"});
    d.AddMethod<&Self::EncodeAlpha>("EncodeAlpha", kMethodPublic, {"a"});
    d.AddMethod<&Self::StripSymbols>("StripSymbols", kMethodPublic, {"text"});
    d.AddMethod<&Self::CalculatePrintedSize>("CalculatePrintedSize", kMethodPublic, {"text"});
    d.AddMethod<&Self::CalculateOffsetToFit>("CalculateOffsetToFit", kMethodPublic, {"text"});
    d.AddMethod<&Self::GetEndOfLineThatFits>("GetEndOfLineThatFits", kMethodPublic, {"text"});
    d.AddMethod<&Self::Align>("Align", kMethodPublic, {"verts", "indexOffset", "printedWidth"});
    d.AddMethod<&Self::Print>("Print", kMethodPublic, {"text", "verts", "uvs", "cols"});
    d.AddMethod<&Self::PrintCharacterPositions>("PrintCharacterPositions", kMethodPublic, {"text", "verts", "indices"});
    d.AddMethod<&Self::PrintCaretAndSelection>("PrintCaretAndSelection", kMethodPublic,
                                               {"text", "start", "end", "caret", "highlight"});
    d.AddMethod<&Self::GetClosestCharacter>("GetClosestCharacter", kMethodPublic, {"verts", "pos"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::VEXAText::Alignment, Game::kGameImage, "", "VEXAText+Alignment")
{
    using T = Game::VEXAText::Alignment;
    BREVIX_ENUM_VALUE(T, Automatic);
    BREVIX_ENUM_VALUE(T, Left);
    BREVIX_ENUM_VALUE(T, Center);
    BREVIX_ENUM_VALUE(T, Right);
    BREVIX_ENUM_VALUE(T, Justified);
}

BREVIX_DEFINE_ENUM(Game::VEXAText::SymbolStyle, Game::kGameImage, "", "VEXAText+SymbolStyle")
{
    using T = Game::VEXAText::SymbolStyle;
    BREVIX_ENUM_VALUE(T, None);
    BREVIX_ENUM_VALUE(T, Normal);
    BREVIX_ENUM_VALUE(T, Colored);
}
