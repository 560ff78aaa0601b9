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
// Both services stopped, nothing stored, the default accuracy and filter.
void Reset();
} // namespace LocationService
