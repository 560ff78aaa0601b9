// The text engine's settings and glyphs: the derived values of the defaults, of a density and of
// spacing and scale; a bitmap glyph's quad, page corners and kerned advance at two scales; the
// markup codes' effects on the colour stack, the styles and the alpha; stripping and encoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/uikit/VEXAText.h"
#include "platform/script_runtime/Runtime.h"
#include "game/uikit/VEXATools.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace vexatexttest
{
using Game::VEXAText;
using OrmelEngine::Color;

// Tests of the text engine's settings, glyph look-ups, markup, measuring and wrapping. The engine
// keeps its settings, its colour stack and its width list in statics, so a test writes the
// statics, calls Update to refresh the derived values and then asks for a result. Because those
// statics outlive a test, the fixture runs the class's initialiser by hand before and after each
// one. Tests that need glyphs build a small bitmap font with round advances, so that the expected
// widths can be added up by hand.
class TextEngine : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // The runtime's own class set-up goes first. The direct cctor call after it writes the
        // defaults again for every test, even when an earlier test has already used the class.
        brevix::RunClassInit(VEXAText::StaticClass());
        VEXAText::cctor();
    }
    void TearDown() override
    {
        // The settings are put back before the base class takes its objects down, so the next
        // fixture does not start from this test's values.
        VEXAText::cctor();
        UIKitTest::TearDown();
    }
};

// The tolerance is smaller than one step of a colour byte (1/255, about 0.0039). Hex 80 is 128/255
// = 0.50196 and passes as 0.502, while 127 or 129 would fail.
void ExpectColor(Color c, float r, float g, float b, float a)
{
    EXPECT_NEAR(c.r, r, 1e-3f);
    EXPECT_NEAR(c.g, g, 1e-3f);
    EXPECT_NEAR(c.b, b, 1e-3f);
    EXPECT_NEAR(c.a, a, 1e-3f);
}
} // namespace vexatexttest

using namespace vexatexttest;

// Each block writes raw settings and then calls Update. The final values are derived there, so an
// expectation placed before the call would see the previous ones.
TEST_F(TextEngine, TheDerivedValuesFollowSizeDensitySpacingAndScale)
{
    VEXAText::Update();
    EXPECT_EQ(VEXAText::finalSize, 16);
    EXPECT_EQ(VEXAText::finalSpacingX, 0.0f);
    EXPECT_EQ(VEXAText::finalLineHeight, 16.0f);
    EXPECT_FALSE(VEXAText::useSymbols);
    // With neither kind of font set, a look-up answers null and a width is 0, so measuring needs
    // no font.
    EXPECT_EQ(VEXAText::GetGlyph('a', 0), nullptr) << "no font";
    EXPECT_EQ(VEXAText::GetGlyphWidth('a', 0), 0.0f);

    // The density divides the size: 15 / 2 = 7.5, kept as the whole number 8.
    VEXAText::fontSize = 15;
    VEXAText::pixelDensity = 2.0f;
    VEXAText::Update();
    EXPECT_EQ(VEXAText::finalSize, 8) << "7.5 rounds away from zero";

    // The scale applies after the spacing is added: (20 + 4) * 0.5 = 12 for the line and 3 * 0.5 =
    // 1.5 between glyphs. The density goes back to 1 so that it plays no part.
    VEXAText::fontSize = 20;
    VEXAText::pixelDensity = 1.0f;
    VEXAText::spacingY = 4.0f;
    VEXAText::spacingX = 3.0f;
    VEXAText::fontScale = 0.5f;
    VEXAText::Update();
    EXPECT_EQ(VEXAText::finalLineHeight, 12.0f);
    EXPECT_EQ(VEXAText::finalSpacingX, 1.5f);
}

