// The layout cache over fixed glyph quads (support/FixedGlyphFonts.h): laid-out glyphs with
// their texture corners, the block's origin for each anchor and the cursor positions, what
// makes a request the same (colours, alignment from the anchor, overrides on a font that is not
// dynamic), expiry by frames, a font that rebuilds its texture during a layout, and the drawing
// through the dynamic vertex buffer on the recording device.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "support/CurrentRecordingDevice.h"
#include "support/EngineAllocationCounter.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
std::u16string U(const char16_t* text)
{
    return std::u16string(text);
}

UTF16String Units(const std::u16string& text)
{
    return UTF16String(reinterpret_cast<const uint16_t*>(text.data()), (int32_t)text.size());
}

TextLayout* Lay(FixedGlyphFonts& fonts, const std::u16string& text, int32_t anchor = 0, int32_t alignment = 0,
                bool pixelCorrect = false, int32_t size = 0, int32_t style = 0, Font* font = nullptr,
                ColorRGBA32 color = ColorRGBA32(10, 20, 30, 40))
{
    return TextLayoutCache::Get(Units(text), font != nullptr ? font : fonts.DefaultFont(), anchor, alignment, false,
                                pixelCorrect, color, size, 0.0f, 4.0f, 1.0f, style);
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
                 {kTextAlignmentRight, false, -20.0f, -10.0f}, {kTextAlignmentCenter, true, -10.0f, -5.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.alignment);
        TextLayout* layout = Lay(fonts, U(u"ab\nc"), 0, c.alignment, c.pixelCorrect);
        ASSERT_NE(nullptr, layout);
        EXPECT_EQ(20.0f, layout->GetWidth());
        EXPECT_EQ(32.0f, layout->GetHeight());
        const dynamic_array<TextLayoutVertex>& v = layout->GetVertices();
        // Four characters and the closing line end; the line ends draw nothing.
        ASSERT_EQ(20u, v.size());
        ASSERT_EQ(1, layout->GetSubMeshCount());
        EXPECT_EQ(18u, layout->GetIndices(0).size());
        // The glyph's top is 2 below the line's top; its bottom 10 further down.
        const int characters[3] = {0, 1, 3};
        const float expected[3][3] = {{c.firstLineShift + 1.0f, 2.0f, 12.0f},
                                      {c.firstLineShift + 11.0f, 2.0f, 12.0f},
                                      {c.secondLineShift + 1.0f, 18.0f, 28.0f}};
        for (int g = 0; g < 3; ++g)
        {
            const int q = 4 * characters[g];
            EXPECT_EQ(expected[g][0], v[q].position.x) << g;
            EXPECT_EQ(expected[g][0] + 8.0f, v[q + 1].position.x) << g;
            EXPECT_EQ(expected[g][0] + 8.0f, v[q + 2].position.x) << g;
            EXPECT_EQ(expected[g][0], v[q + 3].position.x) << g;
            EXPECT_EQ(expected[g][1], v[q].position.y) << g;
            EXPECT_EQ(expected[g][2], v[q + 2].position.y) << g;
            EXPECT_EQ(0.0f, v[q].position.z);
            EXPECT_EQ(40, v[q].color.a);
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
        ASSERT_EQ(8u, v.size());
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
    for (int32_t anchor = 0; anchor <= 8; ++anchor)
    {
        SCOPED_TRACE(anchor);
        TextLayout* layout = Lay(fonts, U(u"abc"), anchor);
        const Vector2f p = layout->GetAlignedPosition(Rectf(0.0f, 0.0f, -30.0f, 32.0f));
        const int32_t cell = anchor;
        EXPECT_EQ(xs[cell % 3], p.x);
        EXPECT_EQ(ys[cell / 3], p.y);
    }
    // Anchors out of range answer the origin.
    for (int32_t anchor : {-1, 10})
    {
        const Vector2f p = Lay(fonts, U(u"abc"), anchor)->GetAlignedPosition(Rectf(5.0f, 5.0f, 30.0f, 32.0f));
        EXPECT_EQ(0.0f, p.x);
        EXPECT_EQ(0.0f, p.y);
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

TEST_F(TextLayoutTest, CursorPositionsFollowTheCharacters)
{
    TextLayout* layout = Lay(fonts, U(u"ab\nc"));
    const Rectf rect(100.0f, 50.0f, 0.0f, 0.0f);
    const struct
    {
        int32_t index;
        float x, y;
    } cases[] = {{-5, 100.0f, 50.0f}, {0, 100.0f, 50.0f}, {2, 120.0f, 50.0f}, {3, 100.0f, 66.0f},
                 {4, 110.0f, 66.0f},  {99, 110.0f, 66.0f}};
    for (const auto& c : cases)
    {
        const Vector2f p = layout->GetCursorPosition(rect, c.index);
        EXPECT_EQ(p.x, c.x) << c.index;
        EXPECT_EQ(p.y, c.y) << c.index;
    }
}

TEST_F(TextLayoutTest, TheSameRequestFindsTheSameEntry)
{
    TextLayout* first = Lay(fonts, U(u"abc"));
    EXPECT_EQ(first, Lay(fonts, U(u"abc")));
    EXPECT_NE(first, Lay(fonts, U(u"abd")));
    EXPECT_NE(first, Lay(fonts, U(u"abc"), 1));
    EXPECT_NE(first, Lay(fonts, U(u"abc"), 0, 0, false, 0, 0, fonts.OtherFont()));
    EXPECT_EQ(4u, TextLayoutCache::GetCount());
    // The characters are asked for by misses only: a space, then the text.
    EXPECT_EQ(8u, fonts.requests.size());
    EXPECT_EQ(u" ", fonts.requests[0].text);
    EXPECT_EQ(u"abc", fonts.requests[1].text);

    // One text in two colours: two entries; the first colour again finds the first.
    TextLayout* red = Lay(fonts, U(u"hue"), 0, 0, false, 0, 0, nullptr, ColorRGBA32(255, 0, 0, 255));
    TextLayout* blue = Lay(fonts, U(u"hue"), 0, 0, false, 0, 0, nullptr, ColorRGBA32(0, 0, 255, 255));
    EXPECT_NE(red, blue);
    EXPECT_EQ(red, Lay(fonts, U(u"hue"), 0, 0, false, 0, 0, nullptr, ColorRGBA32(255, 0, 0, 255)));
    EXPECT_EQ(6u, TextLayoutCache::GetCount());

    // Alignment 3 is the anchor's column: middle right is found as alignment 2.
    TextLayout* fromAnchor = Lay(fonts, U(u"abc"), kTextAnchorMiddleRight, kTextAlignmentFromAnchor);
    EXPECT_EQ(kTextAlignmentRight, fromAnchor->GetKey().alignment);
    EXPECT_EQ(fromAnchor, Lay(fonts, U(u"abc"), kTextAnchorMiddleRight, kTextAlignmentRight));
    // Anchor 9 takes any anchor and alignment.
    EXPECT_EQ(fromAnchor->GetText(), Lay(fonts, U(u"abc"), kTextAnchorAny, kTextAlignmentCenter)->GetText());
    EXPECT_EQ(7u, TextLayoutCache::GetCount());
    TextLayoutCache::Clear();
    EXPECT_EQ(0u, TextLayoutCache::GetCount());
}

TEST_F(TextLayoutTest, AHitAllocatesNothing)
{
    const UTF16String text("steady label");
    auto get = [&] {
        return TextLayoutCache::Get(text, fonts.DefaultFont(), kTextAnchorMiddleLeft, kTextAlignmentFromAnchor, true,
                                    true, ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 16.0f, 1.0f, 0);
    };
    const int64_t beforeMiss = EngineAllocationCount();
    TextLayout* made = get();
    EXPECT_GT(EngineAllocationCount(), beforeMiss) << "the miss lays out";
    const int64_t beforeHit = EngineAllocationCount();
    EXPECT_EQ(made, get());
    EXPECT_EQ(EngineAllocationCount(), beforeHit);
}

TEST_F(TextLayoutTest, EntriesUnusedForSixFramesExpire)
{
    if (GetTimeManagerPtr() == nullptr)
        SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
    TimeManager& time = GetTimeManager();
    time.ResetTime();
    while (time.GetFrameCount() < 10)
        time.Update();
    TextLayout* used = Lay(fonts, U(u"kept"));
    ASSERT_EQ(10, used->GetLastUsedFrame());
    while (time.GetFrameCount() < 15)
        time.Update();
    TextLayoutCache::ExpireUnused();
    EXPECT_EQ(1u, TextLayoutCache::GetCount());
    time.Update();
    TextLayoutCache::ExpireUnused();
    EXPECT_EQ(0u, TextLayoutCache::GetCount());

    // Drawing marks an entry used too; the order of the others stays.
    TextLayout* a = Lay(fonts, U(u"a"));
    TextLayout* b = Lay(fonts, U(u"b"));
    for (int frame = 0; frame < 6; ++frame)
        time.Update();
    const VertexChannelMap channels;
    b->Draw(channels);
    TextLayout* c = Lay(fonts, U(u"c"));
    TextLayoutCache::ExpireUnused();
    EXPECT_EQ(2u, TextLayoutCache::GetCount());
    EXPECT_EQ(b, Lay(fonts, U(u"b")));
    EXPECT_EQ(c, Lay(fonts, U(u"c")));
    EXPECT_EQ(2u, TextLayoutCache::GetCount());
    (void)a;
}

TEST_F(TextLayoutTest, NullFontTakesTheDefaultAndNoFontGivesNoLayout)
{
    const UTF16String empty;
    TextLayout* layout = TextLayoutCache::Get(empty, nullptr, 0, 0, false, false, ColorRGBA32(0, 0, 0, 0), 0, 0.0f, 4.0f,
                                              1.0f, 0);
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ(fonts.DefaultFont(), fonts.requests.back().font);
    TextLayoutCache::Clear();
    fonts.hasDefaultFont = false;
    EXPECT_EQ(nullptr, TextLayoutCache::Get(empty, nullptr, 0, 0, false, false, ColorRGBA32(0, 0, 0, 0), 0, 0.0f, 4.0f,
                                            1.0f, 0));
    // Without the fonts' access nothing can be laid out.
    TextLayoutFonts* installed = SetTextLayoutFonts(nullptr);
    EXPECT_EQ(nullptr, Lay(fonts, U(u"a")));
    SetTextLayoutFonts(installed);
}

TEST_F(TextLayoutTest, OverridesOnAFontThatIsNotDynamicWarnOnTheMissOnly)
{
    struct Case
    {
        bool dynamic;
        int32_t size, style;
        bool warned;
        int32_t requestedSize;
    } cases[] = {{false, 20, 0, true, 16}, {false, 0, 1, true, 16}, {false, 0, 0, false, 16}, {true, 20, 1, false, 20}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size * 10 + c.style);
        TextLayoutCache::Clear();
        LogRecorder log;
        fonts.dynamic = c.dynamic;
        TextLayout* layout = Lay(fonts, U(u"a"), 0, 0, false, c.size, c.style);
        ASSERT_NE(nullptr, layout);
        // The second call finds the entry, whose key has the font's own size.
        EXPECT_EQ(layout, Lay(fonts, U(u"a"), 0, 0, false, c.size, c.style));
        EXPECT_EQ(c.warned ? 1 : 0,
                  log.CountContaining("Font size and style overrides are only supported for dynamic fonts."));
        EXPECT_EQ(c.requestedSize, fonts.requests.back().size);
        // The line height follows the size the layout was made at.
        EXPECT_EQ((float)c.requestedSize, layout->GetHeight());
    }
}

TEST_F(TextLayoutTest, ARebuildDuringALayoutLeavesTheNewEntry)
{
    TextLayout* before = Lay(fonts, U(u"abc"));
    ASSERT_NE(nullptr, before);
    // The font's texture is rebuilt while the characters are asked for: every layout goes but
    // the one being made.
    fonts.onRequest = [] { TextLayoutCache::Clear(); };
    TextLayout* after = Lay(fonts, U(u"abd"));
    ASSERT_NE(nullptr, after);
    EXPECT_EQ(1u, TextLayoutCache::GetCount());
    EXPECT_EQ(after, Lay(fonts, U(u"abd")));
    EXPECT_EQ(8.0f + 1.0f + 20.0f, after->GetVertices()[9].position.x);
}

TEST_F(TextLayoutTest, DrawSendsEveryListThroughTheDynamicBuffer)
{
    CurrentRecordingDevice device;
    TextLayout* layout = Lay(fonts, U(u"ab"));
    const VertexChannelMap channels;
    layout->Draw(channels);
    const GfxCallLog& calls = device.Calls();
    const std::vector<GfxCall> chunks = calls.Calls("DynamicVBO::GetChunk");
    ASSERT_EQ(1u, chunks.size());
    EXPECT_EQ(13, chunks[0].Int(0));
    EXPECT_EQ(12, chunks[0].Int(1));
    EXPECT_EQ(12, chunks[0].Int(2));
    const GfxCall release = calls.Calls("DynamicVBO::ReleaseChunk").back();
    ASSERT_EQ(12 * sizeof(TextLayoutVertex), release.ByteCount(2));
    EXPECT_EQ(0, std::memcmp(release.Bytes(2), layout->GetVertices().data(), release.ByteCount(2)));
    ASSERT_EQ(12 * sizeof(uint16_t), release.ByteCount(3));
    std::vector<uint16_t> indices(12);
    std::memcpy(indices.data(), release.Bytes(3), release.ByteCount(3));
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}), indices);
    EXPECT_EQ(1, calls.Count("DynamicVBO::DrawChunk"));

    // No room in the buffer: nothing drawn. An empty layout asks for none.
    device.Calls().Clear();
    device->SetChunkFailure(true);
    layout->Draw(channels);
    EXPECT_EQ(0, device.Calls().Count("DynamicVBO::DrawChunk"));
    device->SetChunkFailure(false);
    Lay(fonts, U(u""))->Draw(channels);
    EXPECT_EQ(0, device.Calls().Count("DynamicVBO::DrawChunk"));
}

