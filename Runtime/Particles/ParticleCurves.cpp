/*
 * Evaluates quantities that vary over a normalised time from 0 to 1: scalars from animation
 * curves, with their first and second integrals, and colours from gradients. Curves become cubic
 * pieces in local time, either two pieces for simple curves or up to eight in the segmented form.
 * Integrate and DoubleIntegrate rewrite the coefficients in place, so a freshly built form takes
 * just one of them, once, and is then read with the matching evaluator. Gradients work in
 * integers, with 16-bit times and weights from 0 to 256, either directly or through a precomputed
 * table that merges colour and alpha keys.
 */
#include "Runtime/Particles/ParticleCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const float kCurveInfinity = std::numeric_limits<float>::infinity();

// The Hermite cubic from key k0 to key k1 in local time, (a, b, c, d); a stepped key pair
// (an infinite slope on either side) holds the left value.
void HermiteSegment(const Keyframe& k0, const Keyframe& k1, float out[4])
{
    // Two keys at the same time would otherwise divide by zero below.
    const float dx = std::max(k1.time - k0.time, 0.0001f);
    const float dy = k1.value - k0.value;
    const float s0 = k0.outSlope;
    const float s1 = k1.inSlope;
    if (std::isinf(s0) || std::isinf(s1))
    {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = k0.value;
        return;
    }
    // Solved so that value and slope match both keys. From 0 to 1 over a length of 1 with flat
    // slopes this gives a = -2 and b = 3, which is 0.5 halfway.
    out[0] = (dx * s0 + dx * s1 - 2.0f * dy) / (dx * dx * dx);
    out[1] = (3.0f * dy - 2.0f * dx * s0 - dx * s1) / (dx * dx);
    out[2] = s0;
    out[3] = k0.value;
}

// A cubic is linear in its coefficients, so scaling all four scales its value and its integrals
// alike.
void ScaleSegment(float segment[4], float scale)
{
    for (int i = 0; i < 4; ++i)
        segment[i] *= scale;
}

float Cubic(const float s[4], float x)
{
    return ((s[0] * x + s[1]) * x + s[2]) * x + s[3];
}

// The raw cubic's integral from 0 to length.
float CubicIntegral(const float s[4], float length)
{
    // Takes the coefficients as HermiteSegment leaves them, so it must run before they are divided
    // for integration. The cubic (-2, 3, 0, 0) over length 1 gives 1 - 0.5 = 0.5.
    return length * (s[3] + length * (s[2] * 0.5f + length * (s[1] / 3.0f + length * s[0] * 0.25f)));
}

void Widen(std::pair<float, float>& range, float value)
{
    range.first = std::min(range.first, value);
    range.second = std::max(range.second, value);
}

// The roots of a x^2 + b x + c, the way the value range takes them.
int QuadraticRoots(float a, float b, float c, float roots[2])
{
    // With almost no square term the formula would divide by nearly zero, so the equation is
    // solved as a line; a constant reports no roots.
    if (std::fabs(a) < 1e-5f)
    {
        if (std::fabs(b) > 1e-5f)
        {
            roots[0] = -c / b;
            return 1;
        }
        return 0;
    }
    const float discriminant = b * b - 4.0f * a * c;
    // Written negated so that a NaN discriminant also ends here. A double root is returned twice,
    // which does no harm when widening a range.
    if (!(discriminant >= 0.0f))
        return 0;
    const float root = std::sqrt(discriminant);
    roots[0] = (-b + root) / (2.0f * a);
    roots[1] = (-b - root) / (2.0f * a);
    return 2;
}

// Between two keys a cubic can turn only where its derivative is zero, so those points and the
// segment ends are tried. An empty curve leaves the range as it came.
void WidenByCurveValues(const AnimationCurve& curve, std::pair<float, float>& range)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    Widen(range, curve.GetKey(0).value);
    for (int i = 0; i + 1 < count; ++i)
    {
        float segment[4];
        HermiteSegment(curve.GetKey(i), curve.GetKey(i + 1), segment);
        const float length = curve.GetKey(i + 1).time - curve.GetKey(i).time;
        float roots[2];
        // The coefficients of the derivative 3a x^2 + 2b x + c, in time measured from the
        // segment's first key.
        const int found = QuadraticRoots(3.0f * segment[0], 2.0f * segment[1], segment[2], roots);
        for (int r = 0; r < found; ++r)
            if (roots[r] >= 0.0f && roots[r] < length)
                Widen(range, Cubic(segment, roots[r]));
        Widen(range, Cubic(segment, length));
    }
}

