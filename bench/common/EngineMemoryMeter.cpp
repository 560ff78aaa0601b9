/*
 * Keeps a running byte total and its high-water mark by standing between callers and the engine's
 * labelled allocation functions. Each wrapper forwards to the real function and hands the change
 * in block size to two shared atomic counters. The size comes from the allocator that owns the
 * block, so it must be looked up while the block exists.
 */
#include "bench/common/EngineMemoryMeter.h"

#include <atomic>
#include <cstddef>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"

namespace
{
std::atomic<int64_t> s_Live{0};
std::atomic<int64_t> s_Peak{0};

// Takes a negative count for a release, which lowers the live total and leaves the peak alone.
// With 900 live and a peak of 1000, adding 200 raises both to 1100.
void Add(int64_t bytes)
{
    int64_t live = s_Live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t peak = s_Peak.load(std::memory_order_relaxed);
    // A failed exchange reloads the peak, so the loop ends once another thread has stored one at
    // least as high.
    while (live > peak && !s_Peak.compare_exchange_weak(peak, live, std::memory_order_relaxed))
    {
    }
}

// Null, or a block that no allocator owns, counts as zero, so a failed allocation adds nothing.
int64_t SizeOf(void* block)
{
    if (block == nullptr)
        return 0;
    BaseAllocator* owner = GetMemoryManager().FindOwningAllocator(block);
    return owner != nullptr ? (int64_t)owner->GetBlockSize(block) : 0;
}
} // namespace

int64_t ormel::bench::EngineMemoryLive()
{
    return s_Live.load(std::memory_order_relaxed);
}

int64_t ormel::bench::EngineMemoryPeak()
{
    return s_Peak.load(std::memory_order_relaxed);
}

void ormel::bench::ResetEngineMemoryPeak()
{
    s_Peak.store(s_Live.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

// The mangled names of the entry points: the linker's --wrap works on symbols.
extern "C" {
// The parameter types are encoded in these symbols, so changing an entry point's signature changes
// its name here too.
void* __real__Z12NewWithLabelmjiPKci(size_t, MemoryLabel, int, const char*, int);
void* __real__Z15MallocWithLabelmijjPKci(size_t, int, MemoryLabel, uint32_t, const char*, int);
void* __real__Z16ReallocWithLabelPvmijjPKci(void*, size_t, int, MemoryLabel, uint32_t, const char*, int);
void __real__Z13FreeWithLabelPvj(void*, MemoryLabel);
void __real__Z15DeleteWithLabelPvj(void*, MemoryLabel);

void* __wrap__Z12NewWithLabelmjiPKci(size_t size, MemoryLabel label, int alignment, const char* file, int line)
{
    void* block = __real__Z12NewWithLabelmjiPKci(size, label, alignment, file, line);
    Add(SizeOf(block));
    return block;
}
void* __wrap__Z15MallocWithLabelmijjPKci(size_t size, int alignment, MemoryLabel label, uint32_t options,
                                          const char* file, int line)
{
    void* block = __real__Z15MallocWithLabelmijjPKci(size, alignment, label, options, file, line);
    Add(SizeOf(block));
    return block;
}
void* __wrap__Z16ReallocWithLabelPvmijjPKci(void* block, size_t size, int alignment, MemoryLabel label,
                                             uint32_t options, const char* file, int line)
{
    // Read first because the call may release the old block. Growing 100 bytes to 160 adds 60.
    int64_t before = SizeOf(block);
    void* moved = __real__Z16ReallocWithLabelPvmijjPKci(block, size, alignment, label, options, file, line);
    // A failed reallocation keeps the old block.
    if (moved != nullptr || size == 0)
        Add(SizeOf(moved) - before);
    return moved;
}
void __wrap__Z13FreeWithLabelPvj(void* block, MemoryLabel label)
{
    // Subtracted before the release, while the owner can still report the size.
    Add(-SizeOf(block));
    __real__Z13FreeWithLabelPvj(block, label);
}
void __wrap__Z15DeleteWithLabelPvj(void* block, MemoryLabel label)
{
    Add(-SizeOf(block));
    __real__Z15DeleteWithLabelPvj(block, label);
}
}
