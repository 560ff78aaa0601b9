// Quaternion and rotation helpers: conversions, Euler angles and their gimbal cases,
// interpolation, from-to and look rotations, and the transform matrices built on them.
#include <gtest/gtest.h>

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
} // namespace
