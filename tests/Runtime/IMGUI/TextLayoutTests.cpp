// The text layout over fixed glyph quads: where lines and glyphs go for each alignment, the
// block's origin for each anchor, the texture corners of plain and turned pictures, the cache
// (same request, same layout; a rebuild during the request; the override warning) and the
// drawing through the dynamic vertex buffer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/IMGUI/TextLayout.h"
#include "support/CurrentRecordingDevice.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
std::u16string U(const char16_t* text)
{
    return std::u16string(text);
}

TextLayout* Lay(FixedGlyphFonts& fonts, const std::u16string& text, int32_t anchor = 0, int32_t alignment = 0,
                bool pixelCorrect = false, int32_t size = 0, int32_t style = 0, Font* font = nullptr)
{
    const std::vector<uint16_t> units(text.begin(), text.end());
    return TextLayoutCache::Get(units.data(), (int32_t)units.size(),
                                font != nullptr ? font : fonts.DefaultFont(), anchor, alignment, false, pixelCorrect,
                                ColorRGBA32(10, 20, 30, 40), size, 0.0f, 4.0f, 1.0f, style);
}

class TextLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override { TextLayoutCache::Clear(); }
    void TearDown() override { TextLayoutCache::Clear(); }

    FixedGlyphFonts fonts;
};

TEST_F(TextLayoutTest, GlyphsFollowThePenLinesAndAlignment)
{
    // Glyph quad (1, -2, 8, -10), advance 10, line spacing 16: "ab" is 20 wide, "c" 10.
    struct Case
    {
        int32_t alignment;
        bool pixelCorrect;
        float firstLineShift, secondLineShift;
    } cases[] = {{kTextAlignmentLeft, false, 0.0f, 0.0f},     {kTextAlignmentCenter, false, -10.0f, -5.0f},
                 {kTextAlignmentRight, false, -20.0f, -10.0f}, {7, false, 0.0f, 0.0f},
                 {kTextAlignmentCenter, true, -10.0f, -5.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.alignment);
        TextLayout* layout = Lay(fonts, U(u"ab\nc"), 0, c.alignment, c.pixelCorrect);
        ASSERT_NE(nullptr, layout);
        EXPECT_EQ(20.0f, layout->GetWidth());
        EXPECT_EQ(32.0f, layout->GetHeight());
        const dynamic_array<TextLayoutVertex>& v = layout->GetVertices();
        ASSERT_EQ(12u, v.size());
        // The glyph's top is 2 below the line's top; its bottom 10 further down.
        const float expected[3][3] = {{c.firstLineShift + 1.0f, 2.0f, 12.0f},
                                      {c.firstLineShift + 11.0f, 2.0f, 12.0f},
                                      {c.secondLineShift + 1.0f, 18.0f, 28.0f}};
        for (int g = 0; g < 3; ++g)
        {
            EXPECT_EQ(expected[g][0], v[4 * g].position.x) << g;
            EXPECT_EQ(expected[g][0] + 8.0f, v[4 * g + 1].position.x) << g;
            EXPECT_EQ(expected[g][0] + 8.0f, v[4 * g + 2].position.x) << g;
            EXPECT_EQ(expected[g][0], v[4 * g + 3].position.x) << g;
            EXPECT_EQ(expected[g][1], v[4 * g].position.y) << g;
            EXPECT_EQ(expected[g][2], v[4 * g + 2].position.y) << g;
            EXPECT_EQ(0.0f, v[4 * g].position.z);
            EXPECT_EQ(40, v[4 * g].color.a);
        }
    }
}

TEST_F(TextLayoutTest, PixelCorrectLinesStayOnWholePixels)
{
    // A line 15 wide centred: -7.5 snaps to -7 only when pixel-correct.
    fonts.glyph.advance = 5.0f;
    fonts.glyph.vert = Rectf(0.0f, 0.0f, 5.0f, -5.0f);
    EXPECT_EQ(-7.5f, Lay(fonts, U(u"abc"), 0, kTextAlignmentCenter, false)->GetVertices()[0].position.x);
    EXPECT_EQ(-7.0f, Lay(fonts, U(u"abc"), 0, kTextAlignmentCenter, true)->GetVertices()[0].position.x);
}

