// GUI styles over fixed glyph quads (advance 10, lines 16 high) and a recording drawing access:
// which look is drawn, where content goes, how styles measure, and how the clip rectangle
// reaches the device.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleGraphics.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "support/CurrentRecordingDevice.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/IMGUI/GUIStyleTestSupport.h"

namespace
{
using imguitest::RecordingStyleGraphics;

// Draws and measures styles with known glyph sizes and compares the recorded rectangles, colours
// and clip rectangles with values worked out by hand. The fixture keeps one repaint event current
// in a begun clip stack for the whole test, so a test only sets up a style and calls Draw or one
// of the Calc methods. Drawing lands in m_Graphics, whose vectors grow until a test clears them,
// so tests that draw repeatedly clear them before counting. Tests that look at the clip rectangle
// create a recording device first, since the rectangle is also written to the device as a matrix.
void ExpectSize(const Vector2f& size, float width, float height)
{
    EXPECT_EQ(size.x, width);
    EXPECT_EQ(size.y, height);
}

class GUIStyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateGUIState();
        m_Event.type = kRepaint;
        // Outside the rectangles drawn here. Hovering is given to Draw as a flag instead.
        m_Event.mousePosition = Vector2f(-100.0f, -100.0f);
        GetGUIState().SetCurrentEvent(&m_Event);
        GetGUIState().clip.BeginOnGUI(m_Event);
        // Layouts cached before this test may have been built with other fonts.
        TextLayoutCache::Clear();
    }
    void TearDown() override
    {
        GetGUIState().clip.EndOnGUI(m_Event);
        GetGUIState().SetCurrentEvent(nullptr);
        DestroyGUIState();
        TextLayoutCache::Clear();
        // The styles that refer to these textures are locals of the test bodies and are already
        // gone.
        for (Texture2D* texture : m_Textures)
            DestroyObjectHighLevel(texture);
    }
    Texture2D* MakeTexture(int width, int height)
    {
        Texture2D* texture = CreateTexture2DObject(kMemTexture);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
        // only in functions returning void.
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        m_Textures.push_back(texture);
        return texture;
    }
    static void SetBackground(GUIStyle& style, int state, Texture2D* texture)
    {
        style.GetState(state).m_Background.reference = PPtr<Object>(texture);
    }
    // The characters must outlive the content: literals or strings the test keeps.
    static GUIContent Text(const char16_t* text)
    {
        GUIContent content;
        content.text = reinterpret_cast<const uint16_t*>(text);
        // The length excludes the terminator: u"ab" gives 2.
        content.textLength = (int32_t)std::char_traits<char16_t>::length(text);
        return content;
    }

    FixedGlyphFonts m_Fonts;
    RecordingStyleGraphics m_Graphics;
    InputEvent m_Event;
    std::vector<Texture2D*> m_Textures;
};

// The look a control draws for its flags, by the background it ends up drawing.
TEST_F(GUIStyleTest, OnlyLooksWithABackgroundArePickedAndADisabledControlDrawsNormalAtHalfAlpha)
{
    Texture2D* normal = MakeTexture(4, 4);
    Texture2D* hover = MakeTexture(4, 4);
    Texture2D* onNormal = MakeTexture(4, 4);
    GUIStyle plain;
    SetBackground(plain, 0, normal);
    // A copy of plain, so it has the normal background as well as the hover one. withOn is built
    // the same way with the look at index 4.
    GUIStyle hovered = plain;
    SetBackground(hovered, 1, hover);
    GUIStyle withOn = plain;
    SetBackground(withOn, 4, onNormal);
    const struct
    {
        const char* name;
        const GUIStyle* style;
        bool hover, active, on, focus, enabled;
        Texture2D* drawn;
    } cases[] = {
        {"hover without a hover background", &plain, true, false, false, false, true, normal},
        {"hover with one", &hovered, true, false, false, false, true, hover},
        {"focus without a focused background shows hover", &hovered, false, false, false, true, true, hover},
        {"active without an active background", &hovered, true, true, false, false, true, hover},
        {"disabled and hovered", &hovered, true, false, false, false, false, normal},
        {"disabled and on", &withOn, true, false, true, false, false, onNormal},
        {"on without an on background", &plain, false, false, true, false, true, normal},
    };
    GUIState& state = GetGUIState();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Leaves only this case's texture, so that the size check below is exact.
        m_Graphics.textures.clear();
        state.enabled = c.enabled ? 1 : 0;
        c.style->Draw(state, Rectf(0, 0, 40, 20), Text(u""), c.hover, c.active, c.on, c.focus);
        ASSERT_EQ(m_Graphics.textures.size(), 1u);
        EXPECT_EQ(m_Graphics.textures[0].texture, c.drawn);
        // Half of 255 is 127.5, which is stored as 128.
        EXPECT_EQ(m_Graphics.textures[0].color.a, c.enabled ? 255 : 128);
    }
    // The text fades with the control.
    state.enabled = 0;
    plain.Draw(state, Rectf(0, 0, 40, 20), Text(u"ab"), false, false, false, false);
    // The texts were never cleared in the loop, so a count of one also shows that the empty
    // content of the cases drew no text.
    ASSERT_EQ(m_Graphics.texts.size(), 1u);
    EXPECT_EQ(m_Graphics.texts[0].color.a, 128);
    state.enabled = 1;
}

