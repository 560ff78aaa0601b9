#pragma once
// A 3x3 matrix, column by column: element (row, column) is m_Data[row + 3 * column]. Like
// the 4x4 matrix it acts on column vectors from the left.

#include "Runtime/Math/Vector3.h"

struct Matrix4x4f;

struct Matrix3x3f
{
    float m_Data[9];

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    float Get(int row, int column) const { return m_Data[row + column * 3]; }

    void SetIdentity()
    {
        for (int i = 0; i < 9; ++i)
            m_Data[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    }
};

inline void Matrix3x3SetIdentity(Matrix3x3f& m) { m.SetIdentity(); }
// Row 0 = a, row 1 = b, row 2 = c.
void Matrix3x3SetRows(Matrix3x3f& m, const Vector3f& a, const Vector3f& b, const Vector3f& c);
// The diagonal s, zeros elsewhere.
void Matrix3x3SetScale(Matrix3x3f& m, const Vector3f& s);
// The upper-left 3x3 block.
void Matrix3x3FromMatrix4x4(Matrix3x3f& out, const Matrix4x4f& in);
// m becomes m * o. Both are read before m is written, so o may be m.
void Matrix3x3MultiplyInPlace(Matrix3x3f& m, const Matrix3x3f& o);
// m becomes its inverse, through the 4x4 inverse of m widened with a unit corner; a
// singular m becomes all zeros and gives false.
bool Matrix3x3Invert(Matrix3x3f& m);
// m becomes the transpose of its inverse (the normal matrix); all zeros and false when
// m is singular.
bool Matrix3x3InvertTranspose(Matrix3x3f& m);
