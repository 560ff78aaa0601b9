// Number parsing in the invariant culture under NumberStyles: white space, signs,
// parentheses, decimal point, thousands separators, exponents and hexadecimal digits.
// Integers refuse fractions and out-of-range values (overflow); floating values read
// with correct rounding and become infinite or zero beyond their range.
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Text/NumberBuffer.h"

namespace brevix::detail {

namespace {
bool Has(NumberStyles styles, NumberStyles bit) { return HasStyle(styles, bit); }

size_t SkipWhite(std::u16string_view s, size_t i) {
    while (i < s.size() && IsAsciiWhite(s[i])) ++i;
    return i;
}

// An exponent this large already means overflow or zero; larger ones need not be read.
constexpr int32_t kExponentLimit = 100000000;

// Reads "e", an optional sign and digits; returns the index after them, or `i` when the
// text there is not an exponent.
size_t ReadExponent(std::u16string_view s, size_t i, int32_t& exponent) {
    // `exponent` is written only on success. Success always returns an index past `i`, so getting
    // `i` back can only mean failure. For "e-12" at index 0 this sets -12 and returns 4; for "e+"
    // it returns 0.
    size_t j = i + 1;
    bool negative = false;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) negative = s[j++] == u'-';
    if (j >= s.size() || s[j] < u'0' || s[j] > u'9') return i;
    int32_t value = 0;
    // The loop steps over every digit even once the value stops growing, so a very long exponent
    // is still consumed as a whole. The last accepted step starts below 100000000 and gives at
    // most 999999999, which fits in int32_t.
    for (; j < s.size() && s[j] >= u'0' && s[j] <= u'9'; ++j)
        if (value < kExponentLimit) value = value * 10 + (s[j] - u'0');
    exponent = negative ? -value : value;
    return j;
}
} // namespace

// The checks run from general to specific: undefined bits, then a bad mix with the hexadecimal
// style, then hexadecimal on a floating type. A floating parse with a bad mix therefore reports
// the mix.
void ValidateNumberStyles(NumberStyles styles, bool floating) {
    int32_t bits = static_cast<int32_t>(styles);
    if ((bits & ~static_cast<int32_t>(NumberStyles::Any | NumberStyles::AllowHexSpecifier)) != 0)
        RaiseArgument("An undefined NumberStyles value is being used.", "style");
    if (Has(styles, NumberStyles::AllowHexSpecifier)) {
        if ((bits & ~static_cast<int32_t>(NumberStyles::HexNumber)) != 0)
            RaiseArgument("With the AllowHexSpecifier bit set in the enum bit field, the only other valid bits that "
                          "can be combined into the enum value must be a subset of those in HexNumber.",
                          "style");
        if (floating)
            RaiseArgument("The number style AllowHexSpecifier is not supported on floating point data types.",
                          "style");
    }
}

// Walks the text once with `i`, in a fixed order: white space, sign or opening parenthesis,
// digits, exponent, white space, trailing sign, closing parenthesis, nulls. Each part is taken
// only if its style bit is set, and whatever is not taken stops `i` early and fails the length
// check at the end. On false, `n` may be partly filled and must not be used.
bool ParseDecimalText(std::u16string_view s, NumberStyles styles, NumberBuffer& n) {
    n = NumberBuffer();
    size_t i = 0;
    if (Has(styles, NumberStyles::AllowLeadingWhite)) i = SkipWhite(s, i);
    bool signSeen = false, parenthesis = false;
    if (i < s.size() && Has(styles, NumberStyles::AllowLeadingSign) && (s[i] == u'+' || s[i] == u'-')) {
        n.negative = s[i++] == u'-';
        signSeen = true;
    } else if (i < s.size() && Has(styles, NumberStyles::AllowParentheses) && s[i] == u'(') {
        // A parenthesis replaces the sign, so "(5)" reads as -5 while "-(5)" and "(-5)" are
        // refused.
        n.negative = parenthesis = true;
        ++i;
    }

    bool anyDigit = false, point = false;
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            // Leading zeros are dropped to keep the buffer's rule, but they still count as digits,
            // so "0" is a valid number. "0.05" ends as digits "5" with scale -1, and "1,234.50" as
            // "123450" with scale 4 before trimming.
            if (c == u'0' && n.digits.empty()) {
                if (point) --n.scale;  // zeros right after the point only move the scale
                continue;
            }
            n.digits.push_back(static_cast<char>(c));
            if (!point) ++n.scale;
        } else if (c == u'.' && !point && Has(styles, NumberStyles::AllowDecimalPoint)) {
            // A second point fails this test and ends the number, so "1.2.3" is refused by the
            // length check.
            point = true;
        } else if (c == u',' && anyDigit && !point && Has(styles, NumberStyles::AllowThousands)) {
            // Group sizes are not checked: a comma may follow any integer digit, so "1,2,3" reads
            // as 123.
            continue;
        } else {
            break;
        }
    }
    if (!anyDigit) return false;

    if (i < s.size() && (s[i] == u'e' || s[i] == u'E') && Has(styles, NumberStyles::AllowExponent)) {
        int32_t exponent = 0;
        size_t after = ReadExponent(s, i, exponent);
        // When no exponent follows, `i` stays on the letter and the text is refused later, as with
        // "5e".
        if (after != i) {
            i = after;
            // The sum is taken in 64 bits and then clamped, so the scale stays well inside int32_t
            // for the arithmetic done on it later.
            int64_t scale = static_cast<int64_t>(n.scale) + exponent;
            n.scale = static_cast<int32_t>(std::clamp<int64_t>(scale, -2 * int64_t(kExponentLimit), 2 * int64_t(kExponentLimit)));
        }
    }

    if (Has(styles, NumberStyles::AllowTrailingWhite)) i = SkipWhite(s, i);
    // Only one sign is accepted: a leading sign or a parenthesis rules out a trailing one.
    if (!signSeen && !parenthesis && i < s.size() && Has(styles, NumberStyles::AllowTrailingSign) &&
        (s[i] == u'+' || s[i] == u'-')) {
        n.negative = s[i++] == u'-';
        if (Has(styles, NumberStyles::AllowTrailingWhite)) i = SkipWhite(s, i);
    }
    if (parenthesis) {
        if (i >= s.size() || s[i] != u')') return false;
        ++i;
        if (Has(styles, NumberStyles::AllowTrailingWhite)) i = SkipWhite(s, i);
    }
    // Trailing nulls are allowed: text from fixed buffers often carries them.
    while (i < s.size() && s[i] == u'\0') ++i;
    if (i != s.size()) return false;
    // Trimming also resets the scale of a zero such as "0.00", whose scale had become -2. The sign
    // is kept, so "-0" arrives as negative with no digits.
    TrimTrailingZeros(n);
    return true;
}

