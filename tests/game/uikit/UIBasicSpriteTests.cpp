// The sprite base's geometry: simple and sliced quads with flips, borders and premultiplied
// colours, tiles cut at the far edges, bars and radial sweeps, advanced cells, and the cap on
// tiles of a huge widget.
#include <gc.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/uikit/UIBasicSprite.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
// A sprite whose border, pixel size, texture and premultiplied answer a test sets.
struct TestSprite : Game::UIBasicSprite
{
    // Holds left, bottom, right and top in x, y, z and w, in pixels before the pixel size is
    // applied.
    OrmelEngine::Vector4 borderValue;
    float pixel;
    bool pma;
    // While this is null, the tiled and advanced fills draw nothing, because they need the
    // texture's size to work out a tile.
    OrmelEngine::Texture* texture;

    // Sets the pixel size alone, since at zero every border would shrink to nothing. The tests
    // count on the other fields starting as zero: no border, no texture, not premultiplied.
    void ctor()
    {
        UIBasicSprite::ctor();
        pixel = 1.0f;
    }
    OrmelEngine::Vector4 get_border() { return borderValue; }
    float get_pixelSize() { return pixel; }
    bool get_premultipliedAlpha() { return pma; }
    OrmelEngine::Texture* get_mainTexture() { return texture; }
    BREVIX_CLASS(TestSprite)
};

BREVIX_DEFINE_CLASS(TestSprite, Game::UIBasicSprite, Game::kGameImage, "UIKitTests", "TestSprite", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("borderValue", &TestSprite::borderValue);
    d.AddField("pixel", &TestSprite::pixel);
    d.AddField("pma", &TestSprite::pma);
    d.AddField("texture", &TestSprite::texture);
    d.AddCtor<&TestSprite::ctor>();
    // The getters carry no C++ override mark. They are registered as virtual under these names,
    // which is how the sprite base's code comes to read the values a test has set.
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual | kMethodSpecialName;
    d.AddMethod<&TestSprite::get_border>("get_border", kOverride);
    d.AddMethod<&TestSprite::get_pixelSize>("get_pixelSize", kOverride);
    d.AddMethod<&TestSprite::get_premultipliedAlpha>("get_premultipliedAlpha", kOverride);
    d.AddMethod<&TestSprite::get_mainTexture>("get_mainTexture", kOverride);
}

