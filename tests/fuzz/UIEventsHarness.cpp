/*
 * Replays a byte string as touch frames into a UICamera that stands over two buttons made for the
 * run. RunUIEventsInput sets a 200 by 200 screen, queues a touch for a touch record, and gives the
 * queue to the camera when a record ends the frame or pauses. Both buttons add to one message
 * counter, and Unrested reads the camera's static state after each record and at the end. That
 * state outlives a run, so Cleanup destroys the objects, clears the statics and restores the
 * screen.
 */
#include "tests/fuzz/UIEventsHarness.h"

#include <algorithm>
#include <set>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "tests/scriptapi/Input/InputTestSupport.h"

namespace uieventsfuzz
{
using Game::UICamera;

// One counter serves both buttons and lives for the whole process, so RunUIEventsInput sets it
// back to 0 before each stream.
int& Messages()
{
    static int messages = 0;
    return messages;
}

// Counts what it receives; the messages a button of the kit answers.
struct FuzzButton : OrmelEngine::BrevixBehaviour
{
    void OnPress(bool) { ++Messages(); }
    void OnClick() { ++Messages(); }
    void OnDoubleClick() { ++Messages(); }
    void OnSelect(bool) { ++Messages(); }
    void OnDrag(OrmelEngine::Vector2) { ++Messages(); }
    void OnDragOver(OrmelEngine::GameObject*) { ++Messages(); }
    void OnDrop(OrmelEngine::GameObject*) { ++Messages(); }
    BREVIX_CLASS(FuzzButton)
};

using StreamTouches = inputtest::FakeTouchInput;

// The size is kept in several places that have to agree: the screen manager, the view surface
// where the manager is the iPhone's, and the render manager's window. With another manager the
// cast gives null and the surface is skipped.
void Resize(int width, int height, const Rectf& window)
{
    ScreenManager& screen = GetScreenManager();
    screen.SetScreenSize((float)width, (float)height);
    if (auto* device = dynamic_cast<ScreenManagerIPhone*>(&screen))
        device->ReportViewSurfaceSize(width, height, device->GetScreenOrientation());
    GetRenderManager().SetWindowRect(window);
}

// Records the instance ID, not the pointer, so Cleanup can pass over an object that is already
// gone.
OrmelEngine::GameObject* Made(std::vector<int32_t>& made, const char16_t* name, OrmelEngine::Vector3 at)
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewString(name));
    go->get_transform()->set_position(at);
    made.push_back(go->GetInstanceID());
    return go;
}

// Scales a byte to the 200-pixel screen: 0 gives 0, 102 gives 80 and 255 gives 200. The raw
// position counts y from the opposite edge, so y 255 gives position 200 and raw 0. The tap count
// is 1 for an even x and 2 for an odd one, which lets the stream vary it without another byte.
Touch MakeTouch(int finger, uint8_t x, uint8_t y, int phase)
{
    Touch t = {};
    t.fingerId = finger;
    t.position = Vector2f(x * (200.0f / 255.0f), y * (200.0f / 255.0f));
    t.rawPosition = Vector2f(t.position.x, 200.0f - t.position.y);
    t.tapCount = 1 + (x & 1);
    t.phase = phase;
    return t;
}

std::string Unrested()
{
    if (UICamera::mNotifying)
        return "the notification guard stayed set";
    if (UICamera::isDragging)
        return "isDragging stayed set";
    if (UICamera::currentTouch != nullptr)
        return "currentTouch stayed set";
    if (UICamera::current != nullptr)
        return "current stayed set";
    // No list at all counts as rest, the same as an empty one.
    if (UICamera::mHits != nullptr && UICamera::mHits->size != 0)
        return "hit candidates were left behind";
    return "";
}
} // namespace uieventsfuzz

