// One canvas update pass rebuilding the vertices of 1,000 dirty raw images (each a quad handed
// to its canvas renderer) against a bare loop writing the same 4,000 vertices; the marking
// before each pass is left out of its time. A warm pass must allocate nothing.
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderData.h"
#include "Runtime/UI/RectTransform.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "support/EngineAllocationCounter.h"

namespace rawimagebench
{
// Times a canvas registry pass over raw images that have all been marked dirty, with a plain loop
// filling a vertex buffer as the yardstick. main builds a canvas with the images under it and
// stores their script objects in a managed array behind a handle. The registry benchmark fetches
// that array to mark the images and then runs the pass, while the bare loop needs nothing from the
// scene. The handle must therefore be set before the benchmarks run.
constexpr const char* kImage = "Bench.dll";
constexpr int kImages = 1000;

std::vector<Ormel::GameObject*> s_Objects;
// The managed array is reached through this handle, not through a raw pointer kept in a static.
uint32_t s_ImagesHandle;

// Valid only once main has created the handle. The cast is unchecked and relies on the handle's
// target being the array made there.
brevix::Array<OrmelEngine::UI::RawImage*>* Images()
{
    return static_cast<brevix::Array<OrmelEngine::UI::RawImage*>*>(ScriptGCHandleTarget(s_ImagesHandle));
}

void MarkAll()
{
    brevix::Array<OrmelEngine::UI::RawImage*>* images = Images();
    for (int32_t i = 0; i < images->Count(); ++i)
        (*images)[i]->CallSetVerticesDirty();
}

// The quads the images make, written as plainly as possible into one buffer.
void BareVertexLoop(benchmark::State& state)
{
    // Allocated once, outside the timed loop, so an iteration only writes.
    std::vector<UI::UIVertex> vertices((size_t)kImages * 4);
    // Holds what all vertices share. Each vertex starts as a copy of it and then gets its own
    // position and texture coordinates.
    UI::UIVertex simple{};
    simple.normal = Vector3f(0.0f, 0.0f, -1.0f);
    simple.color = ColorRGBA32(255, 255, 255, 255);
    simple.tangent = Vector4f(1.0f, 0.0f, 0.0f, -1.0f);
    for (auto _ : state)
    {
        for (int i = 0; i < kImages; ++i)
        {
            // The left edge moves with the low three bits of i, so neighbouring quads differ:
            // image 3 runs from -47 to 50, image 8 from -50 again.
            const float x0 = -50.0f + (float)(i & 7), y0 = -25.0f, x1 = 50.0f, y1 = 25.0f;
            // Each row is x, y, u, v. The corners go round the quad: lower left, upper left, upper
            // right, lower right.
            const float corners[4][4] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}};
            for (int c = 0; c < 4; ++c)
            {
                // Four consecutive vertices belong to one image: corner 3 of image 2 is vertex 11.
                UI::UIVertex& v = vertices[(size_t)i * 4 + c];
                v = simple;
                v.position = Vector3f(corners[c][0], corners[c][1], 0.0f);
                v.uv0 = Vector2f(corners[c][2], corners[c][3]);
            }
        }
        // Exposing the buffer and clobbering memory keeps the compiler from discarding the writes,
        // which nothing else reads.
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
}

void RegistryPass(benchmark::State& state)
{
    OrmelEngine::UI::CanvasUpdateRegistry* registry = OrmelEngine::UI::CanvasUpdateRegistry::get_instance();
    // One marked pass runs before the counters exist, so what it sets up is not charged to the
    // measured passes.
    MarkAll();
    registry->PerformUpdate();
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
    {
        // The images have to be marked again for each pass, or it would not have all 1,000 to
        // rebuild. The clock is stopped meanwhile, so only PerformUpdate is timed.
        state.PauseTiming();
        MarkAll();
        state.ResumeTiming();
        registry->PerformUpdate();
    }
}

BENCHMARK(BareVertexLoop);
BENCHMARK(RegistryPass);
} // namespace rawimagebench

int main(int argc, char** argv)
{
    using namespace rawimagebench;
    ormel::bench::StartEngineWithScripts(kImage);
    BrevixScript* script = CreateBrevixScriptForClass(OrmelEngine::UI::RawImage::StaticClass());
    auto* root = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    root->Reset();
    CreateAndAddComponent(*root, kClassRectTransform, nullptr);
    CreateAndAddComponent(*root, kClassCanvas, nullptr);
    root->Activate();
    auto* images = brevix::NewArray<OrmelEngine::UI::RawImage*>(kImages);
    for (int i = 0; i < kImages; ++i)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(
            CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        auto* rect = static_cast<UI::RectTransform*>(CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr));
        rect->SetSizeDelta(Vector2f(100.0f, 50.0f));
        CreateAndAddComponent(*gameObject, kClassCanvasRenderer, nullptr);
        auto* behaviour =
            static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        // The script is set before activation, and before GetScriptObject is asked for the raw
        // image stored in the array.
        behaviour->SetScript(PPtr<BrevixScript>(script));
        // Placed under the canvas first, so that the image is enabled with its canvas already
        // above it.
        gameObject->GetTransform()->SetParent(root->GetTransform(), kLocalPositionStays);
        gameObject->Activate();
        (*images)[i] = static_cast<OrmelEngine::UI::RawImage*>(behaviour->GetScriptObject());
        s_Objects.push_back(gameObject);
    }
    // Taken once the array is full, and before the update pass and the benchmarks, which reach the
    // images through it.
    s_ImagesHandle = ScriptGCHandleNew(images);
    // The first pass takes what enabling queued.
    OrmelEngine::UI::CanvasUpdateRegistry::get_instance()->PerformUpdate();
    // The subject and its baseline are named by their function names, as BENCHMARK registers them.
    // The zeros are the limits on allocations per iteration.
    const int result = ormel::bench::RunWithRatios(
        argc, argv, {{"RegistryPass", "BareVertexLoop", 3.0}},
        {{"RegistryPass", "heap_allocations_per_iteration", 0},
         {"RegistryPass", "engine_allocations_per_iteration", 0},
         {"RegistryPass", "collector_bytes_per_iteration", 0}});
    for (Ormel::GameObject* gameObject : s_Objects)
        DestroyObjectHighLevel(gameObject);
    DestroyObjectHighLevel(root);
    return result;
}