namespace {

// Reads digits as the bit pattern of the type's own width, so "FF" is -1 for int8_t and 255 for
// uint8_t.
template <class T>
ParseStatus ParseHex(std::u16string_view s, NumberStyles styles, T& result) {
    using U = std::make_unsigned_t<T>;
    size_t i = Has(styles, NumberStyles::AllowLeadingWhite) ? SkipWhite(s, 0) : 0;
    uint64_t value = 0;
    bool any = false, overflow = false;
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        int digit = c >= u'0' && c <= u'9' ? c - u'0'
                    : c >= u'a' && c <= u'f' ? c - u'a' + 10
                    : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                             : -1;
        if (digit < 0) break;
        any = true;
        // Shifting in a digit needs the top four bits free. For 8 bits the bound is 15: "FF"
        // passes, "100" has reached 16 and overflows, and leading zeros cost nothing. The loop
        // goes on after an overflow so that malformed text is still reported as Format.
        if (value > (std::numeric_limits<U>::max() >> 4)) overflow = true;
        else value = (value << 4) | static_cast<uint64_t>(digit);
    }
    if (!any) return ParseStatus::Format;
    if (Has(styles, NumberStyles::AllowTrailingWhite)) i = SkipWhite(s, i);
    while (i < s.size() && s[i] == u'\0') ++i;
    if (i != s.size()) return ParseStatus::Format;
    if (overflow) return ParseStatus::Overflow;
    result = static_cast<T>(static_cast<U>(value));
    return ParseStatus::Ok;
}

template <class T>
ParseStatus ToInteger(const NumberBuffer& n, T& result) {
    // Zero is settled before the sign is looked at, so "-0" is accepted for unsigned types too.
    if (n.digits.empty()) {
        result = 0;
        return ParseStatus::Ok;
    }
    // A fraction left after the scale, or more digits than any 64-bit value has.
    const int32_t count = static_cast<int32_t>(n.digits.size());
    // "12.5" has 3 digits and scale 2, so a fraction remains; "5.00" was trimmed to "5" with scale
    // 1 and passes. The largest uint64_t has 20 digits, and the bound also keeps the loop below
    // short.
    if (n.scale < count || n.scale > 20) return ParseStatus::Overflow;
    uint64_t value = 0;
    for (int32_t i = 0; i < n.scale; ++i) {
        // Zeros trimmed from the end are put back here: "1200" is held as "12" with scale 4.
        uint64_t digit = i < count ? static_cast<uint64_t>(n.digits[i] - '0') : 0;
        // Tests before multiplying, since unsigned arithmetic would wrap without notice.
        if (value > (UINT64_MAX - digit) / 10) return ParseStatus::Overflow;
        value = value * 10 + digit;
    }
    if constexpr (std::is_signed_v<T>) {
        // The negative side reaches one further: int8_t allows 127 but -128. Negating in unsigned
        // arithmetic keeps the smallest int64_t free of signed overflow.
        uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + (n.negative ? 1 : 0);
        if (value > limit) return ParseStatus::Overflow;
        result = n.negative ? static_cast<T>(static_cast<int64_t>(0 - value)) : static_cast<T>(value);
    } else {
        if (value > std::numeric_limits<T>::max() || (n.negative && value != 0)) return ParseStatus::Overflow;
        result = static_cast<T>(value);
    }
    return ParseStatus::Ok;
}

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
        char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
        if (x != y) return false;
    }
    return true;
}

