#pragma once
// Small conversions that every 2D physics component shares: the clamp of stored values, the
// turn of a rotation about z, and the rigid 2D frame a body carries.

#include <cmath>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"

// Degrees to radians as the stored settings are converted.
const float kPhysics2DDegreesToRadians = 0.017453292f;

// The step the 2D world takes when no time manager gives the fixed delta time.
const float kPhysics2DDefaultFixedDeltaTime = 0.02f;

// The value within [lowest, highest]; a value that is not a number becomes lowest, so that
// nothing a damaged file holds reaches the simulation as NaN.
inline float ClampPhysics2DValue(float value, float lowest, float highest)
{
    if (!(value >= lowest))
        return lowest;
    return value > highest ? highest : value;
}

inline bool IsFinite2D(float x, float y)
{
    return std::isfinite(x) && std::isfinite(y);
}

// The turn of a rotation about the z axis: 2 atan2(q.z, q.w).
inline float ZAngleOfRotation(const Quaternionf& q)
{
    return 2.0f * std::atan2(q.z, q.w);
}

// The rotation by an angle (radians) about the z axis.
inline Quaternionf ZRotation(float angle)
{
    return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

// The rigid transform that rotates by angle about z and then translates by (x, y).
inline Matrix4x4f ZRotationTranslation(float angle, float x, float y)
{
    Matrix4x4f m;
    Matrix4x4SetIdentity(m);
    float c = std::cos(angle), s = std::sin(angle);
    m.Get(0, 0) = c;
    m.Get(0, 1) = -s;
    m.Get(1, 0) = s;
    m.Get(1, 1) = c;
    m.Get(0, 3) = x;
    m.Get(1, 3) = y;
    return m;
}

// A 2D point of the collider carried as (x, y, 0, 1); only x and y of the result are used.
inline Vector2f TransformPoint2D(const Matrix4x4f& m, const Vector2f& p)
{
    return Vector2f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3), m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3));
}
