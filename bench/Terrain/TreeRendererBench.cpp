// TreeRenderer::Render of 20,000 trees spread over a 2000 x 2000 terrain for a still camera in
// its middle (billboard distance 50, tree distance 5000, cross-fade 5): near trees updated as
// meshes, far leaves drawn as their cached billboard meshes, the trees between one by one as
// billboards. Against a bare loop computing every tree's squared horizontal distance to the
// camera (goal: at most 2 times its time). The engine allocations of a frame once the leaves
// are cached are reported per iteration.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "bench/common/RatioMain.h"
#include "support/EngineAllocationCounter.h"
#include "support/EngineStart.h"
#include "tools/databuilder/TerrainShaders.h"

namespace
{
// Used both to fill the database and as the item count of both benchmarks, so their items per
// second compare tree for tree.
const int kTreeCount = 20000;
// Edge of the square terrain in world units. Tree positions are stored as fractions from 0 to 1,
// so 0.75 stands for 1500.
const float kSize = 2000.0f;

// The scene both benchmarks share. Its objects are held by plain pointers and stay in place for
// the whole run.
struct Fixture
{
    RecordingGfxDevice device{kGfxRendererOpenGLES30};
    Camera* camera = nullptr;
    TerrainData* data = nullptr;
    TreeRenderer* renderer = nullptr;
    std::vector<Light*> lights;

