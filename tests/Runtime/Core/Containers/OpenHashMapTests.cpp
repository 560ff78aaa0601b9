#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Containers/OpenHashMap.h"

namespace
{
typedef OpenHashMap<int32_t, intptr_t> IntMap;

IntMap MakeMap(size_t expected = 0)
{
    IntMap map(expected);
    map.set_empty_key(-1);
    map.set_deleted_key(-2);
    return map;
}

// Keys whose start buckets in a 32-bucket map are all the same.
std::vector<int32_t> KeysWithStartBucket(const IntMap& map, size_t bucket, size_t count)
{
    std::vector<int32_t> keys;
    for (int32_t key = 0; keys.size() < count; ++key)
        if (map.StartBucket(key) == bucket)
            keys.push_back(key);
    return keys;
}
}

TEST(OpenHashMap, JenkinsHashMatchesThePublishedSixStepMix)
{
    // The six published steps, written out independently.
    auto reference = [](uint32_t a) {
        a = (a + 0x7ed55d16) + (a << 12);
        a = (a ^ 0xc761c23c) ^ (a >> 19);
        a = (a + 0x165667b1) + (a << 5);
        a = (a + 0xd3a2646c) ^ (a << 9);
        a = (a + 0xfd7046c5) + (a << 3);
        a = (a ^ 0xb55a4f09) ^ (a >> 16);
        return a;
    };
    for (uint32_t value : {0u, 1u, 2u, 0xFFFFFFF4u, 123456789u, 0x80000000u})
        EXPECT_EQ(JenkinsHash32(value), reference(value));
    // Values of the published hash.
    EXPECT_EQ(JenkinsHash32(0), 0x6B4ED927u);
    EXPECT_EQ(JenkinsHash32(1), 0xB48681B6u);
    EXPECT_EQ(JenkinsHash32(0xFFFFFFF4u), 0x8A5E3B9Bu);
}

TEST(OpenHashMap, ConstructionSizesToThePowerOfTwoAtLeast32AndTheExpectedCount)
{
    struct Case
    {
        size_t expected;
        size_t buckets;
        size_t shrink;
        size_t enlarge;
    };
    for (Case c : {Case{0, 32, 6, 16}, Case{32, 32, 6, 16}, Case{33, 64, 12, 32}, Case{131072, 131072, 26214, 65536}})
    {
        IntMap map = MakeMap(c.expected);
        EXPECT_EQ(map.bucket_count(), c.buckets) << c.expected;
        EXPECT_EQ(map.shrink_threshold(), c.shrink) << c.expected;
        EXPECT_EQ(map.enlarge_threshold(), c.enlarge) << c.expected;
        EXPECT_TRUE(map.empty());
    }
}

TEST(OpenHashMap, SixteenInsertsKeep32BucketsAndTheSeventeenthGrowsTo64)
{
    IntMap map = MakeMap();
    for (int32_t key = 0; key < 16; ++key)
        EXPECT_TRUE(map.insert(key * 2, key).second);
    EXPECT_EQ(map.bucket_count(), 32u);
    EXPECT_TRUE(map.insert(100, 7).second);
    EXPECT_EQ(map.bucket_count(), 64u);
    EXPECT_EQ(map.size(), 17u);
    for (int32_t key = 0; key < 16; ++key)
        EXPECT_EQ(map.lookup(key * 2), key);
    EXPECT_EQ(map.lookup(100), 7);
}

TEST(OpenHashMap, InsertingAPresentKeyKeepsTheEntry)
{
    IntMap map = MakeMap();
    auto first = map.insert(10, 1);
    auto second = map.insert(10, 2);
    EXPECT_TRUE(first.second);
    EXPECT_FALSE(second.second);
    EXPECT_EQ(second.first->second, 1);
    EXPECT_EQ(&*first.first, &*second.first);
    EXPECT_EQ(map.size(), 1u);
}

TEST(OpenHashMap, CollidingKeysProbeTriangularlyAndStayFindable)
{
    IntMap map = MakeMap();
    std::vector<int32_t> keys = KeysWithStartBucket(map, 5, 4);
    for (size_t i = 0; i < keys.size(); ++i)
        map.insert(keys[i], (intptr_t)i);
    // Probes from bucket 5 at offsets 0, 1, 3, 6.
    size_t expected[] = {5, 6, 8, 11};
    for (size_t i = 0; i < keys.size(); ++i)
    {
        auto it = map.find(keys[i]);
        ASSERT_NE(it, map.end());
        EXPECT_EQ(it->second, (intptr_t)i);
        EXPECT_EQ(map.bucket_of(it), expected[i]);
    }
}

TEST(OpenHashMap, ErasedBucketsAreReusedByTheNextInsertOnTheirProbePath)
{
    IntMap map = MakeMap();
    std::vector<int32_t> keys = KeysWithStartBucket(map, 3, 3);
    for (int32_t key : keys)
        map.insert(key, key);
    const auto* secondBucket = &*map.find(keys[1]);

    EXPECT_TRUE(map.erase(keys[1]));
    EXPECT_FALSE(map.erase(keys[1]));
    EXPECT_EQ(map.deleted_count(), 1u);
    EXPECT_EQ(map.element_count(), 3u);
    EXPECT_EQ(map.find(keys[1]), map.end());
    EXPECT_NE(map.find(keys[2]), map.end()) << "an erased bucket does not end a probe chain";

    // Re-inserted: the first erased bucket on its path, and the erased count drops by one.
    map.insert(keys[1], 99);
    EXPECT_EQ(&*map.find(keys[1]), secondBucket);
    EXPECT_EQ(map.deleted_count(), 0u);
    EXPECT_EQ(map.element_count(), 3u);
    EXPECT_EQ(map.lookup(keys[1]), 99);

    // Another key of the same path takes the erased bucket too.
    map.erase(keys[1]);
    std::vector<int32_t> more = KeysWithStartBucket(map, 3, 4);
    map.insert(more[3], 5);
    EXPECT_EQ(&*map.find(more[3]), secondBucket);
}

