// Working arrays that keep their memory from one use to the next: a later use of the same
// element type gets the block an earlier one grew, emptied and on a heap label; nested uses get
// blocks of their own and give each back; past the most a thread keeps, an array frees its
// memory as it always did.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Graphics/KeptArrayMemory.h"

namespace
{
// Element types of these tests alone, so that no other use shares their blocks.
struct KeptTestValue
{
    int32_t a, b;
};
struct KeptNestingValue
{
    int64_t value;
};
struct KeptLimitValue
{
    int16_t value;
};

const KeptTestValue* GrowAndReturnData(size_t count)
{
    dynamic_array<KeptTestValue> array(kMemTempAlloc);
    KeptArrayMemory<KeptTestValue> kept(array);
    EXPECT_TRUE(array.empty());
    for (size_t i = 0; i < count; ++i)
        array.push_back({(int32_t)i, 0});
    return array.data();
}
} // namespace

TEST(KeptArrayMemory, ALaterUseGetsTheBlockAnEarlierOneGrewEmptyAndOnAHeapLabel)
{
    const KeptTestValue* first = GrowAndReturnData(1000);
    dynamic_array<KeptTestValue> array(kMemTempAlloc);
    KeptArrayMemory<KeptTestValue> kept(array);
    EXPECT_EQ(array.data(), first);
    EXPECT_TRUE(array.empty());
    EXPECT_GE(array.capacity(), 1000u);
    EXPECT_NE(array.get_memory_label(), kMemTempAlloc) << "the temporary allocator's blocks must go in order";
    const size_t capacity = array.capacity();
    for (int i = 0; i < 1000; ++i)
        array.push_back({i, i});
    EXPECT_EQ(array.data(), first) << "no growth";
    EXPECT_EQ(array.capacity(), capacity);
}

TEST(KeptArrayMemory, NestedUsesGetBlocksOfTheirOwnAndGiveEachBack)
{
    const KeptNestingValue* outerData = nullptr;
    const KeptNestingValue* innerData = nullptr;
    for (int round = 0; round < 2; ++round)
    {
        dynamic_array<KeptNestingValue> outer;
        KeptArrayMemory<KeptNestingValue> keptOuter(outer);
        outer.resize_uninitialized(100);
        outer[0].value = 7;
        {
            dynamic_array<KeptNestingValue> inner;
            KeptArrayMemory<KeptNestingValue> keptInner(inner);
            inner.resize_uninitialized(300);
            inner[0].value = 9;
            EXPECT_NE(inner.data(), outer.data());
            if (round == 1)
            {
                EXPECT_EQ(inner.data(), innerData);
            }
            innerData = inner.data();
        }
        EXPECT_EQ(outer[0].value, 7) << "the inner use leaves the outer one's elements alone";
        if (round == 1)
        {
            EXPECT_EQ(outer.data(), outerData);
        }
        outerData = outer.data();
    }
}

TEST(KeptArrayMemory, PastTheMostKeptAnArrayFreesItsMemoryAsBefore)
{
    // One more than a thread keeps, all at once; then as many again: only the kept ones come back.
    std::vector<const KeptLimitValue*> blocks;
    {
        std::vector<dynamic_array<KeptLimitValue>> arrays(kKeptArrayBlocks + 1);
        std::vector<std::unique_ptr<KeptArrayMemory<KeptLimitValue>>> kept;
        for (auto& array : arrays)
        {
            kept.push_back(std::make_unique<KeptArrayMemory<KeptLimitValue>>(array));
            array.resize_uninitialized(64);
            blocks.push_back(array.data());
        }
        while (!kept.empty())
            kept.pop_back();
        int handedBack = 0;
        for (auto& array : arrays)
            handedBack += array.capacity() == 0;
        EXPECT_EQ(handedBack, kKeptArrayBlocks) << "the first array to end with all blocks kept keeps its memory";
    }
    int reused = 0;
    std::vector<dynamic_array<KeptLimitValue>> arrays(kKeptArrayBlocks + 1);
    std::vector<std::unique_ptr<KeptArrayMemory<KeptLimitValue>>> kept;
    for (auto& array : arrays)
    {
        kept.push_back(std::make_unique<KeptArrayMemory<KeptLimitValue>>(array));
        reused += array.capacity() >= 64;
    }
    EXPECT_EQ(reused, kKeptArrayBlocks);
    while (!kept.empty())
        kept.pop_back();
}