TEST_F(TextLayoutTest, TabsControlsMissingAndEmptyGlyphsMoveOnlyThePen)
{
    fonts.missing.insert('m');
    // A space has an advance but no picture.
    TextLayoutGlyph space;
    space.advance = 3.0f;
    fonts.glyphs[' '] = space;
    // Tab stops every 4 spaces = 12; "a" ends at 10, the tab goes to 12, "b" at 12;
    // "\r" and the missing "m" take nothing.
    TextLayout* layout = Lay(fonts, U(u"a\t\rmb "));
    const dynamic_array<TextLayoutVertex>& v = layout->GetVertices();
    ASSERT_EQ(8u, v.size());
    EXPECT_EQ(13.0f, v[4].position.x);
    EXPECT_EQ(25.0f, layout->GetWidth());
    // An empty text is one empty line.
    TextLayout* empty = Lay(fonts, U(u""));
    EXPECT_TRUE(empty->IsMeshEmpty());
    EXPECT_EQ(0.0f, empty->GetWidth());
    EXPECT_EQ(16.0f, empty->GetHeight());
}

TEST_F(TextLayoutTest, SurrogatePairIsOneCharacter)
{
    TextLayoutGlyph wide = fonts.glyph;
    wide.advance = 30.0f;
    fonts.glyphs[0x1F600] = wide;
    // A lone low surrogate stands for itself, with the ordinary glyph.
    TextLayout* layout = Lay(fonts, std::u16string(u"\U0001F600") + char16_t(0xDC00));
    EXPECT_EQ(8u, layout->GetVertices().size());
    EXPECT_EQ(40.0f, layout->GetWidth());
}

