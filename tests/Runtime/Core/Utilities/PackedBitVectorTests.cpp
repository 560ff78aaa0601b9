// Bit-packed vectors: the stream's bit order, quantised floats with and without the range
// adjustment, integers, rotations, and vectors that claim more than their bytes hold.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Core/Utilities/PackedBitVector.h"

namespace
{
// The raw values of a vector as its bit size stores them.
std::vector<uint32_t> StoredValues(const PackedBitVector& vector)
{
    // Copying the count, bit size and bytes into an integer vector lets UnpackIntegers hand back
    // the raw steps, so a float vector's contents can be compared without its start and range
    // coming into play.
    PackedIntVector raw;
    raw.m_NumItems = vector.m_NumItems;
    raw.m_BitSize = vector.m_BitSize;
    raw.m_Data = vector.m_Data;
    std::vector<uint32_t> values(vector.m_NumItems);
    UnpackIntegers(raw, values.data());
    return values;
}

// Reads each value as an item of one float, without gaps and from value 0 on, so the result has
// m_NumItems entries in stored order.
std::vector<float> Unpacked(const PackedFloatVector& vector)
{
    std::vector<float> values(vector.m_NumItems);
    UnpackFloats(vector, values.data(), 1, sizeof(float), 0);
    return values;
}
} // namespace

// The bit size comes from the largest value, and each value goes in above the one before it. {1,
// 2, 3} needs 2 bits: 1 | 2 << 2 | 3 << 4 = 0x39. {5, 0, 7, 1} needs 3: 5 | 7 << 6 | 1 << 9 =
// 0x3C5, stored as C5 then 03, so a value may straddle two bytes. Zeros alone need 0 bits and no
// bytes.
TEST(PackedBitVector, IntegersTakeTheFewestBitsLowestBitFirst)
{
    struct Case
    {
        std::vector<uint32_t> values;
        int bits;
        std::vector<uint8_t> data;
    } cases[] = {
        {{1, 2, 3}, 2, {0x39}},
        {{0, 0}, 0, {}},
        {{}, 0, {}},
        {{5, 0, 7, 1}, 3, {0xC5, 0x03}},
        {{0xFFFFFFFFu, 1}, 32, {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.values));
        PackedIntVector vector;
        PackIntegers(vector, c.values.data(), (uint32_t)c.values.size());
        EXPECT_EQ(vector.m_NumItems, c.values.size());
        EXPECT_EQ(vector.m_BitSize, c.bits);
        EXPECT_EQ(std::vector<uint8_t>(vector.m_Data.begin(), vector.m_Data.end()), c.data);
        std::vector<uint32_t> back(c.values.size());
        // The returned count is that of the items even at 0 bits, where {0, 0} has no data to
        // read.
        EXPECT_EQ(UnpackIntegers(vector, back.data()), c.values.size());
        EXPECT_EQ(back, c.values);
    }

    // 16-bit indices in and out; a 32-bit value into a 16-bit output keeps its low half.
    const uint16_t indices[] = {65535, 0, 300};
    PackedIntVector sixteen;
    PackIntegers(sixteen, indices, 3);
    EXPECT_EQ(sixteen.m_BitSize, 16);
    uint16_t back[3];
    UnpackIntegers(sixteen, back);
    EXPECT_EQ(std::vector<uint16_t>(back, back + 3), std::vector<uint16_t>(indices, indices + 3));
    const uint32_t wide[] = {0x12345678};
    PackedIntVector packedWide;
    PackIntegers(packedWide, wide, 1);
    // The value takes 29 bits in the stream; it is narrowed on the way out, by dropping the upper
    // half rather than by clamping to 65535.
    UnpackIntegers(packedWide, back);
    EXPECT_EQ(back[0], 0x5678);
}

