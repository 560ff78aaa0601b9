/*
 * Moves typed values to or from a bit stream, each compared with the next bytes of a previous
 * state when the packer was given one. TakePrevious fetches the old bytes, a bit on the stream
 * tells whether a new value follows (a bool is its own bit), and Append puts the outcome in the
 * new state. Read and write positions advance separately, and taking before appending is what lets
 * an in-place pass overwrite the state it reads. A failed read clears m_Ok and, with delta, falls
 * back to the previous value.
 */
#include "Runtime/Network/StateStreamPacker.h"

#include <cmath>
#include <cstring>

#include "platform/network_kit/NetworkKit.h"

// Appends after whatever the vector already holds: with 100 bytes there and a previous state of
// 40, m_NewStart is 100 and m_Room 40. m_Out is taken after the insert, which may move the buffer.
void StateStreamPacker::BeginNewState()
{
    m_NewStart = m_NewState->size();
    m_NewState->insert(m_NewState->end(), m_Previous, m_Previous + m_PreviousSize);
    m_Out = m_NewState->data() + m_NewStart;
    m_Room = m_PreviousSize;
}

// Offsets in the copy match those in the original, so m_ReadPosition stays valid, and m_Out goes
// on pointing into the vector. It has to run before unread previous bytes are overwritten.
void StateStreamPacker::Detach()
{
    if (!m_InPlace)
        return;
    m_PreviousCopy.assign(m_Previous, m_Previous + m_PreviousSize);
    m_Previous = m_PreviousCopy.data();
    m_InPlace = false;
}

void StateStreamPacker::Grow(int size)
{
    // In place, m_Previous points into the vector, and the resize below may free that memory.
    Detach();
    const size_t wanted = m_NewStart + static_cast<size_t>(m_WritePosition + size);
    // Doubling keeps resizes rare: with room for 12 bytes, all written, one more byte gives room
    // for 24, not 13. The destructor trims the surplus.
    const size_t doubled = m_NewStart + 2 * static_cast<size_t>(m_Room);
    m_NewState->resize(wanted > doubled ? wanted : doubled);
    m_Out = m_NewState->data() + m_NewStart;
    m_Room = static_cast<int>(m_NewState->size() - m_NewStart);
}

void StateStreamPacker::WriteMovedValues(const float* values, int count, uint32_t moved, uint8_t* out)
{
    m_Changed = true;
    int next = 0;
    // Clears the lowest set bit each round, so values go out in ascending order. With count 5 and
    // values 1 and 3 moved, the stream gets 0, 1 and 32 bits, 0, 1 and 32 bits, then a final 0.
    for (uint32_t left = moved; left != 0; left &= left - 1)
    {
        const int i = __builtin_ctz(left);
        if (i != next)
            m_Stream.WriteZeros(static_cast<uint32_t>(i - next));
        next = i + 1;
        uint32_t bits;
        memcpy(&bits, &values[i], 4);
        m_Stream.WriteValue64((uint64_t(1) << 32) | bits, 33);
        // Only moved values are stored; the kept ones already lie in `out` as previous bytes.
        memcpy(out + 4 * i, &bits, 4);
    }
    if (count != next)
        m_Stream.WriteZeros(static_cast<uint32_t>(count - next));
}

StateStreamPacker::StateStreamPacker(netkit::BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading)
{
}

void StateStreamPacker::TakePrevious(void* output, int size)
{
    uint8_t* bytes = static_cast<uint8_t*>(output);
    memset(bytes, 0, static_cast<size_t>(size));
    if (m_ReadPosition < m_PreviousSize)
    {
        const int available = m_PreviousSize - m_ReadPosition;
        memcpy(bytes, m_Previous + m_ReadPosition, static_cast<size_t>(available < size ? available : size));
    }
    // Advances by the full size even past the end, so later values keep their offsets and read as
    // zero.
    m_ReadPosition += size;
}


