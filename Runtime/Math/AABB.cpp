/*
 * Tests and transforms axis-aligned boxes stored as a centre and half-sizes. The queries work one
 * axis at a time: point distances add up what lies outside each axis, and ray and box overlaps
 * fail as soon as one axis rules them out. Rotating a box gives an axis-aligned box around the
 * rotated one, which can be larger, so repeated transforms can grow it.
 */
#include "Runtime/Math/AABB.h"

#include <cmath>
#include <limits>

#include "Runtime/Math/Matrix3x3.h"

namespace
{
// How far d lies outside [-extent, extent] on one axis, 0 inside or on the face (the
// comparisons are strict).
inline float OutsideAmount(float d, float extent)
{
    // The sign is kept: with extent 2, d = -3 gives -1 and d = 3 gives 1, so d minus the result is
    // d clamped to the box.
    if (d < -extent)
        return d + extent;
    if (d > extent)
        return d - extent;
    return 0.0f;
}

void AbsoluteRotate(const Matrix3x3f& r, const AABB& box, const Vector3f& center, AABB& result)
{
    const Vector3f e = box.m_Extent;
    // Built in a local, because result may be the same object as box and center may refer to its
    // centre.
    AABB rotated;
    for (int i = 0; i < 3; ++i)
    {
        rotated.m_Center[i] = r.Get(i, 0) * center.x + r.Get(i, 1) * center.y + r.Get(i, 2) * center.z;
        // Absolute values give the furthest reach of any corner along axis i. Unit extents turned
        // 45 degrees about z reach about 1.414 in x and y.
        rotated.m_Extent[i] = std::fabs(r.Get(i, 0) * e.x) + std::fabs(r.Get(i, 1) * e.y) + std::fabs(r.Get(i, 2) * e.z);
    }
    result = rotated;
}
} // namespace

bool AABB::ContainsPoint(const Vector3f& point) const
{
    // Points on a face count as inside.
    for (int axis = 0; axis < 3; ++axis)
    {
        if (point[axis] < m_Center[axis] - m_Extent[axis] || point[axis] > m_Center[axis] + m_Extent[axis])
            return false;
    }
    return true;
}

// For a box at the origin with extents 1, the point (3, 0, 2) is outside by 2, 0 and 1, giving 5.
float AABB::SqrDistanceToPoint(const Vector3f& point) const
{
    float sqrDistance = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float outside = OutsideAmount(point[axis] - m_Center[axis], m_Extent[axis]);
        sqrDistance += outside * outside;
    }
    return sqrDistance;
}

void AABB::ClosestPoint(const Vector3f& point, Vector3f& closest, float& sqrDistance) const
{
    Vector3f clamped;
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float d = point[axis] - m_Center[axis];
        const float outside = OutsideAmount(d, m_Extent[axis]);
        clamped[axis] = d - outside;
        sum += outside * outside;
    }
    // Inside, the point itself: recomputing it from the centre could move it by a rounding.
    closest = sum == 0.0f ? point : m_Center + clamped;
    sqrDistance = sum;
}

// Works on the minimum and maximum, then converts back. On one axis, centre 0 and extent 1 with a
// point at 3 give the range -1 to 3, so centre 1 and extent 2.
void AABB::Encapsulate(const Vector3f& point)
{
    Vector3f low = GetMin();
    Vector3f high = GetMax();
    for (int axis = 0; axis < 3; ++axis)
    {
        high[axis] = point[axis] > high[axis] ? point[axis] : high[axis];
        low[axis] = point[axis] < low[axis] ? point[axis] : low[axis];
    }
    m_Center = (high + low) * 0.5f;
    m_Extent = (high - low) * 0.5f;
}

void AABB::GetCorners(Vector3f corners[8]) const
{
    // Bits 0, 1 and 2 of the index choose the positive side in x, y and z; corner 5 is (+x, -y,
    // +z).
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector3f(m_Center.x + ((i & 1) != 0 ? m_Extent.x : -m_Extent.x),
                              m_Center.y + ((i & 2) != 0 ? m_Extent.y : -m_Extent.y),
                              m_Center.z + ((i & 4) != 0 ? m_Extent.z : -m_Extent.z));
}

// Intersects the ray's spans between the three pairs of faces. Distances are in multiples of the
// direction's length, and the outputs are written only on a hit. From x = -5 along +x, a box at
// the origin with extents 1 is entered at 4 and left at 6.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tEnter, float& tExit)
{
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        // A zero direction component gives infinite slab distances, which the running
        // bounds absorb; a ray lying in a face plane gives NaN and leaves them unchanged.
        const float inverse = 1.0f / ray.m_Direction[axis];
        const float offset = box.m_Center[axis] - ray.m_Origin[axis];
        const float t1 = inverse * (offset + box.m_Extent[axis]);
        const float t2 = inverse * (offset - box.m_Extent[axis]);
        const float nearer = t1 < t2 ? t1 : t2;
        const float farther = t1 < t2 ? t2 : t1;
        if (farther < exit)
            exit = farther;
        if (nearer > entry)
            entry = nearer;
        // Entry only grows and exit only shrinks, so a miss found on one axis is final. A negative
        // exit means the box lies wholly behind the origin.
        if (entry > exit || exit < 0.0f)
            return false;
    }
    tEnter = entry;
    tExit = exit;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* distance)
{
    float entry, exit;
    if (!IntersectRayAABB(ray, box, entry, exit))
        return false;
    // Negative when the ray starts inside the box, since entry then lies behind the origin.
    if (distance != nullptr)
        *distance = entry;
    return true;
}

// Handles scale and shear as well as rotation, but ignores the matrix's last row, so it must be
// affine. The corners are copied first, so result may be box.
void TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix, AABB& result)
{
    Vector3f corners[8];
    box.GetCorners(corners);
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f low(inf, inf, inf);
    Vector3f high(-inf, -inf, -inf);
    for (const Vector3f& corner : corners)
    {
        for (int row = 0; row < 3; ++row)
        {
            const float value = matrix.Get(row, 0) * corner.x + matrix.Get(row, 1) * corner.y +
                                matrix.Get(row, 2) * corner.z + matrix.Get(row, 3);
            low[row] = value < low[row] ? value : low[row];
            high[row] = value > high[row] ? value : high[row];
        }
    }
    result.m_Center = (high + low) * 0.5f;
    result.m_Extent = (high - low) * 0.5f;
}

void TransformAABBByPose(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result)
{
    Matrix3x3f r;
    QuaternionToMatrix3x3(rotation, r);
    // The rotation is about the origin, so the centre turns too and the position is added
    // afterwards.
    AbsoluteRotate(r, box, box.m_Center, result);
    result.m_Center += position;
}

void InverseTransformAABBByPose(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result)
{
    Matrix3x3f r;
    // The conjugate is the inverse only for a unit quaternion. Undoing the pose reverses its
    // order: the position comes off first, then the rotation.
    QuaternionToMatrix3x3(Quaternionf(-rotation.x, -rotation.y, -rotation.z, rotation.w), r);
    AbsoluteRotate(r, box, box.m_Center - position, result);
}

// Touching boxes intersect: centres 2 apart with extents of 1 each give true here and false in the
// strict version. The negated comparison makes a NaN count as no overlap.
bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(a.m_Center[axis] - b.m_Center[axis]) <= a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    return true;
}

// Requires real overlap on all three axes, so a box with zero extents still counts when it lies
// inside the other.
bool IntersectAABBAABBStrict(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(a.m_Center[axis] - b.m_Center[axis]) < a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    return true;
}
