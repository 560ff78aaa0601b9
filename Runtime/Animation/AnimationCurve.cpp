/*
 * Finds the two keys around a time, turns the segment between them into a cubic and evaluates it;
 * it also edits, wraps and stores curves. The slow evaluations fill a cache held by the curve with
 * one segment, the span of time it covers and the index of its left key, which serves as a hint
 * for the next search. AnimationCurveEvaluateSlow follows the curve's wrap modes, and
 * AnimationCurveEvaluateClampSlow holds the end values. Times that no cached segment can express
 * go to AnimationCurveEvaluateWithoutCache. The searches rely on keys in ascending time, an order
 * AnimationCurveAddKey keeps.
 */
#include "Runtime/Animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// As a slope this marks a step: the segment holds its left key's value. As the end of a cached
// span it means that the span never ends.
const float kInfinity = std::numeric_limits<float>::infinity();
// The shortest segment a cache divides by: keys closer than this still give finite cubics.
const float kMinimumSegmentLength = 0.0001f;

// Whether a segment's steps are decided per component or for the whole value: a rotation
// stepped in one component but not the others would leave the rotation's sphere.
template <class T>
constexpr bool kStepsPerComponent = true;
// One infinite component therefore steps all four of a rotation.
template <>
constexpr bool kStepsPerComponent<Quaternionf> = false;

// Turns the cached cubic into a flat line: the three upper coefficients are zero, so only value
// remains, for times from time to timeEnd. The index is not touched and stays a hint for the next
// search.
template <class T>
void SetConstantCache(AnimationCurveCache<T>& cache, float time, float timeEnd, const T& value)
{
    cache.time = time;
    cache.timeEnd = timeEnd;
    cache.coefficients[0] = T{};
    cache.coefficients[1] = T{};
    cache.coefficients[2] = T{};
    cache.coefficients[3] = value;
}

// The segment around t as AnimationCurveFindIndexForSampling finds it, with the left key
// never before the first: on keys read out of order, or a wrapped time that rounding put
// a hair before the first key, the search may answer -1.
template <class T>
void FindSegment(const AnimationCurveTpl<T>& curve, const AnimationCurveCache<T>& hint, float t, int& lhs, int& rhs)
{
    AnimationCurveFindIndexForSampling(curve, hint, t, lhs, rhs);
    // Callers index the keys with both results, so lhs is raised to 0 and rhs kept from falling
    // behind it. With t before the first key the search gives -1 and 0, which becomes 0 and 0. The
    // curve must have at least one key.
    if (lhs < 0)
        lhs = 0;
    if (rhs < lhs)
        rhs = lhs;
}

// t moved into [begin, end] by whole repetitions.
float RepeatTime(float t, float begin, float end)
{
    // floor rounds down, so times before begin wrap forwards too. With begin 1 and end 3, t = 6
    // has offset 5, loses two lengths of 2 and gives 2; t = 0 has offset -1, gains one length and
    // gives 2 as well.
    float offset = t - begin;
    float length = end - begin;
    return begin + (offset - length * std::floor(offset / length));
}

// Moves t into the range as a path that runs to end and back again, with a period of twice the
// length. r goes from -length to length over one period, and its distance from 0 is what is taken
// off end. With begin 0 and end 2, t = 3 gives r = 1 and the result 1, on the way back; t = 4
// gives r = -2 and the result 0.
float PingPongTime(float t, float begin, float end)
{
    float offset = t - begin;
    float length = end - begin;
    float r = offset - 2.0f * length * std::floor(offset / (2.0f * length)) - length;
    return begin + (length - std::fabs(r));
}
}

