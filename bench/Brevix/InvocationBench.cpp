// Calls into an empty script method through an invocation record, with no and with three
// arguments, against a direct call through a function pointer; each reports the
// allocations it makes per call once warm: the C heap (where the global operator new ends),
// the engine's allocator and the collector.
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "platform/script_runtime/Describe.h"
#include "support/EngineAllocationCounter.h"

namespace
{
struct Target : brevix::Object
{
    void Empty0() {}
    void Empty3(int32_t, float, brevix::Object*) {}
    BREVIX_CLASS(Target)
};

BREVIX_DEFINE_CLASS(Target, brevix::Object, "Bench.dll", "Bench", "Target", brevix::kTypePublic)
{
    d.AddMethod<&Target::Empty0>("Empty0");
    d.AddMethod<&Target::Empty3>("Empty3", brevix::kMethodPublic, {"a", "b", "c"});
}

[[gnu::noinline]] void Direct0(void*) { benchmark::ClobberMemory(); }
[[gnu::noinline]] void Direct3(void*, int32_t, float, brevix::Object*) { benchmark::ClobberMemory(); }

Target* NewTarget()
{
    return static_cast<Target*>(ScriptNewObject(Target::StaticClass()));
}

// What a caller writes for each call: a record on the stack, its arguments, the call.
[[gnu::always_inline]] inline void Call0(ScriptingMethodPtr method, Target* target)
{
    ScriptingInvocationNoArgs invocation(method);
    invocation.target = target;
    benchmark::DoNotOptimize(invocation.Call());
}

[[gnu::always_inline]] inline void Call3(ScriptingMethodPtr method, Target* target)
{
    ScriptingInvocation invocation(method);
    invocation.target = target;
    invocation.AddInt(1);
    invocation.AddFloat(2.0f);
    invocation.AddObject(target);
    benchmark::DoNotOptimize(invocation.Call());
}

void BM_DirectCall0(benchmark::State& state)
{
    void (*volatile function)(void*) = &Direct0;
    Target* target = NewTarget();
    for (auto _ : state)
        function(target);
}

// The first call warms up; the counters cover the measured loop.
void BM_Invocation0(benchmark::State& state)
{
    ScriptingMethodPtr method = ScriptClassFindMethod(Target::StaticClass(), "Empty0", 0, 0);
    Target* target = NewTarget();
    Call0(method, target);
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
        Call0(method, target);
}

void BM_DirectCall3(benchmark::State& state)
{
    void (*volatile function)(void*, int32_t, float, brevix::Object*) = &Direct3;
    Target* target = NewTarget();
    for (auto _ : state)
        function(target, 1, 2.0f, target);
}

void BM_Invocation3(benchmark::State& state)
{
    ScriptingMethodPtr method = ScriptClassFindMethod(Target::StaticClass(), "Empty3", 3, 0);
    Target* target = NewTarget();
    Call3(method, target);
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
        Call3(method, target);
}

BENCHMARK(BM_DirectCall0);
BENCHMARK(BM_Invocation0);
BENCHMARK(BM_DirectCall3);
BENCHMARK(BM_Invocation3);
} // namespace

int main(int argc, char** argv)
{
    StartScriptRuntime();
    EngineProcessSetup();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"BM_Invocation0", "BM_DirectCall0", 3.0}, {"BM_Invocation3", "BM_DirectCall3", 4.0}},
                                       {{"BM_Invocation0", "heap_allocations_per_iteration", 0},
                                        {"BM_Invocation0", "engine_allocations_per_iteration", 0},
                                        {"BM_Invocation0", "collector_bytes_per_iteration", 0},
                                        {"BM_Invocation3", "heap_allocations_per_iteration", 0},
                                        {"BM_Invocation3", "engine_allocations_per_iteration", 0},
                                        {"BM_Invocation3", "collector_bytes_per_iteration", 0}});
}
