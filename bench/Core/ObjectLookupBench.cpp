// FindObjectByInstanceID over 100,000 live objects against std::unordered_map::find on the
// same keys, in the same order. Both look every live identifier up once per iteration,
// in a shuffled order so that neither gets a sequential walk for free; a miss pass over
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

void FindObjectByInstanceIDHits(benchmark::State& state)
{
    FindObjectByInstanceIDs(state, GetFixture().hits);
}

void UnorderedMapFindHits(benchmark::State& state)
{
    UnorderedMapFind(state, GetFixture().hits);
}

void FindObjectByInstanceIDMisses(benchmark::State& state)
{
    FindObjectByInstanceIDs(state, GetFixture().misses);
}

void UnorderedMapFindMisses(benchmark::State& state)
{
    UnorderedMapFind(state, GetFixture().misses);
}

BENCHMARK(FindObjectByInstanceIDHits);
BENCHMARK(UnorderedMapFindHits);
BENCHMARK(FindObjectByInstanceIDMisses);
BENCHMARK(UnorderedMapFindMisses);
}

int main(int argc, char** argv)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    GetFixture();
    int result = ormel::bench::RunWithRatios(argc, argv,
                                             {{"FindObjectByInstanceIDHits", "UnorderedMapFindHits"},
                                              {"FindObjectByInstanceIDMisses", "UnorderedMapFindMisses"}});
    return result;
}