// Gives the last key at or before t as lhs and the one after it as rhs. Before the first key lhs
// is -1; from the last key on both are the last one.
template <class T>
void AnimationCurveFindIndexForSampling(const AnimationCurveTpl<T>& curve, const AnimationCurveCache<T>& cache, float t,
                                        int& lhs, int& rhs)
{
    const typename AnimationCurveTpl<T>::Keyframes& keys = curve.GetKeys();
    const int count = (int)keys.size();
    const int last = count - 1;
    int i = cache.index;
    // An index from another curve's cache is no hint at all.
    if (i >= count || i < -1)
        i = -1;
    // Playback moves in small steps, so the hinted segment and its two neighbours in the direction
    // of t are tried before the binary search.
    if (i != -1)
    {
        // A t equal to the hinted key's time takes the other branch, whose first pass answers with
        // that key on the left.
        if (t > keys[i].time)
        {
            for (int j = 0; j < 3; ++j)
            {
                int next = i + j + 1;
                // Testing the right key is enough, since the earlier passes have shown that t is
                // not before the left one. With keys at 0, 1, 2 and 3, hint 0 and t = 1.5, the
                // first pass fails at key 1 and the second gives 1 and 2.
                if (next < count && t < keys[next].time)
                {
                    lhs = i + j;
                    rhs = std::min(last, next);
                    return;
                }
            }
        }
        else
        {
            for (int j = 0; j < 3; ++j)
            {
                // Walks down until a key is no later than t. The test of i covers a walk past the
                // first key, after which the binary search below gives the answer.
                if (i >= 0 && t >= keys[i].time)
                {
                    lhs = i;
                    rhs = std::min(last, i + 1);
                    return;
                }
                --i;
            }
        }
    }
    // Finds the first key later than t, so a t on a key has that key on its left. With keys at 0,
    // 1 and 2: t = 1 gives 1 and 2, t = 5 gives 2 and 2, t = -1 gives -1 and 0.
    const KeyframeTpl<T>* after =
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const KeyframeTpl<T>& key) { return time < key.time; });
    int p = (int)(after - keys.begin());
    lhs = p - 1;
    rhs = std::min(p, last);
}

// Fills the cache with the cubic, in time since the left key, that passes through both keys and
// leaves and arrives with their slopes. timeOffset moves only the cached span: a repeated segment
// keeps its shape and is placed where the unwrapped time lies.
template <class T>
void AnimationCurveCalculateCacheData(const AnimationCurveTpl<T>& curve, AnimationCurveCache<T>& cache, int lhs, int rhs,
                                      float timeOffset)
{
    typedef CurveValueComponents<T> Components;
    const KeyframeTpl<T>& left = curve.GetKey(lhs);
    const KeyframeTpl<T>& right = curve.GetKey(rhs);
    cache.index = lhs;
    cache.time = left.time + timeOffset;
    cache.timeEnd = right.time + timeOffset;

    // lhs and rhs are the same key at the end of the curve, which makes dx 0; the lower bound
    // keeps the divisions below finite. The value at the left key is unaffected by it.
    float dx = right.time - left.time;
    if (dx < kMinimumSegmentLength)
        dx = kMinimumSegmentLength;
    const float dx2 = dx * dx;
    const float dx3 = dx2 * dx;

    const float* leftValue = Components::Of(left.value);
    const float* rightValue = Components::Of(right.value);
    const float* outSlope = Components::Of(left.outSlope);
    const float* inSlope = Components::Of(right.inSlope);
    float* a = Components::Of(cache.coefficients[0]);
    float* b = Components::Of(cache.coefficients[1]);
    float* c = Components::Of(cache.coefficients[2]);
    float* d = Components::Of(cache.coefficients[3]);

    bool steppedWhole = false;
    if constexpr (!kStepsPerComponent<T>)
    {
        // All components are looked at before any is computed, as a step found in the last one
        // must also flatten the first.
        for (int i = 0; i < Components::kCount; ++i)
            steppedWhole |= outSlope[i] == kInfinity || inSlope[i] == kInfinity;
    }
    for (int i = 0; i < Components::kCount; ++i)
    {
        const float m1 = outSlope[i];
        const float m2 = inSlope[i];
        const bool stepped = kStepsPerComponent<T> ? (m1 == kInfinity || m2 == kInfinity) : steppedWhole;
        d[i] = leftValue[i];
        // With the upper coefficients at zero the left value holds through the whole segment. It
        // also keeps the infinite slope out of the sums below, where it would give values that are
        // not numbers.
        if (stepped)
        {
            a[i] = b[i] = c[i] = 0.0f;
            continue;
        }
        const float dy = rightValue[i] - leftValue[i];
        // From value 0 to 1 over dx = 2 with both slopes 0, a is -2/8 = -0.25 and b is 3/4 = 0.75;
        // halfway, one unit in, that gives -0.25 + 0.75 = 0.5.
        a[i] = (dx * m1 + dx * m2 - 2.0f * dy) / dx3;
        b[i] = (3.0f * dy - 2.0f * dx * m1 - dx * m2) / dx2;
        c[i] = m1;
    }
}

