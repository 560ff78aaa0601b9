/*
 * Cuts a byte string into a stored curve and a list of times, reads the curve as three value types
 * and samples all three. EvaluateCurveInput leads the way: ReadCurve fills the curves from the
 * same bytes, Evaluate samples them at one time and adds to the report, and EvaluateAroundKeys
 * picks further times from the float curve's own keys. The curves live through the whole run and
 * are passed by reference, so each sample meets whatever state the one before left in them.
 * CurveSeeds goes the other way, through WriteCurve, so the seeds have the layout the reader
 * expects.
 */
#include "tests/fuzz/CurveHarness.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"

namespace
{
typedef dynamic_array<uint8_t> ByteBuffer;
const float kInfinity = std::numeric_limits<float>::infinity();

// Returns nothing: how much of the bytes became keys shows only in the curve itself, which is why
// the caller asks GetKeyCount afterwards.
template <class Curve>
void ReadCurve(Curve& curve, const ByteBuffer& stored)
{
    MemoryCacheReader source(stored);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().Begin(source, 0, stored.size());
    transfer.Transfer(curve, "curve");
    transfer.GetCachedReader().End();
}

// The buffer is handed back only after End, as a cached writer may hold bytes until then.
template <class Curve>
ByteBuffer WriteCurve(Curve& curve)
{
    ByteBuffer buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().Begin(sink);
    transfer.Transfer(curve, "curve");
    transfer.GetCachedWriter().End();
    return buffer;
}

// Counts six evaluations a call: four on the float curve, one on the vectors and one on the
// rotations. The index search is not counted, so the number is the same for an empty curve.
void Evaluate(AnimationCurve& curve, AnimationCurveVec3& vectors, AnimationCurveQuat& rotations, float t,
              CurveFuzzReport& report)
{
    const float values[] = {AnimationCurveEvaluate(curve, t), AnimationCurveEvaluateClamp(curve, t),
                            AnimationCurveEvaluateWithoutCache(curve, t), AnimationCurveWrapTime(curve, t)};
    for (float value : values)
        report.finite += std::isfinite(value) ? 1 : 0;
    AnimationCurveVec3EvaluateClamp(vectors, t);
    AnimationCurveQuatEvaluateClamp(rotations, t);
    int lhs, rhs;
    // The search looks for the two keys around t, so it is asked only of a curve that has a key.
    if (curve.GetKeyCount() > 0)
        AnimationCurveFindIndexForSampling(curve, curve.GetEvaluationCache(), t, lhs, rhs);
    report.evaluations += 6;
}

// Each key's time, a little before and after it and midway to the next: where segments
// and caches change hands.
void EvaluateAroundKeys(AnimationCurve& curve, AnimationCurveVec3& vectors, AnimationCurveQuat& rotations,
                        CurveFuzzReport& report)
{
    // The cap bounds the work at 64 * 4 = 256 samples however many keys were read; no keys means
    // no samples.
    const int count = std::min(curve.GetKeyCount(), 64);
    for (int i = 0; i < count; ++i)
    {
        const float time = curve.GetKey(i).time;
        // The last key visited has no next one here and uses a time one later. Keys at 1 and 2
        // give the midpoints 1.5 and 2.5.
        const float next = i + 1 < count ? curve.GetKey(i + 1).time : time + 1.0f;
        for (float t : {time, std::nextafter(time, -kInfinity), std::nextafter(time, kInfinity), (time + next) / 2})
            Evaluate(curve, vectors, rotations, t, report);
    }
}
}

