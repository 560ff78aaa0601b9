// The outline generator on pixel blocks: outer outlines and holes, their orientation and
// bounds, hole dropping, the two simplification modes with their limits, the removal of
// collinear points and the triangulation of a ring.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/Graphics/SpriteOutlineGenerator.h"

namespace
{
// A block whose alpha is 255 where opaque(x, y) holds, else 0.
std::vector<uint8_t> Block(int width, int height, const std::function<bool(int, int)>& opaque)
{
    std::vector<uint8_t> pixels((size_t)width * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[((size_t)y * width + x) * 4 + 3] = opaque(x, y) ? 255 : 0;
    return pixels;
}

bool InDisc(int x, int y, float cx, float cy, float radius)
{
    const float dx = (float)x + 0.5f - cx, dy = (float)y + 0.5f - cy;
    return dx * dx + dy * dy <= radius * radius;
}

double SignedArea(const std::vector<SpriteOutlinePoint>& points)
{
    double area = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const SpriteOutlinePoint& a = points[i];
        const SpriteOutlinePoint& b = points[(i + 1) % points.size()];
        area += (double)a.x * b.y - (double)b.x * a.y;
    }
    return area / 2.0;
}

bool Inside(const std::vector<SpriteOutlinePoint>& points, float x, float y)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const SpriteOutlinePoint& a = points[i];
        const SpriteOutlinePoint& b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

void ExpectRect(const Rectf& actual, const Rectf& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

SpriteOutlinePoint Point(float x, float y)
{
    SpriteOutlinePoint point;
    point.x = x;
    point.y = y;
    return point;
}

TEST(SpriteOutlineGenerator, AnOpaqueBlockGivesOneOuterOutlineOfWholeNumbersWithinTheBlock)
{
    const struct
    {
        int width, height;
    } sizes[] = {{2, 2}, {4, 4}, {7, 3}, {1, 9}, {33, 17}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        std::vector<uint8_t> pixels = Block(size.width, size.height, [](int, int) { return true; });
        SpriteOutlineGenerator generator;
        generator.Generate(pixels.data(), size.width, size.height, 0, true, 1, 1, 0.0f, 1.0f);
        ASSERT_EQ(generator.GetOutlineCount(), 1);
        const SpriteOutline& outline = generator.GetOutlines()[0];
        EXPECT_EQ(outline.kind, '+');
        EXPECT_FLOAT_EQ(outline.area, (float)(size.width * size.height));
        // The smoothed form is pushed out of the block; the clip brings it back.
        float lowest = 0.0f;
        for (const SpriteOutlinePoint& point : outline.smoothed)
            lowest = std::min(lowest, point.x);
        EXPECT_LT(lowest, 0.0f);
        for (const SpriteOutlinePoint& point : outline.points)
        {
            EXPECT_EQ(point.x, std::floor(point.x));
            EXPECT_EQ(point.y, std::floor(point.y));
            EXPECT_GE(point.x, 0.0f);
            EXPECT_LE(point.x, (float)size.width);
            EXPECT_GE(point.y, 0.0f);
            EXPECT_LE(point.y, (float)size.height);
        }
        // Counter-clockwise, and without its repeated and collinear clip points the block's
        // four corners.
        const SpriteOutline reduced = generator.GetOutline(0);
        EXPECT_GT(SignedArea(reduced.points), 0.0);
        ASSERT_EQ(reduced.points.size(), 4u);
        EXPECT_DOUBLE_EQ(SignedArea(reduced.points), (double)(size.width * size.height));
        Rectf bounds;
        ASSERT_TRUE(generator.GetBounds(bounds));
        ExpectRect(bounds, Rectf(0, 0, (float)size.width, (float)size.height));
    }
}

TEST(SpriteOutlineGenerator, ARingGivesAHoleUnlessHolesAreDroppedOrTooSmallForTheAutomaticReduction)
{
    // 16 x 16 with a 10 x 10 centre: after the extrude the hole is 6 x 6 corners across, far
    // below a quarter of the block. 32 x 32 with a 28 x 28 centre: 24 x 24, above it.
    std::vector<uint8_t> small = Block(16, 16, [](int x, int y) { return x < 3 || x > 12 || y < 3 || y > 12; });
    std::vector<uint8_t> large = Block(32, 32, [](int x, int y) { return x < 2 || x > 29 || y < 2 || y > 29; });
    const struct
    {
        const std::vector<uint8_t>* pixels;
        int size;
        bool keepHoles;
        float reduction;
        const char* kinds;
        float holeArea;
    } cases[] = {
        {&small, 16, true, 0.0f, "+-", 36.0f},   {&small, 16, false, 0.0f, "+", 0.0f},
        {&small, 16, true, -1.0f, "+", 0.0f},    {&large, 32, true, -1.0f, "+-", 576.0f},
        {&large, 32, false, -1.0f, "+", 0.0f},   {&small, 16, true, 0.5f, "+-", 36.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size << " keep " << c.keepHoles << " reduction " << c.reduction);
        SpriteOutlineGenerator generator;
        generator.Generate(c.pixels->data(), c.size, c.size, 0, c.keepHoles, 1, 1, c.reduction, 1.0f);
        std::string kinds;
        for (const SpriteOutline& outline : generator.GetOutlines())
            kinds += (char)outline.kind;
        EXPECT_EQ(kinds, c.kinds);
        for (const SpriteOutline& outline : generator.GetOutlines())
        {
            if (outline.kind != '-')
                continue;
            EXPECT_FLOAT_EQ(outline.area, c.holeArea);
            // Clockwise, around the transparent middle and not around the opaque ring.
            EXPECT_LT(SignedArea(outline.points), 0.0);
            EXPECT_TRUE(Inside(outline.points, c.size / 2.0f, c.size / 2.0f));
            EXPECT_FALSE(Inside(outline.points, 1.0f, 1.0f));
        }
    }
}

TEST(SpriteOutlineGenerator, ASinglePixelGrowsIntoAnOutlineAndTinyOrEmptyAreasGiveNone)
{
    std::vector<uint8_t> dot = Block(9, 9, [](int x, int y) { return x == 4 && y == 4; });
    SpriteOutlineGenerator generator;
    generator.Generate(dot.data(), 9, 9, 0, true, 1, 1, 0.0f, 1.0f);
    ASSERT_EQ(generator.GetOutlineCount(), 1);
    EXPECT_GE(generator.GetOutlines()[0].area, 4.0f);
    EXPECT_TRUE(Inside(generator.GetOutlines()[0].points, 4.5f, 4.5f));

    // A block with one pixel: its grown area cannot leave the block and encloses 1 < 4.
    std::vector<uint8_t> one = Block(1, 1, [](int, int) { return true; });
    generator.Generate(one.data(), 1, 1, 0, true, 32, 1, 0.0f, 1.0f);
    EXPECT_EQ(generator.GetOutlineCount(), 0);

    // Nothing above the tolerance: no growth from nowhere, however far the extrude reaches.
    std::vector<uint8_t> faint((size_t)3 * 2 * 4, 100);
    for (unsigned tolerance : {100u, 255u})
    {
        generator.Generate(faint.data(), 3, 2, tolerance, true, 32, 1, 0.0f, 1.0f);
        EXPECT_EQ(generator.GetOutlineCount(), 0) << tolerance;
    }
    generator.Generate(faint.data(), 3, 2, 99, true, 32, 1, 0.0f, 1.0f);
    EXPECT_EQ(generator.GetOutlineCount(), 1);

    Rectf bounds(1, 2, 3, 4);
    generator.Generate(faint.data(), 3, 2, 255, true, 1, 1, 0.0f, 1.0f);
    EXPECT_FALSE(generator.GetBounds(bounds));
    ExpectRect(bounds, Rectf(1, 2, 3, 4));
    std::vector<Vector2f> vertices{Vector2f(7, 7)};
    std::vector<int32_t> indices{5};
    EXPECT_TRUE(generator.Triangulate(vertices, indices));
    EXPECT_EQ(vertices.size(), 1u);
    EXPECT_EQ(indices, std::vector<int32_t>{5});
}

TEST(SpriteOutlineGenerator, ReductionLimitsTheVertexCountInBothModes)
{
    // A ring: the hole is never clipped, so its count is the simplification's own; the outer
    // outline is clipped against its bounds in mode 1, which adds corners where it cuts.
    auto ring = [](int x, int y) { return InDisc(x, y, 32, 32, 28) && !InDisc(x, y, 32, 32, 16); };
    std::vector<uint8_t> pixels = Block(64, 64, ring);
    SpriteOutlineGenerator generator;
    generator.Generate(pixels.data(), 64, 64, 0, true, 1, 1, 0.0f, 1.0f);
    ASSERT_EQ(generator.GetOutlineCount(), 2);
    ASSERT_EQ(generator.GetOutlines()[1].kind, '-');
    const size_t full = generator.GetOutlines()[1].smoothed.size();
    ASSERT_GT(full, 20u);
    // Reduction 0: the limit is the full count, yet one vertex goes before it is tested.
    EXPECT_EQ(generator.GetOutlines()[1].points.size(), full - 1);

    const struct
    {
        int mode;
        float reduction;
        size_t most;
        size_t least;
    } cases[] = {
        {1, 1.0f, 4, 4},
        {2, 1.0f, 4, 3},
        {1, 0.5f, full / 2 - 1, full / 2 - 1},
        {2, 0.5f, full / 2, 3},
        {2, 0.0f, full, full / 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " reduction " << c.reduction);
        generator.Generate(pixels.data(), 64, 64, 0, true, 1, c.mode, c.reduction, 1.0f);
        ASSERT_EQ(generator.GetOutlineCount(), 2);
        const SpriteOutline& hole = generator.GetOutlines()[1];
        EXPECT_LE(hole.points.size(), c.most);
        EXPECT_GE(hole.points.size(), c.least);
        if (c.mode != 1 && c.reduction == 1.0f)
        {
            EXPECT_LE(generator.GetOutlines()[0].points.size(), 4u);
        }
        // Removal by cost only grows the covered area: the ring's pixels stay inside the
        // outer outline and outside the hole (subdivision keeps traced points and may cut).
        if (c.mode != 1)
            continue;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (ring(x, y))
                {
                    ASSERT_TRUE(Inside(generator.GetOutlines()[0].points, x + 0.5f, y + 0.5f)) << x << ", " << y;
                    ASSERT_FALSE(Inside(hole.points, x + 0.5f, y + 0.5f)) << x << ", " << y;
                }
    }
}

TEST(SpriteOutlineGenerator, OutlinesUnderFivePointsAreNotSimplified)
{
    // A block's outline smooths to its four corners; even reduction 1 keeps them.
    std::vector<uint8_t> pixels = Block(6, 5, [](int, int) { return true; });
    SpriteOutlineGenerator generator;
    for (int mode : {1, 2})
    {
        generator.Generate(pixels.data(), 6, 5, 0, true, 1, mode, 1.0f, 1.0f);
        ASSERT_EQ(generator.GetOutlineCount(), 1);
        const SpriteOutline& outline = generator.GetOutlines()[0];
        ASSERT_EQ(outline.smoothed.size(), 4u);
        if (mode != 1)
        {
            // Without the clip: the smoothed corners, rounded.
            ASSERT_EQ(outline.points.size(), 4u);
            for (size_t i = 0; i < 4; ++i)
            {
                EXPECT_EQ(outline.points[i].x, std::floor(outline.smoothed[i].x + 0.5f));
                EXPECT_EQ(outline.points[i].y, std::floor(outline.smoothed[i].y + 0.5f));
            }
        }
        EXPECT_EQ(generator.GetOutline(0).points.size(), 4u) << mode;
    }
}

TEST(SpriteOutlineGenerator, CollinearPointsAreDroppedAcrossTheEndsToo)
{
    const struct
    {
        std::vector<SpriteOutlinePoint> points;
        std::vector<std::pair<float, float>> expected;
    } cases[] = {
        // The middle of three in a row.
        {{Point(0, 0), Point(1, 0), Point(2, 0), Point(2, 2)}, {{0, 0}, {2, 0}, {2, 2}}},
        // A run of several, the anchor staying at its start.
        {{Point(0, 0), Point(1, 1), Point(2, 2), Point(3, 3), Point(0, 3)}, {{0, 0}, {3, 3}, {0, 3}}},
        // The first point between the last and the second.
        {{Point(1, 0), Point(2, 0), Point(2, 2), Point(0, 0)}, {{2, 0}, {2, 2}, {0, 0}}},
        // The last point between the one before it and the first.
        {{Point(0, 0), Point(2, 0), Point(2, 2), Point(1, 1)}, {{0, 0}, {2, 0}, {2, 2}}},
        // Duplicates go as well.
        {{Point(0, 0), Point(0, 0), Point(2, 0), Point(2, 2)}, {{0, 0}, {2, 0}, {2, 2}}},
        // Nothing near a line stays.
        {{Point(0, 0), Point(2, 0.01f), Point(4, 0), Point(2, 3)}, {{0, 0}, {2, 0.01f}, {4, 0}, {2, 3}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        std::vector<SpriteOutlinePoint> points = cases[i].points;
        RemoveCollinearPoints(points);
        std::vector<std::pair<float, float>> actual;
        for (const SpriteOutlinePoint& point : points)
            actual.push_back({point.x, point.y});
        EXPECT_EQ(actual, cases[i].expected) << "case " << i;
    }
}

TEST(SpriteOutlineGenerator, TriangulatingARingCoversOnlyTheRingWithSharedCorners)
{
    std::vector<uint8_t> pixels = Block(16, 16, [](int x, int y) { return x < 3 || x > 12 || y < 3 || y > 12; });
    SpriteOutlineGenerator generator;
    generator.Generate(pixels.data(), 16, 16, 0, true, 1, 1, 0.0f, 1.0f);
    ASSERT_EQ(generator.GetOutlineCount(), 2);
    const std::vector<SpriteOutlinePoint> outer = generator.GetOutline(0).points;
    const std::vector<SpriteOutlinePoint> hole = generator.GetOutline(1).points;

    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;
    ASSERT_TRUE(generator.Triangulate(vertices, indices));
    ASSERT_FALSE(indices.empty());
    ASSERT_EQ(indices.size() % 3, 0u);
    // Every corner once: the two outlines' corners and nothing else.
    EXPECT_EQ(vertices.size(), outer.size() + hole.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        for (size_t j = i + 1; j < vertices.size(); ++j)
            EXPECT_FALSE(vertices[i].x == vertices[j].x && vertices[i].y == vertices[j].y) << i << " and " << j;
    double covered = 0.0;
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        const Vector2f& a = vertices[(size_t)indices[t]];
        const Vector2f& b = vertices[(size_t)indices[t + 1]];
        const Vector2f& c = vertices[(size_t)indices[t + 2]];
        covered += std::fabs(((double)b.x - a.x) * ((double)c.y - a.y) - ((double)c.x - a.x) * ((double)b.y - a.y)) / 2;
        const float cx = (a.x + b.x + c.x) / 3.0f, cy = (a.y + b.y + c.y) / 3.0f;
        EXPECT_TRUE(Inside(outer, cx, cy));
        EXPECT_FALSE(Inside(hole, cx, cy)) << cx << ", " << cy;
    }
    EXPECT_NEAR(covered, SignedArea(outer) + SignedArea(hole), 1e-6);
    EXPECT_GT(-SignedArea(hole), 0.0);
}
} // namespace
