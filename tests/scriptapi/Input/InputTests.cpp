// Input through the script API: key codes and their checks, keys by name, mouse buttons as
// keys, the pointer, axes and text, and the touches of the shell's input frame.
#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "Runtime/Input/KeyNames.h"
#include "scriptapi/Core/Input.h"
#include "support/OperatorNewCounter.h"
#include "tests/scriptapi/Input/InputTestSupport.h"

using namespace inputtest;
using OrmelEngine::IMECompositionMode;
using OrmelEngine::Input;
using OrmelEngine::KeyCode;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using ScriptTouch = OrmelEngine::Touch;

namespace
{
// These are whole texts as RaisedBy returns them: the exception's name, a colon and the message.
// When nothing is raised it returns an empty string.
const std::string kInvalidKeyCode = "OrmelException: Invalid KeyCode enum.";
const std::string kOutOfBounds = "OrmelException: Index out of bounds.";

// Reads the enum as the script runtime sees it, passing over fields that have no constant. Keying
// by name keeps aliases apart: RightCommand and RightApple both appear, each with 309.
std::map<std::string, int64_t> KeyCodeConstants()
{
    std::map<std::string, int64_t> constants;
    for (const brevix::Field* field : brevix::ClassOf<KeyCode>()->fields)
        if (field->hasConstant)
            constants[field->name] = field->constantValue;
    return constants;
}
} // namespace

TEST(ScriptInput, KeyCodeHasItsNamesWithTheirValues)
{
    std::map<std::string, int64_t> constants = KeyCodeConstants();
    ASSERT_EQ(241u, constants.size());

    // The 73 names that follow no simple rule are listed by hand. The loops below add 168 more,
    // which makes the 241 checked above.
    const std::pair<const char*, int> named[] = {
        {"None", 0},          {"Backspace", 8},      {"Tab", 9},            {"Clear", 12},         {"Return", 13},
        {"Pause", 19},        {"Escape", 27},        {"Space", 32},         {"Exclaim", 33},       {"DoubleQuote", 34},
        {"Hash", 35},         {"Dollar", 36},        {"Ampersand", 38},     {"Quote", 39},         {"LeftParen", 40},
        {"RightParen", 41},   {"Asterisk", 42},      {"Plus", 43},          {"Comma", 44},         {"Minus", 45},
        {"Period", 46},       {"Slash", 47},         {"Colon", 58},         {"Semicolon", 59},     {"Less", 60},
        {"Equals", 61},       {"Greater", 62},       {"Question", 63},      {"At", 64},            {"LeftBracket", 91},
        {"Backslash", 92},    {"RightBracket", 93},  {"Caret", 94},         {"Underscore", 95},    {"BackQuote", 96},
        {"Delete", 127},      {"KeypadPeriod", 266}, {"KeypadDivide", 267}, {"KeypadMultiply", 268},
        {"KeypadMinus", 269}, {"KeypadPlus", 270},   {"KeypadEnter", 271},  {"KeypadEquals", 272}, {"UpArrow", 273},
        {"DownArrow", 274},   {"RightArrow", 275},   {"LeftArrow", 276},    {"Insert", 277},       {"Home", 278},
        {"End", 279},         {"PageUp", 280},       {"PageDown", 281},     {"Numlock", 300},      {"CapsLock", 301},
        {"ScrollLock", 302},  {"RightShift", 303},   {"LeftShift", 304},    {"RightControl", 305}, {"LeftControl", 306},
        {"RightAlt", 307},    {"LeftAlt", 308},      {"RightCommand", 309}, {"RightApple", 309},   {"LeftCommand", 310},
        {"LeftApple", 310},   {"LeftWindows", 311},  {"RightWindows", 312}, {"AltGr", 313},        {"Help", 315},
        {"Print", 316},       {"SysReq", 317},       {"Break", 318},        {"Menu", 319}};
    std::map<std::string, int64_t> expected;
    for (const auto& [name, value] : named)
        expected[name] = value;
    // The digits' codes are their character codes, so Alpha9 is 57. The keypad's run from 256 to
    // 265, just below KeypadPeriod at 266.
    for (int i = 0; i <= 9; ++i)
    {
        expected["Alpha" + std::to_string(i)] = 48 + i;
        expected["Keypad" + std::to_string(i)] = 256 + i;
    }
    // The name is the capital letter but the value is the small letter's character code: "A" is 97
    // and "Z" is 122.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        expected[std::string(1, letter)] = letter - 'A' + 'a';
    // Counting starts at 1, so F1 is 282 and F15 is 296; 281 itself is PageDown.
    for (int f = 1; f <= 15; ++f)
        expected["F" + std::to_string(f)] = 281 + f;
    for (int button = 0; button <= 6; ++button)
        expected["Mouse" + std::to_string(button)] = 323 + button;
    // Buttons without a joystick number take 330 to 349, then each numbered joystick has a block
    // of 20 from 350. Joystick2Button5 is 350 + 20 + 5 = 375, and the last, Joystick4Button19, is
    // 350 + 60 + 19 = 429.
    for (int m = 0; m < 20; ++m)
    {
        expected["JoystickButton" + std::to_string(m)] = 330 + m;
        for (int n = 1; n <= 4; ++n)
            expected["Joystick" + std::to_string(n) + "Button" + std::to_string(m)] = 350 + 20 * (n - 1) + m;
    }
    // Comparing the whole maps catches a missing name, an extra one and a wrong value alike.
    EXPECT_EQ(expected, constants);
    EXPECT_EQ(429, static_cast<int>(KeyCode::Joystick4Button19));
    EXPECT_EQ(KeyCode::RightCommand, KeyCode::RightApple);
}