// Evaluates at t by the wrap modes and leaves the segment used in the cache where one can hold the
// result. A curve without keys gives 0, and one with a single key gives its value at any time,
// whatever the modes.
float AnimationCurveEvaluateSlow(AnimationCurve& curve, float t)
{
    const AnimationCurve::Keyframes& keys = curve.GetKeys();
    if (keys.empty())
        return 0.0f;
    if (keys.size() == 1)
        return keys[0].value;

    AnimationCurve::Cache& cache = curve.GetEvaluationCache();
    const float begin = keys.front().time;
    const float end = keys.back().time;
    int32_t mode;
    // The last key's own time already counts as past the end: a repeating curve with keys from 0
    // to 2 gives at t = 2 its value at 0.
    if (t >= end)
        mode = curve.GetPostInfinity();
    else if (t < begin)
        mode = curve.GetPreInfinity();
    else
    {
        int lhs, rhs;
        FindSegment(curve, cache, t, lhs, rhs);
        AnimationCurveCalculateCacheData(curve, cache, lhs, rhs, 0.0f);
        return AnimationCurveEvaluateCache(cache, t);
    }

    if (mode == kCurveWrapClamp)
    {
        const bool after = t >= end;
        const float value = after ? keys.back().value : keys.front().value;
        // An infinite t has its end value too; a cubic of zeros times an infinite step
        // would not be a number, so such a t is answered without the cache.
        if (std::isinf(t))
            return value;
        // Past the end the flat span never runs out. Before the first key it reaches back 1000
        // from t, so with a first key at 0 and t = -5 it covers -1005 to 0, and times played
        // backwards stay inside it for a while.
        if (after)
            SetConstantCache(cache, end, kInfinity, value);
        else
            SetConstantCache(cache, t - 1000.0f, begin, value);
        return AnimationCurveEvaluateCache(cache, t);
    }
    if (mode == kCurveWrapRepeat)
    {
        const float wrapped = RepeatTime(t, begin, end);
        int lhs, rhs;
        FindSegment(curve, cache, wrapped, lhs, rhs);
        // The offset puts the segment where t is, so that t itself can be evaluated. With keys
        // from 1 to 3 and t = 6, the wrapped time is 2 and the segment's span is moved on by 4.
        AnimationCurveCalculateCacheData(curve, cache, lhs, rhs, t - wrapped);
        return AnimationCurveEvaluateCache(cache, t);
    }
    // On its way back a ping-pong curve runs against t, which a segment that is only shifted in
    // time cannot express, so nothing is cached for it.
    return AnimationCurveEvaluateWithoutCache(curve, t);
}

// Evaluates with the end values held on both sides, whatever wrap modes the curve has. It works on
// the clamp cache, as flat spans and unshifted segments fit clamping and not necessarily the
// curve's modes.
template <class T>
T AnimationCurveEvaluateClampSlow(AnimationCurveTpl<T>& curve, float t)
{
    const typename AnimationCurveTpl<T>::Keyframes& keys = curve.GetKeys();
    // Nothing to clamp to: a curve without keys is zero everywhere, as its wrapped
    // evaluation is.
    if (keys.empty())
        return T{};
    AnimationCurveCache<T>& cache = curve.GetClampCache();
    const KeyframeTpl<T>& first = keys.front();
    const KeyframeTpl<T>& last = keys.back();
    // The comparison is strict: t on the last key goes to the segment branch, where both keys are
    // the last one and its value comes out.
    if (t > last.time)
    {
        // An infinite step times the zero coefficients would not be a number, so the end value is
        // returned directly and the cache stays as it was.
        if (std::isinf(t))
            return last.value;
        SetConstantCache(cache, last.time, kInfinity, last.value);
    }
    else if (t < first.time)
    {
        if (std::isinf(t))
            return first.value;
        SetConstantCache(cache, t - 1000.0f, first.time, first.value);
    }
    else
    {
        int lhs, rhs;
        FindSegment(curve, cache, t, lhs, rhs);
        AnimationCurveCalculateCacheData(curve, cache, lhs, rhs, 0.0f);
    }
    return AnimationCurveEvaluateCache(cache, t);
}

// Maps t to a time within the keys by the wrap mode of the side it lies on; times from the first
// to the last key, both included, come back unchanged, and so does any t when there are no keys.
float AnimationCurveWrapTime(const AnimationCurve& curve, float t)
{
    const AnimationCurve::Keyframes& keys = curve.GetKeys();
    if (keys.empty())
        return t;
    const float begin = keys.front().time;
    const float end = keys.back().time;
    int32_t mode;
    if (t < begin)
        mode = curve.GetPreInfinity();
    else if (t <= end)
        return t;
    else
        mode = curve.GetPostInfinity();

    if (mode == kCurveWrapClamp)
        return t < begin ? begin : end;
    // Keys that span no time repeat nothing: every wrap lands on their one time.
    if (end - begin == 0.0f)
        return begin;
    if (mode == kCurveWrapPingPong)
        return PingPongTime(t, begin, end);
    // Any mode other than clamp and ping-pong repeats.
    return RepeatTime(t, begin, end);
}

