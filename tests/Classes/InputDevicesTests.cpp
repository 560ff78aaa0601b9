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
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/UTF8.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/iPhoneInput.h"
#include "Runtime/iOS/iPhoneMouseEmulation.h"
#include "platform/apple/GameController.h"
#include "platform/apple/Keyboard.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace input_devices
{
namespace
{
// Empties the queue in its order, so a later look sees only what came after this call.
std::vector<InputEvent> Drain(InputEventQueue& queue)
{
    std::vector<InputEvent> events;
    InputEvent event;
    while (queue.Pop(event))
        events.push_back(event);
    return events;
}

// Builds a key event as SDL would deliver it. The scancode stays zero, so the tests identify a key
// by its keycode alone. The modifiers are given by the caller because pushing an event does not
// change SDL's own modifier state.
void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event event{};
    // The type is the first member of each struct in the SDL_Event union, so both writes reach the
    // same bytes.
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    // SDL_PushEvent gives 1 when the event was queued, 0 when it was filtered out and a negative
    // number on failure. A failed ASSERT leaves this helper, not the calling test.
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

void PushText(const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds; the zeroed event supplies the
    // terminator. Longer text would be cut, perhaps inside a character.
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    ASSERT_EQ(1, SDL_PushEvent(&event));
}

// The GUI's key events of the queue, the mouse's left out.
std::vector<InputEvent> KeyEvents(InputEventQueue& queue)
{
    // Drains the whole queue, so the mouse events it leaves out are gone as well and a second call
    // finds nothing.
    std::vector<InputEvent> keys;
    for (const InputEvent& event : Drain(queue))
        if (event.GetType() == kKeyDown || event.GetType() == kKeyUp)
            keys.push_back(event);
    return keys;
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
        // The manager is a member of the fixture and dies with it, so the slot is emptied first;
        // otherwise it would be left pointing at a destroyed object.
        SetManagerInContext(kInputManagerSlot, nullptr);
        ReleaseScreenManager();
    }
    // Sets up the state shared by the process for one screen size. A test that wants another size
    // calls ReleaseScreenManager first and then this again, which also starts the touch bridge,
    // the mouse emulation and the event queue afresh.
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
        // The events go in before the frame is closed, since it is the closing that turns touches
        // into mouse state. InputEndFrame is left to the test, which first reads the down and up
        // states that last a single frame.
        source.FeedInput();
        UpdateFrameTouches();
    }
    static InputEventQueue& queue() { return GetInputEventQueue(); }
    InputManager input{kMemBaseObject};
};

// Adds SDL's event queue to the fixture, with a screen of 640 x 480 to match the size most sources
// here are built with.
class SdlEvents : public InputDevices
{
protected:
    // Set before any test of the suite starts SDL, so the video subsystem comes up without a
    // display. The last argument replaces a value already in the environment.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void SetUp() override
    {
        InputDevices::SetUp();
        // The base has just made a 100 x 100 screen; it has to go before the larger one is
        // created.
        ReleaseScreenManager();
        Start(640, 480);
    }
    void TearDown() override
    {
        InputDevices::TearDown();
        // Shuts down SDL's subsystems, so events a test left unread do not reach the next one.
        SDL_Quit();
    }
};
} // namespace

TEST_F(InputDevices, TouchBeganAndEndedIsAMouseClickOfButtonZero)
{
    ReleaseScreenManager();
    Start(640, 1136);
    // The source is given the screen's height, which it needs to turn positions counted from the
    // bottom into positions counted from the top.
    InputDeviceSource source(1136.0f);

    // The finger's id is the caller's own; the engine numbers its touches itself and reports this
    // one as finger 0 below.
    source.TouchBegan(7, Vector2f(100.0f, 1000.0f));
    EXPECT_EQ(1, source.PendingCount());
    EXPECT_FALSE(input.GetMouseButton(0)); // nothing reaches the manager before the feed
    Feed(source);
    EXPECT_EQ(0, source.PendingCount());
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(1));
    EXPECT_EQ(100.0f, input.GetMousePosition().x);
    // The manager keeps y from the bottom, as given. The GUI event and the raw touch count from
    // the top: 1136 - 1000 = 136.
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
    // Ends the frame for the manager, so the press is no longer reported as new while the button
    // stays held.
    input.InputEndFrame();

    source.TouchMoved(7, Vector2f(110.0f, 990.0f));
    Feed(source);
    // From (100, 1000) to (110, 990): the delta is 10 across and -10 up. With the button held, the
    // move is queued as a drag instead of a plain move.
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
    // A release queues two mouse-up events: the first where the finger left, the second with
    // FLT_MAX as its position.
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(kMouseUp, events[0].GetType());
    EXPECT_EQ(110.0f, events[0].mousePosition.x);
    EXPECT_EQ(kMouseUp, events[1].GetType());
    EXPECT_EQ(FLT_MAX, events[1].mousePosition.x);
    // Both sides must forget the finger: the source, which maps ids, and the bridge, which holds
    // the touch.
    EXPECT_EQ(0, source.HeldFingerCount());
    EXPECT_EQ(0, GetActiveTouchCount());
}