TEST(ScriptInput, KeyCodeZeroIsFalseAndCodesOutsideTheTableRaise)
{
    ScopedInputManager input;
    // Every code except 0 is held, so the codes that read as pressed below do so up to the very
    // end of the table.
    for (int code = 1; code < kKeyCodeCount; ++code)
        input->SetKeyState(code, true);
    // An empty raised text means that the call must succeed, and only then is pressed looked at.
    // The table's edge lies between 569, the last code accepted, and 570, the first refused.
    struct Case
    {
        int code;
        std::string raised;
        bool pressed;
    } cases[] = {{0, "", false},          {1, "", true},           {569, "", true},
                 {570, kInvalidKeyCode, false}, {600, kInvalidKeyCode, false}, {-1, kInvalidKeyCode, false},
                 {INT_MIN, kInvalidKeyCode, false}, {INT_MAX, kInvalidKeyCode, false}};
    for (const Case& c : cases)
    {
        KeyCode key = static_cast<KeyCode>(c.code);
        // The starting values are the opposite of what a pressed key should give, so a call that
        // left its variable untouched would show up.
        bool held = false, down = false, up = true;
        EXPECT_EQ(c.raised, RaisedBy([&] { held = Input::GetKey(key); })) << c.code;
        EXPECT_EQ(c.raised, RaisedBy([&] { down = Input::GetKeyDown(key); })) << c.code;
        EXPECT_EQ(c.raised, RaisedBy([&] { up = Input::GetKeyUp(key); })) << c.code;
        if (c.raised.empty())
        {
            EXPECT_EQ(c.pressed, held) << c.code;
            EXPECT_EQ(c.pressed, down) << c.code;
            // Nothing was released in this frame, so the up state is false for accepted codes,
            // code 0 included.
            EXPECT_FALSE(up) << c.code;
        }
    }
}

TEST(ScriptInput, AKeyPressedAndReleasedWithinOneFrameIsDownUpAndHeld)
{
    // A press and a release before the frame ends do not cancel out. All three queries stay true
    // until InputEndFrame, so a script that looks once a frame still sees a quick tap.
    ScopedInputManager input;
    input->SetKeyState(static_cast<int>(KeyCode::Space), true);
    input->SetKeyState(static_cast<int>(KeyCode::Space), false);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    input->InputEndFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    // Held over a frame: down only in the first.
    input->SetKeyState(static_cast<int>(KeyCode::A), true);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    input->InputEndFrame();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
}

