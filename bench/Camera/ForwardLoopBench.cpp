// A forward frame of 2,000 objects, each lit by one pixel light of its own besides nothing
// else, through DoForwardShaderRenderLoop on the recording device (calls not logged): light
// records, pass entries and their sort, the base pass set up once and drawn per object, an
// additive pass set up and drawn per object inside the light's scissor. Against the same draws
// each after its material pass is applied (goal: at most 3 times its time): the frame must apply
// all 4,000 passes, since no two objects' light values match, so this is the least its draws
// can cost; what it adds beyond them is the loop's own work (sorting, light records, state
// comparison, per-pass values). Against a bare loop issuing the same number of draws to the same
// device, each placed by its world matrix, without a goal: that loop applies no pass, and the
// passes applied alone take two to five times its time (docs/PERFORMANCE.md). The goal is checked
// on paired timings, printed last after the medians' ratios; before any timing each side is
// checked to issue the frame's 4,000 draws.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kObjectCount = 2000;
const char kLitShader[] = R"(Shader "Bench/Lit" { SubShader {
    Pass { Tags { "LightMode" = "ForwardBase" } Color (0.5, 0.5, 0.5, 1) }
    Pass { Tags { "LightMode" = "ForwardAdd" } Blend One One Color (0.25, 0.25, 0.25, 1) }
} })";

Mesh* MakeTriangle()
{
    static const uint16_t indices[3] = {0, 1, 2};
    const uint32_t position = 1u << kShaderChannelVertex;
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResizeVertices(3, position);
    for (uint32_t v = 0; v < 3; ++v)
    {
        const float values[4] = {(float)(v & 1), (float)(v >> 1), 0.0f, 0.0f};
        SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelVertex, v, values);
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(indices);
    mesh->GetIndexBuffer().assign(bytes, bytes + sizeof(indices));
    SubMesh triangle;
    triangle.firstByte = 0;
    triangle.indexCount = 3;
    triangle.topology = kPrimitiveTriangles;
    triangle.firstVertex = 0;
    triangle.vertexCount = 3;
    mesh->GetSubMeshes().assign(1, triangle);
    mesh->SetChannelsDirty(position, true);
    return mesh;
}

struct Fixture
{
    RecordingGfxDevice device;
    CullResults results;
    ActiveLights lights{kMemTempAlloc};
    RenderLoop loop{nullptr};
    VertexChannelMap channels;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        device.SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        SetGfxDevice(&device);
        channels.Bind(kShaderChannelVertex, 1);
        Mesh* mesh = MakeTriangle();
        Ormel::Material* material = Ormel::Material::CreateFromShaderSource(kLitShader, 0);