// A stored value is floor((value - start) / range * (2^bits - 1)): 0.5 in 16 bits is 32767.5, kept
// as 32767. With the adjustment the bit size moves by log2 of the range, so 8 bits become 10 for a
// range of 4, where 1 is stored as floor(1023 / 4) = 255. The size stays within 1 to 32 bits.
TEST(PackedBitVector, FloatsStoreTheirPlaceInTheRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<float> values;
        int bits;
        bool adjust;
        int storedBits;
        std::vector<uint32_t> stored;
    } cases[] = {
        {"equal values", {3, 3, 3}, 16, false, 16, {0, 0, 0}},
        {"0, 0.5, 1 in 16 bits", {0, 0.5f, 1}, 16, false, 16, {0, 32767, 65535}},
        {"a range of 4 adds 2 bits", {0, 1, 4}, 8, true, 10, {0, 255, 1023}},
        {"a range of 0.25 takes 2 bits away", {1, 1.25f}, 8, true, 6, {0, 63}},
        {"a tiny range keeps one bit", {1, 1.0001f}, 2, true, 1, {0, 1}},
        {"a range of 0 adds nothing", {2, 2}, 8, true, 8, {0, 0}},
        {"more than 32 bits are 32", {0, 1}, 40, false, 32, {0, 0xFFFFFFFFu}},
        {"what is not a number counts as the start", {0, nan, 2}, 4, false, 4, {0, 0, 15}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PackedFloatVector vector;
        PackFloats(vector, c.values.data(), 1, sizeof(float), (uint32_t)c.values.size(), c.bits, c.adjust);
        EXPECT_EQ(vector.m_BitSize, c.storedBits);
        EXPECT_EQ(StoredValues(vector), c.stored);
        // The bits are rounded up to whole bytes: three values of 10 bits are 30 bits, so 4 bytes.
        EXPECT_EQ(vector.m_Data.size(), (c.storedBits * c.values.size() + 7) / 8);
    }

    // Long runs of whole bytes a value go eight at a time: the same places, NaN included.
    std::vector<float> run;
    // 65 values make eight groups of eight and one left over, and a NaN every ninth value moves
    // one place on from group to group (4, 5, 6 and so on). The run begins at 0 and ends at 1, so
    // the range is 1 and a value is its own place in it.
    for (int k = 0; k <= 64; ++k)
        run.push_back(k % 9 == 4 ? nan : k / 64.0f);
    for (int bits : {8, 16})
    {
        SCOPED_TRACE(bits);
        PackedFloatVector vector;
        PackFloats(vector, run.data(), 1, sizeof(float), (uint32_t)run.size(), bits, false);
        const double steps = std::pow(2.0, bits) - 1;
        std::vector<uint32_t> expected;
        // Worked out one value at a time with the same rounding down: 32 / 64 in 8 bits is 127.5,
        // so 127.
        for (float value : run)
            expected.push_back(std::isnan(value) ? 0 : (uint32_t)std::floor(steps * value));
        EXPECT_EQ(StoredValues(vector), expected);
    }

    // With a range of 0 all stored steps are 0, and the value itself survives only in m_Start.
    PackedFloatVector equal;
    const float threes[] = {3, 3, 3};
    PackFloats(equal, threes, 1, sizeof(float), 3, 16, false);
    EXPECT_EQ(equal.m_Start, 3.0f);
    EXPECT_EQ(equal.m_Range, 0.0f);
    EXPECT_EQ(Unpacked(equal), (std::vector<float>{3, 3, 3}));
}