TEST_F(GUIStyleTest, AlignmentPlacesTheContentBlockAndValuesAboveEightPutItAtTheCorner)
{
    GUIStyle style;
    style.m_Padding = RectOffset{5, 5, 5, 5};
    GUIState& state = GetGUIState();
    // "ab": 20 wide, 16 high, in a content rectangle of (15, 15, 100, 50).
    const struct
    {
        // Values 0 to 8 run through the columns first and then the rows. For 4, the centre, x is
        // 15 + (100 - 20) / 2 = 55 and y is 15 + (50 - 16) / 2 = 32. For 8, the lower right, they
        // are 15 + 80 = 95 and 15 + 34 = 49. Both 12 and -3 are out of range and end up where 0
        // does.
        int32_t alignment;
        float x, y;
    } cases[] = {{0, 15, 15}, {4, 55, 32}, {8, 95, 49}, {12, 15, 15}, {-3, 15, 15}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.alignment);
        m_Graphics.texts.clear();
        style.m_Alignment = c.alignment;
        style.Draw(state, Rectf(10, 10, 110, 60), Text(u"ab"), false, false, false, false);
        ASSERT_EQ(m_Graphics.texts.size(), 1u);
        EXPECT_EQ(m_Graphics.texts[0].blockLeft, c.x);
        EXPECT_EQ(m_Graphics.texts[0].blockTop, c.y);
    }
}

TEST_F(GUIStyleTest, FixedSizesOverrideTheRectangleAndTheMeasure)
{
    GUIStyle style;
    SetBackground(style, 0, MakeTexture(4, 4));
    style.m_FixedWidth = 100.0f;
    style.m_Overflow = RectOffset{2, 3, 0, 0};
    GUIState& state = GetGUIState();
    style.Draw(state, Rectf(10.4f, 0, 40, 20), Text(u"ab"), false, false, false, false);
    ASSERT_EQ(m_Graphics.textures.size(), 1u);
    // 10.4 is rounded to 10 and the left overflow of 2 moves the edge to 8. The width is the fixed
    // 100 plus 2 and 3 of overflow; the 40 passed in has no effect.
    EXPECT_EQ(m_Graphics.textures[0].rect.x, 8.0f);
    EXPECT_EQ(m_Graphics.textures[0].rect.width, 105.0f);
    // Eleven characters would measure 110, but the fixed width wins. The height is not fixed and
    // stays at one line.
    EXPECT_EQ(style.CalcSize(state, Text(u"a long text")).x, 100.0f);
    EXPECT_EQ(style.CalcSize(state, Text(u"ab")).y, 16.0f);
}