// The integral's extremes of an integrated two-segment form: at the roots of each segment's
// derivative that fall within it and at each segment's end.
void WidenByTwoSegmentIntegral(const TwoSegmentCurve& form, std::pair<float, float>& range)
{
    const float starts[2] = {0.0f, form.split};
    const float ends[2] = {form.split, 1.0f};
    for (int i = 0; i < 2; ++i)
    {
        const float* s = form.segments[i];
        float roots[3];
        // The form must already be integrated. Multiplying by 4, 3 and 2 undoes the division made
        // there and gives back the curve itself, whose zeros are where the integral turns.
        const int found = CubicPolynomialRoots(4.0f * s[0], 3.0f * s[1], 2.0f * s[2], s[3], roots);
        for (int r = 0; r < found; ++r)
        {
            // Roots are in the segment's local time; adding its start makes them comparable with
            // the form's time.
            const float t = starts[i] + roots[r];
            if (starts[i] <= t && t < ends[i])
                Widen(range, form.EvaluateIntegral(t));
        }
        Widen(range, form.EvaluateIntegral(ends[i]));
    }
}

// Follows the two-segment version with a variable number of pieces. Build ends the last piece at
// 1.01, so the range takes in that small stretch past 1 as well.
void WidenBySegmentedIntegral(const SegmentedPolynomialCurve& form, std::pair<float, float>& range)
{
    for (int i = 0; i < form.segmentCount; ++i)
    {
        const float start = i == 0 ? 0.0f : form.endTimes[i - 1];
        const float* s = form.segments[i];
        float roots[3];
        const int found = CubicPolynomialRoots(4.0f * s[0], 3.0f * s[1], 2.0f * s[2], s[3], roots);
        for (int r = 0; r < found; ++r)
        {
            const float t = start + roots[r];
            if (start <= t && t < form.endTimes[i])
                Widen(range, form.EvaluateIntegral(t));
        }
        Widen(range, form.EvaluateIntegral(form.endTimes[i]));
    }
}

// Samples at steps of 0.05 instead of solving for the turning points, so the range is an estimate.
// Time 0 is left out because the callers start from a range holding 0, the value there.
template <class Form>
void WidenByDoubleIntegralSamples(const Form& form, std::pair<float, float>& range)
{
    for (int k = 1; k <= 20; ++k)
        Widen(range, form.EvaluateDoubleIntegral((float)k * 0.05f));
}

// A weight of 256 reaches b exactly. From 200 to 100 with weight 128, the difference of -100
// becomes -50 and the result is 150. The signed casts matter, as an unsigned difference would wrap
// when b is below a.
int32_t Channel(uint32_t a, uint32_t b, uint32_t weight)
{
    // Arithmetic shift of the signed difference: the result stays within a and b.
    return (int32_t)a + (((int32_t)b - (int32_t)a) * (int32_t)weight >> 8);
}

// The index i of the first key pair (i, i + 1) whose end time reaches time (clamped into the
// keys' range), and the weight of its end key, 0 to 256.
void FindGradientInterval(const uint16_t* times, int count, uint32_t time, int& index, uint32_t& weight)
{
    // Needs at least two keys, which the callers check. Times before the first or after the last
    // key take that key's colour.
    time = std::clamp<uint32_t>(time, times[0], times[count - 1]);
    index = count - 2;
    for (int i = 0; i + 1 < count; ++i)
        if (times[i + 1] >= time)
        {
            index = i;
            break;
        }
    // Keys stored out of order give a meaningless colour, never undefined arithmetic.
    const uint32_t span = std::max<uint32_t>((uint32_t)times[index + 1] - times[index], 1u);
    const uint32_t offset = time >= times[index] ? time - times[index] : 0u;
    // An offset of at most 65535 still fits in 32 bits after the shift by 16. For keys at 0 and
    // 65535 and time 32768, the quotient is 32768 and the weight 128; at the end key it is 256.
    weight = std::min<uint32_t>(((offset << 16) / span) >> 8, 256u);
}
} // namespace

