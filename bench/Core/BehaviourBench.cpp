// A behaviour-manager walk over 10,000 behaviours against a vector of virtual calls, and
// one delayed-call pass over 10,000 due repeating calls against the same calls taken from
// and put back into a time-ordered set.

#include <set>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "support/EngineStart.h"
#include "bench/common/CountingBehaviour.h"
#include "bench/common/RatioMain.h"
#include "bench/common/VirtualCallBaseline.h"
#include "support/GameObjectTestSupport.h"

namespace
{
constexpr int kCount = 10000;
long s_Calls = 0;

ORMEL_BENCH_COUNTING_BEHAVIOUR(s_Calls)

void BM_VirtualCallVector(benchmark::State& state)
{
    long callsBefore = s_Calls;
    ormel::bench::RunVirtualUpdateCalls(state, kCount, s_Calls);
    ormel::bench::ExpectCalls(state, s_Calls - callsBefore, (long)state.iterations() * kCount, "Update");
}

void BM_BehaviourManagerWalk(benchmark::State& state)
{
    std::vector<Ormel::GameObject*> gameObjects;
    for (int i = 0; i < kCount; ++i)
    {
        Ormel::GameObject* gameObject = MakeGameObject("behaviour", {}, false);
        CreateAndAddComponent(*gameObject, CountingBehaviour::kClassID, nullptr);
        gameObject->Activate();
        gameObjects.push_back(gameObject);
    }
    long callsBefore = s_Calls;
    for (auto _ : state)
        GetBehaviourManager().Update();
    ormel::bench::ExpectCalls(state, s_Calls - callsBefore, (long)state.iterations() * kCount, "Update");
    for (Ormel::GameObject* gameObject : gameObjects)
    {
        gameObject->SetActive(false);
        DestroyHierarchy(gameObject);
    }
}

void CountCall(Object*, void*)
{
    ++s_Calls;
}

// The least a pass over repeating calls can do: a time-ordered set of plain function
// calls, each due one taken out, put back one period later and called, as the delayed-call
// manager keeps its calls.
struct TimedCall
{
    float time;
    DelayedCallFunction callback;
    bool operator<(const TimedCall& other) const { return time < other.time; }
};

void BM_RescheduledFunctionCalls(benchmark::State& state)
{
    std::multiset<TimedCall> calls;
    for (int i = 0; i < kCount; ++i)
        calls.insert(TimedCall{0.0f, &CountCall});
    float now = 1.0f;
    long callsBefore = s_Calls;
    for (auto _ : state)
    {
        now += 1.0f;
        while (!calls.empty() && !(calls.begin()->time > now))
        {
            TimedCall call = *calls.begin();
            calls.erase(calls.begin());
            calls.insert(TimedCall{call.time + 1.0f, call.callback});
            call.callback(nullptr, nullptr);
        }
    }
    ormel::bench::ExpectAtLeastCalls(state, s_Calls - callsBefore, (long)state.iterations() * kCount, "calls");
}

// Repeating calls stay due: each pass runs all 10,000 and schedules them again.
void BM_DelayedCallPass(benchmark::State& state)
{
    auto* manager = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault));
    Object* target = CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault);
    double time = 1.0;
    int frame = 1;
    manager->SetCurrentTime(time, frame);
    for (int i = 0; i < kCount; ++i)
        manager->CallDelayed(&CountCall, target->GetInstanceID(), nullptr, nullptr, 2, 0.0f, 1.0f);
    long callsBefore = s_Calls;
    for (auto _ : state)
    {
        time += 1.0;
        manager->SetCurrentTime(time, ++frame);
        manager->Update(2);
    }
    ormel::bench::ExpectAtLeastCalls(state, s_Calls - callsBefore, (long)state.iterations() * kCount, "delayed calls");
    DeleteObject(manager);
    DeleteObject(target);
}

BENCHMARK(BM_VirtualCallVector);
BENCHMARK(BM_BehaviourManagerWalk);
BENCHMARK(BM_RescheduledFunctionCalls);
BENCHMARK(BM_DelayedCallPass);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    RegisterCountingBehaviour();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"BM_BehaviourManagerWalk", "BM_VirtualCallVector", 1.5},
                                        {"BM_DelayedCallPass", "BM_RescheduledFunctionCalls", 1.5}});
}