namespace
{
using Game::UIBasicSpriteAdvancedType;
using Game::UIBasicSpriteFillDirection;
using Game::UIBasicSpriteFlip;
using Game::UIBasicSpriteType;
using OrmelEngine::Rect;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

// One drawn quad: its bottom-left and top-right corners and texture coordinates.
struct Quad
{
    // For a flipped sprite u0 may be greater than u1, or v0 than v1, while the positions still run
    // from bottom-left to top-right.
    float x0, y0, x1, y1, u0, v0, u1, v1;
};

// Holds three lists that Fill empties and refills, so QuadAt, Corners, TexCoords and Quads
// describe the latest fill only. Read them before filling again.
class Sprites : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        m_Verts = Game::BetterList<Vector3>::Create();
        m_UVs = Game::BetterList<Vector2>::Create();
        m_Cols = Game::BetterList<OrmelEngine::Color32>::Create();
    }
    // Bottom-left pivot: the drawing rectangle is (0, 0) to (w, h).
    TestSprite* Sprite(UIBasicSpriteType type, int32_t w = 100, int32_t h = 100)
    {
        // The size goes straight into the fields, which lets a test use a 1 x 1 sprite although
        // get_minWidth answers 2 for that type. The alpha is set by hand because get_drawingColor
        // uses finalAlpha.
        auto* s = MakeObject("Sprite")->AddComponent<TestSprite>();
        s->set_pivot(Game::UIWidgetPivot::BottomLeft);
        s->mWidth = w;
        s->mHeight = h;
        s->mType = type;
        s->finalAlpha = 1.0f;
        return s;
    }
    OrmelEngine::Texture2D* Texture(int32_t w, int32_t h)
    {
        auto* t = brevix::New<OrmelEngine::Texture2D>();
        t->ctor_size(w, h);
        m_Made.push_back(t->GetInstanceID());
        return t;
    }
    // The default rectangles cover the whole texture. The lists are cleared first because the
    // expected counts are those of a single fill. A failed ASSERT here leaves this helper but not
    // the test that called it.
    void Fill(TestSprite* s, Rect outer = {0, 0, 1, 1}, Rect inner = {0, 0, 1, 1})
    {
        m_Verts->Clear();
        m_UVs->Clear();
        m_Cols->Clear();
        s->Fill(m_Verts, m_UVs, m_Cols, outer, inner);
        // The readers below find a quad's positions and texture coordinates at the same offset, q
        // * 4, so the lists must have equal length and hold whole quads.
        ASSERT_EQ(m_Verts->size % 4, 0);
        ASSERT_EQ(m_UVs->size, m_Verts->size);
        ASSERT_EQ(m_Cols->size, m_Verts->size);
    }
    // Reads corners 0 and 2, which are bottom-left and top-right in the drawing order. That
    // describes an upright rectangle fully but not a cut radial piece, for which Corners and
    // TexCoords give all four. The index is not checked, so assert Quads() first.
    Quad QuadAt(int32_t q) const
    {
        const Vector3& bl = (*m_Verts->buffer)[q * 4];
        const Vector3& tr = (*m_Verts->buffer)[q * 4 + 2];
        const Vector2& ubl = (*m_UVs->buffer)[q * 4];
        const Vector2& utr = (*m_UVs->buffer)[q * 4 + 2];
        return Quad{bl.x, bl.y, tr.x, tr.y, ubl.x, ubl.y, utr.x, utr.y};
    }
    std::vector<Vector2> Corners(int32_t q) const
    {
        std::vector<Vector2> corners;
        for (int i = 0; i < 4; ++i)
        {
            const Vector3& v = (*m_Verts->buffer)[q * 4 + i];
            corners.push_back(Vector2{v.x, v.y});
        }
        return corners;
    }
    std::vector<Vector2> TexCoords(int32_t q) const
    {
        std::vector<Vector2> corners;
        for (int i = 0; i < 4; ++i)
            corners.push_back((*m_UVs->buffer)[q * 4 + i]);
        return corners;
    }
    int32_t Quads() const { return m_Verts->size / 4; }

    Game::BetterList<Vector3>* m_Verts;
    Game::BetterList<Vector2>* m_UVs;
    Game::BetterList<OrmelEngine::Color32>* m_Cols;
};

// The trace adds the caller's label to each of the eight checks, which would otherwise not say
// which quad failed.
void ExpectQuad(const Quad& got, const Quad& want, const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(got.x0, want.x0);
    EXPECT_FLOAT_EQ(got.y0, want.y0);
    EXPECT_FLOAT_EQ(got.x1, want.x1);
    EXPECT_FLOAT_EQ(got.y1, want.y1);
    EXPECT_FLOAT_EQ(got.u0, want.u0);
    EXPECT_FLOAT_EQ(got.v0, want.v0);
    EXPECT_FLOAT_EQ(got.u1, want.u1);
    EXPECT_FLOAT_EQ(got.v1, want.v1);
}

// Every corner within the unit quarter at (x, y), and not the whole quarter.
void ExpectCutQuarter(const std::vector<Vector2>& got, float x, float y, const std::string& what)
{
    // Stops here on a wrong count, as the loop below reads four entries.
    ASSERT_EQ(got.size(), 4u) << what;
    const std::vector<Vector2> whole = {{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}};
    bool same = true;
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_GE(got[i].x, x - 1e-5f) << what;
        EXPECT_LE(got[i].x, x + 1 + 1e-5f) << what;
        EXPECT_GE(got[i].y, y - 1e-5f) << what;
        EXPECT_LE(got[i].y, y + 1 + 1e-5f) << what;
        // One corner off the full square is enough to count as cut. Where the cut falls is not
        // checked here; the quarter-turn and half-turn tests give exact corners.
        same = same && got[i] == whole[i];
    }
    EXPECT_FALSE(same) << what;
}

// The wanted values are written to five decimals, so the tolerance is 1e-4 and not the few units
// in the last place that ExpectQuad allows.
void ExpectCorners(const std::vector<Vector2>& got, const std::vector<Vector2>& want, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << what << " corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << what << " corner " << i;
    }
}
} // namespace

