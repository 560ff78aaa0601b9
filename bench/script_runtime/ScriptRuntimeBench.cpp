// Invocation of script methods against direct calls through a function pointer, with the
// allocations each call makes (the C heap, where the global operator new ends, and the
// collector), and allocation of small script objects against the collector's own
// allocation.
#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "platform/script_runtime/Describe.h"

using namespace brevix;

namespace {

// Both methods have empty bodies and leave sum alone, so a timed Invoke measures the cost of the
// call itself. Empty3 mixes an integer, a float and a reference so that each kind of argument is
// passed.
struct Target : Object {
    int32_t sum;
    void Empty0() {}
    void Empty3(int32_t, float, Object*) {}
    BREVIX_CLASS(Target)
};

BREVIX_DEFINE_CLASS(Target, Object, "Bench.dll", "Bench", "Target", kTypePublic) {
    d.AddField("sum", &Target::sum);
    d.AddMethod<&Target::Empty0>("Empty0");
    d.AddMethod<&Target::Empty3>("Empty3");
}

// Kept out of line so that a real call remains, and the memory clobber stops the compiler from
// treating the body as having no effect and dropping the call.
[[gnu::noinline]] void Direct0(void*) { benchmark::ClobberMemory(); }
[[gnu::noinline]] void Direct3(void*, int32_t, float, Object*) { benchmark::ClobberMemory(); }

void BM_DirectCall0(benchmark::State& state) {
    // The pointer is volatile, so it is read again on every iteration and the compiler can't turn
    // the call into a direct or inlined one.
    void (*volatile fn)(void*) = &Direct0;
    Target* t = New<Target>();
    for (auto _ : state) fn(t);
}
void BM_Invoke0(benchmark::State& state) {
    const Method* m = ClassFindMethod(Target::StaticClass(), "Empty0");
    Target* t = New<Target>();
    // One call before the counters start, so that anything only a first call allocates stays out
    // of the per-iteration figures, which are expected to be 0.
    Invoke(m, t, nullptr, nullptr);
    ormel::bench::AllocationCounters counters(state);
    for (auto _ : state) benchmark::DoNotOptimize(Invoke(m, t, nullptr, nullptr));
}
void BM_DirectCall3(benchmark::State& state) {
    void (*volatile fn)(void*, int32_t, float, Object*) = &Direct3;
    Target* t = New<Target>();
    for (auto _ : state) fn(t, 1, 2.0f, t);
}
void BM_Invoke3(benchmark::State& state) {
    const Method* m = ClassFindMethod(Target::StaticClass(), "Empty3");
    Target* t = New<Target>();
    int32_t a = 1;
    float b = 2.0f;
    // Values go in by address and the object reference goes in as itself, in the order of Empty3's
    // parameters.
    void* args[] = {&a, &b, t};
    Invoke(m, t, args, nullptr);
    ormel::bench::AllocationCounters counters(state);
    for (auto _ : state) benchmark::DoNotOptimize(Invoke(m, t, args, nullptr));
}

// With a million objects per iteration, the milliseconds reported read as nanoseconds per object:
// 20 ms is 20 ns each.
constexpr int kObjects = 1000000;

void BM_GcMalloc1e6(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < kObjects; ++i) benchmark::DoNotOptimize(GC_MALLOC(sizeof(Target)));
}
void BM_NewObject1e6(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < kObjects; ++i) benchmark::DoNotOptimize(New<Target>());
}

BENCHMARK(BM_DirectCall0);
BENCHMARK(BM_Invoke0);
BENCHMARK(BM_DirectCall3);
BENCHMARK(BM_Invoke3);
BENCHMARK(BM_GcMalloc1e6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewObject1e6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Initialize("BREVIX Root Domain", argc, argv);
    // The names must match the registered functions. The last number of a ratio is its goal: if
    // BM_DirectCall0 takes 3 ns, BM_Invoke0 has up to 6 ns.
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_Invoke0", "BM_DirectCall0", 2.0},
                                                    {"BM_Invoke3", "BM_DirectCall3", 2.0},
                                                    {"BM_NewObject1e6", "BM_GcMalloc1e6", 2.0}},
                                       {{"BM_Invoke0", "heap_allocations_per_iteration", 0},
                                        {"BM_Invoke0", "collector_bytes_per_iteration", 0},
                                        {"BM_Invoke3", "heap_allocations_per_iteration", 0},
                                        {"BM_Invoke3", "collector_bytes_per_iteration", 0}});
}
