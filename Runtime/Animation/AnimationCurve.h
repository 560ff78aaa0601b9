#pragma once
// Keyframed curves of cubic Hermite segments over float, Vector3f or Quaternionf: keys
// (time, value, in slope, out slope) sorted by time, and what the curve does before its
// first and after its last key. Particles, legacy clips, audio roll-off and scripts
// evaluate curves many times a frame, so each curve keeps the cubic of the segment it used
// last: evaluating again inside that segment costs one polynomial and no search. There are
// two such caches, one for the wrapped evaluation of float curves and one for the clamped
// evaluation of all three kinds, so that a caller of one never thrashes the other's.
//
// A slope of +infinity marks a stepped segment: it holds the left key's value up to (not
// including) the right key's time.
//
// Stored as "AnimationCurve" (version 2): "m_Curve" (a vector of "Keyframe"),
// "m_PreInfinity" and "m_PostInfinity". A curve read from a stream may hold keys out of
// order, at equal times or not numbers at all; evaluating it gives nonsense values for
// such keys but never reads outside them.
//
// One curve is evaluated by one thread at a time: evaluation writes the caches without a
// lock, and every caller (a particle system, an audio source, a clip) owns its curves.

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Core/Transfer/SerializeTraits.h"
#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// What a curve does outside its keys. Stored numbers other than these evaluate as
// ping-pong (AnimationCurveEvaluate) or repeat (AnimationCurveWrapTime), as they always have.
enum : int32_t
{
    kCurveWrapPingPong = 0,
    kCurveWrapRepeat = 1,
    kCurveWrapClamp = 2
};

// The floats of a curve value, for the per-component arithmetic of the segments.
template <class T>
struct CurveValueComponents
{
    static_assert(std::is_standard_layout_v<T> && sizeof(T) % sizeof(float) == 0, "a curve value is floats only");
    static constexpr int kCount = sizeof(T) / sizeof(float);
    static float* Of(T& value) { return reinterpret_cast<float*>(&value); }
    static const float* Of(const T& value) { return reinterpret_cast<const float*>(&value); }
};

template <class T>
struct KeyframeTpl
{
    float time = 0.0f;
    T value{};
    T inSlope{};
    T outSlope{};

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Vectors and rotations are edited as one value each.
        const TransferMetaFlags valueFlags = std::is_same_v<T, float> ? kNoTransferMetaFlags : kVectorLikeFlag;
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value", valueFlags);
        transfer.Transfer(inSlope, "inSlope", valueFlags);
        transfer.Transfer(outSlope, "outSlope", valueFlags);
    }
};
typedef KeyframeTpl<float> Keyframe;
static_assert(sizeof(Keyframe) == 16, "a keyframe is its four floats");

// The cubic a·dt³ + b·dt² + c·dt + d of one segment in dt = t - time, valid for
// time <= t < timeEnd. A reset cache (time +infinity) holds no t.
template <class T>
struct AnimationCurveCache
{
    int32_t index = 0;
    float time = std::numeric_limits<float>::infinity();
    float timeEnd = 0.0f;
    T coefficients[4] = {};

    bool Holds(float t) const { return time <= t && t < timeEnd; }
};

template <class T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> Key;
    typedef AnimationCurveCache<T> Cache;
    typedef dynamic_array<Key> Keyframes;

    AnimationCurveTpl() : m_Curve(kMemAnimation) {}

    const Keyframes& GetKeys() const { return m_Curve; }
    int GetKeyCount() const { return (int)m_Curve.size(); }
    const Key& GetKey(int index) const { return m_Curve[index]; }
    // The keys to change in place: both caches are reset first, so nothing evaluated
    // before the change is served after it. The caller keeps the keys sorted by time.
    Keyframes& EditKeys()
    {
        InvalidateCache();
        return m_Curve;
    }
    void SetKeys(const Key* keys, size_t count)
    {
        InvalidateCache();
        m_Curve.assign(keys, keys + count);
    }

    int32_t GetPreInfinity() const { return m_PreInfinity; }
    int32_t GetPostInfinity() const { return m_PostInfinity; }
    // The evaluation cache may hold a segment the old mode made (a clamped end, a shifted
    // repetition), so a change of mode resets the caches too.
    void SetPreInfinity(int32_t mode)
    {
        m_PreInfinity = mode;
        InvalidateCache();
    }
    void SetPostInfinity(int32_t mode)
    {
        m_PostInfinity = mode;
        InvalidateCache();
    }

    // The stored parts, for the stored form's routines only: they reset the caches.
    Keyframes& GetStoredKeys() { return m_Curve; }
    int32_t& GetStoredPreInfinity() { return m_PreInfinity; }
    int32_t& GetStoredPostInfinity() { return m_PostInfinity; }

    Cache& GetEvaluationCache() { return m_Cache; }
    const Cache& GetEvaluationCache() const { return m_Cache; }
    Cache& GetClampCache() { return m_ClampCache; }
    const Cache& GetClampCache() const { return m_ClampCache; }
    void InvalidateCache()
    {
        m_Cache = Cache();
        m_ClampCache = Cache();
    }
    bool IsCacheValid() const { return m_Cache.time != std::numeric_limits<float>::infinity(); }

    static const char* GetTypeString() { return "AnimationCurve"; }
    // The stored form of every curve kind (see TypeTreeAnimationCurve, WriteAnimationCurve
    // and ReadAnimationCurve below, which the transfer kinds go through).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    Cache m_Cache;
    Cache m_ClampCache;
    Keyframes m_Curve;
    int32_t m_PreInfinity = kCurveWrapClamp;
    int32_t m_PostInfinity = kCurveWrapClamp;
};

