// Particle curves and gradients: which curves take the fast form and when it is used, the state
// rule, the segmented form's segments and integrals, the ranges, the cubic roots; fixed-point
// gradients, the precomputed form and the colour product.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "Runtime/Particles/ParticleCurves.h"

namespace
{
AnimationCurve CurveOf(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    std::vector<Keyframe> list(keys);
    curve.SetKeys(list.data(), list.size());
    return curve;
}

Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key;
    key.time = time;
    key.value = value;
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

Gradient TwoKeyGradient(ColorRGBA32 from, uint16_t fromTime, ColorRGBA32 to, uint16_t toTime)
{
    Gradient gradient;
    gradient.m_Keys[0] = from;
    gradient.m_Keys[1] = to;
    gradient.m_ColorTimes[0] = gradient.m_AlphaTimes[0] = fromTime;
    gradient.m_ColorTimes[1] = gradient.m_AlphaTimes[1] = toTime;
    return gradient;
}
} // namespace

TEST(ParticleCurves, OnlyCurvesOfUpToThreeKeysSpanningZeroToOneTakeTheFastForm)
{
    struct Case
    {
        const char* name;
        AnimationCurve curve;
        bool fits;
    };
    const Case cases[] = {
        {"no key", CurveOf({}), true},
        {"one key anywhere", CurveOf({Key(0.5f, 3)}), true},
        {"two keys 0..1", CurveOf({Key(0, 0), Key(1, 1)}), true},
        {"three keys, first at 0.00005", CurveOf({Key(0.00005f, 0), Key(0.5f, 2), Key(1, 1)}), true},
        {"three keys, first at 0.0002", CurveOf({Key(0.0002f, 0), Key(0.5f, 2), Key(1, 1)}), false},
        {"two keys ending at 0.9", CurveOf({Key(0, 0), Key(0.9f, 1)}), false},
        {"four keys 0..1", CurveOf({Key(0, 0), Key(0.3f, 1), Key(0.6f, 0), Key(1, 1)}), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CurveFitsTwoSegmentForm(c.curve), c.fits) << c.name;
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxCurve;
        curve.maxCurve = c.curve;
        EXPECT_EQ(curve.RebuildTwoSegmentForms(), c.fits) << c.name;
        EXPECT_EQ(curve.IsOptimized(), c.fits) << c.name;
    }
}

TEST(ParticleCurves, TheFastFormGivesTheGeneralCurvesValues)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxRandomBetweenCurves;
    curve.scalar = 2.5f;
    curve.maxCurve = CurveOf({Key(0, 1, 0, 3), Key(0.4f, 2, -1, -1), Key(1, 0.5f, 2, 2)});
    curve.minCurve = CurveOf({Key(0, -1, 1, 1), Key(1, 1, 0, 0)});
    ASSERT_TRUE(curve.RebuildTwoSegmentForms());
    for (float t : {0.0f, 0.1f, 0.39f, 0.4f, 0.41f, 0.75f, 0.999f})
        for (float r : {0.0f, 0.3f, 1.0f})
            EXPECT_NEAR(curve.Evaluate(t, r), curve.EvaluateCurves(t, r), 1e-4f) << t << " " << r;
}

