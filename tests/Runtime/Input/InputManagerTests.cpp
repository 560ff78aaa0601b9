// The input manager: key names, key transitions within a frame, axes chosen by name, the
// joystick fold and the end of the frame.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include "Runtime/Input/InputManager.h"

// Drives an InputManager as a frame loop would and checks what it reports. Setters feed in keys,
// sticks and mouse values, ProcessInput folds the joysticks and advances the axes, and
// InputEndFrame then drops what belongs to a single frame. That order matters throughout: axis
// values change only after ProcessInput, while key transitions can be read as soon as SetKeyState
// returns. Keys are mostly looked up by name, so the other tests lean on the name table checked
// first.
TEST(KeyNames, TableHoldsEveryNameBothWays)
{
    EXPECT_EQ(478, GetKeyNameCount());
    // Spot checks at the ends of the runs of codes. Numbered joysticks take 20 codes each from
    // 350, so joystick 3 button 7 is 350 + 2 * 20 + 7 = 397, and joystick 11 button 19 is 569, the
    // highest code listed.
    struct Case
    {
        int code;
        const char* name;
    } named[] = {{8, "backspace"}, {33, "!"}, {48, "0"}, {64, "@"}, {91, "["}, {96, "`"}, {122, "z"}, {127, "delete"},
                 {160, "world 0"}, {255, "world 95"}, {256, "[0]"}, {270, "[+]"}, {271, "enter"}, {272, "equals"},
                 {281, "page down"}, {282, "f1"}, {296, "f15"}, {311, "left super"}, {322, "undo"}, {323, "mouse 0"},
                 {330, "joystick button 0"}, {349, "joystick button 19"}, {350, "joystick 1 button 0"},
                 {397, "joystick 3 button 7"}, {569, "joystick 11 button 19"}};
    for (const Case& c : named)
    {
        EXPECT_EQ(c.name, KeyNameFromCode(c.code)) << c.code;
        EXPECT_EQ(c.code, KeyCodeFromName(c.name)) << c.name;
    }
    // Codes in the gaps between runs and beyond both ends have an empty name. 65 and 90 are the
    // ASCII capitals, which have no entry of their own; 570 is one past the last joystick button.
    for (int code : {0, 1, 10, 37, 65, 90, 123, 128, 159, 297, 299, 570, -1, INT_MAX})
        EXPECT_EQ("", KeyNameFromCode(code)) << code;
    // Lookup is exact, including case. An unknown name gives 0, a code that has no name itself, so
    // 0 can stand for no key.
    for (const char* name : {"%", "A", "Space", "joystick 12 button 0", "joystick 1 button 20", ""})
        EXPECT_EQ(0, KeyCodeFromName(name)) << name;
}

TEST(InputManager, KeyPressedAndReleasedWithinAFrame)
{
    InputManager input(kMemBaseObject);
    int space = KeyCodeFromName("space");
    // The press must survive the release that follows it, or a tap shorter than a frame would be
    // lost: until the frame ends the key reads as held, pressed and released at once.
    input.SetKeyState(space, true);
    input.SetKeyState(space, false);
    EXPECT_TRUE(input.GetKey(space));
    EXPECT_TRUE(input.GetKeyDown(space));
    EXPECT_TRUE(input.GetKeyUp(space));
    input.InputEndFrame();
    EXPECT_FALSE(input.GetKey(space));
    EXPECT_FALSE(input.GetKeyDown(space));
    EXPECT_FALSE(input.GetKeyUp(space));

    // A held key reported down again goes down only once; up for a free key is no transition.
    input.SetKeyState(space, true);
    input.InputEndFrame();
    input.SetKeyState(space, true);
    EXPECT_TRUE(input.GetKey(space));
    EXPECT_FALSE(input.GetKeyDown(space));
    input.SetKeyState(KeyCodeFromName("tab"), false);
    EXPECT_FALSE(input.GetKeyUp(KeyCodeFromName("tab")));
}

TEST(InputManager, CodesOutsideTheTableAreRefused)
{
    InputManager input(kMemBaseObject);
    // 0 is refused along with the codes outside the range. The extremes are there because a check
    // that did arithmetic on the code first could overflow.
    for (int code : {-1, 0, 570, INT_MAX, INT_MIN})
    {
        input.SetKeyState(code, true);
        EXPECT_FALSE(input.GetKey(code)) << code;
        EXPECT_FALSE(input.GetKeyDown(code)) << code;
        input.SetKeyState(code, false);
        EXPECT_FALSE(input.GetKeyUp(code)) << code;
    }
    // In the name table mouse 0 is 323 and joystick button 0 is 330, which leaves seven mouse
    // buttons. With key 330 down, button 7 must still read as up instead of running on into the
    // joystick keys.
    input.SetKeyState(kMouseButtonKeyCode + 7, true); // the key after the last mouse button
    for (int button : {-1, 7, INT_MAX})
    {
        EXPECT_FALSE(input.GetMouseButton(button)) << button;
        EXPECT_FALSE(input.GetMouseButtonDown(button)) << button;
    }
    input.SetKeyState(kMouseButtonKeyCode + 1, true);
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
}

