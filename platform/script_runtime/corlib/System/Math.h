/*
 * Groups stateless numeric helpers as static functions, so calls may be made in any order and from
 * any thread. The integer comparisons and signs are worked out inline with plain comparisons, and
 * most floating-point functions forward straight to the C++ math library. A bad argument to one of
 * those forwarded functions therefore comes back as NaN or an infinity, not as a script exception.
 * MidpointRounding picks what the Round overloads do with a value exactly halfway between two
 * candidates.
 */
#pragma once
// System.Math: constants and functions of doubles and integers, with the class library's
// rules for the edge cases (banker's rounding by default, NaN passed through by Min and
// Max, overflow on Abs of the smallest integer, ArithmeticException on Sign of NaN).
#include <cmath>
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace brevix {

// System.MidpointRounding.
enum class MidpointRounding : int32_t { ToEven = 0, AwayFromZero = 1 };

struct Math : Object {
    static constexpr double PI = 3.14159265358979323846;
    static constexpr double E = 2.7182818284590452354;

    // Signed types reach one further below zero than above: int8_t runs from -128 to 127, so -128
    // has no positive counterpart to return.
    static int8_t Abs(int8_t value);
    static int16_t Abs(int16_t value);
    static int32_t Abs(int32_t value);
    static int64_t Abs(int64_t value);
    static float Abs(float value) { return std::fabs(value); }
    // Clearing the sign bit cannot overflow, so unlike the integer overloads this needs no range
    // check; -0.0 becomes 0.0.
    static double Abs(double value) { return std::fabs(value); }

    static int16_t Min(int16_t a, int16_t b) { return a < b ? a : b; }
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static int64_t Min(int64_t a, int64_t b) { return a < b ? a : b; }
    static uint8_t Min(uint8_t a, uint8_t b) { return a < b ? a : b; }
    static uint32_t Min(uint32_t a, uint32_t b) { return a < b ? a : b; }
    static uint64_t Min(uint64_t a, uint64_t b) { return a < b ? a : b; }
    static float Min(float a, float b) { return a < b || std::isnan(a) ? a : b; }
    // A comparison with NaN is false, so a NaN in b already falls through to b; the isnan test
    // covers a. Min(NaN, 1) and Min(1, NaN) both give NaN.
    static double Min(double a, double b) { return a < b || std::isnan(a) ? a : b; }
    static int16_t Max(int16_t a, int16_t b) { return a > b ? a : b; }
    static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    static int64_t Max(int64_t a, int64_t b) { return a > b ? a : b; }
    static uint8_t Max(uint8_t a, uint8_t b) { return a > b ? a : b; }
    static uint32_t Max(uint32_t a, uint32_t b) { return a > b ? a : b; }
    static uint64_t Max(uint64_t a, uint64_t b) { return a > b ? a : b; }
    static float Max(float a, float b) { return a > b || std::isnan(a) ? a : b; }
    static double Max(double a, double b) { return a > b || std::isnan(a) ? a : b; }

    // ArgumentException when min > max.
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
    static int64_t Clamp(int64_t value, int64_t min, int64_t max);
    static float Clamp(float value, float min, float max);
    static double Clamp(double value, double min, double max);

    static int32_t Sign(int32_t value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
    static int32_t Sign(int64_t value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
    static int32_t Sign(float value);
    static int32_t Sign(double value);

    static double Floor(double value) { return std::floor(value); }
    static double Ceiling(double value) { return std::ceil(value); }
    // Drops the fraction towards zero: -2.7 gives -2, where Floor gives -3.
    static double Truncate(double value) { return std::trunc(value); }
    // To the nearest integer; halves go to the even neighbour.
    static double Round(double value);
    static double Round(double value, int32_t digits);
    // AwayFromZero takes 2.5 to 3 and -2.5 to -3; ToEven takes them to 2 and -2.
    static double Round(double value, MidpointRounding mode);
    // digits in [0, 15]: ArgumentOutOfRangeException otherwise.
    static double Round(double value, int32_t digits, MidpointRounding mode);

    static double Sqrt(double value) { return std::sqrt(value); }
    static double Pow(double x, double y) { return std::pow(x, y); }
    static double Exp(double value) { return std::exp(value); }
    // Zero gives negative infinity and a negative value gives NaN.
    static double Log(double value) { return std::log(value); }
    static double Log(double value, double newBase);
    static double Log10(double value) { return std::log10(value); }
    static double Sin(double value) { return std::sin(value); }
    static double Cos(double value) { return std::cos(value); }
    static double Tan(double value) { return std::tan(value); }
    static double Asin(double value) { return std::asin(value); }
    static double Acos(double value) { return std::acos(value); }
    static double Atan(double value) { return std::atan(value); }
    // y comes first. The signs of both arguments pick the quadrant, so Atan2(1, -1) is three
    // quarters of PI, which Atan(-1) could not tell.
    static double Atan2(double y, double x) { return std::atan2(y, x); }

    BREVIX_CLASS(Math)
};

} // namespace brevix

BREVIX_ENUM_DECL(brevix::MidpointRounding)
