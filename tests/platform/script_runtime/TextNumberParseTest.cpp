// Parsing numbers and booleans, the members every primitive shares (Equals, GetHashCode,
// CompareTo), and Char's Unicode questions.
#include <cmath>
#include <limits>

#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Text/Char.h"
#include "tests/platform/script_runtime/TextTestSupport.h"

namespace ttext {
using namespace brevix;
using namespace std::literals;

namespace {
// Runs tables of texts through number parsing, then tests Boolean and Char parsing, equality,
// hashing, ordering and character classes. ExpectParses carries the number tables: each row goes
// through Parse and then TryParse, and both must agree on success or failure, with kOk marking a
// row that should succeed. Errors are compared by class name, so a row also fixes which exception
// a bad text raises. Some tests repeat calls through Method descriptions, where arguments travel
// as untyped pointers and results come back boxed.
constexpr const char* kOk = "";

// Parses with the styles and reports either the value or the exception's class name.
template <class T>
struct ParseCase {
    // Being a view, this can keep nulls inside the text: the sv literal "42\0\0" has length 4,
    // while a plain literal is measured up to its first null.
    std::u16string_view text;
    NumberStyles styles;
    T expected;
    // Success rows leave this out. A failing row still has to fill the expected slot before it,
    // but that value is not compared, because a failed TryParse is checked against T().
    std::string raised = kOk;
};

template <class T>
void ExpectParses(std::initializer_list<ParseCase<T>> cases) {
    for (const ParseCase<T>& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        T value{};
        // The lambda writes value by reference, so value changes only when Parse returns normally.
        std::string raised = RaisedBy([&] { value = Primitive<T>::Parse(S(c.text), c.styles); });
        EXPECT_EQ(raised, c.raised);
        if (c.raised == kOk) {
            EXPECT_EQ(value, c.expected);
        }
        T tried{};
        EXPECT_EQ(Primitive<T>::TryParse(S(c.text), c.styles, tried), c.raised == kOk);
        // A failed TryParse must leave zero, not the digits read so far. Since tried starts at
        // zero here, ArgumentErrors adds a case that starts from 9.
        EXPECT_EQ(tried, c.raised == kOk ? c.expected : T());
    }
}

// These must match the text RaisedBy gives, namespace included.
const std::string kFormat = "System.FormatException";
const std::string kOverflow = "System.OverflowException";
constexpr NumberStyles kInteger = NumberStyles::Integer;
// The extra flag lets "1,234.5" read as 1234.5. The "1,5" row passes plain Float and must fail.
constexpr NumberStyles kFloat = NumberStyles::Float | NumberStyles::AllowThousands;
} // namespace

TEST(NumberParse, Integers) {
    // A malformed text is a format error and a well-formed one that does not fit is an overflow:
    // "4 2" is the first, a long run of nines the second. Styles decide what is well formed, so
    // "1.0" fails under Integer but gives 1 under Number. Hex digits fill the bits of the type:
    // ffffffff sets all 32 and reads as -1, while a ninth digit overflows.
    ExpectParses<int32_t>({
        {u"42", kInteger, 42},
        {u"  -42\t", kInteger, -42},
        {u"+7", kInteger, 7},
        {u"0042", kInteger, 42},
        {u"-0", kInteger, 0},
        {u"2147483647", kInteger, std::numeric_limits<int32_t>::max()},
        {u"-2147483648", kInteger, std::numeric_limits<int32_t>::min()},
        {u"42\0\0"sv, kInteger, 42},
        {u"", kInteger, 0, kFormat},
        {u"abc", kInteger, 0, kFormat},
        {u"4 2", kInteger, 0, kFormat},
        {u"- 4", kInteger, 0, kFormat},
        {u"1.0", kInteger, 0, kFormat},
        {u"2147483648", kInteger, 0, kOverflow},
        {u"-2147483649", kInteger, 0, kOverflow},
        {u"99999999999999999999999", kInteger, 0, kOverflow},
        {u"1,234", NumberStyles::Number, 1234},
        {u",1", NumberStyles::Number, 0, kFormat},
        {u"(42)", NumberStyles::AllowParentheses, -42},
        {u"(42", NumberStyles::AllowParentheses, 0, kFormat},
        {u"42-", NumberStyles::AllowTrailingSign, -42},
        {u"1.0", NumberStyles::Number, 1},
        {u"1.5", NumberStyles::Number, 0, kOverflow},   // integers take no fraction
        {u"1e3", NumberStyles::Float, 1000},
        {u"1e", NumberStyles::Float, 0, kFormat},
        {u"FF", NumberStyles::HexNumber, 255},
        {u" ffffffff ", NumberStyles::HexNumber, -1},
        {u"1FFFFFFFF", NumberStyles::HexNumber, 0, kOverflow},
        {u"0x1F", NumberStyles::HexNumber, 0, kFormat},
        {u"-1", NumberStyles::HexNumber, 0, kFormat},
    });
    // For an unsigned type a minus sign is not malformed: "-0" gives 0 and "-1" overflows. Hex 100
    // is 256, one more than a byte holds.
    ExpectParses<uint8_t>({
        {u"255", kInteger, 255},
        {u"-0", kInteger, 0},
        {u"256", kInteger, 0, kOverflow},
        {u"-1", kInteger, 0, kOverflow},
        {u"100", NumberStyles::HexNumber, 0, kOverflow},
    });
    // Hex 8000 is 32768, which sets just the top bit of 16 and so reads as -32768.
    ExpectParses<int16_t>({{u"-32768", kInteger, -32768}, {u"8000", NumberStyles::HexNumber, -32768}});
    // The failing rows here and for uint64_t lie one past the maximum, so overflow has to be
    // noticed while the widest types are being filled, with no wrapping.
    ExpectParses<int64_t>({{u"-9223372036854775808", kInteger, std::numeric_limits<int64_t>::min()},
                           {u"9223372036854775808", kInteger, 0, kOverflow}});
    ExpectParses<uint64_t>({{u"18446744073709551615", kInteger, std::numeric_limits<uint64_t>::max()},
                            {u"18446744073709551616", kInteger, 0, kOverflow}});
}

TEST(NumberParse, FloatingValuesReadCorrectlyRounded) {
    const double inf = std::numeric_limits<double>::infinity();
    // Unlike integers, values out of range raise nothing: 1e400 becomes infinity and 1e-400
    // becomes zero. The comparison is exact, so a result one bit off the compiler's own literal
    // fails.
    ExpectParses<double>({
        {u"3.14", kFloat, 3.14},
        {u"1,234.5", kFloat, 1234.5},
        {u" -1.5e-3 ", kFloat, -0.0015},
        {u".5", kFloat, 0.5},
        {u"5.", kFloat, 5.0},
        {u"0.1", kFloat, 0.1},
        {u"1.7976931348623157E+308", kFloat, std::numeric_limits<double>::max()},
        {u"4.9406564584124654E-324", kFloat, std::numeric_limits<double>::denorm_min()},
        {u"1e400", kFloat, inf},
        {u"-1e400", kFloat, -inf},
        {u"1e-400", kFloat, 0.0},
        {u"Infinity", kFloat, inf},
        {u"-infinity", kFloat, -inf},
        {u"1.2.3", kFloat, 0, kFormat},
        {u"e5", kFloat, 0, kFormat},
        {u"--1", kFloat, 0, kFormat},
        {u"", kFloat, 0, kFormat},
        {u"1,5", NumberStyles::Float, 0, kFormat},
    });
    ExpectParses<float>({
        {u"0.1", kFloat, 0.1f},
        {u"3.4028235E+38", kFloat, std::numeric_limits<float>::max()},
        {u"1e39", kFloat, std::numeric_limits<float>::infinity()},
    });
    // NaN and negative zero need their own checks: NaN is unequal to itself under ==, and -0
    // equals 0, so the table could not tell a lost sign.
    EXPECT_TRUE(std::isnan(Double::Parse(S(u"NaN"))));
    EXPECT_TRUE(std::signbit(Double::Parse(S(u"-0"))));
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218. The tie goes to the
    // even significand, which is 16777216.
    EXPECT_EQ(Single::Parse(S(u"16777217")), 16777216.0f); // to float directly, not through double
}

TEST(NumberParse, ArgumentErrors) {
    EXPECT_RAISES(ArgumentNullException, Int32::Parse(nullptr));
    EXPECT_RAISES(ArgumentNullException, Double::Parse(nullptr, NumberStyles::Float));
    // The text "1" is fine in these three calls, so the error comes from the styles alone: hex for
    // a floating type, a value of 1024, and hex combined with a decimal point.
    EXPECT_RAISES(ArgumentException, Double::Parse(S(u"1"), NumberStyles::HexNumber));
    EXPECT_RAISES(ArgumentException, Int32::Parse(S(u"1"), static_cast<NumberStyles>(1024)));
    EXPECT_RAISES(ArgumentException, Int32::Parse(S(u"1"), NumberStyles::HexNumber | NumberStyles::AllowDecimalPoint));
    // Starting from 9 shows that a failed TryParse overwrites the old value with zero. A null text
    // is an ordinary failure here, though Parse raises for it.
    int32_t value = 9;
    EXPECT_FALSE(Int32::TryParse(nullptr, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(Int32::TryParse(S(u"12"), value));
    EXPECT_EQ(value, 12);
}

TEST(NumberParse, BooleanAndChar) {
    EXPECT_TRUE(Boolean::Parse(S(u"True")));
    // The leading space and the trailing null are both skipped; the sv suffix is what keeps that
    // null in the text.
    EXPECT_FALSE(Boolean::Parse(S(u" false\0"sv)));
    EXPECT_TRUE(Boolean::Parse(S(u"TRUE")));
    EXPECT_RAISES(FormatException, Boolean::Parse(S(u"yes")));
    EXPECT_RAISES(ArgumentNullException, Boolean::Parse(nullptr));
    // Starts as true so that the false seen after the failed parse must have been written by
    // TryParse.
    bool b = true;
    EXPECT_FALSE(Boolean::TryParse(S(u"1"), b));
    EXPECT_FALSE(b);
    EXPECT_EQ(Char::Parse(S(u"a")), u'a');
    // Char::Parse takes a text of exactly one char16_t, so two are a format error and an empty
    // text fails in TryParse below.
    EXPECT_RAISES(FormatException, Char::Parse(S(u"ab")));
    char16_t c = u'x';
    EXPECT_FALSE(Char::TryParse(S(u""), c));
}

TEST(NumberParse, ParseAndTryParseThroughTheDescriptions) {
    const Method* parse = FindMethod(ClassOf<int32_t>(), "Parse", {String::StaticClass()});
    ASSERT_NE(parse, nullptr);
    // A reference argument such as a string goes into the array as the object pointer itself,
    // whereas a value such as hex further down is passed by its address.
    void* args[] = {S(u"-17")};
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(InvokeChecked(parse, nullptr, args))), -17);
    std::string raised;
    void* bad[] = {S(u"x")};
    // With a fourth argument, InvokeChecked hands back the name of the exception raised.
    InvokeChecked(parse, nullptr, bad, &raised);
    EXPECT_EQ(raised, kFormat);

    // Looked up by name and parameter count. The second parameter is by reference, so the address
    // of result goes straight into the array and the method writes through it.
    const Method* tryParse = ClassFindMethod(ClassOf<double>(), "TryParse", 2);
    ASSERT_NE(tryParse, nullptr);
    EXPECT_TRUE(tryParse->parameters[1].type->byref);
    double result = 0;
    void* tryArgs[] = {S(u"2.5"), &result};
    EXPECT_TRUE(*static_cast<bool*>(Unbox(InvokeChecked(tryParse, nullptr, tryArgs))));
    EXPECT_EQ(result, 2.5);

    const Method* parseStyles = FindMethod(ClassOf<int32_t>(), "Parse", {String::StaticClass(), ClassOf<NumberStyles>()});
    ASSERT_NE(parseStyles, nullptr);
    NumberStyles hex = NumberStyles::HexNumber;
    void* hexArgs[] = {S(u"7f"), &hex};
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(InvokeChecked(parseStyles, nullptr, hexArgs))), 127);
}

