// The text forms of DateTime and TimeSpan in the invariant culture: standard and custom
// date formats, the constant TimeSpan form, and parsing of both.
#include <charconv>
#include <string>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/System/DateTime.h"

namespace brevix {

namespace {

// Turns dates and time spans into UTF-16 text and reads them back. Formatting expands a one-letter
// standard format into a custom pattern, then walks the pattern run by run and appends to one
// output string. Loose parsing trims the text and tries the ISO layout before the month-first one,
// while exact parsing walks the same pattern language but consumes text through a scanner. The
// date scanners answer false on bad input and leave raising to Parse and ParseExact, which wrap
// the Try methods. A change to a pattern letter usually has to be made in both walkers.
const char16_t* const kMonthNames[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                       u"July",    u"August",   u"September", u"October", u"November", u"December"};
const char16_t* const kMonthAbbreviations[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                               u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
// Looked up by the numeric day of the week, and ScanName's index is compared with that number, so
// Sunday has to stay at index 0 here and in the abbreviations.
const char16_t* const kDayNames[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kDayAbbreviations[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
// Indexed by 7 minus a digit count, to scale between a fraction of that many digits and ticks.
// Three digits use 10^4, so ".125" is 125 * 10000 = 1250000 ticks. Callers bound the count to 7
// before indexing.
constexpr int64_t kPowersOf10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// A non-negative number, padded with zeros to `width` digits.
void AppendNumber(std::u16string& out, int64_t value, int width) {
    // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room
    // and its error needs no check.
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof(digits), value);
    // The width is a minimum: 7 at width 2 becomes "07", while 2024 at width 3 keeps its four
    // digits.
    for (auto n = end - digits; n < width; ++n) out.push_back(u'0');
    for (const char* p = digits; p < end; ++p) out.push_back(static_cast<char16_t>(*p));
}

// Being noreturn lets ExpandStandard end its default branch without a return value.
[[noreturn]] void RaiseBadFormat() { RaiseFormat("Input string was not in a correct format."); }

// Counts equal characters from `i` on, which is how the pattern walkers tell "d" from "dddd". In
// "yyyy-MM" it gives 4 at index 0 and 2 at index 5.
int RunLength(std::u16string_view format, size_t i) {
    size_t j = i;
    while (j < format.size() && format[j] == format[i]) ++j;
    return static_cast<int>(j - i);
}

// "+hh:mm", "+hh" or "+h" for 3, 2 or 1 letters.
void AppendOffset(std::u16string& out, int64_t offsetTicks, int letters) {
    out.push_back(offsetTicks < 0 ? u'-' : u'+');
    // The sign is already written, so the parts come from the magnitude; dividing a negative
    // offset would give negative hours and minutes. Three and a half hours behind UTC becomes '-',
    // 03 and 30.
    int64_t magnitude = offsetTicks < 0 ? -offsetTicks : offsetTicks;
    AppendNumber(out, magnitude / TimeSpan::TicksPerHour, letters == 1 ? 1 : 2);
    if (letters >= 3) {
        out.push_back(u':');
        AppendNumber(out, magnitude / TimeSpan::TicksPerMinute % 60, 2);
    }
}

// Local time minus UTC, in ticks. A time of unspecified kind is treated as local here.
int64_t UtcOffsetOf(DateTime time) {
    return time.get_Kind() == DateTimeKind::Utc ? 0 : LocalUtcOffsetAtLocal(time.get_Ticks());
}

// A standard format letter as the custom pattern it stands for; `universal` when the
// time is shown as UTC.
std::u16string_view ExpandStandard(char16_t letter, bool& universal) {
    // Set before the switch because callers pass an uninitialised flag.
    universal = false;
    switch (letter) {
    case u'd': return u"MM/dd/yyyy";
    case u'D': return u"dddd, dd MMMM yyyy";
    case u'f': return u"dddd, dd MMMM yyyy HH:mm";
    case u'F': return u"dddd, dd MMMM yyyy HH:mm:ss";
    case u'g': return u"MM/dd/yyyy HH:mm";
    case u'G': return u"MM/dd/yyyy HH:mm:ss";
    case u'm':
    case u'M': return u"MMMM dd";
    case u'o':
    case u'O': return u"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case u'r':
    // GMT has to be quoted, or its M would be read as a month. This pattern does not shift the
    // time; only 'U' asks for that.
    case u'R': return u"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case u's': return u"yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case u't': return u"HH:mm";
    case u'T': return u"HH:mm:ss";
    case u'u': return u"yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    // The same pattern as 'F'; the flag makes ToString convert the time to UTC before formatting.
    case u'U': universal = true; return u"dddd, dd MMMM yyyy HH:mm:ss";
    case u'y':
    case u'Y': return u"yyyy MMMM";
    default: RaiseBadFormat();
    }
}

// Appends `time` to `out` as the pattern directs. Each case handles one run starting at `i` and
// leaves in `n` the number of pattern characters it used, which the loop then skips. Cases that do
// not use the whole run must reset `n`, or repeated characters would be lost.
void FormatCustom(std::u16string& out, DateTime time, std::u16string_view format) {
    for (size_t i = 0; i < format.size();) {
        char16_t c = format[i];
        int n = RunLength(format, i);
        switch (c) {
        case u'h': {
            // On the 12-hour clock midnight and noon both give remainder 0 and are shown as 12,
            // while 13 gives 1.
            int32_t hour = time.get_Hour() % 12;
            AppendNumber(out, hour == 0 ? 12 : hour, n >= 2 ? 2 : 1);
            break;
        }
        case u'H': AppendNumber(out, time.get_Hour(), n >= 2 ? 2 : 1); break;
        case u'm': AppendNumber(out, time.get_Minute(), n >= 2 ? 2 : 1); break;
        case u's': AppendNumber(out, time.get_Second(), n >= 2 ? 2 : 1); break;
        case u'f':
        case u'F': {
            // Has to come before the table lookup, where 7 - n would be negative for a longer run.
            if (n > 7) RaiseBadFormat();
            // Cuts the fraction to n digits without rounding: 1234567 ticks with "fff" give
            // 1234567 / 10000 = 123.
            int64_t fraction = time.get_Ticks() % TimeSpan::TicksPerSecond / kPowersOf10[7 - n];
            if (c == u'f') {
                AppendNumber(out, fraction, n);
                break;
            }
            int digits = n;
            // 'F' drops trailing zeros. 1200000 ticks with "FFF" start as 120 and end as 12 with
            // two digits. The count shrinks along with the value, so leading zeros survive: 050
            // becomes "05", not "5".
            while (digits > 0 && fraction % 10 == 0) {
                fraction /= 10;
                --digits;
            }
            if (digits > 0) AppendNumber(out, fraction, digits);
            else if (!out.empty() && out.back() == u'.') out.pop_back(); // no dangling separator
            break;
        }
        case u't': {
            bool am = time.get_Hour() < 12;
            out += n == 1 ? (am ? u"A" : u"P") : (am ? u"AM" : u"PM");
            break;
        }
        case u'd':
            // One or two letters give the number, three the short name, and four or more the full
            // name.
            if (n <= 2) AppendNumber(out, time.get_Day(), n);
            else out += (n == 3 ? kDayAbbreviations : kDayNames)[static_cast<int>(time.get_DayOfWeek())];
            break;
        case u'M':
            // Months count from 1 and the name tables from 0, hence the - 1 on the lookup.
            if (n <= 2) AppendNumber(out, time.get_Month(), n);
            else out += (n == 3 ? kMonthAbbreviations : kMonthNames)[time.get_Month() - 1];
            break;
        case u'y':
            // Up to two letters keep the last two digits, so 2005 is "5" for "y" and "05" for
            // "yy". Longer runs pad the whole year, giving "02005" for five letters.
            if (n <= 2) AppendNumber(out, time.get_Year() % 100, n);
            else AppendNumber(out, time.get_Year(), n);
            break;
        case u'z': AppendOffset(out, UtcOffsetOf(time), n); break;
        case u'K':
            // Each K stands for itself, so a run of them writes the zone repeatedly. A time of
            // unspecified kind writes nothing.
            n = 1;
            if (time.get_Kind() == DateTimeKind::Utc) out.push_back(u'Z');
            else if (time.get_Kind() == DateTimeKind::Local) AppendOffset(out, UtcOffsetOf(time), 3);
            break;
        case u'g': out += u"A.D."; break;
        case u'\'':
        case u'"': {
            // Copies the text up to the same quote character; the other kind of quote inside it is
            // ordinary text.
            size_t j = i + 1;
            for (; j < format.size() && format[j] != c; ++j) {
                // A backslash takes the next character literally, even the closing quote. The
                // increment inside the condition steps onto that character, and a backslash ending
                // the pattern is refused before anything is read past it.
                if (format[j] == u'\\' && ++j == format.size()) RaiseBadFormat();
                out.push_back(format[j]);
            }
            if (j == format.size())
                RaiseFormat(std::string("Cannot find a matching quote character for the character '") +
                            static_cast<char>(c) + "'.");
            // Covers both quotes: 'T' at index 0 closes at 2, so 3 characters are skipped.
            n = static_cast<int>(j - i + 1);
            break;
        }
        case u'%':
            // One custom letter on its own, which would otherwise be a standard format.
            if (i + 1 == format.size() || format[i + 1] == u'%') RaiseBadFormat();
            // Passing a one-character pattern straight to this function avoids the standard-format
            // lookup, which only ToString does. "%d" therefore gives the day number, while "d"
            // alone gives a whole date.
            FormatCustom(out, time, format.substr(i + 1, 1));
            n = 2;
            break;
        case u'\\':
            if (i + 1 == format.size()) RaiseBadFormat();
            out.push_back(format[i + 1]);
            // The backslash and its character, whatever the run length was: two backslashes write
            // one.
            n = 2;
            break;
        default:
            out.push_back(c); // ':' and '/' are the invariant separators themselves
            n = 1;
            break;
        }
        i += n;
    }
}

// ---- Parsing -----------------------------------------------------------------------

std::u16string_view Trimmed(std::u16string_view text) {
    // Space and the control characters from tab to carriage return; other Unicode spaces are not
    // trimmed.
    auto space = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // Still a view into the caller's characters, so it must not outlive them.
    return text;
}

// A cursor over text it does not own. A failed read may leave `pos` advanced, so callers give up
// on the scan rather than retry from there; ScanTime restores the position itself where it looks
// ahead.
struct Scanner {
    std::u16string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos == text.size(); }
    bool Take(char16_t c) {
        if (AtEnd() || text[pos] != c) return false;
        ++pos;
        return true;
    }
    // Digits as a number; `count` gets how many there were (11 or more stop counting
    // value into the number, so that it cannot overflow).
    bool Digits(int64_t& value, int& count) {
        value = 0;
        count = 0;
        while (!AtEnd() && text[pos] >= u'0' && text[pos] <= u'9') {
            // The first eleven digits reach the value, which stays below 10^11, while the count
            // goes on so that callers can refuse long input.
            if (count < 11) value = value * 10 + (text[pos] - u'0');
            ++count;
            ++pos;
        }
        return count > 0;
    }
    // At most `maxDigits` digits, at least `minDigits`.
    bool Number(int64_t& value, int minDigits, int maxDigits) {
        value = 0;
        int count = 0;
        // Stops at `maxDigits` even if more digits follow, leaving them for the next read to
        // reject. The limit also bounds the value, so callers must keep it small enough for
        // int64_t.
        for (; count < maxDigits && !AtEnd() && text[pos] >= u'0' && text[pos] <= u'9'; ++count, ++pos)
            value = value * 10 + (text[pos] - u'0');
        return count >= minDigits;
    }
    // ".f" up to seven digits, as ticks.
    bool Fraction(int64_t& ticks) {
        int count;
        // The count is checked before it becomes a table index. For ".5" the value 5 is scaled by
        // 10^6 to 5000000 ticks, half a second.
        if (!Digits(ticks, count) || count > 7) return false;
        ticks *= kPowersOf10[7 - count];
        return true;
    }
};

// "h:mm[:ss[.fffffff]][ AM|PM]" as ticks into the day.
bool ScanTime(Scanner& s, bool allowDesignator, int64_t& ticks) {
    int64_t hour, minute, second = 0, fraction = 0;
    // The hour may have one digit but the minute needs two, so "9:05" passes and "9:5" does not.
    if (!s.Number(hour, 1, 2) || !s.Take(u':') || !s.Number(minute, 2, 2)) return false;
    if (s.Take(u':')) {
        if (!s.Number(second, 2, 2)) return false;
        if (s.Take(u'.') && !s.Fraction(fraction)) return false;
    }
    if (allowDesignator) {
        // The spaces belong to the time only if a designator follows, so the position is kept to
        // undo skipping them.
        size_t mark = s.pos;
        while (s.Take(u' ')) {}
        std::u16string_view rest = s.text.substr(s.pos, 2);
        bool am = rest == u"AM" || rest == u"am", pm = rest == u"PM" || rest == u"pm";
        if (am || pm) {
            if (hour < 1 || hour > 12) return false;
            // Maps 12 to 0 before adding the afternoon: "12:30 AM" becomes 0:30, "12:30 PM" 12:30
            // and "1:05 PM" 13:05.
            hour = hour % 12 + (pm ? 12 : 0);
            s.pos += 2;
        } else {
            s.pos = mark;
        }
    }
    // Checked after the designator is applied. 24:00 and a leap second are refused.
    if (hour > 23 || minute > 59 || second > 59) return false;
    ticks = ((hour * 60 + minute) * 60 + second) * TimeSpan::TicksPerSecond + fraction;
    return true;
}

// The year and month tests come first, so DaysInMonth is asked only about a real month and the
// narrowing casts lose nothing.
bool ValidDate(int64_t year, int64_t month, int64_t day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(static_cast<int32_t>(year), static_cast<int32_t>(month));
}

// "yyyy-MM-dd[(T| )hh:mm[:ss[.fffffff]][Z|±hh[:mm]]]"; `offset` is set when a zone is given.
bool ScanIso(std::u16string_view text, int64_t& ticks, bool& zoned, int64_t& offset) {
    Scanner s{text};
    int64_t year, month, day, time = 0;
    if (!s.Number(year, 4, 4) || !s.Take(u'-') || !s.Number(month, 2, 2) || !s.Take(u'-') || !s.Number(day, 2, 2))
        return false;
    // Set before any zone is read; `offset` is left untouched when the text has none.
    zoned = false;
    if (!s.AtEnd()) {
        if (!(s.Take(u'T') || s.Take(u' ')) || !ScanTime(s, false, time)) return false;
        if (s.Take(u'Z')) {
            zoned = true;
            offset = 0;
        } else if (!s.AtEnd()) {
            // The sign is noted before either Take consumes it.
            bool negative = s.text[s.pos] == u'-';
            int64_t hours, minutes = 0;
            if (!(s.Take(u'+') || s.Take(u'-')) || !s.Number(hours, 2, 2)) return false;
            // Minutes may follow a colon, follow directly or be absent: "+05:30", "+0530" and
            // "+05" are accepted. What follows the hours must be two digits, with or without the
            // colon.
            if (s.Take(u':') ? !s.Number(minutes, 2, 2) : (!s.AtEnd() && !s.Number(minutes, 2, 2))) return false;
            if (hours > 14 || minutes > 59) return false;
            zoned = true;
            offset = (hours * 60 + minutes) * TimeSpan::TicksPerMinute * (negative ? -1 : 1);
        }
    }
    // Trailing text fails here, and the date is validated before Create sees it.
    if (!s.AtEnd() || !ValidDate(year, month, day)) return false;
    ticks = DateTime::Create(static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day))
                .get_Ticks() +
            time;
    return true;
}

// "M/d/yyyy[ h:mm[:ss[.fffffff]][ AM|PM]]".
bool ScanInvariant(std::u16string_view text, int64_t& ticks) {
    Scanner s{text};
    int64_t year, month, day, time = 0;
    if (!s.Number(month, 1, 2) || !s.Take(u'/') || !s.Number(day, 1, 2) || !s.Take(u'/') || !s.Number(year, 4, 4))
        return false;
    if (!s.AtEnd()) {
        if (!s.Take(u' ')) return false;
        // One space is required after the date and further ones are skipped, so a time running
        // straight on from the year fails.
        while (s.Take(u' ')) {}
        if (!ScanTime(s, true, time)) return false;
    }
    if (!s.AtEnd() || !ValidDate(year, month, day)) return false;
    ticks = DateTime::Create(static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day))
                .get_Ticks() +
            time;
    return true;
}

// One of `names` at the scanner, longest first so "May" never takes a part of another name;
// its index, or -1. The invariant names are matched without regard to case.
int ScanName(Scanner& s, const char16_t* const* names, int count) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    int best = -1;
    size_t bestLength = 0;
    for (int i = 0; i < count; ++i) {
        std::u16string_view name = names[i];
        // Skips names no longer than the best match and those that would read past the end of the
        // text.
        if (name.size() <= bestLength || s.text.size() - s.pos < name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k) same = lower(s.text[s.pos + k]) == lower(name[k]);
        if (same) {
            best = i;
            bestLength = name.size();
        }
    }
    // With no match the length is 0 and the scanner stays where it was.
    s.pos += bestLength;
    return best;
}

