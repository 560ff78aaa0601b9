/*
 * Declares the four-float vector shared by scripts and C++ code, with inline operators that
 * forward to the op_ functions, so both sides get the same arithmetic and the same approximate
 * equality.
 */
#pragma once
// OrmelEngine.Vector4: homogeneous points, matrix rows and columns. The layout is the
// native Vector4f's.
#include <cstdint>

#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
struct Vector4
{
    // The order is part of the contract with native code; the source file checks the offsets of x
    // and w at compile time.
    float x, y, z, w;

    static constexpr float kEpsilon = 0.00001f;

    void ctor(float inX, float inY, float inZ, float inW);

    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);

    static Vector4 get_zero();
    float get_sqrMagnitude() const;
    static float SqrMagnitude(Vector4 a);
    static float Dot(Vector4 a, Vector4 b);

    static Vector4 op_Subtraction(Vector4 a, Vector4 b);
    static Vector4 op_Multiply(Vector4 a, float d);
    static Vector4 op_Division(Vector4 a, float d);
    // Compares within a threshold, unlike Equals, so the two can disagree on nearly equal vectors.
    static bool op_Equality(Vector4 lhs, Vector4 rhs);
    static bool op_Inequality(Vector4 lhs, Vector4 rhs);
    // z and w are 0.
    static Vector4 op_Implicit(Vector2 v);

    // False for null and for a boxed value of another type.
    bool Equals(brevix::Object* other) const;
    int32_t GetHashCode() const;
    brevix::String* ToString() const;

    BREVIX_VALUETYPE(Vector4)
};

inline Vector4 operator-(Vector4 a, Vector4 b) { return Vector4::op_Subtraction(a, b); }
inline Vector4 operator*(Vector4 a, float d) { return Vector4::op_Multiply(a, d); }
inline Vector4 operator/(Vector4 a, float d) { return Vector4::op_Division(a, d); }
inline bool operator==(Vector4 lhs, Vector4 rhs) { return Vector4::op_Equality(lhs, rhs); }
inline bool operator!=(Vector4 lhs, Vector4 rhs) { return Vector4::op_Inequality(lhs, rhs); }
} // namespace OrmelEngine
