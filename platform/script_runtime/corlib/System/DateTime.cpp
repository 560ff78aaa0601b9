// System.DateTime: construction, calendar parts, arithmetic, time zones and comparison.
// Its text form is in DateTimeText.cpp.
#include "platform/script_runtime/corlib/System/DateTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/script_runtime/Exception.h"

namespace brevix {

// Stores a date as a count of ticks with a kind in the top two bits, and does the calendar work by
// converting that count to and from year, month and day. Creation goes through FromTicks, which
// checks the range and packs the kind, while arithmetic goes through WithTicks, which keeps the
// kind of the value it started from. Calendar parts are worked out by DatePart on each request and
// are not cached. The one piece of changing state here is the fixed clock, which get_UtcNow
// consults before the system clock. The closing blocks describe the type and its two enums to the
// script runtime.
DateTime DateTime::MinValue{0};
// Neither limit sets any kind bits, so both read as Unspecified.
DateTime DateTime::MaxValue{static_cast<uint64_t>(DateTime::MaxTicks)};

namespace {

// Entry m - 1 is the number of days before month m, and entry m minus entry m - 1 is that month's
// length. The thirteenth entry closes December, so month 12 needs no special case.
constexpr int32_t kDaysToMonth365[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int32_t kDaysToMonth366[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int32_t kDaysPer400Years = 146097;
constexpr int32_t kDaysPer100Years = 36524;
constexpr int32_t kDaysPer4Years = 1461;
// The full span of representable time in milliseconds, passed as the limit for the fractional
// adds.
constexpr int64_t kMaxMilliseconds = (DateTime::MaxTicks + 1) / TimeSpan::TicksPerMillisecond;
const char* const kUnrepresentable = "The added or subtracted value results in an un-representable DateTime.";

enum DatePartKind { kYear, kDayOfYear, kMonth, kDay };

// The cast to unsigned comes before the shift because Local (2) lands in bit 63, the sign bit of a
// signed value.
uint64_t KindBits(DateTimeKind kind) { return static_cast<uint64_t>(kind) << 62; }

// Counts the whole days before the date, with one leap day per 4 years, less one per 100, plus one
// per 400. For 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 = 719162 days, which times TicksPerDay
// is UnixEpochTicks.
int64_t DateToTicks(int32_t year, int32_t month, int32_t day) {
    // The year and month are tested before IsLeapYear and the table lookups, so a bad year gets
    // the shared message below and a bad month never indexes the table.
    if (year >= 1 && year <= 9999 && month >= 1 && month <= 12) {
        const int32_t* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
        if (day >= 1 && day <= days[month] - days[month - 1]) {
            int64_t y = year - 1;
            int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
            return n * TimeSpan::TicksPerDay;
        }
    }
    RaiseArgumentOutOfRange("", "Year, Month, and Day parameters describe an un-representable DateTime.");
}

// A second of 60 is refused, so leap seconds cannot be expressed. The largest result is 86399
// seconds, always less than one day.
int64_t TimeToTicks(int32_t hour, int32_t minute, int32_t second) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
        RaiseArgumentOutOfRange("", "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    return (int64_t{hour} * 3600 + int64_t{minute} * 60 + second) * TimeSpan::TicksPerSecond;
}

// Used for clock readings and zone conversions, which stop at the nearest limit instead of raising
// as the arithmetic methods do.
int64_t ClampTicks(int64_t ticks) { return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks); }

} // namespace

// ---- Construction --------------------------------------------------------------------

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
    // MaxTicks is below 2^62, so a count that passes this test leaves the top two bits clear for
    // the kind.
    if (ticks < 0 || ticks > MaxTicks)
        RaiseArgumentOutOfRange("ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    // An enum can carry any integer cast to it. A value of 3 would fit the two bits but name no
    // kind, and a larger one would lose bits in the shift.
    if (kind != DateTimeKind::Unspecified && kind != DateTimeKind::Utc && kind != DateTimeKind::Local)
        RaiseArgument("Invalid DateTimeKind value.", "kind");
    return DateTime{static_cast<uint64_t>(ticks) | KindBits(kind)};
}

DateTime DateTime::Create(int32_t year, int32_t month, int32_t day) { return FromTicks(DateToTicks(year, month, day)); }

DateTime DateTime::Create(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                          DateTimeKind kind) {
    return FromTicks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second), kind);
}

