/*
 * Answers script queries about keys, axes, mouse, touches, text input and motion sensors, and
 * registers Input, Touch and two enums with the script runtime. Most methods pass straight through
 * a slot to one internal call and keep no state here. The public key queries first turn a KeyCode
 * into a number, or pass a name, to a private method that makes the call. Touches and acceleration
 * events can be read singly by index or as an array, which is built by reading the count and then
 * each element. Touch support is worked out from the platform instead of being asked of the input
 * manager.
 */
#include "scriptapi/Core/Input.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// Input's methods are static, so these signatures have no receiver and list the same parameters as
// the script names. Key codes cross as plain 32-bit integers.
InternalCallSlot<bool(int32_t)> s_GetKeyInt("OrmelEngine.Input::GetKeyInt(System.Int32)");
InternalCallSlot<bool(int32_t)> s_GetKeyDownInt("OrmelEngine.Input::GetKeyDownInt(System.Int32)");
InternalCallSlot<bool(int32_t)> s_GetKeyUpInt("OrmelEngine.Input::GetKeyUpInt(System.Int32)");
InternalCallSlot<bool(brevix::String*)> s_GetKeyDownString("OrmelEngine.Input::GetKeyDownString(System.String)");
InternalCallSlot<float(brevix::String*)> s_GetAxis("OrmelEngine.Input::GetAxis(System.String)");
InternalCallSlot<float(brevix::String*)> s_GetAxisRaw("OrmelEngine.Input::GetAxisRaw(System.String)");
InternalCallSlot<bool(brevix::String*)> s_GetButtonDown("OrmelEngine.Input::GetButtonDown(System.String)");
InternalCallSlot<bool(int32_t)> s_GetMouseButton("OrmelEngine.Input::GetMouseButton(System.Int32)");
InternalCallSlot<bool(int32_t)> s_GetMouseButtonDown("OrmelEngine.Input::GetMouseButtonDown(System.Int32)");
InternalCallSlot<bool(int32_t)> s_GetMouseButtonUp("OrmelEngine.Input::GetMouseButtonUp(System.Int32)");
InternalCallSlot<Vector3()> s_GetMousePosition("OrmelEngine.Input::get_mousePosition()");
InternalCallSlot<Vector3()> s_GetMouseScrollDelta("OrmelEngine.Input::get_mouseScrollDelta()");
InternalCallSlot<brevix::String*()> s_GetInputString("OrmelEngine.Input::get_inputString()");
InternalCallSlot<int32_t()> s_GetTouchCount("OrmelEngine.Input::get_touchCount()");
// The record comes back by value, so the field order and sizes of Touch have to match what the
// native side writes.
InternalCallSlot<Touch(int32_t)> s_GetTouch("OrmelEngine.Input::GetTouch(System.Int32)");
InternalCallSlot<bool()> s_GetMultiTouchEnabled("OrmelEngine.Input::get_multiTouchEnabled()");
InternalCallSlot<void(IMECompositionMode)> s_SetIMECompositionMode(
    "OrmelEngine.Input::set_imeCompositionMode(OrmelEngine.IMECompositionMode)");
InternalCallSlot<brevix::String*()> s_GetCompositionString("OrmelEngine.Input::get_compositionString()");
InternalCallSlot<Vector3()> s_GetAcceleration("OrmelEngine.Input::get_acceleration()");
InternalCallSlot<int32_t()> s_GetAccelerationEventCount("OrmelEngine.Input::get_accelerationEventCount()");
InternalCallSlot<AccelerationEvent(int32_t)> s_GetAccelerationEvent(
    "OrmelEngine.Input::GetAccelerationEvent(System.Int32)");
// Takes the vector by reference, as the & in the script name shows; the C++ type and the text have
// to agree on that.
InternalCallSlot<void(Vector2&)> s_SetCompositionCursorPos(
    "OrmelEngine.Input::INTERNAL_set_compositionCursorPos(OrmelEngine.Vector2&)");
} // namespace