TEST(ScriptInput, KeysByNameAndUnknownNames)
{
    ScopedInputManager input;
    // The names here are those of the key-name table, in small letters with spaces, and not the
    // names of the KeyCode enum.
    input->SetKeyState(KeyCodeFromName("space"), true);
    input->SetKeyState(KeyCodeFromName("joystick 2 button 5"), true);
    EXPECT_TRUE(Input::GetKeyDown(Text("space")));
    EXPECT_TRUE(Input::GetKeyDown(Text("joystick 2 button 5")));
    EXPECT_FALSE(Input::GetKeyDown(Text("a")));
    EXPECT_EQ("OrmelException: Input Key named: no such key is unknown",
              RaisedBy([] { Input::GetKeyDown(Text("no such key")); }));
    // Names are the table's, byte for byte; a null name is the empty one.
    EXPECT_EQ("OrmelException: Input Key named: Space is unknown", RaisedBy([] { Input::GetKeyDown(Text("Space")); }));
    // Between "named:" and "is" stand two spaces, because the null name adds no text between them.
    EXPECT_EQ("OrmelException: Input Key named:  is unknown",
              RaisedBy([] { Input::GetKeyDown(static_cast<brevix::String*>(nullptr)); }));
    // A format directive in the name is shown as it is.
    EXPECT_EQ("OrmelException: Input Key named: %s%n is unknown", RaisedBy([] { Input::GetKeyDown(Text("%s%n")); }));
}

TEST(ScriptInput, MouseButtonNReadsKey323PlusNAndButtonsOutsideAnswerFalse)
{
    ScopedInputManager input;
    // Only buttons 0 to 6 have Mouse names, but the rule is plain addition: button 7 is 323 + 7 =
    // 330, which is JoystickButton0, and 246 reaches 569, the last key code.
    for (int button : {0, 1, 2, 6, 7, 246})
    {
        int code = kMouseButtonKeyCode + button;
        input->SetKeyState(code, true);
        EXPECT_TRUE(Input::GetMouseButton(button)) << button;
        EXPECT_TRUE(Input::GetMouseButtonDown(button)) << button;
        EXPECT_FALSE(Input::GetMouseButtonUp(button)) << button;
        input->SetKeyState(code, false);
        EXPECT_TRUE(Input::GetMouseButtonUp(button)) << button;
        // Ends the frame so that the pressed and released states of this button are dropped and it
        // reads as no longer held.
        input->InputEndFrame();
        EXPECT_FALSE(Input::GetMouseButton(button)) << button;
    }
    // With every key held, a false answer below can't come from an unpressed key. Button -1 would
    // be code 322, which is held, and it still answers false.
    for (int code = 1; code < kKeyCodeCount; ++code)
        input->SetKeyState(code, true);
    for (int button : {-1, 247, 1000, INT_MAX, INT_MIN})
    {
        // Unlike GetKey with a bad code, a button outside the range raises nothing. The three
        // checks run inside the lambda, so the empty text covers them all.
        std::string raised = RaisedBy([&] {
            EXPECT_FALSE(Input::GetMouseButton(button)) << button;
            EXPECT_FALSE(Input::GetMouseButtonDown(button)) << button;
            EXPECT_FALSE(Input::GetMouseButtonUp(button)) << button;
        });
        EXPECT_EQ("", raised) << button;
    }
}

