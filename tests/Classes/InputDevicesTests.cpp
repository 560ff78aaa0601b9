// The shell's input devices: events queued by the in-process source or taken from SDL's
// event queue reach the touch bridge and the input manager in one FeedInput call; closing the
// bridge's input frame drives the mouse and its events.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Classes/InputDevices.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/iPhoneInput.h"
#include "Runtime/iOS/iPhoneMouseEmulation.h"
#include "platform/apple/GameController.h"
#include "platform/apple/Keyboard.h"

namespace
{
std::vector<InputEvent> Drain(InputEventQueue& queue)
{
    std::vector<InputEvent> events;
    InputEvent event;
    while (queue.Pop(event))
        events.push_back(event);
    return events;
}

void PushKey(Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

// The engine's input state as the shell feeds it: an input manager in its slot, a screen of
// the given pixels, the touch bridge fresh.
class InputDevices : public ::testing::Test
{
protected:
    void SetUp() override { Start(100, 100); }
    void TearDown() override
    {
        InputShutdown();
        SetManagerInContext(kInputManagerSlot, nullptr);
        ReleaseScreenManager();
    }
    void Start(int width, int height)
    {
        CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(width, height);
        SetManagerInContext(kInputManagerSlot, &input);
        InputInit();
        ResetMouseEmulation();
        queue().Clear();
    }
    // One display-link tick of the shell: the source's events, then the closed frame.
    void Feed(InputDeviceSource& source)
    {
        source.FeedInput();
        UpdateFrameTouches();
    }
    static InputEventQueue& queue() { return GetInputEventQueue(); }
    InputManager input{kMemBaseObject};
};

class SdlEvents : public InputDevices
{
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void SetUp() override
    {
        InputDevices::SetUp();
        ReleaseScreenManager();
        Start(640, 480);
    }
    void TearDown() override
    {
        InputDevices::TearDown();
        SDL_Quit();
    }
};
} // namespace

TEST_F(InputDevices, TouchBeganAndEndedIsAMouseClickOfButtonZero)
{
    ReleaseScreenManager();
    Start(640, 1136);
    InputDeviceSource source(1136.0f);

    source.TouchBegan(7, Vector2f(100.0f, 1000.0f));
    EXPECT_EQ(1, source.PendingCount());
    EXPECT_FALSE(input.GetMouseButton(0)); // nothing reaches the manager before the feed
    Feed(source);
    EXPECT_EQ(0, source.PendingCount());
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(1));
    EXPECT_EQ(100.0f, input.GetMousePosition().x);
    EXPECT_EQ(1000.0f, input.GetMousePosition().y);
    // The pointer's first jump is a move; the press follows.
    std::vector<InputEvent> events = Drain(queue());
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(kMouseMove, events[0].GetType());
    EXPECT_EQ(kMouseDown, events[1].GetType());
    EXPECT_EQ(0, events[1].button);
    EXPECT_EQ(100.0f, events[1].mousePosition.x);
    EXPECT_EQ(136.0f, events[1].mousePosition.y);
    Touch touch;
    ASSERT_TRUE(GetFrameTouch(0, touch));
    EXPECT_EQ(0, touch.fingerId);
    EXPECT_EQ(100.0f, touch.position.x);
    EXPECT_EQ(136.0f, touch.rawPosition.y); // the view's points from the top
    input.InputEndFrame();

    source.TouchMoved(7, Vector2f(110.0f, 990.0f));
    Feed(source);
    EXPECT_EQ(10.0f, input.GetMouseDelta().x);
    EXPECT_EQ(-10.0f, input.GetMouseDelta().y);
    events = Drain(queue());
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(kMouseDrag, events[0].GetType());
    input.InputEndFrame();

    source.TouchEnded(7, Vector2f(110.0f, 990.0f));
    Feed(source);
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    events = Drain(queue());
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(kMouseUp, events[0].GetType());
    EXPECT_EQ(110.0f, events[0].mousePosition.x);
    EXPECT_EQ(kMouseUp, events[1].GetType());
    EXPECT_EQ(FLT_MAX, events[1].mousePosition.x);
    EXPECT_EQ(0, source.HeldFingerCount());
    EXPECT_EQ(0, GetActiveTouchCount());
}