TEST_F(InputDevices, ATapWithinOneFrameIsReportedOverTwoFrames)
{
    InputDeviceSource source(100.0f);
    // Two fingers go down and up before a single feed. The last argument is the event's time in
    // seconds, given here so that the result does not depend on the real clock.
    source.TouchBegan(1, Vector2f(10.0f, 20.0f), 1.0);
    source.TouchBegan(2, Vector2f(30.0f, 40.0f), 1.0);
    source.TouchEnded(2, Vector2f(30.0f, 40.0f), 1.05);
    source.TouchEnded(1, Vector2f(10.0f, 20.0f), 1.05);
    Feed(source);
    // The source has already let go of both fingers, while the bridge still reports them as just
    // begun.
    EXPECT_EQ(0, source.HeldFingerCount());
    ASSERT_EQ(2, GetFrameTouchCount());
    Touch touch;
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(GetFrameTouch(i, touch));
        EXPECT_EQ(kTouchBegan, touch.phase) << i;
    }
    // Two touches press two buttons, 0 and 1.
    for (int button : {0, 1})
        EXPECT_TRUE(input.GetMouseButtonDown(button)) << button;
    input.InputEndFrame();
    Drain(queue());

    // Nothing new was queued: the ends reported now are those held back from the tick before.
    // Reporting them together with the begins would hide the presses from a game that looks once a
    // frame.
    Feed(source);
    ASSERT_EQ(2, GetFrameTouchCount());
    ASSERT_TRUE(GetFrameTouch(1, touch));
    EXPECT_EQ(kTouchEnded, touch.phase);
    // 1.05 - 1.0 in seconds, compared loosely because of float rounding.
    EXPECT_FLOAT_EQ(0.05f, touch.timeDelta);
    for (int button : {0, 1})
        EXPECT_TRUE(input.GetMouseButtonUp(button)) << button;
    // A further tick clears the ended touches.
    Feed(source);
    EXPECT_EQ(0, GetFrameTouchCount());
}

TEST_F(InputDevices, TapCountsGrowForQuickTapsInOnePlaceAsATouchScreenCountsThem)
{
    // Each step: a finger down at (x, y) at the time, up at the time after; the tap count the
    // touch reports on the way down and again on the way up.
    struct Tap
    {
        float x;
        float y;
        double down;
        double up;
        int count;
    };
    struct Case
    {
        const char* what;
        std::vector<Tap> taps;
    };
    // The double tap comes 0.2 s after the first release and about 2 units away, and counts. A
    // pause of 0.4 s, a distance of 40 units or a time earlier than the last tap starts again at
    // 1. In the triple tap the pauses are 0.15 s each, so the count goes on to 3.
    const std::vector<Case> cases = {
        {"a double tap", {{50, 50, 1.0, 1.1, 1}, {52, 49, 1.3, 1.35, 2}}},
        {"a triple tap", {{50, 50, 1.0, 1.05, 1}, {50, 50, 1.2, 1.25, 2}, {51, 50, 1.4, 1.45, 3}}},
        {"too slow", {{50, 50, 1.0, 1.05, 1}, {50, 50, 1.45, 1.5, 1}}},
        {"too far", {{20, 20, 1.0, 1.05, 1}, {60, 20, 1.1, 1.15, 1}}},
        {"after a drag", {{20, 20, 1.0, 1.05, 1}, {20, 20, 1.1, 1.15, 1}}},
        {"out of order", {{20, 20, 1.0, 1.05, 1}, {20, 20, 0.9, 0.95, 1}}},
    };
    for (const Case& c : cases)
    {
        // A new source for each case, so whatever a source remembers of earlier taps starts empty.
        // The bridge and the manager are carried over, which is why each tap below ends with a
        // settling tick.
        InputDeviceSource source(100.0f);
        for (size_t i = 0; i < c.taps.size(); ++i)
        {
            const Tap& tap = c.taps[i];
            // The drag is chosen by the case's name and for its first tap alone, so renaming the
            // case means changing this string too.
            const bool drag = std::string(c.what) == "after a drag" && i == 0;
            source.TouchBegan(4, Vector2f(tap.x, tap.y), tap.down);
            Feed(source);
            Touch touch;
            ASSERT_TRUE(GetFrameTouch(0, touch)) << c.what;
            EXPECT_EQ(tap.count, (int)touch.tapCount) << c.what << ", tap " << i << " down";
            input.InputEndFrame();
            if (drag)
            {
                // The finger goes 60 units away and comes back before the release. Press and
                // release are then in the same place, and nothing but the path between them tells
                // this from a tap.
                source.TouchMoved(4, Vector2f(tap.x + 60, tap.y), tap.down + 0.02);
                source.TouchMoved(4, Vector2f(tap.x, tap.y), tap.down + 0.04);
            }
            source.TouchEnded(4, Vector2f(tap.x, tap.y), tap.up);
            Feed(source);
            ASSERT_TRUE(GetFrameTouch(0, touch)) << c.what;
            EXPECT_EQ(kTouchEnded, touch.phase);
            EXPECT_EQ(tap.count, (int)touch.tapCount) << c.what << ", tap " << i << " up";
            input.InputEndFrame();
            // An empty tick lets the ended touch leave the frame; the next tap then finds its own
            // touch at index 0.
            Feed(source);
            input.InputEndFrame();
        }
    }

    // A count given (a desktop's click count) is the touch's as it stands.
    InputDeviceSource source(100.0f);
    // The fourth argument is the count. A first tap on a new source would count as 1 by itself, so
    // reading 2 shows that the given number was used.
    source.TouchBegan(1, Vector2f(5.0f, 5.0f), 2.0, 2);
    Feed(source);
    Touch touch;
    ASSERT_TRUE(GetFrameTouch(0, touch));
    EXPECT_EQ(2, (int)touch.tapCount);
}

