#pragma once
// An axis-aligned box by its centre and its extents (half its size on each axis), and what
// boxes do alone: corners, growth, carrying through matrices and poses, overlap of two boxes
// and rays through them. Extents are not negative in well-formed boxes; nothing here checks.

#include <cmath>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector3.h"

struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() = default;
    AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    // Centre and extent (0, 0, 0).
    static const AABB zero;

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // The faces belong to the box.
    bool ContainsPoint(const Vector3f& point) const;
    // 0 inside the box and on its faces.
    float SqrDistanceToPoint(const Vector3f& point) const;
    // The point of the box nearest to point, and the squared distance between them; a point
    // inside the box is its own closest point, distance 0.
    void ClosestPoint(const Vector3f& point, Vector3f& closest, float& sqrDistance) const;
    // Grows the box to hold the point.
    void Encapsulate(const Vector3f& point);
    // Corner i lies on the plus side of the extent on the axes whose bits are set in i
    // (x bit 0, y bit 1, z bit 2): (-,-,-), (+,-,-), (-,+,-), (+,+,-), then the same with +z.
    void GetCorners(Vector3f corners[8]) const;
};

inline const AABB AABB::zero(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

// Slab test. On a hit, tEnter and tExit receive where the ray enters and leaves the box
// (tEnter negative when the origin lies inside, in units of the direction's length); on a
// miss they are left unwritten.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tEnter, float& tExit);
// The same giving only where the ray enters; distance may be null.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* distance);

// The axis-aligned box around box carried by the matrix's upper 3x4 part: the centre
// transformed as a point, extent i = |M(i,0) e.x| + |M(i,1) e.y| + |M(i,2) e.z|. No
// perspective division. result may be box.
inline void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& result)
{
    const float* m = matrix.m_Data;
    const Vector3f c = box.m_Center;
    const Vector3f e = box.m_Extent;
    for (int row = 0; row < 3; ++row)
    {
        result.m_Center[row] = m[row] * c.x + m[row + 4] * c.y + m[row + 8] * c.z + m[row + 12];
        result.m_Extent[row] = std::fabs(m[row] * e.x) + std::fabs(m[row + 4] * e.y) + std::fabs(m[row + 8] * e.z);
    }
}
// The box around the eight corners carried through the upper 3x4 part, for matrices that
// may shear. result may be box.
void TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix, AABB& result);
// The box around box rotated by rotation and then moved by position. result may be box.
void TransformAABBByPose(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result);
// A world-space box carried into the local space of the pose (its inverse: moved back by
// position, then rotated by the conjugate). No scale. result may be box.
void InverseTransformAABBByPose(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result);

// Overlap on all three axes; boxes that touch overlap.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Overlap on all three axes; boxes that only touch do not. Callers choose one of the two on
// purpose: they are not interchangeable.
bool IntersectAABBAABBStrict(const AABB& a, const AABB& b);
