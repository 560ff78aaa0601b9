/*
 * Exercises an allocator that stacks blocks in one area, each behind a 16-byte header, and sends
 * what does not fit to an overflow outside it. The fixture gives each test a fresh 64 KiB stack,
 * and the expected addresses are offsets from its start. Blocks may be freed in any order, but
 * space comes back only from the top down. SetBlockSize takes effect only on an empty stack.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Allocator/StackAllocator.h"

namespace
{
class StackAllocatorTest : public ::testing::Test
{
protected:
    StackAllocatorTest() : stack(65536, "test") {}

    // Asks the stack on each call instead of keeping the pointer, since a resize can replace the
    // area.
    char* Start() const { return const_cast<char*>(stack.GetBlockStart()); }

    StackAllocator stack;
};
}

TEST_F(StackAllocatorTest, BumpsBlocksBehindSixteenByteHeaders)
{
    ASSERT_EQ((uintptr_t)Start() % 16, 0u);
    char* first = (char*)stack.Allocate(100, 16);
    char* second = (char*)stack.Allocate(8, 16);
    EXPECT_EQ(first, Start() + 16);
    // 100 rounded up to 112, plus the next header.
    EXPECT_EQ(second, Start() + 144);
    char* wide = (char*)stack.Allocate(8, 64);
    EXPECT_EQ((uintptr_t)wide % 64, 0u);

    // Used bytes are the requested sizes, 100 + 8 + 8 = 116, without rounding or alignment gaps.
    // The overhead figure adds one 16-byte header per block, giving 164.
    EXPECT_EQ(stack.GetUsedBytes(), 116u);
    EXPECT_EQ(stack.GetUsedBytesWithOverhead(), 116u + 3 * 16);
    EXPECT_EQ(stack.GetBlockCount(), 3);
    EXPECT_EQ(stack.GetBlockSize(first), 100u);
    EXPECT_EQ(stack.GetReservedBytes(), 65536u);
    stack.Deallocate(wide);
    stack.Deallocate(second);
    stack.Deallocate(first);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST_F(StackAllocatorTest, BlocksFreedOutOfOrderReturnWhenEverythingAboveIsGone)
{
    void* first = stack.Allocate(32, 16);
    void* second = stack.Allocate(32, 16);
    void* third = stack.Allocate(32, 16);

    // The block count drops at once, but the top cannot move while third still lies above the
    // hole.
    stack.Deallocate(second);
    EXPECT_EQ(stack.GetTop(), third);
    EXPECT_EQ(stack.GetBlockCount(), 2);

    // Freeing the top also drops the freed block beneath it, so the next allocation lands at
    // second's old address.
    stack.Deallocate(third);
    EXPECT_EQ(stack.GetTop(), first);
    EXPECT_EQ(stack.Allocate(32, 16), second);
}

TEST_F(StackAllocatorTest, WhatDoesNotFitOverflowsAndIsCountedUntilFreed)
{
    // With its header this leaves 65536 - 60016 = 5520 bytes, too few for the next 10000.
    void* onStack = stack.Allocate(60000, 16);
    char* overflow = (char*)stack.Allocate(10000, 16);
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(stack.InBlock(overflow));
    EXPECT_EQ(stack.GetOverflowInUse(), 10000);
    EXPECT_TRUE(stack.Contains(overflow));

    memset(overflow, 'o', 10000);
    char* grown = (char*)stack.Reallocate(overflow, 20000, 16);
    EXPECT_EQ(std::string(grown, 100), std::string(100, 'o'));
    // The new size replaces the old one in the count: 20000, not 30000.
    EXPECT_EQ(stack.GetOverflowInUse(), 20000);
    EXPECT_EQ(stack.GetOverflowPeak(), 20000);

    stack.Deallocate(grown);
    EXPECT_EQ(stack.GetOverflowInUse(), 0);
    stack.Deallocate(onStack);

    // The stack grows between frames so that the overflow would have fitted.
    stack.FrameMaintenance(false);
    // 60000 + 20000 bytes exceed the old 65536 but fit in twice that. The peak starts again from
    // 0.
    EXPECT_EQ(stack.GetStackBlockSize(), 131072u);
    EXPECT_EQ(stack.GetReservedBytes(), 131072u);
    EXPECT_EQ(stack.GetOverflowPeak(), 0);
}

TEST_F(StackAllocatorTest, ReallocationResizesInPlaceWhereItCanAndMovesToTheTopOtherwise)
{
    char* lower = (char*)stack.Allocate(64, 16);
    memset(lower, 'l', 64);
    char* top = (char*)stack.Allocate(64, 16);
    // Nothing lies above the top block, so it can grow where it is: 64 + 1000 = 1064 bytes used.
    EXPECT_EQ(stack.Reallocate(top, 1000, 16), top);
    EXPECT_EQ(stack.GetBlockSize(top), 1000u);
    EXPECT_EQ(stack.GetUsedBytes(), 1064u);

    EXPECT_EQ(stack.Reallocate(lower, 32, 16), lower);
    // Shrinking to 32 worked in place, but growing to 128 would run into the block above.
    char* moved = (char*)stack.Reallocate(lower, 128, 16);
    EXPECT_NE(moved, lower);
    EXPECT_EQ(stack.GetTop(), moved);
    // Only 32 bytes are compared, because the earlier shrink gave up the rest.
    EXPECT_EQ(std::string(moved, 32), std::string(32, 'l'));
    EXPECT_EQ(stack.GetBlockCount(), 2);
}

TEST_F(StackAllocatorTest, AnEmptyStackAnswersContainsThroughItsOverflowAlone)
{
    EXPECT_FALSE(stack.Contains(Start() + 64));
    void* block = stack.Allocate(16, 16);
    EXPECT_TRUE(stack.Contains(block));
    // The answer covers the whole area, not single blocks: offset 64 lies past the one live block,
    // which spans 16 to 32.
    EXPECT_TRUE(stack.Contains(Start() + 64));
    stack.Deallocate(block);
    EXPECT_FALSE(stack.Contains(block));
}

TEST_F(StackAllocatorTest, ResizingTheBlockRequiresAnEmptyStack)
{
    void* block = stack.Allocate(16, 16);
    // Ignored while a block is live, as moving the area would leave its pointer dangling.
    stack.SetBlockSize(262144);
    EXPECT_EQ(stack.GetStackBlockSize(), 65536u);
    stack.Deallocate(block);
    stack.SetBlockSize(262144);
    EXPECT_EQ(stack.GetStackBlockSize(), 262144u);
    EXPECT_EQ(stack.GetReservedBytes(), 262144u);
    // 200000 bytes would have overflowed the old area; the address shows they came from the new
    // one.
    EXPECT_EQ(stack.Allocate(200000, 16), Start() + 16);
}
