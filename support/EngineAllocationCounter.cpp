#include "support/EngineAllocationCounter.h"

#include <atomic>
#include <cstddef>

#include "Runtime/Core/Allocator/MemoryManager.h"

namespace
{
std::atomic<int64_t> s_EngineAllocations{0};
std::atomic<int64_t> s_LabelAllocations[kMemLabelCount] = {};
std::atomic<int> s_FailingLabel{-1};
std::atomic<int> s_FailuresLeft{0};

bool TakeFailure(MemoryLabel label)
{
    if (s_FailingLabel.load(std::memory_order_relaxed) != (int)label)
        return false;
    int left = s_FailuresLeft.load(std::memory_order_relaxed);
    while (left > 0)
        if (s_FailuresLeft.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
            return true;
    return false;
}

void Count(MemoryLabel label)
{
    s_EngineAllocations.fetch_add(1, std::memory_order_relaxed);
    if (label < kMemLabelCount)
        s_LabelAllocations[label].fetch_add(1, std::memory_order_relaxed);
}
} // namespace

int64_t EngineAllocationCount()
{
    return s_EngineAllocations.load(std::memory_order_relaxed);
}

void FailEngineAllocations(MemoryLabel label, int count)
{
    s_FailuresLeft.store(count, std::memory_order_relaxed);
    s_FailingLabel.store((int)label, std::memory_order_relaxed);
}

int64_t EngineAllocationCount(MemoryLabel label)
{
    return label < kMemLabelCount ? s_LabelAllocations[label].load(std::memory_order_relaxed) : 0;
}

// The mangled names of the entry points: the linker's --wrap works on symbols.
extern "C" {
void* __real__Z12NewWithLabelmjiPKci(size_t, MemoryLabel, int, const char*, int);
void* __real__Z15MallocWithLabelmijjPKci(size_t, int, MemoryLabel, uint32_t, const char*, int);
void* __real__Z16ReallocWithLabelPvmijjPKci(void*, size_t, int, MemoryLabel, uint32_t, const char*, int);

void* __wrap__Z12NewWithLabelmjiPKci(size_t size, MemoryLabel label, int alignment, const char* file, int line)
{
    Count(label);
    return __real__Z12NewWithLabelmjiPKci(size, label, alignment, file, line);
}
void* __wrap__Z15MallocWithLabelmijjPKci(size_t size, int alignment, MemoryLabel label, uint32_t options,
                                          const char* file, int line)
{
    Count(label);
    if (TakeFailure(label))
        return nullptr;
    return __real__Z15MallocWithLabelmijjPKci(size, alignment, label, options, file, line);
}
void* __wrap__Z16ReallocWithLabelPvmijjPKci(void* block, size_t size, int alignment, MemoryLabel label,
                                             uint32_t options, const char* file, int line)
{
    Count(label);
    return __real__Z16ReallocWithLabelPvmijjPKci(block, size, alignment, label, options, file, line);
}
}
