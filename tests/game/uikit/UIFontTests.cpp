// Bitmap fonts and UIFont: glyphs made on request, kerning pairs, trimming, the page of a font
// that lives in an atlas sprite with paddings and its fall-backs, symbols matched in list order
// and by case, related dynamic fonts, a replacement dropping the font's own data, and the mends
// (renamed symbols, duplicate glyphs, odd kerning lists, symbols without sequence, cycles).
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "game/uikit/PropertyBinding.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/VEXAText.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace fonttest
{
using Game::BMFont;
using Game::BMGlyph;
using Game::BMSymbol;
using Game::UIAtlas;
using Game::UIFont;
using Game::UISpriteData;

// Font gives an empty UIFont, while MakeFont from the test support gives one with letters. Objects
// that belong to no game object are noted in m_Made by instance ID so that they can be removed.
class Fonts : public UIKitTest
{
protected:
    UIFont* Font(const std::string& name) { return MakeObject(name)->AddComponent<UIFont>(); }
    // An atlas of the size whose material shows a texture of that size.
    UIAtlas* Atlas(int32_t width, int32_t height)
    {
        // The shaders come first, because MakeMaterial below asks for one of them by name.
        AddKitShaders();
        auto* atlas = MakeObject("atlas")->AddComponent<UIAtlas>();
        auto* texture = brevix::New<OrmelEngine::Texture2D>();
        // The texture has the atlas's size, because sprite rectangles are in pixels and the UV
        // checks divide by these numbers.
        texture->ctor_size(width, height);
        m_Made.push_back(texture->GetInstanceID());
        OrmelEngine::Material* material = MakeMaterial("Unlit/Transparent Colored");
        material->set_mainTexture(texture);
        atlas->set_spriteMaterial(material);
        return atlas;
    }
    static UISpriteData* Sprite(UIAtlas* atlas, const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        UISpriteData* data = UISpriteData::Create();
        data->name = Text(name);
        data->SetRect(x, y, w, h);
        atlas->mSprites->Add(data);
        // The sprite is put straight into the list, behind the atlas's back. The atlas has to be
        // told, or a look-up by name could go by its earlier state.
        atlas->MarkSpriteListAsChanged();
        return data;
    }
    // A dynamic engine font named so.
    OrmelEngine::Font* DynamicFont(const std::string& firstName)
    {
        // The font is built on the engine side, and the dynamic convert case makes it a dynamic
        // font. firstName heads the name list, and that first name is what relates two fonts.
        auto* font = static_cast<::Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
        font->Reset();
        font->SetConvertCase(::Font::kDynamicConvertCase);
        font->SetFontNames({firstName, "Other"});
        m_Made.push_back(font->GetInstanceID());
        return static_cast<OrmelEngine::Font*>(ScriptObjectFor(font));
    }
    // A label of the font showing the text, laid out once so that only a refresh lays it out
    // again.
    Game::UILabel* LaidOutLabel(const char* name, UIFont* font, const char* text)
    {
        auto* label = MakeObject(name)->AddComponent<Game::UILabel>();
        label->mWidth = 200;
        label->mHeight = 20;
        label->set_bitmapFont(font);
        label->set_text(Text(text));
        // Asking for the size makes the label do its pending layout. The check after it makes sure
        // that a later true flag comes from the refresh under test.
        label->get_printedSize();
        EXPECT_FALSE(label->get_shouldBeProcessed()) << name;
        return label;
    }
};

void ExpectGlyph(BMGlyph* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t ox, int32_t oy)
{
    EXPECT_EQ(g->x, x);
    EXPECT_EQ(g->y, y);
    EXPECT_EQ(g->width, w);
    EXPECT_EQ(g->height, h);
    EXPECT_EQ(g->offsetX, ox);
    EXPECT_EQ(g->offsetY, oy);
}
} // namespace fonttest

using namespace fonttest;