TEST_F(InputDevices, OutsideValuesAreDropped)
{
    InputDeviceSource source(100.0f);
    // Zero and 570 are refused as well as the extremes. The calls report nothing back; the pending
    // count further down shows that none was queued.
    for (int code : {-1, 0, 570, INT_MAX, INT_MIN})
    {
        source.KeyDown(code);
        source.KeyUp(code);
    }
    // Joysticks are numbered from 1, so 0 is outside just as 12 is.
    for (int joystick : {-1, 0, 12, INT_MAX})
    {
        source.ControllerButton(joystick, 0, true);
        source.ControllerAxis(joystick, 0, 1.0f);
    }
    // Index 20 is refused, while axis 19 is accepted further down.
    for (int index : {-1, 20, INT_MAX})
    {
        source.ControllerButton(1, index, true);
        source.ControllerAxis(1, index, 1.0f);
    }
    // Values that are not finite are dropped, whereas finite ones beyond the range are clamped, as
    // the end of the test shows.
    source.ControllerAxis(1, 0, NAN);
    source.ControllerAxis(1, 1, INFINITY);
    EXPECT_EQ(0, source.PendingCount());

    // Unknown fingers, non-finite positions, more fingers than followed.
    source.TouchMoved(99, Vector2f(1.0f, 1.0f));
    source.TouchEnded(99, Vector2f(1.0f, 1.0f));
    source.TouchBegan(INT64_MIN, Vector2f(NAN, 1.0f));
    // Five more fingers than there are slots; the surplus is ignored instead of pushing out a
    // finger already followed. Counting down from INT64_MAX keeps the ids distinct without
    // overflow.
    for (int64_t finger = 0; finger < kMaxTouchSlots + 5; ++finger)
        source.TouchBegan(INT64_MAX - finger, Vector2f(1.0f, 2.0f));
    Feed(source);
    EXPECT_EQ(kMaxTouchSlots, GetActiveTouchCount());
    // The mouse sits at the mean of the touches. They all share (1, 2), so a finger taken in at
    // the NaN position would show here.
    EXPECT_FLOAT_EQ(1.0f, input.GetMousePosition().x);
    EXPECT_FLOAT_EQ(2.0f, input.GetMousePosition().y);

    // Out of range but finite: 7.5 is clamped to 1 and -2 to -1.
    source.ControllerAxis(3, 19, 7.5f);
    source.ControllerAxis(3, 18, -2.0f);
    Feed(source);
    EXPECT_EQ(1.0f, input.GetJoystickPosition(3, 19));
    EXPECT_EQ(-1.0f, input.GetJoystickPosition(3, 18));
}