bool Input::GetKeyInt(int32_t key) { return s_GetKeyInt.Get()(key); }
bool Input::GetKeyDownInt(int32_t key) { return s_GetKeyDownInt.Get()(key); }
bool Input::GetKeyUpInt(int32_t key) { return s_GetKeyUpInt.Get()(key); }
bool Input::GetKeyDownString(brevix::String* name) { return s_GetKeyDownString.Get()(name); }
// The cast keeps the enum's numeric value and checks no range; the number goes on to GetKeyInt as
// it is.
bool Input::GetKey(KeyCode key) { return GetKeyInt(static_cast<int32_t>(key)); }
bool Input::GetKeyDown(KeyCode key) { return GetKeyDownInt(static_cast<int32_t>(key)); }
bool Input::GetKeyUp(KeyCode key) { return GetKeyUpInt(static_cast<int32_t>(key)); }
// Overload by key name: it goes through its own internal call and involves no KeyCode.
bool Input::GetKeyDown(brevix::String* name) { return GetKeyDownString(name); }
float Input::GetAxis(brevix::String* axisName) { return s_GetAxis.Get()(axisName); }
float Input::GetAxisRaw(brevix::String* axisName) { return s_GetAxisRaw.Get()(axisName); }
bool Input::GetButtonDown(brevix::String* buttonName) { return s_GetButtonDown.Get()(buttonName); }
bool Input::GetMouseButton(int32_t button) { return s_GetMouseButton.Get()(button); }
bool Input::GetMouseButtonDown(int32_t button) { return s_GetMouseButtonDown.Get()(button); }
bool Input::GetMouseButtonUp(int32_t button) { return s_GetMouseButtonUp.Get()(button); }
Vector3 Input::get_mousePosition() { return s_GetMousePosition.Get()(); }

// True on exactly two platforms. On Android this gives true and get_mousePresent, its negation,
// gives false; on a platform other than these two the answers swap. Adding a platform here
// therefore also takes the mouse away from it.
bool Input::get_touchSupported()
{
    const RuntimePlatform platform = Application::get_platform();
    return platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::Android;
}
Vector3 Input::get_mouseScrollDelta() { return s_GetMouseScrollDelta.Get()(); }
brevix::String* Input::get_inputString() { return s_GetInputString.Get()(); }
int32_t Input::get_touchCount() { return s_GetTouchCount.Get()(); }
Touch Input::GetTouch(int32_t index) { return s_GetTouch.Get()(index); }
bool Input::get_multiTouchEnabled() { return s_GetMultiTouchEnabled.Get()(); }
void Input::set_imeCompositionMode(IMECompositionMode value) { s_SetIMECompositionMode.Get()(value); }
brevix::String* Input::get_compositionString() { return s_GetCompositionString.Get()(); }
void Input::INTERNAL_set_compositionCursorPos(Vector2& value) { s_SetCompositionCursorPos.Get()(value); }

// The public setter takes a copy, which gives the by-reference call a variable to bind to.
// Anything written through that reference would change only this copy, not the caller's vector.
void Input::set_compositionCursorPos(Vector2 value)
{
    INTERNAL_set_compositionCursorPos(value);
}

Vector3 Input::get_acceleration() { return s_GetAcceleration.Get()(); }
int32_t Input::get_accelerationEventCount() { return s_GetAccelerationEventCount.Get()(); }
AccelerationEvent Input::GetAccelerationEvent(int32_t index) { return s_GetAccelerationEvent.Get()(index); }

brevix::Array<AccelerationEvent>* Input::get_accelerationEvents()
{
    // The count is read once, so the array length and the loop bound cannot differ.
    int32_t count = get_accelerationEventCount();
    // A negative count would be no valid length, so it becomes 0; the loop below then does not run
    // either, and the caller gets an empty array, not null.
    brevix::Array<AccelerationEvent>* events = brevix::NewArray<AccelerationEvent>(count > 0 ? count : 0);
    // One internal call per event: a count of 3 reads indices 0, 1 and 2, four calls in all with
    // the count. An exception from one read leaves the method, and no partial array is returned.
    for (int32_t i = 0; i < count; ++i)
        (*events)[i] = GetAccelerationEvent(i);
    return events;
}

