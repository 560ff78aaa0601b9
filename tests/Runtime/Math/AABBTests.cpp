// Axis-aligned boxes: containment with the faces inside, squared distance and the slab
// test for rays.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Math/AABB.h"

namespace
{
// Checks a box stored as centre and half-size against points, rays and matrices. The expected
// values are worked out by hand for the point and ray cases, while the transformed box is compared
// with one rebuilt from its eight corners. Comparisons are exact where a face must count as
// inside, and tolerant where rounding enters.
TEST(AABB, FacesAreInsideAndDistanceIsZeroThere)
{
    AABB box(Vector3f(1, 1, 1), Vector3f(1, 2, 3));
    EXPECT_TRUE(box.ContainsPoint(Vector3f(2, 3, 4)));
    EXPECT_TRUE(box.ContainsPoint(Vector3f(0, -1, -2)));
    EXPECT_FALSE(box.ContainsPoint(Vector3f(2.0001f, 1, 1)));
    EXPECT_EQ(box.SqrDistanceToPoint(Vector3f(2, 3, 4)), 0.0f);
    // The box spans 0..2, -1..3 and -2..4, so the point is outside by 2, 2 and 1 on the three
    // axes.
    EXPECT_FLOAT_EQ(box.SqrDistanceToPoint(Vector3f(4, 5, -3)), 4.0f + 4.0f + 1.0f);
}

TEST(AABB, RaysEnterFromOutsideStartInsideOrMiss)
{
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    struct Case
    {
        Vector3f origin, direction;
        bool hit;
        float distance;
    };
    // In the first diagonal case x and y both reach -1 after 2 units, a distance of 2 / 0.7071 =
    // 2.828. In the last one y has already climbed to 2 when x reaches -1, so the ray has left the
    // y slab before it enters the x slab.
    const Case cases[] = {
        {{-5, 0, 0}, {1, 0, 0}, true, 4},
        {{0, 0, 0}, {0, 1, 0}, true, -1},          // from inside: negative entry
        {{5, 0, 0}, {1, 0, 0}, false, 0},          // box behind the origin
        {{-5, 2, 0}, {1, 0, 0}, false, 0},         // parallel, outside the y slab
        {{-5, 1, 0}, {1, 0, 0}, true, 4},          // along the top face
        {{-3, -3, 0}, {0.70710677f, 0.70710677f, 0}, true, 2.8284271f},
        {{-3, 0, 0}, {0.70710677f, 0.70710677f, 0}, false, 0},     // passes the corner
    };
    for (const Case& c : cases)
    {
        // A marker value: a miss must leave the caller's distance untouched.
        float distance = 1234.0f;
        bool hit = IntersectRayAABB(Ray(c.origin, c.direction), box, &distance);
        EXPECT_EQ(hit, c.hit) << c.origin.x << ", " << c.origin.y;
        EXPECT_FLOAT_EQ(distance, c.hit ? c.distance : 1234.0f) << c.origin.x << ", " << c.origin.y;
    }
}
} // namespace

namespace
{
TEST(AABB, TransformedBoxEnclosesTheCarriedCorners)
{
    AABB box(Vector3f(1, 2, 3), Vector3f(0.5f, 1, 2));
    Matrix4x4f matrix;
    Quaternionf rotation = Quaternionf(0.2f, 0.4f, -0.1f, 0.88f);
    float length = Magnitude(rotation);
    // The components above do not have length 1, and the matrix is to be built from a pure
    // rotation. The scale of -3 on z adds a mirroring, under which the extents must still come out
    // positive.
    rotation = Quaternionf(rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length);
    Matrix4x4SetTRS(matrix, Vector3f(10, -5, 2), rotation, Vector3f(2, 1, -3));
    AABB result;
    TransformAABB(box, matrix, result);
    // Every corner lies inside, and each face is touched by one of them.
    Vector3f low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    for (int corner = 0; corner < 8; ++corner)
    {
        // Bits 0, 1 and 2 of the corner number choose the side on x, y and z, which covers all
        // eight corners.
        Vector3f local(box.m_Center.x + (corner & 1 ? 1 : -1) * box.m_Extent.x,
                       box.m_Center.y + (corner & 2 ? 1 : -1) * box.m_Extent.y,
                       box.m_Center.z + (corner & 4 ? 1 : -1) * box.m_Extent.z);
        Vector3f world;
        for (int row = 0; row < 3; ++row)
            world[row] = matrix.Get(row, 0) * local.x + matrix.Get(row, 1) * local.y + matrix.Get(row, 2) * local.z +
                         matrix.Get(row, 3);
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], world[axis]);
            high[axis] = std::max(high[axis], world[axis]);
        }
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(result.m_Center[axis] - result.m_Extent[axis], low[axis], 1e-4f) << axis;
        EXPECT_NEAR(result.m_Center[axis] + result.m_Extent[axis], high[axis], 1e-4f) << axis;
    }
    // In place.
    TransformAABB(box, matrix, box);
    // Here the box is both source and destination, so the result must not depend on fields already
    // overwritten.
    EXPECT_EQ(box.m_Center.x, result.m_Center.x);
    EXPECT_EQ(box.m_Extent.z, result.m_Extent.z);
}
}