    Fixture()
    {
        // Has to come first, since everything below makes its objects through the class registry.
        ormel::bench::StartEngineWithClasses();
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        device.SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        SetGfxDevice(&device);
        auto* mapper = static_cast<ScriptMapper*>(CreateObjectOfClass(kClassScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kScriptMapperSlot, mapper);
        Ormel::Material* tree = nullptr;
        // The order matters at the end of the list: `tree` keeps the last material made, and that
        // one goes onto the prefab below. A name added after the last would change what the trees
        // are drawn with.
        for (const char* name : {"Diffuse", "Hidden/TerrainEngine/BillboardTree", "Hidden/TerrainEngine/TreeImposter",
                                 "Nature/Terrain/Tree"})
        {
            tree = Ormel::Material::CreateFromShaderSource(databuilder::FindTerrainShaderText(name), 0);
            mapper->AddShader(PPtr<Shader>(tree->GetShader()), name);
        }
        Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AfterLoad(kAfterLoadInstantiate);
        // An upright quad 2 wide and 4 high standing on y = 0. The two triangles share the edge
        // between corners 1 and 2.
        const Vector3f corners[4] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(-1, 4, 0), Vector3f(1, 4, 0)};
        mesh->SetVertices(corners, 4);
        const uint16_t indices[6] = {0, 2, 1, 2, 3, 1};
        mesh->SetTriangles(indices, 6, 0, kPrimitiveTriangles, Mesh::kIndices16Bit);
        mesh->RecalculateBounds();
        Ormel::GameObject* prefab = CreateGameObjectWithComponents("Tree", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        prefab->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
        MeshRenderer* meshRenderer = prefab->QueryComponent<MeshRenderer>();
        meshRenderer->SetMaterialCount(1);
        meshRenderer->SetMaterialAt(tree->GetInstanceID(), 0);

        data = static_cast<TerrainData*>(CreateObjectOfClass(kClassTerrainData, 0, kMemBaseObject, kCreateObjectDefault));
        // Level 0 takes 17 x 17 samples, which is 16 steps of 125 units, or 2000 in all. The
        // heights are all zero, so the ground is flat.
        data->GetHeightmap().SetHeights(0, std::vector<int16_t>(17 * 17, 0), Vector3f(kSize / 16.0f, 100.0f, kSize / 16.0f));
        TreePrototype stored;
        stored.prefab = PPtr<Ormel::GameObject>(prefab);
        data->GetTreeDatabase().GetTreePrototypes().push_back(stored);
        data->GetTreeDatabase().RefreshPrototypes();
        // The fixed seed gives the same forest on every run of one build, which keeps timings and
        // counters comparable.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(0.0f, 1.0f);
        for (int i = 0; i < kTreeCount; ++i)
        {
            TreeInstance instance;
            instance.position = Vector3f(place(random), 0.0f, place(random));
            data->GetTreeDatabase().GetInstances().push_back(instance);
        }
        Ormel::GameObject* viewer = CreateGameObjectWithComponents("Viewer", "Transform", "Camera", nullptr);
        // The camera stands at (1000, 2, 1000). The farthest corner is about 1414 away, well
        // inside both the tree distance and the far plane, so distance alone drops no tree.
        viewer->GetTransform()->SetLocalPosition(Vector3f(kSize * 0.5f, 2.0f, kSize * 0.5f));
        viewer->GetTransform()->SetLocalEulerAngles(Vector3f(10.0f, 30.0f, 0.0f));
        camera = viewer->QueryComponent<Camera>();
        camera->SetFar(6000.0f);
        camera->SetAspect(1.5f);
        GetRenderManager().SetCurrentCamera(camera);
        // Made last, when the database already holds the refreshed prototype and all the trees.
        renderer = new TreeRenderer(data->GetTreeDatabase(), Vector3f(0, 0, 0), -1);
    }

    // The clearing keeps what one frame queued on the camera from piling up in the next. With
    // 20,000 trees on 4,000,000 square units, a circle of radius 50 holds about 39 trees, so
    // nearly all of them lie beyond the billboard distance.
    void Frame()
    {
        camera->GetIntermediateRenderers().Clear(0);
        renderer->Render(*camera, lights, 0, 50.0f, 5000.0f, 5.0f);
    }
};

// Built on the first call, by whichever benchmark runs first. Both call it ahead of their timed
// loop, so the building is not measured.
Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void RenderTrees(benchmark::State& state)
{
    Fixture& f = GetFixture();
    // Leaves cached, the imposter drawn for this view.
    f.Frame();
    // The library may call this function several times while it settles the iteration count, so
    // both frames are repeated on each call, outside the timing.
    f.Frame();
    int64_t allocations = 0;
    for (auto _ : state)
    {
        // The difference is taken around the frame alone, so allocations made elsewhere do not
        // count.
        const int64_t before = EngineAllocationCount();
        f.Frame();
        allocations += EngineAllocationCount() - before;
        benchmark::DoNotOptimize(f.renderer->GetMeshTrees().size());
    }
    // The sum is divided by the iterations: 5 allocations in 1,000 frames show as 0.005, not as
    // zero.
    state.counters["allocations"] = benchmark::Counter((double)allocations, benchmark::Counter::kAvgIterations);
    // These three describe the last frame only, which is enough because the camera never moves.
    state.counters["mesh_trees"] = (double)f.renderer->GetMeshTrees().size();
    state.counters["billboards"] = (double)f.renderer->GetBillboards().size();
    state.counters["leaves"] = (double)f.renderer->GetVisibleLeaves().size();
    state.SetItemsProcessed(state.iterations() * kTreeCount);
}

void SquaredDistancesLoop(benchmark::State& state)
{
    Fixture& f = GetFixture();
    std::vector<TreeInstance>& trees = f.data->GetTreeDatabase().GetInstances();
    const Vector3f camera = f.camera->GetGameObject()->GetTransform()->GetWorldPosition();
    for (auto _ : state)
    {
        for (TreeInstance& tree : trees)
        {
            // Height is left out and no root is taken. A tree at (0.5, 0, 0.75) gives dx = 0 and
            // dz = 1500 - 1000 = 500, so 250000 is stored.
            const float dx = tree.position.x * kSize - camera.x, dz = tree.position.z * kSize - camera.z;
            tree.temporaryDistance = dx * dx + dz * dz;
        }
        // Together these make the stored distances count as used. Otherwise the compiler could
        // drop writes that the next pass overwrites.
        benchmark::DoNotOptimize(trees.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTreeCount);
}

BENCHMARK(RenderTrees);
BENCHMARK(SquaredDistancesLoop);
} // namespace

int main(int argc, char** argv)
{
    // The strings must match the registered function names and the counter name set in
    // RenderTrees. The engine is started by the fixture, not here.
    return ormel::bench::RunWithRatios(argc, argv, {{"RenderTrees", "SquaredDistancesLoop", 2.0}},
                                       {{"RenderTrees", "allocations", 0.0}});
}
