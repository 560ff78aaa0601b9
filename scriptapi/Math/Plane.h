#pragma once
// OrmelEngine.Plane: a unit (or zero) normal and a distance; p lies on the plane when
// Dot(normal, p) + distance is 0.
#include "scriptapi/Math/Ray.h"

namespace OrmelEngine
{
struct Plane
{
    Vector3 m_Normal;
    float m_Distance;

    // Through a point.
    void ctor(Vector3 inNormal, Vector3 inPoint);
    // At a distance, taken as it is.
    void ctor(Vector3 inNormal, float d);
    // Through three points, with the normal along Cross(b - a, c - a).
    void ctor(Vector3 a, Vector3 b, Vector3 c);

    Vector3 get_normal() const;
    float get_distance() const;
    // True when the ray meets the plane in front of its origin; `enter` is the distance
    // along the ray, 0 for a ray parallel to the plane.
    bool Raycast(Ray ray, float& enter) const;

    BREVIX_VALUETYPE(Plane)
};
} // namespace OrmelEngine
