// The text layout generator over fixed glyph quads (every character 8 x 10, 1 right of and 2
// below the pen, advancing 10; lines 16 apart at the font's size 16; ascent 12): empty and blank
// texts, line ends, word wrap and broken words, tab stops, kerning, alignment, markup colours,
// materials and images, the maximum height, and the longest text laid out.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Runtime/IMGUI/TextLayoutGenerator.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
struct Laid
{
    dynamic_array<TextLayoutVertex> vertices;
    std::unique_ptr<TextLayoutGenerator<TextLayoutVertex>> generator;
    UTF16String text;
    bool prepared = false;
    bool generated = false;

    TextLayoutGenerator<TextLayoutVertex>* operator->() { return generator.get(); }
    // The quad's left edge and top.
    float Left(int character) const { return vertices[(size_t)character * 4].position.x; }
    float Top(int character) const { return vertices[(size_t)character * 4].position.y; }
    bool Degenerate(int character) const
    {
        const TextLayoutVertex* quad = vertices.data() + (size_t)character * 4;
        for (int corner = 1; corner < 4; ++corner)
            if (quad[corner].position.x != quad[0].position.x || quad[corner].position.y != quad[0].position.y)
                return false;
        return true;
    }
};

TextLayoutSettings Unlimited()
{
    TextLayoutSettings settings;
    settings.extents = Vector2f(0.0f, std::numeric_limits<float>::max());
    return settings;
}

Laid RunLayout(FixedGlyphFonts& fonts, const std::u16string& text, const TextLayoutSettings& settings = Unlimited())
{
    Laid laid;
    laid.text = UTF16String(reinterpret_cast<const uint16_t*>(text.data()), (int32_t)text.size());
    laid.generator = std::make_unique<TextLayoutGenerator<TextLayoutVertex>>(laid.text, *fonts.DefaultFont(), fonts,
                                                                             settings, laid.vertices);
    laid.prepared = laid.generator->Prepare();
    laid.generated = laid.generator->Generate();
    return laid;
}

class TextLayoutGeneratorTest : public ::testing::Test
{
protected:
    FixedGlyphFonts fonts;
};

TEST_F(TextLayoutGeneratorTest, EmptyTextIsOneLineOfTheBaseHeight)
{
    Laid laid = RunLayout(fonts, u"");
    EXPECT_TRUE(laid.prepared);
    EXPECT_TRUE(laid.generated);
    ASSERT_EQ(laid->GetLineStarts().size(), 1u);
    EXPECT_EQ(laid->GetLineHeights()[0], 16.0f);
    EXPECT_EQ(laid->GetVertexCount(), 4u);
    EXPECT_TRUE(laid.Degenerate(0));
    ASSERT_EQ(laid->GetCursorPositions().size(), 1u);
    EXPECT_EQ(laid->GetCursorPositions()[0].x, 0.0f);
    EXPECT_EQ(laid->GetCursorPositions()[0].y, 0.0f);
    const Rectf bounds = laid->GetBounds();
    EXPECT_EQ(bounds.width, 0.0f);
    EXPECT_EQ(bounds.height, 16.0f);

    // A character and a line end: two lines, the second empty.
    Laid two = RunLayout(fonts, u"a\n");
    ASSERT_EQ(two->GetLineStarts().size(), 2u);
    EXPECT_EQ(two->GetLineStarts()[1], 2);
    EXPECT_EQ(two->GetLineHeights()[1], 16.0f);
    EXPECT_EQ(two->GetBounds().height, 32.0f);
}

TEST_F(TextLayoutGeneratorTest, SpacesAloneHaveNoWidthInAnyAlignment)
{
    for (int32_t alignment : {0, 1, 2})
    {
        TextLayoutSettings settings = Unlimited();
        settings.alignment = alignment;
        Laid laid = RunLayout(fonts, u"   ", settings);
        EXPECT_EQ(laid->GetBounds().width, 0.0f) << alignment;
        EXPECT_EQ(laid->GetCursorPositions()[3].x, 30.0f) << "spaces move the pen but nothing else";
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(laid.Degenerate(i));
    }
}

