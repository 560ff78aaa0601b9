/*
 * Checks the heaps underneath the memory manager directly, each test building its own allocator so
 * that counts and byte totals can be compared with exact numbers. The pointer table is tried
 * first, alone, because the default allocator's overhead figures are then checked against its
 * table sizes. The pooled heap follows, with its choice between a shared pool and a separate large
 * block, and last the allocator for new and delete. Tests free what they allocate, and many then
 * check that the used or reserved bytes have returned to zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/AllocationPointerTable.h"
#include "Runtime/Core/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Core/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"
#include "Runtime/Core/Allocator/OrmelDefaultAllocator.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

namespace
{
typedef OrmelDefaultAllocator<LowLevelAllocator> DefaultAllocator;
typedef DynamicHeapAllocator<LowLevelAllocator> HeapAllocator;

// Reserved and overhead figures are expected to exceed the requested bytes by this much for each
// live block.
const size_t kPerBlockOverhead = 19;
// A quarter of this, 262144 bytes, is the request size from which the heap no longer starts a
// pool.
const uint32_t kPoolSize = 1048576;
}

TEST(AllocationPointerTable, TracksBlockStartsInAnyNumberOfAddressWindows)
{
    AllocationPointerTable table;
    // The starts share their low 32 bits and differ only above them, so a table that ignored the
    // upper half would mix them up. All are multiples of 16, as real block starts are.
    std::vector<uintptr_t> starts;
    // Twelve 4 GiB windows: more than a fixed handful of regions could hold.
    for (uintptr_t window = 0; window < 12; ++window)
        starts.push_back((window << 32) + 0x12345670);

    for (uintptr_t start : starts)
        table.Insert((void*)start);
    for (uintptr_t start : starts)
    {
        // The two misses are the next possible 16-byte start and an address that is not a multiple
        // of 16; neither may be taken for the block beside it.
        EXPECT_TRUE(table.Contains((void*)start));
        EXPECT_FALSE(table.Contains((void*)(start + 16)));
        EXPECT_FALSE(table.Contains((void*)(start + 8)));
    }
    // The same low bits in a window that was never filled: the lookup has to give false where no
    // lower table exists.
    EXPECT_FALSE(table.Contains((void*)((uintptr_t(99) << 32) + 0x12345670)));

    size_t withLeaves = table.GetTableBytes();
    // Remove returns the change in table bytes. Each start is alone in its leaf, so taking it out
    // gives back one whole leaf and the change is negative.
    for (uintptr_t start : starts)
        EXPECT_EQ(table.Remove((void*)start), -(ptrdiff_t)AllocationPointerTable::kLeafBytes);
    EXPECT_EQ(table.GetTableBytes(), withLeaves - starts.size() * AllocationPointerTable::kLeafBytes);
    for (uintptr_t start : starts)
        EXPECT_FALSE(table.Contains((void*)start));
}

TEST(OrmelDefaultAllocator, ContainsOnlyTheStartOfLiveBlocks)
{
    DefaultAllocator allocator("test");
    char* block = (char*)allocator.Allocate(100, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_FALSE(allocator.Contains(block + 16));
    EXPECT_FALSE(allocator.Contains(block + 100));
    // Asked about the start of a live block, the query gives the same address back.
    EXPECT_EQ(allocator.QueryBlockHeader(block), block);

    int onStack = 0;
    void* foreign = malloc(64);
    EXPECT_FALSE(allocator.Contains(&onStack));
    EXPECT_FALSE(allocator.Contains(foreign));
    free(foreign);

    allocator.Deallocate(block);
    EXPECT_FALSE(allocator.Contains(block));
}

TEST(OrmelDefaultAllocator, ServesEveryAlignmentAndZeroByteRequests)
{
    DefaultAllocator allocator("test");
    for (int alignment : {16, 32, 64, 128})
    {
        void* block = allocator.Allocate(40, alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ((uintptr_t)block % (uintptr_t)alignment, 0u) << alignment;
        EXPECT_EQ(allocator.GetBlockSize(block), 40u);
        allocator.Deallocate(block);
    }
    // Two empty requests still get addresses of their own, so each can be freed separately, and
    // their recorded size is 0 rather than a rounded-up one.
    void* first = allocator.Allocate(0, 16);
    void* second = allocator.Allocate(0, 16);
    EXPECT_NE(first, second);
    EXPECT_EQ(allocator.GetBlockSize(first), 0u);
    allocator.Deallocate(first);
    allocator.Deallocate(second);
}

TEST(OrmelDefaultAllocator, ReallocationKeepsContentsAcrossMovesAndPaddings)
{
    DefaultAllocator allocator("test");
    unsigned char* block = (unsigned char*)allocator.Allocate(16, 16);
    for (int i = 0; i < 16; ++i)
        block[i] = (unsigned char)i;
    // The sizes become 64, 256, 1024 and 4096 while the alignment goes 16, 64, 16, 32. A change of
    // alignment can change the padding in front of the block, so the contents have to be carried
    // to the right offset as well as kept.
    size_t size = 16;
    for (int alignment : {16, 64, 16, 32})
    {
        size *= 4;
        block = (unsigned char*)allocator.Reallocate(block, size, alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ((uintptr_t)block % (uintptr_t)alignment, 0u);
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(block[i], i);
        EXPECT_TRUE(allocator.Contains(block));
    }
    // A reallocation replaces the old size instead of adding to it: one block of 4096 bytes is
    // left after four moves.
    EXPECT_EQ(allocator.GetUsedBytes(), size);
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    allocator.Deallocate(block);
}

TEST(OrmelDefaultAllocator, StatisticsCountSizesHeadersAndTables)
{
    DefaultAllocator allocator("test");
    std::vector<void*> blocks;
    size_t used = 0;
    for (size_t size : {10, 100, 1000, 10000})
    {
        blocks.push_back(allocator.Allocate(size, 16));
        used += size;
    }
    // What remains of the overhead once 4 * 19 = 76 bytes for the blocks are taken off is the size
    // of the pointer tables.
    size_t tables = allocator.GetOverheadBytes() - blocks.size() * kPerBlockOverhead;
    EXPECT_EQ(allocator.GetUsedBytes(), used);
    // Reserved bytes leave the tables out: 11110 requested plus 76 gives 11186. The figure with
    // overhead, checked next, includes them.
    EXPECT_EQ(allocator.GetReservedBytes(), used + blocks.size() * kPerBlockOverhead);
    EXPECT_EQ(allocator.GetUsedBytesWithOverhead(), used + blocks.size() * kPerBlockOverhead + tables);
    // At least one table of each level is needed to hold a block. The count of leaves depends on
    // where the system put the blocks, hence no exact number.
    EXPECT_GE(tables, AllocationPointerTable::kRootTableBytes + AllocationPointerTable::kSecondTableBytes +
                          AllocationPointerTable::kThirdTableBytes + AllocationPointerTable::kLeafBytes);

    // Freeing the 10000 and 10 byte blocks leaves 100 + 1000 in use, while the peak stays at
    // 11110.
    allocator.Deallocate(blocks[3]);
    allocator.Deallocate(blocks[0]);
    EXPECT_EQ(allocator.GetUsedBytes(), 1100u);
    EXPECT_EQ(allocator.GetPeakUsedBytes(), used);
    EXPECT_EQ(allocator.GetBlockCount(), 2);
    allocator.Deallocate(blocks[1]);
    allocator.Deallocate(blocks[2]);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    // Every leaf went with its last block; only the upper tables stay.
    EXPECT_EQ(allocator.GetOverheadBytes() % 8, 0u);
    // The earlier figure included at least one leaf, so the overhead must now be smaller.
    EXPECT_LT(allocator.GetOverheadBytes(), tables);
}

TEST(OrmelDefaultAllocator, RefusesSizesTheHeaderCannotHold)
{
    DefaultAllocator allocator("test");
    // 2147483648 bytes is refused with null, and the failed request must not be counted as a
    // block.
    EXPECT_EQ(allocator.Allocate(size_t(1) << 31, 16), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 0);
}

TEST(DynamicHeapAllocator, SmallRequestsShareAPoolAndLargeOnesTakeSystemBlocks)
{
    HeapAllocator allocator(kPoolSize, 0, true, "test");
    void* small = allocator.Allocate(1000, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(allocator.GetPoolCount(), 1);
    EXPECT_EQ(allocator.GetReservedBytes(), kPoolSize);
    // Together with the first block these take 801000 of the pool's 1048576 bytes, which leaves
    // too little for the 300000 requested below.
    std::vector<void*> filling;
    for (int i = 0; i < 4; ++i)
        filling.push_back(allocator.Allocate(200000, 16));
    EXPECT_EQ(allocator.GetPoolCount(), 1);

    // The pool has no room left for it, and it is too big for a pool of its own.
    void* large = allocator.Allocate(300000, 16);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(allocator.GetPoolCount(), 1);
    EXPECT_EQ(allocator.GetLargeAllocationCount(), 1);
    // A large block adds just its requested size to the reserved bytes here; its 19 bytes show up
    // in the figure with overhead, where six blocks are counted.
    EXPECT_EQ(allocator.GetReservedBytes(), kPoolSize + 300000);
    EXPECT_EQ(allocator.GetUsedBytes(), 1101000u);
    EXPECT_EQ(allocator.GetUsedBytesWithOverhead(), 1101000u + 6 * kPerBlockOverhead);

    // Anywhere inside a pool counts; of a large allocation only its block.
    EXPECT_TRUE(allocator.Contains((char*)small + 500));
    EXPECT_TRUE(allocator.Contains(large));
    EXPECT_FALSE(allocator.Contains((char*)large + 16));

    allocator.Deallocate(large);
    EXPECT_EQ(allocator.GetLargeAllocationCount(), 0);
    EXPECT_FALSE(allocator.Contains(large));
    for (void* block : filling)
        allocator.Deallocate(block);
    // The pool outlives the four big blocks because the small one still sits in it; it is given
    // back with its last block.
    EXPECT_EQ(allocator.GetPoolCount(), 1);
    allocator.Deallocate(small);
    EXPECT_EQ(allocator.GetPoolCount(), 0);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
    EXPECT_FALSE(allocator.Contains(small));
}

TEST(DynamicHeapAllocator, RequestsOfAQuarterPoolOrMoreNeverStartAPool)
{
    HeapAllocator allocator(kPoolSize, 0, true, "test");
    // Exactly a quarter, 262144 bytes, already falls on the large side of the limit.
    void* block = allocator.Allocate(kPoolSize / 4, 16);
    EXPECT_EQ(allocator.GetPoolCount(), 0);
    EXPECT_EQ(allocator.GetLargeAllocationCount(), 1);
    allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
}

TEST(DynamicHeapAllocator, MakesANewPoolWhenNoneHasRoomAndSeparatesBySplitSize)
{
    HeapAllocator allocator(kPoolSize, 0, true, "test");
    std::vector<void*> blocks;
    // Five of these fill a pool; the sixth needs another.
    for (int i = 0; i < 6; ++i)
        blocks.push_back(allocator.Allocate(200000, 16));
    // Five blocks take 1000000 bytes and leave 48576, too few for the sixth. At 200000 bytes it is
    // below the quarter limit, so it may start a second pool.
    EXPECT_EQ(allocator.GetPoolCount(), 2);
    EXPECT_EQ(allocator.GetReservedBytes(), 2 * kPoolSize);
    for (void* block : blocks)
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetPoolCount(), 0);

    // With a split size of 1024, the requests of 100 and 2000 bytes fall on different sides and
    // get separate pools, although one pool would have room for both.
    HeapAllocator split(kPoolSize, 1024, true, "split");
    void* small = split.Allocate(100, 16);
    void* bigger = split.Allocate(2000, 16);
    EXPECT_EQ(split.GetPoolCount(), 2);
    split.Deallocate(small);
    split.Deallocate(bigger);
}

TEST(DynamicHeapAllocator, ReallocationKeepsContentsInPoolsAndLargeAllocations)
{
    HeapAllocator allocator(kPoolSize, 0, true, "test");
    char* block = (char*)allocator.Allocate(100, 16);
    memset(block, 'x', 100);
    // The steps grow within pool sizes, pass the quarter limit with 400000 and then shrink to 50.
    // That last size is why just 50 bytes are compared on every round.
    for (size_t size : {size_t(200), size_t(5000), size_t(400000), size_t(50)})
    {
        block = (char*)allocator.Reallocate(block, size, 16);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::string(block, 50), std::string(50, 'x'));
        EXPECT_EQ(allocator.GetBlockSize(block), size);
        EXPECT_EQ(allocator.GetUsedBytes(), size);
        EXPECT_EQ(allocator.GetBlockCount(), 1);
    }
    EXPECT_TRUE(allocator.CheckIntegrity());
    allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
}

TEST(DynamicHeapAllocator, AForeignBlockIsReportedAndLeftAlone)
{
    HeapAllocator allocator(kPoolSize, 0, true, "test");
    DefaultAllocator other("other");
    void* own = allocator.Allocate(64, 16);
    void* foreign = other.Allocate(64, 16);

    ConsoleCapture console;
    allocator.Deallocate(foreign);
    EXPECT_TRUE(console.Contains("Could not find reallocpointer in LargeAllocationlist"));
    // A block the heap does not own cannot be resized, so the result is null and the caller's
    // pointer stays valid. The heap's own figures still show its single 64-byte block.
    EXPECT_EQ(allocator.Reallocate(foreign, 128, 16), nullptr);
    EXPECT_EQ(allocator.GetUsedBytes(), 64u);
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    // The block still belongs to its allocator, which frees it normally.
    EXPECT_TRUE(other.Contains(foreign));
    other.Deallocate(foreign);
    allocator.Deallocate(own);
}

TEST(DynamicHeapAllocator, CountsBlocksBySizeBuckets)
{
    HeapAllocator allocator(kPoolSize, 0, true, "test");
    void* a = allocator.Allocate(8, 16);
    void* b = allocator.Allocate(8, 16);
    void* c = allocator.Allocate(8, 16);
    // Freeing the middle one leaves a hole between two live blocks, so it cannot merge with the
    // free rest of the pool and is counted separately.
    allocator.Deallocate(b);

    int freeCounts[8];
    allocator.CountFreeBlocksBySize(freeCounts, 8);
    // The hole left by b (a 32-byte class) and the rest of the pool, which lands in the last bucket.
    EXPECT_EQ(freeCounts[5], 1);
    EXPECT_EQ(freeCounts[7], 1);
    int usedCounts[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    allocator.CountUsedBlocksBySize(usedCounts, 8);
    // The live blocks a and c are found in the same bucket as the hole between them.
    EXPECT_EQ(usedCounts[5], 2);
    allocator.Deallocate(a);
    allocator.Deallocate(c);
}

TEST(IphoneNewLabelAllocator, KnowsItsOwnBlocksWithoutAskingTheSystemHeap)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    char* block = (char*)allocator.Allocate(48, 16);
    void* aligned = allocator.Allocate(48, 64);
    EXPECT_EQ((uintptr_t)aligned % 64, 0u);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_TRUE(allocator.Contains(aligned));

    DefaultAllocator other("other");
    void* foreign = other.Allocate(48, 16);
    int onStack = 0;
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.Contains(&onStack));
    EXPECT_FALSE(allocator.Contains(block + 16));
    other.Deallocate(foreign);

    memcpy(block, "twelve bytes", 12);
    char* moved = (char*)allocator.Reallocate(block, 100000, 16);
    EXPECT_EQ(std::string(moved, 12), "twelve bytes");
    // The allocator may report more than was asked for, so the size is checked as a lower bound.
    EXPECT_GE(allocator.GetBlockSize(moved), 100000u);
    EXPECT_TRUE(allocator.Contains(moved));
    // Growing may keep the block in place. The old address has to be unknown only when the block
    // really moved.
    if (moved != block)
    {
        EXPECT_FALSE(allocator.Contains(block));
    }

    allocator.Deallocate(moved);
    allocator.Deallocate(aligned);
    EXPECT_FALSE(allocator.Contains(aligned));
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
}
