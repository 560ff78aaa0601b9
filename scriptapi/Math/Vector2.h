/*
 * Declares the script vector of two floats and gives C++ code ordinary operators for it. The
 * operators at the end forward to the static op_ methods that scripts call as well, so both sides
 * share one set of rules, including the tolerance in ==. Vector3 is included because the
 * conversions take and return it by value.
 */
#pragma once
// OrmelEngine.Vector2: touch and mouse positions, UI sizes. The layout is the native
// Vector2f's.
#include <cstdint>

#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Vector2
{
    // Order matters: these two floats are matched against the native type at compile time.
    float x, y;

    // A length, not a squared length; compare it with get_magnitude.
    static constexpr float kEpsilon = 0.00001f;

    void ctor(float inX, float inY);

    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);

    static Vector2 get_zero();
    static Vector2 get_one();
    static Vector2 get_up();

    float get_magnitude() const;
    float get_sqrMagnitude() const;
    static float SqrMagnitude(Vector2 a);
    // Vectors no longer than kEpsilon normalise to zero.
    void Normalize();
    // Returns a new vector and leaves this one alone, whereas Normalize overwrites it.
    Vector2 get_normalized() const;

    static float Dot(Vector2 lhs, Vector2 rhs);
    // Degrees in [0, 180]; 90 when either vector is zero.
    static float Angle(Vector2 from, Vector2 to);
    static float Distance(Vector2 a, Vector2 b);
    // t is clamped to [0, 1], so the result stays between the end points.
    static Vector2 Lerp(Vector2 from, Vector2 to, float t);
    // Multiplies component by component: (2, 3) and (4, 5) give (8, 15).
    static Vector2 Scale(Vector2 a, Vector2 b);

    static Vector2 op_Addition(Vector2 a, Vector2 b);
    static Vector2 op_Subtraction(Vector2 a, Vector2 b);
    static Vector2 op_UnaryNegation(Vector2 a);
    static Vector2 op_Multiply(Vector2 a, float d);
    static Vector2 op_Multiply(float d, Vector2 a);
    static Vector2 op_Division(Vector2 a, float d);
    // Tolerant, unlike Equals, so do not swap one for the other in lookups that also use
    // GetHashCode.
    static bool op_Equality(Vector2 lhs, Vector2 rhs);
    static bool op_Inequality(Vector2 lhs, Vector2 rhs);
    // z is dropped; the other way z is 0.
    static Vector2 op_Implicit(Vector3 v);
    static Vector3 op_Implicit(Vector2 v);

    bool Equals(brevix::Object* other) const;
    int32_t GetHashCode() const;
    brevix::String* ToString() const;

    BREVIX_VALUETYPE(Vector2)
};

inline Vector2 operator+(Vector2 a, Vector2 b) { return Vector2::op_Addition(a, b); }
inline Vector2 operator-(Vector2 a, Vector2 b) { return Vector2::op_Subtraction(a, b); }
inline Vector2 operator-(Vector2 a) { return Vector2::op_UnaryNegation(a); }
inline Vector2 operator*(Vector2 a, float d) { return Vector2::op_Multiply(a, d); }
inline Vector2 operator*(float d, Vector2 a) { return Vector2::op_Multiply(d, a); }
inline Vector2 operator/(Vector2 a, float d) { return Vector2::op_Division(a, d); }
inline bool operator==(Vector2 lhs, Vector2 rhs) { return Vector2::op_Equality(lhs, rhs); }
inline bool operator!=(Vector2 lhs, Vector2 rhs) { return Vector2::op_Inequality(lhs, rhs); }
} // namespace OrmelEngine