// The kerning moves the quad as well as the pen. After 'A' the left edge is 1 - 2 = -1 and the
// right edge -1 + 10 = 9; the top is -2 and the bottom -2 - 12 = -14. The advance is 11 - 2 = 9.
TEST_F(TextEngine, ABitmapGlyphIsPlacedFromItsOffsetsWithItsKerningAndScaled)
{
    auto* font = MakeObject("Bitmap")->AddComponent<Game::UIFont>();
    Game::BMGlyph* g = font->mFont->GetGlyph('B', true);
    g->offsetX = 1, g->offsetY = 2, g->width = 10, g->height = 12, g->x = 5, g->y = 7, g->advance = 11;
    g->SetKerning('A', -2);
    VEXAText::bitmapFont = font;
    for (float scale : {1.0f, 2.0f})
    {
        VEXAText::fontScale = scale;
        VEXAText::Update();
        Game::GlyphInfo* info = VEXAText::GetGlyph('B', 'A');
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->v0.x, -1.0f * scale);
        EXPECT_EQ(info->v0.y, -14.0f * scale);
        EXPECT_EQ(info->v1.x, 9.0f * scale);
        EXPECT_EQ(info->v1.y, -2.0f * scale);
        // The page corners are whole pixels with y counted downwards: the glyph's bottom is 7 + 12
        // = 19 and its right side 5 + 10 = 15. They stay the same at both scales, because scaling
        // enlarges the quad and not the picture.
        EXPECT_EQ(info->u0.x, 5.0f) << "page pixels, not scaled";
        EXPECT_EQ(info->u0.y, 19.0f);
        EXPECT_EQ(info->u1.x, 15.0f);
        EXPECT_EQ(info->u1.y, 7.0f);
        EXPECT_EQ(info->advance, 9.0f * scale);
        EXPECT_EQ(VEXAText::GetGlyphWidth('B', 'A'), 9.0f * scale);
        // A previous character of 0 means there is none, so no pair applies and the plain advance
        // of 11 counts.
        EXPECT_EQ(VEXAText::GetGlyphWidth('B', 0), 11.0f * scale);
    }
    EXPECT_EQ(VEXAText::GetGlyph('C', 0), nullptr);
    // GetGlyph adds an entry only when its second argument is true. A look-up that added one would
    // turn a missing character into an empty glyph.
    EXPECT_EQ(font->mFont->GetGlyph('C'), nullptr) << "a look-up makes no glyph";
}

