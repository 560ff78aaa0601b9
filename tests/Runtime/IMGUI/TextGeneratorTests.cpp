// The script-side text generator over fixed glyph quads (every character advancing 10, 2 below
// the pen; a line as high as the size, 16 for the font's own): the sizes the best-fit search
// tries, placement in the box by anchor and pivot, overflow, and what stays when nothing can be
// generated.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/IMGUI/TextGenerator.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "support/EngineAllocationCounter.h"
#include "support/FixedGlyphFonts.h"

namespace
{
class TextGeneratorTest : public ::testing::Test
{
protected:
    // The sizes of the layouts run, in order (each asks for a space, then the text).
    std::vector<int32_t> LaidSizes() const
    {
        std::vector<int32_t> sizes;
        for (const FixedGlyphFonts::Request& request : fonts.requests)
            if (request.text != u" ")
                sizes.push_back(request.size);
        return sizes;
    }

    TextGenerationSettings BestFit(int32_t fontSize, float boxHeight) const
    {
        TextGenerationSettings settings;
        settings.fontSize = fontSize;
        settings.resizeTextForBestFit = true;
        settings.resizeTextMinSize = 10;
        settings.resizeTextMaxSize = 40;
        settings.generationExtents = Vector2f(1000.0f, boxHeight);
        return settings;
    }

    FixedGlyphFonts fonts;
    NativeTextGenerator generator;
};

TEST_F(TextGeneratorTest, BestFitSearchesTheLargestSizeThatFits)
{
    // Every size up to 23 fits a box 23.5 high.
    generator.Populate("fit", fonts.DefaultFont(), BestFit(14, 23.5f));
    ASSERT_TRUE(generator.IsGenerated());
    EXPECT_EQ(LaidSizes(), (std::vector<int32_t>{14, 27, 20, 23, 25, 24, 23}));
    EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 23);
    EXPECT_EQ(generator.GetLines()[0].height, 23);

    // Only the minimum would fit: it is never tried, and the clamped size is laid out.
    fonts.requests.clear();
    generator.Populate("fit", fonts.DefaultFont(), BestFit(14, 10.5f));
    EXPECT_EQ(LaidSizes(), (std::vector<int32_t>{14, 12, 11, 14}));
    EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 14);

    // The start size is clamped into the range; without best fit only it is laid out.
    fonts.requests.clear();
    generator.Populate("fit", fonts.DefaultFont(), BestFit(60, 1000.0f));
    EXPECT_EQ(LaidSizes().front(), 40);
    EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 40);
    fonts.requests.clear();
    TextGenerationSettings plain = BestFit(60, 10.0f);
    plain.resizeTextForBestFit = false;
    generator.Populate("fit", fonts.DefaultFont(), plain);
    EXPECT_EQ(LaidSizes(), (std::vector<int32_t>{60}));
}

TEST_F(TextGeneratorTest, TheBlockIsPlacedInTheBoxByAnchorAndPivot)
{
    fonts.lineSpacing = 20.0f;
    fonts.fontSize = 20;
    // Box 100 x 50 around its centre, a text 20 high: where the first line's top and the line's
    // start go.
    const struct
    {
        int32_t anchor;
        float left, top;
    } cases[] = {{kTextAnchorUpperLeft, -50.0f, 25.0f}, {kTextAnchorMiddleLeft, -50.0f, 10.0f},
                 {kTextAnchorLowerLeft, -50.0f, -5.0f}, {kTextAnchorUpperCenter, -5.0f, 25.0f},
                 {kTextAnchorLowerRight, 40.0f, -5.0f}, {12, -50.0f, 25.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.anchor);
        TextGenerationSettings settings;
        settings.textAnchor = c.anchor;
        settings.pivot = Vector2f(0.5f, 0.5f);
        settings.generationExtents = Vector2f(100.0f, 50.0f);
        generator.Populate("a", fonts.DefaultFont(), settings);
        ASSERT_TRUE(generator.IsGenerated());
        ASSERT_EQ(generator.GetCharacterCount(), 2);
        EXPECT_EQ(generator.GetCharacters()[0].cursorPos.x, c.left);
        EXPECT_EQ(generator.GetCharacters()[0].cursorPos.y, c.top);
        EXPECT_EQ(generator.GetCharacters()[0].charWidth, 10.0f);
        // The glyph hangs 2 below the line's top, y upwards now.
        const UIVertex& corner = generator.GetVertices()[0];
        EXPECT_EQ(corner.position.x, c.left + 1.0f);
        EXPECT_EQ(corner.position.y, c.top - 2.0f);
        EXPECT_EQ(corner.normal.z, -1.0f);
        EXPECT_EQ(corner.tangent.w, -1.0f);
        EXPECT_EQ(generator.GetRectExtentsSize().x, 100.0f);
    }
}

