// Mouse.Update with five touches, each over a box of the table's layer, against the five
// Physics.RaycastAll calls it makes, bare, with the same rays. Goal: at most 1.2 times the bare
// casts, and nothing allocated beyond the arrays the engine hands back (the five hit arrays and
// the touches' array, measured over many rounds before the loop: less than a byte an update).
// BM_TouchesAndRays shows what the update asks of the engine besides the casts.
//
// The goal is checked on the median of many short alternating pairs of the update and the
// casts (bench/common/PairedRatio.h): the two sides differ by a tenth, less than the load of
// the shared machine moves either between two moments seconds apart. The ratio of the two
// benchmarks' medians is printed too, without the goal.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"
#include "game/framework/Mouse.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Input.h"
#include "support/GameProcess.h"
#include "support/ListedTouchInput.h"

namespace
{
constexpr int kTouches = 5;

ormel::support::ListedTouchInput s_Input;
OrmelEngine::Camera* s_Camera = nullptr;
std::vector<OrmelEngine::Ray> s_Rays;

// Five boxes in a row before a camera, a finger on each, held.
void MakeScene()
{
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1000.0f, 500.0f));
    Ormel::GameObject* view = CreateGameObjectWithComponentsAndFlags("Bench camera", true, 0, "Transform", "Camera", nullptr);
    view->GetTransform()->SetWorldPosition(Vector3f(0, 0, -10));
    view->SetTag(StringToTag("MainCamera"));
    auto* camera = static_cast<Camera*>(view->QueryComponent(kClassCamera));
    s_Camera = static_cast<OrmelEngine::Camera*>(ScriptObjectFor(camera));
    brevix::GCHandleNew(s_Camera);
    for (int i = 0; i < kTouches; ++i)
    {
        Ormel::GameObject* box = CreateGameObjectWithComponentsAndFlags("Bench box", true, 0, "Transform", "BoxCollider", nullptr);
        box->SetLayer(10);
        box->GetTransform()->SetWorldPosition(Vector3f(-4.0f + 2.0f * i, 0, 0));
        Vector3f at = camera->WorldToScreenPoint(box->GetTransform()->GetWorldPosition());
        Touch touch = {};
        touch.fingerId = i;
        touch.position = Vector2f(at.x, at.y);
        touch.phase = kTouchStationary;
        touch.tapCount = 1;
        s_Input.touches.push_back(touch);
        s_Rays.push_back(s_Camera->ScreenPointToRay(OrmelEngine::Vector3{at.x, at.y, 0.0f}));
    }
    SetTouchInput(&s_Input);
    Game::Mouse::mouseCam = s_Camera;
    Game::Mouse::get_Instance()->Update();
}

void FiveCasts()
{
    for (const OrmelEngine::Ray& ray : s_Rays)
        benchmark::DoNotOptimize(OrmelEngine::Physics::RaycastAll(ray, Game::Mouse::kRayLength, Game::Mouse::layer));
}

// What the engine hands back in one update: the touches' array and the five hit arrays, over
// many updates (the collector counts its bytes as it hands out blocks of them).
double EngineArrayBytes()
{
    constexpr int kRounds = 2000;
    size_t before = ormel::bench::CollectorBytes();
    for (int i = 0; i < kRounds; ++i)
    {
        benchmark::DoNotOptimize(OrmelEngine::Input::get_touches());
        FiveCasts();
    }
    return (double)(ormel::bench::CollectorBytes() - before) / kRounds;
}

// What Mouse.Update asks of the engine besides the casts: the touches, and a ray through each.
void BM_TouchesAndRays(benchmark::State& state)
{
    for (auto _ : state)
    {
        brevix::Array<OrmelEngine::Touch>* touches = OrmelEngine::Input::get_touches();
        for (const OrmelEngine::Touch& touch : *touches)
            benchmark::DoNotOptimize(s_Camera->ScreenPointToRay(OrmelEngine::Vector3{touch.m_Position.x, touch.m_Position.y, 0.0f}));
    }
}
BENCHMARK(BM_TouchesAndRays)->Unit(benchmark::kMicrosecond);

void BM_FiveRaycastAll(benchmark::State& state)
{
    ormel::bench::AllocationCounters counters(state);
    for (auto _ : state)
        FiveCasts();
}

void BM_MouseUpdate(benchmark::State& state)
{
    Game::Mouse* table = Game::Mouse::get_Instance();
    double engineArrays = EngineArrayBytes();
    size_t before = ormel::bench::CollectorBytes();
    {
        ormel::bench::AllocationCounters counters(state);
        for (auto _ : state)
            table->Update();
    }
    if (table->hits->get_Count() != kTouches || !Game::Mouse::hasCollidedFirst((*table->tHits)[4]->hit.get_collider()))
        state.SkipWithError("the touches did not land on their boxes");
    double iterations = state.iterations() > 0 ? (double)state.iterations() : 1.0;
    state.counters["collector_bytes_beyond_engine_arrays"] =
        (double)(ormel::bench::CollectorBytes() - before) / iterations - engineArrays;
}

BENCHMARK(BM_FiveRaycastAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MouseUpdate)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    MakeScene();
    int result = ormel::bench::RunWithRatios(argc, argv, {{"BM_MouseUpdate", "BM_FiveRaycastAll", 0.0}},
                                            {{"BM_MouseUpdate", "collector_bytes_beyond_engine_arrays", 1}});
    Game::Mouse* table = Game::Mouse::get_Instance();
    ormel::bench::PairedTiming paired = ormel::bench::MeasurePairs([table] { table->Update(); }, FiveCasts);
    ormel::bench::ReportPairedRatio(argv[0], "BM_MouseUpdate", "BM_FiveRaycastAll", paired, 1.2);
    SetTouchInput(nullptr);
    ormel::support::EndGameProcess();
    return result;
}