TEST_F(Sprites, SimpleAndSlicedQuadsGoColumnByColumnAndTheSliceFallsBackWithoutBorder)
{
    TestSprite* s = Sprite(UIBasicSpriteType::Sliced);
    Fill(s);
    ASSERT_EQ(m_Verts->size, 4) << "no border: the simple quad";
    ExpectQuad(QuadAt(0), {0, 0, 100, 100, 0, 0, 1, 1}, "simple");
    const Vector3 order[4] = {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*m_Verts->buffer)[i], order[i]) << "bottom-left, top-left, top-right, bottom-right";

    // On a 100 x 100 sprite these borders put the column lines at 0, 10, 70, 100 and the row lines
    // at 0, 20, 60, 100.
    s->borderValue = Vector4{10, 20, 30, 40};
    const Rect outer{0, 0, 1, 1};
    // Given as x, y, width and height, so it spans 0.1 to 0.7 across and 0.2 to 0.6 up. Those are
    // the inner texture lines in the quads below.
    const Rect inner{0.1f, 0.2f, 0.6f, 0.4f};
    struct Case
    {
        UIBasicSpriteAdvancedType center;
        int32_t quads;
    };
    // For a sliced sprite the centre is either left out or drawn as one stretched quad. Tiled
    // gives 9 like Sliced, as this type does not repeat its centre.
    for (const Case& c : {Case{UIBasicSpriteAdvancedType::Invisible, 8}, Case{UIBasicSpriteAdvancedType::Sliced, 9},
                          Case{UIBasicSpriteAdvancedType::Tiled, 9}})
    {
        s->centerType = c.center;
        Fill(s, outer, inner);
        EXPECT_EQ(Quads(), c.quads) << static_cast<int>(c.center);
    }
    // Without the centre: column 0 bottom to top, then the bottom and top of column 1.
    s->centerType = UIBasicSpriteAdvancedType::Invisible;
    // With the centre gone, quads 0 to 2 are the left column, 3 and 4 the bottom and top of the
    // middle one, and 5 to 7 the right column.
    Fill(s, outer, inner);
    ExpectQuad(QuadAt(0), {0, 0, 10, 20, 0, 0, 0.1f, 0.2f}, "bottom-left");
    ExpectQuad(QuadAt(1), {0, 20, 10, 60, 0, 0.2f, 0.1f, 0.6f}, "left");
    ExpectQuad(QuadAt(2), {0, 60, 10, 100, 0, 0.6f, 0.1f, 1}, "top-left");
    ExpectQuad(QuadAt(3), {10, 0, 70, 20, 0.1f, 0, 0.7f, 0.2f}, "bottom");
    ExpectQuad(QuadAt(4), {10, 60, 70, 100, 0.1f, 0.6f, 0.7f, 1}, "top");
    // Mirrored: the right border comes first and the texture columns run backwards; flipped
    // vertically, the top border and the rows. The first and last cells, and the slices the
    // fill leaves in the scratch arrays.
    struct FlipCase
    {
        UIBasicSpriteFlip flip;
        Quad first, last;
        // Entry i pairs the i-th column line with the i-th row line, which is how the scratch
        // arrays keep the slices. Four points thus describe all nine cells.
        Vector2 edges[4], texture[4];
    };
    // Flipping moves the border widths along with the texture. Horizontally, the right border of
    // 30 comes first, so the columns are 0, 30, 90, 100 and u runs 1, 0.7, 0.1, 0. Vertically, the
    // top border of 40 comes first, so the rows are 0, 40, 80, 100 and v runs 1, 0.6, 0.2, 0.
    const FlipCase flips[] = {
        {UIBasicSpriteFlip::Horizontally,
         {0, 0, 30, 20, 1, 0, 0.7f, 0.2f},
         {90, 60, 100, 100, 0.1f, 0.6f, 0, 1},
         {{0, 0}, {30, 20}, {90, 60}, {100, 100}},
         {{1, 0}, {0.7f, 0.2f}, {0.1f, 0.6f}, {0, 1}}},
        {UIBasicSpriteFlip::Vertically,
         {0, 0, 10, 40, 0, 1, 0.1f, 0.6f},
         {70, 80, 100, 100, 0.7f, 0.2f, 1, 0},
         {{0, 0}, {10, 40}, {70, 80}, {100, 100}},
         {{0, 1}, {0.1f, 0.6f}, {0.7f, 0.2f}, {1, 0}}},
        {UIBasicSpriteFlip::Both,
         {0, 0, 30, 40, 1, 1, 0.7f, 0.6f},
         {90, 80, 100, 100, 0.1f, 0.2f, 0, 0},
         {{0, 0}, {30, 40}, {90, 80}, {100, 100}},
         {{1, 1}, {0.7f, 0.6f}, {0.1f, 0.2f}, {0, 0}}},
    };
    for (const FlipCase& c : flips)
    {
        const std::string what = "flip " + std::to_string(static_cast<int>(c.flip));
        s->set_flip(c.flip);
        Fill(s, outer, inner);
        ASSERT_EQ(Quads(), 8) << what;
        ExpectQuad(QuadAt(0), c.first, what + ", first cell");
        ExpectQuad(QuadAt(7), c.last, what + ", last cell");
        // The scratch arrays belong to the class and not to the sprite, so they must be read
        // before any other sliced fill overwrites them.
        ExpectCorners({(*Game::UIBasicSprite::mTempPos)[0], (*Game::UIBasicSprite::mTempPos)[1],
                       (*Game::UIBasicSprite::mTempPos)[2], (*Game::UIBasicSprite::mTempPos)[3]},
                      std::vector<Vector2>(c.edges, c.edges + 4), what + ", edges");
        ExpectCorners({(*Game::UIBasicSprite::mTempUVs)[0], (*Game::UIBasicSprite::mTempUVs)[1],
                       (*Game::UIBasicSprite::mTempUVs)[2], (*Game::UIBasicSprite::mTempUVs)[3]},
                      std::vector<Vector2>(c.texture, c.texture + 4), what + ", texture");
    }

    s->mType = static_cast<UIBasicSpriteType>(7);
    Fill(s, outer, inner);
    EXPECT_EQ(m_Verts->size, 0) << "an unknown type draws nothing";
}

