// 5,000 shadow caster passes drawn into a shadow map on the recording device: RenderShadowCasters
// keys, sorts and batches them (four caster materials, casters at every depth) against a plain
// std::sort of 5,000 random 64-bit keys (goal: at most three times its time), and against the
// least the batched draw must do besides: the same sort and the casters' cube corners
// transformed by their world matrices into one buffer (goal: at most three times). The items fit
// no stack scratch array at this count. The goals are checked on paired timings, printed last
// after the medians' ratios; before any timing one map is checked to draw every caster.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/ShadowMaps.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kCasterCount = 5000;
const int kMaterialCount = 4;

// A cube's eight corners and twelve triangles.
Mesh* MakeCube()
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    const uint32_t position = 1u << kShaderChannelVertex;
    mesh->ResizeVertices(8, position);
    for (uint32_t v = 0; v < 8; ++v)
    {
        const float values[4] = {(v & 1) ? 0.5f : -0.5f, (v & 2) ? 0.5f : -0.5f, (v & 4) ? 0.5f : -0.5f, 0.0f};
        SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelVertex, v, values);
    }
    static const uint16_t indices[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                         2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(indices);
    mesh->GetIndexBuffer().assign(bytes, bytes + sizeof(indices));
    SubMesh subMesh;
    subMesh.firstByte = 0;
    subMesh.indexCount = 36;
    subMesh.topology = kPrimitiveTriangles;
    subMesh.firstVertex = 0;
    subMesh.vertexCount = 8;
    mesh->GetSubMeshes().assign(1, subMesh);
    mesh->SetChannelsDirty(position, true);
    mesh->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    return mesh;
}

