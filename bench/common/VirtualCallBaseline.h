#pragma once
// The baseline of walks that call a per-frame method on many objects: a vector of objects
// whose Update is one out-of-line virtual call that counts.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace ormel::bench
{
struct VirtualUpdateBase
{
    virtual ~VirtualUpdateBase() = default;
    virtual void Update() = 0;
};

struct VirtualUpdateCounter : VirtualUpdateBase
{
    explicit VirtualUpdateCounter(long& calls) : m_Calls(calls) {}
    // Out of line, so that the walk makes a real indirect call per item as the managers do.
    [[gnu::noinline]] void Update() override { ++m_Calls; }
    long& m_Calls;
};

// count virtual Update calls per iteration, each adding one to calls.
inline void RunVirtualUpdateCalls(benchmark::State& state, int count, long& calls)
{
    std::vector<std::unique_ptr<VirtualUpdateBase>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(std::make_unique<VirtualUpdateCounter>(calls));
    for (auto _ : state)
    {
        for (auto& item : items)
        {
            benchmark::DoNotOptimize(item.get());
            item->Update();
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(calls);
}
} // namespace ormel::bench
