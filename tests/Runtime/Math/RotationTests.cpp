// Quaternion and rotation helpers: conversions, Euler angles and their gimbal cases,
// interpolation and angles, from-to and look rotations, orthonormal bases, robust
// normalisation, the transform matrices built on them, and what each does with input
// that is not a number, denormal or zero.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Runtime/Math/MathConstants.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
Quaternionf AxisAngle(const Vector3f& unitAxis, float radians)
{
    float s = std::sin(radians * 0.5f);
    return Quaternionf(unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5f));
}

void ExpectSameRotation(const Quaternionf& a, const Quaternionf& b)
{
    EXPECT_NEAR(std::fabs(Dot(a, b)), 1.0f, 1e-5f) << a.x << " " << a.y << " " << a.z << " " << a.w;
}

TEST(Rotations, MatrixAndQuaternionConvertBothWaysThroughEveryBranch)
{
    // Half turns about each axis have trace -1 and take the diagonal branch for x, y, z;
    // the others take the trace branch.
    const Quaternionf cases[] = {
        AxisAngle(Vector3f::xAxis, kPI),          AxisAngle(Vector3f::yAxis, kPI),
        AxisAngle(Vector3f::zAxis, kPI),          AxisAngle(Normalize(Vector3f(1, 2, 3)), 2.5f),
        AxisAngle(Normalize(Vector3f(-1, 0, 1)), 0.3f), Quaternionf::identity(),
    };
    for (const Quaternionf& q : cases)
    {
        Matrix3x3f m;
        QuaternionToMatrix3x3(q, m);
        Quaternionf back;
        MatrixToQuaternion(m, back);
        ExpectSameRotation(back, q);
        EXPECT_NEAR(Magnitude(back), 1.0f, 1e-6f);
    }
}

TEST(Rotations, EulerAnglesWrapAndReportGimbalLock)
{
    Vector3f e = QuaternionToEuler(Quaternionf::identity());
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_EQ(e.y, 0.0f);
    EXPECT_EQ(e.z, 0.0f);
    EXPECT_NEAR(QuaternionToEuler(AxisAngle(Vector3f::xAxis, -0.5f)).x, kTwoPI - 0.5f, 1e-5f);
    EXPECT_NEAR(QuaternionToEuler(AxisAngle(Vector3f::xAxis, -0.00005f)).x, -0.00005f, 1e-7f);

    Matrix3x3f m;
    Vector3f angles;
    QuaternionToMatrix3x3(AxisAngle(Vector3f::xAxis, kPI * 0.5f), m);
    EXPECT_FALSE(MatrixToEuler(m, angles));
    EXPECT_NEAR(angles.x, kPI * 0.5f, 1e-6f);
    EXPECT_EQ(angles.z, 0.0f);
    QuaternionToMatrix3x3(AxisAngle(Vector3f::xAxis, -kPI * 0.5f), m);
    EXPECT_FALSE(MatrixToEuler(m, angles));
    EXPECT_NEAR(angles.x, kPI * 1.5f, 1e-6f);

    // z first, then x, then y, and back again.
    Vector3f euler(0.4f, 1.1f, 2.0f);
    Quaternionf q = EulerToQuaternion(euler);
    ExpectSameRotation(q, AxisAngle(Vector3f::yAxis, 1.1f) * AxisAngle(Vector3f::xAxis, 0.4f) *
                              AxisAngle(Vector3f::zAxis, 2.0f));
    Vector3f back = QuaternionToEuler(q);
    EXPECT_NEAR(back.x, 0.4f, 1e-5f);
    EXPECT_NEAR(back.y, 1.1f, 1e-5f);
    EXPECT_NEAR(back.z, 2.0f, 1e-5f);
}