DateTime DateTime::Create(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                          int32_t millisecond, DateTimeKind kind) {
    if (millisecond < 0 || millisecond >= 1000)
        RaiseArgumentOutOfRange("millisecond", "Valid values are between 0 and 999, inclusive.");
    return FromTicks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) +
                         millisecond * TimeSpan::TicksPerMillisecond,
                     kind);
}

namespace fixedclock {
// A negative value means that no fixed time is set. It is atomic so that one thread can set it
// while others read the time.
std::atomic<int64_t> g_FixedClockTicks{-1};
} // namespace fixedclock
using fixedclock::g_FixedClockTicks;

// Negative input becomes 0, since storing it would switch the fixed clock off. Input above
// MaxTicks is stored as given and clamped when get_UtcNow reads it.
void SetFixedClock(int64_t utcTicks) { g_FixedClockTicks = utcTicks < 0 ? 0 : utcTicks; }
void ClearFixedClock() { g_FixedClockTicks = -1; }

DateTime DateTime::get_UtcNow() {
    // Loaded once into a local, so a ClearFixedClock on another thread cannot slip in between the
    // test and the use.
    if (int64_t fixed = g_FixedClockTicks.load(); fixed >= 0)
        return FromTicks(ClampTicks(fixed), DateTimeKind::Utc);
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // A tick is 100 nanoseconds. The count is relative to 1970 here, and adding UnixEpochTicks
    // moves it to the year 1 base.
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return FromTicks(ClampTicks(ticks + UnixEpochTicks), DateTimeKind::Utc);
}

DateTime DateTime::get_Now() { return get_UtcNow().ToLocalTime(); }

// get_Date keeps the kind, so the midnight returned is still marked Local.
DateTime DateTime::get_Today() { return get_Now().get_Date(); }

// 2024 and 2000 are leap years; 1900 is not, as it divides by 100 but not by 400.
bool DateTime::IsLeapYear(int32_t year) {
    if (year < 1 || year > 9999) RaiseArgumentOutOfRange("year", "Year must be between 1 and 9999.");
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must be checked before it indexes the table; the year is checked inside IsLeapYear.
int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (month < 1 || month > 12) RaiseArgumentOutOfRange("month", "Month must be between one and twelve.");
    const int32_t* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

// ---- Calendar parts --------------------------------------------------------------------

int32_t DateTime::DatePart(int32_t part) const {
    int32_t n = static_cast<int32_t>(get_Ticks() / TimeSpan::TicksPerDay);
    int32_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int32_t y100 = n / kDaysPer100Years;
    // Day 146096 (0400-12-31) divided by 36524 gives 4, though a cycle has only centuries 0 to 3.
    // Cut to 3, it leaves 36524 days, then y4 = 24 and 1460 days, and y1 is cut from 4 to 3 in the
    // same way, giving year 300 + 96 + 3 + 1 = 400.
    if (y100 == 4) y100 = 3; // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    int32_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int32_t y1 = n / 365;
    if (y1 == 4) y1 = 3; // the last day of a leap year
    if (part == kYear) return y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    n -= y1 * 365;
    if (part == kDayOfYear) return n + 1;
    // The fourth year of a block is a leap year, except the last block of a century (y4 of 24),
    // whose final year is leap only in the fourth century of the cycle.
    bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int32_t* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // Dividing by 32 gives a starting month that the loop then moves forward. In a common year n =
    // 59 starts at month 2, and since 59 >= days[2] it moves to 3, making the day 59 - 59 + 1 = 1,
    // March 1.
    int32_t month = (n >> 5) + 1; // never past the month, since no month is longer than 32 days
    while (n >= days[month]) ++month;
    if (part == kMonth) return month;
    return n - days[month - 1] + 1;
}

int32_t DateTime::get_Year() const { return DatePart(kYear); }
int32_t DateTime::get_Month() const { return DatePart(kMonth); }
int32_t DateTime::get_Day() const { return DatePart(kDay); }
int32_t DateTime::get_DayOfYear() const { return DatePart(kDayOfYear); }
// The added 1 lines day 0 up with Monday in an enum where Sunday is 0. For 1970-01-01, (719162 +
// 1) % 7 is 4, Thursday.
DayOfWeek DateTime::get_DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((get_Ticks() / TimeSpan::TicksPerDay + 1) % 7);
}

