/*
 * Computes the script-facing math functions in C++ and registers them with the script runtime
 * under their script names. The interpolation and angle helpers share two building blocks: Clamp01
 * bounds the blend factor and Repeat wraps angle differences. All damping ends in the six-argument
 * SmoothDamp; the short forms add an unlimited speed and the current frame step. No smoothing
 * state is kept here: it lives in the velocity reference, which the caller passes in again at the
 * next step.
 */
#include "scriptapi/Math/Mathf.h"

#include <cmath>
#include <limits>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/System/Math.h"
#include "scriptapi/Attributes/Attributes.h"

namespace OrmelEngine
{
namespace
{
// Time.deltaTime, which the short damping forms take as their step.
float CurrentDeltaTime()
{
    static InternalCallSlot<float()> s_GetDeltaTime("OrmelEngine.Time::get_deltaTime()");
    return s_GetDeltaTime.Get()();
}

} // namespace

float Mathf::Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
float Mathf::Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
float Mathf::Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
float Mathf::Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }

float Mathf::Atan2(float y, float x)
{
    // Separate y and x keep the quadrant and allow x to be 0: Atan2(1, -1) is about 2.356 radians,
    // where atan(1 / -1) gives -0.785.
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float Mathf::Pow(float f, float p)
{
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}

float Mathf::Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }

float Mathf::Log(float f, float p)
{
    return static_cast<float>(brevix::Math::Log(static_cast<double>(f), static_cast<double>(p)));
}

float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Abs(float f) { return std::fabs(f); }

