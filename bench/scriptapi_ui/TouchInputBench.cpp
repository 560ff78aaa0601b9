// The touch input module processing a frame of 10 held touches, each moving a pixel a frame, over
// 200 raw images of one overlay canvas (a grid of 20 by 10 cells), against the same ten raycasts
// made through the event system alone, each keeping its first hit as the module does. Warm
// frames must allocate nothing: the pointers and their data live from frame to frame.
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/ui/CanvasUpdateRegistry.h"
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "scriptapi/ui/eventsystems/TouchInputModule.h"
#include "support/EngineAllocationCounter.h"

namespace touchinputbench
{
// Times a touch module's frame under held, moving fingers against the bare raycasts such a frame
// needs. A fake touch table, registered with the engine as its touch input, supplies the fingers,
// and both benchmarks advance it by one step per iteration so that they cast from the same
// positions. main sets up the screen, the managers, the canvas with its grid of images, and the
// object holding the event system and the module, then lets one frame land the fingers. Script
// objects reach the benchmarks through handles, which must all be set before the run.
constexpr const char* kImage = "Bench.dll";
constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kGraphics = kColumns * kRows;
// In pixels: 20 columns by 10 rows cover 800 by 400, the full width of the 800 by 600 screen main
// sets.
constexpr float kCell = 40.0f;
constexpr int kTouches = 10;

namespace ES = OrmelEngine::EventSystems;

// The shell's touch table: ten fingers held, each on a cell of its own.
class HeldTouches : public ITouchInput
{
public:
    int GetFrameTouchCount() const override { return kTouches; }
    // An index outside the table returns false and leaves touch as it was.
    bool GetFrameTouch(int index, Touch& touch) const override
    {
        if (index < 0 || index >= kTouches)
            return false;
        touch = touches[index];
        return true;
    }
    int GetActiveTouchCount() const override { return kTouches; }
    bool IsMultiTouchEnabled() const override { return true; }
    // A pixel to the right on even frames and back on odd ones.
    void Step()
    {
        // Flips between 0 and 1, so the first step moves the fingers right and the second brings
        // them back. They never drift off their cells, however many iterations run.
        m_Frame ^= 1;
        for (int i = 0; i < kTouches; ++i)
        {
            // Positions are computed from the start each time, not added up. fingerId is left
            // alone, so each touch keeps its identity from frame to frame.
            const Vector2f start = Start(i);
            touches[i].position = Vector2f(start.x + (m_Frame != 0 ? 1.0f : 0.0f), start.y);
            touches[i].phase = kTouchMoved;
        }
    }
    // Finger i stands in column 2i and row i, halfway across the cell and 5 pixels above its lower
    // edge. Finger 3 starts at (260, 125), in the cell from x 240 to 280, so the one-pixel step
    // stays inside it.
    static Vector2f Start(int i) { return Vector2f((2.0f * (float)i + 0.5f) * kCell, (float)(i % kRows) * kCell + 5.0f); }

