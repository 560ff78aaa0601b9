#pragma once
// Rotations as unit quaternions (x, y, z, w), w last; the identity is (0, 0, 0, 1).
// Euler angles are radians and mean: about z first, then x, then y.

#include <cmath>

#include "Runtime/Math/Vector3.h"

struct Matrix3x3f;

struct Quaternionf
{
    float x, y, z, w;

    Quaternionf() = default;
    Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }
};

inline float Dot(const Quaternionf& a, const Quaternionf& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float Magnitude(const Quaternionf& q) { return std::sqrt(Dot(q, q)); }
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }

// The Hamilton product: rhs is applied first, then lhs.
inline Quaternionf operator*(const Quaternionf& lhs, const Quaternionf& rhs)
{
    return Quaternionf(lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                       lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                       lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                       lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z);
}

// Rotates a point through the rotation matrix of q, without normalising q.
inline Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& p)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return Vector3f((1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
                    (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
                    (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z);
}

// Conversions between rotations; quaternions given to them are taken to be of unit length.
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out);
// False in the two gimbal-lock cases, with the angles of their fallback.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler);
Quaternionf EulerToQuaternion(const Vector3f& euler);
Vector3f QuaternionToEuler(const Quaternionf& q);

// Interpolates along the shorter arc; t is not clamped.
Quaternionf QuaternionSlerp(const Quaternionf& a, Quaternionf b, float t);
// The angle of the rotation between two unit quaternions, radians in [0, pi].
float QuaternionAngle(const Quaternionf& a, const Quaternionf& b);

// The rotation turning one unit vector into another.
void FromToRotationMatrix(const Vector3f& from, const Vector3f& to, Matrix3x3f& out);
Quaternionf FromToQuaternionSafe(const Vector3f& from, const Vector3f& to);
// The same for vectors of any length; the identity when either is shorter than 1e-5.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);

// The rotation whose z axis is forward and whose y axis leans toward up. False when
// forward is (almost) zero or parallel to up.
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out);
// On false the quaternion is left as it was.
bool LookRotation(const Vector3f& forward, const Vector3f& up, Quaternionf& out);