template <class T, class Equal, class WriteValue, class ReadValue>
void StateStreamPacker::SerializeValue(T& value, Equal equal, WriteValue write, ReadValue read)
{
    if (!Delta())
    {
        // The read comes first in the expression, so it still runs after an earlier failure.
        if (m_Reading)
            m_Ok = read(value) && m_Ok;
        else
        {
            write(value);
            m_Changed = true;
        }
        return;
    }
    T previous;
    // The value is rebuilt from raw bytes, so T must be a type that can be copied with memcpy.
    TakePrevious(&previous, sizeof(T));
    if (!m_Reading)
    {
        if (equal(value, previous))
        {
            m_Stream.Write0();
            // Stores the previous value, not the current one, so small drifts add up against what
            // was last sent. With a maximum delta of 0.1 and 1.0 stored, 1.05 is not sent and 1.0
            // stays; a later 1.12 differs by 0.12 and is sent.
            Append(&previous, sizeof(T));
        }
        else
        {
            m_Stream.Write1();
            write(value);
            Append(&value, sizeof(T));
            m_Changed = true;
        }
        return;
    }
    bool sent = false;
    if (!m_Stream.ReadBit(sent))
    {
        m_Ok = false;
        value = previous;
    }
    else if (sent)
    {
        if (!read(value))
        {
            m_Ok = false;
            value = previous;
        }
    }
    else
        value = previous;
    // Appended after a failure too, which keeps the new state's layout complete.
    Append(&value, sizeof(T));
}

void StateStreamPacker::Serialize(bool& value)
{
    // A bool is always on the stream as its own bit.
    uint8_t previous = 0;
    if (Delta())
        TakePrevious(&previous, 1);
    if (m_Reading)
    {
        bool bit = false;
        if (m_Stream.ReadBit(bit))
            value = bit;
        else
        {
            m_Ok = false;
            value = previous != 0;
        }
    }
    else
    {
        m_Stream.WriteBit(value);
        // The bit is written either way, so only this comparison tells whether the value changed.
        if (!Delta() || value != (previous != 0))
            m_Changed = true;
    }
    if (Delta())
    {
        const uint8_t stored = value ? 1 : 0;
        Append(&stored, 1);
    }
}

void StateStreamPacker::Serialize(int8_t& value)
{
    SerializeValue(
        value, [](int8_t a, int8_t b) { return a == b; },
        [this](int8_t v) {
            const uint8_t byte = static_cast<uint8_t>(v);
            m_Stream.WriteUInt8(byte);
        },
        [this](int8_t& v) {
            uint8_t byte = 0;
            if (!m_Stream.ReadUInt8(byte))
                return false;
            v = static_cast<int8_t>(byte);
            return true;
        });
}

void StateStreamPacker::Serialize(uint8_t& value)
{
    SerializeValue(
        value, [](uint8_t a, uint8_t b) { return a == b; }, [this](uint8_t v) { m_Stream.WriteUInt8(v); },
        [this](uint8_t& v) { return m_Stream.ReadUInt8(v); });
}

void StateStreamPacker::Serialize(int32_t& value)
{
    SerializeValue(
        value, [](int32_t a, int32_t b) { return a == b; }, [this](int32_t v) { m_Stream.WriteInt32(v); },
        [this](int32_t& v) { return m_Stream.ReadInt32(v); });
}

// The comparison is strict: a maximum delta of 0 sends even an equal value, and not-a-number is
// always sent.
void StateStreamPacker::SerializeFloat(float& value, float maxDelta)
{
    SerializeValue(
        value, [maxDelta](float a, float b) { return std::fabs(a - b) < maxDelta; },
        [this](float v) { m_Stream.WriteFloat(v); }, [this](float& v) { return m_Stream.ReadFloat(v); });
}

void StateStreamPacker::Serialize(NetworkViewID& value)
{
    SerializeValue(
        value, [](const NetworkViewID& a, const NetworkViewID& b) { return a == b; },
        [this](const NetworkViewID& v) { v.Write(m_Stream); }, [this](NetworkViewID& v) { return v.Read(m_Stream); });
}