// ---- Arithmetic --------------------------------------------------------------------

DateTime DateTime::AddTicks(int64_t value) const {
    int64_t ticks = get_Ticks();
    // The limits are moved to the other side of the comparison because ticks + value could
    // overflow for a large value, while MaxTicks - ticks and -ticks cannot.
    if (value > MaxTicks - ticks || value < -ticks) RaiseArgumentOutOfRange("value", kUnrepresentable);
    return WithTicks(ticks + value);
}

DateTime DateTime::Add(TimeSpan value) const { return AddTicks(value.get_Ticks()); }

// Does not hand a negated span to AddTicks, because negating the smallest int64 overflows. The
// lower bound ticks - MaxTicks catches negative spans that would pass the maximum.
DateTime DateTime::Subtract(TimeSpan value) const {
    int64_t ticks = get_Ticks(), delta = value.get_Ticks();
    if (delta > ticks || delta < ticks - MaxTicks) RaiseArgumentOutOfRange("t", kUnrepresentable);
    return WithTicks(ticks - delta);
}

namespace {
// Fractional amounts are rounded to the millisecond, as the class library does.
int64_t ScaledMilliseconds(double value, int64_t scale) {
    // Read only after the helper reports success; otherwise the raise ends the call.
    int64_t ticks;
    if (!detail::RoundedMillisecondTicks(value, scale, kMaxMilliseconds, ticks))
        RaiseArgumentOutOfRange("value", "Value to add was out of range.");
    return ticks;
}
} // namespace

// The second argument is the number of milliseconds in one unit, such as 86400000 for a day. The
// amount is checked on its own first, then AddTicks checks the resulting date.
DateTime DateTime::AddMilliseconds(double value) const { return AddTicks(ScaledMilliseconds(value, 1)); }
DateTime DateTime::AddSeconds(double value) const { return AddTicks(ScaledMilliseconds(value, 1000)); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(ScaledMilliseconds(value, 60000)); }
DateTime DateTime::AddHours(double value) const { return AddTicks(ScaledMilliseconds(value, 3600000)); }
DateTime DateTime::AddDays(double value) const { return AddTicks(ScaledMilliseconds(value, 86400000)); }

DateTime DateTime::AddMonths(int32_t months) const {
    // Also keeps the int32 sum below from overflowing.
    if (months < -120000 || months > 120000) RaiseArgumentOutOfRange("months", "Months value must be between +/-120000.");
    int32_t year = get_Year(), month = get_Month(), day = get_Day();
    // Months counted from January of the current year as 0, so a negative value falls in an
    // earlier year.
    int32_t i = month - 1 + months;
    if (i >= 0) {
        month = i % 12 + 1;
        year += i / 12;
    } else {
        // C++ division truncates toward zero, so negative counts need their own formulas. One
        // month before January gives i = -1: month 12 + 0 = 12 and year -12 / 12 = -1. For i = -12
        // they give month 12 - 11 = 1 and year -23 / 12 = -1.
        month = 12 + (i + 1) % 12;
        year += (i - 11) / 12;
    }
    // Must come before DaysInMonth, which would otherwise raise first and blame the year argument.
    if (year < 1 || year > 9999) RaiseArgumentOutOfRange("months", kUnrepresentable);
    // January 31, 2023 plus one month becomes February 28.
    day = std::min(day, DaysInMonth(year, month));
    // DateToTicks yields midnight, so the time of day is added back as the remainder of a day.
    return WithTicks(DateToTicks(year, month, day) + get_Ticks() % TimeSpan::TicksPerDay);
}