TEST_F(TextLayoutGeneratorTest, LinesAlignAroundZeroAndOtherAlignmentsMoveNothing)
{
    const struct
    {
        int32_t alignment;
        float firstLeft, secondLeft, boundsX, boundsWidth;
    } cases[] = {{0, 1.0f, 1.0f, 0.0f, 20.0f}, {1, -9.0f, -4.0f, -10.0f, 20.0f}, {2, -19.0f, -9.0f, -20.0f, 20.0f},
                 {5, 1.0f, 1.0f, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.alignment);
        TextLayoutSettings settings = Unlimited();
        settings.alignment = c.alignment;
        Laid laid = RunLayout(fonts, u"ab\nc", settings);
        EXPECT_EQ(laid.Left(0), c.firstLeft);
        EXPECT_EQ(laid.Left(3), c.secondLeft);
        EXPECT_EQ(laid.Top(3), 18.0f);
        EXPECT_EQ(laid->GetBounds().x, c.boundsX);
        EXPECT_EQ(laid->GetBounds().width, c.boundsWidth);
    }
}

TEST_F(TextLayoutGeneratorTest, WrappingMovesTheWordThatDoesNotFit)
{
    TextLayoutSettings settings = Unlimited();
    settings.extents.x = 35.0f;
    settings.alignment = 1;
    Laid laid = RunLayout(fonts, u"ab cd", settings);
    ASSERT_EQ(laid->GetLineStarts().size(), 2u);
    EXPECT_EQ(laid->GetLineStarts()[1], 3);
    // The first line is centred by its word alone (20 wide), not its trailing space.
    EXPECT_EQ(laid.Left(0), 1.0f - 10.0f);
    // The second word starts the next line at x 0, then centred (20 wide).
    EXPECT_EQ(laid->GetCursorPositions()[3].y, 16.0f);
    EXPECT_EQ(laid.Left(3), 1.0f - 10.0f);
    EXPECT_EQ(laid.Top(3), 18.0f);

    // A word wider than the line breaks before the first character that passes it.
    settings.alignment = 0;
    Laid word = RunLayout(fonts, u"abcdef", settings);
    ASSERT_EQ(word->GetLineStarts().size(), 2u);
    EXPECT_EQ(word->GetLineStarts()[1], 3);
    EXPECT_EQ(word.Left(3), 1.0f);
    EXPECT_EQ(word.Top(3), 18.0f);
    EXPECT_EQ(word.Left(5), 21.0f);

    // A character wider than the wrap width at a line's start leaves an empty line before it.
    settings.extents.x = 5.0f;
    Laid wide = RunLayout(fonts, u"a", settings);
    ASSERT_EQ(wide->GetLineStarts().size(), 2u);
    EXPECT_EQ(wide.Top(0), 18.0f);
}

TEST_F(TextLayoutGeneratorTest, TabsStopEveryTabSizeOfSpaces)
{
    TextLayoutGlyph space = fonts.glyph;
    space.advance = 5.0f;
    fonts.glyphs[' '] = space;
    const struct
    {
        const char16_t* text;
        int character;
        float left;
    } cases[] = {{u"\ta", 1, 21.0f}, {u"a\tb", 2, 21.0f}, {u"aa\tb", 3, 41.0f}, {u"\t\tb", 2, 41.0f}};
    for (const auto& c : cases)
    {
        Laid laid = RunLayout(fonts, c.text);
        EXPECT_EQ(laid.Left(c.character), c.left) << std::string(c.text, c.text + 1);
        EXPECT_EQ(laid->GetAdvances()[(size_t)c.character - 1], 0.0f) << "a tab's advance is written";
    }
    // A stop past the wrap width ends the line; the next line has no indentation.
    TextLayoutSettings settings = Unlimited();
    settings.extents.x = 30.0f;
    Laid laid = RunLayout(fonts, u"aaa\tb", settings);
    ASSERT_EQ(laid->GetLineStarts().size(), 2u);
    EXPECT_EQ(laid.Left(4), 1.0f);
    EXPECT_EQ(laid.Top(4), 18.0f);
}

