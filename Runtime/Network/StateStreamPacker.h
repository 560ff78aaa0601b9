#pragma once
// Reads or writes a sequence of typed values on a bit stream, optionally against the previous
// state so that an unchanged value costs one bit. One Serialize per type serves both
// directions, so one piece of serialisation code describes writing and reading.
//
// States (previous and new) hold the values in order in host byte order: bool and byte 1
// byte, int and float 4, a view id its 12, a byte block a 4-byte length and the bytes. Past
// the end of the previous state values read as zero.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Network/NetworkViewID.h"
#include "platform/network_kit/NetworkKit.h"

// Bit i of a float run's chunk of up to 32 values, as a table so that the chunk's comparison
// with its previous values runs as one vector operation.
inline constexpr uint32_t kStatePackerRunBits[32] = {
    1u << 0,  1u << 1,  1u << 2,  1u << 3,  1u << 4,  1u << 5,  1u << 6,  1u << 7,  1u << 8,  1u << 9,  1u << 10,
    1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 15, 1u << 16, 1u << 17, 1u << 18, 1u << 19, 1u << 20, 1u << 21,
    1u << 22, 1u << 23, 1u << 24, 1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31};

class StateStreamPacker
{
public:
    // With delta: against `previous` (not owned), appending every value to `newState`. When
    // `newState` is the vector `previous` lies in, the pass updates it in place: a receiver's
    // last state becomes its new one without a copy.
    StateStreamPacker(netkit::BitStream& stream, const uint8_t* previous, int previousSize,
                      std::vector<uint8_t>* newState, bool reading)
        : m_Stream(stream), m_Previous(previous), m_PreviousSize(previous != nullptr && previousSize > 0 ? previousSize : 0),
          m_NewState(newState), m_Reading(reading)
    {
        if (m_NewState == nullptr)
            return;
        if (m_PreviousSize > 0 && m_Previous == m_NewState->data() &&
            m_NewState->size() == static_cast<size_t>(m_PreviousSize))
        {
            m_InPlace = true;
            m_Out = m_NewState->data();
            m_Room = m_PreviousSize;
        }
        else
            BeginNewState();
    }
    StateStreamPacker(netkit::BitStream& stream, bool reading);
    // The new state holds exactly the values once the packer is gone.
    [[gnu::always_inline]] ~StateStreamPacker()
    {
        if (m_NewState != nullptr && m_NewState->size() != m_NewStart + static_cast<size_t>(m_WritePosition))
            m_NewState->resize(m_NewStart + static_cast<size_t>(m_WritePosition));
    }
    StateStreamPacker(const StateStreamPacker&) = delete;
    StateStreamPacker& operator=(const StateStreamPacker&) = delete;

    void Serialize(bool& value);
    void Serialize(int8_t& value);
    void Serialize(uint8_t& value);
    void Serialize(int32_t& value);
    void Serialize(float& value, float maxDelta)
    {
        // The common case of a send inline: writing against a previous state that holds the
        // value, and the value unchanged.
        if (m_NewState != nullptr && !m_Reading && m_ReadPosition >= 0 && m_ReadPosition + 4 <= m_PreviousSize)
        {
            float previous;
            memcpy(&previous, m_Previous + m_ReadPosition, 4);
            if (std::fabs(value - previous) < maxDelta)
            {
                m_Stream.Write0();
                KeepPrevious(4);
                return;
            }
        }
        SerializeFloat(value, maxDelta);
    }
    void Serialize(Vector3f& value, float maxDelta)
    {
        float components[3] = {value.x, value.y, value.z};
        SerializeFloats<0>(components, 3, &maxDelta);
        value = Vector3f(components[0], components[1], components[2]);
    }
    void Serialize(Quaternionf& value, float maxDelta)
    {
        float components[4] = {value.x, value.y, value.z, value.w};
        SerializeFloats<0>(components, 4, &maxDelta);
        value = Quaternionf(components[0], components[1], components[2], components[3]);
    }
    void Serialize(NetworkViewID& value);
    // A run of floats, each as the single-float form would: a state of many floats in one call,
    // its unchanged stretches written as one run of 0 bits and kept in place.
    void Serialize(float* values, int count, float maxDelta) { SerializeFloats<0>(values, count, &maxDelta); }
    // A run of floats each with its own maximum delta (`maxDeltas[i]` for value i): a state of
    // vectors and rotations of different thresholds in one call, as the single-float form
    // would write each.
    void Serialize(float* values, const float* maxDeltas, int count) { SerializeFloats<1>(values, count, maxDeltas); }
    // The bytes only go on the stream (the caller sends the length); reading with delta and
    // an unchanged block gives the previous block's bytes (up to `capacity`) and length.
    void Serialize(uint8_t* buffer, int& length, int capacity);

