#pragma once
// The numbers and colours of particle modules: a MinMaxCurve is a constant, a curve over a
// normalised time (a particle's age over its lifetime, the system's loop time over its
// duration, a speed mapped into a range), or a per-particle random pick between two curves or
// two constants; a MinMaxGradient is the same for colours.
//
// Per-particle evaluation is the hot path of every module, so a MinMaxCurve keeps its curves
// in a fast form as well: two cubic segments, built for curves of at most three keys that span
// [0, 1], evaluated inline without a key search or a cache. The optimised flag says that both
// fast forms exist; only then are they used. Bounds and the closed-form simulation integrate
// curves: the segmented form (up to eight cubics) serves curves with more keys, built on the
// caller's stack for each use.
//
// Gradients are evaluated in integer arithmetic: 16-bit times, 8-bit fractions. The colour
// modules merge a gradient's colour and alpha keys into a precomputed table once per update.
//
// Stored as "MinMaxCurve" ("scalar", "maxCurve", "minCurve", "minMaxState", aligned) and
// "MinMaxGradient" ("maxGradient", "minGradient", "minColor", "maxColor", "minMaxState",
// aligned). Neither holds object references. A stored state outside 0..3 evaluates as a
// constant; stored numbers that are not numbers give values that are not numbers, never a
// fault.

#include <cstdint>
#include <utility>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"

// Two cubics ((a x + b) x + c) x + d: segment 0 up to the split time, segment 1 (at t - split)
// after it.
struct TwoSegmentCurve
{
    float segments[2][4] = {};
    float split = 1.0f;
    // The first integral at the split time, kept by DoubleIntegrate.
    float splitIntegral = 0.0f;

    // Without a branch on the segment: particles' ages come in no order, and a mispredicted
    // branch costs more than the cubic.
    float Evaluate(float t) const
    {
        const int second = t > split;
        const float* s = segments[second];
        const float x = t - split * (float)second;
        return ((s[0] * x + s[1]) * x + s[2]) * x + s[3];
    }
    // In place: the coefficients of each segment's integral from its start (times x).
    void Integrate();
    float EvaluateIntegral(float t) const;
    // In place, from the raw coefficients: the double integral.
    void DoubleIntegrate();
    float EvaluateDoubleIntegral(float t) const;
};

// More than 3 keys never; 0 or 1 key always; 2 or 3 keys when the first lies within 1e-4 of
// time 0 and the last within 1e-4 of time 1.
bool CurveFitsTwoSegmentForm(const AnimationCurve& curve);
// False, with the form cleared, for a curve that does not fit.
bool BuildTwoSegmentCurve(const AnimationCurve& curve, float scale, TwoSegmentCurve& form);

// Up to 8 cubics; segment i runs from endTimes[i - 1] (0 for the first) to endTimes[i], its
// local time measured from its start. The last segment ends at 1.01.
struct SegmentedPolynomialCurve
{
    static constexpr int kMaxSegments = 8;
    float segments[kMaxSegments][4] = {};
    float integrationCache[kMaxSegments] = {};
    float doubleIntegrationCache[kMaxSegments] = {};
    float endTimes[kMaxSegments] = {};
    int32_t segmentCount = 0;

    // Leading and trailing constant segments where the keys do not reach 0 and 1, one Hermite
    // segment per key pair, all times scale. The curve must fit (CurveFitsSegmentedForm).
    void Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const;
    void Integrate();
    // 1 beyond the last end time.
    float EvaluateIntegral(float t) const;
    void DoubleIntegrate();
    float EvaluateDoubleIntegral(float t) const;
};

// keys - (1 when the first lies at exactly 0) + (1 when the last is not at exactly 1) < 9.
bool CurveFitsSegmentedForm(const AnimationCurve& curve);

// The real roots of a x^3 + b x^2 + c x + d (at most three); their count.
int CubicPolynomialRoots(float a, float b, float c, float d, float roots[3]);

enum MinMaxCurveState : int16_t
{
    kMinMaxConstant = 0,
    kMinMaxCurve = 1,
    kMinMaxRandomBetweenCurves = 2,
    kMinMaxRandomBetweenConstants = 3
};

class MinMaxCurve
{
public:
    // Scalar 1, constant; the max curve 1 and the min curve 0 from time 0 to 1 (clamped). The
    // fast forms are built, the optimised flag stays false until the next rebuild.
    MinMaxCurve();

    // By the state rule; r in [0, 1] picks between the two curves or constants.
    float Evaluate(float t, float r = 1.0f)
    {
        switch (minMaxState)
        {
        case kMinMaxCurve:
            return optimized ? maxFast.Evaluate(t) : EvaluateCurves(t, r);
        case kMinMaxRandomBetweenCurves:
            return optimized ? (1.0f - r) * minFast.Evaluate(t) + r * maxFast.Evaluate(t) : EvaluateCurves(t, r);
        case kMinMaxRandomBetweenConstants:
            return (1.0f - r) * FirstValue(minCurve) * scalar + r * FirstValue(maxCurve) * scalar;
        default:
            return scalar;
        }
    }
    // The state rule through the general curve evaluation, whatever the optimised flag says.
    float EvaluateCurves(float t, float r);

