// The graphic raycaster over 500 raw images of one overlay canvas, laid out in a grid of 50 by
// 10 cells so that the pointer falls on a few of them, against a bare loop testing the pointer
// against the same 500 screen rectangles. Warm casts must allocate nothing. A third case casts
// after something else in the scene moved.
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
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
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "support/EngineAllocationCounter.h"

namespace graphicraycastbench
{
constexpr const char* kImage = "Bench.dll";
constexpr int kColumns = 50;
constexpr int kRows = 10;
constexpr int kGraphics = kColumns * kRows;
// Side of a square cell in screen units. 50 columns by 10 rows cover 800 x 160, which fits the 800
// x 600 screen set in main.
constexpr float kCell = 16.0f;

struct ScreenRect
{
    float x0, y0, x1, y1;
};

// Filled in step by main: entry i of both vectors belongs to the same graphic. The objects are
// kept so they can be destroyed at the end, the rectangles so the bare loop has the same layout to
// test.
std::vector<Ormel::GameObject*> s_Objects;
std::vector<ScreenRect> s_Rects;
// The caster, the event data and the result list are script objects, held through handles so that
// they outlive main's local pointers and each case can fetch them again.
uint32_t s_CasterHandle;
uint32_t s_DataHandle;
uint32_t s_ResultsHandle;
// A point inside a cell of the grid's middle.
const OrmelEngine::Vector2 kPointer{25.5f * kCell, 5.5f * kCell};

void BareRectangleLoop(benchmark::State& state)
{
    std::vector<int> hits;
    // Room for every graphic being hit, so push_back never reallocates inside the timed loop.
    hits.reserve(kGraphics);
    for (auto _ : state)
    {
        hits.clear();
        for (int i = 0; i < kGraphics; ++i)
        {
            const ScreenRect& r = s_Rects[(size_t)i];
            // Edges count as inside. The pointer is at (408, 88), which lies only in the rectangle
            // from (400, 80) to (416, 96), index 5 * 50 + 25 = 275.
            if (kPointer.x >= r.x0 && kPointer.x <= r.x1 && kPointer.y >= r.y0 && kPointer.y <= r.y1)
                hits.push_back(i);
        }
        benchmark::DoNotOptimize(hits.data());
        benchmark::ClobberMemory();
    }
}

void GraphicRaycast(benchmark::State& state)
{
    auto* caster = static_cast<OrmelEngine::UI::GraphicRaycaster*>(ScriptGCHandleTarget(s_CasterHandle));
    auto* data = static_cast<OrmelEngine::EventSystems::PointerEventData*>(ScriptGCHandleTarget(s_DataHandle));
    auto* results = static_cast<OrmelEngine::EventSystems::RaycastResultList*>(ScriptGCHandleTarget(s_ResultsHandle));
    // The list is emptied before each cast, otherwise hits would pile up from one iteration to the
    // next and the list would grow.
    auto cast = [&] {
        results->Clear();
        caster->Raycast(data, results);
    };
    // An untimed cast before the counters are made. It takes the first-use costs and provides the
    // result checked next.
    cast();
    // A cast without hits would time an easier job than the baseline does. After SkipWithError the
    // timed loop runs no iterations and the row is reported as an error.
    if (results->get_Count() == 0)
        state.SkipWithError("the pointer hits no graphic");
    ormel::bench::AllocationCounters counters(state, &EngineAllocationCount);
    for (auto _ : state)
        cast();
}

// The same cast after an object outside the canvas moved: the kept bounds are made again, as
// at the first cast of a frame in which anything in the scene moved. No goal: it shows what
// such a cast costs.
Ormel::GameObject* s_Mover;
void GraphicRaycastAfterAMove(benchmark::State& state)
{
    auto* caster = static_cast<OrmelEngine::UI::GraphicRaycaster*>(ScriptGCHandleTarget(s_CasterHandle));
    auto* data = static_cast<OrmelEngine::EventSystems::PointerEventData*>(ScriptGCHandleTarget(s_DataHandle));
    auto* results = static_cast<OrmelEngine::EventSystems::RaycastResultList*>(ScriptGCHandleTarget(s_ResultsHandle));
    float x = 0.0f;
    for (auto _ : state)
    {
        // The position rises by one each time (1, 2, 3 and so on), so every iteration really moves
        // the object. The move itself is part of the measured time.
        x += 1.0f;
        s_Mover->GetTransform()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        results->Clear();
        caster->Raycast(data, results);
    }
    // Checked after the loop, on the hits of the last cast, because this case makes no cast
    // beforehand.
    if (results->get_Count() == 0)
        state.SkipWithError("the pointer hits no graphic");
}

BENCHMARK(BareRectangleLoop);
BENCHMARK(GraphicRaycast);
BENCHMARK(GraphicRaycastAfterAMove);
} // namespace graphicraycastbench

