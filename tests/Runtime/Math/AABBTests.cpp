// Axis-aligned boxes: containment with the faces inside, squared distance and the slab
// test for rays.
#include <gtest/gtest.h>

#include "Runtime/Math/AABB.h"

namespace
{
TEST(AABB, FacesAreInsideAndDistanceIsZeroThere)
{
    AABB box(Vector3f(1, 1, 1), Vector3f(1, 2, 3));
    EXPECT_TRUE(box.ContainsPoint(Vector3f(2, 3, 4)));
    EXPECT_TRUE(box.ContainsPoint(Vector3f(0, -1, -2)));
    EXPECT_FALSE(box.ContainsPoint(Vector3f(2.0001f, 1, 1)));
    EXPECT_EQ(box.SqrDistanceToPoint(Vector3f(2, 3, 4)), 0.0f);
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
        float distance = 1234.0f;
        bool hit = IntersectRayAABB(Ray(c.origin, c.direction), box, &distance);
        EXPECT_EQ(hit, c.hit) << c.origin.x << ", " << c.origin.y;
        EXPECT_FLOAT_EQ(distance, c.hit ? c.distance : 1234.0f) << c.origin.x << ", " << c.origin.y;
    }
}
} // namespace
