// TerrainManager::CullTerrains for one still camera over a 513 x 513 terrain (1024 x 1024 world
// units, 1365 patches, pixel error 5, hills up to 85 high, the camera at 115 over its middle
// looking across it): the position check, the cache clean-up, pending changes, patch selection, neighbour
// restriction and one queued renderer per drawn patch. Against a plain loop testing every
// patch's distance to the camera against its error (goal: at most 1.5 times its time). The
// engine allocations and the vertex buffers made per frame are reported (both must stay 0).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "bench/common/RatioMain.h"
#include "support/EngineAllocationCounter.h"
#include "support/EngineStart.h"
#include "tools/databuilder/TerrainShaders.h"

namespace
{
const int kLevels = 5;
const float kSampleSpacing = 2.0f;

// The recording device, counting the vertex buffers made.
class CountingDevice final : public RecordingGfxDevice
{
public:
    CountingDevice() : RecordingGfxDevice(kGfxRendererOpenGLES30) {}
    VBO* CreateVBO() override
    {
        ++buffersMade;
        return RecordingGfxDevice::CreateVBO();
    }
    int64_t buffersMade = 0;
};

struct Fixture
{
    CountingDevice device;
    Camera* camera = nullptr;
    TerrainData* data = nullptr;
    TerrainInstance* terrain = nullptr;
    ITerrainManager* manager = nullptr;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        device.SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        SetGfxDevice(&device);
        auto* mapper = static_cast<ScriptMapper*>(CreateObjectOfClass(kClassScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kScriptMapperSlot, mapper);
        for (const char* name : {"Diffuse", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
                                 "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"})
        {
            Ormel::Material* material = Ormel::Material::CreateFromShaderSource(databuilder::FindTerrainShaderText(name), 0);
            mapper->AddShader(PPtr<Shader>(material->GetShader()), name);
        }
        // Rolling hills.
        const int side = (16 << kLevels) + 1;
        std::vector<int16_t> heights((size_t)side * side);
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                heights[(size_t)x * side + y] = (int16_t)(8000 + 6000 * std::sin(x * 0.031f) * std::cos(y * 0.023f));
        data = static_cast<TerrainData*>(CreateObjectOfClass(kClassTerrainData, 0, kMemBaseObject, kCreateObjectDefault));
        data->GetHeightmap().SetHeights(kLevels, heights, Vector3f(kSampleSpacing, 200.0f, kSampleSpacing));

        Ormel::GameObject* terrainObject = CreateGameObjectWithComponents("Terrain", "Transform", nullptr);
        terrain = new TerrainInstance(terrainObject);
        terrain->SetTerrainData(PPtr<TerrainData>(data));
        terrain->OnEnable();
        manager = GetTerrainManager();

        const float middle = kSampleSpacing * (side - 1) * 0.5f;
        Ormel::GameObject* viewer = CreateGameObjectWithComponents("Viewer", "Transform", "Camera", nullptr);
        viewer->GetTransform()->SetLocalPosition(Vector3f(middle, 115.0f, middle));
        viewer->GetTransform()->SetLocalEulerAngles(Vector3f(15.0f, 30.0f, 0.0f));
        camera = viewer->QueryComponent<Camera>();
        camera->SetFar(3000.0f);
        camera->SetAspect(1.5f);
        GetRenderManager().SetCurrentCamera(camera);
    }

    void Frame()
    {
        camera->GetIntermediateRenderers().Clear(0);
        manager->CullTerrains(~0u);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void CullTerrains(benchmark::State& state)
{
    Fixture& f = GetFixture();
    // The renderer set made and the patches queued once.
    f.Frame();
    f.Frame();
    int64_t allocations = 0;
    const int64_t buffers = f.device.buffersMade;
    for (auto _ : state)
    {
        const int64_t before = EngineAllocationCount();
        f.Frame();
        allocations += EngineAllocationCount() - before;
        benchmark::DoNotOptimize(f.camera->GetIntermediateRenderers().GetRendererCount());
    }
    state.counters["allocations"] = benchmark::Counter((double)allocations, benchmark::Counter::kAvgIterations);
    state.counters["buffers_made"] = (double)(f.device.buffersMade - buffers);
    state.counters["queued"] = (double)f.camera->GetIntermediateRenderers().GetRendererCount();
}

// Every patch of the quad tree against the camera: its squared distance to the patch's box
// compared with the squared error the pixel error scales.
void PatchDistanceLoop(benchmark::State& state)
{
    Fixture& f = GetFixture();
    f.Frame();
    TerrainRenderer* renderer = f.terrain->FindTerrainRenderer();
    const std::vector<TerrainPatch>& patches = renderer->GetPatches();
    const Vector3f camera = f.camera->GetGameObject()->GetTransform()->GetWorldPosition();
    const float scale = renderer->GetLODScale();
    std::vector<uint8_t> fine(patches.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < patches.size(); ++i)
        {
            const float limit = scale * patches[i].error;
            fine[i] = patches[i].worldBounds.SqrDistanceToPoint(camera) > limit * limit;
        }
        benchmark::DoNotOptimize(fine.data());
        benchmark::ClobberMemory();
    }
    state.counters["patches"] = (double)patches.size();
}

BENCHMARK(CullTerrains);
BENCHMARK(PatchDistanceLoop);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"CullTerrains", "PatchDistanceLoop", 1.5}},
                                       {{"CullTerrains", "allocations", 0.0}, {"CullTerrains", "buffers_made", 0.0}});
}
