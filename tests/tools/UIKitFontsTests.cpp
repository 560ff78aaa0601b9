// The data builder's UI kit fonts, made in the builder's own process from the file the built-in
// font is made of: the rendering's glyphs, page pixels and kerning pairs; the bitmap font on its
// own page measured by the text engine with its kerning; the atlas font's page a padded sprite
// whose rectangle and symbols the font finds; the dynamic wrapper; and the files that cannot be
// rendered, refused by name.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/VEXAText.h"
#include "platform/script_runtime/Runtime.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/DemoData.h"
#include "tools/databuilder/SceneBuilder.h"
#include "tools/databuilder/UIAtlasPacking.h"
#include "tools/databuilder/UIKitFonts.h"

namespace
{
using databuilder::RenderedFont;
using databuilder::RenderedGlyph;

// The pointer goes into the font's own glyph list, so it holds as long as that list is not
// changed. A character without a glyph gives nullptr.
const RenderedGlyph* GlyphOf(const RenderedFont& font, char16_t c)
{
    for (const RenderedGlyph& glyph : font.glyphs)
        if (glyph.index == c)
            return &glyph;
    return nullptr;
}

// A pair is stored with its second character and keyed by the first: for "AV", ask V's glyph with
// 'A' as `previous`. An absent pair gives 0, the same as a pair with no adjustment.
int32_t KerningOf(const RenderedGlyph& glyph, char16_t previous)
{
    for (const auto& [first, amount] : glyph.kerning)
        if (first == previous)
            return amount;
    return 0;
}

// The kit's text functions take runtime strings, so the tests' literals pass through here.
brevix::String* Text(const char* text)
{
    return brevix::NewStringUtf8(text);
}

class UIKitFonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine is started before any object is made, and the managers are placed before a
        // test builds anything on the writer.
        databuilder::StartDataBuilderEngine();
        BrevixManager* scripts = databuilder::MakeScriptManager(m_Made);
        std::string error;
        ASSERT_TRUE(databuilder::PlaceMainDataManagers(m_Writer, m_Made, *scripts, {"Level"}, error)) << error;
        // VEXAText keeps its font and size in statics, which outlive a test. Its static
        // constructor is called directly after the class initialisation, and again in TearDown(),
        // so that each test begins from the values it sets.
        brevix::RunClassInit(Game::VEXAText::StaticClass());
        Game::VEXAText::cctor();
    }
    void TearDown() override { Game::VEXAText::cctor(); }

    databuilder::MadeObjects m_Made;
    databuilder::DataFileWriter m_Writer;
};
} // namespace

TEST_F(UIKitFonts, TheRenderingHoldsEveryPrintableCharacterItsPixelsAndTheFontsKerning)
{
    RenderedFont font;
    std::string error;
    // Size 20 on a page 256 wide with a margin of 2; the bounds checked below follow from these
    // numbers.
    ASSERT_TRUE(databuilder::RenderBitmapFont(databuilder::kBuiltinFontSourceFile, 20, databuilder::PrintableAscii(),
                                              256, 2, font, error))
        << error;
    // Printable ASCII runs from 32 to 126, and 126 - 32 + 1 = 95.
    EXPECT_EQ(font.glyphs.size(), 95u);
    EXPECT_EQ(font.size, 20);
    EXPECT_EQ(font.width, 256);
    // A power of two shares no bit with the number below it: 256 & 255 is 0, while 192 & 191 is
    // 128. A height of 0 would pass here but fails the glyphs' bounds below.
    EXPECT_EQ(font.height & (font.height - 1), 0) << "a power of two";
    EXPECT_GT(font.baseOffset, 10);
    EXPECT_LT(font.baseOffset, 20);
    const RenderedGlyph* space = GlyphOf(font, u' ');
    ASSERT_NE(space, nullptr);
    // A space has no picture, so either side may be 0, yet it must still move the pen on.
    EXPECT_EQ(space->width * space->height, 0);
    EXPECT_GT(space->advance, 0);
    // Every picture lies inside the page's margin, apart from the others, and has ink.
    for (const RenderedGlyph& a : font.glyphs)
    {
        if (a.width == 0)
            continue;
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        // The right margin mirrors the left: 256 - 2 = 254. The height is chosen by the rendering,
        // so the bottom limit is taken from it.
        EXPECT_LE(a.x + a.width, 254);
        EXPECT_LE(a.y + a.height, font.height - 2);
        int ink = 0;
        // The coverage holds one value a pixel, row after row, so row y starts at y * width. A
        // picture with no non-zero value would mean that the rectangle points at the wrong place.
        for (int y = a.y; y < a.y + a.height; ++y)
            for (int x = a.x; x < a.x + a.width; ++x)
                ink += font.coverage[(size_t)y * font.width + x] != 0;
        EXPECT_GT(ink, 0) << (char)a.index;
        for (const RenderedGlyph& b : font.glyphs)
        {
            if (&a != &b && b.width != 0)
            {
                // Two rectangles overlap when each starts before the other ends, in both
                // directions. Touching is allowed: a picture over columns 2 to 9 ends at 10, and
                // one starting at 10 is apart from it.
                EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
                    << (char)a.index << " overlaps " << (char)b.index;
            }
        }
    }
    // Capitals sit on the baseline, reaching up from it; a descender reaches below it.
    const RenderedGlyph* h = GlyphOf(font, u'H');
    const RenderedGlyph* p = GlyphOf(font, u'p');
    ASSERT_TRUE(h != nullptr && p != nullptr);
    // offsetY counts down from the top of the line, so offsetY + height is the picture's lower
    // edge. With a baseline at 15, an H of height 14 has offsetY 1; the p ends further down.
    EXPECT_EQ(h->offsetY + h->height, font.baseOffset);
    EXPECT_GT(p->offsetY + p->height, font.baseOffset);
    // The face's kerning table: "AV" and "To" draw closer.
    EXPECT_LT(KerningOf(*GlyphOf(font, u'V'), u'A'), 0);
    EXPECT_LT(KerningOf(*GlyphOf(font, u'o'), u'T'), 0);
    EXPECT_EQ(KerningOf(*GlyphOf(font, u'H'), u'H'), 0);
}

