/*
 * Feeds motion, controller, location and heading readings into the engine's input and location
 * state. StartMotionUpdates creates the manager and its queue; from then on accelerometer samples
 * are pushed on the queue's thread, while UpdateMotionInput and UpdateGameControllers poll the
 * rest. The paths that depend on the screen share one atomic content orientation, so it has to be
 * set before the tick's values are read. Script requests for the gyroscope carry a serial, and a
 * changed serial is what makes the poll switch the hardware. ReleaseMotionManager undoes the
 * start, and a later start builds everything anew.
 */
#include "Classes/iPhoneSensors.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Runtime/Input/KeyNames.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/iOS/LocationService.h"
#include "Runtime/iOS/iPhoneInput.h"
#include "platform/apple/CoreMotion.h"
#include "platform/apple/GameController.h"

namespace iphone_sensors_detail
{
// Declared before the manager, so static destruction takes the manager first, the same order
// ReleaseMotionManager keeps; the accelerometer updates are given this queue as a raw pointer.
std::unique_ptr<apple::NSOperationQueue> s_Queue;
std::unique_ptr<apple::CMMotionManager> s_MotionManager;
bool s_MotionFeatureEnabled = true;
float s_GyroUpdateInterval = 0.0f;
// Kept apart from the result below, so that an absent framework is not looked up again on every
// call.
bool s_ControllerLookupDone = false;
bool s_ControllerClassFound = false;
// One flag for each of the first four controllers: ControllerPausedHandler flips it,
// UpdateGameControllers reads and clears it.
bool s_Paused[4] = {false, false, false, false};
// The accelerometer's thread reads the orientation; the shell refreshes it from the main
// view, which only the main thread may touch, every tick.
std::atomic<int> s_ContentOrientation{1};
// The scripts' last gyroscope wish carried out on the manager.
uint32_t s_AppliedGyroSerial = 0;

// The gyro and device-motion updates on or off at the interval, where the device has them;
// the scripts then read what the manager does.
void SwitchGyro(apple::CMMotionManager& manager, bool enabled, float interval)
{
    if (enabled)
    {
        if (manager.IsGyroAvailable())
            manager.StartGyroUpdates();
        if (manager.IsDeviceMotionAvailable())
            manager.StartDeviceMotionUpdates();
    }
    else
    {
        manager.StopGyroUpdates();
        manager.StopDeviceMotionUpdates();
    }
    manager.gyroUpdateInterval = interval;
    manager.deviceMotionUpdateInterval = interval;
    // Reports what the manager says is active, not what was asked for: with neither sensor
    // available, an enabling request still reports off.
    ReportGyroState(manager.IsGyroActive() || manager.IsDeviceMotionActive(), interval);
}

// The attitude corrections by content orientation 1 to 4 (x, y, z, w).
const float kAttitudeCorrection[5][4] = {
    {0.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, 0.70710677f, -0.70710677f},
    {0.0f, 0.0f, -0.70710677f, -0.70710677f},
};

Vector3f Compensated(double x, double y, double z)
{
    return CompensateForOrientation(Vector3f((float)x, (float)y, (float)z),
                                    s_ContentOrientation.load(std::memory_order_relaxed));
}

// Writes each state under two key names: joystick 2, button 14 sets "joystick 2 button 14" and
// also "joystick button 14", a name that carries no controller number.
void SetJoystickButton(int joystick, int button, bool pressed)
{
    char name[64];
    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    SetKeyInput(KeyCodeFromName(name), pressed);
    std::snprintf(name, sizeof(name), "joystick button %d", button);
    SetKeyInput(KeyCodeFromName(name), pressed);
}

// Matches by address and gives the place in the platform's list, or -1 for a controller that is
// not in it.
int ControllerIndex(const apple::GCController& controller)
{
    const auto& list = apple::GCControllerControllers();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == &controller)
            return (int)i;
    return -1;
}

// Turns a compass heading by the content's rotation and wraps it below 360. Adding 360 first keeps
// the operand positive for headings from 0 up, as fmod keeps the sign of its operand: heading 0 in
// orientation 3 gives 0 + 360 - 270 = 90, and heading 350 in orientation 2 gives 530, wrapped to
// 170.
float NormalisedHeading(float heading, int orientation)
{
    float k = 0.0f;
    if (orientation == 2)
        k = -180.0f;
    else if (orientation == 3)
        k = -270.0f;
    else if (orientation == 4)
        k = -90.0f;
    return std::fmod(heading + 360.0f + k, 360.0f);
}
} // namespace iphone_sensors_detail