TEST_F(Fonts, GlyphsAreMadeOnRequestKernedByPairsAndTrimmedWithTheirOffsets)
{
    BMFont* font = BMFont::Create();
    EXPECT_EQ(font->GetGlyph(67), nullptr);
    // A plain look-up returns null for a missing glyph and must not store an empty one. Passing
    // true is what creates it.
    EXPECT_EQ(font->get_glyphCount(), 0) << "a look-up alone adds nothing";
    BMGlyph* made = font->GetGlyph(67, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->index, 67);
    ExpectGlyph(made, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(made->advance, 0);
    // The kerning list is made by the first SetKerning, so code that reads the field must expect
    // null.
    EXPECT_EQ(made->kerning, nullptr);
    EXPECT_EQ(font->GetGlyph(67, true), made);
    EXPECT_EQ(font->GetGlyph(67), made);
    EXPECT_EQ(font->get_glyphCount(), 1);

    made->SetKerning(86, -2);
    made->SetKerning(86, -3);
    // Pairs lie flat in the list as character, amount. Setting 86 again overwrites its amount, so
    // the count stays 2.
    ASSERT_EQ(made->kerning->get_Count(), 2) << "one pair";
    EXPECT_EQ(made->GetKerning(86), -3);
    EXPECT_EQ(made->GetKerning(0), 0);
    EXPECT_EQ(made->GetKerning(65), 0);
    // A stored list of odd length: its last element is no pair.
    made->kerning->Add(65);
    // The list is now 86, -3, 65. The 65 has no amount after it, so reading on for one would run
    // past the end.
    EXPECT_EQ(made->GetKerning(65), 0);
    made->SetKerning(70, 4);
    EXPECT_EQ(made->GetKerning(70), 4) << "the stray element dropped, the pair in step";
    EXPECT_EQ(made->GetKerning(65), 0);
    // The stray 65 is removed before the new pair is added, which leaves 86, -3, 70, 4. Appending
    // behind it would have paired 65 with 70.
    EXPECT_EQ(made->kerning->get_Count(), 4);
    EXPECT_EQ(made->GetKerning(86), -3);

    BMGlyph* g = BMGlyph::Create();
    g->x = 10, g->y = 10, g->width = 20, g->height = 30, g->offsetX = 1, g->offsetY = 2;
    // The arguments are left, top, right and bottom. The glyph spans 10 to 30 across and 10 to 40
    // down, so the left edge moves by 2, the width becomes 25 - 12 = 13 and the height 35 - 10 =
    // 25. The top lies inside the limits and keeps its offset.
    g->Trim(12, 5, 25, 35);
    ExpectGlyph(g, 12, 10, 13, 25, 3, 2);
}

// The look-up's index by code unit and the kerning's quick answers stay true to the stored lists
// whatever changes them.
TEST_F(Fonts, GlyphLookUpsAndKerningFollowEveryChangeOfTheStoredLists)
{
    BMFont* font = BMFont::Create();
    // 0xFFFF is the last value a code unit can hold; 0x10000 and -5 lie outside. Stored glyphs
    // with such indices must still be found, although an index by code unit has no place for them.
    for (int32_t index : {65, 0x3042, 0xFFFF, 0x10000, -5})
    {
        BMGlyph* g = BMGlyph::Create();
        g->index = index;
        g->advance = index & 0xFF;
        // The glyphs go straight into the list, so the font gets no notice and the look-up has to
        // catch up by itself.
        font->get_glyphs()->Add(g);
    }
    for (int32_t index : {65, 0x3042, 0xFFFF, 0x10000, -5})
    {
        ASSERT_NE(font->GetGlyph(index), nullptr) << index;
        EXPECT_EQ(font->GetGlyph(index)->index, index);
    }
    // Misses right beside the stored values, plus both ends of the int range, show that an
    // out-of-range index is not cut down to 16 bits and matched to a wrong glyph.
    for (int32_t index : {66, 0x3043, 0x10001, -4, 0x7FFFFFFF, (int32_t)0x80000000})
        EXPECT_EQ(font->GetGlyph(index), nullptr) << index;
    BMGlyph* made = font->GetGlyph(0x4E00, true);
    EXPECT_EQ(font->GetGlyph(0x4E00), made) << "a glyph made later is found on a page of its own";
    font->Clear();
    EXPECT_EQ(font->GetGlyph(65), nullptr) << "cleared with the list";
    BMGlyph* again = BMGlyph::Create();
    again->index = 65;
    font->get_glyphs()->Add(again);
    EXPECT_EQ(font->GetGlyph(65), again);

    // Pairs whose characters share the low bits the quick answer goes by.
    BMGlyph* g = BMGlyph::Create();
    g->SetKerning(84, -2);
    // 84 and 148 agree in their low six bits. The quick answer may say "perhaps" for both, but the
    // stored character must then be compared in full.
    EXPECT_EQ(g->GetKerning(84 + 64), 0);
    EXPECT_EQ(g->GetKerning(84), -2);
    g->SetKerning(84 + 64, -5);
    EXPECT_EQ(g->GetKerning(84 + 64), -5) << "a pair set after an answer";
    g->kerning->set_Item(0, 70);
    // Writing element 0 turns the pair (84, -2) into (70, -2). The quick answer must notice a
    // change that leaves the list's size as it was.
    EXPECT_EQ(g->GetKerning(70), -2) << "an element changed in place";
    EXPECT_EQ(g->GetKerning(84), 0);
    // As a stored list is read again into the same list: new storage and size, no change count.
    auto* items = brevix::NewArray<int32_t>(4);
    (*items)[0] = 90, (*items)[1] = 3, (*items)[2] = 91, (*items)[3] = 4;
    g->kerning->_items = items;
    // Only the first pair is within the stored size, although the array holds two. The elements
    // beyond it do not count.
    g->kerning->_size = 2;
    EXPECT_EQ(g->GetKerning(90), 3);
    EXPECT_EQ(g->GetKerning(91), 0) << "past the stored size";
    g->kerning->_size = 4;
    EXPECT_EQ(g->GetKerning(91), 4);
    g->kerning->_size = 40;
    // The size says 40 while the array has 4 elements, so the search must stop at whichever of the
    // two is smaller.
    EXPECT_EQ(g->GetKerning(91), 4) << "a size past the storage reads what is there";
    g->kerning = brevix::List<int32_t>::Create();
    EXPECT_EQ(g->GetKerning(90), 0) << "another list";
}

// Stored glyphs and sprites may hold any values: sums are taken wide, so that trimming, symbol
// advances and the text engine's quads neither overflow nor wrap round.
TEST_F(Fonts, HugeStoredValuesAreSummedWideAndSaturated)
{
    const int32_t huge = std::numeric_limits<int32_t>::max(), least = std::numeric_limits<int32_t>::min();
    BMGlyph* g = BMGlyph::Create();
    g->x = least, g->y = huge, g->width = huge, g->height = huge, g->offsetX = huge, g->offsetY = 0;
    // Across, the left edge goes from -2^31 to 0, so the width is 2^31 - 1 - 2^31 = -1. Down, the
    // bottom is 2^32 - 2, which overhangs 10 by 2^32 - 12. That taken from a height of 2^31 - 1
    // leaves -2^31 + 11.
    g->Trim(0, 0, 10, 10);
    // The left edge moved by 2^31 (the offset saturated), the bottom cut by the overhang of a
    // bottom at 2^32 - 2.
    ExpectGlyph(g, 0, huge, -1, least + 11, huge, 0);

    UIFont* font = Font("Huge");
    BMGlyph* wide = font->mFont->GetGlyph(u'W', true);
    wide->advance = huge;
    wide->offsetX = huge;
    wide->x = huge;
    wide->width = huge;
    wide->SetKerning(u'W', huge);
    Game::VEXAText::bitmapFont = font;
    // Update takes over the static font setting, so it has to run after bitmapFont is assigned and
    // before the measurements.
    Game::VEXAText::Update();
    // Advance and kerning are both the largest int. Their sum in 32 bits would wrap to -2, so it
    // has to be formed in a wider type.
    EXPECT_EQ(Game::VEXAText::GetGlyphWidth(u'W', u'W'), 2.0f * (float)huge);
    Game::GlyphInfo* info = Game::VEXAText::GetGlyph(u'W', u'W');
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->advance, 2.0f * (float)huge);
    EXPECT_EQ(info->u1.x, 2.0f * (float)huge);
    // The text engine's font is static and would otherwise stay set to this test's font in the
    // tests that follow.
    Game::VEXAText::bitmapFont = nullptr;
}