TEST_F(GUIStyleTest, MeasuringEmptyWrappedAndImageContent)
{
    GUIStyle style;
    style.m_Padding = RectOffset{3, 4, 6, 2};
    GUIState& state = GetGUIState();
    // An empty content is one line tall.
    ExpectSize(style.CalcSize(state, Text(u"")), 7.0f, 24.0f);
    // Three characters take 30, plus 3 and 4 of padding gives 37. One line of 16 plus 6 and 2
    // gives 24.
    ExpectSize(style.CalcSize(state, Text(u"abc")), 37.0f, 24.0f);
    EXPECT_EQ(style.CalcHeight(state, Text(u"abc"), 100.0f), 24.0f);

    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    // Kept in a variable because the content only points at the characters.
    const std::u16string longText = u"a long text that wraps";
    style.CalcMinMaxWidth(state, Text(longText.c_str()), minWidth, maxWidth);
    // Without wrapping the text cannot get narrower, so both widths are the full line: 22
    // characters, 220 + 7 = 227.
    EXPECT_EQ(minWidth, maxWidth);
    EXPECT_EQ(maxWidth, 10.0f * (float)longText.size() + 7.0f);
    style.m_WordWrap = true;
    style.CalcMinMaxWidth(state, Text(longText.c_str()), minWidth, maxWidth);
    // With wrapping the minimum is 32 plus the padding, even though the longest word, "wraps", is
    // 50 wide. The maximum remains the unwrapped line.
    EXPECT_EQ(minWidth, 32.0f + 7.0f);
    EXPECT_EQ(maxWidth, 10.0f * (float)longText.size() + 7.0f);

    // A 64 x 32 image left of "ab" in a content rectangle 50 high: it keeps its aspect and the
    // text starts one pixel after it.
    style.m_WordWrap = false;
    style.m_Padding = RectOffset();
    GUIContent content = Text(u"ab");
    content.image = MakeTexture(64, 32)->GetInstanceID();
    style.Draw(state, Rectf(0, 0, 60, 50), content, false, false, false, false);
    ASSERT_EQ(m_Graphics.textures.size(), 1u);
    const Rectf image = m_Graphics.textures[0].rect;
    // The text needs 20 of the 60, which leaves 40 for the image. At its ratio of 2 to 1 that
    // makes it 20 high, although 50 would be available.
    EXPECT_EQ(image.width, 40.0f);
    EXPECT_EQ(image.height, 20.0f);
    ASSERT_EQ(m_Graphics.texts.size(), 1u);
    EXPECT_EQ(m_Graphics.texts[0].blockLeft, image.x + image.width + 1.0f);
    // The measure uses the image's full size: 64 + 20 wide, without the pixel between image and
    // text, and as high as the taller of 32 and 16.
    ExpectSize(style.CalcSize(state, content), 84.0f, 32.0f);
}

TEST_F(GUIStyleTest, AClippingStyleNarrowsTheClipToItsContentRectangleOnlyWhenTheContentOverflows)
{
    CurrentRecordingDevice device;
    GUIStyle style;
    style.m_Padding = RectOffset{2, 2, 2, 2};
    style.m_TextClipping = 1;
    GUIState& state = GetGUIState();
    style.Draw(state, Rectf(10, 10, 30, 20), Text(u"much too wide"), false, false, false, false);
    ASSERT_EQ(m_Graphics.texts.size(), 1u);
    // Thirteen characters are 130 wide and overflow. The clip is the rectangle less 2 of padding
    // on each side: x 10 + 2, width 30 - 4, height 20 - 4.
    const Rectf clip = m_Graphics.texts[0].clipRect;
    EXPECT_EQ(clip.x, 12.0f);
    EXPECT_EQ(clip.width, 26.0f);
    EXPECT_EQ(clip.height, 16.0f);
    // Afterwards the visible rectangle is in force again.
    EXPECT_EQ(GetGUIClipRect().width, state.clip.GetVisibleRect().width);

    m_Graphics.texts.clear();
    // 40 wide in a content width of 296, and exactly 16 high in 16: filling the height completely
    // does not count as overflowing.
    style.Draw(state, Rectf(10, 10, 300, 20), Text(u"fits"), false, false, false, false);
    ASSERT_EQ(m_Graphics.texts.size(), 1u);
    EXPECT_EQ(m_Graphics.texts[0].clipRect.width, state.clip.GetVisibleRect().width);
}