TEST(ParticleCurves, ANewCurveIsNotOptimisedAndItsStatesFollowTheRule)
{
    MinMaxCurve curve;
    EXPECT_FALSE(curve.IsOptimized());
    EXPECT_EQ(curve.Evaluate(0.5f, 0.5f), 1.0f);
    EXPECT_TRUE(curve.RebuildTwoSegmentForms());

    // State 2: the min curve at r 0, the max curve at r 1; both times the scalar.
    curve.minMaxState = kMinMaxRandomBetweenCurves;
    curve.scalar = 2.0f;
    curve.maxCurve = CurveOf({Key(0, 1), Key(1, 3)});
    curve.minCurve = CurveOf({Key(0, -1), Key(1, -1)});
    // The forms built for the old curves no longer stand for them.
    curve.optimized = false;
    for (bool optimised : {false, true})
    {
        if (optimised)
        {
            ASSERT_TRUE(curve.RebuildTwoSegmentForms());
        }
        EXPECT_NEAR(curve.Evaluate(0.5f, 0.0f), -2.0f, 1e-5f);
        EXPECT_NEAR(curve.Evaluate(0.5f, 1.0f), 4.0f, 1e-5f);
        EXPECT_NEAR(curve.Evaluate(0.5f, 0.25f), 0.25f * 4.0f + 0.75f * -2.0f, 1e-5f);
    }

    // State 3: between the first keys' values; a curve without keys counts 0.
    curve.minMaxState = kMinMaxRandomBetweenConstants;
    curve.minCurve = CurveOf({});
    EXPECT_NEAR(curve.Evaluate(0.9f, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.9f, 0.5f), 1.0f, 1e-6f);
    curve.maxCurve = CurveOf({});
    EXPECT_EQ(curve.Evaluate(0.9f, 1.0f), 0.0f);

    // Any other stored state is the constant.
    curve.minMaxState = 7;
    EXPECT_EQ(curve.Evaluate(0.2f, 0.7f), 2.0f);
}

