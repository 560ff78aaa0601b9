// Boxes beyond the single box: closest points and growth, corner orders, unions of corner
// boxes, boxes carried through matrices and poses, and box against box, sphere and ray.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/MinMaxAABB.h"

namespace
{
// Exercises the two box forms, centre with half-size and minimum with maximum corner, through
// growth, union, transformation and intersection. Most tests walk a table of cases whose expected
// values can be checked by hand, and ExpectBox compares boxes by handing centre and extent to
// ExpectVector. Several tests send one input through two routes, such as a pose and its matrix,
// and expect the same box from both. Infinity appears only in building a box that is unbounded on
// one axis.
const float kInf = std::numeric_limits<float>::infinity();

void ExpectVector(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectBox(const AABB& actual, const AABB& expected, float tolerance = 1e-5f)
{
    ExpectVector(actual.m_Center, expected.m_Center, tolerance);
    ExpectVector(actual.m_Extent, expected.m_Extent, tolerance);
}

TEST(Bounds, ClosestPointsAndGrowth)
{
    const AABB box(Vector3f(1, 1, 1), Vector3f(1, 2, 3));
    // The box spans 0..2, -1..3 and -2..4. The last point is outside by 1, 2 and 2, so its closest
    // point is a corner and the squared distance is 1 + 4 + 4 = 9.
    struct Case
    {
        Vector3f point;
        Vector3f closest;
        float sqrDistance;
    } cases[] = {
        {{1.5f, 0.25f, -1}, {1.5f, 0.25f, -1}, 0},  // inside: the point itself
        {{2, 3, 4}, {2, 3, 4}, 0},                 // on a corner
        {{4, 1, 1}, {2, 1, 1}, 4},
        {{-1, 5, -4}, {0, 3, -2}, 1 + 4 + 4},
    };
    for (const Case& c : cases)
    {
        Vector3f closest;
        float sqrDistance = -1;
        box.ClosestPoint(c.point, closest, sqrDistance);
        ExpectVector(closest, c.closest);
        EXPECT_FLOAT_EQ(sqrDistance, c.sqrDistance);
        EXPECT_FLOAT_EQ(box.SqrDistanceToPoint(c.point), c.sqrDistance);
        // Containment and a distance of zero have to agree, faces and corners included.
        EXPECT_EQ(box.ContainsPoint(c.point), c.sqrDistance == 0);
    }
    // The inside point is returned as given, not rebuilt from the centre.
    const AABB offCentre(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(1, 1, 1));
    const Vector3f inside(0.7f, -0.3f, 0.30000001f);
    Vector3f closest;
    float sqrDistance;
    offCentre.ClosestPoint(inside, closest, sqrDistance);
    // Compared exactly: going through the offset from the centre and back could round the last
    // digits.
    EXPECT_EQ(closest.x, inside.x);
    EXPECT_EQ(closest.z, inside.z);

    // The zero box is not empty but a point at the origin, so the origin stays part of the result.
    // The ranges become 0..2, -4..1 and 0..1, which gives the centre (1, -1.5, 0.5).
    AABB grown = AABB::zero;
    grown.Encapsulate(Vector3f(2, -4, 0));
    grown.Encapsulate(Vector3f(1, 1, 1));
    ExpectBox(grown, AABB(Vector3f(1, -1.5f, 0.5f), Vector3f(1, 2.5f, 0.5f)));
}

TEST(Bounds, CornerOrdersDifferInCornersTwoAndThree)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
    MinMaxAABB corners(Vector3f(-1, -2, -3), Vector3f(1, 2, 3));
    Vector3f a[8], m[8];
    box.GetCorners(a);
    corners.GetCorners(m);
    const Vector3f expectedA[8] = {{-1, -2, -3}, {1, -2, -3}, {-1, 2, -3}, {1, 2, -3},
                                   {-1, -2, 3},  {1, -2, 3},  {-1, 2, 3},  {1, 2, 3}};
    for (int i = 0; i < 8; ++i)
    {
        // In this order the bits of the index pick the side: 1 for x, 2 for y, 4 for z.
        ExpectVector(a[i], expectedA[i]);
        // Around each face: 2 and 3 (and 6 and 7) swap places.
        const int swapped = (i & 3) == 2 ? i + 1 : (i & 3) == 3 ? i - 1 : i;
        ExpectVector(m[i], expectedA[swapped]);
    }
}

TEST(Bounds, UnionsOfCornerBoxes)
{
    // A default box is empty and must act as the neutral element: a union with it returns the
    // other box unchanged.
    const MinMaxAABB empty;
    const MinMaxAABB full(Vector3f(-1, -2, -3), Vector3f(1, 2, 3));
    // Inverted: both corners still widen the union.
    const MinMaxAABB inverted(Vector3f(5, 0, 0), Vector3f(4, 1, 1));
    // One infinite component does not make a box empty.
    const MinMaxAABB partly(Vector3f(kInf, 0, 0), Vector3f(-kInf, 1, 1));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(partly.IsEmpty());
    struct Case
    {
        const char* name;
        MinMaxAABB a, b;
        bool empty;
        Vector3f minimum, maximum;
    } cases[] = {
        {"empty and empty", empty, empty, true, {}, {}},
        {"empty and full", empty, full, false, full.minimum, full.maximum},
        {"full and empty", full, empty, false, full.minimum, full.maximum},
        {"full and inverted", full, inverted, false, {-1, -2, -3}, {5, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // In the inverted case x runs from 5 down to 4. Both values take part in both ends of the
        // union, so the maximum becomes 5, from the box's minimum corner.
        const MinMaxAABB result = CombineMinMaxAABB(c.a, c.b);
        EXPECT_EQ(result.IsEmpty(), c.empty);
        // The corners of an empty result are not compared; the table only holds placeholders for
        // them.
        if (!c.empty)
        {
            ExpectVector(result.minimum, c.minimum);
            ExpectVector(result.maximum, c.maximum);
        }
    }
}

TEST(Bounds, BoxesCarriedThroughMatricesAndPoses)
{
    const AABB box(Vector3f(1, 2, 3), Vector3f(0.5f, 1, 2));
    // A quarter turn about z: x becomes y, y becomes -x.
    const Quaternionf quarter(0, 0, std::sqrt(0.5f), std::sqrt(0.5f));
    const Vector3f position(10, 0, -1);
    // The centre (1, 2, 3) turns to (-2, 1, 3) and moves by (10, 0, -1) to (8, 1, 2). The
    // half-sizes on x and y change places.
    const AABB turned(Vector3f(8, 1, 2), Vector3f(1, 0.5f, 2));

    AABB posed;
    TransformAABBByPose(box, position, quarter, posed);
    ExpectBox(posed, turned);
    AABB back;
    InverseTransformAABBByPose(posed, position, quarter, back);
    ExpectBox(back, box);

    Matrix4x4f matrix;
    Matrix4x4SetTR(matrix, position, quarter);
    AABB byMatrix, byCorners;
    TransformAABB(box, matrix, byMatrix);
    TransformAABBByCorners(box, matrix, byCorners);
    ExpectBox(byMatrix, turned);
    ExpectBox(byCorners, turned);

    // A shear: the corners' box is what the corners give; in place works too.
    Matrix4x4SetIdentity(matrix);
    // Now x becomes x + y: the centre's x is 1 + 2 = 3 and the half-size 0.5 + 1 = 1.5, while y
    // and z stay as they were.
    matrix.Get(0, 1) = 1.0f;
    AABB sheared = box;
    TransformAABBByCorners(sheared, matrix, sheared);
    ExpectBox(sheared, AABB(Vector3f(3, 2, 3), Vector3f(1.5f, 1, 2)));
    // A negative extent still gives a box of positive size.
    TransformAABB(AABB(Vector3f(0, 0, 0), Vector3f(-1, 0, 0)), matrix, byMatrix);
    EXPECT_EQ(byMatrix.m_Extent.x, 1.0f);
}

TEST(Bounds, BoxAgainstBoxSphereAndRay)
{
    const AABB unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    struct Case
    {
        const char* name;
        AABB other;
        bool touching, strict;
    } cases[] = {
        {"overlapping", {{1.5f, 0.5f, 0}, {1, 1, 1}}, true, true},
        {"face to face", {{2, 0, 0}, {1, 1, 1}}, true, false},
        {"corner to corner", {{2, 2, 2}, {1, 1, 1}}, true, false},
        {"apart", {{2.5f, 0, 0}, {1, 1, 1}}, false, false},
        {"apart on one axis only", {{0, 0, -3}, {1, 1, 1}}, false, false},
        {"inside", {{0.2f, 0, 0}, {0.1f, 0.1f, 0.1f}}, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntersectAABBAABB(unit, c.other), c.touching);
        // The order of the two boxes must not matter.
        EXPECT_EQ(IntersectAABBAABB(c.other, unit), c.touching);
        // The strict form differs only where boxes merely touch: face to face, the centres are 2
        // apart, exactly the sum of the half-sizes.
        EXPECT_EQ(IntersectAABBAABBStrict(unit, c.other), c.strict);
    }

    // Squared distance 4 from the face: radius 2 only touches, a hair more reaches in.
    EXPECT_FALSE(IntersectAABBSphere(unit, Sphere(Vector3f(3, 0, 0), 2.0f)));
    EXPECT_TRUE(IntersectAABBSphere(unit, Sphere(Vector3f(3, 0, 0), 2.0001f)));
    // A centre inside the box is at distance zero, so even a tiny radius reaches it.
    EXPECT_TRUE(IntersectAABBSphere(unit, Sphere(Vector3f(0, 0, 0), 0.0001f)));

    float enter = 0, exit = 0;
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(0.5f, 0, 0), Vector3f(1, 0, 0)), unit, enter, exit));
    // The entry lies behind the origin when the ray starts inside: from x = 0.5 the face at -1 is
    // 1.5 back and the face at 1 is 0.5 ahead.
    EXPECT_FLOAT_EQ(enter, -1.5f);
    EXPECT_FLOAT_EQ(exit, 0.5f);
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(-4, 0.5f, 0), Vector3f(2, 0, 0)), unit, enter, exit));
    // Results count in multiples of the direction, not in units of length: with a direction of
    // length 2, the faces 3 and 5 away are at 1.5 and 2.5.
    EXPECT_FLOAT_EQ(enter, 1.5f);
    EXPECT_FLOAT_EQ(exit, 2.5f);
    // The ray's line does cross the box, but only behind the origin, so there is no hit.
    EXPECT_FALSE(IntersectRayAABB(Ray(Vector3f(-4, 0.5f, 0), Vector3f(-1, 0, 0)), unit, enter, exit));
}
} // namespace
