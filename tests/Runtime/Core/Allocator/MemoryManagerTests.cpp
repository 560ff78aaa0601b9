/*
 * Exercises the running memory manager through the calls the engine uses: allocating, reallocating
 * and freeing by label. The program's entry point takes one block before set-up, names the main
 * thread, sets the manager up and then runs the tests, so they share one live manager. Because of
 * that, tests of used bytes and block counts compare against figures taken beforehand and not
 * against zero. Temporary memory is reached through the calling thread's own stack, which is why
 * several tests start threads. The last tests cover the separate registry of GPU memory.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Core/Allocator/TLSAllocator.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "support/TestMain.h"

namespace
{
// Taken before the manager was set up, so the fallback heap served it.
void* s_BlockFromBeforeSetUp = nullptr;

MemoryManager& Manager()
{
    return GetMemoryManager();
}

// A label bound to no allocator gives "none" instead of a null pointer, so the table of cases can
// compare it as a string.
const char* AllocatorName(MemoryLabel label)
{
    BaseAllocator* allocator = Manager().GetAllocator(label);
    return allocator ? allocator->GetName() : "none";
}

// The result depends on the calling thread, so code that wants a thread's stack has to ask from
// inside that thread.
StackAllocator* ThreadStack()
{
    return Manager().GetThreadTempAllocator()->GetThreadAllocator();
}

// Runs body on an engine thread, which registers with the memory manager.
template <class Body>
void RunOnEngineThread(Body body)
{
    Thread thread;
    thread.Run(
        [](void* user) -> void* {
            (*(Body*)user)();
            return nullptr;
        },
        &body);
    // The thread works on body through its address, so this function must not return before the
    // thread has ended.
    thread.WaitForExit(true);
}
}

TEST(MemoryLabel, BuiltInLabelsCarryTheirNamesAndEveryOtherIsCustom)
{
    struct Case
    {
        MemoryLabel label;
        const char* name;
    } cases[] = {{kMemDefault, "Default"},       {kMemNewDelete, "NewDelete"},   {kMemManager, "Manager"},
                 {kMemTexture, "Texture"},       {kMemFMODExtraDSP, "FMODExtraDSP"}, {kMemIO2, "IO2"},
                 {kMemBaseObject, "BaseObject"}, {kMemTempOverflow, "TempOverflow"}, {kMemPoolAlloc, "PoolAlloc"},
                 {kMemTempAlloc, "TempAlloc"},   {kMemWinRTTLS, "WinRTTLS"},     {86, "Custom"},
                 {1000, "Custom"}};
    for (const Case& c : cases)
        EXPECT_STREQ(GetMemoryLabelName(c.label), c.name) << c.label;
    // The numbers are pinned as well as the names. 85 is the last built-in label, so 86 in the
    // table above is the first custom one.
    EXPECT_EQ(kMemWinRTTLS, 85u);
    EXPECT_EQ(kMemTempAlloc, 78u);
}

TEST(MemoryManager, BindsLabelsToTheirAllocatorsInSetUpOrder)
{
    ASSERT_TRUE(Manager().IsActive());
    const char* listed[] = {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    // The temporary and fallback allocators are not in this list, although labels below are bound
    // to them.
    ASSERT_EQ(Manager().GetAllocatorCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(Manager().GetAllocatorAt(i)->GetName(), listed[i]);

    struct Case
    {
        MemoryLabel label;
        const char* allocator;
    } cases[] = {{kMemDefault, "ALLOC_DEFAULT"},       {kMemPhysics, "ALLOC_DEFAULT"},
                 {kMemTempOverflow, "ALLOC_DEFAULT"},  {kMemNewDelete, "IOS new_delete"},
                 {kMemBaseObject, "ALLOC_GAMEOBJECT"}, {kMemTexture, "ALLOC_GFX"},
                 {kMemVertexData, "ALLOC_GFX"},        {kMemBatchedGeometry, "ALLOC_GFX"},
                 {kMemProfiler, "ALLOC_PROFILER"},     {kMemMemoryProfilerString, "ALLOC_PROFILER"},
                 {kMemTempAlloc, "ALLOC_TEMP_THREAD"}, {kMemStaticString, "ALLOC_FALLBACK"},
                 {kMemNoLabel, "none"},                {500, "none"}};
    for (const Case& c : cases)
        EXPECT_STREQ(AllocatorName(c.label), c.allocator) << GetMemoryLabelName(c.label);
}

TEST(MemoryManager, RaisesAlignmentsToMultiplesOfSixteen)
{
    // Alignments go up to the next multiple of 16: 17 becomes 32, while 32 and 64 stay as they
    // are.
    struct Case
    {
        int requested;
        int raised;
    } cases[] = {{1, 16}, {2, 16}, {4, 16}, {8, 16}, {16, 16}, {17, 32}, {32, 32}, {64, 64}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(MemoryManager::RaiseAlignment(c.requested), c.raised);
        // The rule is checked on a real address too, since the raised value has to reach the
        // allocator.
        void* block = MallocWithLabel(24, c.requested, kMemDefault, kAllocateOptionNone, "", __LINE__);
        EXPECT_EQ((uintptr_t)block % (uintptr_t)c.raised, 0u) << c.requested;
        FreeWithLabel(block, kMemDefault);
    }
}

TEST(MemoryManager, OutOfMemoryPrintsTheReportAndReturnsNull)
{
    ConsoleCapture console;
    // 1 << 40 is 1099511627776 bytes, more than the allocator will serve. With the quiet option
    // the failure shows only in the null result.
    EXPECT_EQ(MallocWithLabel(size_t(1) << 40, 4, kMemTexture, kAllocateOptionQuiet, "", 12), nullptr);
    EXPECT_EQ(console.GetText(), "");

    EXPECT_EQ(MallocWithLabel(size_t(1) << 40, 4, kMemTexture, kAllocateOptionNone, "", 12), nullptr);
    // The report gives the raised alignment, 16, and not the 4 that was passed in. Comparison
    // stops after "used: ", because the amounts that follow depend on what ran before.
    const std::string expected = "Could not allocate memory: System out of memory!\n"
                                 "Trying to allocate: 1099511627776B with 16 alignment. MemoryLabel: Texture\n"
                                 "Allocation happend at: Line:12 in \n"
                                 "Memory overview\n\n"
                                 "\n[ ALLOC_DEFAULT ] used: ";
    EXPECT_EQ(console.GetText().substr(0, expected.size()), expected);
    EXPECT_TRUE(console.Contains("\n[ ALLOC_PROFILER ] used: "));
    // Printed once plainly and once more as a logged error.
    EXPECT_NE(console.GetText().find(expected, 1), std::string::npos);

    console.Clear();
    // Reallocating null acts as a fresh allocation and fails with the same report. An alignment of
    // 32 is kept, and label 300 is printed as Custom.
    EXPECT_EQ(ReallocWithLabel(nullptr, size_t(1) << 40, 32, 300, kAllocateOptionNone, "file.cpp", 7), nullptr);
    EXPECT_TRUE(console.Contains("with 32 alignment. MemoryLabel: Custom\nAllocation happend at: Line:7 in file.cpp\n"));
}

TEST(MemoryManager, CountersOfEveryAllocatorAreExactAfterAMixedWorkload)
{
    struct Totals
    {
        size_t used = 0;
        int blocks = 0;
    };
    // The order matters: the indices in allocatorOf and in each Live entry refer to this array.
    BaseAllocator* allocators[] = {Manager().GetAllocator(kMemDefault), Manager().GetAllocator(kMemBaseObject),
                                   Manager().GetAllocator(kMemTexture), Manager().GetAllocator(kMemProfiler)};
    size_t usedBefore[4];
    size_t reservedBefore[4];
    int blocksBefore[4];
    for (int i = 0; i < 4; ++i)
    {
        usedBefore[i] = allocators[i]->GetUsedBytes();
        reservedBefore[i] = allocators[i]->GetReservedBytes();
        blocksBefore[i] = allocators[i]->GetBlockCount();
    }

    struct Live
    {
        void* block;
        size_t size;
        MemoryLabel label;
        // An index into allocators, or -1 for temporary memory, which lives on the thread's stack
        // and is left out of the totals.
        int allocator;
    };
    const MemoryLabel labels[] = {kMemPhysics, kMemBaseObject, kMemTexture, kMemVertexData, kMemProfiler,
                                  kMemTempAlloc, kMemString};
    // Runs parallel to labels. Texture and vertex data share allocator 2, and physics and strings
    // share allocator 0.
    const int allocatorOf[] = {0, 1, 2, 2, 3, -1, 0};
    std::vector<Live> live;
    for (int i = 0; i < 400; ++i)
    {
        int which = i % 7;
        // Sizes run from 8 to 3007 in a fixed, repeatable pattern. Block 100, for instance, gets 8
        // + 3700 % 3000 = 708 bytes.
        size_t size = 8 + (size_t)(i * 37 % 3000);
        void* block = MallocWithLabel(size, 16, labels[which], kAllocateOptionNone, "", __LINE__);
        ASSERT_NE(block, nullptr);
        live.push_back({block, size, labels[which], allocatorOf[which]});
    }
    // Grow every third block in place of its label, move every fifth to another label,
    // and free every other one.
    for (size_t i = 0; i < live.size(); i += 3)
    {
        // The recorded size has to follow each change, as the totals are computed from these
        // records alone. Block 21 starts at 785 bytes under kMemPhysics, grows to 1285 here and
        // moves to kMemBaseObject in the next loop, so it ends up in the totals of allocator 1.
        live[i].size += 500;
        live[i].block = ReallocWithLabel(live[i].block, live[i].size, 16, live[i].label, kAllocateOptionNone, "",
                                         __LINE__);
    }
    for (size_t i = 1; i < live.size(); i += 5)
    {
        // Temporary blocks keep their label and stay on the stack until the loops that free in
        // reverse order.
        if (live[i].label == kMemTempAlloc)
            continue;
        live[i].block = ReallocWithLabel(live[i].block, live[i].size, 16, kMemBaseObject, kAllocateOptionNone, "",
                                         __LINE__);
        live[i].label = kMemBaseObject;
        live[i].allocator = 1;
    }
    // Freed in the reverse order of allocation, so the temporary blocks leave the stack.
    for (size_t i = live.size(); i-- > 0;)
    {
        if (i % 2 == 0)
        {
            FreeWithLabel(live[i].block, live[i].label);
            // Null marks the entry as freed: the totals skip it, and the last loop passes it to
            // FreeWithLabel, which ignores null.
            live[i].block = nullptr;
        }
    }

    Totals totals[4];
    for (const Live& entry : live)
    {
        if (entry.block == nullptr || entry.allocator < 0)
            continue;
        totals[entry.allocator].used += entry.size;
        ++totals[entry.allocator].blocks;
    }
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(allocators[i]->GetName());
        EXPECT_EQ(allocators[i]->GetUsedBytes() - usedBefore[i], totals[i].used);
        EXPECT_EQ(allocators[i]->GetBlockCount() - blocksBefore[i], totals[i].blocks);
        // These four allocators reserve memory block by block, so the growth is the live bytes
        // plus 19 for each live block.
        EXPECT_EQ(allocators[i]->GetReservedBytes() - reservedBefore[i], totals[i].used + 19 * (size_t)totals[i].blocks);
    }
    for (size_t i = live.size(); i-- > 0;)
        FreeWithLabel(live[i].block, live[i].label);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(allocators[i]->GetUsedBytes(), usedBefore[i]);
    // This holds only if every temporary block was freed, including the ones that were grown.
    EXPECT_TRUE(ThreadStack()->IsEmpty());
}

TEST(MemoryManager, MovesABlockToTheAllocatorOfItsNewLabelWithItsContents)
{
    BaseAllocator* gfx = Manager().GetAllocator(kMemTexture);
    BaseAllocator* gameObject = Manager().GetAllocator(kMemBaseObject);
    char* block = (char*)MallocWithLabel(64, 16, kMemTexture, kAllocateOptionNone, "", __LINE__);
    memset(block, 't', 64);
    // Taken while the 64 bytes are still in use, so both later checks expect 64 less than this.
    size_t gfxUsed = gfx->GetUsedBytes();
    // The new label belongs to another allocator, so the block must be copied across and the old
    // one released. It also shrinks, so just the first 32 bytes have to survive.
    char* moved = (char*)ReallocWithLabel(block, 32, 16, kMemBaseObject, kAllocateOptionNone, "", __LINE__);
    EXPECT_EQ(std::string(moved, 32), std::string(32, 't'));
    EXPECT_TRUE(gameObject->Contains(moved));
    EXPECT_FALSE(gfx->Contains(block));
    EXPECT_EQ(gfx->GetUsedBytes(), gfxUsed - 64);
    FreeWithLabel(moved, kMemBaseObject);

    // A block freed under the wrong label still goes back to its owner.
    void* texture = MallocWithLabel(64, 16, kMemTexture, kAllocateOptionNone, "", __LINE__);
    // The label is only a hint on freeing; the owner is found from the address, and its count
    // returns to the same value as after the move.
    FreeWithLabel(texture, kMemDefault);
    EXPECT_EQ(gfx->GetUsedBytes(), gfxUsed - 64);
}

TEST(MemoryManager, FreesOfNullAndOfUnknownBlocksChangeNothing)
{
    ConsoleCapture console;
    // The last label, 400, is a custom one; freeing null must stay silent for it too.
    const MemoryLabel labels[] = {kMemDefault, kMemNewDelete, kMemTempAlloc, kMemTexture, 400};
    for (MemoryLabel label : labels)
        FreeWithLabel(nullptr, label);
    EXPECT_EQ(console.GetText(), "");

    char notFromAnyHeap[64];
    // The address lies inside an array on the stack, so no allocator owns it. The free is reported
    // and otherwise has no effect.
    FreeWithLabel(notFromAnyHeap + 16, kMemDefault);
    EXPECT_TRUE(console.Contains("Could not find the allocator that owns a freed block"));
}

TEST(MemoryManager, BlocksFromBeforeSetUpGoBackToTheFallback)
{
    ASSERT_NE(s_BlockFromBeforeSetUp, nullptr);
    BaseAllocator* fallback = Manager().GetFallbackAllocator();
    EXPECT_EQ(Manager().FindOwningAllocator(s_BlockFromBeforeSetUp), fallback);
    size_t used = fallback->GetUsedBytes();
    // The fallback owns this block although its label now leads to another allocator, and it gets
    // back exactly the 100 bytes that were requested.
    FreeWithLabel(s_BlockFromBeforeSetUp, kMemString);
    EXPECT_EQ(fallback->GetUsedBytes(), used - 100);
    // Cleared so that running this test again in the same process stops at the first assertion
    // instead of freeing the block twice.
    s_BlockFromBeforeSetUp = nullptr;
}

TEST(MemoryManager, TemporaryMemoryIsPerThreadWithTheDefaultAsFallback)
{
    ASSERT_NE(ThreadStack(), nullptr);
    EXPECT_EQ(ThreadStack()->GetStackBlockSize(), MemoryManager::kMainThreadTempBlockSize);
    void* onMain = MallocWithLabel(100, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    // The block just allocated is the top of this thread's stack, which shows that it was not
    // served from the default heap.
    EXPECT_EQ(ThreadStack()->GetTop(), onMain);
    FreeWithLabel(onMain, kMemTempAlloc);

    size_t engineThreadBlock = 0;
    bool engineThreadOnStack = false;
    RunOnEngineThread([&] {
        engineThreadBlock = ThreadStack()->GetStackBlockSize();
        void* block = MallocWithLabel(100, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
        engineThreadOnStack = ThreadStack()->GetTop() == block;
        FreeWithLabel(block, kMemTempAlloc);
        // Called while the stack is empty, this gives the thread a block of the new size. The
        // sizes before and after are added, so a single comparison on the main thread covers both.
        ThreadStackAllocatorMaintenance(262144);
        engineThreadBlock += ThreadStack()->GetStackBlockSize();
    });
    EXPECT_EQ(engineThreadBlock, MemoryManager::kThreadTempBlockSize + 262144);
    EXPECT_TRUE(engineThreadOnStack);

    bool servedByDefault = false;
    int defaultBlocksAfter = -1;
    BaseAllocator* defaultAllocator = Manager().GetAllocator(kMemDefault);
    int defaultBlocks = defaultAllocator->GetBlockCount();
    // A plain std::thread does not register with the manager and so has no stack of its own; its
    // temporary request goes to the default allocator.
    std::thread unregistered([&] {
        void* block = MallocWithLabel(100, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
        servedByDefault = defaultAllocator->Contains(block);
        FreeWithLabel(block, kMemTempAlloc);
        // Read after the free, so an equal count shows that the block went back to the allocator
        // that served it.
        defaultBlocksAfter = defaultAllocator->GetBlockCount();
    });
    unregistered.join();
    EXPECT_TRUE(servedByDefault);
    EXPECT_EQ(defaultBlocksAfter, defaultBlocks);
}

TEST(MemoryManager, ThreadsBeyondTheTableStillGetTemporaryMemory)
{
    // The main thread already holds one entry, so three of these threads find the table full.
    const int kThreads = TLSAllocator<StackAllocator>::kMaxThreads + 2;
    TLSAllocator<StackAllocator>* temp = Manager().GetThreadTempAllocator();
    // The baseline contains the main thread's own stack block.
    size_t mainReserved = temp->GetReservedBytes();

    std::atomic<int> registered(0);
    std::atomic<int> servedOnStack(0);
    std::atomic<size_t> reservedSeen(0);
    Semaphore release;
    std::vector<Thread> threads(kThreads);
    struct Shared
    {
        std::atomic<int>* registered;
        std::atomic<int>* servedOnStack;
        Semaphore* release;
    } shared = {&registered, &servedOnStack, &release};
    for (Thread& thread : threads)
    {
        thread.Run(
            [](void* user) -> void* {
                Shared* shared = (Shared*)user;
                void* block = MallocWithLabel(64, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
                // Threads without a table entry are held to the same standard: their block must
                // also be the top of a stack.
                if (ThreadStack()->GetTop() == block)
                    shared->servedOnStack->fetch_add(1);
                // Counted only after the allocation, so when the main thread sees the full count,
                // every stack has been set up.
                shared->registered->fetch_add(1);
                // Each thread stays alive with its block until the main thread has read the
                // reserved bytes; leaving earlier would free its table entry for another thread.
                shared->release->WaitForSignal();
                FreeWithLabel(block, kMemTempAlloc);
                return nullptr;
            },
            &shared);
    }
    while (registered.load() < kThreads)
        Thread::Sleep(0.001);
    reservedSeen = temp->GetReservedBytes();
    // One signal wakes one waiting thread, so there must be as many signals as threads.
    for (int i = 0; i < kThreads; ++i)
        release.Signal();
    for (Thread& thread : threads)
        thread.WaitForExit(true);

    EXPECT_EQ(servedOnStack.load(), kThreads);
    // The main thread holds one entry of the table; the threads fill the rest.
    EXPECT_EQ(reservedSeen.load(),
              mainReserved + (size_t)(TLSAllocator<StackAllocator>::kMaxThreads - 1) * MemoryManager::kThreadTempBlockSize);
    // When the threads have ended, their stacks are gone from the reserved bytes and the main
    // thread's remains.
    EXPECT_EQ(temp->GetReservedBytes(), mainReserved);
}

// Blocks pass from thread to thread through shared slots, so the system heap hands an
// address freed on one thread to another; a block whose allocator lost track of it is
// caught before its next use, when its label's allocator no longer holds it.
TEST(MemoryManager, BlocksReallocatedAndAllocatedOnManyThreadsStayTheirAllocatorsOwn)
{
    const int kThreads = 8;
    const int kSlots = 64;
    const int kSteps = 30000;
    const MemoryLabel labels[] = {kMemDefault, kMemString, kMemBaseObject, kMemTexture};
    const int kLabels = 4;
    int blocksBefore[kLabels];
    for (int i = 0; i < kLabels; ++i)
        blocksBefore[i] = Manager().GetAllocator(labels[i])->GetBlockCount();

    // A block holds its size, the index of its label, and a mark that fills the rest of
    // its first 64 bytes.
    const size_t kLabelByte = sizeof(size_t);
    // With an 8-byte size_t, bytes 0 to 7 hold the size, byte 8 the label index and bytes 9 to 63
    // the mark.
    const size_t kMarkStart = kLabelByte + 1;
    // Blocks must be longer than kMarkStart or the length passed to memset would wrap around. The
    // smallest size picked below is 16, which leaves 7 bytes of mark.
    auto fill = [=](unsigned char* block, size_t size, int label, unsigned char mark) {
        memcpy(block, &size, sizeof(size));
        block[kLabelByte] = (unsigned char)label;
        memset(block + kMarkStart, mark, (size < 64 ? size : 64) - kMarkStart);
    };
    auto sizeOf = [](const unsigned char* block) {
        size_t size;
        memcpy(&size, block, sizeof(size));
        return size;
    };
    // The first bytes of the old contents that a block of size bytes still holds.
    auto intact = [=](const unsigned char* block, size_t size) {
        // The header still tells the old size after a reallocation, so the smaller of both sizes
        // bounds what must have survived. A block cut from 2000 to 20 bytes has bytes 10 to 19
        // compared with byte 9.
        size_t kept = sizeOf(block) < size ? sizeOf(block) : size;
        for (size_t i = kMarkStart + 1; i < kept && i < 64; ++i)
            if (block[i] != block[kMarkStart])
                return false;
        return true;
    };

    // A slot hands over ownership: whoever exchanges a pointer out of it is the only thread that
    // may touch, free or move that block.
    std::atomic<unsigned char*> slots[kSlots];
    for (std::atomic<unsigned char*>& slot : slots)
        slot.store(nullptr);
    std::atomic<int> lost(0);
    std::atomic<int> failed(0);
    std::atomic<int> damaged(0);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            // The odd factor gives each thread a different seed that is not zero. Zero would be
            // useless, because the shifts and exclusive ors below would keep returning it.
            uint32_t random = 2654435761u * (uint32_t)(t + 1);
            auto next = [&random] {
                random ^= random << 13;
                random ^= random >> 17;
                random ^= random << 5;
                return random;
            };
            // One request in 64 is between 65536 and 327679 bytes; the others are between 16 and
            // 2063.
            auto pickSize = [&next] {
                // Mostly small blocks that fill the heap's per-thread caches; now and then one
                // big enough for a mapping of its own.
                return (next() & 63) == 0 ? 65536 + (size_t)(next() % 262144) : 16 + (size_t)(next() % 2048);
            };
            // The first lost block or failed request stops all threads. Relaxed loads are enough
            // for that, since the final values are read after the threads are joined.
            for (int step = 0; step < kSteps && failed.load(std::memory_order_relaxed) == 0 &&
                               lost.load(std::memory_order_relaxed) == 0;
                 ++step)
            {
                std::atomic<unsigned char*>& slot = slots[next() % kSlots];
                unsigned char* block = slot.exchange(nullptr);
                if (block == nullptr)
                {
                    int label = (int)(next() % kLabels);
                    size_t size = pickSize();
                    block = (unsigned char*)MallocWithLabel(size, 16, labels[label], kAllocateOptionNone, "", __LINE__);
                    if (block == nullptr)
                    {
                        failed.fetch_add(1);
                        continue;
                    }
                    fill(block, size, label, (unsigned char)next());
                    // The exchange publishes the new block and takes out whatever arrived since
                    // the slot was found empty, so no pointer is overwritten and leaked.
                    block = slot.exchange(block);
                    // Another thread filled the slot meanwhile: its block goes through the
                    // same checks below.
                    if (block == nullptr)
                        continue;
                }
                // The label index travels inside the block, so a thread can handle a block that
                // another thread allocated.
                MemoryLabel label = labels[block[kLabelByte]];
                if (!Manager().GetAllocator(label)->Contains(block))
                {
                    // Freeing or moving it now would only log; it is left where it is.
                    lost.fetch_add(1);
                    continue;
                }
                if (!intact(block, sizeOf(block)))
                    damaged.fetch_add(1);
                // About one block in eight is freed here, which leaves its slot empty for a later
                // allocation; the others are reallocated.
                if ((next() & 7) == 0)
                {
                    FreeWithLabel(block, label);
                    continue;
                }
                size_t size = pickSize();
                unsigned char* moved =
                    (unsigned char*)ReallocWithLabel(block, size, 16, label, kAllocateOptionNone, "", __LINE__);
                if (moved == nullptr)
                {
                    failed.fetch_add(1);
                    continue;
                }
                // This has to come before fill, which overwrites the old size and mark that the
                // check depends on.
                if (!intact(moved, size))
                    damaged.fetch_add(1);
                // The label index survives the move and is read from the block itself, then
                // written back with the new size and a new mark.
                fill(moved, size, moved[kLabelByte], (unsigned char)next());
                // The slot was emptied at the start of the step, so a block found in it now came
                // from another thread. It has no slot left and is freed here after the same
                // ownership check.
                if (unsigned char* other = slot.exchange(moved))
                {
                    MemoryLabel otherLabel = labels[other[kLabelByte]];
                    if (Manager().GetAllocator(otherLabel)->Contains(other))
                        FreeWithLabel(other, otherLabel);
                    else
                        lost.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(lost.load(), 0);
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(damaged.load(), 0);
    // Lost blocks were never freed, so the block counts below could not match and would only add
    // noise to the failure.
    if (lost.load() != 0)
        return;
    // The threads have ended, so plain loads are enough to collect the blocks still waiting in the
    // slots.
    for (std::atomic<unsigned char*>& slot : slots)
    {
        if (unsigned char* block = slot.load())
            FreeWithLabel(block, labels[block[kLabelByte]]);
    }
    for (int i = 0; i < kLabels; ++i)
        EXPECT_EQ(Manager().GetAllocator(labels[i])->GetBlockCount(), blocksBefore[i]) << GetMemoryLabelName(labels[i]);
}

TEST(GpuMemoryRegistry, ASecondRegistrationIsReportedAndTheFirstRecordStays)
{
    ConsoleCapture console;
    RegisterGpuMemory(0x1234, 4096, nullptr, "first.cpp", 10);
    // The same id with a different size and place: this must be reported, and nothing of it may
    // enter the record.
    RegisterGpuMemory(0x1234, 8192, nullptr, "second.cpp", 20);
    // The platform prints pointers with their own "0x" after the message's.
    EXPECT_TRUE(console.Contains("allocation 0x0x1234 already registered @ first.cpp:l10 size 4096; now calling from "
                                 "second.cpp:l20 size 8192?"));
    console.Clear();
    GpuAllocationRecord record;
    ASSERT_TRUE(FindGpuMemory(0x1234, record));
    EXPECT_EQ(record.size, 4096u);
    // No owner was passed, so the id itself stands in as the owner.
    EXPECT_EQ(record.owner, (const void*)0x1234);
    EXPECT_STREQ(record.file, "first.cpp");

    // Unregistering id 0 has no effect on the existing record.
    UnregisterGpuMemory(0);
    EXPECT_TRUE(FindGpuMemory(0x1234, record));
    UnregisterGpuMemory(0x1234);
    EXPECT_FALSE(FindGpuMemory(0x1234, record));
}

TEST(GpuMemoryRegistry, ARegistrationMadeAgainReplacesTheRecordWithoutAReport)
{
    ConsoleCapture console;
    int owner = 0;
    // For an id not yet known, this call works like a first registration, including the id as the
    // owner when none is given.
    ReregisterGpuMemory(0x5678, 100, nullptr, "first.cpp", 1);
    GpuAllocationRecord record;
    ASSERT_TRUE(FindGpuMemory(0x5678, record));
    EXPECT_EQ(record.size, 100u);
    EXPECT_EQ(record.owner, (const void*)0x5678);
    // Size, owner and file are all replaced, so the record describes the latest call only.
    ReregisterGpuMemory(0x5678, 300, &owner, "second.cpp", 2);
    ASSERT_TRUE(FindGpuMemory(0x5678, record));
    EXPECT_EQ(record.size, 300u);
    EXPECT_EQ(record.owner, (const void*)&owner);
    EXPECT_STREQ(record.file, "second.cpp");
    EXPECT_FALSE(console.Contains("already registered"));
    UnregisterGpuMemory(0x5678);
    EXPECT_FALSE(FindGpuMemory(0x5678, record));
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    // This must come before the set-up call; afterwards the label would lead to one of the real
    // allocators and the test of early blocks would have nothing to check.
    s_BlockFromBeforeSetUp = MallocWithLabel(100, 16, kMemString, kAllocateOptionNone, "", __LINE__);
    // The thread has to be known as the main one first, because the manager is set up when the
    // main thread registers.
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
