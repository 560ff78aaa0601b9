#pragma once
// The engine's 4x4 matrix, column by column: element (row, column) is
// m_Data[row + 4 * column]. Vectors are columns and matrices act from the left, so in
// A * B the matrix B acts first; a transform keeps its translation in column 3.
// Projections follow the OpenGL clip convention (camera down -z, depth -1 to 1).

#include <cstring>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

struct Matrix4x4f
{
    float m_Data[16];

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    float Get(int row, int column) const { return m_Data[row + column * 4]; }
};

struct Matrix3x3f;

void Matrix4x4SetIdentity(Matrix4x4f& m);
inline void Matrix4x4Copy(Matrix4x4f& destination, const Matrix4x4f& source)
{
    std::memmove(destination.m_Data, source.m_Data, sizeof(source.m_Data));
}
// The 3x3 block, zero translation, bottom row 0, 0, 0, 1.
void Matrix4x4FromMatrix3x3(Matrix4x4f& out, const Matrix3x3f& in);
// The identity with column 3 = (t, 1).
void Matrix4x4SetTranslate(Matrix4x4f& m, const Vector3f& t);
// The diagonal s.x, s.y, s.z, 1.
void Matrix4x4SetScale(Matrix4x4f& m, const Vector3f& s);
// m becomes m * Scale(s): the four elements of columns 0, 1, 2 are scaled by s.x, s.y, s.z.
void Matrix4x4Scale(Matrix4x4f& m, const Vector3f& s);
// m becomes m * Translate(t): column 3 gains m * (t, 0).
void Matrix4x4Translate(Matrix4x4f& m, const Vector3f& t);
// Rows 0, 1, 2 of the 3x3 block = a, b, c; zero translation; bottom row 0, 0, 0, 1.
void Matrix4x4SetBasisTransposed(Matrix4x4f& m, const Vector3f& a, const Vector3f& b, const Vector3f& c);
// Columns 0, 1, 2 = the axes, column 3 = (origin, 1).
void Matrix4x4SetPositionAndBasis(Matrix4x4f& m, const Vector3f& origin, const Vector3f& x, const Vector3f& y,
                                  const Vector3f& z);
// The rotation of q translated by p, and its inverse.
void Matrix4x4SetTR(Matrix4x4f& m, const Vector3f& p, const Quaternionf& q);
void Matrix4x4SetTRInverse(Matrix4x4f& m, const Vector3f& p, const Quaternionf& q);
void Matrix4x4Transpose(Matrix4x4f& m);
// General inverse by Gauss-Jordan elimination with partial pivoting; `in` may be `out`.
// A singular matrix, or one with an element that is not a number (or whose inverse would
// hold one), leaves all sixteen elements of `out` 0 and gives false.
bool Matrix4x4Invert(const Matrix4x4f& in, Matrix4x4f& out);
// The inverse of an affine matrix through the adjugate of its 3x3 block. A block whose
// squared determinant is below 1e-25 leaves all sixteen elements of `out` 0 and gives
// false. `in` may be `out`.
bool Matrix4x4InvertAffine(const Matrix4x4f& in, Matrix4x4f& out);
// The full determinant, evaluated in double precision for the extra range.
double Matrix4x4Determinant(const Matrix4x4f& m);
// Every element differs from the identity's by strictly less than epsilon.
bool Matrix4x4IsIdentity(const Matrix4x4f& m, float epsilon);
// All sixteen differences are strictly below epsilon in magnitude.
bool Matrix4x4CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon);
// What the axes (columns 0, 1, 2) do: 0 no scale, 1 uniform scale (its factor written to
// uniformScale), 2 non-uniform scale. uniformScale is 1 unless the result is 1. Callers
// pass 1e-5.
int ComputeTransformType(const Matrix4x4f& m, float& uniformScale, float epsilon);
// out = lhs * rhs for affine matrices: the top three rows are computed as if both bottom
// rows were 0, 0, 0, 1, and out's bottom row is set so. The inputs are read before out is
// written, so out may be either of them.
void MultiplyAffineMatrices(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& out);
// m becomes m * o; o may be m.
inline void Matrix4x4MultiplyInPlace(Matrix4x4f& m, const Matrix4x4f& o)
{
    // Each result column is the sum of the left matrix's columns scaled by one column of
    // the right matrix, four lanes at a time. Everything is read before m is written.
    typedef float Float4 __attribute__((vector_size(16)));
    Float4 lhs[4];
    std::memcpy(lhs, m.m_Data, sizeof(lhs));
    Float4 result[4];
    for (int c = 0; c < 4; ++c)
    {
        const float* rhs = o.m_Data + c * 4;
        result[c] = lhs[0] * rhs[0] + lhs[1] * rhs[1] + lhs[2] * rhs[2] + lhs[3] * rhs[3];
    }
    std::memcpy(m.m_Data, result, sizeof(result));
}

// m * (p, 1), the full four rows.
inline Vector4f MultiplyPoint4(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector4f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3),
                    m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3));
}
// m * (p, 1) divided by its w. A w within 1e-7 of 0 gives (0, 0, 0) and false rather than an
// infinity.
inline bool PerspectiveMultiplyPoint3(const Matrix4x4f& m, const Vector3f& p, Vector3f& out)
{
    const Vector4f v = MultiplyPoint4(m, p);
    if (!(v.w > 1e-7f || v.w < -1e-7f))
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    out = Vector3f(v.x / v.w, v.y / v.w, v.z / v.w);
    return true;
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);
// The rotation of q with its columns scaled by s, translated by p.
void Matrix4x4SetTRS(Matrix4x4f& m, const Vector3f& p, const Quaternionf& q, const Vector3f& s);
void Matrix4x4SetFrustum(Matrix4x4f& m, float left, float right, float bottom, float top, float zNear, float zFar);
void Matrix4x4SetOrtho(Matrix4x4f& m, float left, float right, float bottom, float top, float zNear, float zFar);
// fov is the vertical field of view in degrees.
void Matrix4x4SetPerspective(Matrix4x4f& m, float fov, float aspect, float zNear, float zFar);
// Symmetric perspective with aspect 1 from the cotangent of half the field of view.
void Matrix4x4SetPerspectiveCotan(Matrix4x4f& m, float cotangent, float zNear, float zFar);

// Arrays of vectors through one matrix; a count of 0 or less does nothing. Directions go
// through the upper-left 3x3 block, points through the top three rows with w = 1 (no
// division). The strided forms take elements a byte stride apart, for vertex and particle
// buffers; the elements need no alignment.
void TransformDirections3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformDirections3x3Strided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride,
                                   int count);
void TransformPoints3x4Strided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count);
