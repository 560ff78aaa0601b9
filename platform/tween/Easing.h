#pragma once
// The easing curves both tweening kits share: Robert Penner's equations written as the share
// of the way from start to end at a moment t of a tween (0 at its start, 1 at its end), plus a
// spring that overshoots and settles and a punch that swings toward the end and back.
//
// Every curve is exact at its ends: 0 at t <= 0 and 1 at t >= 1, the punch 0 at both, so a
// finished tween stands exactly on its end value (or, punched, on its start). A t that is no
// number counts as 0.

namespace Tween
{
enum class EaseCurve
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    Spring,
    Punch
};

// The share of the way at t; the value of a tween is start + (end - start) × Ease(curve, t).
float Ease(EaseCurve curve, float t);
// Whether the curve comes back to its start at the end.
inline bool ReturnsToStart(EaseCurve curve)
{
    return curve == EaseCurve::Punch;
}
} // namespace Tween
