/*
 * Copies vectors and quaternions component by component between the engine's types and the kit's,
 * in the same order and with no change of unit, axis or length.
 */
#pragma once
// The engine's math values to the kit's and back.

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "platform/physics_kit/PhysicsKitTypes.h"

inline physkit::Vec3 ToKit(const Vector3f& v)
{
    return physkit::Vec3{v.x, v.y, v.z};
}
inline physkit::Quat ToKit(const Quaternionf& q)
{
    return physkit::Quat{q.x, q.y, q.z, q.w};
}
inline Vector3f FromKit(const physkit::Vec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}
inline Quaternionf FromKit(const physkit::Quat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}