TEST_F(InputDevices, ATapWithinOneFrameIsReportedOverTwoFrames)
{
    InputDeviceSource source(100.0f);
    source.TouchBegan(1, Vector2f(10.0f, 20.0f), 1.0);
    source.TouchBegan(2, Vector2f(30.0f, 40.0f), 1.0);
    source.TouchEnded(2, Vector2f(30.0f, 40.0f), 1.05);
    source.TouchEnded(1, Vector2f(10.0f, 20.0f), 1.05);
    Feed(source);
    EXPECT_EQ(0, source.HeldFingerCount());
    ASSERT_EQ(2, GetFrameTouchCount());
    Touch touch;
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(GetFrameTouch(i, touch));
        EXPECT_EQ(kTouchBegan, touch.phase) << i;
    }
    for (int button : {0, 1})
        EXPECT_TRUE(input.GetMouseButtonDown(button)) << button;
    input.InputEndFrame();
    Drain(queue());

    Feed(source);
    ASSERT_EQ(2, GetFrameTouchCount());
    ASSERT_TRUE(GetFrameTouch(1, touch));
    EXPECT_EQ(kTouchEnded, touch.phase);
    EXPECT_FLOAT_EQ(0.05f, touch.timeDelta);
    for (int button : {0, 1})
        EXPECT_TRUE(input.GetMouseButtonUp(button)) << button;
    Feed(source);
    EXPECT_EQ(0, GetFrameTouchCount());
}

TEST_F(InputDevices, OutsideValuesAreDropped)
{
    InputDeviceSource source(100.0f);
    for (int code : {-1, 0, 570, INT_MAX, INT_MIN})
    {
        source.KeyDown(code);
        source.KeyUp(code);
    }
    for (int joystick : {-1, 0, 12, INT_MAX})
    {
        source.ControllerButton(joystick, 0, true);
        source.ControllerAxis(joystick, 0, 1.0f);
    }
    for (int index : {-1, 20, INT_MAX})
    {
        source.ControllerButton(1, index, true);
        source.ControllerAxis(1, index, 1.0f);
    }
    source.ControllerAxis(1, 0, NAN);
    source.ControllerAxis(1, 1, INFINITY);
    EXPECT_EQ(0, source.PendingCount());

    // Unknown fingers, non-finite positions, more fingers than followed.
    source.TouchMoved(99, Vector2f(1.0f, 1.0f));
    source.TouchEnded(99, Vector2f(1.0f, 1.0f));
    source.TouchBegan(INT64_MIN, Vector2f(NAN, 1.0f));
    for (int64_t finger = 0; finger < kMaxTouchSlots + 5; ++finger)
        source.TouchBegan(INT64_MAX - finger, Vector2f(1.0f, 2.0f));
    Feed(source);
    EXPECT_EQ(kMaxTouchSlots, GetActiveTouchCount());
    EXPECT_FLOAT_EQ(1.0f, input.GetMousePosition().x);
    EXPECT_FLOAT_EQ(2.0f, input.GetMousePosition().y);

    source.ControllerAxis(3, 19, 7.5f);
    source.ControllerAxis(3, 18, -2.0f);
    Feed(source);
    EXPECT_EQ(1.0f, input.GetJoystickPosition(3, 19));
    EXPECT_EQ(-1.0f, input.GetJoystickPosition(3, 18));
}

TEST_F(InputDevices, ControllerButtonsAreJoystickKeys)
{
    InputDeviceSource source(100.0f);
    source.ControllerButton(2, 5, true);
    Feed(source);
    EXPECT_TRUE(input.GetKeyDown(KeyCodeFromName("joystick 2 button 5")));
    EXPECT_TRUE(input.GetKey(KeyCodeFromName("joystick button 5")));
    EXPECT_FALSE(input.GetKey(KeyCodeFromName("joystick 1 button 5")));
    input.InputEndFrame();
    source.ControllerButton(2, 5, false);
    Feed(source);
    EXPECT_TRUE(input.GetKeyUp(KeyCodeFromName("joystick 2 button 5")));
    EXPECT_FALSE(input.GetKey(KeyCodeFromName("joystick button 5")));
}

