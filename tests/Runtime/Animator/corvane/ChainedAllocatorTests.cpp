// The chained block allocator: first blocks, blocks added when the tail cannot hold an
// allocation with its worst slack, blocks of a known size, and reset.
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Animator/corvane/ChainedAllocator.h"

using corvane::memory::ChainedAllocator;

namespace
{
uintptr_t Address(const void* pointer)
{
    return reinterpret_cast<uintptr_t>(pointer);
}
} // namespace

TEST(ChainedAllocator, TheFirstAllocationMakesABlockAndLaterOnesBumpThePosition)
{
    ChainedAllocator allocator(4096);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    void* first = allocator.Allocate(100, 16);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(allocator.GetBlockCapacity(0), 4096u);
    EXPECT_EQ(first, allocator.GetBlockStart(0));
    EXPECT_EQ(Address(first) % 16, 0u);
    EXPECT_EQ(Address(allocator.Allocate(8, 4)), Address(first) + 100);
    // Alignment rounds the position up: 108 becomes 112.
    EXPECT_EQ(Address(allocator.Allocate(4, 16)), Address(first) + 112);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
}

TEST(ChainedAllocator, ABlockIsAddedWhenTheTailCannotHoldSizeAndSlack)
{
    struct Case
    {
        size_t addBlock;
        size_t size;
        size_t expectedBlocks;
        size_t tailCapacity;
        bool atTailStart;
    };
    const Case cases[] = {
        {0, 4096 - 15, 1, 4096, true},  // exactly size + alignment - 1 fits
        {0, 4096 - 14, 2, 4096, true},  // one byte short of the slack
        {2000, 1712, 1, 2000, true},    // AddBlock on an empty chain makes exactly its size
        {1712, 1712, 2, 4096, true},    // size + 15 does not fit in 1712
        {0, 5000, 2, 5000, true},       // larger than a block: a block of its own size
    };
    for (const Case& c : cases)
    {
        ChainedAllocator allocator(4096);
        if (c.addBlock != 0)
        {
            allocator.AddBlock(c.addBlock);
            ASSERT_EQ(allocator.GetBlockCapacity(0), c.addBlock);
        }
        else if (c.size != 4096 - 15)
            allocator.Allocate(16, 16);
        void* result = allocator.Allocate(c.size, 16);
        ASSERT_NE(result, nullptr) << c.size;
        EXPECT_EQ(allocator.GetBlockCount(), c.expectedBlocks) << c.size;
        const size_t tail = allocator.GetBlockCount() - 1;
        EXPECT_EQ(allocator.GetBlockCapacity(tail), c.tailCapacity) << c.size;
        EXPECT_EQ(result == allocator.GetBlockStart(tail), c.atTailStart) << c.size;
    }

    // 5000 bytes with 100 left in the tail.
    ChainedAllocator allocator(4096);
    allocator.Allocate(3996, 16);
    void* large = allocator.Allocate(5000, 16);
    ASSERT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(allocator.GetBlockCapacity(1), 5000u);
    EXPECT_EQ(large, allocator.GetBlockStart(1));
}

TEST(ChainedAllocator, AddBlockOfZeroDeallocateAndResetKeepTheirPromises)
{
    ChainedAllocator allocator(4096);
    allocator.AddBlock(0);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    void* first = allocator.Allocate(32, 16);
    allocator.AddBlock(0);
    allocator.Deallocate(first);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(Address(allocator.Allocate(16, 16)), Address(first) + 32);

    // AddBlock on a chain: at least the block size, and the position moves to it.
    allocator.AddBlock(100);
    ASSERT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(allocator.GetBlockCapacity(1), 4096u);
    EXPECT_EQ(allocator.Allocate(8, 8), allocator.GetBlockStart(1));

    allocator.Reset();
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    void* fresh = allocator.Allocate(100, 16);
    ASSERT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(fresh, allocator.GetBlockStart(0));
    EXPECT_EQ(allocator.GetBlockCapacity(0), 4096u);
}

TEST(ChainedAllocator, AlignmentsAboveSixteenStayInsideTheirBlock)
{
    // A block's usable area starts on 16 bytes: an allocation of a block's size at 64 bytes
    // needs its slack in the block too.
    ChainedAllocator allocator(256);
    allocator.Allocate(8, 16);
    uint8_t* result = static_cast<uint8_t*>(allocator.Allocate(300, 64));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Address(result) % 64, 0u);
    const size_t tail = allocator.GetBlockCount() - 1;
    EXPECT_LE(result + 300, allocator.GetBlockStart(tail) + allocator.GetBlockCapacity(tail));
    result[299] = 1;
}

TEST(ChainedAllocator, AnImpossibleBlockGivesNoneAndChangesNothing)
{
    ChainedAllocator allocator(4096);
    void* first = allocator.Allocate(16, 16);
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 16), nullptr);
    allocator.AddBlock(SIZE_MAX - 8);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(Address(allocator.Allocate(16, 16)), Address(first) + 16);
}