// Rounding down loses up to one step, range / (2^bits - 1), so at 1 bit the tolerance is the whole
// range. From about 24 bits on, the step is no larger than a float's own rounding at these
// magnitudes, which the added 1e-4 covers.
TEST(PackedBitVector, FloatsComeBackWithinOneStepAtEveryBitSize)
{
    std::mt19937 random(53);
    std::uniform_real_distribution<float> spread(-40.0f, 25.0f);
    // Items of 3 floats, 16 bytes apart: positions in a vertex with room after them.
    struct Item
    {
        float xyz[3];
        float unused;
    };
    std::vector<Item> items(200);
    for (Item& item : items)
        for (float& value : item.xyz)
            value = spread(random);
    for (int bits : {1, 6, 10, 16, 20, 24, 31, 32})
    {
        SCOPED_TRACE(bits);
        PackedFloatVector vector;
        PackFloats(vector, items[0].xyz, 3, sizeof(Item), (uint32_t)items.size(), bits, false);
        ASSERT_EQ(vector.m_NumItems, 600u);
        const double step = (double)vector.m_Range / (std::pow(2.0, bits) - 1);
        // The 7 in unused reveals a write into the gap between items.
        std::vector<Item> back(items.size(), Item{{0, 0, 0}, 7});
        // The result counts whole items, 200, where m_NumItems counts single floats, 600.
        ASSERT_EQ(UnpackFloats(vector, back[0].xyz, 3, sizeof(Item), 0), items.size());
        for (size_t i = 0; i < items.size(); ++i)
        {
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(back[i].xyz[c], items[i].xyz[c], step * 1.001 + 1e-4) << "item " << i;
            ASSERT_EQ(back[i].unused, 7.0f);
        }

        // From a value on, for so many items, and never past what the vector holds.
        std::vector<float> part(6, -1.0f);
        // Value 596 is 198 * 3 + 2, the last float of item 198. Three items of 2 floats are asked
        // for, but only values 596 to 599 remain, so two come back: part[3] is value 599 and
        // part[4] keeps its -1.
        EXPECT_EQ(UnpackFloats(vector, part.data(), 2, 2 * sizeof(float), 596, 3), 2u);
        EXPECT_NEAR(part[0], items[198].xyz[2], step * 1.001 + 1e-4);
        EXPECT_NEAR(part[3], items[199].xyz[2], step * 1.001 + 1e-4);
        EXPECT_EQ(part[4], -1.0f);
    }
}