// The codes share one stack and one set of styles through the whole test, so the order of the
// lines matters: each expectation builds on what the earlier codes left behind.
TEST_F(TextEngine, MarkupCodesChangeTheStackTheStylesAndTheAlpha)
{
    auto* colors = Game::BetterList<Color>::Create();
    int32_t sub = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    // Gives the index just past the code, or -1 when the text does not start with one. The index
    // starts at 0 on each call, but the stack, the styles and the subscript mode are captured by
    // reference and carry over.
    auto parse = [&](const char* text, bool premultiply = false) {
        int32_t index = 0;
        const bool code = VEXAText::ParseSymbol(Text(text), index, colors, premultiply, sub, bold, italic, underline,
                                                strike);
        return code ? index : -1;
    };

    // The base colour. [-] takes the newest colour off but leaves the last one, so there is always
    // a colour to print with.
    colors->Add(Color{1, 1, 1, 1});
    EXPECT_EQ(parse("[-]"), 3);
    EXPECT_EQ(colors->size, 1) << "the first colour stays";
    EXPECT_EQ(parse("[b]"), 3);
    EXPECT_TRUE(bold);
    EXPECT_EQ(parse("[B]"), -1) << "names are case-sensitive";
    EXPECT_EQ(parse("[/b]"), 4);
    EXPECT_FALSE(bold);
    // Two characters between brackets are read as an alpha without checking that they are digits.
    // A non-digit counts as F, so "/x" reads as FF and gives 1.
    EXPECT_EQ(parse("[/x]"), 4) << "an alpha code";
    EXPECT_EQ(VEXAText::mAlpha, 1.0f);
    // Hex 80 is 128, and 128 / 255 = 0.502. The value goes to mAlpha and not onto the colour
    // stack.
    EXPECT_EQ(parse("[80]"), 4);
    EXPECT_NEAR(VEXAText::mAlpha, 0.502f, 1e-3f);
    EXPECT_EQ(parse("[sub]"), 5);
    // The mode is 0 for normal text, 1 for subscript and 2 for superscript; a closing code puts it
    // back to 0.
    EXPECT_EQ(sub, 1);
    EXPECT_EQ(parse("[sup]"), 5);
    EXPECT_EQ(sub, 2);
    EXPECT_EQ(parse("[/sub]"), 6);
    EXPECT_EQ(sub, 0);
    EXPECT_EQ(parse("[/url]"), 6);
    // A link's opening code covers everything up to its bracket, 9 characters here, and leaves
    // "xyz" to be printed.
    EXPECT_EQ(parse("[url=abc]xyz"), 9);
    EXPECT_EQ(parse("[url=abc"), 8) << "to the end of the text";

    colors->Clear();
    // A six-digit code names no alpha, so it takes that of the colour on top of the stack, here
    // 0.5.
    colors->Add(Color{1, 1, 1, 0.5f});
    EXPECT_EQ(parse("[ff0000]"), 8);
    ASSERT_EQ(colors->size, 2);
    ExpectColor(colors->get_Item(1), 1, 0, 0, 0.5f);
    EXPECT_EQ(parse("[ff0000]", true), 8);
    // Premultiplying scales all four channels by the inherited alpha: red 1 * 0.5 = 0.5 and the
    // alpha itself 0.5 * 0.5 = 0.25.
    ExpectColor(colors->get_Item(2), 0.5f, 0, 0, 0.25f);
    EXPECT_EQ(parse("[FF0000]"), 8);
    // Unlike the alpha code, a colour code has its digits checked: 'g' makes it plain text. Lower
    // and upper case are both taken.
    EXPECT_EQ(parse("[fg0000]"), -1);
    EXPECT_EQ(colors->size, 4) << "a refused code adds nothing";
    // Eight digits carry their own alpha, so the new colour has 0.502 and not the 0.25 of the one
    // below it.
    EXPECT_EQ(parse("[ff000080]"), 10);
    ExpectColor(colors->get_Item(4), 1, 0, 0, 0.502f);
    // Too short, or not at a bracket.
    for (const char* text : {"", "[", "[b", "x[b]", "[url=", "[ff00]0", "[ff00000]"})
        EXPECT_EQ(parse(text), -1) << text;
}