    // Both fast forms, times the scalar; the answer is stored as the optimised flag.
    bool RebuildTwoSegmentForms();
    // The max curve, and in states 2 and 3 the min curve, fit the segmented form.
    bool FitsSegmentedForm() const;
    // The max curve's form and the min curve's (states 2 and 3) or the max curve's again.
    void BuildSegmentedForms(SegmentedPolynomialCurve& maxForm, SegmentedPolynomialCurve& minForm) const;
    // Scalar times the lowest and highest value the considered curves take on their keys.
    std::pair<float, float> GetValueRange() const;
    // Lowest and highest value of the integral from 0 over [0, 1]; 0 always lies within.
    std::pair<float, float> GetIntegralRange() const;
    std::pair<float, float> GetDoubleIntegralRange() const;

    bool IsOptimized() const { return optimized; }
    int16_t GetState() const { return minMaxState; }
    void SetState(int16_t state) { minMaxState = state; }
    float GetScalar() const { return scalar; }
    void SetScalar(float value) { scalar = value; }

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar, "scalar");
        transfer.Transfer(maxCurve, "maxCurve");
        transfer.Transfer(minCurve, "minCurve");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
        if constexpr (TransferFunction::kIsReading)
            RebuildTwoSegmentForms();
    }

    TwoSegmentCurve maxFast;
    TwoSegmentCurve minFast;
    float scalar;
    int16_t minMaxState;
    bool optimized;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

private:
    // A curve without keys has 0 there.
    static float FirstValue(const AnimationCurve& curve)
    {
        return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
    }
};

// The two-key constant curve of value (times 0 and 1, zero slopes, clamped).
void MakeConstantCurve(AnimationCurve& curve, float value);

// Merged colour and alpha key times (at most 16, ascending, 0 to 65535), the colour at each,
// and for each interval k the reciprocal 0x1000000 / (times[k + 1] - times[k], at least 1) + 1.
struct PrecomputedGradient
{
    ColorRGBA32 colors[16];
    uint32_t times[16];
    uint32_t reciprocals[16];
    uint32_t count = 0;
};

// Normalised time to the 16-bit scale: below 0 (or not a number) 0, above 1 65535.
uint32_t GradientTimeToFixed(float t);
// Fixed-point: white with fewer than two colour keys, alpha 255 with fewer than two alpha
// keys. A gradient claiming more keys than it has room for counts as having none.
ColorRGBA32 EvaluateGradientFixed(const Gradient& gradient, float t);
ColorRGBA32 EvaluateGradientFixedAt(const Gradient& gradient, uint32_t time);
void BuildPrecomputedGradient(const Gradient& gradient, PrecomputedGradient& form);
// White with alpha 255 with fewer than two entries.
ColorRGBA32 EvaluatePrecomputedGradient(const PrecomputedGradient& form, uint32_t time);
inline ColorRGBA32 EvaluatePrecomputedGradient(const PrecomputedGradient& form, float t)
{
    return EvaluatePrecomputedGradient(form, GradientTimeToFixed(t));
}

// a + ((b - a) x weight) >> 8 per channel, weight 0 to 256.
ColorRGBA32 LerpColor32(ColorRGBA32 a, ColorRGBA32 b, uint32_t weight);
// (c x (g + 1)) >> 8 per channel: a gradient channel of 255 keeps the particle's.
inline ColorRGBA32 MultiplyColor32(ColorRGBA32 c, ColorRGBA32 g)
{
    return ColorRGBA32((uint8_t)((c.r * (g.r + 1)) >> 8), (uint8_t)((c.g * (g.g + 1)) >> 8),
                       (uint8_t)((c.b * (g.b + 1)) >> 8), (uint8_t)((c.a * (g.a + 1)) >> 8));
}

enum MinMaxGradientState : int16_t
{
    kMinMaxOneColor = 0,
    kMinMaxOneGradient = 1,
    kMinMaxRandomBetweenColors = 2,
    kMinMaxRandomBetweenGradients = 3
};

struct MinMaxGradient
{
    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 maxColor = ColorRGBA32(255, 255, 255, 255);
    int16_t minMaxState = kMinMaxOneColor;

    // By the state rule with the direct fixed-point gradient evaluation; r8 0 to 255.
    ColorRGBA32 Evaluate(float t, uint32_t r8) const;
    // The max gradient's form, and in state 3 the min gradient's.
    void BuildPrecomputed(PrecomputedGradient& maxForm, PrecomputedGradient& minForm) const;
    // The same rule over the precomputed forms (the colour modules' evaluation).
    ColorRGBA32 EvaluatePrecomputed(const PrecomputedGradient& maxForm, const PrecomputedGradient& minForm,
                                    uint32_t time, uint32_t r8) const;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }
};
