/*
 * Forwards the benchmarks' readings to the program-wide allocation counters and the collector's
 * own running total.
 */
#include "bench/common/HeapAllocationCounters.h"

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include "support/HeapAllocationCounter.h"

namespace ormel::bench
{
size_t HeapAllocationCount()
{
    // Without the leading :: the name would resolve to this function and recurse endlessly.
    return static_cast<size_t>(::HeapAllocationCount());
}

size_t ThreadHeapAllocationCount()
{
    return static_cast<size_t>(::ThreadHeapAllocationCount());
}

size_t CollectorBytes()
{
    return GC_get_total_bytes();
}
} // namespace ormel::bench