TEST_F(TextEngine, StrippingRemovesCodesAndEncodingWritesUpperCaseDigits)
{
    EXPECT_EQ(Utf8(VEXAText::StripSymbols(Text("[ff0000]Red[-] [b]bold[/b]"))), "Red bold");
    // Eight letters in brackets have the shape of an eight-digit colour, but they are not all hex
    // digits, so the text stays whole.
    EXPECT_EQ(Utf8(VEXAText::StripSymbols(Text("[notacode]"))), "[notacode]");
    EXPECT_EQ(Utf8(VEXAText::StripSymbols(Text("[b][i]x[/i]"))), "x") << "the next code moves into place";
    EXPECT_EQ(VEXAText::StripSymbols(nullptr), nullptr);
    // Half a channel rounds up: 0.5 * 255 = 127.5 is written as 80, which is 128.
    EXPECT_EQ(Utf8(VEXAText::EncodeColor24(Color{1, 0.5f, 0, 1})), "FF8000");
    EXPECT_EQ(Utf8(VEXAText::EncodeAlpha(0.5f)), "80");
    // Values above 1 are held to 1 before they are written, so the result stays two digits long.
    EXPECT_EQ(Utf8(VEXAText::EncodeAlpha(2.0f)), "FF");
    EXPECT_EQ(Utf8(VEXAText::EncodeColor32(Color{1, 1, 1, 1})), "FFFFFFFF");
    // The tools' old names answer the same.
    EXPECT_EQ(Utf8(Game::VEXATools::StripSymbols(Text("[b]x"))), "x");
    EXPECT_EQ(Utf8(Game::VEXATools::EncodeColor(Color{1, 0.5f, 0, 1})), "FF8000");
    ExpectColor(Game::VEXATools::ParseColor(Text("00ff80"), 0), 0, 1, 0.502f, 1);
    // Digits past the text read as any other non-digit.
    ExpectColor(VEXAText::ParseColor24(Text("ff"), 0), 1, 1, 1, 1);
}
TEST_F(TextEngine, PrintedSizesWrapAtTheWidthAndTheOffsetToFitKeepsTheEndOfALine)
{
    auto* font = MakeObject("Even")->AddComponent<Game::UIFont>();
    // Only these characters have glyphs. The tab and the 'x' in the cases below have none.
    for (char16_t c : std::u16string(u"abcdef "))
        font->mFont->GetGlyph(c, true)->advance = 10;
    VEXAText::bitmapFont = font;
    VEXAText::rectWidth = 35;
    VEXAText::Update();
    struct Case
    {
        const char* text;
        float width, height;
    };
    // A fourth glyph would reach 40, past 35, so "abcd" takes two lines: the widest is 30 and the
    // height 2 * 16 = 32. The tab and the missing 'x' add no width.
    for (const Case& c : {Case{"", 0, 0}, Case{"abc", 30, 16}, Case{"abcd", 30, 32}, Case{"ab\nabc", 30, 32},
                          Case{"a\tb", 20, 16}, Case{"ax", 10, 16}})
    {
        const OrmelEngine::Vector2 size = VEXAText::CalculatePrintedSize(Text(c.text));
        EXPECT_EQ(size.x, c.width) << c.text;
        EXPECT_EQ(size.y, c.height) << c.text;
    }
    // The offset counts the characters to drop from the front. "abcdef" is 60 wide, and the last
    // three, 30 wide, are the longest end that fits into 35.
    EXPECT_EQ(VEXAText::CalculateOffsetToFit(Text("abcdef")), 3);
    EXPECT_EQ(Utf8(VEXAText::GetEndOfLineThatFits(Text("abcdef"))), "def");
    EXPECT_EQ(VEXAText::CalculateOffsetToFit(Text("abc")), 0);
    // The list is shared by every call, so widths left in it would be counted by the next one.
    EXPECT_EQ(VEXAText::mSizes->size, 0) << "the width list is left empty";
    VEXAText::rectWidth = 0;
    EXPECT_EQ(VEXAText::CalculateOffsetToFit(Text("abcdef")), 0);
}

// The measure's quick run over plain glyphs hands every character it cannot take (kerned pairs,
// missing and empty glyphs, control characters, a line's end, pens past where floats count
// whole numbers) to the general step, at every scale and spacing.
TEST_F(TextEngine, PrintedSizesAgreeAcrossKerningMissingGlyphsScalesAndHugePens)
{
    auto* font = MakeObject("Mixed")->AddComponent<Game::UIFont>();
    for (char16_t c : std::u16string(u"abcdefgh"))
        font->mFont->GetGlyph(c, true)->advance = 10;
    font->mFont->GetGlyph(u'z', true)->advance = 0;
    // A negative advance moves the pen back, yet the glyph still counts as the previous character
    // for kerning.
    font->mFont->GetGlyph(u'n', true)->advance = -4;
    // 2^23 each: two of them bring the pen to 2^24, past which a float no longer holds every whole
    // number.
    font->mFont->GetGlyph(u'w', true)->advance = 1 << 23;
    font->mFont->GetGlyph(u'b', true)->SetKerning(u'a', -3);
    // The pair belongs to the character 64 above 'a', which has the same low six bits. "ac" must
    // therefore stay 20 wide, as 'a' itself has no pair with 'c'.
    font->mFont->GetGlyph(u'c', true)->SetKerning(u'a' + 64, 5);
    VEXAText::bitmapFont = font;
    struct Case
    {
        const char* text;
        float scale, spacing;
        int32_t rectWidth;
        float width, height;
    };
    // "abab" is 10 + 7 + 10 + 7 = 34. In "azb" and "axb" the middle character is passed over and
    // 'b' still kerns with 'a', giving 17; in "anb" the 'n' comes between them, giving 10 - 4 + 10
    // = 16. At scale 0.5 with spacing 1, "abab" adds up to 5.5 + 4 + 5.5 + 4 = 19, and the spacing
    // after the last glyph, 0.5, is taken off. In the last case two glyphs fill the width exactly
    // and still fit; the third wraps.
    const Case cases[] = {
        {"abab", 1, 0, 1000000, 34, 16},
        {"ac", 1, 0, 1000000, 20, 16},
        {"azb", 1, 0, 1000000, 17, 16},
        {"axb", 1, 0, 1000000, 17, 16},
        {"anb", 1, 0, 1000000, 16, 16},
        {"a\tb\nabc", 1, 0, 1000000, 27, 32},
        {"abab", 0.5f, 1, 1000000, 18.5f, 8},
        {"abcdef", 1, 0, 35, 30, 32},
        {"abcdef", 0.5f, 0.5f, 17, 15.5f, 16},
        {"wwwa", 1, 0, 1 << 30, 25165834, 16},
        {"www", 1, 0, 16777216, 16777216, 32},
    };
    for (const Case& c : cases)
    {
        VEXAText::fontScale = c.scale;
        VEXAText::spacingX = c.spacing;
        VEXAText::rectWidth = c.rectWidth;
        VEXAText::Update();
        const OrmelEngine::Vector2 size = VEXAText::CalculatePrintedSize(Text(c.text));
        EXPECT_EQ(size.x, c.width) << c.text << " at " << c.scale;
        EXPECT_EQ(size.y, c.height) << c.text << " at " << c.scale;
    }
}