void DisableMotionFeature()
{
    // Stops nothing that is already running; StartMotionUpdates looks at the flag when it is
    // called.
    iphone_sensors_detail::s_MotionFeatureEnabled = false;
}

bool IsMotionFeatureEnabled()
{
    return iphone_sensors_detail::s_MotionFeatureEnabled;
}

void SetGyroUpdateInterval(float seconds)
{
    // Only stored here: a running manager keeps its interval until the next StartMotionUpdates,
    // and a script request brings an interval of its own.
    iphone_sensors_detail::s_GyroUpdateInterval = seconds;
}

void LoadGameControllerFramework()
{
    using namespace iphone_sensors_detail;
    if (s_ControllerLookupDone)
        return;
    s_ControllerLookupDone = true;
    s_ControllerClassFound = apple::GameControllerFrameworkPresent();
}

bool IsGameControllerFrameworkLoaded()
{
    return iphone_sensors_detail::s_ControllerClassFound;
}

// Rotates about the z axis in quarter turns, so z and the vector's length are kept. (1, 2, 3)
// becomes (-2, 1, 3) in orientation 3 and (2, -1, 3) in orientation 4; these two undo each other.
Vector3f CompensateForOrientation(const Vector3f& v, int orientation)
{
    switch (orientation)
    {
    case 2: return Vector3f(-v.x, -v.y, v.z);
    case 3: return Vector3f(-v.y, v.x, v.z);
    case 4: return Vector3f(v.y, -v.x, v.z);
    default: return v;
    }
}

void SetSensorContentOrientation(int orientation)
{
    // Relaxed order is enough because the orientation is a single value and no other data is
    // published along with it.
    iphone_sensors_detail::s_ContentOrientation.store(orientation, std::memory_order_relaxed);
}

int GetSensorContentOrientation()
{
    return iphone_sensors_detail::s_ContentOrientation.load(std::memory_order_relaxed);
}

void AccelerometerHandler(const apple::CMAccelerometerData& sample)
{
    // Of this file's state, only the atomic orientation is touched on this thread; reading any of
    // the plain variables here would be a data race with the main thread.
    Vector3f a = iphone_sensors_detail::Compensated(sample.acceleration.x, sample.acceleration.y, sample.acceleration.z);
    AddAccelerationSample(a.x, a.y, a.z, sample.timestamp);
}

void StartMotionUpdates()
{
    using namespace iphone_sensors_detail;
    if (s_Queue == nullptr)
        s_Queue = std::make_unique<apple::NSOperationQueue>();
    // On a repeated call the manager is kept: gyro and device motion are started again with the
    // stored interval, but the accelerometer set-up at the end is skipped.
    bool isNew = s_MotionManager == nullptr;
    if (isNew)
        s_MotionManager = std::make_unique<apple::CMMotionManager>();
    apple::CMMotionManager& manager = *s_MotionManager;
    if (s_MotionFeatureEnabled)
    {
        if (manager.IsGyroAvailable())
        {
            manager.StartGyroUpdates();
            manager.gyroUpdateInterval = s_GyroUpdateInterval;
        }
        if (s_MotionFeatureEnabled && manager.IsDeviceMotionAvailable())
        {
            manager.StartDeviceMotionUpdates();
            manager.deviceMotionUpdateInterval = s_GyroUpdateInterval;
        }
    }
    // Requests made up to now count as carried out, so UpdateMotionInput acts only on a later one.
    s_AppliedGyroSerial = GetGyroSwitch().serial;
    ReportGyroState(manager.IsGyroActive() || manager.IsDeviceMotionActive(), s_GyroUpdateInterval);
    if (!isNew)
        return;
    // Stays 0 without player settings, which leaves the accelerometer off. The test for at least 1
    // also keeps the division below from zero; a frequency of 50 gives an interval of 0.02
    // seconds.
    int frequency = 0;
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        frequency = settings->accelerometerFrequency;
    if (manager.IsAccelerometerAvailable() && frequency >= 1)
    {
        manager.StartAccelerometerUpdatesToQueue(s_Queue.get(), AccelerometerHandler);
        manager.accelerometerUpdateInterval = 1.0f / (float)frequency;
    }
}