TEST_F(InputDevices, ControllerButtonsAreJoystickKeys)
{
    InputDeviceSource source(100.0f);
    // One button sets two keys: that of joystick 2 and the one without a number, which stands for
    // any joystick. Joystick 1's key must stay up.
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
    // Pairs SDL's keycodes with the engine's names for keys, so the table needs no engine numbers.
    // Two SDL keys may share a name, as the last two entries do with "menu".
    struct Case
    {
        SDL_Keycode sdl;
        const char* name;
    } cases[] = {{SDLK_a, "a"},          {SDLK_m, "m"},           {SDLK_z, "z"},
                 {SDLK_0, "0"},          {SDLK_5, "5"},           {SDLK_9, "9"},
                 {SDLK_SPACE, "space"},  {SDLK_RETURN, "return"}, {SDLK_ESCAPE, "escape"},
                 {SDLK_BACKSPACE, "backspace"}, {SDLK_TAB, "tab"}, {SDLK_DELETE, "delete"},
                 {SDLK_CLEAR, "clear"},  {SDLK_PAUSE, "pause"},
                 {SDLK_EXCLAIM, "!"},    {SDLK_QUOTE, "'"},       {SDLK_COMMA, ","},
                 {SDLK_MINUS, "-"},      {SDLK_PERIOD, "."},      {SDLK_SLASH, "/"},
                 {SDLK_SEMICOLON, ";"},  {SDLK_EQUALS, "="},      {SDLK_AT, "@"},
                 {SDLK_LEFTBRACKET, "["}, {SDLK_BACKSLASH, "\\"}, {SDLK_RIGHTBRACKET, "]"},
                 {SDLK_BACKQUOTE, "`"},
                 {SDLK_UP, "up"},        {SDLK_DOWN, "down"},     {SDLK_LEFT, "left"},
                 {SDLK_RIGHT, "right"},  {SDLK_INSERT, "insert"}, {SDLK_HOME, "home"},
                 {SDLK_END, "end"},      {SDLK_PAGEUP, "page up"}, {SDLK_PAGEDOWN, "page down"},
                 {SDLK_F1, "f1"},        {SDLK_F12, "f12"},       {SDLK_F13, "f13"},
                 {SDLK_F15, "f15"},      {SDLK_KP_0, "[0]"},      {SDLK_KP_1, "[1]"},
                 {SDLK_KP_9, "[9]"},     {SDLK_KP_PERIOD, "[.]"}, {SDLK_KP_DIVIDE, "[/]"},
                 {SDLK_KP_MULTIPLY, "[*]"}, {SDLK_KP_MINUS, "[-]"}, {SDLK_KP_PLUS, "[+]"},
                 {SDLK_KP_ENTER, "enter"}, {SDLK_KP_EQUALS, "equals"},
                 {SDLK_NUMLOCKCLEAR, "numlock"}, {SDLK_CAPSLOCK, "caps lock"}, {SDLK_SCROLLLOCK, "scroll lock"},
                 {SDLK_LSHIFT, "left shift"}, {SDLK_RSHIFT, "right shift"},
                 {SDLK_LCTRL, "left ctrl"}, {SDLK_RCTRL, "right ctrl"}, {SDLK_LALT, "left alt"},
                 {SDLK_RALT, "right alt"}, {SDLK_LGUI, "left cmd"}, {SDLK_RGUI, "right cmd"},
                 {SDLK_MODE, "alt gr"},  {SDLK_HELP, "help"},     {SDLK_PRINTSCREEN, "print screen"},
                 {SDLK_SYSREQ, "sys req"}, {SDLK_MENU, "menu"},   {SDLK_APPLICATION, "menu"}};
    for (const Case& c : cases)
    {
        int code = KeyCodeFromName(c.name);
        // An SDL key that is not mapped gives 0, so a name whose code is 0 would match it below
        // and hide the gap.
        ASSERT_NE(0, code) << c.name;
        EXPECT_EQ(code, SdlInputDeviceSource::EngineKeyCode(c.sdl)) << c.name;
    }
    // Keys the engine has no code for.
    for (int unmapped : {(int)SDLK_UNKNOWN, (int)SDLK_PERCENT, (int)SDLK_F16, (int)SDLK_POWER, (int)SDLK_UNDO,
                         (int)SDLK_AUDIOPLAY, 0xE9, (int)'{', (int)'A', -1, INT_MIN, INT_MAX})
        EXPECT_EQ(0, SdlInputDeviceSource::EngineKeyCode(unmapped)) << unmapped;

    struct Modifiers
    {
        int sdl;
        int engine;
    } modifiers[] = {{KMOD_NONE, kModifierNone},
                     {KMOD_LSHIFT, kModifierShift},
                     {KMOD_RSHIFT, kModifierShift},
                     {KMOD_LCTRL | KMOD_RCTRL, kModifierControl},
                     {KMOD_RALT, kModifierAlt},
                     {KMOD_LGUI, kModifierCommand},
                     {KMOD_CAPS, kModifierCapsLock},
                     {KMOD_NUM | KMOD_MODE, kModifierNone},
                     {KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI,
                      kModifierShift | kModifierControl | kModifierAlt | kModifierCommand}};
    // The left and right variants fold into one engine bit, Caps Lock has its own, and Num Lock
    // and Mode are dropped. KMOD_SHIFT and its like hold both sides' bits at once.
    for (const Modifiers& m : modifiers)
        EXPECT_EQ(m.engine, SdlInputDeviceSource::EngineModifiers(m.sdl)) << m.sdl;
}

TEST_F(SdlEvents, PushedKeysReachGetKeyAndGetKeyDown)
{
    SdlInputDeviceSource source(640.0f, 480.0f);
    PushKey(SDL_KEYDOWN, SDLK_w);
    PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
    PushKey(SDL_KEYDOWN, SDLK_POWER); // no engine code: ignored
    Feed(source);
    EXPECT_TRUE(input.GetKey(KeyCodeFromName("w")));
    EXPECT_TRUE(input.GetKeyDown(KeyCodeFromName("w")));
    EXPECT_TRUE(input.GetKeyDown(KeyCodeFromName("left shift")));
    EXPECT_FALSE(input.GetKey(KeyCodeFromName("power")));
    // Without this the keys would still count as newly pressed in the next tick, and the last
    // check on the left shift would fail.
    input.InputEndFrame();

    PushKey(SDL_KEYUP, SDLK_w);
    Feed(source);
    EXPECT_FALSE(input.GetKey(KeyCodeFromName("w")));
    EXPECT_TRUE(input.GetKeyUp(KeyCodeFromName("w")));
    // The shift was not released, so it is still held, but its press belongs to the frame before.
    EXPECT_TRUE(input.GetKey(KeyCodeFromName("left shift")));
    EXPECT_FALSE(input.GetKeyDown(KeyCodeFromName("left shift")));
}

