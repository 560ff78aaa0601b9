// Vector2, Vector3 and Vector4: approximate and exact equality, normalisation, indexers,
// text, hashing and conversions.
#include <cmath>
#include <limits>

#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Math/Vector4.h"
#include "tests/scriptapi/Math/MathTestSupport.h"

namespace vectortest
{
using namespace OrmelEngine;
using mathtest::ExpectNear;
using mathtest::RaisedBy;
using mathtest::Text;
using mathtest::kNaN;

namespace
{
TEST(Vectors, EqualityUsesTheSquaredThresholdJustBelowOneTenBillionth)
{
    struct Case
    {
        Vector3 a, b;
        bool equal;
    };
    // The squares are summed over the components before the comparison. Two differences of 7.1e-6
    // give 2 * 5.04e-11 = 1.008e-10 and fail together, although either alone would pass.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},
        {{1, 2, 3}, {1, 2, 3.000005f}, true},   // squared difference about 2.3e-11
        {{1, 2, 3}, {1, 2, 3.00001f}, false},   // about 1.0e-10
        {{0, 0, 0}, {7e-6f, 7e-6f, 0}, true},   // 9.8e-11
        {{0, 0, 0}, {7.1e-6f, 7.1e-6f, 0}, false},
        {{kNaN, 0, 0}, {kNaN, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a == c.b, c.equal) << Text(c.a.ToString()) << " vs " << Text(c.b.ToString());
        // The operators must stay exact opposites, also for NaN, where == is false and !=
        // therefore true.
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_TRUE((Vector2{1, 2} == Vector2{1, 2.000005f}));
    EXPECT_FALSE((Vector2{1, 2} == Vector2{1, 2.00001f}));
    EXPECT_TRUE((Vector4{1, 2, 3, 4} == Vector4{1, 2, 3, 4.000005f}));
    EXPECT_FALSE((Vector4{1, 2, 3, 4} == Vector4{1, 2, 3, 4.00001f}));
}

TEST(Vectors, ExactEqualityNeedsTheSameBoxedTypeAndLetsNaNEqualNaN)
{
    Vector3 v{1, 2, 3};
    Vector3 nan{kNaN, 0, 0};
    EXPECT_TRUE(v.Equals(brevix::BoxValue(Vector3{1, 2, 3})));
    // A difference of 1e-6 is well within what == accepts, so this shows that Equals uses no
    // tolerance.
    EXPECT_FALSE(v.Equals(brevix::BoxValue(Vector3{1, 2, 3.000001f})));
    EXPECT_FALSE(v.Equals(brevix::BoxValue(Vector2{1, 2})));
    EXPECT_FALSE(v.Equals(nullptr));
    EXPECT_TRUE(nan.Equals(brevix::BoxValue(nan)));
    // The same value that Equals has just accepted fails under ==, because a squared difference
    // involving NaN is never below the threshold.
    EXPECT_FALSE(nan == nan);

    // The runtime reaches the overrides through the boxed values.
    EXPECT_TRUE(brevix::ObjectEquals(brevix::BoxValue(nan), brevix::BoxValue(nan)));
    // The components agree once the missing z is taken as 0, but the boxed types differ and no
    // conversion is applied.
    EXPECT_FALSE(brevix::ObjectEquals(brevix::BoxValue(Vector2{1, 2}), brevix::BoxValue(Vector3{1, 2, 0})));
    EXPECT_TRUE(brevix::ObjectEquals(brevix::BoxValue(Vector4{1, 2, 3, kNaN}), brevix::BoxValue(Vector4{1, 2, 3, kNaN})));
}

TEST(Vectors, HashesCombineBitPatternsWithWrappingAndArithmeticShifts)
{
    // h(1) = 0x3F800000, h(2) = 0x40000000 (shifted left by 2 it wraps to 0),
    // h(3) = 0x40400000, h(-1) = 0xBF800000 (shifted right it keeps its sign).
    EXPECT_EQ((Vector3{1, 2, 3}).GetHashCode(), 0x3F800000 ^ 0x10100000);
    // The z pattern is shifted right by 2 with its sign bit copied in: 0xBF800000 becomes
    // 0xEFE00000. A logical shift would give 0x2FE00000.
    EXPECT_EQ((Vector3{0, 0, -1}).GetHashCode(), static_cast<int32_t>(0xEFE00000u));
    // Here y is shifted left by 2, and the bits pushed out at the top are lost: 0x3F800000 becomes
    // 0xFE000000.
    EXPECT_EQ((Vector2{0, 1}).GetHashCode(), static_cast<int32_t>(0xFE000000u));
    // The w component is shifted right by 1 instead of 2, again keeping the sign.
    EXPECT_EQ((Vector4{0, 0, 0, -1}).GetHashCode(), static_cast<int32_t>(0xDFC00000u));
    EXPECT_EQ(brevix::ObjectGetHashCode(brevix::BoxValue(Vector3{0, 0, -1})), static_cast<int32_t>(0xEFE00000u));
}

TEST(Vectors, NormalisationZeroesVectorsNoLongerThanTheEpsilon)
{
    Vector3 v{3, 4, 0};
    EXPECT_EQ(v.get_magnitude(), 5.0f);
    ExpectNear(v.get_normalized(), Vector3{0.6f, 0.8f, 0});
    v.Normalize();
    ExpectNear(v, Vector3{0.6f, 0.8f, 0});

    // The middle entry has the epsilon itself as its length and is still zeroed; the check after
    // the loop shows that 1.1e-5 is already scaled to unit length.
    const Vector3 tiny[] = {{0.000001f, 0, 0}, {0.00001f, 0, 0}, {0, 0, 0}};
    for (Vector3 t : tiny)
    {
        Vector3 n = Vector3::Normalize(t);
        // The failure text uses exponents because the default single decimal would print these
        // vectors as zeros.
        EXPECT_TRUE(n.x == 0 && n.y == 0 && n.z == 0) << Text(t.ToString(brevix::NewString(u"E2")));
    }
    EXPECT_GT(Vector3::Normalize(Vector3{0.000011f, 0, 0}).x, 0.99f);

    Vector2 w{0.000001f, 0};
    w.Normalize();
    EXPECT_EQ(w.x, 0.0f);
    // The result is widened to a Vector3 with z = 0 for the comparison.
    ExpectNear(Vector2::op_Implicit((Vector2{0, -2}).get_normalized()), Vector3{0, -1, 0});
}

TEST(Vectors, AnglesAreDegreesAndAZeroVectorGivesNinety)
{
    // A zero vector normalises to zero, so the dot product is 0 and its arc cosine is 90 degrees.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::get_zero(), Vector3::get_up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::get_right(), Vector3::get_left()), 180.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3{1, 0, 0}, Vector3{1, 1, 0}), 45.0f);
    // Lengths 2 and 5 reduce to the same unit vector, whose dot product with itself is 1, hence
    // exactly 0 degrees.
    EXPECT_EQ(Vector3::Angle(Vector3{2, 0, 0}, Vector3{5, 0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2{0, 1}, Vector2{0, -3}), 180.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::get_zero(), Vector2{0, 1}), 90.0f);
}

TEST(Vectors, ProductsReflectionAndInterpolation)
{
    ExpectNear(Vector3::Cross(Vector3::get_right(), Vector3::get_up()), Vector3::get_forward());
    // The result is v - 2 * dot(n, v) * n. With the unit normal the dot product is -1 and y
    // becomes -1 + 2 = 1; with (0, 2, 0) it is -2 and y becomes -1 + 4 * 2 = 7.
    ExpectNear(Vector3::Reflect(Vector3{1, -1, 0}, Vector3::get_up()), Vector3{1, 1, 0});
    // The normal is used as given: a longer one reflects further.
    ExpectNear(Vector3::Reflect(Vector3{1, -1, 0}, Vector3{0, 2, 0}), Vector3{1, 7, 0});
    Vector3 a{1, 2, 3}, b{5, 6, 7};
    ExpectNear(Vector3::Lerp(a, b, 2.0f), b);
    ExpectNear(Vector3::Lerp(a, b, -1.0f), a);
    ExpectNear(Vector3::Lerp(a, b, 0.5f), Vector3{3, 4, 5});
    // Min and Max work component by component, so the result can mix both inputs and equal
    // neither.
    ExpectNear(Vector3::Min(Vector3{1, 5, -2}, Vector3{2, 4, -3}), Vector3{1, 4, -3});
    ExpectNear(Vector3::Max(Vector3{1, 5, -2}, Vector3{2, 4, -3}), Vector3{2, 5, -2});
    Vector3 s{1, 2, 3};
    s.Scale(Vector3{2, 3, 4});
    ExpectNear(s, Vector3{2, 6, 12});
    // The difference is (0, 3, 4), so the length is exactly 5; the Vector2 case below uses (3, 4).
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3{1, 1, 1}, Vector3{1, 4, 5}), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector2{1, 1}, Vector2{4, 5}), 5.0f);
    EXPECT_EQ(Vector4::Dot(Vector4{1, 2, 3, 4}, Vector4{1, 1, 1, 1}), 10.0f);
}

