// Labelled allocation against the system heap, and temporary memory against the system
// heap. Each batch takes 64 blocks and gives them back last-first, the order temporary
// memory is used in. Ratios against the plain malloc/free of the same run are printed last.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
const int kBatch = 64;

template <class Take, class Give>
void RunBatches(benchmark::State& state, Take take, Give give)
{
    size_t size = (size_t)state.range(0);
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = take(size);
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i)
            give(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Malloc(benchmark::State& state)
{
    RunBatches(state, [](size_t size) { return malloc(size); }, [](void* block) { free(block); });
}

template <MemoryLabel Label>
void WithLabel(benchmark::State& state)
{
    RunBatches(
        state, [](size_t size) { return MallocWithLabel(size, 16, Label, kAllocateOptionNone, "", __LINE__); },
        [](void* block) { FreeWithLabel(block, Label); });
}

void Stack(benchmark::State& state)
{
    StackAllocator stack(1 << 20, "bench");
    RunBatches(
        state, [&](size_t size) { return stack.Allocate(size, 16); }, [&](void* block) { stack.Deallocate(block); });
}

BENCHMARK(Malloc)->Arg(64)->Arg(1024);
BENCHMARK(WithLabel<kMemDefault>)->Name("WithLabel/Default")->Arg(64)->Arg(1024);
BENCHMARK(WithLabel<kMemNewDelete>)->Name("WithLabel/NewDelete")->Arg(64)->Arg(1024);
BENCHMARK(WithLabel<kMemTempAlloc>)->Name("WithLabel/TempAlloc")->Arg(64)->Arg(1024);
BENCHMARK(Stack)->Arg(64)->Arg(1024);

// Keeps each run's time per block and prints every run's ratio to malloc of the same size.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_Times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }

    void PrintRatios() const
    {
        printf("\nTime per block against malloc/free of the same size:\n");
        for (const auto& entry : m_Times)
        {
            const std::string& name = entry.first;
            std::string size = name.substr(name.rfind('/') + 1);
            auto baseline = m_Times.find("Malloc/" + size);
            if (baseline == m_Times.end() || name == baseline->first || baseline->second <= 0)
                continue;
            printf("  %-28s %6.2fx\n", name.c_str(), entry.second / baseline->second);
        }
    }

private:
    std::map<std::string, double> m_Times;
};
}

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
