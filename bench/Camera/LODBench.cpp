// 10,000 LOD groups of three levels registered with the LOD group manager, spread around a
// camera. LODGroupManager::ComputeLODs for the camera against a bare loop over the same
// entries that makes the same squared-distance comparisons (the culling distance, then each
// level's switch distance) and writes the chosen level's bit (goal: at most twice its time).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kGroupCount = 10000;

struct Fixture
{
    SceneCullingParameters parameters;
    std::vector<uint8_t> masks;
    std::vector<float> fades;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        // Groups of sizes 0.5 to 4 within 60 of the camera: near ones show level 0, the far
        // ones nothing, the rest levels 1 and 2; every tenth has a fade band.
        std::mt19937 random(5);
        std::uniform_real_distribution<float> position(-60.0f, 60.0f);
        std::uniform_real_distribution<float> size(0.5f, 4.0f);
        for (int i = 0; i < kGroupCount; ++i)
        {
            Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Group", "Transform", "LODGroup", nullptr);
            gameObject->GetTransform()->SetWorldPosition(Vector3f(position(random), position(random), position(random)));
            LODGroup* group = gameObject->QueryComponent<LODGroup>();
            group->SetSize(size(random));
            if (i % 10 == 0)
                group->SetScreenRelativeTransitionHeight(0.05f);
        }
        parameters.fieldOfView = 60.0f;
        parameters.lodPosition = Vector3f(0.0f, 0.0f, 0.0f);
        masks.resize((size_t)GetLODGroupManager().GetLODGroupCount());
        fades.resize(masks.size());
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void ComputeLODs(benchmark::State& state)
{
    Fixture& f = GetFixture();
    const LODGroupManager& manager = GetLODGroupManager();
    for (auto _ : state)
    {
        manager.ComputeLODs(f.parameters, f.masks.data(), f.fades.data());
        benchmark::DoNotOptimize(f.masks.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGroupCount);
}

void BareLoop(benchmark::State& state)
{
    Fixture& f = GetFixture();
    const LODGroupManager& manager = GetLODGroupManager();
    const LODGroupEntry* entries = &manager.GetEntry(0);
    const int count = manager.GetLODGroupCount();
    const float factor = 2.0f * 0.57735027f;
    const float sqrFactor = factor * factor;
    const Vector3f camera = f.parameters.lodPosition;
    uint8_t* masks = f.masks.data();
    for (auto _ : state)
    {
        for (int index = 1; index < count; ++index)
        {
            const LODGroupEntry& entry = entries[index];
            const float q = sqrFactor * SqrMagnitude(entry.worldReferencePoint - camera);
            uint8_t mask = 0;
            if (q <= entry.sqrCullingDistance)
                for (int level = 0; level < entry.levelCount; ++level)
                    if (q < entry.switchDistances[level] * entry.switchDistances[level])
                    {
                        mask = (uint8_t)(1u << level);
                        break;
                    }
            masks[index] = mask;
        }
        benchmark::DoNotOptimize(masks);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGroupCount);
}

BENCHMARK(ComputeLODs);
BENCHMARK(BareLoop);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"ComputeLODs", "BareLoop", 2.0}});
}
