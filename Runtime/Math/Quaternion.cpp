/*
 * Converts rotations between quaternions, 3x3 matrices and Euler angles, and builds them from
 * directions. The matrix is the common middle step: quaternions become Euler angles through it,
 * and the from-to and look rotations are laid out as matrices before MatrixToQuaternion turns them
 * into quaternions. Interpolation and angle measurement work on the quaternion components
 * directly. Nothing is kept between calls.
 */
#include "Runtime/Math/Quaternion.h"

#include <algorithm>

#include "Runtime/Math/MathConstants.h"
#include "Runtime/Math/Matrix3x3.h"

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    // Doubling first gives the 2xy-style products of the standard formula. A quarter turn about z,
    // (0, 0, 0.7071, 0.7071), has zz = wz = 1, so the first row becomes (0, -1, 0).
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;

    out.Get(0, 0) = 1.0f - (yy + zz);
    out.Get(0, 1) = xy - wz;
    out.Get(0, 2) = xz + wy;
    out.Get(1, 0) = xy + wz;
    out.Get(1, 1) = 1.0f - (xx + zz);
    out.Get(1, 2) = yz - wx;
    out.Get(2, 0) = xz - wy;
    out.Get(2, 1) = yz + wx;
    out.Get(2, 2) = 1.0f - (xx + yy);
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out)
{
    // For a rotation matrix the trace plus 1 is 4w². The identity has trace 3, so root is 2, w is
    // 1 and the remaining factor is 0.25. A positive trace keeps root above 1, well away from a
    // division by zero.
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        float root = std::sqrt(trace + 1.0f);
        out.w = 0.5f * root;
        root = 0.5f / root;
        out.x = (m.Get(2, 1) - m.Get(1, 2)) * root;
        out.y = (m.Get(0, 2) - m.Get(2, 0)) * root;
        out.z = (m.Get(1, 0) - m.Get(0, 1)) * root;
    }
    else
    {
        // The largest diagonal element decides which component is computed first; ties
        // keep the lower index.
        static const int kNext[3] = {1, 2, 0};
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];

        // Here root is twice the chosen component. A half turn about x has diagonal (1, -1, -1): i
        // is 0, root is 2, x becomes 1 and the others 0.
        float root = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        float* component[3] = {&out.x, &out.y, &out.z};
        *component[i] = 0.5f * root;
        root = 0.5f / root;
        out.w = (m.Get(k, j) - m.Get(j, k)) * root;
        *component[j] = (m.Get(j, i) + m.Get(i, j)) * root;
        *component[k] = (m.Get(k, i) + m.Get(i, k)) * root;
    }
    // Normalising removes the drift left by rounding or a matrix that is slightly off orthonormal.
    float length = Magnitude(out);
    out = Quaternionf(out.x / length, out.y / length, out.z / length, out.w / length);
}

namespace
{
// Angles from asin and atan2 are brought into [-0.0001, 2 pi - 0.0001].
float WrapAngle(float angle)
{
    // The tolerance lets a rounding error such as -0.00005 stay beside 0 instead of jumping to
    // almost a full turn, while -0.5 becomes about 5.783.
    if (angle < -0.0001f)
        return angle + kTwoPI;
    if (angle > 6.2830853f)
        return angle - kTwoPI;
    return angle;
}
}

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler)
{
    // This element is -sin(x). The pairs given to atan2 below share the factor cos(x), which
    // cancels while it is clearly above 0; beyond 0.999, within about 2.6 degrees of the pole,
    // they are too small to trust.
    float a = m.Get(1, 2);
    if (a < 0.999f && a > -0.999f)
    {
        euler.x = WrapAngle(std::asin(-a));
        euler.y = WrapAngle(std::atan2(m.Get(0, 2), m.Get(2, 2)));
        euler.z = WrapAngle(std::atan2(m.Get(1, 0), m.Get(1, 1)));
        return true;
    }
    if (a >= 0.999f)
    {
        // At x = -90 degrees, written as 270, only the sum of y and z shows in the matrix, so y
        // takes all of it and z is 0.
        euler.x = kPI * 1.5f;
        euler.y = WrapAngle(std::atan2(-m.Get(0, 1), m.Get(0, 0)));
        euler.z = 0.0f;
        return false;
    }
    // At x = +90 degrees only y minus z can be recovered, and y takes it.
    euler.x = kPI * 0.5f;
    euler.y = WrapAngle(std::atan2(m.Get(0, 1), m.Get(0, 0)));
    euler.z = 0.0f;
    return false;
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    float sx = std::sin(euler.x * 0.5f), cx = std::cos(euler.x * 0.5f);
    float sy = std::sin(euler.y * 0.5f), cy = std::cos(euler.y * 0.5f);
    float sz = std::sin(euler.z * 0.5f), cz = std::cos(euler.z * 0.5f);

    // The rotation about y applied last: qy * qx, then times qz.
    Quaternionf p(sx * cy, cx * sy, -sx * sy, cx * cy);
    // The product with (0, 0, sz, cz), its zero terms dropped.
    return Quaternionf(p.x * cz + p.y * sz, p.y * cz - p.x * sz, p.w * sz + p.z * cz, p.w * cz - p.z * sz);
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    Vector3f euler;
    // The result is ignored: in gimbal lock the caller gets the fallback angles with no sign of
    // it.
    MatrixToEuler(m, euler);
    return euler;
}

