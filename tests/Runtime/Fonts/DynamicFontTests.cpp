// Dynamic fonts on the recording device with DejaVu Sans: glyph packing (block size, padding
// and spacing, turned glyphs, free corners, control codes), rebuilds that first keep this
// frame's characters and then grow the texture up to the largest side, the script callback
// once per outermost rebuild, rich-text changes, and FreeType's transforms and load flags.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <climits>
#include <vector>

#include "Runtime/Fonts/DynamicFontGlyphs.h"
#include "Runtime/IMGUI/TextFormatStack.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Fonts/FontTestSupport.h"

namespace
{
enum SubUploadArgument
{
    kSubTexture = 0,
    kSubBytes = 1,
    kSubX = 4,
    kSubY = 5,
    kSubWidth = 6,
    kSubHeight = 7,
    kSubFormat = 8
};

const char* const kTextureTooLarge =
    "Failed to generate dynamic font texture, because all the needed characters do not fit onto a single texture. "
    "Try using less text or a smaller font size.";

int s_RebuildCallbacks = 0;
void CountRebuild(Font&)
{
    ++s_RebuildCallbacks;
}

class DynamicFontTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        s_RebuildCallbacks = 0;
        SetFontTextureRebuiltCallback(CountRebuild);
    }
    void TearDown() override
    {
        SetFontTextureRebuiltCallback(nullptr);
        FontTest::TearDown();
    }

    // The glyph as RenderGlyphBitmap makes it, with its pixels copied.
    struct Rendered
    {
        GlyphBitmap glyph;
        std::vector<uint8_t> pixels;
        Rectf vert;
        float advance = 0.0f;
    };
    static Rendered Render(Font& font, uint32_t character, int size, int style = 0)
    {
        Rendered rendered;
        EXPECT_TRUE(RenderGlyphBitmap(font, character, size, style, rendered.glyph, rendered.vert, rendered.advance));
        if (rendered.glyph.pixels != nullptr)
            rendered.pixels.assign(rendered.glyph.pixels,
                                   rendered.glyph.pixels + (size_t)rendered.glyph.rows * rendered.glyph.pitch);
        return rendered;
    }

    static const CharacterInfo& Entry(const Font& font, uint32_t character)
    {
        for (const CharacterInfo& info : font.GetCharacterRects())
            if ((uint32_t)info.index == character)
                return info;
        static CharacterInfo none;
        ADD_FAILURE() << "no entry for " << character;
        return none;
    }

    // Requests (code, size) pairs one a call, from size first upwards, until the font rebuilds;
    // the number requested.
    int RequestUntilRebuild(Font& font, uint32_t code, int& size)
    {
        const int before = s_RebuildCallbacks;
        for (int requested = 1; requested < 400; ++requested)
        {
            uint16_t unit = (uint16_t)code;
            EXPECT_TRUE(font.RequestCharactersInTexture(&unit, 1, size++, 0));
            if (s_RebuildCallbacks != before)
                return requested;
        }
        ADD_FAILURE() << "no rebuild";
        return 0;
    }
};
} // namespace

TEST_F(DynamicFontTest, ASizeSixteenFontPacksItsFirstGlyphAtThePaddingOfBlockZero)
{
    Font* font = MakeDynamicFont(16);
    EXPECT_EQ(font->GetBlockSize(), 128);
    EXPECT_EQ(TextureOf(*font)->GetDataWidth(), 256);
    EXPECT_EQ(TextureOf(*font)->GetTextureFormat(), kTexFormatAlpha8);
    font->SetCharacterPadding(2);
    Calls().Clear();
    ASSERT_TRUE(Request(*font, "H"));
    std::vector<GfxCall> uploads = Calls("UploadTextureSubData2D");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Int(kSubTexture), (int64_t)TextureOf(*font)->GetTextureID());
    EXPECT_EQ(uploads[0].Int(kSubX), 2);
    EXPECT_EQ(uploads[0].Int(kSubY), 2);
    EXPECT_EQ(uploads[0].Int(kSubFormat), kTexFormatAlpha8);
    ASSERT_EQ(font->GetPackedRects().size(), 1u);
    EXPECT_EQ(font->GetPackedRects()[0].x, 0);
    EXPECT_EQ(font->GetPackedRects()[0].y, 0);
    EXPECT_TRUE(font->HasCharacter('H', 0, 0));
    EXPECT_GT(font->GetCharacterAdvance('H', 0, 0), 0.0f);
}

