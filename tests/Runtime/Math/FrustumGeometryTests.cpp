// Planes, frustums and polygons: the planes of a projection and boxes tested against them,
// frustum corners and the spheres around them, polygons clipped and projected, a frustum
// clipped to a box, and rays and segments against planes and triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"

namespace
{
void ExpectPoint(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera at the origin looking down -z: 90 degrees, square, near 1, far 10. At depth d the
// frustum spans -d..d on x and y.
class Frustum : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Matrix4x4SetPerspective(projection, 90.0f, 1.0f, 1.0f, 10.0f);
        ExtractProjectionPlanes(projection, planes);
    }
    Matrix4x4f projection;
    Plane planes[6];
};

TEST_F(Frustum, PlanesOfAProjectionFaceInwardsWithUnitNormals)
{
    const Vector3f inside(0.5f, -0.5f, -5.0f);
    const float expectedDistance[6] = {5.5f / std::sqrt(2.0f), 4.5f / std::sqrt(2.0f), 4.5f / std::sqrt(2.0f),
                                       5.5f / std::sqrt(2.0f), 4.0f, 5.0f};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Magnitude(planes[i].m_Normal), 1.0f, 1e-6f);
        EXPECT_NEAR(planes[i].GetDistanceToPoint(inside), expectedDistance[i], 1e-5f);
    }

    // A matrix whose rows cancel leaves planes without a normal: (0, 0, 0, 0), rejecting
    // nothing, never a NaN.
    Matrix4x4f flat;
    std::memset(flat.m_Data, 0, sizeof(flat.m_Data));
    flat.Get(0, 0) = 1.0f;
    flat.Get(3, 3) = 1.0f;
    Plane degenerate[6];
    ExtractProjectionPlanes(flat, degenerate);
    for (int i = 2; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(degenerate[i].m_Normal.x, 0.0f);
        EXPECT_EQ(degenerate[i].m_Normal.y, 0.0f);
        EXPECT_EQ(degenerate[i].m_Normal.z, 0.0f);
        EXPECT_EQ(degenerate[i].m_Distance, 0.0f);
    }
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(Vector3f(0, 0, 1e6f), Vector3f(1, 1, 1)), degenerate + 2, 4));
}

TEST_F(Frustum, BoxesAgainstPlanes)
{
    // Outside the corner where the left and far planes meet, yet behind neither of them.
    const AABB corner(Vector3f(-10.4f, 0, -10), Vector3f(0.2f, 0.5f, 0.5f));
    const AABB behindLeft(Vector3f(-20, 0, -5), Vector3f(1, 1, 1));
    const AABB visible(Vector3f(0, 0, -5), Vector3f(1, 1, 1));
    // Plane 31 of a set of 32 is the left plane: the top bit of the mask is walked too.
    Plane many[32];
    for (Plane& plane : many)
        plane = planes[kPlaneFrustumRight];
    many[31] = planes[kPlaneFrustumLeft];
    struct Case
    {
        const char* name;
        AABB box;
        bool bounds, none, masked0, leftOnly, allButLeft, top31;
    } cases[] = {
        {"outside a corner", corner, true, true, true, true, true, true},
        {"behind the left plane", behindLeft, false, true, true, false, true, false},
        {"inside", visible, true, true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntersectAABBPlaneBounds(c.box, planes, 6), c.bounds);
        EXPECT_EQ(IntersectAABBFrustumFull(c.box, planes), c.bounds);
        EXPECT_EQ(IntersectAABBPlaneBounds(c.box, planes, 0), c.none);
        EXPECT_EQ(IntersectAABBPlanesMasked(c.box, planes, 0), c.masked0);
        EXPECT_EQ(IntersectAABBPlanesMasked(c.box, planes, 1u << kPlaneFrustumLeft), c.leftOnly);
        EXPECT_EQ(IntersectAABBPlanesMasked(c.box, planes, 0x3Eu), c.allButLeft);
        EXPECT_EQ(IntersectAABBPlanesMasked(c.box, many, 1u << 31), c.top31);
    }
}

