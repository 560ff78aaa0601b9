// The canvas update registry's pass over 1,000 queued graphics (the purge, both graphic stages,
// the queue emptied) against the same 2,000 rebuild calls made directly through the element
// interface; the queueing before each pass is left out of its time and measured on its own
// (no goal). A warm frame, queueing included, must allocate nothing.
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/ui/CanvasUpdateRegistry.h"
#include "support/EngineAllocationCounter.h"

namespace
{
using OrmelEngine::UI::CanvasUpdate;
using OrmelEngine::UI::CanvasUpdateRegistry;
using OrmelEngine::UI::ICanvasElement;

constexpr const char* kImage = "Bench.dll";
constexpr int kGraphics = 1000;

// A graphic whose rebuild only counts.
struct CountingGraphic : brevix::Object
{
    // Nothing in this class sets the count to zero. The check for exactly 2 in main relies on a
    // new object starting out zeroed.
    int64_t rebuilds;
    void Rebuild(CanvasUpdate) { ++rebuilds; }
    OrmelEngine::Transform* get_transform() { return nullptr; }
    bool IsDestroyed() { return false; }
    BREVIX_CLASS(CountingGraphic)
};

// CountingGraphic does not derive from ICanvasElement in C++. The interface is added to the class
// data here, and the three methods are registered as its implementation under their names, which
// is what lets CallRebuild and the registry reach them.
BREVIX_DEFINE_CLASS(CountingGraphic, brevix::Object, kImage, "Bench", "CountingGraphic", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    d.AddInterface(ICanvasElement::StaticClass());
    d.AddMethod<&CountingGraphic::Rebuild>("Rebuild", kImplementation, {"executing"});
    d.AddMethod<&CountingGraphic::get_transform>("get_transform", kImplementation | kMethodSpecialName);
    d.AddMethod<&CountingGraphic::IsDestroyed>("IsDestroyed", kImplementation);
}

// Handle to the array of graphics. It keeps the array, and through it the graphics, alive for the
// collector while the benchmarks run, and each case fetches the array through it.
uint32_t s_ListHandle;

brevix::Array<ICanvasElement*>* Graphics()
{
    return static_cast<brevix::Array<ICanvasElement*>*>(ScriptGCHandleTarget(s_ListHandle));
}

// PerformUpdate and Clear both leave the queue empty, so this has to run again before each pass
// that is to find work.
void QueueAll(brevix::Array<ICanvasElement*>* graphics)
{
    for (int32_t i = 0; i < graphics->Count(); ++i)
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild((*graphics)[i]);
}

// The stage is the outer loop, so all graphics go through PreRender before the first sees
// LatePreRender: 2 x 1,000 calls an iteration.
void DirectRebuilds(benchmark::State& state)
{
    brevix::Array<ICanvasElement*>* graphics = Graphics();
    for (auto _ : state)
        for (CanvasUpdate stage : {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender})
            for (int32_t i = 0; i < graphics->Count(); ++i)
                ICanvasElement::CallRebuild((*graphics)[i], stage);
}

void RegistryPass(benchmark::State& state)
{
    brevix::Array<ICanvasElement*>* graphics = Graphics();
    CanvasUpdateRegistry* registry = CanvasUpdateRegistry::get_instance();
    // One full pass before the counters exist, so that whatever the queues allocate on first use
    // is not counted against the warm iterations.
    QueueAll(graphics);
    registry->PerformUpdate();
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
    {
        // Only the clock stops here. The counters stay in place, so an allocation made while
        // queueing still counts against the limit of 0.
        state.PauseTiming();
        QueueAll(graphics);
        state.ResumeTiming();
        registry->PerformUpdate();
    }
}

// Queueing the 1,000 graphics and dropping them again unvisited.
void QueueGraphics(benchmark::State& state)
{
    brevix::Array<ICanvasElement*>* graphics = Graphics();
    CanvasUpdateRegistry* registry = CanvasUpdateRegistry::get_instance();
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
    {
        QueueAll(graphics);
        // Empties the queue without calling Rebuild. If the graphics stayed queued, the next
        // iteration would register elements that are already there and measure something else.
        registry->m_GraphicRebuildQueue->Clear();
    }
}

BENCHMARK(DirectRebuilds);
BENCHMARK(RegistryPass);
BENCHMARK(QueueGraphics);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts(kImage);
    auto* graphics = brevix::NewArray<ICanvasElement*>(kGraphics);
    // The pointer is reinterpreted because no C++ inheritance links the two types. The interface
    // pointer is the object's own address, which is also why the check below can cast it back.
    for (int32_t i = 0; i < kGraphics; ++i)
        (*graphics)[i] = reinterpret_cast<ICanvasElement*>(brevix::New<CountingGraphic>());
    s_ListHandle = ScriptGCHandleNew(graphics);
    // Every graphic rebuilt once in each stage of a frame.
    QueueAll(graphics);
    CanvasUpdateRegistry::get_instance()->PerformUpdate();
    // One PreRender and one LatePreRender call make 2. Any other count on the first graphic ends
    // the program before anything is timed.
    if (reinterpret_cast<CountingGraphic*>((*graphics)[0])->rebuilds != 2)
        return 1;
    // RegistryPass has a goal of 2.0 against the direct calls, while QueueGraphics is listed
    // without one, so its ratio is only shown. Both are held to 0 for all three allocation
    // counters.
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"RegistryPass", "DirectRebuilds", 2.0}, {"QueueGraphics", "DirectRebuilds"}},
                                       {{"RegistryPass", "heap_allocations_per_iteration", 0},
                                        {"RegistryPass", "engine_allocations_per_iteration", 0},
                                        {"RegistryPass", "collector_bytes_per_iteration", 0},
                                        {"QueueGraphics", "heap_allocations_per_iteration", 0},
                                        {"QueueGraphics", "engine_allocations_per_iteration", 0},
                                        {"QueueGraphics", "collector_bytes_per_iteration", 0}});
}