// Nothing is cached, so two reads give two different objects; do not compare the results by
// identity. The compass and location getters work the same way.
Gyroscope* Input::get_gyro() { return brevix::New<Gyroscope>(); }
Compass* Input::get_compass() { return brevix::New<Compass>(); }
LocationService* Input::get_location() { return brevix::New<LocationService>(); }

// Built like get_accelerationEvents: one count, a length held at 0 or above, then one GetTouch per
// index. With 2 touches it reads indices 0 and 1 into a new array of length 2.
brevix::Array<Touch>* Input::get_touches()
{
    int32_t count = get_touchCount();
    brevix::Array<Touch>* touches = brevix::NewArray<Touch>(count > 0 ? count : 0);
    for (int32_t i = 0; i < count; ++i)
        (*touches)[i] = GetTouch(i);
    return touches;
}

// The fields are registered as private, so scripts read a touch through the getters below.
BREVIX_DEFINE_VALUETYPE(Touch, kEngineImage, kEngineNamespace, "Touch", kValueTypeFlags)
{
    using namespace brevix;
    constexpr uint32_t kGetter = kMethodPublic | kMethodSpecialName;
    // Touch consists of numbers, vectors and an enum, with no object references. A reference field
    // added later would need this flag changed.
    d.klass()->hasReferences = false;
    // All seven fields are described, including the two without a getter, so the description
    // covers the whole record.
    d.AddField("m_FingerId", &Touch::m_FingerId, kFieldPrivate);
    d.AddField("m_Position", &Touch::m_Position, kFieldPrivate);
    d.AddField("m_RawPosition", &Touch::m_RawPosition, kFieldPrivate);
    d.AddField("m_PositionDelta", &Touch::m_PositionDelta, kFieldPrivate);
    d.AddField("m_TimeDelta", &Touch::m_TimeDelta, kFieldPrivate);
    d.AddField("m_TapCount", &Touch::m_TapCount, kFieldPrivate);
    d.AddField("m_Phase", &Touch::m_Phase, kFieldPrivate);
    d.AddMethod<&Touch::get_fingerId>("get_fingerId", kGetter);
    d.AddMethod<&Touch::get_position>("get_position", kGetter);
    // The script property is deltaPosition while the field behind it is m_PositionDelta; the two
    // names are easily mixed up.
    d.AddMethod<&Touch::get_deltaPosition>("get_deltaPosition", kGetter);
    d.AddMethod<&Touch::get_tapCount>("get_tapCount", kGetter);
    d.AddMethod<&Touch::get_phase>("get_phase", kGetter);
}