    // Public because main fills in the finger ids and the first phase, and the bare benchmark
    // reads the positions.
    Touch touches[kTouches] = {};

private:
    int m_Frame = 0;
};

// Handed to the engine by pointer. As a static it outlives every frame that reads it, and main
// withdraws it before the scene is taken down.
HeldTouches s_Touches;
std::vector<Ormel::GameObject*> s_Objects;
uint32_t s_ModuleHandle;
// One pointer data object per finger, used by the bare raycasts. The module keeps its own in
// m_PointerData.
uint32_t s_DataHandles[kTouches];
uint32_t s_ResultsHandle;

void RaycastsAlone(benchmark::State& state)
{
    auto* module = static_cast<ES::TouchInputModule*>(ScriptGCHandleTarget(s_ModuleHandle));
    auto* results = static_cast<ES::RaycastResultList*>(ScriptGCHandleTarget(s_ResultsHandle));
    ES::PointerEventData* data[kTouches];
    // Handles are resolved before the timed loop, so the loop measures the raycasts and not the
    // lookups.
    for (int i = 0; i < kTouches; ++i)
        data[i] = static_cast<ES::PointerEventData*>(ScriptGCHandleTarget(s_DataHandles[i]));
    ES::EventSystem* system = module->get_eventSystem();
    for (auto _ : state)
    {
        s_Touches.Step();
        for (int i = 0; i < kTouches; ++i)
        {
            data[i]->set_position(OrmelEngine::Vector2{s_Touches.touches[i].position.x, s_Touches.touches[i].position.y});
            // The ten touches share one result list. The first hit is taken out before the list is
            // cleared, and the next touch starts with an empty one.
            system->RaycastAll(data[i], results);
            data[i]->set_pointerCurrentRaycast(ES::BaseInputModule::FindFirstRaycast(results));
            results->Clear();
        }
        benchmark::ClobberMemory();
    }
}

void TouchModuleFrame(benchmark::State& state)
{
    auto* module = static_cast<ES::TouchInputModule*>(ScriptGCHandleTarget(s_ModuleHandle));
    // The order matters: the table moves first, so that the module's update and processing both
    // see the new positions.
    auto frame = [&] {
        s_Touches.Step();
        module->CallUpdateModule();
        module->CallProcess();
    };
    // Two frames, because the fingers alternate between two positions: both have been visited
    // before anything is counted.
    frame();
    frame();
    // A failed check makes the benchmark library skip the timed loop and report the error, so a
    // module that tracks no fingers cannot pass as a fast one.
    if (module->m_PointerData->get_Count() != kTouches)
        state.SkipWithError("the module does not hold the ten touches");
    // The null test comes first and guards the read of the raycast. op_Equality is the script
    // API's own comparison of engine objects with null.
    if (ES::PointerEventData* first = module->GetLastPointerEventData(0);
        first == nullptr || OrmelEngine::Object::op_Equality(first->get_pointerCurrentRaycast().m_GameObject, nullptr))
        state.SkipWithError("the first touch hits no graphic");
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
        frame();
}

BENCHMARK(RaycastsAlone);
BENCHMARK(TouchModuleFrame);

// Adds the behaviours in the order of the list. An empty list gives an object with just a rect
// transform. It is returned inactive, so the caller can add further components before activating
// it.
Ormel::GameObject* MakeObject(std::initializer_list<BrevixScript*> scripts)
{
    auto* gameObject =
        static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr);
    for (BrevixScript* script : scripts)
    {
        auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(script));
    }
    return gameObject;
}
} // namespace touchinputbench

