// Screen-point tests and pixel snapping of rect transforms inside canvases.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "tests/Runtime/UI/UITestSupport.h"

using Ormel::GameObject;

namespace
{
// Each test gets its own overlay canvas on a 1024 x 768 screen at scale factor 2, where one pixel
// is half a canvas unit. The element has no size until a test sets one. Tests that work in screen
// coordinates put the scale back to 1, so that canvas units and pixels are the same length.
class PixelScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseScreenSize(1024, 768);
        m_Root = MakeUIObject("root", nullptr, {kClassCanvas});
        Canvas().SetRenderMode(UI::kCanvasScreenSpaceOverlay);
        Canvas().SetScaleFactor(2.0f);
        // Mode and scale are set first, so that the root's rectangle is worked out from both
        // before a child is placed in it.
        Canvas().UpdateRectTransform(false);
        m_Element = MakeUIObject("element", m_Root);
    }
    // Destroying the root takes its subtree along, so whatever a test parents under it needs no
    // clean-up of its own.
    void TearDown() override { DestroyUIObject(m_Root); }
    UI::Canvas& Canvas() { return *ComponentOf<UI::Canvas>(m_Root); }

    GameObject* m_Root = nullptr;
    GameObject* m_Element = nullptr;
};
} // namespace

TEST_F(PixelScene, PointsSnapToThePixelsOfAScreenCanvas)
{
    // 1024 pixels at scale 2 make a canvas 512 units wide, centred on its pivot. The snapped
    // values below hold only for this scale.
    ASSERT_EQ(RectOf(m_Root)->GetRect().x, -256.0f);
    // In pixels the point is (20.6, -7.2). The nearest whole pixels are 21 and -7, which are 10.5
    // and -3.5 in canvas units.
    Vector2f snapped = UI::PixelAdjustPoint(Vector2f(10.3f, -3.6f), RectOf(m_Element), &Canvas());
    EXPECT_FLOAT_EQ(snapped.x, 10.5f);
    EXPECT_FLOAT_EQ(snapped.y, -3.5f);
    // A parent off the pixel grid is made up for.
    GameObject* holder = MakeUIObject("holder", m_Root);
    RectOf(holder)->SetAnchoredPosition(Vector2f(0.2f, 0.0f));
    GameObject* inner = MakeUIObject("inner", holder);
    Vector2f offGrid = UI::PixelAdjustPoint(Vector2f(10.3f, 0.0f), RectOf(inner), &Canvas());
    // The sum is the point's place in the canvas: 10.3 + 0.2 is already 10.5, pixel 21, so the
    // local x has to stay near 10.3. Snapping in the holder's own space would give 10.5 and a sum
    // of 10.7.
    EXPECT_NEAR(offGrid.x + 0.2f, 10.5f, 1e-4f);

    RectOf(m_Element)->SetSizeDelta(Vector2f(10.3f, 20.2f));
    // The edges are snapped, not the size: x runs from -5.15 to 5.15, which is -10.3 to 10.3
    // pixels, and becomes -10 to 10, or -5 to 5 units. In the same way y goes from -10.1 to -10.
    Rectf rect = UI::PixelAdjustRect(RectOf(m_Element), &Canvas());
    EXPECT_FLOAT_EQ(rect.x, -5.0f);
    EXPECT_FLOAT_EQ(rect.width, 10.0f);
    EXPECT_FLOAT_EQ(rect.y, -10.0f);
    EXPECT_FLOAT_EQ(rect.height, 20.0f);
}

TEST_F(PixelScene, NothingIsAdjustedInTheWorldOrWithoutACanvas)
{
    RectOf(m_Element)->SetSizeDelta(Vector2f(10.3f, 20.2f));
    // This rectangle starts at x -5.15 and is 20.2 high, so snapping would show as -5 and 20. The
    // exact comparisons below therefore fail on any adjustment.
    const Rectf own = RectOf(m_Element)->GetRect();
    Canvas().SetRenderMode(UI::kCanvasWorldSpace);
    // A world space canvas and no canvas at all must give the same answer: the input, unchanged to
    // the last bit.
    for (UI::Canvas* canvas : {&Canvas(), (UI::Canvas*)nullptr})
    {
        Vector2f point = UI::PixelAdjustPoint(Vector2f(10.3f, 1.7f), RectOf(m_Element), canvas);
        EXPECT_EQ(point.x, 10.3f);
        EXPECT_EQ(point.y, 1.7f);
        Rectf rect = UI::PixelAdjustRect(RectOf(m_Element), canvas);
        EXPECT_EQ(rect.x, own.x);
        EXPECT_EQ(rect.height, own.height);
    }
    // Without a rect transform there is no rectangle to return, so the result is all zeros, while
    // a point comes back as it was given.
    Rectf none = UI::PixelAdjustRect(nullptr, &Canvas());
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_EQ(none.width, 0.0f);
    EXPECT_EQ(none.height, 0.0f);
    Vector2f noElement = UI::PixelAdjustPoint(Vector2f(10.3f, 0.0f), nullptr, &Canvas());
    EXPECT_EQ(noElement.x, 10.3f);
}