TEST_F(Frustum, CornersSubFrustumsAndSpheres)
{
    Matrix4x4f clipToWorld;
    ASSERT_TRUE(Matrix4x4Invert(projection, clipToWorld));
    Vector3f corners[8];
    GetFrustumCorners(clipToWorld, corners);
    const Vector3f expected[8] = {{-1, -1, -1},  {1, -1, -1},  {1, 1, -1},  {-1, 1, -1},
                                  {-10, -10, -10}, {10, -10, -10}, {10, 10, -10}, {-10, 10, -10}};
    for (int i = 0; i < 8; ++i)
        ExpectPoint(corners[i], expected[i]);

    Vector3f same[8];
    GetSubFrustumCorners(corners, same, 0.0f, 1.0f);
    for (int i = 0; i < 8; ++i)
        ExpectPoint(same[i], corners[i], 0.0f);
    Vector3f half[8];
    GetSubFrustumCorners(corners, half, 0.5f, 0.5f);
    ExpectPoint(half[0], Vector3f(-5.5f, -5.5f, -5.5f));
    ExpectPoint(half[6], Vector3f(5.5f, 5.5f, -5.5f));

    // The sphere holds every corner.
    Vector3f center;
    float radius;
    CalculateFrustumBoundingSphere(corners, center, radius);
    for (const Vector3f& corner : corners)
        EXPECT_LE(Magnitude(corner - center), radius * 1.0001f);

    // A corner whose w comes within 1e-7 of 0 is (0, 0, 0), not an infinity: w of the corners
    // at x = -1 is 6e-8 here, of those at x = 1 it is 1.
    Matrix4x4f nearlyFlat;
    Matrix4x4SetIdentity(nearlyFlat);
    nearlyFlat.Get(3, 0) = 0.5f;
    nearlyFlat.Get(3, 3) = 0.50000006f;
    GetFrustumCorners(nearlyFlat, corners);
    const Vector3f clip[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                              {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        ExpectPoint(corners[i], clip[i].x < 0 ? Vector3f(0, 0, 0) : clip[i]);
    }
}

TEST(Spheres, FourPointsOnASphereOrOnAPlane)
{
    // Four points on the sphere of radius 2.5 around (1, 2, 3).
    const Vector3f center(1, 2, 3);
    const Vector3f directions[4] = {{1, 0, 0}, {0, 0.6f, 0.8f}, {-0.48f, -0.6f, 0.64f}, {0, -1, 0}};
    Vector3f points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = center + directions[i] * 2.5f;
    Vector3f found;
    float radius;
    CalculateCircumsphere(points, found, radius);
    ExpectPoint(found, center);
    EXPECT_NEAR(radius, 2.5f, 1e-4f);

    // On one plane: the sphere around their box, finite.
    const Vector3f flat[4] = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0}};
    CalculateCircumsphere(flat, found, radius);
    ExpectPoint(found, Vector3f(1, 2, 0));
    EXPECT_NEAR(radius, std::sqrt(5.0f), 1e-5f);

    // A frustum collapsed to no depth whose diagonals hold no sphere around the others takes
    // that path too.
    Vector3f collapsed[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {3, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    CalculateFrustumBoundingSphere(collapsed, found, radius);
    EXPECT_TRUE(std::isfinite(found.x) && std::isfinite(found.y) && std::isfinite(found.z) && std::isfinite(radius));
    for (int i : {0, 3, 5, 7})
        EXPECT_LE(Magnitude(collapsed[i] - found), radius * 1.0001f) << i;
}

TEST(Pyramids, ApexThenTheBaseInCyclicOrder)
{
    Matrix4x4f matrix;
    Matrix4x4SetTranslate(matrix, Vector3f(1, 2, 3));
    Vector3f points[5];
    GetPyramidCorners(matrix, points, 4.0f, 2.0f);
    const Vector3f expected[5] = {{1, 2, 3}, {-1, 0, 7}, {3, 0, 7}, {3, 4, 7}, {-1, 4, 7}};
    for (int i = 0; i < 5; ++i)
        ExpectPoint(points[i], expected[i]);
}

TEST(Polygons, ClippedByAPlane)
{
    // Inside is x >= 0.
    const Plane plane(1, 0, 0, 0);
    struct Case
    {
        const char* name;
        std::vector<Vector3f> polygon;
        bool result;
        std::vector<Vector3f> expected;
        std::vector<Vector3f> cuts;
    } cases[] = {
        {"wholly outside", {{-1, 0, 0}, {-2, 0, 0}, {-1, 1, 0}}, false, {}, {}},
        {"wholly inside", {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, true, {{2, 0, 0}, {1, 1, 0}, {1, 0, 0}}, {}},
        {"two points", {{1, 0, 0}, {2, 0, 0}}, false, {}, {}},
        {"across", {{-1, 0, 0}, {1, 0, 0}, {1, 2, 0}, {-1, 2, 0}}, true,
         {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}}, {{0, 0, 0}, {0, 2, 0}}},
        {"one corner in", {{1, 1, 0}, {-1, 0, 0}, {-1, 2, 0}}, true, {{0, 0.5f, 0}, {0, 1.5f, 0}, {1, 1, 0}},
         {{0, 0.5f, 0}, {0, 1.5f, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Vector3f> out(2 * c.polygon.size() + 1);
        // Cut points go after what the list held.
        std::vector<Vector3f> cuts(1 + c.polygon.size(), Vector3f(9, 9, 9));
        int outCount = -1;
        int cutCount = 1;
        EXPECT_EQ(ClipPolygonByPlane((int)c.polygon.size(), c.polygon.data(), plane, outCount, out.data(), cutCount,
                                     cuts.data()),
                  c.result);
        ASSERT_EQ(outCount, (int)c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            ExpectPoint(out[i], c.expected[i], 0.0f);
        ASSERT_EQ(cutCount, 1 + (int)c.cuts.size());
        ExpectPoint(cuts[0], Vector3f(9, 9, 9), 0.0f);
        for (size_t i = 0; i < c.cuts.size(); ++i)
            ExpectPoint(cuts[1 + i], c.cuts[i], 0.0f);
    }
}

TEST_F(Frustum, ProjectedPolygonsStayOnTheScreen)
{
    // A quad far wider than the view at depth 5 and a triangle behind the camera; the near
    // plane of the view clips them.
    const std::vector<Vector3f> points = {{-50, -50, -5}, {50, -50, -5}, {50, 50, -5}, {-50, 50, -5},
                                          {0, 0, 5},      {1, 0, 5},     {0, 1, 5}};
    const uint8_t counts[2] = {4, 3};
    MinMaxAABB rect;
    ProjectClippedPolygonsToRect(points.data(), counts, 2, planes[kPlaneFrustumNear], projection, rect);
    ExpectPoint(rect.minimum, Vector3f(-1, -1, rect.minimum.z), 0.0f);
    ExpectPoint(rect.maximum, Vector3f(1, 1, rect.maximum.z), 0.0f);
    // Depth is not cut: the quad's depth in clip space.
    EXPECT_NEAR(rect.minimum.z, 7.0f / 9.0f, 1e-5f);
    EXPECT_NEAR(rect.maximum.z, rect.minimum.z, 1e-6f);

    // A small quad keeps its own rectangle; what lies behind the plane adds nothing.
    const std::vector<Vector3f> small = {{-1, -1, -5}, {2, -1, -5}, {2, 1, -5}, {-1, 1, -5}, {0, 0, 5}, {1, 0, 5},
                                         {0, 1, 5}};
    MinMaxAABB smallRect;
    ProjectClippedPolygonsToRect(small.data(), counts, 2, planes[kPlaneFrustumNear], projection, smallRect);
    ExpectPoint(smallRect.minimum, Vector3f(-0.2f, -0.2f, smallRect.minimum.z), 1e-6f);
    ExpectPoint(smallRect.maximum, Vector3f(0.4f, 0.2f, smallRect.maximum.z), 1e-6f);
}

TEST_F(Frustum, ClippedToABoxAlongADirection)
{
    Matrix4x4f clipToWorld;
    ASSERT_TRUE(Matrix4x4Invert(projection, clipToWorld));
    Vector3f corners[8];
    GetFrustumCorners(clipToWorld, corners);
    const Vector3f down(0, -1, 0);

    // A box that cuts the frustum at y = 2: what is left lies in the box, and each of its
    // points is followed by where a ray from it upwards (against the direction) leaves the
    // box, at the box's top.
    const MinMaxAABB box(Vector3f(-20, -20, -20), Vector3f(20, 2, 20));
    std::vector<Vector3f> points(1, Vector3f(7, 7, 7));
    ClipFrustumToBoxAlongDirection(corners, down, box, points);
    ASSERT_GT(points.size(), 2u);
    ExpectPoint(points[0], Vector3f(7, 7, 7), 0.0f);
    ASSERT_EQ(points.size() % 2, 1u);
    float highest = -1e9f;
    for (size_t i = 1; i < points.size(); i += 2)
    {
        SCOPED_TRACE(i);
        const Vector3f& p = points[i];
        EXPECT_LE(p.y, 2.0f + 1e-4f);
        EXPECT_GE(p.y, -10.0f - 1e-4f);
        EXPECT_GE(p.z, -10.0f - 1e-4f);
        EXPECT_LE(p.z, -1.0f + 1e-4f);
        highest = std::max(highest, p.y);
        ExpectPoint(points[i + 1], Vector3f(p.x, 2.0f, p.z));
    }
    EXPECT_NEAR(highest, 2.0f, 1e-4f);

    // A box the frustum does not reach: nothing is appended.
    std::vector<Vector3f> none;
    ClipFrustumToBoxAlongDirection(corners, down, MinMaxAABB(Vector3f(50, 50, 50), Vector3f(60, 60, 60)), none);
    EXPECT_TRUE(none.empty());
}

TEST_F(Frustum, DistanceOutsideThePlanes)
{
    EXPECT_EQ(DistanceOutsidePlanes(Vector3f(0, 0, -5), planes, 6), 0.0f);
    EXPECT_EQ(DistanceOutsidePlanes(Vector3f(100, 100, 100), planes, 0), 0.0f);
    // Behind the near plane by 1 and the far plane not at all: 1.
    EXPECT_NEAR(DistanceOutsidePlanes(Vector3f(0, 0, 0), planes, 6), 1.0f, 1e-5f);
    // Behind the right plane by 1/√2 and beyond the far plane by 2: the nearer, 1/√2.
    EXPECT_NEAR(DistanceOutsidePlanes(Vector3f(13, 0, -12), planes, 6), 1.0f / std::sqrt(2.0f), 1e-5f);
}

TEST(Rays, AgainstPlanesSegmentsAndTriangles)
{
    // The plane y = 1, inside above.
    const Plane plane(0, 1, 0, -1);
    struct Case
    {
        const char* name;
        Ray ray;
        bool hit;
        bool written;
        float t;
    } cases[] = {
        {"from below", {{0, -1, 0}, {0, 2, 0}}, true, true, 1},
        {"starting on the plane", {{3, 1, 0}, {0, 1, 0}}, false, true, 0},
        {"pointing away", {{0, 3, 0}, {0, 1, 0}}, false, true, -2},
        {"parallel", {{0, 0, 0}, {1, 0.0000001f, 0}}, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        float t = 123.0f;
        EXPECT_EQ(IntersectRayPlane(c.ray, plane, t), c.hit);
        EXPECT_EQ(t, c.written ? c.t : 123.0f);
    }

    Vector3f point(9, 9, 9);
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 1, 0), Vector3f(0, 5, 0), plane, point));
    ExpectPoint(point, Vector3f(0, 1, 0), 0.0f);
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(2, -3, 0), Vector3f(2, 1, 0), plane, point));
    ExpectPoint(point, Vector3f(2, 1, 0), 0.0f);
    point = Vector3f(9, 9, 9);
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 2, 0), Vector3f(0, 5, 0), plane, point));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 2, 0), Vector3f(5, 2, 0), plane, point));
    ExpectPoint(point, Vector3f(9, 9, 9), 0.0f);

    const Vector3f a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    float t = -1;
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.5f, 0.5f, 3), Vector3f(0, 0, -1)), a, b, c, t));
    EXPECT_FLOAT_EQ(t, 3.0f);
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.5f, 0.5f, 0), Vector3f(0, 0, 1)), a, b, c, t));
    EXPECT_EQ(t, 0.0f);
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(1.5f, 1.5f, 3), Vector3f(0, 0, -1)), a, b, c));
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.5f, 0.5f, 3), Vector3f(0, 0, 1)), a, b, c));
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(-1, 0.5f, 0), Vector3f(1, 0, 0)), a, b, c));
    EXPECT_FLOAT_EQ(TriangleArea(a, b, c), 2.0f);
}
} // namespace