TEST_F(Sprites, MinimumSizesFlipsFillAmountsAndColours)
{
    struct Case
    {
        UIBasicSpriteType type;
        Vector4 border;
        int32_t minWidth, minHeight;
    };
    // Opposite borders are added, rounded up to an even number and held to at least 2: 3 + 4 = 7
    // gives 8, 5 + 0 gives 6, and no border gives 2. Simple and filled sprites ignore their
    // borders. INT32_MAX is odd, so rounding it up as well would overflow.
    const Case cases[] = {
        {UIBasicSpriteType::Sliced, {3, 5, 4, 0}, 8, 6},   {UIBasicSpriteType::Sliced, {0, 0, 0, 0}, 2, 2},
        {UIBasicSpriteType::Advanced, {1, 1, 1, 1}, 2, 2}, {UIBasicSpriteType::Simple, {3, 5, 4, 0}, 2, 2},
        {UIBasicSpriteType::Filled, {30, 5, 40, 0}, 2, 2},
        // Borders past 32 bits across: the largest int, not one more.
        {UIBasicSpriteType::Sliced, {3e9f, 3e9f, 0, 0}, INT32_MAX, INT32_MAX},
    };
    TestSprite* s = Sprite(UIBasicSpriteType::Simple);
    for (const Case& c : cases)
    {
        s->mType = c.type;
        s->borderValue = c.border;
        EXPECT_EQ(s->get_minWidth(), c.minWidth) << static_cast<int>(c.type) << " " << c.border.x;
        EXPECT_EQ(s->get_minHeight(), c.minHeight) << static_cast<int>(c.type) << " " << c.border.x;
    }
    s->mType = UIBasicSpriteType::Sliced;
    s->borderValue = Vector4{3, 0, 4, 0};
    s->pixel = 2.0f;
    // (3 + 4) * 2 = 14, already even, so nothing is rounded.
    EXPECT_EQ(s->get_minWidth(), 14) << "borders count at the pixel size";

    s->set_fillAmount(1.5f);
    EXPECT_EQ(s->get_fillAmount(), 1.0f);
    s->set_fillAmount(-0.2f);
    EXPECT_EQ(s->get_fillAmount(), 0.0f);
    // The stored amount is 0 by now. Since -5 is clamped to 0 before it is compared, the setter
    // finds no difference and must leave the mark alone.
    s->mChanged = false;
    s->set_fillAmount(-5.0f);
    EXPECT_FALSE(s->mChanged) << "the stored value again: no change mark";

    // Spans 0.25 to 0.75 across and 0.5 to 0.75 up. The answer is ordered left, bottom, right,
    // top, so a horizontal flip swaps x with z and a vertical one y with w.
    s->mOuterUV = Rect{0.25f, 0.5f, 0.5f, 0.25f};
    struct FlipCase
    {
        UIBasicSpriteFlip flip;
        Vector4 uvs;
    };
    for (const FlipCase& c : {FlipCase{UIBasicSpriteFlip::Nothing, {0.25f, 0.5f, 0.75f, 0.75f}},
                              FlipCase{UIBasicSpriteFlip::Horizontally, {0.75f, 0.5f, 0.25f, 0.75f}},
                              FlipCase{UIBasicSpriteFlip::Vertically, {0.25f, 0.75f, 0.75f, 0.5f}},
                              FlipCase{UIBasicSpriteFlip::Both, {0.75f, 0.75f, 0.25f, 0.5f}}})
    {
        s->mFlip = c.flip;
        EXPECT_EQ(s->get_drawingUVs(), c.uvs) << static_cast<int>(c.flip);
    }

    s->mColor = OrmelEngine::Color{1, 0.5f, 0, 1};
    s->finalAlpha = 0.5f;
    s->pma = true;
    const OrmelEngine::Color32 pre = s->get_drawingColor();
    // Channels are cut down to whole numbers, not rounded: 0.5 * 255 = 127.5 gives 127.
    // Premultiplied green is 0.5 * 0.5 * 255 = 63.75, which gives 63. Alpha is the same either
    // way, as it is not multiplied by itself.
    EXPECT_EQ((std::vector<int>{pre.r, pre.g, pre.b, pre.a}), (std::vector<int>{127, 63, 0, 127}));
    s->pma = false;
    const OrmelEngine::Color32 plain = s->get_drawingColor();
    EXPECT_EQ((std::vector<int>{plain.r, plain.g, plain.b, plain.a}), (std::vector<int>{255, 127, 0, 127}));
}

