// System.Convert (Base64, conversions of objects and text, bases) and System.BitConverter.
#include <cmath>

#include "platform/script_runtime/corlib/Text/BitConverter.h"
#include "platform/script_runtime/corlib/Text/Convert.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringBuilder.h"
#include "tests/platform/script_runtime/TextTestSupport.h"

namespace ttext {
using namespace brevix;

// The table is checked in both directions and covers groups with no, one and two missing bytes.
// For the single byte 'f' (0x66) the bits split into 011001 and 10 padded to 100000, which are 25
// and 32, hence "Zg" and two pads.
TEST(Convert, Base64RoundTrips) {
    struct Case {
        Bytes bytes;
        std::u16string_view text;
    };
    // The bytes FB FF are there for the last two symbols of the alphabet: their bits split into
    // 62, 63 and 60, which gives "+/8" and one pad.
    const Case cases[] = {
        {{}, u""},
        {{'f'}, u"Zg=="},
        {{'f', 'o'}, u"Zm8="},
        {{'f', 'o', 'o'}, u"Zm9v"},
        {{'f', 'o', 'o', 'b', 'a', 'r'}, u"Zm9vYmFy"},
        {{0xFB, 0xFF}, u"+/8="},
        {{0, 0, 0}, u"AAAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        EXPECT_EQ(V(Convert::ToBase64String(ArrayOf(c.bytes))), c.text);
        EXPECT_EQ(BytesOf(Convert::FromBase64String(S(c.text))), c.bytes);
    }
    // Spaces, tabs and line breaks are skipped wherever they stand, even inside a group of four.
    EXPECT_EQ(BytesOf(Convert::FromBase64String(S(u" Zm9v\r\nYm\tFy "))), (Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
    // Texts longer than the coder's pieces of 48 bytes, one ending inside a piece.
    const Case longer[] = {
        {Bytes(49), u"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMA=="},
        {Bytes(100), u"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiYw=="},
    };
    // Taken by value because the loop fills the zeroed bytes with 0, 1, 2 and so on before use.
    // The 49 bytes are one full piece of 48 plus a single byte, so 64 units are followed by a
    // padded group of four, 68 in all.
    for (Case c : longer) {
        for (size_t i = 0; i < c.bytes.size(); ++i) c.bytes[i] = static_cast<uint8_t>(i);
        EXPECT_EQ(V(Convert::ToBase64String(ArrayOf(c.bytes))), c.text);
        // '?' is not a Base64 symbol, so a unit that ToBase64Chars failed to write would show up
        // in the comparison.
        std::u16string units(c.text.size(), u'?');
        EXPECT_EQ(static_cast<int32_t>(c.text.size()),
                  Convert::ToBase64Chars(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), units.data()));
        EXPECT_EQ(units, c.text);
        EXPECT_EQ(BytesOf(Convert::FromBase64String(S(c.text))), c.bytes);
    }
    // Offset 1 and length 2 select "fo" and leave out the bytes on both sides.
    EXPECT_EQ(V(Convert::ToBase64String(ArrayOf({'x', 'f', 'o', 'o'}), 1, 2)), u"Zm8=");
    // Offset 1 plus length 2 ends one past the two bytes.
    EXPECT_RAISES(ArgumentOutOfRangeException, Convert::ToBase64String(ArrayOf({1, 2}), 1, 2));
    EXPECT_RAISES(ArgumentNullException, Convert::ToBase64String(nullptr));
    EXPECT_RAISES(ArgumentNullException, Convert::FromBase64String(nullptr));
}

TEST(Convert, MalformedBase64RaisesFormatException) {
    // The texts break the rules in different ways: a last group that is not filled up to four, a
    // pad after a complete group, a single symbol before the pads (six bits are too few for a
    // byte), a symbol or a new group after padding, and characters outside the alphabet.
    const std::u16string_view bad[] = {u"Zm9", u"Zm9v=", u"Z===", u"Zg=a", u"Zm9v!A==", u"====", u"Zg==Zg==",
                                       u"\u00e9AAA", u"Zm9vY"};
    for (std::u16string_view text : bad) {
        SCOPED_TRACE(ToUtf8(text));
        EXPECT_RAISES(FormatException, Convert::FromBase64String(S(text)));
    }
}

TEST(Convert, ObjectsToNumbersAndBooleans) {
    // The cast chooses the Object* overload. A null object converts to 0, and so does a null
    // string further down.
    EXPECT_EQ(Convert::ToInt32(static_cast<Object*>(nullptr)), 0);
    EXPECT_EQ(Convert::ToInt32(BoxValue(2.5)), 2);   // ties go to the even neighbour
    EXPECT_EQ(Convert::ToInt32(BoxValue(3.5f)), 4);
    EXPECT_EQ(Convert::ToInt32(BoxValue(-2.5)), -2);
    EXPECT_EQ(Convert::ToInt32(BoxValue(2.7)), 3);
    // Spaces around the number are accepted here, while the overload that takes a base refuses
    // them.
    EXPECT_EQ(Convert::ToInt32(static_cast<Object*>(S(u" 42 "))), 42);
    EXPECT_EQ(Convert::ToInt32(BoxValue(true)), 1);
    // A char converts to an integer by its code, but to a float or a boolean it raises
    // InvalidCastException, as the checks below show.
    EXPECT_EQ(Convert::ToInt32(BoxValue(u'A')), 65);
    EXPECT_EQ(Convert::ToInt32(BoxValue<uint8_t>(200)), 200);
    EXPECT_EQ(Convert::ToInt32(BoxValue(NumberStyles::Float)), 167);  // enums by their value
    // Rounding comes before the range check: this value rounds to the lowest int32_t and is
    // accepted, while 2147483647.5 below goes to the even neighbour 2147483648 and overflows.
    EXPECT_EQ(Convert::ToInt32(-2147483648.4), std::numeric_limits<int32_t>::min());
    EXPECT_RAISES(OverflowException, Convert::ToInt32(BoxValue<int64_t>(3000000000)));
    EXPECT_RAISES(OverflowException, Convert::ToInt32(BoxValue<uint32_t>(2147483648u)));
    EXPECT_RAISES(OverflowException, Convert::ToInt32(std::nan("")));
    EXPECT_RAISES(OverflowException, Convert::ToInt32(2147483647.5));
    EXPECT_RAISES(FormatException, Convert::ToInt32(S(u"4x")));
    EXPECT_RAISES(InvalidCastException, Convert::ToInt32(static_cast<Object*>(StringBuilder::New())));
    EXPECT_EQ(Convert::ToInt32(static_cast<String*>(nullptr)), 0);

    EXPECT_EQ(Convert::ToDouble(static_cast<Object*>(S(u"1.5e3"))), 1500.0);
    EXPECT_EQ(Convert::ToDouble(BoxValue(7)), 7.0);
    EXPECT_EQ(Convert::ToSingle(BoxValue(true)), 1.0f);
    EXPECT_EQ(Convert::ToSingle(static_cast<String*>(nullptr)), 0.0f);
    // The double 0.1 is narrowed to the nearest float, which is the same value as the literal
    // 0.1f.
    EXPECT_EQ(Convert::ToSingle(BoxValue(0.1)), 0.1f);
    EXPECT_RAISES(InvalidCastException, Convert::ToSingle(BoxValue(u'a')));
    // Empty text is malformed, in contrast to a null string, which gives zero.
    EXPECT_RAISES(FormatException, Convert::ToDouble(S(u"")));

    EXPECT_TRUE(Convert::ToBoolean(S(u" true ")));
    EXPECT_FALSE(Convert::ToBoolean(static_cast<Object*>(S(u"False"))));
    EXPECT_FALSE(Convert::ToBoolean(BoxValue(0.0)));
    // Numbers other than zero are true, negative ones included.
    EXPECT_TRUE(Convert::ToBoolean(BoxValue<int16_t>(-2)));
    EXPECT_FALSE(Convert::ToBoolean(static_cast<String*>(nullptr)));
    EXPECT_RAISES(FormatException, Convert::ToBoolean(S(u"yes")));
    EXPECT_RAISES(InvalidCastException, Convert::ToBoolean(BoxValue(u'a')));

    // Compared without V, so the result has to be the shared empty string itself and not merely an
    // equal text.
    EXPECT_EQ(Convert::ToString(nullptr), EmptyString());
    EXPECT_EQ(V(Convert::ToString(BoxValue(1.5f))), u"1.5");
}

TEST(Convert, ToInt32FromBase) {
    struct Case {
        std::u16string_view text;
        int32_t base;
        int32_t expected;
        // Class name of the expected exception, left empty for cases that must succeed.
        std::string raised = "";
    };
    const std::string format = NameOf<FormatException>(), overflow = NameOf<OverflowException>();
    const std::string argument = NameOf<ArgumentException>();
    // Base 10 reads a signed number and takes a sign. The other bases read a pattern of up to 32
    // bits, so FFFFFFFF is -1, a ninth hex digit overflows, and a minus sign raises
    // ArgumentException. Base 3 is refused before its digits matter.
    const Case cases[] = {
        {u"1010", 2, 10},
        {u"777", 8, 511},
        {u"-123", 10, -123},
        {u"+5", 10, 5},
        {u"-2147483648", 10, std::numeric_limits<int32_t>::min()},
        {u"FF", 16, 255},
        {u"0xff", 16, 255},
        {u"FFFFFFFF", 16, -1},   // other bases read the bits
        {u"80000000", 16, std::numeric_limits<int32_t>::min()},
        {u"11111111111111111111111111111111", 2, -1},
        {u"-1", 16, 0, argument},
        {u"12", 3, 0, argument},
        {u"102", 2, 0, format},
        {u"0x", 16, 0, format},
        {u" 1", 10, 0, format},
        {u"1FFFFFFFF", 16, 0, overflow},
        {u"2147483648", 10, 0, overflow},
        {u"", 10, 0, NameOf<ArgumentOutOfRangeException>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text) + " base " + std::to_string(c.base));
        // Stays 0 when the conversion raises, which is why the raising cases expect 0.
        int32_t value = 0;
        EXPECT_EQ(RaisedBy([&] { value = Convert::ToInt32(S(c.text), c.base); }), c.raised);
        EXPECT_EQ(value, c.expected);
    }
    // Null gives 0 even with a base, while the empty text in the table raises.
    EXPECT_EQ(Convert::ToInt32(nullptr, 16), 0);
}

// The lowest byte comes first. For 1.0f the bits are 3F800000, stored as 00 00 80 3F.
TEST(BitConverter, BytesInMachineOrder) {
    EXPECT_TRUE(BitConverter::IsLittleEndian);
    EXPECT_EQ(BytesOf(BitConverter::GetBytes(int32_t(0x01020304))), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(BytesOf(BitConverter::GetBytes(int16_t(-2))), (Bytes{0xFE, 0xFF}));
    EXPECT_EQ(BytesOf(BitConverter::GetBytes(true)), (Bytes{1}));
    EXPECT_EQ(BytesOf(BitConverter::GetBytes(u'A')), (Bytes{0x41, 0}));
    EXPECT_EQ(BytesOf(BitConverter::GetBytes(int64_t(1))), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(BytesOf(BitConverter::GetBytes(1.0f)), (Bytes{0, 0, 0x80, 0x3F}));
    EXPECT_EQ(BytesOf(BitConverter::GetBytes(1.0)), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

    // One array serves several overlapping reads. Offset 1 covers 04 03 02 01, read as 0x01020304;
    // offset 5 covers 00 00 80 3F, read as 1.0f; offset 0 gives the short 0x04FF. Odd offsets are
    // used on purpose, as a read needs no alignment.
    Array<uint8_t>* bytes = ArrayOf({0xFF, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F});
    EXPECT_EQ(BitConverter::ToInt32(bytes, 1), 0x01020304);
    EXPECT_EQ(BitConverter::ToUInt32(bytes, 1), 0x01020304u);
    EXPECT_EQ(BitConverter::ToInt16(bytes, 0), 0x04FF);
    EXPECT_EQ(BitConverter::ToUInt16(bytes, 7), 0x3F80);
    EXPECT_EQ(BitConverter::ToSingle(bytes, 5), 1.0f);
    // A byte other than 1 also counts as true, here 0xFF.
    EXPECT_TRUE(BitConverter::ToBoolean(bytes, 0));
    EXPECT_FALSE(BitConverter::ToBoolean(bytes, 5));
    EXPECT_EQ(BitConverter::ToInt64(BitConverter::GetBytes(int64_t(-5)), 0), -5);
    EXPECT_EQ(BitConverter::ToDouble(BitConverter::GetBytes(-2.75), 0), -2.75);

    EXPECT_RAISES(ArgumentNullException, BitConverter::ToInt32(nullptr, 0));
    // Two kinds of failure are kept apart. Index 6 lies inside the nine bytes but four bytes from
    // there do not fit, which is ArgumentException. Index 9 or -1 is outside the array, which is
    // ArgumentOutOfRangeException.
    EXPECT_RAISES(ArgumentException, BitConverter::ToInt32(bytes, 6));       // does not fit
    EXPECT_RAISES(ArgumentOutOfRangeException, BitConverter::ToInt32(bytes, 9));
    EXPECT_RAISES(ArgumentOutOfRangeException, BitConverter::ToInt16(bytes, -1));
    EXPECT_RAISES(ArgumentOutOfRangeException, BitConverter::ToBoolean(bytes, 9));
    EXPECT_RAISES(ArgumentException, BitConverter::ToDouble(bytes, 2));
}

TEST(BitConverter, BytesAsText) {
    Array<uint8_t>* bytes = ArrayOf({0x01, 0xAB, 0xFF});
    EXPECT_EQ(V(BitConverter::ToString(bytes)), u"01-AB-FF");
    // Without a length the text runs to the end of the array.
    EXPECT_EQ(V(BitConverter::ToString(bytes, 1)), u"AB-FF");
    EXPECT_EQ(V(BitConverter::ToString(bytes, 1, 1)), u"AB");
    EXPECT_EQ(V(BitConverter::ToString(bytes, 1, 0)), u"");
    EXPECT_EQ(V(BitConverter::ToString(ArrayOf({}))), u"");
    // Start 0 is allowed for an empty array although no element is there.
    EXPECT_EQ(V(BitConverter::ToString(ArrayOf({}), 0)), u"");
    EXPECT_RAISES(ArgumentOutOfRangeException, BitConverter::ToString(bytes, 4));
    EXPECT_RAISES(ArgumentOutOfRangeException, BitConverter::ToString(bytes, 0, -1));
    // The start is valid, but 1 + 3 goes past the three bytes, so the pair is refused with
    // ArgumentException.
    EXPECT_RAISES(ArgumentException, BitConverter::ToString(bytes, 1, 3));
    EXPECT_RAISES(ArgumentNullException, BitConverter::ToString(nullptr));

    Class* k = FindClass("System", "BitConverter");
    ASSERT_EQ(k, BitConverter::StaticClass());
    Field* little = ClassFieldByName(k, "IsLittleEndian");
    ASSERT_NE(little, nullptr);
    EXPECT_TRUE(*static_cast<bool*>(little->staticAddress));
    // ToString is overloaded, so the parameter types and not just the name select the version for
    // a byte array.
    const Method* toString = FindMethod(k, "ToString", {ArrayClassOf(ClassOf<uint8_t>())});
    ASSERT_NE(toString, nullptr);
    // A reference argument is passed as the object pointer itself. The method is static, so the
    // instance given below is null.
    void* args[] = {bytes};
    EXPECT_EQ(V(static_cast<String*>(InvokeChecked(toString, nullptr, args))), u"01-AB-FF");
}

} // namespace ttext