TEST(Vectors, IndexersRaiseOutsideTheirComponents)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each one builds its own temporary vector.
        void (*call)();
        const char* message;
    };
    const Case cases[] = {
        {"Vector2 get 2", [] { Vector2{}.get_Item(2); }, "Invalid Vector2 index!"},
        {"Vector2 set -1", [] { Vector2{}.set_Item(-1, 0); }, "Invalid Vector2 index!"},
        {"Vector3 get 3", [] { Vector3{}.get_Item(3); }, "Invalid Vector3 index!"},
        {"Vector3 get -1", [] { Vector3{}.get_Item(-1); }, "Invalid Vector3 index!"},
        {"Vector3 set 3", [] { Vector3{}.set_Item(3, 0); }, "Invalid Vector3 index!"},
        {"Vector4 get 4", [] { Vector4{}.get_Item(4); }, "Invalid Vector4 index!"},
        {"Vector4 set -1", [] { Vector4{}.set_Item(-1, 0); }, "Invalid Vector4 index!"},
    };
    for (const Case& c : cases)
    {
        mathtest::Raised raised = RaisedBy(c.call);
        EXPECT_EQ(raised.klass, brevix::IndexOutOfRangeException::StaticClass()) << c.name;
        EXPECT_EQ(raised.message, c.message) << c.name;
    }

    // Storing i + 1 makes the four values distinct and non-zero, so a swapped or skipped component
    // would show.
    Vector4 v{};
    for (int32_t i = 0; i < 4; ++i)
        v.set_Item(i, static_cast<float>(i + 1));
    EXPECT_TRUE(v.x == 1 && v.y == 2 && v.z == 3 && v.w == 4);
    Vector3 u{7, 8, 9};
    EXPECT_EQ(u.get_Item(2), 9.0f);
}