TEST_F(Sprites, TilesRepeatTheInnerRectangleAndCutTheLastColumnAndRow)
{
    TestSprite* s = Sprite(UIBasicSpriteType::Tiled, 10, 10);
    const Rect inner{0, 0, 0.5f, 0.5f};
    Fill(s, {0, 0, 1, 1}, inner);
    EXPECT_EQ(m_Verts->size, 0) << "no texture";
    s->texture = Texture(8, 8);
    // 0.2 * 8 pixels makes a tile 1.6 pixels wide. Its height of 4 does not help: one side under 2
    // is enough to draw nothing.
    Fill(s, {0, 0, 1, 1}, Rect{0, 0, 0.2f, 0.5f});
    EXPECT_EQ(m_Verts->size, 0) << "a tile under 2 pixels";

    // Half of an 8-pixel texture is a 4-pixel tile, so a side of 10 takes tiles at 0, 4 and 8, the
    // last one cut to 2 pixels. Its texture is cut by the same half, from 0.5 to 0.25, so the
    // picture is not squeezed.
    Fill(s, {0, 0, 1, 1}, inner);
    ASSERT_EQ(Quads(), 9);
    ExpectQuad(QuadAt(0), {0, 0, 4, 4, 0, 0, 0.5f, 0.5f}, "first tile");
    // Tiles go row by row from the bottom, unlike the slices: index 2 ends the first row and 6
    // starts the last.
    ExpectQuad(QuadAt(2), {8, 0, 10, 4, 0, 0, 0.25f, 0.5f}, "last column");
    ExpectQuad(QuadAt(6), {0, 8, 4, 10, 0, 0, 0.5f, 0.25f}, "last row");
    ExpectQuad(QuadAt(8), {8, 8, 10, 10, 0, 0, 0.25f, 0.25f}, "last corner");

    // A huge widget over small tiles stops where the draw call would refuse the geometry.
    s->mWidth = 1000000;
    s->mHeight = 1000000;
    // The tile is 0.25 * 8 = 2 pixels, just large enough to draw. That would be 500000 tiles a
    // side, 2.5e11 in all and more than a 32-bit count can hold, so the fill has to stop while it
    // is adding tiles.
    Fill(s, {0, 0, 1, 1}, Rect{0, 0, 0.25f, 0.25f});
    EXPECT_EQ(m_Verts->size, Game::UIBasicSprite::kMaxFillVertices);
}

