// Quaternion and Matrix4x4: products and comparison computed on the script side, the
// constructions that go through the engine's internal calls, element access and text.
#include <climits>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "tests/scriptapi/Math/MathTestSupport.h"

namespace rotationmatrixtest
{
using namespace OrmelEngine;
using mathtest::ExpectNear;
using mathtest::RaisedBy;
using mathtest::Text;

namespace
{
TEST(Quaternions, InequalityComparesTheDotProductSoTheNegatedRotationDiffers)
{
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // Negating the four components leaves the rotation itself unchanged, since q and -q turn
    // points alike. Their dot product is -1 instead of 1, though, so != reports a difference.
    Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    EXPECT_FALSE(q != q);
    EXPECT_TRUE(q != minusQ);
    // A change of 1e-7 in w shifts the dot product by about that much, which still counts as
    // equal. An exact comparison would fail here.
    EXPECT_FALSE((q != Quaternion{q.x, q.y, q.z, q.w + 0.0000001f}));
    EXPECT_FALSE(q.Equals(brevix::BoxValue(minusQ)));
    EXPECT_TRUE(q.Equals(brevix::BoxValue(q)));
    // The box holds the same four numbers but a different type, and the type alone makes Equals
    // false.
    EXPECT_FALSE(q.Equals(brevix::BoxValue(Vector4{q.x, q.y, q.z, q.w})));
}

TEST(Quaternions, RotatingPointsAndComposingRotations)
{
    ExpectNear(Quaternion::get_identity() * Vector3{1, 2, 3}, Vector3{1, 2, 3});
    // A positive quarter turn about y takes +x to -z; the next axis case shows the same
    // handedness, with +y going to +z about x.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{1, 0, 0}, Vector3{0, 0, -1});
    ExpectNear(Quaternion::AngleAxis(90, Vector3::get_up()) * Vector3{1, 0, 0}, Vector3{0, 0, -1});
    ExpectNear(Quaternion::AngleAxis(90, Vector3::get_right()) * Vector3{0, 1, 0}, Vector3{0, 0, 1});

    // lhs * rhs applies rhs first.
    Quaternion yaw = Quaternion::AngleAxis(90, Vector3::get_up());
    Quaternion pitch = Quaternion::AngleAxis(90, Vector3::get_right());
    Vector3 p{0, 1, 0};
    ExpectNear((yaw * pitch) * p, yaw * (pitch * p));
    // The pitch takes (0, 1, 0) to (0, 0, 1) and the yaw takes that to (1, 0, 0). In the other
    // order the yaw would leave the point on its own axis and the result would be (0, 0, 1), so
    // this point tells the two orders apart.
    ExpectNear((yaw * pitch) * p, Vector3{1, 0, 0});

    // Euler angles apply z, then x, then y.
    Quaternion euler = Quaternion::Euler(30, 45, 60);
    Quaternion composed = Quaternion::AngleAxis(45, Vector3::get_up()) * Quaternion::AngleAxis(30, Vector3::get_right()) *
                          Quaternion::AngleAxis(60, Vector3::get_forward());
    ExpectNear(euler, composed);
    // The tolerance is wider because these values are degrees that went through a quaternion and
    // back.
    ExpectNear(euler.get_eulerAngles(), Vector3{30, 45, 60}, 1e-3f);
    // Angles are read back as non-negative degrees: -10 returns as 360 - 10 = 350.
    ExpectNear(Quaternion::Euler(Vector3{-10, 0, 0}).get_eulerAngles(), Vector3{350, 0, 0}, 1e-3f);
}

TEST(Quaternions, AxisAngleAndFromToEdgeCases)
{
    // An axis of zero length has no direction to turn about, so the result is the identity
    // whatever the angle. The next case shows that a length of 9e-7 is treated the same way.
    ExpectNear(Quaternion::AngleAxis(90, Vector3::get_zero()), Quaternion::get_identity());
    ExpectNear(Quaternion::AngleAxis(90, Vector3{0, 0.0000009f, 0}), Quaternion::get_identity());
    // The axis is normalised first. Half of 180 degrees has sine 1 and cosine 0, which gives (0,
    // 1, 0, 0); using the length 2 as it stands would give y = 2.
    ExpectNear(Quaternion::AngleAxis(180, Vector3{0, 2, 0}), Quaternion{0, 1, 0, 0});
    // Opposite directions have a zero cross product and so define no axis. For x onto -x the
    // expected half turn is about y.
    ExpectNear(Quaternion::FromToRotation(Vector3{1, 0, 0}, Vector3{-1, 0, 0}), Quaternion{0, 1, 0, 0});
    ExpectNear(Quaternion::FromToRotation(Vector3::get_zero(), Vector3{0, 1, 0}), Quaternion::get_identity());
    // The lengths 2 and 5 play no part: the result is a pure rotation that keeps the unit length
    // of x.
    ExpectNear(Quaternion::FromToRotation(Vector3{2, 0, 0}, Vector3{0, 0, 5}) * Vector3{1, 0, 0}, Vector3{0, 0, 1});
}

// Holds the log listener for its own lifetime. The listener is a plain static function, so what it
// hears goes into static members shared by all instances; two captures must not overlap, because
// the destructor of either removes the listener. Text accumulates, while the mode is that of the
// latest message.
struct LogCapture
{
    static inline std::string s_Text;
    static inline uint32_t s_Mode = 0;
    static void Listener(const char* text, int, const char*, int, uint32_t mode, int, int)
    {
        s_Text += text;
        s_Mode = mode;
    }
    LogCapture()
    {
        // The mode is not reset here, so it means something only after a message has arrived.
        s_Text.clear();
        SetLogListener(&Listener);
    }
    ~LogCapture() { SetLogListener(nullptr); }
};

TEST(Quaternions, LookRotationLogsAZeroViewAndFallsBackForAParallelUp)
{
    {
        // The enclosing block ends this capture before the next one installs its listener.
        LogCapture log;
        ExpectNear(Quaternion::LookRotation(Vector3::get_zero()), Quaternion::get_identity());
        // rfind with position 0 can match only at the very start, so this is a prefix test and
        // tolerates whatever the logger appends.
        EXPECT_EQ(log.s_Text.rfind("Look rotation viewing vector is zero", 0), 0u) << log.s_Text;
        EXPECT_EQ(LogTypeForMode(log.s_Mode), kLogTypeLog);
    }
    // This capture stays open to the end of the test, where the empty text shows that neither the
    // parallel up nor the ordinary views log anything.
    LogCapture log;
    // Forward along up: only the forward axis is turned.
    ExpectNear(Quaternion::LookRotation(Vector3{0, 1, 0}, Vector3{0, 1, 0}) * Vector3::get_forward(), Vector3{0, 1, 0});
    // The usual case: forward onto the view, up kept upright.
    Quaternion look = Quaternion::LookRotation(Vector3{1, 0, 0});
    ExpectNear(look * Vector3::get_forward(), Vector3{1, 0, 0});
    ExpectNear(look * Vector3::get_up(), Vector3{0, 1, 0});
    Quaternion set = Quaternion::get_identity();
    set.SetLookRotation(Vector3{0, 0, -3}, Vector3::get_up());
    ExpectNear(set * Vector3::get_forward(), Vector3{0, 0, -1});
    EXPECT_EQ(log.s_Text, "");
}

TEST(Quaternions, InterpolationClampsAndTakesTheShorterWay)
{
    Quaternion q = Quaternion::Euler(0, 40, 0);
    Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    // The dot product of the ends is negative, so one end is negated before blending. Blending q
    // with -q directly would meet at (0, 0, 0, 0) halfway, which is no rotation.
    ExpectNear(Quaternion::Lerp(q, minusQ, 0.5f), q);
    ExpectNear(Quaternion::Slerp(q, minusQ, 0.5f), q);

    Quaternion from = Quaternion::get_identity();
    Quaternion to = Quaternion::Euler(0, 90, 0);
    // The parameter is clamped to 0..1: 2 acts as 1 here and -1 acts as 0 below.
    ExpectNear(Quaternion::Slerp(from, to, 2.0f), to);
    ExpectNear(Quaternion::Slerp(from, to, -1.0f), from);
    ExpectNear(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectNear(Quaternion::Lerp(from, to, 3.0f), to);
    // Halfway between w = 1 and w = 4 is 2.5, which normalising brings back to 1.
    ExpectNear(Quaternion::Lerp(from, Quaternion{0, 0, 0, 4}, 0.5f), from); // normalised

    // The inverse is the conjugate, without dividing by the length.
    ExpectNear(Quaternion::Inverse(Quaternion{1, 2, 3, 4}), Quaternion{-1, -2, -3, 4});
}

TEST(Quaternions, TextHasOneDecimal)
{
    EXPECT_EQ(Text(Quaternion::get_identity().ToString()), "(0.0, 0.0, 0.0, 1.0)");
    EXPECT_EQ(Text(brevix::ObjectToString(brevix::BoxValue(Quaternion{0.5f, -0.5f, 0, 2}))), "(0.5, -0.5, 0.0, 2.0)");
}

// Fills every slot with its own flat index, so a value read back names the slot it came from. Row
// r, column c holds r + 4 * c; m23, for example, is 2 + 12 = 14.
Matrix4x4 Numbered()
{
    Matrix4x4 m{};
    for (int32_t i = 0; i < 16; ++i)
        m.set_Item(i, static_cast<float>(i));
    return m;
}

TEST(Matrices, ElementsAreColumnMajorAndOnlyTheFlatIndexIsChecked)
{
    Matrix4x4 m = Numbered();
    struct Case
    {
        int32_t row, column;
        float expected;
    };
    // The pair becomes row + column * 4 before the range check, so a row outside 0..3 can still
    // land on a valid slot: (-1, 1) gives 3. For column 0x40000000 the product is 2^32, which
    // wraps to 0.
    const Case cases[] = {
        {1, 0, 1},    // m10
        {0, 1, 4},    // m01
        {4, 0, 4},    // reads m01
        {-1, 1, 3},   // reads m30
        {3, 3, 15},
        {0, 0x40000000, 0}, // the index wraps to 0 as script integers do
        {INT_MIN, 0x20000000, 0}, // INT_MIN + 2^31 wraps to 0 too
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.get_Item(c.row, c.column), c.expected) << c.row << ", " << c.column;
    EXPECT_EQ(m.m10, 1.0f);
    EXPECT_EQ(m.m01, 4.0f);
    EXPECT_EQ(m.get_Item(1), m.m10);

    const int32_t badIndices[] = {16, -1, 100, INT_MIN, INT_MAX};
    for (int32_t index : badIndices)
    {
        // Working on a copy keeps m intact for the checks after the loop, even if a write went
        // through.
        Matrix4x4 copy = m;
        mathtest::Raised raised = RaisedBy([&] { copy.get_Item(index); });
        EXPECT_EQ(raised.klass, brevix::IndexOutOfRangeException::StaticClass());
        EXPECT_EQ(raised.message, "Invalid matrix index!");
        EXPECT_EQ(RaisedBy([&] { copy.set_Item(index, 1.0f); }).message, "Invalid matrix index!");
    }
    EXPECT_EQ(RaisedBy([&] { m.get_Item(0, 4); }).message, "Invalid matrix index!");
    // (INT_MIN + 1) * 4 wraps to 4, and adding INT_MIN leaves a negative index, which is refused.
    EXPECT_EQ(RaisedBy([&] { m.get_Item(INT_MIN, INT_MIN + 1); }).message, "Invalid matrix index!");
    EXPECT_EQ(RaisedBy([&] { m.GetColumn(4); }).message, "Invalid matrix index!");
    // Row -1 in column 0 is flat index -1; in column 1 it would be the valid index 3.
    EXPECT_EQ(RaisedBy([&] { m.SetRow(-1, Vector4{}); }).message, "Invalid matrix index!");
}

TEST(Matrices, RowsColumnsAndTheThreeWaysToTransformAPoint)
{
    Matrix4x4 t = Matrix4x4::TRS(Vector3{5, 6, 7}, Quaternion::get_identity(), Vector3::get_one());
    EXPECT_EQ(t.GetRow(0), (Vector4{1, 0, 0, 5}));
    EXPECT_EQ(t.GetColumn(3), (Vector4{5, 6, 7, 1}));
    Matrix4x4 m = Matrix4x4::get_zero();
    m.SetRow(2, Vector4{1, 2, 3, 4});
    // The column is written after the row, so the shared element m20 ends as 7 instead of 1.
    m.SetColumn(0, Vector4{9, 8, 7, 6});
    EXPECT_EQ(m.GetRow(2), (Vector4{7, 2, 3, 4}));
    EXPECT_EQ(m.m30, 6.0f);

    // A bottom row that is not (0, 0, 0, 1) only matters to the projective transform.
    t.SetRow(3, Vector4{0, 0, 0, 2});
    // The point moves to (6, 7, 8) and the bottom row gives w = 2, so the result is halved.
    // MultiplyPoint3x4 skips that division, and MultiplyVector leaves out the translation as well.
    ExpectNear(t.MultiplyPoint(Vector3{1, 1, 1}), Vector3{3, 3.5f, 4});
    ExpectNear(t.MultiplyPoint3x4(Vector3{1, 1, 1}), Vector3{6, 7, 8});
    ExpectNear(t.MultiplyVector(Vector3{1, 1, 1}), Vector3{1, 1, 1});
    // The four-component product returns w = 2 as it is, without dividing by it.
    Vector4 v = t * Vector4{1, 1, 1, 1};
    EXPECT_EQ(v, (Vector4{6, 7, 8, 2}));
}

TEST(Matrices, ProductsComposeRightToLeftAsTheEngineDoes)
{
    Vector3 pos{1, 2, 3};
    Quaternion rot = Quaternion::Euler(10, 20, 30);
    Vector3 scale{2, 3, 4};
    Matrix4x4 r = Matrix4x4::TRS(Vector3::get_zero(), rot, Vector3::get_one());
    Matrix4x4 composed = Matrix4x4::TRS(pos, Quaternion::get_identity(), Vector3::get_one()) * r * Matrix4x4::Scale(scale);
    Matrix4x4 trs = Matrix4x4::TRS(pos, rot, scale);
    // The matrix == allows small differences, which is needed because the two sides round
    // differently.
    EXPECT_TRUE(composed == trs);
    ExpectNear(trs.MultiplyPoint3x4(Vector3{1, 1, 1}), rot * Vector3{2, 3, 4} + pos);

    Matrix4x4 set = Matrix4x4::get_zero();
    set.SetTRS(pos, rot, scale);
    EXPECT_TRUE(set == trs);

    // Element (r, c) of the product sums lhs(r, k) * rhs(k, c).
    Matrix4x4 a = Numbered();
    Matrix4x4 b = Matrix4x4::get_identity();
    // With this element, column 1 of a * b is twice column 0 of a plus its column 1: 2 * (0, 1, 2,
    // 3) + (4, 5, 6, 7) = (4, 7, 10, 13). Swapped operands would change row 0 instead.
    b.m01 = 2;
    Matrix4x4 product = a * b;
    EXPECT_EQ(product.GetColumn(0), a.GetColumn(0));
    EXPECT_EQ(product.GetColumn(1), (Vector4{4, 7, 10, 13}));
}

TEST(Matrices, InversionTransposeAndIdentity)
{
    Matrix4x4 trs = Matrix4x4::TRS(Vector3{1, 2, 3}, Quaternion::Euler(10, 20, 30), Vector3{2, 2, 2});
    EXPECT_FALSE(trs.get_isIdentity());
    EXPECT_TRUE((trs * trs.get_inverse()).get_isIdentity());
    Matrix4x4 dest = Matrix4x4::get_zero();
    EXPECT_TRUE(Matrix4x4::Invert(trs, dest));
    EXPECT_TRUE(dest == Matrix4x4::Inverse(trs));

    Matrix4x4 singular = Matrix4x4::Scale(Vector3{1, 0, 1});
    // The target starts as the identity so that the zeros found afterwards prove that a failed
    // inversion overwrites it.
    dest = Matrix4x4::get_identity();
    EXPECT_FALSE(Matrix4x4::Invert(singular, dest));
    EXPECT_TRUE(dest == Matrix4x4::get_zero());
    EXPECT_TRUE(singular.get_inverse() == Matrix4x4::get_zero());

    Matrix4x4 m = Numbered();
    EXPECT_EQ(m.get_transpose().m01, m.m10);
    EXPECT_EQ(Matrix4x4::Transpose(m).m32, m.m23);

    // The identity test allows less than 0.00001 per element.
    Matrix4x4 almost = Matrix4x4::get_identity();
    almost.m12 = 0.000009f;
    EXPECT_TRUE(almost.get_isIdentity());
    almost.m12 = 0.00002f;
    EXPECT_FALSE(almost.get_isIdentity());
}

TEST(Matrices, ProjectionsMapTheirViewVolumeOntoClipSpace)
{
    // With a vertical field of 90 degrees the half height at distance 1 is tan 45 = 1, and aspect
    // 2 makes the half width 2. The view runs along -z, so (2, 1, -1) is a corner of the near
    // plane and maps to (1, 1, -1).
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 10);
    ExpectNear(p.MultiplyPoint(Vector3{0, 0, -1}), Vector3{0, 0, -1});
    ExpectNear(p.MultiplyPoint(Vector3{0, 0, -10}), Vector3{0, 0, 1});
    ExpectNear(p.MultiplyPoint(Vector3{2, 1, -1}), Vector3{1, 1, -1});
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.5f, 4.5f);
    ExpectNear(o.MultiplyPoint(Vector3{2, -1, -0.5f}), Vector3{1, -1, -1});
    ExpectNear(o.MultiplyPoint(Vector3{-2, 1, -4.5f}), Vector3{-1, 1, 1});
}

TEST(Matrices, EqualityIsApproximateByColumnsAndEqualsIsExact)
{
    Matrix4x4 a = Numbered();
    Matrix4x4 b = a;
    // Near 14 neighbouring floats lie about 9.5e-7 apart, so this moves m23 by one step. That is
    // enough for the exact Equals to fail, while a much smaller amount would round away.
    b.m23 += 0.000001f;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(brevix::BoxValue(b)));
    EXPECT_TRUE(a.Equals(brevix::BoxValue(a)));
    b.m23 += 0.001f;
    EXPECT_TRUE(a != b);
}

TEST(Matrices, TextIsFourTabSeparatedRowsWithFiveDecimals)
{
    // Every row ends in a newline, the last one included.
    EXPECT_EQ(Text(Matrix4x4::get_identity().ToString()),
              "1.00000\t0.00000\t0.00000\t0.00000\n"
              "0.00000\t1.00000\t0.00000\t0.00000\n"
              "0.00000\t0.00000\t1.00000\t0.00000\n"
              "0.00000\t0.00000\t0.00000\t1.00000\n");
    // Row by row: m01 (4) is the second item of the first line.
    EXPECT_EQ(Text(Numbered().ToString(brevix::NewString(u"F1"))),
              "0.0\t4.0\t8.0\t12.0\n1.0\t5.0\t9.0\t13.0\n2.0\t6.0\t10.0\t14.0\n3.0\t7.0\t11.0\t15.0\n");
}
} // namespace
} // namespace rotationmatrixtest
