// Input axes: key smoothing with sensitivity, gravity and snap; mouse scaling; the
// joystick dead zone and inversion; the stored form with buttons by name.

#include <gtest/gtest.h>

#include "Runtime/Input/InputManager.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// One step of a 60 Hz clock. The key tests below change by 0.05 per step, which is a rate of 3 per
// second (3 / 60), so a full swing from 0 to 1 takes 20 updates.
const float kFrame = 1.0f / 60.0f;

InputAxis KeyboardHorizontal()
{
    InputAxis axis("Horizontal");
    // The order is positive, negative, alternative positive, alternative negative. Swapping two
    // names would flip the signs the tests expect.
    axis.MakeAnalogKey(KeyCodeFromName("right"), KeyCodeFromName("left"), KeyCodeFromName("d"), KeyCodeFromName("a"));
    return axis;
}
}

TEST(InputAxis, KeyAxisRisesWithSensitivityAndFallsWithGravity)
{
    InputManager input(kMemBaseObject);
    InputAxis axis = KeyboardHorizontal();
    input.SetKeyState(KeyCodeFromName("right"), true);
    axis.Update(input, kFrame);
    EXPECT_NEAR(0.05f, axis.GetValue(), 1e-6f);
    // Nineteen more updates after the first make 20 × 0.05 = 1, within rounding. The raw reading
    // is 1 from the start, as it skips the smoothing.
    for (int frame = 1; frame < 20; ++frame)
    {
        axis.Update(input, kFrame);
        EXPECT_EQ(1.0f, axis.GetValueRaw());
    }
    EXPECT_NEAR(1.0f, axis.GetValue(), 1e-5f);
    // The 21st update would pass 1, so the exact comparison shows the value being limited there.
    axis.Update(input, kFrame);
    EXPECT_EQ(1.0f, axis.GetValue());

    input.SetKeyState(KeyCodeFromName("right"), false);
    input.InputEndFrame();
    axis.Update(input, kFrame);
    EXPECT_NEAR(0.95f, axis.GetValue(), 1e-5f);
    EXPECT_EQ(0.0f, axis.GetValueRaw());
    // From 0.95 the value needs 19 steps to reach 0. The spare ones show that it rests at exactly
    // 0 and neither goes negative nor swings around it.
    for (int frame = 0; frame < 25; ++frame)
        axis.Update(input, kFrame);
    EXPECT_EQ(0.0f, axis.GetValue());
}

TEST(InputAxis, SnapBothKeysAndAStoppedClock)
{
    InputManager input(kMemBaseObject);
    InputAxis axis = KeyboardHorizontal();
    // Starts on the positive side, so that pressing the opposite key has something to snap.
    axis.value = 0.5f;
    input.SetKeyState(KeyCodeFromName("left"), true);
    input.InputEndFrame();
    axis.Update(input, kFrame);
    // The snap takes the whole update: 0.5 goes to exactly 0, not to 0.45 or -0.05. Movement
    // towards -1 begins with the next update.
    EXPECT_EQ(0.0f, axis.GetValue());
    EXPECT_EQ(-1.0f, axis.GetValueRaw());
    axis.Update(input, kFrame);
    EXPECT_NEAR(-0.05f, axis.GetValue(), 1e-6f);

    // Both directions: the value holds, the raw reading is 0.
    input.SetKeyState(KeyCodeFromName("d"), true);
    // "d" is the alternative positive key and "left" the main negative one, so the two pairs
    // cancel each other. Gravity does not act meanwhile, or -0.05 would have returned to 0.
    axis.Update(input, kFrame);
    EXPECT_NEAR(-0.05f, axis.GetValue(), 1e-6f);
    EXPECT_EQ(0.0f, axis.GetValueRaw());

    // A time scale of 0: the value keeps still, the raw reading follows the keys.
    input.SetKeyState(KeyCodeFromName("d"), false);
    input.InputEndFrame();
    axis.Update(input, 0.0f);
    EXPECT_NEAR(-0.05f, axis.GetValue(), 1e-6f);
    EXPECT_EQ(-1.0f, axis.GetValueRaw());
}

TEST(InputAxis, ButtonAxisTakesOneFrameEachWay)
{
    InputManager input(kMemBaseObject);
    InputAxis axis("Fire1");
    // Only the alternative button is pressed below, so this also covers an axis driven without its
    // main one.
    axis.MakeButton(KeyCodeFromName("left ctrl"), KeyCodeFromName("mouse 0"));
    input.SetKeyState(KeyCodeFromName("mouse 0"), true);
    axis.Update(input, kFrame);
    EXPECT_EQ(1.0f, axis.GetValue());
    input.SetKeyState(KeyCodeFromName("mouse 0"), false);
    input.InputEndFrame();
    axis.Update(input, kFrame);
    EXPECT_EQ(0.0f, axis.GetValue());
}

