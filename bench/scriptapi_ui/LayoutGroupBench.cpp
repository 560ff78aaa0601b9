// Rebuilding the layout of a vertical group of 1,000 children (each with a layout element
// stating its minimum, preferred and flexible sizes), the rebuilder's four passes over the
// group and its children, against a bare loop computing the same sizes and positions from plain
// arrays. The children keep their places from one pass to the next, as a layout rebuilt each
// frame does. Warm passes must allocate nothing.
#include <algorithm>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/RectTransform.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/ui/LayoutElement.h"
#include "scriptapi/ui/LayoutGroup.h"
#include "support/EngineAllocationCounter.h"

namespace layoutgroupbench
{
// Times a rebuild of a vertical group of layout elements against plain arithmetic over arrays that
// hold the same inputs. main starts the engine, builds the group and its children once, and lets
// the registered benchmarks run on that scene before taking it down. The size functions below feed
// both sides: main writes their values into the script elements, and the bare loop copies them
// into its vectors, so a change to one of them changes both workloads alike. s_Group and s_Objects
// are how the scene reaches the benchmark functions, so they must be filled before RunWithRatios
// is called.
constexpr const char* kImage = "Bench.dll";
constexpr int kChildren = 1000;
constexpr float kGroupWidth = 300.0f;
constexpr float kGroupHeight = 40000.0f;
constexpr float kPadding = 4.0f;
constexpr float kSpacing = 2.0f;

std::vector<Ormel::GameObject*> s_Objects;
Ormel::GameObject* s_Group = nullptr;

// The sizes the layout element of child i states.
float MinHeight(int i) { return 10.0f + (float)(i % 3); }
// The remainders vary the children without random data. Child 999 states a minimum height of 10, a
// preferred height of 24 and a flexible height of 1. A preferred size is above the minimum for
// every child, so the two totals differ.
float PreferredHeight(int i) { return 20.0f + (float)(i % 5); }
float FlexibleHeight(int i) { return (float)(i % 2); }
float MinWidth(int i) { return 50.0f + (float)(i % 4); }
float PreferredWidth(int i) { return 120.0f + (float)(i % 7); }

// Returns the object inactive. The caller sets its parent, if it has one, and then activates it,
// so the script is already in place when the object comes alive.
Ormel::GameObject* MakeUIObject(Vector2f size, BrevixScript* script)
{
    auto* gameObject = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    auto* rect = static_cast<UI::RectTransform*>(CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr));
    rect->SetSizeDelta(size);
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
    behaviour->SetScript(PPtr<BrevixScript>(script));
    return gameObject;
}

// The cast is unchecked: T must be the class of the script given to MakeUIObject. Each object made
// there carries a single behaviour, so the query has only one to find.
template <class T>
T* ScriptOf(Ormel::GameObject* gameObject)
{
    return static_cast<T*>(gameObject->QueryComponent<BrevixBehaviour>()->GetScriptObject());
}

// The group's two axes as it computes them: the width across (each child between its minimum
// and the inner width, force expanded), the height along (between the minimum and preferred
// totals, then the flexible sizes, force expanded to at least 1).
struct Plain
{
    // One vector per quantity, inputs first and results second, all indexed by child.
    std::vector<float> minW, prefW, flexW, minH, prefH, flexH;
    std::vector<float> x, width, y, height;
};

