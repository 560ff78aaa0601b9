// System.Math and System.MidpointRounding.
#include "platform/script_runtime/corlib/System/Math.h"

#include <bit>
#include <limits>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Text/Number.h"

namespace brevix {

namespace {

// Implements the arithmetic helpers of the script Math class and registers the class and its
// rounding enum with the runtime. Private templates hold the logic that the overloads for
// different number types share, and the public methods forward to them. The rounding overloads
// lead to two midpoint helpers, one to even and one away from zero. The class definition at the
// end then binds each overload by its exact signature, with the parameter names scripts see.
template <class T>
T CheckedAbs(T value) {
    // The minimum has no positive counterpart: int8_t reaches -128 but only 127. The test suits
    // signed integers only, since for floating-point types min() is the smallest positive normal
    // value.
    if (value == std::numeric_limits<T>::min())
        RaiseOverflow("Negating the minimum value of a twos complement number is invalid.");
    // Small types are promoted to int by the minus, so the result is cast back.
    return value < 0 ? static_cast<T>(-value) : value;
}

// Reversed bounds raise instead of one winning silently; equal bounds are allowed. A NaN value
// fails each comparison and is returned unchanged, and a NaN bound has no effect.
template <class T>
T ClampOf(T value, T min, T max) {
    if (min > max) {
        RaiseArgument("'" + ToUtf8(Primitive<T>::ToString(min)) + "' cannot be greater than " +
                      ToUtf8(Primitive<T>::ToString(max)) + ".");
    }
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

template <class T>
int32_t SignOf(T value) {
    // NaN compares false both ways and would otherwise come out as 0, like a real zero.
    if (std::isnan(value)) Raise(ArithmeticException::StaticClass(), "Function does not accept floating point Not-a-Number values.");
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

double RoundHalfEven(double value) {
    // An infinity minus its own floor is NaN, which the comparisons below could not judge.
    if (!std::isfinite(value)) return value;
    double floor = std::floor(value);
    // Exact: below 2^52 the fraction is representable, above it the value is whole.
    double fraction = value - floor;
    // At exactly one half the even neighbour wins: 2.5 has floor 2 and stays 2, 3.5 has floor 3
    // and goes to 4. For -2.5 the floor is -3, which is odd, so the result is -2.
    double rounded = fraction > 0.5 ? floor + 1 : fraction < 0.5 ? floor : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
    return std::copysign(rounded, value); // -0.4 rounds to -0
}

double RoundHalfAway(double value) {
    double whole;
    // modf truncates toward zero and gives both parts the sign of the value, so -2.5 splits into
    // -2 and -0.5 and then moves to -3.
    double fraction = std::modf(value, &whole);
    if (std::fabs(fraction) >= 0.5) whole += fraction > 0 ? 1 : -1;
    return whole;
}

} // namespace

int8_t Math::Abs(int8_t value) { return CheckedAbs(value); }
int16_t Math::Abs(int16_t value) { return CheckedAbs(value); }
int32_t Math::Abs(int32_t value) { return CheckedAbs(value); }
int64_t Math::Abs(int64_t value) { return CheckedAbs(value); }

int32_t Math::Clamp(int32_t value, int32_t min, int32_t max) { return ClampOf(value, min, max); }
int64_t Math::Clamp(int64_t value, int64_t min, int64_t max) { return ClampOf(value, min, max); }
float Math::Clamp(float value, float min, float max) { return ClampOf(value, min, max); }
double Math::Clamp(double value, double min, double max) { return ClampOf(value, min, max); }

int32_t Math::Sign(float value) { return SignOf(value); }
int32_t Math::Sign(double value) { return SignOf(value); }

// Goes straight to the helper, as whole numbers need no scaling.
double Math::Round(double value) { return RoundHalfEven(value); }
double Math::Round(double value, int32_t digits) { return Round(value, digits, MidpointRounding::ToEven); }
double Math::Round(double value, MidpointRounding mode) { return Round(value, 0, mode); }

// Moves the wanted digits left of the point, rounds to a whole number and scales back. 2.125 to
// two digits becomes 212.5, then 212 or 213 by mode, giving 2.12 or 2.13. The arguments are
// checked before the shortcut for large values, so bad ones raise whatever the value is.
double Math::Round(double value, int32_t digits, MidpointRounding mode) {
    static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (digits < 0 || digits > 15) RaiseArgumentOutOfRange("digits", "Rounding digits must be between 0 and 15, inclusive.");
    if (mode != MidpointRounding::ToEven && mode != MidpointRounding::AwayFromZero) {
        RaiseArgument("The value '" + std::to_string(static_cast<int32_t>(mode)) +
                          "' is not valid for this usage of the type MidpointRounding.",
                      "mode");
    }
    // Beyond 1e16 every double is whole already.
    if (std::fabs(value) >= 1e16) return value;
    double scaled = value * kPowers[digits];
    scaled = mode == MidpointRounding::AwayFromZero ? RoundHalfAway(scaled) : RoundHalfEven(scaled);
    return scaled / kPowers[digits];
}

double Math::Log(double value, double newBase) {
    if (std::isnan(value)) return value;
    if (std::isnan(newBase)) return newBase;
    // The logarithm of 1 is 0, so the division below would have a zero divisor.
    if (newBase == 1) return std::numeric_limits<double>::quiet_NaN();
    // A base of 0 or infinity has an infinite logarithm, and dividing by it would give a
    // misleading zero. A value of 1 is let through, where zero is the answer.
    if (value != 1 && (newBase == 0 || std::isinf(newBase))) return std::numeric_limits<double>::quiet_NaN();
    return std::log(value) / std::log(newBase);
}

namespace {
template <class T>
void AddMinMax(ClassBuilder<Math>& d) {
    // The cast picks the overload taking exactly T, as the address of an overloaded function is
    // otherwise ambiguous. Instantiating this for a type without its own overload fails to
    // compile.
    d.AddMethod<static_cast<T (*)(T, T)>(&Math::Min)>("Min", kMethodPublic, {"val1", "val2"});
    d.AddMethod<static_cast<T (*)(T, T)>(&Math::Max)>("Max", kMethodPublic, {"val1", "val2"});
}
template <class T>
void AddAbs(ClassBuilder<Math>& d) {
    d.AddMethod<static_cast<T (*)(T)>(&Math::Abs)>("Abs", kMethodPublic, {"value"});
}
template <class T>
void AddSignAndClamp(ClassBuilder<Math>& d) {
    d.AddMethod<static_cast<int32_t (*)(T)>(&Math::Sign)>("Sign", kMethodPublic, {"value"});
    d.AddMethod<static_cast<T (*)(T, T, T)>(&Math::Clamp)>("Clamp", kMethodPublic, {"value", "min", "max"});
}
} // namespace

// Abstract and sealed together are how a static class appears in .NET metadata: it can be neither
// created nor derived from.
BREVIX_DEFINE_CLASS(Math, Object, kCorlibImageName, "System", "Math", kTypePublic | kTypeAbstract | kTypeSealed) {
    // The constant travels as the raw bits of the double; a numeric cast would cut PI to 3.
    d.AddConstant("PI", TypeOf<double>(), std::bit_cast<int64_t>(Math::PI));
    d.AddConstant("E", TypeOf<double>(), std::bit_cast<int64_t>(Math::E));
    AddAbs<int8_t>(d);
    AddAbs<int16_t>(d);
    AddAbs<int32_t>(d);
    AddAbs<int64_t>(d);
    AddAbs<float>(d);
    AddAbs<double>(d);
    AddMinMax<int16_t>(d);
    AddMinMax<int32_t>(d);
    AddMinMax<int64_t>(d);
    AddMinMax<uint8_t>(d);
    AddMinMax<uint32_t>(d);
    AddMinMax<uint64_t>(d);
    AddMinMax<float>(d);
    AddMinMax<double>(d);
    AddSignAndClamp<int32_t>(d);
    AddSignAndClamp<int64_t>(d);
    AddSignAndClamp<float>(d);
    AddSignAndClamp<double>(d);
    d.AddMethod<&Math::Floor>("Floor", kMethodPublic, {"d"});
    d.AddMethod<&Math::Ceiling>("Ceiling", kMethodPublic, {"a"});
    d.AddMethod<&Math::Truncate>("Truncate", kMethodPublic, {"d"});
    // Round and Log are overloaded, so each form needs its signature spelled out, unlike the
    // single functions around them.
    d.AddMethod<static_cast<double (*)(double)>(&Math::Round)>("Round", kMethodPublic, {"a"});
    d.AddMethod<static_cast<double (*)(double, int32_t)>(&Math::Round)>("Round", kMethodPublic, {"value", "digits"});
    d.AddMethod<static_cast<double (*)(double, MidpointRounding)>(&Math::Round)>("Round", kMethodPublic, {"value", "mode"});
    d.AddMethod<static_cast<double (*)(double, int32_t, MidpointRounding)>(&Math::Round)>(
        "Round", kMethodPublic, {"value", "digits", "mode"});
    d.AddMethod<&Math::Sqrt>("Sqrt", kMethodPublic, {"d"});
    d.AddMethod<&Math::Pow>("Pow", kMethodPublic, {"x", "y"});
    d.AddMethod<&Math::Exp>("Exp", kMethodPublic, {"d"});
    d.AddMethod<static_cast<double (*)(double)>(&Math::Log)>("Log", kMethodPublic, {"d"});
    d.AddMethod<static_cast<double (*)(double, double)>(&Math::Log)>("Log", kMethodPublic, {"a", "newBase"});
    d.AddMethod<&Math::Log10>("Log10", kMethodPublic, {"d"});
    d.AddMethod<&Math::Sin>("Sin", kMethodPublic, {"a"});
    d.AddMethod<&Math::Cos>("Cos", kMethodPublic, {"d"});
    d.AddMethod<&Math::Tan>("Tan", kMethodPublic, {"a"});
    d.AddMethod<&Math::Asin>("Asin", kMethodPublic, {"d"});
    d.AddMethod<&Math::Acos>("Acos", kMethodPublic, {"d"});
    d.AddMethod<&Math::Atan>("Atan", kMethodPublic, {"d"});
    d.AddMethod<&Math::Atan2>("Atan2", kMethodPublic, {"y", "x"});
}

} // namespace brevix

// Stands outside the namespace, hence the qualified names. Math::Round tests for these two values
// by name, so a value added here would still be refused there.
BREVIX_DEFINE_ENUM(brevix::MidpointRounding, brevix::kCorlibImageName, "System", "MidpointRounding") {
    BREVIX_ENUM_VALUE(brevix::MidpointRounding, ToEven);
    BREVIX_ENUM_VALUE(brevix::MidpointRounding, AwayFromZero);
}
