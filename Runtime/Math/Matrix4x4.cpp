#include "Runtime/Math/Matrix4x4.h"

#include <algorithm>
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

void Matrix4x4FromMatrix3x3(Matrix4x4f& out, const Matrix3x3f& in)
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            out.Get(row, column) = (row < 3 && column < 3) ? in.Get(row, column) : 0.0f;
    out.Get(3, 3) = 1.0f;
}

void Matrix4x4SetTranslate(Matrix4x4f& m, const Vector3f& t)
{
    Matrix4x4SetIdentity(m);
    m.Get(0, 3) = t.x;
    m.Get(1, 3) = t.y;
    m.Get(2, 3) = t.z;
}

void Matrix4x4SetScale(Matrix4x4f& m, const Vector3f& s)
{
    std::memset(m.m_Data, 0, sizeof(m.m_Data));
    m.Get(0, 0) = s.x;
    m.Get(1, 1) = s.y;
    m.Get(2, 2) = s.z;
    m.Get(3, 3) = 1.0f;
}

void Matrix4x4Scale(Matrix4x4f& m, const Vector3f& s)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            m.Get(row, column) *= s[column];
}

void Matrix4x4Translate(Matrix4x4f& m, const Vector3f& t)
{
    for (int row = 0; row < 4; ++row)
        m.Get(row, 3) += m.Get(row, 0) * t.x + m.Get(row, 1) * t.y + m.Get(row, 2) * t.z;
}

void Matrix4x4SetBasisTransposed(Matrix4x4f& m, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    Matrix4x4SetIdentity(m);
    for (int column = 0; column < 3; ++column)
    {
        m.Get(0, column) = a[column];
        m.Get(1, column) = b[column];
        m.Get(2, column) = c[column];
    }
}

void Matrix4x4SetPositionAndBasis(Matrix4x4f& m, const Vector3f& origin, const Vector3f& x, const Vector3f& y,
                                  const Vector3f& z)
{
    const Vector3f* columns[4] = {&x, &y, &z, &origin};
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) = (*columns[column])[row];
        m.Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
}

void Matrix4x4SetTR(Matrix4x4f& m, const Vector3f& p, const Quaternionf& q)
{
    QuaternionToMatrix4x4(q, m);
    m.Get(0, 3) = p.x;
    m.Get(1, 3) = p.y;
    m.Get(2, 3) = p.z;
}

void Matrix4x4SetTRInverse(Matrix4x4f& m, const Vector3f& p, const Quaternionf& q)
{
    QuaternionToMatrix4x4(Conjugate(q), m);
    Matrix4x4Translate(m, -p);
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
    // Not a number anywhere has no inverse; the elimination would not always meet it in a
    // pivot, and infinities can make one on the way.
    for (float value : in.m_Data)
        if (std::isnan(value))
        {
            std::memset(out.m_Data, 0, sizeof(out.m_Data));
            return false;
        }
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
        for (int c = 4; c < 8; ++c)
            if (std::isnan(result[r][c]))
            {
                std::memset(out.m_Data, 0, sizeof(out.m_Data));
                return false;
            }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.Get(r, c) = result[r][c + 4];
    return true;
}

bool Matrix4x4InvertAffine(const Matrix4x4f& in, Matrix4x4f& out)
{
    const float m00 = in.Get(0, 0), m01 = in.Get(0, 1), m02 = in.Get(0, 2);
    const float m10 = in.Get(1, 0), m11 = in.Get(1, 1), m12 = in.Get(1, 2);
    const float m20 = in.Get(2, 0), m21 = in.Get(2, 1), m22 = in.Get(2, 2);

    // Terms of one sign are summed first, which loses less to cancellation.
    const float terms[6] = {m00 * m11 * m22, m01 * m12 * m20, m02 * m10 * m21,
                            -m02 * m11 * m20, -m01 * m10 * m22, -m00 * m12 * m21};
    float positive = 0.0f, negative = 0.0f;
    for (float term : terms)
    {
        if (term >= 0.0f)
            positive += term;
        else
            negative += term;
    }
    float det = positive + negative;
    // A not-a-number determinant fails too: nothing of it could be inverted.
    if (!(det * det >= 1e-25f))
    {
        std::memset(out.m_Data, 0, sizeof(out.m_Data));
        return false;
    }

    float inverseDet = 1.0f / det;
    Matrix4x4f result;
    result.Get(0, 0) = (m11 * m22 - m12 * m21) * inverseDet;
    result.Get(0, 1) = (m02 * m21 - m01 * m22) * inverseDet;
    result.Get(0, 2) = (m01 * m12 - m02 * m11) * inverseDet;
    result.Get(1, 0) = (m12 * m20 - m10 * m22) * inverseDet;
    result.Get(1, 1) = (m00 * m22 - m02 * m20) * inverseDet;
    result.Get(1, 2) = (m02 * m10 - m00 * m12) * inverseDet;
    result.Get(2, 0) = (m10 * m21 - m11 * m20) * inverseDet;
    result.Get(2, 1) = (m01 * m20 - m00 * m21) * inverseDet;
    result.Get(2, 2) = (m00 * m11 - m01 * m10) * inverseDet;
    const float tx = in.Get(0, 3), ty = in.Get(1, 3), tz = in.Get(2, 3);
    for (int row = 0; row < 3; ++row)
    {
        result.Get(row, 3) = -(result.Get(row, 0) * tx + result.Get(row, 1) * ty + result.Get(row, 2) * tz);
        result.Get(3, row) = 0.0f;
    }
    result.Get(3, 3) = 1.0f;
    out = result;
    return true;
}

