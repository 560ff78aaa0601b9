// The text engine's printing: where glyphs land on lines, markup colours, bold copies, sub- and
// superscript, underlines, an early stop, alignment, caret positions, the caret and selection
// overlay and the closest-character search. A bitmap font whose glyphs advance 10, line height 16
// and a line 35 wide unless a test says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/uikit/VEXAText.h"
#include "platform/script_runtime/Runtime.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace vexatextprinttest
{
using Game::BetterList;
using Game::VEXAText;
using OrmelEngine::Color32;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

class Printing : public UIKitTest
{
protected:
    Game::UIFont* font = nullptr;
    BetterList<Vector3>* verts = nullptr;
    BetterList<Vector2>* uvs = nullptr;
    BetterList<Color32>* cols = nullptr;

    void SetUp() override
    {
        UIKitTest::SetUp();
        brevix::RunClassInit(VEXAText::StaticClass());
        VEXAText::cctor();
        font = MakeObject("Print")->AddComponent<Game::UIFont>();
        // Each glyph 10 x 10 standing on the baseline's top: its quad spans (0, 0) to (10, 10).
        for (char16_t c : std::u16string(u"abcdxABx _-"))
        {
            Game::BMGlyph* g = font->mFont->GetGlyph(c, true);
            g->advance = 10;
            g->width = 10;
            g->height = 10;
            g->offsetY = -10;
        }
        font->mFont->mWidth = 100;
        font->mFont->mHeight = 100;
        VEXAText::bitmapFont = font;
        VEXAText::rectWidth = 35;
        VEXAText::Update();
        verts = BetterList<Vector3>::Create();
        uvs = BetterList<Vector2>::Create();
        cols = BetterList<Color32>::Create();
    }
    void TearDown() override
    {
        VEXAText::cctor();
        UIKitTest::TearDown();
    }
    void Print(const std::string& text) { VEXAText::Print(Text(text), verts, uvs, cols); }
    Vector3 V(int32_t i) { return verts->get_Item(i); }
};

void ExpectAt(Vector3 v, float x, float y)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
}
} // namespace vexatextprinttest

using namespace vexatextprinttest;

TEST_F(Printing, GlyphsWrapToTheNextLineAndTheListsStayInStep)
{
    Print("aaaa");
    ASSERT_EQ(verts->size, 16);
    EXPECT_EQ(uvs->size, 16);
    EXPECT_EQ(cols->size, 16);
    for (int32_t k = 0; k < 3; ++k)
    {
        ExpectAt(V(4 * k), 10.0f * (float)k, 0.0f);
        ExpectAt(V(4 * k + 2), 10.0f * (float)k + 10.0f, 10.0f);
    }
    ExpectAt(V(12), 0.0f, -16.0f);
    ExpectAt(V(13), 0.0f, -6.0f);
    // Texture coordinates of a glyph at (0, 0) on a 100 x 100 page: its bottom at v 0.9.
    EXPECT_FLOAT_EQ(uvs->get_Item(0).y, 0.9f);
    EXPECT_FLOAT_EQ(uvs->get_Item(1).y, 1.0f);
    EXPECT_FLOAT_EQ(uvs->get_Item(2).x, 0.1f);
    EXPECT_EQ(VEXAText::mColors->size, 0);

    // A space advances without a quad; a missing glyph is passed over.
    verts->Clear();
    uvs->Clear();
    cols->Clear();
    Print("a\x01 zb");
    ASSERT_EQ(verts->size, 8);
    ExpectAt(V(4), 20.0f, 0.0f);
}