TEST(PrimitiveMembers, EqualsHashAndCompare) {
    const double nan = std::nan("");
    // Equals departs from == for NaN, which must equal itself.
    EXPECT_TRUE(Double::Equals(nan, nan));
    EXPECT_TRUE(Double::Equals(0.0, -0.0));
    // Values that are equal must hash alike, so the two zeros may not be hashed from their
    // differing bits. The same holds for NaNs, whatever their sign or payload.
    EXPECT_EQ(Double::GetHashCode(0.0), Double::GetHashCode(-0.0));
    EXPECT_EQ(Single::GetHashCode(std::nanf("1")), Single::GetHashCode(-std::nanf("2")));
    EXPECT_NE(Int64::GetHashCode(1), Int64::GetHashCode(2));
    EXPECT_FALSE(Int32::Equals(5, BoxValue<int64_t>(5)));  // another type never equals
    EXPECT_TRUE(Int32::Equals(5, BoxValue<int32_t>(5)));
    EXPECT_FALSE(Int32::Equals(5, nullptr));

    // NaN sorts below the numbers and ties with itself, which keeps the order total.
    EXPECT_EQ(Double::CompareTo(nan, 1.0), -1);
    EXPECT_EQ(Double::CompareTo(1.0, nan), 1);
    EXPECT_EQ(Double::CompareTo(nan, nan), 0);
    // 4000000000 is above the signed 32-bit range. Compared as signed it would be -294967296 and
    // the answer would flip.
    EXPECT_EQ(UInt32::CompareTo(1u, 4000000000u), -1);
    EXPECT_EQ(Int32::CompareTo(3, static_cast<Object*>(nullptr)), 1);
    EXPECT_EQ(Int32::CompareTo(3, BoxValue<int32_t>(3)), 0);
    // A box of another type makes Equals answer false, but CompareTo raises.
    EXPECT_RAISES(ArgumentException, Int32::CompareTo(3, BoxValue<int16_t>(3)));

    // The overrides answer through the virtual members of any boxed value.
    EXPECT_TRUE(ObjectEquals(BoxValue(nan), BoxValue(nan)));
    // Both boxes hold the same single byte, so the types have to be compared as well as the
    // contents.
    EXPECT_FALSE(ObjectEquals(BoxValue<uint8_t>(1), BoxValue<int8_t>(1)));
    EXPECT_EQ(ObjectGetHashCode(BoxValue(u'a')), Char::GetHashCode(u'a'));
    EXPECT_EQ(ObjectGetHashCode(BoxValue(true)), 1);
}