TEST_F(SdlEvents, TypedTextGivesItsKeyDownTheCharacterAndFillsTheInputString)
{
    SdlInputDeviceSource source(640.0f, 480.0f);
    // The key events report the pointer where the last tick left it: the mouse pressed at
    // (40, 80) from the top.
    SDL_Event press{};
    // The button is not released in this test, so the pointer stays at (40, 80) for the key events
    // checked at the end.
    press.type = press.button.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 40;
    press.button.y = 80;
    ASSERT_EQ(1, SDL_PushEvent(&press));
    Feed(source);
    input.InputEndFrame();
    // Clears away the mouse events of the press before the keys are pushed.
    Drain(queue());
    PushKey(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT);
    PushKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT);
    PushText("A");
    PushKey(SDL_KEYUP, SDLK_a, KMOD_LSHIFT);
    // A key the engine has no code for types its text alone, never through the shift before it.
    PushKey(SDL_KEYDOWN, 0xE9);
    // The two bytes are U+00E9 in UTF-8. The key before has no engine code, so the text gets an
    // event of its own with key code 0.
    PushText("\xC3\xA9");
    // A composed text: one event a UTF-16 unit, none given to the key before.
    PushKey(SDL_KEYUP, SDLK_LSHIFT);
    // The first three bytes are U+20AC, one UTF-16 unit. The other four are U+1F600, above U+FFFF,
    // which takes the pair 0xD83D and 0xDE00, hence three events in all.
    PushText("\xE2\x82\xAC\xF0\x9F\x98\x80");
    Feed(source);

    EXPECT_EQ("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", input.GetInputString());
    // Pressed and released within one tick, the key reports both its press and its release.
    EXPECT_TRUE(input.GetKeyDown('a'));
    EXPECT_TRUE(input.GetKeyUp('a'));
    // The order is that of the pushes. Only the key down of 'a' takes a character from a text
    // event; the shift, pressed with no text after it, has 0. The events made from text alone
    // carry no modifiers here.
    struct Expected
    {
        EventType type;
        int keyCode;
        int character;
        int modifiers;
    } expected[] = {{kKeyDown, 304, 0, kModifierShift},      {kKeyDown, 'a', 'A', kModifierShift},
                    {kKeyUp, 'a', 0, kModifierShift},        {kKeyDown, 0, 0xE9, 0},
                    {kKeyUp, 304, 0, 0},                     {kKeyDown, 0, 0x20AC, 0},
                    {kKeyDown, 0, 0xD83D, 0},                {kKeyDown, 0, 0xDE00, 0}};
    std::vector<InputEvent> keys = KeyEvents(queue());
    // Fatal, because the loop indexes the expected table by the number of events found.
    ASSERT_EQ(std::size(expected), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(expected[i].type, keys[i].GetType()) << i;
        EXPECT_EQ(expected[i].keyCode, keys[i].keyCode) << i;
        EXPECT_EQ(expected[i].character, keys[i].character) << i;
        EXPECT_EQ(expected[i].modifiers, keys[i].modifiers) << i;
        // The events give y from the top, as the click did, while the manager would give 480 - 80
        // = 400.
        EXPECT_EQ(40.0f, keys[i].mousePosition.x) << i;
        EXPECT_EQ(80.0f, keys[i].mousePosition.y) << i;
    }
    input.InputEndFrame();
    EXPECT_EQ("", input.GetInputString()) << "the text is the frame's";

    // Text that is not UTF-8 is dropped whole, said so; the key stays.
    LogRecorder log;
    PushKey(SDL_KEYDOWN, SDLK_b);
    // The 'b' alone would be valid, but the bad byte after it drops the text as a whole, so the
    // key down keeps character 0.
    PushText("b\xFF");
    // The first two bytes of a three-byte sequence, cut before its end.
    PushText("\xE2\x82");
    Feed(source);
    EXPECT_EQ("", input.GetInputString());
    keys = KeyEvents(queue());
    ASSERT_EQ(1u, keys.size());
    EXPECT_EQ('b', keys[0].keyCode);
    EXPECT_EQ(0, keys[0].character);
    // One warning for each dropped text, and none for the key.
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("Typed text that is not UTF-8 was dropped", log.GetMessages()[0].text);
    // Masked, because the mode may hold other bits beside the warning's.
    EXPECT_EQ(kLogModeWarning, log.GetMessages()[0].mode & kLogModeWarning);
}