TEST_F(DynamicFontTest, PaddingAndSpacingWidenTheRectangleTheUvAndTheQuad)
{
    Font* font = MakeDynamicFont(16);
    font->SetCharacterPadding(1);
    font->SetCharacterSpacing(1);
    Rendered glyph = Render(*font, 'H', 16);
    const int w = (int)glyph.glyph.width, h = (int)glyph.glyph.rows;
    ASSERT_LE(w, h);
    ASSERT_TRUE(Request(*font, "H"));
    const FontPackedRect& rect = font->GetPackedRects()[0];
    EXPECT_EQ(rect.width, w + 3);
    EXPECT_EQ(rect.height, h + 3);
    const CharacterInfo& info = Entry(*font, 'H');
    EXPECT_FLOAT_EQ(info.uv.width * 256.0f, (float)(w + 2));
    EXPECT_FLOAT_EQ(info.uv.height * 256.0f, -(float)(h + 2));
    EXPECT_FLOAT_EQ(info.uv.y * 256.0f, (float)(h + 2));
    EXPECT_FLOAT_EQ(info.vert.width, (float)(w + 2));
    EXPECT_FLOAT_EQ(info.vert.height, -(float)(h + 2));
    EXPECT_FLOAT_EQ(info.vert.x, glyph.vert.x - 1.0f);
    EXPECT_FLOAT_EQ(info.vert.y, glyph.vert.y + 1.0f);
    EXPECT_FALSE(info.flipped);

    // The next corner tried is the first glyph's right one when it is narrower than tall.
    ASSERT_EQ(font->GetFreeCorners().size(), 2u);
    EXPECT_EQ(font->GetFreeCorners().begin()->x, w + 3);
    EXPECT_EQ(font->GetFreeCorners().begin()->y, 0);
}

