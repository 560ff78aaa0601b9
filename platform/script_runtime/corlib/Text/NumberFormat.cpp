// Number formatting in the invariant culture: the standard formats G, F, N, D, X, E, P
// and R, and custom formats (0 # . , % per-mille E0, quoted text, escapes, ; sections).
//
// Floating values show the digits game text has always shown: 15 significant digits for
// a double and 7 for a float, taken from the exact binary value and rounded half away
// from zero. Every format starts from those digits and rounds them again half away from
// zero, so 2.5 "F0" is "3" and 0.1 + 0.2 is "0.3". Only G with more digits than that, E
// with as many decimals, and R when the short digits do not read back, take 17 (double)
// or 9 (float) digits. A number that rounds to zero prints without a minus sign.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Text/NumberBuffer.h"

namespace brevix {
namespace detail {

NumberBuffer IntegerDigits(uint64_t magnitude, bool negative) {
    NumberBuffer n;
    if (magnitude == 0) return n;
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    n.digits.assign(buffer, r.ptr);
    n.scale = static_cast<int32_t>(n.digits.size());
    n.negative = negative;
    TrimTrailingZeros(n);
    return n;
}

void TrimTrailingZeros(NumberBuffer& n) {
    size_t last = n.digits.find_last_not_of('0');
    n.digits.resize(last == std::string::npos ? 0 : last + 1);
    if (n.digits.empty()) n.scale = 0;
}

void RoundDigits(NumberBuffer& n, int32_t position) {
    const int32_t count = static_cast<int32_t>(n.digits.size());
    if (position >= 0 && position < count && n.digits[position] >= '5') {
        int32_t i = position;
        while (i > 0 && n.digits[i - 1] == '9') --i;
        if (i > 0) {
            ++n.digits[i - 1];
        } else {
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
        n.digits.resize(i);
    } else if (position < count) {
        n.digits.resize(std::max(position, 0));
    }
    TrimTrailingZeros(n);
    // Zero has no sign in text: -0.0 and -0.01 "F1" print as "0" and "0.0".
    if (n.digits.empty()) n.negative = false;
}

} // namespace detail

namespace {
using detail::NumberBuffer;

constexpr char16_t kPerMille = u'\u2030';
constexpr int32_t kMaxPrecision = 999;
constexpr const char* kBadSpecifier = "Format specifier was invalid.";

// A standard format is a letter and up to nine digits of precision; anything else is a
// custom format (letter 0). An empty format is "G".
struct Specifier {
    char16_t letter = 0;
    int32_t precision = -1;
};

Specifier ParseSpecifier(std::u16string_view f) {
    if (f.empty()) return {u'G', -1};
    char16_t c = f[0];
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
        size_t i = 1;
        int32_t n = 0;
        while (i < f.size() && f[i] >= u'0' && f[i] <= u'9') {
            if (n >= 100000000) RaiseFormat(kBadSpecifier);
            n = n * 10 + (f[i] - u'0');
            ++i;
        }
        if (i == f.size()) {
            // Larger precisions would only pad with zeros, at the cost of huge strings.
            if (n > kMaxPrecision) RaiseFormat("Precision cannot be larger than 999.");
            return {c, i == 1 ? -1 : n};
        }
    }
    return {};
}

char16_t Upper(char16_t letter) { return letter >= u'a' && letter <= u'z' ? letter - 32 : letter; }

// ---- Decimal digits of floating values ----------------------------------------------

// The digits ToString shows, and the digits that always read back to the same value.
template <class F>
inline constexpr int32_t kShownDigits = std::is_same_v<F, float> ? 7 : 15;
template <class F>
inline constexpr int32_t kRoundTripDigits = std::is_same_v<F, float> ? 9 : 17;

// Digits printed past the ones kept, to decide their rounding.
constexpr int32_t kGuardDigits = 3;
// A double's exact decimal expansion has at most 767 significant digits.
constexpr int32_t kExactPrecision = 780;

// Mantissa digits and scale of "d.ddde+x" text, as printed: zeros are not trimmed.
void ReadScientific(std::string_view text, NumberBuffer& n) {
    size_t e = text.find('e');
    n.digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') n.digits.push_back(c);
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent[0] == '+') exponent.remove_prefix(1);
    int32_t value = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);
    n.scale = value + 1;
}