TEST_F(GUIStyleTest, TheClipRectangleBecomesTheClipTextureMatrix)
{
    CurrentRecordingDevice device;
    SetGUIClipRect(Rectf(20.0f, 10.0f, 70.0f, 35.0f));
    // A reference into the device's values, so the loop below sees each new matrix without
    // fetching it again.
    const Matrix4x4f& m = device->GetBuiltinParamValues().GetMatrixParam(kShaderMatGUIClip);
    EXPECT_FLOAT_EQ(m.Get(0, 0), 0.875f / 70.0f);
    EXPECT_FLOAT_EQ(m.Get(1, 1), 0.875f / 35.0f);
    // The scale is 0.875 / 70 = 0.0125 and the offset 0.0625 - 0.25 = -0.1875. The left edge 20
    // thus maps to 0.0625, which is texel 1 of 16, and the right edge 90 to 0.9375.
    EXPECT_FLOAT_EQ(m.Get(0, 3), 0.0625f - 20.0f * 0.875f / 70.0f);
    EXPECT_FLOAT_EQ(m.Get(1, 3), 0.0625f - 10.0f * 0.875f / 35.0f);
    EXPECT_EQ(m.Get(2, 2), 0.0f);
    EXPECT_EQ(m.Get(2, 3), 1.0f);
    EXPECT_EQ(m.Get(3, 3), 1.0f);
    // The rectangle's corners land on the interior's edges, texels 1 and 15 of 16.
    EXPECT_FLOAT_EQ(m.Get(0, 0) * 90.0f + m.Get(0, 3), 0.9375f);

    // No area: everything maps onto the border texel, with no NaN.
    for (const Rectf& empty : {Rectf(5, 5, 0, 10), Rectf(5, 5, 10, -1)})
    {
        // A width of 0 put into 0.875 / width would give infinity, and a negative height would
        // flip the mapping.
        SetGUIClipRect(empty);
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(m.m_Data[i]));
        // 7 is an arbitrary point: with scale and offset both 0, any coordinate gives 0.
        EXPECT_EQ(m.Get(0, 0) * 7.0f + m.Get(0, 3), 0.0f);
        EXPECT_EQ(m.Get(1, 1) * 7.0f + m.Get(1, 3), 0.0f);
    }
}

TEST_F(GUIStyleTest, WithoutAnyFontAMessageIsLoggedAndNothingIsDrawn)
{
    m_Fonts.hasDefaultFont = false;
    // Has to live before the first font lookup, because only messages logged during its lifetime
    // are caught.
    imguitest::LogCapture log(kLogModeInfo);
    GUIStyle style;
    EXPECT_EQ(style.GetCurrentFont(), nullptr);
    style.Draw(GetGUIState(), Rectf(0, 0, 40, 20), Text(u"ab"), false, false, false, false);
    EXPECT_TRUE(log.Has("Couldn't load default font or font material!"));
    EXPECT_TRUE(m_Graphics.texts.empty());
}

// Stored styles are outside data: sizes and offsets that are not numbers, huge sizes, negative
// offsets and alignments out of range draw and measure without a NaN rectangle.
TEST_F(GUIStyleTest, HostileStoredValuesGiveNoNaNRectangles)
{
    GUIStyle style;
    SetBackground(style, 0, MakeTexture(4, 4));
    style.m_FixedWidth = NAN;
    // Finite but huge, unlike the NaN width, so a check for finite numbers alone lets it through.
    style.m_FixedHeight = 1e30f;
    style.m_ContentOffset = Vector2f(INFINITY, NAN);
    // Negative padding makes the content rectangle larger than the style's own rectangle.
    style.m_Padding = RectOffset{-50, -7, -3, -90};
    style.m_Alignment = 1000;
    style.m_ImagePosition = 77;
    style.m_TextClipping = 1;
    GUIState& state = GetGUIState();
    style.Draw(state, Rectf(0, 0, 40, 20), Text(u"ab"), false, false, false, false);
    // The first Draw ran with an image position that is out of range. This one repeats it with a
    // valid position, so the other values also go through that layout.
    style.m_ImagePosition = kImageLeft;
    style.Draw(state, Rectf(0, 0, 40, 20), Text(u"ab"), false, false, false, false);
    auto finite = [](const Rectf& r) {
        return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
    };
    // Without a recorded texture the loop below would check nothing and still pass.
    ASSERT_FALSE(m_Graphics.textures.empty());
    for (const auto& drawn : m_Graphics.textures)
        EXPECT_TRUE(finite(drawn.rect));
    for (const auto& text : m_Graphics.texts)
        EXPECT_TRUE(std::isfinite(text.blockLeft) && std::isfinite(text.blockTop));
    const Vector2f size = style.CalcSize(state, Text(u"ab"));
    EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.y));
    // Measuring gets the same values as drawing and must give finite results too, with the width
    // given as well as without.
    EXPECT_TRUE(std::isfinite(style.CalcHeight(state, Text(u"ab"), 30.0f)));
}
} // namespace
