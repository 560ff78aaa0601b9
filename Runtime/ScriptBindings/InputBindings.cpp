// The internal calls of OrmelEngine.Input: keys by code and by name, the named axes and
// buttons, the mouse (the pointer state the input manager keeps, which touches drive on the
// device), the touches of the input frame the shell closed, the text typed this frame and the
// input-method composition. A code outside the key table raises; code 0 is no key at all.

#include <climits>
#include <string>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/iOS/LocationService.h"
#include "Runtime/iOS/iPhoneInput.h"

namespace
{
// Mouse button n is key 323 + n; the buttons that keep that code inside the key table.
const int kLastMouseButton = kKeyCodeCount - 1 - kMouseButtonKeyCode;

// Gives the readers below a const view of the manager, which may be null; they answer false, zero
// or an empty string in that case. The setters call GetInputManagerPtr themselves because they
// need a pointer they can write through.
const InputManager* Input()
{
    return GetInputManagerPtr();
}

// False for code 0; raises for a code outside the key table.
bool CheckedKeyCode(int32_t key)
{
    // Tested before the table check, so code 0 answers false quietly and cannot raise.
    if (key == 0)
        return false;
    if (!IsValidKeyCode(key))
        RaiseOrmelException("Invalid KeyCode enum.");
    return true;
}

// Turns a button number into its key code, or 0 for a button without one: button 0 gives 323,
// button 2 gives 325, and button -1 gives 0. The range is tested before the addition, so a huge
// number cannot overflow. Unlike a bad key code, a bad button does not raise; the callers take 0
// as not pressed.
int MouseButtonKeyCode(int32_t button)
{
    return button >= 0 && button <= kLastMouseButton ? kMouseButtonKeyCode + button : 0;
}

bool Input_GetKeyInt(int32_t key)
{
    const InputManager* input = Input();
    // The code is checked first, so an invalid one raises even when there is no input manager. The
    // two functions below keep the same order.
    return CheckedKeyCode(key) && input != nullptr && input->GetKey(key);
}

bool Input_GetKeyDownInt(int32_t key)
{
    const InputManager* input = Input();
    return CheckedKeyCode(key) && input != nullptr && input->GetKeyDown(key);
}

bool Input_GetKeyUpInt(int32_t key)
{
    const InputManager* input = Input();
    return CheckedKeyCode(key) && input != nullptr && input->GetKeyUp(key);
}

bool Input_GetKeyDownString(ScriptingString* name)
{
    std::string text = ScriptStringToUtf8(name);
    int code = KeyCodeFromName(text);
    // Code 0 stands for a name that was not found. It raises here, whereas the number 0 passed to
    // the by-code calls just answers false.
    if (code == 0)
        RaiseOrmelException("Input Key named: %s is unknown", text.c_str());
    const InputManager* input = Input();
    return input != nullptr && input->GetKeyDown(code);
}

float Input_GetAxis(ScriptingString* axisName)
{
    const InputManager* input = Input();
    // Without a manager every axis rests at 0, and the name is not even converted.
    return input != nullptr ? input->GetAxis(ScriptStringToUtf8(axisName)) : 0.0f;
}

float Input_GetAxisRaw(ScriptingString* axisName)
{
    const InputManager* input = Input();
    return input != nullptr ? input->GetAxisRaw(ScriptStringToUtf8(axisName)) : 0.0f;
}

bool Input_GetButtonDown(ScriptingString* buttonName)
{
    const InputManager* input = Input();
    return input != nullptr && input->GetButtonDown(ScriptStringToUtf8(buttonName));
}

bool Input_GetMouseButton(int32_t button)
{
    const InputManager* input = Input();
    int code = MouseButtonKeyCode(button);
    // A button without a key code stops at the first test, so the manager is never asked about
    // code 0.
    return code != 0 && input != nullptr && input->GetKey(code);
}

bool Input_GetMouseButtonDown(int32_t button)
{
    const InputManager* input = Input();
    int code = MouseButtonKeyCode(button);
    return code != 0 && input != nullptr && input->GetKeyDown(code);
}

bool Input_GetMouseButtonUp(int32_t button)
{
    const InputManager* input = Input();
    int code = MouseButtonKeyCode(button);
    return code != 0 && input != nullptr && input->GetKeyUp(code);
}

Vector3f Input_get_mousePosition()
{
    const InputManager* input = Input();
    if (input == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    // The script type has three components but the pointer has two, so z is fixed at 0. The scroll
    // delta below is filled the same way.
    return Vector3f(input->GetMousePosition().x, input->GetMousePosition().y, 0.0f);
}

Vector3f Input_get_mouseScrollDelta()
{
    const InputManager* input = Input();
    if (input == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(input->GetScrollDelta().x, input->GetScrollDelta().y, 0.0f);
}

ScriptingString* Input_get_inputString()
{
    const InputManager* input = Input();
    if (input == nullptr)
        return ScriptStringNew("");
    const std::string& text = input->GetInputString();
    // The length is passed along with the data, so the text does not depend on a terminating zero
    // to find its end.
    return ScriptStringNewLen(text.data(), text.size());
}

int32_t Input_get_touchCount()
{
    const ITouchInput* touches = GetTouchInput();
    // This count is also the bound that GetTouch checks against, so a script can loop from 0 to
    // the count less one.
    return touches != nullptr ? touches->GetFrameTouchCount() : 0;
}

Touch Input_GetTouch(int32_t index)
{
    const ITouchInput* touches = GetTouchInput();
    // The null test must come before the count is read. With two touches in the frame, indices 0
    // and 1 pass and index 2 raises; without touch input every index raises.
    if (index < 0 || touches == nullptr || index >= touches->GetFrameTouchCount())
        RaiseOrmelException("Index out of bounds.");
    Touch touch = {};
    // Reached only with an index in range, so a refusal here is reported under a different message
    // than a bad index. The lines after a raise count on it leaving the function.
    if (!touches->GetFrameTouch(index, touch))
        RaiseOrmelException("Internal error.");
    return touch;
}

bool Input_get_multiTouchEnabled()
{
    const ITouchInput* touches = GetTouchInput();
    return touches != nullptr && touches->IsMultiTouchEnabled();
}

void Input_set_imeCompositionMode(int32_t value)
{
    // With no manager the mode is dropped, not remembered for later.
    if (InputManager* input = GetInputManagerPtr())
        input->SetIMECompositionMode(value);
}

ScriptingString* Input_get_compositionString()
{
    const InputManager* input = Input();
    if (input == nullptr)
        return ScriptStringNew("");
    const std::string& text = input->GetCompositionString();
    return ScriptStringNewLen(text.data(), text.size());
}

void Input_INTERNAL_set_compositionCursorPos(const Vector2f& value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetCompositionCursorPos(value);
}

Vector3f Input_get_acceleration()
{
    return GetAcceleration();
}

int32_t Input_get_accelerationEventCount()
{
    return GetAccelerationEventCount();
}

AccelerationEvent Input_GetAccelerationEvent(int32_t index)
{
    AccelerationEvent event = {};
    // No range check is made here, in contrast to GetTouch: the lookup itself decides, and its
    // false becomes the out-of-bounds exception.
    if (!GetAccelerationEvent(index, event))
        RaiseOrmelException("Index out of bounds.");
    return event;
}

// The device has one gyroscope, compass and location service: the script objects are views
// of them.
Vector3f Gyroscope_get_rotationRate(ScriptingObject*)
{
    // The names cross over here: the script's rotationRate is the raw field, while the state's own
    // rotationRate field serves rotationRateUnbiased below. Swapping them to match by name would
    // exchange the two readings.
    return GetSensorState().rawRotationRate;
}

Vector3f Gyroscope_get_rotationRateUnbiased(ScriptingObject*)
{
    return GetSensorState().rotationRate;
}

Vector3f Gyroscope_get_gravity(ScriptingObject*)
{
    return GetSensorState().gravity;
}

Vector3f Gyroscope_get_userAcceleration(ScriptingObject*)
{
    return GetSensorState().userAcceleration;
}

Quaternionf Gyroscope_get_attitude(ScriptingObject*)
{
    const float* a = GetSensorState().attitude;
    // The four floats go to the constructor in stored order, so the array's layout has to match
    // the constructor's arguments.
    return Quaternionf(a[0], a[1], a[2], a[3]);
}

bool Gyroscope_get_enabled(ScriptingObject*)
{
    return GetGyroSwitch().enabled;
}

void Gyroscope_set_enabled(ScriptingObject*, bool value)
{
    // Turning the gyroscope on or off is filed as a request, while the getter reads the switch
    // record; nothing is remembered in this binding. The update interval works the same way.
    RequestGyroEnabled(value);
}

float Gyroscope_get_updateInterval(ScriptingObject*)
{
    return GetGyroSwitch().updateInterval;
}

void Gyroscope_set_updateInterval(ScriptingObject*, float value)
{
    RequestGyroUpdateInterval(value);
}

float Compass_get_magneticHeading(ScriptingObject*)
{
    return LocationService::GetLastHeading().magneticHeading;
}

float Compass_get_trueHeading(ScriptingObject*)
{
    return LocationService::GetLastHeading().trueHeading;
}

Vector3f Compass_get_rawVector(ScriptingObject*)
{
    // The heading is fetched once, so x, y and z are taken from the result of a single call.
    const HeadingInfo& heading = LocationService::GetLastHeading();
    return Vector3f(heading.rawX, heading.rawY, heading.rawZ);
}

double Compass_get_timestamp(ScriptingObject*)
{
    return LocationService::GetLastHeading().timestamp;
}

bool Compass_get_enabled(ScriptingObject*)
{
    // Enabled is derived from the status, not stored. It is already true while the compass is
    // still initializing, before it is running, and false for any other status, such as stopped.
    const int status = LocationService::GetHeadingStatus();
    return status == kLocationServiceInitializing || status == kLocationServiceRunning;
}

void Compass_set_enabled(ScriptingObject*, bool value)
{
    // Disabling writes stopped whatever the status was. Enabling moves to initializing only when
    // the compass is not already initializing or running, so setting true twice does not throw a
    // running compass back to its start. The getter ignores its object, which is why null can be
    // passed to it.
    if (!value)
        LocationService::SetHeadingStatus(kLocationServiceStopped);
    else if (!Compass_get_enabled(nullptr))
        LocationService::SetHeadingStatus(kLocationServiceInitializing);
}

bool LocationService_get_isEnabledByUser(ScriptingObject*)
{
    return LocationService::IsEnabledByUser();
}

int32_t LocationService_get_status(ScriptingObject*)
{
    return LocationService::GetLocationStatus();
}

LocationInfo LocationService_get_lastData(ScriptingObject*)
{
    return LocationService::GetLastLocation();
}

void LocationService_Start(ScriptingObject*, float desiredAccuracyInMeters, float updateDistanceInMeters)
{
    // Without the user's leave the service fails at once, as the device's does.
    if (!LocationService::IsEnabledByUser())
    {
        // The return comes before the accuracy and distance are stored, so a refused start leaves
        // the earlier settings in place.
        LocationService::SetLocationStatus(kLocationServiceFailed);
        return;
    }
    // Both settings are written before the status is looked at. A second Start on a running
    // service therefore changes its accuracy and distance filter without restarting it, while a
    // stopped or failed service also moves to initializing.
    LocationService::SetDesiredAccuracy(desiredAccuracyInMeters);
    LocationService::SetDistanceFilter(updateDistanceInMeters);
    const int status = LocationService::GetLocationStatus();
    if (status != kLocationServiceInitializing && status != kLocationServiceRunning)
        LocationService::SetLocationStatus(kLocationServiceInitializing);
}

void LocationService_Stop(ScriptingObject*)
{
    // Stopping also replaces a failed status, so a script that stops after a refused start then
    // reads stopped.
    LocationService::SetLocationStatus(kLocationServiceStopped);
}

// Rows name the script class and method whose joined names make the function above, as Compass and
// get_enabled make Compass_get_enabled. The sensor and location classes are listed here along with
// Input.
const InternalCallRegistration kInputInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Input, GetKeyInt),
    ORMEL_INTERNAL_CALL(Input, GetKeyDownInt),
    ORMEL_INTERNAL_CALL(Input, GetKeyUpInt),
    ORMEL_INTERNAL_CALL(Input, GetKeyDownString),
    ORMEL_INTERNAL_CALL(Input, GetAxis),
    ORMEL_INTERNAL_CALL(Input, GetAxisRaw),
    ORMEL_INTERNAL_CALL(Input, GetButtonDown),
    ORMEL_INTERNAL_CALL(Input, GetMouseButton),
    ORMEL_INTERNAL_CALL(Input, GetMouseButtonDown),
    ORMEL_INTERNAL_CALL(Input, GetMouseButtonUp),
    ORMEL_INTERNAL_CALL(Input, get_mousePosition),
    ORMEL_INTERNAL_CALL(Input, get_mouseScrollDelta),
    ORMEL_INTERNAL_CALL(Input, get_inputString),
    ORMEL_INTERNAL_CALL(Input, get_touchCount),
    ORMEL_INTERNAL_CALL(Input, GetTouch),
    ORMEL_INTERNAL_CALL(Input, get_multiTouchEnabled),
    ORMEL_INTERNAL_CALL(Input, set_imeCompositionMode),
    ORMEL_INTERNAL_CALL(Input, get_compositionString),
    ORMEL_INTERNAL_CALL(Input, INTERNAL_set_compositionCursorPos),
    ORMEL_INTERNAL_CALL(Input, get_acceleration),
    ORMEL_INTERNAL_CALL(Input, get_accelerationEventCount),
    ORMEL_INTERNAL_CALL(Input, GetAccelerationEvent),
    ORMEL_INTERNAL_CALL(Gyroscope, get_rotationRate),
    ORMEL_INTERNAL_CALL(Gyroscope, get_rotationRateUnbiased),
    ORMEL_INTERNAL_CALL(Gyroscope, get_gravity),
    ORMEL_INTERNAL_CALL(Gyroscope, get_userAcceleration),
    ORMEL_INTERNAL_CALL(Gyroscope, get_attitude),
    ORMEL_INTERNAL_CALL(Gyroscope, get_enabled),
    ORMEL_INTERNAL_CALL(Gyroscope, set_enabled),
    ORMEL_INTERNAL_CALL(Gyroscope, get_updateInterval),
    ORMEL_INTERNAL_CALL(Gyroscope, set_updateInterval),
    ORMEL_INTERNAL_CALL(Compass, get_magneticHeading),
    ORMEL_INTERNAL_CALL(Compass, get_trueHeading),
    ORMEL_INTERNAL_CALL(Compass, get_rawVector),
    ORMEL_INTERNAL_CALL(Compass, get_timestamp),
    ORMEL_INTERNAL_CALL(Compass, get_enabled),
    ORMEL_INTERNAL_CALL(Compass, set_enabled),
    ORMEL_INTERNAL_CALL(LocationService, get_isEnabledByUser),
    ORMEL_INTERNAL_CALL(LocationService, get_status),
    ORMEL_INTERNAL_CALL(LocationService, get_lastData),
    ORMEL_INTERNAL_CALL(LocationService, Start),
    ORMEL_INTERNAL_CALL(LocationService, Stop),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kInputInternalCalls);
} // namespace
