/*
 * Decodes a byte stream into touch frames and plays them through one TouchInputModule on a small
 * canvas scene. MakeTouchScene has to run first and puts the scene into s_Scene, which the other
 * functions share until DestroyTouchScene takes it down. RunTouchStream fills the fake touch table
 * for each frame, and Frame then moves the clock, runs the module and notes throws and the pointer
 * count in the report. At the end it lifts the fingers still down and clears the selection, so one
 * scene serves many streams. MakeTouchStreamSeeds writes streams in the same layout through
 * PutTouch.
 */
#include "tests/fuzz/TouchStreamHarness.h"

#include <cstring>
#include <map>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/ui/CanvasUpdateRegistry.h"
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/eventsystems/EventTrigger.h"
#include "scriptapi/ui/eventsystems/TouchInputModule.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Core/GameCode/GameCodeTestSupport.h"
#include "tests/scriptapi/Input/InputTestSupport.h"

namespace fuzztouches
{
namespace touchharness
{
// Bounds the work for one input: bytes after the 64th frame are left unread, and that does not
// count as truncation.
constexpr int32_t kMaxFrames = 64;
// Offsets within a touch are 0 for the finger, 2 for the phase, 3 for x and 5 for y. PutTouch and
// RunTouchStream both rely on them, so they change together.
constexpr int32_t kTouchBytes = 7;

// Members are destroyed in reverse order of declaration, so the device outlives the input manager,
// the clock and the object scene.
struct Scene
{
    RecordingGfxDevice device;
    bridgetest::ObjectTestScene scene;
    ManualClockTimeManager clock;
    // The shell's touch table: the frame being fed.
    inputtest::FakeTouchInput touches;
    inputtest::ScopedInputManager input;
    // IDs rather than pointers, so that teardown can look each object up and pass over one that is
    // already gone.
    std::vector<InstanceID> made;
    InstanceID system = 0;
};
Scene* s_Scene = nullptr;

// Needs s_Scene to be set, as it takes the scripts from it and records the new object there. The
// position is used only with a parent; for a root object it is ignored.
Ormel::GameObject* MakeObject(const char* name, Ormel::GameObject* parent, Vector2f at, Vector2f size,
                              std::initializer_list<brevix::Class*> scripts, bool graphic)
{
    auto* gameObject =
        static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    static_cast<UI::RectTransform*>(CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr))->SetSizeDelta(size);
    if (graphic)
        CreateAndAddComponent(*gameObject, kClassCanvasRenderer, nullptr);
    for (brevix::Class* klass : scripts)
    {
        auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(s_Scene->scene.ScriptFor(klass)));
    }
    if (parent != nullptr)
    {
        // The position is set after the parent and in world space, so it is not added to the
        // parent's: Item and View are both given (500, 300) and share that point.
        gameObject->GetTransform()->SetParent(parent->GetTransform(), kWorldPositionStays);
        gameObject->GetTransform()->SetWorldPosition(Vector3f(at.x, at.y, 0.0f));
    }
    // Activation waits until the components, their scripts and the parent are in place.
    gameObject->Activate();
    s_Scene->made.push_back(gameObject->GetInstanceID());
    return gameObject;
}

// Searches the system object's components on each call, so no pointer to the module is kept
// between streams. Gives null if none of the scripts is a TouchInputModule.
OrmelEngine::EventSystems::TouchInputModule* Module()
{
    auto* host = static_cast<Ormel::GameObject*>(PPtrToObject(s_Scene->system));
    for (int i = 0; i < host->GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<BrevixBehaviour*>(host->GetComponentAtIndex(i)))
            if (brevix::IsInstanceOf(behaviour->GetScriptObject(),
                                     OrmelEngine::EventSystems::TouchInputModule::StaticClass()))
                return static_cast<OrmelEngine::EventSystems::TouchInputModule*>(behaviour->GetScriptObject());
    return nullptr;
}

