#pragma once
// A plane by its normal and distance: a point p lies on the inside (the positive side) when
// Dot(normal, p) + distance >= 0. Its four floats follow one another as (a, b, c, d), so an
// array of planes reaches shaders as it stands. Planes built from a matrix have unit normals;
// planes callers make are used as they are.

#include "Runtime/Math/Vector3.h"

struct Plane
{
    Vector3f m_Normal;
    float m_Distance;

    Plane() = default;
    Plane(float a, float b, float c, float d) : m_Normal(a, b, c), m_Distance(d) {}
    Plane(const Vector3f& normal, float distance) : m_Normal(normal), m_Distance(distance) {}

    // Signed: negative behind the plane, in units of the normal's length.
    float GetDistanceToPoint(const Vector3f& point) const { return Dot(m_Normal, point) + m_Distance; }
};
static_assert(sizeof(Plane) == 16, "a plane is four floats");

// The six planes of a frustum, normals pointing inwards, in this order.
enum FrustumPlane
{
    kPlaneFrustumLeft = 0,
    kPlaneFrustumRight = 1,
    kPlaneFrustumBottom = 2,
    kPlaneFrustumTop = 3,
    kPlaneFrustumNear = 4,
    kPlaneFrustumFar = 5,
    kPlaneFrustumCount = 6
};