TEST_F(PixelScene, ScreenPointsOnAnOverlayRectangleAndItsEdges)
{
    Canvas().SetScaleFactor(1.0f);
    // 100 x 50 around the screen's centre (512, 384).
    RectOf(m_Element)->SetSizeDelta(Vector2f(100.0f, 50.0f));
    struct Case
    {
        Vector2f point;
        bool inside;
    };
    // The rectangle spans 462 to 562 across and 359 to 409 up. Points exactly on an edge count as
    // inside, and 461.9 and 409.5 are just past one.
    const Case cases[] = {
        {Vector2f(512.0f, 384.0f), true}, {Vector2f(462.0f, 384.0f), true}, {Vector2f(562.0f, 409.0f), true},
        {Vector2f(500.0f, 359.0f), true}, {Vector2f(461.9f, 384.0f), false}, {Vector2f(512.0f, 409.5f), false},
        {Vector2f(0.0f, 0.0f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI::RectangleContainsScreenPoint(RectOf(m_Element), c.point, nullptr), c.inside)
            << c.point.x << ", " << c.point.y;
    // A null rectangle places no limit, so it contains even a point far off the 1024-wide screen.
    EXPECT_TRUE(UI::RectangleContainsScreenPoint(nullptr, Vector2f(5000.0f, 0.0f), nullptr));
}

TEST_F(PixelScene, TurnedAndScaledRectanglesFollowTheirParents)
{
    Canvas().SetScaleFactor(1.0f);
    GameObject* holder = MakeUIObject("holder", m_Root);
    GameObject* turned = MakeUIObject("turned", holder);
    // 100 x 100 turned 45 degrees and scaled 2 about its centre, the screen's centre (512, 384):
    // a diamond whose corners lie 141.4 from the centre along the axes.
    RectOf(turned)->SetSizeDelta(Vector2f(100.0f, 100.0f));
    // A quaternion is built from half the turn: 0.3926991 is 22.5 degrees in radians, for a turn
    // of 45.
    const float half = 0.3926991f;
    RectOf(turned)->SetLocalRotation(Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half)));
    RectOf(turned)->SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    struct Case
    {
        float dx, dy;
        bool inside;
    };
    // The corners of the diamond's bounding box are outside it; so is what lies beyond the box.
    const Case cases[] = {{0.0f, 0.0f, true},    {140.0f, 0.0f, true},   {0.0f, -140.0f, true},
                          {70.0f, 70.0f, true},  {72.0f, 72.0f, false},  {130.0f, 130.0f, false},
                          {142.0f, 0.0f, false}, {0.0f, 500.0f, false}, {-300.0f, 0.0f, false}};
    // The parent moved after a first look: the answers move with it.
    for (float shift : {0.0f, 200.0f})
    {
        RectOf(holder)->SetAnchoredPosition(Vector2f(shift, 0.0f));
        for (const Case& c : cases)
        {
            // A point is inside when |dx| + |dy| is at most 141.4: 70 + 70 = 140 is in, 72 + 72 =
            // 144 is out.
            const Vector2f point(512.0f + shift + c.dx, 384.0f + c.dy);
            EXPECT_EQ(UI::RectangleContainsScreenPoint(RectOf(turned), point, nullptr), c.inside)
                << shift << ": " << c.dx << ", " << c.dy;
            EXPECT_EQ(UI::ScreenPointTest(point, nullptr).Contains(RectOf(turned)), c.inside);
        }
    }
}