TEST_F(TextLayoutTest, TextureCornersOfPlainAndTurnedPictures)
{
    // uv (0.25, 0.5, 0.125, -0.25): u from 0.25 to 0.375, v from 0.5 down to 0.25; the top of a
    // plain picture is at v 0.25, a turned picture has its left edge at v 0.5 and its top at
    // u 0.375.
    struct Case
    {
        bool flipped;
        float corners[4][2]; // top-left, top-right, bottom-right, bottom-left
    } cases[] = {
        {false, {{0.25f, 0.25f}, {0.375f, 0.25f}, {0.375f, 0.5f}, {0.25f, 0.5f}}},
        {true, {{0.375f, 0.5f}, {0.375f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.5f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flipped);
        TextLayoutCache::Clear();
        fonts.glyph.flipped = c.flipped;
        const dynamic_array<TextLayoutVertex>& v = Lay(fonts, U(u"x"))->GetVertices();
        ASSERT_EQ(4u, v.size());
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(c.corners[i][0], v[i].uv.x) << i;
            EXPECT_EQ(c.corners[i][1], v[i].uv.y) << i;
        }
    }
}

TEST_F(TextLayoutTest, AlignedPositionByAnchor)
{
    // In the rectangle (0, 0, -w, 2h) the anchors give x 0, -w/2, -w and y 0, h/2, h; w 30, h 16.
    const float xs[3] = {0.0f, -15.0f, -30.0f}, ys[3] = {0.0f, 8.0f, 16.0f};
    for (int32_t anchor = -1; anchor <= 9; ++anchor)
    {
        SCOPED_TRACE(anchor);
        TextLayout* layout = Lay(fonts, U(u"abc"), anchor);
        const Vector2f p = layout->GetAlignedPosition(Rectf(0.0f, 0.0f, -30.0f, 32.0f));
        // Anchors out of range hang from the upper left.
        const int32_t cell = anchor < 0 || anchor > 8 ? 0 : anchor;
        EXPECT_EQ(xs[cell % 3], p.x);
        EXPECT_EQ(ys[cell / 3], p.y);
    }
    // A rectangle elsewhere moves the origin; pixel correction rounds halves up.
    fonts.glyph.advance = 5.0f;
    TextLayout* odd = Lay(fonts, U(u"abc"), kTextAnchorMiddleCenter, 0, true);
    const Vector2f snapped = odd->GetAlignedPosition(Rectf(100.0f, 50.0f, -15.0f, 32.0f + 1.0f));
    EXPECT_EQ(93.0f, snapped.x);   // 100 - 7.5
    EXPECT_EQ(59.0f, snapped.y);   // 50 + 8.5
    TextLayout* plain = Lay(fonts, U(u"abc"), kTextAnchorMiddleCenter, 0, false);
    EXPECT_EQ(92.5f, plain->GetAlignedPosition(Rectf(100.0f, 50.0f, -15.0f, 33.0f)).x);
}

TEST_F(TextLayoutTest, CacheAnswersTheSameLayoutForTheSameRequest)
{
    TextLayout* first = Lay(fonts, U(u"abc"));
    EXPECT_EQ(first, Lay(fonts, U(u"abc")));
    EXPECT_NE(first, Lay(fonts, U(u"abd")));
    EXPECT_NE(first, Lay(fonts, U(u"abc"), 1));
    EXPECT_NE(first, Lay(fonts, U(u"abc"), 0, 0, false, 0, 0, fonts.OtherFont()));
    EXPECT_EQ(4u, TextLayoutCache::GetCount());
    // The characters are asked for at every request, the cached ones included.
    EXPECT_EQ(5u, fonts.requests.size());
    EXPECT_EQ(u"abc", fonts.requests[1].text);
    TextLayoutCache::Clear();
    EXPECT_EQ(0u, TextLayoutCache::GetCount());
}

TEST_F(TextLayoutTest, NullFontTakesTheDefaultAndNoFontGivesNoLayout)
{
    TextLayout* layout = TextLayoutCache::Get(nullptr, 0, nullptr, 0, 0, false, false, ColorRGBA32(0, 0, 0, 0), 0,
                                              0.0f, 4.0f, 1.0f, 0);
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ(fonts.DefaultFont(), fonts.requests.back().font);
    fonts.hasDefaultFont = false;
    EXPECT_EQ(nullptr, TextLayoutCache::Get(nullptr, 0, nullptr, 0, 0, false, false, ColorRGBA32(0, 0, 0, 0), 0,
                                            0.0f, 4.0f, 1.0f, 0));
    // Without the fonts' access nothing can be laid out.
    TextLayoutFonts* installed = SetTextLayoutFonts(nullptr);
    EXPECT_EQ(nullptr, Lay(fonts, U(u"a")));
    SetTextLayoutFonts(installed);
}

TEST_F(TextLayoutTest, OverridesOnAFontThatIsNotDynamicWarnAndAreDropped)
{
    struct Case
    {
        bool dynamic;
        int32_t size, style;
        bool warned;
        int32_t requestedSize;
    } cases[] = {{false, 20, 0, true, 0}, {false, 0, 1, true, 0}, {false, 0, 0, false, 0}, {true, 20, 1, false, 20}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size * 10 + c.style);
        LogRecorder log;
        fonts.dynamic = c.dynamic;
        TextLayout* layout = Lay(fonts, U(u"a"), 0, 0, false, c.size, c.style);
        ASSERT_NE(nullptr, layout);
        EXPECT_EQ(c.warned ? 1 : 0,
                  log.CountContaining("Font size and style overrides are only supported for dynamic fonts."));
        EXPECT_EQ(c.requestedSize, fonts.requests.back().size);
        // The line height follows the size the layout was made at.
        EXPECT_EQ(c.requestedSize != 0 ? (float)c.requestedSize : 16.0f, layout->GetHeight());
    }
}