// The text read against a custom pattern, as ticks; false when it does not match exactly
// or names no real time (and for the parts no text can be read back by: zones, eras).
bool ScanExact(std::u16string_view text, std::u16string_view format, int64_t& ticks) {
    Scanner s{text};
    // Parts the pattern does not mention keep these values, so "HH:mm" alone gives a time on 1
    // January of year 1. The -1 in `hour12` marks that no 'h' was seen, since 0 can be read from
    // the text.
    int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0, hour12 = -1;
    int designator = -1, dayOfWeek = -1; // designator: 0 AM, 1 PM
    // One or two digits for a single letter, exactly two for a double one.
    auto pair = [&s](int64_t& value, int letters) { return s.Number(value, letters == 1 ? 1 : 2, 2); };
    for (size_t i = 0; i < format.size();) {
        char16_t c = format[i];
        // "%" makes the letter after it a custom part on its own.
        bool alone = c == u'%';
        if (alone) {
            if (i + 1 == format.size() || format[i + 1] == u'%') return false;
            // Moves `i` onto the letter itself, so the common step at the end of the loop needs to
            // skip only one more character.
            c = format[++i];
        }
        int n = alone ? 1 : RunLength(format, i);
        switch (c) {
        case u'd':
            if (n <= 2) {
                if (!pair(day, n)) return false;
            } else if ((dayOfWeek = ScanName(s, n == 3 ? kDayAbbreviations : kDayNames, 7)) < 0) {
                return false;
            }
            break;
        case u'M':
            if (n <= 2) {
                if (!pair(month, n)) return false;
            } else {
                int index = ScanName(s, n == 3 ? kMonthAbbreviations : kMonthNames, 12);
                if (index < 0) return false;
                month = index + 1;
            }
            break;
        case u'y':
            if (n <= 2) {
                if (!pair(year, n)) return false;
                // 29 becomes 2029 and 30 becomes 1930.
                year += year <= 29 ? 2000 : 1900; // the invariant calendar's two-digit years end at 2029
            } else if (n > 9 || !s.Number(year, n, n < 4 ? 4 : n)) {
                return false;
            }
            break;
        case u'H':
            if (!pair(hour, n)) return false;
            break;
        case u'h':
            if (!pair(hour12, n)) return false;
            break;
        case u'm':
            if (!pair(minute, n)) return false;
            break;
        case u's':
            if (!pair(second, n)) return false;
            break;
        case u'f':
        case u'F': {
            if (n > 7) return false;
            int64_t value = 0;
            int count = 0;
            for (; count < n && !s.AtEnd() && s.text[s.pos] >= u'0' && s.text[s.pos] <= u'9'; ++count, ++s.pos)
                value = value * 10 + (s.text[s.pos] - u'0');
            // 'f' needs all n digits, while 'F' takes as many as there are, even none.
            if (c == u'f' && count < n) return false;
            // Scaled by the digits found, not the letters: "25" read by "FFF" is 25 * 10^5 =
            // 2500000 ticks.
            fraction = value * kPowersOf10[7 - count];
            break;
        }
        case u't': {
            std::u16string_view rest = s.text.substr(s.pos, n == 1 ? 1 : 2);
            bool am = rest == u"AM" || rest == u"am" || rest == u"A" || rest == u"a";
            bool pm = rest == u"PM" || rest == u"pm" || rest == u"P" || rest == u"p";
            if (!am && !pm) return false;
            designator = pm ? 1 : 0;
            // Advances by what was matched, which near the end of the text can be one letter even
            // for "tt".
            s.pos += rest.size();
            break;
        }
        case u'\'':
        case u'"': {
            size_t j = i + 1;
            for (; j < format.size() && format[j] != c; ++j) {
                if (format[j] == u'\\' && ++j == format.size()) return false;
                // Quoted text has to appear in the input exactly, including its case.
                if (!s.Take(format[j])) return false;
            }
            if (j == format.size()) return false;
            n = static_cast<int>(j - i + 1);
            break;
        }
        case u'\\':
            if (i + 1 == format.size() || !s.Take(format[i + 1])) return false;
            n = 2;
            break;
        case u'z':
        case u'K':
        case u'g':
            return false;
        default:
            if (!s.Take(c)) return false;
            n = 1;
            break;
        }
        i += n;
    }
    if (!s.AtEnd()) return false;
    // Resolved after the loop because the designator may come before or after the hour. An hour
    // from 'h' replaces one from 'H', and without a designator counts as morning, so 12 becomes 0.
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) return false;
        hour = hour12 % 12 + (designator == 1 ? 12 : 0);
    } else if (designator >= 0 && (hour >= 12) != (designator == 1)) {
        return false;
    }
    if (hour > 23 || minute > 59 || second > 59 || !ValidDate(year, month, day)) return false;
    DateTime date = DateTime::Create(static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day));
    // A weekday name can be judged only once the date is known. "Mon, 01 Jan 2024" passes, while
    // "Tue" with that date fails.
    if (dayOfWeek >= 0 && static_cast<int>(date.get_DayOfWeek()) != dayOfWeek) return false;
    ticks = date.get_Ticks() + ((hour * 60 + minute) * 60 + second) * TimeSpan::TicksPerSecond + fraction;
    return true;
}

} // namespace

