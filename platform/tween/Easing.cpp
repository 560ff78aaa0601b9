/*
 * Maps the progress of a tween, 0 to 1, to an eased fraction of the way. Ease settles the two ends
 * itself and hands values strictly between them to Inside, which evaluates the formula of the
 * chosen curve. The bounce and elastic shapes have helpers, which the in-out variants reuse at
 * half scale for each half. The functions keep no state, and the back, elastic, spring and punch
 * curves leave the range 0 to 1 on the way.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace Tween
{
namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// How far the back curves pull back before they go: about a tenth of the way.
constexpr float kBackOvershoot = 1.70158f;
// The in-out back curve pulls back as far in each half as the others do in the whole.
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;
// The elastic curves swing with a period of 0.3 of the tween (0.45 for the in-out one, whose
// halves are each half as long).
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPeriodInOut = 0.45f;
// sin(3πt)(1 - t)² peaks at about 0.7164 near t = 0.141; the punch reaches the end value there.
constexpr float kPunchScale = 1.3958744f;

float OutBounce(float t)
{
    if (t < 1.0f / 2.75f)
        return 7.5625f * t * t;
    if (t < 2.0f / 2.75f)
    {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f)
    {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InElastic(float t, float period)
{
    // The quarter-period shift puts the sine at -1 when t reaches 1, so the curve ends on 1. At
    // the start it is only close to 0, which is why Ease handles the ends.
    float s = period / 4.0f;
    t -= 1.0f;
    return -std::exp2(10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
}

float OutElastic(float t, float period)
{
    float s = period / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

// t strictly inside (0, 1).
float Inside(EaseCurve curve, float t)
{
    switch (curve)
    {
    case EaseCurve::Linear:
        return t;
    case EaseCurve::InQuad:
        return t * t;
    case EaseCurve::OutQuad:
        return -t * (t - 2.0f);
    case EaseCurve::InOutQuad:
        // The halves meet at 0.5: 2 * 0.25 on the left, -0.5 + 2 - 1 on the right.
        return t < 0.5f ? 2.0f * t * t : -2.0f * t * t + 4.0f * t - 1.0f;
    case EaseCurve::InCubic:
        return t * t * t;
    case EaseCurve::OutCubic:
    {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case EaseCurve::InOutCubic:
    {
        if (t < 0.5f)
            return 4.0f * t * t * t;
        // Over the second half u runs from -1 to 0, so the curve ends flat at 1; t = 0.75 gives u
        // = -0.5 and 0.9375. The other in-out curves that use u in their second half work the same
        // way.
        float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * u + 2.0f);
    }
    case EaseCurve::InQuart:
        return t * t * t * t;
    case EaseCurve::OutQuart:
    {
        float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    case EaseCurve::InOutQuart:
    {
        if (t < 0.5f)
            return 8.0f * t * t * t * t;
        float u = 2.0f * t - 2.0f;
        return 1.0f - 0.5f * u * u * u * u;
    }
    case EaseCurve::InQuint:
        return t * t * t * t * t;
    case EaseCurve::OutQuint:
    {
        float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case EaseCurve::InOutQuint:
    {
        if (t < 0.5f)
            return 16.0f * t * t * t * t * t;
        float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * u * u * u + 2.0f);
    }
    case EaseCurve::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case EaseCurve::OutSine:
        return std::sin(t * kPi / 2.0f);
    case EaseCurve::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case EaseCurve::InExpo:
        // Tends to 2^-10, about 0.001, rather than 0 at the start; Ease supplies the exact 0.
        return std::exp2(10.0f * (t - 1.0f));
    case EaseCurve::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case EaseCurve::InOutExpo:
        return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case EaseCurve::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case EaseCurve::OutCirc:
    {
        float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case EaseCurve::InOutCirc:
    {
        if (t < 0.5f)
            return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case EaseCurve::InBounce:
        // The out curve with time and value both reversed.
        return 1.0f - OutBounce(1.0f - t);
    case EaseCurve::OutBounce:
        return OutBounce(t);
    case EaseCurve::InOutBounce:
        // At t = 0.25 this is 0.5 * (1 - OutBounce(0.5)) = 0.5 * (1 - 0.765625), about 0.117.
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    case EaseCurve::InBack:
        // Negative until t is about 0.63, with its lowest value of about -0.1 near t = 0.42.
        return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case EaseCurve::OutBack:
    {
        float u = t - 1.0f;
        return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
    }
    case EaseCurve::InOutBack:
    {
        constexpr float s = kBackOvershootInOut;
        if (t < 0.5f)
        {
            float u = 2.0f * t;
            return 0.5f * (u * u * ((s + 1.0f) * u - s));
        }
        float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case EaseCurve::InElastic:
        return InElastic(t, kElasticPeriod);
    case EaseCurve::OutElastic:
        return OutElastic(t, kElasticPeriod);
    case EaseCurve::InOutElastic:
        return t < 0.5f ? 0.5f * InElastic(2.0f * t, kElasticPeriodInOut)
                        : 0.5f * OutElastic(2.0f * t - 1.0f, kElasticPeriodInOut) + 0.5f;
    // The cosine first crosses zero at t = 0.2, where the curve passes the end value; at t = 0.3
    // it stands at about 1.08. The factor 1 - t brings the swing to zero at the end.
    case EaseCurve::Spring:
        // Runs past the end by about a tenth, comes back, and settles.
        return 1.0f - std::cos(t * kPi * 2.5f) * std::exp(-6.0f * t) * (1.0f - t);
    case EaseCurve::Punch:
        // Swings to the other side between t = 1/3 and 2/3, about -0.35 at the middle, and fades
        // to 0 at the end.
        return kPunchScale * std::sin(3.0f * kPi * t) * (1.0f - t) * (1.0f - t);
    }
    // A value that matches no case is treated as linear.
    return t;
}
} // namespace

float Ease(EaseCurve curve, float t)
{
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0.0f))
        return 0.0f;
    // Curves that finish where they began end at 0. A new curve of that kind must be known to
    // ReturnsToStart, or it would jump to 1 on the last step.
    if (t >= 1.0f)
        return ReturnsToStart(curve) ? 0.0f : 1.0f;
    return Inside(curve, t);
}
} // namespace Tween