TEST_F(Sprites, BarsKeepTheirEndAndRadialSweepsCutOnePiece)
{
    TestSprite* s = Sprite(UIBasicSpriteType::Filled, 100, 20);
    // An amount this close to zero draws nothing at all, where a plain calculation would give a
    // sliver.
    s->set_fillAmount(0.0005f);
    Fill(s);
    EXPECT_EQ(m_Verts->size, 0);
    s->set_fillAmount(1.0f);
    // At 1 the radial directions also give one quad and are not split into halves or quarters.
    for (UIBasicSpriteFillDirection d : {UIBasicSpriteFillDirection::Horizontal, UIBasicSpriteFillDirection::Vertical,
                                         UIBasicSpriteFillDirection::Radial90, UIBasicSpriteFillDirection::Radial180,
                                         UIBasicSpriteFillDirection::Radial360})
    {
        s->mFillDirection = d;
        Fill(s);
        ASSERT_EQ(Quads(), 1) << static_cast<int>(d);
        ExpectQuad(QuadAt(0), {0, 0, 100, 20, 0, 0, 1, 1}, "whole at 1");
    }

    s->mFillDirection = UIBasicSpriteFillDirection::Horizontal;
    s->set_fillAmount(0.5f);
    Fill(s);
    ExpectQuad(QuadAt(0), {0, 0, 50, 20, 0, 0, 0.5f, 1}, "keeps its left end");
    s->set_invert(true);
    Fill(s);
    ExpectQuad(QuadAt(0), {50, 0, 100, 20, 0.5f, 0, 1, 1}, "keeps its right end");
    // The sprite is still inverted from the step above, so the upper half, 10 to 20, is what
    // remains.
    s->mFillDirection = UIBasicSpriteFillDirection::Vertical;
    Fill(s);
    ExpectQuad(QuadAt(0), {0, 10, 100, 20, 0, 0.5f, 1, 1}, "keeps its top");

    TestSprite* unit = Sprite(UIBasicSpriteType::Filled, 1, 1);
    unit->mFillDirection = UIBasicSpriteFillDirection::Radial90;
    unit->set_fillAmount(0.25f);
    Fill(unit);
    ASSERT_EQ(Quads(), 1);
    // A quarter of 90 degrees is 22.5, and the edge meets the right side at tan 22.5 = 0.41421.
    // Corners 1 and 2 fall on the same point, so the piece stays a four-vertex quad but looks like
    // a triangle.
    ExpectCorners(Corners(0), {{0, 0}, {1, 0.41421f}, {1, 0.41421f}, {1, 0}}, "22.5 degrees above the bottom");
    ExpectCorners(TexCoords(0), {{0, 0}, {1, 0.41421f}, {1, 0.41421f}, {1, 0}}, "the texture cut alike");

    // At 2 x 2 each quarter is a unit square. An amount of 0.3 covers 4 * 0.3 = 1.2 quarters, one
    // whole and a fifth of the next. The sweep starts at the top middle and goes down the left
    // side, or down the right when inverted.
    TestSprite* round = Sprite(UIBasicSpriteType::Filled, 2, 2);
    round->mFillDirection = UIBasicSpriteFillDirection::Radial360;
    round->set_fillAmount(0.3f);
    Fill(round);
    ASSERT_EQ(Quads(), 2);
    // Quads come in a fixed order of quarters, not in sweep order, so the cut piece is listed
    // before the whole one here.
    ExpectCutQuarter(Corners(0), 0, 0, "first the bottom-left quarter, cut");
    ExpectCorners(Corners(1), {{0, 1}, {0, 2}, {1, 2}, {1, 1}}, "then the whole top-left quarter");
    round->set_invert(true);
    Fill(round);
    ASSERT_EQ(Quads(), 2);
    ExpectCorners(Corners(0), {{1, 1}, {1, 2}, {2, 2}, {2, 1}}, "the whole top-right quarter");
    ExpectCutQuarter(Corners(1), 1, 0, "then the bottom-right quarter, cut");

    // RadialCut changes both arrays in place, which is why positions and texture coordinates are
    // passed as separate arrays.
    auto* xy = brevix::NewArray<Vector2>(4);
    auto* uv = brevix::NewArray<Vector2>(4);
    const Vector2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i)
        (*xy)[i] = (*uv)[i] = square[i];
    // The result says whether there is anything to draw. Nearly whole answers true without
    // touching the corners, and nearly empty answers false, so a caller has to skip the quad then.
    EXPECT_TRUE(Game::UIBasicSprite::RadialCut(xy, uv, 0.9995f, false, 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*xy)[i], square[i]) << "nearly whole: unchanged";
    EXPECT_FALSE(Game::UIBasicSprite::RadialCut(xy, uv, 0.0005f, false, 0));
}

