// The internal calls behind the script math types Quaternion, Matrix4x4 and Bounds.
// Their value-type arguments arrive by reference and have the layouts of the native
// Vector3f, Quaternionf, Matrix4x4f, AABB and Ray.

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/MathConstants.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "platform/script_runtime/Runtime.h"

namespace
{
// Thin adapters between script calls and the native math library: most functions pass their
// arguments straight to one library routine and return its result by value. The work done here is
// mainly at the edges, where blend factors are limited to 0..1, lengths are checked before
// dividing, and degenerate directions get a fallback rotation. No state is kept between calls, so
// the functions can run in any order. The table at the end pairs each function with the script
// name it answers to.
float Clamp01(float t)
{
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

// ---- OrmelEngine.Quaternion --------------------------------------------------------

Quaternionf Quaternion_INTERNAL_CALL_AngleAxis(float angle, const Vector3f& axis)
{
    // The axis need not be unit length, as its length is divided out below; one too short to give
    // a direction yields no rotation.
    float length = Magnitude(axis);
    if (length <= 1e-6f)
        return Quaternionf::identity();
    // Degrees to half the angle in radians.
    float halfAngle = angle / 360.0f * 2.0f * kPI * 0.5f;
    // For 90 degrees about (0, 2, 0), halfAngle is pi/4 and length 2, so y = 2 * 0.7071 / 2 =
    // 0.7071 and w = 0.7071, a unit quaternion.
    float s = std::sin(halfAngle);
    return Quaternionf(axis.x * s / length, axis.y * s / length, axis.z * s / length, std::cos(halfAngle));
}

Quaternionf Quaternion_INTERNAL_CALL_FromToRotation(const Vector3f& fromDirection, const Vector3f& toDirection)
{
    return FromToQuaternion(fromDirection, toDirection);
}

Quaternionf Quaternion_INTERNAL_CALL_LookRotation(const Vector3f& forward, const Vector3f& upwards)
{
    Quaternionf result = Quaternionf::identity();
    // Success here is the ordinary case; the code below runs only when forward and upwards give no
    // usable frame.
    if (LookRotation(forward, upwards, result))
        return result;
    // Tells the two failures apart: a forward with real length can still be used without upwards,
    // while a near-zero one cannot. The threshold also keeps the division by forwardLength away
    // from zero.
    float forwardLength = Magnitude(forward);
    if (forwardLength > 1e-5f)
    {
        // Forward parallel to up: no up direction to honour, so only the forward axis is
        // turned onto the view direction.
        Matrix3x3f m;
        FromToRotationMatrix(Vector3f::zAxis, forward / forwardLength, m);
        MatrixToQuaternion(m, result);
        return result;
    }
    // A zero view direction is logged rather than thrown, and the script carries on with an
    // unrotated result.
    LogString("Look rotation viewing vector is zero");
    return Quaternionf::identity();
}

Quaternionf Quaternion_INTERNAL_CALL_Slerp(const Quaternionf& from, const Quaternionf& to, float t)
{
    // A t outside 0..1 stops at an end instead of extrapolating: 1.5 acts as 1 and -0.2 as 0.
    return QuaternionSlerp(from, to, Clamp01(t));
}

Quaternionf Quaternion_INTERNAL_CALL_Lerp(const Quaternionf& from, const Quaternionf& to, float t)
{
    t = Clamp01(t);
    // Toward whichever of to and -to is nearer, so the blend takes the shorter way.
    float sign = Dot(from, to) < 0.0f ? -1.0f : 1.0f;
    // Component-wise blend from from to sign * to. With sign -1 the end point is -to, which is the
    // same rotation as to, so t = 1 may return the negated components.
    Quaternionf r(from.x + t * (sign * to.x - from.x), from.y + t * (sign * to.y - from.y),
                  from.z + t * (sign * to.z - from.z), from.w + t * (sign * to.w - from.w));
    // A straight blend cuts inside the unit sphere, so it is scaled back to length 1. For unit
    // inputs the sign choice keeps the length at or above about 0.707, reached at t = 0.5 when the
    // dot product is 0.
    float length = Magnitude(r);
    return Quaternionf(r.x / length, r.y / length, r.z / length, r.w / length);
}

Quaternionf Quaternion_INTERNAL_CALL_Inverse(const Quaternionf& rotation)
{
    // The conjugate equals the inverse only for a unit quaternion; no division by the squared
    // length takes place, so callers must pass a normalised rotation.
    return Conjugate(rotation);
}

Vector3f Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf& rotation)
{
    float length = Magnitude(rotation);
    Quaternionf unit = Quaternionf::identity();
    // Scripts can pass unnormalised values: (0, 0, 0, 2) becomes (0, 0, 0, 1) before conversion.
    // Below the threshold, including for all zeros, unit stays identity.
    if (length >= 1e-5f)
        unit = Quaternionf(rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length);
    return QuaternionToEuler(unit);
}

Quaternionf Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f& euler)
{
    return EulerToQuaternion(euler);
}

// ---- OrmelEngine.Matrix4x4 ---------------------------------------------------------

Matrix4x4f Matrix4x4_INTERNAL_CALL_Inverse(const Matrix4x4f& m)
{
    // A singular matrix comes back as the zeros the inversion leaves.
    Matrix4x4f result = m;
    // Source and destination are the same local copy, so the caller's matrix is left alone. The
    // success flag is dropped here; Matrix4x4_INTERNAL_CALL_Invert is the call that reports it.
    Matrix4x4Invert(result, result);
    return result;
}

