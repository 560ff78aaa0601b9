#pragma once
// OrmelEngine.Input: the scripts' view of the input manager, keys by code and by name, the
// named axes, the mouse (which touches drive on the device), the touches of the frame, the
// text typed this frame and the input-method composition; and OrmelEngine.Touch, one touch
// by value. The values change only between frames. Almost every member is its internal
// call; per-frame code reads touchCount and GetTouch, which allocate nothing, rather than
// touches, which makes a new array on every read.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/InputSensors.h"
#include "scriptapi/Core/KeyCode.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
enum class TouchPhase : int32_t
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4
};

enum class IMECompositionMode : int32_t
{
    Auto = 0,
    On = 1,
    Off = 2
};

// The layout of the native touch record.
struct Touch
{
    int32_t m_FingerId;
    Vector2 m_Position;
    // Unfiltered; no accessor.
    Vector2 m_RawPosition;
    Vector2 m_PositionDelta;
    // No accessor.
    float m_TimeDelta;
    int32_t m_TapCount;
    TouchPhase m_Phase;

    int32_t get_fingerId() const { return m_FingerId; }
    Vector2 get_position() const { return m_Position; }
    Vector2 get_deltaPosition() const { return m_PositionDelta; }
    int32_t get_tapCount() const { return m_TapCount; }
    TouchPhase get_phase() const { return m_Phase; }
    BREVIX_VALUETYPE(Touch)
};

struct Input : brevix::Object
{
    // Key code 0 (None) answers false; any other code outside 1 to 569 raises OrmelException
    // "Invalid KeyCode enum.".
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By the input manager's key name; an unknown name raises OrmelException "Input Key
    // named: <name> is unknown".
    static bool GetKeyDown(brevix::String* name);
    static float GetAxis(brevix::String* axisName);
    static float GetAxisRaw(brevix::String* axisName);
    static bool GetButtonDown(brevix::String* buttonName);
    // Button 0 is the primary one; buttons outside 0 to 246 answer false.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    // (x, y, 0) in screen pixels.
    static Vector3 get_mousePosition();
    static Vector3 get_mouseScrollDelta();
    // The device (Application.platform 8) has touches and no mouse; the other platforms that
    // tests choose to reach the mouse paths have a mouse and no touches.
    static bool get_mousePresent() { return !get_touchSupported(); }
    static bool get_touchSupported();
    static brevix::String* get_inputString();
    static int32_t get_touchCount();
    // Raises OrmelException "Index out of bounds." outside 0 to touchCount - 1, and
    // "Internal error." when the shell cannot supply the touch.
    static Touch GetTouch(int32_t index);
    // A new array on every read; empty without touches.
    static brevix::Array<Touch>* get_touches();
    static bool get_multiTouchEnabled();
    static void set_imeCompositionMode(IMECompositionMode value);
    static brevix::String* get_compositionString();
    static void set_compositionCursorPos(Vector2 value);

    // The accelerometer in g, turned into the content's orientation: the last sample, and
    // every sample of the input frame with the time since the one before.
    static Vector3 get_acceleration();
    static int32_t get_accelerationEventCount();
    // Raises OrmelException "Index out of bounds." outside 0 to accelerationEventCount - 1.
    static AccelerationEvent GetAccelerationEvent(int32_t index);
    // A new array on every read.
    static brevix::Array<AccelerationEvent>* get_accelerationEvents();
    // A new object on every read; they all read the one device.
    static Gyroscope* get_gyro();
    static Compass* get_compass();
    static LocationService* get_location();

    static bool GetKeyInt(int32_t key);
    static bool GetKeyDownInt(int32_t key);
    static bool GetKeyUpInt(int32_t key);
    static bool GetKeyDownString(brevix::String* name);
    static void INTERNAL_set_compositionCursorPos(Vector2& value);
    BREVIX_CLASS(Input)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::TouchPhase)
BREVIX_ENUM_DECL(OrmelEngine::IMECompositionMode)
