#pragma once
// Boxes against spheres and planes, and rays and segments against planes and triangles.
// Culling runs the plane tests over every renderer of a scene, so they are inline.

#include <cmath>
#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Sphere.h"

// The sphere reaches into the box: the squared distance from the box to its centre is below
// the squared radius. A sphere that only touches the box does not intersect it.
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);

// Whether the box lies wholly behind the plane: even its corner furthest along the normal
// has a negative signed distance.
inline bool IsAABBBehindPlane(const AABB& box, const Plane& plane)
{
    const Vector3f& n = plane.m_Normal;
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    const float s = n.x * c.x + n.y * c.y + n.z * c.z + plane.m_Distance;
    const float r = std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
    return s + r < 0.0f;
}

// False as soon as one plane has the box wholly behind it, true otherwise: conservative, so a
// box outside the frustum near one of its corners, straddling two planes, still passes. A
// count of 0 passes every box.
inline bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
        if (IsAABBBehindPlane(box, planes[i]))
            return false;
    return true;
}

// The same against the six planes of a frustum.
inline bool IntersectAABBFrustumFull(const AABB& box, const Plane planes[6])
{
    return IntersectAABBPlaneBounds(box, planes, 6);
}

// The same against plane i only where bit i of the mask is set; a mask of 0 passes every
// box.
inline bool IntersectAABBPlanesMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    for (int i = 0; i < 32 && mask >> i != 0; ++i)
        if ((mask >> i & 1u) != 0 && IsAABBBehindPlane(box, planes[i]))
            return false;
    return true;
}

// Where the ray meets the triangle, t in units of the direction's length (t = 0 counts).
// Triangles seen edge-on (|det| below 1e-6) and those behind the origin are missed.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& t);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);

// A ray nearly parallel to the plane (|n·d| below 1e-6) misses and t is not written.
// Otherwise t is written and the result is t > 0: a ray that starts on the plane, or points
// away from it, writes t but reports false.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t);

// Where the segment from a to b crosses the plane; both ends count. A segment nearly parallel
// to the plane (|n·(b - a)| below 1e-6) misses and point is not written.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& point);
