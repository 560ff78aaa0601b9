// The easing curves both kits share: exact ends for every curve, the punch back on its start,
// the shapes that tell the curves apart, and times outside the tween.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Easing.h"

using Tween::Ease;
using Tween::EaseCurve;

namespace
{
constexpr EaseCurve kCurves[] = {
    EaseCurve::Linear,    EaseCurve::InQuad,      EaseCurve::OutQuad,     EaseCurve::InOutQuad,  EaseCurve::InCubic,
    EaseCurve::OutCubic,  EaseCurve::InOutCubic,  EaseCurve::InQuart,     EaseCurve::OutQuart,   EaseCurve::InOutQuart,
    EaseCurve::InQuint,   EaseCurve::OutQuint,    EaseCurve::InOutQuint,  EaseCurve::InSine,     EaseCurve::OutSine,
    EaseCurve::InOutSine, EaseCurve::InExpo,      EaseCurve::OutExpo,     EaseCurve::InOutExpo,  EaseCurve::InCirc,
    EaseCurve::OutCirc,   EaseCurve::InOutCirc,   EaseCurve::InBounce,    EaseCurve::OutBounce,  EaseCurve::InOutBounce,
    EaseCurve::InBack,    EaseCurve::OutBack,     EaseCurve::InOutBack,   EaseCurve::InElastic,  EaseCurve::OutElastic,
    EaseCurve::InOutElastic, EaseCurve::Spring,   EaseCurve::Punch};

// The smallest and largest share over the tween, sampled finely.
std::pair<float, float> Range(EaseCurve curve)
{
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i <= 1000; ++i)
    {
        float share = Ease(curve, i / 1000.0f);
        low = std::min(low, share);
        high = std::max(high, share);
    }
    return {low, high};
}
} // namespace

TEST(Easing, EveryCurveStartsAtNoneOfTheWayAndEndsExactlyOnTheEndThePunchBackOnItsStart)
{
    for (EaseCurve curve : kCurves)
    {
        SCOPED_TRACE(static_cast<int>(curve));
        float end = curve == EaseCurve::Punch ? 0.0f : 1.0f;
        EXPECT_EQ(Ease(curve, 0.0f), 0.0f);
        EXPECT_EQ(Ease(curve, 1.0f), end);
        // Outside the tween and for no number the ends hold.
        EXPECT_EQ(Ease(curve, -0.5f), 0.0f);
        EXPECT_EQ(Ease(curve, NAN), 0.0f);
        EXPECT_EQ(Ease(curve, 7.0f), end);
        // Near the ends the curve is near them: nothing jumps at the ends.
        EXPECT_NEAR(Ease(curve, 1e-7f), 0.0f, 2e-3f);
        EXPECT_NEAR(Ease(curve, 1.0f - 1e-7f), end, 2e-3f);
    }
}

TEST(Easing, TheCurvesHaveTheirShapes)
{
    EXPECT_FLOAT_EQ(Ease(EaseCurve::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Ease(EaseCurve::InOutSine, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Ease(EaseCurve::InOutSine, 0.25f), (1.0f - std::cos(0.25f * 3.14159265f)) / 2.0f);
    EXPECT_FLOAT_EQ(Ease(EaseCurve::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Ease(EaseCurve::InExpo, 0.5f), std::exp2(-5.0f));
    EXPECT_LT(Ease(EaseCurve::InExpo, 0.1f), 0.002f) << "in-expo barely moves at first";
    // The back curve pulls back about a tenth before it goes; its out form overshoots as far.
    EXPECT_NEAR(Range(EaseCurve::InBack).first, -0.1f, 0.005f);
    EXPECT_NEAR(Range(EaseCurve::OutBack).second, 1.1f, 0.005f);
    // The elastic curves swing beyond the way, on the side of their ease.
    EXPECT_LT(Range(EaseCurve::InElastic).first, -0.1f);
    EXPECT_GT(Range(EaseCurve::OutElastic).second, 1.2f);
    EXPECT_NEAR(Ease(EaseCurve::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
    // The punch swings out to the end value, back past the start, and settles.
    auto [low, high] = Range(EaseCurve::Punch);
    EXPECT_NEAR(high, 1.0f, 1e-3f);
    EXPECT_LT(low, -0.3f);
    EXPECT_GT(Range(EaseCurve::Spring).second, 1.02f) << "the spring runs past the end";
}
