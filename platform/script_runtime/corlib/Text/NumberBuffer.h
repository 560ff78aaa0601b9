#pragma once
// The decimal form that number formatting and parsing share; not for the library's users.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/script_runtime/corlib/Text/Number.h"

namespace brevix::detail {

// value = 0.d1d2d3... x 10^scale. Digits are ASCII without leading zeros and with the
// trailing zeros trimmed; zero has no digits and scale 0.
struct NumberBuffer {
    std::string digits;
    int32_t scale = 0;
    bool negative = false;
};

NumberBuffer IntegerDigits(uint64_t magnitude, bool negative);
void TrimTrailingZeros(NumberBuffer& number);
// Keeps `position` digits, rounding half away from zero on the decimal digits; a number
// that becomes zero loses its sign.
void RoundDigits(NumberBuffer& number, int32_t position);

enum class ParseStatus { Ok, Format, Overflow };

// Reads decimal text as the styles allow (the hexadecimal style is not taken here).
bool ParseDecimalText(std::u16string_view text, NumberStyles styles, NumberBuffer& number);
// Checks the styles as Parse does: ArgumentException for undefined bits and for the
// hexadecimal style mixed with anything but white space.
void ValidateNumberStyles(NumberStyles styles, bool floating);

template <class T>
ParseStatus ParseNumber(std::u16string_view text, NumberStyles styles, T& result);

inline bool IsAsciiWhite(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }

} // namespace brevix::detail