TEST(Vectors, TextFormsUseOneDecimalOrTheGivenFormat)
{
    EXPECT_EQ(Text((Vector3{1, 2.5f, -3}).ToString()), "(1.0, 2.5, -3.0)");
    EXPECT_EQ(Text((Vector3{1, 2.5f, -3}).ToString(brevix::NewString(u"F2"))), "(1.00, 2.50, -3.00)");
    // A null format is accepted and gives the general number form, which drops the trailing zeros
    // that the default one-decimal form keeps.
    EXPECT_EQ(Text((Vector3{1, 2.5f, -3}).ToString(nullptr)), "(1, 2.5, -3)");
    EXPECT_EQ(Text((Vector2{0.26f, 100}).ToString()), "(0.3, 100.0)");
    EXPECT_EQ(Text((Vector4{1, 2, 3, 4}).ToString()), "(1.0, 2.0, 3.0, 4.0)");
    // Through the runtime, as Debug output and string formatting reach it.
    EXPECT_EQ(Text(brevix::ObjectToString(brevix::BoxValue(Vector2{-1, 0.5f}))), "(-1.0, 0.5)");
    // Q is no numeric format, and the error of the number formatting comes through to the caller.
    EXPECT_EQ(mathtest::RaisedBy([] { (Vector3{}).ToString(brevix::NewString(u"Q")); }).klass,
              brevix::FormatException::StaticClass());
}

TEST(Vectors, ConversionsDropOrZeroTheMissingComponents)
{
    // op_Implicit is chosen by its argument type: given a Vector3 it returns a Vector2 without z,
    // given a Vector2 it returns a Vector3.
    Vector2 fromThree = Vector2::op_Implicit(Vector3{1, 2, 3});
    EXPECT_TRUE(fromThree.x == 1 && fromThree.y == 2);
    Vector3 toThree = Vector2::op_Implicit(Vector2{4, 5});
    EXPECT_TRUE(toThree.x == 4 && toThree.y == 5 && toThree.z == 0);
    // Both new components are 0, so w does not become 1 as it would for a point.
    Vector4 toFour = Vector4::op_Implicit(Vector2{6, 7});
    EXPECT_TRUE(toFour.x == 6 && toFour.y == 7 && toFour.z == 0 && toFour.w == 0);
}
} // namespace
} // namespace vectortest
