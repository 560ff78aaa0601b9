// The forward path's per-object lights: ComputeObjectForwardLights for 1,000 objects, each
// touched by the same 16 point lights (two pixel lights, the quality level "Good" allows), the
// records appended to one light-data buffer as a render loop does; against std::sort of 16
// floats per object, copied from a table of the same size (goal: at most 3 times its time).
// Ratios are printed last.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kObjectCount = 1000;
// This count sizes the index list, the baseline's table and its local array alike, so changing it
// moves the workload of both benchmarks together.
const int kLightCount = 16;
const int kPixelLightCount = 2;

// Built once and shared by both benchmarks: the lights, indices and nodes feed the engine's side,
// the importances feed the baseline. The timed loops rewrite only the buffer.
struct Fixture
{
    ActiveLights lights{kMemTempAlloc};
    std::vector<uint32_t> indices;
    std::vector<VisibleNode> nodes;
    dynamic_array<uint8_t> buffer;
    std::vector<float> importances;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        // The fixed seed gives repeated runs the same random sequence, so their timings compare
        // the same scene.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(-20.0f, 20.0f);
        std::uniform_real_distribution<float> unit(0.2f, 1.0f);
        for (int i = 0; i < kLightCount; ++i)
        {
            Ormel::GameObject* lamp = CreateGameObjectWithComponents("Lamp", "Transform", "Light", nullptr);
            lamp->GetTransform()->SetWorldPosition(Vector3f(place(random), place(random), place(random)));
            Light* light = lamp->QueryComponent<Light>();
            // The unit draw lies between 0.2 and 1, so ranges run from 17 to 25.
            light->SetRange(15.0f + 10.0f * unit(random));
            light->SetColor(ColorRGBAf(unit(random), unit(random), unit(random), 1.0f));
            ActiveLight& active = lights.lights.emplace_back();
            active.light = light;
            active.lightType = Light::kPoint;
            active.cullingMask = light->GetCullingMask();
            active.isOnScreen = true;
            // Index i names entry i of the light list, so indices and entries have to be appended
            // in step.
            indices.push_back((uint32_t)i);
        }
        // Every entry added above is a point light, so this count equals the length of the list.
        lights.numPointLights = kLightCount;
        for (int i = 0; i < kObjectCount; ++i)
        {
            Ormel::GameObject* box = CreateGameObjectWithComponents("Box", "Transform", "MeshRenderer", nullptr);
            box->GetTransform()->SetWorldPosition(Vector3f(place(random), place(random), place(random)));
            MeshRenderer* renderer = box->QueryComponent<MeshRenderer>();
            VisibleNode node;
            node.renderer = renderer;
            // Taken after the position is set, because the node holds its own transform info and
            // the timed loop does not refresh it.
            node.transformInfo = renderer->GetUpdatedTransformInfo();
            // The box has no MeshFilter to supply a mesh, so its bounds are written by hand: half
            // extents of 0.5 make a unit cube around the origin.
            node.transformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
            node.renderLoopData = 0;
            nodes.push_back(node);
        }
        std::uniform_real_distribution<float> importance(0.0f, 1.0f);
        // One flat table of 16,000 floats, in which object i owns the 16 values starting at 16 *
        // i.
        for (int i = 0; i < kObjectCount * kLightCount; ++i)
            importances.push_back(importance(random));
        // Room for 512 bytes per object, 512,000 in all, is set aside here so that records within
        // that size need no growth during timing.
        buffer.reserve((size_t)kObjectCount * 512);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void ComputeForwardLights(benchmark::State& state)
{
    Fixture& f = GetFixture();
    const ColorRGBAf ambient(0.2f, 0.2f, 0.2f, 1.0f);
    for (auto _ : state)
    {
        // Each iteration starts from an empty buffer; otherwise the records of all iterations
        // would pile up in it.
        f.buffer.resize_uninitialized(0);
        for (const VisibleNode& node : f.nodes)
            ComputeObjectForwardLights(f.buffer, f.indices.data(), kLightCount, f.lights, node, false, false, false,
                                       kPixelLightCount, false, ambient);
        benchmark::DoNotOptimize(f.buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void SortSixteenFloats(benchmark::State& state)
{
    Fixture& f = GetFixture();
    float values[kLightCount];
    for (auto _ : state)
    {
        for (int object = 0; object < kObjectCount; ++object)
        {
            // std::sort works in place, so each object gets a fresh copy and later iterations
            // never sort already sorted values. Object 2, for example, copies elements 32 to 47.
            std::copy(f.importances.begin() + object * kLightCount, f.importances.begin() + (object + 1) * kLightCount,
                      values);
            std::sort(values, values + kLightCount);
            benchmark::DoNotOptimize(values);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

BENCHMARK(ComputeForwardLights);
BENCHMARK(SortSixteenFloats);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"ComputeForwardLights", "SortSixteenFloats", 3.0}});
}