// The measure keeps the advances of the characters below 256 it has met for one walk only: a
// glyph changed, kerned or removed between two measures, another font, and characters above 255
// that share a low byte with a known one are all measured as they are.
TEST_F(TextEngine, PrintedSizesFollowTheFontFromOneMeasureToTheNext)
{
    auto* font = MakeObject("Changing")->AddComponent<Game::UIFont>();
    auto* other = MakeObject("Other")->AddComponent<Game::UIFont>();
    for (char16_t c : std::u16string(u"ab\u0161"))
    {
        font->mFont->GetGlyph(c, true)->advance = 10;
        other->mFont->GetGlyph(c, true)->advance = 3;
    }
    font->mFont->GetGlyph(u'\u0161', true)->advance = 7; // its low byte is 'a''s
    font->mFont->GetGlyph(u'c', true)->advance = 1 << 20; // too wide to be kept: still laid out
    // Wide enough to keep each text on one line, so every result is a plain sum of advances.
    VEXAText::rectWidth = 1 << 30;
    // The font is set and Update called before each measure, so a change made to a glyph in
    // between has to show in the next result.
    auto measure = [](Game::UIFont* f, const char16_t* text) {
        VEXAText::bitmapFont = f;
        VEXAText::Update();
        return VEXAText::CalculatePrintedSize(brevix::NewString(std::u16string(text))).x;
    };
    EXPECT_EQ(measure(font, u"abab"), 40.0f);
    EXPECT_EQ(measure(font, u"a\u0161a\u0161"), 34.0f);
    // Twice 2^20 plus twice 10 is 2097172: the wide glyph counts in full each time it comes up.
    EXPECT_EQ(measure(font, u"acac"), 2097172.0f);
    EXPECT_EQ(measure(other, u"abab"), 12.0f) << "another font's advances";
    font->mFont->GetGlyph(u'a')->advance = 5;
    EXPECT_EQ(measure(font, u"abab"), 30.0f) << "an advance written between two measures";
    font->mFont->GetGlyph(u'b')->SetKerning(u'a', -2);
    EXPECT_EQ(measure(font, u"abab"), 26.0f) << "a pair set between two measures";
    // 10 + 10 + 5 + 8 = 33: only the 'b' right after 'a' is kerned, so its unkerned advance must
    // not be reused for the pair, nor the other way round.
    EXPECT_EQ(measure(font, u"bbab"), 33.0f) << "the kerned glyph after another character";
    // The list is emptied directly, without SetKerning, so the measure has to notice pairs that
    // went away without a call.
    font->mFont->GetGlyph(u'b')->kerning->Clear();
    EXPECT_EQ(measure(font, u"abab"), 30.0f) << "its pairs cleared";
    font->mFont->GetGlyph(u'b')->SetKerning(u'a' + 64, 4);
    EXPECT_EQ(measure(font, u"abab"), 30.0f) << "a pair whose character shares the mask's bit";
    font->mFont->GetGlyph(u'b')->advance = 0;
    EXPECT_EQ(measure(font, u"abab"), 10.0f) << "a glyph emptied between two measures";
    VEXAText::bitmapFont = nullptr;
}

