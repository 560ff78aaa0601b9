// Color and Color32, Rect, Bounds, Ray and Plane.
#include <cmath>
#include <limits>

#include "scriptapi/Math/Bounds.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Plane.h"
#include "scriptapi/Math/Rect.h"
#include "tests/scriptapi/Math/MathTestSupport.h"

namespace colorprimitivetest
{
using namespace OrmelEngine;
using mathtest::ExpectNear;
using mathtest::Text;
using mathtest::kNaN;

namespace
{
// Checks the script value types for colours, rectangles, boxes, rays and planes against literal
// results, mostly at their edges. The tests share no state: each builds its own values, and
// Bounds, Ray and Plane are zeroed and then filled through their ctor calls. A recurring theme is
// which comparisons are exact and which allow a small difference, as this differs between types
// and between the operators and Equals. Distances along rays are in units of length, because a ray
// normalises its direction when it is built.
TEST(Colors, ByteConversionClampsAndTruncates)
{
    struct Case
    {
        float channel;
        uint8_t byte;
    };
    const Case cases[] = {
        {0.5f, 127}, {1.5f, 255}, {-0.2f, 0}, {1.0f, 255}, {0.0f, 0}, {0.999f, 254}, {kNaN, 0},
    };
    for (const Case& c : cases)
    {
        Color32 converted = Color32::op_Implicit(Color{c.channel, 0, 0, 1});
        EXPECT_EQ(converted.r, c.byte) << c.channel;
        EXPECT_EQ(converted.a, 255);
    }
    // The way back divides by 255, so 0.5 returns as 127 / 255, about 0.498, while values clamped
    // to 0 or 255 return exactly as 0 and 1.
    Color back = Color32::op_Implicit(Color32::op_Implicit(Color{0.5f, 1.5f, -0.2f, 1}));
    EXPECT_FLOAT_EQ(back.r, 127.0f / 255.0f);
    EXPECT_EQ(back.g, 1.0f);
    EXPECT_EQ(back.b, 0.0f);
    EXPECT_EQ(Text((Color32{127, 255, 0, 255}).ToString()), "RGBA(127, 255, 0, 255)");
}

TEST(Colors, TextComparisonAndArithmetic)
{
    EXPECT_EQ(Text(Color::get_yellow().ToString()), "RGBA(1.000, 0.922, 0.016, 1.000)");
    // Through a box the runtime has to find the type's own ToString, which must give the same
    // format as the direct call.
    EXPECT_EQ(Text(brevix::ObjectToString(brevix::BoxValue(Color::get_grey()))), "RGBA(0.500, 0.500, 0.500, 1.000)");

    Color c{0.2f, 0.4f, 0.6f, 0.8f};
    // The operator ignores a difference of 0.000005 in alpha but not one of 0.01.
    EXPECT_FALSE((c != Color{0.2f, 0.4f, 0.6f, 0.800005f}));
    EXPECT_TRUE((c != Color{0.2f, 0.4f, 0.6f, 0.81f}));
    // Equals compares exactly, so the same tiny difference counts here. It also refuses a Vector4
    // with identical components, although the two types hash alike.
    EXPECT_FALSE(c.Equals(brevix::BoxValue(Color{0.2f, 0.4f, 0.6f, 0.800005f})));
    EXPECT_FALSE(c.Equals(brevix::BoxValue(Vector4{0.2f, 0.4f, 0.6f, 0.8f})));
    EXPECT_EQ(c.GetHashCode(), Color::op_Implicit(c).GetHashCode());

    Color scaled = c * 0.5f;
    EXPECT_FLOAT_EQ(scaled.a, 0.4f); // alpha is scaled too
    Color tinted = c * Color{1, 0.5f, 0, 0.5f};
    EXPECT_FLOAT_EQ(tinted.g, 0.2f);
    EXPECT_FLOAT_EQ(tinted.a, 0.4f);
    // The factor 2 is clamped to 1, which gives white. Without the clamp each colour channel would
    // come out as 2.
    Color lerped = Color::Lerp(Color::get_black(), Color::get_white(), 2.0f);
    EXPECT_FALSE(lerped != Color::get_white());
}

TEST(Rects, MaximumEdgesAreOutsideAndNegativeSizesContainNothing)
{
    Rect r{0, 0, 10, 10};
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    // The minimum edges belong to the rectangle and the maximum edges do not, so of two rectangles
    // side by side only one contains a point on the shared edge.
    const Case cases[] = {
        {{10, 5}, false}, {{0, 5}, true}, {{5, 0}, true}, {{5, 10}, false}, {{9.999f, 9.999f}, true}, {{-0.001f, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.point), c.inside) << Text(c.point.ToString());
    // The Vector3 form ignores z.
    EXPECT_TRUE(r.Contains(Vector3{5, 5, 1000}));

    // A width of -10 puts xMax at 0, left of xMin at 10. No x is both at least 10 and below 0.
    Rect flipped{10, 0, -10, 10};
    const Vector2 probes[] = {{5, 5}, {10, 5}, {0, 5}};
    for (Vector2 p : probes)
        EXPECT_FALSE(flipped.Contains(p)) << Text(p.ToString());
}

TEST(Rects, EdgeSettersKeepTheOppositeEdge)
{
    Rect r{0, 0, 10, 10};
    // Moving one edge changes the size to hold the other: xMin 2 leaves xMax at 10, so the width
    // is 8. Then xMax 5 makes the width 5 - 2 = 3.
    r.set_xMin(2);
    EXPECT_TRUE(r == (Rect{2, 0, 8, 10}));
    r.set_xMax(5);
    EXPECT_TRUE(r == (Rect{2, 0, 3, 10}));
    r.set_yMin(4);
    r.set_yMax(6);
    EXPECT_TRUE(r == (Rect{2, 4, 3, 2}));
    EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 8) == (Rect{1, 2, 3, 6}));
    ExpectNear(Vector2::op_Implicit(r.get_center()), Vector3{3.5f, 5, 0});
    EXPECT_EQ(Text(r.ToString()), "(x:2.00, y:4.00, width:3.00, height:2.00)");
}

TEST(Rects, EqualityIsExactUnlikeVectors)
{
    // The literal 1.0000001f is the next float above 1, so Rect notices even the smallest possible
    // step, which the vector operator accepts as equal.
    EXPECT_TRUE((Rect{0, 0, 1, 1}) != (Rect{0, 0, 1, 1.0000001f}));
    EXPECT_TRUE((Vector2{1, 1}) == (Vector2{1, 1.0000001f}));
    EXPECT_TRUE((Rect{0, 0, 1, 1}).Equals(brevix::BoxValue(Rect{0, 0, 1, 1})));
    EXPECT_FALSE((Rect{0, 0, 1, 1}).Equals(brevix::BoxValue(Vector4{0, 0, 1, 1})));
    // x and width, then y and height, enter the hash.
    EXPECT_NE((Rect{1, 0, 0, 0}).GetHashCode(), (Rect{0, 1, 0, 0}).GetHashCode());
}

// Builds a box from its centre and full size; the stored extents are half of that size.
Bounds Box(Vector3 center, Vector3 size)
{
    Bounds b{};
    b.ctor(center, size);
    return b;
}

TEST(BoundsTests, TouchingBoxesIntersectAndFacesAreInside)
{
    Bounds a = Box(Vector3::get_zero(), Vector3{2, 2, 2});
    // The first box spans -1 to 1 in x and the second 1 to 3, so they share just the plane x = 1.
    // Moving the second by 0.001 opens a gap.
    EXPECT_TRUE(a.Intersects(Box(Vector3{2, 0, 0}, Vector3{2, 2, 2})));
    EXPECT_FALSE(a.Intersects(Box(Vector3{2.001f, 0, 0}, Vector3{2, 2, 2})));
    EXPECT_FALSE(a.Intersects(Box(Vector3{0, 0, -3}, Vector3{2, 2, 2})));

    EXPECT_TRUE(a.Contains(Vector3{1, 1, 1}));
    EXPECT_TRUE(a.Contains(Vector3{-1, 0, 0.5f}));
    EXPECT_FALSE(a.Contains(Vector3{1.001f, 0, 0}));
    EXPECT_EQ(a.SqrDistance(Vector3{0.5f, 0, 0}), 0.0f);
    // The point lies 3 beyond the box in x and 2 in y, so the squared distance is 9 + 4 = 13.
    EXPECT_FLOAT_EQ(a.SqrDistance(Vector3{4, -3, 0}), 13.0f);
}

TEST(BoundsTests, RayIntersectionGivesTheEntryDistance)
{
    Bounds a = Box(Vector3{0, 0, 10}, Vector3{2, 2, 2});
    Ray ray{};
    // The near face is at z = 9. The distance is 9 because the direction of length 5 is
    // normalised; unnormalised it would be 1.8.
    ray.ctor(Vector3::get_zero(), Vector3{0, 0, 5});
    float distance = -1;
    EXPECT_TRUE(a.IntersectRay(ray, distance));
    EXPECT_FLOAT_EQ(distance, 9.0f);
    EXPECT_TRUE(a.IntersectRay(ray));

    Ray away{};
    away.ctor(Vector3::get_zero(), Vector3::get_back());
    distance = 123;
    EXPECT_FALSE(a.IntersectRay(away, distance));
    EXPECT_EQ(distance, 123.0f); // untouched on a miss

    Ray inside{};
    inside.ctor(Vector3{0, 0, 10}, Vector3::get_right());
    EXPECT_TRUE(a.IntersectRay(inside, distance));
    // From the centre the ray's line enters the box one unit behind the origin. That still counts
    // as a hit, so a caller can receive a negative distance.
    EXPECT_FLOAT_EQ(distance, -1.0f);

    Ray beside{};
    beside.ctor(Vector3{5, 0, 0}, Vector3::get_forward());
    EXPECT_FALSE(a.IntersectRay(beside, distance));
}

TEST(BoundsTests, SizeMinMaxEncapsulateAndExpand)
{
    Bounds b = Box(Vector3{1, 1, 1}, Vector3{2, 4, 6});
    ExpectNear(b.get_extents(), Vector3{1, 2, 3});
    ExpectNear(b.get_min(), Vector3{0, -1, -2});
    ExpectNear(b.get_max(), Vector3{2, 3, 4});

    Bounds unchanged = b;
    unchanged.Encapsulate(Vector3{1, 2, 3});
    EXPECT_TRUE(unchanged == b);
    b.Encapsulate(Vector3{-2, 0, 0});
    ExpectNear(b.get_min(), Vector3{-2, -1, -2});
    ExpectNear(b.get_max(), Vector3{2, 3, 4});
    // This box reaches from 9 to 11 in z, so only the maximum z grows.
    b.Encapsulate(Box(Vector3{0, 0, 10}, Vector3{2, 2, 2}));
    ExpectNear(b.get_max(), Vector3{2, 3, 11});

    // Setting one corner holds the other, so the centre and the extents both change.
    b.set_min(Vector3{0, 0, 0});
    ExpectNear(b.get_max(), Vector3{2, 3, 11});
    b.set_max(Vector3{4, 4, 4});
    ExpectNear(b.get_center(), Vector3{2, 2, 2});
    // The amount is added to the full size, 4 + 2 = 6, so each face moves out by 1.
    b.Expand(2);
    ExpectNear(b.get_size(), Vector3{6, 6, 6});
    b.Expand(Vector3{0, 2, 0});
    ExpectNear(b.get_size(), Vector3{6, 8, 6});
    b.set_size(Vector3{1, 1, 1});
    ExpectNear(b.get_extents(), Vector3{0.5f, 0.5f, 0.5f});
}

TEST(BoundsTests, ComparisonAndText)
{
    Bounds a = Box(Vector3{1, 2, 3}, Vector3{2, 2, 2});
    Bounds b = Box(Vector3{1, 2, 3.000001f}, Vector3{2, 2, 2});
    EXPECT_TRUE(a == b);
    // As with Color, Equals is exact where the operator allows a small difference.
    EXPECT_FALSE(a.Equals(brevix::BoxValue(b)));
    EXPECT_TRUE(a.Equals(brevix::BoxValue(a)));
    EXPECT_EQ(Text(a.ToString()), "Center: (1.0, 2.0, 3.0), Extents: (1.0, 1.0, 1.0)");
    EXPECT_EQ(Text(a.ToString(brevix::NewString(u"F2"))), "Center: (1.00, 2.00, 3.00), Extents: (1.00, 1.00, 1.00)");
}

TEST(Rays, DirectionIsStoredNormalised)
{
    Ray r{};
    r.ctor(Vector3{1, 0, 0}, Vector3{0, 3, 4});
    ExpectNear(r.get_direction(), Vector3{0, 0.6f, 0.8f});
    ExpectNear(r.GetPoint(5), Vector3{1, 3, 4});
    EXPECT_EQ(Text(r.ToString()), "Origin: (1.0, 0.0, 0.0), Dir: (0.0, 0.6, 0.8)");
    Ray degenerate{};
    // A direction this short is not scaled up to length 1 but becomes exactly zero, hence the
    // tolerance of 0.
    degenerate.ctor(Vector3::get_zero(), Vector3{0.00001f, 0, 0});
    ExpectNear(degenerate.get_direction(), Vector3::get_zero(), 0);
}

TEST(Planes, RaycastEntersInFrontOnly)
{
    Plane ground{};
    ground.ctor(Vector3::get_up(), Vector3::get_zero());
    struct Case
    {
        Vector3 origin, direction;
        bool hit;
        float enter;
    };
    // The distance is written on a miss as well: -5 when the plane lies behind the origin, 0 when
    // the ray is parallel or starts on the plane. The slanted ray drops 5 units at 45 degrees, so
    // it travels 5 times the square root of 2.
    const Case cases[] = {
        {{0, 5, 0}, {0, -1, 0}, true, 5},
        {{0, 5, 0}, {0, 1, 0}, false, -5},
        {{0, 5, 0}, {1, 0, 0}, false, 0},   // parallel
        {{3, 0, 0}, {0, -1, 0}, false, 0},  // starts on the plane
        {{0, 5, 0}, {0, -1, 1}, true, 7.0710678f},
    };
    for (const Case& c : cases)
    {
        Ray ray{};
        ray.ctor(c.origin, c.direction);
        float enter = 99;
        EXPECT_EQ(ground.Raycast(ray, enter), c.hit) << Text(ray.ToString());
        EXPECT_FLOAT_EQ(enter, c.enter) << Text(ray.ToString());
    }
}

TEST(Planes, ConstructorsNormaliseTheNormal)
{
    Plane p{};
    // The distance is the negated dot product of the unit normal and the point: -(1 * 3) = -3.
    p.ctor(Vector3{0, 2, 0}, Vector3{0, 3, 0});
    ExpectNear(p.get_normal(), Vector3{0, 1, 0});
    EXPECT_EQ(p.get_distance(), -3.0f);
    // Only the normal is scaled here. The given distance stays 4 although the normal had length 5.
    p.ctor(Vector3{0, 0, -5}, 4.0f);
    ExpectNear(p.get_normal(), Vector3{0, 0, -1});
    EXPECT_EQ(p.get_distance(), 4.0f);
    // The order of the points picks the side the normal faces: the edges (0, 0, 1) and (1, 0, 0)
    // have the cross product (0, 1, 0). Swapping the last two points would turn it downwards.
    p.ctor(Vector3{0, 1, 0}, Vector3{0, 1, 1}, Vector3{1, 1, 0});
    ExpectNear(p.get_normal(), Vector3{0, 1, 0});
    EXPECT_FLOAT_EQ(p.get_distance(), -1.0f);
}
} // namespace
} // namespace colorprimitivetest