// Computes the value in one go and stores nothing on the curve, which is const here.
float AnimationCurveEvaluateWithoutCache(const AnimationCurve& curve, float t)
{
    const AnimationCurve::Keyframes& keys = curve.GetKeys();
    if (keys.empty())
        return 0.0f;
    if (keys.size() == 1)
        return keys[0].value;

    const float wrapped = AnimationCurveWrapTime(curve, t);
    int lhs, rhs;
    // The cache serves only as the search's hint; a poor hint costs a binary search and does not
    // change the result.
    FindSegment(curve, curve.GetEvaluationCache(), wrapped, lhs, rhs);
    const Keyframe& p = keys[lhs];
    const Keyframe& q = keys[rhs];
    if (p.outSlope == kInfinity || q.inSlope == kInfinity)
        return p.value;

    const float dx = q.time - p.time;
    float s = 0.0f, m0 = 0.0f, m1 = 0.0f;
    // Two keys at one time, or the last key standing on both sides, leave s and the slopes at 0,
    // and the sum below then gives the left value.
    if (dx != 0.0f)
    {
        s = (wrapped - p.time) / dx;
        m0 = dx * p.outSlope;
        m1 = dx * q.inSlope;
    }
    // Weights of the Hermite form over s from 0 to 1, with the slopes scaled by dx. At s = 0.5 the
    // values weigh 0.5 each, and the scaled slopes 0.125 and -0.125.
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * p.value + (s3 - 2.0f * s2 + s) * m0 + (-2.0f * s3 + 3.0f * s2) * q.value +
           (s3 - s2) * m1;
}

// Inserts the key at its place in time and returns its index. A key at exactly the same time as an
// existing one is refused with -1, and the existing key stays as it was.
int AnimationCurveAddKey(AnimationCurve& curve, const Keyframe& key)
{
    AnimationCurve::Keyframes& keys = curve.EditKeys();
    Keyframe* at = std::lower_bound(keys.begin(), keys.end(), key.time,
                                    [](const Keyframe& existing, float time) { return existing.time < time; });
    if (at != keys.end() && at->time == key.time)
        return -1;
    // Taken before the insert, which may move the keys and leave the old pointers without meaning.
    int index = (int)(at - keys.begin());
    keys.insert(at, key);
    return index;
}

// Stretches the curve in time and keeps its shape: slopes are value per time, so they shrink as
// times grow. With factor 2, a key at 1 with slope 3 moves to 2 with slope 1.5. The factor must be
// above 0: zero would divide by zero, and a negative one would turn the keys' order round.
void AnimationCurveScaleTime(AnimationCurve& curve, float factor)
{
    for (Keyframe& key : curve.EditKeys())
    {
        key.time *= factor;
        key.inSlope /= factor;
        key.outSlope /= factor;
    }
}

// The template bodies are in this source file, so each value type that other sources use needs its
// instantiation here.
template void AnimationCurveFindIndexForSampling(const AnimationCurveTpl<float>&, const AnimationCurveCache<float>&, float,
                                                 int&, int&);
template void AnimationCurveFindIndexForSampling(const AnimationCurveTpl<Vector3f>&, const AnimationCurveCache<Vector3f>&,
                                                 float, int&, int&);
template void AnimationCurveFindIndexForSampling(const AnimationCurveTpl<Quaternionf>&,
                                                 const AnimationCurveCache<Quaternionf>&, float, int&, int&);
template void AnimationCurveCalculateCacheData(const AnimationCurveTpl<float>&, AnimationCurveCache<float>&, int, int,
                                               float);
template void AnimationCurveCalculateCacheData(const AnimationCurveTpl<Vector3f>&, AnimationCurveCache<Vector3f>&, int,
                                               int, float);
template void AnimationCurveCalculateCacheData(const AnimationCurveTpl<Quaternionf>&, AnimationCurveCache<Quaternionf>&,
                                               int, int, float);
template float AnimationCurveEvaluateClampSlow(AnimationCurveTpl<float>&, float);
template Vector3f AnimationCurveEvaluateClampSlow(AnimationCurveTpl<Vector3f>&, float);
template Quaternionf AnimationCurveEvaluateClampSlow(AnimationCurveTpl<Quaternionf>&, float);

// Describes the layout that WriteAnimationCurve and ReadAnimationCurve handle by hand: the keys,
// then the two wrap modes. The three have to be changed together.
template <class T>
void TypeTreeAnimationCurve(AnimationCurveTpl<T>& curve, TypeTreeBuilder& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(curve.GetStoredKeys(), "m_Curve", kHideInEditorMask);
    transfer.Transfer(curve.GetStoredPreInfinity(), "m_PreInfinity", kHideInEditorMask);
    transfer.Transfer(curve.GetStoredPostInfinity(), "m_PostInfinity", kHideInEditorMask);
}