TEST(Rotations, SlerpTakesTheShorterArc)
{
    Quaternionf q = AxisAngle(Vector3f::yAxis, 0.7f);
    Quaternionf minusQ(-q.x, -q.y, -q.z, -q.w);
    Quaternionf half = QuaternionSlerp(q, minusQ, 0.5f);
    EXPECT_NEAR(Dot(half, q), 1.0f, 1e-6f);

    Quaternionf a = Quaternionf::identity();
    Quaternionf b = AxisAngle(Vector3f::zAxis, 2.0f);
    ExpectSameRotation(QuaternionSlerp(a, b, 0.25f), AxisAngle(Vector3f::zAxis, 0.5f));
    // Nearly equal rotations blend linearly and stay unit length.
    Quaternionf c = AxisAngle(Vector3f::zAxis, 0.1f);
    Quaternionf near = QuaternionSlerp(a, c, 0.5f);
    EXPECT_NEAR(Magnitude(near), 1.0f, 1e-6f);
    ExpectSameRotation(near, AxisAngle(Vector3f::zAxis, 0.05f));
}

TEST(Rotations, FromToHandlesOppositeAndDegenerateVectors)
{
    Quaternionf q = FromToQuaternion(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 1.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    EXPECT_NEAR(q.w, 0.0f, 1e-6f);
    Quaternionf zero = FromToQuaternion(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
    EXPECT_EQ(zero.w, 1.0f);

    const Vector3f pairs[][2] = {
        {{0, 0, 2}, {0, 3, 0}}, {{1, 1, 0}, {-1, -1, 0}}, {{0, 1, 0}, {0, -1, 0}}, {{1, 2, 3}, {3, -2, 1}},
    };
    for (const auto& p : pairs)
    {
        Vector3f turned = RotateVectorByQuat(FromToQuaternion(p[0], p[1]), Normalize(p[0]));
        Vector3f expected = Normalize(p[1]);
        EXPECT_NEAR(turned.x, expected.x, 1e-5f);
        EXPECT_NEAR(turned.y, expected.y, 1e-5f);
        EXPECT_NEAR(turned.z, expected.z, 1e-5f);
    }
}

TEST(Rotations, LookRotationFailsForZeroOrParallelForward)
{
    Quaternionf untouched(1, 2, 3, 4);
    EXPECT_FALSE(LookRotation(Vector3f(0, 1, 0), Vector3f(0, 1, 0), untouched));
    EXPECT_EQ(untouched.x, 1.0f);
    EXPECT_EQ(untouched.w, 4.0f);
    EXPECT_FALSE(LookRotation(Vector3f(0, 0, 0), Vector3f(0, 1, 0), untouched));
    EXPECT_EQ(untouched.y, 2.0f);

    Matrix3x3f m;
    m.Get(0, 1) = 7.0f;
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 1, 0), Vector3f(0, 1, 0), m));
    EXPECT_EQ(m.Get(0, 1), 0.0f);
    EXPECT_EQ(m.Get(2, 2), 1.0f);

    Quaternionf look;
    ASSERT_TRUE(LookRotation(Vector3f(0, 0, -2), Vector3f(0, 1, 0), look));
    Vector3f forward = RotateVectorByQuat(look, Vector3f::zAxis);
    EXPECT_NEAR(forward.z, -1.0f, 1e-6f);
    Vector3f up = RotateVectorByQuat(look, Vector3f::yAxis);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
}