Matrix4x4f Matrix4x4_INTERNAL_CALL_Transpose(const Matrix4x4f& m)
{
    // The transpose works in place, and m refers to the script's own value, hence the copy.
    Matrix4x4f result = m;
    Matrix4x4Transpose(result);
    return result;
}

bool Matrix4x4_INTERNAL_CALL_Invert(const Matrix4x4f& inMatrix, Matrix4x4f& dest)
{
    return Matrix4x4Invert(inMatrix, dest);
}

bool Matrix4x4_get_isIdentity(const Matrix4x4f& self)
{
    // Compared with a tolerance, so a matrix that has picked up small rounding errors still counts
    // as identity.
    return Matrix4x4IsIdentity(self, 1e-5f);
}

Matrix4x4f Matrix4x4_INTERNAL_CALL_TRS(const Vector3f& pos, const Quaternionf& q, const Vector3f& s)
{
    Matrix4x4f result;
    Matrix4x4SetTRS(result, pos, q, s);
    return result;
}

Matrix4x4f Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f result;
    Matrix4x4SetOrtho(result, left, right, bottom, top, zNear, zFar);
    return result;
}

Matrix4x4f Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4f result;
    // The arguments go through as given, with no range check on this side.
    Matrix4x4SetPerspective(result, fov, aspect, zNear, zFar);
    return result;
}

// ---- OrmelEngine.Bounds ------------------------------------------------------------

bool Bounds_INTERNAL_CALL_Internal_Contains(const AABB& m, const Vector3f& point)
{
    return m.ContainsPoint(point);
}

float Bounds_INTERNAL_CALL_Internal_SqrDistance(const AABB& m, const Vector3f& point)
{
    return m.SqrDistanceToPoint(point);
}

bool Bounds_INTERNAL_CALL_Internal_IntersectRay(const Ray& ray, const AABB& bounds, float& dist)
{
    // The hit distance goes back through dist, a reference to the caller's variable, while the
    // return value tells whether there was a hit.
    return IntersectRayAABB(ray, bounds, &dist);
}

// Names are matched as text, so each must agree exactly with the script-side class and method. A
// new function in this file needs its own entry here to be reachable from scripts.
const InternalCallRegistration kMathInternalCalls[] = {
    {"OrmelEngine.Quaternion::INTERNAL_CALL_AngleAxis", InternalCallAddress(&Quaternion_INTERNAL_CALL_AngleAxis)},
    {"OrmelEngine.Quaternion::INTERNAL_CALL_FromToRotation", InternalCallAddress(&Quaternion_INTERNAL_CALL_FromToRotation)},
    {"OrmelEngine.Quaternion::INTERNAL_CALL_LookRotation", InternalCallAddress(&Quaternion_INTERNAL_CALL_LookRotation)},
    {"OrmelEngine.Quaternion::INTERNAL_CALL_Slerp", InternalCallAddress(&Quaternion_INTERNAL_CALL_Slerp)},
    {"OrmelEngine.Quaternion::INTERNAL_CALL_Lerp", InternalCallAddress(&Quaternion_INTERNAL_CALL_Lerp)},
    {"OrmelEngine.Quaternion::INTERNAL_CALL_Inverse", InternalCallAddress(&Quaternion_INTERNAL_CALL_Inverse)},
    {"OrmelEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", InternalCallAddress(&Quaternion_INTERNAL_CALL_Internal_ToEulerRad)},
    {"OrmelEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", InternalCallAddress(&Quaternion_INTERNAL_CALL_Internal_FromEulerRad)},
    {"OrmelEngine.Matrix4x4::INTERNAL_CALL_Inverse", InternalCallAddress(&Matrix4x4_INTERNAL_CALL_Inverse)},
    {"OrmelEngine.Matrix4x4::INTERNAL_CALL_Transpose", InternalCallAddress(&Matrix4x4_INTERNAL_CALL_Transpose)},
    {"OrmelEngine.Matrix4x4::INTERNAL_CALL_Invert", InternalCallAddress(&Matrix4x4_INTERNAL_CALL_Invert)},
    {"OrmelEngine.Matrix4x4::get_isIdentity", InternalCallAddress(&Matrix4x4_get_isIdentity)},
    {"OrmelEngine.Matrix4x4::INTERNAL_CALL_TRS", InternalCallAddress(&Matrix4x4_INTERNAL_CALL_TRS)},
    {"OrmelEngine.Matrix4x4::Ortho", InternalCallAddress(&Matrix4x4_Ortho)},
    {"OrmelEngine.Matrix4x4::Perspective", InternalCallAddress(&Matrix4x4_Perspective)},
    {"OrmelEngine.Bounds::INTERNAL_CALL_Internal_Contains", InternalCallAddress(&Bounds_INTERNAL_CALL_Internal_Contains)},
    {"OrmelEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance", InternalCallAddress(&Bounds_INTERNAL_CALL_Internal_SqrDistance)},
    {"OrmelEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay", InternalCallAddress(&Bounds_INTERNAL_CALL_Internal_IntersectRay)},
};
ORMEL_HAND_IN_INTERNAL_CALLS(kMathInternalCalls);
}
