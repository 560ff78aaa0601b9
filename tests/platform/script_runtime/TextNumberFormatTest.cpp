// Number formatting in the invariant culture: standard and custom formats, floating
// digits (15 shown for a double, 7 for a float, rounded half away from zero), and the
// formats each type refuses.
#include <bit>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>

#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "tests/platform/script_runtime/TextTestSupport.h"

namespace ttext {
using namespace brevix;

namespace {
template <class T>
struct Case {
    T value;
    std::u16string_view format;
    std::u16string_view expected;
};

// Callers name T explicitly, because it cannot be deduced from nested braces.
template <class T>
void ExpectFormats(std::initializer_list<Case<T>> cases) {
    for (const Case<T>& c : cases) {
        SCOPED_TRACE(ToUtf8(c.format));
        // The unary plus promotes the one-byte types to int, so that a failure prints a number and
        // not a character.
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << "value " << +c.value;
    }
}

// Values in both types, so that one table covers the double and the float behaviour.
struct MixedCase {
    // Holds the float cases too. They are narrowed just before formatting, so 1.0 / 3 becomes the
    // float nearest to a third.
    double value;
    bool single;  // formats (float)value
    std::u16string_view format;
    std::u16string_view expected;
};

void ExpectMixed(std::initializer_list<MixedCase> cases) {
    for (const MixedCase& c : cases) {
        // The type of the argument selects the number of digits, so the cast decides which
        // behaviour is tested. The 17 digits in the failure message are enough to identify a
        // double.
        std::u16string text = c.single ? FormatNumber(static_cast<float>(c.value), c.format) : FormatNumber(c.value, c.format);
        EXPECT_EQ(text, c.expected) << (c.single ? "float " : "double ") << std::setprecision(17) << c.value << " \"" << ToUtf8(c.format) << "\"";
    }
}

constexpr bool kF = true;   // float
constexpr bool kD = false;  // double
} // namespace

TEST(NumberFormat, IntegerStandardFormats) {
    // With D the precision is the least number of digits and does not count the sign, so -42 with
    // D5 is "-00042". X shows the two's complement bits. E writes at least three exponent digits
    // where G writes two, and P multiplies by 100 first, so -12 becomes "-1,200 %".
    ExpectFormats<int32_t>({
        {0, u"", u"0"},
        {-42, u"", u"-42"},
        {std::numeric_limits<int32_t>::min(), u"G", u"-2147483648"},
        {42, u"D5", u"00042"},
        {-42, u"d5", u"-00042"},
        {255, u"X", u"FF"},
        {255, u"x4", u"00ff"},
        {-1, u"X", u"FFFFFFFF"},
        {1234567, u"N0", u"1,234,567"},
        {1234567, u"N", u"1,234,567.00"},
        {-1234, u"N1", u"-1,234.0"},
        {1234, u"F2", u"1234.00"},
        {5, u"F0", u"5"},
        {1234, u"E2", u"1.23E+003"},
        {1250, u"e1", u"1.3e+003"},   // decimal digits round half away from zero
        {0, u"E", u"0.000000E+000"},
        {12345, u"G3", u"1.23E+04"},
        {123, u"G5", u"123"},
        {1, u"P", u"100.00 %"},
        {-12, u"P0", u"-1,200 %"},
    });
    ExpectFormats<int8_t>({{-1, u"X", u"FF"}, {-128, u"", u"-128"}});
    // Hex digits cover the width of the type. -2 as a short is FFFE, and X8 fills up with zeros
    // instead of extending the sign.
    ExpectFormats<int16_t>({{-1, u"x", u"ffff"}, {-2, u"X8", u"0000FFFE"}});
    // The lowest int64_t has no positive counterpart in its own type, so its digits cannot be had
    // by simply negating it.
    ExpectFormats<int64_t>({
        {-1, u"X", u"FFFFFFFFFFFFFFFF"},
        {std::numeric_limits<int64_t>::min(), u"N0", u"-9,223,372,036,854,775,808"},
    });
    ExpectFormats<uint64_t>({{std::numeric_limits<uint64_t>::max(), u"", u"18446744073709551615"}});
    ExpectFormats<uint8_t>({{200, u"D4", u"0200"}});
}

TEST(NumberFormat, CustomFormats) {
    // A '0' always shows a digit and a '#' only a significant one, so 0 with "#" is empty.
    // Placeholders are filled from the right, which puts the dash of "#-##" before the last two
    // digits: "123-45". Two commas before the point divide by a million, so 1234567 shows as
    // "1.2". Sections are for positive, negative and zero values, and a negative section brings
    // its own sign, as in "(5)". A quote or a backslash makes '#' plain text.
    ExpectFormats<int32_t>({
        {1234567, u"#,##0", u"1,234,567"},
        {42, u"0000", u"0042"},
        {5, u"00", u"05"},
        {123, u"00", u"123"},           // more digits than zeros are all shown
        {7, u"000", u"007"},
        {-7, u"000", u"-007"},
        {1234, u"0000000", u"0001234"},
        {9999999, u"0000000", u"9999999"},
        {0, u"0000000", u"0000000"},
        {5, u"#", u"5"},
        {0, u"#", u""},
        {0, u"0", u"0"},
        {1234, u"0.00", u"1234.00"},
        {12345, u"#-##", u"123-45"},
        {1500, u"0,", u"2"},             // a comma before the point divides by 1000
        {1234567, u"0,,.0", u"1.2"},
        {-5, u"0;(0)", u"(5)"},
        {0, u"0;(0);zero", u"zero"},
        {5, u"0;(0);zero", u"5"},
        {-5, u"0;;zero", u"-5"},         // an empty negative section falls back to the first
        {42, u"'#'0", u"#42"},
        {42, u"\\#0", u"#42"},
        {12, u"0%", u"1200%"},
        {123, u"0.0E+00", u"1.2E+02"},
        {123, u"0.0e0", u"1.2e2"},
    });
    // The value 0.125 is exact in binary, so it is a true tie and goes to 0.13. The percent sign
    // multiplies by 100 before rounding: 0.1234 becomes 12.34 and shows as "12.3%".
    ExpectFormats<double>({
        {1.5, u"0.00", u"1.50"},
        {0.125, u"0.00", u"0.13"},       // custom formats round half away from zero
        {2.5, u"0", u"3"},
        {0.5, u"0.#", u"0.5"},
        {1.0, u"0.#", u"1"},
        {1234567.891, u"#,##0.00", u"1,234,567.89"},
        {0.000123, u"0.00E+0", u"1.23E-4"},
        {0.1234, u"0.0%", u"12.3%"},
    });
    // A float starts from 7 significant digits: no binary noise in long formats.
    ExpectFormats<float>({{0.1f, u"0.0000000000", u"0.1000000000"}});
}

TEST(NumberFormat, DoubleStandardFormats) {
    const double inf = std::numeric_limits<double>::infinity();
    // The sum 0.1 + 0.2 shows as 0.3 in fifteen digits, but R adds digits because 0.3 reads back
    // as a different double. NaN and the infinities print as words and ignore the format.
    ExpectFormats<double>({
        {0.1, u"", u"0.1"},
        {1.0 / 3, u"", u"0.333333333333333"},
        {0.1 + 0.2, u"", u"0.3"},
        {0.1 + 0.2, u"R", u"0.30000000000000004"},
        {100.0, u"", u"100"},
        {123456789.0, u"G", u"123456789"},
        {1e17, u"", u"1E+17"},
        {0.0001, u"", u"0.0001"},
        {0.00001, u"", u"1E-05"},
        {-0.0, u"", u"0"},
        {std::numeric_limits<double>::max(), u"", u"1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), u"", u"4.94065645841247E-324"},
        {std::nan(""), u"F2", u"NaN"},
        {inf, u"", u"Infinity"},
        {-inf, u"N", u"-Infinity"},
        {3.14159, u"F2", u"3.14"},
        {2.5, u"F0", u"3"},              // the shown digits round half away from zero
        {3.5, u"F0", u"4"},
        {-0.001, u"F2", u"0.00"},
        {1e21, u"F0", u"1000000000000000000000"},
        {1234.5678, u"N2", u"1,234.57"},
        {1234.5678, u"E3", u"1.235E+003"},
        {123.456, u"E", u"1.234560E+002"},
        {0.5, u"P", u"50.00 %"},
        {0.1234, u"P1", u"12.3 %"},
        {1234.5678, u"G6", u"1234.57"},
        {0.000012345, u"g3", u"1.23e-05"},
        {123.456, u"R", u"123.456"},
    });
}

TEST(NumberFormat, SingleShowsSevenSignificantDigits) {
    // The value 16777216 has eight digits, one more than is shown, so it turns to exponent form
    // and rounds to 1.677722E+07. R may use nine digits, as for 3.14159274.
    ExpectFormats<float>({
        {0.1f, u"", u"0.1"},
        {0.3f, u"R", u"0.3"},
        {1.0f / 3, u"", u"0.3333333"},
        {1e10f, u"", u"1E+10"},
        {16777216.0f, u"", u"1.677722E+07"},
        {123456.7f, u"G", u"123456.7"},
        {3.14159274f, u"R", u"3.14159274"},
        {std::numeric_limits<float>::max(), u"", u"3.402823E+38"},
        {-0.0f, u"", u"0"},
        {1.5f, u"F1", u"1.5"},
        {0.1f, u"F10", u"0.1000000000"},  // no binary noise past the seventh digit
    });
}

TEST(NumberFormat, GeneralShowsFifteenDigitsForADoubleAndSevenForAFloat) {
    // Plain notation is kept while the decimal exponent is at least -4 and below the precision,
    // which is 7 or 15 unless the format gives one. So 1234567 as a float stays plain and 12345678
    // does not, and with g3 the value 12345.6789 already becomes "1.23e+04".
    ExpectMixed({
        {1.0 / 3, kF, u"", u"0.3333333"},
        {123456789, kF, u"", u"1.234568E+08"},
        {1e10, kF, u"", u"1E+10"},
        {0.1, kF, u"", u"0.1"},
        {0.1, kF, u"G", u"0.1"},
        {1234567, kF, u"", u"1234567"},      // seven integer digits stay plain
        {12345678, kF, u"", u"1.234568E+07"},
        {-2.5, kF, u"", u"-2.5"},
        {0.1 + 0.2, kD, u"", u"0.3"},
        {1.0 / 3, kD, u"", u"0.333333333333333"},
        {2.0 / 3, kD, u"G", u"0.666666666666667"},
        {123456789012345, kD, u"", u"123456789012345"},
        {1e15, kD, u"", u"1E+15"},           // the exponent reaches the precision
        {1234567890123456, kD, u"", u"1.23456789012346E+15"},
        {0.0001, kD, u"", u"0.0001"},
        {0.00001, kD, u"", u"1E-05"},        // two exponent digits at the least
        {1.5e-7, kF, u"", u"1.5E-07"},
        {1e100, kD, u"", u"1E+100"},
        {-1e-100, kD, u"", u"-1E-100"},
        {12345.6789, kD, u"g3", u"1.23e+04"},
        {0.25, kF, u"G1", u"0.3"},           // half away from zero on the shown digits
        {2.5, kD, u"G1", u"3"},
        // More digits than are shown come from the 17 (9) that read back.
        {0.1, kD, u"G15", u"0.1"},
        {0.1, kD, u"G16", u"0.1"},
        {0.1, kD, u"G17", u"0.10000000000000001"},
        {0.1, kF, u"G7", u"0.1"},
        {0.1, kF, u"G9", u"0.100000001"},
    });
}

TEST(NumberFormat, FixedFormatsRoundTheShownDigitsHalfAwayFromZero) {
    // Rounding happens in two steps: the value is first cut to 15 (7) significant digits, and the
    // format then rounds those. The double 1.005 is stored slightly low, becomes 1.00500000000000
    // in the first step, and then goes up to 1.01. Places beyond the kept digits are filled with
    // zeros, so a third as a float with F9 is "0.333333300". E is the exception when it asks for
    // more digits than are normally shown.
    ExpectMixed({
        {0.25, kF, u"F1", u"0.3"},
        {2.5, kD, u"F0", u"3"},
        {0.125, kD, u"F2", u"0.13"},
        {-2.5, kD, u"F0", u"-3"},
        {-0.125, kF, u"F2", u"-0.13"},
        {0.35, kF, u"F1", u"0.4"},          // 0.3499999940... shows as 0.35
        {1.005, kD, u"F2", u"1.01"},        // 1.00499999999999989... shows as 1.005
        {2.675, kD, u"F2", u"2.68"},
        {1.25, kF, u"F1", u"1.3"},
        {1.0 / 3, kF, u"F9", u"0.333333300"},
        {1.0 / 3, kD, u"F17", u"0.33333333333333300"},
        {1e21, kD, u"F0", u"1000000000000000000000"},
        {123456789012345678.0, kD, u"F0", u"123456789012346000"},
        {1234.5, kD, u"N0", u"1,235"},
        {-1234567.125, kF, u"N1", u"-1,234,567.0"},
        {0.125, kD, u"P0", u"13 %"},
        {0.0125, kF, u"P1", u"1.3 %"},
        {1.25, kD, u"E1", u"1.3E+000"},
        {0.125, kF, u"e1", u"1.3e-001"},
        {1.0 / 3, kD, u"E14", u"3.33333333333333E-001"},
        {0.1, kD, u"E16", u"1.0000000000000001E-001"},  // as many digits as read back
        {0.1, kF, u"E8", u"1.00000001E-001"},
        {0.125, kF, u"0.00", u"0.13"},
        {-2.5, kD, u"#", u"-3"},
        {9.995, kD, u"0.00", u"10.00"},
    });
}

TEST(NumberFormat, ValuesThatRoundToZeroPrintWithoutASign) {
    // The sign is decided on the rounded digits, not on the value: -0.01 with F1 is "0.0", whereas
    // -0.05 rounds to "-0.1". The same holds for sections: a negative value that rounds to zero
    // leaves the negative section for the zero section, or for the first one if there is no third.
    ExpectMixed({
        {-0.01, kF, u"F1", u"0.0"},
        {-0.0, kD, u"", u"0"},
        {-0.0, kF, u"G", u"0"},
        {-0.0, kD, u"R", u"0"},
        {-0.0, kD, u"F2", u"0.00"},
        {-0.0, kD, u"E2", u"0.00E+000"},
        {-0.004, kD, u"N2", u"0.00"},
        {-0.00004, kD, u"P2", u"0.00 %"},
        {-0.4, kF, u"F0", u"0"},
        {-0.01, kD, u"0.0", u"0.0"},
        {-0.0, kD, u"0.00", u"0.00"},
        {-0.01, kD, u"0.0;(0.0)", u"0.0"},
        // Values that keep a digit keep their sign.
        {-0.05, kF, u"F1", u"-0.1"},
        {-1e-20, kD, u"", u"-1E-20"},
        {-0.01, kD, u"0.0;(0.0);zero", u"zero"},
    });
}

TEST(NumberFormat, ShownDigitsRoundTheExactValueHalfAwayFromZero) {
    // The first cut must work on the exact binary value and not on its 17-digit text. The first
    // near-tie below is really 75.30184473928404997..., but its 17 digits read 75.301844739284050.
    // Rounding that text again would see a tie and wrongly end in 41. The eighth digit plays the
    // same part for floats.
    ExpectMixed({
        // Exactly half-way at the sixteenth (eighth) digit: away from zero.
        {1000000000000005.0, kD, u"", u"1.00000000000001E+15"},
        {100000000000000.5, kD, u"", u"100000000000001"},
        {-100000000000000.5, kD, u"F0", u"-100000000000001"},
        {12345665.0, kF, u"", u"1.234567E+07"},
        {12345665.0, kF, u"F0", u"12345670"},
        // Just below or above half-way, by less than the first digits past the kept ones
        // can tell: the exact value decides.
        {75.301844739284050, kD, u"", u"75.301844739284"},    // 75.3018447392840499787...
        {8843.5252382545350, kD, u"", u"8843.52523825453"},   // 8843.52523825453499739...
        {3.0495993742749250, kD, u"", u"3.04959937427493"},   // 3.04959937427492500106...
        {2.2022295, kF, u"", u"2.202229"},                     // 2.20222949981689453125
        {6.3390975, kF, u"", u"6.339097"},                     // 6.339097499847412109375
        {7.6664505, kF, u"", u"7.666451"},                     // 7.66645050048828125
    });
}

TEST(NumberFormat, RoundTripTakesTheShownDigitsWhenTheyReadBack) {
    const double maxDouble = std::numeric_limits<double>::max();
    // R first tries the 15 (7) shown digits and goes to 17 (9) only if they do not read back. So
    // 0.1 stays short, 1.0 / 3 needs 17 digits, and 1E+16 keeps its exponent while the
    // neighbouring 1e16 + 2 is written out in full.
    ExpectMixed({
        {0.1, kD, u"R", u"0.1"},
        {0.1 + 0.2, kD, u"R", u"0.30000000000000004"},
        {1.0 / 3, kD, u"r", u"0.33333333333333331"},
        {1e16, kD, u"R", u"1E+16"},
        {123456789012345680.0, kD, u"R", u"1.2345678901234568E+17"},
        {1e16 + 2, kD, u"R", u"10000000000000002"},  // plain up to seventeen integer digits
        {maxDouble, kD, u"R", u"1.7976931348623157E+308"},
        {0.1, kF, u"R", u"0.1"},
        {1.0 / 3, kF, u"R", u"0.333333343"},
        {16777216, kF, u"R", u"16777216"},
        {1e10, kF, u"R", u"1E+10"},
        {static_cast<double>(std::numeric_limits<float>::max()), kF, u"R", u"3.40282347E+38"},
    });
    // Fifteen digits already read back to the smallest denormal, so R goes no further.
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::denorm_min(), u"R"), u"4.94065645841247E-324");
}

