// System.Math's rounding and edge cases, and System.Random's sequences and ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/script_runtime/corlib/System/Math.h"
#include "platform/script_runtime/corlib/System/Random.h"
#include "tests/platform/script_runtime/CollectionsTestSupport.h"

namespace rtest {
using namespace brevix;

// Checks Math's rounding, error reporting and edge values, then Random's seeded sequences, ranges
// and errors. Direct C++ calls come first, and both classes are then used through their metadata
// with Invoke, so the description script code sees is tested as well. Calls that must fail run
// inside RaisedBy, which turns the script exception into a class, message and parameter name to
// compare. Seeded generators make the random checks repeatable, except for the one pair created
// without a seed.
TEST(Math, RoundsHalvesToEvenOrAwayFromZero) {
    struct Case {
        double value;
        int32_t digits;
        double toEven;
        double awayFromZero;
    };
    // 2.125, 0.0625 and -1.25 are exact in binary and so true halves, where the two modes part:
    // 2.125 becomes 2.12 or 2.13. At 1e16 a double has no fraction left, so the value must come
    // back unchanged and not lose digits to scaling.
    const Case cases[] = {
        {2.5, 0, 2, 3},          {3.5, 0, 4, 4},           {-2.5, 0, -2, -3},     {-3.5, 0, -4, -4},
        {2.4, 0, 2, 2},          {2.6, 0, 3, 3},           {-0.5, 0, -0.0, -1},   {0.5, 0, 0, 1},
        {2.125, 2, 2.12, 2.13},  {2.135, 2, 2.13, 2.13} /* stored just below the half */,   {-1.25, 1, -1.2, -1.3}, {1e16 + 2, 3, 1e16 + 2, 1e16 + 2},
        {123.456, 0, 123, 123},  {0.0625, 3, 0.062, 0.063},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.digits << " digits");
        // Leaving out the mode means rounding halves to even, so this must agree with the next
        // line.
        EXPECT_EQ(Math::Round(c.value, c.digits), c.toEven);
        EXPECT_EQ(Math::Round(c.value, c.digits, MidpointRounding::ToEven), c.toEven);
        EXPECT_EQ(Math::Round(c.value, c.digits, MidpointRounding::AwayFromZero), c.awayFromZero);
    }
    EXPECT_EQ(Math::Round(4.5), 4);
    EXPECT_EQ(Math::Round(5.5, MidpointRounding::AwayFromZero), 6);
    // The table cannot see the sign of a zero, because -0.0 equals 0.0; signbit can.
    EXPECT_TRUE(std::signbit(Math::Round(-0.4)));
    EXPECT_TRUE(std::isnan(Math::Round(std::nan(""))));
    EXPECT_EQ(Math::Round(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());

    // Digits from 0 to 15 are accepted, so 16 and -1 are the nearest values outside on either
    // side.
    Raised digits = RaisedBy([] { Math::Round(1.0, 16); });
    EXPECT_EQ(digits.klass, ArgumentOutOfRangeException::StaticClass());
    EXPECT_EQ(digits.paramName, "digits");
    EXPECT_EQ(RaisedBy([] { Math::Round(1.0, -1); }).klass, ArgumentOutOfRangeException::StaticClass());
    Raised mode = RaisedBy([] { Math::Round(1.0, 0, static_cast<MidpointRounding>(5)); });
    EXPECT_EQ(mode.klass, ArgumentException::StaticClass());
    EXPECT_EQ(mode.paramName, "mode");
}

TEST(Math, EdgeCasesOfTheOtherFunctions) {
    const double nan = std::nan("");
    EXPECT_EQ(Math::Abs(int32_t{-5}), 5);
    EXPECT_EQ(Math::Abs(-2.5), 2.5);
    // The plus turns each lambda into a plain function pointer, which gives the list a single
    // element type. The minimum has no positive counterpart in its type: for int8_t, 128 does not
    // fit, as the largest value is 127.
    for (auto overflow : {+[] { Math::Abs(std::numeric_limits<int32_t>::min()); },
                          +[] { Math::Abs(std::numeric_limits<int64_t>::min()); },
                          +[] { Math::Abs(std::numeric_limits<int8_t>::min()); }}) {
        Raised r = RaisedBy(overflow);
        EXPECT_EQ(r.klass, OverflowException::StaticClass());
        EXPECT_EQ(r.message, "Negating the minimum value of a twos complement number is invalid.");
    }
    // NaN wins in either position.
    EXPECT_TRUE(std::isnan(Math::Max(nan, 1.0)));
    EXPECT_TRUE(std::isnan(Math::Max(1.0, nan)));
    EXPECT_TRUE(std::isnan(Math::Min(1.0f, std::nanf(""))));
    // Read as a signed 32-bit number, 4000000000 would be negative and win, so this checks that
    // the comparison is unsigned.
    EXPECT_EQ(Math::Min(uint32_t{3}, uint32_t{4000000000u}), 3u);
    EXPECT_EQ(Math::Max(int64_t{-3}, int64_t{-4}), -3);
    EXPECT_EQ(Math::Sign(-0.0), 0);
    EXPECT_EQ(Math::Sign(int64_t{-9}), -1);
    EXPECT_EQ(Math::Sign(3.0f), 1);
    // NaN has no sign to return as an int, so it raises, unlike Max and Min, which pass it on.
    Raised sign = RaisedBy([&] { Math::Sign(nan); });
    EXPECT_EQ(sign.klass, ArithmeticException::StaticClass());
    EXPECT_EQ(Math::Clamp(15, 0, 10), 10);
    EXPECT_EQ(Math::Clamp(-0.5, 0.0, 1.0), 0.0);
    Raised clamp = RaisedBy([] { Math::Clamp(1, 5, 2); });
    EXPECT_EQ(clamp.klass, ArgumentException::StaticClass());
    // The message gives the lower bound first and then the upper one. The bounds are checked
    // whatever the value is.
    EXPECT_EQ(clamp.message, "'5' cannot be greater than 2.");
    EXPECT_EQ(Math::Floor(-1.5), -2);
    EXPECT_EQ(Math::Ceiling(-1.5), -1);
    EXPECT_EQ(Math::Truncate(-1.5), -1);
    EXPECT_DOUBLE_EQ(Math::Log(8, 2), 3);
    // The logarithm of 1 is 0, so dividing by it would give infinity; a base of 1 must give NaN
    // instead.
    EXPECT_TRUE(std::isnan(Math::Log(8, 1)));
    EXPECT_EQ(Math::Log(1, 0), 0); // 1 is 0 in any base, even a degenerate one
    EXPECT_TRUE(std::isnan(Math::Log(8, 0)));
    EXPECT_DOUBLE_EQ(Math::Atan2(1, 1), Math::PI / 4);

    // Described with the class library's names and overloads.
    Class* k = Math::StaticClass();
    EXPECT_EQ(ClassTypeName(k), "System.Math");
    Field* pi = ClassFieldByName(k, "PI");
    ASSERT_NE(pi, nullptr);
    // The metadata holds the constant as raw bits, which have to be reinterpreted and not
    // converted to get the double back.
    EXPECT_EQ(std::bit_cast<double>(pi->constantValue), Math::PI);
    int32_t rounds = 0;
    for (const Method* m : ClassMethods(k)) rounds += m->name == "Round";
    // The four are the forms called in the rounding test: value alone, with digits, with a mode,
    // and with both.
    EXPECT_EQ(rounds, 4);
    double value = 2.5;
    void* args[] = {&value};
    Object* exception = nullptr;
    // The parameter count picks the overload taking the value alone. It is static, so the target
    // is null, and 2.5 goes to the even 2.
    Object* rounded = Invoke(ClassFindMethod(k, "Round", 1), nullptr, args, &exception);
    EXPECT_EQ(*static_cast<double*>(Unbox(rounded)), 2.0);
}

TEST(Random, SeededSequencesAreTheClassLibrarys) {
    // The first values of the class library's generator for these seeds.
    EXPECT_EQ(Random::Create(0)->Next(), 1559595546);
    // The same first draw as above, scaled by the largest int, which ties NextDouble to Next.
    EXPECT_DOUBLE_EQ(Random::Create(0)->NextDouble(), 1559595546.0 / 2147483647.0);

    // The same seed gives the same sequence through every member; the sign of the seed
    // does not matter, and the smallest seed is usable.
    for (int32_t seed : {1, 42, -42, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        Random* a = Random::Create(seed);
        // The second generator gets the seed without its sign, so -42 is paired with 42. The
        // smallest int cannot be negated without overflow and is passed as it is.
        Random* b = Random::Create(seed < 0 && seed != std::numeric_limits<int32_t>::min() ? -seed : seed);
        for (int i = 0; i < 200; ++i) {
            int32_t v = a->Next();
            ASSERT_EQ(v, b->Next());
            ASSERT_GE(v, 0);
            // The largest int is excluded, which also keeps the scaled doubles below 1.
            ASSERT_LT(v, std::numeric_limits<int32_t>::max());
        }
    }
    std::set<int32_t> firsts;
    for (int32_t seed = 0; seed < 50; ++seed) firsts.insert(Random::Create(seed)->Next());
    EXPECT_EQ(firsts.size(), 50u);
    // Unseeded generators made back to back still differ.
    EXPECT_NE(Random::Create()->Next(), Random::Create()->Next());
}

TEST(Random, RangesAndErrors) {
    Random* r = Random::Create(7);
    std::set<int32_t> dice;
    for (int i = 0; i < 600; ++i) {
        // The upper bound is exclusive, so 1 and 7 give the faces of a die. With 600 rolls all six
        // must turn up.
        int32_t v = r->Next(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        dice.insert(v);
        int32_t small = r->Next(3);
        ASSERT_GE(small, 0);
        ASSERT_LT(small, 3);
        double d = r->NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        // A range wider than Int32.MaxValue.
        int32_t wide = r->Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        // The span is close to 2^32 and does not fit an int, so a range computed in 32 bits would
        // overflow. The lower bound needs no check, being the smallest value of the type.
        ASSERT_LT(wide, std::numeric_limits<int32_t>::max());
    }
    EXPECT_EQ(dice.size(), 6u);
    // An empty range is no error: equal bounds return the lower one, and a maximum of 0 returns 0.
    EXPECT_EQ(r->Next(5, 5), 5);
    EXPECT_EQ(r->Next(0), 0);
    Array<uint8_t>* bytes = NewArray<uint8_t>(64);
    r->NextBytes(bytes);
    std::set<uint8_t> distinct(bytes->begin(), bytes->end());
    // A loose bound on 64 bytes: enough to notice an array left at zero or filled with one
    // repeated value.
    EXPECT_GT(distinct.size(), 20u);

    Raised reversed = RaisedBy([&] { r->Next(2, 1); });
    EXPECT_EQ(reversed.klass, ArgumentOutOfRangeException::StaticClass());
    EXPECT_EQ(reversed.paramName, "minValue");
    EXPECT_EQ(RaisedBy([&] { r->Next(-1); }).paramName, "maxValue");
    EXPECT_EQ(RaisedBy([&] { r->NextBytes(nullptr); }).klass, ArgumentNullException::StaticClass());

    // Through the metadata, as script code constructs and calls it.
    Class* k = Random::StaticClass();
    // NewObject allocates without running a seeded constructor, so .ctor is invoked on the object
    // as a separate step before Next. Seed 0 must then give the same first value as
    // Random::Create(0).
    Object* random = NewObject(k);
    int32_t seed = 0;
    void* seedArgs[] = {&seed};
    Object* exception = nullptr;
    Invoke(ClassFindMethod(k, ".ctor", 1), random, seedArgs, &exception);
    Object* next = Invoke(ClassFindMethod(k, "Next", 0), random, nullptr, &exception);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(next)), 1559595546);
}

} // namespace rtest
