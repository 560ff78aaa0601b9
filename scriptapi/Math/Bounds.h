#pragma once
// OrmelEngine.Bounds: an axis-aligned box by centre and extents (half the size). The
// layout is the native AABB's; the point and ray queries are the engine's.
#include <cstdint>

#include "scriptapi/Math/Ray.h"

namespace OrmelEngine
{
struct Bounds
{
    Vector3 m_Center;
    Vector3 m_Extents;

    void ctor(Vector3 center, Vector3 size);

    Vector3 get_center() const;
    void set_center(Vector3 value);
    Vector3 get_extents() const;
    void set_extents(Vector3 value);
    Vector3 get_size() const;
    void set_size(Vector3 value);
    Vector3 get_min() const;
    void set_min(Vector3 value);
    Vector3 get_max() const;
    void set_max(Vector3 value);
    void SetMinMax(Vector3 min, Vector3 max);

    void Encapsulate(Vector3 point);
    void Encapsulate(Bounds bounds);
    void Expand(float amount);
    void Expand(Vector3 amount);
    // Touching faces intersect.
    bool Intersects(Bounds bounds) const;
    // The faces belong to the box.
    bool Contains(Vector3 point) const;
    // 0 inside the box.
    float SqrDistance(Vector3 point) const;
    bool IntersectRay(Ray ray) const;
    // `distance` is where the ray enters, negative from inside; left alone on a miss.
    bool IntersectRay(Ray ray, float& distance) const;

    // Approximate, centre and extents as Vector3.
    static bool op_Equality(Bounds lhs, Bounds rhs);
    static bool op_Inequality(Bounds lhs, Bounds rhs);

    bool Equals(brevix::Object* other) const;
    int32_t GetHashCode() const;
    brevix::String* ToString() const;
    brevix::String* ToString(brevix::String* format) const;

    // The bindings: value arguments go to the engine by address.
    static bool Internal_Contains(Bounds m, Vector3 point);
    static bool INTERNAL_CALL_Internal_Contains(Bounds& m, Vector3& point);
    static float Internal_SqrDistance(Bounds m, Vector3 point);
    static float INTERNAL_CALL_Internal_SqrDistance(Bounds& m, Vector3& point);
    static bool Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance);
    static bool INTERNAL_CALL_Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance);

    BREVIX_VALUETYPE(Bounds)
};

inline bool operator==(Bounds lhs, Bounds rhs) { return Bounds::op_Equality(lhs, rhs); }
inline bool operator!=(Bounds lhs, Bounds rhs) { return Bounds::op_Inequality(lhs, rhs); }
} // namespace OrmelEngine