        // A grid of objects in front of the camera, each with a lamp just above it.
        results.perObjectLightOffsets.push_back(0);
        for (int i = 0; i < kObjectCount; ++i)
        {
            const Vector3f place((float)(i % 50) * 3.0f, (float)(i / 50) * 3.0f, -20.0f);
            Ormel::GameObject* lamp = CreateGameObjectWithComponents("Lamp", "Transform", "Light", nullptr);
            lamp->GetTransform()->SetWorldPosition(place + Vector3f(0, 1, 0));
            Light* light = lamp->QueryComponent<Light>();
            light->SetRange(2.0f);
            light->SetRenderMode(Light::kRenderImportant);
            ActiveLight& active = lights.lights.emplace_back();
            active.light = light;
            active.lightType = Light::kPoint;
            active.lightRenderMode = Light::kRenderImportant;
            active.cullingMask = light->GetCullingMask();
            active.isOnScreen = true;
            active.boundingBox = AABB(place, Vector3f(2, 2, 2));
            active.screenRect = Rectf((float)(i % 50) / 50.0f, (float)(i / 50) / 40.0f, 0.02f, 0.025f);

            Ormel::GameObject* box = CreateGameObjectWithComponents("Box", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            box->GetTransform()->SetWorldPosition(place);
            box->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
            MeshRenderer* renderer = box->QueryComponent<MeshRenderer>();
            renderer->SetMaterialAt(material->GetInstanceID(), 0);
            VisibleNode& node = results.nodes.emplace_back();
            node.renderer = renderer;
            node.transformInfo = renderer->GetUpdatedTransformInfo();
            node.renderLoopData = 0;
            results.perObjectLightIndices.push_back((uint32_t)i);
            results.perObjectLightOffsets.push_back((uint32_t)results.perObjectLightIndices.size());
        }
        lights.numPointLights = kObjectCount;
        loop.cullResults = &results;
        loop.renderRect[2] = 1024.0f;
        loop.renderRect[3] = 768.0f;
        BuildRenderObjects(loop, results);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void ForwardFrameOnce(Fixture& f)
{
    DoForwardShaderRenderLoop(f.loop, f.loop.opaqueObjects, true, false, nullptr, f.lights, false, false);
    benchmark::ClobberMemory();
}

// The same draws, two per object (its base and additive pass), each placed by its matrix.
void BareDrawsOnce(Fixture& f)
{
    for (int pass = 0; pass < 2; ++pass)
        for (const VisibleNode& node : f.results.nodes)
        {
            DeviceSetWorldMatrixAndScaleMode(node.transformInfo.worldMatrix, node.transformInfo.transformType);
            node.renderer->Render(0, f.channels);
        }
    benchmark::ClobberMemory();
}

// The same draws, each after applying its pass of the material.
void PassesAndDrawsOnce(Fixture& f)
{
    for (int pass = 0; pass < 2; ++pass)
        for (const RenderObjectData& object : f.loop.opaqueObjects)
        {
            const VertexChannelMap* channels = object.material->SetPassWithShader(pass, object.shader, 0);
            const VisibleNode& node = *object.visibleNode;
            DeviceSetWorldMatrixAndScaleMode(node.transformInfo.worldMatrix, node.transformInfo.transformType);
            node.renderer->Render(0, channels != nullptr ? *channels : f.channels);
        }
    benchmark::ClobberMemory();
}

// Whether each side issues the frame's 4,000 draws: empty when it does, else which did not.
std::string CheckDraws(Fixture& f)
{
    const std::pair<const char*, void (*)(Fixture&)> sides[] = {
        {"ForwardFrame", ForwardFrameOnce}, {"BareDraws", BareDrawsOnce}, {"PassesAndDraws", PassesAndDrawsOnce}};
    GfxFrameCounters& counters = f.device.GetFrameStats().GetCounters();
    for (const auto& [name, side] : sides)
    {
        counters = GfxFrameCounters();
        side(f);
        if (counters.drawCalls != 2 * kObjectCount)
            return std::string(name) + " issued " + std::to_string(counters.drawCalls) + " draws, not " +
                   std::to_string(2 * kObjectCount);
    }
    return {};
}

void ForwardFrame(benchmark::State& state)
{
    Fixture& f = GetFixture();
    if (const std::string fault = CheckDraws(f); !fault.empty())
    {
        state.SkipWithError(fault.c_str());
        return;
    }
    for (auto _ : state)
        ForwardFrameOnce(f);
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void BareDraws(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
        BareDrawsOnce(f);
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void PassesAndDraws(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
        PassesAndDrawsOnce(f);
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

BENCHMARK(ForwardFrame);
BENCHMARK(BareDraws);
BENCHMARK(PassesAndDraws);
} // namespace

int main(int argc, char** argv)
{
    const int result = ormel::bench::RunWithRatios(
        argc, argv, {{"ForwardFrame", "BareDraws", 0.0}, {"ForwardFrame", "PassesAndDraws", 0.0}});
    // The goals are checked on many short alternating pairs (bench/common/PairedRatio.h): the
    // bare draws take tens of microseconds, and two medians taken seconds apart carry the
    // load's swing into their ratio.
    Fixture& f = GetFixture();
    if (const std::string fault = CheckDraws(f); !fault.empty())
    {
        std::fprintf(stderr, "%s\n", fault.c_str());
        return 1;
    }
    auto frame = [&f] { ForwardFrameOnce(f); };
    const ormel::bench::PairedTiming bare = ormel::bench::MeasurePairs(frame, [&f] { BareDrawsOnce(f); }, 600);
    const ormel::bench::PairedTiming passes =
        ormel::bench::MeasurePairs(frame, [&f] { PassesAndDrawsOnce(f); }, 600, 1e-3);
    ormel::bench::ReportPairedRatio(argv[0], "ForwardFrame", "BareDraws", bare, 0.0);
    ormel::bench::ReportPairedRatio(argv[0], "ForwardFrame", "PassesAndDraws", passes, 3.0);
    return result;
}
