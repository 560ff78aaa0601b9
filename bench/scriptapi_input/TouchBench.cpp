// A frame's touches read by script code, Input.touchCount and Input.GetTouch(i) over 10
// touches (the slots' resolved calls, the touch input's checks and the records copied out by
// value), against asking the shell's touch bridge for the same records directly. Both report the heap
// allocations, engine allocations and collector bytes they make per iteration: none.
#include "Runtime/iOS/iPhoneInput.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/Core/Input.h"
#include <vector>
#include "support/EngineAllocationCounter.h"
#include "platform/apple/UIKitViews.h"
#include "platform/apple/UITouch.h"

namespace
{
const int kTouches = 10;

apple::UIView s_View;
apple::UITouch s_Fingers[kTouches];

// The bridge after one tick with ten fingers down.
void PutFingersDown()
{
    s_View.width = 640.0;
    s_View.height = 1136.0;
    InputInit();
    std::vector<const apple::UITouch*> all;
    for (int finger = 0; finger < kTouches; ++finger)
    {
        s_Fingers[finger].view = &s_View;
        s_Fingers[finger].x = 30.0 * finger;
        s_Fingers[finger].y = 50.0 + finger;
        s_Fingers[finger].timestamp = 1.0;
        all.push_back(&s_Fingers[finger]);
    }
    ProcessTouchEvents(all, all);
    UpdateFrameTouches();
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
        float sum = 0.0f;
        Touch touch;
        for (int i = 0, count = GetFrameTouchCount(); i < count; ++i)
            if (GetFrameTouch(i, touch))
                sum += touch.position.x + touch.positionDelta.y + (float)touch.phase;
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
    PutFingersDown();
    return ormel::bench::RunWithRatios(argc, argv, {{"ScriptGetTouch", "ShellTouchArray", 3.0}});
}
