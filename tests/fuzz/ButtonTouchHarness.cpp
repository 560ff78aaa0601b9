/*
 * Turns a byte string into frames of touches and runs them through the touch table and one button,
 * noting the first broken promise. The scene is built once and shared by all inputs, so each run
 * first resets the table and the button; without that a result would depend on the inputs before
 * it. A run then has three parts: the frames of the stream, one closing frame for each finger
 * seen, and an empty frame after which the button is judged.
 */
#include "tests/fuzz/ButtonTouchHarness.h"

#include <map>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "game/framework/BasicButton.h"
#include "game/framework/Mouse.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Object.h"
#include "support/GameProcess.h"
#include "support/ListedTouchInput.h"

namespace
{
// The scene, made once for the process: a camera at z = -10 and a button four units wide in
// front of it.
struct TouchScene
{
    // The engine is given this object's address for the length of a run; each frame replaces its
    // touch list.
    ormel::support::ListedTouchInput input;
    Game::BasicButton* button = nullptr;
};

// The first call builds the scene and later calls return the same one. It is never deleted, so the
// button pointer serves every run, and the first call needs a started game process.
TouchScene& Scene()
{
    static TouchScene* scene = [] {
        auto* made = new TouchScene();
        // The size must agree with the scaling of the stream's bytes and with the 500 in
        // MakeStreamTouch.
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1000.0f, 500.0f));
        Ormel::GameObject* view = CreateGameObjectWithComponentsAndFlags("Stream camera", true, 0, "Transform", "Camera", nullptr);
        view->GetTransform()->SetWorldPosition(Vector3f(0, 0, -10));
        view->SetTag(StringToTag("MainCamera"));
        Ormel::GameObject* box =
            CreateGameObjectWithComponentsAndFlags("Stream button", true, 0, "Transform", "BoxCollider", nullptr);
        box->SetLayer(10);
        box->GetTransform()->SetLocalScale(Vector3f(4, 1, 1));
        made->button = static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(box))->AddComponent<Game::BasicButton>();
        return made;
    }();
    return *scene;
}

// The two positions count y from opposite edges: y = 400 gives a raw y of 100. Fields not set here
// stay zero.
Touch MakeStreamTouch(int fingerId, float x, float y, TouchPhase phase)
{
    Touch touch = {};
    touch.fingerId = fingerId;
    touch.position = Vector2f(x, y);
    touch.rawPosition = Vector2f(x, 500.0f - y);
    touch.tapCount = 1;
    touch.phase = phase;
    return touch;
}

// Indexed by the numeric value of ButtonClickStates, so the order has to follow that enum.
const char* const kStateNames[] = {"Normal", "StartPress", "RollOver", "RoolOff", "Press", "EndPress",
                                   "EndPressRollOver"};
} // namespace

