/*
 * Stands between callers and the engine's three labelled allocation functions, counting each call
 * in total and by label before handing it on. The build chooses how calls are caught: definitions
 * that come first in the dynamic linker's search, or the linker's symbol wrapping. Both variants
 * share the same atomic counters and the failure budget that MallocWithLabel consults.
 */
#include "support/EngineAllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

#include "Runtime/Core/Allocator/MemoryManager.h"

namespace
{
std::atomic<int64_t> s_EngineAllocations{0};
std::atomic<int64_t> s_LabelAllocations[kMemLabelCount] = {};
// No failure is requested at the start: -1 stands for no label.
std::atomic<int> s_FailingLabel{-1};
std::atomic<int> s_FailuresLeft{0};

bool TakeFailure(MemoryLabel label)
{
    if (s_FailingLabel.load(std::memory_order_relaxed) != (int)label)
        return false;
    // A failed exchange reloads the remaining count, so threads competing for the last failure
    // cannot both take it and the count never drops below zero.
    int left = s_FailuresLeft.load(std::memory_order_relaxed);
    while (left > 0)
        if (s_FailuresLeft.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
            return true;
    return false;
}

void Count(MemoryLabel label)
{
    s_EngineAllocations.fetch_add(1, std::memory_order_relaxed);
    // A label outside the built-in range would index past the array; it adds to the total alone.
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

#ifdef ORMEL_COUNT_BY_INTERPOSITION
// The engine is a set of shared libraries here: the program defines the entry points itself,
// which puts them ahead of the engine's own in the dynamic linker's search for every caller,
// the engine's libraries included, and hands each call on to the next definition, the
// engine's.
namespace
{
template <class Function>
Function NextDefinition(const char* name)
{
    // RTLD_NEXT searches the objects after this one, so the lookup does not find the wrapper
    // itself and recurse.
    void* next = dlsym(RTLD_NEXT, name);
    if (next == nullptr)
    {
        fprintf(stderr, "The engine's allocation entry point %s was not found\n", name);
        abort();
    }
    return reinterpret_cast<Function>(next);
}
} // namespace

void* NewWithLabel(size_t size, MemoryLabel label, int alignment, const char* file, int line)
{
    // Looked up once, on the first call. The mangled name encodes the parameter types, so changing
    // the signature means changing this string and the cast together.
    static const auto next =
        NextDefinition<void* (*)(size_t, MemoryLabel, int, const char*, int)>("_Z12NewWithLabelmjiPKci");
    Count(label);
    return next(size, label, alignment, file, line);
}
void* MallocWithLabel(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    static const auto next = NextDefinition<void* (*)(size_t, int, MemoryLabel, uint32_t, const char*, int)>(
        "_Z15MallocWithLabelmijjPKci");
    // Counted before the failure check, so a call made to fail still shows in the counts.
    Count(label);
    if (TakeFailure(label))
        return nullptr;
    return next(size, alignment, label, options, file, line);
}
void* ReallocWithLabel(void* block, size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file,
                       int line)
{
    static const auto next = NextDefinition<void* (*)(void*, size_t, int, MemoryLabel, uint32_t, const char*, int)>(
        "_Z16ReallocWithLabelPvmijjPKci");
    // Reallocations are counted but do not use up requested failures.
    Count(label);
    return next(block, size, alignment, label, options, file, line);
}
#else
// The mangled names of the entry points: the linker's --wrap works on symbols.
extern "C" {
// With --wrap, calls to a symbol go to its __wrap_ name, and __real_ reaches the engine's
// definition. The names after these prefixes must match the mangled entry points exactly.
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
    // As in the other variant, the count comes first and includes calls that are made to fail.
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
#endif
