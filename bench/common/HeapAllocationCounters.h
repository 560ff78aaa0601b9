#pragma once
// Heap allocations and collector bytes per iteration of a benchmark's measured loop. A
// program that uses them links bench/common/HeapAllocationCounters.cpp and
// support/HeapAllocationCounter.cpp, which gives it counting forms of the C allocation
// functions (the engine's allocators and operator new end in them); the collector keeps its
// own heap and counts its own bytes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace ormel::bench
{
// Calls to malloc, calloc, realloc and the aligned forms since the program started.
size_t HeapAllocationCount();
// The same, made on the calling thread.
size_t ThreadHeapAllocationCount();
// Bytes the collector has handed out since the program started.
size_t CollectorBytes();

// From construction to destruction: the counters "heap_allocations_per_iteration" and
// "collector_bytes_per_iteration" of the state, and "engine_allocations_per_iteration" when
// the program counts the calls of the engine's allocation entry points (built with
// ormel_count_engine_allocations, it passes EngineAllocationCount): the engine's
// allocators serve most blocks from their own pools, out of the C heap's sight.
class AllocationCounters
{
public:
    explicit AllocationCounters(benchmark::State& state, int64_t (*engineAllocations)() = nullptr)
        : m_State(state), m_Heap(HeapAllocationCount()), m_Collector(CollectorBytes()),
          m_EngineAllocations(engineAllocations), m_Engine(engineAllocations != nullptr ? engineAllocations() : 0)
    {
    }
    ~AllocationCounters()
    {
        double iterations = m_State.iterations() > 0 ? (double)m_State.iterations() : 1.0;
        m_State.counters["heap_allocations_per_iteration"] = (double)(HeapAllocationCount() - m_Heap) / iterations;
        m_State.counters["collector_bytes_per_iteration"] = (double)(CollectorBytes() - m_Collector) / iterations;
        if (m_EngineAllocations != nullptr)
            m_State.counters["engine_allocations_per_iteration"] =
                (double)(m_EngineAllocations() - m_Engine) / iterations;
    }
    AllocationCounters(const AllocationCounters&) = delete;
    AllocationCounters& operator=(const AllocationCounters&) = delete;

private:
    benchmark::State& m_State;
    size_t m_Heap;
    size_t m_Collector;
    int64_t (*m_EngineAllocations)();
    int64_t m_Engine;
};
} // namespace ormel::bench
