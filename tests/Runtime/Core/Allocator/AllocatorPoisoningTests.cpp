// Under AddressSanitizer, memory that the engine's own heaps hold but have not handed out
// is unaddressable, so overflows and uses after free inside them are caught.

#include <gtest/gtest.h>

#include "Runtime/Core/Allocator/AllocatorPoisoning.h"
#include "Runtime/Core/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"
#include "Runtime/Core/Allocator/OrmelDefaultAllocator.h"
#include "Runtime/Core/Allocator/StackAllocator.h"

namespace
{
// Every AddressSanitizer report carries this word, so a child process that dies for another reason
// does not match and the death test fails.
const char* const kSanitizerReport = "AddressSanitizer";

// The volatile access keeps the compiler from dropping a write that nothing reads afterwards.
void Touch(void* address)
{
    *(volatile char*)address = 1;
}

char Read(const void* address)
{
    return *(const volatile char*)address;
}

class AllocatorPoisoningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running; in a plain build the out-of-range writes
        // would land in real memory instead of ending the process.
        if (!ORMEL_ADDRESS_SANITIZER)
            GTEST_SKIP() << "only meaningful under AddressSanitizer";
        // The threadsafe style starts the test program afresh for each death check, so the child
        // repeats the allocations before it reaches the faulting access.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};
}

TEST_F(AllocatorPoisoningTest, PoolBlocksCatchOverflowsAndUsesAfterFree)
{
    DynamicHeapAllocator<LowLevelAllocator> heap(1048576, 0, true, "test");
    char* block = (char*)heap.Allocate(20, 16);
    char* neighbour = (char*)heap.Allocate(20, 16);
    // Byte 19 is the last of the 20 requested, so the guard has to begin at the size asked for and
    // not at the next multiple of 16.
    Touch(block + 19);
    EXPECT_DEATH(Touch(block + 20), kSanitizerReport);
    EXPECT_DEATH(Read(block - 1), kSanitizerReport);
    heap.Deallocate(block);
    EXPECT_DEATH(Read(block), kSanitizerReport);
    // Pool memory that was never handed out is unaddressable too.
    EXPECT_DEATH(Read(neighbour + 4096), kSanitizerReport);
    heap.Deallocate(neighbour);
}

TEST_F(AllocatorPoisoningTest, ReallocatedPoolBlocksStayExact)
{
    DynamicHeapAllocator<LowLevelAllocator> heap(1048576, 0, true, "test");
    char* block = (char*)heap.Allocate(20, 16);
    block = (char*)heap.Reallocate(block, 500, 16);
    Touch(block + 499);
    EXPECT_DEATH(Touch(block + 500), kSanitizerReport);
    // Shrinking in turn has to close off bytes 10 to 499, which were addressable a moment ago.
    block = (char*)heap.Reallocate(block, 10, 16);
    EXPECT_DEATH(Touch(block + 10), kSanitizerReport);
    heap.Deallocate(block);
}

TEST_F(AllocatorPoisoningTest, HeaderAndPaddingOfSystemBlocksAreGuarded)
{
    OrmelDefaultAllocator<LowLevelAllocator> allocator("test");
    char* block = (char*)allocator.Allocate(20, 16);
    Touch(block + 19);
    EXPECT_DEATH(Touch(block + 20), kSanitizerReport);
    EXPECT_DEATH(Touch(block - 2), kSanitizerReport);
    allocator.Deallocate(block);
}

TEST_F(AllocatorPoisoningTest, StackMemoryAboveTheTopIsUnaddressable)
{
    StackAllocator stack(65536, "test");
    char* lower = (char*)stack.Allocate(40, 16);
    char* top = (char*)stack.Allocate(40, 16);
    Touch(top + 39);
    EXPECT_DEATH(Touch(top + 40), kSanitizerReport);
    // The lower block is freed while the one above it is still live, and must become unaddressable
    // at once, without waiting for the top to come down.
    stack.Deallocate(lower);
    EXPECT_DEATH(Read(lower), kSanitizerReport);
    stack.Deallocate(top);
    EXPECT_DEATH(Read(top), kSanitizerReport);
}
