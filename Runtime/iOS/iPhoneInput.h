#pragma once
// The engine side of the device's touches, accelerometer and motion input. The shell's views
// hand each batch of touch events to ProcessTouchEvents as it arrives; once a display-link
// tick the shell closes the input frame (UpdateFrameTouches), and from then on that frame's
// touches are what Input.touchCount, Input.GetTouch and the mouse emulation read (through the
// ITouchInput that InputInit installs). 128 fingers are followed at once; a finger's id is its
// slot's index, so ids are reused, lowest free slot first.
//
// Touch functions run on the main thread. AddAccelerationSample runs on the accelerometer's
// queue thread and meets the main thread only inside the input lock.

#include <cstdint>
#include <vector>

#include "Runtime/Input/TouchInput.h"
#include "Runtime/Math/Vector3.h"

namespace apple
{
struct UIView;
struct UITouch;
} // namespace apple

const int kMaxTouchSlots = 128;

// One accelerometer sample of the input frame: acceleration and the seconds since the sample
// before it (0 for the first sample of the process).
struct AccelerationEvent
{
    float x, y, z;
    float timeDelta;
};

struct SensorState
{
    Vector3f rawRotationRate;
    Vector3f gravity;
    Vector3f rotationRate;
    Vector3f userAcceleration;
    // x, y, z, w.
    float attitude[4];
};

// Counter 1, touches reset, acceleration events cleared; installs the bridge as the
// engine's touch input.
void InputInit();
// Touches reset, acceleration events cleared, orientation notifications ended; the bridge is
// no longer the engine's touch input.
void InputShutdown();
void ResetTouches();

// The view touches are measured in for views registered with mode 1 and whose multiple-touch
// flag scripts read; the shell sets its main view. Null for none.
void SetInputMainView(const apple::UIView* view);

// One batch of touch events: the touches that changed, in the platform's order, and every
// touch the event lists. A held touch missing from `all` is cancelled ("Stale touch
// detected!").
void ProcessTouchEvents(const std::vector<const apple::UITouch*>& changed,
                        const std::vector<const apple::UITouch*>& all);
// 0 ignores the view's touches, 1 measures them in the main view, anything else in the view's
// own coordinates.
void SetViewTouchProcessing(const apple::UIView* view, int mode);
void ClearViewTouchProcessing(const apple::UIView* view);

// Closes the input frame: a waiting end shows, held fingers without news stand still, the
// frame's touches are published, the counter moves on and the mouse emulation runs.
void UpdateFrameTouches();
uint32_t GetInputFrameCounter();

int GetFrameTouchCount();
bool GetFrameTouch(int index, Touch& touch);
int GetActiveTouchCount();
bool IsMultiTouchEnabled();
// The live touch count: one past the highest finger held (tests and fuzzing check it).
int GetLiveTouchCount();

// Screen pixels, origin bottom left, of a point in the view's points (origin top left).
Vector2f ViewPointToScreen(const apple::UIView* view, double x, double y);

// Acceleration samples, from the accelerometer's queue thread.
void AddAccelerationSample(float x, float y, float z, double timestamp);
void ClearAccelerationEvents();
// Copies under the input lock.
std::vector<AccelerationEvent> GetAccelerationEvents();
Vector3f GetAcceleration();
int GetAccelerationEventCount();
// False outside 0 to GetAccelerationEventCount() - 1.
bool GetAccelerationEvent(int index, AccelerationEvent& event);

// The gyroscope as scripts switch it: whether its updates (and the device motion's) run and
// their interval in seconds. Scripts write the wish; the shell's tick carries a new wish out on
// the motion manager and writes back what the manager then does. The serial grows with every
// wish, so the shell sees one it has not carried out.
struct GyroSwitch
{
    bool enabled = false;
    float updateInterval = 0.0f;
    uint32_t serial = 0;
};
void RequestGyroEnabled(bool enabled);
void RequestGyroUpdateInterval(float seconds);
// The shell's side: what the manager does now, without making a wish of it.
void ReportGyroState(bool enabled, float updateInterval);
GyroSwitch GetGyroSwitch();

void SetSensorRawRotationRate(float x, float y, float z);
void SetSensorGravity(float x, float y, float z);
void SetSensorRotationRate(float x, float y, float z);
void SetSensorUserAcceleration(float x, float y, float z);
void SetSensorAttitude(float x, float y, float z, float w);
const SensorState& GetSensorState();

// To the input manager's joystick axes and key states; nothing without an input manager.
void SetJoystickAxisInput(int joystick, int axis, float value);
void SetKeyInput(int keyCode, bool pressed);