int main(int argc, char** argv)
{
    using namespace touchinputbench;
    ormel::bench::StartEngineWithScripts(kImage);
    // This and the manager checks below create only what starting the engine has not already
    // provided.
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(800, 600);
    if (GetInputManagerPtr() == nullptr)
    {
        auto* input = static_cast<InputManager*>(CreateObjectOfClass(kClassInputManager, 0, kMemManager, kCreateObjectDefault));
        input->Reset();
        SetManagerInContext(kInputManagerSlot, input);
    }
    if (GetTimeManagerPtr() == nullptr)
        SetManagerInContext(kTimeManagerSlot,
                            CreateObjectOfClass(kClassTimeManager, 0, kMemManager, kCreateObjectDefault));
    // Registered before the touch module exists, so the module's first frame already reads this
    // table.
    SetTouchInput(&s_Touches);

    Ormel::GameObject* root = MakeObject({CreateBrevixScriptForClass(OrmelEngine::UI::GraphicRaycaster::StaticClass())});
    // Added, like the raycaster, while the root is still inactive, so both are present when it is
    // activated.
    auto* canvas = static_cast<UI::Canvas*>(CreateAndAddComponent(*root, kClassCanvas, nullptr));
    canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    root->Activate();
    // The canvas at the screen's origin, so that local positions are screen positions.
    root->GetTransform()->SetWorldPosition(Vector3f(0.0f, 0.0f, 0.0f));

    BrevixScript* image = CreateBrevixScriptForClass(OrmelEngine::UI::RawImage::StaticClass());
    for (int i = 0; i < kGraphics; ++i)
    {
        Ormel::GameObject* gameObject = MakeObject({});
        static_cast<UI::RectTransform*>(gameObject->GetTransform())->SetSizeDelta(Vector2f(kCell, kCell));
        CreateAndAddComponent(*gameObject, kClassCanvasRenderer, nullptr);
        auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(image));
        gameObject->GetTransform()->SetParent(root->GetTransform(), kLocalPositionStays);
        // Images fill the grid row by row, each centred in its cell: image 23 is in column 3 of
        // row 1, at (140, 60).
        const float x = ((float)(i % kColumns) + 0.5f) * kCell, y = ((float)(i / kColumns) + 0.5f) * kCell;
        // Set after parenting, as a world position, which matches the screen because the canvas
        // stands at the origin.
        gameObject->GetTransform()->SetWorldPosition(Vector3f(x, y, 0.0f));
        gameObject->Activate();
        s_Objects.push_back(gameObject);
    }
    OrmelEngine::UI::CanvasUpdateRegistry::get_instance()->PerformUpdate();
    // The updates queued by enabling the images run first, then the canvas is batched, both ahead
    // of the first raycast.
    canvas->PrepareBatches();

    // The event system and the module share one object, with the event system added first.
    Ormel::GameObject* host = MakeObject({CreateBrevixScriptForClass(ES::EventSystem::StaticClass()),
                                          CreateBrevixScriptForClass(ES::TouchInputModule::StaticClass())});
    host->Activate();
    // The object also has a rect transform, which the dynamic_cast passes over, and two
    // behaviours, which only the class of their script object tells apart.
    for (int i = 0; i < host->GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<BrevixBehaviour*>(host->GetComponentAtIndex(i)))
            if (brevix::IsInstanceOf(behaviour->GetScriptObject(), ES::TouchInputModule::StaticClass()))
                s_ModuleHandle = ScriptGCHandleNew(behaviour->GetScriptObject());
    auto* module = static_cast<ES::TouchInputModule*>(ScriptGCHandleTarget(s_ModuleHandle));
    for (int i = 0; i < kTouches; ++i)
    {
        s_Touches.touches[i].fingerId = i;
        s_Touches.touches[i].position = HeldTouches::Start(i);
        // The touches begin here, and the Process call below takes them in that phase. Each later
        // Step reports them as moved.
        s_Touches.touches[i].phase = kTouchBegan;
        s_DataHandles[i] = ScriptGCHandleNew(ES::PointerEventData::Create(module->get_eventSystem()));
    }
    // The fingers land in the module's first frame.
    module->CallProcess();
    // Created for as many results as there are images, more than a touch on a grid of separate
    // cells needs.
    s_ResultsHandle = ScriptGCHandleNew(ES::RaycastResultList::Create(kGraphics));
    const int result = ormel::bench::RunWithRatios(
        argc, argv, {{"TouchModuleFrame", "RaycastsAlone", 1.5}},
        {{"TouchModuleFrame", "heap_allocations_per_iteration", 0},
         {"TouchModuleFrame", "engine_allocations_per_iteration", 0},
         {"TouchModuleFrame", "collector_bytes_per_iteration", 0}});
    // Withdrawn before the teardown, so the engine no longer reads the table while the objects go.
    SetTouchInput(nullptr);
    // The host goes first, since its module holds pointer data that refers to the images, and the
    // canvas goes last, after the images under it.
    DestroyObjectHighLevel(host);
    for (Ormel::GameObject* gameObject : s_Objects)
        DestroyObjectHighLevel(gameObject);
    DestroyObjectHighLevel(root);
    return result;
}