// ---- The stored form ----------------------------------------------------------------------
// Version 2: "m_Curve" (a "vector" of "Keyframe", meta 1), "m_PreInfinity" and
// "m_PostInfinity" ("int", meta 1). In the stream: the key count, the keys as their floats
// in one block (16, 40 or 52 bytes a key), the two modes; nothing is aligned, every item
// being 4 bytes.
//
// When the reader has a resource image active for the next array, the stream holds the
// key count and the byte offset of the keys in that image instead of the keys: the curve
// then points at the image's bytes without owning them (they are copied before the keys
// ever grow), and the image is no longer active afterwards. Keys that do not lie whole
// inside the image are refused: the read reports the file as corrupted, goes out of bounds
// and leaves the curve without keys. Keys at an offset their floats cannot be read from in
// place are copied instead.
//
// Reading invalidates both caches; keys are kept as stored, unsorted and unchecked.
template <class T>
void TypeTreeAnimationCurve(AnimationCurveTpl<T>& curve, TypeTreeBuilder& transfer);
template <class T>
void WriteAnimationCurve(AnimationCurveTpl<T>& curve, BinaryWriteTransfer& transfer);
template <class T>
void ReadAnimationCurve(AnimationCurveTpl<T>& curve, BinaryReadTransfer& transfer);

template <class T>
template <class TransferFunction>
void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        ReadAnimationCurve(*this, transfer);
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
        WriteAnimationCurve(*this, transfer);
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        TypeTreeAnimationCurve(*this, transfer);
    // A curve holds no object references: the remap transfer has nothing to visit.
}

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;

// The cache's cubic at t, per component.
template <class T>
inline T AnimationCurveEvaluateCache(const AnimationCurveCache<T>& cache, float t)
{
    typedef CurveValueComponents<T> Components;
    const float dt = t - cache.time;
    T result;
    float* out = Components::Of(result);
    const float* a = Components::Of(cache.coefficients[0]);
    const float* b = Components::Of(cache.coefficients[1]);
    const float* c = Components::Of(cache.coefficients[2]);
    const float* d = Components::Of(cache.coefficients[3]);
    for (int i = 0; i < Components::kCount; ++i)
        out[i] = d[i] + dt * (c[i] + dt * (b[i] + dt * a[i]));
    return result;
}

// Time and value set, both slopes 0.
template <class T>
void KeyframeInit(KeyframeTpl<T>& key, const T& value, float time)
{
    key.time = time;
    key.value = value;
    key.inSlope = T{};
    key.outSlope = T{};
}

// The two keys around t, searched from cache.index (the left key used last): a t just
// after it tries the next three segments, a t at or before it walks back three keys, and
// anything further, or an index of -1, is a binary search for the first key after t. A t
// before the first key gives lhs -1; a t at or after the last key gives lhs = rhs = last.
// The curve has at least one key.
template <class T>
void AnimationCurveFindIndexForSampling(const AnimationCurveTpl<T>& curve, const AnimationCurveCache<T>& cache, float t,
                                        int& lhs, int& rhs);
// Fills the cache with the segment from key lhs to key rhs (lhs may equal rhs), moved by
// timeOffset along the time axis. A segment shorter than 0.0001 counts as that long. A
// stepped segment (an out slope of lhs or in slope of rhs at +infinity) is constant at the
// left value: per component for float and Vector3f, all four components when any of a
// quaternion's eight slopes is +infinity.
template <class T>
void AnimationCurveCalculateCacheData(const AnimationCurveTpl<T>& curve, AnimationCurveCache<T>& cache, int lhs, int rhs,
                                      float timeOffset);
