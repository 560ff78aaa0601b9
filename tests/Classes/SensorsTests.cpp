// The shell's sensors: accelerometer samples arriving on the motion manager's queue thread
// while frames close, orientation compensation, the polled motion values, headings and
// location, and game controllers of both profiles (stand-ins and an SDL2 virtual controller).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/iPhoneSensors.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/iOS/LocationService.h"
#include "Runtime/iOS/iPhoneInput.h"
#include "Runtime/iOS/iPhoneMouseEmulation.h"
#include "platform/apple/CoreMotion.h"
#include "platform/apple/GameController.h"

namespace sensors
{
namespace
{
class Sensors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetManagerInContext(kPlayerSettingsSlot, &settings);
        SetManagerInContext(kInputManagerSlot, &input);
        apple::MotionDeviceReset();
        apple::GCControllerReset();
        ResetSensors();
        LocationService::Reset();
        InputInit();
        ResetMouseEmulation();
    }
    void TearDown() override
    {
        ReleaseMotionManager();
        ResetSensors();
        apple::GCControllerReset();
        InputShutdown();
        GetInputEventQueue().Clear();
        SetManagerInContext(kInputManagerSlot, nullptr);
        SetManagerInContext(kPlayerSettingsSlot, nullptr);
    }
    bool Key(const char* name) const { return input.GetKey(KeyCodeFromName(name)); }
    // One tick's input after the touches: the controllers.
    void Tick()
    {
        input.InputEndFrame();
        UpdateMotionInput();
        UpdateFrameTouches();
        UpdateGameControllers();
    }

    PlayerSettings settings{kMemBaseObject};
    InputManager input{kMemBaseObject};
};
} // namespace

TEST_F(Sensors, SamplesFromTheQueueThreadMeetTheFramesUnderTheInputLock)
{
    settings.accelerometerFrequency = 60;
    SetSensorContentOrientation(4);
    StartMotionUpdates();
    ASSERT_TRUE(IsAccelerometerRunning());

    // The device sends samples from the main thread's point of view while frames close and
    // the frame reads the events: the handler runs on the queue's own thread.
    const int kSamples = 400;
    for (int i = 0; i < kSamples; ++i)
    {
        apple::MotionDeviceDeliverAccelerometerSample(1.0, 0.0, -0.5, 100.0 + i * 0.01);
        if (i % 7 == 0)
            UpdateFrameTouches();
        // How many the queue thread has handled by now depends on the machine's load; what
        // the frame reads must never be torn.
        GetAccelerationEvents();
        // Cleared by a new frame or the last sample, turned: never a torn value.
        Vector3f current = GetAcceleration();
        EXPECT_TRUE(current.y == 0.0f || current.y == -1.0f) << current.y;
        EXPECT_EQ(0.0f, current.x);
    }
    // Once the queue is drained, the samples since the last frame are the frame's events.
    apple::MotionDeviceDeliverAccelerometerSample(1.0, 0.0, -0.5, 100.0 + (kSamples - 1) * 0.01);
    FlushAccelerometerQueue();
    EXPECT_FALSE(GetAccelerationEvents().empty());

    // One frame's samples, each turned for landscape right: (1, 0, z) reads (0, -1, z).
    UpdateFrameTouches();
    apple::MotionDeviceDeliverAccelerometerSample(1.0, 0.0, -0.5, 200.0);
    apple::MotionDeviceDeliverAccelerometerSample(1.0, 0.0, -0.5, 200.016);
    FlushAccelerometerQueue();
    std::vector<AccelerationEvent> events = GetAccelerationEvents();
    ASSERT_EQ(2u, events.size());
    EXPECT_FLOAT_EQ(0.0f, events[0].x);
    EXPECT_FLOAT_EQ(-1.0f, events[0].y);
    EXPECT_FLOAT_EQ(-0.5f, events[0].z);
    EXPECT_EQ((float)(200.0 - (100.0 + (kSamples - 1) * 0.01)), events[0].timeDelta);
    EXPECT_EQ((float)(200.016 - 200.0), events[1].timeDelta);
    ReleaseMotionManager();
    EXPECT_FALSE(IsAccelerometerRunning());
}