TEST_F(Sprites, AHalfTurnSweepsAroundTheBottomMiddleCuttingPositionsAndTextureAlike)
{
    // A 6 x 2 sprite: each half is 3 x 2, cut in its own unit square, so a sweep of 36 degrees
    // meets the side at 0.72654 (tan 36) of its height. Worked out apart from the code with the
    // sweep's steps, in double precision.
    struct Piece
    {
        std::vector<Vector2> corners, uvs;
    };
    struct Case
    {
        float amount;
        bool invert;
        std::vector<Piece> pieces;
    };
    // Each half covers 0.5 of the amount. 0.2 fills 0.4 of the first half, which is 36 degrees.
    // 0.7 fills one half and 0.4 of the other, again 36 degrees, but measured from the upright
    // middle line: the edge meets the top 0.72654 * 3 = 2.17963 from the middle, at x 5.17963, or
    // at 0.82037 when inverted. The left piece comes first in both directions.
    const Case cases[] = {
        {0.2f, false, {{{{0, 0}, {0, 1.45309f}, {0, 1.45309f}, {3, 0}}, {{0, 0}, {0, 0.72654f}, {0, 0.72654f}, {0.5f, 0}}}}},
        {0.7f,
         false,
         {{{{0, 0}, {0, 2}, {3, 2}, {3, 0}}, {{0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 0}}},
          {{{3, 0}, {3, 2}, {5.17963f, 2}, {5.17963f, 2}}, {{0.5f, 0}, {0.5f, 1}, {0.86327f, 1}, {0.86327f, 1}}}}},
        {0.2f, true, {{{{3, 0}, {6, 1.45309f}, {6, 1.45309f}, {6, 0}}, {{0.5f, 0}, {1, 0.72654f}, {1, 0.72654f}, {1, 0}}}}},
        {0.7f,
         true,
         {{{{0.82037f, 2}, {0.82037f, 2}, {3, 2}, {3, 0}}, {{0.13673f, 1}, {0.13673f, 1}, {0.5f, 1}, {0.5f, 0}}},
          {{{3, 0}, {3, 2}, {6, 2}, {6, 0}}, {{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}}}}},
    };
    TestSprite* s = Sprite(UIBasicSpriteType::Filled, 6, 2);
    s->mFillDirection = UIBasicSpriteFillDirection::Radial180;
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.amount) + (c.invert ? " inverted" : "");
        s->set_fillAmount(c.amount);
        s->set_invert(c.invert);
        Fill(s);
        // The pieces are read by index below, so a wrong count must end the test here.
        ASSERT_EQ(Quads(), (int32_t)c.pieces.size()) << what;
        for (size_t q = 0; q < c.pieces.size(); ++q)
        {
            ExpectCorners(Corners((int32_t)q), c.pieces[q].corners, what + " piece " + std::to_string(q));
            ExpectCorners(TexCoords((int32_t)q), c.pieces[q].uvs, what + " texture of piece " + std::to_string(q));
        }
    }
}

