#pragma once
// OrmelEngine.Matrix4x4: 4x4 transforms acting on column vectors, translation in
// m03, m13, m23. Sixteen floats column by column (the first digit of a name is the row,
// the second the column), so element (row, column) is index row + 4 * column. The
// layout is the native Matrix4x4f's.
#include <bit>
#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector4.h"

namespace OrmelEngine
{
struct Matrix4x4
{
    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;

    // Indices outside 0 to 15 raise "Invalid matrix index!". Row and column are not
    // checked one by one: only their combined index is.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    float get_Item(int32_t row, int32_t column) const;
    void set_Item(int32_t row, int32_t column, float value);

    Vector4 GetColumn(int32_t i) const;
    Vector4 GetRow(int32_t i) const;
    void SetColumn(int32_t i, Vector4 v);
    void SetRow(int32_t i, Vector4 v);

    static Matrix4x4 get_zero();
    static Matrix4x4 get_identity();
    static Matrix4x4 Scale(Vector3 v);
    static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s);
    void SetTRS(Vector3 pos, Quaternion q, Vector3 s);
    // A singular matrix inverts to all zeros.
    static Matrix4x4 Inverse(Matrix4x4 m);
    Matrix4x4 get_inverse() const;
    static Matrix4x4 Transpose(Matrix4x4 m);
    Matrix4x4 get_transpose() const;
    // False for a singular matrix.
    static bool Invert(Matrix4x4 inMatrix, Matrix4x4& dest);
    bool get_isIdentity() const;
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // fov is the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);

    // Projective: divides by the transformed w (a w of 0 gives infinities).
    Vector3 MultiplyPoint(Vector3 v) const;
    // Affine: the bottom row is ignored.
    Vector3 MultiplyPoint3x4(Vector3 v) const;
    // The 3x3 part only.
    Vector3 MultiplyVector(Vector3 v) const;

    static Matrix4x4 op_Multiply(Matrix4x4 lhs, Matrix4x4 rhs);
    static Vector4 op_Multiply(Matrix4x4 lhs, Vector4 v);
    // Approximate, column by column as Vector4.
    static bool op_Equality(Matrix4x4 lhs, Matrix4x4 rhs);
    static bool op_Inequality(Matrix4x4 lhs, Matrix4x4 rhs);

    bool Equals(brevix::Object* other) const;
    int32_t GetHashCode() const;
    // Four tab-separated rows, each ending in a line feed.
    brevix::String* ToString() const;
    brevix::String* ToString(brevix::String* format) const;

    // The bindings: value arguments go to the engine by address.
    static Matrix4x4 INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s);
    static Matrix4x4 INTERNAL_CALL_Inverse(Matrix4x4& m);
    static Matrix4x4 INTERNAL_CALL_Transpose(Matrix4x4& m);
    static bool INTERNAL_CALL_Invert(Matrix4x4& inMatrix, Matrix4x4& dest);

    BREVIX_VALUETYPE(Matrix4x4)
};

// The engine's kernel sums lhs(r, k) * rhs(k, c) over k in order, as the product is
// defined, so script and native products agree to the bit.
inline Matrix4x4 Matrix4x4::op_Multiply(Matrix4x4 lhs, Matrix4x4 rhs)
{
    Matrix4x4f result = std::bit_cast<Matrix4x4f>(lhs);
    Matrix4x4MultiplyInPlace(result, std::bit_cast<Matrix4x4f>(rhs));
    return std::bit_cast<Matrix4x4>(result);
}

inline Matrix4x4 operator*(Matrix4x4 lhs, Matrix4x4 rhs) { return Matrix4x4::op_Multiply(lhs, rhs); }
inline Vector4 operator*(Matrix4x4 lhs, Vector4 v) { return Matrix4x4::op_Multiply(lhs, v); }
inline bool operator==(Matrix4x4 lhs, Matrix4x4 rhs) { return Matrix4x4::op_Equality(lhs, rhs); }
inline bool operator!=(Matrix4x4 lhs, Matrix4x4 rhs) { return Matrix4x4::op_Inequality(lhs, rhs); }
} // namespace OrmelEngine