// ---- DateTime --------------------------------------------------------------------------

String* DateTime::ToString() const { return ToString(nullptr); }

String* DateTime::ToString(String* format) const {
    // A null or empty format means "G", which is itself one letter and so goes through the
    // expansion below.
    std::u16string_view pattern = format && format->length > 0 ? format->View() : u"G";
    DateTime time = *this;
    if (pattern.size() == 1) {
        bool universal;
        pattern = ExpandStandard(pattern[0], universal);
        if (universal) time = time.ToUniversalTime();
    }
    std::u16string out;
    FormatCustom(out, time, pattern);
    return NewString(out);
}

bool DateTime::TryParse(String* text, DateTime& result) {
    // Set first so that each failing return leaves MinValue in the result.
    result = MinValue;
    if (text == nullptr) return false;
    std::u16string_view view = Trimmed(text->View());
    int64_t ticks, offset = 0;
    bool zoned = false;
    // A failed ISO scan may leave `zoned` set, but the ISO layout starts with four digits and a
    // dash, which the second scanner cannot match.
    if (!ScanIso(view, ticks, zoned, offset) && !ScanInvariant(view, ticks)) return false;
    if (!zoned) {
        result = FromTicks(ticks);
        return true;
    }
    // A time with its zone is the class library's local time of that instant.
    int64_t utc = ticks - offset;
    if (utc < 0 || utc > MaxTicks) return false;
    result = FromTicks(utc, DateTimeKind::Utc).ToLocalTime();
    return true;
}

