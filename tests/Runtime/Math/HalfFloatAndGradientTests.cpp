// Floats to half floats by table (truncating) and back exactly, and gradients: defaults, the merged key
// table particles evaluate, and the stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/GfxDevice/FloatToHalf.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// The exact value of a half, for checking that conversion never rounds up.
double HalfToDouble(uint16_t half)
{
    // A half has 1 sign bit, 5 exponent bits biased by 15 and 10 mantissa bits. Exponent 0 means
    // no implied leading one, so 0x0001 is 1 * 2^-24; otherwise 0x3C00 gives 1024 * 2^(15 - 25) =
    // 1. Exponent 31 gets no special case: 0x7C00 comes out as 65536, which the sweep below can
    // use as the bound above 65504.
    int exponent = (half >> 10) & 0x1F;
    int mantissa = half & 0x3FF;
    double magnitude = exponent == 0 ? std::ldexp(mantissa, -24) : std::ldexp(1024 + mantissa, exponent - 25);
    return (half & 0x8000) ? -magnitude : magnitude;
}

TEST(HalfFloat, ConvertsByTableAndTruncates)
{
    const float smallestHalf = std::ldexp(1.0f, -24);
    struct Case
    {
        float value;
        uint16_t half;
    };
    // 0x7BFF is the largest finite half: (1024 + 1023) * 2^5 = 65504. Inputs between it and 65536
    // truncate down to it, and from 65536 on the result is infinity.
    const Case cases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {65504.0f, 0x7BFF},
        {65536.0f, 0x7C00},
        {65519.0f, 0x7BFF},     // would round to infinity; truncation keeps the largest half
        {1e-10f, 0x0000},
        {-1e-10f, 0x8000},      // the sign survives underflow
        {smallestHalf, 0x0001},
        {std::ldexp(1.0f, -14), 0x0400},   // smallest normal half
        {std::ldexp(1.5f, -15), 0x0300},   // subnormal with a mantissa bit
        {1.0f + std::ldexp(1.0f, -11), 0x3C00},   // half-way between 1 and its successor
        {1.0f + 0.0009765f, 0x3C00},              // just below the successor of 1
        {std::numeric_limits<float>::infinity(), 0x7C00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;

    // No equality check is possible, since many bit patterns are not-a-number. The exponent bits
    // must all be set and at least one mantissa bit must survive the narrowing; the quiet bit is
    // the top mantissa bit, so a shift of 13 moves it from bit 22 to bit 9.
    uint16_t nan = FloatToHalf(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan & 0x7C00, 0x7C00);
    EXPECT_NE(nan & 0x03FF, 0) << "not-a-number must not become infinity";
}

TEST(HalfFloat, ArrayMatchesSingleValuesAndNeverRoundsAwayFromZero)
{
    // A sweep of normal and subnormal values of both signs.
    std::vector<float> values;
    // The start, 1e-8, lies below the smallest half of about 5.96e-8, so the sweep also covers
    // values that truncate to zero. The factor 1.37 is no power of two, which varies the mantissa
    // from step to step.
    for (float v = 1e-8f; v < 70000.0f; v *= 1.37f)
    {
        values.push_back(v);
        values.push_back(-v);
    }
    // The output is sized beforehand because the array form writes through a bare pointer; it
    // takes destination, source and count in that order.
    std::vector<uint16_t> halves(values.size());
    FloatToHalfArray(halves.data(), values.data(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
        ASSERT_EQ(halves[i], FloatToHalf(values[i]));
        // A double holds both the float and the half exactly, so the comparisons below add no
        // rounding of their own.
        double exact = values[i];
        double converted = HalfToDouble(halves[i]);
        // An infinite half has no finite neighbour to compare with, so only the size of the input
        // is checked.
        if ((halves[i] & 0x7C00) == 0x7C00)
        {
            EXPECT_GT(std::fabs(exact), 65504.0);
            continue;
        }
        // Nearer to zero or equal, and less than one half step below.
        EXPECT_LE(std::fabs(converted), std::fabs(exact)) << exact;
        // With the sign cleared, adding 1 to the bits gives the next larger magnitude, even across
        // an exponent: 0x03FF + 1 = 0x0400, from the largest subnormal to 2^-14. For a result of
        // zero the bound is 2^-24.
        double next = HalfToDouble((uint16_t)((halves[i] & 0x7FFF) + 1));
        EXPECT_LT(std::fabs(exact), next) << exact;
    }
}

TEST(HalfFloat, TableIsBuiltOnce)
{
    // A zeroed table counts as not built. Building it locally and comparing it with the shared one
    // shows that both hold the same base values.
    FloatToHalfTable table = {};
    EXPECT_EQ(table.built, 0);
    BuildFloatToHalfTable(table);
    EXPECT_EQ(table.built, 1);
    EXPECT_EQ(std::memcmp(table.base, GetFloatToHalfTable().base, sizeof(table.base)), 0);
    // The index is the float's biased exponent: 127 is that of 1.0, whose half is 0x3C00. Index
    // 255 belongs to infinity and not-a-number, where a shift of 13 cuts 23 mantissa bits to 10.
    EXPECT_EQ(table.base[127], 0x3C00);
    EXPECT_EQ(table.shift[255], 13);
}

TEST(HalfFloat, HalvesBecomeFloatsExactly)
{
    EXPECT_EQ(HalfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(HalfToFloat(0xC000), -2.0f);
    EXPECT_EQ(HalfToFloat(0x7C00), std::numeric_limits<float>::infinity());
    EXPECT_EQ(HalfToFloat(0xFC00), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    // Negative zero compares equal to zero, so the sign bit needs its own check.
    EXPECT_EQ(HalfToFloat(0x8000), 0.0f);
    EXPECT_TRUE(std::signbit(HalfToFloat(0x8000)));
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
    // Every half: its exact value, and back to the same half through the table.
    for (uint32_t half = 0; half <= 0xFFFF; ++half)
    {
        const float value = HalfToFloat((uint16_t)half);
        const bool notANumber = ((half >> 10) & 0x1F) == 0x1F && (half & 0x3FF) != 0;
        if (notANumber)
        {
            EXPECT_TRUE(std::isnan(value)) << half;
            continue;
        }
        // Infinities skip this check, as HalfToDouble would read them as 65536, but they still
        // make the round trip below. That trip also tells 0x8000 from 0x0000, which the comparison
        // of values cannot.
        if (((half >> 10) & 0x1F) != 0x1F)
        {
            ASSERT_EQ((double)value, HalfToDouble((uint16_t)half)) << half;
        }
        ASSERT_EQ(FloatToHalf(value), half) << half;
    }
}

// Builds a colour as the merged table stores it, red in the lowest byte and alpha in the highest:
// Packed(255, 0, 0, 0) is 0x000000FF. The casts come before the shifts because a byte promotes to
// a signed int, which 255 << 24 would overflow.
uint32_t Packed(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return (uint32_t)r | ((uint32_t)g << 8) | ((uint32_t)b << 16) | ((uint32_t)a << 24);
}

TEST(Gradient, DefaultIsOpaqueWhiteFromZeroToOne)
{
    Gradient gradient;
    EXPECT_EQ(gradient.m_NumColorKeys, 2);
    EXPECT_EQ(gradient.m_NumAlphaKeys, 2);
    EXPECT_EQ(gradient.m_ColorTimes[1], 65535);
    EXPECT_EQ(gradient.m_AlphaTimes[1], 65535);
    // The OR is zero only if each of the four values is zero, so one check covers the unused
    // slots.
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(gradient.m_Keys[i].a | gradient.m_Keys[i].r | gradient.m_ColorTimes[i] | gradient.m_AlphaTimes[i], 0);

    MergedGradientTable table;
    ASSERT_TRUE(Gradient::CollectKeyTimes(gradient, table));
    ASSERT_EQ(table.count, 2u);
    EXPECT_EQ(table.times[0], 0u);
    EXPECT_EQ(table.times[1], 65535u);
    EXPECT_EQ(table.colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(table.colors[1], 0xFFFFFFFFu);
    // The step factor is 2^24 divided by the gap to the previous time, rounded down, plus 1:
    // 16777216 / 65535 = 256, so 257. Without the 1, a full gap would give 65535 * 256, short of
    // 2^24.
    EXPECT_EQ(table.stepFactors[1], 257u);
}

TEST(Gradient, MergesColourAndAlphaTimesAndInterpolatesEach)
{
    // Colour: red at 0 to blue at 1. Alpha: 0 at 0, 255 at a quarter, 55 at 1.
    Gradient gradient;
    // Both kinds of key share m_Keys but have their own times and counts. Key 1 is thus blue at
    // 65535 and alpha 255 at 16384, while key 2 lends only its alpha, as just two colour keys are
    // in use.
    gradient.m_Keys[0] = ColorRGBA32(255, 0, 0, 0);
    gradient.m_Keys[1] = ColorRGBA32(0, 0, 255, 255);
    gradient.m_Keys[2] = ColorRGBA32(0, 0, 0, 55);
    gradient.m_ColorTimes[0] = 0;
    gradient.m_ColorTimes[1] = 65535;
    gradient.m_NumColorKeys = 2;
    gradient.m_AlphaTimes[0] = 0;
    gradient.m_AlphaTimes[1] = 16384;
    gradient.m_AlphaTimes[2] = 65535;
    gradient.m_NumAlphaKeys = 3;

    MergedGradientTable table;
    ASSERT_TRUE(Gradient::CollectKeyTimes(gradient, table));
    ASSERT_EQ(table.count, 3u);   // 0 and 65535 appear in both lists once
    EXPECT_EQ(table.times[0], 0u);
    EXPECT_EQ(table.times[1], 16384u);
    EXPECT_EQ(table.times[2], 65535u);
    EXPECT_EQ(table.colors[0], Packed(255, 0, 0, 0));
    // At 16384 of 65535 the colour weight is 64 of 256: red 255 - 63.75, blue 63.75.
    uint32_t middle = table.colors[1];
    // A tolerance of 1 allows for fixed-point rounding of 191.25 and 63.75. Alpha has a key at
    // exactly this time, so it must come out as 255.
    EXPECT_NEAR((int)(middle & 0xFF), 191, 1);
    EXPECT_EQ((middle >> 8) & 0xFF, 0u);
    EXPECT_NEAR((int)((middle >> 16) & 0xFF), 64, 1);
    EXPECT_EQ(middle >> 24, 255u);
    EXPECT_EQ(table.colors[2], Packed(0, 0, 255, 55));
    // The gaps are 16384 and 49151, which give factors of 1025 and 342.
    EXPECT_EQ(table.stepFactors[1], 16777216u / 16384u + 1u);
    EXPECT_EQ(table.stepFactors[2], 16777216u / (65535u - 16384u) + 1u);
}

TEST(Gradient, SharedTimesGiveOneEntryEachAndRepeatsAreDropped)
{
    Gradient gradient;
    const uint16_t times[] = {0, 30000, 30000, 65535};
    for (int i = 0; i < 4; ++i)
    {
        gradient.m_Keys[i] = ColorRGBA32(255, 255, 255, 255);
        gradient.m_ColorTimes[i] = times[i];
        // The alpha times run backwards from 65535 to 0, yet the merged times must ascend. Eight
        // key times collapse into three entries.
        gradient.m_AlphaTimes[i] = times[3 - i];
    }
    gradient.m_NumColorKeys = 4;
    gradient.m_NumAlphaKeys = 4;
    MergedGradientTable table;
    ASSERT_TRUE(Gradient::CollectKeyTimes(gradient, table));
    ASSERT_EQ(table.count, 3u);
    EXPECT_EQ(table.times[0], 0u);
    EXPECT_EQ(table.times[1], 30000u);
    EXPECT_EQ(table.times[2], 65535u);
}

TEST(Gradient, FewerThanTwoKeysOfAKind)
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA32(10, 20, 30, 100);
    gradient.m_Keys[1] = ColorRGBA32(40, 50, 60, 200);
    // Below two colour keys the colours are ignored, but the alpha keys still supply both times
    // and the values 100 and 200.
    gradient.m_NumColorKeys = 1;   // colours white
    MergedGradientTable table;
    ASSERT_TRUE(Gradient::CollectKeyTimes(gradient, table));
    ASSERT_EQ(table.count, 2u);
    EXPECT_EQ(table.colors[0], Packed(255, 255, 255, 100));
    EXPECT_EQ(table.colors[1], Packed(255, 255, 255, 200));

    gradient.m_NumColorKeys = 2;
    gradient.m_NumAlphaKeys = 1;   // alpha from the colour keys' alpha bytes
    // The table is used again without clearing, so each call must start its count afresh.
    ASSERT_TRUE(Gradient::CollectKeyTimes(gradient, table));
    ASSERT_EQ(table.count, 2u);
    EXPECT_EQ(table.colors[0], Packed(10, 20, 30, 100));
    EXPECT_EQ(table.colors[1], Packed(40, 50, 60, 200));

    // No keys at all is a success with an empty table, unlike the refusal of too many keys.
    gradient.m_NumColorKeys = 0;
    gradient.m_NumAlphaKeys = 0;
    ASSERT_TRUE(Gradient::CollectKeyTimes(gradient, table));
    EXPECT_EQ(table.count, 0u);
}

TEST(Gradient, MoreThanEightKeysAreRefused)
{
    Gradient gradient;
    gradient.m_NumColorKeys = 9;
    MergedGradientTable table;
    // A stale count shows that a refusal also empties the table, so a caller that ignores the
    // result finds no entries.
    table.count = 77;
    EXPECT_FALSE(Gradient::CollectKeyTimes(gradient, table));
    EXPECT_EQ(table.count, 0u);
    // The colour count is made valid again so that the alpha count alone causes the second
    // refusal.
    gradient.m_NumColorKeys = 2;
    gradient.m_NumAlphaKeys = 255;
    EXPECT_FALSE(Gradient::CollectKeyTimes(gradient, table));
}

TEST(Gradient, StoredFormIs68BytesAndRoundTrips)
{
    Gradient gradient;
    gradient.m_Keys[3] = ColorRGBA32(1, 2, 3, 4);
    gradient.m_ColorTimes[2] = 0x1234;
    gradient.m_AlphaTimes[7] = 0xBEEF;
    gradient.m_NumColorKeys = 5;
    gradient.m_NumAlphaKeys = 8;
    ByteBuffer stream = WriteStream(gradient);
    // Eight keys of 4 bytes, eight colour times and eight alpha times of 2 bytes each, two count
    // bytes and 2 bytes of padding: 32 + 16 + 16 + 2 + 2 = 68. The offsets below follow from this
    // order.
    ASSERT_EQ(stream.size(), 68u);
    EXPECT_EQ(stream[12], 1);      // key3's red byte
    EXPECT_EQ(stream[32 + 4], 0x34);   // ctime2, little-endian
    EXPECT_EQ(stream[48 + 14], 0xEF);  // atime7
    EXPECT_EQ(stream[64], 5);
    EXPECT_EQ(stream[65], 8);
    EXPECT_EQ(stream[66] | stream[67], 0);

    Gradient read;
    read.m_NumColorKeys = 0;
    EXPECT_EQ(ReadStream(read, stream), 68u);
    EXPECT_EQ(std::memcmp(&read, &gradient, sizeof(Gradient)), 0);

    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    // The builder needs an enclosing root field. Paths are looked up below that root, so they
    // start at "maxGradient" and leave out "Base".
    builder.BeginField("Base", "Test", nullptr, kNoTransferMetaFlags);
    builder.Transfer(gradient, "maxGradient");
    builder.EndField();
    const TypeTree* node = TypeTreeFindFieldByPath(tree, "maxGradient");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_Type, "GradientNEW");
    const char* const fields[][2] = {{"maxGradient.key7", "ColorRGBA"}, {"maxGradient.ctime0", "UInt16"},
                                     {"maxGradient.atime7", "UInt16"}, {"maxGradient.m_NumColorKeys", "UInt8"},
                                     {"maxGradient.m_NumAlphaKeys", "UInt8"}};
    for (const auto& field : fields)
    {
        const TypeTree* child = TypeTreeFindFieldByPath(tree, field[0]);
        ASSERT_NE(child, nullptr) << field[0];
        EXPECT_EQ(child->m_Type, field[1]);
        // Masking and comparing with the whole mask requires each of its bits to be set, not just
        // one.
        EXPECT_EQ(child->m_MetaFlag & kHideInEditorMask, kHideInEditorMask) << field[0];
    }
}

TEST(Gradient, StoredCountAboveEightIsRefused)
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA32(9, 9, 9, 9);
    ByteBuffer stream = WriteStream(gradient);
    // Byte 64 is the colour key count.
    stream[64] = 9;
    Gradient read;
    read.m_Keys[0] = ColorRGBA32(1, 1, 1, 1);
    ReadStream(read, stream);
    Gradient defaults;
    // A refused read leaves the defaults: neither the 9s from the stream nor the 1s held before
    // may remain. The result is then a gradient that CollectKeyTimes accepts.
    EXPECT_EQ(std::memcmp(&read, &defaults, sizeof(Gradient)), 0);
    MergedGradientTable table;
    EXPECT_TRUE(Gradient::CollectKeyTimes(read, table));
}
}
