#include "bench/common/HeapAllocationCounters.h"

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include <atomic>
#include <cerrno>
#include <malloc.h>

namespace
{
std::atomic<size_t> s_HeapAllocations(0);
// Constant-initialised in the program itself: reading it allocates nothing.
thread_local size_t t_ThreadHeapAllocations = 0;

void CountHeapAllocation()
{
    s_HeapAllocations.fetch_add(1, std::memory_order_relaxed);
    ++t_ThreadHeapAllocations;
}
}

namespace ormel::bench
{
size_t HeapAllocationCount()
{
    return s_HeapAllocations.load(std::memory_order_relaxed);
}

size_t ThreadHeapAllocationCount()
{
    return t_ThreadHeapAllocations;
}

size_t CollectorBytes()
{
    return GC_get_total_bytes();
}
} // namespace ormel::bench

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size)
{
    CountHeapAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    CountHeapAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size)
{
    CountHeapAllocation();
    return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size)
{
    CountHeapAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size)
{
    *result = memalign(alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}
}
