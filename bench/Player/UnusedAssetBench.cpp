// The unused-asset collection over 100,000 loaded objects against one pass over the
// instance-identifier map that reads each object's class (the least any collection must
// do). 99,000 objects are DontSave and survive; 1,000 that nothing holds are made again
// before each run, outside the timing, and destroyed by it. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Misc/UnusedAssetCollection.h"
#include "support/EngineStart.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kObjectCount = 100000;
const int kUnusedCount = 1000;

int Swallow(int, const char*, va_list)
{
    return 0;
}

Object* NewObject()
{
    return CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
}

struct Fixture
{
    std::vector<Object*> kept;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        SetConsoleOutputHook(Swallow);
        for (int i = 0; i < kObjectCount - kUnusedCount; ++i)
        {
            Object* object = NewObject();
            object->SetHideFlags(kDontSave);
            kept.push_back(object);
        }
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void CollectUnusedAssetsOver100000(benchmark::State& state)
{
    GetFixture();
    const size_t objectsBefore = GetInstanceIDMap()->size();
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < kUnusedCount; ++i)
            NewObject();
        state.ResumeTiming();
        CollectUnusedAssets(true);
    }
    // Each collection destroyed the 1,000 objects made before it, and nothing else.
    if (GetInstanceIDMap()->size() != objectsBefore)
        state.SkipWithError("the collection left another number of objects");
    state.SetItemsProcessed(state.iterations() * (int64_t)kObjectCount);
}

void IdentifierMapPassOver100000(benchmark::State& state)
{
    GetFixture();
    std::vector<Object*> unused;
    for (int i = 0; i < kUnusedCount; ++i)
        unused.push_back(NewObject());
    for (auto _ : state)
    {
        InstanceIDMap* map = GetInstanceIDMap();
        for (InstanceIDMap::iterator it = map->begin(); it != map->end(); ++it)
            benchmark::DoNotOptimize(it->second->GetCachedClassID());
    }
    for (Object* object : unused)
        DeleteObject(object);
    state.SetItemsProcessed(state.iterations() * (int64_t)kObjectCount);
}
}

BENCHMARK(CollectUnusedAssetsOver100000)->Unit(benchmark::kMillisecond);
BENCHMARK(IdentifierMapPassOver100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"CollectUnusedAssetsOver100000", "IdentifierMapPassOver100000", 6.0}});
}