// Methods that are only their internal call are registered with AddBinding, the ones computed in
// C++ with AddMethod. The parameter names follow the C++ order.
BREVIX_DEFINE_CLASS(Input, brevix::Object, kEngineImage, kEngineNamespace, "Input", kSealedClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kGetter = kMethodPublic | kMethodSpecialName;
    // Same flags as kGetter; the second name only shows at each use which kind of accessor is
    // registered.
    constexpr uint32_t kSetter = kMethodPublic | kMethodSpecialName;
    // Registered as private: scripts reach the integer forms through GetKey, GetKeyDown and
    // GetKeyUp, which take a KeyCode.
    AddBinding<&Input::GetKeyInt>(d, "GetKeyInt", kMethodPrivate, {"key"});
    AddBinding<&Input::GetKeyUpInt>(d, "GetKeyUpInt", kMethodPrivate, {"key"});
    AddBinding<&Input::GetKeyDownInt>(d, "GetKeyDownInt", kMethodPrivate, {"key"});
    AddBinding<&Input::GetKeyDownString>(d, "GetKeyDownString", kMethodPrivate, {"name"});
    AddBinding<&Input::GetAxis>(d, "GetAxis", kMethodPublic, {"axisName"});
    AddBinding<&Input::GetAxisRaw>(d, "GetAxisRaw", kMethodPublic, {"axisName"});
    AddBinding<&Input::GetButtonDown>(d, "GetButtonDown", kMethodPublic, {"buttonName"});
    AddBinding<&Input::GetMouseButton>(d, "GetMouseButton", kMethodPublic, {"button"});
    AddBinding<&Input::GetMouseButtonDown>(d, "GetMouseButtonDown", kMethodPublic, {"button"});
    AddBinding<&Input::GetMouseButtonUp>(d, "GetMouseButtonUp", kMethodPublic, {"button"});
    d.AddMethod<&Input::GetKey>("GetKey", kMethodPublic, {"key"});
    // Both GetKeyDown overloads share one script name, and the casts pick the KeyCode form here
    // and the string form next.
    d.AddMethod<static_cast<bool (*)(KeyCode)>(&Input::GetKeyDown)>("GetKeyDown", kMethodPublic, {"key"});
    d.AddMethod<static_cast<bool (*)(brevix::String*)>(&Input::GetKeyDown)>("GetKeyDown", kMethodPublic, {"name"});
    d.AddMethod<&Input::GetKeyUp>("GetKeyUp", kMethodPublic, {"key"});
    AddBinding<&Input::get_mousePosition>(d, "get_mousePosition", kGetter);
    AddBinding<&Input::get_mouseScrollDelta>(d, "get_mouseScrollDelta", kGetter);
    d.AddMethod<&Input::get_mousePresent>("get_mousePresent", kGetter);
    d.AddMethod<&Input::get_touchSupported>("get_touchSupported", kGetter);
    AddBinding<&Input::get_inputString>(d, "get_inputString", kGetter);
    AddBinding<&Input::get_touchCount>(d, "get_touchCount", kGetter);
    AddBinding<&Input::GetTouch>(d, "GetTouch", kMethodPublic, {"index"});
    d.AddMethod<&Input::get_touches>("get_touches", kGetter);
    AddBinding<&Input::get_multiTouchEnabled>(d, "get_multiTouchEnabled", kGetter);
    AddBinding<&Input::get_acceleration>(d, "get_acceleration", kGetter);
    AddBinding<&Input::get_accelerationEventCount>(d, "get_accelerationEventCount", kGetter);
    AddBinding<&Input::GetAccelerationEvent>(d, "GetAccelerationEvent", kMethodPublic, {"index"});
    d.AddMethod<&Input::get_accelerationEvents>("get_accelerationEvents", kGetter);
    d.AddMethod<&Input::get_gyro>("get_gyro", kGetter);
    d.AddMethod<&Input::get_compass>("get_compass", kGetter);
    d.AddMethod<&Input::get_location>("get_location", kGetter);
    AddBinding<&Input::set_imeCompositionMode>(d, "set_imeCompositionMode", kSetter, {"value"});
    AddBinding<&Input::get_compositionString>(d, "get_compositionString", kGetter);
    // The property scripts see is the by-value setter; the by-reference internal call behind it is
    // registered separately as private.
    d.AddMethod<&Input::set_compositionCursorPos>("set_compositionCursorPos", kSetter, {"value"});
    AddBinding<&Input::INTERNAL_set_compositionCursorPos>(d, "INTERNAL_set_compositionCursorPos", kMethodPrivate,
                                                          {"value"});
}
} // namespace OrmelEngine

// Stands outside the namespace, like the matching declaration in the header, which is why the
// names are written out in full.
BREVIX_DEFINE_ENUM(OrmelEngine::TouchPhase, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "TouchPhase")
{
    // Each entry names an enumerator from the header, where the numbers run from Began at 0 to
    // Canceled at 4. A new phase has to be added in both places.
    BREVIX_ENUM_VALUE(OrmelEngine::TouchPhase, Began);
    BREVIX_ENUM_VALUE(OrmelEngine::TouchPhase, Moved);
    BREVIX_ENUM_VALUE(OrmelEngine::TouchPhase, Stationary);
    BREVIX_ENUM_VALUE(OrmelEngine::TouchPhase, Ended);
    BREVIX_ENUM_VALUE(OrmelEngine::TouchPhase, Canceled);
}

BREVIX_DEFINE_ENUM(OrmelEngine::IMECompositionMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "IMECompositionMode")
{
    // The values are 0, 1 and 2 in this order, so Auto is what a zero-initialised mode means.
    BREVIX_ENUM_VALUE(OrmelEngine::IMECompositionMode, Auto);
    BREVIX_ENUM_VALUE(OrmelEngine::IMECompositionMode, On);
    BREVIX_ENUM_VALUE(OrmelEngine::IMECompositionMode, Off);
}