UIEventsReport RunUIEventsInput(const uint8_t* data, size_t size)
{
    using namespace uieventsfuzz;
    UIEventsReport report;
    if (size == 0)
        return report;
    ScreenManager& screen = GetScreenManager();
    const int width = screen.GetWidth(), height = screen.GetHeight();
    const Rectf window = GetRenderManager().GetWindowRect();
    Resize(200, 200, Rectf(0.0f, 0.0f, 200.0f, 200.0f));
    std::vector<int32_t> made;
    // Runs on each way out, an exception included. It is declared after the list it refers to, so
    // it is destroyed first, and it also covers objects added to the list later.
    struct Cleanup
    {
        std::vector<int32_t>& made;
        int width, height;
        Rectf window;
        ~Cleanup()
        {
            for (int32_t id : made)
                if (Object* object = FindObjectByInstanceID(id))
                    DestroyObjectHighLevel(object);
            // Without these resets the statics could carry pointers to the objects destroyed above
            // into the next run.
            UICamera::mTouches = nullptr;
            UICamera::mMouse = nullptr;
            UICamera::controller = nullptr;
            UICamera::mCurrentSelection = UICamera::mNextSelection = UICamera::mHover = nullptr;
            UICamera::hoveredObject = nullptr;
            UICamera::mPendingChanges = 0;
            Resize(width, height, window);
        }
    } cleanup{made, width, height, window};

    OrmelEngine::GameObject* cameraObject = Made(made, u"Fuzzed camera", OrmelEngine::Vector3{0, 0, -5});
    auto* cam = cameraObject->AddComponent<OrmelEngine::Camera>();
    // A half height of 1 spreads 2 units over 200 pixels, so the buttons at x -0.2 and 0.2 have
    // their centres at pixels 80 and 120.
    cam->set_orthographic(true);
    cam->set_orthographicSize(1.0f);
    auto* uic = cameraObject->AddComponent<UICamera>();
    uic->allowMultiTouch = (data[0] & 1) == 0;
    const OrmelEngine::Vector3 places[2] = {{-0.2f, 0, 0}, {0.2f, 0, 1}};
    for (const OrmelEngine::Vector3& at : places)
    {
        OrmelEngine::GameObject* go = Made(made, u"Fuzzed button", at);
        go->AddComponent<OrmelEngine::BoxCollider>();
        go->AddComponent<FuzzButton>();
    }
    Messages() = 0;
    StreamTouches stream;
    std::set<int> held;
    auto runFrame = [&]() {
        if (stream.touches.size() > 12)
            stream.touches.resize(12);
        // Without multi-touch the camera follows only the first touch of each frame: the others
        // are no finger of its.
        const size_t seen = uic->allowMultiTouch ? stream.touches.size() : std::min<size_t>(1, stream.touches.size());
        // An end for a finger that is not down erases nothing, and a finger named twice in a frame
        // is left as its last touch says.
        for (size_t i = 0; i < seen; ++i)
        {
            const Touch& t = stream.touches[i];
            if (t.phase == kTouchEnded || t.phase == kTouchCanceled)
                held.erase(t.fingerId);
            else
                held.insert(t.fingerId);
        }
        uic->ProcessTouches();
        UICamera::ApplySelection();
        stream.touches.clear();
        ++report.frames;
    };
    try
    {
        // A record needs all three bytes: 7 bytes of input give records at 1 and 4, 6 bytes only
        // the one at 1. The frame limit is tested before each record, so the closing frames below
        // can go past 64.
        for (size_t at = 1; at + 3 <= size && report.frames < 64; at += 3)
        {
            const uint8_t op = data[at];
            // Bit 3 is ignored: 19 is finger 1 in phase 3, and so is 27.
            const int phase = op & 7;
            if (phase == 5 || phase == 7)
                runFrame();
            else if (phase == 6)
            {
                if (!stream.touches.empty())
                    runFrame();
                uic->OnApplicationPause();
            }
            else if (stream.touches.size() < 12)
                stream.touches.push_back(MakeTouch(op >> 4, data[at + 1], data[at + 2], phase));
            // The stream goes on after a fault, and a later one replaces it.
            if (std::string rest = Unrested(); !rest.empty())
                report.fault = rest;
        }
        if (!stream.touches.empty())
            runFrame();
        // Every finger still down lifts, in one frame (one a frame without multi-touch).
        for (int finger : std::set<int>(held))
        {
            // The loop walks a copy because, without multi-touch, runFrame erases the lifted
            // finger from held while the loop is still running.
            stream.touches.push_back(MakeTouch(finger, 128, 128, kTouchEnded));
            if (!uic->allowMultiTouch)
                runFrame();
        }
        if (!stream.touches.empty())
            runFrame();
    }
    catch (const brevix::ScriptException& raised)
    {
        // An exception ends the stream at once and replaces an earlier fault. The remaining
        // fingers are not lifted, and the checks below are passed over because a fault is set.
        report.fault = std::string("raised ") + raised.object()->klass->name;
    }
    catch (const std::exception& e)
    {
        report.fault = std::string("threw ") + e.what();
    }
    if (report.fault.empty() && (UICamera::get_touchCount() != 0 || UICamera::get_dragCount() != 0 ||
                                 (UICamera::mTouches != nullptr && UICamera::mTouches->get_Count() != 0)))
        report.fault = "pointers stayed pressed, dragged or recorded after every finger was up";
    // The closing frames ran after the last check in the loop, so the statics are read once more.
    if (report.fault.empty())
        report.fault = Unrested();
    report.messages = Messages();
    return report;
}

