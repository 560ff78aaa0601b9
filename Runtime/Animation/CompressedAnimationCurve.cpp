/*
 * Packs a rotation curve's keys into bit vectors and rebuilds them. Compress passes over the keys
 * for times, rotations and slopes in turn and keeps the wrap modes and path beside the vectors.
 * Decompress first checks that the vectors can fill the claimed number of keys, then undoes each
 * pass in temporary buffers and joins the results into keys. No flag records whether out-slopes
 * were stored: it shows only in the number of slope values, so both directions must agree on that
 * count.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
const int kSlopeBits = 6;
const int kSlopeValues = 4;

// Hundredths of a second after the base, truncated; what is not a number counts as 0 and
// what does not fit in 32 bits as the largest code.
uint32_t TimeCode(float time, float base)
{
    const double hundredths = std::floor((double)(time - base) * 100.0);
    if (!(hundredths > 0.0))
        return 0;
    return hundredths >= (double)UINT32_MAX ? UINT32_MAX : (uint32_t)hundredths;
}

// Compares exactly, so a slope with a component that is not a number differs even from itself and
// makes the curve store both slope sets.
bool SameSlope(const Quaternionf& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

void CompressedAnimationCurve::Compress(const QuaternionCurve& source)
{
    const AnimationCurveQuat::Keyframes& keys = source.curve.GetKeys();
    const uint32_t count = (uint32_t)keys.size();

    // The base starts at 0 and can only move down: keys at -0.5, 0 and 1 get the codes 0, 50 and
    // 150, while a curve that starts at 2 keeps its first code of 200. A time that is not a number
    // loses the comparison in std::min and so never becomes the base.
    float base = 0.0f;
    for (const KeyframeTpl<Quaternionf>& key : keys)
        base = std::min(base, key.time);
    dynamic_array<uint32_t> times(kMemTempAlloc);
    times.resize_uninitialized(count);
    uint32_t previous = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Times 0, 0.5 and 1.25 have the codes 0, 50 and 125 and are stored as 0, 50 and 75.
        const uint32_t code = TimeCode(keys[i].time, base);
        // Keys out of order wrap around; the decoder's sum wraps back.
        times[i] = code - previous;
        previous = code;
    }
    PackIntegers(m_Times, times.data(), count);

    dynamic_array<Quaternionf> values(kMemTempAlloc);
    values.resize_uninitialized(count);
    bool slopesEqual = true;
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = keys[i].value;
        slopesEqual = slopesEqual && SameSlope(keys[i].inSlope, keys[i].outSlope);
    }
    PackRotations(m_Values, values.data(), count);

    dynamic_array<Quaternionf> slopes(kMemTempAlloc);
    slopes.resize_uninitialized((size_t)count * 2);
    for (uint32_t i = 0; i < count; ++i)
    {
        slopes[i] = keys[i].inSlope;
        slopes[count + i] = keys[i].outSlope;
    }
    // The in-slopes fill the first half of the buffer, so leaving out the out-slopes only takes a
    // smaller count: 3 keys give 12 values when shared and 24 otherwise.
    const uint32_t slopeValues = (slopesEqual ? count : count * 2) * kSlopeValues;
    PackFloats(m_Slopes, reinterpret_cast<const float*>(slopes.data()), 1, sizeof(float), slopeValues, kSlopeBits, false);

    m_PreInfinity = source.curve.GetPreInfinity();
    m_PostInfinity = source.curve.GetPostInfinity();
    m_Path = source.path;
}

bool CompressedAnimationCurve::Decompress(QuaternionCurve& target) const
{
    target.path = m_Path;
    target.curve.SetPreInfinity(m_PreInfinity);
    target.curve.SetPostInfinity(m_PostInfinity);
    AnimationCurveQuat::Keyframes& keys = target.curve.EditKeys();
    // Cleared before the checks, so that a refused record does not leave the target's earlier keys
    // in place.
    keys.clear();

    const uint32_t count = m_Times.m_NumItems;
    // Every key needs its rotation and its four in-slope values, which the bytes must hold;
    // the time vector alone could claim any count in no bits.
    if (!m_Times.IsConsistent() || !m_Values.IsConsistent() || !m_Slopes.IsConsistent() || m_Values.m_NumItems < count ||
        m_Slopes.m_NumItems / kSlopeValues < count)
        return false;

    dynamic_array<uint32_t> times(kMemTempAlloc);
    times.resize_uninitialized(count);
    UnpackIntegers(m_Times, times.data());
    dynamic_array<Quaternionf> values(kMemTempAlloc);
    // UnpackRotations is given no limit, so the buffer takes the vector's whole count; rotations
    // past the key count are ignored.
    values.resize_uninitialized(m_Values.m_NumItems);
    UnpackRotations(m_Values, values.data());
    // Slopes in no bits could claim any count too: only the values the keys use are read.
    const bool separateOutSlopes = (uint64_t)m_Slopes.m_NumItems == (uint64_t)count * kSlopeValues * 2;
    // With 3 keys exactly 24 values mean separate out-slopes; every other accepted count is read
    // as 12 shared ones.
    const size_t slopeValues = (size_t)count * kSlopeValues * (separateOutSlopes ? 2 : 1);
    dynamic_array<float> slopes(kMemTempAlloc);
    slopes.resize_uninitialized(slopeValues);
    UnpackFloats(m_Slopes, slopes.data(), 1, sizeof(float), 0, (int64_t)slopeValues);

    keys.resize_uninitialized(count);
    uint32_t code = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        KeyframeTpl<Quaternionf>& key = keys[i];
        // Sums the differences back up: 0, 50 and 75 become the codes 0, 50 and 125, so 0, 0.5 and
        // 1.25 seconds.
        code += times[i];
        key.time = (float)code * 0.01f;
        key.value = values[i];
        std::memcpy(&key.inSlope, &slopes[(size_t)i * kSlopeValues], sizeof(Quaternionf));
        if (separateOutSlopes)
            std::memcpy(&key.outSlope, &slopes[((size_t)count + i) * kSlopeValues], sizeof(Quaternionf));
        else
            key.outSlope = key.inSlope;
    }
    target.curve.InvalidateCache();
    return true;
}

template <class TransferFunction>
void CompressedAnimationCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Path, "m_Path");
    transfer.Transfer(m_Times, "m_Times");
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Slopes, "m_Slopes");
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}

// The template's body is visible only in this source file, so a further transfer type needs its
// own line here to link.
template void CompressedAnimationCurve::Transfer(BinaryWriteTransfer&);
template void CompressedAnimationCurve::Transfer(BinaryReadTransfer&);
template void CompressedAnimationCurve::Transfer(ReferenceRemapTransfer&);
template void CompressedAnimationCurve::Transfer(TypeTreeBuilder&);
