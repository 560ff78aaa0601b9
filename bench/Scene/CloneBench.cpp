// Instantiating a hierarchy of 1,000 game objects (each with its Transform, ten children a
// node) against writing and reading the same objects' bytes through the binary transfers
// into objects that already exist: what cloning adds to the transfer is the creation of
// the copies, the remap of their references and their activation. Each run also reports
// the engine allocations per iteration (the entry points are wrapped at link time), so
// that the block writer's reuse shows: its blocks are taken once per clone, not per object.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/MemoryCacherReadBlocks.h"
#include "support/EngineStart.h"
#include "bench/common/RatioMain.h"
#include "support/EngineAllocationCounter.h"

namespace
{
const int kObjectCount = 1000;
const int kChildrenPerNode = 10;

struct Fixture
{
    Ormel::GameObject* root = nullptr;
    // Every object of the hierarchy, and a second object of the same class for each, which
    // the baseline reads the bytes back into.
    std::vector<Object*> sources;
    std::vector<Object*> targets;

    Fixture()
    {
        std::vector<Ormel::GameObject*> gameObjects;
        for (int i = 0; i < kObjectCount; ++i)
        {
            Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Node", "Transform", nullptr);
            gameObject->GetTransform()->SetLocalPosition(Vector3f((float)i, 1.0f, 2.0f));
            if (i > 0)
                gameObject->GetTransform()->SetParent(gameObjects[(size_t)(i - 1) / kChildrenPerNode]->GetTransform(),
                                                      kLocalPositionStays);
            gameObjects.push_back(gameObject);
        }
        root = gameObjects.front();
        for (Ormel::GameObject* gameObject : gameObjects)
            for (Object* object : {static_cast<Object*>(gameObject), static_cast<Object*>(gameObject->GetTransform())})
            {
                sources.push_back(object);
                targets.push_back(CreateObjectOfClass(object->GetClassID(), 0, kMemBaseObject, kCreateObjectDefault));
            }
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void ReportAllocations(benchmark::State& state, int64_t allocations)
{
    state.counters["allocations"] = benchmark::Counter((double)allocations, benchmark::Counter::kAvgIterations);
}

void InstantiateHierarchy1000(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    int64_t allocations = 0;
    for (auto _ : state)
    {
        int64_t before = EngineAllocationCount();
        Object* copy = CloneObject(*fixture.root);
        allocations += EngineAllocationCount() - before;
        state.PauseTiming();
        DestroyObjectImmediateChecked(copy, false);
        state.ResumeTiming();
    }
    ReportAllocations(state, allocations);
}

// The same objects' bytes through the same kind of writer and reader, into objects that
// exist already.
void TransferSameBytes1000(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    int64_t allocations = 0;
    for (auto _ : state)
    {
        int64_t before = EngineAllocationCount();
        BlockMemoryCacheWriter blocks(kMemTempAlloc);
        for (size_t i = 0; i < fixture.sources.size(); ++i)
        {
            BinaryWriteTransfer writer(kTransferIgnoreHierarchyLinks, kCurrentTargetPlatform);
            writer.GetCachedWriter().Begin(blocks);
            fixture.sources[i]->TransferWrite(writer);
            writer.GetCachedWriter().End();
            MemoryCacherReadBlocks stream(blocks.GetBlocks(), blocks.GetLength(), kMemoryCacheBlockSize);
            BinaryReadTransfer reader(kTransferIgnoreHierarchyLinks);
            reader.GetCachedReader().Begin(stream, 0, blocks.GetLength());
            fixture.targets[i]->TransferRead(reader);
            reader.GetCachedReader().End();
        }
        allocations += EngineAllocationCount() - before;
    }
    ReportAllocations(state, allocations);
}

BENCHMARK(InstantiateHierarchy1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TransferSameBytes1000)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    GetFixture();
    return ormel::bench::RunWithRatios(argc, argv, {{"InstantiateHierarchy1000", "TransferSameBytes1000", 6.0}});
}
