// 10,000 mesh renderers in the renderer scene, every one moved and queued for its update.
// Renderer::UpdateAllRenderers (each renderer's matrix taken again from its transform, its
// bounds moved and written into its scene node) against a bare loop of TransformAABB over the
// same local bounds and matrices, without a goal (see below). The goals are checked on paired
// timings, printed last after the medians' ratios.
//
// RefreshMovedBounds is the case the engine has for moved renderers, which never enter the update
// list: the scene's refresh of the nodes a move marked, each renderer's transform data brought up
// to date through its bounds (goal: at most eight times the bare boxes, which holds the
// look-ahead).
//
// BareWalkOfTheRenderers is the least a walk over the same objects does, as plain code: each
// renderer in the update list's order, its enabled flag and its game object's activity read, its
// transform taken from the head of the component list, the cached matrix copied into a record of
// the renderer's transform data, the mesh's bounds moved by it and written with the layer and
// messages into nodes laid out as the scene's; the objects' lines are asked for ahead as the
// walk asks for them. The boxes from one array of matrices leave all of that out (a walk reads
// about ten lines a renderer in four objects apart in memory, the boxes a line and a quarter in
// order), so the walk and the refresh are judged against it (goal: at most twice its time); the
// ratios against the bare boxes are reported beside it.
//
// Two rows without a goal measure how far a walk over dense per-renderer records (local bounds,
// a pointer to the matrix, the scene node's index) could go: once with the pointers into the
// transforms where they lie, once into one array of the same matrices. Their difference is
// what the transforms' layout costs, which no change to the walk alone removes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RendererFetch.h"
#include "Runtime/Graphics/SceneNode.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/PairedRatio.h"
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

// Untimed, before each walk.
void MarkEveryRendererMoved(Fixture& f)
{
    // The frame's cull has taken the marked bounds since the last update.
    GetRendererScene().RecalculateDirtyBounds();
    // What a move does to each: its matrix out of date, its node marked, its update queued.
    for (MeshRenderer* renderer : f.renderers)
    {
        renderer->SetMatrixDirty();
        renderer->SetNeedsUpdate(true);
    }
}

// Whether every renderer was updated: unlisted, its data current, its node holding its moved
// bounds.
bool EveryRendererUpdated(const Fixture& f)
{
    for (int i = 0; i < kRendererCount; ++i)
    {
        MeshRenderer* renderer = f.renderers[(size_t)i];
        AABB expected;
        TransformAABB(f.local, f.matrices[(size_t)i], expected);
        const AABB& node = GetRendererScene().GetNodeBounds(renderer->GetSceneHandle());
        if (renderer->IsInUpdateList() || renderer->IsTransformInfoOutOfDate() || !renderer->IsInScene() ||
            !CloseBoxes(node, expected))
            return false;
    }
    return true;
}

void UpdateAllRenderers(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        state.PauseTiming();
        MarkEveryRendererMoved(f);
        state.ResumeTiming();
        Renderer::UpdateAllRenderers();
        benchmark::ClobberMemory();
    }
    if (!EveryRendererUpdated(f))
        state.SkipWithError("a renderer was not updated");
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

// The case the engine has for moved renderers: a move marks each renderer's matrix and its scene
// node, and the scene takes the marked nodes' bounds from their renderers before the cull.
// Untimed, before each refresh: the marks of the last one taken, every renderer moved again.
void MarkEveryNodeMoved(Fixture& f)
{
    GetRendererScene().RecalculateDirtyBounds();
    for (MeshRenderer* renderer : f.renderers)
        renderer->SetMatrixDirty();
}

// Whether every node holds its renderer's moved bounds, and the renderer's data is current.
bool EveryNodeRefreshed(const Fixture& f)
{
    for (int i = 0; i < kRendererCount; ++i)
    {
        MeshRenderer* renderer = f.renderers[(size_t)i];
        AABB expected;
        TransformAABB(f.local, f.matrices[(size_t)i], expected);
        if (renderer->IsTransformInfoOutOfDate() ||
            !CloseBoxes(GetRendererScene().GetNodeBounds(renderer->GetSceneHandle()), expected))
            return false;
    }
    return true;
}