TEST(CharMembers, UnicodeCategories) {
    struct Case {
        char16_t c;
        bool digit, letter, white, upper, lower, punctuation;
    };
    const Case cases[] = {
        {u'5', true, false, false, false, false, false},
        {u'\u0663', true, false, false, false, false, false},   // Arabic-Indic three
        {u'a', false, true, false, false, true, false},
        {u'\u00c4', false, true, false, true, false, false},    // A with diaeresis
        {u'\u4e2d', false, true, false, false, false, false},   // a CJK ideograph
        {u'\u01c5', false, true, false, false, false, false},   // title case Dz
        {u' ', false, false, true, false, false, false},
        {u'\t', false, false, true, false, false, false},
        {u'\u0085', false, false, true, false, false, false},
        {u'\u00a0', false, false, true, false, false, false},
        {u'\u2003', false, false, true, false, false, false},   // em space
        {u'\u200b', false, false, false, false, false, false},  // zero width space is a format char
        {u'!', false, false, false, false, false, true},
        {u'_', false, false, false, false, false, true},
        {u'\u00ab', false, false, false, false, false, true},   // an opening quote
        {u'+', false, false, false, false, false, false},       // a math symbol
        {char16_t(0xD800), false, false, false, false, false, false},  // half a pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(Char::IsDigit(c.c), c.digit);
        EXPECT_EQ(Char::IsLetter(c.c), c.letter);
        // Has no column of its own, since the answer follows from the letter and digit columns.
        EXPECT_EQ(Char::IsLetterOrDigit(c.c), c.letter || c.digit);
        EXPECT_EQ(Char::IsWhiteSpace(c.c), c.white);
        EXPECT_EQ(Char::IsUpper(c.c), c.upper);
        EXPECT_EQ(Char::IsLower(c.c), c.lower);
        EXPECT_EQ(Char::IsPunctuation(c.c), c.punctuation);
    }
}