TEST(ScriptInput, PointerAxesTextAndCompositionReadTheInputManager)
{
    ScopedInputManager input;
    input->SetMousePosition(Vector2f(12.5f, 40.0f));
    input->SetScrollDelta(Vector2f(0.5f, -3.0f));
    // The pointer and the scroll are two-dimensional in the manager and reach the script as
    // three-dimensional vectors with z at 0.
    Vector3 position = Input::get_mousePosition();
    EXPECT_EQ(12.5f, position.x);
    EXPECT_EQ(40.0f, position.y);
    EXPECT_EQ(0.0f, position.z);
    Vector3 scroll = Input::get_mouseScrollDelta();
    EXPECT_EQ(0.5f, scroll.x);
    EXPECT_EQ(-3.0f, scroll.y);
    EXPECT_EQ(0.0f, scroll.z);

    input->SetKeyState(KeyCodeFromName("right"), true);
    input->SetKeyState(KeyCodeFromName("space"), true);
    // Axes are worked out from the keys at this step, so the keys must be set before it. The raw
    // axis jumps to 1 at once, while the smoothed one is only required to have left 0 after a
    // tenth of a second.
    input->ProcessInput(0.1f);
    EXPECT_EQ(1.0f, Input::GetAxisRaw(Text("Horizontal")));
    EXPECT_GT(Input::GetAxis(Text("Horizontal")), 0.0f);
    EXPECT_EQ(0.0f, Input::GetAxisRaw(Text("horizontal"))); // names are exact
    EXPECT_TRUE(Input::GetButtonDown(Text("Jump")));
    // An axis name that isn't found reads as 0, where an unknown key name raises. The button below
    // is a known one whose keys are simply not pressed.
    EXPECT_FALSE(Input::GetButtonDown(Text("Fire1")));

    EXPECT_EQ("", Utf8(Input::get_inputString()));
    // The text holds a multi-byte UTF-8 character, so equality after the round trip shows that it
    // is converted as UTF-8 and not byte by byte.
    input->AppendInputString("h\xC3\xA9");
    EXPECT_EQ("h\xC3\xA9", Utf8(Input::get_inputString()));
    input->SetCompositionString("\xE3\x81\x8B");
    EXPECT_EQ("\xE3\x81\x8B", Utf8(Input::get_compositionString()));
    Input::set_imeCompositionMode(IMECompositionMode::Off);
    // The manager keeps the mode as a plain number, and Off has to arrive there as 2.
    EXPECT_EQ(2, input->GetIMECompositionMode());
    Vector2 cursor{3.0f, 4.0f};
    Input::set_compositionCursorPos(cursor);
    EXPECT_EQ(3.0f, input->GetCompositionCursorPos().x);
    EXPECT_EQ(4.0f, input->GetCompositionCursorPos().y);
}