TEST_F(Fonts, AStoredFontWithAGlyphTwiceKeepsTheFirstWithAWarning)
{
    BMFont* font = BMFont::Create();
    for (int32_t advance : {7, 9})
    {
        BMGlyph* g = BMGlyph::Create();
        g->index = 65;
        g->advance = advance;
        font->get_glyphs()->Add(g);
    }
    LogRecorder log;
    // The first look-up builds the index and gives the warning. The second one below finds it
    // built, which is why the count is 1.
    ASSERT_NE(font->GetGlyph(65), nullptr);
    EXPECT_EQ(font->GetGlyph(65)->advance, 7);
    EXPECT_EQ(log.CountContaining("more than once"), 1) << log.Texts();
    font->Clear();
    EXPECT_EQ(font->GetGlyph(65), nullptr);
    EXPECT_FALSE(font->get_isValid());
}

TEST_F(Fonts, AnAtlasFontsPageIsItsSpritesUntrimmedRectangleAndItsGlyphsStayInsideTheSprite)
{
    UIAtlas* atlas = Atlas(512, 256);
    UISpriteData* page = Sprite(atlas, "page", 100, 50, 60, 40);
    // The four paddings differ, so that a mix-up of sides would show in the results.
    page->paddingLeft = 2, page->paddingTop = 3, page->paddingRight = 4, page->paddingBottom = 5;
    UIFont* font = Font("Digits");
    BMGlyph* wide = font->mFont->GetGlyph(48, true);
    // The glyph is as large as the whole untrimmed page: 60 + 2 + 4 = 66 wide and 40 + 3 + 5 = 48
    // high.
    wide->x = 0, wide->y = 0, wide->width = 66, wide->height = 48;
    font->set_atlas(atlas);
    font->set_spriteName(Text("page"));
    ASSERT_EQ(font->get_sprite(), page);
    const OrmelEngine::Rect uv = font->get_uvRect();
    // The page starts at 100 - 2 = 98 and 50 - 3 = 47. That gives 98 / 512 across, and since V
    // counts from the bottom, (256 - 47 - 48) / 256 = 161 / 256 down.
    EXPECT_FLOAT_EQ(uv.m_XMin, 0.19140625f);
    EXPECT_FLOAT_EQ(uv.m_YMin, 0.62890625f);
    EXPECT_FLOAT_EQ(uv.m_Width, 0.12890625f);
    EXPECT_FLOAT_EQ(uv.m_Height, 0.1875f);
    // (98, 47, 66, 48) in pixels: the glyphs are trimmed to (2, 3, 62, 43) of it.
    ExpectGlyph(wide, 2, 3, 60, 40, 2, 3);
}

