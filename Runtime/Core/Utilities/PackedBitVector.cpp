#include "Runtime/Core/Utilities/PackedBitVector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Room for count values of bits each. Every packer writes each byte of it (the bit writer
// flushes the last one with its high bits 0), so it is not zeroed first.
void SizeStream(PackedBitVector& vector, uint32_t count, int bits)
{
    vector.m_NumItems = count;
    vector.m_BitSize = (uint8_t)bits;
    vector.m_Data.resize_uninitialized((size_t)(((uint64_t)bits * count + 7) / 8));
}

// t clamped to 0..1, what is not a number counting as 0. The two selects are the
// processor's min and max, so that runs of values vectorise.
inline float ClampFraction(float fraction)
{
    const float positive = fraction > 0.0f ? fraction : 0.0f;
    return positive < 1.0f ? positive : 1.0f;
}

// floor(steps x t) for t clamped: T is float up to 16 bits, where its product is exact enough
// (and converts through int32, which vectorises), and double beyond.
template <class T>
inline uint32_t QuantiseFraction(T steps, float fraction)
{
    if constexpr (std::is_same_v<T, float>)
        return (uint32_t)(int32_t)(steps * ClampFraction(fraction));
    else
        return (uint32_t)(steps * (double)ClampFraction(fraction));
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

namespace
{

// The smallest and largest of a run of values, passing over values that are not numbers.
void FindRange(const float* values, uint64_t count, float& smallest, float& largest)
{
    uint64_t i = 0;
#if defined(__SSE2__)
    // minps and maxps keep their second operand when the first is not a number: the same
    // choice as the comparisons below.
    __m128 lowest = _mm_set1_ps(smallest);
    __m128 highest = _mm_set1_ps(largest);
    for (; i + 4 <= count; i += 4)
    {
        const __m128 value = _mm_loadu_ps(values + i);
        lowest = _mm_min_ps(value, lowest);
        highest = _mm_max_ps(value, highest);
    }
    float lanes[8];
    _mm_storeu_ps(lanes, lowest);
    _mm_storeu_ps(lanes + 4, highest);
    for (int lane = 0; lane < 4; ++lane)
    {
        smallest = lanes[lane] < smallest ? lanes[lane] : smallest;
        largest = lanes[4 + lane] > largest ? lanes[4 + lane] : largest;
    }
#endif
    for (; i < count; ++i)
    {
        smallest = values[i] < smallest ? values[i] : smallest;
        largest = values[i] > largest ? values[i] : largest;
    }
}

// Values whose stored size is a whole number of bytes are plain little-endian integers.
template <class Stored>
void WriteWholeValues(const float* values, size_t count, float start, float range, uint8_t* out)
{
    const float steps = (float)std::numeric_limits<Stored>::max();
    size_t i = 0;
#if defined(__SSE2__)
    // Eight values at a time, in the order of operations of QuantiseFraction.
    const __m128 starts = _mm_set1_ps(start);
    const __m128 ranges = _mm_set1_ps(range);
    const __m128 stepsWide = _mm_set1_ps(steps);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    auto quantise = [&](const float* from) {
        const __m128 fraction = _mm_div_ps(_mm_sub_ps(_mm_loadu_ps(from), starts), ranges);
        const __m128 clamped = _mm_min_ps(_mm_max_ps(fraction, zero), one);
        return _mm_cvttps_epi32(_mm_mul_ps(stepsWide, clamped));
    };
    for (; i + 8 <= count; i += 8)
    {
        const __m128i low = quantise(values + i);
        const __m128i high = quantise(values + i + 4);
        if constexpr (sizeof(Stored) == 2)
        {
            // Signed saturation packs 0..65535 once moved down by 32768; the xor moves it back.
            const __m128i bias = _mm_set1_epi32(32768);
            const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(low, bias), _mm_sub_epi32(high, bias));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 2), _mm_xor_si128(packed, _mm_set1_epi16(-32768)));
        }
        else
        {
            const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128());
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), packed);
        }
    }
#endif
    for (; i < count; ++i)
    {
        const Stored q = (Stored)QuantiseFraction(steps, (values[i] - start) / range);
        std::memcpy(out + i * sizeof(Stored), &q, sizeof(Stored));
    }
}