// Signed, so the bytes FF FF give finger -1. The copy avoids an unaligned read, since touches
// start at any offset in the input.
int32_t Read16(const uint8_t* at)
{
    int16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

// Plays one frame: time first, then the module, then the end of the input frame. A script
// exception is recorded and the remaining steps still run.
void Frame(OrmelEngine::EventSystems::TouchInputModule* module, TouchStreamReport& report)
{
    // At a thirtieth of a second a frame, the longest stream, 64 frames and the lifting one, spans
    // a little over two seconds.
    s_Scene->clock.Advance(1.0 / 30.0);
    s_Scene->clock->Update();
    try
    {
        module->CallUpdateModule();
        module->CallProcess();
    }
    catch (const brevix::ScriptException&)
    {
        report.threw = true;
    }
    s_Scene->input->InputEndFrame();
    // Sampled after the module has run, so a pointer that is added and removed within one frame
    // does not raise the maximum.
    const int32_t held = module->m_PointerData->get_Count();
    report.mostPointers = held > report.mostPointers ? held : report.mostPointers;
}

// Unsigned, so that the remainder taken by the caller cannot be negative: FF FF is 65535, which
// becomes 535 and then coordinate 435.
uint32_t ReadU16(const uint8_t* at)
{
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

// Coordinates are read modulo 1000, less 100.
void PutTouch(std::vector<uint8_t>& out, int16_t finger, TouchPhase phase, float x, float y)
{
    uint8_t bytes[kTouchBytes];
    // The inverse of the reading side: x 200 is stored as 300 and read back as 200, and -50 is
    // stored as 50. Only whole coordinates from -100 to 899 survive the round trip.
    const uint16_t storedX = (uint16_t)(x + 100.0f), storedY = (uint16_t)(y + 100.0f);
    std::memcpy(bytes, &finger, 2);
    bytes[2] = (uint8_t)phase;
    std::memcpy(bytes + 3, &storedX, 2);
    std::memcpy(bytes + 5, &storedY, 2);
    out.insert(out.end(), bytes, bytes + kTouchBytes);
}
} // namespace touchharness

void MakeTouchScene()
{
    using namespace touchharness;
    namespace ES = OrmelEngine::EventSystems;
    if (s_Scene != nullptr)
        return;
    // Set before any object is made, because MakeObject works through s_Scene.
    s_Scene = new Scene();
    SetIsWorldPlaying(true);
    SetGfxDevice(&s_Scene->device);
    // DestroyTouchScene leaves the screen manager alone, so a later scene in the same process
    // finds it and only sets its size.
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(800, 600);

    Ormel::GameObject* root = MakeObject("canvas", nullptr, Vector2f(0, 0), Vector2f(100, 100), {}, false);
    auto* canvas = static_cast<UI::Canvas*>(CreateAndAddComponent(*root, kClassCanvas, nullptr));
    canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    auto* raycaster = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*root, kClassBrevixBehaviour, nullptr));
    raycaster->SetScript(PPtr<BrevixScript>(s_Scene->scene.ScriptFor(OrmelEngine::UI::GraphicRaycaster::StaticClass())));
    OrmelEngine::UI::CanvasUpdateRegistry::get_instance();
    OrmelEngine::Canvas::ForceUpdateCanvases();

    brevix::Class* image = OrmelEngine::UI::Image::StaticClass();
    brevix::Class* trigger = ES::EventTrigger::StaticClass();
    // The seeds aim at these places: (200, 300) is Button, (500, 300) is Item over View, and (400,
    // 100) is Plain, so moving an object changes what the seeds touch.
    MakeObject("Button", root, Vector2f(200, 300), Vector2f(100, 50), {image, trigger}, true);
    Ormel::GameObject* view = MakeObject("View", root, Vector2f(500, 300), Vector2f(300, 200), {image, trigger}, true);
    MakeObject("Item", view, Vector2f(500, 300), Vector2f(100, 50), {image}, true);
    MakeObject("Plain", root, Vector2f(400, 100), Vector2f(100, 50), {image}, true);
    // No render loop runs here, so the canvas is updated and batched by hand once its graphics
    // exist.
    OrmelEngine::Canvas::ForceUpdateCanvases();
    canvas->PrepareBatches();

    Ormel::GameObject* system = MakeObject("system", nullptr, Vector2f(0, 0), Vector2f(1, 1),
                                           {ES::EventSystem::StaticClass(), ES::TouchInputModule::StaticClass()}, false);
    s_Scene->system = system->GetInstanceID();
    s_Scene->clock->Update();
}

void DestroyTouchScene()
{
    using namespace touchharness;
    if (s_Scene == nullptr)
        return;
    // The newest go first, so children are destroyed before their parents: the system, Plain,
    // Item, View, Button and last the canvas.
    for (auto it = s_Scene->made.rbegin(); it != s_Scene->made.rend(); ++it)
        if (Object* object = PPtrToObject(*it))
            DestroyObjectHighLevel(object);
    OrmelEngine::EventSystems::EventSystem::set_current(nullptr);
    // The device is a member of the scene, so the global pointer to it is dropped before the
    // delete.
    SetGfxDevice(nullptr);
    SetIsWorldPlaying(false);
    delete s_Scene;
    s_Scene = nullptr;
}