// ---- Two-segment form ------------------------------------------------------------------------

void TwoSegmentCurve::Integrate()
{
    // Divides by 4, 3 and 2, the powers the terms gain; d needs no change. The missing factor of x
    // is supplied by EvaluateIntegral. A second call would divide again.
    for (float* s : segments)
    {
        s[0] *= 0.25f;
        s[1] /= 3.0f;
        s[2] *= 0.5f;
    }
}

// Splits t into the time spent in each segment, so no branch is needed: before the split w is 0
// and the second sum vanishes. For a constant 2 with the split at 0.5, t = 0.75 gives 1 + 0.5 =
// 1.5.
float TwoSegmentCurve::EvaluateIntegral(float t) const
{
    const float u = std::min(t, split);
    const float w = std::max(t - split, 0.0f);
    const float* s0 = segments[0];
    const float* s1 = segments[1];
    return u * (s0[3] + u * (s0[2] + u * (s0[1] + s0[0] * u))) + w * (s1[3] + w * (s1[2] + w * (s1[1] + s1[0] * w)));
}

void TwoSegmentCurve::DoubleIntegrate()
{
    // Has to come first, while the coefficients are still those of the curve. It is the area under
    // the first segment, which the evaluator needs past the split.
    splitIntegral = CubicIntegral(segments[0], split);
    for (float* s : segments)
    {
        // Integrating x^3 twice gives x^5 / 20, and likewise 12, 6 and 2 for the lower terms; the
        // evaluator supplies the remaining x^2.
        s[0] /= 20.0f;
        s[1] /= 12.0f;
        s[2] /= 6.0f;
        s[3] *= 0.5f;
    }
}

// Past the split, the first segment's area keeps adding in proportion to w. For a constant 2 with
// the split at 0.5, t = 1 gives 0.5 * 1 + 0.25 + 0.25 = 1, which is 2 * t^2 / 2.
float TwoSegmentCurve::EvaluateDoubleIntegral(float t) const
{
    const float u = std::min(t, split);
    const float w = std::max(t - split, 0.0f);
    const float* s0 = segments[0];
    const float* s1 = segments[1];
    return w * splitIntegral + u * u * (s0[3] + u * (s0[2] + u * (s0[1] + s0[0] * u))) +
           w * w * (s1[3] + w * (s1[2] + w * (s1[1] + s1[0] * w)));
}

// No key or one key means a constant. Otherwise the keys must span 0 to 1, as the form has no
// piece for the value held before the first key or after the last.
bool CurveFitsTwoSegmentForm(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count > 3)
        return false;
    if (count <= 1)
        return true;
    return std::fabs(curve.GetKey(0).time) < 1e-4f && std::fabs(curve.GetKey(count - 1).time - 1.0f) < 1e-4f;
}

// On false the form is left in its default state. The scale is baked into the coefficients, so a
// later change of scale needs a new build.
bool BuildTwoSegmentCurve(const AnimationCurve& curve, float scale, TwoSegmentCurve& form)
{
    form = TwoSegmentCurve();
    if (!CurveFitsTwoSegmentForm(curve))
        return false;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        // Both segments get the value, so the result does not depend on which side of the split
        // the time falls.
        form.segments[0][3] = form.segments[1][3] = curve.GetKey(0).value * scale;
        return true;
    }
    HermiteSegment(curve.GetKey(0), curve.GetKey(1), form.segments[0]);
    if (count == 3)
    {
        HermiteSegment(curve.GetKey(1), curve.GetKey(2), form.segments[1]);
        // Only a three-key curve moves the split; the others keep the default.
        form.split = curve.GetKey(1).time;
    }
    else
        std::copy(form.segments[0], form.segments[0] + 4, form.segments[1]);
    ScaleSegment(form.segments[0], scale);
    ScaleSegment(form.segments[1], scale);
    return true;
}

// ---- Segmented form --------------------------------------------------------------------------

