// System.DateTime and System.TimeSpan: the calendar, arithmetic and its limits, local
// time in fixed zones, and the text forms both ways.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/System/DateTime.h"
#include "tests/platform/script_runtime/CollectionsTestSupport.h"

namespace rtest {
using namespace brevix;

namespace {

// Runs the test in a time zone given as a POSIX TZ rule (no zone files needed), and
// puts the process's zone back afterwards.
class LocalZone {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive a change to the environment. The tzset call makes the C library take up the
    // new rule.
    explicit LocalZone(const char* rule) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", rule, 1);
        tzset();
    }
    // Running from a destructor, the restore also happens when a failed ASSERT leaves the test
    // early. The zone belongs to the whole process, so a leftover rule would shift the local times
    // of later tests.
    ~LocalZone() {
        // An empty optional means that TZ was not set at all, which differs from being set to an
        // empty string, so the variable is removed again.
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

std::string Text(String* s) { return ToUtf8(s); }
std::string Format(DateTime t, const char16_t* format) { return Text(t.ToString(NewString(format))); }

} // namespace

// Uses the standard library's calendar as an independent reference for a sweep of days, then
// checks hand-picked dates and the parts of one full timestamp.
TEST(DateTime, CalendarPartsAgreeWithTheProlepticGregorianCalendar) {
    using namespace std::chrono;
    // Tick 0 is midnight at the start of this day, so adding d days to it gives the date expected
    // for d * TicksPerDay.
    const sys_days first = sys_days(year{1} / January / 1);
    // Every 61st day across the whole range, and the days around each year's end.
    for (int64_t day = 0; day < DateTime::MaxTicks / TimeSpan::TicksPerDay; day += 61) {
        // The outer bound is strict, so day + 1 is at most the last day of the year 9999 and
        // FromTicks stays within range.
        for (int64_t d : {day, day + 1}) {
            year_month_day expected{first + days{d}};
            // The five extra hours show that the date parts ignore the time of day. They also make
            // the round trip below meaningful, since Create has to come back to midnight, without
            // those hours.
            DateTime t = DateTime::FromTicks(d * TimeSpan::TicksPerDay + 5 * TimeSpan::TicksPerHour);
            ASSERT_EQ(t.get_Year(), static_cast<int>(expected.year())) << d;
            ASSERT_EQ(t.get_Month(), static_cast<int>(static_cast<unsigned>(expected.month()))) << d;
            ASSERT_EQ(t.get_Day(), static_cast<int>(static_cast<unsigned>(expected.day()))) << d;
            // Both sides count from Sunday as 0, so the numbers compare directly.
            ASSERT_EQ(static_cast<unsigned>(t.get_DayOfWeek()), weekday(sys_days(expected)).c_encoding()) << d;
            ASSERT_EQ(DateTime::Create(t.get_Year(), t.get_Month(), t.get_Day()).get_Ticks(), d * TimeSpan::TicksPerDay);
        }
    }
    struct Case {
        int32_t year, month, day, dayOfYear;
        DayOfWeek dayOfWeek;
    };
    // The 1 March rows show the century rule: 1900 is a common year, giving 31 + 28 + 1 = 60,
    // while 2000 is a leap year and gives 61.
    const Case cases[] = {
        {1, 1, 1, 1, DayOfWeek::Monday},          {1970, 1, 1, 1, DayOfWeek::Thursday},
        {1900, 3, 1, 60, DayOfWeek::Thursday},    {2000, 3, 1, 61, DayOfWeek::Wednesday},
        {2024, 12, 31, 366, DayOfWeek::Tuesday},  {9999, 12, 31, 365, DayOfWeek::Friday},
    };
    for (const Case& c : cases) {
        DateTime t = DateTime::Create(c.year, c.month, c.day);
        EXPECT_EQ(t.get_DayOfYear(), c.dayOfYear) << c.year;
        EXPECT_EQ(t.get_DayOfWeek(), c.dayOfWeek) << c.year;
    }
    DateTime t = DateTime::Create(2024, 3, 5, 14, 7, 9, 123, DateTimeKind::Utc);
    EXPECT_EQ(t.get_Hour(), 14);
    EXPECT_EQ(t.get_Minute(), 7);
    EXPECT_EQ(t.get_Second(), 9);
    EXPECT_EQ(t.get_Millisecond(), 123);
    EXPECT_EQ(t.get_Kind(), DateTimeKind::Utc);
    EXPECT_EQ(t.get_Date().get_Kind(), DateTimeKind::Utc);
    // The expected value is 50829 whole seconds, or 50829000 ms, plus 123.
    EXPECT_EQ(t.get_TimeOfDay().get_TotalMilliseconds(), ((14 * 60 + 7) * 60 + 9) * 1000.0 + 123);
    EXPECT_EQ(DateTime::Create(1970, 1, 1).get_Ticks(), DateTime::UnixEpochTicks);
    // A millisecond has 10000 ticks, so the last representable tick lies 9999 ticks after the last
    // whole millisecond.
    EXPECT_EQ(DateTime::MaxValue.get_Ticks(), DateTime::Create(9999, 12, 31, 23, 59, 59, 999).get_Ticks() + 9999);
    // 2100 divides by 100 but not by 400, so its February has 28 days; 2400 divides by 400 and is
    // a leap year.
    EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
    EXPECT_TRUE(DateTime::IsLeapYear(2400));
}

TEST(DateTime, UnrepresentableTimesRaiseArgumentErrors) {
    Class* outOfRange = ArgumentOutOfRangeException::StaticClass();
    struct Case {
        const char* what;
        // The call is wrapped so that it runs inside RaisedBy and not while the table is being
        // built, where the exception would escape.
        std::function<void()> call;
        Class* klass;
    };
    DateTime leapDay = DateTime::Create(2024, 2, 29);
    // Limits are tried just past each edge, such as hour 24 or one tick beyond MaxTicks. The
    // unknown kind is the one row that expects the plain ArgumentException. In the last row the
    // true result is the date's ticks plus 2^63, which no 64-bit integer holds, so a wrapped sum
    // must not pass for a valid time.
    const Case cases[] = {
        {"Feb 29 of a common year", [] { DateTime::Create(2023, 2, 29); }, outOfRange},
        {"month 13", [] { DateTime::Create(2024, 13, 1); }, outOfRange},
        {"day 0", [] { DateTime::Create(2024, 1, 0); }, outOfRange},
        {"year 10000", [] { DateTime::Create(10000, 1, 1); }, outOfRange},
        {"hour 24", [] { DateTime::Create(2024, 1, 1, 24, 0, 0); }, outOfRange},
        {"millisecond 1000", [] { DateTime::Create(2024, 1, 1, 0, 0, 0, 1000); }, outOfRange},
        {"negative ticks", [] { DateTime::FromTicks(-1); }, outOfRange},
        {"ticks past the end", [] { DateTime::FromTicks(DateTime::MaxTicks + 1); }, outOfRange},
        {"unknown kind", [] { DateTime::FromTicks(0, static_cast<DateTimeKind>(3)); }, ArgumentException::StaticClass()},
        {"a tick past the end", [] { DateTime::MaxValue.AddTicks(1); }, outOfRange},
        {"a day before the start", [] { DateTime::MinValue.AddDays(-1); }, outOfRange},
        {"huge fractional add", [&] { leapDay.AddDays(1e300); }, outOfRange},
        {"NaN add", [&] { leapDay.AddSeconds(std::nan("")); }, outOfRange},
        {"months beyond the limit", [&] { leapDay.AddMonths(120001); }, outOfRange},
        {"years past 9999", [&] { leapDay.AddYears(8000); }, outOfRange},
        {"span past the end", [] { DateTime::MaxValue + TimeSpan::FromTicks(1); }, outOfRange},
        {"span before the start", [] { DateTime::MinValue - TimeSpan::FromTicks(1); }, outOfRange},
        {"span of MinValue", [&] { leapDay - TimeSpan::MinValue; }, outOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Classes are compared for identity, so a base or derived exception class does not satisfy
        // a row.
        EXPECT_EQ(RaisedBy(c.call).klass, c.klass);
    }
}

TEST(DateTime, ArithmeticKeepsTheKindAndClampsMonthEnds) {
    DateTime endOfJanuary = DateTime::Create(2024, 1, 31, 10, 30, 0, DateTimeKind::Local);
    struct Case {
        DateTime result;
        int32_t year, month, day, hour;
    };
    // Month steps keep the day where they can and otherwise take the month's last day: 31 January
    // 2024 plus 13 months is 28 February 2025. Adding 1.5 days is 36 hours, which takes 31 January
    // 10:30 to 1 February 22:30. The leap-day row is created as Local too, because the loop
    // expects that kind of every result.
    const Case cases[] = {
        {endOfJanuary.AddMonths(1), 2024, 2, 29, 10},
        {endOfJanuary.AddMonths(13), 2025, 2, 28, 10},
        {endOfJanuary.AddMonths(-2), 2023, 11, 30, 10},
        {endOfJanuary.AddMonths(-13), 2022, 12, 31, 10},
        {DateTime::Create(2024, 2, 29, 3, 0, 0, DateTimeKind::Local).AddYears(1), 2025, 2, 28, 3},
        {endOfJanuary.AddDays(1.5), 2024, 2, 1, 22},
        {endOfJanuary.AddHours(-11), 2024, 1, 30, 23},
        {endOfJanuary.AddMinutes(90), 2024, 1, 31, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.get_Year(), c.year);
        EXPECT_EQ(c.result.get_Month(), c.month);
        EXPECT_EQ(c.result.get_Day(), c.day);
        EXPECT_EQ(c.result.get_Hour(), c.hour);
        EXPECT_EQ(c.result.get_Kind(), DateTimeKind::Local);
    }
    // Fractional adds round to the millisecond.
    EXPECT_EQ(endOfJanuary.AddSeconds(0.0004), endOfJanuary);
    // Half a millisecond rounds up here, so 1.5 ms becomes 2 ms, whereas the 0.4 ms added above
    // vanishes. AddTicks takes whole ticks and needs no rounding.
    EXPECT_EQ(endOfJanuary.AddMilliseconds(1.5).get_Ticks() - endOfJanuary.get_Ticks(), 2 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(endOfJanuary.AddTicks(7).get_Ticks() - endOfJanuary.get_Ticks(), 7);

    DateTime later = DateTime::Create(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc);
    // The operands differ in kind, yet their ticks are subtracted without converting either one:
    // from 31 January 10:30 to 1 March 00:00 is 29 days and 13:30.
    TimeSpan between = later - endOfJanuary;
    EXPECT_EQ(between.get_Days(), 29);
    EXPECT_EQ(between.get_Hours(), 13);
    EXPECT_EQ(endOfJanuary + between, later);
    // Equality and order look at the ticks, not the kind.
    EXPECT_EQ(DateTime::FromTicks(5, DateTimeKind::Utc), DateTime::FromTicks(5, DateTimeKind::Local));
    EXPECT_LT(endOfJanuary, later);
    EXPECT_EQ(later.CompareTo(endOfJanuary), 1);
    // The cast selects the Object overload, in which any time sorts after null.
    EXPECT_EQ(later.CompareTo(static_cast<Object*>(nullptr)), 1);
    EXPECT_TRUE(later.Equals(BoxValue(DateTime::FromTicks(later.get_Ticks()))));
    // A boxed integer with the very same ticks is still unequal, because the boxed type has to
    // match. CompareTo is stricter and raises for a foreign type.
    EXPECT_FALSE(later.Equals(BoxValue(later.get_Ticks())));
    EXPECT_EQ(RaisedBy([&] { later.CompareTo(BoxValue(1)); }).klass, ArgumentException::StaticClass());

    // The script operators.
    Class* k = DateTime::StaticClass();
    const Method* subtract = nullptr;
    // The operator is overloaded, for a span and for another time, so a name and parameter count
    // cannot tell the two apart. The class of the second operand picks the one that returns a
    // span.
    for (const Method* m : ClassMethods(k))
        if (m->name == "op_Subtraction" && m->parameters[1].type->klass == k) subtract = m;
    ASSERT_NE(subtract, nullptr);
    // Both operator calls below share this array, so in each of them the left operand is later.
    void* args[] = {&later, &endOfJanuary};
    Object* exception = nullptr;
    Object* span = Invoke(subtract, nullptr, args, &exception);
    EXPECT_EQ(static_cast<TimeSpan*>(Unbox(span))->get_Ticks(), between.get_Ticks());
    const Method* less = ClassFindMethod(k, "op_LessThan", 2);
    EXPECT_FALSE(*static_cast<bool*>(Unbox(Invoke(less, nullptr, args, &exception)))); // later < endOfJanuary
}

// Exercises conversion in both directions with a summer and a winter time, then compares the clock
// with the C library's, and finally replaces the clock with a fixed one.
TEST(DateTime, LocalTimeFollowsTheZoneAndItsDaylightSaving) {
    // In POSIX rules a positive offset lies west of UTC, so standard time here is UTC-5. Daylight
    // time, UTC-4, runs from the second Sunday in March to the first Sunday in November.
    LocalZone zone("EST5EDT,M3.2.0,M11.1.0");
    DateTime summerUtc = DateTime::Create(2024, 7, 1, 12, 0, 0, DateTimeKind::Utc);
    DateTime winterUtc = DateTime::Create(2024, 1, 1, 12, 0, 0, DateTimeKind::Utc);
    DateTime summerLocal = summerUtc.ToLocalTime();
    // July falls under daylight time, so 12:00 UTC is 08:00; the January time below is five hours
    // back, at 07:00.
    EXPECT_EQ(summerLocal.get_Hour(), 8);
    EXPECT_EQ(summerLocal.get_Kind(), DateTimeKind::Local);
    EXPECT_EQ(winterUtc.ToLocalTime().get_Hour(), 7);
    EXPECT_EQ(summerLocal.ToUniversalTime().get_Ticks(), summerUtc.get_Ticks());
    EXPECT_EQ(summerLocal.ToUniversalTime().get_Kind(), DateTimeKind::Utc);
    EXPECT_EQ(summerLocal.ToLocalTime(), summerLocal); // already local
    // Unspecified counts as local on the way to UTC, and as UTC on the way to local.
    DateTime unspecified = DateTime::Create(2024, 1, 1, 12, 0, 0);
    // The same 12:00 gives 17 when taken as local and moved to UTC, and 7 when taken as UTC and
    // moved to local.
    EXPECT_EQ(unspecified.ToUniversalTime().get_Hour(), 17);
    EXPECT_EQ(unspecified.ToLocalTime().get_Hour(), 7);
    EXPECT_EQ(Format(summerLocal, u"o"), "2024-07-01T08:00:00.0000000-04:00");
    EXPECT_EQ(Format(winterUtc.ToLocalTime(), u"zzz z zz"), "-05:00 -5 -05");
    // Conversions at the ends of the range stay in it.
    EXPECT_EQ(DateTime::FromTicks(0, DateTimeKind::Utc).ToLocalTime().get_Ticks(), 0);
    // Going to UTC would add hours to the last tick, so the result is held at MaxTicks; the line
    // above holds at 0 in the same way.
    EXPECT_EQ(DateTime::FromTicks(DateTime::MaxTicks, DateTimeKind::Local).ToUniversalTime().get_Ticks(), DateTime::MaxTicks);

    // The clock: local now is UTC now moved by the zone.
    DateTime now = DateTime::get_Now(), utcNow = DateTime::get_UtcNow();
    EXPECT_EQ(now.get_Kind(), DateTimeKind::Local);
    int64_t offset = now.get_Ticks() - utcNow.get_Ticks();
    // The two clock readings are taken one after the other, so their difference is not exactly the
    // zone's offset. Ten seconds of slack covers the delay between them.
    EXPECT_LT(std::abs(offset - LocalUtcOffsetAtUtc(utcNow.get_Ticks())), 10 * TimeSpan::TicksPerSecond);
    // std::time counts seconds from 1970, so the count is scaled to ticks and moved by the ticks
    // that lie before 1970.
    int64_t system = static_cast<int64_t>(std::time(nullptr)) * TimeSpan::TicksPerSecond + DateTime::UnixEpochTicks;
    EXPECT_LT(std::abs(utcNow.get_Ticks() - system), 10 * TimeSpan::TicksPerSecond);
    DateTime today = DateTime::get_Today();
    EXPECT_EQ(today.get_TimeOfDay().get_Ticks(), 0);
    EXPECT_EQ(today.get_Kind(), DateTimeKind::Local);

    // A fixed clock answers its time until it is cleared.
    int64_t fixed = DateTime::Create(2026, 12, 20, 12, 0, 0, DateTimeKind::Utc).get_Ticks();
    // The fixed time is shared state, so it has to be cleared before the real clock is read again.
    // The checks in between are EXPECTs, which carry on after a failure, so the clearing call is
    // still reached.
    SetFixedClock(fixed);
    EXPECT_EQ(DateTime::get_UtcNow().get_Ticks(), fixed);
    EXPECT_EQ(DateTime::get_UtcNow().get_Kind(), DateTimeKind::Utc);
    // The fixed time falls in December, so local now is five hours earlier, at 07:00.
    EXPECT_EQ(DateTime::get_Now().get_Ticks(), fixed + LocalUtcOffsetAtUtc(fixed));
    ClearFixedClock();
    EXPECT_LT(std::abs(DateTime::get_UtcNow().get_Ticks() - system), 10 * TimeSpan::TicksPerSecond);
}

TEST(DateTime, FormatsInTheInvariantCulture) {
    // A negative POSIX offset lies east, so local time is UTC+3 all year, with no daylight rule.
    LocalZone zone("XST-3");
    DateTime t = DateTime::Create(2024, 3, 5, 14, 7, 9, 123);
    struct Case {
        const char16_t* format;
        const char* expected;
    };
    // A single letter selects a standard form, while a leading % makes it a custom one: "d" gives
    // the whole date and "%d" just the day. Of the standard forms, "U" moves the time to UTC,
    // 14:07 becoming 11:07, whereas "u" and "R" add their Z or GMT to the unmoved time. Quotes and
    // backslashes mark literal text.
    const Case cases[] = {
        {u"d", "03/05/2024"},
        {u"D", "Tuesday, 05 March 2024"},
        {u"f", "Tuesday, 05 March 2024 14:07"},
        {u"G", "03/05/2024 14:07:09"},
        {u"g", "03/05/2024 14:07"},
        {u"s", "2024-03-05T14:07:09"},
        {u"u", "2024-03-05 14:07:09Z"},
        {u"o", "2024-03-05T14:07:09.1230000"},
        {u"R", "Tue, 05 Mar 2024 14:07:09 GMT"},
        {u"t", "14:07"},
        {u"T", "14:07:09"},
        {u"M", "March 05"},
        {u"y", "2024 March"},
        {u"U", "Tuesday, 05 March 2024 11:07:09"}, // shown in UTC
        {u"yyyy-MM-ddTHH:mm:ssZ", "2024-03-05T14:07:09Z"},
        {u"h:mm tt", "2:07 PM"},
        {u"hh:mm:ss.fff t", "02:07:09.123 P"},
        {u"ss.FFFFFFF", "09.123"},
        {u"d/M/yy", "5/3/24"},
        {u"ddd dddd MMM MMMM", "Tue Tuesday Mar March"},
        {u"yyyyy y", "02024 24"},
        {u"'Lap' HH\\h \"at\" mm", "Lap 14h at 07"},
        {u"%d", "5"},
        {u"%M", "3"},
        {u"zzz K", "+03:00 "}, // unspecified: the local offset, and no kind
        {u"g", "03/05/2024 14:07"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(t, c.format), c.expected) << ToUtf8(std::u16string_view(c.format));
    EXPECT_EQ(Text(t.ToString()), "03/05/2024 14:07:09");
    EXPECT_EQ(Text(t.ToString(nullptr)), "03/05/2024 14:07:09");
    DateTime noon = DateTime::Create(2024, 3, 5, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(Format(noon, u"HH:mm:ss.FFF"), "12:00:00"); // nothing after the point, nor the point
    EXPECT_EQ(Format(noon, u"o"), "2024-03-05T12:00:00.0000000Z");
    // The 12-hour clock has no hour 0, so noon and midnight both print 12 and differ in the AM/PM
    // mark alone.
    EXPECT_EQ(Format(noon, u"h tt"), "12 PM");
    EXPECT_EQ(Format(DateTime::Create(2024, 3, 5), u"h tt"), "12 AM");
    EXPECT_EQ(Format(noon.ToLocalTime(), u"o"), "2024-03-05T15:00:00.0000000+03:00");

    // Refused are more than seven fraction digits, an unclosed quote, a % or backslash with
    // nothing after it, an unknown standard letter, and a % followed by another %.
    for (const char16_t* bad : {u"ffffffff", u"'open", u"%", u"a\\", u"Q", u"%%"}) {
        Raised r = RaisedBy([&] { t.ToString(NewString(bad)); });
        EXPECT_EQ(r.klass, FormatException::StaticClass()) << ToUtf8(std::u16string_view(bad));
    }
}

TEST(DateTime, ParsesIsoAndInvariantForms) {
    LocalZone zone("XST-3");
    struct Case {
        const char* text;
        int32_t year, month, day, hour, minute, second;
        // Kept apart from the other parts because Create goes no finer than a millisecond, while
        // the text may carry seven fraction digits.
        int64_t fractionTicks;
        DateTimeKind kind;
    };
    const DateTimeKind none = DateTimeKind::Unspecified, local = DateTimeKind::Local;
    // Slashed dates put the month first, so 3/5/2024 is 5 March. Fraction digits count from the
    // point, so ".5" is 5000000 ticks. A zone in the text makes the result Local: 23:30 at -0100
    // is 00:30 UTC on the next day, hence 03:30 on 6 March here.
    const Case cases[] = {
        {"2024-03-05", 2024, 3, 5, 0, 0, 0, 0, none},
        {" 2024-03-05T14:07:09 ", 2024, 3, 5, 14, 7, 9, 0, none},
        {"2024-03-05 14:07", 2024, 3, 5, 14, 7, 0, 0, none},
        {"2024-03-05T14:07:09.1234567", 2024, 3, 5, 14, 7, 9, 1234567, none},
        {"2024-03-05T14:07:09.5", 2024, 3, 5, 14, 7, 9, 5000000, none},
        {"03/05/2024 14:07:09", 2024, 3, 5, 14, 7, 9, 0, none},
        {"3/5/2024", 2024, 3, 5, 0, 0, 0, 0, none},
        {"3/5/2024 2:07 PM", 2024, 3, 5, 14, 7, 0, 0, none},
        {"3/5/2024 12:00:00 AM", 2024, 3, 5, 0, 0, 0, 0, none},
        {"2/29/2024 23:59:59.999", 2024, 2, 29, 23, 59, 59, 9990000, none},
        // With a zone: the instant, as local time (three hours east of UTC here).
        {"2024-03-05T14:07:09Z", 2024, 3, 5, 17, 7, 9, 0, local},
        {"2024-03-05T14:07:09+01:00", 2024, 3, 5, 16, 7, 9, 0, local},
        {"2024-03-05T23:30:00-0100", 2024, 3, 6, 3, 30, 0, 0, local},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParse(NewStringUtf8(c.text), parsed));
        DateTime expected = DateTime::Create(c.year, c.month, c.day, c.hour, c.minute, c.second).AddTicks(c.fractionTicks);
        EXPECT_EQ(parsed.get_Ticks(), expected.get_Ticks());
        EXPECT_EQ(parsed.get_Kind(), c.kind);
        // Time equality ignores the kind, so this compares the ticks of the two entry points; the
        // kind was checked just above.
        EXPECT_EQ(DateTime::Parse(NewStringUtf8(c.text)), parsed);
    }
    // The year-first form needs two-digit months and days, and the slashed form a four-digit year.
    // Also refused are an eighth fraction digit, hour 13 with PM, year 0, a T with no time after
    // it and an offset of 15 hours.
    for (const char* bad : {"", "hello", "2024-13-01", "2023-02-29", "2024-03-05T25:00", "2024-3-5", "3/5/24",
                            "2024-03-05T14:07:09.12345678", "3/5/2024 13:00 PM", "2024-03-05T14:07Zx",
                            "2024-03-05T", "0000-01-01", "2024-03-05T14:07+15:00"}) {
        SCOPED_TRACE(bad);
        // Starting from a nonzero time proves that a failed parse overwrites the output with
        // MinValue and does not leave it alone.
        DateTime parsed = DateTime::get_Now();
        EXPECT_FALSE(DateTime::TryParse(NewStringUtf8(bad), parsed));
        EXPECT_EQ(parsed, DateTime::MinValue);
        Raised r = RaisedBy([&] { DateTime::Parse(NewStringUtf8(bad)); });
        EXPECT_EQ(r.klass, FormatException::StaticClass());
        EXPECT_EQ(r.message, "String was not recognized as a valid DateTime.");
    }
    DateTime ignored;
    // Null merely makes TryParse return false, whereas Parse reports it with its own exception
    // class, distinct from the one for bad text.
    EXPECT_FALSE(DateTime::TryParse(nullptr, ignored));
    EXPECT_EQ(RaisedBy([] { DateTime::Parse(nullptr); }).klass, ArgumentNullException::StaticClass());

    // What the class library writes it reads back.
    DateTime stamp = DateTime::Create(2031, 12, 24, 18, 45, 3, 250, DateTimeKind::Utc).AddTicks(4321);
    // The "o" form writes all seven fraction digits and a Z. Parsing turns that into local time,
    // so it is taken back to UTC before the ticks are compared.
    EXPECT_EQ(DateTime::Parse(stamp.ToString(NewString(u"o"))).ToUniversalTime().get_Ticks(), stamp.get_Ticks());
    // The default form stops at the seconds and carries no zone, so the 250 ms and 4321 ticks are
    // lost and the clock reading comes back unmoved.
    EXPECT_EQ(DateTime::Parse(stamp.ToString()).get_Ticks(), stamp.get_Date().get_Ticks() + TimeSpan::Create(18, 45, 3).get_Ticks());
}

TEST(DateTime, ParsesExactlyInTheGivenFormat) {
    struct Case {
        const char* text;
        const char16_t* format;
        int32_t year, month, day, hour, minute, second, millisecond;
    };
    // The format decides the order, so "1/2/99" under d/M is 1 February. Two-digit years 99 and 29
    // become 1999 and 2029. Parts that the format leaves out default to 1 January of year 1 at
    // midnight, as "%d" and the bracketed month show. Month names match whatever their case.
    const Case cases[] = {
        {"12.05.2015 10:00:00", u"dd.MM.yyyy HH:mm:ss", 2015, 5, 12, 10, 0, 0, 0},
        {"29.02.2024 23:59:59", u"dd.MM.yyyy HH:mm:ss", 2024, 2, 29, 23, 59, 59, 0},
        {"1/2/99 7:05", u"d/M/yy H:mm", 1999, 2, 1, 7, 5, 0, 0},
        {"1/2/29 7:05", u"d/M/yy H:mm", 2029, 2, 1, 7, 5, 0, 0},
        {"03 Mar 2024 02:07 PM", u"dd MMM yyyy hh:mm tt", 2024, 3, 3, 14, 7, 0, 0},
        {"12 AM, Sunday 3 march 2024", u"hh tt, dddd d MMMM yyyy", 2024, 3, 3, 0, 0, 0, 0},
        {"2024-03-05T14:07:09.25", u"yyyy-MM-dd'T'HH:mm:ss.ff", 2024, 3, 5, 14, 7, 9, 250},
        {"2024-03-05T14:07:09", u"s", 2024, 3, 5, 14, 7, 9, 0},
        {"7", u"%d", 1, 1, 7, 0, 0, 0, 0},
        {"[05]", u"\\[MM\\]", 1, 5, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime parsed = DateTime::ParseExact(NewStringUtf8(c.text), NewString(c.format), nullptr);
        EXPECT_EQ(parsed, DateTime::Create(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond));
        EXPECT_EQ(parsed.get_Kind(), DateTimeKind::Unspecified);
    }
    // The game server's dates, with the separators it may send turned into points first.
    EXPECT_EQ(DateTime::ParseExact(NewStringUtf8("12/05/2015 10:00:00"), NewString(u"dd/MM/yyyy HH:mm:ss"), nullptr),
              DateTime::ParseExact(NewStringUtf8("12.05.2015 10:00:00"), NewString(u"dd.MM.yyyy HH:mm:ss"), nullptr));

    // Each row breaks a single rule: digit counts, separators, leftover or missing text, part
    // ranges, or parts that contradict each other, such as hour 14 with AM or a weekday that is
    // not the date's own. The last two rows have a format that is itself unusable, and they expect
    // the same result as bad text.
    const struct {
        const char* text;
        const char16_t* format;
    } refused[] = {
        {"12.5.2015 10:00:00", u"dd.MM.yyyy HH:mm:ss"},   // two digits each
        {"12.05.15 10:00:00", u"dd.MM.yyyy HH:mm:ss"},    // a four-digit year
        {"12/05/2015 10:00:00", u"dd.MM.yyyy HH:mm:ss"},  // another separator
        {"12.05.2015 10:00:00 ", u"dd.MM.yyyy HH:mm:ss"}, // text left over
        {"12.05.2015 10:00", u"dd.MM.yyyy HH:mm:ss"},
        {"31.04.2015 10:00:00", u"dd.MM.yyyy HH:mm:ss"},
        {"29.02.2015 10:00:00", u"dd.MM.yyyy HH:mm:ss"},
        {"12.05.2015 24:00:00", u"dd.MM.yyyy HH:mm:ss"},
        {"12.05.2015 10:60:00", u"dd.MM.yyyy HH:mm:ss"},
        {"00.05.2015 10:00:00", u"dd.MM.yyyy HH:mm:ss"},
        {"12.13.2015 10:00:00", u"dd.MM.yyyy HH:mm:ss"},
        {"", u"dd.MM.yyyy HH:mm:ss"},
        {"13:00 AM", u"hh:mm tt"},
        {"14:00 AM", u"HH:mm tt"},
        {"Monday 3 March 2024", u"dddd d MMMM yyyy"}, // a Sunday
        {"12.05.2015", u"dd.MM.yyyy zzz"},
        {"1", u"x"},                                // no standard format
        {"12.05.2015 10:00:00.12345678", u"dd.MM.yyyy HH:mm:ss.ffffffff"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        DateTime parsed = DateTime::get_Now();
        EXPECT_FALSE(DateTime::TryParseExact(NewStringUtf8(c.text), NewString(c.format), nullptr, parsed));
        EXPECT_EQ(parsed, DateTime::MinValue);
        Raised r = RaisedBy([&] { DateTime::ParseExact(NewStringUtf8(c.text), NewString(c.format), nullptr); });
        EXPECT_EQ(r.klass, FormatException::StaticClass());
        EXPECT_EQ(r.message, "String was not recognized as a valid DateTime.");
    }
    EXPECT_EQ(RaisedBy([] { DateTime::ParseExact(nullptr, NewString(u"d"), nullptr); }).klass,
              ArgumentNullException::StaticClass());
    EXPECT_EQ(RaisedBy([] { DateTime::ParseExact(NewString(u"1"), nullptr, nullptr); }).klass,
              ArgumentNullException::StaticClass());
    // An empty format gets a message of its own, unlike the unusable formats in the table above.
    EXPECT_EQ(RaisedBy([] { DateTime::ParseExact(NewString(u"1"), NewString(u""), nullptr); }).message,
              "Format specifier was invalid.");
    // What a custom format writes it reads back.
    DateTime stamp = DateTime::Create(2031, 12, 24, 18, 45, 3, 250);
    // The pattern has to keep everything the stamp holds. Hour 18 is written as 06, so without tt
    // it would read back as morning, and fff preserves the 250 ms.
    String* pattern = NewString(u"dddd dd MMMM yyyy hh:mm:ss.fff tt");
    EXPECT_EQ(DateTime::ParseExact(stamp.ToString(pattern), pattern, nullptr), stamp);
}

TEST(DateTime, DescribedAsAValueType) {
    Class* k = DateTime::StaticClass();
    EXPECT_TRUE(k->valueType);
    EXPECT_EQ(k->elementSize, 8u);
    // The value itself is only 8 bytes long, so this offset counts from the start of the boxed
    // object, not from the start of the value.
    EXPECT_EQ(ClassFieldByName(k, "_dateData")->offset, 16);
    EXPECT_EQ(ClassTypeName(k), "System.DateTime");
    EXPECT_TRUE(ClassOf<DateTimeKind>()->enumType);
    EXPECT_EQ(ClassFieldByName(ClassOf<DayOfWeek>(), "Saturday")->constantValue, 6);
    Field* maxValue = ClassFieldByName(k, "MaxValue");
    // The static address is read next, so a field that is not static ends the test here.
    ASSERT_TRUE(maxValue->IsStatic());
    EXPECT_EQ(static_cast<DateTime*>(maxValue->staticAddress)->get_Ticks(), DateTime::MaxTicks);

    // Constructed and called through the metadata, as script code does.
    Object* boxed = NewObject(k);
    int32_t year = 2024, month = 3, day = 5;
    // The array holds addresses, not values, so changing month and day further down alters the
    // arguments of the second call without rebuilding it.
    void* ctorArgs[] = {&year, &month, &day};
    Object* exception = nullptr;
    // The constructor is given the address inside the box and fills in the value there, which is
    // why the later calls on the same box see the new date.
    Invoke(ClassFindMethod(k, ".ctor", 3), Unbox(boxed), ctorArgs, &exception);
    ASSERT_EQ(exception, nullptr);
    Object* text = Invoke(ClassFindMethod(k, "ToString", 0), Unbox(boxed), nullptr, &exception);
    EXPECT_EQ(Text(static_cast<String*>(text)), "03/05/2024 00:00:00");
    EXPECT_EQ(Text(ObjectToString(boxed)), "03/05/2024 00:00:00"); // the override of Object.ToString
    // The year stays 2024, so the second call asks for 30 February and must hand its error back
    // through exception.
    month = 2;
    day = 30;
    Invoke(ClassFindMethod(k, ".ctor", 3), Unbox(boxed), ctorArgs, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->klass, ArgumentOutOfRangeException::StaticClass());
}

TEST(TimeSpan, PartsTotalsAndRounding) {
    struct Case {
        TimeSpan span;
        int32_t days, hours, minutes, seconds, milliseconds;
        double totalHours;
        const char* text;
    };
    // Every part carries the span's sign, while the text has one leading minus. The parts carry
    // over, so 25 hours is 1 day and 1 hour. The fraction is written with seven digits or left out
    // entirely.
    const Case cases[] = {
        {TimeSpan::Zero, 0, 0, 0, 0, 0, 0, "00:00:00"},
        {TimeSpan::Create(1, 12, 0, 0), 1, 12, 0, 0, 0, 36, "1.12:00:00"},
        {TimeSpan::Create(0, 1, 2, 3, 500).Negate(), 0, -1, -2, -3, -500, -(1 + 2 / 60.0 + 3.5 / 3600), "-01:02:03.5000000"},
        {TimeSpan::FromTicks(1), 0, 0, 0, 0, 0, 1 / 36e9, "00:00:00.0000001"},
        {TimeSpan::Create(25, 0, 0), 1, 1, 0, 0, 0, 25, "1.01:00:00"},
        {TimeSpan::MaxValue, 10675199, 2, 48, 5, 477, 256204778.80152154, "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue, -10675199, -2, -48, -5, -477, -256204778.80152154, "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.span.get_Days(), c.days);
        EXPECT_EQ(c.span.get_Hours(), c.hours);
        EXPECT_EQ(c.span.get_Minutes(), c.minutes);
        EXPECT_EQ(c.span.get_Seconds(), c.seconds);
        EXPECT_EQ(c.span.get_Milliseconds(), c.milliseconds);
        // The tolerance grows with the value, because the extreme totals are too large for a fixed
        // one to suit a double.
        EXPECT_NEAR(c.span.get_TotalHours(), c.totalHours, 1e-9 * std::max(1.0, std::abs(c.totalHours)));
        EXPECT_EQ(Text(c.span.ToString()), c.text);
        // The MinValue row is the hard one: its magnitude is one tick more than MaxValue, so it
        // cannot be read as a positive span and negated afterwards.
        EXPECT_EQ(TimeSpan::Parse(NewStringUtf8(c.text)), c.span); // and back
    }
    // From* rounds to the nearest millisecond.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005).get_Ticks(), 1001 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.4).get_Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMinutes(-1.5).get_TotalSeconds(), -90);
    EXPECT_EQ(TimeSpan::FromHours(2).get_TotalMinutes(), 120);
    EXPECT_EQ(TimeSpan::FromDays(0.5).get_Hours(), 12);
    // The exact quotient is 922337203685477.5807, but the total is held to the last whole
    // millisecond.
    EXPECT_EQ(TimeSpan::MaxValue.get_TotalMilliseconds(), 922337203685477.0);
    EXPECT_EQ((TimeSpan::FromSeconds(5) - TimeSpan::FromSeconds(7)).Duration(), TimeSpan::FromSeconds(2));
    EXPECT_EQ(TimeSpan::FromSeconds(1).CompareTo(BoxValue(TimeSpan::FromSeconds(2))), -1);
    EXPECT_TRUE(TimeSpan::FromSeconds(1).Equals(BoxValue(TimeSpan::FromMilliseconds(1000))));

    struct Error {
        const char* what;
        std::function<void()> call;
        Class* klass;
    };
    Class* overflow = OverflowException::StaticClass();
    // NaN is an argument error, while a result beyond 64 bits is an overflow. The minimum has no
    // positive counterpart, so both Negate and Duration raise for it. Parts that are too large for
    // Create are reported as out of range instead.
    const Error errors[] = {
        {"NaN", [] { TimeSpan::FromDays(std::nan("")); }, ArgumentException::StaticClass()},
        {"too many days", [] { TimeSpan::FromDays(1e9); }, overflow},
        {"sum past the end", [] { TimeSpan::MaxValue + TimeSpan::FromTicks(1); }, overflow},
        {"difference past the start", [] { TimeSpan::MinValue - TimeSpan::FromTicks(1); }, overflow},
        {"negating the minimum", [] { TimeSpan::MinValue.Negate(); }, overflow},
        {"duration of the minimum", [] { TimeSpan::MinValue.Duration(); }, overflow},
        {"parts too large", [] { TimeSpan::Create(2147483647, 0, 0, 0); }, ArgumentOutOfRangeException::StaticClass()},
    };
    for (const Error& e : errors) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(RaisedBy(e.call).klass, e.klass);
    }
}

TEST(TimeSpan, ParsesTheConstantForm) {
    struct Case {
        const char* text;
        int64_t ticks;
    };
    // A lone number means days. The minus covers the whole span, so "-1.02:03" is minus 26 hours
    // and 3 minutes, and ".1" is a tenth of a second.
    const Case cases[] = {
        {"1", TimeSpan::TicksPerDay},
        {" -1.02:03 ", -(TimeSpan::TicksPerDay + 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute)},
        {"00:00:00.1", TimeSpan::TicksPerSecond / 10},
        {"1:2:3", TimeSpan::Create(1, 2, 3).get_Ticks()},
        {"23:59:59.9999999", TimeSpan::TicksPerDay - 1},
        {"0", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeSpan::Parse(NewStringUtf8(c.text)).get_Ticks(), c.ticks) << c.text;

    Class* format = FormatException::StaticClass();
    Class* overflow = OverflowException::StaticClass();
    struct Bad {
        const char* text;
        Class* klass;
    };
    // Text of the wrong shape is a format error, while well-shaped text with a part beyond its
    // limit is an overflow: "24:00" fails because hours stop at 23. The row ending in 4775808 is
    // one tick above MaxValue and would fit only with a minus sign.
    const Bad bad[] = {
        {"", format},         {"1:", format},          {"a", format},           {"1.2", format},
        {"1:2:3:4", format},  {"--1", format},         {"1:2 x", format},       {"24:00", overflow},
        {"0:60", overflow},   {"0:0:60", overflow},    {"0:0:0.12345678", overflow}, {"10675200", overflow},
        {"10675199.02:48:05.4775808", overflow},       {"123:00", overflow},
    };
    for (const Bad& b : bad) EXPECT_EQ(RaisedBy([&] { TimeSpan::Parse(NewStringUtf8(b.text)); }).klass, b.klass) << b.text;
    EXPECT_EQ(RaisedBy([] { TimeSpan::Parse(nullptr); }).klass, ArgumentNullException::StaticClass());
}

} // namespace rtest