int main(int argc, char** argv)
{
    using namespace graphicraycastbench;
    ormel::bench::StartEngineWithScripts(kImage);
    // A screen manager is created only if the engine start has not already made one.
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(800, 600);
    auto* root = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    root->Reset();
    CreateAndAddComponent(*root, kClassRectTransform, nullptr);
    auto* canvas = static_cast<UI::Canvas*>(CreateAndAddComponent(*root, kClassCanvas, nullptr));
    canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    auto* casterBehaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*root, kClassBrevixBehaviour, nullptr));
    // The caster sits on the canvas object itself, and its script is set before the object is
    // activated below.
    casterBehaviour->SetScript(
        PPtr<BrevixScript>(CreateBrevixScriptForClass(OrmelEngine::UI::GraphicRaycaster::StaticClass())));
    root->Activate();
    // The canvas at the screen's origin, so that local positions are screen positions.
    root->GetTransform()->SetWorldPosition(Vector3f(0.0f, 0.0f, 0.0f));

    // One script object serves all 500 behaviours.
    BrevixScript* script = CreateBrevixScriptForClass(OrmelEngine::UI::RawImage::StaticClass());
    for (int i = 0; i < kGraphics; ++i)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(
            CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        auto* rect = static_cast<UI::RectTransform*>(CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr));
        rect->SetSizeDelta(Vector2f(kCell, kCell));
        CreateAndAddComponent(*gameObject, kClassCanvasRenderer, nullptr);
        auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(script));
        gameObject->GetTransform()->SetParent(root->GetTransform(), kLocalPositionStays);
        // The remainder gives the column and the integer quotient the row, and the added half
        // moves to the cell's middle. Index 275 is column 25, row 5, so its centre is (408, 88),
        // exactly the pointer.
        const float x = ((float)(i % kColumns) + 0.5f) * kCell, y = ((float)(i / kColumns) + 0.5f) * kCell;
        // Set after parenting, because SetParent keeps the local position and the world position
        // then depends on the parent.
        gameObject->GetTransform()->SetWorldPosition(Vector3f(x, y, 0.0f));
        gameObject->Activate();
        s_Objects.push_back(gameObject);
        // Half a cell to each side of the centre, matching the size delta set above. Changing one
        // without the other would make the bare loop test different rectangles from the raycaster.
        s_Rects.push_back(ScreenRect{x - kCell / 2, y - kCell / 2, x + kCell / 2, y + kCell / 2});
    }
    // Has no parent, so it lies outside the canvas, and it must exist before the benchmarks run
    // because GraphicRaycastAfterAMove uses it unchecked.
    s_Mover = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    s_Mover->Reset();
    CreateAndAddComponent(*s_Mover, kClassTransform, nullptr);
    s_Mover->Activate();
    // The update pass and the batch preparation are done once here, so that neither falls into a
    // measured cast.
    OrmelEngine::UI::CanvasUpdateRegistry::get_instance()->PerformUpdate();
    canvas->PrepareBatches();

    s_CasterHandle = ScriptGCHandleNew(casterBehaviour->GetScriptObject());
    auto* data = OrmelEngine::EventSystems::PointerEventData::Create(nullptr);
    data->set_position(kPointer);
    s_DataHandle = ScriptGCHandleNew(data);
    // Created for kGraphics entries, the most hits one cast over these graphics can give.
    s_ResultsHandle = ScriptGCHandleNew(OrmelEngine::EventSystems::RaycastResultList::Create(kGraphics));
    // GraphicRaycastAfterAMove appears in neither list, so it has no goal and no allocation limit.
    // The result is kept so that the objects can be destroyed before main returns it.
    const int result = ormel::bench::RunWithRatios(
        argc, argv, {{"GraphicRaycast", "BareRectangleLoop", 3.0}},
        {{"GraphicRaycast", "heap_allocations_per_iteration", 0},
         {"GraphicRaycast", "engine_allocations_per_iteration", 0},
         {"GraphicRaycast", "collector_bytes_per_iteration", 0}});
    // The graphics go before their parent, so no pointer in s_Objects is used after the root has
    // been destroyed.
    for (Ormel::GameObject* gameObject : s_Objects)
        DestroyObjectHighLevel(gameObject);
    DestroyObjectHighLevel(root);
    DestroyObjectHighLevel(s_Mover);
    return result;
}