CurveFuzzReport EvaluateCurveInput(const uint8_t* data, size_t size)
{
    CurveFuzzReport report;
    uint32_t storedLength = 0;
    if (size >= 4)
        memcpy(&storedLength, data, 4);
    // With fewer than four bytes the offset is the whole size and the length stays 0, so the
    // curves are read from an empty buffer and no times follow.
    size_t offset = std::min<size_t>(size, 4);
    // The claimed length is cut to what is there: a 10-byte input that claims 100 gives a curve of
    // 6 bytes.
    const size_t length = std::min<size_t>(storedLength, size - offset);
    ByteBuffer stored;
    stored.assign(data + offset, data + offset + length);
    offset += length;

    AnimationCurve curve;
    AnimationCurveVec3 vectors;
    AnimationCurveQuat rotations;
    ReadCurve(curve, stored);
    ReadCurve(vectors, stored);
    ReadCurve(rotations, stored);
    // Taken before a key is added below, so it counts only the keys that were stored.
    report.keys = curve.GetKeyCount();

    // Six times that need no input, so even an empty input makes 36 evaluations.
    for (float t : {0.0f, -kInfinity, kInfinity, std::numeric_limits<float>::quiet_NaN(), -1e30f, 1e30f})
        Evaluate(curve, vectors, rotations, t, report);
    std::vector<float> times;
    // At most 256 times are taken, and one to three bytes left at the end are ignored.
    for (; offset + 4 <= size && times.size() < 256; offset += 4)
    {
        float t;
        memcpy(&t, data + offset, 4);
        times.push_back(t);
    }
    for (float t : times)
        Evaluate(curve, vectors, rotations, t, report);
    EvaluateAroundKeys(curve, vectors, rotations, report);

    // Changes: a key at the first time given, time scaled by the second, then evaluated again.
    if (!times.empty())
    {
        // The times "clamped" gives, 0.5, 1.5, -1, 3 and 2, add a key at 0.5 with the value -1 and
        // scale time by 1.5. A single time falls back to the value 1 and the scale 2.
        Keyframe key;
        KeyframeInit(key, times.size() > 2 ? times[2] : 1.0f, times[0]);
        AnimationCurveAddKey(curve, key);
        AnimationCurveScaleTime(curve, times.size() > 1 ? times[1] : 2.0f);
        AnimationCurveGetRange(curve);
        // The same times again, now on a float curve whose keys moved after it had been sampled;
        // the vectors and rotations are unchanged.
        for (float t : times)
            Evaluate(curve, vectors, rotations, t, report);
        EvaluateAroundKeys(curve, vectors, rotations, report);
    }
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> CurveSeeds()
{
    auto seed = [](std::vector<Keyframe> keys, int32_t preInfinity, int32_t postInfinity, std::vector<float> times) {
        AnimationCurve curve;
        curve.SetKeys(keys.data(), keys.size());
        curve.SetPreInfinity(preInfinity);
        curve.SetPostInfinity(postInfinity);
        ByteBuffer stored = WriteCurve(curve);
        // The first four bytes hold the length in the machine's byte order, as EvaluateCurveInput
        // copies it back out.
        std::vector<uint8_t> bytes(4);
        uint32_t length = (uint32_t)stored.size();
        memcpy(bytes.data(), &length, 4);
        bytes.insert(bytes.end(), stored.begin(), stored.end());
        for (float t : times)
        {
            uint8_t word[4];
            memcpy(word, &t, 4);
            bytes.insert(bytes.end(), word, word + 4);
        }
        return bytes;
    };
    auto key = [](float time, float value, float inSlope, float outSlope) {
        Keyframe k;
        k.time = time;
        k.value = value;
        k.inSlope = inSlope;
        k.outSlope = outSlope;
        return k;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {
        {"clamped", seed({key(0, 0, 1, 1), key(1, 1, 1, 1), key(2, 0, 0, 0)}, 2, 2, {0.5f, 1.5f, -1, 3, 2})},
        {"repeat_pingpong", seed({key(0, 1, 0, 0), key(2, 3, 2, 2), key(3, -1, 0, 0)}, 1, 0, {-7.5f, 4.25f, 10, 3})},
        {"stepped", seed({key(0, 5, 0, kInfinity), key(1, 6, kInfinity, 0), key(4, 2, 0, 0)}, 0, 1, {0.9f, 1, 5, -2})},
        {"unsorted", seed({key(3, 1, 0, 0), key(1, 2, 0, 0), key(2, 3, 0, 0), key(0, 4, 0, 0)}, 1, 1, {1.5f, 2.5f, 9})},
        {"not_numbers", seed({key(nan, 1, 0, 0), key(1, nan, kInfinity, nan), key(kInfinity, 2, -kInfinity, 0)}, 0, 0,
                             {0.5f, 1, 2})},
        {"equal_times", seed({key(1, 1, 0, 0), key(1, 2, 0, 0), key(1, 3, 0, 0)}, 0, 1, {0, 1, 2})},
        {"close_keys", seed({key(0, 0, 3, 3), key(0.00001f, 1, 3, 3), key(0.00002f, 0, 0, 0)}, 1, 0,
                            {0.000005f, 0.000015f, 1})},
    };
}