// Both caches: index 0, time +infinity.
template <class T>
void AnimationCurveInvalidateCache(AnimationCurveTpl<T>& curve)
{
    curve.InvalidateCache();
}
// (first key's time, last key's time); (+infinity, -infinity) without keys.
template <class T>
std::pair<float, float> AnimationCurveGetRange(const AnimationCurveTpl<T>& curve)
{
    if (curve.GetKeyCount() == 0)
        return {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    return {curve.GetKeys().front().time, curve.GetKeys().back().time};
}

extern template void AnimationCurveFindIndexForSampling(const AnimationCurveTpl<float>&,
                                                        const AnimationCurveCache<float>&, float, int&, int&);
extern template void AnimationCurveFindIndexForSampling(const AnimationCurveTpl<Vector3f>&,
                                                        const AnimationCurveCache<Vector3f>&, float, int&, int&);
extern template void AnimationCurveFindIndexForSampling(const AnimationCurveTpl<Quaternionf>&,
                                                        const AnimationCurveCache<Quaternionf>&, float, int&, int&);
extern template void AnimationCurveCalculateCacheData(const AnimationCurveTpl<float>&, AnimationCurveCache<float>&, int,
                                                      int, float);
extern template void AnimationCurveCalculateCacheData(const AnimationCurveTpl<Vector3f>&, AnimationCurveCache<Vector3f>&,
                                                      int, int, float);
extern template void AnimationCurveCalculateCacheData(const AnimationCurveTpl<Quaternionf>&,
                                                      AnimationCurveCache<Quaternionf>&, int, int, float);

// The out-of-line halves of the evaluations below: what they do when t is not inside the
// cached segment.
float AnimationCurveEvaluateSlow(AnimationCurve& curve, float t);
template <class T>
T AnimationCurveEvaluateClampSlow(AnimationCurveTpl<T>& curve, float t);
extern template float AnimationCurveEvaluateClampSlow(AnimationCurveTpl<float>&, float);
extern template Vector3f AnimationCurveEvaluateClampSlow(AnimationCurveTpl<Vector3f>&, float);
extern template Quaternionf AnimationCurveEvaluateClampSlow(AnimationCurveTpl<Quaternionf>&, float);

// The value at t with the wrap modes applied: 0 without keys, the key's value with one.
// Clamp and repeat fill the evaluation cache (repeat with the segment moved into the
// current repetition, so that it keeps serving within it); ping-pong evaluates through
// AnimationCurveEvaluateWithoutCache. t equal to the last key's time is after the end.
inline float AnimationCurveEvaluate(AnimationCurve& curve, float t)
{
    const AnimationCurve::Cache& cache = curve.GetEvaluationCache();
    if (cache.Holds(t))
        return AnimationCurveEvaluateCache(cache, t);
    return AnimationCurveEvaluateSlow(curve, t);
}

// The value at t, clamped to the end values outside the keys, through the clamp cache.
// A curve without keys answers zero. The quaternion form is the component-wise cubic,
// not normalised.
template <class T>
inline T AnimationCurveEvaluateClampTpl(AnimationCurveTpl<T>& curve, float t)
{
    const AnimationCurveCache<T>& cache = curve.GetClampCache();
    if (cache.Holds(t))
        return AnimationCurveEvaluateCache(cache, t);
    return AnimationCurveEvaluateClampSlow(curve, t);
}
inline float AnimationCurveEvaluateClamp(AnimationCurve& curve, float t)
{
    return AnimationCurveEvaluateClampTpl(curve, t);
}
inline Vector3f AnimationCurveVec3EvaluateClamp(AnimationCurveVec3& curve, float t)
{
    return AnimationCurveEvaluateClampTpl(curve, t);
}
inline Quaternionf AnimationCurveQuatEvaluateClamp(AnimationCurveQuat& curve, float t)
{
    return AnimationCurveEvaluateClampTpl(curve, t);
}

// t mapped into the key range by the wrap mode of its side (2 clamp, 0 ping-pong, any
// other repeat). A curve without keys, or whose keys span no time, has nothing to wrap
// into: t comes back, or the one time there is.
float AnimationCurveWrapTime(const AnimationCurve& curve, float t);
// The Hermite value at the wrapped t, touching no cache (the evaluation cache's index is
// only the search's starting point). Meant for two or more keys; fewer give 0 or the one
// value.
float AnimationCurveEvaluateWithoutCache(const AnimationCurve& curve, float t);
// Inserts the key in time order and answers its index, or -1 when a key at that time
// exists (nothing changes then). Both caches are reset.
int AnimationCurveAddKey(AnimationCurve& curve, const Keyframe& key);
// Every key's time multiplied by factor and both slopes divided by it: the same values
// at factor times the times. Both caches are reset.
void AnimationCurveScaleTime(AnimationCurve& curve, float factor);