TEST_F(Fonts, AMissingPageSpriteFallsBackToTheFontsNameThenIsForgotten)
{
    UIAtlas* atlas = Atlas(256, 256);
    UISpriteData* named = Sprite(atlas, "Title", 0, 0, 32, 32);
    // The font takes its name from its game object, here the same as the sprite's. That name is
    // tried once the stored one is not found.
    UIFont* font = Font("Title");
    font->set_atlas(atlas);
    font->set_spriteName(Text("missing"));
    EXPECT_EQ(font->get_sprite(), named) << "the font's own name";

    UIFont* lost = Font("Nowhere");
    lost->set_atlas(atlas);
    lost->set_spriteName(Text("missing"));
    EXPECT_EQ(lost->get_sprite(), nullptr);
    // Neither "missing" nor "Nowhere" is in the atlas. The stored name is dropped, and the page
    // becomes the whole texture.
    EXPECT_EQ(lost->get_spriteName(), nullptr);
    const OrmelEngine::Rect uv = lost->get_uvRect();
    EXPECT_EQ(uv.m_XMin, 0.0f);
    EXPECT_EQ(uv.m_YMin, 0.0f);
    EXPECT_EQ(uv.m_Width, 1.0f);
    EXPECT_EQ(uv.m_Height, 1.0f);
}