DateTime DateTime::Parse(String* text) {
    // TryParse answers false for null too; testing it here gives null its own exception.
    if (text == nullptr) RaiseArgumentNull("s");
    DateTime result;
    if (!TryParse(text, result)) RaiseFormat("String was not recognized as a valid DateTime.");
    return result;
}

// Unlike TryParse it does not trim the text. The provider is ignored.
bool DateTime::TryParseExact(String* text, String* format, Object*, DateTime& result) {
    result = MinValue;
    if (text == nullptr || format == nullptr || format->length == 0) return false;
    std::u16string_view pattern = format->View();
    if (pattern.size() == 1) {
        // ExpandStandard raises on an unknown letter, which a Try method must not do. The list has
        // to match the cases of that switch.
        if (std::u16string_view(u"dDfFgGmMoOrRsTtuUyY").find(pattern[0]) == std::u16string_view::npos) return false;
        bool universal;
        pattern = ExpandStandard(pattern[0], universal);
    }
    int64_t ticks;
    if (!ScanExact(text->View(), pattern, ticks)) return false;
    result = FromTicks(ticks);
    return true;
}

DateTime DateTime::ParseExact(String* text, String* format, Object* provider) {
    if (text == nullptr) RaiseArgumentNull("s");
    if (format == nullptr) RaiseArgumentNull("format");
    // Checked here because TryParseExact reports an empty format as a plain mismatch. A null text
    // or format likewise gets its own exception above.
    if (format->length == 0) RaiseFormat("Format specifier was invalid.");
    DateTime result;
    if (!TryParseExact(text, format, provider, result)) RaiseFormat("String was not recognized as a valid DateTime.");
    return result;
}

