// A frame's touches read by script code, Input.touchCount and Input.GetTouch(i) over 10
// touches (the slots' resolved calls, the touch input's checks and the records copied out by
// value), against reading the shell's published touch array directly. Both report the heap
// allocations, engine allocations and collector bytes they make per iteration: none.
#include "Classes/TouchTable.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/Core/Input.h"
#include "support/EngineAllocationCounter.h"

namespace
{
const int kTouches = 10;

TouchTable* s_Table;

// The shell's table after one tick with ten fingers down.
TouchTable* MakeTable()
{
    auto* table = new TouchTable(1136.0f);
    for (int finger = 0; finger < kTouches; ++finger)
        table->ProcessTouch(1000 + finger, kTouchBegan, Vector2f(30.0f * finger, 50.0f + finger), 1.0);
    table->UpdateFrameTouches();
    return table;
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
    state.counters["engine_allocations_per_iteration"] = (double)(EngineAllocationCount() - engineAllocations) / iterations;
}

void ShellTouchArray(benchmark::State& state)
{
    Measure(state, [] {
        const Touch* touches = s_Table->GetFrameTouches();
        float sum = 0.0f;
        for (int i = 0, count = s_Table->GetFrameTouchCount(); i < count; ++i)
            sum += touches[i].position.x + touches[i].positionDelta.y + (float)touches[i].phase;
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    });
}

void ScriptGetTouch(benchmark::State& state)
{
    using OrmelEngine::Input;
    Measure(state, [] {
        float sum = 0.0f;
        for (int32_t i = 0, count = Input::get_touchCount(); i < count; ++i)
        {
            OrmelEngine::Touch touch = Input::GetTouch(i);
            sum += touch.get_position().x + touch.get_deltaPosition().y + (float)touch.get_phase();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    });
}

BENCHMARK(ShellTouchArray);
BENCHMARK(ScriptGetTouch);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts("Bench.dll");
    s_Table = MakeTable();
    SetTouchInput(s_Table);
    return ormel::bench::RunWithRatios(argc, argv, {{"ScriptGetTouch", "ShellTouchArray"}});
}
