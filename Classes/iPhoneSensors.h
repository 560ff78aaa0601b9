#pragma once
// The device's motion sensors, game controllers and location, fed into the engine's input
// state. The accelerometer's samples arrive on the motion manager's operation queue, on a
// thread of their own; gyro and device-motion values and the controllers are polled once a
// display-link tick (ShellProcessInput); location and heading arrive through the location
// delegate. Values that depend on the screen's orientation are turned into the orientation of
// the content shown, so that up on screen stays up for the game. Main thread except
// AccelerometerHandler.

#include "Runtime/Math/Vector3.h"

namespace apple
{
class GCController;
struct CMAccelerometerData;
} // namespace apple

struct HeadingInfo;
struct LocationInfo;

// Before the application object exists: gyro and device-motion updates stay off.
void DisableMotionFeature();
bool IsMotionFeatureEnabled();
// Seconds between gyro and device-motion updates; 0 unless set.
void SetGyroUpdateInterval(float seconds);

// Looks the controller class up once (nothing when the framework is absent).
void LoadGameControllerFramework();
bool IsGameControllerFrameworkLoaded();

// When the graphics device is set up: gyro and device motion when the feature is on, and the
// accelerometer at the player settings' `accelerometerFrequency` (off at 0 or less) when the
// motion manager is new.
void StartMotionUpdates();
// Stops every update and releases the manager and its queue (their thread ends).
void ReleaseMotionManager();
// Whether the accelerometer delivers samples now.
bool IsAccelerometerRunning();
// Waits for every sample handed to the queue so far (tests and shut-down).
void FlushAccelerometerQueue();

// The main view's content orientation, which the shell hands over every tick before the
// motion values (1 until then); the accelerometer's thread reads it.
void SetSensorContentOrientation(int orientation);
int GetSensorContentOrientation();
// (x, y, z) for content orientation o: 2 (-x, -y), 3 (-y, x), 4 (y, -x); others unchanged.
Vector3f CompensateForOrientation(const Vector3f& v, int orientation);

// On the queue's thread: one sample, compensated, to the acceleration events.
void AccelerometerHandler(const apple::CMAccelerometerData& sample);
// Every tick before the touches: the sensor state from the latest gyro and device motion.
void UpdateMotionInput();

// Every tick after the touch frame closes: each controller's axes and buttons into the input
// manager as joystick i + 1.
void UpdateGameControllers();
// A controller's pause button toggles its pause flag (controllers 0 to 3).
void ControllerPausedHandler(apple::GCController& controller);
// Back to the process's start: no pause flags, no controller class, motion feature on.
void ResetSensors();

// The location manager's delegate.
class LocationServiceDelegate
{
public:
    void DidUpdateLocation(const LocationInfo& location);
    // Raw x, y, z and both headings as the device reports them.
    void DidUpdateHeading(const HeadingInfo& heading);
    void DidFail();
    // The heading calibration panel is never asked for.
    bool ShouldDisplayHeadingCalibration() const { return false; }
};
