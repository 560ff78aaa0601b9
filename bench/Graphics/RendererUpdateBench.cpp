// 10,000 mesh renderers in the renderer scene, every one moved and queued for its update.
// Renderer::UpdateAllRenderers (each renderer's matrix taken again from its transform, its
// bounds moved and written into its scene node) against a bare loop of TransformAABB over the
// same local bounds and matrices (goal: at most twice its time). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kRendererCount = 10000;

bool CloseBoxes(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(a.m_Center[axis] - b.m_Center[axis]) > 1e-3f || std::fabs(a.m_Extent[axis] - b.m_Extent[axis]) > 1e-3f)
            return false;
    return true;
}

struct Fixture
{
    std::vector<MeshRenderer*> renderers;
    std::vector<Matrix4x4f> matrices;
    std::vector<AABB> results;
    AABB local;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        local = AABB(Vector3f(0.25f, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        mesh->SetBounds(local);
        std::mt19937 random(5);
        std::uniform_real_distribution<float> position(-60.0f, 60.0f);
        for (int i = 0; i < kRendererCount; ++i)
        {
            Ormel::GameObject* box = CreateGameObjectWithComponents("Box", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            Transform* transform = box->GetTransform();
            transform->SetWorldPosition(Vector3f(position(random), position(random), position(random)));
            transform->SetLocalRotation(EulerToQuaternion(Vector3f(0.1f * (float)(i % 7), 0.2f, 0.0f)));
            box->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
            renderers.push_back(box->QueryComponent<MeshRenderer>());
            Matrix4x4f matrix;
            transform->ComputeLocalToWorld(matrix);
            matrices.push_back(matrix);
        }
        results.resize(kRendererCount);
        Renderer::UpdateAllRenderers();
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void UpdateAllRenderers(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        state.PauseTiming();
        // The frame's cull has taken the marked bounds since the last update.
        GetRendererScene().RecalculateDirtyBounds();
        // What a move does to each: its matrix out of date, its node marked, its update queued.
        for (MeshRenderer* renderer : f.renderers)
        {
            renderer->SetMatrixDirty();
            renderer->SetNeedsUpdate(true);
        }
        state.ResumeTiming();
        Renderer::UpdateAllRenderers();
        benchmark::ClobberMemory();
    }
    // Every renderer was updated: unlisted, its data current, its node holding its moved bounds.
    for (int i = 0; i < kRendererCount; ++i)
    {
        MeshRenderer* renderer = f.renderers[(size_t)i];
        AABB expected;
        TransformAABB(f.local, f.matrices[(size_t)i], expected);
        const AABB& node = GetRendererScene().GetNodeBounds(renderer->GetSceneHandle());
        if (renderer->IsInUpdateList() || renderer->IsTransformInfoOutOfDate() || !renderer->IsInScene() ||
            !CloseBoxes(node, expected))
        {
            state.SkipWithError("a renderer was not updated");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

void BareTransformAABB(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        for (int i = 0; i < kRendererCount; ++i)
            TransformAABB(f.local, f.matrices[(size_t)i], f.results[(size_t)i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

BENCHMARK(UpdateAllRenderers);
BENCHMARK(BareTransformAABB);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"UpdateAllRenderers", "BareTransformAABB", 2.0}});
}