TEST_F(Fonts, SymbolsMatchInListOrderByExactCodeUnits)
{
    UIAtlas* atlas = Atlas(128, 128);
    Sprite(atlas, "colon", 0, 0, 8, 8);
    Sprite(atlas, "smile", 8, 0, 8, 8);
    brevix::String* text = Text("a:)b");
    struct Case
    {
        const char* first;
        const char* firstSprite;
        const char* second;
        const char* secondSprite;
        const char* matched;
    };
    // The same two symbols are tried in both orders. At offset 1 of "a:)b" both fit, and the first
    // one added wins even when the other is longer.
    for (const Case& c : {Case{":", "colon", ":)", "smile", ":"}, Case{":)", "smile", ":", "colon", ":)"}})
    {
        UIFont* font = Font("Symbols");
        font->set_atlas(atlas);
        font->AddSymbol(Text(c.first), Text(c.firstSprite));
        font->AddSymbol(Text(c.second), Text(c.secondSprite));
        BMSymbol* found = font->MatchSymbol(text, 1, text->length);
        ASSERT_NE(found, nullptr) << c.first;
        EXPECT_EQ(Utf8(found->sequence), c.matched);
        // The symbol takes its advance from its sprite, which is 8 wide.
        EXPECT_EQ(found->get_advance(), 8);
        EXPECT_EQ(font->MatchSymbol(text, 0, text->length), nullptr);
        EXPECT_EQ(font->MatchSymbol(text, 3, text->length), nullptr) << "past the symbols";
    }

    UIFont* font = Font("Letters");
    font->set_atlas(atlas);
    font->AddSymbol(Text("ok"), Text("smile"));
    EXPECT_EQ(font->MatchSymbol(Text("OK"), 0, 2), nullptr) << "case matters";
    EXPECT_NE(font->MatchSymbol(Text("ok"), 0, 2), nullptr);
    EXPECT_EQ(font->MatchSymbol(Text("ok"), 1, 2), nullptr) << "longer than what is left";
    // A sprite the atlas lacks never matches, nor a symbol without a sequence.
    font->AddSymbol(Text("zz"), Text("absent"));
    // The symbol is in the list, but its sprite name is not in the atlas. A match would leave the
    // text with a character that has nothing to draw.
    EXPECT_EQ(font->MatchSymbol(Text("zz"), 0, 2), nullptr);
    font->get_symbols()->Add(BMSymbol::Create());
    EXPECT_EQ(font->MatchSymbol(Text("q"), 0, 1), nullptr);

    // A renamed symbol is matched by its new sequence's length.
    font->RenameSymbol(Text("ok"), Text("o"));
    // A length kept from the old "ok" would make this fail, since just one character is left in
    // the text.
    EXPECT_NE(font->MatchSymbol(Text("o"), 0, 1), nullptr);
    EXPECT_TRUE(font->UsesSprite(Text("smile")));
    font->RemoveSymbol(Text("o"));
    // The symbol was the font's last use of this sprite, so removing it has to change the answer.
    EXPECT_FALSE(font->UsesSprite(Text("smile")));
}

TEST_F(Fonts, DynamicFontsOfOneFirstNameAreRelatedAndAReplacementTakesOver)
{
    AddKitShaders();
    UIFont* a = Font("A");
    UIFont* b = Font("B");
    a->set_dynamicFont(DynamicFont("Arial"));
    b->set_dynamicFont(DynamicFont("Arial"));
    EXPECT_TRUE(UIFont::CheckIfRelated(a, b));
    UIFont* c = Font("C");
    c->set_dynamicFont(DynamicFont("Serif"));
    // Both fonts name "Other" second, so this shows that a shared fall-back name does not relate
    // them.
    EXPECT_FALSE(UIFont::CheckIfRelated(a, c));
    EXPECT_FALSE(UIFont::CheckIfRelated(a, nullptr));
    EXPECT_EQ(a->get_defaultSize(), 16);

    UIFont* bitmap = Font("Bitmap");
    bitmap->mFont->set_charSize(32);
    EXPECT_EQ(bitmap->get_defaultSize(), 32);
    // The font gets a material of its own so that the checks below can see the replacement drop
    // it.
    bitmap->set_material(MakeMaterial("Unlit/Transparent Colored"));
    bitmap->set_replacement(a);
    // Once a replacement is set, the font's own data is released and every question goes to the
    // replacement. The size changes from its own 32 to the 16 of font A.
    EXPECT_EQ(bitmap->mFont, nullptr);
    EXPECT_EQ(bitmap->mMat, nullptr);
    EXPECT_EQ(bitmap->mDynamicFont, nullptr);
    EXPECT_TRUE(bitmap->get_isDynamic()) << "answered by the replacement";
    EXPECT_EQ(bitmap->get_defaultSize(), 16);
    EXPECT_TRUE(UIFont::CheckIfRelated(bitmap, a));
}

