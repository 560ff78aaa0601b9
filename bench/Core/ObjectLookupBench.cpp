// FindObjectByInstanceID over 100,000 live objects against two baselines on the same keys,
// in the same order: a bare probe of the same open-addressing table (a copy of the
// identifier map's buckets, the same hash and probe sequence, nothing else), and
// std::unordered_map::find. Each looks every live identifier up once per iteration, in a
// shuffled order so that none gets a sequential walk for free; a miss pass over
// identifiers that no object holds is measured too. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kObjectCount = 100000;

struct Fixture
{
    std::vector<Object*> objects;
    std::vector<InstanceID> hits;
    std::vector<InstanceID> misses;
    std::unordered_map<InstanceID, Object*> baseline;
    // The identifier map's buckets, each entry in the bucket the map keeps it in.
    std::vector<OpenHashMapEntry<InstanceID, Object*>> buckets;

    Fixture()
    {
        for (int i = 0; i < kObjectCount; ++i)
        {
            Object* object = CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
            objects.push_back(object);
            hits.push_back(object->GetInstanceID());
            misses.push_back(object->GetInstanceID() - 2 * kObjectCount);
            baseline.emplace(object->GetInstanceID(), object);
        }
        const InstanceIDMap& map = *GetInstanceIDMap();
        buckets.assign(map.bucket_count(), {kInstanceIDMapEmptyKey, nullptr});
        for (auto it = map.begin(); it != map.end(); ++it)
            buckets[map.bucket_of(it)] = *it;
        std::mt19937 random(42);
        std::shuffle(hits.begin(), hits.end(), random);
        std::shuffle(misses.begin(), misses.end(), random);
    }
    ~Fixture()
    {
        for (Object* object : objects)
            DeleteObject(object);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void FindObjectByInstanceIDs(benchmark::State& state, const std::vector<InstanceID>& keys)
{
    for (auto _ : state)
        for (InstanceID key : keys)
            benchmark::DoNotOptimize(FindObjectByInstanceID(key));
    state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
}

void UnorderedMapFind(benchmark::State& state, const std::vector<InstanceID>& keys)
{
    const std::unordered_map<InstanceID, Object*>& map = GetFixture().baseline;
    for (auto _ : state)
        for (InstanceID key : keys)
        {
            auto found = map.find(key);
            benchmark::DoNotOptimize(found != map.end() ? found->second : nullptr);
        }
    state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
}

// The least a lookup in the table can do: hash, then compare keys along the probe
// sequence until the key or an empty bucket.
[[gnu::noinline]] Object* BareProbe(const OpenHashMapEntry<InstanceID, Object*>* buckets, size_t mask, InstanceID key)
{
    size_t bucket = JenkinsHash32((uint32_t)key) & mask;
    for (size_t probe = 1;; ++probe)
    {
        InstanceID here = buckets[bucket].first;
        if (here == key)
            return buckets[bucket].second;
        if (here == kInstanceIDMapEmptyKey)
            return nullptr;
        bucket = (bucket + probe) & mask;
    }
}

void BareProbes(benchmark::State& state, const std::vector<InstanceID>& keys)
{
    const auto& buckets = GetFixture().buckets;
    const size_t mask = buckets.size() - 1;
    for (auto _ : state)
        for (InstanceID key : keys)
            benchmark::DoNotOptimize(BareProbe(buckets.data(), mask, key));
    state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
}

void FindObjectByInstanceIDHits(benchmark::State& state)
{
    FindObjectByInstanceIDs(state, GetFixture().hits);
}

void UnorderedMapFindHits(benchmark::State& state)
{
    UnorderedMapFind(state, GetFixture().hits);
}

void BareProbeHits(benchmark::State& state)
{
    BareProbes(state, GetFixture().hits);
}

void FindObjectByInstanceIDMisses(benchmark::State& state)
{
    FindObjectByInstanceIDs(state, GetFixture().misses);
}

void UnorderedMapFindMisses(benchmark::State& state)
{
    UnorderedMapFind(state, GetFixture().misses);
}

void BareProbeMisses(benchmark::State& state)
{
    BareProbes(state, GetFixture().misses);
}

BENCHMARK(FindObjectByInstanceIDHits);
BENCHMARK(BareProbeHits);
BENCHMARK(UnorderedMapFindHits);
BENCHMARK(FindObjectByInstanceIDMisses);
BENCHMARK(BareProbeMisses);
BENCHMARK(UnorderedMapFindMisses);
}

int main(int argc, char** argv)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    GetFixture();
    int result = ormel::bench::RunWithRatios(argc, argv,
                                             {{"FindObjectByInstanceIDHits", "BareProbeHits", 1.5},
                                              {"FindObjectByInstanceIDMisses", "BareProbeMisses", 1.5},
                                              {"FindObjectByInstanceIDHits", "UnorderedMapFindHits"},
                                              {"FindObjectByInstanceIDMisses", "UnorderedMapFindMisses"}});
    return result;
}
