// The event camera's Raycast through 50 overlapping widget colliders (each a kit texture widget
// of its own depth in one panel, all under the screen's middle) against a bare
// Physics.RaycastAll of the same ray with the same mask and length, measured in the same run
// (goal: at most 1.5 times the bare query's time). Ray casting may allocate nothing beyond the
// physics result array: the collector bytes and heap allocations of a Raycast above those of
// the bare query are counted (goal: 0).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UITexture.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Physics/Physics.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/GameProcess.h"

namespace
{
constexpr int kWidgets = 50;
// Screen position in pixels, half of the 200 by 200 screen that MakeScene sets.
const OrmelEngine::Vector3 kMiddle{100.0f, 100.0f, 0.0f};

OrmelEngine::Camera* s_Camera;
// The widget of the highest depth, 49, which the event camera must report as hovered.
OrmelEngine::GameObject* s_Top;
OrmelEngine::Ray s_Ray;
float s_Distance;
int32_t s_Mask;
// What one bare query takes: its result array.
size_t s_BareCollectorBytes;
size_t s_BareHeapAllocations;

// The parent is set before the position, so the position given is the final world position
// whatever the parent's own transform is.
OrmelEngine::GameObject* Make(const char* name, OrmelEngine::Vector3 at, OrmelEngine::GameObject* parent = nullptr)
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewStringUtf8(name));
    brevix::GCHandleNew(go);
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    go->get_transform()->set_position(at);
    return go;
}

// Builds the scene, then proves both queries do the full work before anything is timed: the bare
// one must hit all 50 colliders and the event camera must pick s_Top.
bool MakeScene()
{
    ScreenManager& screen = GetScreenManager();
    screen.SetScreenSize(200.0f, 200.0f);
    // The cast gives null for another kind of screen manager, and the surface report is then
    // skipped.
    if (auto* device = dynamic_cast<ScreenManagerIPhone*>(&screen))
        device->ReportViewSurfaceSize(200, 200, device->GetScreenOrientation());
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 200.0f));

    OrmelEngine::GameObject* cameraObject = Make("Event Camera", OrmelEngine::Vector3{0, 0, -5});
    s_Camera = cameraObject->AddComponent<OrmelEngine::Camera>();
    s_Camera->set_orthographic(true);
    s_Camera->set_orthographicSize(1.0f);
    Game::UICamera* uic = cameraObject->AddComponent<Game::UICamera>();
    OrmelEngine::GameObject* panelObject = Make("Panel", OrmelEngine::Vector3{0, 0, 0});
    panelObject->AddComponent<Game::UIPanel>();
    for (int i = 0; i < kWidgets; ++i)
    {
        // Colliders 0.02 thick stand 0.05 apart, which leaves gaps of 0.03 along the ray: widget 0
        // is at z 0 and widget 49 at 2.45.
        OrmelEngine::GameObject* go = Make("Widget", OrmelEngine::Vector3{0, 0, i * 0.05f}, panelObject);
        auto* widget = go->AddComponent<Game::UITexture>();
        widget->set_width(1);
        widget->set_height(1);
        // Depths against the physics order, so that the sort has work to do.
        widget->set_depth((i * 37) % kWidgets);
        go->AddComponent<OrmelEngine::BoxCollider>()->set_size(OrmelEngine::Vector3{0.8f, 0.8f, 0.02f});
        // True for widget 27 alone (27 * 37 = 999, remainder 49). It stands behind 27 others, so
        // taking the nearest hit would give the wrong answer.
        if ((i * 37) % kWidgets == kWidgets - 1)
            s_Top = go;
    }
    for (int frame = 0; frame < 3; ++frame)
        ormel::support::RunFrame(0.02);
    // Ray, length and mask are fixed here for the bare query. A later change to the camera or its
    // masks would make the two rows ask different questions.
    s_Ray = s_Camera->ScreenPointToRay(kMiddle);
    s_Distance = s_Camera->get_farClipPlane() - s_Camera->get_nearClipPlane();
    s_Mask = s_Camera->get_cullingMask() & uic->eventReceiverMask;
    brevix::Array<OrmelEngine::RaycastHit>* hits = OrmelEngine::Physics::RaycastAll(s_Ray, s_Distance, s_Mask);
    if (hits == nullptr || hits->Count() != kWidgets)
    {
        std::fprintf(stderr, "the ray hit %d of the %d colliders\n", hits != nullptr ? hits->Count() : 0, kWidgets);
        return false;
    }
    // Raycast leaves its answer in the static hoveredObject, so both the return value and that
    // object are checked.
    if (!Game::UICamera::Raycast(kMiddle) || Game::UICamera::hoveredObject != s_Top)
    {
        std::fprintf(stderr, "the event camera did not find the deepest widget\n");
        return false;
    }
    // Measured around one query after an earlier one has already run, so that first-use costs stay
    // out of the baseline.
    const size_t bytes = ormel::bench::CollectorBytes(), heap = ormel::bench::HeapAllocationCount();
    benchmark::DoNotOptimize(OrmelEngine::Physics::RaycastAll(s_Ray, s_Distance, s_Mask));
    s_BareCollectorBytes = ormel::bench::CollectorBytes() - bytes;
    s_BareHeapAllocations = ormel::bench::HeapAllocationCount() - heap;
    return true;
}

void BM_UICameraRaycast(benchmark::State& state)
{
    size_t bytes = 0, heap = 0;
    for (auto _ : state)
    {
        // The counters are read inside the timed loop, and the bare row makes the same reads, so
        // their cost falls on both sides of the ratio.
        const size_t b = ormel::bench::CollectorBytes(), h = ormel::bench::HeapAllocationCount();
        benchmark::DoNotOptimize(Game::UICamera::Raycast(kMiddle));
        bytes += ormel::bench::CollectorBytes() - b;
        heap += ormel::bench::HeapAllocationCount() - h;
    }
    // Guards the divisions below when no iteration has run.
    const double iterations = state.iterations() > 0 ? (double)state.iterations() : 1.0;
    // The average per Raycast less the bare query's share: 10 iterations taking 20,000 bytes
    // against a baseline of 2,000 give 0. Doubles let the result fall below zero.
    state.counters["collector_bytes_beyond_physics_per_iteration"] = bytes / iterations - (double)s_BareCollectorBytes;
    state.counters["heap_allocations_beyond_physics_per_iteration"] = heap / iterations - (double)s_BareHeapAllocations;
}
BENCHMARK(BM_UICameraRaycast)->Unit(benchmark::kMicrosecond);

void BM_BareRaycastAll(benchmark::State& state)
{
    for (auto _ : state)
    {
        const size_t b = ormel::bench::CollectorBytes(), h = ormel::bench::HeapAllocationCount();
        benchmark::DoNotOptimize(OrmelEngine::Physics::RaycastAll(s_Ray, s_Distance, s_Mask));
        // Using the differences keeps the counter reads from being dropped as unused.
        benchmark::DoNotOptimize(ormel::bench::CollectorBytes() - b + ormel::bench::HeapAllocationCount() - h);
    }
}
BENCHMARK(BM_BareRaycastAll)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!MakeScene())
        return 1;
    // The zero limits apply to the event camera's row alone, as the bare row reports no counters.
    return ormel::bench::RunWithRatios(
        argc, argv, {{"BM_UICameraRaycast", "BM_BareRaycastAll", 1.5}},
        {{"BM_UICameraRaycast", "collector_bytes_beyond_physics_per_iteration", 0},
         {"BM_UICameraRaycast", "heap_allocations_beyond_physics_per_iteration", 0}});
}