TEST_F(Sprites, AdvancedCellsAreStretchedTiledOrLeftOut)
{
    TestSprite* s = Sprite(UIBasicSpriteType::Advanced, 20, 20);
    Fill(s);
    // The texture is checked before the border, so this sprite draws nothing where a sliced one
    // would fall back to the simple quad.
    EXPECT_EQ(m_Verts->size, 0) << "no texture, even without a border";
    s->texture = Texture(8, 8);
    Fill(s);
    EXPECT_EQ(m_Verts->size, 4) << "no border: the simple quad";

    s->borderValue = Vector4{2, 2, 2, 2};
    const Rect outer{0, 0, 1, 1};
    const Rect inner{0.25f, 0.25f, 0.5f, 0.5f};
    s->centerType = s->leftType = s->rightType = s->bottomType = s->topType = UIBasicSpriteAdvancedType::Invisible;
    Fill(s, outer, inner);
    // The five part types cover the centre and the edges. The corners have no type of their own
    // and are drawn even when all five are invisible.
    EXPECT_EQ(m_Verts->size, 16) << "the four corners alone";
    s->centerType = s->leftType = s->rightType = s->bottomType = s->topType = UIBasicSpriteAdvancedType::Sliced;
    Fill(s, outer, inner);
    EXPECT_EQ(Quads(), 9);

    // A tile of 4 pixels over the 16 between the borders: four across the bottom edge, and
    // 4 x 4 in the centre.
    s->leftType = s->rightType = s->topType = UIBasicSpriteAdvancedType::Invisible;
    s->bottomType = UIBasicSpriteAdvancedType::Tiled;
    s->centerType = UIBasicSpriteAdvancedType::Tiled;
    Fill(s, outer, inner);
    EXPECT_EQ(Quads(), 4 + 4 + 16);
    // Cells go column by column. With the left edge invisible, the first column gives its two
    // corners as quads 0 and 1, so the bottom tiles start at 2.
    ExpectQuad(QuadAt(2), {2, 0, 6, 2, 0.25f, 0, 0.75f, 0.25f}, "first bottom tile, after the left column's corners");

    // A computed tile under a pixel tiles by whole pixels.
    s->texture = Texture(1, 1);
    s->bottomType = UIBasicSpriteAdvancedType::Invisible;
    Fill(s, outer, inner);
    EXPECT_EQ(Quads(), 4 + 16 * 16);
}

// Fills run whenever a widget's geometry is rebuilt, so this guards against arrays made anew
// inside a fill.
TEST_F(Sprites, NoFillAllocates)
{
    TestSprite* s = Sprite(UIBasicSpriteType::Sliced);
    s->texture = Texture(8, 8);
    s->borderValue = Vector4{2, 2, 2, 2};
    const Rect inner{0.25f, 0.25f, 0.5f, 0.5f};
    struct Case
    {
        UIBasicSpriteType type;
        UIBasicSpriteFillDirection direction;
    };
    const Case cases[] = {{UIBasicSpriteType::Simple, UIBasicSpriteFillDirection::Radial360},
                          {UIBasicSpriteType::Sliced, UIBasicSpriteFillDirection::Radial360},
                          {UIBasicSpriteType::Tiled, UIBasicSpriteFillDirection::Radial360},
                          {UIBasicSpriteType::Filled, UIBasicSpriteFillDirection::Radial360},
                          {UIBasicSpriteType::Filled, UIBasicSpriteFillDirection::Radial180},
                          {UIBasicSpriteType::Filled, UIBasicSpriteFillDirection::Horizontal},
                          {UIBasicSpriteType::Advanced, UIBasicSpriteFillDirection::Radial360}};
    // 0.6 makes both radial fills draw whole pieces as well as a cut one: 2.4 quarters of the full
    // turn and 1.2 halves of the half turn.
    s->set_fillAmount(0.6f);
    s->centerType = UIBasicSpriteAdvancedType::Tiled;
    for (const Case& c : cases)
    {
        s->mType = c.type;
        s->mFillDirection = c.direction;
        Fill(s, {0, 0, 1, 1}, inner); // the lists grow once
        // The collector's total counts bytes handed out since the start and does not drop when
        // memory is freed, so an equal value means the second fill took none. The first fill must
        // come before it, because clearing the lists keeps the buffers it grew.
        const size_t before = GC_get_total_bytes();
        Fill(s, {0, 0, 1, 1}, inner);
        EXPECT_EQ(GC_get_total_bytes(), before) << static_cast<int>(c.type) << " " << static_cast<int>(c.direction);
        // Without this, a case that drew nothing would pass the allocation check without testing
        // anything.
        EXPECT_GT(m_Verts->size, 0);
    }
}
} // namespace uikittest