// The engine's shared objects are held by its statics alone: those are registered with the
// runtime, so its walk from the statics (as a memory snapshot walks) finds them, and collections
// keep them.
TEST_F(TextEngine, TheSharedObjectsAreHeldByRegisteredStatics)
{
    VEXAText::bitmapFont = MakeObject("Kept")->AddComponent<Game::UIFont>();
    std::vector<brevix::Object*> found;
    // The callback receives the objects in batches and may run several times, so it adds to the
    // vector instead of replacing it.
    brevix::ReachabilityWalk* walk = brevix::ReachabilityBegin(
        nullptr, 64,
        [](brevix::Object** objects, size_t count, void* user) {
            auto* into = static_cast<std::vector<brevix::Object*>*>(user);
            into->insert(into->end(), objects, objects + count);
        },
        &found);
    // Only the statics serve as roots here. An object that is missing from the result is one the
    // statics do not lead to.
    brevix::ReachabilityFromStatics(walk);
    brevix::ReachabilityEnd(walk);
    auto has = [&found](void* o) { return std::find(found.begin(), found.end(), o) != found.end(); };
    EXPECT_TRUE(has(VEXAText::glyph));
    EXPECT_TRUE(has(VEXAText::mColors));
    EXPECT_TRUE(has(VEXAText::mSizes));
    EXPECT_TRUE(has(VEXAText::bitmapFont));

    // Strings nobody keeps are made and collected three times over. A shared object that was not
    // held would lose its memory, and the writes and the class check below would then land in
    // something else.
    for (int i = 0; i < 3; ++i)
    {
        for (int k = 0; k < 2000; ++k)
            Text("garbage " + std::to_string(k));
        brevix::Collect();
    }
    VEXAText::mColors->Add(OrmelEngine::Color{1, 0, 0, 1});
    VEXAText::mSizes->Add(2.0f);
    EXPECT_EQ(VEXAText::mColors->size, 1);
    EXPECT_EQ(VEXAText::mSizes->size, 1);
    EXPECT_EQ(VEXAText::glyph->klass, Game::GlyphInfo::StaticClass());
    VEXAText::bitmapFont = nullptr;
}

