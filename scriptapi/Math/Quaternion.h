#pragma once
// OrmelEngine.Quaternion: rotations, w last. Products, comparison and text are computed
// here; the geometric constructions bind the engine's math through internal calls.
// The layout is the native Quaternionf's.
#include <cstdint>

#include "Runtime/Math/Quaternion.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Quaternion
{
    float x, y, z, w;

    static constexpr float kEpsilon = 0.000001f;

    void ctor(float inX, float inY, float inZ, float inW);

    static Quaternion get_identity();
    static float Dot(Quaternion a, Quaternion b);

    // Degrees about an axis of any length; an axis no longer than 0.000001 gives identity.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
    // A zero forward logs "Look rotation viewing vector is zero" and gives identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards);
    static Quaternion LookRotation(Vector3 forward);
    void SetLookRotation(Vector3 view, Vector3 up);
    static Quaternion Slerp(Quaternion from, Quaternion to, float t);
    static Quaternion Lerp(Quaternion from, Quaternion to, float t);
    // The conjugate, not normalised.
    static Quaternion Inverse(Quaternion rotation);
    // Degrees, not wrapped beyond what the conversion gives.
    Vector3 get_eulerAngles() const;
    static Quaternion Euler(float inX, float inY, float inZ);
    static Quaternion Euler(Vector3 euler);

    // rhs is applied first, then lhs.
    static Quaternion op_Multiply(Quaternion lhs, Quaternion rhs);
    static Vector3 op_Multiply(Quaternion rotation, Vector3 point);
    // q and -q describe one rotation but are unequal: the test is Dot > 0.999999.
    static bool op_Inequality(Quaternion lhs, Quaternion rhs);

    bool Equals(brevix::Object* other) const;
    int32_t GetHashCode() const;
    brevix::String* ToString() const;

    // The bindings: value arguments go to the engine by address.
    static Quaternion INTERNAL_CALL_AngleAxis(float angle, Vector3& axis);
    static Quaternion INTERNAL_CALL_FromToRotation(Vector3& fromDirection, Vector3& toDirection);
    static Quaternion INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards);
    static Quaternion INTERNAL_CALL_Slerp(Quaternion& from, Quaternion& to, float t);
    static Quaternion INTERNAL_CALL_Lerp(Quaternion& from, Quaternion& to, float t);
    static Quaternion INTERNAL_CALL_Inverse(Quaternion& rotation);
    static Vector3 Internal_ToEulerRad(Quaternion rotation);
    static Vector3 INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation);
    static Quaternion Internal_FromEulerRad(Vector3 euler);
    static Quaternion INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler);

    BREVIX_VALUETYPE(Quaternion)
};

// The products are the engine's own formulas, inline, so script and native rotations
// agree to the bit and cost the same. The values cross field by field: a whole-value
// bit_cast keeps the compiler from vectorising loops over points.
inline Quaternion Quaternion::op_Multiply(Quaternion lhs, Quaternion rhs)
{
    Quaternionf r = Quaternionf(lhs.x, lhs.y, lhs.z, lhs.w) * Quaternionf(rhs.x, rhs.y, rhs.z, rhs.w);
    return Quaternion{r.x, r.y, r.z, r.w};
}

inline Vector3 Quaternion::op_Multiply(Quaternion rotation, Vector3 point)
{
    Vector3f r = RotateVectorByQuat(Quaternionf(rotation.x, rotation.y, rotation.z, rotation.w),
                                    Vector3f(point.x, point.y, point.z));
    return Vector3{r.x, r.y, r.z};
}

inline Quaternion operator*(Quaternion lhs, Quaternion rhs) { return Quaternion::op_Multiply(lhs, rhs); }
inline Vector3 operator*(Quaternion rotation, Vector3 point) { return Quaternion::op_Multiply(rotation, point); }
inline bool operator!=(Quaternion lhs, Quaternion rhs) { return Quaternion::op_Inequality(lhs, rhs); }
} // namespace OrmelEngine
