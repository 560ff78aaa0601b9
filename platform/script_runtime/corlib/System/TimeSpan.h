#pragma once
// System.TimeSpan: a signed interval in ticks of 100 nanoseconds.
//
//   brevix::TimeSpan lap = brevix::TimeSpan::FromSeconds(83.25);
//   double total = lap.get_TotalMinutes();
//   brevix::String* text = lap.ToString();   // "00:01:23.2500000"
#include <compare>
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace brevix {

struct TimeSpan {
    int64_t _ticks;

    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    static TimeSpan Zero;
    static TimeSpan MaxValue;
    static TimeSpan MinValue;

    // C++ construction; out-of-range parts raise ArgumentOutOfRangeException.
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan{ticks}; }
    static TimeSpan Create(int32_t hours, int32_t minutes, int32_t seconds);
    static TimeSpan Create(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0);
    // Script constructors.
    void ctor_ticks(int64_t ticks) { _ticks = ticks; }
    void ctor_hms(int32_t hours, int32_t minutes, int32_t seconds) { *this = Create(hours, minutes, seconds); }
    void ctor_dhms(int32_t days, int32_t hours, int32_t minutes, int32_t seconds) {
        *this = Create(days, hours, minutes, seconds);
    }
    void ctor_dhmsms(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
        *this = Create(days, hours, minutes, seconds, milliseconds);
    }

    // Rounded to the nearest millisecond; OverflowException beyond the range, and
    // ArgumentException for NaN.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);

    int64_t get_Ticks() const { return _ticks; }
    // Parts keep the sign of the interval.
    int32_t get_Days() const { return static_cast<int32_t>(_ticks / TicksPerDay); }
    int32_t get_Hours() const { return static_cast<int32_t>((_ticks / TicksPerHour) % 24); }
    int32_t get_Minutes() const { return static_cast<int32_t>((_ticks / TicksPerMinute) % 60); }
    int32_t get_Seconds() const { return static_cast<int32_t>((_ticks / TicksPerSecond) % 60); }
    int32_t get_Milliseconds() const { return static_cast<int32_t>((_ticks / TicksPerMillisecond) % 1000); }
    double get_TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    double get_TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    double get_TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    double get_TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    double get_TotalMilliseconds() const;

    // OverflowException when the result leaves the range.
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;

    int32_t CompareTo(TimeSpan other) const { return _ticks < other._ticks ? -1 : (_ticks > other._ticks ? 1 : 0); }
    // Null sorts first; ArgumentException for an object that is not a TimeSpan.
    int32_t CompareTo(Object* other) const;
    bool Equals(Object* other) const;
    int32_t GetHashCode() const { return static_cast<int32_t>(_ticks) ^ static_cast<int32_t>(_ticks >> 32); }

    // "[-][d.]hh:mm:ss[.fffffff]".
    String* ToString() const;
    // "[ws][-]{ d | [d.]hh:mm[:ss[.fffffff]] }[ws]": FormatException for another form,
    // OverflowException for a part out of range.
    static TimeSpan Parse(String* text);

    friend auto operator<=>(TimeSpan a, TimeSpan b) = default;
    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan operator-() const { return Negate(); }

    BREVIX_VALUETYPE(TimeSpan)
};

namespace detail {
// `value * scale` milliseconds, rounded to the nearest millisecond, as ticks; false when
// that is NaN or beyond `limit` milliseconds either way.
bool RoundedMillisecondTicks(double value, int64_t scale, int64_t limit, int64_t& ticks);

// The script comparison operators (op_Equality ... op_GreaterThanOrEqual) of a value type
// with C++ == and <=>.
template <class T>
struct ComparisonOperators {
    static bool Equality(T a, T b) { return a == b; }
    static bool Inequality(T a, T b) { return a != b; }
    static bool LessThan(T a, T b) { return a < b; }
    static bool GreaterThan(T a, T b) { return a > b; }
    static bool LessThanOrEqual(T a, T b) { return a <= b; }
    static bool GreaterThanOrEqual(T a, T b) { return a >= b; }

    static void Describe(ClassBuilder<T>& d, const char* a, const char* b) {
        constexpr uint32_t flags = kMethodPublic | kMethodSpecialName;
        d.template AddMethod<&Equality>("op_Equality", flags, {a, b});
        d.template AddMethod<&Inequality>("op_Inequality", flags, {a, b});
        d.template AddMethod<&LessThan>("op_LessThan", flags, {a, b});
        d.template AddMethod<&GreaterThan>("op_GreaterThan", flags, {a, b});
        d.template AddMethod<&LessThanOrEqual>("op_LessThanOrEqual", flags, {a, b});
        d.template AddMethod<&GreaterThanOrEqual>("op_GreaterThanOrEqual", flags, {a, b});
    }
};
} // namespace detail

} // namespace brevix