// With advances of 10 and a width of 35, a line takes three glyphs. In "a b c d e f" the space
// after 'b' is the fourth, so it becomes the break.
TEST_F(TextEngine, WrappingBreaksAtSpacesCutsLongWordsAndStopsAtTheLineLimit)
{
    auto* font = MakeObject("Even")->AddComponent<Game::UIFont>();
    for (char16_t c : std::u16string(u"abcdef \u3042"))
        font->mFont->GetGlyph(c, true)->advance = 10;
    VEXAText::bitmapFont = font;
    VEXAText::rectWidth = 35;
    VEXAText::Update();
    struct Case
    {
        std::u16string text;
        int32_t maxLines, rectHeight;
        // With keepCharCount a break may only take the place of a space. "a b c d e f" stays 11
        // characters long, and "aaaaaa", which has no space, comes back uncut.
        bool keepCharCount, encoding;
        std::u16string wrapped;
        // False when a word had to be cut or text was left over, even though the wrapped text is
        // still handed back.
        bool fits;
    };
    const int32_t tall = 1000000;
    const Case cases[] = {
        {u"a b c d e f", 0, tall, false, false, u"a b\nc d\ne f", true},
        {u"a b c d e f", 0, tall, true, false, u"a b\nc d\ne f", true},
        // After "aa " the next word does not fit and is measured again on a new line.
        {u"aa aa aa", 0, tall, false, false, u"aa\naa\naa", true},
        {u"aaaaaa", 0, tall, false, false, u"aaa\naaa", false},
        {u"aaaaaa", 0, tall, true, false, u"aaaaaa", false},
        // Eastern text breaks anywhere and still fits.
        {u"\u3042aaaaa", 0, tall, false, false, u"\u3042aa\naaa", true},
        // Beyond the last line nothing is copied, and no ellipsis is added.
        {u"aa aa aa", 1, tall, false, false, u"aa ", false},
        {u"a\nb\nc", 2, tall, false, false, u"a\nb", true},
        {u"a\nb\nc", 0, 32, false, false, u"a\nb", false},
        {u"a\nb\nc", 0, tall, false, false, u"a\nb\nc", true},
        // A space that overflows the last line is left out.
        {u"aaa a", 1, tall, false, false, u"aaa", false},
        // Codes take no room and travel with their word; without encoding they are text.
        {u"[b]aa[/b] aa", 0, tall, false, true, u"[b]aa[/b]\naa", true},
        {u"[b]aa[/b] aa", 0, tall, false, false, u"[b]aa[/\nb]\naa", false},
        // Characters the font lacks have no width and are copied as they stand.
        {u"axxxa a", 0, tall, false, false, u"axxxa\na", true},
        {u"", 0, tall, false, false, u" ", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf8(brevix::NewString(c.text)));
        VEXAText::maxLines = c.maxLines;
        VEXAText::rectHeight = c.rectHeight;
        VEXAText::encoding = c.encoding;
        brevix::String* wrapped = nullptr;
        // The second call leaves the last argument out, so the default is tested along with the
        // explicit true.
        const bool fits = c.keepCharCount ? VEXAText::WrapText(brevix::NewString(c.text), wrapped, true)
                                          : VEXAText::WrapText(brevix::NewString(c.text), wrapped);
        ASSERT_NE(wrapped, nullptr);
        EXPECT_EQ(Utf8(wrapped), Utf8(brevix::NewString(c.wrapped)));
        EXPECT_EQ(fits, c.fits);
    }
    VEXAText::encoding = false;
    VEXAText::maxLines = 0;

    // Settings that leave no whole line give the empty text and false.
    struct NoRoom
    {
        int32_t width, height;
        float lineHeight;
    };
    // Each case breaks one condition: a line height below 1, a height of 10 that holds no line of
    // 16, and no width at all.
    for (const NoRoom& r : {NoRoom{35, tall, 0.5f}, NoRoom{35, 10, 16.0f}, NoRoom{0, tall, 16.0f}})
    {
        VEXAText::rectWidth = r.width;
        VEXAText::rectHeight = r.height;
        // Written straight into the derived value. Calling Update here would work it out again and
        // undo it.
        VEXAText::finalLineHeight = r.lineHeight;
        // Starts with other text, which shows that the failing call really writes the empty
        // result.
        brevix::String* wrapped = Text("unset");
        EXPECT_FALSE(VEXAText::WrapText(Text("a b"), wrapped)) << r.width << " " << r.height << " " << r.lineHeight;
        EXPECT_EQ(Utf8(wrapped), "");
    }
}

TEST_F(TextEngine, EndingALineTurnsATrailingSpaceIntoTheBreak)
{
    struct Case
    {
        const char* before;
        const char* ended;
        const char* replaced;
    };
    // A trailing space is replaced only when something stands before it, so a lone space stays.
    // EndLine then still adds its break, giving " \n", while ReplaceSpaceWithNewline adds nothing
    // to a text it cannot change.
    for (const Case& c : {Case{"a ", "a\n", "a\n"}, Case{" ", " \n", " "}, Case{"ab", "ab\n", "ab"},
                          Case{"", "\n", ""}})
    {
        // Both calls edit the builder in place, so each gets its own copy of the text.
        brevix::StringBuilder* ended = brevix::StringBuilder::New(Text(c.before));
        brevix::StringBuilder* replaced = brevix::StringBuilder::New(Text(c.before));
        VEXAText::EndLine(ended);
        VEXAText::ReplaceSpaceWithNewline(replaced);
        EXPECT_EQ(Utf8(ended->ToString()), c.ended) << '"' << c.before << '"';
        EXPECT_EQ(Utf8(replaced->ToString()), c.replaced) << '"' << c.before << '"';
    }
}
} // namespace uikittest