TEST_F(TextLayoutTest, ARebuildDuringTheRequestLeavesAValidLayout)
{
    TextLayout* before = Lay(fonts, U(u"abc"));
    ASSERT_NE(nullptr, before);
    // The font's texture is rebuilt while the characters are asked for: every layout goes.
    fonts.onRequest = [] { TextLayoutCache::Clear(); };
    TextLayout* after = Lay(fonts, U(u"abc"));
    ASSERT_NE(nullptr, after);
    EXPECT_EQ(8.0f + 1.0f + 20.0f, after->GetVertices()[9].position.x);
    EXPECT_EQ(1u, TextLayoutCache::GetCount());
}

TEST_F(TextLayoutTest, DrawMeshSendsTheQuadsThroughTheDynamicBuffer)
{
    CurrentRecordingDevice device;
    TextLayout* layout = Lay(fonts, U(u"ab"));
    const VertexChannelMap channels;
    layout->DrawMesh(channels);
    const GfxCallLog& calls = device.Calls();
    const std::vector<GfxCall> chunks = calls.Calls("DynamicVBO::GetChunk");
    ASSERT_EQ(1u, chunks.size());
    EXPECT_EQ(13, chunks[0].Int(0));
    EXPECT_EQ(8, chunks[0].Int(1));
    EXPECT_EQ(12, chunks[0].Int(2));
    const GfxCall release = calls.Calls("DynamicVBO::ReleaseChunk").back();
    ASSERT_EQ(8 * sizeof(TextLayoutVertex), release.ByteCount(2));
    EXPECT_EQ(0, std::memcmp(release.Bytes(2), layout->GetVertices().data(), release.ByteCount(2)));
    ASSERT_EQ(12 * sizeof(uint16_t), release.ByteCount(3));
    std::vector<uint16_t> indices(12);
    std::memcpy(indices.data(), release.Bytes(3), release.ByteCount(3));
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}), indices);
    EXPECT_EQ(1, calls.Count("DynamicVBO::DrawChunk"));

    // No room in the buffer: nothing drawn. An empty layout asks for none.
    device.Calls().Clear();
    device->SetChunkFailure(true);
    layout->DrawMesh(channels);
    EXPECT_EQ(0, device.Calls().Count("DynamicVBO::DrawChunk"));
    device->SetChunkFailure(false);
    Lay(fonts, U(u""))->DrawMesh(channels);
    EXPECT_EQ(0, device.Calls().Count("DynamicVBO::DrawChunk"));
}

TEST_F(TextLayoutTest, LongTextsDrawInChunksOf16BitIndices)
{
    CurrentRecordingDevice device;
    const std::u16string text(20000, u'a');
    const VertexChannelMap channels;
    Lay(fonts, text)->DrawMesh(channels);
    const std::vector<GfxCall> chunks = device.Calls().Calls("DynamicVBO::GetChunk");
    ASSERT_EQ(2u, chunks.size());
    EXPECT_EQ(16384 * 4, chunks[0].Int(1));
    EXPECT_EQ((20000 - 16384) * 4, chunks[1].Int(1));
    EXPECT_EQ(2, device.Calls().Count("DynamicVBO::DrawChunk"));
}

TEST(UTF16String, CopiesWellFormedTextAndRefusesMalformed)
{
    const UTF16String text("a\xC3\xA9\xF0\x9F\x98\x80");
    ASSERT_EQ(4, text.length());
    EXPECT_EQ(std::u16string(u"a\u00E9\U0001F600"), std::u16string(text.text(), text.text() + text.length()));
    for (const char* malformed : {"a\xC3", "\xFF", "\xED\xA0\x80"})
        EXPECT_EQ(0, UTF16String(malformed).length()) << malformed;
    EXPECT_EQ(0, UTF16String(static_cast<const char*>(nullptr)).length());
}
} // namespace