TEST_F(UIKitFonts, FilesThatCannotBeRenderedAreRefusedByName)
{
    // The five calls share `font` and `error`, so each one looks for wording that belongs to its
    // own failure.
    RenderedFont font;
    std::string error;
    EXPECT_FALSE(databuilder::RenderBitmapFont("/nonexistent/Font.ttf", 20, u"A", 256, 2, font, error));
    EXPECT_NE(error.find("/nonexistent/Font.ttf cannot be read"), std::string::npos) << error;
    // A readable text file separates "is no font" from "cannot be read"; the machine running the
    // test has to have it.
    EXPECT_FALSE(databuilder::RenderBitmapFont("/etc/hostname", 20, u"A", 256, 2, font, error));
    EXPECT_NE(error.find("/etc/hostname is no font"), std::string::npos) << error;
    // Margins of 2 on both sides leave 4 of the 8 columns, too few for a W at size 20.
    EXPECT_FALSE(databuilder::RenderBitmapFont(databuilder::kBuiltinFontSourceFile, 20, u"W", 8, 2, font, error));
    EXPECT_NE(error.find("wider than a page of 8"), std::string::npos) << error;
    // Here the set as a whole is too large, not a single character too wide, so a different check
    // has to answer.
    EXPECT_FALSE(databuilder::RenderBitmapFont(databuilder::kBuiltinFontSourceFile, 200,
                                               databuilder::PrintableAscii(), 256, 2, font, error));
    EXPECT_NE(error.find("do not fit a page"), std::string::npos) << error;
    // U+E000 is a private use character that the face is expected to lack. As it is the one
    // character asked for, nothing is left to render.
    EXPECT_FALSE(databuilder::RenderBitmapFont(databuilder::kBuiltinFontSourceFile, 20, u"\uE000", 256, 2, font, error));
    EXPECT_NE(error.find("none of the characters"), std::string::npos) << error;
}

