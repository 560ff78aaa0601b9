#include "Runtime/Core/Utilities/PackedBitVector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Transfer/TransferFunctions.h"

// Streams are read eight bytes at a time into a word whose low byte is the first.
static_assert(std::endian::native == std::endian::little, "the bit streams are read as little-endian words");

namespace
{
const int kMaxBitSize = 32;
// A stored rotation: 3 bits of selector, 9 + 10 + 10 bits of components.
const int kRotationBits = 32;

uint64_t LowBitsMask(int bits)
{
    return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

// Appends values of up to 32 bits to a zeroed stream.
class BitWriter
{
public:
    explicit BitWriter(uint8_t* out) : m_Out(out) {}
    void Write(uint32_t value, int bits)
    {
        m_Buffer |= (uint64_t)value << m_Bits;
        m_Bits += bits;
        while (m_Bits >= 8)
        {
            *m_Out++ = (uint8_t)m_Buffer;
            m_Buffer >>= 8;
            m_Bits -= 8;
        }
    }
    void Flush()
    {
        if (m_Bits > 0)
            *m_Out++ = (uint8_t)m_Buffer;
        m_Bits = 0;
        m_Buffer = 0;
    }

private:
    uint8_t* m_Out;
    uint64_t m_Buffer = 0;
    int m_Bits = 0;
};

// The value of up to 32 bits at a bit position inside the stream; bits past the end read 0.
inline uint32_t ReadBits(const uint8_t* data, size_t size, uint64_t position, uint64_t mask)
{
    const size_t byte = (size_t)(position >> 3);
    uint64_t word = 0;
    if (byte + 8 <= size)
        std::memcpy(&word, data + byte, 8);
    else if (byte < size)
        std::memcpy(&word, data + byte, size - byte);
    return (uint32_t)((word >> (position & 7)) & mask);
}

// A stream of count values of bits each, zeroed.
void SizeStream(PackedBitVector& vector, uint32_t count, int bits)
{
    vector.m_NumItems = count;
    vector.m_BitSize = (uint8_t)bits;
    vector.m_Data.clear();
    vector.m_Data.resize_initialized((size_t)(((uint64_t)bits * count + 7) / 8), 0);
}

// floor(largest x fraction) with the fraction clamped to 0..1; not a number counts as 0.
inline uint32_t Quantise(double largest, float fraction)
{
    if (!(fraction > 0.0f))
        return 0;
    if (fraction >= 1.0f)
        return (uint32_t)largest;
    return (uint32_t)std::floor(largest * fraction);
}

template <class T>
void PackIntegerValues(PackedIntVector& vector, const T* values, uint32_t count)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    const int bits = (int)std::bit_width(largest);
    SizeStream(vector, count, bits);
    if (bits == 0)
        return;
    BitWriter writer(vector.m_Data.data());
    for (uint32_t i = 0; i < count; ++i)
        writer.Write(values[i], bits);
    writer.Flush();
}

template <class T>
uint32_t UnpackIntegerValues(const PackedIntVector& vector, T* out)
{
    if (!vector.IsConsistent())
        return 0;
    const int bits = vector.m_BitSize;
    const uint64_t mask = LowBitsMask(bits);
    const uint8_t* data = vector.m_Data.data();
    const size_t size = vector.m_Data.size();
    uint64_t position = 0;
    for (uint32_t i = 0; i < vector.m_NumItems; ++i, position += bits)
        out[i] = bits == 0 ? T(0) : (T)ReadBits(data, size, position, mask);
    return vector.m_NumItems;
}
} // namespace

// ---- Consistency -----------------------------------------------------------------------------

bool PackedBitVector::IsConsistent() const
{
    return m_BitSize <= kMaxBitSize && (uint64_t)m_NumItems * m_BitSize <= (uint64_t)m_Data.size() * 8;
}

bool PackedQuatVector::IsConsistent() const
{
    return (uint64_t)m_NumItems * (kRotationBits / 8) <= m_Data.size();
}