bool CurveFitsSegmentedForm(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    // Counts the pieces: one per key pair, plus a held piece at either end that the keys do not
    // reach. Keys at 0.2, 0.5 and 0.9 need 3 - 0 + 1 = 4. Eight is the most accepted.
    const int segments =
        count - (curve.GetKey(0).time == 0.0f ? 1 : 0) + (curve.GetKey(count - 1).time != 1.0f ? 1 : 0);
    return segments < 9;
}

// An empty curve or one with too many pieces ends up as a single piece left at its reset values,
// with no error reported; FitsSegmentedForm is how a caller finds out beforehand.
void SegmentedPolynomialCurve::Build(const AnimationCurve& curve, float scale)
{
    *this = SegmentedPolynomialCurve();
    segmentCount = 1;
    // Ending a little past 1 lets a time of 1, or slightly more through rounding, still find its
    // piece.
    endTimes[0] = 1.01f;
    const int count = curve.GetKeyCount();
    if (count == 0 || !CurveFitsSegmentedForm(curve))
        return;
    if (count == 1)
    {
        segments[0][3] = curve.GetKey(0).value * scale;
        return;
    }
    int n = 0;
    if (curve.GetKey(0).time != 0.0f)
    {
        // A held piece sets only the constant term. Values are stored unscaled here, as the loop
        // at the end scales all pieces together.
        segments[n][3] = curve.GetKey(0).value;
        endTimes[n++] = curve.GetKey(0).time;
    }
    for (int i = 0; i + 1 < count; ++i)
    {
        HermiteSegment(curve.GetKey(i), curve.GetKey(i + 1), segments[n]);
        endTimes[n++] = curve.GetKey(i + 1).time;
    }
    if (curve.GetKey(count - 1).time != 1.0f)
    {
        segments[n][3] = curve.GetKey(count - 1).value;
        endTimes[n++] = 1.01f;
    }
    segmentCount = n;
    // Also needed when the last key sits at exactly 1, where the loop above stored 1 as the end.
    endTimes[n - 1] = 1.01f;
    for (int i = 0; i < n; ++i)
        ScaleSegment(segments[i], scale);
}

// Each piece is evaluated in time from its own start, which is the end of the piece before. Past
// the last end the last cubic is simply continued.
float SegmentedPolynomialCurve::Evaluate(float t) const
{
    for (int i = 0; i < segmentCount; ++i)
        if (t <= endTimes[i])
            return Cubic(segments[i], t - (i == 0 ? 0.0f : endTimes[i - 1]));
    return Cubic(segments[segmentCount - 1], t - (segmentCount > 1 ? endTimes[segmentCount - 2] : 0.0f));
}

void SegmentedPolynomialCurve::Integrate()
{
    // integrationCache[i] holds the area from 0 to the start of piece i. It is summed before the
    // coefficients are divided, because CubicIntegral expects the curve's own.
    integrationCache[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float length = endTimes[i] - (i == 0 ? 0.0f : endTimes[i - 1]);
        integrationCache[i + 1] = integrationCache[i] + CubicIntegral(segments[i], length);
    }
    for (int i = 0; i < segmentCount; ++i)
    {
        segments[i][0] *= 0.25f;
        segments[i][1] /= 3.0f;
        segments[i][2] *= 0.5f;
    }
}

// The area up to the piece's start plus the part within it. Needs Integrate first, and t no
// greater than the last end.
float SegmentedPolynomialCurve::EvaluateIntegral(float t) const
{
    for (int i = 0; i < segmentCount; ++i)
        if (t <= endTimes[i])
        {
            const float x = t - (i == 0 ? 0.0f : endTimes[i - 1]);
            const float* s = segments[i];
            return integrationCache[i] + x * (s[3] + x * (s[2] + x * (s[1] + s[0] * x)));
        }
    return 1.0f;
}

