#pragma once
// The engine's 4x4 matrix, column by column: element (row, column) is
// m_Data[row + 4 * column]. Vectors are columns and matrices act from the left, so in
// A * B the matrix B acts first; a transform keeps its translation in column 3.
// Projections follow the OpenGL clip convention (camera down -z, depth -1 to 1).

#include <cstring>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

struct Matrix4x4f
{
    float m_Data[16];

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    float Get(int row, int column) const { return m_Data[row + column * 4]; }
};

void Matrix4x4SetIdentity(Matrix4x4f& m);
void Matrix4x4Transpose(Matrix4x4f& m);
// General inverse by Gauss-Jordan elimination with partial pivoting; `in` may be `out`.
// A singular matrix leaves all sixteen elements of `out` 0 and gives false.
bool Matrix4x4Invert(const Matrix4x4f& in, Matrix4x4f& out);
// Every element differs from the identity's by strictly less than epsilon.
bool Matrix4x4IsIdentity(const Matrix4x4f& m, float epsilon);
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

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);
// The rotation of q with its columns scaled by s, translated by p.
void Matrix4x4SetTRS(Matrix4x4f& m, const Vector3f& p, const Quaternionf& q, const Vector3f& s);
void Matrix4x4SetOrtho(Matrix4x4f& m, float left, float right, float bottom, float top, float zNear, float zFar);
// fov is the vertical field of view in degrees.
void Matrix4x4SetPerspective(Matrix4x4f& m, float fov, float aspect, float zNear, float zFar);