// Plain characters are printed by a run that writes the lists directly; without a colour list
// every character takes the general step. Both must give the same quads and texture
// coordinates, whatever the kerning, spacing, scale, markup, alignment, line breaks and room
// left in the lists.
TEST_F(Printing, ThePlainRunPrintsWhatTheGeneralStepPrints)
{
    font->mFont->GetGlyph(u'b', false)->SetKerning(u'a', -3);
    font->mFont->GetGlyph(u'c', true)->SetKerning(u'b', 2);
    Game::BMGlyph* c = font->mFont->GetGlyph(u'c', false);
    c->advance = 9;
    c->width = 8;
    c->height = 12;
    c->offsetX = 1;
    c->offsetY = -11;
    c->x = 20;
    c->y = 30;
    struct Case
    {
        const char* text;
        int32_t spacing;
        float scale;
        VEXAText::Alignment alignment;
        int32_t used;
    };
    const Case cases[] = {
        {"abcabc abcd\nab cab", 0, 1.0f, VEXAText::Alignment::Left, 0},
        {"abcab cabcab", -2, 1.0f, VEXAText::Alignment::Left, 0},
        {"abc abc", 3, 1.5f, VEXAText::Alignment::Center, 0},
        {"a[ff0000]bc[-]a[b]bc[/b]ab[sub]c[/sub]a", 0, 1.0f, VEXAText::Alignment::Right, 0},
        {"ab[u]c a[/u]bc", 1, 0.75f, VEXAText::Alignment::Left, 0},
        // One quad of room in the lists, then another when they grow.
        {"abcabcabc", 0, 1.0f, VEXAText::Alignment::Left, 28},
    };
    VEXAText::encoding = true;
    VEXAText::rectWidth = 40;
    for (const Case& k : cases)
    {
        VEXAText::spacingX = (float)k.spacing;
        VEXAText::fontScale = k.scale;
        VEXAText::alignment = k.alignment;
        VEXAText::Update();
        auto printed = [&](bool colours) {
            auto* v = BetterList<Vector3>::Create();
            auto* u = BetterList<Vector2>::Create();
            auto* col = colours ? BetterList<Color32>::Create() : nullptr;
            v->Extend(k.used);
            u->Extend(k.used);
            if (col != nullptr)
                col->Extend(k.used);
            VEXAText::Print(Text(k.text), v, u, col);
            if (col != nullptr)
            {
                EXPECT_EQ(col->size, v->size) << k.text;
            }
            std::vector<float> values;
            for (int32_t i = 0; i < v->size; ++i)
                values.insert(values.end(), {v->get_Item(i).x, v->get_Item(i).y, v->get_Item(i).z});
            for (int32_t i = 0; i < u->size; ++i)
                values.insert(values.end(), {u->get_Item(i).x, u->get_Item(i).y});
            return values;
        };
        const std::vector<float> run = printed(true);
        EXPECT_FALSE(run.empty()) << k.text;
        EXPECT_EQ(run, printed(false)) << k.text;
    }

    // A glyph written between two prints is read afresh by the next one.
    VEXAText::spacingX = 0.0f;
    VEXAText::fontScale = 1.0f;
    VEXAText::alignment = VEXAText::Alignment::Left;
    VEXAText::rectWidth = 1000;
    VEXAText::Update();
    Print("aa");
    ExpectAt(V(4), 10.0f, 0.0f);
    font->mFont->GetGlyph(u'a', false)->advance = 20;
    verts->Clear();
    uvs->Clear();
    cols->Clear();
    Print("aa");
    ExpectAt(V(4), 20.0f, 0.0f);
}

TEST_F(Printing, MarkupColoursBoldCopiesAndSubscripts)
{
    VEXAText::encoding = true;
    VEXAText::tint = OrmelEngine::Color{0.5f, 1.0f, 1.0f, 1.0f};
    Print("[ff0000]A[-]B");
    ASSERT_EQ(cols->size, 8);
    for (int32_t i = 0; i < 4; ++i)
    {
        const Color32 a = cols->get_Item(i), b = cols->get_Item(4 + i);
        EXPECT_EQ(a.r, 127);
        EXPECT_EQ(a.g, 0);
        EXPECT_EQ(a.b, 0);
        EXPECT_EQ(a.a, 255);
        EXPECT_EQ(b.r, 127);
        EXPECT_EQ(b.g, 255);
        EXPECT_EQ(b.b, 255);
    }
    EXPECT_EQ(VEXAText::mColors->size, 0);

    verts->Clear();
    uvs->Clear();
    cols->Clear();
    Print("[b]A");
    ASSERT_EQ(verts->size, 16);
    EXPECT_EQ(uvs->size, 16);
    EXPECT_EQ(cols->size, 16);
    const float expected[16][2] = {{0.5f, 0},  {-0.5f, 10}, {9.5f, 10},  {10.5f, 0},  {-0.5f, 0}, {0.5f, 10},
                                   {10.5f, 10}, {9.5f, 0},  {0, -0.5f}, {0, 9.5f},   {10, 9.5f}, {10, -0.5f},
                                   {0, 0.5f},  {0, 10.5f}, {10, 10.5f}, {10, 0.5f}};
    for (int32_t i = 0; i < 16; ++i)
        ExpectAt(V(i), expected[i][0], expected[i][1]);

    verts->Clear();
    uvs->Clear();
    cols->Clear();
    VEXAText::rectWidth = 100;
    Print("[sub]x[/sub]x");
    ASSERT_EQ(verts->size, 8);
    // 0.75 of the quad, lowered by 0.4 x 16; the pen moves 7.5.
    ExpectAt(V(0), 0.0f, -6.4f);
    ExpectAt(V(2), 7.5f, 7.5f - 6.4f);
    ExpectAt(V(4), 7.5f, 0.0f);
    verts->Clear();
    Print("[sup]x");
    ExpectAt(V(0), 0.0f, 0.8f);
}

TEST_F(Printing, UnderlinesRunAcrossSpacesAndAWideFirstGlyphPrintsNothing)
{
    VEXAText::encoding = true;
    VEXAText::rectWidth = 100;
    Print("[u]A B[/u]");
    // A, the space drawn as a glyph, B: each with its dash.
    ASSERT_EQ(verts->size, 24);
    EXPECT_EQ(uvs->size, 24);
    EXPECT_EQ(cols->size, 24);
    ExpectAt(V(4), 0.0f, 0.0f);
    ExpectAt(V(6), 10.0f, 10.0f);
    ExpectAt(V(12), 10.0f, 0.0f); // the dash under the space
    ExpectAt(V(14), 20.0f, 10.0f);

    verts->Clear();
    uvs->Clear();
    cols->Clear();
    VEXAText::rectWidth = 5;
    Print("[ff0000]aa");
    EXPECT_EQ(verts->size, 0);
    EXPECT_EQ(VEXAText::mColors->size, 0) << "the stack is left empty on an early stop";
}

