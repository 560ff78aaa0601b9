// The manager's whole life in one process: the fallback heap before set-up, the real
// allocators after it, and the fallback again, for good, after the main thread's cleanup.

#include <gtest/gtest.h>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "support/TestMain.h"

// A block of an allocator that shutdown destroyed stays allocated for good; the leak
// checker must see it held.
void* volatile g_LeftBehind = nullptr;

TEST(MemoryManagerLifecycle, FallbackThenAllocatorsThenFallbackForGood)
{
    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* fallback = manager.GetFallbackAllocator();
    ASSERT_FALSE(manager.IsActive());
    EXPECT_EQ(manager.GetAllocator(kMemTexture), fallback);
    void* early = MallocWithLabel(64, 16, kMemTexture, kAllocateOptionNone, "", __LINE__);
    void* earlyTemp = MallocWithLabel(64, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    EXPECT_EQ(manager.FindOwningAllocator(early), fallback);
    EXPECT_EQ(manager.FindOwningAllocator(earlyTemp), fallback);

    // Registering a thread other than the main one sets nothing up.
    manager.ThreadInitialize(0);
    EXPECT_FALSE(manager.IsActive());

    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    ASSERT_TRUE(manager.IsActive());
    EXPECT_STREQ(manager.GetAllocator(kMemTexture)->GetName(), "ALLOC_GFX");
    void* late = MallocWithLabel(64, 16, kMemTexture, kAllocateOptionNone, "", __LINE__);
    g_LeftBehind = late;
    EXPECT_STREQ(manager.FindOwningAllocator(late)->GetName(), "ALLOC_GFX");
    size_t fallbackUsed = fallback->GetUsedBytes();
    FreeWithLabel(early, kMemTexture);
    FreeWithLabel(earlyTemp, kMemTempAlloc);
    EXPECT_EQ(fallback->GetUsedBytes(), fallbackUsed - 128);

    manager.FrameMaintenance(true);
    CleanupMemoryManagerThread();
    EXPECT_FALSE(manager.IsActive());
    EXPECT_TRUE(manager.IsSetUpDone());
    EXPECT_EQ(manager.GetAllocatorCount(), 0);
    EXPECT_EQ(manager.GetAllocator(kMemTexture), fallback);
    EXPECT_EQ(manager.GetThreadTempAllocator(), nullptr);

    // Blocks of the destroyed allocators are left alone, quietly.
    ConsoleCapture console;
    FreeWithLabel(late, kMemTexture);
    EXPECT_EQ(console.GetText(), "");

    void* afterwards = MallocWithLabel(64, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    EXPECT_EQ(manager.FindOwningAllocator(afterwards), fallback);
    FreeWithLabel(afterwards, kMemTempAlloc);

    // There is no way back.
    InitializeMemoryManagerThread();
    EXPECT_FALSE(manager.IsActive());
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
