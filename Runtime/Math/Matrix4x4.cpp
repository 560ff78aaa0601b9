#include "Runtime/Math/Matrix4x4.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/MathConstants.h"

void Matrix4x4SetIdentity(Matrix4x4f& m)
{
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Matrix4x4Transpose(Matrix4x4f& m)
{
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(m.Get(row, column), m.Get(column, row));
}

namespace
{
// Subtracts factor times the pivot row from a row, in the given columns. The identity
// half is touched only where the pivot row has a non-zero entry, which keeps the zeros
// of the identity exact.
void EliminateRow(float* row, const float* pivot, float factor, int firstColumn)
{
    for (int c = firstColumn; c < 4; ++c)
        row[c] -= factor * pivot[c];
    for (int c = 4; c < 8; ++c)
        if (pivot[c] != 0.0f)
            row[c] -= factor * pivot[c];
}

void SwapIfLarger(float*& upper, float*& lower, int column)
{
    if (std::fabs(lower[column]) > std::fabs(upper[column]))
        std::swap(upper, lower);
}
}

bool Matrix4x4Invert(const Matrix4x4f& in, Matrix4x4f& out)
{
    float rows[4][8];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            rows[r][c] = in.Get(r, c);
            rows[r][c + 4] = (r == c) ? 1.0f : 0.0f;
        }
    }
    float* r0 = rows[0];
    float* r1 = rows[1];
    float* r2 = rows[2];
    float* r3 = rows[3];
    bool singular = false;

    // Column 0: the largest magnitude bubbles up from the bottom row.
    SwapIfLarger(r2, r3, 0);
    SwapIfLarger(r1, r2, 0);
    SwapIfLarger(r0, r1, 0);
    if (r0[0] == 0.0f)
        singular = true;
    else
    {
        float m1 = r1[0] / r0[0], m2 = r2[0] / r0[0], m3 = r3[0] / r0[0];
        EliminateRow(r1, r0, m1, 1);
        EliminateRow(r2, r0, m2, 1);
        EliminateRow(r3, r0, m3, 1);

        SwapIfLarger(r2, r3, 1);
        SwapIfLarger(r1, r2, 1);
        if (r1[1] == 0.0f)
            singular = true;
        else
        {
            m2 = r2[1] / r1[1];
            m3 = r3[1] / r1[1];
            EliminateRow(r2, r1, m2, 2);
            EliminateRow(r3, r1, m3, 2);

            SwapIfLarger(r2, r3, 2);
            if (r2[2] == 0.0f)
                singular = true;
            else
            {
                m3 = r3[2] / r2[2];
                EliminateRow(r3, r2, m3, 3);
                if (r3[3] == 0.0f)
                    singular = true;
            }
        }
    }
    if (singular)
    {
        std::memset(out.m_Data, 0, sizeof(out.m_Data));
        return false;
    }

    // Back substitution, from the last row up.
    float s = 1.0f / r3[3];
    for (int c = 4; c < 8; ++c)
        r3[c] *= s;

    float m2 = r2[3];
    s = 1.0f / r2[2];
    for (int c = 4; c < 8; ++c)
        r2[c] = s * (r2[c] - r3[c] * m2);
    float m1 = r1[3];
    for (int c = 4; c < 8; ++c)
        r1[c] -= r3[c] * m1;
    float m0 = r0[3];
    for (int c = 4; c < 8; ++c)
        r0[c] -= r3[c] * m0;

    m1 = r1[2];
    s = 1.0f / r1[1];
    for (int c = 4; c < 8; ++c)
        r1[c] = s * (r1[c] - r2[c] * m1);
    m0 = r0[2];
    for (int c = 4; c < 8; ++c)
        r0[c] -= r2[c] * m0;

    m0 = r0[1];
    s = 1.0f / r0[0];
    for (int c = 4; c < 8; ++c)
        r0[c] = s * (r0[c] - r1[c] * m0);

    const float* result[4] = {r0, r1, r2, r3};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.Get(r, c) = result[r][c + 4];
    return true;
}

bool Matrix4x4IsIdentity(const Matrix4x4f& m, float epsilon)
{
    for (int i = 0; i < 16; ++i)
    {
        float expected = (i % 5 == 0) ? 1.0f : 0.0f;
        if (!(std::fabs(m.m_Data[i] - expected) < epsilon))
            return false;
    }
    return true;
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(q, rotation);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            out.Get(row, column) = (row < 3 && column < 3) ? rotation.Get(row, column) : 0.0f;
    out.Get(3, 3) = 1.0f;
}

void Matrix4x4SetTRS(Matrix4x4f& m, const Vector3f& p, const Quaternionf& q, const Vector3f& s)
{
    QuaternionToMatrix4x4(q, m);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) *= s[column];
    m.Get(0, 3) = p.x;
    m.Get(1, 3) = p.y;
    m.Get(2, 3) = p.z;
}

void Matrix4x4SetOrtho(Matrix4x4f& m, float left, float right, float bottom, float top, float zNear, float zFar)
{
    std::memset(m.m_Data, 0, sizeof(m.m_Data));
    m.Get(0, 0) = 2.0f / (right - left);
    m.Get(0, 3) = -(left + right) / (right - left);
    m.Get(1, 1) = 2.0f / (top - bottom);
    m.Get(1, 3) = -(bottom + top) / (top - bottom);
    m.Get(2, 2) = -2.0f / (zFar - zNear);
    m.Get(2, 3) = -(zFar + zNear) / (zFar - zNear);
    m.Get(3, 3) = 1.0f;
}

void Matrix4x4SetPerspective(Matrix4x4f& m, float fov, float aspect, float zNear, float zFar)
{
    float halfAngle = fov * 0.5f / 360.0f * kTwoPI;
    float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    std::memset(m.m_Data, 0, sizeof(m.m_Data));
    m.Get(0, 0) = cotangent / aspect;
    m.Get(1, 1) = cotangent;
    m.Get(2, 2) = (zNear + zFar) / (zNear - zFar);
    m.Get(2, 3) = 2.0f * zNear * zFar / (zNear - zFar);
    m.Get(3, 2) = -1.0f;
}
