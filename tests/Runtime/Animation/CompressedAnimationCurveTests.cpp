// Rotation curves packed as compressed clips store them: key times in hundredths, rotations in
// 32 bits, slopes in 6 bits, and records that do not hold what their keys need.

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
// Builds short rotation curves, packs them with Compress and checks both the packed arrays and the
// curve that Decompress gives back. The helpers fix everything but what a test varies: one makes a
// key, one wraps keys in a curve with path and wrap modes, one makes keys that differ in time
// alone. Checks on the packed side read the item counts, bit sizes and bytes directly. The last
// test sends the packed record through a writer and a reader and compares what the two records
// decode to.
typedef KeyframeTpl<Quaternionf> QuaternionKey;

QuaternionKey Key(float time, const Quaternionf& value, const Quaternionf& inSlope, const Quaternionf& outSlope)
{
    QuaternionKey key;
    key.time = time;
    key.value = value;
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// The two wrap modes differ on purpose, so a round trip that swapped them would show.
QuaternionCurve Curve(const std::vector<QuaternionKey>& keys)
{
    QuaternionCurve curve;
    curve.path = "Kart/Wheel";
    curve.curve.SetKeys(keys.data(), keys.size());
    curve.curve.SetPreInfinity(kCurveWrapRepeat);
    curve.curve.SetPostInfinity(kCurveWrapPingPong);
    return curve;
}

std::vector<QuaternionKey> KeysAt(const std::vector<float>& times)
{
    std::vector<QuaternionKey> keys;
    // In and out slope are the same for each key, so these curves need no out slopes of their own.
    const Quaternionf slope(0.5f, -1, 0, 2);
    for (float time : times)
        keys.push_back(Key(time, Quaternionf(0, 0.6f, 0, 0.8f), slope, slope));
    return keys;
}

std::vector<uint32_t> StoredTimes(const CompressedAnimationCurve& compressed)
{
    // The vector gets its full size first, because UnpackIntegers receives a bare pointer and
    // cannot grow it.
    std::vector<uint32_t> times(compressed.m_Times.m_NumItems);
    UnpackIntegers(compressed.m_Times, times.data());
    return times;
}

// Compares component by component, so a rotation that comes back with all signs flipped fails
// although it turns the same way. A tolerance of 0 asks for equal values.
void ExpectQuaternion(const Quaternionf& actual, const Quaternionf& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}
} // namespace

TEST(CompressedAnimationCurve, KeyTimesAreHundredthsAfterThePreviousKey)
{
    struct Case
    {
        std::vector<float> times;
        std::vector<uint32_t> stored;
        // The width follows from the largest stored step: 75 needs 7 bits, 50 and 33 need 6, and a
        // curve without keys takes 0.
        int bits;
        // Decoding sums the steps and divides by 100: 0, 50, 75 add up to 0, 50, 125 and give 0,
        // 0.5, 1.25. A first key after 0 keeps its offset as its first step, and 0.333 loses what
        // lies below a hundredth.
        std::vector<float> decoded;
    } cases[] = {
        {{0, 0.5f, 1.25f}, {0, 50, 75}, 7, {0, 0.5f, 1.25f}},
        // Before 0 everything moves up so that the first key lies at 0.
        {{-0.5f, 0, 0.5f}, {0, 50, 50}, 6, {0, 0.5f, 1}},
        {{0.333f}, {33}, 6, {0.33f}},
        {{}, {}, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.times));
        CompressedAnimationCurve compressed;
        compressed.Compress(Curve(KeysAt(c.times)));
        EXPECT_EQ(StoredTimes(compressed), c.stored);
        EXPECT_EQ(compressed.m_Times.m_BitSize, c.bits);

        QuaternionCurve back;
        ASSERT_TRUE(compressed.Decompress(back));
        // Stops the test on a wrong count, since the loop below asks for keys by index.
        ASSERT_EQ(back.curve.GetKeyCount(), (int)c.decoded.size());
        for (size_t i = 0; i < c.decoded.size(); ++i)
            EXPECT_FLOAT_EQ(back.curve.GetKey((int)i).time, c.decoded[i]);
    }
}

