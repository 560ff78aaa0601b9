// Mathf: rounding and saturation, approximate equality, angle arithmetic, clamping and
// interpolation, damping.
#include <cmath>
#include <limits>

#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Math/Mathf.h"
#include "tests/scriptapi/Math/MathTestSupport.h"

namespace mathftest
{
using namespace OrmelEngine;
using mathtest::RaisedBy;
using mathtest::kNaN;

namespace
{
// Checks the script math functions with tables of inputs and literal results, leaning on the
// values where implementations differ: halves, negative zero, NaN, infinities and reversed ranges.
// Most functions are pure, so their cases are independent of each other. The damping functions
// also take a velocity by reference, which each call reads and updates for the next step. The last
// test registers a fixed frame time with the runtime, and that registration outlives the test.
const float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

TEST(Mathf, RoundingHalvesAwayFromZeroAndIntConversionsSaturate)
{
    struct Case
    {
        float f;
        float round;
        int32_t roundToInt, floorToInt, ceilToInt;
    };
    // Halves go away from zero, so 2.5 gives 3 where rounding to even would give 2. Beyond the int
    // range the result stops at the nearest limit: 3e9 is above 2147483647 and becomes that
    // maximum. The -0.0f entry also matches 0, since the two compare equal.
    const Case cases[] = {
        {0.5f, 1.0f, 1, 0, 1},
        {1.5f, 2.0f, 2, 1, 2},
        {2.5f, 3.0f, 3, 2, 3},
        {-2.5f, -3.0f, -3, -3, -2},
        {-0.4f, -0.0f, 0, -1, 0},
        {3e9f, 3e9f, kIntMax, kIntMax, kIntMax},
        {-3e9f, -3e9f, kIntMin, kIntMin, kIntMin},
        {-2147483648.0f, -2147483648.0f, kIntMin, kIntMin, kIntMin},
        {2147483520.0f, 2147483520.0f, 2147483520, 2147483520, 2147483520}, // largest float below 2^31
        {kInf, kInf, kIntMax, kIntMax, kIntMax},
        {-kInf, -kInf, kIntMin, kIntMin, kIntMin},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(Mathf::Round(c.f), c.round);
        EXPECT_EQ(Mathf::RoundToInt(c.f), c.roundToInt);
        EXPECT_EQ(Mathf::FloorToInt(c.f), c.floorToInt);
        EXPECT_EQ(Mathf::CeilToInt(c.f), c.ceilToInt);
    }
    EXPECT_TRUE(std::isnan(Mathf::Round(kNaN)));
    // An int cannot hold NaN, so the integer forms return 0, while Round passes NaN through.
    EXPECT_EQ(Mathf::RoundToInt(kNaN), 0);
    EXPECT_EQ(Mathf::FloorToInt(kNaN), 0);
    EXPECT_EQ(Mathf::CeilToInt(kNaN), 0);
}

TEST(Mathf, SignAndAbs)
{
    // Only a value below zero gives -1. Zero, negative zero and NaN all count as positive, so the
    // result is never 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(kNaN), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    // The positive counterpart, 2147483648, does not fit in 32 bits, so the smallest int comes
    // back unchanged and still negative.
    EXPECT_EQ(Mathf::Abs(kIntMin), kIntMin);
    EXPECT_EQ(Mathf::Abs(-7), 7);
    EXPECT_EQ(Mathf::Abs(kIntMax), kIntMax);
    // Comparison cannot tell -0 from 0, so the sign bit is examined.
    EXPECT_FALSE(std::signbit(Mathf::Abs(-0.0f)));
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
}

TEST(Mathf, ApproximatelyIsRelativeToTheLargerMagnitudeWithAFloor)
{
    struct Case
    {
        float a, b;
        bool expected;
    };
    // The tolerance is a millionth of the larger magnitude: at 1000 it is 0.001, so 0.0009 passes
    // and 0.002 fails. Near zero the floor takes over, eight times about 1.18e-38, or 9.4e-38,
    // which lies between the two small cases.
    const Case cases[] = {
        {1.0f, 1.0000009f, true},
        {1.0f, 1.000002f, false},
        {1.000002f, 1.0f, false},
        {1000.0f, 1000.0009f, true},
        {1000.0f, 1000.002f, false},
        {0.0f, 1e-38f, true},   // below the floor of eight smallest normals
        {0.0f, 1e-37f, false},
        {0.0f, 0.0f, true},
        {kNaN, kNaN, false},
        {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
}

TEST(Mathf, AnglesWrapIntoTheHalfOpenRangeAndLerpAngleDoesNotWrapBack)
{
    struct Case
    {
        float current, target, delta;
    };
    // The result lies above -180 and up to 180 inclusive, so a half turn is 180 whichever way it
    // is asked for. From 350 to 10 the short way crosses zero, giving 20.
    const Case deltas[] = {
        {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f}, {0.0f, 270.0f, -90.0f},
        {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 720.0f, 0.0f},
    };
    for (const Case& c : deltas)
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;

    // Unlike the C remainder, which would give -1, Repeat brings negative input into the range
    // from 0 up to the length.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725.0f, 360.0f), 5.0f);
    // The start plus half of the shortest difference is 350 + 10 = 360, which is returned as it is
    // and not folded to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f);
}

TEST(Mathf, ClampTestsTheMinimumFirstAndInterpolationClampsT)
{
    // With the limits reversed, 5 is below the minimum 10 and gives 10 before the maximum is
    // considered. 20 passes the first test and then exceeds the maximum, giving 0.
    EXPECT_EQ(Mathf::Clamp(5.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_EQ(Mathf::Clamp(20.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 10, 0), 10);
    EXPECT_EQ(Mathf::Clamp(20, 10, 0), 0);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);

    struct Case
    {
        float from, to, value, expected;
    };
    // Reversed ends work too: (2.5 - 10) / (0 - 10) = 0.75. Equal ends give 0 instead of a
    // division by zero.
    const Case inverse[] = {
        {0.0f, 10.0f, 2.5f, 0.25f}, {0.0f, 10.0f, -1.0f, 0.0f}, {0.0f, 10.0f, 11.0f, 1.0f},
        {10.0f, 0.0f, 2.5f, 0.75f}, {10.0f, 0.0f, -1.0f, 1.0f}, {10.0f, 0.0f, 11.0f, 0.0f},
        {5.0f, 5.0f, 7.0f, 0.0f},
    };
    for (const Case& c : inverse)
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.from, c.to, c.value), c.expected)
            << c.from << ", " << c.to << ", " << c.value;

    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
}

TEST(Mathf, MinAndMaxOfArraysKeepTheFirstOfEqualValues)
{
    // An empty array yields 0, whereas a null one raises, as checked at the end.
    EXPECT_EQ(Mathf::Min(brevix::NewArray<float>(0)), 0.0f);
    EXPECT_EQ(Mathf::Max(brevix::NewArray<float>(0)), 0.0f);

    // -0 and 0 are equal, so the first of them stays.
    brevix::Array<float>* values = brevix::NewArray<float>(4);
    (*values)[0] = 3.0f;
    (*values)[1] = -0.0f;
    (*values)[2] = 0.0f;
    (*values)[3] = 7.0f;
    EXPECT_TRUE(std::signbit(Mathf::Min(values)));
    EXPECT_EQ(Mathf::Max(values), 7.0f);
    (*values)[1] = 0.0f;
    (*values)[2] = -0.0f;
    // With the two zeros swapped the positive one comes first and stays, so it is position and not
    // sign that decides.
    EXPECT_FALSE(std::signbit(Mathf::Min(values)));

    EXPECT_EQ(RaisedBy([] { Mathf::Min(nullptr); }).klass, brevix::NullReferenceException::StaticClass());
    EXPECT_EQ(RaisedBy([] { Mathf::Max(nullptr); }).klass, brevix::NullReferenceException::StaticClass());
}

TEST(Mathf, LogarithmsGoThroughDoublePrecision)
{
    EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
    // Dividing the logarithms would give infinity for base 1 and negative zero for base 0. Both
    // must be NaN instead, except that the logarithm of 1 in base 0 is 0.
    EXPECT_TRUE(std::isnan(Mathf::Log(8.0f, 1.0f)));
    EXPECT_TRUE(std::isnan(Mathf::Log(8.0f, 0.0f)));
    EXPECT_EQ(Mathf::Log(1.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Log(std::exp(2.0f)), 2.0f);
    // Both signs are used to find the quadrant: the result is three quarters of pi, where the
    // arctangent of the quotient would be minus a quarter.
    EXPECT_FLOAT_EQ(Mathf::Atan2(1.0f, -1.0f), 2.3561945f);
}

TEST(Mathf, SmoothDampApproachesStopsOnTheTargetAndHonoursItsLimits)
{
    // An ordinary step moves part of the way and picks up speed.
    float velocity = 0.0f;
    // An infinite maximum speed means no limit.
    float value = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, kInf, 0.1f);
    EXPECT_GT(value, 0.0f);
    EXPECT_LT(value, 10.0f);
    EXPECT_GT(velocity, 0.0f);

    // A step that would pass the target ends exactly on it, at rest.
    velocity = 1000.0f;
    // At a speed of 1000, half a second would carry the value far past 10. The velocity is zeroed
    // too, or the next step would start by leaving the target.
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.1f, kInf, 0.5f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // A smooth time of 0 is raised to 0.0001.
    float v1 = 0.5f, v2 = 0.5f;
    // Each call gets its own velocity, because the first would otherwise change the input of the
    // second. Equal inputs then allow an exact comparison.
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, v1, 0.0f, kInf, 0.00001f),
              Mathf::SmoothDamp(0.0f, 1.0f, v2, 0.0001f, kInf, 0.00001f));
    EXPECT_EQ(v1, v2);

