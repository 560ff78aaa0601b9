// The particle collision cache: entries by cell and main direction, replacement in place,
// growth, and positions that have no cell.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Physics/CollisionCache.h"

namespace
{
// Stores entries tagged with small numbers in a CollisionCache and looks them up from other
// positions and directions to show which ones share a key. Record, Put and Lookup agree on one
// layout: a tag t is stored as the words t to t + 3 with the integers 10t and -t, so a hit can be
// checked as a whole. Lookup reports a miss as 0, so tags must start at 1.
CollisionCacheRecord Record(uint32_t tag)
{
    return CollisionCacheRecord{{tag, tag + 1, tag + 2, tag + 3}};
}

// The first word of the record found, or 0 when nothing is found.
uint32_t Lookup(const CollisionCache& cache, Vector3f position, Vector3f direction, float cellSize = 1.0f)
{
    CollisionCacheRecord record{};
    int32_t first = 0, second = 0;
    if (!cache.Find(position, direction, record, first, second, cellSize))
        return 0;
    // The entry's parts must belong together: tag 7 has to come back as words 7 to 10, with 70 and
    // -7.
    EXPECT_EQ(record.words[3], record.words[0] + 3);
    EXPECT_EQ(first, (int32_t)record.words[0] * 10);
    EXPECT_EQ(second, -(int32_t)record.words[0]);
    return record.words[0];
}

void Put(CollisionCache& cache, Vector3f position, Vector3f direction, uint32_t tag, float cellSize = 1.0f)
{
    EXPECT_TRUE(cache.Store(position, direction, Record(tag), (int32_t)tag * 10, -(int32_t)tag, cellSize));
}

TEST(CollisionCache, DirectionCodesFollowTheLargestComponent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        Vector3f direction;
        uint32_t code;
    };
    // On a tie x wins over y and y over z, and a component that is not above zero takes the
    // negative code, so the zero vector gives 1. Comparisons with NaN are false: {nan, 0, 0} falls
    // past x, y wins its tie with z, and 0 is not positive, hence 3.
    const Case cases[] = {
        {{1, 0.5f, -0.5f}, 0}, {{-1, 0.5f, 0.5f}, 1}, {{0.1f, 2, 1}, 2},  {{0.1f, -2, 1}, 3},
        {{0, 1, 3}, 4},        {{0, 1, -3}, 5},       {{1, 1, 1}, 0},     {{-1, -1, -1}, 1},
        {{0, 1, 1}, 2},        {{0, 0, 0}, 1},        {{nan, 0, 0}, 3},   {{nan, nan, nan}, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollisionCache::DirectionCode(c.direction), c.code)
            << c.direction.x << " " << c.direction.y << " " << c.direction.z;
}

TEST(CollisionCache, EntriesAreSharedByCellAndMainDirection)
{
    CollisionCache cache;
    EXPECT_EQ(cache.bucket_count(), 32u);
    // Cells are found by rounding down, also below zero: at size 1 this position is in cell (10,
    // 0, -4), since -3.5 goes to -4 and y is divided by 4.
    Put(cache, {10.2f, 0.5f, -3.5f}, {1, 0.2f, 0}, 7);
    // Same cell (cells are four times as tall), same axis and sign.
    EXPECT_EQ(Lookup(cache, {10.9f, 3.9f, -3.1f}, {5, -4, 4.9f}), 7u);
    // Opposite direction, neighbouring cells: other entries.
    EXPECT_EQ(Lookup(cache, {10.2f, 0.5f, -3.5f}, {-1, 0, 0}), 0u);
    EXPECT_EQ(Lookup(cache, {10.2f, 4.1f, -3.5f}, {1, 0, 0}), 0u);
    EXPECT_EQ(Lookup(cache, {11.0f, 0.5f, -3.5f}, {1, 0, 0}), 0u);
    EXPECT_EQ(Lookup(cache, {10.2f, 0.5f, -2.5f}, {1, 0, 0}), 0u);
    // The cell size scales the cells.
    EXPECT_EQ(Lookup(cache, {20.4f, 1.0f, -7.0f}, {1, 0, 0}, 2.0f), 7u);

    // Storing under an existing key replaces its data without growing the table.
    Put(cache, {10.5f, 1.5f, -3.9f}, {1, 0, 0}, 9);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(Lookup(cache, {10.2f, 0.5f, -3.5f}, {1, 0, 0}), 9u);
}

TEST(CollisionCache, GrowsAndKeepsEveryEntry)
{
    CollisionCache cache;
    const int count = 200;
    for (int i = 0; i < count; ++i)
        Put(cache, {(float)i, (float)(i % 7) * 4.0f, (float)-i}, {0, 0, i % 2 ? 1.0f : -1.0f}, (uint32_t)i + 1);
    EXPECT_EQ(cache.size(), (size_t)count);
    // 200 entries would fill 256 buckets to 78 percent, while 512 are 39 percent full.
    EXPECT_GE(cache.bucket_count(), 512u);   // kept below half full
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(Lookup(cache, {(float)i + 0.5f, (float)(i % 7) * 4.0f + 3.0f, (float)-i + 0.5f},
                         {0, 0, i % 2 ? 1.0f : -1.0f}),
                  (uint32_t)i + 1)
            << i;
}

TEST(CollisionCache, TheKeyEqualToTheDeletedMarkerIsAnOrdinaryEntry)
{
    CollisionCache cache;
    uint64_t key = 0;
    ASSERT_TRUE(CollisionCache::ComputeKey({0.5f, 0.5f, 0.5f}, {1, 0, 0}, 1.0f, key));
    // Direction code 0 leaves the cell's hash unchanged, so this entry's key is the bare hash of
    // cell (0, 0, 0).
    EXPECT_EQ(key, CollisionCache::HashCell(0, 0, 0));
    Put(cache, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, 3);
    EXPECT_EQ(Lookup(cache, {0.1f, 3.0f, 0.9f}, {2, 1, 1}), 3u);
    // It survives the table being rebuilt around it.
    for (int i = 1; i <= 40; ++i)
        Put(cache, {(float)i, 0, 0}, {1, 0, 0}, (uint32_t)i + 100);
    // The loop starts at 1 because cell 0 would replace tag 3. The 41 entries exceed the 32
    // buckets of a new table, so it must have grown.
    EXPECT_EQ(cache.size(), 41u);
    EXPECT_EQ(Lookup(cache, {0.5f, 0.5f, 0.5f}, {1, 0, 0}), 3u);
}

TEST(CollisionCache, PositionsWithoutACellAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CollisionCache cache;
    struct Case
    {
        Vector3f position;
        float cellSize;
    };
    // Cell indices have to fit in 32 signed bits. The y case needs 9e9 because it is divided by 4:
    // 3e9 would give 7.5e8, still a cell, but 9e9 gives 2.25e9, beyond 2147483647.
    const Case cases[] = {
        {{nan, 0, 0}, 1}, {{0, nan, 0}, 1}, {{0, 0, nan}, 1},  {{inf, 0, 0}, 1}, {{0, -inf, 0}, 1},
        {{3e9f, 0, 0}, 1}, {{0, 0, -3e9f}, 1}, {{0, 9e9f, 0}, 1}, {{1, 1, 1}, 0}, {{1, 1, 1}, nan},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(cache.Store(c.position, {1, 0, 0}, Record(1), 1, 1, c.cellSize));
        uint64_t key;
        EXPECT_FALSE(CollisionCache::ComputeKey(c.position, {1, 0, 0}, c.cellSize, key));
    }
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(Lookup(cache, {nan, 0, 0}, {1, 0, 0}), 0u);
    // The extremes that still are cells.
    Put(cache, {-2147483648.0f, 0, 2147483520.0f}, {1, 0, 0}, 5);
    // The x is -2^31 itself and the z is the largest float below 2^31.
    EXPECT_EQ(Lookup(cache, {-2147483648.0f, 1, 2147483520.0f}, {1, 0, 0}), 5u);
}
}