TEST(ScriptInput, TouchesOfTheFrameByIndexAndTheirFailures)
{
    {
        // No touch input installed: the frame has no touches.
        EXPECT_EQ(0, Input::get_touchCount());
        EXPECT_EQ(kOutOfBounds, RaisedBy([] { Input::GetTouch(0); }));
        EXPECT_FALSE(Input::get_multiTouchEnabled());
    }
    // Constructing it installs it as the touch input, and leaving the test removes it. It starts
    // with no touches, so index 0 is still out of bounds.
    FakeTouchInput shell;
    EXPECT_EQ(kOutOfBounds, RaisedBy([] { Input::GetTouch(0); }));
    // The second touch has finger id 3 at index 1, which keeps the two apart: GetTouch takes the
    // position in the frame and not the finger id.
    shell.touches = {MakeTouch(0, 100.0f, 200.0f, kTouchBegan), MakeTouch(3, 50.5f, 60.0f, kTouchStationary)};
    ASSERT_EQ(2, Input::get_touchCount());
    ScriptTouch second = Input::GetTouch(1);
    EXPECT_EQ(3, second.get_fingerId());
    EXPECT_EQ(50.5f, second.get_position().x);
    EXPECT_EQ(60.0f, second.get_position().y);
    EXPECT_EQ(50.5f, second.m_RawPosition.x);
    // MakeTouch flips the raw y as 1000 - 60 = 940, so mixing up the raw position with the
    // position of 60 would be noticed.
    EXPECT_EQ(940.0f, second.m_RawPosition.y);
    EXPECT_EQ(1.0f, second.get_deltaPosition().x);
    EXPECT_EQ(-2.0f, second.get_deltaPosition().y);
    EXPECT_EQ(0.016f, second.m_TimeDelta);
    EXPECT_EQ(1, second.get_tapCount());
    EXPECT_EQ(OrmelEngine::TouchPhase::Stationary, second.get_phase());
    EXPECT_EQ(OrmelEngine::TouchPhase::Began, Input::GetTouch(0).get_phase());

    for (int index : {2, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(kOutOfBounds, RaisedBy([&] { Input::GetTouch(index); })) << index;
    // Index 1 is within the count, but the shell now refuses to give it. That is a different error
    // from a bad index, and it does not affect touch 0.
    shell.unreadable = 1;
    EXPECT_EQ("OrmelException: Internal error.", RaisedBy([] { Input::GetTouch(1); }));
    EXPECT_EQ("", RaisedBy([] { Input::GetTouch(0); }));

    EXPECT_TRUE(Input::get_multiTouchEnabled());
    // The flag is asked of the shell on each call, so the change shows at once. Touch still counts
    // as supported with multi-touch turned off.
    shell.multiTouch = false;
    EXPECT_FALSE(Input::get_multiTouchEnabled());
    EXPECT_FALSE(Input::get_mousePresent());
    EXPECT_TRUE(Input::get_touchSupported());
}

TEST(ScriptInput, TouchesIsANewArrayOnEveryReadAndEmptyWithoutTouches)
{
    FakeTouchInput shell;
    brevix::Array<ScriptTouch>* none = Input::get_touches();
    // Without touches the result is an array of length 0 and not null, so a script can loop over
    // it without a check.
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->Count());

    shell.touches = {MakeTouch(0, 1.0f, 2.0f, kTouchMoved), MakeTouch(1, 3.0f, 4.0f, kTouchEnded),
                     MakeTouch(2, 5.0f, 6.0f, kTouchCanceled)};
    brevix::Array<ScriptTouch>* first = Input::get_touches();
    brevix::Array<ScriptTouch>* second = Input::get_touches();
    ASSERT_NE(first, second);
    ASSERT_EQ(3, first->Count());
    ASSERT_EQ(3, second->Count());
    for (int i = 0; i < 3; ++i)
    {
        // The comparison is over raw bytes, so the script's touch and the native one must share
        // size and field layout. A field added to or moved in one must be changed in the other as
        // well.
        EXPECT_EQ(0, std::memcmp(&(*first)[i], &(*second)[i], sizeof(ScriptTouch))) << i;
        EXPECT_EQ(0, std::memcmp(&(*first)[i], &shell.touches[i], sizeof(ScriptTouch))) << i;
    }
    EXPECT_EQ(OrmelEngine::TouchPhase::Canceled, (*first)[2].get_phase());
    // The arrays are the scripts' own: changing one leaves the other and the frame alone.
    (*first)[0].m_FingerId = 42;
    EXPECT_EQ(0, (*second)[0].get_fingerId());
    EXPECT_EQ(0, Input::GetTouch(0).get_fingerId());
}

TEST(ScriptInput, TouchCountAndGetTouchAllocateNothing)
{
    FakeTouchInput shell;
    for (int i = 0; i < 10; ++i)
        shell.touches.push_back(MakeTouch(i, (float)i, (float)i, kTouchMoved));
    Input::GetTouch(0); // the first call resolves the binding
    // Both counters are read after the warm-up call: one covers the garbage-collected heap, the
    // other plain operator new. Either one moving during the loop means that a per-frame read
    // allocates.
    size_t before = GC_get_total_bytes();
    int64_t news = OperatorNewCount();
    float sum = 0.0f;
    for (int round = 0; round < 100; ++round)
        for (int i = 0, count = Input::get_touchCount(); i < count; ++i)
            sum += Input::GetTouch(i).get_position().x;
    EXPECT_EQ(before, GC_get_total_bytes());
    EXPECT_EQ(news, OperatorNewCount());
    // Each round adds 0 + 1 + ... + 9 = 45, and 100 rounds make 4500. These whole numbers are
    // exact in a float, so the equality is strict and also proves that every touch was read.
    EXPECT_EQ(4500.0f, sum);
}
