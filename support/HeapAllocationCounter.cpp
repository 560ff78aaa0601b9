/*
 * Keeps two running counts of heap allocations, one atomic for the process and one for each
 * thread, both raised by Count. Depending on the build, Count is reached from the sanitizer's hook
 * or from definitions of the C allocation functions that forward to the __libc_ entry points.
 * Neither count is reset, so a stretch of code is measured by the difference between two readings.
 */
#include "support/HeapAllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORMEL_HEAP_COUNTER_HOOK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORMEL_HEAP_COUNTER_HOOK 1
#endif

namespace
{
std::atomic<int64_t> s_Allocations(0);
// Constant-initialised: reading or counting it allocates nothing.
thread_local int64_t t_Allocations = 0;

void Count()
{
    // Relaxed order still loses no increment; the number is not used to order other memory.
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_Allocations;
}
}

int64_t HeapAllocationCount()
{
    return s_Allocations.load(std::memory_order_relaxed);
}

int64_t ThreadHeapAllocationCount()
{
    return t_Allocations;
}

#if defined(ORMEL_HEAP_COUNTER_HOOK)
#include <sanitizer/allocator_interface.h>

namespace
{
// The sanitizer calls the hook after every allocation of its allocator, whichever function made it.
void CountAllocation(const volatile void*, size_t)
{
    Count();
}
void IgnoreFree(const volatile void*) {}

// Installed during dynamic initialisation, so allocations made earlier in start-up are not
// counted.
[[maybe_unused]] const int s_Installed = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
}
#else
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size)
{
    Count();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size)
{
    // One call counts as one, even if the block is resized in place or the request fails.
    Count();
    return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size)
{
    // The call to memalign does the counting; a Count here would add two for one request.
    return memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size)
{
    void* block = memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}
}
#endif