// `count` significant digits of a finite value, its exact binary value rounded half away
// from zero. A float widens to a double exactly, so one routine serves both.
NumberBuffer FloatingDigits(double value, int32_t count) {
    NumberBuffer n;
    if (value == 0) return n;
    n.negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    // A few correctly rounded digits past the kept ones decide the rounding, unless they
    // read 5 then zeros: the value may then sit on the half-way point or just off it, and
    // only the exact expansion tells which.
    char text[48];
    auto r = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                           count - 1 + kGuardDigits);
    ReadScientific(std::string_view(text, r.ptr - text), n);
    std::string_view guard = std::string_view(n.digits).substr(count);
    if (guard[0] == '5' && guard.find_first_not_of('0', 1) == std::string_view::npos) {
        std::string exact(kExactPrecision + 20, '\0');
        r = std::to_chars(exact.data(), exact.data() + exact.size(), magnitude, std::chars_format::scientific,
                          kExactPrecision);
        ReadScientific(std::string_view(exact.data(), r.ptr - exact.data()), n);
    }
    detail::RoundDigits(n, count);
    return n;
}

// Whether the digits read back to exactly this value in its own type.
template <class F>
bool ReadsBack(const NumberBuffer& n, F value) {
    if (n.digits.empty()) return value == 0;
    std::string text = n.digits + "e" + std::to_string(n.scale - static_cast<int32_t>(n.digits.size()));
    F back = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), back);
    return r.ec == std::errc() && back == std::fabs(value);
}

// ---- Standard formats ----------------------------------------------------------------

void AppendExponent(std::u16string& out, int32_t exponent, char16_t letter, int32_t minDigits, bool positiveSign) {
    out += letter;
    if (exponent < 0) {
        out += u'-';
        exponent = -exponent;
    } else if (positiveSign) {
        out += u'+';
    }
    char buffer[12];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, exponent);
    for (int32_t i = static_cast<int32_t>(r.ptr - buffer); i < minDigits; ++i) out += u'0';
    for (char* p = buffer; p != r.ptr; ++p) out += static_cast<char16_t>(*p);
}

struct DigitReader {
    const std::string& digits;
    size_t next = 0;
    bool More() const { return next < digits.size(); }
    char16_t Take() { return More() ? static_cast<char16_t>(digits[next++]) : u'0'; }
};

void AppendFixed(std::u16string& out, const NumberBuffer& n, int32_t precision, bool grouped) {
    DigitReader digits{n.digits};
    if (n.scale > 0) {
        for (int32_t position = n.scale; position > 0; --position) {
            out += digits.Take();
            if (grouped && position > 1 && (position - 1) % 3 == 0) out += u',';
        }
    } else {
        out += u'0';
    }
    if (precision <= 0) return;
    out += u'.';
    int32_t zeros = n.scale < 0 ? std::min(-n.scale, precision) : 0;
    out.append(zeros, u'0');
    for (precision -= zeros; precision > 0; --precision) out += digits.Take();
}

void AppendScientific(std::u16string& out, const NumberBuffer& n, int32_t precision, char16_t letter) {
    DigitReader digits{n.digits};
    out += digits.Take();
    if (precision > 0) {
        out += u'.';
        for (; precision > 0; --precision) out += digits.Take();
    }
    AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, letter, 3, true);
}

void AppendGeneral(std::u16string& out, const NumberBuffer& n, int32_t maxDigits, char16_t letter) {
    DigitReader digits{n.digits};
    int32_t position = n.scale;
    bool scientific = position > maxDigits || position < -3;
    if (scientific) position = 1;
    if (position > 0) {
        for (; position > 0; --position) out += digits.Take();
    } else {
        out += u'0';
    }
    if (digits.More() || position < 0) {
        out += u'.';
        for (; position < 0; ++position) out += u'0';
        while (digits.More()) out += digits.Take();
    }
    if (scientific) AppendExponent(out, n.scale - 1, letter, 2, true);
}