// ---- Floats ----------------------------------------------------------------------------------

void PackFloats(PackedFloatVector& vector, const float* values, int components, size_t stride, uint32_t itemCount,
                int bitSize, bool adjustByRange)
{
    const uint8_t* items = reinterpret_cast<const uint8_t*>(values);
    float smallest = std::numeric_limits<float>::infinity();
    float largest = -std::numeric_limits<float>::infinity();
    for (uint32_t i = 0; i < itemCount; ++i)
    {
        const float* item = reinterpret_cast<const float*>(items + i * stride);
        for (int c = 0; c < components; ++c)
        {
            smallest = std::min(smallest, item[c]);
            largest = std::max(largest, item[c]);
        }
    }
    // No value at all (or none that is a number) leaves an empty range at 0.
    if (smallest > largest)
        smallest = largest = 0.0f;
    const float range = largest - smallest;
    vector.m_Range = range;
    vector.m_Start = smallest;

    int bits = std::clamp(bitSize, 0, kMaxBitSize);
    if (adjustByRange && range > 0.0f)
    {
        // An infinite range asks for every bit there is; a tiny one keeps one bit.
        const float adjustment = std::isfinite(range) ? std::ceil(std::log2(range)) : (float)kMaxBitSize;
        bits = (int)std::clamp<float>((float)bits + adjustment, 1.0f, (float)kMaxBitSize);
    }
    SizeStream(vector, (uint32_t)std::min<uint64_t>((uint64_t)itemCount * components, UINT32_MAX), bits);
    if (bits == 0)
        return;

    const double steps = (double)LowBitsMask(bits);
    BitWriter writer(vector.m_Data.data());
    for (uint32_t i = 0; i < itemCount; ++i)
    {
        const float* item = reinterpret_cast<const float*>(items + i * stride);
        for (int c = 0; c < components; ++c)
            writer.Write(range > 0.0f ? Quantise(steps, (item[c] - smallest) / range) : 0, bits);
    }
    writer.Flush();
}

uint32_t UnpackFloats(const PackedFloatVector& vector, float* out, int components, size_t stride, uint32_t firstValue,
                      int64_t itemCount)
{
    if (!vector.IsConsistent() || components <= 0 || firstValue > vector.m_NumItems)
        return 0;
    const uint64_t available = (vector.m_NumItems - firstValue) / (uint32_t)components;
    const uint64_t count = itemCount < 0 ? available : std::min<uint64_t>((uint64_t)itemCount, available);

    const int bits = vector.m_BitSize;
    uint8_t* items = reinterpret_cast<uint8_t*>(out);
    if (bits == 0)
    {
        for (uint64_t i = 0; i < count; ++i)
            std::fill_n(reinterpret_cast<float*>(items + i * stride), components, vector.m_Start);
        return (uint32_t)count;
    }
    const uint64_t mask = LowBitsMask(bits);
    const float scale = vector.m_Range / (float)mask;
    const float start = vector.m_Start;
    const uint8_t* data = vector.m_Data.data();
    const size_t size = vector.m_Data.size();
    uint64_t position = (uint64_t)bits * firstValue;
    for (uint64_t i = 0; i < count; ++i)
    {
        float* item = reinterpret_cast<float*>(items + i * stride);
        for (int c = 0; c < components; ++c, position += bits)
            item[c] = (float)ReadBits(data, size, position, mask) * scale + start;
    }
    return (uint32_t)count;
}

// ---- Integers --------------------------------------------------------------------------------

void PackIntegers(PackedIntVector& vector, const uint32_t* values, uint32_t count)
{
    PackIntegerValues(vector, values, count);
}

void PackIntegers(PackedIntVector& vector, const uint16_t* values, uint32_t count)
{
    PackIntegerValues(vector, values, count);
}

uint32_t UnpackIntegers(const PackedIntVector& vector, uint32_t* out)
{
    return UnpackIntegerValues(vector, out);
}