// The order of the three steps matters: the areas need the original coefficients, and the double
// integrals need both those areas and the divided coefficients.
void SegmentedPolynomialCurve::DoubleIntegrate()
{
    integrationCache[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float length = endTimes[i] - (i == 0 ? 0.0f : endTimes[i - 1]);
        integrationCache[i + 1] = integrationCache[i] + CubicIntegral(segments[i], length);
    }
    for (int i = 0; i < segmentCount; ++i)
    {
        segments[i][0] /= 20.0f;
        segments[i][1] /= 12.0f;
        segments[i][2] /= 6.0f;
        segments[i][3] *= 0.5f;
    }
    doubleIntegrationCache[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float length = std::max(endTimes[i] - (i == 0 ? 0.0f : endTimes[i - 1]), 0.0f);
        const float* s = segments[i];
        // Over a piece, the double integral grows by the area already gathered times the length,
        // plus the piece's own double integral.
        doubleIntegrationCache[i + 1] = doubleIntegrationCache[i] + length * integrationCache[i] +
                                        length * length * (s[3] + length * (s[2] + length * (s[1] + s[0] * length)));
    }
}

// Reads both caches, so it is valid only after DoubleIntegrate, not after Integrate.
float SegmentedPolynomialCurve::EvaluateDoubleIntegral(float t) const
{
    for (int i = 0; i < segmentCount; ++i)
        if (t <= endTimes[i])
        {
            const float x = t - (i == 0 ? 0.0f : endTimes[i - 1]);
            const float* s = segments[i];
            return doubleIntegrationCache[i] + x * integrationCache[i] +
                   x * x * (s[3] + x * (s[2] + x * (s[1] + s[0] * x)));
        }
    return 1.0f;
}

// Returns how many real roots were written; they are neither sorted nor limited to a range, so
// callers filter them. One root is found in closed form and the others from the quadratic that
// remains.
int CubicPolynomialRoots(float a, float b, float c, float d, float roots[3])
{
    if (std::fabs(a) >= 1e-4f)
    {
        const double A = a, B = b, C = c, D = d;
        // Substituting x = y - f removes the square term and leaves y^3 + 3g y + 2e = 0, whose
        // discriminant decides between the two branches.
        const double f = B / (3.0 * A);
        const double g = C / (3.0 * A) - f * f;
        const double h = g * g * g;
        const double e = D / (2.0 * A) + f * f * f - C * f / (2.0 * A);
        const double discriminant = h + e * e;
        double x;
        if (discriminant >= 0.0)
        {
            const double q = std::cbrt(std::sqrt(discriminant) - e);
            x = q - f - g / q;
        }
        else
        {
            // Three distinct real roots. A negative discriminant means h is negative and |e| is
            // below m, so both the square root and acos are defined. For x^3 - x this yields 1,
            // and the quadratic then gives 0 and -1.
            const double m = std::sqrt(-h);
            const double angle = std::acos(-e / m);
            const double root = std::cbrt(m);
            x = (root - g / root) * std::cos(angle / 3.0) - f;
        }
        roots[0] = (float)x;
        // The quadratic left after dividing out (y - x).
        const float qa = a;
        const float qb = a * roots[0] + b;
        const float qc = b * roots[0] + c + a * roots[0] * roots[0];
        if (std::fabs(qa) < 1e-5f)
        {
            if (std::fabs(qb) > 1e-5f)
            {
                roots[1] = -qc / qb;
                return 2;
            }
            return 1;
        }
        const float discriminant2 = qb * qb - 4.0f * qa * qc;
        // The other two roots are complex, so only the first is reported.
        if (!(discriminant2 >= 0.0f))
            return 1;
        const float root = std::sqrt(discriminant2);
        roots[1] = (0.5f / qa) * (root - qb);
        roots[2] = (0.5f / qa) * (-root - qb);
        return 3;
    }
    // Too little of a cubic: solved as a quadratic, or as a line when b is small as well. A
    // constant has no roots to report, even if it is zero everywhere.
    if (std::fabs(b) < 1e-5f)
    {
        if (std::fabs(c) > 1e-5f)
        {
            roots[0] = -d / c;
            return 1;
        }
        return 0;
    }
    const float discriminant = c * c - 4.0f * b * d;
    if (!(discriminant >= 0.0f))
        return 0;
    const float root = std::sqrt(discriminant);
    roots[0] = (0.5f / b) * (root - c);
    roots[1] = (0.5f / b) * (-root - c);
    return 2;
}

// ---- MinMaxCurve -----------------------------------------------------------------------------