TEST(CompressedAnimationCurve, OutSlopesAreStoredOnlyWhenSomeKeyBreaksItsTangent)
{
    const Quaternionf in(0.25f, -0.5f, 1, 0);
    // Its -1 and the 1 of the other slope are the extremes in both curves, which gives the range
    // of 2 that the tolerance below relies on.
    const Quaternionf out(0.75f, 0, -1, 0.5f);
    const Quaternionf rotation(0.5f, 0.5f, -0.5f, 0.5f);
    std::vector<QuaternionKey> smooth = {Key(0, rotation, in, in), Key(1, rotation, out, out), Key(2, rotation, in, in)};
    std::vector<QuaternionKey> broken = smooth;
    // A single key with unequal slopes is enough to make the whole curve store out slopes, for its
    // smooth keys too.
    broken[1].outSlope = in;

    for (const auto& [keys, perKey] : {std::pair{smooth, 4u}, std::pair{broken, 8u}})
    {
        SCOPED_TRACE(perKey);
        CompressedAnimationCurve compressed;
        compressed.Compress(Curve(keys));
        // Four components for each of 3 keys give 12 slopes when only in slopes are kept, and 24
        // when out slopes are added.
        EXPECT_EQ(compressed.m_Slopes.m_NumItems, perKey * 3);
        EXPECT_EQ(compressed.m_Slopes.m_BitSize, 6);
        // Three rotations at 32 bits each take 12 bytes.
        EXPECT_EQ(compressed.m_Values.m_Data.size(), 12u);

        QuaternionCurve back;
        ASSERT_TRUE(compressed.Decompress(back));
        EXPECT_EQ(back.path, "Kart/Wheel");
        EXPECT_EQ(back.curve.GetPreInfinity(), kCurveWrapRepeat);
        EXPECT_EQ(back.curve.GetPostInfinity(), kCurveWrapPingPong);
        ASSERT_EQ(back.curve.GetKeyCount(), 3);
        // Six bits over the slopes' range of 2: steps of 2 / 63.
        const float step = 2.0f / 63.0f;
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            ExpectQuaternion(back.curve.GetKey(i).value, rotation, 0.006f);
            ExpectQuaternion(back.curve.GetKey(i).inSlope, keys[i].inSlope, step);
            // For the smooth curve no out slopes were stored, so this value has to come from the
            // in slope of the same key.
            ExpectQuaternion(back.curve.GetKey(i).outSlope, keys[i].outSlope, step);
        }
    }
}

TEST(CompressedAnimationCurve, RecordsLackingWhatTheirKeysNeedAreRefused)
{
    CompressedAnimationCurve whole;
    // Three keys give 3 times, 12 slopes and 12 bytes of rotations; the damaged counts below each
    // miss one of these numbers or break a bit size.
    whole.Compress(Curve(KeysAt({0, 1, 2})));
    struct Case
    {
        const char* name;
        void (*damage)(CompressedAnimationCurve&);
    } cases[] = {
        {"more keys than rotations", [](CompressedAnimationCurve& c) { c.m_Times.m_NumItems = 4; }},
        {"times in no bits claiming millions of keys",
         [](CompressedAnimationCurve& c) {
             // Items of 0 bits occupy no bytes, so the length of the time data says nothing
             // against the claimed count.
             c.m_Times.m_BitSize = 0;
             c.m_Times.m_NumItems = 50000000;
         }},
        {"fewer slopes than keys", [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 11; }},
        {"rotations past their bytes", [](CompressedAnimationCurve& c) { c.m_Values.m_Data.resize(11); }},
        {"a time bit size above 32", [](CompressedAnimationCurve& c) { c.m_Times.m_BitSize = 33; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so that one fault at a time is tested.
        CompressedAnimationCurve damaged = whole;
        c.damage(damaged);
        // The output starts with one key, so the count of 0 below shows that a refused record
        // empties the curve instead of leaving old keys in it.
        QuaternionCurve back = Curve(KeysAt({5}));
        EXPECT_FALSE(damaged.Decompress(back));
        EXPECT_EQ(back.curve.GetKeyCount(), 0);
    }
}

TEST(CompressedAnimationCurve, TheStoredRecordReadsBackAsWritten)
{
    CompressedAnimationCurve compressed;
    compressed.Compress(Curve(KeysAt({0, 0.25f, 3})));
    dynamic_array<uint8_t> bytes;
    {
        // The writer works between Begin and End, and End comes before the bytes are looked at.
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().Begin(sink);
        transfer.Transfer(compressed, "curve");
        transfer.GetCachedWriter().End();
    }
    // "m_Path" (4 + 10 bytes, aligned to 16) comes first.
    ASSERT_GE(bytes.size(), 16u);
    uint32_t pathLength;
    // Copied out byte by byte, as a byte array promises no alignment for a 32-bit read.
    std::memcpy(&pathLength, bytes.data(), 4);
    EXPECT_EQ(pathLength, 10u);

    CompressedAnimationCurve read;
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Begin(source, 0, bytes.size());
        transfer.Transfer(read, "curve");
        EXPECT_FALSE(transfer.IsOutOfBounds());
        // End gives the position reached; equal to the size, it shows that reading consumed just
        // what writing produced.
        EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
    }
    // The comparison is with the decoded original rather than the source keys, because packing has
    // already rounded those. Both sides decode from what should be the same integers, so the
    // values must match without tolerance.
    QuaternionCurve fromWritten;
    QuaternionCurve fromRead;
    ASSERT_TRUE(compressed.Decompress(fromWritten));
    ASSERT_TRUE(read.Decompress(fromRead));
    ASSERT_EQ(fromRead.curve.GetKeyCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(fromRead.curve.GetKey(i).time, fromWritten.curve.GetKey(i).time);
        ExpectQuaternion(fromRead.curve.GetKey(i).value, fromWritten.curve.GetKey(i).value, 0);
        ExpectQuaternion(fromRead.curve.GetKey(i).outSlope, fromWritten.curve.GetKey(i).outSlope, 0);
    }
}