uint32_t UnpackIntegers(const PackedIntVector& vector, uint16_t* out)
{
    return UnpackIntegerValues(vector, out);
}

// ---- Rotations -------------------------------------------------------------------------------

namespace
{
// The kept component after the left-out one takes 9 bits, the others 10.
inline int RotationComponentBits(int component, int leftOut)
{
    return component == ((leftOut + 1) & 3) ? 9 : 10;
}
} // namespace

void PackRotations(PackedQuatVector& vector, const Quaternionf* rotations, uint32_t count)
{
    SizeStream(vector, count, kRotationBits);
    // The rotation form stores no bit size.
    vector.m_BitSize = 0;
    BitWriter writer(vector.m_Data.data());
    for (uint32_t i = 0; i < count; ++i)
    {
        const float q[4] = {rotations[i].x, rotations[i].y, rotations[i].z, rotations[i].w};
        const float magnitude[4] = {std::fabs(q[0]), std::fabs(q[1]), std::fabs(q[2]), std::fabs(q[3])};
        const float largestXY = std::max(magnitude[0], magnitude[1]);
        int leftOut;
        if (magnitude[3] > magnitude[2] && magnitude[3] > largestXY)
            leftOut = 3;
        else if (magnitude[2] > largestXY)
            leftOut = 2;
        else
            leftOut = magnitude[0] >= magnitude[1] ? 0 : 1;
        writer.Write((uint32_t)leftOut | (q[leftOut] < 0.0f ? 4u : 0u), 3);
        for (int c = 0; c < 4; ++c)
        {
            if (c == leftOut)
                continue;
            const int bits = RotationComponentBits(c, leftOut);
            writer.Write(Quantise((double)LowBitsMask(bits), (q[c] + 1.0f) * 0.5f), bits);
        }
    }
    writer.Flush();
}

uint32_t UnpackRotations(const PackedQuatVector& vector, Quaternionf* out)
{
    if (!vector.IsConsistent())
        return 0;
    const uint8_t* data = vector.m_Data.data();
    const size_t size = vector.m_Data.size();
    for (uint32_t i = 0; i < vector.m_NumItems; ++i)
    {
        uint64_t position = (uint64_t)i * kRotationBits;
        const uint32_t selector = ReadBits(data, size, position, 7);
        position += 3;
        const int leftOut = (int)(selector & 3);
        float q[4];
        float sum = 0.0f;
        for (int c = 0; c < 4; ++c)
        {
            if (c == leftOut)
                continue;
            const int bits = RotationComponentBits(c, leftOut);
            const uint64_t mask = LowBitsMask(bits);
            q[c] = (float)ReadBits(data, size, position, mask) / ((float)mask * 0.5f) - 1.0f;
            position += bits;
            sum += q[c] * q[c];
        }
        q[leftOut] = std::sqrt(std::max(0.0f, 1.0f - sum));
        if ((selector & 4) != 0)
            q[leftOut] = -q[leftOut];
        out[i] = Quaternionf(q[0], q[1], q[2], q[3]);
    }
    return vector.m_NumItems;
}

// ---- Stored forms ----------------------------------------------------------------------------

template <class TransferFunction>
void PackedFloatVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction>
void PackedIntVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction>
void PackedQuatVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
}

#define ORMEL_INSTANTIATE_PACKED_TRANSFERS(Type)           \
    template void Type::Transfer(BinaryWriteTransfer&);    \
    template void Type::Transfer(BinaryReadTransfer&);     \
    template void Type::Transfer(ReferenceRemapTransfer&); \
    template void Type::Transfer(TypeTreeBuilder&);
ORMEL_INSTANTIATE_PACKED_TRANSFERS(PackedFloatVector)
ORMEL_INSTANTIATE_PACKED_TRANSFERS(PackedIntVector)
ORMEL_INSTANTIATE_PACKED_TRANSFERS(PackedQuatVector)
#undef ORMEL_INSTANTIATE_PACKED_TRANSFERS