// ---- TimeSpan --------------------------------------------------------------------------

String* TimeSpan::ToString() const {
    std::u16string out;
    // Both results carry the sign of the ticks, as division truncates toward zero. Splitting
    // before negating also handles the minimum value, whose full magnitude does not fit int64_t.
    // Minus 36 hours gives -1 day and -12 hours, written "-1.12:00:00".
    int64_t days = _ticks / TicksPerDay, time = _ticks % TicksPerDay;
    if (_ticks < 0) {
        out.push_back(u'-');
        days = -days;
        time = -time;
    }
    if (days != 0) {
        AppendNumber(out, days, 1);
        out.push_back(u'.');
    }
    AppendNumber(out, time / TicksPerHour, 2);
    out.push_back(u':');
    AppendNumber(out, time / TicksPerMinute % 60, 2);
    out.push_back(u':');
    AppendNumber(out, time / TicksPerSecond % 60, 2);
    // The fraction is left out when zero and otherwise written with all seven digits, so half a
    // second is ".5000000".
    if (int64_t fraction = time % TicksPerSecond; fraction != 0) {
        out.push_back(u'.');
        AppendNumber(out, fraction, 7);
    }
    return NewString(out);
}

// Reads "[-]d" or "[-][d.]h:mm[:ss[.fffffff]]". Malformed text raises a format error, while
// well-formed text with a component too long or too large raises an overflow. "1.02:03:04.5" gives
// 1 day, 2 hours, 3 minutes, 4 seconds and 5000000 ticks.
TimeSpan TimeSpan::Parse(String* text) {
    if (text == nullptr) RaiseArgumentNull("input");
    auto bad = [] { RaiseFormat("String was not recognized as a valid TimeSpan."); };
    auto outOfRange = [] {
        RaiseOverflow("The TimeSpan could not be parsed because at least one of the numeric components is out of "
                      "range or contains too many digits.");
    };
    Scanner s{Trimmed(text->View())};
    bool negative = s.Take(u'-');
    int64_t first, days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    int count, hourDigits;
    if (!s.Digits(first, hourDigits)) bad();
    if (s.AtEnd()) {
        days = first; // a lone number is days
    } else {
        if (s.Take(u'.')) {
            days = first;
            // Overwrites the digit count of the first number, which proved to be days and may be
            // longer than two digits.
            if (!s.Digits(hours, hourDigits)) bad();
        } else {
            hours = first;
        }
        if (!s.Take(u':') || !s.Digits(minutes, count)) bad();
        if (count > 2) outOfRange();
        if (s.Take(u':')) {
            if (!s.Digits(seconds, count)) bad();
            if (count > 2) outOfRange();
            if (s.Take(u'.')) {
                if (!s.Digits(fraction, count)) bad();
                if (count > 7) outOfRange();
                fraction *= kPowersOf10[7 - count];
            }
        }
        if (!s.AtEnd()) bad();
        if (hourDigits > 2) outOfRange();
    }
    // 10675199 is the number of whole days that fit in int64_t ticks. Bounding the days first
    // keeps the sum below from overflowing.
    if (days > 10675199 || hours > 23 || minutes > 59 || seconds > 59) outOfRange();
    // Computed unsigned because the last partial day can exceed the signed maximum while still
    // fitting 64 bits.
    uint64_t magnitude =
        static_cast<uint64_t>(((days * 24 + hours) * 60 + minutes) * 60 + seconds) * TicksPerSecond + fraction;
    // The negative side reaches one tick further, 2^63 against 2^63 - 1, so the minimum TimeSpan
    // can be parsed.
    if (magnitude > (negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1)) outOfRange();
    // Subtracting from 0 in unsigned arithmetic wraps, so a magnitude of 2^63 becomes the minimum
    // without a signed overflow.
    return FromTicks(negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude));
}

} // namespace brevix