void StateStreamPacker::Serialize(uint8_t* buffer, int& length, int capacity)
{
    // A negative length would become a huge count in the size_t casts below.
    if (length < 0)
        length = 0;
    auto readBlock = [&](int count) {
        if (count > capacity || !m_Stream.ReadBytes(buffer, static_cast<size_t>(count)))
        {
            m_Ok = false;
            return false;
        }
        return true;
    };
    if (!Delta())
    {
        if (m_Reading)
            readBlock(length);
        else
        {
            m_Stream.WriteBytes(buffer, static_cast<size_t>(length));
            m_Changed = true;
        }
        return;
    }
    // A block may change the state's layout: an in-place pass reads the rest from a copy.
    Detach();
    // The previous block, read in place: its length, then as many of its bytes as the
    // previous state holds.
    int32_t previousLength = 0;
    TakePrevious(&previousLength, 4);
    // A length beyond the bytes the previous state holds cannot have been written by a pass:
    // the block is what is there.
    const int remaining = m_ReadPosition < m_PreviousSize ? m_PreviousSize - m_ReadPosition : 0;
    if (previousLength < 0 || previousLength > remaining)
        previousLength = remaining;
    const uint8_t* previousBytes = nullptr;
    int previousAvailable = 0;
    if (m_ReadPosition < m_PreviousSize)
    {
        // Stays valid through the appends below: an in-place pass already reads from
        // m_PreviousCopy, which they never resize.
        previousBytes = m_Previous + m_ReadPosition;
        previousAvailable = m_PreviousSize - m_ReadPosition;
        if (previousAvailable > previousLength)
            previousAvailable = previousLength;
    }
    // Skips the old block's length, not the new one's. If 5 bytes become 8, reading advances 9 and
    // writing 12, so later float runs no longer lie where they are written and take the slower
    // path.
    m_ReadPosition += previousLength;
    auto appendBlock = [&](const uint8_t* bytes, int count, int stored) {
        const int32_t size = count;
        Append(&size, 4);
        if (stored > 0)
            Append(bytes, stored);
        // Bytes the previous state lacked read as zero.
        for (int i = stored; i < count; ++i)
        {
            const uint8_t zero = 0;
            Append(&zero, 1);
        }
    };
    if (!m_Reading)
    {
        // Length and bytes both: a block is not text, a zero byte does not end it.
        const bool same = previousLength == length && previousAvailable == length &&
                          (length == 0 || memcmp(previousBytes, buffer, static_cast<size_t>(length)) == 0);
        if (same)
        {
            m_Stream.Write0();
            appendBlock(previousBytes, previousLength, previousAvailable);
        }
        else
        {
            m_Stream.Write1();
            m_Stream.WriteBytes(buffer, static_cast<size_t>(length));
            appendBlock(buffer, length, length);
            m_Changed = true;
        }
        return;
    }
    bool sent = false;
    const bool hasBit = m_Stream.ReadBit(sent);
    // An unchanged block and a failed read both fall through to the previous block; readBlock has
    // already cleared m_Ok in the second case.
    if (hasBit && sent && readBlock(length))
    {
        appendBlock(buffer, length, length);
        return;
    }
    if (!hasBit)
        m_Ok = false;
    // The previous block, as far as the caller's buffer holds it.
    const int copied = previousAvailable < capacity ? previousAvailable : capacity;
    if (copied > 0)
        memcpy(buffer, previousBytes, static_cast<size_t>(copied));
    length = previousLength < capacity ? previousLength : capacity;
    if (length > copied)
        memset(buffer + copied, 0, static_cast<size_t>(length - copied));
    // The state keeps the whole block even when the caller's is cut: 20 previous bytes with a
    // capacity of 16 give the caller 16, while all 20 are stored.
    appendBlock(previousBytes, previousLength, previousAvailable);
}