Quaternionf QuaternionSlerp(const Quaternionf& a, Quaternionf b, float t)
{
    float d = Dot(a, b);
    // q and -q are the same rotation, so flipping b selects the shorter arc. It also keeps d
    // non-negative for the test below.
    if (d < 0.0f)
    {
        d = -d;
        b = Quaternionf(-b.x, -b.y, -b.z, -b.w);
    }
    // Below 0.95 the sine stays above 0.31. With d = 0.7071 and t = 0.5 both weights come to
    // 0.3827 / 0.7071, about 0.541.
    if (d < 0.95f)
    {
        float angle = std::acos(d);
        float sinAngle = std::sin(angle);
        float wa = std::sin((1.0f - t) * angle);
        float wb = std::sin(t * angle);
        return Quaternionf((b.x * wb + a.x * wa) / sinAngle, (b.y * wb + a.y * wa) / sinAngle,
                           (b.z * wb + a.z * wa) / sinAngle, (b.w * wb + a.w * wa) / sinAngle);
    }
    // Close rotations: a normalised straight line is accurate and cannot divide by a
    // vanishing sine.
    Quaternionf r(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    float length = Magnitude(r);
    return Quaternionf(r.x / length, r.y / length, r.z / length, r.w / length);
}

float QuaternionAngle(const Quaternionf& a, const Quaternionf& b)
{
    // The dot product is the cosine of half the angle, its sign meaningless. The cap matters
    // because rounding can push it just past 1, where acos gives NaN.
    return 2.0f * std::acos(std::min(std::fabs(Dot(a, b)), 1.0f));
}

void FromToRotationMatrix(const Vector3f& from, const Vector3f& to, Matrix3x3f& out)
{
    float e = Dot(from, to);
    if (static_cast<double>(e) > 0.999999)
    {
        out.SetIdentity();
        return;
    }
    if (static_cast<double>(e) < -0.999999)
    {
        // Opposite vectors: a half turn about any axis perpendicular to from.
        Vector3f left(0.0f, from.z, -from.y);
        // The first candidate vanishes when from lies along x; the second is then close to unit
        // length.
        if (SqrMagnitude(left) < 1e-6f)
            left = Vector3f(-from.z, 0.0f, from.x);
        left = Normalize(left);
        Vector3f up = Cross(left, from);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out.Get(r, c) = up[r] * up[c] - from[r] * from[c] - left[r] * left[c];
        return;
    }
    Vector3f v = Cross(from, to);
    // Nearly parallel vectors have returned by now, so Dot(v, v) is not zero. Turning x into y
    // gives e = 0, v = (0, 0, 1) and h = 1, hence a first column of (0, 1, 0).
    float h = (1.0f - e) / Dot(v, v);
    out.Get(0, 0) = e + h * v.x * v.x;
    out.Get(0, 1) = h * v.x * v.y - v.z;
    out.Get(0, 2) = h * v.x * v.z + v.y;
    out.Get(1, 0) = h * v.x * v.y + v.z;
    out.Get(1, 1) = e + h * v.y * v.y;
    out.Get(1, 2) = h * v.y * v.z - v.x;
    out.Get(2, 0) = h * v.x * v.z - v.y;
    out.Get(2, 1) = h * v.y * v.z + v.x;
    out.Get(2, 2) = e + h * v.z * v.z;
}

Quaternionf FromToQuaternionSafe(const Vector3f& from, const Vector3f& to)
{
    Matrix3x3f m;
    FromToRotationMatrix(from, to, m);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    float fromLength = Magnitude(from);
    float toLength = Magnitude(to);
    if (fromLength < 1e-5f || toLength < 1e-5f)
        return Quaternionf::identity();
    return FromToQuaternionSafe(from / fromLength, to / toLength);
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    float forwardLength = Magnitude(forward);
    if (forwardLength < 1e-5f)
    {
        out.SetIdentity();
        return false;
    }
    Vector3f z = forward / forwardLength;
    Vector3f x = Cross(up, z);
    float xLength = Magnitude(x);
    // This length is up's length times the sine of its angle to forward, so a tiny up fails too. A
    // NaN length passes here and is stopped by the check on y.
    if (xLength < 1e-5f)
    {
        out.SetIdentity();
        return false;
    }
    x /= xLength;
    // The cross product order makes the basis right-handed: z = (0, 0, 1) and up = (0, 1, 0) give
    // x = (1, 0, 0) and y = (0, 1, 0). Unlike the earlier failures, one after this point leaves
    // out unwritten.
    Vector3f y = Cross(z, x);
    // Written so that a not-a-number basis fails too instead of being handed out.
    if (!(std::fabs(SqrMagnitude(y) - 1.0f) < 1e-6f))
        return false;
    for (int r = 0; r < 3; ++r)
    {
        out.Get(r, 0) = x[r];
        out.Get(r, 1) = y[r];
        out.Get(r, 2) = z[r];
    }
    return true;
}

bool LookRotation(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    // The local matrix absorbs the identity written on failure, so the caller's quaternion is not
    // touched.
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, m))
        return false;
    MatrixToQuaternion(m, out);
    return true;
}
