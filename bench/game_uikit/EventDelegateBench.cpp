// EventDelegate.Execute of a list of ten bound delegates without parameters (each a different
// method of one behaviour, bound by name on first use) against ten std::function calls of the
// same methods, measured in the same run (goal: at most 3 times the std::function calls), with
// nothing allocated per pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "game/GameScripts.h"
#include "game/uikit/EventDelegate.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "support/GameProcess.h"

namespace eventdelegatebench
{
// Each instance of Hit is a method of its own with the same small cost, so ten delegates bind ten
// different targets. The class description below the namespace ties them to the names Hit0 to
// Hit9.
struct Handlers : OrmelEngine::BrevixBehaviour
{
    // These must be zero before the first pass, since MakeHandlers takes exactly 1 in each as
    // proof of a single call.
    int64_t calls[10];
    template <int N>
    void Hit()
    {
        ++calls[N];
    }
    BREVIX_CLASS(Handlers)
};

Handlers* s_Handlers;
Game::EventDelegate::List* s_List;
std::vector<std::function<void()>> s_Functions;

// Builds the same ten calls twice, as a delegate list bound by name and as lambdas, then runs the
// list once as a check.
bool MakeHandlers()
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor();
    // The bench keeps its objects in plain globals for the whole run, so handles are taken on the
    // game object and on the list.
    brevix::GCHandleNew(go);
    s_Handlers = go->AddComponent<Handlers>();
    s_List = Game::EventDelegate::NewList();
    brevix::GCHandleNew(s_List);
    const char* names[10] = {"Hit0", "Hit1", "Hit2", "Hit3", "Hit4", "Hit5", "Hit6", "Hit7", "Hit8", "Hit9"};
    // Each string must match a name given to AddMethod below.
    for (const char* name : names)
        Game::EventDelegate::Add(s_List, s_Handlers, brevix::NewStringUtf8(name));
    Handlers* h = s_Handlers;
    // The lambdas copy the pointer h, so they stay usable after this function returns.
    s_Functions = {[h] { h->Hit<0>(); }, [h] { h->Hit<1>(); }, [h] { h->Hit<2>(); }, [h] { h->Hit<3>(); },
                   [h] { h->Hit<4>(); }, [h] { h->Hit<5>(); }, [h] { h->Hit<6>(); }, [h] { h->Hit<7>(); },
                   [h] { h->Hit<8>(); }, [h] { h->Hit<9>(); }};
    // This pass binds the delegates, which keeps the look-ups by name out of the timed loop and
    // its allocation counts.
    Game::EventDelegate::Execute(s_List);
    // A delegate that found no method leaves 0 here, and two names bound to one method leave a 2
    // and a 0.
    for (int64_t c : s_Handlers->calls)
        if (c != 1)
            return false;
    return true;
}

void BM_ExecuteList(benchmark::State& state)
{
    ormel::bench::AllocationCounters counters(state);
    for (auto _ : state)
        Game::EventDelegate::Execute(s_List);
    benchmark::DoNotOptimize(s_Handlers->calls[9]);
}
BENCHMARK(BM_ExecuteList);

void BM_StdFunctions(benchmark::State& state)
{
    // One iteration is ten calls, as is one Execute of the list, so the two times compare
    // directly.
    for (auto _ : state)
        for (const std::function<void()>& f : s_Functions)
            f();
    benchmark::DoNotOptimize(s_Handlers->calls[9]);
}
BENCHMARK(BM_StdFunctions);
} // namespace eventdelegatebench

BREVIX_DEFINE_CLASS(eventdelegatebench::Handlers, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Bench", "Handlers",
                    brevix::kTypePublic)
{
    using Self = eventdelegatebench::Handlers;
    d.AddMethod<&Self::Hit<0>>("Hit0", brevix::kMethodPublic);
    d.AddMethod<&Self::Hit<1>>("Hit1", brevix::kMethodPublic);
    d.AddMethod<&Self::Hit<2>>("Hit2", brevix::kMethodPublic);
    d.AddMethod<&Self::Hit<3>>("Hit3", brevix::kMethodPublic);
    d.AddMethod<&Self::Hit<4>>("Hit4", brevix::kMethodPublic);
    d.AddMethod<&Self::Hit<5>>("Hit5", brevix::kMethodPublic);
    d.AddMethod<&Self::Hit<6>>("Hit6", brevix::kMethodPublic);
    d.AddMethod<&Self::Hit<7>>("Hit7", brevix::kMethodPublic);
    d.AddMethod<&Self::Hit<8>>("Hit8", brevix::kMethodPublic);
    d.AddMethod<&Self::Hit<9>>("Hit9", brevix::kMethodPublic);
}

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!eventdelegatebench::MakeHandlers())
    {
        std::fprintf(stderr, "the list did not call each of its ten handlers once\n");
        return 1;
    }
    // Besides the ratio, both allocation counters of the delegate row are held to 0.
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_ExecuteList", "BM_StdFunctions", 3.0}},
                                       {{"BM_ExecuteList", "heap_allocations_per_iteration", 0},
                                        {"BM_ExecuteList", "collector_bytes_per_iteration", 0}});
}