TEST(ParticleCurves, ASegmentedFormHoldsTheKeysBetweenConstantEndsAndIntegratesToOneBeyond)
{
    const AnimationCurve keys = CurveOf({Key(0.2f, 2), Key(0.8f, 2)});
    ASSERT_TRUE(CurveFitsSegmentedForm(keys));
    SegmentedPolynomialCurve form;
    form.Build(keys, 1.0f);
    ASSERT_EQ(form.segmentCount, 3);
    EXPECT_FLOAT_EQ(form.endTimes[0], 0.2f);
    EXPECT_FLOAT_EQ(form.endTimes[1], 0.8f);
    EXPECT_FLOAT_EQ(form.endTimes[2], 1.01f);
    EXPECT_FLOAT_EQ(form.segments[0][3], 2.0f);
    EXPECT_FLOAT_EQ(form.segments[2][3], 2.0f);
    for (float t : {0.0f, 0.1f, 0.5f, 0.9f})
        EXPECT_NEAR(form.Evaluate(t), 2.0f, 1e-5f) << t;

    form.Integrate();
    EXPECT_NEAR(form.EvaluateIntegral(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(form.EvaluateIntegral(1.0f), 2.0f, 1e-5f);
    EXPECT_EQ(form.EvaluateIntegral(1.5f), 1.0f);

    SegmentedPolynomialCurve twice;
    twice.Build(keys, 1.0f);
    twice.DoubleIntegrate();
    // The double integral of 2 is t^2.
    for (float t : {0.1f, 0.5f, 0.9f, 1.0f})
        EXPECT_NEAR(twice.EvaluateDoubleIntegral(t), t * t, 1e-4f) << t;
    EXPECT_EQ(twice.EvaluateDoubleIntegral(2.0f), 1.0f);

    // Nine segments are too many.
    EXPECT_FALSE(CurveFitsSegmentedForm(CurveOf({Key(0.1f, 0), Key(0.2f, 0), Key(0.3f, 0), Key(0.4f, 0), Key(0.5f, 0),
                                                 Key(0.6f, 0), Key(0.7f, 0), Key(0.8f, 0)})));
    EXPECT_TRUE(CurveFitsSegmentedForm(CurveOf({Key(0.0f, 0), Key(0.2f, 0), Key(0.3f, 0), Key(0.4f, 0), Key(0.5f, 0),
                                                Key(0.6f, 0), Key(0.7f, 0), Key(0.8f, 0)})));
}

TEST(ParticleCurves, RangesStartAtZeroAndFindTheExtremes)
{
    // A curve that stays positive: the integral's low end is still 0.
    MinMaxCurve positive;
    positive.minMaxState = kMinMaxCurve;
    positive.scalar = 3.0f;
    positive.maxCurve = CurveOf({Key(0, 1), Key(1, 1)});
    for (bool optimised : {false, true})
    {
        positive.optimized = false;
        if (optimised)
        {
            ASSERT_TRUE(positive.RebuildTwoSegmentForms());
        }
        const auto integral = positive.GetIntegralRange();
        EXPECT_EQ(integral.first, 0.0f) << optimised;
        // The segmented form's last segment runs on to 1.01.
        EXPECT_NEAR(integral.second, optimised ? 3.0f : 3.03f, 1e-4f) << optimised;
        const auto doubled = positive.GetDoubleIntegralRange();
        EXPECT_EQ(doubled.first, 0.0f) << optimised;
        EXPECT_NEAR(doubled.second, 1.5f, 1e-3f) << optimised;
    }

    // A value that dips below its keys: 4 t^2 - 4 t + 1 has its low of 0 at t 0.5 (slopes -4, 4).
    MinMaxCurve dip;
    dip.minMaxState = kMinMaxCurve;
    dip.maxCurve = CurveOf({Key(0, 1, -4, -4), Key(1, 1, 4, 4)});
    const auto values = dip.GetValueRange();
    EXPECT_NEAR(values.first, 0.0f, 1e-4f);
    EXPECT_NEAR(values.second, 1.0f, 1e-5f);

    // sin-like integral that turns: the curve 1 - 2t integrates to t - t^2, highest 0.25 at 0.5.
    MinMaxCurve turning;
    turning.minMaxState = kMinMaxCurve;
    turning.maxCurve = CurveOf({Key(0, 1, -2, -2), Key(1, -1, -2, -2)});
    ASSERT_TRUE(turning.RebuildTwoSegmentForms());
    const auto integral = turning.GetIntegralRange();
    EXPECT_EQ(integral.first, 0.0f);
    EXPECT_NEAR(integral.second, 0.25f, 1e-4f);
}

TEST(ParticleCurves, CubicRootsTable)
{
    struct Case
    {
        float a, b, c, d;
        std::vector<float> roots;
    };
    const Case cases[] = {
        {1, -6, 11, -6, {1, 2, 3}},  // (x - 1)(x - 2)(x - 3)
        {1, 0, 0, -8, {2}},          // one real root
        {0, 1, -3, 2, {1, 2}},       // a quadratic
        {0, 0, 2, -1, {0.5f}},       // a line
        {0, 0, 0, 1, {}},            // a constant
        {0, 1, 0, 1, {}},            // no real root
    };
    for (const Case& c : cases)
    {
        float roots[3];
        const int count = CubicPolynomialRoots(c.a, c.b, c.c, c.d, roots);
        ASSERT_EQ(count, (int)c.roots.size()) << c.a << c.b << c.c << c.d;
        for (float expected : c.roots)
        {
            bool found = false;
            for (int i = 0; i < count; ++i)
                found = found || std::fabs(roots[i] - expected) < 1e-3f;
            EXPECT_TRUE(found) << expected;
        }
    }
}

TEST(ParticleGradients, FixedPointEvaluationAndItsEdges)
{
    // A single colour key gives white, whatever it holds; alpha keys still count.
    Gradient single = TwoKeyGradient(ColorRGBA32(10, 20, 30, 0), 0, ColorRGBA32(40, 50, 60, 200), 65535);
    single.m_NumColorKeys = 1;
    const ColorRGBA32 white = EvaluateGradientFixed(single, 0.5f);
    EXPECT_EQ(white.r, 255);
    EXPECT_EQ(white.g, 255);
    EXPECT_EQ(white.b, 255);
    EXPECT_EQ(white.a, 100);

    // Halfway between two keys, in 8-bit steps; beyond the ends the end colours.
    const Gradient ramp = TwoKeyGradient(ColorRGBA32(0, 200, 100, 255), 0, ColorRGBA32(255, 0, 100, 0), 65535);
    const ColorRGBA32 half = EvaluateGradientFixed(ramp, 0.5f);
    EXPECT_EQ(half.r, 127);
    EXPECT_EQ(half.g, 100);
    EXPECT_EQ(half.b, 100);
    EXPECT_EQ(half.a, 127);
    EXPECT_EQ(EvaluateGradientFixed(ramp, 7.0f).r, 255);
    EXPECT_EQ(EvaluateGradientFixed(ramp, -1.0f).g, 200);
    EXPECT_EQ(EvaluateGradientFixed(ramp, NAN).g, 200);

    // Two keys at one time: the interval's divisor is 1 and every time gives the first key.
    Gradient step = TwoKeyGradient(ColorRGBA32(0, 0, 0, 255), 30000, ColorRGBA32(255, 255, 255, 255), 30000);
    for (uint32_t t : {0u, 30000u, 30001u, 65535u})
        EXPECT_EQ(EvaluateGradientFixedAt(step, t).r, 0) << t;
    PrecomputedGradient stepForm;
    BuildPrecomputedGradient(step, stepForm);
    EXPECT_EQ(stepForm.count, 1u);

    // More keys than the gradient has room for count as none.
    Gradient damaged = ramp;
    damaged.m_NumColorKeys = 200;
    EXPECT_EQ(EvaluateGradientFixed(damaged, 0.5f).g, 255);
}

TEST(ParticleGradients, ThePrecomputedFormMatchesTheKeysAndTheDirectEvaluation)
{
    Gradient gradient;
    gradient.m_NumColorKeys = 3;
    gradient.m_Keys[0] = ColorRGBA32(255, 0, 0, 255);
    gradient.m_Keys[1] = ColorRGBA32(0, 255, 0, 0);
    gradient.m_Keys[2] = ColorRGBA32(0, 0, 255, 0);
    gradient.m_ColorTimes[0] = 0;
    gradient.m_ColorTimes[1] = 20000;
    gradient.m_ColorTimes[2] = 65535;
    gradient.m_NumAlphaKeys = 2;
    gradient.m_AlphaTimes[0] = 0;
    gradient.m_AlphaTimes[1] = 50000;
    PrecomputedGradient form;
    BuildPrecomputedGradient(gradient, form);
    ASSERT_EQ(form.count, 4u);
    EXPECT_EQ(form.times[1], 20000u);
    EXPECT_EQ(form.reciprocals[0], 0x1000000u / 20000u + 1u);
    // At a colour key's time: that key's red, green and blue.
    const ColorRGBA32 atKey = EvaluatePrecomputedGradient(form, 20000u);
    EXPECT_EQ(atKey.r, 0);
    EXPECT_EQ(atKey.g, 255);
    EXPECT_EQ(atKey.b, 0);
    for (uint32_t t : {0u, 5000u, 20000u, 35000u, 50000u, 60000u, 65535u})
    {
        const ColorRGBA32 direct = EvaluateGradientFixedAt(gradient, t);
        const ColorRGBA32 merged = EvaluatePrecomputedGradient(form, t);
        EXPECT_NEAR(direct.r, merged.r, 2) << t;
        EXPECT_NEAR(direct.g, merged.g, 2) << t;
        EXPECT_NEAR(direct.b, merged.b, 2) << t;
        EXPECT_NEAR(direct.a, merged.a, 2) << t;
    }
    PrecomputedGradient empty;
    EXPECT_EQ(EvaluatePrecomputedGradient(empty, 100u).g, 255);
}

TEST(ParticleGradients, MinMaxGradientStatesAndTheColourProduct)
{
    MinMaxGradient gradient;
    gradient.minColor = ColorRGBA32(0, 100, 200, 0);
    gradient.maxColor = ColorRGBA32(255, 100, 0, 255);
    EXPECT_EQ(gradient.Evaluate(0.5f, 0).r, 255);
    gradient.minMaxState = kMinMaxRandomBetweenColors;
    EXPECT_EQ(gradient.Evaluate(0.5f, 0).b, 200);
    const ColorRGBA32 mixed = gradient.Evaluate(0.5f, 128);
    EXPECT_EQ(mixed.r, 127);
    EXPECT_EQ(mixed.b, 100);
    EXPECT_EQ(mixed.a, 127);

    // (c x (g + 1)) >> 8: 255 keeps the particle's channel, 0 takes it to 0.
    const ColorRGBA32 product = MultiplyColor32(ColorRGBA32(200, 200, 10, 255), ColorRGBA32(255, 127, 0, 128));
    EXPECT_EQ(product.r, 200);
    EXPECT_EQ(product.g, (200 * 128) >> 8);
    EXPECT_EQ(product.b, (10 * 1) >> 8);
    EXPECT_EQ(product.a, (255 * 129) >> 8);
}
