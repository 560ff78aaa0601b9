#pragma once
// System.DateTime: ticks since 0001-01-01 00:00 in the low 62 bits, and whether the time
// is UTC, local or unspecified in the top two. Local time is the process's time zone
// (the C library's, so TZ applies); text is in the invariant culture.
//
//   brevix::DateTime start = brevix::DateTime::get_UtcNow();
//   brevix::TimeSpan elapsed = brevix::DateTime::get_UtcNow() - start;
//   brevix::String* stamp = start.ToString(brevix::NewString(u"yyyy-MM-ddTHH:mm:ssZ"));
#include "platform/script_runtime/corlib/System/TimeSpan.h"

namespace brevix {

// System.DateTimeKind.
enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };
// System.DayOfWeek.
enum class DayOfWeek : int32_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct DateTime {
    uint64_t _dateData;

    static constexpr int64_t MaxTicks = 3155378975999999999; // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621355968000000000; // 1970-01-01

    static DateTime MinValue;
    static DateTime MaxValue;

    // C++ construction; values that describe no representable time raise
    // ArgumentOutOfRangeException, an unknown kind ArgumentException.
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime Create(int32_t year, int32_t month, int32_t day);
    static DateTime Create(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                           DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime Create(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                           int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);
    // Script constructors.
    void ctor_ticks(int64_t ticks) { *this = FromTicks(ticks); }
    void ctor_ticks_kind(int64_t ticks, DateTimeKind kind) { *this = FromTicks(ticks, kind); }
    void ctor_ymd(int32_t year, int32_t month, int32_t day) { *this = Create(year, month, day); }
    void ctor_ymdhms(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
        *this = Create(year, month, day, hour, minute, second);
    }
    void ctor_ymdhms_kind(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                          DateTimeKind kind) {
        *this = Create(year, month, day, hour, minute, second, kind);
    }
    void ctor_ymdhmsms(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                       int32_t millisecond) {
        *this = Create(year, month, day, hour, minute, second, millisecond);
    }
    void ctor_ymdhmsms_kind(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                            int32_t millisecond, DateTimeKind kind) {
        *this = Create(year, month, day, hour, minute, second, millisecond, kind);
    }

    static DateTime get_Now();    // local
    static DateTime get_UtcNow();
    static DateTime get_Today();  // local midnight
    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);

    int64_t get_Ticks() const { return static_cast<int64_t>(_dateData & 0x3FFFFFFFFFFFFFFFull); }
    DateTimeKind get_Kind() const { return static_cast<DateTimeKind>(_dateData >> 62); }
    DateTime get_Date() const { return WithTicks(get_Ticks() - get_Ticks() % TimeSpan::TicksPerDay); }
    TimeSpan get_TimeOfDay() const { return TimeSpan::FromTicks(get_Ticks() % TimeSpan::TicksPerDay); }
    int32_t get_Year() const;
    int32_t get_Month() const;
    int32_t get_Day() const;
    int32_t get_DayOfYear() const;
    DayOfWeek get_DayOfWeek() const;
    int32_t get_Hour() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::TicksPerHour % 24); }
    int32_t get_Minute() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::TicksPerMinute % 60); }
    int32_t get_Second() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::TicksPerSecond % 60); }
    int32_t get_Millisecond() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::TicksPerMillisecond % 1000); }

    // The kind is kept. A result outside MinValue..MaxValue raises
    // ArgumentOutOfRangeException; the fractional adds round to the millisecond.
    DateTime Add(TimeSpan value) const;
    DateTime AddTicks(int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The day is cut to the last of the month where the month is shorter.
    DateTime AddMonths(int32_t months) const;
    DateTime AddYears(int32_t years) const;
    TimeSpan Subtract(DateTime value) const { return TimeSpan::FromTicks(get_Ticks() - value.get_Ticks()); }
    DateTime Subtract(TimeSpan value) const;

    DateTime ToUniversalTime() const; // an unspecified time counts as local
    DateTime ToLocalTime() const;     // an unspecified time counts as UTC

    // Comparison and equality look at the ticks only, not the kind.
    int32_t CompareTo(DateTime other) const;
    int32_t CompareTo(Object* other) const;
    bool Equals(Object* other) const;
    int32_t GetHashCode() const;

    // "MM/dd/yyyy HH:mm:ss".
    String* ToString() const;
    // A standard format (one letter: d D f F g G m o r s t T u U y) or a custom one
    // (yyyy, MM, dd, HH, hh, mm, ss, f..fffffff, F..FFFFFFF, tt, ddd, MMMM, z, zzz, K,
    // quoted text, \ escapes); FormatException for a bad one.
    String* ToString(String* format) const;
    // ISO 8601 ("yyyy-MM-dd[Thh:mm[:ss[.fffffff]]][Z|±hh:mm]") and the invariant form
    // ("M/d/yyyy[ h:mm[:ss[.fff]][ AM|PM]]"). A time with Z or an offset comes back as
    // local time; otherwise the kind is unspecified. FormatException when neither fits.
    static DateTime Parse(String* text);
    static bool TryParse(String* text, DateTime& result);
    // The text in exactly the custom format (d, dd, M, MM, MMM, MMMM, yy, yyyy, H, HH, h, hh,
    // m, mm, s, ss, f..fffffff, tt, ':' '/' and other characters as themselves, quoted text,
    // backslash escapes; one letter alone is a standard format), in the invariant culture whatever the
    // provider; FormatException when the text does not match or names no real time.
    static DateTime ParseExact(String* text, String* format, Object* provider);
    static bool TryParseExact(String* text, String* format, Object* provider, DateTime& result);

    friend bool operator==(DateTime a, DateTime b) { return a.get_Ticks() == b.get_Ticks(); }
    friend auto operator<=>(DateTime a, DateTime b) { return a.get_Ticks() <=> b.get_Ticks(); }
    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return Subtract(value); }
    TimeSpan operator-(DateTime value) const { return Subtract(value); }

    BREVIX_VALUETYPE(DateTime)

private:
    DateTime WithTicks(int64_t ticks) const { return DateTime{static_cast<uint64_t>(ticks) | (_dateData & ~0x3FFFFFFFFFFFFFFFull)}; }
    int32_t DatePart(int32_t part) const;
};

// Tests fix the clock: while set, UtcNow (and so Now and Today) answer this UTC time in ticks
// instead of the system clock's; ClearFixedClock goes back to the system clock.
void SetFixedClock(int64_t utcTicks);
void ClearFixedClock();

// The local zone's offset from UTC, in ticks, at a UTC time and at a local wall-clock time.
int64_t LocalUtcOffsetAtUtc(int64_t utcTicks);
int64_t LocalUtcOffsetAtLocal(int64_t localTicks);

} // namespace brevix

BREVIX_ENUM_DECL(brevix::DateTimeKind)
BREVIX_ENUM_DECL(brevix::DayOfWeek)
