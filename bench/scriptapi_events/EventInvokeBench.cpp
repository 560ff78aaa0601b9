// An event without argument holding 10 persistent calls (bound once, at the first
// invocation) and 10 runtime listeners, all calling one script behaviour's method, against 20
// calls through std::function of a function that does the same work. An event of a
// value-type argument would box it on every invocation; this one must allocate nothing after
// the first.
#include <functional>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/Events/OrmelEvent.h"
#include "support/EngineAllocationCounter.h"

namespace
{
constexpr const char* kImage = "Bench.dll";
constexpr int kEachKind = 10;

struct Sink : OrmelEngine::BrevixBehaviour
{
    int64_t hits;
    void Hit() { ++hits; }
    BREVIX_CLASS(Sink)
};

BREVIX_DEFINE_CLASS(Sink, OrmelEngine::BrevixBehaviour, kImage, "Bench", "Sink", brevix::kTypePublic)
{
    d.AddMethod<&Sink::Hit>("Hit");
}

uint32_t s_EventHandle;
int64_t s_PlainHits;

void PlainHit(int64_t* hits)
{
    ++*hits;
}

OrmelEngine::Events::OrmelEvent* MakeEvent()
{
    using namespace OrmelEngine::Events;
    Ormel::GameObject* holder = CreateGameObjectFromScript("Holder");
    auto* sink = static_cast<Sink*>(ScriptObjectFor(
        CreateAndAddComponent(*holder, kClassBrevixBehaviour, Sink::StaticClass(), nullptr)));
    auto* event = brevix::New<OrmelEvent>();
    event->ctor();
    const brevix::Method* hit = brevix::ClassFindMethod(Sink::StaticClass(), "Hit");
    for (int i = 0; i < kEachKind; ++i)
    {
        auto* call = brevix::New<PersistentCall>();
        call->ctor();
        call->m_Target = sink;
        call->m_MethodName = brevix::NewStringUtf8("Hit");
        call->m_Mode = PersistentListenerMode::Void;
        event->m_PersistentCalls->m_Calls->Add(call);
        event->AddListener(static_cast<OrmelAction*>(brevix::NewDelegate(OrmelAction::StaticClass(), sink, hit)));
    }
    return event;
}

void StdFunctionCalls(benchmark::State& state)
{
    std::vector<std::function<void()>> calls;
    for (int i = 0; i < 2 * kEachKind; ++i)
        calls.emplace_back([] { PlainHit(&s_PlainHits); });
    for (auto _ : state)
        for (const std::function<void()>& call : calls)
            call();
    benchmark::DoNotOptimize(s_PlainHits);
}

void EventInvoke(benchmark::State& state)
{
    auto* event = static_cast<OrmelEngine::Events::OrmelEvent*>(ScriptGCHandleTarget(s_EventHandle));
    event->Invoke();
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
        event->Invoke();
}

BENCHMARK(StdFunctionCalls);
BENCHMARK(EventInvoke);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts(kImage);
    OrmelEngine::Events::OrmelEvent* event = MakeEvent();
    s_EventHandle = ScriptGCHandleNew(event);
    // Every call bound and run once before anything is measured.
    event->Invoke();
    if (event->m_Calls->m_PersistentCalls->_size != kEachKind)
        return 1;
    return ormel::bench::RunWithRatios(argc, argv, {{"EventInvoke", "StdFunctionCalls", 8.0}},
                                       {{"EventInvoke", "heap_allocations_per_iteration", 0},
                                        {"EventInvoke", "engine_allocations_per_iteration", 0},
                                        {"EventInvoke", "collector_bytes_per_iteration", 0}});
}