// F, N, E, G and P over decimal digits; a precision of -1 takes the default.
void FormatStandard(std::u16string& out, NumberBuffer& n, char16_t letter, int32_t precision) {
    switch (Upper(letter)) {
    case u'F':
    case u'N':
        if (precision < 0) precision = 2;
        detail::RoundDigits(n, n.scale + precision);
        if (n.negative) out += u'-';
        AppendFixed(out, n, precision, Upper(letter) == u'N');
        return;
    case u'E':
        if (precision < 0) precision = 6;
        detail::RoundDigits(n, precision + 1);
        if (n.negative) out += u'-';
        AppendScientific(out, n, precision, letter == u'e' ? u'e' : u'E');
        return;
    case u'G':
        if (precision < 1) precision = static_cast<int32_t>(n.digits.size());
        detail::RoundDigits(n, precision);
        if (n.negative) out += u'-';
        AppendGeneral(out, n, precision, letter == u'g' ? u'e' : u'E');
        return;
    case u'P':
        if (precision < 0) precision = 2;
        if (!n.digits.empty()) n.scale += 2;
        detail::RoundDigits(n, n.scale + precision);
        if (n.negative) out += u'-';
        AppendFixed(out, n, precision, true);
        out += u" %";
        return;
    default:
        RaiseFormat(kBadSpecifier);
    }
}

// ---- Custom formats ------------------------------------------------------------------

// The start of a section: 1 is for negative values, 2 for zero; a missing or empty
// section falls back to the first.
size_t FindSection(std::u16string_view f, int32_t section) {
    if (section == 0) return 0;
    size_t i = 0;
    while (i < f.size()) {
        char16_t c = f[i++];
        if (c == u'\'' || c == u'"') {
            while (i < f.size() && f[i++] != c) {}
        } else if (c == u'\\') {
            if (i < f.size()) ++i;
        } else if (c == u';') {
            if (--section != 0) continue;
            return i < f.size() && f[i] != u';' ? i : 0;
        }
    }
    return 0;
}

bool StartsExponent(std::u16string_view f, size_t i) {
    return (i < f.size() && f[i] == u'0') ||
           (i + 1 < f.size() && (f[i] == u'+' || f[i] == u'-') && f[i + 1] == u'0');
}

struct SectionLayout {
    int32_t digitCount = 0;
    int32_t decimalPos = -1;        // placeholders before the decimal point
    int32_t firstZero = INT32_MAX;  // placeholder index of the first '0'
    int32_t lastZero = 0;           // placeholder count up to the last '0'
    int32_t scaleAdjust = 0;        // percent, per mille, and commas that divide by 1000
    bool scientific = false;
    bool grouped = false;
};

SectionLayout ScanSection(std::u16string_view f, size_t i) {
    SectionLayout s;
    int32_t commaPos = -1, commaCount = 0;
    while (i < f.size()) {
        char16_t c = f[i++];
        if (c == u';') break;
        switch (c) {
        case u'#': ++s.digitCount; break;
        case u'0':
            if (s.firstZero == INT32_MAX) s.firstZero = s.digitCount;
            s.lastZero = ++s.digitCount;
            break;
        case u'.':
            if (s.decimalPos < 0) s.decimalPos = s.digitCount;
            break;
        case u',':
            if (s.digitCount > 0 && s.decimalPos < 0) {
                if (commaPos >= 0) {
                    if (commaPos == s.digitCount) {
                        ++commaCount;
                        break;
                    }
                    s.grouped = true;
                }
                commaPos = s.digitCount;
                commaCount = 1;
            }
            break;
        case u'%': s.scaleAdjust += 2; break;
        case kPerMille: s.scaleAdjust += 3; break;
        case u'\'':
        case u'"':
            while (i < f.size() && f[i++] != c) {}
            break;
        case u'\\':
            if (i < f.size()) ++i;
            break;
        case u'E':
        case u'e':
            if (StartsExponent(f, i)) {
                while (++i < f.size() && f[i] == u'0') {}
                s.scientific = true;
            }
            break;
        default: break;
        }
    }
    if (s.decimalPos < 0) s.decimalPos = s.digitCount;
    if (commaPos >= 0) {
        // Commas right before the decimal point scale; commas between digits group.
        if (commaPos == s.decimalPos) s.scaleAdjust -= 3 * commaCount;
        else s.grouped = true;
    }
    return s;
}

