// Number formatting in the invariant culture: standard and custom formats, floating
// digits, and the formats each type refuses.
#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "tests/platform/script_runtime/TextTestSupport.h"

using namespace brevix;
using namespace ttext;

namespace {
template <class T>
struct Case {
    T value;
    std::u16string_view format;
    std::u16string_view expected;
};

template <class T>
void ExpectFormats(std::initializer_list<Case<T>> cases) {
    for (const Case<T>& c : cases) {
        SCOPED_TRACE(ToUtf8(c.format));
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << "value " << +c.value;
    }
}
} // namespace

TEST(NumberFormat, IntegerStandardFormats) {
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
    ExpectFormats<int16_t>({{-1, u"x", u"ffff"}, {-2, u"X8", u"0000FFFE"}});
    ExpectFormats<int64_t>({
        {-1, u"X", u"FFFFFFFFFFFFFFFF"},
        {std::numeric_limits<int64_t>::min(), u"N0", u"-9,223,372,036,854,775,808"},
    });
    ExpectFormats<uint64_t>({{std::numeric_limits<uint64_t>::max(), u"", u"18446744073709551615"}});
    ExpectFormats<uint8_t>({{200, u"D4", u"0200"}});
}

TEST(NumberFormat, CustomFormats) {
    ExpectFormats<int32_t>({
        {1234567, u"#,##0", u"1,234,567"},
        {42, u"0000", u"0042"},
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
    ExpectFormats<double>({
        {0.1, u"", u"0.1"},
        {1.0 / 3, u"", u"0.3333333333333333"},
        {0.1 + 0.2, u"R", u"0.30000000000000004"},
        {100.0, u"", u"100"},
        {123456789.0, u"G", u"123456789"},
        {1e17, u"", u"1E+17"},
        {0.0001, u"", u"0.0001"},
        {0.00001, u"", u"1E-05"},
        {-0.0, u"", u"-0"},
        {std::numeric_limits<double>::max(), u"", u"1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), u"", u"5E-324"},
        {std::nan(""), u"F2", u"NaN"},
        {inf, u"", u"Infinity"},
        {-inf, u"N", u"-Infinity"},
        {3.14159, u"F2", u"3.14"},
        {2.5, u"F0", u"2"},              // standard formats round the exact value, ties to even
        {3.5, u"F0", u"4"},
        {-0.001, u"F2", u"-0.00"},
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

TEST(NumberFormat, SingleUsesItsOwnShortestDigits) {
    ExpectFormats<float>({
        {0.1f, u"", u"0.1"},
        {0.3f, u"R", u"0.3"},
        {1.0f / 3, u"", u"0.33333334"},
        {1e10f, u"", u"1E+10"},
        {16777216.0f, u"", u"16777216"},
        {123456.7f, u"G", u"123456.7"},
        {3.14159274f, u"R", u"3.1415927"},
        {std::numeric_limits<float>::max(), u"", u"3.4028235E+38"},
        {-0.0f, u"", u"-0"},
        {1.5f, u"F1", u"1.5"},
        {0.1f, u"F10", u"0.1000000015"},  // the exact value of the float
    });
}

TEST(NumberFormat, ShortestDigitsReadBackExactly) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 2000; ++i) {
        double d = std::bit_cast<double>(random());
        float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(d)) {
            std::u16string text = FormatNumber(d);
            ASSERT_EQ(Double::Parse(S(text)), d) << ToUtf8(text);
        }
        if (std::isfinite(f)) {
            std::u16string text = FormatNumber(f, u"R");
            ASSERT_EQ(Single::Parse(S(text)), f) << ToUtf8(text);
        }
    }
}

TEST(NumberFormat, RefusedFormatsRaiseFormatException) {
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
    EXPECT_EQ(V(Double::ToString(2.25, S(u"F1"))), u"2.2");
    EXPECT_EQ(V(Int64::ToString(5, nullptr)), u"5");
    EXPECT_EQ(V(Boolean::ToString(true)), u"True");
    EXPECT_EQ(V(Primitive<char16_t>::ToString(u'x')), u"x");
    // Boxed values answer the virtual ToString of their class.
    EXPECT_EQ(V(ObjectToString(BoxValue(1.5f))), u"1.5");
    EXPECT_EQ(V(ObjectToString(BoxValue(false))), u"False");
    const Method* toStringFormat = FindMethod(ClassOf<uint16_t>(), "ToString", {String::StaticClass()});
    ASSERT_NE(toStringFormat, nullptr);
    uint16_t value = 65535;
    void* args[] = {S(u"X")};
    EXPECT_EQ(V(static_cast<String*>(InvokeChecked(toStringFormat, &value, args))), u"FFFF");
    std::string raised;
    void* bad[] = {S(u"Q")};
    InvokeChecked(toStringFormat, &value, bad, &raised);
    EXPECT_EQ(raised, NameOf<FormatException>());
}
