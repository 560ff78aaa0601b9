#pragma once
// The primitives of the core library as C++ callers use them: ToString with standard
// and custom numeric formats, Parse and TryParse with NumberStyles, Equals, GetHashCode
// and CompareTo, all in the invariant culture.
//
//   brevix::String* s = brevix::Double::ToString(3.14159, brevix::NewString(u"F2")); // "3.14"
//   int32_t n = brevix::Int32::Parse(text);  // FormatException, OverflowException
//   float f;
//   if (brevix::Single::TryParse(text, f)) ...
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/script_runtime/Describe.h"

namespace brevix {

// System.Globalization.NumberStyles.
enum class NumberStyles : int32_t {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    AllowCurrencySymbol = 256,
    AllowHexSpecifier = 512,
    Integer = 7,
    HexNumber = 515,
    Number = 111,
    Float = 167,
    Currency = 383,
    Any = 511,
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles bit) {
    return (static_cast<int32_t>(styles) & static_cast<int32_t>(bit)) != 0;
}

template <class T>
inline constexpr bool kIsNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>;

template <class T>
struct Primitive {
    static String* ToString(T value);
    static String* ToString(T value, String* format) requires kIsNumber<T>;
    static T Parse(String* s);
    static T Parse(String* s, NumberStyles styles) requires kIsNumber<T>;
    static bool TryParse(String* s, T& result);
    static bool TryParse(String* s, NumberStyles styles, T& result) requires kIsNumber<T>;
    // Equals(object): true for a boxed value of the same type that is equal (NaN equals NaN).
    static bool Equals(T value, Object* other);
    static bool Equals(T value, T other);
    static int32_t GetHashCode(T value);
    // Null sorts first; a boxed value of another type raises ArgumentException; NaN sorts
    // before every other number.
    static int32_t CompareTo(T value, Object* other);
    static int32_t CompareTo(T value, T other);
};

using Boolean = Primitive<bool>;
using SByte = Primitive<int8_t>;
using Byte = Primitive<uint8_t>;
using Int16 = Primitive<int16_t>;
using UInt16 = Primitive<uint16_t>;
using Int32 = Primitive<int32_t>;
using UInt32 = Primitive<uint32_t>;
using Int64 = Primitive<int64_t>;
using UInt64 = Primitive<uint64_t>;
using Single = Primitive<float>;
using Double = Primitive<double>;

// The text of a number as ToString(format) gives it; an empty format is "G".
// FormatException for a format the type does not take.
template <class T>
    requires kIsNumber<T>
std::u16string FormatNumber(T value, std::u16string_view format = {});
// The text of a boxed primitive with a format, or null when the object is not one.
String* FormatBoxedPrimitive(Object* boxed, std::u16string_view format);

} // namespace brevix

BREVIX_ENUM_DECL(brevix::NumberStyles)