TEST_F(SdlEvents, EditingKeysArriveWithTheirModifiers)
{
    SdlInputDeviceSource source(640.0f, 480.0f);
    // The expected key codes are the engine's numbers, written out here instead of being looked up
    // by name.
    struct Case
    {
        SDL_Keycode sdl;
        Uint16 mod;
        int keyCode;
        int modifiers;
    } cases[] = {{SDLK_BACKSPACE, KMOD_NONE, 8, kModifierNone},
                 {SDLK_LEFT, KMOD_LSHIFT, 276, kModifierShift},
                 {SDLK_RIGHT, KMOD_RCTRL, 275, kModifierControl},
                 {SDLK_LEFT, KMOD_LCTRL | KMOD_LSHIFT, 276, kModifierControl | kModifierShift},
                 {SDLK_HOME, KMOD_LALT, 278, kModifierAlt},
                 {SDLK_END, KMOD_RGUI | KMOD_CAPS, 279, kModifierCommand | kModifierCapsLock},
                 {SDLK_a, KMOD_LCTRL, 'a', kModifierControl},
                 {SDLK_DELETE, KMOD_NONE, 127, kModifierNone},
                 {SDLK_TAB, KMOD_RSHIFT, 9, kModifierShift},
                 {SDLK_F5, KMOD_NONE, 286, kModifierNone}};
    for (const Case& c : cases)
    {
        PushKey(SDL_KEYDOWN, c.sdl, c.mod);
        PushKey(SDL_KEYUP, c.sdl, c.mod);
        Feed(source);
        // Press and release share one tick, and both must arrive in order with the same modifiers.
        std::vector<InputEvent> keys = KeyEvents(queue());
        ASSERT_EQ(2u, keys.size()) << c.keyCode;
        EXPECT_EQ(kKeyDown, keys[0].GetType());
        EXPECT_EQ(kKeyUp, keys[1].GetType());
        for (const InputEvent& key : keys)
        {
            EXPECT_EQ(c.keyCode, key.keyCode);
            EXPECT_EQ(c.modifiers, key.modifiers) << c.keyCode;
            // No text events were pushed, so even 'a' with Control has no character: it comes from
            // typed text, not from the key.
            EXPECT_EQ(0, key.character) << c.keyCode;
        }
        EXPECT_TRUE(input.GetKeyDown(c.keyCode)) << c.keyCode;
        EXPECT_EQ("", input.GetInputString());
        // SDLK_LEFT occurs twice in the table; ending the frame makes its second press count as
        // new.
        input.InputEndFrame();
    }
}

TEST_F(SdlEvents, ARepeatIsAKeyEventWithItsTextButNoNewPress)
{
    SdlInputDeviceSource source(640.0f, 480.0f);
    PushKey(SDL_KEYDOWN, SDLK_x);
    PushText("x");
    Feed(source);
    EXPECT_TRUE(input.GetKeyDown('x'));
    // The key and its text make one event, not two.
    EXPECT_EQ(1u, KeyEvents(queue()).size());
    input.InputEndFrame();

    // A held key sends its key down and its text again and again, here twice within one tick.
    for (int i = 0; i < 2; ++i)
    {
        PushKey(SDL_KEYDOWN, SDLK_x, KMOD_NONE, true);
        PushText("x");
    }
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    // A press and its repeat in the same tick: two key events but one press.
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, true);
    // The repeat of a key whose press came while something else had the keys.
    PushKey(SDL_KEYDOWN, SDLK_LEFT, KMOD_LSHIFT, true);
    Feed(source);
    EXPECT_TRUE(input.GetKey('x'));
    EXPECT_FALSE(input.GetKeyDown('x')) << "a repeat presses nothing again";
    EXPECT_TRUE(input.GetKeyDown(8));
    EXPECT_FALSE(input.GetKey(276)) << "a repeat is no press";
    EXPECT_EQ("xx", input.GetInputString());
    std::vector<InputEvent> keys = KeyEvents(queue());
    // Five events in pushing order. The 'x' repeats carry their character, the others none, since
    // no text followed them.
    const int codes[] = {'x', 'x', 8, 8, 276};
    ASSERT_EQ(std::size(codes), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(kKeyDown, keys[i].GetType()) << i;
        EXPECT_EQ(codes[i], keys[i].keyCode) << i;
        EXPECT_EQ(i < 2 ? 'x' : 0, keys[i].character) << i;
    }
    EXPECT_EQ(kModifierShift, keys[4].modifiers);
    input.InputEndFrame();

    PushKey(SDL_KEYUP, SDLK_x);
    PushKey(SDL_KEYUP, SDLK_BACKSPACE);
    Feed(source);
    EXPECT_TRUE(input.GetKeyUp('x'));
    // The repeat did not count as a second press that would outlast the release.
    EXPECT_FALSE(input.GetKey(8));
}