ButtonTouchReport RunButtonTouchInput(const uint8_t* data, size_t size)
{
    ButtonTouchReport report;
    TouchScene& scene = Scene();
    SetTouchInput(&scene.input);
    // Cleared so that get_Instance() in the first frame does not hand back the table of the
    // previous input.
    Game::Mouse::instance = nullptr;
    Game::BasicButton* button = scene.button;
    button->state = button->oldState = Game::ButtonClickStates::Normal;
    button->stateChange = button->click = button->block = false;
    button->oldTouch = nullptr;
    // Where each finger was last, to end it there.
    std::map<int, Vector2f> fingers;
    // The table is updated by hand before the engine's frame, from the touches just put in place.
    // A script exception becomes the fault and the run goes on; if the table's update raised it,
    // RunFrame is skipped for that frame.
    auto frame = [&](std::vector<Touch> touches) {
        scene.input.touches = std::move(touches);
        try
        {
            Game::Mouse::get_Instance()->Update();
            ormel::support::RunFrame(0.02);
        }
        catch (const brevix::ScriptException& raised)
        {
            if (report.fault.empty())
                report.fault = std::string("raised ") + raised.what();
        }
        if (Game::Mouse::get_Instance()->hits->get_Count() > 5 && report.fault.empty())
            report.fault = "more than five slots listed";
        // The flag is sampled once a frame, so a click that stayed set for two frames would count
        // twice.
        report.clicks += button->click ? 1 : 0;
        ++report.frames;
    };
    size_t at = 0;
    while (at < size)
    {
        // The high four bits are ignored: 0x13 means three touches.
        size_t count = data[at] & 0x0f;
        // Two touches need 1 + 2 * 4 = 9 bytes; with 8 left the frame is dropped whole. A count of
        // 0 is a valid empty frame and still uses up one byte, so the loop always advances.
        if (at + 1 + count * 4 > size)
            break;
        std::vector<Touch> touches;
        for (size_t i = 0; i < count; ++i)
        {
            const uint8_t* bytes = data + at + 1 + i * 4;
            // The byte is read as signed, so 253 becomes finger -3.
            int finger = static_cast<int8_t>(bytes[0]);
            // Bytes 125 and 125 give (500, 250), the window's middle. The largest, 1020 and 510,
            // lie just outside the window.
            Vector2f position(bytes[1] * 4.0f, bytes[2] * 2.0f);
            touches.push_back(MakeStreamTouch(finger, position.x, position.y, static_cast<TouchPhase>(bytes[3] % 5)));
            fingers[finger] = position;
        }
        at += 1 + count * 4;
        frame(std::move(touches));
    }
    // Goes through the identifiers in ascending order. A finger whose last touch already ended is
    // ended once more, so the button also has to bear a repeated end.
    for (const auto& [finger, position] : fingers)
        frame({MakeStreamTouch(finger, position.x, position.y, kTouchEnded)});
    // Taken after the closing frames, because lifting a finger there may rightly click; only the
    // idle frame must add none.
    int clicksBeforeIdle = report.clicks;
    frame({});
    if (report.fault.empty() && button->state != Game::ButtonClickStates::Normal)
        report.fault = std::string("the button is ") + kStateNames[static_cast<int>(button->state) % 7] +
                       " one idle update after every touch ended";
    if (report.fault.empty() && report.clicks != clicksBeforeIdle)
        report.fault = "the idle update clicked";
    SetTouchInput(nullptr);
    return report;
}

// Each frame is a count followed by identifier, x, y and phase for each touch. "tap" is finger 0
// at (500, 250) in phases 0, 2 and 3. "slide_on" starts at x = 148 * 4 = 592, right of the
// button's edge near 584, and moves in to 572.
std::vector<std::pair<const char*, std::vector<uint8_t>>> ButtonTouchSeeds()
{
    // The button's middle is (125, 125) in fours and twos of pixels, its right edge near 146.
    return {
        {"tap", {1, 0, 125, 125, 0, 1, 0, 125, 125, 2, 1, 0, 125, 125, 3}},
        {"drag_off", {1, 0, 125, 125, 0, 1, 0, 125, 125, 1, 1, 0, 200, 125, 1, 1, 0, 200, 125, 3}},
        {"slide_on", {1, 3, 148, 125, 0, 1, 3, 143, 125, 1, 1, 3, 143, 125, 3}},
        {"seven_fingers", {7, 0, 125, 125, 0, 1, 10, 10, 0, 5, 125, 125, 0, 6, 125, 125, 1, 2, 30, 30, 0, 3, 125, 125,
                           0, 7, 40, 40, 0, 1, 0, 125, 125, 2}},
        {"shared_slot_out_of_order", {2, 6, 125, 125, 3, 7, 125, 125, 0, 2, 5, 125, 125, 1, 9, 125, 125, 4, 1,
                                      static_cast<uint8_t>(-3), 125, 125, 2}},
        {"cancelled_press", {1, 0, 125, 125, 0, 1, 0, 125, 125, 4}},
    };
}