TouchStreamReport RunTouchStream(const uint8_t* data, size_t size)
{
    using namespace touchharness;
    TouchStreamReport report;
    // Without a scene nothing is read and the report keeps its defaults, with no frames.
    if (s_Scene == nullptr)
        return report;
    OrmelEngine::EventSystems::TouchInputModule* module = Module();
    // Where each finger was last seen, while it is down.
    std::map<int32_t, Vector2f> down;
    size_t position = 0;
    while (position < size && report.frames < kMaxFrames && !report.truncated)
    {
        // A count byte of 13 gives an empty frame, which still runs, and 255 gives 8 touches.
        const int32_t count = data[position++] % 13;
        s_Scene->touches.touches.clear();
        for (int32_t i = 0; i < count; ++i)
        {
            // The 16-byte tap seed cut by 3 shows this: the first frame takes 8 bytes, the second
            // count byte is the ninth, and 4 bytes remain where 7 are needed.
            if (size - position < (size_t)kTouchBytes)
            {
                report.truncated = true;
                break;
            }
            Touch touch = {};
            touch.fingerId = Read16(data + position);
            touch.phase = data[position + 2] % 5;
            touch.position = Vector2f((float)(ReadU16(data + position + 3) % 1000) - 100.0f,
                                      (float)(ReadU16(data + position + 5) % 1000) - 100.0f);
            touch.tapCount = 1;
            position += kTouchBytes;
            s_Scene->touches.touches.push_back(touch);
        }
        // Touches read before the cut are in the table but reach neither the finger map nor the
        // module; the table is cleared below.
        if (report.truncated)
            break;
        for (const Touch& touch : s_Scene->touches.touches)
        {
            // Applied in the order of the touches, so the last one wins: a finger that ends and
            // then moves in one frame stays down and is lifted at the end.
            if (touch.phase == kTouchEnded || touch.phase == kTouchCanceled)
                down.erase(touch.fingerId);
            else
                down[touch.fingerId] = touch.position;
        }
        Frame(module, report);
        ++report.frames;
    }
    // Every finger still down is lifted where it was last seen.
    s_Scene->touches.touches.clear();
    // There can be more than twelve, since a finger missing from later frames stays in the map.
    for (const auto& [finger, where] : down)
    {
        Touch touch = {};
        touch.fingerId = finger;
        touch.position = where;
        touch.phase = kTouchEnded;
        s_Scene->touches.touches.push_back(touch);
    }
    // Runs even with no finger to lift. It is left out of the frame count but can still set threw
    // and raise mostPointers.
    Frame(module, report);
    s_Scene->touches.touches.clear();
    // Read before ClearSelection, so the count shows what the lifting frame left behind and not
    // what the clearing removes.
    report.pointersLeft = module->m_PointerData->get_Count();
    // The next stream starts with no hover, press or selection left from this one.
    try
    {
        module->ClearSelection();
    }
    catch (const brevix::ScriptException&)
    {
        report.threw = true;
    }
    return report;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeTouchStreamSeeds()
{
    using touchharness::PutTouch;
    struct Touched
    {
        int16_t finger;
        TouchPhase phase;
        float x, y;
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    auto seed = [&](const char* name, const std::vector<std::vector<Touched>>& frames) {
        std::vector<uint8_t> bytes;
        for (const std::vector<Touched>& frame : frames)
        {
            // Written as it is, so a seed's frame may hold at most 12 touches; 13 would be read
            // back as none.
            bytes.push_back((uint8_t)frame.size());
            for (const Touched& t : frame)
                PutTouch(bytes, t.finger, t.phase, t.x, t.y);
        }
        seeds.emplace_back(name, bytes);
    };
    seed("tap", {{{0, kTouchBegan, 200, 300}}, {{0, kTouchEnded, 200, 300}}});
    std::vector<std::vector<Touched>> drag = {{{0, kTouchBegan, 500, 300}}};
    // Moves to 510, 520, 530 and 540, then ends at 540.
    for (int step = 1; step <= 4; ++step)
        drag.push_back({{0, kTouchMoved, 500.0f + 10.0f * step, 300}});
    drag.push_back({{0, kTouchEnded, 540, 300}});
    seed("drag", drag);
    seed("two_fingers", {{{1, kTouchBegan, 200, 300}, {2, kTouchBegan, 500, 300}},
                         {{1, kTouchEnded, 200, 300}, {2, kTouchEnded, 500, 300}}});
    std::vector<Touched> twelve, twelveEnded;
    for (int16_t finger = 0; finger < 12; ++finger)
    {
        // Twelve is the most one frame can carry; x runs from 150 to 700, inside the 800-wide
        // screen.
        twelve.push_back({finger, kTouchBegan, 150.0f + 50.0f * finger, 300});
        twelveEnded.push_back({finger, kTouchEnded, 150.0f + 50.0f * finger, 300});
    }
    seed("twelve", {twelve, twelveEnded});
    seed("ended_unbegun", {{{7, kTouchEnded, 200, 300}}, {{8, kTouchCanceled, 500, 300}}});
    seed("twice_in_a_frame", {{{3, kTouchBegan, 200, 300}, {3, kTouchEnded, 200, 300}},
                              {{4, kTouchEnded, 500, 300}, {4, kTouchMoved, 520, 300}}});
    seed("cancel_mid_drag", {{{5, kTouchBegan, 500, 300}}, {{5, kTouchMoved, 530, 300}}, {{5, kTouchCanceled, 560, 300}}});
    // Takes the ends of the 16-bit range as identifiers. Fingers -1 and -32768 are not ended here,
    // so the lifting frame has to release them.
    seed("random_ids", {{{-1, kTouchBegan, 200, 300}, {-32768, kTouchMoved, 500, 300}, {32767, kTouchStationary, 400, 100}},
                        {{-1, kTouchMoved, 850, -50}, {32767, kTouchEnded, 400, 100}}});
    return seeds;
}
} // namespace fuzztouches