TEST(CharMembers, InvariantCaseMapping) {
    struct Case {
        char16_t c, upper, lower;
    };
    // Each mapping yields a single char16_t, so a letter without a one-unit counterpart maps to
    // itself. Title case U+01C5 is the row where both directions change the input.
    const Case cases[] = {
        {u'a', u'A', u'a'},
        {u'\u00e4', u'\u00c4', u'\u00e4'},
        {u'\u03c3', u'\u03a3', u'\u03c3'},   // sigma
        {u'\u00df', u'\u00df', u'\u00df'},   // sharp s has no single-letter capital
        {u'\u0131', u'\u0131', u'\u0131'},   // dotless i stays itself
        {u'\u0130', u'\u0130', u'\u0130'},   // so does dotted capital I
        {u'\u01c5', u'\u01c4', u'\u01c6'},   // title case goes both ways
        {u'1', u'1', u'1'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(Char::ToUpper(c.c), c.upper);
        EXPECT_EQ(Char::ToLowerInvariant(c.c), c.lower);
    }
    const Method* isDigit = ClassFindMethod(ClassOf<char16_t>(), "IsDigit", 1);
    ASSERT_NE(isDigit, nullptr);
    char16_t seven = u'7';
    void* args[] = {&seven};
    EXPECT_TRUE(*static_cast<bool*>(Unbox(InvokeChecked(isDigit, nullptr, args))));
}

} // namespace ttext