TEST_F(Printing, LinesAreAlignedAsTheyEnd)
{
    struct Case
    {
        VEXAText::Alignment alignment;
        int32_t rectWidth;
        const char* text;
        float firstX, lastLineX;
    };
    const Case cases[] = {
        {VEXAText::Alignment::Right, 35, "aaaa", 5.0f, 25.0f},
        {VEXAText::Alignment::Center, 35, "aaaa", 2.5f, 12.5f},
        {VEXAText::Alignment::Center, 36, "aaa\na", 3.0f, 13.0f},
        {VEXAText::Alignment::Left, 35, "aaaa", 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        verts->Clear();
        VEXAText::alignment = c.alignment;
        VEXAText::rectWidth = c.rectWidth;
        VEXAText::Print(Text(c.text), verts, nullptr, nullptr);
        ASSERT_EQ(verts->size, 16) << c.text;
        EXPECT_FLOAT_EQ(V(0).x, c.firstX) << c.text << " " << (int)c.alignment;
        EXPECT_FLOAT_EQ(V(12).x, c.lastLineX) << c.text << " " << (int)c.alignment;
    }
    // Centred: RoundToInt(69) is odd and 100 even, so the shift is 34.5 + 0.5.
    BetterList<Vector3>* line = BetterList<Vector3>::Create();
    line->Add(Vector3{0, 0, 0});
    VEXAText::alignment = VEXAText::Alignment::Center;
    VEXAText::rectWidth = 100;
    VEXAText::Align(line, 0, 31.0f);
    EXPECT_FLOAT_EQ(line->get_Item(0).x, 35.0f);
    // Justified: a line below 65% of the width stays; a wider one spreads to the width.
    VEXAText::alignment = VEXAText::Alignment::Justified;
    verts->Clear();
    VEXAText::Print(Text("aa"), verts, nullptr, nullptr);
    EXPECT_FLOAT_EQ(V(4).x, 10.0f);
    verts->Clear();
    VEXAText::rectWidth = 40;
    VEXAText::Print(Text("aaa"), verts, nullptr, nullptr);
    EXPECT_FLOAT_EQ(V(0).x, 0.0f);
    EXPECT_FLOAT_EQ(V(8).x, 30.0f);
    EXPECT_FLOAT_EQ(V(10).x, 40.0f);
}

TEST_F(Printing, CaretPositionsCaretAndSelectionAndTheClosestCharacter)
{
    BetterList<int32_t>* indices = BetterList<int32_t>::Create();
    VEXAText::PrintCharacterPositions(Text("aaaa"), verts, indices);
    // Each character's start and end; the fourth starts line 1 and ends at 10.
    ASSERT_EQ(verts->size, 8);
    ASSERT_EQ(indices->size, 8);
    ExpectAt(V(0), 0.0f, -8.0f);
    ExpectAt(V(5), 30.0f, -8.0f);
    ExpectAt(V(7), 10.0f, -24.0f);
    EXPECT_EQ(indices->get_Item(7), 4);

    BetterList<Vector3>* caret = BetterList<Vector3>::Create();
    BetterList<Vector3>* highlight = BetterList<Vector3>::Create();
    VEXAText::PrintCaretAndSelection(Text("abcd"), 2, 0, caret, highlight);
    ASSERT_EQ(caret->size, 4);
    ExpectAt(caret->get_Item(0), -1.0f, -16.0f);
    ExpectAt(caret->get_Item(2), 1.0f, 0.0f);
    ASSERT_EQ(highlight->size, 4);
    ExpectAt(highlight->get_Item(0), 0.0f, -16.0f);
    ExpectAt(highlight->get_Item(1), 0.0f, 0.0f);
    ExpectAt(highlight->get_Item(2), 20.0f, 0.0f);
    ExpectAt(highlight->get_Item(3), 20.0f, -16.0f);
    // The caret after the last character of the second line.
    caret->Clear();
    VEXAText::PrintCaretAndSelection(Text("abcd"), 4, 4, caret, nullptr);
    ASSERT_EQ(caret->size, 4);
    ExpectAt(caret->get_Item(0), 9.0f, -32.0f);

    BetterList<Vector3>* positions = BetterList<Vector3>::Create();
    positions->Add(Vector3{0, 0, 0});
    positions->Add(Vector3{10, 0, 0});
    positions->Add(Vector3{0, -20, 0});
    EXPECT_EQ(VEXAText::GetClosestCharacter(positions, Vector2{6, -2}), 1);
    EXPECT_EQ(VEXAText::GetClosestCharacter(positions, Vector2{5, 0}), 0) << "a tie keeps the earlier";
    EXPECT_EQ(VEXAText::GetClosestCharacter(positions, Vector2{1, -15}), 2);
    EXPECT_EQ(VEXAText::GetClosestCharacter(BetterList<Vector3>::Create(), Vector2{1, 1}), 0);
}
} // namespace uikittest