void MakeConstantCurve(AnimationCurve& curve, float value)
{
    // Keys at 0 and 1 make the curve pass the test for the two-segment form.
    Keyframe keys[2];
    KeyframeInit(keys[0], value, 0.0f);
    KeyframeInit(keys[1], value, 1.0f);
    curve.SetKeys(keys, 2);
    curve.SetPreInfinity(kCurveWrapClamp);
    curve.SetPostInfinity(kCurveWrapClamp);
}

MinMaxCurve::MinMaxCurve() : scalar(1.0f), minMaxState(kMinMaxConstant), optimized(false)
{
    MakeConstantCurve(maxCurve, 1.0f);
    MakeConstantCurve(minCurve, 0.0f);
    RebuildTwoSegmentForms();
    // The rebuild has just raised the flag for the constant state. While it is down, the integral
    // ranges are worked out through the segmented forms.
    optimized = false;
}

// r blends from the minimum at 0 to the maximum at 1. With first values 2 and 6, scalar 1 and r
// 0.25, two constants give 1.5 + 1.5 = 3. The constant state ignores the curves and returns the
// scalar.
float MinMaxCurve::EvaluateCurves(float t, float r)
{
    switch (minMaxState)
    {
    case kMinMaxCurve:
        return AnimationCurveEvaluate(maxCurve, t) * scalar;
    case kMinMaxRandomBetweenCurves:
        return (1.0f - r) * (AnimationCurveEvaluate(minCurve, t) * scalar) +
               r * (AnimationCurveEvaluate(maxCurve, t) * scalar);
    case kMinMaxRandomBetweenConstants:
        return (1.0f - r) * FirstValue(minCurve) * scalar + r * FirstValue(maxCurve) * scalar;
    default:
        return scalar;
    }
}

// Must run again after a change to the scalar, the state or a curve, since the forms hold copies
// with the scalar multiplied in.
bool MinMaxCurve::RebuildTwoSegmentForms()
{
    if (minMaxState == kMinMaxConstant)
    {
        // The form of the two-key constant curve of the scalar (zero slopes): d alone.
        maxFast = TwoSegmentCurve();
        maxFast.segments[0][3] = maxFast.segments[1][3] = scalar;
        minFast = maxFast;
        optimized = true;
        return true;
    }
    const bool maxBuilt = BuildTwoSegmentCurve(maxCurve, scalar, maxFast);
    const bool usesMin = minMaxState == kMinMaxRandomBetweenCurves || minMaxState == kMinMaxRandomBetweenConstants;
    // States without a minimum use the maximum curve for both forms, so blending between them
    // gives the same value whatever the random number.
    const bool minBuilt = BuildTwoSegmentCurve(usesMin ? minCurve : maxCurve, scalar, minFast);
    optimized = maxBuilt && minBuilt;
    return optimized;
}

// The minimum curve counts only in the states that read it; an unused one with many keys does not
// stand in the way.
bool MinMaxCurve::FitsSegmentedForm() const
{
    const bool usesMin = minMaxState == kMinMaxRandomBetweenCurves || minMaxState == kMinMaxRandomBetweenConstants;
    return CurveFitsSegmentedForm(maxCurve) && (!usesMin || CurveFitsSegmentedForm(minCurve));
}

void MinMaxCurve::BuildSegmentedForms(SegmentedPolynomialCurve& maxForm, SegmentedPolynomialCurve& minForm) const
{
    const bool usesMin = minMaxState == kMinMaxRandomBetweenCurves || minMaxState == kMinMaxRandomBetweenConstants;
    maxForm.Build(maxCurve, scalar);
    minForm.Build(usesMin ? minCurve : maxCurve, scalar);
}

std::pair<float, float> MinMaxCurve::GetValueRange() const
{
    // Starts inverted so that the first value widened sets both ends.
    std::pair<float, float> range(kCurveInfinity, -kCurveInfinity);
    WidenByCurveValues(maxCurve, range);
    if (minMaxState == kMinMaxRandomBetweenCurves || minMaxState == kMinMaxRandomBetweenConstants)
        WidenByCurveValues(minCurve, range);
    // The curves were measured without the scalar, so it is applied here; the integral ranges use
    // forms that already contain it.
    return {scalar * range.first, scalar * range.second};
}

