/*
 * Connects the script-facing sensor classes to the native engine and describes them to the script
 * runtime. A call travels from a member function through the matching slot at the top of the file,
 * which pairs a managed signature string with a C++ function type, and the instance goes along as
 * the first argument. The descriptions further down give the runtime the names, flags and
 * parameter names under which scripts find the same members. A new native member therefore needs
 * three matching pieces: its slot, its forwarding function and its line in the description.
 */
#include "scriptapi/Core/InputSensors.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// Adjacent string literals join at compile time, so ORMEL_GYRO_CALL("get_enabled", "") becomes
// "OrmelEngine.Gyroscope::get_enabled()". Both arguments must be literals for this to work.
#define ORMEL_GYRO_CALL(name, parameters) "OrmelEngine.Gyroscope::" name "(" parameters ")"
// The string carries neither the return type nor the instance, so nothing here checks the C++
// signature against it. If the native function changes its result or arguments, the template
// argument has to be changed by hand.
InternalCallSlot<Vector3(Gyroscope*)> s_GyroRotationRate(ORMEL_GYRO_CALL("get_rotationRate", ""));
InternalCallSlot<Vector3(Gyroscope*)> s_GyroRotationRateUnbiased(ORMEL_GYRO_CALL("get_rotationRateUnbiased", ""));
InternalCallSlot<Vector3(Gyroscope*)> s_GyroGravity(ORMEL_GYRO_CALL("get_gravity", ""));
InternalCallSlot<Vector3(Gyroscope*)> s_GyroUserAcceleration(ORMEL_GYRO_CALL("get_userAcceleration", ""));
InternalCallSlot<Quaternion(Gyroscope*)> s_GyroAttitude(ORMEL_GYRO_CALL("get_attitude", ""));
InternalCallSlot<bool(Gyroscope*)> s_GyroGetEnabled(ORMEL_GYRO_CALL("get_enabled", ""));
// The parameter list in the string names just the managed argument, System.Boolean, while the C++
// type also has the leading Gyroscope*.
InternalCallSlot<void(Gyroscope*, bool)> s_GyroSetEnabled(ORMEL_GYRO_CALL("set_enabled", "System.Boolean"));
InternalCallSlot<float(Gyroscope*)> s_GyroGetUpdateInterval(ORMEL_GYRO_CALL("get_updateInterval", ""));
InternalCallSlot<void(Gyroscope*, float)> s_GyroSetUpdateInterval(ORMEL_GYRO_CALL("set_updateInterval", "System.Single"));
#undef ORMEL_GYRO_CALL

#define ORMEL_COMPASS_CALL(name, parameters) "OrmelEngine.Compass::" name "(" parameters ")"
InternalCallSlot<float(Compass*)> s_CompassMagneticHeading(ORMEL_COMPASS_CALL("get_magneticHeading", ""));
InternalCallSlot<float(Compass*)> s_CompassTrueHeading(ORMEL_COMPASS_CALL("get_trueHeading", ""));
InternalCallSlot<Vector3(Compass*)> s_CompassRawVector(ORMEL_COMPASS_CALL("get_rawVector", ""));
InternalCallSlot<double(Compass*)> s_CompassTimestamp(ORMEL_COMPASS_CALL("get_timestamp", ""));
InternalCallSlot<bool(Compass*)> s_CompassGetEnabled(ORMEL_COMPASS_CALL("get_enabled", ""));
InternalCallSlot<void(Compass*, bool)> s_CompassSetEnabled(ORMEL_COMPASS_CALL("set_enabled", "System.Boolean"));
#undef ORMEL_COMPASS_CALL

#define ORMEL_LOCATION_CALL(name, parameters) "OrmelEngine.LocationService::" name "(" parameters ")"
InternalCallSlot<bool(LocationService*)> s_LocationEnabledByUser(ORMEL_LOCATION_CALL("get_isEnabledByUser", ""));
InternalCallSlot<LocationServiceStatus(LocationService*)> s_LocationStatus(ORMEL_LOCATION_CALL("get_status", ""));
// The record comes back by value through the native call, which is why LocationInfo has to keep
// the field order and sizes of its native counterpart.
InternalCallSlot<LocationInfo(LocationService*)> s_LocationLastData(ORMEL_LOCATION_CALL("get_lastData", ""));
// The two-argument form is the one Start with a native call behind it; the shorter overloads are
// built on it in C++. The types are joined by a comma without a space.
InternalCallSlot<void(LocationService*, float, float)> s_LocationStart(
    ORMEL_LOCATION_CALL("Start", "System.Single,System.Single"));
InternalCallSlot<void(LocationService*)> s_LocationStop(ORMEL_LOCATION_CALL("Stop", ""));
#undef ORMEL_LOCATION_CALL

// The platform's defaults for a start without arguments.
constexpr float kDefaultAccuracyMeters = 10.0f;
// Used by both shorter overloads of Start, whereas the accuracy default applies just to the one
// without arguments.
constexpr float kDefaultDistanceMeters = 10.0f;
} // namespace