void RefreshMovedBounds(benchmark::State& state)
{
    Fixture& f = GetFixture();
    RendererScene& scene = GetRendererScene();
    for (auto _ : state)
    {
        state.PauseTiming();
        MarkEveryNodeMoved(f);
        state.ResumeTiming();
        scene.RecalculateDirtyBounds();
        benchmark::ClobberMemory();
    }
    if (!EveryNodeRefreshed(f))
        state.SkipWithError("a marked node's bounds were not refreshed");
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

void BareBoxesOnce(Fixture& f)
{
    for (int i = 0; i < kRendererCount; ++i)
        TransformAABB(f.local, f.matrices[(size_t)i], f.results[(size_t)i]);
    benchmark::ClobberMemory();
}

void BareTransformAABB(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
        BareBoxesOnce(f);
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

// The least a walk over the same renderers does (the header says what), into records and nodes
// of the bench's own, with the walk's untimed marking before it so that the caches hold what they
// hold there.
struct BareWalkState
{
    std::vector<MeshRenderer*> order; // the update list's order: the walk takes it from the back
    std::vector<TransformInfo> infos;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    size_t walked = 0;
};

BareWalkState& GetBareWalk()
{
    static BareWalkState* walk = []
    {
        BareWalkState* state = new BareWalkState;
        state->order = GetFixture().renderers;
        state->infos.resize(state->order.size());
        state->nodes.resize(state->order.size());
        state->bounds.resize(state->order.size());
        return state;
    }();
    return *walk;
}

void MarkForTheBareWalk(Fixture& f)
{
    MarkEveryRendererMoved(f);
    for (MeshRenderer* renderer : f.renderers)
        renderer->SetNeedsUpdate(false);
}

void BareWalkOnce(BareWalkState& w)
{
    MeshRenderer* const* order = w.order.data();
    size_t walked = 0;
    for (size_t turn = w.order.size(); turn-- > 0;)
    {
        renderer_fetch::FetchAhead([order, turn](size_t ahead) -> const Renderer*
                                   { return turn >= ahead ? order[turn - ahead] : nullptr; });
        MeshRenderer* renderer = order[turn];
        Ormel::GameObject* gameObject = renderer->GetGameObjectIfResolved();
        if (!renderer->IsEnabled() || gameObject == nullptr || !gameObject->IsActiveInHierarchy())
            continue;
        Transform* transform = static_cast<Transform*>(gameObject->GetComponentListInternal()[0].component.Resolve());
        TransformInfo& info = w.infos[turn];
        info.transformType = transform->ComputeLocalToWorld(info.worldMatrix);
        info.localAABB = renderer->GetMesh()->GetBounds();
        TransformAABB(info.localAABB, info.worldMatrix, info.worldAABB);
        const size_t handle = (size_t)renderer->GetSceneHandle();
        w.bounds[handle] = info.worldAABB;
        SceneNode& node = w.nodes[handle];
        node.layer = (int32_t)gameObject->GetLayer();
        node.wantsWillRenderObject = (gameObject->GetSupportedMessages() & kSupportsWillRenderObject) != 0;
        node.boundsDirty = false;
        ++walked;
    }
    w.walked = walked;
    benchmark::ClobberMemory();
}

// Whether the bare walk took every renderer and wrote its box where its node lies.
bool BareWalkDone(const Fixture& f, const BareWalkState& w)
{
    if (w.walked != f.renderers.size())
        return false;
    for (size_t i = 0; i < f.renderers.size(); ++i)
    {
        AABB expected;
        TransformAABB(f.local, f.matrices[i], expected);
        if (!CloseBoxes(w.bounds[(size_t)f.renderers[i]->GetSceneHandle()], expected))
            return false;
    }
    return true;
}

void BareWalkOfTheRenderers(benchmark::State& state)
{
    Fixture& f = GetFixture();
    BareWalkState& w = GetBareWalk();
    for (auto _ : state)
    {
        state.PauseTiming();
        MarkForTheBareWalk(f);
        state.ResumeTiming();
        BareWalkOnce(w);
    }
    if (!BareWalkDone(f, w))
        state.SkipWithError("the bare walk did not move every box");
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

// What a walk over dense records has left to do: a record per renderer, walked in the update
// walk's order (from the back), its box moved by the matrix it points to and written with the
// node's cleared mark into arrays laid out as the scene's.
struct DenseBoundsRecord
{
    AABB local;
    const Matrix4x4f* matrix;
    int node;
};

void DenseBoundsWalk(benchmark::State& state, bool matricesInOneArray)
{
    Fixture& f = GetFixture();
    std::vector<DenseBoundsRecord> records;
    for (size_t i = 0; i < f.renderers.size(); ++i)
    {
        const Matrix4x4f* matrix = matricesInOneArray
                                       ? &f.matrices[i]
                                       : &f.renderers[i]->GetGameObject()->GetTransform()->GetLocalToWorldMatrix();
        records.push_back({f.local, matrix, (int)i});
    }
    std::vector<AABB> bounds(records.size());
    std::vector<uint8_t> marks(records.size(), 1);
    const size_t kAhead = 16;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The same untimed marking as the walk's, so that the caches hold what they hold there.
        MarkEveryRendererMoved(f);
        for (MeshRenderer* renderer : f.renderers)
            renderer->SetNeedsUpdate(false);
        // Marked and stale again, as the scene's nodes are when the walk starts (the scene's
        // refresh has just written its bounds, so these are written here too).
        std::fill(marks.begin(), marks.end(), uint8_t(1));
        std::fill(bounds.begin(), bounds.end(), AABB::zero);
        state.ResumeTiming();
        for (size_t i = records.size(); i-- > 0;)
        {
            // A transform's matrix straddles two lines.
            if (i >= kAhead)
            {
                const char* ahead = reinterpret_cast<const char*>(records[i - kAhead].matrix);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + sizeof(Matrix4x4f) - 1);
            }
            const DenseBoundsRecord& record = records[i];
            TransformAABB(record.local, *record.matrix, bounds[(size_t)record.node]);
            marks[(size_t)record.node] = 0;
        }
        benchmark::ClobberMemory();
    }
    for (size_t i = 0; i < records.size(); ++i)
    {
        AABB expected;
        TransformAABB(f.local, f.matrices[i], expected);
        if (marks[i] != 0 || !CloseBoxes(bounds[i], expected))
        {
            state.SkipWithError("a record's bounds were not moved");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRendererCount);
}

void DenseBoundsTransformMatrices(benchmark::State& state)
{
    DenseBoundsWalk(state, false);
}

void DenseBoundsOneMatrixArray(benchmark::State& state)
{
    DenseBoundsWalk(state, true);
}

BENCHMARK(UpdateAllRenderers);
BENCHMARK(RefreshMovedBounds);
BENCHMARK(BareTransformAABB);
BENCHMARK(BareWalkOfTheRenderers);
BENCHMARK(DenseBoundsTransformMatrices);
BENCHMARK(DenseBoundsOneMatrixArray);
} // namespace

int main(int argc, char** argv)
{
    const int result = ormel::bench::RunWithRatios(argc, argv, {{"UpdateAllRenderers", "BareTransformAABB", 0.0},
                                                                {"RefreshMovedBounds", "BareTransformAABB", 0.0},
                                                                {"UpdateAllRenderers", "BareWalkOfTheRenderers", 0.0},
                                                                {"RefreshMovedBounds", "BareWalkOfTheRenderers", 0.0},
                                                                {"DenseBoundsTransformMatrices", "BareTransformAABB", 0.0},
                                                                {"DenseBoundsOneMatrixArray", "BareTransformAABB", 0.0}});
    // The goals are checked on many short alternating pairs (bench/common/PairedRatio.h), each
    // walk after the same untimed marking as above; each walk's work is checked after its pairs.
    Fixture& f = GetFixture();
    BareWalkState& w = GetBareWalk();
    RendererScene& scene = GetRendererScene();
    auto bare = [&f] { BareBoxesOnce(f); };
    auto walk = ormel::bench::Prepared([&f] { MarkEveryRendererMoved(f); }, [] { Renderer::UpdateAllRenderers(); });
    auto refresh =
        ormel::bench::Prepared([&f] { MarkEveryNodeMoved(f); }, [&scene] { scene.RecalculateDirtyBounds(); });
    auto bareWalk = ormel::bench::Prepared([&f] { MarkForTheBareWalk(f); }, [&w] { BareWalkOnce(w); });
    const ormel::bench::PairedTiming update = ormel::bench::MeasurePairs(walk, bare, 400, 1e-3);
    const ormel::bench::PairedTiming updateSameObjects = ormel::bench::MeasurePairs(walk, bareWalk, 400, 1e-3);
    if (!EveryRendererUpdated(f))
    {
        std::fprintf(stderr, "a renderer was not updated during the pairs\n");
        return 1;
    }
    const ormel::bench::PairedTiming moved = ormel::bench::MeasurePairs(refresh, bare, 400, 1e-3);
    const ormel::bench::PairedTiming movedSameObjects = ormel::bench::MeasurePairs(refresh, bareWalk, 400, 1e-3);
    if (!EveryNodeRefreshed(f))
    {
        std::fprintf(stderr, "a marked node's bounds were not refreshed during the pairs\n");
        return 1;
    }
    if (!BareWalkDone(f, w))
    {
        std::fprintf(stderr, "the bare walk did not move every box during the pairs\n");
        return 1;
    }
    ormel::bench::ReportPairedRatio(argv[0], "UpdateAllRenderers", "BareTransformAABB", update, 0.0);
    ormel::bench::ReportPairedRatio(argv[0], "RefreshMovedBounds", "BareTransformAABB", moved, 8.0);
    ormel::bench::ReportPairedRatio(argv[0], "UpdateAllRenderers", "BareWalkOfTheRenderers", updateSameObjects, 2.0);
    ormel::bench::ReportPairedRatio(argv[0], "RefreshMovedBounds", "BareWalkOfTheRenderers", movedSameObjects, 2.0);
    return result;
}