TEST(Rotations, TRSScalesColumnsThenRotatesThenTranslates)
{
    Matrix4x4f m;
    Quaternionf q = AxisAngle(Vector3f::zAxis, kPI * 0.5f);
    Matrix4x4SetTRS(m, Vector3f(10, 20, 30), q, Vector3f(2, 3, 4));
    // The x axis, scaled by 2, turns onto +y.
    EXPECT_NEAR(m.Get(0, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(m.Get(1, 0), 2.0f, 1e-6f);
    EXPECT_NEAR(m.Get(0, 1), -3.0f, 1e-6f);
    EXPECT_NEAR(m.Get(2, 2), 4.0f, 1e-6f);
    EXPECT_EQ(m.Get(0, 3), 10.0f);
    EXPECT_EQ(m.Get(2, 3), 30.0f);
    EXPECT_EQ(m.Get(3, 0), 0.0f);
    EXPECT_EQ(m.Get(3, 3), 1.0f);

    Matrix4x4f p;
    Matrix4x4SetPerspective(p, 60.0f, 1.5f, 0.3f, 1000.0f);
    EXPECT_NEAR(p.Get(1, 1), 1.7320508f, 1e-5f);
    EXPECT_NEAR(p.Get(0, 0), 1.7320508f / 1.5f, 1e-5f);
    EXPECT_EQ(p.Get(3, 2), -1.0f);
    EXPECT_EQ(p.Get(3, 3), 0.0f);
}

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Rotations, AngleBetweenQuaternionsIgnoresTheSign)
{
    Quaternionf a = AxisAngle(Vector3f::yAxis, 0.3f);
    Quaternionf b = AxisAngle(Vector3f::yAxis, 1.5f);
    EXPECT_NEAR(QuaternionAngle(a, b), 1.2f, 1e-5f);
    EXPECT_NEAR(QuaternionAngle(a, Quaternionf(-b.x, -b.y, -b.z, -b.w)), 1.2f, 1e-5f);
    // A dot product rounded above 1 is clamped rather than giving not-a-number.
    Quaternionf slightlyLong(0.0f, 0.0f, 0.0f, 1.0000001f);
    EXPECT_EQ(QuaternionAngle(slightlyLong, slightlyLong), 0.0f);
}

TEST(Rotations, OrthonormalBasesFromAnyPair)
{
    EXPECT_EQ(OrthoNormalVector(Vector3f(0, 0, 1)).y, -1.0f);
    struct Case
    {
        Vector3f a, b;
        Vector3f expectedA;
    } cases[] = {
        {{3, 0, 0}, {1, 5, 0}, {1, 0, 0}},         // b keeps its part across a: +y
        {{0, 0, 0}, {0, 2, 2}, {1, 0, 0}},         // a degenerate first vector is x
        {{0, 2, 0}, {0, -7, 0}, {0, 1, 0}},        // b parallel to a: any perpendicular
        {{1, 2, 3}, {0, 0, 0}, {0.26726124f, 0.5345225f, 0.8017837f}},
        {{0, 0, -4}, {1e-7f, 0, -1}, {0, 0, -1}},
    };
    for (const Case& c : cases)
    {
        Vector3f a = c.a, b = c.b;
        OrthoNormalize(a, b);
        ExpectNear(a, c.expectedA, 1e-6f);
        EXPECT_NEAR(Magnitude(b), 1.0f, 1e-6f);
        EXPECT_NEAR(Dot(a, b), 0.0f, 1e-6f);
    }
    Vector3f a(3, 0, 0), b(1, 5, 0);
    OrthoNormalize(a, b);
    ExpectNear(b, Vector3f(0, 1, 0), 1e-6f);
}

TEST(Rotations, NormalizeRobustDividesByTheLargestComponentFirst)
{
    struct Case
    {
        Vector3f in, out;
        float inverseLength;
    } cases[] = {
        {{0, -3, 4}, {0, -0.6f, 0.8f}, 0.2f},
        {{0.000001f, 0, 0}, {0, 1, 0}, 0.0f},                   // everything below 1e-5
        {{-2, 0.000009f, 0}, {-1, 0, 0}, 0.5f},                 // small parts count as 0
        {{3e30f, 4e30f, 0}, {0.6f, 0.8f, 0}, 2e-31f},           // squares would overflow
        {{2, 2, 2}, {0.57735026f, 0.57735026f, 0.57735026f}, 0.28867513f}, // ties keep x
    };
    for (const Case& c : cases)
    {
        float inverseLength = -1.0f;
        Vector3f out = NormalizeRobust(c.in, inverseLength);
        ExpectNear(out, c.out, 1e-6f);
        EXPECT_NEAR(inverseLength, c.inverseLength, c.inverseLength * 1e-6f) << c.in.x;
    }
}

// Not-a-number, denormal and zero input comes from damaged data and degenerate scenes:
// every helper gives its documented fallback or an ordinary value, never a crash.
TEST(Rotations, DegenerateInputGivesDefinedResults)
{
    const float denormal = FLT_MIN / 1024.0f;
    ASSERT_GT(denormal, 0.0f);

    // A denormal or all-zero rotation matrix still gives a unit quaternion.
    Matrix3x3f zero = {};
    Matrix3x3f tiny;
    Matrix3x3SetScale(tiny, Vector3f(denormal, denormal, denormal));
    for (const Matrix3x3f& m : {zero, tiny})
    {
        Quaternionf q;
        MatrixToQuaternion(m, q);
        EXPECT_NEAR(Magnitude(q), 1.0f, 1e-6f);
        Vector3f angles;
        EXPECT_TRUE(MatrixToEuler(m, angles));
    }

    // Not-a-number falls through to the gimbal branch of the Euler conversion.
    Matrix3x3f nanMatrix;
    for (float& v : nanMatrix.m_Data)
        v = NAN;
    Vector3f angles;
    EXPECT_FALSE(MatrixToEuler(nanMatrix, angles));
    EXPECT_NEAR(angles.x, kPI * 0.5f, 1e-6f);
    EXPECT_EQ(angles.z, 0.0f);

    // Zero and denormal directions: the identity, or the failure with untouched output.
    Quaternionf untouched(1, 2, 3, 4);
    EXPECT_FALSE(LookRotation(Vector3f(denormal, 0, 0), Vector3f::yAxis, untouched));
    // A not-a-number forward fails the basis check rather than succeeding with a
    // not-a-number rotation.
    EXPECT_FALSE(LookRotation(Vector3f(NAN, 0, 1), Vector3f::yAxis, untouched));
    EXPECT_EQ(untouched.x, 1.0f);
    EXPECT_EQ(FromToQuaternion(Vector3f(denormal, 0, 0), Vector3f::xAxis).w, 1.0f);
    EXPECT_EQ(FromToQuaternion(Vector3f::zAxis, Vector3f(0, 0, 0)).w, 1.0f);

    // A not-a-number quaternion spreads into its results without failing anywhere.
    Quaternionf nanQ(NAN, 0, 0, 1);
    EXPECT_TRUE(std::isnan(QuaternionSlerp(nanQ, Quaternionf::identity(), 0.5f).x));
    EXPECT_TRUE(std::isnan(QuaternionAngle(nanQ, nanQ)));
    Vector3f euler = QuaternionToEuler(nanQ);
    EXPECT_TRUE(std::isnan(euler.y) || std::isnan(euler.x));
    float inverseLength;
    Vector3f robust = NormalizeRobust(Vector3f(NAN, 1, 1), inverseLength);
    EXPECT_TRUE(std::isnan(robust.x) || std::isnan(inverseLength));

    // Matrices: a denormal scale is singular to the affine inverse, and the general inverse
    // of a zero matrix leaves zeros.
    Matrix4x4f scale;
    Matrix4x4SetTRS(scale, Vector3f(0, 0, 0), Quaternionf::identity(), Vector3f(denormal, denormal, denormal));
    Matrix4x4f out;
    EXPECT_FALSE(Matrix4x4InvertAffine(scale, out));
    Matrix4x4f zero4 = {};
    EXPECT_FALSE(Matrix4x4Invert(zero4, out));
    EXPECT_EQ(Matrix4x4Determinant(zero4), 0.0);
    float uniformScale;
    EXPECT_EQ(ComputeTransformType(scale, uniformScale, 1e-5f), 1);
    EXPECT_EQ(ComputeTransformType(zero4, uniformScale, 1e-5f), 2);
}
} // namespace