// A vector is consistent when its bit size is at most 32 and its items times bits fit in its
// bytes. Four floats of 10 bits fill 5 bytes, so a fifth item or an eleventh bit is too much.
// Unpacking then returns 0 and leaves the output alone instead of decoding the part that fits.
TEST(PackedBitVector, VectorsClaimingMoreThanTheirBytesDecodeNothing)
{
    PackedFloatVector floats;
    const float values[] = {0, 1, 2, 3};
    PackFloats(floats, values, 1, sizeof(float), 4, 10, false);
    PackedIntVector integers;
    const uint32_t numbers[] = {1, 2, 3};
    PackIntegers(integers, numbers, 3);
    PackedQuatVector rotations;
    const Quaternionf identity = Quaternionf::identity();
    PackRotations(rotations, &identity, 1);

    struct Case
    {
        const char* name;
        // A reference, so a case changes the shared vector itself and has to put its count and bit
        // size back for the next one.
        PackedBitVector& vector;
        uint32_t items;
        int bits;
    } cases[] = {
        {"float items past the data", floats, 5, 10},
        {"float bits past the data", floats, 4, 11},
        {"a float bit size above 32", floats, 0, 33},
        {"integer items past the data", integers, 5, 2},
        {"an integer bit size above 32", integers, 1, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t items = c.vector.m_NumItems;
        const uint8_t bits = c.vector.m_BitSize;
        c.vector.m_NumItems = c.items;
        c.vector.m_BitSize = (uint8_t)c.bits;
        EXPECT_FALSE(c.vector.IsConsistent());
        std::vector<float> floatOut(8, -5.0f);
        std::vector<uint32_t> integerOut(8, 99);
        // The base type doesn't tell floats from integers, so the address decides which unpacking
        // runs; the other output just keeps its fill.
        if (&c.vector == &floats)
            EXPECT_EQ(UnpackFloats(floats, floatOut.data(), 1, sizeof(float), 0), 0u);
        else
            EXPECT_EQ(UnpackIntegers(integers, integerOut.data()), 0u);
        EXPECT_EQ(floatOut[0], -5.0f);
        EXPECT_EQ(integerOut[0], 99u);
        c.vector.m_NumItems = items;
        c.vector.m_BitSize = bits;
        EXPECT_TRUE(c.vector.IsConsistent());
    }

    // One rotation takes 4 bytes, so two need 8; even the first, whose bytes are all there, is not
    // decoded.
    rotations.m_NumItems = 2;
    EXPECT_FALSE(rotations.IsConsistent());
    Quaternionf out[2] = {Quaternionf(9, 9, 9, 9), Quaternionf(9, 9, 9, 9)};
    EXPECT_EQ(UnpackRotations(rotations, out), 0u);
    EXPECT_EQ(out[0].x, 9.0f);
}

// The low two bits of the selector are the index of the component with the largest magnitude, the
// first one on a tie, and the third bit says that it is negative: -0.9 in y gives 1 | 4 = 5.
TEST(PackedBitVector, RotationsLeaveOutTheirLargestComponent)
{
    struct Case
    {
        Quaternionf rotation;
        uint32_t selector;
    } cases[] = {
        {Quaternionf(0, 0, 0, -1), 7},
        {Quaternionf(0, 0, 0, 1), 3},
        {Quaternionf(-0.6f, 0.1f, 0.2f, 0.77f), 3},
        {Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), 0},
        {Quaternionf(0.5f, -0.5f, -0.5f, 0.5f), 0},
        {Quaternionf(0.1f, -0.9f, 0.3f, 0.3f), 5},
        {Quaternionf(0.1f, 0.1f, -0.98f, 0.1f), 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.rotation.x << ", " << c.rotation.y << ", " << c.rotation.z << ", "
                                          << c.rotation.w);
        PackedQuatVector vector;
        PackRotations(vector, &c.rotation, 1);
        ASSERT_EQ(vector.m_Data.size(), 4u);
        EXPECT_EQ(vector.m_Data[0] & 7u, c.selector);
        Quaternionf back;
        ASSERT_EQ(UnpackRotations(vector, &back), 1u);
        // Steps of 2 / 511 at 9 bits, and what they cost the left-out component.
        const float tolerance = 0.006f;
        // The left-out component is the root of 1 minus the other squares, with the selector's
        // sign. That sign makes (0, 0, 0, -1) come back as itself and not as its equivalent (0, 0,
        // 0, 1).
        EXPECT_NEAR(back.x, c.rotation.x, tolerance);
        EXPECT_NEAR(back.y, c.rotation.y, tolerance);
        EXPECT_NEAR(back.z, c.rotation.z, tolerance);
        EXPECT_NEAR(back.w, c.rotation.w, tolerance);
    }

    // The identity: selector 3, then x in 9 bits as 255 and y and z in 10 bits as 511.
    PackedQuatVector identity;
    const Quaternionf one = Quaternionf::identity();
    PackRotations(identity, &one, 1);
    uint32_t word;
    std::memcpy(&word, identity.m_Data.data(), 4);
    // Components map from -1..1 to the full step range, so 0 lies at 0.5 * 511 = 255.5 and 0.5 *
    // 1023 = 511.5, both rounded down. With 3 selector bits, the fields start at bits 3, 12 and 22
    // and fill the word exactly.
    EXPECT_EQ(word, 3u | 255u << 3 | 511u << 12 | 511u << 22);
    Quaternionf back;
    UnpackRotations(identity, &back);
    // Zero has no exact step: 255 / 511 * 2 - 1 is -1 / 511, and 511 / 1023 * 2 - 1 is -1 / 1023.
    // w is then slightly less than 1.
    EXPECT_NEAR(back.x, -0.00196f, 1e-5f);
    EXPECT_NEAR(back.y, -0.00098f, 1e-5f);
    EXPECT_NEAR(back.w, 0.999997f, 1e-6f);

    // Stored components whose squares leave nothing of 1 (only a file holds such) give the
    // left-out one 0, not the root of a negative number.
    PackedQuatVector damaged;
    damaged.m_NumItems = 1;
    const uint32_t extreme = 3u | 511u << 3 | 1023u << 12 | 1023u << 22;
    // The new bytes have no set value until the copy below fills all four.
    damaged.m_Data.resize_uninitialized(4);
    std::memcpy(damaged.m_Data.data(), &extreme, 4);
    ASSERT_EQ(UnpackRotations(damaged, &back), 1u);
    EXPECT_EQ(back.w, 0.0f);
    // All steps at their maximum give 1 for x, y and z, so 1 - 3 = -2 is left for w. The stored
    // components are returned as they are, not scaled to unit length.
    EXPECT_FLOAT_EQ(back.x, 1.0f);
}