void FormatCustomNumber(std::u16string& out, NumberBuffer& n, std::u16string_view f) {
    size_t start = FindSection(f, n.digits.empty() ? 2 : n.negative ? 1 : 0);
    SectionLayout s;
    for (;;) {
        s = ScanSection(f, start);
        if (!n.digits.empty()) {
            n.scale += s.scaleAdjust;
            detail::RoundDigits(n, s.scientific ? s.digitCount : n.scale + s.digitCount - s.decimalPos);
            if (n.digits.empty()) {
                size_t zero = FindSection(f, 2);
                if (zero != start) {
                    start = zero;
                    continue;
                }
            }
        } else {
            n.negative = false;
            n.scale = 0;
        }
        break;
    }

    const int32_t firstZero = s.firstZero < s.decimalPos ? s.decimalPos - s.firstZero : 0;
    const int32_t lastZero = s.lastZero > s.decimalPos ? s.decimalPos - s.lastZero : 0;
    int32_t position = s.scientific ? s.decimalPos : std::max(n.scale, s.decimalPos);
    int32_t adjust = s.scientific ? 0 : n.scale - s.decimalPos;
    DigitReader digits{n.digits};
    const size_t begin = out.size();
    bool pointWritten = false, scientific = s.scientific;
    auto group = [&] {
        if (s.grouped && position > 1 && (position - 1) % 3 == 0) out += u',';
    };

    for (size_t i = start; i < f.size();) {
        char16_t c = f[i++];
        if (c == u';') break;
        // Integer digits beyond the placeholders all go before the first one.
        if (adjust > 0 && (c == u'#' || c == u'0' || c == u'.')) {
            for (; adjust > 0; --adjust, --position) {
                out += digits.Take();
                group();
            }
        }
        switch (c) {
        case u'#':
        case u'0': {
            char16_t d = 0;
            if (adjust < 0) {
                ++adjust;
                if (position <= firstZero) d = u'0';
            } else if (digits.More()) {
                d = digits.Take();
            } else if (position > lastZero) {
                d = u'0';
            }
            if (d) {
                out += d;
                group();
            }
            --position;
            break;
        }
        case u'.':
            if (position != 0 || pointWritten) break;
            if (lastZero < 0 || (s.decimalPos < s.digitCount && digits.More())) {
                out += u'.';
                pointWritten = true;
            }
            break;
        case u',': break;
        case u'\'':
        case u'"':
            while (i < f.size() && f[i] != c) out += f[i++];
            if (i < f.size()) ++i;
            break;
        case u'\\':
            if (i < f.size()) out += f[i++];
            break;
        case u'E':
        case u'e':
            if (scientific && StartsExponent(f, i)) {
                bool positiveSign = f[i] == u'+';
                int32_t minDigits = f[i] == u'0' ? 1 : 0;
                while (++i < f.size() && f[i] == u'0') ++minDigits;
                AppendExponent(out, n.digits.empty() ? 0 : n.scale - s.decimalPos, c, std::min(minDigits, 10),
                               positiveSign);
                scientific = false;
            } else {
                out += c;
                if (i < f.size() && (f[i] == u'+' || f[i] == u'-')) out += f[i++];
                while (i < f.size() && f[i] == u'0') out += f[i++];
            }
            break;
        default: out += c; break;
        }
    }
    if (n.negative && start == 0 && (n.scale != 0 || out.size() > begin)) out.insert(begin, 1, u'-');
}

// ---- Entry points --------------------------------------------------------------------