TEST_F(Fonts, AFontRefreshLaysOutAgainEveryEnabledLabelDrawnWithItOrARelatedFont)
{
    brevix::RunClassInit(Game::VEXAText::StaticClass());
    // Class initialisation runs once per process, so the static constructors are called directly
    // as well. That puts back their starting values whatever an earlier test left there.
    Game::VEXAText::cctor();
    Game::UILabel::cctor();
    UIFont* language = MakeFont("Language", u"ab");
    UIFont* other = MakeFont("Other", u"ab");
    // The font of another language: the same letters twice as wide.
    UIFont* german = MakeFont("German", u"ab");
    // German's letters are 20 wide against the 10 that Language's have, so "ab" grows from 20 to
    // 40 when its glyphs are used.
    for (char16_t c : {u'a', u'b'})
        german->mFont->GetGlyph(c)->advance = 20;

    Game::UILabel* shown = LaidOutLabel("Shown", language, "ab");
    Game::UILabel* unrelated = LaidOutLabel("Unrelated", other, "ab");
    Game::UILabel* disabled = LaidOutLabel("Disabled", language, "ab");
    Game::UILabel* hidden = LaidOutLabel("Hidden", language, "ab");
    // These two are switched off after their layout, so that they start with nothing pending and a
    // refresh would show in their flags.
    disabled->set_enabled(false);
    hidden->get_gameObject()->SetActive(false);
    EXPECT_EQ(shown->get_printedSize().x, 20.0f);

    // The language switch: the font every label names forwards to the language's font.
    language->set_replacement(german);
    EXPECT_TRUE(shown->get_shouldBeProcessed());
    EXPECT_EQ(shown->get_printedSize().x, 40.0f) << "laid out with the replacement's glyphs";
    EXPECT_FALSE(unrelated->get_shouldBeProcessed());
    EXPECT_FALSE(disabled->get_shouldBeProcessed()) << "a disabled label is left alone";
    EXPECT_FALSE(hidden->get_shouldBeProcessed()) << "so is one on an inactive object";

    // A symbol added to the replacement reaches the labels of the font that forwards to it.
    german->AddSymbol(Text(":)"), Text("smile"));
    // The label names Language, and the change was made on German. The refresh has to find the
    // labels of fonts that lead to the changed one.
    EXPECT_TRUE(shown->get_shouldBeProcessed());
    shown->get_printedSize();
    // Here the forwarding font is asked instead. The label was laid out just before, so the flag
    // must come from this call.
    language->RenameSymbol(Text(":)"), Text(":-)"));
    EXPECT_TRUE(shown->get_shouldBeProcessed());
    Game::VEXAText::cctor();
}

TEST_F(Fonts, AnAtlasRefreshReachesTheFontsDrawnFromItAndTheirLabels)
{
    brevix::RunClassInit(Game::VEXAText::StaticClass());
    Game::VEXAText::cctor();
    Game::UILabel::cctor();
    UIAtlas* atlas = MakeAtlas({"page"});
    UIAtlas* swapped = MakeAtlas({"page"});
    // The page sits elsewhere in the second atlas, so the UV check can tell which atlas the font
    // reads.
    swapped->GetSprite(Text("page"))->SetRect(8, 16, 8, 8);
    UIFont* paged = MakeFont("Paged", u"ab");
    paged->set_atlas(atlas);
    paged->set_spriteName(Text("page"));
    ASSERT_EQ(paged->get_sprite(), atlas->GetSprite(Text("page")));
    UIFont* own = MakeFont("Own", u"ab");
    Game::UILabel* shown = LaidOutLabel("Shown", paged, "ab");
    Game::UILabel* apart = LaidOutLabel("Apart", own, "ab");

    atlas->MarkAsChanged();
    // The label does not know the atlas. The notice passes from the atlas to the font and from
    // there to the labels that use it.
    EXPECT_TRUE(shown->get_shouldBeProcessed());
    EXPECT_FALSE(apart->get_shouldBeProcessed());
    shown->get_printedSize();

    // The atlas swap: the font finds its page in the new atlas and its label lays out again.
    atlas->set_replacement(swapped);
    EXPECT_EQ(paged->get_sprite(), swapped->GetSprite(Text("page")));
    const OrmelEngine::Rect uv = paged->get_uvRect();
    // The swapped rectangle is at 8, 16 with a size of 8: 8 / 64 = 0.125 across and (64 - 16 - 8)
    // / 64 = 0.625 from the bottom.
    EXPECT_FLOAT_EQ(uv.m_XMin, 0.125f);
    EXPECT_FLOAT_EQ(uv.m_YMin, 0.625f) << "rows 16 to 24 of 64 counted from the top";
    EXPECT_TRUE(shown->get_shouldBeProcessed());
    EXPECT_FALSE(apart->get_shouldBeProcessed());
    EXPECT_EQ(shown->get_material(), swapped->get_spriteMaterial());
    Game::VEXAText::cctor();
}