void ReleaseMotionManager()
{
    using namespace iphone_sensors_detail;
    // The updates stop and the manager goes before the queue, so nothing can add samples to a
    // queue being destroyed. Samples still waiting may run after the manager is gone, which works
    // because AccelerometerHandler does not use it. With nothing started, the whole call has no
    // effect.
    if (s_MotionManager != nullptr)
    {
        s_MotionManager->StopGyroUpdates();
        s_MotionManager->StopDeviceMotionUpdates();
        s_MotionManager->StopAccelerometerUpdates();
    }
    s_MotionManager.reset();
    // The queue finishes the samples it was given, then its thread ends.
    s_Queue.reset();
}

bool IsAccelerometerRunning()
{
    const auto& manager = iphone_sensors_detail::s_MotionManager;
    return manager != nullptr && manager->IsAccelerometerActive();
}

void FlushAccelerometerQueue()
{
    if (iphone_sensors_detail::s_Queue != nullptr)
        iphone_sensors_detail::s_Queue->WaitUntilAllOperationsAreFinished();
}

void UpdateMotionInput()
{
    using namespace iphone_sensors_detail;
    const GyroSwitch wish = GetGyroSwitch();
    // Serials are compared for difference, not order, so one that wraps round still counts as new.
    if (s_MotionManager != nullptr && wish.serial != s_AppliedGyroSerial)
    {
        s_AppliedGyroSerial = wish.serial;
        SwitchGyro(*s_MotionManager, wish.enabled, wish.updateInterval);
    }
    const int o = s_ContentOrientation.load(std::memory_order_relaxed);
    const apple::CMGyroData* gyro = s_MotionManager != nullptr ? s_MotionManager->GyroData() : nullptr;
    const apple::CMDeviceMotion* motion = s_MotionManager != nullptr ? s_MotionManager->DeviceMotion() : nullptr;
    // Used when there is no manager or no reading yet: the sensor state is then written from these
    // default values instead of keeping an old reading. They stand at function scope because the
    // pointers are used down to the end.
    apple::CMGyroData noGyro;
    apple::CMDeviceMotion noMotion;
    if (gyro == nullptr)
        gyro = &noGyro;
    if (motion == nullptr)
        motion = &noMotion;

    Vector3f v = Compensated(gyro->rotationRate.x, gyro->rotationRate.y, gyro->rotationRate.z);
    SetSensorRawRotationRate(v.x, v.y, v.z);
    v = Compensated(motion->rotationRate.x, motion->rotationRate.y, motion->rotationRate.z);
    SetSensorRotationRate(v.x, v.y, v.z);
    v = Compensated(motion->userAcceleration.x, motion->userAcceleration.y, motion->userAcceleration.z);
    SetSensorUserAcceleration(v.x, v.y, v.z);
    v = Compensated(motion->gravity.x, motion->gravity.y, motion->gravity.z);
    SetSensorGravity(v.x, v.y, v.z);

    float ax = (float)motion->attitude.x, ay = (float)motion->attitude.y;
    float az = (float)motion->attitude.z, aw = (float)motion->attitude.w;
    // The range check also guards the table index, since the stored orientation is not limited to
    // 1 to 4. Orientation 1 needs no product, its row being the identity.
    if (o >= 2 && o <= 4)
    {
        const float* c = kAttitudeCorrection[o];
        float cx = c[0], cy = c[1], cz = c[2], cw = c[3];
        // Quaternion product with the attitude on the left and the correction on the right;
        // swapping them would apply the turn in the other frame. Attitude (1, 0, 0, 0) in
        // orientation 2, whose row is (0, 0, 1, 0), gives (0, -1, 0, 0).
        float x = aw * cx + ax * cw + ay * cz - az * cy;
        float y = aw * cy - ax * cz + ay * cw + az * cx;
        float z = aw * cz + ax * cy - ay * cx + az * cw;
        float w = aw * cw - ax * cx - ay * cy - az * cz;
        SetSensorAttitude(x, y, z, w);
    }
    else
        SetSensorAttitude(ax, ay, az, aw);
}

void ControllerPausedHandler(apple::GCController& controller)
{
    int index = iphone_sensors_detail::ControllerIndex(controller);
    // The bounds test drops both an unlisted controller (-1) and a fifth or later one. As the flag
    // is flipped and not set, two presses between polls cancel out.
    if (index >= 0 && index < 4)
        iphone_sensors_detail::s_Paused[index] = !iphone_sensors_detail::s_Paused[index];
}

