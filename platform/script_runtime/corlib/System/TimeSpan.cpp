// System.TimeSpan: construction, arithmetic and comparison. Its text form is with
// DateTime's, in DateTimeText.cpp.
#include "platform/script_runtime/corlib/System/TimeSpan.h"

#include <cmath>
#include <limits>

#include "platform/script_runtime/Exception.h"

namespace brevix {

TimeSpan TimeSpan::Zero{0};
TimeSpan TimeSpan::MaxValue{std::numeric_limits<int64_t>::max()};
// Its magnitude is one tick more than that of MaxValue, which is why Negate and Duration must
// refuse it.
TimeSpan TimeSpan::MinValue{std::numeric_limits<int64_t>::min()};

namespace {
// Rounded down to 922337203685477, so that a whole number of milliseconds within this limit can be
// multiplied back into ticks without overflow.
constexpr int64_t kMaxTimeSpanMilliseconds = std::numeric_limits<int64_t>::max() / TimeSpan::TicksPerMillisecond;
// The mirror image of the upper limit, which lets RoundedMillisecondTicks test both ends with one
// absolute value.
constexpr int64_t kMinTimeSpanMilliseconds = -kMaxTimeSpanMilliseconds;
const char* const kTimeSpanTooLong = "TimeSpan overflowed because the duration is too long.";

// Common path of the From functions that take a double; scale is the number of milliseconds in one
// unit of value.
TimeSpan FromMillisecondsScaled(double value, int64_t scale) {
    // Must come before the conversion, which also returns false for NaN and would turn this into
    // an overflow error.
    if (std::isnan(value)) RaiseArgument("TimeSpan does not accept floating point Not-a-Number values.");
    int64_t ticks;
    // ticks is set only on success, so the code after this relies on RaiseOverflow not returning.
    if (!detail::RoundedMillisecondTicks(value, scale, kMaxTimeSpanMilliseconds, ticks)) RaiseOverflow(kTimeSpanTooLong);
    return TimeSpan::FromTicks(ticks);
}
} // namespace

namespace detail {
bool RoundedMillisecondTicks(double value, int64_t scale, int64_t limit, int64_t& ticks) {
    // Adding half a unit away from zero and then truncating in the cast below rounds halves away
    // from zero: 1.5 becomes 2.0 and gives 2, -1.5 becomes -2.0 and gives -2, and 0.4 becomes 0.9
    // and gives 0.
    double milliseconds = value * static_cast<double>(scale) + (value >= 0 ? 0.5 : -0.5);
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // rejected along with infinities. It has to precede the cast, because converting an
    // out-of-range double to an integer is undefined.
    if (!(std::fabs(milliseconds) <= static_cast<double>(limit))) return false;
    ticks = static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond;
    return true;
}
} // namespace detail

TimeSpan TimeSpan::Create(int32_t hours, int32_t minutes, int32_t seconds) {
    // The parts are widened before multiplying, since 596524 hours in seconds already exceeds 32
    // bits. Parts need not be normalised and may be negative: 90 minutes is 5400 seconds, or
    // 1:30:00.
    int64_t total = int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
    // Comparing seconds with the limits divided by TicksPerSecond tests the range without doing
    // the multiplication that could overflow.
    if (total > std::numeric_limits<int64_t>::max() / TicksPerSecond || total < std::numeric_limits<int64_t>::min() / TicksPerSecond)
        RaiseArgumentOutOfRange("", kTimeSpanTooLong);
    return FromTicks(total * TicksPerSecond);
}

TimeSpan TimeSpan::Create(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    // Every part fits 32 bits, so the sum in milliseconds cannot overflow 64.
    int64_t total = (int64_t{days} * 86400 + int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds) * 1000 + milliseconds;
    if (total > kMaxTimeSpanMilliseconds || total < kMinTimeSpanMilliseconds) RaiseArgumentOutOfRange("", kTimeSpanTooLong);
    return FromTicks(total * TicksPerMillisecond);
}

// 1.5 days is 129600000 milliseconds. The rounding to whole milliseconds holds for every unit, so
// FromSeconds(0.0001) gives zero.
TimeSpan TimeSpan::FromDays(double value) { return FromMillisecondsScaled(value, 86400000); }
TimeSpan TimeSpan::FromHours(double value) { return FromMillisecondsScaled(value, 3600000); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromMillisecondsScaled(value, 60000); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromMillisecondsScaled(value, 1000); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return FromMillisecondsScaled(value, 1); }

double TimeSpan::get_TotalMilliseconds() const {
    double total = static_cast<double>(_ticks) / TicksPerMillisecond;
    // Ticks reach a fraction of a millisecond past the whole-millisecond limits, so MaxValue,
    // about 922337203685477.58, is reported as 922337203685477.
    if (total > kMaxTimeSpanMilliseconds) return static_cast<double>(kMaxTimeSpanMilliseconds);
    if (total < kMinTimeSpanMilliseconds) return static_cast<double>(kMinTimeSpanMilliseconds);
    return total;
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t sum;
    // The builtin returns true when the exact sum does not fit, which avoids the undefined
    // behaviour of a plain signed addition.
    if (__builtin_add_overflow(_ticks, other._ticks, &sum)) RaiseOverflow(kTimeSpanTooLong);
    return FromTicks(sum);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t difference;
    // Subtracts directly instead of adding the negated operand, because Negate refuses MinValue
    // although -1 tick minus MinValue is valid and equals MaxValue.
    if (__builtin_sub_overflow(_ticks, other._ticks, &difference)) RaiseOverflow(kTimeSpanTooLong);
    return FromTicks(difference);
}

TimeSpan TimeSpan::Negate() const {
    if (_ticks == MinValue._ticks) RaiseOverflow("Negating the minimum value of a twos complement number is invalid.");
    return FromTicks(-_ticks);
}

TimeSpan TimeSpan::Duration() const {
    // Tested before the sign change below, which would overflow for this one value.
    if (_ticks == MinValue._ticks) {
        RaiseOverflow("The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
                      "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    }
    return FromTicks(_ticks < 0 ? -_ticks : _ticks);
}

int32_t TimeSpan::CompareTo(Object* other) const {
    if (other == nullptr) return 1;
    // The type must match before Unbox, as the cast that follows does not check what it is given.
    if (other->klass != StaticClass()) RaiseArgument("Object must be of type TimeSpan.");
    return CompareTo(*static_cast<TimeSpan*>(Unbox(other)));
}

bool TimeSpan::Equals(Object* other) const {
    // Unlike CompareTo, a null or an object of another type is simply unequal and raises nothing.
    // The tests run left to right, so Unbox is reached only for a TimeSpan.
    return other != nullptr && other->klass == StaticClass() && static_cast<TimeSpan*>(Unbox(other))->_ticks == _ticks;
}

namespace {
// The script operators, as static members taking their operands by value.
struct TimeSpanOperators {
    // Goes through the C++ operator to Add, so script code gets the same overflow error as a
    // direct call.
    static TimeSpan Addition(TimeSpan a, TimeSpan b) { return a + b; }
    static TimeSpan Subtraction(TimeSpan a, TimeSpan b) { return a - b; }
    static TimeSpan UnaryNegation(TimeSpan a) { return -a; }
};
} // namespace

BREVIX_DEFINE_VALUETYPE(TimeSpan, kCorlibImageName, "System", "TimeSpan", kTypePublic | kTypeSerializable) {
    d.AddField("_ticks", &TimeSpan::_ticks, kFieldPrivate);
    // The C++ objects are not const; init-only is a flag in the description given to scripts.
    d.AddStaticField("Zero", &TimeSpan::Zero, kFieldPublic | kFieldInitOnly);
    d.AddStaticField("MaxValue", &TimeSpan::MaxValue, kFieldPublic | kFieldInitOnly);
    d.AddStaticField("MinValue", &TimeSpan::MinValue, kFieldPublic | kFieldInitOnly);
    d.AddConstant("TicksPerMillisecond", TypeOf<int64_t>(), TicksPerMillisecond);
    d.AddConstant("TicksPerSecond", TypeOf<int64_t>(), TicksPerSecond);
    d.AddConstant("TicksPerMinute", TypeOf<int64_t>(), TicksPerMinute);
    d.AddConstant("TicksPerHour", TypeOf<int64_t>(), TicksPerHour);
    d.AddConstant("TicksPerDay", TypeOf<int64_t>(), TicksPerDay);
    d.AddCtor<&TimeSpan::ctor_ticks>(kMethodPublic, {"ticks"});
    d.AddCtor<&TimeSpan::ctor_hms>(kMethodPublic, {"hours", "minutes", "seconds"});
    // Needs its own entry point: the default for milliseconds in Create is a C++ convenience and
    // gives no separate four-argument function to register.
    d.AddCtor<&TimeSpan::ctor_dhms>(kMethodPublic, {"days", "hours", "minutes", "seconds"});
    d.AddCtor<&TimeSpan::ctor_dhmsms>(kMethodPublic, {"days", "hours", "minutes", "seconds", "milliseconds"});
    d.AddMethod<&TimeSpan::FromDays>("FromDays", kMethodPublic, {"value"});
    d.AddMethod<&TimeSpan::FromHours>("FromHours", kMethodPublic, {"value"});
    d.AddMethod<&TimeSpan::FromMinutes>("FromMinutes", kMethodPublic, {"value"});
    d.AddMethod<&TimeSpan::FromSeconds>("FromSeconds", kMethodPublic, {"value"});
    d.AddMethod<&TimeSpan::FromMilliseconds>("FromMilliseconds", kMethodPublic, {"value"});
    d.AddMethod<&TimeSpan::FromTicks>("FromTicks", kMethodPublic, {"value"});
    d.AddMethod<&TimeSpan::get_Ticks>("get_Ticks");
    d.AddMethod<&TimeSpan::get_Days>("get_Days");
    d.AddMethod<&TimeSpan::get_Hours>("get_Hours");
    d.AddMethod<&TimeSpan::get_Minutes>("get_Minutes");
    d.AddMethod<&TimeSpan::get_Seconds>("get_Seconds");
    d.AddMethod<&TimeSpan::get_Milliseconds>("get_Milliseconds");
    d.AddMethod<&TimeSpan::get_TotalDays>("get_TotalDays");
    d.AddMethod<&TimeSpan::get_TotalHours>("get_TotalHours");
    d.AddMethod<&TimeSpan::get_TotalMinutes>("get_TotalMinutes");
    d.AddMethod<&TimeSpan::get_TotalSeconds>("get_TotalSeconds");
    d.AddMethod<&TimeSpan::get_TotalMilliseconds>("get_TotalMilliseconds");
    d.AddMethod<&TimeSpan::Add>("Add", kMethodPublic, {"ts"});
    d.AddMethod<&TimeSpan::Subtract>("Subtract", kMethodPublic, {"ts"});
    d.AddMethod<&TimeSpan::Negate>("Negate");
    d.AddMethod<&TimeSpan::Duration>("Duration");
    // Two overloads share the script name, one for a TimeSpan by value and one for an object; the
    // casts tell them apart.
    d.AddMethod<static_cast<int32_t (TimeSpan::*)(TimeSpan) const>(&TimeSpan::CompareTo)>("CompareTo", kMethodPublic, {"value"});
    d.AddMethod<static_cast<int32_t (TimeSpan::*)(Object*) const>(&TimeSpan::CompareTo)>("CompareTo", kMethodPublic, {"value"});
    d.AddMethod<&TimeSpan::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.AddMethod<&TimeSpan::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&TimeSpan::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddMethod<&TimeSpan::Parse>("Parse", kMethodPublic, {"s"});
    d.AddMethod<&TimeSpanOperators::Addition>("op_Addition", kMethodPublic | kMethodSpecialName, {"t1", "t2"});
    d.AddMethod<&TimeSpanOperators::Subtraction>("op_Subtraction", kMethodPublic | kMethodSpecialName, {"t1", "t2"});
    d.AddMethod<&TimeSpanOperators::UnaryNegation>("op_UnaryNegation", kMethodPublic | kMethodSpecialName, {"t"});
    // Registers the six comparison operators, which rest on the defaulted <=> and so compare
    // _ticks.
    detail::ComparisonOperators<TimeSpan>::Describe(d, "t1", "t2");
}

} // namespace brevix