void AppendInteger(std::u16string& out, uint64_t magnitude, bool negative, size_t bytes, std::u16string_view format) {
    Specifier spec = ParseSpecifier(format);
    char16_t upper = Upper(spec.letter);
    if ((upper == u'G' && spec.precision < 1) || upper == u'D' || upper == u'X') {
        char buffer[24];
        int32_t length;
        if (upper == u'X') {
            // Two's complement at the type's own width.
            uint64_t bits = negative ? 0 - magnitude : magnitude;
            if (bytes < 8) bits &= (uint64_t(1) << (bytes * 8)) - 1;
            length = static_cast<int32_t>(std::to_chars(buffer, buffer + sizeof buffer, bits, 16).ptr - buffer);
            for (int32_t i = 0; i < length && spec.letter == u'X'; ++i)
                if (buffer[i] >= 'a') buffer[i] = static_cast<char>(buffer[i] - 32);
        } else {
            if (negative && magnitude != 0) out += u'-';
            length = static_cast<int32_t>(std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr - buffer);
        }
        if (upper != u'G' && spec.precision > length) out.append(spec.precision - length, u'0');
        out.append(buffer, buffer + length);
        return;
    }
    NumberBuffer n = detail::IntegerDigits(magnitude, negative);
    if (spec.letter == 0) FormatCustomNumber(out, n, format);
    else FormatStandard(out, n, spec.letter, spec.precision);
}

template <class F>
void AppendFloating(std::u16string& out, F value, std::u16string_view format) {
    if (std::isnan(value)) {
        out += u"NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? u"-Infinity" : u"Infinity";
        return;
    }
    constexpr int32_t kShown = kShownDigits<F>;
    constexpr int32_t kRoundTrip = kRoundTripDigits<F>;
    Specifier spec = ParseSpecifier(format);
    if (spec.letter == 0) {
        NumberBuffer n = FloatingDigits(value, kShown);
        FormatCustomNumber(out, n, format);
        return;
    }
    char16_t letter = spec.letter;
    int32_t precision = spec.precision;
    NumberBuffer n;
    switch (Upper(letter)) {
    case u'R':
        // The shown digits when they read back, else the longer ones; either way in the
        // general notation for that many digits, so 60 stays 60.
        letter = letter == u'r' ? u'g' : u'G';
        n = FloatingDigits(value, kShown);
        precision = kShown;
        if (!ReadsBack(n, value)) {
            n = FloatingDigits(value, kRoundTrip);
            precision = kRoundTrip;
        }
        break;
    case u'G':
        if (precision < 1) precision = kShown;
        n = FloatingDigits(value, precision > kShown ? kRoundTrip : kShown);
        break;
    case u'E':
        if (precision < 0) precision = 6;
        n = FloatingDigits(value, precision + 1 > kShown ? kRoundTrip : kShown);
        break;
    case u'F':
    case u'N':
    case u'P': n = FloatingDigits(value, kShown); break;
    default: RaiseFormat(kBadSpecifier);
    }
    FormatStandard(out, n, letter, precision);
}

} // namespace

template <class T>
    requires kIsNumber<T>
std::u16string FormatNumber(T value, std::u16string_view format) {
    std::u16string out;
    if constexpr (std::is_floating_point_v<T>) {
        AppendFloating(out, value, format);
    } else if constexpr (std::is_signed_v<T>) {
        bool negative = value < 0;
        uint64_t bits = static_cast<uint64_t>(static_cast<int64_t>(value));
        AppendInteger(out, negative ? 0 - bits : bits, negative, sizeof(T), format);
    } else {
        AppendInteger(out, static_cast<uint64_t>(value), false, sizeof(T), format);
    }
    return out;
}

template std::u16string FormatNumber<int8_t>(int8_t, std::u16string_view);
template std::u16string FormatNumber<uint8_t>(uint8_t, std::u16string_view);
template std::u16string FormatNumber<int16_t>(int16_t, std::u16string_view);
template std::u16string FormatNumber<uint16_t>(uint16_t, std::u16string_view);
template std::u16string FormatNumber<int32_t>(int32_t, std::u16string_view);
template std::u16string FormatNumber<uint32_t>(uint32_t, std::u16string_view);
template std::u16string FormatNumber<int64_t>(int64_t, std::u16string_view);
template std::u16string FormatNumber<uint64_t>(uint64_t, std::u16string_view);
template std::u16string FormatNumber<float>(float, std::u16string_view);
template std::u16string FormatNumber<double>(double, std::u16string_view);

} // namespace brevix
