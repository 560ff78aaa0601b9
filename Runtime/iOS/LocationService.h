#pragma once
// The last location and heading the device reported, and the state of both services, as the
// shell's location delegate stores them and the engine reads them. Main thread only.

#include <cstdint>

enum LocationServiceStatus
{
    kLocationServiceStopped = 0,
    kLocationServiceInitializing = 1,
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3
};

struct LocationInfo
{
    // Seconds since 1970.
    double timestamp = 0.0;
    float latitude = 0.0f;
    float longitude = 0.0f;
    float altitude = 0.0f;
    float horizontalAccuracy = 0.0f;
    float verticalAccuracy = 0.0f;
};

struct HeadingInfo
{
    // Degrees, 0 up to 360.
    float magneticHeading = 0.0f;
    float trueHeading = 0.0f;
    float rawX = 0.0f;
    float rawY = 0.0f;
    float rawZ = 0.0f;
    // Seconds since 1970.
    double timestamp = 0.0;
};

namespace LocationService
{
int GetLocationStatus();
void SetLocationStatus(int status);
int GetHeadingStatus();
void SetHeadingStatus(int status);
// Metres; by default the platform's one-kilometre accuracy and a 500 m filter.
double GetDesiredAccuracy();
void SetDesiredAccuracy(double metres);
float GetDistanceFilter();
void SetDistanceFilter(float metres);

void StoreLastLocation(const LocationInfo& location);
const LocationInfo& GetLastLocation();
void StoreLastHeading(const HeadingInfo& heading);
const HeadingInfo& GetLastHeading();
// Whether the user lets the application use the location: the desktop has no such switch, so
// yes unless a test says otherwise.
bool IsEnabledByUser();
void SetEnabledByUser(bool enabled);
// Both services stopped, nothing stored, the default accuracy and filter, enabled by the user.
void Reset();
} // namespace LocationService