TEST_F(DynamicFontTest, AWideGlyphIsStoredTurnedWithItsQuadUpright)
{
    Font* font = MakeDynamicFont(32);
    font->SetCharacterPadding(1);
    Rendered glyph = Render(*font, '-', 32);
    const uint32_t w = glyph.glyph.width, h = glyph.glyph.rows;
    ASSERT_GT(w, h);
    ASSERT_TRUE(Request(*font, "-"));
    const CharacterInfo& info = Entry(*font, '-');
    EXPECT_TRUE(info.flipped);
    EXPECT_FLOAT_EQ(info.vert.width, (float)(w + 2));
    EXPECT_FLOAT_EQ(info.vert.height, -(float)(h + 2));
    EXPECT_EQ(font->GetPackedRects()[0].width, (int32_t)(h + 1 + 2));
    EXPECT_EQ(font->GetPackedRects()[0].height, (int32_t)(w + 1 + 2));
    // Source row j, column i is at row w - 1 - i, column h - 1 - j of the stored picture.
    Texture2D* texture = TextureOf(*font);
    const uint8_t* image = texture->GetRawImageData();
    const int width = texture->GetDataWidth();
    int differing = 0, covered = 0;
    for (uint32_t j = 0; j < h; ++j)
        for (uint32_t i = 0; i < w; ++i)
        {
            const uint8_t source = glyph.pixels[j * glyph.glyph.pitch + i];
            const uint8_t stored = image[(1 + w - 1 - i) * width + 1 + (h - 1 - j)];
            differing += source != stored;
            covered += source != 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(covered, 0);
}

TEST_F(DynamicFontTest, CodesBelowThirtyTwoAreNeverAdded)
{
    Font* font = MakeDynamicFont(16);
    ASSERT_TRUE(Request(*font, "\n\t\x01" "A\r"));
    ASSERT_EQ(font->GetCharacterRects().size(), 1u);
    EXPECT_EQ(font->GetCharacterRects()[0].index, 'A');
}

TEST_F(DynamicFontTest, TheFirstMissKeepsThisFramesCharactersThenTheTextureGrows)
{
    Font* font = MakeDynamicFont(16);
    font->SetCharacterPadding(4);
    // Frame 1 uses four characters; frame 2 others until the texture is full.
    ASSERT_TRUE(Request(*font, "0123", 48));
    NextFrame();
    int size = 48;
    RequestUntilRebuild(*font, 'W', size);
    EXPECT_EQ(font->GetTexWidth(), 256u);
    EXPECT_EQ(font->GetTexHeight(), 256u);
    EXPECT_EQ(TextureOf(*font)->GetDataHeight(), 256);
    for (char digit : std::string("0123"))
        EXPECT_FALSE(font->HasCharacter(digit, 48, 0)) << digit;
    for (int kept = 48; kept < size; ++kept)
        EXPECT_TRUE(font->HasCharacter('W', kept, 0)) << kept;
    EXPECT_EQ(s_RebuildCallbacks, 1);

    // Everything now is this frame's: the texture doubles one side at a time.
    RequestUntilRebuild(*font, 'W', size);
    EXPECT_EQ(font->GetTexWidth(), 256u);
    EXPECT_EQ(font->GetTexHeight(), 512u);
    EXPECT_EQ(TextureOf(*font)->GetDataHeight(), 512);
    RequestUntilRebuild(*font, 'W', size);
    EXPECT_EQ(font->GetTexWidth(), 512u);
    EXPECT_EQ(font->GetTexHeight(), 512u);
    for (int kept = 48; kept < size; ++kept)
        EXPECT_TRUE(font->HasCharacter('W', kept, 0)) << kept;
    EXPECT_EQ(s_RebuildCallbacks, 3);
}

TEST_F(DynamicFontTest, CharactersFoundPresentThisFrameSurviveARebuild)
{
    Font* font = MakeDynamicFont(16);
    font->SetCharacterPadding(4);
    ASSERT_TRUE(Request(*font, "0123"));
    NextFrame();
    // Found present, at the font's own size and in a text of its own: marked used all the same.
    ASSERT_TRUE(Request(*font, "01"));
    uint16_t bold = '2';
    ASSERT_TRUE(font->RequestCharactersInTexture(&bold, 1, 0, kFontStyleBold));
    int size = 48;
    RequestUntilRebuild(*font, 'W', size);
    EXPECT_TRUE(font->HasCharacter('0', 0, 0));
    EXPECT_TRUE(font->HasCharacter('1', 0, 0));
    EXPECT_TRUE(font->HasCharacter('2', 0, kFontStyleBold));
    EXPECT_FALSE(font->HasCharacter('2', 0, 0));
    EXPECT_FALSE(font->HasCharacter('3', 0, 0));
}

TEST_F(DynamicFontTest, PastTheLargestSideTheRequestFailsAndLaterOnesUseTheNewSize)
{
    // A device whose largest side is no power of two: after the failure the sides name it while
    // the texture is still the smaller one.
    gGraphicsCaps.maxTextureSize = 384;
    Font* font = MakeDynamicFont(16);
    font->SetCharacterPadding(4);
    LogRecorder log;
    bool failed = false;
    for (int size = 48; size < 400 && !failed; ++size)
    {
        uint16_t unit = 'W';
        failed = !font->RequestCharactersInTexture(&unit, 1, size, 0);
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(log.CountContaining(kTextureTooLarge),
              1);
    EXPECT_EQ(font->GetTexWidth(), 384u);
    EXPECT_EQ(font->GetTexHeight(), 384u);
    EXPECT_TRUE(font->GetCharacterRects().empty());
    EXPECT_EQ(TextureOf(*font)->GetDataHeight(), 256);

    // The next request makes the texture of the new size before it places a glyph.
    NextFrame();
    Calls().Clear();
    ASSERT_TRUE(Request(*font, "A"));
    EXPECT_EQ(TextureOf(*font)->GetDataWidth(), 384);
    EXPECT_EQ(TextureOf(*font)->GetDataHeight(), 384);
    for (const GfxCall& upload : Calls("UploadTextureSubData2D"))
    {
        EXPECT_LE(upload.Int(kSubX) + upload.Int(kSubWidth), 384);
        EXPECT_LE(upload.Int(kSubY) + upload.Int(kSubHeight), 384);
    }
    EXPECT_TRUE(font->HasCharacter('A', 0, 0));
}

TEST_F(DynamicFontTest, ATextureOf4096ThatMustGrowAgainFails)
{
    Font* font = MakeDynamicFont(16);
    ASSERT_TRUE(Request(*font, "AB"));
    font->SetTexSize(4096, 4096);
    font->GrowTexture(16);
    EXPECT_EQ(font->GetTexHeight(), 8192u);
    LogRecorder log;
    EXPECT_FALSE(font->ResetCachedTexture());
    EXPECT_EQ(log.CountContaining(kTextureTooLarge),
              1);
    EXPECT_EQ(font->GetTexWidth(), 4096u);
    EXPECT_EQ(font->GetTexHeight(), 4096u);
    // The table was emptied before the size was tested.
    EXPECT_TRUE(font->GetCharacterRects().empty());
    EXPECT_FALSE(font->HasCharacter('A', 0, 0));
}

TEST_F(DynamicFontTest, HugeSizesFromScriptsReachFreeTypeAsTheLargestSide)
{
    gGraphicsCaps.maxTextureSize = 512;
    Font* font = MakeDynamicFont(16);
    uint16_t unit = 'M';
    ASSERT_TRUE(font->RequestCharactersInTexture(&unit, 1, INT_MAX, 0));
    ASSERT_TRUE(font->HasCharacter('M', INT_MAX, 0));
    Rectf vert, uv;
    bool flipped;
    font->GetCharacterInfo('M', INT_MAX, 0, vert, uv, flipped);
    EXPECT_GT(-vert.height, 256.0f);
    EXPECT_LE(-vert.height, 512.0f + 2.0f);
    // A padding no block can hold fails the request, without overflowing anything.
    Font* padded = MakeDynamicFont(16);
    padded->SetCharacterPadding(INT_MAX / 2);
    LogRecorder log;
    EXPECT_FALSE(padded->RequestCharactersInTexture(&unit, 1, 0, 0));
    EXPECT_EQ(log.CountContaining("Failed to generate dynamic font texture"), 1);
    // A negative size is the font's own.
    ASSERT_TRUE(font->RequestCharactersInTexture(&unit, 1, -5, 0));
    font->GetCharacterInfo('M', -5, 0, vert, uv, flipped);
    EXPECT_GT(-vert.height, 8.0f);
    EXPECT_LT(-vert.height, 17.0f);
}

TEST_F(DynamicFontTest, NestedRebuildsCallTheScriptsOnce)
{
    Font* font = MakeDynamicFont(16);
    font->SetCharacterPadding(4);
    static Font* s_Font;
    static bool s_Armed;
    static bool s_Inner;
    static bool s_InnerSucceeded;
    s_Font = font;
    s_Armed = false;
    s_Inner = false;
    s_InnerSucceeded = false;
    // The text mesh lays out again when the font rebuilds; its layout then asks for a huge
    // character, which fits no block of the current texture.
    FixedGlyphFonts layoutFonts;
    layoutFonts.onRequest = [] {
        if (!s_Armed || s_Inner)
            return;
        s_Inner = true;
        uint16_t unit = 'Q';
        s_InnerSucceeded = s_Font->RequestCharactersInTexture(&unit, 1, 200, 0);
    };
    auto* mesh = static_cast<TextMesh*>(CreateObjectOfClass(kClassTextMesh, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(mesh, nullptr);
    mesh->SetText("W");
    s_Armed = true;
    int size = 48;
    RequestUntilRebuild(*font, 'W', size);
    EXPECT_TRUE(s_Inner);
    EXPECT_TRUE(s_InnerSucceeded);
    EXPECT_TRUE(font->HasCharacter('Q', 200, 0));
    EXPECT_EQ(s_RebuildCallbacks, 1);
    DeleteObject(mesh);
    TextLayoutCache::Clear();
}

TEST_F(DynamicFontTest, RichTextChangesSetTheSizeAndStyleOfTheCharactersAfterThem)
{
    Font* font = MakeDynamicFont(16);
    // "abc", eight code units of markup, then "def" at size 40 and bold.
    const std::string text = "abc<markup>def";
    ASSERT_EQ(text.size(), 14u);
    TextFormatChange changes[2];
    changes[0].position = 3;
    changes[0].length = 8;
    changes[0].size = 40;
    changes[0].flags = kTextFormatSize;
    changes[1].position = 12;
    changes[1].flags = kTextFormatBold;
    std::vector<uint16_t> units = Utf16(text);
    ASSERT_TRUE(font->RequestCharactersInTexture(units.data(), (int32_t)units.size(), 0, 0, changes, 2));
    EXPECT_TRUE(font->HasCharacter('a', 0, 0));
    EXPECT_TRUE(font->HasCharacter('d', 40, 0));
    EXPECT_FALSE(font->HasCharacter('d', 0, 0));
    EXPECT_TRUE(font->HasCharacter('e', 40, 1));
    EXPECT_FALSE(font->HasCharacter('<', 0, 0));
    EXPECT_FALSE(font->HasCharacter('m', 40, 0));
    EXPECT_EQ(font->GetCharacterRects().size(), 6u);

    // Negative skip lengths never move the walk back.
    changes[0].length = -100;
    ASSERT_TRUE(font->RequestCharactersInTexture(units.data(), (int32_t)units.size(), 0, 0, changes, 1));
    EXPECT_TRUE(font->HasCharacter('<', 40, 0));
}

TEST_F(DynamicFontTest, AClosingChangeWithOnlyTheFirstEntryLeftIsIgnored)
{
    TextFormatStack stack;
    stack.Init(ColorRGBA32(255, 255, 255, 255), 20, 2);
    TextFormatChange closing;
    closing.flags = kTextFormatClosing;
    stack.Apply(closing);
    ASSERT_EQ(stack.Depth(), 1u);
    EXPECT_EQ(stack.Top().size, 20);
    TextFormatChange colour;
    colour.flags = kTextFormatColor | kTextFormatMaterial;
    colour.color = ColorRGBA32(255, 0, 0, 255);
    colour.material = 3;
    stack.Apply(colour);
    EXPECT_EQ(stack.Depth(), 2u);
    EXPECT_EQ(stack.Top().color.g, 0);
    EXPECT_EQ(stack.Top().color.r, 255);
    EXPECT_EQ(stack.Top().material, 3);
    EXPECT_EQ(stack.Top().style, 2);
    stack.Apply(closing);
    EXPECT_EQ(stack.Top().color.g, 255);
}

TEST_F(DynamicFontTest, DeeplyNestedChangesUnwindInOrder)
{
    // Deeper than a stack keeps in itself: each closing change brings back the size before it.
    TextFormatStack stack;
    stack.Init(ColorRGBA32(255, 255, 255, 255), 10, 0);
    TextFormatChange size;
    size.flags = kTextFormatSize;
    const int depth = 20;
    for (int i = 1; i <= depth; ++i)
    {
        size.size = 10 + i;
        stack.Apply(size);
    }
    ASSERT_EQ(stack.Depth(), (size_t)depth + 1);
    TextFormatChange closing;
    closing.flags = kTextFormatClosing;
    for (int i = depth; i >= 0; --i)
    {
        ASSERT_EQ(stack.Top().size, 10 + i) << "at depth " << i;
        stack.Apply(closing);
    }
    EXPECT_EQ(stack.Depth(), 1u);
    // Initialised again, the stack starts over from the one entry.
    stack.Apply(size);
    stack.Apply(size);
    stack.Init(ColorRGBA32(0, 0, 0, 255), 7, 1);
    EXPECT_EQ(stack.Depth(), 1u);
    EXPECT_EQ(stack.Top().size, 7);
}

TEST_F(DynamicFontTest, SyntheticStylesWidenAndSlantAPlainFace)
{
    Font* font = MakeDynamicFont(16);
    FT_Face face = font->GetFaces().at(std::make_pair(std::string("DejaVu Sans"), 0));
    ASSERT_NE(face, nullptr);
    const Rendered plain = Render(*font, 'H', 32);
    FT_Matrix matrix;
    FT_Get_Transform(face, &matrix, nullptr);
    EXPECT_EQ(matrix.xx, 0x10000);
    EXPECT_EQ(matrix.xy, 0);
    const Rendered bold = Render(*font, 'H', 32, kFontStyleBold);
    FT_Get_Transform(face, &matrix, nullptr);
    EXPECT_EQ(matrix.xx, 0x14000);
    EXPECT_EQ(matrix.xy, 0);
    EXPECT_GT(bold.glyph.width, plain.glyph.width);
    Render(*font, 'H', 32, kFontStyleItalic);
    FT_Get_Transform(face, &matrix, nullptr);
    EXPECT_EQ(matrix.xx, 0x10000);
    EXPECT_EQ(matrix.xy, 0x4000);

    // A bold face is drawn as it is.
    Font* boldFont = MakeDynamicFont(16, kDejaVuSansBold);
    FT_Face boldFace = boldFont->GetFaces().at(std::make_pair(std::string("DejaVu Sans"), 1));
    Render(*boldFont, 'H', 32, kFontStyleBold);
    FT_Get_Transform(boldFace, &matrix, nullptr);
    EXPECT_EQ(matrix.xx, 0x10000);
    // Its plain key holds a second face of the same bytes.
    EXPECT_NE(boldFont->GetFaces().at(std::make_pair(std::string("DejaVu Sans"), 0)), nullptr);
}

TEST_F(DynamicFontTest, RenderingModesChooseTheirLoadFlags)
{
    struct Case
    {
        int mode;
        uint32_t flags;
        bool error;
    } cases[] = {{0, 2, false}, {1, 0, false}, {2, 0x20000, false}, {3, 2, false}, {4, 2, true}, {-1, 2, true}};
    for (const Case& c : cases)
    {
        LogRecorder log;
        EXPECT_EQ(GetLoadFlagsForRenderingMode(c.mode), c.flags) << c.mode;
        EXPECT_EQ(log.CountContaining("Unknown font rendering mode."), c.error ? 1 : 0) << c.mode;
    }
    // Monochrome glyphs arrive as full coverage.
    Font* font = MakeDynamicFont(16);
    font->SetFontRenderingMode(2);
    Rendered mono = Render(*font, 'H', 24);
    ASSERT_FALSE(mono.pixels.empty());
    for (uint8_t value : mono.pixels)
        EXPECT_TRUE(value == 0 || value == 255) << (int)value;
}

TEST_F(DynamicFontTest, DataFreeTypeCannotReadIsReported)
{
    Font* font = MakeFont();
    font->SetConvertCase(Font::kDynamicConvertCase);
    font->SetFontNames({"Nothing Of The Kind"});
    const char junk[] = "this is no font file at all";
    font->SetFontData(junk, sizeof(junk));
    m_Textures.push_back(MakeTextureObject<Texture2D>());
    font->SetTexture(m_Textures.back().get());
    LogRecorder log;
    font->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(log.CountContaining("Failed to load font from memory"), 1);
    EXPECT_TRUE(font->GetFaces().empty());
}

TEST_F(DynamicFontTest, TextLayoutsReadTheFontAndGoWhenItsCharactersMove)
{
    TextLayoutCache::Clear();
    Font* font = MakeDynamicFont(16);
    const UTF16String text("AV");
    auto lay = [&](Font* f) {
        return TextLayoutCache::Get(text, f, 0, 0, false, true, ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 4.0f, 1.0f,
                                    0);
    };
    TextLayout* layout = lay(font);
    ASSERT_NE(nullptr, layout);
    const CharacterInfo& a = Entry(*font, 'A');
    const CharacterInfo& v = Entry(*font, 'V');
    EXPECT_EQ(a.width + v.width, layout->GetWidth());
    // Pixel-correct: the line height in whole pixels.
    EXPECT_EQ(std::floor(font->GetLineSpacing(0) + 0.5f), layout->GetHeight());
    const dynamic_array<TextLayoutVertex>& quads = layout->GetVertices();
    // A, V and the closing line end.
    ASSERT_EQ(12u, quads.size());
    EXPECT_EQ(a.vert.x, quads[0].position.x);
    EXPECT_EQ(-a.vert.y, quads[0].position.y);
    EXPECT_EQ(a.width + v.vert.x + v.vert.width, quads[5].position.x);
    EXPECT_EQ(-v.vert.y - v.vert.height, quads[6].position.y);
    ASSERT_FALSE(a.flipped);
    EXPECT_EQ(a.uv.x, quads[0].uv.x);
    EXPECT_EQ(a.uv.y + a.uv.height, quads[0].uv.y);
    EXPECT_EQ(1u, TextLayoutCache::GetCount());

    // Unused for more than five frames, a layout expires.
    for (int frame = 0; frame < 5; ++frame)
        NextFrame();
    TextLayoutCache::ExpireUnused();
    EXPECT_EQ(1u, TextLayoutCache::GetCount());
    NextFrame();
    TextLayoutCache::ExpireUnused();
    EXPECT_EQ(0u, TextLayoutCache::GetCount());

    // A rebuilt texture moves every uv; a destroyed font frees its address.
    ASSERT_NE(nullptr, lay(font));
    int size = 48;
    RequestUntilRebuild(*font, 'W', size);
    EXPECT_EQ(0u, TextLayoutCache::GetCount());
    Font* other = MakeDynamicFont(16);
    ASSERT_NE(nullptr, lay(other));
    ASSERT_EQ(1u, TextLayoutCache::GetCount());
    m_Fonts.pop_back(); // the other font, destroyed
    EXPECT_EQ(0u, TextLayoutCache::GetCount());
}
