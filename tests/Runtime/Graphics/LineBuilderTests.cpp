// The strip builder: sides across the line and the view ray, widths and colours from the first
// point to the last, the five-colour table in fixed point, and the bounds of the input points.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/LineBuilder.h"

namespace
{
// Camera space of a camera at the origin looking along +z: the view axis is -z.
Matrix4x4f LookingAlongZ()
{
    // The matrix is column-major, so element 10 scales z alone: a point at world z 5 comes out at
    // camera z -5, while x and y pass through unchanged.
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    matrix.m_Data[10] = -1.0f;
    return matrix;
}

// Takes the parameters by value, so the caller's outVertices stays as it was; a bounds pointer in
// the copy still leads to the caller's box, which the builder fills. Each point needs room for two
// vertices, and the builder advances outVertices as it writes, so three points must leave it
// exactly six vertices on.
std::vector<StripVertex> Build(LineParameters parameters, const std::vector<Vector3f>& points)
{
    std::vector<StripVertex> vertices(points.size() * 2);
    parameters.outVertices = vertices.data();
    BuildLineStrip(parameters, points.data(), (int)points.size());
    EXPECT_EQ(parameters.outVertices, vertices.data() + vertices.size()) << "the output moves past what it wrote";
    return vertices;
}

// The side offsets come from a reciprocal square root estimate: within a 2000th of the width.
void ExpectPosition(const StripVertex& vertex, float x, float y, float z)
{
    // For the widest line tested, 2 units, a 2000th is 1e-3. The sides are offset in x and y only,
    // so z carries no estimate error and gets the tighter limit.
    EXPECT_NEAR(vertex.position.x, x, 1e-3f);
    EXPECT_NEAR(vertex.position.y, y, 1e-3f);
    EXPECT_NEAR(vertex.position.z, z, 1e-6f);
}

// Copies the four channel bytes into one integer, so that a single comparison covers the whole
// colour.
uint32_t Packed(const ColorRGBA32& color)
{
    uint32_t value;
    std::memcpy(&value, &color, sizeof(value));
    return value;
}
} // namespace