// The limit times 12 is exactly the limit of AddMonths, and testing it first keeps the
// multiplication from overflowing. February 29, 2024 plus one year gives February 28, 2025.
DateTime DateTime::AddYears(int32_t years) const {
    if (years < -10000 || years > 10000) RaiseArgumentOutOfRange("years", "Years value must be between +/-10000.");
    return AddMonths(years * 12);
}

// ---- Time zones ----------------------------------------------------------------------

int64_t LocalUtcOffsetAtUtc(int64_t utcTicks) {
    // Read TZ again each time: cheap when it did not change, and right when it did.
    tzset();
    int64_t ticks = utcTicks - DateTime::UnixEpochTicks;
    // Rounds down, not toward zero, for times before 1970: one tick before the epoch belongs to
    // second -1, not 0.
    int64_t seconds = ticks / TimeSpan::TicksPerSecond - (ticks % TimeSpan::TicksPerSecond < 0 ? 1 : 0);
    time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    // A time the C library cannot convert is treated as having no offset from UTC.
    if (localtime_r(&t, &local) == nullptr) return 0;
    // tm_gmtoff is in seconds and positive east of UTC, so local time is UTC plus this offset.
    return static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

int64_t LocalUtcOffsetAtLocal(int64_t localTicks) {
    // The offset at the instant the wall-clock time would be if it were UTC is close;
    // the offset at the instant that guess gives settles it (a skipped or repeated hour
    // gets one of its two readings).
    int64_t guess = LocalUtcOffsetAtUtc(localTicks);
    // In a zone that goes from +1 to +2 hours at 01:00 UTC, local 01:30 that day first guesses +2.
    // Looking again at 23:30 UTC the day before gives +1, the offset really in force.
    return LocalUtcOffsetAtUtc(localTicks - guess);
}

DateTime DateTime::ToUniversalTime() const {
    if (get_Kind() == DateTimeKind::Utc) return *this;
    int64_t ticks = get_Ticks();
    // Near either end of the range the result stops at the limit, so converting back may not give
    // the original time.
    return FromTicks(ClampTicks(ticks - LocalUtcOffsetAtLocal(ticks)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (get_Kind() == DateTimeKind::Local) return *this;
    int64_t ticks = get_Ticks();
    // The stored ticks are taken as UTC here, so the offset needs one lookup and no guess.
    return FromTicks(ClampTicks(ticks + LocalUtcOffsetAtUtc(ticks)), DateTimeKind::Local);
}

// ---- Comparison ----------------------------------------------------------------------

int32_t DateTime::CompareTo(DateTime other) const {
    int64_t a = get_Ticks(), b = other.get_Ticks();
    return a < b ? -1 : (a > b ? 1 : 0);
}

int32_t DateTime::CompareTo(Object* other) const {
    // Null sorts before every date.
    if (other == nullptr) return 1;
    // The class is compared before unboxing, because the cast below takes the contents to be a
    // DateTime.
    if (other->klass != StaticClass()) RaiseArgument("Object must be of type DateTime.");
    return CompareTo(*static_cast<DateTime*>(Unbox(other)));
}

bool DateTime::Equals(Object* other) const {
    // The tests run left to right, so the object is unboxed only once it is known to be a non-null
    // DateTime. Another type gives false here, where CompareTo raises.
    return other != nullptr && other->klass == StaticClass() && *static_cast<DateTime*>(Unbox(other)) == *this;
}

int32_t DateTime::GetHashCode() const {
    // Leaves out the kind, so that two times that are equal but differ in kind hash alike.
    int64_t ticks = get_Ticks();
    return static_cast<int32_t>(ticks) ^ static_cast<int32_t>(ticks >> 32);
}

// ---- Description -----------------------------------------------------------------------

namespace {
// Wraps the member operators as static two-argument functions with distinct names, so each can be
// registered without a cast to choose an overload.
struct DateTimeOperators {
    static DateTime Addition(DateTime d, TimeSpan t) { return d + t; }
    static DateTime SubtractSpan(DateTime d, TimeSpan t) { return d - t; }
    static TimeSpan SubtractDate(DateTime a, DateTime b) { return a - b; }
};
} // namespace

BREVIX_DEFINE_VALUETYPE(DateTime, kCorlibImageName, "System", "DateTime", kTypePublic | kTypeSerializable) {
    d.AddField("_dateData", &DateTime::_dateData, kFieldPrivate);
    d.AddStaticField("MinValue", &DateTime::MinValue, kFieldPublic | kFieldInitOnly);
    d.AddStaticField("MaxValue", &DateTime::MaxValue, kFieldPublic | kFieldInitOnly);
    // The constructors have distinct C++ names, so each can be named directly as a template
    // argument.
    d.AddCtor<&DateTime::ctor_ticks>(kMethodPublic, {"ticks"});
    d.AddCtor<&DateTime::ctor_ticks_kind>(kMethodPublic, {"ticks", "kind"});
    d.AddCtor<&DateTime::ctor_ymd>(kMethodPublic, {"year", "month", "day"});
    d.AddCtor<&DateTime::ctor_ymdhms>(kMethodPublic, {"year", "month", "day", "hour", "minute", "second"});
    d.AddCtor<&DateTime::ctor_ymdhms_kind>(kMethodPublic, {"year", "month", "day", "hour", "minute", "second", "kind"});
    d.AddCtor<&DateTime::ctor_ymdhmsms>(kMethodPublic,
                                        {"year", "month", "day", "hour", "minute", "second", "millisecond"});
    d.AddCtor<&DateTime::ctor_ymdhmsms_kind>(
        kMethodPublic, {"year", "month", "day", "hour", "minute", "second", "millisecond", "kind"});
    d.AddMethod<&DateTime::get_Now>("get_Now");
    d.AddMethod<&DateTime::get_UtcNow>("get_UtcNow");
    d.AddMethod<&DateTime::get_Today>("get_Today");
    d.AddMethod<&DateTime::IsLeapYear>("IsLeapYear", kMethodPublic, {"year"});
    d.AddMethod<&DateTime::DaysInMonth>("DaysInMonth", kMethodPublic, {"year", "month"});
    d.AddMethod<&DateTime::get_Ticks>("get_Ticks");
    d.AddMethod<&DateTime::get_Kind>("get_Kind");
    d.AddMethod<&DateTime::get_Date>("get_Date");
    d.AddMethod<&DateTime::get_TimeOfDay>("get_TimeOfDay");
    d.AddMethod<&DateTime::get_Year>("get_Year");
    d.AddMethod<&DateTime::get_Month>("get_Month");
    d.AddMethod<&DateTime::get_Day>("get_Day");
    d.AddMethod<&DateTime::get_DayOfYear>("get_DayOfYear");
    d.AddMethod<&DateTime::get_DayOfWeek>("get_DayOfWeek");
    d.AddMethod<&DateTime::get_Hour>("get_Hour");
    d.AddMethod<&DateTime::get_Minute>("get_Minute");
    d.AddMethod<&DateTime::get_Second>("get_Second");
    d.AddMethod<&DateTime::get_Millisecond>("get_Millisecond");
    d.AddMethod<&DateTime::Add>("Add", kMethodPublic, {"value"});
    d.AddMethod<&DateTime::AddTicks>("AddTicks", kMethodPublic, {"value"});
    d.AddMethod<&DateTime::AddMilliseconds>("AddMilliseconds", kMethodPublic, {"value"});
    d.AddMethod<&DateTime::AddSeconds>("AddSeconds", kMethodPublic, {"value"});
    d.AddMethod<&DateTime::AddMinutes>("AddMinutes", kMethodPublic, {"value"});
    d.AddMethod<&DateTime::AddHours>("AddHours", kMethodPublic, {"value"});
    d.AddMethod<&DateTime::AddDays>("AddDays", kMethodPublic, {"value"});
    d.AddMethod<&DateTime::AddMonths>("AddMonths", kMethodPublic, {"months"});
    // Scripts see this parameter as value, though the C++ declaration calls it years.
    d.AddMethod<&DateTime::AddYears>("AddYears", kMethodPublic, {"value"});
    // Subtract is overloaded in C++, so a cast to the exact member type picks which one is
    // registered. CompareTo and ToString below need the same.
    d.AddMethod<static_cast<TimeSpan (DateTime::*)(DateTime) const>(&DateTime::Subtract)>("Subtract", kMethodPublic,
                                                                                         {"value"});
    d.AddMethod<static_cast<DateTime (DateTime::*)(TimeSpan) const>(&DateTime::Subtract)>("Subtract", kMethodPublic,
                                                                                         {"value"});
    d.AddMethod<&DateTime::ToUniversalTime>("ToUniversalTime");
    d.AddMethod<&DateTime::ToLocalTime>("ToLocalTime");
    d.AddMethod<static_cast<int32_t (DateTime::*)(DateTime) const>(&DateTime::CompareTo)>("CompareTo", kMethodPublic,
                                                                                         {"value"});
    d.AddMethod<static_cast<int32_t (DateTime::*)(Object*) const>(&DateTime::CompareTo)>("CompareTo", kMethodPublic,
                                                                                        {"value"});
    d.AddMethod<&DateTime::Equals>("Equals", kMethodPublic | kMethodVirtual, {"value"});
    d.AddMethod<&DateTime::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<static_cast<String* (DateTime::*)() const>(&DateTime::ToString)>("ToString",
                                                                                 kMethodPublic | kMethodVirtual);
    d.AddMethod<static_cast<String* (DateTime::*)(String*) const>(&DateTime::ToString)>("ToString", kMethodPublic,
                                                                                        {"format"});
    d.AddMethod<&DateTime::Parse>("Parse", kMethodPublic, {"s"});
    d.AddMethod<&DateTime::TryParse>("TryParse", kMethodPublic, {"s", "result"});
    d.AddMethod<&DateTime::ParseExact>("ParseExact", kMethodPublic, {"s", "format", "provider"});
    d.AddMethod<&DateTime::TryParseExact>("TryParseExact", kMethodPublic, {"s", "format", "provider", "result"});
    d.AddMethod<&DateTimeOperators::Addition>("op_Addition", kMethodPublic | kMethodSpecialName, {"d", "t"});
    // Both subtractions share one script name and are told apart by the type of the second
    // parameter.
    d.AddMethod<&DateTimeOperators::SubtractSpan>("op_Subtraction", kMethodPublic | kMethodSpecialName, {"d", "t"});
    d.AddMethod<&DateTimeOperators::SubtractDate>("op_Subtraction", kMethodPublic | kMethodSpecialName, {"d1", "d2"});
    detail::ComparisonOperators<DateTime>::Describe(d, "d1", "d2");
}

} // namespace brevix

// The numbers behind these names are also what KindBits packs into _dateData, so changing them
// changes how stored values read.
BREVIX_DEFINE_ENUM(brevix::DateTimeKind, brevix::kCorlibImageName, "System", "DateTimeKind") {
    BREVIX_ENUM_VALUE(brevix::DateTimeKind, Unspecified);
    BREVIX_ENUM_VALUE(brevix::DateTimeKind, Utc);
    BREVIX_ENUM_VALUE(brevix::DateTimeKind, Local);
}

// get_DayOfWeek casts a remainder of 0 to 6 straight to this enum, so it relies on Sunday being 0
// and the days staying in order.
BREVIX_DEFINE_ENUM(brevix::DayOfWeek, brevix::kCorlibImageName, "System", "DayOfWeek") {
    BREVIX_ENUM_VALUE(brevix::DayOfWeek, Sunday);
    BREVIX_ENUM_VALUE(brevix::DayOfWeek, Monday);
    BREVIX_ENUM_VALUE(brevix::DayOfWeek, Tuesday);
    BREVIX_ENUM_VALUE(brevix::DayOfWeek, Wednesday);
    BREVIX_ENUM_VALUE(brevix::DayOfWeek, Thursday);
    BREVIX_ENUM_VALUE(brevix::DayOfWeek, Friday);
    BREVIX_ENUM_VALUE(brevix::DayOfWeek, Saturday);
}