TEST_F(UIKitFonts, TheThreeFontsAnswerTheirGlyphsPagesSymbolsAndDynamicFont)
{
    // The two renderings differ in size, page width and margin (20, 256, 2 and 14, 128, 3), so
    // values taken from the wrong one show up in the checks.
    RenderedFont large, small;
    std::string error;
    ASSERT_TRUE(databuilder::RenderBitmapFont(databuilder::kBuiltinFontSourceFile, 20, databuilder::PrintableAscii(),
                                              256, 2, large, error));
    ASSERT_TRUE(databuilder::RenderBitmapFont(databuilder::kBuiltinFontSourceFile, 14, databuilder::PrintableAscii(),
                                              128, 3, small, error));
    databuilder::SceneBuilder builder(m_Writer, m_Made);
    builder.SetFile("level0");
    std::vector<Object*> assets;
    Game::UIFont* bitmap = databuilder::PlaceBitmapUIFont(builder, m_Made, large, databuilder::FindPlacedShader("Unlit/Text"),
                                                          assets, error);
    ASSERT_NE(bitmap, nullptr) << error;
    EXPECT_EQ(bitmap->get_bmFont()->get_glyphCount(), 95);
    EXPECT_EQ(bitmap->get_defaultSize(), 20);
    EXPECT_EQ(bitmap->get_texWidth(), 256);
    EXPECT_EQ(bitmap->get_texHeight(), large.height);
    ASSERT_NE(bitmap->get_texture(), nullptr);
    EXPECT_EQ(bitmap->get_texture()->get_width(), 256);
    const RenderedGlyph* a = GlyphOf(large, u'A');
    const RenderedGlyph* v = GlyphOf(large, u'V');
    Game::BMGlyph* stored = bitmap->get_bmFont()->GetGlyph(u'V');
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->x, v->x);
    EXPECT_EQ(stored->offsetY, v->offsetY);
    EXPECT_EQ(stored->GetKerning(u'A'), KerningOf(*v, u'A'));
    // The text engine measures with the kerning.
    Game::VEXAText::bitmapFont = bitmap;
    // The size equals the rendering's own, so the width is expected in the page's pixels with no
    // scaling.
    Game::VEXAText::fontSize = 20;
    // Update() comes after the statics are set and before measuring. With advances of 13 and 13
    // and a kerning of -1, say, "AV" must measure 25.
    Game::VEXAText::Update();
    EXPECT_EQ(Game::VEXAText::CalculatePrintedSize(Text("AV")).x, (float)(a->advance + v->advance + KerningOf(*v, u'A')));

    Game::UIAtlas* atlas = nullptr;
    Game::UIFont* paged = databuilder::PlaceAtlasUIFont(
        builder, m_Made, small, databuilder::FindPlacedShader("Unlit/Transparent Colored"), atlas, assets, error);
    ASSERT_NE(paged, nullptr) << error;
    ASSERT_NE(atlas, nullptr);
    Game::UISpriteData* page = paged->get_sprite();
    ASSERT_NE(page, nullptr) << "the page sprite resolves";
    // The rendering leaves a margin of 3 around its glyphs, which the atlas packing trims away and
    // records as paddings.
    EXPECT_GT(page->paddingLeft, 0) << "the page's margin was trimmed into paddings";
    EXPECT_GT(page->paddingBottom, 0);
    OrmelEngine::Texture* texture = atlas->get_texture();
    ASSERT_NE(texture, nullptr);
    // The rectangle is in fractions of the atlas texture and covers the page as it was before
    // trimming: on a texture 256 wide, the page of 128 has a width of 0.5.
    const OrmelEngine::Rect uv = paged->get_uvRect();
    EXPECT_FLOAT_EQ(uv.m_Width * texture->get_width(), (float)small.width) << "the untrimmed page";
    EXPECT_FLOAT_EQ(uv.m_Height * texture->get_height(), (float)small.height);
    // page->x is where the trimmed pixels start, so the untrimmed page starts paddingLeft columns
    // before it, which may lie outside the texture: x 1 with a padding of 3 gives -2.
    EXPECT_FLOAT_EQ(uv.m_XMin * texture->get_width(), (float)(page->x - page->paddingLeft));
    for (Game::BMGlyph* glyph : *paged->get_bmFont()->get_glyphs())
        if (glyph->width > 0)
        {
            // Glyph positions still count from the untrimmed page's corner, so the paddings are
            // their lower bounds. Glyphs without a picture, such as the space, are passed over.
            EXPECT_GE(glyph->x, page->paddingLeft) << "no glyph reaches into the trimmed margin";
            EXPECT_GE(glyph->y, page->paddingTop);
        }
    // The search starts at 1, past the 'a', while the last argument is the length of the whole
    // text, 3, not of what remains.
    Game::BMSymbol* smile = paged->MatchSymbol(Text("a:)"), 1, 3);
    ASSERT_NE(smile, nullptr);
    EXPECT_EQ(brevix::ToUtf8(smile->spriteName), "smile");
    EXPECT_GT(smile->get_advance(), 0);
    ASSERT_NE(paged->MatchSymbol(Text("<3"), 0, 2), nullptr);
    // The first character alone is that of the smile, so the whole sequence has to match.
    EXPECT_EQ(paged->MatchSymbol(Text(":("), 0, 2), nullptr);
    EXPECT_TRUE(paged->UsesSprite(Text("heart")));

    Texture2D* engineTexture = nullptr;
    Font* engineFont = databuilder::MakeBuiltinFont(engineTexture);
    ASSERT_NE(engineFont, nullptr);
    // MakeBuiltinFont() is not given m_Made, unlike the calls above, so the test adds the font and
    // its texture itself.
    m_Made.Add(engineFont);
    m_Made.Add(engineTexture);
    Game::UIFont* dynamic = databuilder::PlaceDynamicUIFont(builder, *engineFont, 16, error);
    ASSERT_NE(dynamic, nullptr) << error;
    EXPECT_TRUE(dynamic->get_isDynamic());
    EXPECT_TRUE(dynamic->get_isValid());
    EXPECT_EQ(dynamic->get_defaultSize(), 16);
    // The kit's font answers with the script side's object, so the engine font is compared through
    // its twin; the same object must come back for the same font.
    EXPECT_EQ(dynamic->get_dynamicFont(), databuilder::Twin<OrmelEngine::Font>(engineFont));
    // The static still points at this test's bitmap font, so it is cleared before the fixture
    // goes.
    Game::VEXAText::bitmapFont = nullptr;
}
