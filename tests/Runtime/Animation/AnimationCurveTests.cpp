// Keyframed curves: the wrapped and clamped evaluations with their caches, stepped
// segments for each value type, the segment search, adding keys, scaling time and the
// stored form resetting the caches.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Serves three purposes below: a slope that makes a segment step, a query time beyond every key,
// and the start time of a reset cache.
const float kInfinity = std::numeric_limits<float>::infinity();

// The slopes default to 0, so a key given by time and value alone is flat on both sides.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key;
    key.time = time;
    key.value = value;
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// The keys are passed on in the order given, so the lists below are written by rising time. Both
// modes default to clamp.
AnimationCurve Curve(std::vector<Keyframe> keys, int32_t preInfinity = kCurveWrapClamp,
                     int32_t postInfinity = kCurveWrapClamp)
{
    AnimationCurve curve;
    curve.SetKeys(keys.data(), keys.size());
    curve.SetPreInfinity(preInfinity);
    curve.SetPostInfinity(postInfinity);
    return curve;
}

// (0, 0) to (1, 1), or (0, 0) to (2, 2), with all slopes 1: the value is t inside.
AnimationCurve Diagonal(float end, int32_t preInfinity = kCurveWrapClamp, int32_t postInfinity = kCurveWrapClamp)
{
    // With the rise equal to the run and both slopes 1, the higher terms cancel. For end = 2 the
    // cubic term is (2 + 2 - 2 * 2) / 8 = 0, which leaves a straight line.
    return Curve({Key(0, 0, 1, 1), Key(end, end, 1, 1)}, preInfinity, postInfinity);
}

// Index 0 alone would not do, as it is also the first real segment. The infinite start is what
// tells them apart: no finite time lies at or after it.
bool IsReset(const AnimationCurve::Cache& cache)
{
    return cache.index == 0 && cache.time == kInfinity;
}
}

TEST(AnimationCurve, EmptyCurvesAreZeroAndOneKeyIsItsValueEverywhere)
{
    AnimationCurve empty;
    AnimationCurveVec3 emptyVec3;
    AnimationCurveQuat emptyQuat;
    // The infinite times matter because arithmetic on them easily gives NaN, which would fail
    // these exact comparisons.
    for (float t : {-5.0f, 0.0f, 0.5f, 7.0f, -kInfinity, kInfinity})
    {
        EXPECT_EQ(AnimationCurveEvaluate(empty, t), 0.0f) << t;
        EXPECT_EQ(AnimationCurveEvaluateClamp(empty, t), 0.0f) << t;
        Vector3f v = AnimationCurveVec3EvaluateClamp(emptyVec3, t);
        EXPECT_TRUE(v.x == 0 && v.y == 0 && v.z == 0) << t;
        Quaternionf q = AnimationCurveQuatEvaluateClamp(emptyQuat, t);
        // With no keys the result is all zeros, w included. It is not the identity rotation, so a
        // caller that needs a valid rotation has to check for keys first.
        EXPECT_TRUE(q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0) << t;
    }

    for (int32_t mode : {kCurveWrapPingPong, kCurveWrapRepeat, kCurveWrapClamp})
    {
        // The slopes 2 and -4 must have no effect, and with one key the range to wrap into has
        // length 0. The value therefore has to come back before any wrapping or cubic.
        AnimationCurve one = Curve({Key(3, 7, 2, -4)}, mode, mode);
        for (float t : {-5.0f, 2.9f, 3.0f, 3.1f, 100.0f})
        {
            EXPECT_EQ(AnimationCurveEvaluate(one, t), 7.0f) << mode << " at " << t;
            EXPECT_EQ(AnimationCurveEvaluateClamp(one, t), 7.0f) << mode << " at " << t;
            EXPECT_EQ(AnimationCurveEvaluateWithoutCache(one, t), 7.0f) << mode << " at " << t;
        }
        EXPECT_FALSE(one.IsCacheValid()) << "one key writes no cache";
    }
}

