/*
 * Exercises a pool that carves fixed-size blocks out of larger chunks called bubbles: block
 * sizing, address order, refused requests, reuse of freed blocks and clean-up. Bubbles are taken
 * on demand, so the tests read the bubble count around calls to Allocate. The pools draw on the
 * kMemPoolAlloc label, whose allocator lets a test count from outside what a pool took and gave
 * back.
 */
#include <gtest/gtest.h>

#include <new>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MemoryPool.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

TEST(MemoryPool, BlocksSmallerThanALinkAreRaisedToEightBytes)
{
    // At 5 bytes a block the 64-byte bubble would hold 12; raised to 8 bytes it holds 64 / 8 = 8.
    MemoryPool pool("test", 5, 64, kMemPoolAlloc);
    EXPECT_EQ(pool.GetBlockSize(), 8);
    EXPECT_EQ(pool.GetBlocksPerBubble(), 8);
    char* first = static_cast<char*>(pool.Allocate(5));
    EXPECT_EQ(static_cast<char*>(pool.Allocate(5)), first + 8);
}

TEST(MemoryPool, BlocksComeInAddressOrderAndABubbleHolds170OfTheEventManagersBlocks)
{
    MemoryPool pool("EventManager", 24, 4096, kMemPoolAlloc);
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
    char* first = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
    EXPECT_EQ((uintptr_t)first % 16, 0u);
    EXPECT_EQ(static_cast<char*>(pool.Allocate(24)), first + 24);
    // 4096 / 24 gives 170 blocks with 16 bytes left over. Blocks 0 and 1 are already out, so this
    // takes 2 to 169 and fills the bubble exactly.
    for (int i = 2; i < 170; ++i)
        EXPECT_EQ(static_cast<char*>(pool.Allocate()), first + i * 24);
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
    void* next = pool.Allocate();
    EXPECT_EQ(pool.GetBubbleCount(), 2u) << "the 171st request takes a second bubble";
    // The second bubble may lie on either side of the first, so only overlap is ruled out.
    EXPECT_TRUE((char*)next < first || (char*)next >= first + 4096);
}

TEST(MemoryPool, ALargerRequestIsRefusedWithAnError)
{
    ConsoleCapture console;
    MemoryPool pool("EventManager", 24, 4096, kMemPoolAlloc);
    EXPECT_EQ(pool.Allocate(25), nullptr);
    EXPECT_TRUE(console.Contains("requested larger amount than block size! requested: 25, blocksize: 24"));
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
}

TEST(MemoryPool, ABubbleSmallerThanOneBlockIsRefused)
{
    // 63 is the edge case, one byte short of a block.
    for (int bubble : {0, 8, 63})
    {
        ConsoleCapture console;
        MemoryPool pool("tiny", 64, bubble, kMemPoolAlloc);
        EXPECT_TRUE(console.Contains(FormatString(
            "Memory pool 'tiny' refused: its bubble of %d bytes cannot hold one block of 64 bytes", bubble)))
            << console.GetText();
        EXPECT_EQ(pool.Allocate(), nullptr);
        EXPECT_EQ(pool.GetBubbleCount(), 0u) << "no bubble a block would run past";
    }
}

TEST(MemoryPool, FreedBlocksAreHandedOutLastInFirstOut)
{
    MemoryPool pool("test", 24, 4096, kMemPoolAlloc);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Allocate();
    pool.Deallocate(a);
    pool.Deallocate(b);
    // Freeing null must leave the free list alone, or the next Allocate would not return b.
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
}

TEST(MemoryPool, DestroyingAPoolGivesEveryBubbleBack)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemPoolAlloc);
    // A baseline is needed because the allocator can hold blocks that other code took.
    int before = allocator->GetBlockCount();
    {
        MemoryPool pool("test", 64, 1024, kMemPoolAlloc);
        // A bubble holds 1024 / 64 = 16 blocks, so 40 requests fill two and take 8 from a third.
        for (int i = 0; i < 40; ++i)
            pool.Allocate();
        EXPECT_EQ(pool.GetBubbleCount(), 3u);
        // Three bubbles and the bubble array.
        EXPECT_EQ(allocator->GetBlockCount(), before + 4);
    }
    EXPECT_EQ(allocator->GetBlockCount(), before);
}

TEST(MemoryPool, RegisteredPoolsAreDestroyedByTheListsCleanUp)
{
    // The process's list exists: the start-up callbacks ran.
    size_t before = GetRegisteredMemoryPoolCount();
    // The pool has to outlive this test, so it is built in allocated memory instead of as a local.
    void* memory = MallocWithLabel(sizeof(MemoryPool), 16, kMemPoolAlloc, kAllocateOptionNone, "", __LINE__);
    MemoryPool* pool = new (memory) MemoryPool("mempoolalloc", 32, 32768, kMemPoolAlloc);
    RegisterMemoryPool(pool);
    EXPECT_EQ(GetRegisteredMemoryPoolCount(), before + 1);
    // Registration appends, so the old count is the new pool's index.
    EXPECT_EQ(GetRegisteredMemoryPool(before), pool);
    pool->Allocate();
    // CleanupMemoryPoolList at shutdown destroys it; the sanitizer's leak check holds us to it.
}