// "NaN", "Infinity" and "∞", in any case, with an optional sign.
template <class F>
bool ParseSpecialSymbol(std::u16string_view s, NumberStyles styles, F& result) {
    size_t begin = Has(styles, NumberStyles::AllowLeadingWhite) ? SkipWhite(s, 0) : 0;
    // Nulls come off before white space, which mirrors the order in ParseDecimalText, where white
    // space comes first and nulls end the text.
    size_t end = s.size();
    while (end > begin && s[end - 1] == u'\0') --end;
    if (Has(styles, NumberStyles::AllowTrailingWhite))
        while (end > begin && IsAsciiWhite(s[end - 1])) --end;
    std::u16string_view text = s.substr(begin, end - begin);
    bool negative = false;
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-') && Has(styles, NumberStyles::AllowLeadingSign)) {
        negative = text[0] == u'-';
        text.remove_prefix(1);
    }
    if (EqualsIgnoreCase(text, u"NaN")) {
        // A sign before NaN is accepted and has no effect.
        result = std::numeric_limits<F>::quiet_NaN();
    } else if (EqualsIgnoreCase(text, u"Infinity") || text == u"\u221e") {
        result = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    } else {
        return false;
    }
    return true;
}

template <class F>
ParseStatus ToFloating(const NumberBuffer& n, F& result) {
    F value = 0;
    if (!n.digits.empty()) {
        // The buffer holds a fraction, so the digit count is subtracted to read the digits as a
        // whole number: "12345" with scale 4 becomes "12345e-1", which is 1234.5.
        std::string text = n.digits + "e" + std::to_string(int64_t(n.scale) - int64_t(n.digits.size()));
        auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars leaves the value unchanged when out of range and does not say which end was
        // passed; the sign of the scale tells huge from tiny.
        if (r.ec == std::errc::result_out_of_range) value = n.scale > 0 ? std::numeric_limits<F>::infinity() : F(0);
    }
    // The sign is applied last, so "-0" and negative values too small to represent give -0.0.
    result = n.negative ? -value : value;
    return ParseStatus::Ok;
}

} // namespace

// `result` is written only when the status is Ok. Styles are checked before the text is read, so a
// bad style is reported whatever the text holds.
template <class T>
ParseStatus ParseNumber(std::u16string_view text, NumberStyles styles, T& result) {
    ValidateNumberStyles(styles, std::is_floating_point_v<T>);
    if constexpr (std::is_integral_v<T>) {
        if (Has(styles, NumberStyles::AllowHexSpecifier)) return ParseHex(text, styles, result);
    }
    NumberBuffer n;
    if (!ParseDecimalText(text, styles, n)) {
        if constexpr (std::is_floating_point_v<T>) {
            // Symbols are tried only after the decimal reading fails; they contain no digits, so
            // the two readings cannot both succeed.
            if (ParseSpecialSymbol(text, styles, result)) return ParseStatus::Ok;
        }
        return ParseStatus::Format;
    }
    if constexpr (std::is_floating_point_v<T>) return ToFloating(n, result);
    else return ToInteger(n, result);
}

// The header only declares the template, so each type callers use needs an instantiation here or
// it will not link.
template ParseStatus ParseNumber<int8_t>(std::u16string_view, NumberStyles, int8_t&);
template ParseStatus ParseNumber<uint8_t>(std::u16string_view, NumberStyles, uint8_t&);
template ParseStatus ParseNumber<int16_t>(std::u16string_view, NumberStyles, int16_t&);
template ParseStatus ParseNumber<uint16_t>(std::u16string_view, NumberStyles, uint16_t&);
template ParseStatus ParseNumber<int32_t>(std::u16string_view, NumberStyles, int32_t&);
template ParseStatus ParseNumber<uint32_t>(std::u16string_view, NumberStyles, uint32_t&);
template ParseStatus ParseNumber<int64_t>(std::u16string_view, NumberStyles, int64_t&);
template ParseStatus ParseNumber<uint64_t>(std::u16string_view, NumberStyles, uint64_t&);
template ParseStatus ParseNumber<float>(std::u16string_view, NumberStyles, float&);
template ParseStatus ParseNumber<double>(std::u16string_view, NumberStyles, double&);

} // namespace brevix::detail