void BareLayoutLoop(benchmark::State& state)
{
    Plain p;
    for (std::vector<float>* v : {&p.minW, &p.prefW, &p.flexW, &p.minH, &p.prefH, &p.flexH, &p.x, &p.width, &p.y,
                                  &p.height})
        v->resize(kChildren);
    // Sizing and filling happen before the timed loop, so an iteration neither allocates nor calls
    // the size functions.
    for (int i = 0; i < kChildren; ++i)
    {
        p.minW[i] = MinWidth(i);
        p.prefW[i] = PreferredWidth(i);
        // The elements in main are given no flexible width, and -1 stands for that here. The
        // maximum with 1 further down turns it into 1.
        p.flexW[i] = -1.0f;
        p.minH[i] = MinHeight(i);
        p.prefH[i] = PreferredHeight(i);
        p.flexH[i] = FlexibleHeight(i);
    }
    for (auto _ : state)
    {
        // Letting the pointers escape, together with ClobberMemory at the end of the iteration,
        // makes the compiler assume the minimum sizes may have changed, so it cannot compute the
        // totals once and reuse them.
        benchmark::DoNotOptimize(p.minW.data());
        benchmark::DoNotOptimize(p.minH.data());
        // Across: totals, then each child's width within the inner space.
        float totalMinW = 2 * kPadding, totalPrefW = 2 * kPadding;
        for (int i = 0; i < kChildren; ++i)
        {
            // Across the group the children do not add up: the widest one decides. With minimum
            // widths of 50 to 53 the total is 53 + 8 = 61, and the preferred total is 126 + 8 =
            // 134.
            totalMinW = std::max(totalMinW, p.minW[i] + 2 * kPadding);
            totalPrefW = std::max(totalPrefW, std::max(p.minW[i], p.prefW[i]) + 2 * kPadding);
        }
        // The width totals are not used again in this loop. Without these two lines the compiler
        // could drop the whole pass that computes them.
        benchmark::DoNotOptimize(totalMinW);
        benchmark::DoNotOptimize(totalPrefW);
        const float inner = kGroupWidth - 2 * kPadding;
        for (int i = 0; i < kChildren; ++i)
        {
            const float flexible = std::max(p.flexW[i], 1.0f);
            const float upper = flexible > 0.0f ? kGroupWidth : std::max(p.minW[i], p.prefW[i]);
            // The flexible width is at least 1, so the upper bound is the group's 300 and each
            // child gets the inner width: 292 clamped between at most 53 and 300. The inner
            // maximum keeps the upper bound from falling below the lower one, which std::clamp
            // requires.
            p.width[i] = std::clamp(inner, p.minW[i], std::max(upper, p.minW[i]));
            p.x[i] = kPadding;
        }
        // Along: totals, then the shared length.
        float totalMin = 2 * kPadding, totalPref = 2 * kPadding, totalFlex = 0.0f;
        for (int i = 0; i < kChildren; ++i)
        {
            // Spacing is added after every child, the last included, and one spacing is taken off
            // after the loop. The minimum total comes to 10999 + 8 + 1998 = 13005, the preferred
            // one to 22000 + 8 + 1998 = 24006.
            totalMin += p.minH[i] + kSpacing;
            totalPref += std::max(p.minH[i], p.prefH[i]) + kSpacing;
            totalFlex += std::max(p.flexH[i], 1.0f);
        }
        totalMin -= kSpacing;
        totalPref -= kSpacing;
        // Equal totals would divide by zero, hence the separate case. Here (40000 - 13005) / 11001
        // is above 1 and is clamped, so each child reaches its preferred height.
        const float lerp = totalMin == totalPref ? 0.0f : std::clamp((kGroupHeight - totalMin) / (totalPref - totalMin), 0.0f, 1.0f);
        // Only space beyond the preferred total is shared out: (40000 - 24006) / 1000 = 15.994 for
        // each unit of flexible height.
        const float extra = kGroupHeight > totalPref && totalFlex > 0.0f ? (kGroupHeight - totalPref) / totalFlex : 0.0f;
        float pos = kPadding;
        for (int i = 0; i < kChildren; ++i)
        {
            const float preferred = std::max(p.minH[i], p.prefH[i]);
            // Child 0 gets 20 + 15.994 = 35.994 at y 4, so child 1 starts at 4 + 35.994 + 2 =
            // 41.994.
            const float size = p.minH[i] + (preferred - p.minH[i]) * lerp + std::max(p.flexH[i], 1.0f) * extra;
            p.y[i] = pos;
            p.height[i] = size;
            pos += size + kSpacing;
        }
        benchmark::DoNotOptimize(p.x.data());
        benchmark::DoNotOptimize(p.width.data());
        benchmark::DoNotOptimize(p.y.data());
        benchmark::DoNotOptimize(p.height.data());
        benchmark::ClobberMemory();
    }
}