TEST_F(SdlEvents, RandomKeysAndTextStayWithinTheEnginesBounds)
{
    SdlInputDeviceSource source(640.0f, 480.0f);
    const int kKnownModifiers = kModifierShift | kModifierControl | kModifierAlt | kModifierCommand | kModifierCapsLock;
    // A fixed seed gives the same sequence on each run, so a failing frame can be reproduced.
    std::mt19937 random(140);
    LogRecorder log; // the dropped texts' warnings
    for (int frame = 0; frame < 200; ++frame)
    {
        // From 0 to 11 events a frame, so some frames are empty.
        for (int n = (int)(random() % 12); n > 0; --n)
        {
            if (random() % 3 == 0)
            {
                char text[32] = {};
                // The length runs from 0 to 31, leaving at least one zero byte at the end. The
                // bytes run from 1 to 255, so no zero cuts the text short and many texts are not
                // valid UTF-8.
                for (size_t i = 0, length = random() % sizeof(text); i < length; ++i)
                    text[i] = (char)(1 + random() % 255);
                PushText(text);
            }
            else
            {
                // Keys near the ones SDL names and anything at all.
                SDL_Keycode key = random() % 2 == 0 ? (SDL_Keycode)random()
                                                    : (SDL_Keycode)((random() % 400) | (random() % 2 ? SDLK_SCANCODE_MASK : 0));
                // The modifiers are 16 random bits, including ones the engine has no use for, and
                // the repeat flag may come with a release too.
                PushKey(random() % 2 == 0 ? SDL_KEYDOWN : SDL_KEYUP, key, (Uint16)random(), random() % 4 == 0);
            }
        }
        Feed(source);
        dynamic_array<uint16_t> units;
        // Whatever was pushed, the frame's text must still convert to UTF-16, so no piece of a
        // broken text may get into it.
        ASSERT_TRUE(ConvertUTF8toUTF16(input.GetInputString(), units)) << frame;
        for (const InputEvent& key : KeyEvents(queue()))
        {
            // Code 0 is kept for text without an engine key. Such an event must be a key down and
            // bring a character; the others must have a code the engine can name.
            if (key.keyCode == 0)
            {
                EXPECT_EQ(kKeyDown, key.GetType()) << frame;
                EXPECT_NE(0, key.character) << frame << ": a key event with neither a key nor a character";
            }
            else
                EXPECT_NE("", KeyNameFromCode(key.keyCode)) << frame << ": " << key.keyCode;
            // Clears the five known bits; whatever remains would have slipped through the mapping.
            EXPECT_EQ(0, key.modifiers & ~kKnownModifiers) << frame;
        }
        input.InputEndFrame();
    }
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
    // SDL counts y from the top of the window: 480 - 80 = 400.
    EXPECT_EQ(400.0f, input.GetMousePosition().y);
    input.InputEndFrame();

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window: 0.5 * 640 = 320 across, and 0.25 *
    // 480 = 120 from the top, which is 360 from the bottom.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    ASSERT_EQ(1, SDL_PushEvent(&finger));
    Feed(source);
    EXPECT_TRUE(input.GetMouseButtonDown(1)); // the mouse and the finger: two touches
    EXPECT_EQ(2, GetActiveTouchCount());
    // The mouse goes to the middle of the two touches: (180, 380).
    EXPECT_EQ((40.0f + 320.0f) / 2, input.GetMousePosition().x);
    EXPECT_EQ((400.0f + 360.0f) / 2, input.GetMousePosition().y);
}

TEST_F(SdlEvents, ADoubleClickIsADoubleTapAndTheMouseFollowsAResizedWindow)
{
    SdlInputDeviceSource source(640.0f, 480.0f);
    // Pushes a left button event with SDL's click count. A failed push ends the lambda, not the
    // test.
    auto click = [](Uint32 type, int x, int y, int clicks) {
        SDL_Event event{};
        event.type = type;
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        event.button.clicks = (Uint8)clicks;
        ASSERT_EQ(1, SDL_PushEvent(&event));
    };
    // The count comes from SDL's events, so the result does not depend on how fast the loop runs.
    for (int clicks : {1, 2})
    {
        click(SDL_MOUSEBUTTONDOWN, 40, 80, clicks);
        Feed(source);
        Touch touch;
        ASSERT_TRUE(GetFrameTouch(0, touch));
        EXPECT_EQ(clicks, (int)touch.tapCount);
        input.InputEndFrame();
        click(SDL_MOUSEBUTTONUP, 40, 80, clicks);
        Feed(source);
        input.InputEndFrame();
        // A tick without events clears the ended touch, so the next click's touch is at index 0.
        Feed(source);
        input.InputEndFrame();
    }

    // The window grew to 800 x 600: a click at its bottom left is the screen's bottom left.
    ReleaseScreenManager();
    Start(800, 600);
    // The source has to learn the new height as well: 600 - 590 = 10, while the old one would give
    // 480 - 590 = -110.
    source.SetScreenSize(800.0f, 600.0f);
    click(SDL_MOUSEBUTTONDOWN, 10, 590, 1);
    Feed(source);
    EXPECT_EQ(10.0f, input.GetMousePosition().x);
    EXPECT_EQ(10.0f, input.GetMousePosition().y);
}

namespace
{
// What the filter was asked, and the part of the window it takes (its left half).
std::vector<std::string> s_FilterCalls;
// Takes the place as fractions of the window and returns true to keep the click from the game. It
// notes the place in whole percent, rounded because a product such as 0.29 * 100 can fall just
// short of its number.
bool LeftHalfFilter(double x, double y, bool released)
{
    s_FilterCalls.push_back(std::to_string((int)std::lround(x * 100)) + "," + std::to_string((int)std::lround(y * 100)) +
                            (released ? " up" : " down"));
    return x < 0.5;
}
} // namespace