TEST_F(TextGeneratorTest, OverflowAndTruncation)
{
    TextGenerationSettings settings;
    settings.generationExtents = Vector2f(25.0f, 100.0f);
    generator.Populate("aaaa", fonts.DefaultFont(), settings);
    EXPECT_EQ(generator.GetLineCount(), 2);
    EXPECT_EQ(generator.GetVertexCount(), 20);

    // Horizontal overflow wraps nothing; with bounds updated the box is as wide as the text.
    settings.horizontalOverflow = kTextWrapModeOverflow;
    settings.updateBounds = true;
    generator.Populate("aaaa", fonts.DefaultFont(), settings);
    EXPECT_EQ(generator.GetLineCount(), 1);
    EXPECT_EQ(generator.GetRectExtentsSize().x, 40.0f);
    EXPECT_EQ(generator.GetRectExtentsSize().y, 100.0f);

    // A box for one line: the second gets no quads, unless out of bounds is allowed.
    TextGenerationSettings one;
    one.generationExtents = Vector2f(1000.0f, 20.0f);
    generator.Populate("a\nb", fonts.DefaultFont(), one);
    ASSERT_TRUE(generator.IsGenerated());
    EXPECT_EQ(generator.GetVertexCount(), 8);
    one.generateOutOfBounds = true;
    generator.Populate("a\nb", fonts.DefaultFont(), one);
    EXPECT_EQ(generator.GetVertexCount(), 16);
    EXPECT_EQ(generator.GetLineCount(), 2);

    // A box lower than a line: nothing is laid out, and the block is placed from the box's top
    // even when anchored in the middle (y 5 there, the box being 10 high above its pivot).
    TextGenerationSettings low;
    low.generationExtents = Vector2f(1000.0f, 10.0f);
    low.textAnchor = kTextAnchorMiddleLeft;
    generator.Populate("a\nb", fonts.DefaultFont(), low);
    ASSERT_TRUE(generator.IsGenerated());
    EXPECT_EQ(generator.GetVertexCount(), 0);
    EXPECT_EQ(generator.GetCharacters()[0].cursorPos.y, 10.0f);
}

TEST_F(TextGeneratorTest, WithoutAFontNothingIsGeneratedAndTheArraysStay)
{
    TextGenerationSettings settings;
    settings.generationExtents = Vector2f(100.0f, 100.0f);
    generator.Populate("ab", fonts.DefaultFont(), settings);
    ASSERT_TRUE(generator.IsGenerated());
    EXPECT_EQ(generator.GetVertexCount(), 12);
    generator.Populate("ab", nullptr, settings);
    EXPECT_FALSE(generator.IsGenerated());
    EXPECT_EQ(generator.GetVertexCount(), 0);
    EXPECT_EQ(generator.GetCharacterCount(), 0);
    EXPECT_EQ(generator.GetLineCount(), 0);
    EXPECT_EQ(generator.GetVertices().size(), 12u);
}
TEST_F(TextGeneratorTest, ATextLaidOutAgainReportsOnlyItselfAndAllocatesNothing)
{
    // Long, marked-up and wrapped first: what a shorter text after it reports is its own.
    TextGenerationSettings settings;
    settings.richText = true;
    settings.generationExtents = Vector2f(45.0f, 1000.0f);
    generator.Populate("<b>aaaa</b> <size=30>bbbb</size>\ncccc dddd", fonts.DefaultFont(), settings);
    ASSERT_TRUE(generator.IsGenerated());
    ASSERT_GT(generator.GetLineCount(), 2);
    settings.generationExtents = Vector2f(1000.0f, 1000.0f);
    generator.Populate("12:34", fonts.DefaultFont(), settings);
    EXPECT_EQ(generator.GetLineCount(), 1);
    EXPECT_EQ(generator.GetCharacterCount(), 6);
    EXPECT_EQ(generator.GetVertexCount(), 24);
    EXPECT_EQ(generator.GetLines()[0].height, 16);
    EXPECT_EQ(generator.GetCharacters()[4].cursorPos.x, 40.0f);

    // A clock's next readings, plain, marked up and searched for the best fit, lay out in the
    // memory the texts before them left.
    generator.Populate("<b>12:35</b>", fonts.DefaultFont(), settings);
    TextGenerationSettings fit = BestFit(14, 23.5f);
    generator.Populate("12:36", fonts.DefaultFont(), fit);
    const int64_t before = EngineAllocationCount();
    generator.Populate("12:37", fonts.DefaultFont(), settings);
    generator.Populate("<b>12:38</b>", fonts.DefaultFont(), settings);
    generator.Populate("12:39", fonts.DefaultFont(), fit);
    EXPECT_EQ(EngineAllocationCount(), before);
    EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 23);
    EXPECT_EQ(generator.GetCharacterCount(), 6);
}
} // namespace