TEST_F(Fonts, ScriptsReachEveryPropertyByNameAndTheObsoleteOnesCarryTheirMessages)
{
    struct Case
    {
        brevix::Class* klass;
        const char* name;
        bool setter;
        const char* obsolete;
    };
    // A null message means that the accessor must not be marked obsolete at all. For entries
    // without the setter flag, just the getter is looked up.
    const Case cases[] = {
        {UIFont::StaticClass(), "premultipliedAlphaShader", false, nullptr},
        {UIFont::StaticClass(), "packedFontShader", false, nullptr},
        {UIFont::StaticClass(), "texture", false, nullptr},
        {UIFont::StaticClass(), "isValid", false, nullptr},
        {UIFont::StaticClass(), "symbols", false, nullptr},
        {UIFont::StaticClass(), "dynamicFontStyle", true, nullptr},
        {UIFont::StaticClass(), "dynamicTexture", false, nullptr},
        {UIFont::StaticClass(), "bmFont", true, nullptr},
        {UIFont::StaticClass(), "texWidth", true, nullptr},
        {UIFont::StaticClass(), "texHeight", true, nullptr},
        {UIFont::StaticClass(), "uvRect", true, nullptr},
        {UIFont::StaticClass(), "defaultSize", true, nullptr},
        {UIFont::StaticClass(), "premultipliedAlpha", false, "Use UIFont.premultipliedAlphaShader instead"},
        {UIFont::StaticClass(), "size", true, "Use UIFont.defaultSize instead"},
        {Game::UISprite::StaticClass(), "fillCenter", true, "Use 'centerType' instead"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<const brevix::Method*> accessors{brevix::ClassFindMethod(c.klass, std::string("get_") + c.name, 0)};
        if (c.setter)
            accessors.push_back(brevix::ClassFindMethod(c.klass, std::string("set_") + c.name, 1));
        // A property's mark has to be on each of its accessors, as a script may reach the getter
        // or the setter alone.
        for (const brevix::Method* method : accessors)
        {
            ASSERT_NE(method, nullptr);
            const brevix::CustomAttribute* mark =
                brevix::FindAttribute(method->customAttributes, brevix::ObsoleteAttribute::StaticClass());
            if (c.obsolete == nullptr)
            {
                EXPECT_EQ(mark, nullptr);
            }
            else
            {
                ASSERT_NE(mark, nullptr);
                ASSERT_EQ(mark->strings.size(), 1u);
                EXPECT_EQ(mark->strings[0], c.obsolete);
            }
        }
    }

    // A reference by name reads and writes through the accessors.
    UIFont* font = MakeFont("Bound", u"ab");
    // Each call makes a new reference to the same font, so a value set through one name is checked
    // on the font's field and not on the reference.
    auto reference = [&](const char* name) {
        auto* r = Game::NewObject<Game::PropertyReference>();
        r->ctor_target(font, Text(name));
        return r;
    };
    EXPECT_TRUE(reference("texWidth")->Set(brevix::BoxValue<int32_t>(128)));
    EXPECT_EQ(font->mFont->mWidth, 128);
    EXPECT_TRUE(reference("dynamicFontStyle")->Set(brevix::BoxValue(OrmelEngine::FontStyle::Bold)));
    EXPECT_EQ(font->mDynamicFontStyle, OrmelEngine::FontStyle::Bold);
    // The obsolete name still works, and the value arrives in the dynamic size field.
    EXPECT_TRUE(reference("size")->Set(brevix::BoxValue<int32_t>(24)));
    EXPECT_EQ(font->mDynamicFontSize, 24);
    EXPECT_EQ(Utf8(brevix::ObjectToString(reference("isValid")->Get())), "True");
    EXPECT_EQ(Utf8(brevix::ObjectToString(reference("texHeight")->Get())), "100");
}

TEST_F(Fonts, ReplacementLoopsAreRefusedAndStoredOnesWalkedABoundedWay)
{
    UIFont* a = Font("A");
    UIFont* b = Font("B");
    UIFont* c = Font("C");
    a->set_replacement(b);
    b->set_replacement(a);
    // Pointing B at A while A points at B drops A's link and keeps the new one, so the latest
    // choice wins.
    EXPECT_EQ(a->get_replacement(), nullptr) << "the two-font rule clears the back reference";
    EXPECT_EQ(b->get_replacement(), a);
    a->set_replacement(nullptr);
    b->set_replacement(nullptr);

    a->set_replacement(b);
    b->set_replacement(c);
    LogRecorder log;
    // With A to B to C already set, this would close a loop of three. The setter refuses it and
    // leaves C without a replacement.
    c->set_replacement(a);
    EXPECT_EQ(c->get_replacement(), nullptr);
    EXPECT_EQ(log.CountContaining("its replacements lead back to it"), 1) << log.Texts();

    // A loop already stored is walked no further than the bound.
    c->mReplacement = a;
    log.Clear();
    // The field was written directly to get past the setter's check, as stored data could be. The
    // walk has to stop by itself, report once and still return a font.
    EXPECT_NE(a->End(), nullptr);
    EXPECT_EQ(log.CountContaining("loops"), 1) << log.Texts();
    a->MarkAsChanged();
    // The loop is opened again so that later steps, such as removing the fonts, do not walk it.
    c->mReplacement = nullptr;
}

// The text engine measures and wraps an atlas symbol as one character of its sprite's width.
TEST_F(Fonts, TheTextEngineMeasuresAndWrapsASymbolAsOneCharacter)
{
    struct ResetText
    {
        // A destructor does the reset because a failed ASSERT returns from the test early, and the
        // text engine's statics would otherwise stay changed for later tests.
        ~ResetText() { Game::VEXAText::cctor(); }
    } reset;
    using Game::VEXAText;
    UIAtlas* atlas = Atlas(64, 64);
    Sprite(atlas, "smile", 0, 0, 10, 10);
    UIFont* font = Font("Symbols");
    font->set_atlas(atlas);
    // Only the letter and the space get glyphs. ":" and ")" have none, so any width they add must
    // come from the symbol.
    for (char16_t c : std::u16string(u"a "))
        font->mFont->GetGlyph(c, true)->advance = 10;
    font->AddSymbol(Text(":)"), Text("smile"));
    brevix::RunClassInit(VEXAText::StaticClass());
    VEXAText::cctor();
    VEXAText::bitmapFont = font;
    VEXAText::symbolStyle = VEXAText::SymbolStyle::Normal;
    VEXAText::encoding = true; // symbols are read with the codes
    // With all characters 10 wide, three fit in 35 and a fourth does not.
    VEXAText::rectWidth = 35;
    // The settings above take effect here; useSymbols in particular is worked out from them.
    VEXAText::Update();
    ASSERT_TRUE(VEXAText::useSymbols);

    const OrmelEngine::Vector2 size = VEXAText::CalculatePrintedSize(Text("a:)a:)"));
    // The text counts as four characters of 10. Three fill the first line and the last symbol goes
    // to a second, so the width is 30 and the height two lines of 16.
    EXPECT_EQ(size.x, 30.0f);
    EXPECT_EQ(size.y, 32.0f);
    EXPECT_EQ(VEXAText::CalculateOffsetToFit(Text("a:)a:)")), 1) << "\":)a:)\" is 30 wide";
    brevix::String* wrapped = nullptr;
    // The text is 10 * 5 = 50 wide. The break goes to the space, which the newline replaces.
    EXPECT_TRUE(VEXAText::WrapText(Text("a:) a:)"), wrapped));
    EXPECT_EQ(Utf8(wrapped), "a:)\na:)");
    // Without a space the word has to be cut after 30. The cut falls before the symbol and not
    // between its two characters, and the return value reports that a word was split.
    EXPECT_FALSE(VEXAText::WrapText(Text("a:)a:)"), wrapped)) << "a word cut before its symbol";
    EXPECT_EQ(Utf8(wrapped), "a:)a\n:)");

    // The symbol's first character is a glyph of its own where the symbol does not follow.
    font->mFont->GetGlyph(u':', true)->advance = 7;
    VEXAText::rectWidth = 1000;
    // The first and last colons are glyphs of 7 and the middle ":)" is the symbol: 10 + 7 + 10 +
    // 10 + 10 + 7 = 54.
    EXPECT_EQ(VEXAText::CalculatePrintedSize(Text("a:a:)a:")).x, 54.0f);
    font->RemoveSymbol(Text(":)"));
    VEXAText::Update();
    // All three colons now count 7 and ")" adds nothing: 3 * 10 + 3 * 7 = 51. Update has to run
    // after the removal so that the engine stops looking for symbols.
    EXPECT_EQ(VEXAText::CalculatePrintedSize(Text("a:a:)a:")).x, 51.0f) << "no symbol, and no glyph for ')'";
}
} // namespace uikittest