TEST_F(TextLayoutGeneratorTest, KerningReachesAcrossSpacesAndLineEnds)
{
    fonts.kerning[{'A', 'V'}] = -3.0f;
    Laid spaced = RunLayout(fonts, u"A V");
    EXPECT_EQ(spaced.Left(2), 20.0f - 3.0f + 1.0f);
    Laid lines = RunLayout(fonts, u"A\nV");
    EXPECT_EQ(lines.Left(2), -3.0f + 1.0f);
    Laid other = RunLayout(fonts, u"V A");
    EXPECT_EQ(other.Left(2), 21.0f);
    // At twice the font's size, twice the kerning.
    TextLayoutSettings settings = Unlimited();
    settings.size = 32;
    Laid large = RunLayout(fonts, u"AV", settings);
    EXPECT_EQ(large.Left(1), 10.0f - 6.0f + 1.0f);
}

TEST_F(TextLayoutGeneratorTest, MarkupIsSkippedAndColoursTheText)
{
    TextLayoutSettings settings = Unlimited();
    settings.richText = true;
    settings.color = ColorRGBA32(1, 2, 3, 4);
    Laid laid = RunLayout(fonts, u"<color=#f00>a</color>b", settings);
    EXPECT_EQ(laid.Left(12), 1.0f);
    EXPECT_EQ(laid.vertices[12 * 4].color.r, 255);
    EXPECT_EQ(laid.vertices[12 * 4].color.g, 0);
    EXPECT_EQ(laid.Left(21), 11.0f);
    EXPECT_EQ(laid.vertices[21 * 4].color.r, 1);
    // The markup's characters draw nothing; their cursors are the pen, their advances 0.
    for (int i : {0, 5, 11, 13, 20})
    {
        EXPECT_TRUE(laid.Degenerate(i)) << i;
        EXPECT_EQ(laid->GetAdvances()[(size_t)i], 0.0f) << i;
    }
    EXPECT_EQ(laid->GetCursorPositions()[5].x, 0.0f);
    EXPECT_EQ(laid->GetCursorPositions()[15].x, 10.0f);
    EXPECT_EQ(laid->GetIndices(0).size(), 12u);
    EXPECT_EQ(laid->GetBounds().width, 20.0f);

    // Bold, italic and size markup reach the font's glyph look-ups.
    fonts.glyphRequests.clear();
    RunLayout(fonts, u"<b><i><size=30>x</size></i></b>", settings);
    bool found = false;
    for (const FixedGlyphFonts::GlyphRequest& request : fonts.glyphRequests)
        found = found || (request.character == 'x' && request.size == 30 && request.style == 3);
    EXPECT_TRUE(found);

    // Without rich text the tags are text.
    settings.richText = false;
    Laid literal = RunLayout(fonts, u"<b>x</b>", settings);
    EXPECT_EQ(literal->GetIndices(0).size(), 8u * 6);
}

TEST_F(TextLayoutGeneratorTest, MaterialsBeyondTheEighthDrawWithTheFirst)
{
    TextLayoutSettings settings = Unlimited();
    settings.richText = true;
    LogRecorder log;
    Laid laid = RunLayout(fonts, u"a<material=9>b</material><material=2>c</material>", settings);
    EXPECT_EQ(log.CountContaining("Only 8 materials are allowed per TextMesh."), 1) << log.Texts();
    EXPECT_EQ(laid->GetMaterialCount(), 3);
    EXPECT_EQ(laid->GetIndices(0).size(), 12u);
    EXPECT_EQ(laid->GetIndices(1).size(), 0u);
    ASSERT_EQ(laid->GetIndices(2).size(), 6u);
    const int c = 37;
    EXPECT_EQ(laid->GetIndices(2)[2], 4 * c);
}