TEST(AnimationCurve, HermiteSegmentsAndClampedEnds)
{
    AnimationCurve curve = Diagonal(1);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 0.999f})
    {
        EXPECT_NEAR(AnimationCurveEvaluate(curve, t), t, 1e-6f) << t;
        EXPECT_NEAR(AnimationCurveEvaluateClamp(curve, t), t, 1e-6f) << t;
        EXPECT_NEAR(AnimationCurveEvaluateWithoutCache(curve, t), t, 1e-6f) << t;
    }
    // Compared exactly, unlike the times inside: before the first key the result is that key's
    // value itself, not a cubic that comes close to it.
    for (float t : {-0.001f, -3.0f, -1e20f, -kInfinity})
    {
        EXPECT_EQ(AnimationCurveEvaluate(curve, t), 0.0f) << t;
        EXPECT_EQ(AnimationCurveEvaluateClamp(curve, t), 0.0f) << t;
    }
    // The last key's own time already counts as after the end, so 1.0 stands in this list and not
    // in the one for the inside.
    for (float t : {1.0f, 1.001f, 3.0f, 1e20f, kInfinity})
    {
        EXPECT_EQ(AnimationCurveEvaluate(curve, t), 1.0f) << t;
        EXPECT_EQ(AnimationCurveEvaluateClamp(curve, t), 1.0f) << t;
    }

    // Slopes shape the inside: flat ends give the smooth step 3s² - 2s³.
    AnimationCurve eased = Curve({Key(0, 0), Key(2, 4)});
    // s is 0.5 / 2 = 0.25, so the value is 4 * (0.1875 - 0.03125) = 0.625.
    EXPECT_NEAR(AnimationCurveEvaluate(eased, 0.5f), 4 * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
    EXPECT_NEAR(AnimationCurveEvaluate(eased, 1.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(AnimationCurveEvaluateWithoutCache(eased, 0.5f), 4 * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
}

TEST(AnimationCurve, AnInfiniteOutSlopeHoldsTheLeftValueUpToTheNextKey)
{
    // Only the out slope of the first key is infinite. The keys after it have finite slopes, so
    // the hold must end at time 1.
    AnimationCurve curve = Curve({Key(0, 2, 0, kInfinity), Key(1, 5, 1, 1), Key(2, 9)});
    for (float t : {0.0f, 0.5f, 0.99999f})
    {
        EXPECT_EQ(AnimationCurveEvaluate(curve, t), 2.0f) << t;
        EXPECT_EQ(AnimationCurveEvaluateClamp(curve, t), 2.0f) << t;
        EXPECT_EQ(AnimationCurveEvaluateWithoutCache(curve, t), 2.0f) << t;
    }
    // A key's time belongs to the segment it starts, so at exactly 1 the held 2 gives way to 5.
    EXPECT_EQ(AnimationCurveEvaluate(curve, 1.0f), 5.0f);
    EXPECT_EQ(AnimationCurveEvaluateClamp(curve, 1.0f), 5.0f);
    // An infinite in slope on the right key steps the segment too.
    AnimationCurve in = Curve({Key(0, 2, 0, 1), Key(1, 5, kInfinity, 0), Key(2, 9)});
    EXPECT_EQ(AnimationCurveEvaluate(in, 0.7f), 2.0f);

    // Vector3f: only the components whose slopes are infinite step.
    KeyframeTpl<Vector3f> left, right;
    KeyframeInit(left, Vector3f(1, 1, 1), 0.0f);
    KeyframeInit(right, Vector3f(3, 3, 3), 1.0f);
    // x is held by the left key's out slope and z by the right key's in slope, so both sides are
    // tested per component. y has flat slopes and is halfway from 1 to 3 at 0.5.
    left.outSlope = Vector3f(kInfinity, 0, 0);
    right.inSlope = Vector3f(0, 0, kInfinity);
    KeyframeTpl<Vector3f> vectorKeys[] = {left, right};
    AnimationCurveVec3 vectors;
    vectors.SetKeys(vectorKeys, 2);
    Vector3f middle = AnimationCurveVec3EvaluateClamp(vectors, 0.5f);
    EXPECT_EQ(middle.x, 1.0f);
    EXPECT_NEAR(middle.y, 2.0f, 1e-5f);
    EXPECT_EQ(middle.z, 1.0f);
    // The hold ends at the last key for a stepped component too.
    EXPECT_EQ(AnimationCurveVec3EvaluateClamp(vectors, 1.0f).x, 3.0f);

    // Quaternionf: one infinite component of the eight slopes holds all four.
    KeyframeTpl<Quaternionf> from, to;
    KeyframeInit(from, Quaternionf(0, 0, 0, 1), 0.0f);
    KeyframeInit(to, Quaternionf(1, 0, 0, 0), 1.0f);
    // The y values are 0 in both keys, so y alone could not show the step. x and w show it by
    // staying at 0 and 1.
    to.inSlope.y = kInfinity;
    KeyframeTpl<Quaternionf> rotationKeys[] = {from, to};
    AnimationCurveQuat rotations;
    rotations.SetKeys(rotationKeys, 2);
    Quaternionf held = AnimationCurveQuatEvaluateClamp(rotations, 0.5f);
    EXPECT_TRUE(held.x == 0 && held.y == 0 && held.z == 0 && held.w == 1);
}

TEST(AnimationCurve, TheQuaternionCurveIsTheComponentwiseCubicNotRenormalised)
{
    // About 0.7071, so (0, h, 0, h) has length 1 and both keys are unit quaternions.
    const float h = std::sqrt(0.5f);
    KeyframeTpl<Quaternionf> from, to;
    KeyframeInit(from, Quaternionf(0, 0, 0, 1), 0.0f);
    KeyframeInit(to, Quaternionf(0, h, 0, h), 1.0f);
    KeyframeTpl<Quaternionf> keys[] = {from, to};
    AnimationCurveQuat curve;
    curve.SetKeys(keys, 2);
    // Flat slopes: each component is 3s² - 2s³ of the way, one half at s = 0.5.
    Quaternionf q = AnimationCurveQuatEvaluateClamp(curve, 0.5f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.5f * h, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    EXPECT_NEAR(q.w, 0.5f + 0.5f * h, 1e-6f);
    // y is about 0.354 and w about 0.854, which gives a length near 0.924. Users of the curve must
    // normalise the result themselves if they need a unit quaternion.
    EXPECT_LT(Magnitude(q), 0.93f);
    Quaternionf end = AnimationCurveQuatEvaluateClamp(curve, 5.0f);
    EXPECT_TRUE(end.x == 0 && end.y == h && end.z == 0 && end.w == h);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys)
{
    struct Case
    {
        int32_t mode;
        float t;
        float expected;
    };
    // The keys span 0 to 2 and the value equals the wrapped time. Ping-pong turns 3 into 4 - 3 = 1
    // and, with its period of 4, 4.5 into 0.5. Repeat turns 5 into 5 - 4 = 1 and -0.5 into 1.5.
    const Case cases[] = {
        {kCurveWrapPingPong, 3.0f, 1.0f},  {kCurveWrapPingPong, 4.5f, 0.5f}, {kCurveWrapPingPong, 5.0f, 1.0f},
        {kCurveWrapPingPong, -0.5f, 0.5f}, {kCurveWrapPingPong, 2.0f, 2.0f}, {kCurveWrapRepeat, 5.0f, 1.0f},
        {kCurveWrapRepeat, 4.0f, 0.0f},    {kCurveWrapRepeat, -0.5f, 1.5f},  {kCurveWrapRepeat, 2.0f, 0.0f},
        {kCurveWrapClamp, 2.0f, 2.0f},     {kCurveWrapClamp, 9.0f, 2.0f},    {kCurveWrapClamp, -1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = Diagonal(2, c.mode, c.mode);
        EXPECT_NEAR(AnimationCurveEvaluate(curve, c.t), c.expected, 1e-5f) << c.mode << " at " << c.t;
        // Wrapping time keeps the last key's own time inside; only the cached evaluation
        // takes it as after the end.
        float unwrapped = c.t == 2.0f ? 2.0f : c.expected;
        // The exception changes a result just for repeat at 2.0, where the cached evaluation
        // starts over at 0 and this one stays at 2. In the other modes both give 2 there.
        EXPECT_NEAR(AnimationCurveEvaluateWithoutCache(curve, c.t), unwrapped, 1e-5f) << c.mode << " at " << c.t;
        // Each side has its own mode.
        AnimationCurve mixed = Diagonal(2, c.t < 0 ? c.mode : kCurveWrapClamp, c.t < 0 ? kCurveWrapClamp : c.mode);
        // Only the side on which t lies gets the mode and the other one clamps. With the sides
        // swapped, repeat at 5.0 would give 2 and not 1.
        EXPECT_NEAR(AnimationCurveEvaluate(mixed, c.t), c.expected, 1e-5f) << c.mode << " at " << c.t;
        // The clamped evaluation ignores the modes.
        float clamped = c.t < 0 ? 0.0f : (c.t > 2 ? 2.0f : c.t);
        EXPECT_NEAR(AnimationCurveEvaluateClamp(curve, c.t), clamped, 1e-5f) << c.mode << " at " << c.t;
    }

    // Ping-pong applies before the first key and clamp after the last, so 7 stops at 2 while -2.5
    // is mirrored to 2.5 and then to 4 - 2.5 = 1.5.
    AnimationCurve repeat = Diagonal(2, kCurveWrapPingPong, kCurveWrapClamp);
    EXPECT_EQ(AnimationCurveWrapTime(repeat, 7.0f), 2.0f);
    EXPECT_EQ(AnimationCurveWrapTime(repeat, 1.25f), 1.25f);
    EXPECT_EQ(AnimationCurveWrapTime(repeat, -2.5f), 1.5f);
    // Numbers other than 0 to 2 repeat when wrapping time.
    EXPECT_EQ(AnimationCurveWrapTime(Diagonal(2, 7, 7), 2.5f), 0.5f);
}

TEST(AnimationCurve, KeysVeryCloseTogetherStayFinite)
{
    // The first two keys are 0.00001 apart while the value jumps by 1, so dividing by the cube of
    // the true distance would give enormous coefficients.
    AnimationCurve curve = Curve({Key(0, 0, 3, 3), Key(0.00001f, 1, 3, 3), Key(1, 2)});
    for (float t : {0.0f, 0.000002f, 0.000005f, 0.0000099f, 0.00001f, 0.5f})
    {
        EXPECT_TRUE(std::isfinite(AnimationCurveEvaluate(curve, t))) << t;
        EXPECT_TRUE(std::isfinite(AnimationCurveEvaluateClamp(curve, t))) << t;
        EXPECT_TRUE(std::isfinite(AnimationCurveEvaluateWithoutCache(curve, t))) << t;
    }
    // Fills the cache from the short segment, so that its limits and its coefficients can be
    // looked at separately.
    AnimationCurveEvaluate(curve, 0.000005f);
    const AnimationCurve::Cache& cache = curve.GetEvaluationCache();
    EXPECT_EQ(cache.index, 0);
    // The widened distance goes into the coefficients alone. The cached segment still ends at the
    // real key time, so the next segment starts where it should.
    EXPECT_EQ(cache.timeEnd, 0.00001f);
    // The cubic is made over 0.0001: (dx·m1 + dx·m2 - 2dy) / dx³ with dx = 0.0001.
    const float expected = (0.0001f * 6 - 2) / 1e-12f;
    // The expected term is about -2e12, so the tolerance has to be relative to it.
    EXPECT_NEAR(cache.coefficients[0], expected, std::fabs(expected) * 1e-5f);
}

TEST(AnimationCurve, TheSearchStartsFromTheCachedSegment)
{
    // Each key's time equals its index, so the expected pair can be read off the time: 3.5 lies
    // between keys 3 and 4.
    AnimationCurve curve = Curve({Key(0, 0), Key(1, 1), Key(2, 2), Key(3, 3), Key(4, 4), Key(5, 5), Key(6, 6)});
    struct Case
    {
        int32_t hint;
        float t;
        int lhs;
        int rhs;
    };
    // Before the first key the pair is -1 and 0, and from the last key's time on both are the last
    // index. Callers have to handle these two results before they use the pair as a segment.
    const Case cases[] = {
        {2, 2.5f, 2, 3},  {2, 3.5f, 3, 4},  {2, 4.5f, 4, 5}, {2, 5.5f, 5, 6}, // forward: three tries, then search
        {2, 2.0f, 2, 3},  {2, 1.5f, 1, 2},  {2, 0.0f, 0, 1}, {4, 0.5f, 0, 1}, // backward: three steps, then search
        {-1, 3.2f, 3, 4}, {0, -1.0f, -1, 0}, {3, 6.0f, 6, 6}, {5, 9.0f, 6, 6}, // search; before the first; at or after the last
        {99, 1.5f, 1, 2},                                                       // an index this curve cannot have
    };
    for (const Case& c : cases)
    {
        AnimationCurve::Cache hint;
        hint.index = c.hint;
        // No case expects -7, so an output that the search leaves unset fails.
        int lhs = -7, rhs = -7;
        AnimationCurveFindIndexForSampling(curve, hint, c.t, lhs, rhs);
        EXPECT_EQ(lhs, c.lhs) << c.hint << " " << c.t;
        EXPECT_EQ(rhs, c.rhs) << c.hint << " " << c.t;
    }
}

TEST(AnimationCurve, AddingKeysKeepsTheTimesUniqueAndSorted)
{
    AnimationCurve curve = Diagonal(1);
    Keyframe key;
    // The value comes before the time here: value 5 at time 0.5, which belongs between the keys at
    // 0 and 1 and so gets index 1.
    KeyframeInit(key, 5.0f, 0.5f);
    EXPECT_EQ(AnimationCurveAddKey(curve, key), 1);
    KeyframeInit(key, -1.0f, -2.0f);
    EXPECT_EQ(AnimationCurveAddKey(curve, key), 0);
    KeyframeInit(key, 9.0f, 3.0f);
    EXPECT_EQ(AnimationCurveAddKey(curve, key), 4);
    KeyframeInit(key, 8.0f, 0.5f);
    // Time 0.5 is taken, so the key is refused with -1 and the list stays as it was. Callers must
    // check the result before using it as an index.
    EXPECT_EQ(AnimationCurveAddKey(curve, key), -1);
    ASSERT_EQ(curve.GetKeyCount(), 5);
    const float times[] = {-2.0f, 0.0f, 0.5f, 1.0f, 3.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(curve.GetKey(i).time, times[i]) << i;
    EXPECT_EQ(curve.GetKey(2).value, 5.0f) << "the existing key stays";
    // The new key keeps the slope it came with. Its neighbours have slopes of 1, and adding
    // derives nothing from them.
    EXPECT_EQ(curve.GetKey(2).inSlope, 0.0f);
}

TEST(AnimationCurve, ScalingTimeKeepsTheValuesAtScaledTimes)
{
    AnimationCurve curve = Curve({Key(0, 0, 1, 1), Key(1, 1, 1, 1)});
    AnimationCurve scaled = curve;
    AnimationCurveScaleTime(scaled, 2.0f);
    ASSERT_EQ(scaled.GetKeyCount(), 2);
    EXPECT_EQ(scaled.GetKey(0).time, 0.0f);
    EXPECT_EQ(scaled.GetKey(1).time, 2.0f);
    for (int i = 0; i < 2; ++i)
    {
        // The same rise now takes twice the time, so each slope is divided by the scale: 1 / 2 =
        // 0.5. Without this the curve would change its shape.
        EXPECT_EQ(scaled.GetKey(i).inSlope, 0.5f);
        EXPECT_EQ(scaled.GetKey(i).outSlope, 0.5f);
    }
    for (float t : {0.0f, 0.3f, 0.5f, 0.9f})
        EXPECT_NEAR(AnimationCurveEvaluate(scaled, 2 * t), AnimationCurveEvaluate(curve, t), 1e-6f) << t;
    EXPECT_EQ(AnimationCurveGetRange(scaled), std::make_pair(0.0f, 2.0f));
    // Minimum and maximum are the wrong way round for an empty curve, so joining this range to
    // another by min and max leaves the other one unchanged.
    EXPECT_EQ(AnimationCurveGetRange(AnimationCurve()), std::make_pair(kInfinity, -kInfinity));
}

TEST(AnimationCurve, ChangesAndReadingResetBothCaches)
{
    // Needs both evaluations, since each fills its own cache. The asserts make sure that the reset
    // checks start from filled caches; without them a curve that never caches would pass.
    auto fillBoth = [](AnimationCurve& curve) {
        AnimationCurveEvaluate(curve, 0.5f);
        AnimationCurveEvaluateClamp(curve, 0.25f);
        ASSERT_FALSE(IsReset(curve.GetEvaluationCache()));
        ASSERT_FALSE(IsReset(curve.GetClampCache()));
    };
    auto expectReset = [](const AnimationCurve& curve, const char* what) {
        EXPECT_TRUE(IsReset(curve.GetEvaluationCache())) << what;
        EXPECT_TRUE(IsReset(curve.GetClampCache())) << what;
    };

    AnimationCurve curve = Diagonal(1);
    fillBoth(curve);
    Keyframe key;
    KeyframeInit(key, 0.0f, 0.75f);
    AnimationCurveAddKey(curve, key);
    expectReset(curve, "AddKey");
    // The new key is in effect at once: the old segment's value is not served.
    EXPECT_EQ(AnimationCurveEvaluate(curve, 0.75f), 0.0f);

    fillBoth(curve);
    KeyframeInit(key, 0.0f, 0.75f);
    // The refused key changes nothing, yet the caches are reset all the same.
    EXPECT_EQ(AnimationCurveAddKey(curve, key), -1);
    expectReset(curve, "a refused AddKey");

    fillBoth(curve);
    // A scale of 1 leaves every time as it was, and the reset must still happen.
    AnimationCurveScaleTime(curve, 1.0f);
    expectReset(curve, "ScaleTime");

    fillBoth(curve);
    // The curve cannot notice a write through the returned keys, so the reset comes from the call
    // to EditKeys. Code that evaluates in between must call it again before the next write.
    curve.EditKeys()[0].value = -1.0f;
    expectReset(curve, "EditKeys");
    // The first key is now -1 and the next one, at 0.75, is 0, so the value at 0.1 is about -0.88.
    // A stale cache would give a value above 0.
    EXPECT_LT(AnimationCurveEvaluate(curve, 0.1f), 0.0f);

    fillBoth(curve);
    // A cached segment may lie at a wrapped time, so it is valid only for the modes it was made
    // with.
    curve.SetPostInfinity(kCurveWrapRepeat);
    expectReset(curve, "a wrap mode");

    fillBoth(curve);
    AnimationCurveInvalidateCache(curve);
    expectReset(curve, "InvalidateCache");

    AnimationCurve stored = Diagonal(1, kCurveWrapPingPong, kCurveWrapRepeat);
    ByteBuffer stream = WriteStream(stored);
    // The curve has three keys and other modes at this point, so the checks after the read cannot
    // pass on what was there before.
    fillBoth(curve);
    ReadStream(curve, stream);
    expectReset(curve, "reading");
    EXPECT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(curve.GetPreInfinity(), kCurveWrapPingPong);
    EXPECT_EQ(curve.GetPostInfinity(), kCurveWrapRepeat);
    EXPECT_NEAR(AnimationCurveEvaluate(curve, 1.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, CachesServeTheSegmentAndRepeatKeepsCachingAcrossRepetitions)
{
    AnimationCurve curve = Curve({Key(0, 0, 1, 1), Key(1, 1, 1, 1), Key(2, 2, 1, 1)}, kCurveWrapRepeat,
                                 kCurveWrapRepeat);
    // The range is 2 long, so 4.5 wraps to 0.5 and is moved by 4.
    EXPECT_NEAR(AnimationCurveEvaluate(curve, 4.5f), 0.5f, 1e-5f);
    // A reference to the curve's own cache, so every check below sees the state after the latest
    // evaluation.
    const AnimationCurve::Cache& cache = curve.GetEvaluationCache();
    // The segment from 0 to 1, moved into the repetition from 4 to 6.
    EXPECT_EQ(cache.index, 0);
    EXPECT_EQ(cache.time, 4.0f);
    EXPECT_EQ(cache.timeEnd, 5.0f);
    EXPECT_NEAR(AnimationCurveEvaluate(curve, 4.75f), 0.75f, 1e-5f);
    EXPECT_EQ(cache.time, 4.0f) << "served from the cache";
    EXPECT_NEAR(AnimationCurveEvaluate(curve, 5.25f), 1.25f, 1e-5f);
    EXPECT_EQ(cache.index, 1);
    EXPECT_EQ(cache.time, 5.0f);
    // -0.5 wraps to 1.5 in the second segment. Moved back by 2, that segment covers -1 to 0.
    EXPECT_NEAR(AnimationCurveEvaluate(curve, -0.5f), 1.5f, 1e-5f);
    EXPECT_EQ(cache.time, -1.0f);

    // A cache holds exactly its segment: a value planted in it is what its times serve.
    AnimationCurve::Cache& planted = curve.GetEvaluationCache();
    // Coefficient 3 is the constant term. At the segment's start the other terms are multiplied by
    // 0, so a query at -1.0 returns exactly this number.
    planted.coefficients[3] = 42.0f;
    EXPECT_EQ(AnimationCurveEvaluate(curve, -1.0f), 42.0f);
    EXPECT_NE(AnimationCurveEvaluate(curve, 0.0f), 42.0f) << "the end is outside";

    // The clamped ends: after the last key from its time on, before the first from 1000
    // before the query.
    AnimationCurve clamped = Diagonal(1);
    AnimationCurveEvaluateClamp(clamped, 3.0f);
    // The end is infinite, so one cache entry serves every later time after the last key.
    EXPECT_EQ(clamped.GetClampCache().time, 1.0f);
    EXPECT_EQ(clamped.GetClampCache().timeEnd, kInfinity);
    AnimationCurveEvaluateClamp(clamped, -2.0f);
    // -2 - 1000 = -1002. The entry reaches up to the first key, so nearby earlier queries are
    // served by it too.
    EXPECT_EQ(clamped.GetClampCache().time, -1002.0f);
    EXPECT_EQ(clamped.GetClampCache().timeEnd, 0.0f);
    EXPECT_TRUE(IsReset(clamped.GetEvaluationCache())) << "each evaluation keeps to its own cache";
    AnimationCurveEvaluate(clamped, 5.0f);
    EXPECT_EQ(clamped.GetEvaluationCache().time, 1.0f);
    EXPECT_EQ(clamped.GetClampCache().time, -1002.0f);
}