TEST_F(Sensors, FrequencyZeroNeverStartsTheAccelerometer)
{
    settings.accelerometerFrequency = 0;
    StartMotionUpdates();
    EXPECT_FALSE(IsAccelerometerRunning());
    apple::MotionDeviceDeliverAccelerometerSample(1.0, 2.0, 3.0, 5.0);
    FlushAccelerometerQueue();
    EXPECT_TRUE(GetAccelerationEvents().empty());
    // A second start keeps the manager, so a new frequency does not start it either.
    settings.accelerometerFrequency = 60;
    StartMotionUpdates();
    EXPECT_FALSE(IsAccelerometerRunning());
}

TEST_F(Sensors, OrientationCompensationAndMotionValues)
{
    struct Case
    {
        int orientation;
        Vector3f expected;
    } cases[] = {{1, {2, 3, 4}}, {2, {-2, -3, 4}}, {3, {-3, 2, 4}}, {4, {3, -2, 4}}, {0, {2, 3, 4}}, {7, {2, 3, 4}}};
    for (const Case& c : cases)
    {
        Vector3f v = CompensateForOrientation(Vector3f(2, 3, 4), c.orientation);
        EXPECT_EQ(c.expected.x, v.x) << c.orientation;
        EXPECT_EQ(c.expected.y, v.y) << c.orientation;
        EXPECT_EQ(c.expected.z, v.z) << c.orientation;
    }

    // Gyro and device motion start only with the motion feature on.
    DisableMotionFeature();
    StartMotionUpdates();
    apple::CMDeviceMotion motion;
    motion.gravity.x = 1.0;
    apple::MotionDeviceSetDeviceMotion(motion);
    UpdateMotionInput();
    EXPECT_EQ(0.0f, GetSensorState().gravity.x);
    EXPECT_EQ(1.0f, GetSensorState().attitude[3]);
    ReleaseMotionManager();

    ResetSensors();
    StartMotionUpdates();
    apple::CMGyroData gyro;
    gyro.rotationRate.x = 0.5;
    apple::MotionDeviceSetGyro(gyro);
    motion.rotationRate.y = 0.25;
    motion.userAcceleration.x = -1.0;
    apple::MotionDeviceSetDeviceMotion(motion);
    SetSensorContentOrientation(3);
    UpdateMotionInput();
    const SensorState& state = GetSensorState();
    EXPECT_FLOAT_EQ(0.5f, state.rawRotationRate.y); // (x, y) -> (-y, x)
    EXPECT_FLOAT_EQ(-0.25f, state.rotationRate.x);
    EXPECT_FLOAT_EQ(-1.0f, state.userAcceleration.y);
    EXPECT_FLOAT_EQ(1.0f, state.gravity.y);
    // The resting attitude turned by the landscape-left correction.
    EXPECT_FLOAT_EQ(0.70710677f, state.attitude[2]);
    EXPECT_FLOAT_EQ(-0.70710677f, state.attitude[3]);
}