TEST_F(PixelScene, KeptScreenBoundsRefuseOnlyWhatTheExactTestRefusesAndFollowEveryChange)
{
    Canvas().SetScaleFactor(1.0f);
    GameObject* holder = MakeUIObject("holder", m_Root);
    GameObject* turned = MakeUIObject("turned", holder);
    RectOf(turned)->SetSizeDelta(Vector2f(100.0f, 60.0f));
    RectOf(turned)->SetLocalRotation(Quaternionf(0.0f, 0.0f, std::sin(0.3f), std::cos(0.3f)));
    RectOf(turned)->SetLocalScale(Vector3f(1.7f, 0.9f, 1.0f));
    RectOf(m_Element)->SetSizeDelta(Vector2f(40.0f, 40.0f));
    UI::RectTransform* rects[] = {RectOf(turned), RectOf(m_Element), nullptr};
    // The table is identified by its keys in order. The null entry is a valid one and stands for a
    // rectangle without limits.
    const void* keys[] = {rects[0], rects[1], rects[2]};
    UI::ScreenBoundsTable table;
    // Filling goes in a fixed order: Begin with the keys, one Set for each index, then End. The
    // lambda is used again after each change below.
    auto build = [&] {
        table.Begin(keys, 3);
        for (size_t i = 0; i < 3; ++i)
            table.Set(i, rects[i]);
        table.End();
    };
    build();
    ASSERT_TRUE(table.IsCurrentFor(keys, 3));
    // Every point the exact test calls inside, on and around the edges a rounding step away,
    // lies within the bounds; the marks agree with MayContain; far points are refused.
    int32_t flags[3];
    int refused = 0;
    for (float dy = -120.0f; dy <= 120.0f; dy += 0.75f)
        for (float dx = -120.0f; dx <= 120.0f; dx += 0.75f)
        {
            const Vector2f point(512.0f + dx, 384.0f + dy);
            const size_t end = table.MarkMayContain(point, flags);
            for (size_t i = 0; i < 3; ++i)
            {
                ASSERT_EQ(flags[i] != 0, table.MayContain(i, point));
                if (UI::ScreenPointTest(point, nullptr).Contains(rects[i]))
                {
                    // This is the one-way rule of the bounds: they may accept a point the exact
                    // test refuses, but must not refuse one it accepts.
                    ASSERT_TRUE(table.MayContain(i, point)) << i << ": " << dx << ", " << dy;
                }
                refused += flags[i] == 0;
            }
            // Index 2, the null rectangle, is marked at each point, so the returned end is one
            // past it.
            ASSERT_EQ(end, 3u) << "the null rectangle holds every point";
        }
    // The grid has 321 x 321 points, and most lie outside the element's 40 x 40 square. The count
    // keeps bounds that accept everything from passing.
    EXPECT_GT(refused, 10000);
    EXPECT_FALSE(table.MayContain(0, Vector2f(512.0f + 300.0f, 384.0f)));
    EXPECT_FALSE(table.MayContain(1, Vector2f(512.0f, 384.0f - 30.0f)));

    // Other keys, or fewer, are not the table's.
    const void* otherKeys[] = {rects[1], rects[0], rects[2]};
    EXPECT_FALSE(table.IsCurrentFor(otherKeys, 3));
    EXPECT_FALSE(table.IsCurrentFor(keys, 2));
    // What tells nobody leaves the cached matrices, and the table with them, as they were.
    RectOf(holder)->SetLocalPositionQuiet(Vector3f(5.0f, 5.0f, 0.0f));
    EXPECT_TRUE(table.IsCurrentFor(keys, 3));
    struct Change
    {
        // The name labels failures and also tells the loop which change is the last.
        const char* what;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"parent moved", [&] { RectOf(holder)->SetAnchoredPosition(Vector2f(30.0f, 0.0f)); }},
        {"parent scaled", [&] { RectOf(holder)->SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f)); }},
        {"resized", [&] { RectOf(turned)->SetSizeDelta(Vector2f(10.0f, 10.0f)); }},
        {"pivot", [&] { RectOf(m_Element)->SetPivot(Vector2f(0.0f, 0.0f)); }},
        {"re-parented", [&] { RectOf(turned)->SetParent(RectOf(m_Element), kWorldPositionStays); }},
        {"flushed", [&] {
             RectOf(m_Element)->SetLocalPositionDeferred(Vector3f(1.0f, 2.0f, 0.0f));
             // A deferred move leaves the table current until the messages are flushed. The check
             // therefore has to run inside the change, between the two calls.
             EXPECT_TRUE(table.IsCurrentFor(keys, 3));
             RectOf(m_Element)->FlushChangeMessages();
         }},
        {"destroyed", [&] { DestroyUIObject(holder); }},
    };
    for (const Change& c : changes)
    {
        // The changes build on each other in order. By the time the holder is destroyed, the
        // turned rectangle hangs under the element, so it survives, and the table must still go
        // stale.
        c.change();
        EXPECT_FALSE(table.IsCurrentFor(keys, 3)) << c.what;
        if (std::string(c.what) == "destroyed")
            break;
        // Without a rebuild the table would already be stale, and the next change would pass
        // without having done anything.
        build();
        EXPECT_TRUE(table.IsCurrentFor(keys, 3)) << c.what;
    }
}