std::pair<float, float> MinMaxCurve::GetIntegralRange() const
{
    // An integral from 0 starts at 0, so that value belongs to the range from the outset.
    std::pair<float, float> range(0.0f, 0.0f);
    if (optimized)
    {
        // Works on copies, because Integrate would otherwise spoil the stored forms for later
        // evaluation.
        TwoSegmentCurve forms[2] = {maxFast, minFast};
        for (TwoSegmentCurve& form : forms)
        {
            form.Integrate();
            WidenByTwoSegmentIntegral(form, range);
        }
        return range;
    }
    SegmentedPolynomialCurve forms[2];
    BuildSegmentedForms(forms[0], forms[1]);
    for (SegmentedPolynomialCurve& form : forms)
    {
        form.Integrate();
        WidenBySegmentedIntegral(form, range);
    }
    return range;
}

std::pair<float, float> MinMaxCurve::GetDoubleIntegralRange() const
{
    std::pair<float, float> range(0.0f, 0.0f);
    if (optimized)
    {
        TwoSegmentCurve forms[2] = {maxFast, minFast};
        for (TwoSegmentCurve& form : forms)
        {
            // Applied to the plain copy, in place of Integrate and not after it.
            form.DoubleIntegrate();
            WidenByDoubleIntegralSamples(form, range);
        }
        return range;
    }
    SegmentedPolynomialCurve forms[2];
    BuildSegmentedForms(forms[0], forms[1]);
    for (SegmentedPolynomialCurve& form : forms)
    {
        form.DoubleIntegrate();
        WidenByDoubleIntegralSamples(form, range);
    }
    return range;
}

// ---- Gradients -------------------------------------------------------------------------------

uint32_t GradientTimeToFixed(float t)
{
    // The negated test sends NaN to 0 along with negative times, before the conversion to an
    // integer.
    if (!(t > 0.0f))
        return 0;
    if (t > 1.0f)
        return 65535;
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 32767.5 + 0.5 = 32768.
    return (uint32_t)(t * 65535.0f + 0.5f);
}

// Weight 256 reaches b, while 255 stops just short: a channel going from 0 to 255 gives 254.
ColorRGBA32 LerpColor32(ColorRGBA32 a, ColorRGBA32 b, uint32_t weight)
{
    return ColorRGBA32((uint8_t)Channel(a.r, b.r, weight), (uint8_t)Channel(a.g, b.g, weight),
                       (uint8_t)Channel(a.b, b.b, weight), (uint8_t)Channel(a.a, b.a, weight));
}

ColorRGBA32 EvaluateGradientFixedAt(const Gradient& gradient, uint32_t time)
{
    // Stays white and opaque where there are too few keys, separately for colour and for alpha.
    ColorRGBA32 result(255, 255, 255, 255);
    if (!gradient.HasValidKeyCounts())
        return result;
    if (gradient.m_NumColorKeys >= 2)
    {
        int i;
        uint32_t weight;
        FindGradientInterval(gradient.m_ColorTimes, gradient.m_NumColorKeys, time, i, weight);
        const ColorRGBA32 c0 = gradient.m_Keys[i];
        const ColorRGBA32 c1 = gradient.m_Keys[i + 1];
        result.r = (uint8_t)Channel(c0.r, c1.r, weight);
        result.g = (uint8_t)Channel(c0.g, c1.g, weight);
        result.b = (uint8_t)Channel(c0.b, c1.b, weight);
    }
    // Alpha has its own key times and count but shares the m_Keys array, so its interval is
    // searched separately.
    if (gradient.m_NumAlphaKeys >= 2)
    {
        int i;
        uint32_t weight;
        FindGradientInterval(gradient.m_AlphaTimes, gradient.m_NumAlphaKeys, time, i, weight);
        result.a = (uint8_t)Channel(gradient.m_Keys[i].a, gradient.m_Keys[i + 1].a, weight);
    }
    return result;
}

ColorRGBA32 EvaluateGradientFixed(const Gradient& gradient, float t)
{
    return EvaluateGradientFixedAt(gradient, GradientTimeToFixed(t));
}