TEST_F(Sensors, HeadingsAndLocation)
{
    LocationServiceDelegate delegate;
    EXPECT_FALSE(delegate.ShouldDisplayHeadingCalibration());
    struct Case
    {
        int orientation;
        float heading;
        float stored;
    } cases[] = {{1, -1.0f, 359.0f}, {3, 10.0f, 100.0f}, {2, 10.0f, 190.0f}, {4, 100.0f, 10.0f}, {1, 360.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SetSensorContentOrientation(c.orientation);
        HeadingInfo heading;
        heading.magneticHeading = heading.trueHeading = c.heading;
        heading.rawX = 1.0f;
        heading.rawZ = 3.0f;
        heading.timestamp = 1e9;
        delegate.DidUpdateHeading(heading);
        EXPECT_FLOAT_EQ(c.stored, LocationService::GetLastHeading().magneticHeading) << c.orientation << " " << c.heading;
        EXPECT_FLOAT_EQ(c.stored, LocationService::GetLastHeading().trueHeading);
        EXPECT_EQ(3.0f, LocationService::GetLastHeading().rawZ);
    }
    EXPECT_EQ(kLocationServiceRunning, LocationService::GetHeadingStatus());
    EXPECT_EQ(kLocationServiceStopped, LocationService::GetLocationStatus());

    LocationInfo location;
    location.latitude = 47.5f;
    location.timestamp = 1.7e9;
    delegate.DidUpdateLocation(location);
    EXPECT_EQ(kLocationServiceRunning, LocationService::GetLocationStatus());
    EXPECT_EQ(47.5f, LocationService::GetLastLocation().latitude);
    delegate.DidFail();
    EXPECT_EQ(kLocationServiceFailed, LocationService::GetLocationStatus());
    EXPECT_EQ(kLocationServiceFailed, LocationService::GetHeadingStatus());
    EXPECT_EQ(1000.0, LocationService::GetDesiredAccuracy());
    EXPECT_EQ(500.0f, LocationService::GetDistanceFilter());
}

TEST_F(Sensors, ControllersOfBothProfiles)
{
    LoadGameControllerFramework();
    apple::StandInController extended(true);
    apple::StandInController basic(false);
    apple::GCControllerConnect(&extended);
    apple::GCControllerConnect(&basic);
    extended.state.leftThumbstickX = 0.5f;
    extended.state.leftThumbstickY = 0.25f;
    extended.state.rightThumbstickX = -0.75f;
    extended.state.rightThumbstickY = 1.0f;
    extended.state.dpadLeft = extended.state.buttonX = extended.state.rightTrigger = true;
    basic.state.dpadX = -1.0f;
    basic.state.dpadY = 1.0f;
    basic.state.dpadUp = basic.state.buttonA = true;
    basic.state.leftTrigger = basic.state.rightTrigger = true; // a basic pad has none
    basic.state.leftThumbstickX = 1.0f;
    Tick();
    EXPECT_EQ(0.5f, input.GetJoystickPosition(1, 0));
    EXPECT_EQ(-0.25f, input.GetJoystickPosition(1, 1));
    EXPECT_EQ(-0.75f, input.GetJoystickPosition(1, 2));
    EXPECT_EQ(-1.0f, input.GetJoystickPosition(1, 3));
    EXPECT_TRUE(Key("joystick 1 button 7"));
    EXPECT_TRUE(Key("joystick 1 button 15"));
    EXPECT_TRUE(Key("joystick 1 button 11"));
    EXPECT_FALSE(Key("joystick 1 button 10"));
    EXPECT_EQ(-1.0f, input.GetJoystickPosition(2, 0));
    EXPECT_EQ(-1.0f, input.GetJoystickPosition(2, 1));
    EXPECT_EQ(0.0f, input.GetJoystickPosition(2, 2));
    EXPECT_TRUE(Key("joystick 2 button 4"));
    EXPECT_TRUE(Key("joystick 2 button 14"));
    EXPECT_FALSE(Key("joystick 2 button 10"));
    EXPECT_FALSE(Key("joystick 2 button 11"));
    // The shared key holds the last controller read: the basic pad has no X pressed, so the
    // extended pad's press is released again within the tick.
    EXPECT_TRUE(input.GetKeyUp(KeyCodeFromName("joystick button 15")));
    EXPECT_FALSE(input.GetKeyUp(KeyCodeFromName("joystick 1 button 15")));
    EXPECT_TRUE(Key("joystick button 14"));
    EXPECT_TRUE(Key("joystick button 4"));

    // The table of the extended profile's buttons, one element at a time.
    struct Button
    {
        bool apple::GCGamepadSnapshot::*element;
        int button;
    } buttons[] = {{&apple::GCGamepadSnapshot::dpadUp, 4},        {&apple::GCGamepadSnapshot::dpadRight, 5},
                   {&apple::GCGamepadSnapshot::dpadDown, 6},      {&apple::GCGamepadSnapshot::dpadLeft, 7},
                   {&apple::GCGamepadSnapshot::buttonA, 14},      {&apple::GCGamepadSnapshot::buttonB, 13},
                   {&apple::GCGamepadSnapshot::buttonY, 12},      {&apple::GCGamepadSnapshot::buttonX, 15},
                   {&apple::GCGamepadSnapshot::leftShoulder, 8},  {&apple::GCGamepadSnapshot::rightShoulder, 9},
                   {&apple::GCGamepadSnapshot::leftTrigger, 10},  {&apple::GCGamepadSnapshot::rightTrigger, 11}};
    apple::GCControllerDisconnect(&basic);
    for (const Button& b : buttons)
    {
        extended.state = apple::GCGamepadSnapshot{};
        extended.state.*b.element = true;
        Tick();
        for (int other = 4; other <= 15; ++other)
            EXPECT_EQ(other == b.button, input.GetKey(KeyCodeFromName("joystick 1 button " + std::to_string(other))))
                << b.button << " " << other;
    }
}

TEST_F(Sensors, PauseHoldsButtonZeroForOneTickAndAFifthControllerHasNone)
{
    LoadGameControllerFramework();
    std::vector<apple::StandInController> pads(5, apple::StandInController(true));
    for (auto& pad : pads)
        apple::GCControllerConnect(&pad);
    Tick(); // the handlers are installed on the first read
    for (auto& pad : pads)
        ASSERT_TRUE((bool)pad.controllerPausedHandler);

    pads[0].PressPause();
    pads[4].PressPause();
    pads[4].state.buttonA = true;
    Tick();
    EXPECT_TRUE(Key("joystick 1 button 0"));
    EXPECT_FALSE(Key("joystick 5 button 0"));
    EXPECT_TRUE(Key("joystick 5 button 14"));
    Tick();
    EXPECT_FALSE(Key("joystick 1 button 0"));
    EXPECT_TRUE(input.GetKeyUp(KeyCodeFromName("joystick 1 button 0")));

    // Two presses before a tick cancel each other.
    pads[1].PressPause();
    pads[1].PressPause();
    Tick();
    EXPECT_FALSE(Key("joystick 2 button 0"));

    // Without the framework nothing is read.
    ResetSensors();
    apple::SetGameControllerFrameworkPresent(false);
    LoadGameControllerFramework();
    pads[2].state.buttonB = true;
    Tick();
    EXPECT_FALSE(Key("joystick 3 button 13"));
}

TEST_F(Sensors, AnSdlGameControllerIsAnExtendedProfileController)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    LoadGameControllerFramework();
    {
        SdlInputDeviceSource source(640.0f, 480.0f);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        int device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        ASSERT_NE(nullptr, joystick);
        source.FeedInput(); // the controller joins the list
        ASSERT_EQ(1u, apple::GCControllerControllers().size());
        EXPECT_TRUE(apple::GCControllerControllers()[0]->HasExtendedGamepad());

        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767); // down in SDL
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        source.FeedInput();
        Tick();
        EXPECT_EQ(1.0f, input.GetJoystickPosition(1, 0));
        EXPECT_EQ(1.0f, input.GetJoystickPosition(1, 1)); // the platform's up is negated: down stays positive
        EXPECT_TRUE(Key("joystick 1 button 14"));
        EXPECT_TRUE(Key("joystick 1 button 11"));
        EXPECT_FALSE(Key("joystick 1 button 10"));
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(device);
        source.FeedInput();
        EXPECT_TRUE(apple::GCControllerControllers().empty());
    }
    SDL_Quit();
}