TEST(InputManager, AxisOfANameIsTheStrongestAndTheEarlierOnATie)
{
    InputManager input(kMemBaseObject);
    input.SetKeyState(KeyCodeFromName("right"), true);
    // Half a second of frames gives the smoothed keyboard value time to climb to its full 1.
    for (int frame = 0; frame < 30; ++frame)
        input.ProcessInput(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(1.0f, input.GetAxis("Horizontal"));

    // Two axes are called Horizontal, one for keys and one for the stick. At 0.8 the stick is
    // weaker than the key's 1, so the key's value is returned, not a sum.
    input.SetJoystickPosition(1, 0, -0.8f);
    input.ProcessInput(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(1.0f, input.GetAxis("Horizontal"));
    EXPECT_FLOAT_EQ(1.0f, input.GetAxisRaw("Horizontal"));

    // Full deflection: both axes at magnitude 1, the keyboard axis comes first.
    input.SetJoystickPosition(1, 0, -1.0f);
    input.ProcessInput(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(1.0f, input.GetAxis("Horizontal"));

    input.SetKeyState(KeyCodeFromName("right"), false);
    // The press and the release fall in the same frame so far, and such a key still reads as held.
    // Only after the frame ends does the next ProcessInput see it up.
    input.InputEndFrame();
    input.SetJoystickPosition(1, 0, -0.8f);
    input.ProcessInput(1.0f / 60.0f);
    // One frame after the release the keyboard axis has fallen by 0.05 to 0.95, still stronger
    // than the stick. Thirty more frames bring it to rest, and the stick's negative value shows
    // through.
    EXPECT_NEAR(0.95f, input.GetAxis("Horizontal"), 1e-5f);
    for (int frame = 0; frame < 30; ++frame)
        input.ProcessInput(1.0f / 60.0f);
    EXPECT_LT(input.GetAxis("Horizontal"), -0.7f);

    EXPECT_EQ(0.0f, input.GetAxis("horizontal"));
    EXPECT_EQ(0.0f, input.GetAxisRaw("Horizontal "));
    EXPECT_FALSE(input.GetButtonDown("nothing"));
}

TEST(InputManager, SubmitGoesDownOnAnyOfItsKeysForOneFrame)
{
    for (const char* key : {"return", "enter", "space", "joystick button 0"})
    {
        // A new manager for each key, so that a key held from the previous round cannot answer for
        // this one.
        InputManager input(kMemBaseObject);
        input.SetKeyState(KeyCodeFromName(key), true);
        EXPECT_TRUE(input.GetButtonDown("Submit")) << key;
        input.InputEndFrame();
        EXPECT_FALSE(input.GetButtonDown("Submit")) << key;
        EXPECT_TRUE(input.GetKey(KeyCodeFromName(key)));
    }
}

TEST(InputManager, JoysticksFoldIntoRowZeroByMagnitude)
{
    InputManager input(kMemBaseObject);
    input.SetJoystickPosition(2, 1, 0.3f);
    input.SetJoystickPosition(5, 1, -0.6f);
    // Folding does not depend on time passing: a step of zero is enough. The larger magnitude wins
    // with its sign kept, so 0.3 and -0.6 give -0.6; on a tie the lower joystick's value stays.
    input.ProcessInput(0.0f);
    EXPECT_FLOAT_EQ(-0.6f, input.GetJoystickPosition(0, 1));

    input.SetJoystickPosition(2, 1, 0.5f);
    input.SetJoystickPosition(5, 1, -0.5f);
    input.ProcessInput(0.0f);
    EXPECT_FLOAT_EQ(0.5f, input.GetJoystickPosition(0, 1));

    input.SetJoystickPosition(12, 0, 1.0f);
    input.SetJoystickPosition(1, 20, 1.0f);
    input.SetJoystickPosition(-1, 0, 1.0f);
    EXPECT_EQ(0.0f, input.GetJoystickPosition(12, 0));
    EXPECT_EQ(0.0f, input.GetJoystickPosition(1, 20));
    EXPECT_EQ(0.0f, input.GetJoystickPosition(1, -1));
}

TEST(InputManager, EndOfFrameAndResetKeepWhatTheyShould)
{
    InputManager input(kMemBaseObject);
    input.SetMousePosition(Vector2f(10.0f, 20.0f));
    input.SetMouseDelta(Vector2f(3.0f, 4.0f));
    input.SetScrollDelta(Vector2f(0.0f, 1.0f));
    input.AppendInputString("ab");
    input.SetKeyState(KeyCodeFromName("a"), true);
    input.InputEndFrame();
    EXPECT_EQ(0.0f, input.GetMouseDelta().x);
    EXPECT_EQ(0.0f, input.GetScrollDelta().y);
    EXPECT_EQ(20.0f, input.GetMousePosition().y);
    EXPECT_EQ("", input.GetInputString());
    EXPECT_TRUE(input.GetKey(KeyCodeFromName("a")));

    // With a held, this step moves both the smoothed and the raw Horizontal value away from zero,
    // so the reset below has something to clear in one and to leave in the other.
    input.ProcessInput(0.5f);
    input.SetJoystickPosition(3, 2, 0.7f);
    input.RequestQuit();
    input.ResetInputState();
    EXPECT_FALSE(input.GetKey(KeyCodeFromName("a")));
    EXPECT_EQ(0.0f, input.GetAxis("Horizontal"));
    EXPECT_EQ(-1.0f, input.GetAxisRaw("Horizontal")); // raw values are left alone
    EXPECT_EQ(0.0f, input.GetJoystickPosition(3, 2));
    EXPECT_EQ(20.0f, input.GetMousePosition().y);
    EXPECT_TRUE(input.GetQuitRequested());
}

TEST(InputManager, DefaultAxesInTheirOrder)
{
    InputManager input(kMemBaseObject);
    // The order is part of the contract, since the checks below index into it and the earlier axis
    // wins a tie. Repeated names are separate axes that answer together.
    const char* names[] = {"Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y",
                           "Mouse ScrollWheel", "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump",
                           "Submit", "Submit", "Cancel"};
    const std::vector<InputAxis>& axes = input.GetAxes();
    ASSERT_EQ(18u, axes.size());
    for (size_t i = 0; i < axes.size(); ++i)
        EXPECT_EQ(names[i], std::string(axes[i].m_Name.c_str())) << i;
    EXPECT_EQ(KeyCodeFromName("a"), axes[0].altNegativeButton);
    EXPECT_EQ(KeyCodeFromName("mouse 0"), axes[2].altPositiveButton);
    EXPECT_TRUE(axes[10].invert);
    EXPECT_EQ(1, axes[10].axis);
    EXPECT_EQ(2, axes[8].axis);
    EXPECT_EQ(KeyCodeFromName("joystick button 1"), axes[17].altPositiveButton);

    input.GetAxes().clear();
    input.SetCompositionString("kana");
    input.Reset();
    EXPECT_EQ(18u, input.GetAxes().size());
    EXPECT_EQ("", input.GetCompositionString());
}

// A pass with no new input is left out once the axes are at rest: every axis must read as
// if each frame had updated it, through presses, fall-back after a release, a stopped clock,
// mouse movement, a stick and an edit of the axes.
TEST(InputManager, QuietFramesLeaveTheAxesAsEveryFrameUpdatingThemWould)
{
    InputManager input(kMemBaseObject);
    // A separate copy of the axes, updated on every frame without exception, to compare the
    // manager's own against.
    std::vector<InputAxis> reference = input.GetAxes();
    const int right = KeyCodeFromName("right");
    struct Frame
    {
        int at;
        std::function<void()> input;
    };
    const Frame events[] = {
        {10, [&] { input.SetKeyState(right, true); }},
        {40, [&] { input.SetKeyState(right, false); }},
        {121, [&] { input.SetMouseDelta(Vector2f(4.0f, -2.0f)); }},
        {126, [&] { input.SetJoystickPosition(1, 1, 0.6f); }},
        {131, [&] {
             // The same edit goes to both sets. The manager must notice it even if its axes were
             // at rest, or its Vertical would stay at 0.5 while the reference falls back.
             input.GetAxes()[1].value = 0.5f;
             reference[1].value = 0.5f;
         }},
        {140, [&] { input.SetScrollDelta(Vector2f(0.0f, 1.0f)); }},
    };
    for (int frame = 0; frame < 200; ++frame)
    {
        for (const Frame& event : events)
            if (event.at == frame)
                event.input();
        // The clock stands still for a while as the released key's axis falls back.
        float deltaTime = frame >= 45 && frame < 50 ? 0.0f : 1.0f / 60.0f;
        input.ProcessInput(deltaTime);
        // Update reads the manager, so it runs after ProcessInput has folded the joysticks and
        // before InputEndFrame clears the mouse and scroll deltas.
        for (InputAxis& axis : reference)
            axis.Update(input, deltaTime);
        // Reads through the const overload, apart from the writable access that the edit at frame
        // 131 uses. The comparison is exact, since both sets should go through the same
        // arithmetic.
        const std::vector<InputAxis>& axes = std::as_const(input).GetAxes();
        for (size_t i = 0; i < axes.size(); ++i)
        {
            ASSERT_EQ(reference[i].GetValue(), axes[i].GetValue()) << "frame " << frame << ", axis " << i;
            ASSERT_EQ(reference[i].GetValueRaw(), axes[i].GetValueRaw()) << "frame " << frame << ", axis " << i;
        }
        input.InputEndFrame();
    }
    EXPECT_EQ(0.0f, input.GetAxis("Horizontal")) << "the released key's axis came back to rest";
}
