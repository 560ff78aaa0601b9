/*
 * Turns arbitrary bytes into text and layout settings and lays the text out through the generator,
 * the layout cache and the native text generator, checking that their counts agree. A fixed header
 * of little fields comes first and the rest is the text, read both as UTF-16 units and as UTF-8.
 * LayOutTextInput reads the header at fixed offsets and Seed writes it in the same order, so the
 * two have to change together. The checks end up in a report; it is left to the callers to fail on
 * it.
 */
#include "tests/fuzz/TextLayoutHarness.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Runtime/Core/Utilities/UTF8.h"
#include "Runtime/IMGUI/RichTextParser.h"
#include "Runtime/IMGUI/TextGenerator.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/IMGUI/TextLayoutGenerator.h"
#include "support/FixedGlyphFonts.h"

namespace
{
// Flags 1, wrap width 4, height 4, anchor 4, alignment 1, tab size 1, font size 2, line spacing 4
// and scale 4 bytes.
const size_t kHeaderBytes = 25;

// A field that does not fit whole reads as zero: with 10 bytes of input the anchor at 9 would need
// 13, so it is 0. The copy is needed because the offsets are not aligned for their types.
template <class T>
T ReadField(const uint8_t* data, size_t size, size_t at)
{
    T value{};
    if (at + sizeof(T) <= size)
        std::memcpy(&value, data + at, sizeof(T));
    return value;
}

// The layout's vertices hold every laid-out character and the indices name only written ones.
template <class Vertex>
bool GeneratorCountsHold(TextLayoutGenerator<Vertex>& generator, const dynamic_array<Vertex>& vertices)
{
    // Four vertices per character and four more, so three characters need 16 and an index may be
    // 15 at most. The positions and advances have one entry more than there are characters, for
    // the end of the text.
    const size_t n = (size_t)generator.GetCharacterCount();
    if (vertices.size() < 4 * n + 4 || generator.GetVertexCount() > 4 * n + 4 || generator.GetVertexCount() % 4 != 0)
        return false;
    if (generator.GetCursorPositions().size() != n + 1 || generator.GetAdvances().size() != n + 1)
        return false;
    for (int32_t material = 0; material < generator.GetMaterialCount(); ++material)
        for (uint16_t index : generator.GetIndices(material))
            if (index >= 4 * n + 4)
                return false;
    return true;
}

void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    uint8_t raw[4];
    std::memcpy(raw, &value, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

std::vector<uint8_t> Seed(uint8_t flags, float wrap, float height, int32_t anchor, int8_t alignment, int8_t tabSize,
                          int16_t size, float lineSpacing, float scale, const std::u16string& text)
{
    std::vector<uint8_t> bytes{flags};
    PutFloat(bytes, wrap);
    PutFloat(bytes, height);
    uint8_t raw[4];
    std::memcpy(raw, &anchor, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
    bytes.push_back((uint8_t)alignment);
    bytes.push_back((uint8_t)tabSize);
    std::memcpy(raw, &size, 2);
    bytes.insert(bytes.end(), raw, raw + 2);
    PutFloat(bytes, lineSpacing);
    PutFloat(bytes, scale);
    // Units go low byte first, as LayOutTextInput puts them together again.
    for (char16_t unit : text)
    {
        bytes.push_back((uint8_t)(unit & 0xFF));
        bytes.push_back((uint8_t)(unit >> 8));
    }
    return bytes;
}
} // namespace

TextLayoutFuzzReport LayOutTextInput(const uint8_t* data, size_t size)
{
    TextLayoutFuzzReport report;
    const uint8_t flags = size > 0 ? data[0] : 0;
    const float wrapWidth = ReadField<float>(data, size, 1);
    const float maxHeight = ReadField<float>(data, size, 5);
    const int32_t anchor = ReadField<int32_t>(data, size, 9);
    const int8_t alignment = ReadField<int8_t>(data, size, 13);
    const int8_t tabSize = ReadField<int8_t>(data, size, 14);
    const int16_t fontSize = ReadField<int16_t>(data, size, 15);
    const float lineSpacing = ReadField<float>(data, size, 17);
    const float scale = ReadField<float>(data, size, 21);
    std::vector<uint16_t> units;
    // An odd last byte is dropped, and input no longer than the header gives an empty text.
    for (size_t at = kHeaderBytes; at + 1 < size; at += 2)
        units.push_back((uint16_t)(data[at] | (data[at + 1] << 8)));
    const UTF16String text(units.data(), (int32_t)units.size());
    {
        // The same bytes after the header taken as UTF-8. The minimum keeps a short input from
        // wrapping the length below zero; it gives an empty string.
        const std::string utf8(reinterpret_cast<const char*>(data) + std::min(size, kHeaderBytes),
                               size - std::min(size, kHeaderBytes));
        uint16_t buffer[16];
        const UTF16String converted = UTF16String::ConvertInto(utf8, buffer, 16);
        const UTF16String made(utf8);
        // A UTF-8 byte yields at most one UTF-16 unit, so up to 16 bytes must fit the buffer and
        // the result must point at it. An empty result may point elsewhere, and longer texts need
        // only match the string made directly.
        report.bufferConversionHolds = converted == made && converted.length() == made.length() &&
                                       (utf8.size() > 16 || converted.length() == 0 || converted.text() == buffer);
    }

    // The font is built so that short texts reach the special cases: a kerned pair, a character
    // without a glyph, a flipped glyph and a space with its own advance. Bit 8 of the flags makes
    // it dynamic.
    FixedGlyphFonts fonts;
    fonts.dynamic = (flags & 8) != 0;
    fonts.kerning[{'A', 'V'}] = -2.0f;
    fonts.missing.insert('m');
    TextLayoutGlyph turned = fonts.glyph;
    turned.flipped = true;
    fonts.glyphs['W'] = turned;
    TextLayoutGlyph space;
    space.advance = 4.0f;
    fonts.glyphs[' '] = space;

    dynamic_array<TextFormatChange> changes;
    // Parsed whatever the rich text bit says, so markup is read even when it is then laid out as
    // plain text.
    ParseRichText(text, changes, scale);
    report.changes = changes.size();

    TextLayoutSettings settings;
    settings.color = ColorRGBA32(200, 100, 50, 255);
    settings.size = fontSize;
    settings.extents = Vector2f(wrapWidth, maxHeight);
    settings.richText = (flags & 1) != 0;
    // The low two bits serve twice: they are the style, and singly they switch rich text and pixel
    // correction. Flags of 3 set all of these.
    settings.style = flags & 3;
    settings.lineSpacing = lineSpacing;
    settings.scale = scale;
    settings.alignment = alignment;
    settings.tabSize = tabSize;
    settings.pixelCorrect = (flags & 2) != 0;
    settings.allowVerticalOverflow = (flags & 4) != 0;
    // The output starts with stale vertices of another run.
    dynamic_array<TextLayoutVertex> vertices(7, TextLayoutVertex());
    TextLayoutGenerator<TextLayoutVertex> generator(text, *fonts.DefaultFont(), fonts, settings, vertices);
    generator.Prepare();
    report.characters = generator.GetCharacterCount();
    // Exact here, so the seven stale vertices must not be counted in. It has to be checked before
    // Generate; afterwards the array is only required to be large enough.
    report.vertexCountsHold = vertices.size() == 4 * (size_t)report.characters + 4;
    generator.Generate();
    report.vertexCountsHold = report.vertexCountsHold && GeneratorCountsHold(generator, vertices);
    (void)generator.GetBounds();

    // Lays the same text out once more through the cache, which has to arrive at the generator's
    // character count.
    TextLayout* layout = TextLayoutCache::Get(text, fonts.DefaultFont(), anchor, alignment, settings.richText,
                                              settings.pixelCorrect, settings.color, fontSize, wrapWidth,
                                              (float)tabSize, lineSpacing, flags & 3);
    if (layout == nullptr || layout->GetVertices().size() != 4 * (size_t)report.characters + 4 ||
        layout->GetCursorPositions().size() != (size_t)report.characters + 1)
        report.vertexCountsHold = false;
    if (layout != nullptr)
    {
        // The box is made of raw input numbers, so it may be negative, huge or NaN. Of anchor and
        // ~anchor one is negative and the other is not, as with 4 and -5, so both kinds of cursor
        // index are tried.
        const Rectf box(wrapWidth, maxHeight, lineSpacing, scale);
        (void)layout->GetAlignedPosition(box);
        (void)layout->GetCursorPosition(box, anchor);
        (void)layout->GetCursorPosition(box, ~anchor);
    }
    // The layout came from the cache and is not touched after this. Clearing also keeps a later
    // run from meeting an entry made with this run's fonts, which end with the call.
    TextLayoutCache::Clear();

    // Three bytes per unit are enough: a single unit takes at most three, and a surrogate pair
    // takes four for its two units. The string is then cut to the length written.
    std::string utf8(units.size() * 3, '\0');
    size_t bytes = 0;
    ConvertUTF16toUTF8(units.data(), units.size(), utf8.data(), &bytes);
    utf8.resize(bytes);
    TextGenerationSettings textSettings;
    textSettings.color = settings.color;
    textSettings.fontSize = fontSize;
    textSettings.lineSpacing = lineSpacing;
    textSettings.fontStyle = flags & 3;
    textSettings.richText = settings.richText;
    textSettings.resizeTextForBestFit = (flags & 16) != 0;
    // The tab size doubles as the smallest best-fit size and the font size as the largest, so the
    // range may be reversed or negative: the broken_markup seed gives 0 and -3.
    textSettings.resizeTextMinSize = tabSize;
    textSettings.resizeTextMaxSize = fontSize;
    textSettings.verticalOverflow = (flags & 64) != 0 ? kTextWrapModeOverflow : kTextWrapModeTruncate;
    textSettings.horizontalOverflow = (flags & 32) != 0 ? kTextWrapModeOverflow : kTextWrapModeWrap;
    textSettings.updateBounds = (flags & 2) != 0;
    textSettings.textAnchor = anchor;
    textSettings.generationExtents = Vector2f(wrapWidth, maxHeight);
    textSettings.pivot = Vector2f(scale, lineSpacing);
    textSettings.generateOutOfBounds = (flags & 4) != 0;
    NativeTextGenerator native;
    native.Populate(utf8, fonts.DefaultFont(), textSettings);
    report.generatorQuadsHold = native.IsGenerated() && native.GetVertexCount() % 4 == 0 &&
                                native.GetVertices().size() == (size_t)native.GetVertexCount();
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> TextLayoutSeeds()
{
    const float huge = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last seed leaves the rich text bit off, so its size tag is laid out as text while
    // ParseRichText still meets the oversized number.
    return {
        {"plain", Seed(0, 0.0f, huge, 0, 0, 4, 0, 1.0f, 1.0f, u"Hello\tworld\nsecond line")},
        {"wrapped_centred", Seed(2, 35.0f, huge, 4, 1, 4, 0, 1.0f, 1.0f, u"ab cd efghijkl\tm A V")},
        {"markup", Seed(1 | 8, 60.0f, huge, 2, 2, 4, 16, 1.5f, 1.0f,
                        u"<b>bold</b> <i>it<color=#ff000080>al</color></i> <size=30>big</size> "
                        u"<color='red'>x</color><material=9>y</material>")},
        {"quads", Seed(1 | 8 | 16, 80.0f, 40.0f, 7, 3, 2, 20, 1.0f, 1.0f,
                       u"a<quad size=20 x=0.5 y=0.1 width=0.5 height=0.25 material=3 color=#0f0>b"
                       u"<quad height=0><quad width=abc x=1e40>c")},
        {"broken_markup", Seed(1 | 4, -5.0f, 10.0f, 12, -1, 0, -3, 0.0f, 2.0f,
                               u"<b><i>x</b></i><color=#12><size=>\xD800z\xDC00<quad></quad></x>")},
        {"odd_numbers", Seed(2 | 32 | 64, nan, nan, -7, 5, 127, 32767, nan, 1e30f, u"<size=99999999999>\x01\x7F\r W")},
    };
}