void BuildPrecomputedGradient(const Gradient& gradient, PrecomputedGradient& form)
{
    // Set first so that a gradient with invalid key counts leaves a form that evaluates to white.
    form.count = 0;
    if (!gradient.HasValidKeyCounts())
        return;
    // Between two neighbouring times of the merged list both colour and alpha change linearly, so
    // a single blend per lookup can serve all four channels.
    uint32_t times[2 * Gradient::kMaxKeys];
    int count = 0;
    for (int i = 0; i < gradient.m_NumColorKeys; ++i)
        times[count++] = gradient.m_ColorTimes[i];
    for (int i = 0; i < gradient.m_NumAlphaKeys; ++i)
        times[count++] = gradient.m_AlphaTimes[i];
    std::sort(times, times + count);
    // Removing duplicates relies on the sort, since std::unique only drops equal neighbours.
    count = (int)(std::unique(times, times + count) - times);
    for (int k = 0; k < count; ++k)
    {
        form.times[k] = times[k];
        form.colors[k] = EvaluateGradientFixedAt(gradient, times[k]);
    }
    for (int k = 0; k + 1 < count; ++k)
        form.reciprocals[k] = 0x1000000u / std::max<uint32_t>(times[k + 1] - times[k], 1u) + 1u;
    form.count = (uint32_t)count;
}

ColorRGBA32 EvaluatePrecomputedGradient(const PrecomputedGradient& form, uint32_t time)
{
    if (form.count < 2)
        return ColorRGBA32(255, 255, 255, 255);
    const uint32_t n = form.count;
    // Holds the end colours outside the keys and keeps the subtraction of the interval's start
    // from going below zero.
    time = std::clamp<uint32_t>(time, form.times[0], form.times[n - 1]);
    uint32_t k = n - 2;
    for (uint32_t i = 0; i + 1 < n; ++i)
        if (form.times[i + 1] >= time)
        {
            k = i;
            break;
        }
    // The reciprocal of an interval of 1 with an offset of 1 gives 256 at most.
    const uint32_t weight = std::min<uint32_t>((uint32_t)(((uint64_t)form.reciprocals[k] * (time - form.times[k])) >> 16), 256u);
    return LerpColor32(form.colors[k], form.colors[k + 1], weight);
}

// r8 is the blend weight, with 0 giving the minimum side; a single gradient and the plain colour
// ignore it.
ColorRGBA32 MinMaxGradient::Evaluate(float t, uint32_t r8) const
{
    switch (minMaxState)
    {
    case kMinMaxOneGradient:
        return EvaluateGradientFixed(maxGradient, t);
    case kMinMaxRandomBetweenColors:
        return LerpColor32(minColor, maxColor, r8);
    case kMinMaxRandomBetweenGradients:
        return LerpColor32(EvaluateGradientFixed(minGradient, t), EvaluateGradientFixed(maxGradient, t), r8);
    default:
        return maxColor;
    }
}

void MinMaxGradient::BuildPrecomputed(PrecomputedGradient& maxForm, PrecomputedGradient& minForm) const
{
    BuildPrecomputedGradient(maxGradient, maxForm);
    // In the other states minForm is left untouched, and EvaluatePrecomputed does not read it
    // there.
    if (minMaxState == kMinMaxRandomBetweenGradients)
        BuildPrecomputedGradient(minGradient, minForm);
}

// Gives the counterpart of Evaluate for time already in 16-bit steps. The forms must have been
// built under the present state and gradients, while the two plain colours are read directly.
ColorRGBA32 MinMaxGradient::EvaluatePrecomputed(const PrecomputedGradient& maxForm,
                                                const PrecomputedGradient& minForm, uint32_t time, uint32_t r8) const
{
    switch (minMaxState)
    {
    case kMinMaxOneGradient:
        return EvaluatePrecomputedGradient(maxForm, time);
    case kMinMaxRandomBetweenColors:
        return LerpColor32(minColor, maxColor, r8);
    case kMinMaxRandomBetweenGradients:
        return LerpColor32(EvaluatePrecomputedGradient(minForm, time), EvaluatePrecomputedGradient(maxForm, time), r8);
    default:
        return maxColor;
    }
}