TEST(UTF16String, CopiesWellFormedTextAndRefusesMalformed)
{
    const UTF16String text("a\xC3\xA9\xF0\x9F\x98\x80");
    ASSERT_EQ(4, text.length());
    EXPECT_TRUE(text.owned());
    EXPECT_EQ(std::u16string(u"a\u00E9\U0001F600"), std::u16string(text.text(), text.text() + text.length()));
    for (const char* malformed : {"a\xC3", "\xFF", "\xED\xA0\x80"})
        EXPECT_EQ(0, UTF16String(malformed).length()) << malformed;
    EXPECT_EQ(0, UTF16String(static_cast<const char*>(nullptr)).length());

    // Copies own their units; a borrowed string reads them in place.
    const UTF16String copy(text);
    EXPECT_TRUE(copy.owned());
    EXPECT_NE(copy.text(), text.text());
    EXPECT_TRUE(copy == text);
    const UTF16String borrowed = UTF16String::Borrow(text.text(), text.length());
    EXPECT_FALSE(borrowed.owned());
    EXPECT_EQ(borrowed.text(), text.text());
    EXPECT_FALSE(UTF16String("abc") == UTF16String("abd"));
    EXPECT_FALSE(UTF16String("abc") == UTF16String("ab"));
    EXPECT_TRUE(UTF16String() == UTF16String());
}

// Converting into a caller's buffer reads as the constructor's conversion: borrowed when the
// text fits the buffer, owned when it does not, empty for a malformed or empty text.
TEST(UTF16String, ConvertingIntoABufferReadsAsTheConstructorsConversion)
{
    uint16_t buffer[8];
    for (const char* utf8 : {"a\xC3\xA9\xF0\x9F\x98\x80", "12345678", "123456789", "a\xC3", "\xFF", ""})
    {
        const std::string text(utf8);
        const UTF16String converted = UTF16String::ConvertInto(text, buffer, 8);
        const UTF16String made(text);
        EXPECT_TRUE(converted == made && converted.length() == made.length()) << utf8;
        EXPECT_EQ(converted.length() > 0 && text.size() <= 8, converted.text() == buffer) << utf8;
        EXPECT_EQ(text.size() > 8, converted.owned()) << utf8;
    }
}
} // namespace