struct Fixture
{
    RecordingGfxDevice device{kGfxRendererOpenGLES30};
    ShadowCullData data;
    CullResults results;
    ShadowCasterPasses passes{kMemTempAlloc};
    ShadowCasters casters{kMemTempAlloc};
    std::vector<int64_t> keys;
    std::vector<int64_t> scratch;
    // Each caster's world matrix, the cube's corners, and room for all of them transformed.
    std::vector<Matrix4x4f> matrices;
    Vector3f corners[8];
    std::vector<Vector3f> transformed;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        device.SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        SetGfxDevice(&device);
        QualitySettings* quality = static_cast<QualitySettings*>(
            CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        QualitySetting level;
        level.shadows = 2;
        level.shadowDistance = 150.0f;
        quality->GetLevels() = {level};
        SetManagerInContext(kQualitySettingsSlot, quality);

        Ormel::Material* materials[kMaterialCount];
        for (int m = 0; m < kMaterialCount; ++m)
        {
            Shader* shader = static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
            shader->SetScript("Shader \"Bench/Caster" + std::to_string(m) +
                              "\" { SubShader { Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Offset " +
                              std::to_string(m) + ", 1 } } }");
            materials[m] = Ormel::Material::CreateFromShader(shader, 0);
        }
        Mesh* cube = MakeCube();
        // Casters in front of a camera at the origin looking along +z, out to the shadow distance.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> side(-40.0f, 40.0f);
        std::uniform_real_distribution<float> depth(2.0f, 140.0f);
        std::uniform_int_distribution<int> material(0, kMaterialCount - 1);
        for (int i = 0; i < kCasterCount; ++i)
        {
            Ormel::GameObject* box = CreateGameObjectWithComponents("Box", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            const float z = depth(random);
            box->GetTransform()->SetWorldPosition(Vector3f(side(random) * z / 140.0f, side(random) * z / 140.0f, z));
            box->QueryComponent<MeshFilter>()->SetSharedMesh(cube->GetInstanceID());
            MeshRenderer* renderer = box->QueryComponent<MeshRenderer>();
            renderer->SetMaterialAt(materials[material(random)]->GetInstanceID(), 0);
            renderer->SetCastShadows(true);
        }
        Ormel::GameObject* viewer = CreateGameObjectWithComponents("Viewer", "Transform", "Camera", nullptr);
        Camera* camera = viewer->QueryComponent<Camera>();
        camera->SetFar(200.0f);
        Ormel::GameObject* sun = CreateGameObjectWithComponents("Sun", "Transform", "Light", nullptr);
        sun->GetTransform()->SetWorldRotation(Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f));
        Light* light = sun->QueryComponent<Light>();
        light->SetType(Light::kDirectional);

        // Renderers join the scene at the frame's renderer update, before culling.
        Renderer::UpdateAllRenderers();
        camera->Cull(results);
        data = *results.shadowCullData;
        IndexList lists[kVisibleListCount];
        for (int kind = 0; kind < kVisibleListCount; ++kind)
            lists[kind].Allocate(data.sceneCullParameters->renderers[kind].count);
        CullShadowCasters(*light, data, false, lists);
        MinMaxAABB inView;
        CollectShadowCasters(*light, data, lists, inView, passes, casters);

        std::uniform_int_distribution<int64_t> key;
        for (int i = 0; i < kCasterCount; ++i)
            keys.push_back(key(random));
        for (const ShadowCasterEntry& caster : casters)
            matrices.push_back(caster.node->renderer->GetUpdatedTransformInfo().worldMatrix);
        for (int v = 0; v < 8; ++v)
            corners[v] = Vector3f((v & 1) ? 0.5f : -0.5f, (v & 2) ? 0.5f : -0.5f, (v & 4) ? 0.5f : -0.5f);
        transformed.resize(matrices.size() * 8);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void SortKeysOnce(Fixture& f)
{
    f.scratch = f.keys;
    std::sort(f.scratch.begin(), f.scratch.end());
    benchmark::DoNotOptimize(f.scratch.data());
}

void SortKeysAndTransformVerticesOnce(Fixture& f)
{
    f.scratch = f.keys;
    std::sort(f.scratch.begin(), f.scratch.end());
    Vector3f* out = f.transformed.data();
    for (const Matrix4x4f& matrix : f.matrices)
        for (const Vector3f& corner : f.corners)
        {
            const Vector4f p = MultiplyPoint4(matrix, corner);
            *out++ = Vector3f(p.x, p.y, p.z);
        }
    benchmark::DoNotOptimize(f.scratch.data());
    benchmark::DoNotOptimize(f.transformed.data());
}

// Whether one map of the casters drew every one of them, in batches: empty when it did, else
// what went wrong.
std::string CheckOneMap(Fixture& f)
{
    if (f.passes.size() < (size_t)kCasterCount)
        return "the casters were culled: nothing to measure";
    GfxFrameCounters& counters = f.device.GetFrameStats().GetCounters();
    counters = GfxFrameCounters();
    RenderShadowCasters(0, f.casters, f.passes, f.data);
    const GfxFrameCounters drawn = counters;
    if (drawn.batchedDrawCalls < (int)f.passes.size() || drawn.batches == 0)
        return "a map did not draw every caster (" + std::to_string(drawn.batchedDrawCalls) + " batched, " +
               std::to_string(drawn.drawCalls) + " draw calls)";
    return {};
}

void RenderCasters(benchmark::State& state)
{
    Fixture& f = GetFixture();
    if (const std::string fault = CheckOneMap(f); !fault.empty())
    {
        state.SkipWithError(fault.c_str());
        return;
    }
    for (auto _ : state)
        RenderShadowCasters(0, f.casters, f.passes, f.data);
    state.counters["passes"] = (double)f.passes.size();
    state.SetItemsProcessed(state.iterations() * (int64_t)f.passes.size());
}

void SortKeys(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
        SortKeysOnce(f);
    state.SetItemsProcessed(state.iterations() * kCasterCount);
}

void SortKeysAndTransformVertices(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
        SortKeysAndTransformVerticesOnce(f);
    state.SetItemsProcessed(state.iterations() * kCasterCount);
}

BENCHMARK(RenderCasters);
BENCHMARK(SortKeys);
BENCHMARK(SortKeysAndTransformVertices);
} // namespace

int main(int argc, char** argv)
{
    const int result = ormel::bench::RunWithRatios(
        argc, argv, {{"RenderCasters", "SortKeys", 0.0}, {"RenderCasters", "SortKeysAndTransformVertices", 0.0}});
    // The goals are checked on many short alternating pairs (bench/common/PairedRatio.h): a map
    // takes about a millisecond, and two medians taken seconds apart carry the load's swing.
    Fixture& f = GetFixture();
    if (const std::string fault = CheckOneMap(f); !fault.empty())
    {
        std::fprintf(stderr, "%s\n", fault.c_str());
        return 1;
    }
    auto map = [&f] { RenderShadowCasters(0, f.casters, f.passes, f.data); };
    const ormel::bench::PairedTiming sorted = ormel::bench::MeasurePairs(map, [&f] { SortKeysOnce(f); }, 600, 1e-3);
    const ormel::bench::PairedTiming transformed =
        ormel::bench::MeasurePairs(map, [&f] { SortKeysAndTransformVerticesOnce(f); }, 600, 1e-3);
    ormel::bench::ReportPairedRatio(argv[0], "RenderCasters", "SortKeys", sorted, 3.0);
    ormel::bench::ReportPairedRatio(argv[0], "RenderCasters", "SortKeysAndTransformVertices", transformed, 3.0);
    return result;
}
