#include "Runtime/Math/Intersection.h"

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    return box.SqrDistanceToPoint(sphere.m_Center) < sphere.m_Radius * sphere.m_Radius;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& t)
{
    const Vector3f e1 = b - a;
    const Vector3f e2 = c - a;
    const Vector3f p = Cross(ray.m_Direction, e2);
    const float det = Dot(e1, p);
    if (!(std::fabs(det) >= 1e-6f))
        return false;
    const float inverse = 1.0f / det;
    const Vector3f toOrigin = ray.m_Origin - a;
    const float u = inverse * Dot(toOrigin, p);
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3f q = Cross(toOrigin, e1);
    const float v = inverse * Dot(ray.m_Direction, q);
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float distance = inverse * Dot(e2, q);
    if (distance < 0.0f)
        return false;
    t = distance;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    float t;
    return IntersectRayTriangle(ray, a, b, c, t);
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t)
{
    const float denominator = Dot(plane.m_Normal, ray.m_Direction);
    if (!(std::fabs(denominator) >= 1e-6f))
        return false;
    t = (-Dot(plane.m_Normal, ray.m_Origin) - plane.m_Distance) / denominator;
    return t > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& point)
{
    const Vector3f along = b - a;
    const float denominator = Dot(plane.m_Normal, along);
    if (!(std::fabs(denominator) >= 1e-6f))
        return false;
    const float t = (-Dot(plane.m_Normal, a) - plane.m_Distance) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    point = a + along * t;
    return true;
}