TEST_F(TextLayoutGeneratorTest, AnImageTakesItsTagsPlace)
{
    TextLayoutSettings settings = Unlimited();
    settings.richText = true;
    // Size 32 at the font's 16 with ascent 12: 24 high, and twice as wide from its rectangle.
    Laid laid = RunLayout(fonts, u"a<quad size=32 x=0.5 width=0.5 height=0.25 material=1>b", settings);
    const int last = 53;
    const TextLayoutVertex* image = laid.vertices.data() + (size_t)last * 4;
    EXPECT_EQ(image[0].position.x, 10.0f);
    EXPECT_EQ(image[1].position.x, 58.0f);
    // The line ends 24 high: it sits ascent × (24 / 16 - 1) = 6 lower than a plain one.
    EXPECT_EQ(image[0].position.y, 12.0f - 24.0f + 6.0f);
    EXPECT_EQ(image[2].position.y, 12.0f + 6.0f);
    EXPECT_EQ(laid.Top(0), 2.0f + 6.0f);
    EXPECT_FLOAT_EQ(image[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(image[0].uv.y, 0.25f);
    EXPECT_FLOAT_EQ(image[2].uv.x, 1.0f);
    ASSERT_EQ(laid->GetIndices(1).size(), 6u);
    EXPECT_EQ(laid->GetIndices(1)[2], 4 * last);
    EXPECT_EQ(laid.Left(last + 1), 59.0f);
    // The line is as high as the image.
    EXPECT_EQ(laid->GetLineHeights()[0], 24.0f);

    // No height, or not numbers: no width.
    for (const char16_t* flat : {u"<quad height=0>b", u"<quad width=nan>b", u"<quad x=inf>b"})
    {
        Laid none = RunLayout(fonts, flat, settings);
        const int b = (int)std::u16string(flat).size() - 1;
        EXPECT_EQ(none.Left(b), 1.0f) << b;
    }
}

TEST_F(TextLayoutGeneratorTest, TheMaximumHeightStopsTheLayout)
{
    TextLayoutSettings settings;
    settings.extents = Vector2f(0.0f, 20.0f);
    Laid cut = RunLayout(fonts, u"a\nb", settings);
    EXPECT_TRUE(cut.prepared);
    EXPECT_FALSE(cut.generated);
    EXPECT_EQ(cut->GetVertexCount(), 8u) << "b gets no quad";

    settings.allowVerticalOverflow = true;
    Laid over = RunLayout(fonts, u"a\nb", settings);
    EXPECT_FALSE(over.generated);
    EXPECT_EQ(over->GetVertexCount(), 16u);

    // Passing the height at the closing line end is no overflow.
    settings.allowVerticalOverflow = false;
    Laid one = RunLayout(fonts, u"ab", settings);
    EXPECT_TRUE(one.generated);
    // A wrapped word that would pass the height cuts the text before it.
    settings.extents = Vector2f(15.0f, 20.0f);
    Laid wrapped = RunLayout(fonts, u"abc", settings);
    EXPECT_FALSE(wrapped.generated);
    EXPECT_EQ(wrapped->GetVertexCount(), 4u);
    // A base line higher than the height does not fit at all.
    settings.extents = Vector2f(0.0f, 10.0f);
    Laid none = RunLayout(fonts, u"a", settings);
    EXPECT_FALSE(none.prepared);
}

TEST_F(TextLayoutGeneratorTest, OnlyTheFirst16382UnitsAreLaidOut)
{
    Laid laid = RunLayout(fonts, std::u16string(20000, u'a'));
    EXPECT_EQ(laid->GetCharacterCount(), 16382);
    EXPECT_EQ(laid.vertices.size(), 4u * 16383);
    EXPECT_EQ(laid->GetIndices(0).size(), 6u * 16382);
    uint16_t largest = 0;
    for (uint16_t index : laid->GetIndices(0))
        largest = std::max(largest, index);
    EXPECT_EQ(largest, 4 * 16381 + 3);
    Laid fits = RunLayout(fonts, std::u16string(16382, u'a'));
    EXPECT_EQ(fits->GetCharacterCount(), 16382);
    Laid under = RunLayout(fonts, std::u16string(16381, u'a'));
    EXPECT_EQ(under->GetCharacterCount(), 16381);
}
} // namespace
