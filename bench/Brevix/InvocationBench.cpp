// Calls into an empty script method through an invocation record, with no and with three
// arguments, against a direct call through a function pointer; each reports the heap and
// collector bytes it takes per call once warm.
#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "bench/common/RatioMain.h"
#include "platform/script_runtime/Describe.h"

namespace
{
std::atomic<size_t> s_HeapBytes(0);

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

// Heap and collector bytes per iteration of the measured loop, after the warm-up that
// the loop's first iterations give.
class AllocationCounters
{
public:
    explicit AllocationCounters(benchmark::State& state) : m_State(state) {}
    void Start()
    {
        m_Heap = s_HeapBytes.load(std::memory_order_relaxed);
        m_Collector = GC_get_total_bytes();
    }
    ~AllocationCounters()
    {
        double iterations = m_State.iterations() > 0 ? (double)m_State.iterations() : 1.0;
        m_State.counters["heap_bytes_per_call"] = (double)(s_HeapBytes.load(std::memory_order_relaxed) - m_Heap) / iterations;
        m_State.counters["collector_bytes_per_call"] = (double)(GC_get_total_bytes() - m_Collector) / iterations;
    }

private:
    benchmark::State& m_State;
    size_t m_Heap = 0;
    size_t m_Collector = 0;
};

// One call to warm up, then the measured loop with its allocation counters.
template <class Call>
void MeasureCalls(benchmark::State& state, Call call)
{
    call();
    AllocationCounters counters(state);
    counters.Start();
    for (auto _ : state)
        call();
}

Target* NewTarget()
{
    return static_cast<Target*>(ScriptNewObject(Target::StaticClass()));
}

void BM_DirectCall0(benchmark::State& state)
{
    void (*volatile function)(void*) = &Direct0;
    Target* target = NewTarget();
    for (auto _ : state)
        function(target);
}

void BM_Invocation0(benchmark::State& state)
{
    ScriptingMethodPtr method = ScriptClassFindMethod(Target::StaticClass(), "Empty0", 0, 0);
    Target* target = NewTarget();
    auto call = [&] {
        ScriptingInvocationNoArgs invocation(method);
        invocation.target = target;
        benchmark::DoNotOptimize(invocation.Call());
    };
    MeasureCalls(state, call);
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
    auto call = [&] {
        ScriptingInvocation invocation(method);
        invocation.target = target;
        invocation.AddInt(1);
        invocation.AddFloat(2.0f);
        invocation.AddObject(target);
        benchmark::DoNotOptimize(invocation.Call());
    };
    MeasureCalls(state, call);
}

BENCHMARK(BM_DirectCall0);
BENCHMARK(BM_Invocation0);
BENCHMARK(BM_DirectCall3);
BENCHMARK(BM_Invocation3);
} // namespace

// Counting replacements of the plain forms. Kept out of line: inlined into the same
// function as the standard library's own string code they confuse the compiler's checks.
[[gnu::noinline]] void* operator new(size_t size)
{
    s_HeapBytes.fetch_add(size, std::memory_order_relaxed);
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept
{
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}

int main(int argc, char** argv)
{
    StartScriptRuntime();
    EngineProcessSetup();
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_Invocation0", "BM_DirectCall0"}, {"BM_Invocation3", "BM_DirectCall3"}});
}
