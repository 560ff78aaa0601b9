#pragma once
// The device's sensors as scripts read them through Input: one accelerometer sample of the
// input frame (OrmelEngine.AccelerationEvent), the gyroscope with the device-motion values
// (OrmelEngine.Gyroscope), the compass (OrmelEngine.Compass) and the location service with its
// last fix (OrmelEngine.LocationService, OrmelEngine.LocationInfo). Values that depend on
// the screen's orientation arrive turned into the content's orientation. Each getter is its
// internal call; the classes hold no state of their own, so every instance reads the device.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
// The layout of the native acceleration event.
struct AccelerationEvent
{
    float x;
    float y;
    float z;
    float m_TimeDelta;

    Vector3 get_acceleration() const { return Vector3{x, y, z}; }
    float get_deltaTime() const { return m_TimeDelta; }
    BREVIX_VALUETYPE(AccelerationEvent)
};

enum class LocationServiceStatus : int32_t
{
    Stopped = 0,
    Initializing = 1,
    Running = 2,
    Failed = 3
};

// The layout of the native location record.
struct LocationInfo
{
    double m_Timestamp;
    float m_Latitude;
    float m_Longitude;
    float m_Altitude;
    float m_HorizontalAccuracy;
    float m_VerticalAccuracy;

    float get_latitude() const { return m_Latitude; }
    float get_longitude() const { return m_Longitude; }
    float get_altitude() const { return m_Altitude; }
    float get_horizontalAccuracy() const { return m_HorizontalAccuracy; }
    float get_verticalAccuracy() const { return m_VerticalAccuracy; }
    // Seconds since 1970.
    double get_timestamp() const { return m_Timestamp; }
    BREVIX_VALUETYPE(LocationInfo)
};

struct Gyroscope : brevix::Object
{
    // The gyroscope's own rate and the device motion's rate with its bias taken out (radians
    // a second), gravity and the user's acceleration (g), the attitude.
    Vector3 get_rotationRate();
    Vector3 get_rotationRateUnbiased();
    Vector3 get_gravity();
    Vector3 get_userAcceleration();
    Quaternion get_attitude();
    // Switches the gyro and device-motion updates; on while the device has them.
    bool get_enabled();
    void set_enabled(bool value);
    // Seconds between updates.
    float get_updateInterval();
    void set_updateInterval(float value);
    BREVIX_CLASS(Gyroscope)
};

struct Compass : brevix::Object
{
    // Degrees from north, 0 up to 360, turned with the content's orientation.
    float get_magneticHeading();
    float get_trueHeading();
    // Microtesla, x and y turned with the content's orientation.
    Vector3 get_rawVector();
    // Seconds since 1970 of the last heading.
    double get_timestamp();
    // Heading updates: enabling starts them (the status is "initializing" until the first
    // heading), disabling stops them.
    bool get_enabled();
    void set_enabled(bool value);
    BREVIX_CLASS(Compass)
};

struct LocationService : brevix::Object
{
    bool get_isEnabledByUser();
    LocationServiceStatus get_status();
    // The last fix; zeros before the first one.
    LocationInfo get_lastData();
    // Metres. The status is "initializing" until the first fix.
    void Start(float desiredAccuracyInMeters, float updateDistanceInMeters);
    void Start(float desiredAccuracyInMeters);
    void Start();
    void Stop();
    BREVIX_CLASS(LocationService)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::LocationServiceStatus)