// The getters below keep no copy of what they read: two calls in a row are two native calls and
// may give different values. Code that needs one consistent reading should store the result.
Vector3 Gyroscope::get_rotationRate() { return s_GyroRotationRate.Get()(this); }
Vector3 Gyroscope::get_rotationRateUnbiased() { return s_GyroRotationRateUnbiased.Get()(this); }
Vector3 Gyroscope::get_gravity() { return s_GyroGravity.Get()(this); }
Vector3 Gyroscope::get_userAcceleration() { return s_GyroUserAcceleration.Get()(this); }
Quaternion Gyroscope::get_attitude() { return s_GyroAttitude.Get()(this); }
bool Gyroscope::get_enabled() { return s_GyroGetEnabled.Get()(this); }
void Gyroscope::set_enabled(bool value) { s_GyroSetEnabled.Get()(this, value); }
float Gyroscope::get_updateInterval() { return s_GyroGetUpdateInterval.Get()(this); }
void Gyroscope::set_updateInterval(float value) { s_GyroSetUpdateInterval.Get()(this, value); }

float Compass::get_magneticHeading() { return s_CompassMagneticHeading.Get()(this); }
float Compass::get_trueHeading() { return s_CompassTrueHeading.Get()(this); }
Vector3 Compass::get_rawVector() { return s_CompassRawVector.Get()(this); }
double Compass::get_timestamp() { return s_CompassTimestamp.Get()(this); }
bool Compass::get_enabled() { return s_CompassGetEnabled.Get()(this); }
void Compass::set_enabled(bool value) { s_CompassSetEnabled.Get()(this, value); }

bool LocationService::get_isEnabledByUser() { return s_LocationEnabledByUser.Get()(this); }
LocationServiceStatus LocationService::get_status() { return s_LocationStatus.Get()(this); }
LocationInfo LocationService::get_lastData() { return s_LocationLastData.Get()(this); }
// Both values are handed on unchanged, with no range check on this side.
void LocationService::Start(float desiredAccuracyInMeters, float updateDistanceInMeters)
{
    s_LocationStart.Get()(this, desiredAccuracyInMeters, updateDistanceInMeters);
}
// Start(50) becomes Start(50, 10): the caller's accuracy with the default distance.
void LocationService::Start(float desiredAccuracyInMeters)
{
    Start(desiredAccuracyInMeters, kDefaultDistanceMeters);
}
// Becomes Start(10, 10). Passing both floats selects the overload that makes the native call, so
// this goes straight there and not through the one-argument form.
void LocationService::Start()
{
    Start(kDefaultAccuracyMeters, kDefaultDistanceMeters);
}
void LocationService::Stop() { s_LocationStop.Get()(this); }

// Describes the sample as a value type. Its methods are added with AddMethod and not AddBinding,
// because they are plain C++ over the fields and have no internal call behind them.
BREVIX_DEFINE_VALUETYPE(AccelerationEvent, kEngineImage, kEngineNamespace, "AccelerationEvent", kValueTypeFlags)
{
    using namespace brevix;
    constexpr uint32_t kGetter = kMethodPublic | kMethodSpecialName;
    // All four fields are floats, so the value holds no object references. Adding a reference
    // field would make this statement false.
    d.klass()->hasReferences = false;
    // The components are private to scripts, which read them together as one Vector3 through
    // get_acceleration.
    d.AddField("x", &AccelerationEvent::x, kFieldPrivate);
    d.AddField("y", &AccelerationEvent::y, kFieldPrivate);
    d.AddField("z", &AccelerationEvent::z, kFieldPrivate);
    d.AddField("m_TimeDelta", &AccelerationEvent::m_TimeDelta, kFieldPrivate);
    d.AddMethod<&AccelerationEvent::get_acceleration>("get_acceleration", kGetter);
    d.AddMethod<&AccelerationEvent::get_deltaTime>("get_deltaTime", kGetter);
}