// Negating in unsigned arithmetic avoids signed overflow, which C++ leaves undefined.
int32_t Mathf::Abs(int32_t value)
{
    // Two's-complement negation, so the smallest int stays as it is.
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

// A comparison with NaN is false and so picks b: Min(NaN, 1) is 1, but Min(1, NaN) is NaN. Max
// does the same.
float Mathf::Min(float a, float b) { return a < b ? a : b; }
int32_t Mathf::Min(int32_t a, int32_t b) { return a < b ? a : b; }
float Mathf::Max(float a, float b) { return a > b ? a : b; }
int32_t Mathf::Max(int32_t a, int32_t b) { return a > b ? a : b; }

namespace
{
// The first element, replaced by every later one that is strictly better; 0 for none.
template <class Better>
float Extremum(brevix::Array<float>* values, Better better)
{
    int32_t count = brevix::NotNull(values)->Count();
    if (count == 0)
        return 0.0f;
    // Starting from an element instead of 0 keeps all-negative input right: the maximum of -3 and
    // -1 is -1. A NaN in first place stays the result, while a later NaN is skipped.
    float result = (*values)[0];
    for (int32_t i = 1; i < count; ++i)
        if (better((*values)[i], result))
            result = (*values)[i];
    return result;
}
} // namespace

float Mathf::Min(brevix::Array<float>* values)
{
    return Extremum(values, [](float a, float b) { return a < b; });
}

float Mathf::Max(brevix::Array<float>* values)
{
    return Extremum(values, [](float a, float b) { return a > b; });
}

float Mathf::Clamp(float value, float min, float max)
{
    // min is tested first, so it wins when the bounds are crossed: Clamp(5, 10, 0) is 10. NaN
    // fails both tests and comes back unchanged.
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

int32_t Mathf::Clamp(int32_t value, int32_t min, int32_t max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Mathf::Clamp01(float value)
{
    if (value < 0.0f)
        return 0.0f;
    if (value > 1.0f)
        return 1.0f;
    return value;
}

float Mathf::Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }

float Mathf::InverseLerp(float from, float to, float value)
{
    if (from < to)
    {
        if (value < from)
            return 0.0f;
        if (value > to)
            return 1.0f;
        return (value - from) / (to - from);
    }
    // Catches equal ends, which would divide by zero below, and a NaN end, which fails both
    // orderings.
    if (!(from > to))
        return 0.0f;
    if (value < to)
        return 1.0f;
    if (value > from)
        return 0.0f;
    // Descending range, measured up from to: with from 10, to 0 and value 2.5 this is 1 - 2.5 / 10
    // = 0.75.
    return 1.0f - (value - to) / (from - to);
}

// Floor rounds toward minus infinity, so a negative t wraps upward: Repeat(-30, 360) is -30 + 360
// = 330. A length of 0 gives NaN.
float Mathf::Repeat(float t, float length) { return t - Floor(t / length) * length; }

float Mathf::DeltaAngle(float current, float target)
{
    // More than 180 degrees is the long way round, so it becomes the negative short way: from 10
    // to 350 the wrap gives 340 and the result is -20. Exactly 180 stays positive.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    return d;
}

float Mathf::LerpAngle(float a, float b, float t)
{
    // Takes the same shortest turn as DeltaAngle. The sum is not wrapped again, so halfway from
    // 350 to 10 is 360, not 0.
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    return a + d * Clamp01(t);
}

float Mathf::Ceil(float f) { return std::ceil(f); }
float Mathf::Floor(float f) { return std::floor(f); }
// Halves go away from zero, not to even: 2.5 becomes 3 and -2.5 becomes -3.
float Mathf::Round(float f) { return std::round(f); }
int32_t Mathf::CeilToInt(float f) { return SaturatingToInt(std::ceil(f)); }
int32_t Mathf::FloorToInt(float f) { return SaturatingToInt(std::floor(f)); }
int32_t Mathf::RoundToInt(float f) { return SaturatingToInt(std::round(f)); }
float Mathf::Sign(float f) { return f < 0.0f ? -1.0f : 1.0f; }

bool Mathf::Approximately(float a, float b)
{
    // Relative to the larger magnitude, with a floor of eight times the smallest normal
    // float so that values near zero still compare.
    float absA = std::fabs(a);
    float absB = std::fabs(b);
    float larger = absA > absB ? absA : absB;
    // Around 1000 the tolerance is about 0.001. Without the floor, two zeros would fail the strict
    // comparison below. Two equal infinities compare as different, since their difference is NaN.
    float threshold = Max(0.000001f * larger, 9.403955e-38f);
    return std::fabs(b - a) < threshold;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime)
{
    // An infinite speed turns the limit off: smoothTime is first raised above zero, so maxChange
    // is infinite and clamps nothing.
    return SmoothDamp(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(),
                      CurrentDeltaTime());
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    // A critically damped spring, with e^-x approximated by a polynomial.
    smoothTime = Max(0.0001f, smoothTime);
    // The lower bound on smoothTime keeps this finite: 0 counts as 0.0001.
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // With smoothTime 0.5 and deltaTime 0.1, x is 0.4 and k is 1 / 1.49184 = 0.6703, as e^-0.4 is.
    // A deltaTime of 0 gives k = 1 and a temp of 0, so nothing moves.
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Kept because target is moved below, while the overshoot test needs the caller's value.
    float requestedTarget = target;

    float maxChange = maxSpeed * smoothTime;
    // Limits the gap the spring sees: with maxSpeed 2 and smoothTime 0.5, a gap of 10 counts as 1,
    // and target becomes a point one unit from current.
    change = change < -maxChange ? -maxChange : Min(change, maxChange);
    target = current - change;

    float temp = (currentVelocity + omega * change) * deltaTime;
    float output = target + (change + temp) * k;
    // One test covers both directions. Rising from 0 to 10, an output of 10.2 makes both sides
    // true; falling from 10 to 0, an output of -0.1 makes both false.
    if ((requestedTarget - current > 0.0f) == (output > requestedTarget))
    {
        // The step would pass the target: stop on it.
        output = requestedTarget;
        currentVelocity = 0.0f;
    }
    else
    {
        currentVelocity = (currentVelocity - omega * temp) * k;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime)
{
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(),
                           CurrentDeltaTime());
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime)
{
    // Aiming at current plus the shortest turn carries the spring across the 0/360 seam: from 350
    // to 10 it heads for 370. The result can therefore lie outside 0 to 360.
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

// The aliases spell out the signatures of overloaded functions, whose address is ambiguous without
// a cast. Names in braces follow the order of the C++ parameters.
BREVIX_DEFINE_VALUETYPE(Mathf, kEngineImage, kEngineNamespace, "Mathf", kValueTypeFlags)
{
    using namespace brevix;
    using F1 = float (*)(float);
    using F2 = float (*)(float, float);
    using F3 = float (*)(float, float, float);
    using I2 = int32_t (*)(int32_t, int32_t);
    using I3 = int32_t (*)(int32_t, int32_t, int32_t);
    using FA = float (*)(Array<float>*);
    using Damp4 = float (*)(float, float, float&, float);
    using Damp6 = float (*)(float, float, float&, float, float, float);

    d.klass()->hasReferences = false;
    d.AddMethod<&Mathf::Sin>("Sin", kMethodPublic, {"f"});
    d.AddMethod<&Mathf::Cos>("Cos", kMethodPublic, {"f"});
    d.AddMethod<&Mathf::Asin>("Asin", kMethodPublic, {"f"});
    d.AddMethod<&Mathf::Acos>("Acos", kMethodPublic, {"f"});
    d.AddMethod<&Mathf::Atan2>("Atan2", kMethodPublic, {"y", "x"});
    d.AddMethod<&Mathf::Pow>("Pow", kMethodPublic, {"f", "p"});
    d.AddMethod<static_cast<F1>(&Mathf::Log)>("Log", kMethodPublic, {"f"});
    d.AddMethod<static_cast<F2>(&Mathf::Log)>("Log", kMethodPublic, {"f", "p"});
    d.AddMethod<&Mathf::Sqrt>("Sqrt", kMethodPublic, {"f"});
    d.AddMethod<static_cast<F1>(&Mathf::Abs)>("Abs", kMethodPublic, {"f"});
    d.AddMethod<static_cast<int32_t (*)(int32_t)>(&Mathf::Abs)>("Abs", kMethodPublic, {"value"});
    d.AddMethod<static_cast<F2>(&Mathf::Min)>("Min", kMethodPublic, {"a", "b"});
    d.AddMethod<static_cast<I2>(&Mathf::Min)>("Min", kMethodPublic, {"a", "b"});
    MarkParameterArray(d.AddMethod<static_cast<FA>(&Mathf::Min)>("Min", kMethodPublic, {"values"}), 0);
    d.AddMethod<static_cast<F2>(&Mathf::Max)>("Max", kMethodPublic, {"a", "b"});
    d.AddMethod<static_cast<I2>(&Mathf::Max)>("Max", kMethodPublic, {"a", "b"});
    MarkParameterArray(d.AddMethod<static_cast<FA>(&Mathf::Max)>("Max", kMethodPublic, {"values"}), 0);
    d.AddMethod<static_cast<F3>(&Mathf::Clamp)>("Clamp", kMethodPublic, {"value", "min", "max"});
    d.AddMethod<static_cast<I3>(&Mathf::Clamp)>("Clamp", kMethodPublic, {"value", "min", "max"});
    d.AddMethod<&Mathf::Clamp01>("Clamp01", kMethodPublic, {"value"});
    d.AddMethod<&Mathf::Lerp>("Lerp", kMethodPublic, {"from", "to", "t"});
    d.AddMethod<&Mathf::InverseLerp>("InverseLerp", kMethodPublic, {"from", "to", "value"});
    d.AddMethod<&Mathf::Repeat>("Repeat", kMethodPublic, {"t", "length"});
    d.AddMethod<&Mathf::DeltaAngle>("DeltaAngle", kMethodPublic, {"current", "target"});
    d.AddMethod<&Mathf::LerpAngle>("LerpAngle", kMethodPublic, {"a", "b", "t"});
    d.AddMethod<&Mathf::Ceil>("Ceil", kMethodPublic, {"f"});
    d.AddMethod<&Mathf::Floor>("Floor", kMethodPublic, {"f"});
    d.AddMethod<&Mathf::Round>("Round", kMethodPublic, {"f"});
    d.AddMethod<&Mathf::CeilToInt>("CeilToInt", kMethodPublic, {"f"});
    d.AddMethod<&Mathf::FloorToInt>("FloorToInt", kMethodPublic, {"f"});
    d.AddMethod<&Mathf::RoundToInt>("RoundToInt", kMethodPublic, {"f"});
    d.AddMethod<&Mathf::Sign>("Sign", kMethodPublic, {"f"});
    d.AddMethod<&Mathf::Approximately>("Approximately", kMethodPublic, {"a", "b"});
    // The short forms supply maxSpeed and deltaTime.
    auto smoothDampDefaults = [](brevix::Method& method) {
        // Positions count from 0. The strings only describe the defaults; the values used by the
        // C++ short forms are set in those overloads, so a change has to be made in both places.
        AddParameterDefaultValue(method, 4, "Mathf.Infinity");
        AddParameterDefaultValue(method, 5, "Time.deltaTime");
    };
    MarkExcludeFromDocs(d.AddMethod<static_cast<Damp4>(&Mathf::SmoothDamp)>(
        "SmoothDamp", kMethodPublic, {"current", "target", "currentVelocity", "smoothTime"}));
    smoothDampDefaults(d.AddMethod<static_cast<Damp6>(&Mathf::SmoothDamp)>(
        "SmoothDamp", kMethodPublic, {"current", "target", "currentVelocity", "smoothTime", "maxSpeed", "deltaTime"}));
    MarkExcludeFromDocs(d.AddMethod<static_cast<Damp4>(&Mathf::SmoothDampAngle)>(
        "SmoothDampAngle", kMethodPublic, {"current", "target", "currentVelocity", "smoothTime"}));
    smoothDampDefaults(d.AddMethod<static_cast<Damp6>(&Mathf::SmoothDampAngle)>(
        "SmoothDampAngle", kMethodPublic,
        {"current", "target", "currentVelocity", "smoothTime", "maxSpeed", "deltaTime"}));
}
} // namespace OrmelEngine
