// Canvas batching as the frame meets it. Preparing an unchanged canvas of 1,000 elements,
// which every canvas pays every frame, against 1,000 bool tests (goal: within 2x); and
// rebuilding 100 entries of 100 quads each into their batch mesh against copying their 2.4 MB
// of vertices with memcpy (goal: within 8x). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kElements = 1000;
const int kEntries = 100;
// Four corners a quad make 400 vertices an entry and 40,000 in all.
const int kQuadsPerEntry = 100;

void StartEngine()
{
    // Two benchmarks reach this function and either may run first, so the static makes the
    // start-up happen once. The message registry is created before the class hooks run and built
    // after them.
    static const bool started = [] {
        EngineProcessSetup();
        RegisterAllClasses();
        RunClassRegistrations();
        CreateMessageRegistry();
        RunClassInitHooks();
        BuildMessageRegistry();
        return true;
    }();
    benchmark::DoNotOptimize(started);
}

// Makes an active object with a RectTransform and one more component of class `extra`. A null
// parent leaves it a root, as the canvas itself is.
Ormel::GameObject* MakeObject(Ormel::GameObject* parent, ClassID extra)
{
    auto* gameObject =
        static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr);
    CreateAndAddComponent(*gameObject, extra, nullptr);
    gameObject->Activate();
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform(), false);
    return gameObject;
}

// A world-space canvas of 1,000 elements with a quad each, collected and batched once.
UI::Canvas& CanvasOfElements()
{
    static UI::Canvas* canvas = [] {
        StartEngine();
        Ormel::GameObject* root = MakeObject(nullptr, kClassCanvas);
        auto* made = static_cast<UI::Canvas*>(root->QueryComponentExactClass(kClassCanvas));
        made->SetRenderMode(UI::kCanvasWorldSpace);
        // Every element gets the same four zeroed vertices. Their contents do not matter, since
        // the timed calls meet a canvas where nothing has changed.
        UI::UIVertex quad[4] = {};
        for (int i = 0; i < kElements; ++i)
        {
            Ormel::GameObject* element = MakeObject(root, kClassCanvasRenderer);
            auto* renderer = static_cast<UI::CanvasRenderer*>(element->QueryComponentExactClass(kClassCanvasRenderer));
            renderer->SetVertices(quad, 4);
        }
        // The first collecting and batching happens here. Without it the first timed call would
        // pay for the build.
        made->PrepareBatches();
        return made;
    }();
    return *canvas;
}

void ThousandBoolTests(benchmark::State& state)
{
    // One byte per flag, where std::vector<bool> would pack them into bits and add masking to each
    // test. Only flag 500 is set, so the sum is 1.
    std::vector<char> flags(kElements, 0);
    flags[kElements / 2] = 1;
    for (auto _ : state)
    {
        int set = 0;
        for (int i = 0; i < kElements; ++i)
            set += flags[(size_t)i] != 0;
        benchmark::DoNotOptimize(set);
        benchmark::ClobberMemory();
    }
}

void PrepareUnchangedCanvas(benchmark::State& state)
{
    UI::Canvas& canvas = CanvasOfElements();
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.PrepareBatches());
}

// 100 entries of 100 white quads side by side, one material and texture.
struct QuadEntries
{
    // The vertices get their full size here and must not be resized later, because the entries
    // point into them. A copied QuadEntries would still point into the first one's vertices, so
    // each benchmark builds its own in place.
    QuadEntries() : vertices((size_t)kEntries * kQuadsPerEntry * 4)
    {
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (size_t v = 0; v < vertices.size(); ++v)
        {
            vertices[v] = UI::UIVertex{};
            // Quads are numbered across all entries, each 1 wide at a step of 2. Vertex 401 is
            // corner 1 of quad 100, so it lands at x = 200, y = 1.
            const float quad = (float)(v / 4);
            vertices[v].position = Vector3f(quad * 2.0f + corners[v % 4][0], corners[v % 4][1], 0.0f);
            vertices[v].normal = Vector3f(0.0f, 0.0f, -1.0f);
            vertices[v].color = ColorRGBA32(255, 255, 255, 255);
        }
        entries.resize(kEntries);
        for (int e = 0; e < kEntries; ++e)
        {
            UI::CanvasRenderEntry& entry = entries[(size_t)e];
            Matrix4x4SetIdentity(entry.matrix);
            entry.material = 900001;
            entry.texture = 900003;
            // Rising keys keep the entries in the order of the array.
            entry.sortKey = e;
            entry.vertices = &vertices[(size_t)e * kQuadsPerEntry * 4];
            entry.vertexCount = kQuadsPerEntry * 4;
            // Covers exactly the entry's own quads. Entry 1 starts at x = 200 and is 199 wide,
            // ending at 399 where its last quad ends, so neighbouring entries never touch.
            entry.rect = Rectf((float)e * kQuadsPerEntry * 2.0f, 0.0f, kQuadsPerEntry * 2.0f - 1.0f, 1.0f);
        }
    }
    std::vector<UI::UIVertex> vertices;
    std::vector<UI::CanvasRenderEntry> entries;
};

void CopyTheVertices(benchmark::State& state)
{
    QuadEntries source;
    // Allocated and zeroed ahead of the loop, so the first touch of its memory is not timed as
    // copying.
    std::vector<UI::UIVertex> target(source.vertices.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.vertices.data(), source.vertices.size() * sizeof(UI::UIVertex));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)(source.vertices.size() * sizeof(UI::UIVertex)));
}

void RebuildHundredEntries(benchmark::State& state)
{
    // Needed here too, since this benchmark can be run alone, without the canvas one having
    // started the engine.
    StartEngine();
    QuadEntries source;
    // Kept across the iterations, so each pass rebuilds into the meshes the one before it left.
    UI::CanvasBatchMeshes meshes;
    for (auto _ : state)
    {
        UI::CanvasRebuildBatches(source.entries.data(), kEntries, meshes, 1.0f);
        benchmark::ClobberMemory();
    }
    // Done once after the loop, which keeps the clean-up out of the measured time.
    UI::CanvasClearBatchMeshes(meshes);
    // Counts the source vertices, as the memcpy loop does, so the two byte rates compare directly.
    state.SetBytesProcessed(state.iterations() * (int64_t)(source.vertices.size() * sizeof(UI::UIVertex)));
}

BENCHMARK(ThousandBoolTests);
BENCHMARK(PrepareUnchangedCanvas);
BENCHMARK(CopyTheVertices);
BENCHMARK(RebuildHundredEntries);
} // namespace

int main(int argc, char** argv)
{
    // Each pair names the measured benchmark, then its baseline, then the limit. The names must
    // match the registered functions.
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"PrepareUnchangedCanvas", "ThousandBoolTests", 2.0},
                                        {"RebuildHundredEntries", "CopyTheVertices", 8.0}});
}