    // No speed allowed and no velocity: the value stays.
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, velocity, 1.0f, 0.0f, 0.1f), 3.0f);

    // No time passes: the value and the velocity stay.
    velocity = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, velocity, 1.0f, kInf, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 2.0f);
}

TEST(Mathf, SmoothDampAngleTakesTheShorterWayAndDoesNotWrap)
{
    float velocity = 0.0f;
    // With a smooth time of 0.01, one second is enough to arrive. The target is taken as 350 + 20
    // = 370, so the angle rises through 360 instead of falling back to 10.
    float value = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.01f, kInf, 1.0f);
    EXPECT_NEAR(value, 370.0f, 0.01f);
    EXPECT_GT(velocity, 0.0f);
}

float FakeDeltaTime() { return 0.25f; }

TEST(Mathf, ShortDampingFormsStepByTheFrameTime)
{
    // The short forms ask for the frame time under this name, so it is registered before they run.
    // A quarter is exact in binary and equals the step passed to the long forms, so the results
    // can be compared exactly.
    brevix::RegisterInternalCall("OrmelEngine.Time::get_deltaTime", reinterpret_cast<void*>(&FakeDeltaTime));
    float shortVelocity = 0.0f, longVelocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 10.0f, shortVelocity, 1.0f),
              Mathf::SmoothDamp(0.0f, 10.0f, longVelocity, 1.0f, kInf, 0.25f));
    EXPECT_EQ(shortVelocity, longVelocity);
    // Both velocities carry over from the calls above, where they were found equal, so the angle
    // forms also start alike.
    EXPECT_EQ(Mathf::SmoothDampAngle(350.0f, 10.0f, shortVelocity, 1.0f),
              Mathf::SmoothDampAngle(350.0f, 10.0f, longVelocity, 1.0f, kInf, 0.25f));
    EXPECT_EQ(shortVelocity, longVelocity);
}
} // namespace
} // namespace mathftest