// A click on what the window shows over the game goes to it with its moves and its release; a
// click elsewhere is the game's touch as before.
TEST_F(SdlEvents, ClicksTheFilterTakesNeverReachTheGame)
{
    SdlInputDeviceSource source(640.0f, 480.0f);
    // The filter is static and so shared by the sources; the test sets it back to null at its end.
    // The recorded calls are static too and are cleared before use.
    SdlInputDeviceSource::SetClickFilter(LeftHalfFilter);
    s_FilterCalls.clear();
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        // Motion and button events have different layouts within the union, so the position goes
        // into the member that fits the type.
        if (type == SDL_MOUSEMOTION)
        {
            event.motion.type = type;
            event.motion.x = x;
            event.motion.y = y;
        }
        else
        {
            event.button.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            event.button.clicks = 1;
        }
        ASSERT_EQ(1, SDL_PushEvent(&event));
    };
    // 160 / 640 and 240 / 480 give "25,50 down", in the left half, so the filter takes the click.
    push(SDL_MOUSEBUTTONDOWN, 160, 240);
    // Dragged onto the game's half: still the filter's click.
    push(SDL_MOUSEMOTION, 480, 240);
    push(SDL_MOUSEBUTTONUP, 480, 240);
    Feed(source);
    EXPECT_EQ(GetActiveTouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    // The move is not put to the filter, but the release is, at 480 / 640 = 0.75. The filter
    // answers false there, and the game still sees nothing: the press decided whose click it is.
    EXPECT_EQ(s_FilterCalls, (std::vector<std::string>{"25,50 down", "75,50 up"}));
    input.InputEndFrame();

    s_FilterCalls.clear();
    // In the right half the filter is asked once and declines. The y it gets counts from the top:
    // 120 / 480 is 25 percent.
    push(SDL_MOUSEBUTTONDOWN, 480, 120);
    Feed(source);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(480.0f, input.GetMousePosition().x);
    input.InputEndFrame();
    push(SDL_MOUSEBUTTONUP, 480, 120);
    Feed(source);
    EXPECT_EQ(s_FilterCalls, (std::vector<std::string>{"75,25 down"})) << "the game's release is not asked";
    SdlInputDeviceSource::SetClickFilter(nullptr);
}

TEST_F(SdlEvents, WhileTheOnScreenKeyboardIsShownTheKeysAreItsOwn)
{
    SdlInputDeviceSource source(640.0f, 480.0f);
    // The keyboard's state belongs to the process, so it is reset before the entry and again at
    // the end of the test.
    apple::KeyboardReset();
    apple::KeyboardShow(0, true, false, false, false, "", "");
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "w");
    // The text goes to the entry, while Return ends it, all within the one tick below.
    ASSERT_EQ(1, SDL_PushEvent(&text));
    PushKey(SDL_KEYDOWN, SDLK_w);
    PushKey(SDL_KEYDOWN, SDLK_RETURN);
    Feed(source);
    EXPECT_FALSE(input.GetKeyDown(KeyCodeFromName("w")));
    EXPECT_FALSE(input.GetKeyDown(KeyCodeFromName("return")));
    EXPECT_EQ("", input.GetInputString());
    // No key event reaches the GUI either, so the game's own text fields do not type along.
    EXPECT_TRUE(KeyEvents(queue()).empty());
    EXPECT_EQ("w", apple::KeyboardGetText());
    EXPECT_TRUE(apple::KeyboardIsDone());

    // The entry is over: the releases it began stay with it, new keys are the game's.
    PushKey(SDL_KEYUP, SDLK_w);
    PushKey(SDL_KEYUP, SDLK_RETURN);
    PushKey(SDL_KEYDOWN, SDLK_w);
    Feed(source);
    // The engine never saw Return go down, so passing on its release would report a key up without
    // a press.
    EXPECT_FALSE(input.GetKeyUp(KeyCodeFromName("return")));
    EXPECT_TRUE(input.GetKeyDown(KeyCodeFromName("w")));
    std::vector<InputEvent> keys = KeyEvents(queue());
    // A single event: the release of 'w' was kept back, yet the press after it came through, so
    // the key is not blocked for longer than that one release.
    ASSERT_EQ(1u, keys.size());
    EXPECT_EQ(kKeyDown, keys[0].GetType());
    EXPECT_EQ('w', keys[0].keyCode);
    apple::KeyboardReset();
}

TEST_F(SdlEvents, TheWindowsTextInputIsTheEnginesOnceAnEntryEnds)
{
    // A window needs the video subsystem, which the dummy driver provides without a display.
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Ormel", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(nullptr, window) << SDL_GetError();
    apple::KeyboardReset();
    apple::KeyboardSetWindow(window);
    SdlInputDeviceSource source(640.0f, 480.0f);
    // Turned off by hand, so that finding it active after the feed shows that the feed turned it
    // on.
    SDL_StopTextInput();
    Feed(source);
    EXPECT_TRUE(SDL_IsTextInputActive()) << "without an entry the typing is the engine's";

    apple::KeyboardShow(0, true, false, false, false, "", "");
    PushText("a");
    Feed(source);
    EXPECT_EQ("a", apple::KeyboardGetText());
    EXPECT_EQ("", input.GetInputString());
    apple::KeyboardTapDone();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "the entry's end turns text input off";
    // An event pushed by hand arrives although text input is off; the feed gives it to the engine,
    // since the entry is over, and turns text input back on.
    PushText("b");
    Feed(source);
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_EQ("b", input.GetInputString());
    // The ended entry keeps its text and takes nothing typed later.
    EXPECT_EQ("a", apple::KeyboardGetText());
    // The keyboard is reset while the window it was given still exists.
    apple::KeyboardReset();
    SDL_DestroyWindow(window);
}

} // namespace input_devices
