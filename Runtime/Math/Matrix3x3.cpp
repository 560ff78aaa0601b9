#include "Runtime/Math/Matrix3x3.h"

#include <utility>

#include "Runtime/Math/Matrix4x4.h"

void Matrix3x3SetRows(Matrix3x3f& m, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    for (int column = 0; column < 3; ++column)
    {
        m.Get(0, column) = a[column];
        m.Get(1, column) = b[column];
        m.Get(2, column) = c[column];
    }
}

void Matrix3x3SetScale(Matrix3x3f& m, const Vector3f& s)
{
    for (int i = 0; i < 9; ++i)
        m.m_Data[i] = 0.0f;
    m.Get(0, 0) = s.x;
    m.Get(1, 1) = s.y;
    m.Get(2, 2) = s.z;
}

void Matrix3x3FromMatrix4x4(Matrix3x3f& out, const Matrix4x4f& in)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out.Get(row, column) = in.Get(row, column);
}

void Matrix3x3MultiplyInPlace(Matrix3x3f& m, const Matrix3x3f& o)
{
    Matrix3x3f result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.Get(r, c) = m.Get(r, 0) * o.Get(0, c) + m.Get(r, 1) * o.Get(1, c) + m.Get(r, 2) * o.Get(2, c);
    m = result;
}

bool Matrix3x3Invert(Matrix3x3f& m)
{
    Matrix4x4f wide;
    Matrix4x4FromMatrix3x3(wide, m);
    bool inverted = Matrix4x4Invert(wide, wide);
    // Copied back either way: the singular case leaves zeros.
    Matrix3x3FromMatrix4x4(m, wide);
    return inverted;
}

bool Matrix3x3InvertTranspose(Matrix3x3f& m)
{
    bool inverted = Matrix3x3Invert(m);
    std::swap(m.Get(0, 1), m.Get(1, 0));
    std::swap(m.Get(0, 2), m.Get(2, 0));
    std::swap(m.Get(1, 2), m.Get(2, 1));
    return inverted;
}