TEST(LineBuilder, ALineAlongTheViewRayHasDegenerateSides)
{
    // The line runs through the camera's own position, so the cross product of point and direction
    // is zero and has no length to divide by. Both vertices of a pair must then fall on the point
    // itself; a NaN would fail every near comparison.
    LineParameters parameters;
    parameters.matrix = LookingAlongZ();
    const std::vector<StripVertex> strip = Build(parameters, {{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(strip.size(), 4u);
    ExpectPosition(strip[0], 0, 0, 0);
    ExpectPosition(strip[1], 0, 0, 0);
    ExpectPosition(strip[2], 0, 0, -1);
    ExpectPosition(strip[3], 0, 0, -1);
}

TEST(LineBuilder, WidthsRunFromFirstToLastAndTexCoordsFollowTheParameter)
{
    LineParameters parameters;
    parameters.matrix = LookingAlongZ();
    parameters.startWidth = 2.0f;
    parameters.endWidth = 0.0f;
    const std::vector<StripVertex> strip = Build(parameters, {{-1, 0, 5}, {0, 0, 5}, {1, 0, 5}});
    ASSERT_EQ(strip.size(), 6u);
    // Across the line and the view ray is y: half width 1 at the first point, 0.5, then 0.
    ExpectPosition(strip[0], -1, -1, -5);
    ExpectPosition(strip[1], -1, 1, -5);
    ExpectPosition(strip[2], 0, -0.5f, -5);
    ExpectPosition(strip[3], 0, 0.5f, -5);
    ExpectPosition(strip[4], 1, 0, -5);
    ExpectPosition(strip[5], 1, 0, -5);
    // These three values are exact in binary, so they can be compared without a tolerance.
    // Dividing the vertex index by two gives both vertices of a point the same u; v tells the
    // sides apart, 1 on the first and 0 on the second.
    const float u[] = {0.0f, 0.5f, 1.0f};
    for (size_t i = 0; i < strip.size(); ++i)
    {
        EXPECT_EQ(strip[i].uv.x, u[i / 2]) << i;
        EXPECT_EQ(strip[i].uv.y, i % 2 == 0 ? 1.0f : 0.0f) << i;
    }
}

TEST(LineBuilder, ColoursBlendFromStartToEndRoundedToBytes)
{
    LineParameters parameters;
    parameters.startColor = ColorRGBA32(255, 0, 0, 255);
    parameters.endColor = ColorRGBA32(0, 0, 255, 255);
    const std::vector<StripVertex> strip = Build(parameters, {{0, 0, 5}, {1, 0, 5}, {2, 0, 5}});
    // Halfway, red and blue are both 127.5 and must round up to 128; a blend that cut off the
    // fraction would give 127.
    const uint32_t expected[] = {Packed(ColorRGBA32(255, 0, 0, 255)), Packed(ColorRGBA32(128, 0, 128, 255)),
                                 Packed(ColorRGBA32(0, 0, 255, 255))};
    for (size_t i = 0; i < strip.size(); ++i)
        EXPECT_EQ(Packed(strip[i].color), expected[i / 2]) << i;
}

TEST(LineBuilder, TheColourTableIsSampledInFixedPoint)
{
    const ColorRGBA32 table[5] = {ColorRGBA32(0, 0, 0, 0), ColorRGBA32(10, 200, 0, 255), ColorRGBA32(210, 0, 100, 55),
                                  ColorRGBA32(1, 2, 3, 4), ColorRGBA32(255, 255, 255, 0)};
    // Each channel k[j] + ((k[j + 1] - k[j]) x f >> 8), rounding down also for falling channels.
    const auto lerp = [](int from, int to, int f) { return (uint8_t)(from + (((to - from) * f) >> 8)); };
    // A position holds the table index above bit 16 and the fraction in bits 8 to 15; the low
    // eight bits are dropped. 131071 is 65536 + 65535, so index 1 and fraction 65535 >> 8 = 255.
    // The highest position, 262143, gives index 3, so index + 1 never passes the fifth colour.
    struct Case
    {
        uint32_t position;
        int index;
        int fraction;
    } cases[] = {{0, 0, 0}, {131071, 1, 255}, {65536 + 128 * 256, 1, 128}, {262143, 3, 255}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.position);
        const ColorRGBA32& a = table[c.index];
        const ColorRGBA32& b = table[c.index + 1];
        const ColorRGBA32 expected(lerp(a.r, b.r, c.fraction), lerp(a.g, b.g, c.fraction), lerp(a.b, b.b, c.fraction),
                                   lerp(a.a, b.a, c.fraction));
        EXPECT_EQ(Packed(SampleColorTable(table, c.position)), Packed(expected));
    }
    // Worked by hand, apart from the lambda: red is 10 + (200 x 255 >> 8) = 10 + 199 = 209, while
    // green is 200 + (-200 x 255 >> 8) = 200 - 200 = 0, because the shift rounds a negative
    // product down.
    EXPECT_EQ(Packed(SampleColorTable(table, 131071)), Packed(ColorRGBA32(209, 0, 99, 55)))
        << "just short of the third colour";

    // The builder samples the table at t x 262143: the middle of three points at 131071.
    LineParameters parameters;
    parameters.colorTable = table;
    // With a table set, the start colour must not show up anywhere in the strip.
    parameters.startColor = ColorRGBA32(9, 9, 9, 9);
    const std::vector<StripVertex> strip = Build(parameters, {{0, 0, 5}, {1, 0, 5}, {2, 0, 5}});
    EXPECT_EQ(Packed(strip[0].color), Packed(table[0]));
    // The middle point has t 0.5, and 0.5 x 262143 = 131071.5 is cut to 131071. The last point is
    // sampled at 262143, just short of the fifth colour: its red is 1 + (254 x 255 >> 8) = 254,
    // not 255.
    EXPECT_EQ(Packed(strip[2].color), Packed(SampleColorTable(table, 131071)));
    EXPECT_EQ(Packed(strip[4].color), Packed(SampleColorTable(table, 262143)));
}

TEST(LineBuilder, BoundsTakeTheUntransformedPoints)
{
    LineParameters parameters;
    Matrix4x4SetIdentity(parameters.matrix);
    // Element 12 moves x by 100. Bounds taken after the transform would start at x 99 instead of
    // -1.
    parameters.matrix.m_Data[12] = 100.0f;
    MinMaxAABB bounds;
    parameters.bounds = &bounds;
    Build(parameters, {{-1, 2, 3}, {4, -5, 6}, {0, 0, -7}});
    EXPECT_EQ(bounds.minimum.x, -1.0f);
    EXPECT_EQ(bounds.minimum.y, -5.0f);
    EXPECT_EQ(bounds.minimum.z, -7.0f);
    EXPECT_EQ(bounds.maximum.x, 4.0f);
    EXPECT_EQ(bounds.maximum.y, 2.0f);
    EXPECT_EQ(bounds.maximum.z, 6.0f);
}

TEST(LineBuilder, EveryLengthFollowsTheFormulaPointByPoint)
{
    // Lengths around the builder's groups of four and eight points, on a winding line seen by a
    // turned camera, checked against the formula in double precision.
    Matrix4x4f matrix;
    // Column-major again: the camera is turned about y, its z axis mirrored as in LookingAlongZ,
    // and y is raised by 1.5, so that rotation and translation both enter the check.
    Matrix4x4SetIdentity(matrix);
    const float c = std::cos(0.4f), s = std::sin(0.4f);
    matrix.m_Data[0] = c;
    matrix.m_Data[2] = s;
    matrix.m_Data[8] = s;
    matrix.m_Data[10] = -c;
    matrix.m_Data[13] = 1.5f;
    const ColorRGBA32 table[5] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 200), ColorRGBA32(0, 0, 255, 100),
                                  ColorRGBA32(9, 9, 9, 50), ColorRGBA32(255, 255, 255, 0)};
    // Counts at and just past multiples of four and eight, such as 8 and 9 or 16 and 17, leave
    // different numbers of points over after the full groups.
    for (int count : {2, 3, 4, 5, 6, 8, 9, 12, 13, 16, 17, 25, 41})
        for (bool withTable : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << count << " points, table " << withTable);
            std::vector<Vector3f> points;
            // The formula below divides by the length of the side, so no segment may lie along the
            // ray from the camera to its point.
            for (int i = 0; i < count; ++i)
                points.push_back(Vector3f(std::sin(i * 0.7f) * 3.0f, (float)(i % 4) - 1.5f, 6.0f + (float)i * 0.5f));
            LineParameters parameters;
            parameters.matrix = matrix;
            parameters.startWidth = 2.0f;
            parameters.endWidth = 0.25f;
            parameters.startColor = ColorRGBA32(10, 250, 128, 255);
            parameters.endColor = ColorRGBA32(200, 0, 3, 17);
            parameters.colorTable = withTable ? table : nullptr;
            MinMaxAABB bounds;
            parameters.bounds = &bounds;
            const std::vector<StripVertex> strip = Build(parameters, points);
            MinMaxAABB expectedBounds;
            for (int i = 0; i < count; ++i)
            {
                SCOPED_TRACE(i);
                expectedBounds.Encapsulate(points[(size_t)i]);
                // Transforms point k in double precision, with the translation in elements 12 to
                // 14.
                const auto camera = [&](int k) {
                    const float* m = matrix.m_Data;
                    const Vector3f& p = points[(size_t)k];
                    return std::array<double, 3>{m[0] * (double)p.x + m[4] * (double)p.y + m[8] * (double)p.z + m[12],
                                                 m[1] * (double)p.x + m[5] * (double)p.y + m[9] * (double)p.z + m[13],
                                                 m[2] * (double)p.x + m[6] * (double)p.y + m[10] * (double)p.z + m[14]};
                };
                const std::array<double, 3> here = camera(i);
                // The last point has no successor and reuses the segment before it: with 5 points,
                // points 3 and 4 both take the direction from 3 to 4. This needs at least two
                // points.
                const std::array<double, 3> a = camera(i + 1 < count ? i : count - 2);
                const std::array<double, 3> b = camera(i + 1 < count ? i + 1 : count - 1);
                const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
                // The side is the cross product of the point and the direction, normalised in x
                // and y only. For the point (-1, 0, -5) and d (-1, 0, 0) it is (0, 5), normalised
                // to (0, 1), so the first vertex lies half a width below the point.
                double sx = here[1] * d[2] - here[2] * d[1], sy = here[2] * d[0] - here[0] * d[2];
                const double length = std::sqrt(sx * sx + sy * sy);
                sx /= length;
                sy /= length;
                // Kept in float, since u is compared exactly and the table position below is cut
                // from the same product.
                const float t = (float)i / (float)(count - 1);
                // 2 and 0.25 are the start and end widths set above: halfway the width is 1.125
                // and the half width 0.5625.
                const double half = ((1.0 - t) * 2.0 + t * 0.25) * 0.5;
                const StripVertex& first = strip[2 * (size_t)i];
                const StripVertex& second = strip[2 * (size_t)i + 1];
                EXPECT_NEAR(first.position.x, here[0] - half * sx, 1e-3);
                EXPECT_NEAR(first.position.y, here[1] - half * sy, 1e-3);
                EXPECT_NEAR(second.position.x, here[0] + half * sx, 1e-3);
                EXPECT_NEAR(second.position.y, here[1] + half * sy, 1e-3);
                EXPECT_NEAR(first.position.z, here[2], 1e-4);
                EXPECT_EQ(first.uv.x, t);
                EXPECT_EQ(second.uv.x, t);
                EXPECT_EQ(first.uv.y, 1.0f);
                EXPECT_EQ(second.uv.y, 0.0f);
                EXPECT_EQ(Packed(first.color), Packed(second.color));
                if (withTable)
                    EXPECT_EQ(Packed(first.color), Packed(SampleColorTable(table, (uint32_t)(t * 262143.0f))));
                else
                {
                    const ColorRGBA32& from = parameters.startColor;
                    const ColorRGBA32& to = parameters.endColor;
                    const uint8_t channels[4][3] = {{first.color.r, from.r, to.r},
                                                    {first.color.g, from.g, to.g},
                                                    {first.color.b, from.b, to.b},
                                                    {first.color.a, from.a, to.a}};
                    // Rounding to the nearest byte can miss the exact blend by up to half a step;
                    // the extra 1e-3 allows for float error.
                    for (const auto& channel : channels)
                        EXPECT_NEAR(channel[0], (1.0 - t) * channel[1] + t * channel[2], 0.5 + 1e-3);
                }
            }
            for (int axis = 0; axis < 3; ++axis)
            {
                // Minimum and maximum only pick coordinates that exist in the input, so they must
                // match exactly.
                EXPECT_EQ(bounds.minimum[axis], expectedBounds.minimum[axis]);
                EXPECT_EQ(bounds.maximum[axis], expectedBounds.maximum[axis]);
            }
        }
}

TEST(LineBuilder, LongStripsCopyTheirPointsToTheHeap)
{
    StripPoints small(StripPoints::kStackPoints);
    EXPECT_FALSE(small.IsOnHeap());
    StripPoints large(StripPoints::kStackPoints + 1);
    EXPECT_TRUE(large.IsOnHeap());
    ASSERT_NE(large.Get(), nullptr);
    // This is the last valid index of the larger array, so the write reaches the end of the heap
    // block.
    large.Get()[StripPoints::kStackPoints] = Vector3f(1, 2, 3);
    EXPECT_EQ(large.Get()[StripPoints::kStackPoints].z, 3.0f);
}