double Matrix4x4Determinant(const Matrix4x4f& m)
{
    double e[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            e[r][c] = m.Get(r, c);
    // Expansion along the first two rows: each 2x2 minor of rows 0 and 1 times its
    // complementary minor of rows 2 and 3.
    auto low = [&](int a, int b) { return e[0][a] * e[1][b] - e[0][b] * e[1][a]; };
    auto high = [&](int a, int b) { return e[2][a] * e[3][b] - e[2][b] * e[3][a]; };
    return low(0, 1) * high(2, 3) - low(0, 2) * high(1, 3) + low(0, 3) * high(1, 2) + low(1, 2) * high(0, 3) -
           low(1, 3) * high(0, 2) + low(2, 3) * high(0, 1);
}

bool Matrix4x4CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < epsilon))
            return false;
    return true;
}

int ComputeTransformType(const Matrix4x4f& m, float& uniformScale, float epsilon)
{
    double lengths[3];
    for (int column = 0; column < 3; ++column)
    {
        double x = m.Get(0, column), y = m.Get(1, column), z = m.Get(2, column);
        lengths[column] = std::sqrt(x * x + y * y + z * z);
    }
    double shortest = std::min(lengths[0], std::min(lengths[1], lengths[2]));
    double longest = std::max(lengths[0], std::max(lengths[1], lengths[2]));
    uniformScale = 1.0f;
    double e = epsilon;
    if (shortest >= 1.0 - e && longest <= 1.0 + e)
        return 0;
    if (shortest != 0.0 && longest / shortest < 1.0 + e)
    {
        uniformScale = static_cast<float>(shortest);
        return 1;
    }
    return 2;
}

void MultiplyAffineMatrices(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& out)
{
    // Both bottom rows are taken to be 0, 0, 0, 1: rhs's is not read.
    Matrix4x4f result;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 4; ++column)
            result.Get(row, column) = lhs.Get(row, 0) * rhs.Get(0, column) + lhs.Get(row, 1) * rhs.Get(1, column) +
                                      lhs.Get(row, 2) * rhs.Get(2, column);
        result.Get(row, 3) += lhs.Get(row, 3);
    }
    result.Get(3, 0) = 0.0f;
    result.Get(3, 1) = 0.0f;
    result.Get(3, 2) = 0.0f;
    result.Get(3, 3) = 1.0f;
    out = result;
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
    Matrix4x4FromMatrix3x3(out, rotation);
}

void Matrix4x4SetTRS(Matrix4x4f& m, const Vector3f& p, const Quaternionf& q, const Vector3f& s)
{
    Matrix4x4SetTR(m, p, q);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) *= s[column];
}

void Matrix4x4SetFrustum(Matrix4x4f& m, float left, float right, float bottom, float top, float zNear, float zFar)
{
    std::memset(m.m_Data, 0, sizeof(m.m_Data));
    m.Get(0, 0) = 2.0f * zNear / (right - left);
    m.Get(0, 2) = (right + left) / (right - left);
    m.Get(1, 1) = 2.0f * zNear / (top - bottom);
    m.Get(1, 2) = (top + bottom) / (top - bottom);
    m.Get(2, 2) = -(zFar + zNear) / (zFar - zNear);
    m.Get(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    m.Get(3, 2) = -1.0f;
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
    Matrix4x4SetPerspectiveCotan(m, cotangent, zNear, zFar);
    m.Get(0, 0) = cotangent / aspect;
}

void Matrix4x4SetPerspectiveCotan(Matrix4x4f& m, float cotangent, float zNear, float zFar)
{
    std::memset(m.m_Data, 0, sizeof(m.m_Data));
    m.Get(0, 0) = cotangent;
    m.Get(1, 1) = cotangent;
    m.Get(2, 2) = (zNear + zFar) / (zNear - zFar);
    m.Get(2, 3) = 2.0f * zNear * zFar / (zNear - zFar);
    m.Get(3, 2) = -1.0f;
}

// ---- Arrays of vectors ------------------------------------------------------------------------

namespace
{
Vector3f MultiplyDirection(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.m_Data[0] * v.x + m.m_Data[4] * v.y + m.m_Data[8] * v.z,
                    m.m_Data[1] * v.x + m.m_Data[5] * v.y + m.m_Data[9] * v.z,
                    m.m_Data[2] * v.x + m.m_Data[6] * v.y + m.m_Data[10] * v.z);
}

Vector3f MultiplyPoint(const Matrix4x4f& m, const Vector3f& v)
{
    return MultiplyDirection(m, v) + Vector3f(m.m_Data[12], m.m_Data[13], m.m_Data[14]);
}

// Buffers of interleaved vertex data keep no alignment promise: elements are copied in
// and out as bytes.
template <Vector3f (*Apply)(const Matrix4x4f&, const Vector3f&)>
void TransformStrided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    const unsigned char* source = static_cast<const unsigned char*>(in);
    unsigned char* destination = static_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i)
    {
        Vector3f v;
        std::memcpy(&v, source, sizeof(v));
        v = Apply(m, v);
        std::memcpy(destination, &v, sizeof(v));
        source += inStride;
        destination += outStride;
    }
}
}

void TransformDirections3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = MultiplyDirection(m, in[i]);
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = MultiplyPoint(m, in[i]);
}

void TransformDirections3x3Strided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride,
                                   int count)
{
    TransformStrided<MultiplyDirection>(m, in, inStride, out, outStride, count);
}

void TransformPoints3x4Strided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    TransformStrided<MultiplyPoint>(m, in, inStride, out, outStride, count);
}