template <class T>
void WriteAnimationCurve(AnimationCurveTpl<T>& curve, BinaryWriteTransfer& transfer)
{
    typedef KeyframeTpl<T> Key;
    const typename AnimationCurveTpl<T>::Keyframes& keys = curve.GetKeys();
    // The keys are written as one block of memory, so the struct may hold no padding: 16 bytes for
    // a float key, 40 for a vector key and 52 for a rotation key.
    static_assert(std::is_trivially_copyable_v<Key> && sizeof(Key) == (1 + 3 * CurveValueComponents<T>::kCount) * 4,
                  "a key is stored as its floats");
    CachedWriter& writer = transfer.GetCachedWriter();
    const int32_t count = (int32_t)keys.size();
    writer.Write(count);
    if (count > 0)
        writer.Write(keys.data(), keys.size() * sizeof(Key));
    writer.Write(curve.GetPreInfinity());
    writer.Write(curve.GetPostInfinity());
}

// Reads the keys in one of two forms. With an active resource image the stream holds a count and
// an offset, and the keys lie in the image; otherwise they follow their count in the stream. Keys
// that cannot be had leave the curve empty.
template <class T>
void ReadAnimationCurve(AnimationCurveTpl<T>& curve, BinaryReadTransfer& transfer)
{
    typedef KeyframeTpl<T> Key;
    typename AnimationCurveTpl<T>::Keyframes& keys = curve.GetStoredKeys();
    CachedReader& reader = transfer.GetCachedReader();
    if (reader.GetActiveResourceImage() != nullptr)
    {
        int32_t count = 0;
        uint32_t offset = 0;
        reader.Read(count);
        reader.Read(offset);
        // A negative count claims more than any image holds: the fetch reports it.
        const uint64_t bytes = count >= 0 ? (uint64_t)count * sizeof(Key) : UINT64_MAX;
        const uint8_t* image = reader.FetchResourceImageData(offset, bytes);
        reader.ClearActiveResourceImage();
        if (image == nullptr)
            keys.clear();
        else if (count == 0)
            keys.clear_dealloc();
        else if ((reinterpret_cast<uintptr_t>(image) % alignof(Key)) == 0)
        {
            // The array points into the image and does not own the keys, so the image has to stay
            // in memory as long as the curve uses them.
            Key* first = reinterpret_cast<Key*>(const_cast<uint8_t*>(image));
            keys.assign_external(first, first + count);
        }
        else
        {
            // The floats cannot be read where they lie: the curve takes its own copy.
            keys.clear_dealloc();
            keys.resize_uninitialized((size_t)count);
            std::memcpy(keys.data(), image, (size_t)bytes);
        }
    }
    else
    {
        const int32_t count = transfer.ReadCount(sizeof(Key));
        if (count < 0)
            keys.clear();
        else
        {
            // Read into owned memory: keys that pointed into an image are let go first.
            if (!keys.owns_data())
                keys.clear_dealloc();
            // Left uninitialized, as the read below fills the whole block at once.
            keys.resize_uninitialized((size_t)count);
            if (count > 0)
                reader.Read(keys.data(), (size_t)count * sizeof(Key));
        }
    }
    // The wrap modes follow the keys in both forms, and are read even when the keys gave nothing.
    reader.Read(curve.GetStoredPreInfinity());
    reader.Read(curve.GetStoredPostInfinity());
    // The cached segment was computed from the former keys and would otherwise still answer for
    // them.
    curve.InvalidateCache();
}

template void TypeTreeAnimationCurve(AnimationCurveTpl<float>&, TypeTreeBuilder&);
template void TypeTreeAnimationCurve(AnimationCurveTpl<Vector3f>&, TypeTreeBuilder&);
template void TypeTreeAnimationCurve(AnimationCurveTpl<Quaternionf>&, TypeTreeBuilder&);
template void WriteAnimationCurve(AnimationCurveTpl<float>&, BinaryWriteTransfer&);
template void WriteAnimationCurve(AnimationCurveTpl<Vector3f>&, BinaryWriteTransfer&);
template void WriteAnimationCurve(AnimationCurveTpl<Quaternionf>&, BinaryWriteTransfer&);
template void ReadAnimationCurve(AnimationCurveTpl<float>&, BinaryReadTransfer&);
template void ReadAnimationCurve(AnimationCurveTpl<Vector3f>&, BinaryReadTransfer&);
template void ReadAnimationCurve(AnimationCurveTpl<Quaternionf>&, BinaryReadTransfer&);