template <class Stored>
void ReadWholeValues(const uint8_t* in, size_t count, float scale, float start, float* out)
{
    for (size_t i = 0; i < count; ++i)
    {
        Stored q;
        std::memcpy(&q, in + i * sizeof(Stored), sizeof(Stored));
        out[i] = (float)q * scale + start;
    }
}

// Calls visit(float& or const float&) for every component of every item, in order.
template <class Float, class Visit>
inline void ForEachValue(Float* values, int components, size_t stride, uint64_t itemCount, Visit visit)
{
    using Byte = std::conditional_t<std::is_const_v<Float>, const uint8_t, uint8_t>;
    Byte* items = reinterpret_cast<Byte*>(values);
    for (uint64_t i = 0; i < itemCount; ++i)
    {
        Float* item = reinterpret_cast<Float*>(items + i * stride);
        for (int c = 0; c < components; ++c)
            visit(item[c]);
    }
}
} // namespace

void PackFloats(PackedFloatVector& vector, const float* values, int components, size_t stride, uint32_t itemCount,
                int bitSize, bool adjustByRange)
{
    // Items back to back are one run of values.
    const bool flat = stride == components * sizeof(float);
    const uint64_t valueCount = (uint64_t)itemCount * (uint64_t)std::max(components, 0);
    float smallest = std::numeric_limits<float>::infinity();
    float largest = -std::numeric_limits<float>::infinity();
    if (flat)
        FindRange(values, valueCount, smallest, largest);
    else
        // Comparisons pass over values that are not numbers.
        ForEachValue(values, components, stride, itemCount, [&](float value) {
            smallest = value < smallest ? value : smallest;
            largest = value > largest ? value : largest;
        });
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
    SizeStream(vector, (uint32_t)std::min<uint64_t>(valueCount, UINT32_MAX), bits);
    if (bits == 0)
        return;
    // With a range of 0 every value stores 0.
    if (!(range > 0.0f))
    {
        std::fill(vector.m_Data.begin(), vector.m_Data.end(), (uint8_t)0);
        return;
    }

    uint8_t* out = vector.m_Data.data();
    if (flat && bits == 8)
        return WriteWholeValues<uint8_t>(values, valueCount, smallest, range, out);
    if (flat && bits == 16)
        return WriteWholeValues<uint16_t>(values, valueCount, smallest, range, out);
    BitWriter writer(out);
    if (bits <= 16)
    {
        const float steps = (float)LowBitsMask(bits);
        ForEachValue(values, components, stride, itemCount,
                     [&](float value) { writer.Write(QuantiseFraction(steps, (value - smallest) / range), bits); });
    }
    else
    {
        const double steps = (double)LowBitsMask(bits);
        ForEachValue(values, components, stride, itemCount,
                     [&](float value) { writer.Write(QuantiseFraction(steps, (value - smallest) / range), bits); });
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
    const uint64_t valueCount = count * (uint32_t)components;
    const bool flat = stride == components * sizeof(float);

    const int bits = vector.m_BitSize;
    const float start = vector.m_Start;
    if (bits == 0)
    {
        ForEachValue(out, components, stride, count, [&](float& value) { value = start; });
        return (uint32_t)count;
    }
    const uint64_t mask = LowBitsMask(bits);
    const float scale = vector.m_Range / (float)mask;
    const uint8_t* data = vector.m_Data.data();
    const size_t size = vector.m_Data.size();
    uint64_t position = (uint64_t)bits * firstValue;
    if (flat && bits % 8 == 0)
    {
        const uint8_t* in = data + position / 8;
        switch (bits)
        {
        case 8: ReadWholeValues<uint8_t>(in, valueCount, scale, start, out); return (uint32_t)count;
        case 16: ReadWholeValues<uint16_t>(in, valueCount, scale, start, out); return (uint32_t)count;
        case 32: ReadWholeValues<uint32_t>(in, valueCount, scale, start, out); return (uint32_t)count;
        default: break;
        }
    }
    ForEachValue(out, components, stride, count, [&](float& value) {
        value = (float)ReadBits(data, size, position, mask) * scale + start;
        position += bits;
    });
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
            writer.Write(QuantiseFraction((float)LowBitsMask(bits), (q[c] + 1.0f) * 0.5f), bits);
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
