// Building a runtime constant out of many small records: 10^6 small allocations (4 to 64
// bytes, alignments 4, 8 and 16) from a clip's chained block allocator, given back by one
// reset, against malloc of the same sizes with each block freed (goal: at least 5x faster,
// a ratio of at most 0.2). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kAllocations = 1000000;

struct Request
{
    size_t size;
    size_t alignment;
};

// The sizes and alignments of a constant's records and arrays, in a fixed mixed order.
const std::vector<Request>& Requests()
{
    static const std::vector<Request> requests = [] {
        std::vector<Request> made(kAllocations);
        uint32_t state = 12345;
        for (Request& request : made)
        {
            state = state * 1664525u + 1013904223u;
            request.size = 4 + ((state >> 8) % 16) * 4;
            const size_t alignments[] = {4, 8, 16};
            request.alignment = alignments[(state >> 20) % 3];
        }
        return made;
    }();
    return requests;
}

void MallocAndFree(benchmark::State& state)
{
    const std::vector<Request>& requests = Requests();
    std::vector<void*> blocks(kAllocations);
    for (auto _ : state)
    {
        for (int i = 0; i < kAllocations; ++i)
            blocks[i] = std::malloc(requests[i].size);
        benchmark::DoNotOptimize(blocks.data());
        benchmark::ClobberMemory();
        for (int i = 0; i < kAllocations; ++i)
            std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kAllocations);
}

void ChainedAllocateAndReset(benchmark::State& state)
{
    const std::vector<Request>& requests = Requests();
    std::vector<void*> blocks(kAllocations);
    corvane::memory::ChainedAllocator allocator(4096);
    for (auto _ : state)
    {
        for (int i = 0; i < kAllocations; ++i)
            blocks[i] = allocator.Allocate(requests[i].size, requests[i].alignment);
        benchmark::DoNotOptimize(blocks.data());
        benchmark::ClobberMemory();
        allocator.Reset();
    }
    state.SetItemsProcessed(state.iterations() * kAllocations);
}

BENCHMARK(MallocAndFree)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainedAllocateAndReset)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"ChainedAllocateAndReset", "MallocAndFree", 0.2}});
}
