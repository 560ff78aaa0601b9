#pragma once
// OrmelEngine.Vector3: positions, directions and scales. The layout is the native
// Vector3f's, so values cross into engine code by address without conversion.
#include <cstdint>

#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
struct Vector3
{
    float x, y, z;

    static constexpr float kEpsilon = 0.00001f;

    void ctor(float inX, float inY, float inZ);
    void ctor(float inX, float inY);

    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);

    static Vector3 get_zero();
    static Vector3 get_one();
    static Vector3 get_forward();
    static Vector3 get_back();
    static Vector3 get_up();
    static Vector3 get_down();
    static Vector3 get_left();
    static Vector3 get_right();

    float get_magnitude() const;
    static float Magnitude(Vector3 a);
    float get_sqrMagnitude() const;
    static float SqrMagnitude(Vector3 a);
    // Vectors no longer than kEpsilon normalise to zero.
    void Normalize();
    Vector3 get_normalized() const;
    static Vector3 Normalize(Vector3 value);

    static float Dot(Vector3 lhs, Vector3 rhs);
    static Vector3 Cross(Vector3 lhs, Vector3 rhs);
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    // Degrees in [0, 180]; 90 when either vector is zero.
    static float Angle(Vector3 from, Vector3 to);
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 Lerp(Vector3 from, Vector3 to, float t);
    static Vector3 Scale(Vector3 a, Vector3 b);
    void Scale(Vector3 scale);
    static Vector3 Min(Vector3 lhs, Vector3 rhs);
    static Vector3 Max(Vector3 lhs, Vector3 rhs);

    static Vector3 op_Addition(Vector3 a, Vector3 b);
    static Vector3 op_Subtraction(Vector3 a, Vector3 b);
    static Vector3 op_UnaryNegation(Vector3 a);
    static Vector3 op_Multiply(Vector3 a, float d);
    static Vector3 op_Multiply(float d, Vector3 a);
    static Vector3 op_Division(Vector3 a, float d);
    // Approximate: the squared length of the difference is below kSqrEqualityThreshold.
    static bool op_Equality(Vector3 lhs, Vector3 rhs);
    static bool op_Inequality(Vector3 lhs, Vector3 rhs);

    // Exact, component by component, and only against a boxed Vector3.
    bool Equals(brevix::Object* other) const;
    int32_t GetHashCode() const;
    brevix::String* ToString() const;
    brevix::String* ToString(brevix::String* format) const;

    BREVIX_VALUETYPE(Vector3)
};

inline Vector3 operator+(Vector3 a, Vector3 b) { return Vector3::op_Addition(a, b); }
inline Vector3 operator-(Vector3 a, Vector3 b) { return Vector3::op_Subtraction(a, b); }
inline Vector3 operator-(Vector3 a) { return Vector3::op_UnaryNegation(a); }
inline Vector3 operator*(Vector3 a, float d) { return Vector3::op_Multiply(a, d); }
inline Vector3 operator*(float d, Vector3 a) { return Vector3::op_Multiply(d, a); }
inline Vector3 operator/(Vector3 a, float d) { return Vector3::op_Division(a, d); }
inline bool operator==(Vector3 lhs, Vector3 rhs) { return Vector3::op_Equality(lhs, rhs); }
inline bool operator!=(Vector3 lhs, Vector3 rhs) { return Vector3::op_Inequality(lhs, rhs); }
} // namespace OrmelEngine