// R reads back to the same value, and is the shown text whenever that reads back.
template <class F>
void ExpectRoundTrip(F value) {
    std::u16string text = FormatNumber(value, u"R");
    // Parsing back must give the same value without tolerance. The comparison treats 0 and -0 as
    // equal, so the dropped sign of a negative zero does not fail it.
    ASSERT_EQ(Primitive<F>::Parse(S(text)), value) << ToUtf8(text);
    std::u16string shown = FormatNumber(value);
    // If the ordinary text already reads back, R has to return that same text. Otherwise only the
    // exact reading above is required.
    if (Primitive<F>::Parse(S(shown)) == value) {
        ASSERT_EQ(text, shown);
    }
}

TEST(NumberFormat, RoundTripDigitsReadBackExactly) {
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(12345);
    for (int i = 0; i < 2000; ++i) {
        // Random bits rather than random numbers, so that the exponents spread over the whole
        // range, from tiny values to huge ones. The float takes the low 32 bits of a separate
        // draw.
        double d = std::bit_cast<double>(random());
        float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // Some patterns are NaN or infinite. They are skipped because NaN does not equal itself
        // and the test is about digits.
        if (std::isfinite(d)) ExpectRoundTrip(d);
        if (std::isfinite(f)) ExpectRoundTrip(f);
        // A fatal assertion leaves only the helper it is in. Without this check the loop would go
        // on and could report the same fault many times.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(NumberFormat, RefusedFormatsRaiseFormatException) {
    // D and X are for integers and R is for floating types. A single unknown letter is refused,
    // with or without digits after it, and so is a precision of 1000 or more.
    EXPECT_RAISES(FormatException, FormatNumber(1.5, u"D"));
    EXPECT_RAISES(FormatException, FormatNumber(1.5f, u"X"));
    EXPECT_RAISES(FormatException, FormatNumber(5, u"R"));
    EXPECT_RAISES(FormatException, FormatNumber(5, u"Z"));
    EXPECT_RAISES(FormatException, FormatNumber(5, u"Z0"));
    EXPECT_RAISES(FormatException, FormatNumber(5, u"F1000"));
    EXPECT_RAISES(FormatException, FormatNumber(5, u"F1234567890"));
    // A letter followed by anything but digits is a custom format, not an error.
    EXPECT_EQ(FormatNumber(5, u"Zz#"), u"Zz5");
}

TEST(NumberFormat, ToStringThroughTheClassesAndTheirDescriptions) {
    EXPECT_EQ(V(Int32::ToString(-7)), u"-7");
    EXPECT_EQ(V(Double::ToString(2.25, S(u"F1"))), u"2.3");
    // A null format counts as no format and does not raise.
    EXPECT_EQ(V(Int64::ToString(5, nullptr)), u"5");
    EXPECT_EQ(V(Boolean::ToString(true)), u"True");
    EXPECT_EQ(V(Primitive<char16_t>::ToString(u'x')), u"x");
    // Boxed values answer the virtual ToString of their class.
    EXPECT_EQ(V(ObjectToString(BoxValue(1.5f))), u"1.5");
    EXPECT_EQ(V(ObjectToString(BoxValue(false))), u"False");
    // Looked up with a String parameter to get the ToString that takes a format, not the one
    // without parameters.
    const Method* toStringFormat = FindMethod(ClassOf<uint16_t>(), "ToString", {String::StaticClass()});
    ASSERT_NE(toStringFormat, nullptr);
    uint16_t value = 65535;
    void* args[] = {S(u"X")};
    // The instance of a value type is passed as the address of the raw value, without boxing it.
    EXPECT_EQ(V(static_cast<String*>(InvokeChecked(toStringFormat, &value, args))), u"FFFF");
    std::string raised;
    void* bad[] = {S(u"Q")};
    // With a place for the exception's name given, the raise is reported there and can be compared
    // below.
    InvokeChecked(toStringFormat, &value, bad, &raised);
    EXPECT_EQ(raised, NameOf<FormatException>());
}

} // namespace ttext