TEST(InputAxis, JoystickDeadZoneAndInversion)
{
    struct Case
    {
        float raw;
        bool invert;
        float value;
    } cases[] = {{0.1f, false, 0.0f},   {0.595f, false, 0.5f}, {-1.0f, false, -1.0f},     {0.19f, false, 0.0f},
                 {1.5f, false, 1.0f},   {-0.595f, false, -0.5f}, {0.5f, true, -0.382716f}};
    // Past the dead zone of 0.19 the rest is stretched back to the full range: (0.595 - 0.19) / (1
    // - 0.19) = 0.5. A reading of exactly 0.19 still gives 0, and 1.5 is limited to 1. Inverted,
    // 0.5 gives -(0.31 / 0.81) = -0.382716.
    for (const Case& c : cases)
    {
        InputManager input(kMemBaseObject);
        InputAxis axis("Stick");
        axis.MakeJoystick(4);
        // The joystick number and axis index must both match the position set below, or the axis
        // would not see it.
        axis.joyNum = 2;
        axis.invert = c.invert;
        input.SetJoystickPosition(2, 4, c.raw);
        axis.Update(input, kFrame);
        EXPECT_NEAR(c.value, axis.GetValue(), 1e-5f) << c.raw;
        EXPECT_EQ(axis.GetValue(), axis.GetValueRaw());
        // This field keeps the reading before the dead zone and the limit, with only the inversion
        // applied: 1.5 stays 1.5 here. GetValueRaw, by contrast, returns the processed value.
        EXPECT_EQ(c.invert ? -c.raw : c.raw, axis.rawValue);
        // Recomputed from scratch every frame, inverted or not.
        axis.Update(input, kFrame);
        EXPECT_NEAR(c.value, axis.GetValue(), 1e-5f) << c.raw;
    }
}

TEST(InputAxis, DeadZoneOfOneOrMoreLeavesOnlyFullDeflection)
{
    // Stretching by 1 - dead has no meaning here: the divisor is 0 at 1 and negative at 2.
    for (float dead : {1.0f, 2.0f})
        for (float raw : {-1.0f, -0.5f, 0.0f, 0.99f, 1.0f})
        {
            InputManager input(kMemBaseObject);
            InputAxis axis("Stick");
            axis.MakeJoystick(0);
            axis.joyNum = 1;
            axis.dead = dead;
            input.SetJoystickPosition(1, 0, raw);
            axis.Update(input, kFrame);
            // With a dead zone of 1, full deflection passes unchanged, unlike a reading on the
            // edge of a smaller zone. With 2, even full deflection gives 0.
            float expected = (dead == 1.0f && (raw == 1.0f || raw == -1.0f)) ? raw : 0.0f;
            EXPECT_EQ(expected, axis.GetValue()) << dead << " " << raw;
        }
}

TEST(InputAxis, MouseAxesFollowTheirDelta)
{
    InputManager input(kMemBaseObject);
    input.SetMouseDelta(Vector2f(20.0f, -10.0f));
    input.SetScrollDelta(Vector2f(5.0f, 7.0f));
    struct Case
    {
        int axis;
        float value;
    } cases[] = {{0, 2.0f}, {1, -1.0f}, {2, 0.7f}, {3, 0.5f}, {6, 0.7f}};
    for (const Case& c : cases)
    {
        InputAxis axis("Mouse");
        axis.MakeMouse(c.axis);
        axis.Update(input, kFrame);
        EXPECT_FLOAT_EQ(c.value, axis.GetValue()) << c.axis;
        EXPECT_FLOAT_EQ(c.value, axis.GetValueRaw()) << c.axis;
    }
}

TEST(InputAxis, StoredButtonsAreNames)
{
    InputManager source(kMemBaseObject);
    source.GetAxes().clear();
    // Axis 0 keeps its defaults, to show that the two entries do not mix when read back.
    source.GetAxes().resize(2);
    InputAxis& axis = source.GetAxes()[1];
    axis = KeyboardHorizontal();
    axis.negativeButton = 37; // a code without a name
    axis.joyNum = 3;
    ByteBuffer stream = WriteStream(source);

    // The stored names: negative (empty), then positive "right".
    std::string bytes(stream.begin(), stream.end());
    EXPECT_NE(std::string::npos, bytes.find("right"));

    InputManager read(kMemBaseObject);
    // Reading must use up exactly the bytes written; a field read at another size or skipped would
    // show here.
    EXPECT_EQ(stream.size(), ReadStream(read, stream));
    ASSERT_EQ(2u, read.GetAxes().size());
    const InputAxis& back = read.GetAxes()[1];
    EXPECT_EQ(KeyCodeFromName("right"), back.positiveButton);
    // Code 37 has no name to store, so it comes back as 0 and not as 37.
    EXPECT_EQ(0, back.negativeButton);
    EXPECT_EQ(KeyCodeFromName("a"), back.altNegativeButton);
    EXPECT_EQ(3, back.joyNum);
    EXPECT_TRUE(back.snap);
    EXPECT_EQ(0, read.GetAxes()[0].positiveButton);
}

TEST(InputAxis, UnknownStoredButtonReadsAsNoKeyAndWritesEmpty)
{
    InputAxis axis("Odd");
    axis.positiveButton = KeyCodeFromName("space");
    ByteBuffer stream = WriteStream(axis);
    // Swap the stored "space" for a name that is not in the table, same length.
    std::string bytes(stream.begin(), stream.end());
    size_t at = bytes.find("space");
    ASSERT_NE(std::string::npos, at);
    // Copies five characters without the terminating zero, so any stored length and the fields
    // that follow stay valid.
    memcpy(&stream[at], "spaze", 5);

    InputAxis read;
    EXPECT_EQ(stream.size(), ReadStream(read, stream));
    EXPECT_EQ(0, read.positiveButton);
    ByteBuffer again = WriteStream(read);
    std::string rewritten(again.begin(), again.end());
    // Only the key code is kept after reading, so the unknown spelling is lost on the next write.
    EXPECT_EQ(std::string::npos, rewritten.find("spaze"));
}
