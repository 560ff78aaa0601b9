// Choosing a program's variant, each against the plain work it stands for, in the same run:
// GetVariant of 1,000 distinct keyword sets, all cached, against a bare open-addressing
// look-up of the same sets in a plain array (goal: within 1.5x); FindBestVariant over 32
// variants against a loop of the same population counts (goal: within 1.3x). Ratios are
// printed last. The cache's hash is the engine's fixed one: the baseline uses it too, so
// that the ratio shows what the program costs around the look-up.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Shaders/Program.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kRequests = 1000;
const int kVariants = 32;

// The bare table: the cache's own arrangement (the same hash, triangular probing over a
// power-of-two array at most half full, the all-ones set as the empty key) in a plain
// array, without the program around it.
class BareTable
{
public:
    explicit BareTable(const std::vector<uint64_t>& keys)
    {
        size_t size = 32;
        while (size <= keys.size() * 2)
            size *= 2;
        m_Buckets.assign(size, Bucket{~uint64_t(0), nullptr});
        for (uint64_t key : keys)
        {
            size_t bucket = Glintmark::VariantCache::Hash(key) & (m_Buckets.size() - 1);
            for (size_t step = 1; m_Buckets[bucket].key != ~uint64_t(0); ++step)
                bucket = (bucket + step) & (m_Buckets.size() - 1);
            m_Buckets[bucket] = Bucket{key, &m_Buckets};
        }
    }
    const void* Find(uint64_t key) const
    {
        size_t bucket = Glintmark::VariantCache::Hash(key) & (m_Buckets.size() - 1);
        for (size_t step = 1;; ++step)
        {
            if (m_Buckets[bucket].key == key)
                return m_Buckets[bucket].value;
            if (m_Buckets[bucket].key == ~uint64_t(0))
                return nullptr;
            bucket = (bucket + step) & (m_Buckets.size() - 1);
        }
    }

private:
    struct Bucket
    {
        uint64_t key;
        const void* value;
    };

    std::vector<Bucket> m_Buckets;
};

struct ProgramReleaser
{
    void operator()(Glintmark::Program* program) const { program->Release(); }
};

struct Setup
{
    std::vector<uint64_t> requests;
    std::vector<uint64_t> variantMasks;
    std::unique_ptr<Glintmark::Program, ProgramReleaser> program;
    std::unique_ptr<BareTable> table;

    Setup()
    {
        // Keyword sets as the render loops make them: a few of the low keywords at a time.
        std::mt19937_64 random(52);
        while (requests.size() < (size_t)kRequests)
        {
            uint64_t mask = random() & random() & random() & 0x3FFFFFFFFFull;
            if (std::find(requests.begin(), requests.end(), mask) == requests.end())
                requests.push_back(mask);
        }
        // Without a device every variant is kept.
        program.reset(new Glintmark::Program(kVariants, kShaderFragment));
        for (int i = 0; i < kVariants; ++i)
        {
            variantMasks.push_back(random() & random() & random() & 0x3FFFFFFFFull);
            ShaderKeywordSet mask;
            mask.SetMask(variantMasks.back());
            program->AddVariant(new Glintmark::SubProgram("", nullptr), mask);
        }
        for (uint64_t request : requests)
        {
            ShaderKeywordSet mask;
            mask.SetMask(request);
            program->GetVariant(mask);
        }
        table = std::make_unique<BareTable>(requests);
    }
};

Setup& GetSetup()
{
    static Setup setup;
    return setup;
}

void BareLookupOf1000Sets(benchmark::State& state)
{
    Setup& setup = GetSetup();
    for (auto _ : state)
        for (uint64_t request : setup.requests)
            benchmark::DoNotOptimize(setup.table->Find(request));
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void CachedGetVariantOf1000Sets(benchmark::State& state)
{
    Setup& setup = GetSetup();
    Glintmark::Program& program = *setup.program;
    for (auto _ : state)
        for (uint64_t request : setup.requests)
        {
            ShaderKeywordSet mask;
            mask.SetMask(request);
            benchmark::DoNotOptimize(program.GetVariant(mask));
        }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void PopcountLoopOver32Masks(benchmark::State& state)
{
    Setup& setup = GetSetup();
    size_t next = 0;
    for (auto _ : state)
    {
        const uint64_t requested = setup.requests[next];
        next = (next + 1) % setup.requests.size();
        int bestScore = INT_MIN;
        size_t best = 0;
        for (size_t i = 0; i < setup.variantMasks.size(); ++i)
        {
            const uint64_t variant = setup.variantMasks[i];
            const int score = std::popcount(requested & variant) - 16 * std::popcount(~requested & variant);
            if (score > bestScore)
            {
                bestScore = score;
                best = i;
            }
        }
        benchmark::DoNotOptimize(best);
    }
}

void FindBestVariantOf32(benchmark::State& state)
{
    Setup& setup = GetSetup();
    size_t next = 0;
    for (auto _ : state)
    {
        ShaderKeywordSet mask;
        mask.SetMask(setup.requests[next]);
        next = (next + 1) % setup.requests.size();
        benchmark::DoNotOptimize(setup.program->FindBestVariant(mask));
    }
}

BENCHMARK(BareLookupOf1000Sets);
BENCHMARK(CachedGetVariantOf1000Sets);
BENCHMARK(PopcountLoopOver32Masks);
BENCHMARK(FindBestVariantOf32);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"CachedGetVariantOf1000Sets", "BareLookupOf1000Sets", 1.5},
                                        {"FindBestVariantOf32", "PopcountLoopOver32Masks", 1.3}});
}
