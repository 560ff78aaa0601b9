// A frame of the immediate-mode GUI (the input pass over one queued key event and the repaint)
// with 20 behaviours of 50 identifier requests each, against a bare loop that makes the same
// OnGUI calls (clip stack and GUI state begun and ended around the same requests, for the same
// events) through function pointers: what the dispatch itself costs. The frame must allocate
// nothing in the steady state.

#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "support/EngineAllocationCounter.h"

namespace
{
const int kBehaviours = 20;
const int kRequests = 50;

// One behaviour's OnGUI: the requests a screen of controls makes.
void BenchOnGUI(ObjectGUIState& ids)
{
    GUIState& state = GetGUIState();
    InputEvent& event = *state.GetCurrentEvent();
    state.clip.BeginOnGUI(event);
    state.BeginOnGUI(ids);
    for (int i = 0; i < kRequests; ++i)
        benchmark::DoNotOptimize(state.GetControlID(0x100 + (i & 7), (i & 3) == 0 ? kFocusKeyboard : kFocusPassive));
    state.EndOnGUI();
    state.clip.EndOnGUI(event);
}

class BenchGUIBehaviour final : public IMGUIBehaviour
{
public:
    bool DoGUI(int32_t, int32_t) override
    {
        BenchOnGUI(m_IDs);
        return GetGUIState().GetCurrentEvent()->GetType() == kUsed;
    }
    bool GetUsesGUILayout() const override { return true; }
    ObjectGUIState& GetObjectGUIState() override { return m_IDs; }

    ObjectGUIState m_IDs;
};

BenchGUIBehaviour* Behaviours()
{
    static BenchGUIBehaviour* behaviours = [] {
        EngineProcessSetup();
        RunStartupCallbacks();
        CreateIMGUIManager();
        auto* made = new BenchGUIBehaviour[kBehaviours];
        for (int i = 0; i < kBehaviours; ++i)
            GetIMGUIManager().AddBehaviour(made[i].GetGUINode());
        InputEvent key;
        key.type = kKeyDown;
        key.character = 'a';
        // Nobody uses it, so it stays queued for every frame.
        GetInputEventQueue().Push(key);
        return made;
    }();
    return behaviours;
}

void IMGUIFrame(benchmark::State& state)
{
    Behaviours();
    IMGUIManager& manager = GetIMGUIManager();
    manager.ProcessInputEvents();
    manager.Repaint();
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
    {
        manager.ProcessInputEvents();
        manager.Repaint();
    }
}
BENCHMARK(IMGUIFrame);

// The same OnGUI calls without the manager: per event a layout call and the event's call of
// every behaviour, through a function pointer each.
void BareGUICalls(benchmark::State& state)
{
    BenchGUIBehaviour* behaviours = Behaviours();
    void (*volatile call)(ObjectGUIState&) = BenchOnGUI;
    GUIState& gui = GetGUIState();
    InputEvent event;
    gui.SetCurrentEvent(&event);
    const EventType passes[] = {kLayout, kKeyDown, kLayout, kRepaint};
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
        for (EventType type : passes)
        {
            event.type = type;
            for (int i = 0; i < kBehaviours; ++i)
                call(behaviours[i].m_IDs);
        }
    gui.SetCurrentEvent(nullptr);
}
BENCHMARK(BareGUICalls);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(
        argc, argv, {{"IMGUIFrame", "BareGUICalls", 2.0}},
        {{"IMGUIFrame", "heap_allocations_per_iteration", 0.0}, {"IMGUIFrame", "engine_allocations_per_iteration", 0.0}});
}
