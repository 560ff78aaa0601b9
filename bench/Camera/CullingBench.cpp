// 10,000 renderers in the renderer scene culled by a camera. The scene pass's frustum pass
// with its node test (CullRendererSets) against a plain loop of the same
// IntersectAABBPlaneBounds tests over the same bounds, writing the same index list (goal: at
// most 1.5 times its time); and the whole Camera::Cull of the same scene, its visible-node
// records included, against the same loop (goal: at most 3). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kRendererCount = 10000;

struct Fixture
{
    Camera* camera = nullptr;
    // The parameters the camera culls with, and lists to fill.
    CullResults prepared;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
        // Boxes all around a camera at the origin looking along +z (far plane 100): about one in
        // sixteen lies in its view.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> position(-60.0f, 60.0f);
        for (int i = 0; i < kRendererCount; ++i)
        {
            Ormel::GameObject* box = CreateGameObjectWithComponents("Box", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            box->GetTransform()->SetWorldPosition(Vector3f(position(random), position(random), position(random)));
            box->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
        }
        // The renderers join the scene at the frame's renderer update.
        Renderer::UpdateAllRenderers();
        Ormel::GameObject* viewer = CreateGameObjectWithComponents("Viewer", "Transform", "Camera", nullptr);
        camera = viewer->QueryComponent<Camera>();
        camera->SetFar(100.0f);
        // Bounds up to date, and the parameters of the camera's cull kept for the scene pass.
        camera->Cull(prepared);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void CullSceneFrustumPass(benchmark::State& state)
{
    Fixture& f = GetFixture();
    SceneCullingParameters& parameters = f.prepared.sceneCullParameters;
    for (auto _ : state)
    {
        CullRendererSets(parameters, f.prepared);
        benchmark::DoNotOptimize(f.prepared.visibleLists[kDynamicRenderers].size);
    }
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

void PlainLoop(benchmark::State& state)
{
    Fixture& f = GetFixture();
    const SceneCullingParameters& parameters = f.prepared.sceneCullParameters;
    const AABB* bounds = parameters.renderers[kDynamicRenderers].bounds;
    const int count = parameters.renderers[kDynamicRenderers].count;
    IndexList& list = f.prepared.visibleLists[kDynamicRenderers];
    for (auto _ : state)
    {
        int size = 0;
        for (int i = 0; i < count; ++i)
            if (IntersectAABBPlaneBounds(bounds[i], parameters.cullingPlanes, parameters.cullingPlaneCount))
                list.indices[size++] = i;
        list.size = size;
        benchmark::DoNotOptimize(list.size);
    }
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

void WholeCameraCull(benchmark::State& state)
{
    Fixture& f = GetFixture();
    size_t visible = 0;
    for (auto _ : state)
    {
        CullResults results;
        f.camera->Cull(results);
        visible = results.nodes.size();
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = (double)visible;
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

BENCHMARK(CullSceneFrustumPass);
BENCHMARK(PlainLoop);
BENCHMARK(WholeCameraCull);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"CullSceneFrustumPass", "PlainLoop", 1.5},
                                        {"WholeCameraCull", "PlainLoop", 3.0}});
}