BREVIX_DEFINE_VALUETYPE(LocationInfo, kEngineImage, kEngineNamespace, "LocationInfo", kValueTypeFlags)
{
    using namespace brevix;
    constexpr uint32_t kGetter = kMethodPublic | kMethodSpecialName;
    // One double and five floats, again without a reference among them.
    d.klass()->hasReferences = false;
    // The fields are listed in the order of the struct, with the double first. The strings are the
    // names the runtime sees, so renaming a C++ member leaves them as they are until they are
    // edited too.
    d.AddField("m_Timestamp", &LocationInfo::m_Timestamp, kFieldPrivate);
    d.AddField("m_Latitude", &LocationInfo::m_Latitude, kFieldPrivate);
    d.AddField("m_Longitude", &LocationInfo::m_Longitude, kFieldPrivate);
    d.AddField("m_Altitude", &LocationInfo::m_Altitude, kFieldPrivate);
    d.AddField("m_HorizontalAccuracy", &LocationInfo::m_HorizontalAccuracy, kFieldPrivate);
    d.AddField("m_VerticalAccuracy", &LocationInfo::m_VerticalAccuracy, kFieldPrivate);
    d.AddMethod<&LocationInfo::get_latitude>("get_latitude", kGetter);
    d.AddMethod<&LocationInfo::get_longitude>("get_longitude", kGetter);
    d.AddMethod<&LocationInfo::get_altitude>("get_altitude", kGetter);
    d.AddMethod<&LocationInfo::get_horizontalAccuracy>("get_horizontalAccuracy", kGetter);
    d.AddMethod<&LocationInfo::get_verticalAccuracy>("get_verticalAccuracy", kGetter);
    d.AddMethod<&LocationInfo::get_timestamp>("get_timestamp", kGetter);
}

// The members here are added with AddBinding because each one forwards to an internal call slot.
// The name strings repeat those in the slots and have to stay in step with them.
BREVIX_DEFINE_CLASS(Gyroscope, brevix::Object, kEngineImage, kEngineNamespace, "Gyroscope", kSealedClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&Gyroscope::get_rotationRate>(d, "get_rotationRate", kProperty);
    AddBinding<&Gyroscope::get_rotationRateUnbiased>(d, "get_rotationRateUnbiased", kProperty);
    AddBinding<&Gyroscope::get_gravity>(d, "get_gravity", kProperty);
    AddBinding<&Gyroscope::get_userAcceleration>(d, "get_userAcceleration", kProperty);
    AddBinding<&Gyroscope::get_attitude>(d, "get_attitude", kProperty);
    AddBinding<&Gyroscope::get_enabled>(d, "get_enabled", kProperty);
    // The braces hold the managed parameter names, one for each argument after the instance;
    // getters have none and leave the list out.
    AddBinding<&Gyroscope::set_enabled>(d, "set_enabled", kProperty, {"value"});
    AddBinding<&Gyroscope::get_updateInterval>(d, "get_updateInterval", kProperty);
    AddBinding<&Gyroscope::set_updateInterval>(d, "set_updateInterval", kProperty, {"value"});
}

// Follows the pattern of Gyroscope: accessors carry the special-name flag that marks property
// methods.
BREVIX_DEFINE_CLASS(Compass, brevix::Object, kEngineImage, kEngineNamespace, "Compass", kSealedClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&Compass::get_magneticHeading>(d, "get_magneticHeading", kProperty);
    AddBinding<&Compass::get_trueHeading>(d, "get_trueHeading", kProperty);
    AddBinding<&Compass::get_rawVector>(d, "get_rawVector", kProperty);
    AddBinding<&Compass::get_timestamp>(d, "get_timestamp", kProperty);
    AddBinding<&Compass::get_enabled>(d, "get_enabled", kProperty);
    AddBinding<&Compass::set_enabled>(d, "set_enabled", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(LocationService, brevix::Object, kEngineImage, kEngineNamespace, "LocationService",
                    kSealedClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&LocationService::get_isEnabledByUser>(d, "get_isEnabledByUser", kProperty);
    AddBinding<&LocationService::get_status>(d, "get_status", kProperty);
    AddBinding<&LocationService::get_lastData>(d, "get_lastData", kProperty);
    // Start has three overloads, so a bare &LocationService::Start would be ambiguous as a
    // template argument; the cast picks one by its parameter types. This one is a binding since it
    // owns the native slot.
    AddBinding<static_cast<void (LocationService::*)(float, float)>(&LocationService::Start)>(
        d, "Start", kMethodPublic, {"desiredAccuracyInMeters", "updateDistanceInMeters"});
    // The two shorter overloads are ordinary methods: they run the C++ above, which fills in the
    // defaults before reaching the binding.
    d.AddMethod<static_cast<void (LocationService::*)(float)>(&LocationService::Start)>("Start", kMethodPublic,
                                                                                       {"desiredAccuracyInMeters"});
    d.AddMethod<static_cast<void (LocationService::*)()>(&LocationService::Start)>("Start", kMethodPublic);
    AddBinding<&LocationService::Stop>(d, "Stop", kMethodPublic);
}
} // namespace OrmelEngine

// Stands outside the namespace, so the enum and the image and namespace constants are written with
// their full names.
BREVIX_DEFINE_ENUM(OrmelEngine::LocationServiceStatus, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "LocationServiceStatus")
{
    BREVIX_ENUM_VALUE(OrmelEngine::LocationServiceStatus, Stopped);
    BREVIX_ENUM_VALUE(OrmelEngine::LocationServiceStatus, Initializing);
    BREVIX_ENUM_VALUE(OrmelEngine::LocationServiceStatus, Running);
    BREVIX_ENUM_VALUE(OrmelEngine::LocationServiceStatus, Failed);
}
