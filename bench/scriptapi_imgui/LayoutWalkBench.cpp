// The automatic layout's walk in a Repaint event: 500 rectangle requests answered from the tree
// the layout event recorded (each reads the current event's type and takes the rectangle at the
// root's cursor), against a bare loop over an array of the same 500 rectangles. Both report the heap,
// engine and collector allocations per iteration: the walk makes none; only layout events build.
#include <vector>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUILayoutUtility.h"
#include "scriptapi/IMGUI/GUIUtility.h"
#include "support/EngineAllocationCounter.h"

namespace
{
namespace oe = OrmelEngine;
const int kControls = 500;
const int32_t kBehaviour = 77;

std::vector<oe::Rect> s_Rects;

InputEvent& CurrentRecord()
{
    return *static_cast<InputEvent*>(oe::Event::get_current()->m_Ptr);
}

// One layout event: 500 requests of growing sizes in the root column, then the layout pass.
void RecordLayout()
{
    CurrentRecord().type = kLayout;
    oe::GUILayoutUtility::Begin(kBehaviour);
    for (int i = 0; i < kControls; ++i)
        oe::GUILayoutUtility::GetRect(10.0f + (float)(i % 7), 4.0f, oe::GUIStyle::get_none(), nullptr);
    oe::GUILayoutUtility::Layout();
    oe::GUILayoutGroup* root = oe::GUILayoutUtility::Current()->topLevel;
    for (int i = 0; i < kControls; ++i)
        s_Rects.push_back(root->entries->get_Item(i)->rect);
    CurrentRecord().type = kRepaint;
}

template <class Body>
void Measure(benchmark::State& state, Body body)
{
    body();
    int64_t engineAllocations = EngineAllocationCount();
    {
        ormel::bench::AllocationCounters counters(state);
        for (auto _ : state)
            body();
    }
    double iterations = state.iterations() > 0 ? (double)state.iterations() : 1.0;
    state.counters["engine_allocations_per_iteration"] =
        (double)(EngineAllocationCount() - engineAllocations) / iterations;
}

void BareRectangleLoop(benchmark::State& state)
{
    Measure(state, [] {
        float sum = 0.0f;
        for (const oe::Rect& rect : s_Rects)
        {
            benchmark::DoNotOptimize(&rect);
            sum += rect.m_XMin + rect.m_YMin + rect.m_Width + rect.m_Height;
        }
        benchmark::DoNotOptimize(sum);
    });
}

void RepaintLayoutWalk(benchmark::State& state)
{
    Measure(state, [] {
        // What the layout event before each event gives the walk: the root from its first entry.
        oe::GUILayoutUtility::Begin(kBehaviour);
        oe::GUILayoutUtility::Current()->topLevel->ResetCursor();
        float sum = 0.0f;
        for (int i = 0; i < kControls; ++i)
        {
            const oe::Rect rect = oe::GUILayoutUtility::GetRect(10.0f, 4.0f, oe::GUIStyle::get_none(), nullptr);
            sum += rect.m_XMin + rect.m_YMin + rect.m_Width + rect.m_Height;
        }
        benchmark::DoNotOptimize(sum);
    });
}

BENCHMARK(BareRectangleLoop);
BENCHMARK(RepaintLayoutWalk);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts("Bench.dll");
    oe::Event::Internal_MakeMasterEventCurrent();
    GetGUIState().guiDepth = 1;
    RecordLayout();
    return ormel::bench::RunWithRatios(argc, argv, {{"RepaintLayoutWalk", "BareRectangleLoop", 3.0}},
                                       {{"RepaintLayoutWalk", "heap_allocations_per_iteration", 0},
                                        {"RepaintLayoutWalk", "engine_allocations_per_iteration", 0},
                                        {"RepaintLayoutWalk", "collector_bytes_per_iteration", 0}});
}