TEST_F(SdlEvents, KeyMappingTable)
{
    struct Case
    {
        SDL_Keycode sdl;
        const char* name;
    } cases[] = {{SDLK_a, "a"},          {SDLK_m, "m"},           {SDLK_z, "z"},
                 {SDLK_0, "0"},          {SDLK_5, "5"},           {SDLK_9, "9"},
                 {SDLK_SPACE, "space"},  {SDLK_RETURN, "return"}, {SDLK_ESCAPE, "escape"},
                 {SDLK_UP, "up"},        {SDLK_DOWN, "down"},     {SDLK_LEFT, "left"},
                 {SDLK_RIGHT, "right"},  {SDLK_LSHIFT, "left shift"}, {SDLK_RSHIFT, "right shift"},
                 {SDLK_LCTRL, "left ctrl"}, {SDLK_RCTRL, "right ctrl"}, {SDLK_LALT, "left alt"},
                 {SDLK_RALT, "right alt"}, {SDLK_LGUI, "left cmd"}, {SDLK_RGUI, "right cmd"}};
    for (const Case& c : cases)
    {
        int code = KeyCodeFromName(c.name);
        ASSERT_NE(0, code) << c.name;
        EXPECT_EQ(code, SdlInputDeviceSource::EngineKeyCode(c.sdl)) << c.name;
    }
    for (int unmapped : {(int)SDLK_UNKNOWN, (int)SDLK_F1, (int)SDLK_TAB, (int)SDLK_KP_0, (int)SDLK_CAPSLOCK, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(0, SdlInputDeviceSource::EngineKeyCode(unmapped)) << unmapped;
}

TEST_F(SdlEvents, PushedKeysReachGetKeyAndGetKeyDown)
{
    SdlInputDeviceSource source(640.0f, 480.0f);
    PushKey(SDL_KEYDOWN, SDLK_w);
    PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
    PushKey(SDL_KEYDOWN, SDLK_F1); // not mapped: ignored
    Feed(source);
    EXPECT_TRUE(input.GetKey(KeyCodeFromName("w")));
    EXPECT_TRUE(input.GetKeyDown(KeyCodeFromName("w")));
    EXPECT_TRUE(input.GetKeyDown(KeyCodeFromName("left shift")));
    EXPECT_FALSE(input.GetKey(KeyCodeFromName("f1")));
    input.InputEndFrame();

    PushKey(SDL_KEYUP, SDLK_w);
    Feed(source);
    EXPECT_FALSE(input.GetKey(KeyCodeFromName("w")));
    EXPECT_TRUE(input.GetKeyUp(KeyCodeFromName("w")));
    EXPECT_TRUE(input.GetKey(KeyCodeFromName("left shift")));
    EXPECT_FALSE(input.GetKeyDown(KeyCodeFromName("left shift")));
}

TEST_F(SdlEvents, MouseAndFingersAreTouches)
{
    SdlInputDeviceSource source(640.0f, 480.0f);
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 40;
    event.button.y = 80;
    ASSERT_EQ(1, SDL_PushEvent(&event));
    Feed(source);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(40.0f, input.GetMousePosition().x);
    EXPECT_EQ(400.0f, input.GetMousePosition().y);
    input.InputEndFrame();

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    ASSERT_EQ(1, SDL_PushEvent(&finger));
    Feed(source);
    EXPECT_TRUE(input.GetMouseButtonDown(1)); // the mouse and the finger: two touches
    EXPECT_EQ(2, GetActiveTouchCount());
    EXPECT_EQ((40.0f + 320.0f) / 2, input.GetMousePosition().x);
    EXPECT_EQ((400.0f + 360.0f) / 2, input.GetMousePosition().y);
}

TEST_F(SdlEvents, WhileTheOnScreenKeyboardIsShownTheKeysAreItsOwn)
{
    SdlInputDeviceSource source(640.0f, 480.0f);
    apple::KeyboardReset();
    apple::KeyboardShow(0, true, false, false, false, "", "");
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "w");
    ASSERT_EQ(1, SDL_PushEvent(&text));
    PushKey(SDL_KEYDOWN, SDLK_w);
    PushKey(SDL_KEYDOWN, SDLK_RETURN);
    Feed(source);
    EXPECT_FALSE(input.GetKeyDown(KeyCodeFromName("w")));
    EXPECT_FALSE(input.GetKeyDown(KeyCodeFromName("return")));
    EXPECT_EQ("w", apple::KeyboardGetText());
    EXPECT_TRUE(apple::KeyboardIsDone());

    // The entry is over: the releases it began stay with it, new keys are the game's.
    PushKey(SDL_KEYUP, SDLK_w);
    PushKey(SDL_KEYUP, SDLK_RETURN);
    PushKey(SDL_KEYDOWN, SDLK_w);
    Feed(source);
    EXPECT_FALSE(input.GetKeyUp(KeyCodeFromName("return")));
    EXPECT_TRUE(input.GetKeyDown(KeyCodeFromName("w")));
    apple::KeyboardReset();
}