    bool IsReading() const { return m_Reading; }
    bool HasChanged() const { return m_Changed; }
    bool IsOk() const { return m_Ok; }

private:
    bool Delta() const { return m_NewState != nullptr; }
    // The previous state's next `size` bytes, zeros past its end; the position advances.
    void TakePrevious(void* output, int size);
    void Append(const void* data, int size)
    {
        // In place, a write may not reach previous bytes not yet read, nor move the buffer.
        if (m_InPlace && (m_WritePosition + size > m_ReadPosition || m_WritePosition + size > m_Room))
            Detach();
        if (m_WritePosition + size > m_Room)
            Grow(size);
        memmove(m_Out + m_WritePosition, data, static_cast<size_t>(size));
        m_WritePosition += size;
    }
    void Grow(int size);
    // Leaves in-place updating: the previous state is read from a copy from now on.
    void Detach();
    // A new state of its own: the previous state copied into it, values written over the copy.
    void BeginNewState();
    // The previous state's next `size` bytes go into the new state unchanged. The new state
    // starts as a copy of the previous one, so while both are at the same place nothing is
    // copied.
    void KeepPrevious(int size)
    {
        if (m_WritePosition == m_ReadPosition && m_WritePosition + size <= m_Room)
            m_WritePosition += size;
        else
        {
            if (m_InPlace)
                Detach();
            Append(m_Previous + m_ReadPosition, size);
        }
        m_ReadPosition += size;
    }
    void SerializeFloat(float& value, float maxDelta);
    // Vectors and rotations: unchanged components in a run cost their bits and one copy of
    // their previous bytes. `maxDeltas[i * kDeltaStride]` is value i's maximum delta: one for
    // the run (stride 0) or one a value (stride 1). The common case of a send is inline: a run
    // of up to 32 values that the previous state holds where the new one is written (in place,
    // or over its copy), so a value kept costs its 0 bit and nothing else; a view's state is
    // one such run, and at most sends most views did not move.
    template <int kDeltaStride>
    [[gnu::always_inline]] void SerializeFloats(float* values, int count, const float* maxDeltas)
    {
        if (m_NewState != nullptr && !m_Reading && count > 0 && count <= 32 && HoldsRunWhereWritten(count))
        {
            const uint32_t moved = MovedValues<kDeltaStride>(values, m_Previous + m_ReadPosition, count, maxDeltas);
            if (moved == 0)
                m_Stream.WriteZeros(static_cast<uint32_t>(count));
            else
                WriteMovedValues(values, count, moved, m_Out + m_WritePosition);
            m_WritePosition += 4 * count;
            m_ReadPosition += 4 * count;
            return;
        }
        SerializeFloatsOtherwise<kDeltaStride>(values, count, maxDeltas);
    }
    // Whether the previous state holds the next `count` floats where the new state's are
    // written, with room for them: a value kept then stays where it lies.
    bool HoldsRunWhereWritten(int count) const
    {
        return m_ReadPosition >= 0 && m_ReadPosition + 4 * count <= m_PreviousSize &&
               m_WritePosition == m_ReadPosition && m_WritePosition + 4 * count <= m_Room;
    }
    // Bit i set for each of up to 32 values that moved past its threshold from the previous
    // bytes (not-a-number always moves): four values a step where the processor compares them
    // side by side, the last step overlapping the one before it when the count is not a
    // multiple of four.
    template <int kDeltaStride>
    [[gnu::always_inline]] static uint32_t MovedValues(const float* values, const uint8_t* previousBytes, int count,
                                                       const float* maxDeltas)
    {
#if defined(__SSE2__)
        if (count >= 4)
        {
            const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
            auto step = [&](int at) {
                const __m128 previous = _mm_loadu_ps(reinterpret_cast<const float*>(previousBytes + 4 * at));
                const __m128 difference = _mm_sub_ps(_mm_loadu_ps(values + at), previous);
                const __m128 threshold = kDeltaStride == 0 ? _mm_set1_ps(maxDeltas[0]) : _mm_loadu_ps(maxDeltas + at);
                // Not |difference| < threshold: true for not-a-number, as the scalar test.
                const __m128 moved = _mm_cmpnlt_ps(_mm_and_ps(difference, magnitude), threshold);
                return static_cast<uint32_t>(_mm_movemask_ps(moved));
            };
            uint32_t moved = 0;
            int at = 0;
            for (; at + 4 <= count; at += 4)
                moved |= step(at) << at;
            if (at < count)
                moved |= step(count - 4) << (count - 4);
            return moved;
        }
#endif
        uint32_t moved = 0;
        for (int i = 0; i < count; ++i)
        {
            float previous;
            memcpy(&previous, previousBytes + 4 * i, 4);
            moved |= std::fabs(values[i] - previous) < maxDeltas[i * kDeltaStride] ? 0u : kStatePackerRunBits[i];
        }
        return moved;
    }
    // A chunk of up to 32 values of which `moved` marks those that moved: the kept ones before
    // each moved one as a run of 0 bits, then its 1 bit and its 32 in one write, and its bytes
    // into `out`, the new state's bytes of the chunk.
    void WriteMovedValues(const float* values, int count, uint32_t moved, uint8_t* out);
    // Every other case: no delta, reading, runs longer than 32 or not where they are written.
    // Out of line, so that the common case stays small where it is inlined.
    template <int kDeltaStride>
    [[gnu::noinline]] void SerializeFloatsOtherwise(float* values, int count, const float* maxDeltas)
    {
        if (m_NewState == nullptr && !m_Reading)
        {
            // Every value in full, no bits between them: one copy on a byte boundary.
            if (count > 0)
            {
                m_Stream.WriteFloats(values, static_cast<uint32_t>(count));
                m_Changed = true;
            }
            return;
        }
        if (m_NewState == nullptr || m_Reading)
        {
            for (int i = 0; i < count; ++i)
                Serialize(values[i], maxDeltas[i * kDeltaStride]);
            return;
        }
        // A long run the previous state holds where the new one is written: chunk by chunk.
        if (count > 0 && m_ReadPosition >= 0 && m_ReadPosition + 4 * count <= m_PreviousSize &&
            m_WritePosition == m_ReadPosition && m_WritePosition + 4 * count <= m_Room)
        {
            const uint8_t* previousBytes = m_Previous + m_ReadPosition;
            uint8_t* out = m_Out + m_WritePosition;
            for (int first = 0; first < count; first += 32)
            {
                const int chunk = count - first < 32 ? count - first : 32;
                const uint32_t moved = MovedValues<kDeltaStride>(values + first, previousBytes + 4 * first, chunk,
                                                                 maxDeltas + first * kDeltaStride);
                if (moved == 0)
                    m_Stream.WriteZeros(static_cast<uint32_t>(chunk));
                else
                    WriteMovedValues(values + first, chunk, moved, out + 4 * first);
            }
            m_WritePosition += 4 * count;
            m_ReadPosition += 4 * count;
            return;
        }
        int run = 0;
        for (int i = 0; i < count; ++i)
        {
            const int at = m_ReadPosition + 4 * run;
            if (at >= 0 && at + 4 <= m_PreviousSize)
            {
                float previous;
                memcpy(&previous, m_Previous + at, 4);
                if (std::fabs(values[i] - previous) < maxDeltas[i * kDeltaStride])
                {
                    ++run;
                    continue;
                }
            }
            FlushUnchanged(run);
            run = 0;
            // A moved value over a previous one, its bytes where the previous lay (in place
            // only while nothing unread lies there): the general path's result without its
            // copies.
            if (at >= 0 && at + 4 <= m_PreviousSize && m_WritePosition + 4 <= m_Room &&
                (!m_InPlace || m_WritePosition <= m_ReadPosition))
            {
                // The 1 bit and the value's 32 in one write.
                uint32_t bits;
                memcpy(&bits, &values[i], 4);
                m_Stream.WriteValue64((uint64_t(1) << 32) | bits, 33);
                memcpy(m_Out + m_WritePosition, &values[i], 4);
                m_WritePosition += 4;
                m_ReadPosition += 4;
                m_Changed = true;
                continue;
            }
            SerializeFloat(values[i], maxDeltas[i * kDeltaStride]);
        }
        FlushUnchanged(run);
    }
    void FlushUnchanged(int count)
    {
        if (count == 0)
            return;
        m_Stream.WriteZeros(static_cast<uint32_t>(count));
        KeepPrevious(4 * count);
    }
    // The one path every fixed-size value takes.
    template <class T, class Equal, class WriteValue, class ReadValue>
    void SerializeValue(T& value, Equal equal, WriteValue write, ReadValue read);

    netkit::BitStream& m_Stream;
    int m_ReadPosition = 0;
    const uint8_t* m_Previous = nullptr;
    int m_PreviousSize = 0;
    std::vector<uint8_t>* m_NewState = nullptr;
    // Values are written into the new state's bytes past what it held before, room kept ahead
    // so that a pass does not resize it for every value.
    size_t m_NewStart = 0;
    uint8_t* m_Out = nullptr;
    int m_Room = 0;
    int m_WritePosition = 0;
    bool m_InPlace = false;
    std::vector<uint8_t> m_PreviousCopy;
    bool m_Changed = false;
    bool m_Reading;
    bool m_Ok = true;
};