void UpdateGameControllers()
{
    using namespace iphone_sensors_detail;
    if (!s_ControllerClassFound)
        return;
    for (size_t i = 0; i < apple::GCControllerControllers().size(); ++i)
    {
        apple::GCController& controller = *apple::GCControllerControllers()[i];
        // The joystick number follows the place in the list, so it changes if an earlier
        // controller leaves.
        const int n = (int)i + 1;
        // A handler that is already set is left in place.
        if (!controller.controllerPausedHandler)
            controller.controllerPausedHandler = ControllerPausedHandler;
        // One copy is read per tick, so the axes and buttons below belong to the same moment.
        const apple::GCGamepadSnapshot pad = controller.ReadGamepad();
        if (controller.HasExtendedGamepad())
        {
            SetJoystickAxisInput(n, 0, pad.leftThumbstickX);
            // The vertical axes are negated for the engine: a stick value of 0.5 is stored as
            // -0.5.
            SetJoystickAxisInput(n, 1, -pad.leftThumbstickY);
            SetJoystickAxisInput(n, 2, pad.rightThumbstickX);
            SetJoystickAxisInput(n, 3, -pad.rightThumbstickY);
        }
        else
        {
            // Without the extended layout the directional pad drives axes 0 and 1, besides its
            // four buttons below; axes 2 and 3 are not written.
            SetJoystickAxisInput(n, 0, pad.dpadX);
            SetJoystickAxisInput(n, 1, -pad.dpadY);
        }
        SetJoystickButton(n, 4, pad.dpadUp);
        SetJoystickButton(n, 5, pad.dpadRight);
        SetJoystickButton(n, 6, pad.dpadDown);
        SetJoystickButton(n, 7, pad.dpadLeft);
        SetJoystickButton(n, 14, pad.buttonA);
        SetJoystickButton(n, 13, pad.buttonB);
        SetJoystickButton(n, 12, pad.buttonY);
        SetJoystickButton(n, 15, pad.buttonX);
        SetJoystickButton(n, 8, pad.leftShoulder);
        SetJoystickButton(n, 9, pad.rightShoulder);
        if (controller.HasExtendedGamepad())
        {
            SetJoystickButton(n, 10, pad.leftTrigger);
            SetJoystickButton(n, 11, pad.rightTrigger);
        }
        // Turns the pause flag into a press of button 0 that lasts one tick: reading clears the
        // flag, so the next poll sends the release unless the handler has run again. Controllers
        // past the fourth have no flag and send false.
        bool paused = false;
        if (i < 4)
        {
            paused = s_Paused[i];
            s_Paused[i] = false;
        }
        SetJoystickButton(n, 0, paused);
    }
}

void ResetSensors()
{
    using namespace iphone_sensors_detail;
    // Comes first so that the accelerometer's thread has ended before the state is reset. The
    // applied gyro serial can stay, as StartMotionUpdates overwrites it before a new manager is
    // polled.
    ReleaseMotionManager();
    s_MotionFeatureEnabled = true;
    s_GyroUpdateInterval = 0.0f;
    s_ControllerLookupDone = false;
    s_ControllerClassFound = false;
    for (bool& paused : s_Paused)
        paused = false;
    s_ContentOrientation.store(1, std::memory_order_relaxed);
}

void LocationServiceDelegate::DidUpdateLocation(const LocationInfo& location)
{
    LocationService::SetLocationStatus(kLocationServiceRunning);
    LocationService::StoreLastLocation(location);
}

void LocationServiceDelegate::DidUpdateHeading(const HeadingInfo& heading)
{
    using namespace iphone_sensors_detail;
    LocationService::SetHeadingStatus(kLocationServiceRunning);
    const int o = s_ContentOrientation.load(std::memory_order_relaxed);
    // Works on a copy, so fields not turned below are stored as received. The orientation was read
    // once, so the raw vector and both headings get the same turn.
    HeadingInfo stored = heading;
    Vector3f raw = CompensateForOrientation(Vector3f(heading.rawX, heading.rawY, heading.rawZ), o);
    stored.rawX = raw.x;
    stored.rawY = raw.y;
    stored.rawZ = raw.z;
    stored.magneticHeading = NormalisedHeading(heading.magneticHeading, o);
    stored.trueHeading = NormalisedHeading(heading.trueHeading, o);
    LocationService::StoreLastHeading(stored);
}

void LocationServiceDelegate::DidFail()
{
    // A failure marks both services; each returns to running with its own next update.
    LocationService::SetLocationStatus(kLocationServiceFailed);
    LocationService::SetHeadingStatus(kLocationServiceFailed);
}