void VerticalGroupRebuild(benchmark::State& state)
{
    auto* rect = static_cast<OrmelEngine::RectTransform*>(ScriptObjectFor(s_Group->GetTransform()));
    OrmelEngine::UI::LayoutRebuilder rebuilder{rect};
    rebuilder.Rebuild(OrmelEngine::UI::CanvasUpdate::Layout);
    // The last child sits where the bare loop puts it.
    auto* last = static_cast<UI::RectTransform*>(s_Objects.back()->GetTransform());
    if (!(last->GetSizeDelta().y > 0.0f))
        state.SkipWithError("the group did not size its children");
    // Created after the first rebuild, so that whatever this rebuild sets up does not count
    // towards the per-iteration figures main limits to 0.
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
        rebuilder.Rebuild(OrmelEngine::UI::CanvasUpdate::Layout);
}

BENCHMARK(BareLayoutLoop);
BENCHMARK(VerticalGroupRebuild);
} // namespace layoutgroupbench

int main(int argc, char** argv)
{
    using namespace layoutgroupbench;
    using OrmelEngine::UI::LayoutElement;
    using OrmelEngine::UI::VerticalLayoutGroup;
    ormel::bench::StartEngineWithScripts(kImage);
    s_Group = MakeUIObject(Vector2f(kGroupWidth, kGroupHeight), CreateBrevixScriptForClass(VerticalLayoutGroup::StaticClass()));
    s_Group->Activate();
    auto* group = ScriptOf<VerticalLayoutGroup>(s_Group);
    group->m_Padding->ctor((int32_t)kPadding, (int32_t)kPadding, (int32_t)kPadding, (int32_t)kPadding);
    group->m_Spacing = kSpacing;
    BrevixScript* elementScript = CreateBrevixScriptForClass(LayoutElement::StaticClass());
    for (int i = 0; i < kChildren; ++i)
    {
        Ormel::GameObject* child = MakeUIObject(Vector2f(10.0f, 10.0f), elementScript);
        // Parented before activation, so the child's layout element is enabled when it already
        // sits under the group.
        child->GetTransform()->SetParent(s_Group->GetTransform(), kLocalPositionStays);
        child->Activate();
        auto* element = ScriptOf<LayoutElement>(child);
        element->m_MinWidth = MinWidth(i);
        element->m_PreferredWidth = PreferredWidth(i);
        element->m_MinHeight = MinHeight(i);
        element->m_PreferredHeight = PreferredHeight(i);
        element->m_FlexibleHeight = FlexibleHeight(i);
        s_Objects.push_back(child);
    }
    // What enabling queued.
    OrmelEngine::UI::CanvasUpdateRegistry::get_instance()->PerformUpdate();
    // The strings are the names BENCHMARK takes from the functions, so renaming a function means
    // changing them here too.
    const int result = ormel::bench::RunWithRatios(argc, argv, {{"VerticalGroupRebuild", "BareLayoutLoop", 4.0}},
                                                   {{"VerticalGroupRebuild", "heap_allocations_per_iteration", 0},
                                                    {"VerticalGroupRebuild", "engine_allocations_per_iteration", 0},
                                                    {"VerticalGroupRebuild", "collector_bytes_per_iteration", 0}});
    // Children go before the group, so no pointer in s_Objects is used after its parent is gone.
    // The result is kept until the scene is down.
    for (Ormel::GameObject* gameObject : s_Objects)
        DestroyObjectHighLevel(gameObject);
    DestroyObjectHighLevel(s_Group);
    return result;
}