// A frame end or a pause also carries two unused bytes, which keeps records three bytes apart. In
// pause_mid_drag finger 5 never ends: the stream gives three frames, the second run by the pause,
// and the closing lift adds a fourth.
std::vector<std::pair<const char*, std::vector<uint8_t>>> UIEventsSeeds()
{
    // Positions: 102 is the screen's middle (the buttons overlap there), 140 the right button
    // alone, 60 the left one alone.
    constexpr uint8_t kEnd = 5, kPause = 6;
    auto touch = [](int finger, int phase) { return (uint8_t)((finger << 4) | phase); };
    return {
        {"tap_overlap", {0, touch(1, 0), 102, 128, kEnd, 0, 0, touch(1, 3), 102, 128, kEnd, 0, 0}},
        {"drag_across", {0, touch(2, 0), 60, 128, kEnd, 0, 0, touch(2, 1), 102, 128, kEnd, 0, 0, touch(2, 1), 140, 128,
                         kEnd, 0, 0, touch(2, 3), 140, 128, kEnd, 0, 0}},
        {"end_without_begin", {0, touch(3, 3), 102, 128, kEnd, 0, 0}},
        {"twice_in_a_frame", {0, touch(4, 0), 102, 128, touch(4, 3), 140, 128, kEnd, 0, 0}},
        {"pause_mid_drag", {0, touch(5, 0), 60, 128, kEnd, 0, 0, touch(5, 1), 140, 128, kPause, 0, 0, touch(5, 1), 150,
                            128, kEnd, 0, 0}},
        {"twelve_fingers", {0, touch(0, 0), 10, 10, touch(1, 0), 60, 128, touch(2, 0), 102, 128, touch(3, 0), 140, 128,
                            touch(4, 0), 200, 128, touch(5, 0), 255, 255, touch(6, 0), 0, 0, touch(7, 0), 102, 100,
                            touch(8, 0), 102, 150, touch(9, 0), 70, 128, touch(10, 0), 130, 128, touch(11, 0), 90, 90,
                            kEnd, 0, 0, touch(3, 1), 60, 128, touch(2, 4), 102, 128, kEnd, 0, 0}},
        {"single_touch_mode", {1, touch(6, 0), 102, 128, touch(7, 0), 140, 128, kEnd, 0, 0, touch(6, 1), 20, 20,
                               kEnd, 0, 0, touch(6, 3), 20, 20, kEnd, 0, 0}},
    };
}

// A handler added to the struct needs a line here too, or it is not registered under its name.
BREVIX_DEFINE_CLASS(uieventsfuzz::FuzzButton, OrmelEngine::BrevixBehaviour, Game::kGameImage, "UIEventsFuzz",
                    "FuzzButton", brevix::kTypePublic)
{
    using Self = uieventsfuzz::FuzzButton;
    d.AddMethod<&Self::OnPress>("OnPress", brevix::kMethodPublic, {"down"});
    d.AddMethod<&Self::OnClick>("OnClick", brevix::kMethodPublic);
    d.AddMethod<&Self::OnDoubleClick>("OnDoubleClick", brevix::kMethodPublic);
    d.AddMethod<&Self::OnSelect>("OnSelect", brevix::kMethodPublic, {"on"});
    d.AddMethod<&Self::OnDrag>("OnDrag", brevix::kMethodPublic, {"delta"});
    d.AddMethod<&Self::OnDragOver>("OnDragOver", brevix::kMethodPublic, {"dragged"});
    d.AddMethod<&Self::OnDrop>("OnDrop", brevix::kMethodPublic, {"dragged"});
}
