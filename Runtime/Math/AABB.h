#pragma once
// An axis-aligned box by its centre and its extents (half its size on each axis).

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector3.h"

struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() = default;
    AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    // The faces belong to the box.
    bool ContainsPoint(const Vector3f& point) const;
    // 0 inside the box.
    float SqrDistanceToPoint(const Vector3f& point) const;
};

// Slab test. On a hit, distance receives where the ray enters the box, negative when
// the origin lies inside; on a miss it is left unwritten.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* distance);

// The axis-aligned box around box carried by matrix: the centre transformed as a point,
// the extent through the absolute values of the matrix's 3x3 part.
void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& result);