TEST(OpenHashMap, ShrinksAtTheNextInsertAfterErasures)
{
    // 1024 buckets left with 100 live entries shrink to 256: 100 is below 512 x 0.2 but
    // not below 256 x 0.2.
    IntMap map = MakeMap(1024);
    for (int32_t key = 0; key < 300; ++key)
        map.insert(key * 2, key);
    ASSERT_EQ(map.bucket_count(), 1024u);
    for (int32_t key = 100; key < 300; ++key)
        map.erase(key * 2);
    EXPECT_EQ(map.bucket_count(), 1024u) << "erasing never rehashes";
    EXPECT_EQ(map.size(), 100u);
    map.reserve(0, 0);
    EXPECT_EQ(map.bucket_count(), 256u);
    EXPECT_EQ(map.deleted_count(), 0u);
    EXPECT_EQ(map.size(), 100u);
    for (int32_t key = 0; key < 100; ++key)
        EXPECT_EQ(map.lookup(key * 2, -7), key);
    EXPECT_EQ(map.lookup(150 * 2, -7), -7);

    // Without erasures since the last test, no shrink: a map kept sparse by its owner stays.
    IntMap sparse = MakeMap(4096);
    sparse.insert(1, 1);
    EXPECT_EQ(sparse.bucket_count(), 4096u);
    // One erase, then an insert: 1 live entry, halved down to 32.
    sparse.erase(1);
    sparse.insert(2, 2);
    EXPECT_EQ(sparse.bucket_count(), 32u);
    EXPECT_EQ(sparse.size(), 1u);
}

TEST(OpenHashMap, FindOnAMapWhoseEntriesWereAllErasedAnswersEnd)
{
    IntMap map = MakeMap();
    for (int32_t key = 0; key < 10; ++key)
        map.insert(key, key);
    for (int32_t key = 0; key < 10; ++key)
        map.erase(key);
    EXPECT_EQ(map.find(3), map.end());
    EXPECT_EQ(map.begin(), map.end());
    map.purge();
    EXPECT_EQ(map.deleted_count(), 0u);
    EXPECT_EQ(map.element_count(), 0u);
}

TEST(OpenHashMap, IterationVisitsEveryLiveEntryOnce)
{
    IntMap map = MakeMap();
    std::set<int32_t> expected;
    for (int32_t key = 0; key < 200; key += 2)
    {
        map.insert(key, key * 10);
        expected.insert(key);
    }
    for (int32_t key = 0; key < 200; key += 6)
    {
        map.erase(key);
        expected.erase(key);
    }
    std::set<int32_t> seen;
    for (const auto& entry : map)
    {
        EXPECT_TRUE(seen.insert(entry.first).second);
        EXPECT_EQ(entry.second, entry.first * 10);
    }
    EXPECT_EQ(seen, expected);
}

TEST(OpenHashMap, PointerKeysHashTheirLowWordAndCompareTheWholeKey)
{
    PointerKeyHashMap map;
    map.set_empty_key(0);
    map.set_deleted_key(1);
    const uint64_t a = 4, b = 4 + (uint64_t(1) << 32);
    EXPECT_EQ(map.StartBucket(a), map.StartBucket(b));
    int x = 0, y = 0;
    map.insert(a, &x);
    map.insert(b, &y);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.lookup(a), &x);
    EXPECT_EQ(map.lookup(b), &y);
}

TEST(OpenHashMap, SwapAndCopyKeepEntriesAndRecomputeThresholds)
{
    IntMap small = MakeMap();
    IntMap large = MakeMap(256);
    small.insert(1, 10);
    large.insert(2, 20);
    large.insert(3, 30);
    small.swap(large);
    EXPECT_EQ(small.bucket_count(), 256u);
    EXPECT_EQ(small.enlarge_threshold(), 128u);
    EXPECT_EQ(large.bucket_count(), 32u);
    EXPECT_EQ(large.enlarge_threshold(), 16u);
    EXPECT_EQ(small.lookup(3), 30);
    EXPECT_EQ(large.lookup(1), 10);

    IntMap copy(small);
    copy.insert(4, 40);
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(small.size(), 2u);
    EXPECT_EQ(copy.lookup(2), 20);
}

TEST(OpenHashMap, AgreesWithTheStandardMapUnderMixedInsertsAndErases)
{
    IntMap map = MakeMap();
    std::unordered_map<int32_t, intptr_t> reference;
    uint32_t state = 12345;
    for (int step = 0; step < 20000; ++step)
    {
        state = state * 1664525u + 1013904223u;
        int32_t key = (int32_t)((state >> 8) % 3000) * 2;
        if ((state & 3) == 0)
            EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
        else
        {
            bool inserted = reference.emplace(key, step).second;
            EXPECT_EQ(map.insert(key, step).second, inserted);
        }
    }
    EXPECT_EQ(map.size(), reference.size());
    for (const auto& [key, value] : reference)
        EXPECT_EQ(map.lookup(key, -1), value);
    EXPECT_LT((float)map.element_count(), (float)map.bucket_count() * 0.5f + 1);
}