// In a window the first game controller that reports motion is the device's accelerometer and
// gyroscope: SDL's m/s² with gravity up out of the controller become g pointing down, its rates
// the rotation rates; a second controller's readings and readings that are not numbers are
// left out.
TEST_F(Sensors, AControllersMotionSensorsFeedTheDevicesInAWindow)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    settings.accelerometerFrequency = 60;
    StartMotionUpdates();
    {
        SdlInputDeviceSource source(640.0f, 480.0f);
        auto push = [](int32_t controller, int32_t sensor, float x, float y, float z) {
            SDL_Event event{};
            event.type = event.csensor.type = SDL_CONTROLLERSENSORUPDATE;
            event.csensor.which = controller;
            event.csensor.sensor = sensor;
            event.csensor.data[0] = x;
            event.csensor.data[1] = y;
            event.csensor.data[2] = z;
            ASSERT_EQ(1, SDL_PushEvent(&event));
        };
        push(3, SDL_SENSOR_ACCEL, 0.0f, 0.0f, SDL_STANDARD_GRAVITY);
        push(3, SDL_SENSOR_GYRO, 0.5f, -0.25f, 0.0f);
        push(4, SDL_SENSOR_ACCEL, SDL_STANDARD_GRAVITY, 0.0f, 0.0f);
        source.FeedInput();
        Tick();
        Vector3f acceleration = GetAcceleration();
        EXPECT_FLOAT_EQ(0.0f, acceleration.x);
        EXPECT_FLOAT_EQ(-1.0f, acceleration.z) << "face up on a table, as a device at rest";
        const SensorState& state = GetSensorState();
        EXPECT_FLOAT_EQ(0.5f, state.rawRotationRate.x);
        EXPECT_FLOAT_EQ(-0.25f, state.rotationRate.y);
        EXPECT_FLOAT_EQ(-1.0f, state.gravity.z);

        push(3, SDL_SENSOR_ACCEL, std::nanf(""), 0.0f, 0.0f);
        source.FeedInput();
        Tick();
        EXPECT_FLOAT_EQ(-1.0f, GetAcceleration().z) << "a reading that is not a number is dropped";
    }
    SDL_Quit();
}

} // namespace sensors
