/*
 * Stores the state of the location and heading services in file-wide variables behind plain
 * getters and setters. Nothing here starts a sensor or checks a value: a status, setting or
 * reading is whatever was last stored, and storing one leaves the others as they were. There is no
 * lock, so calls from several threads need ordering by the callers.
 */
#include "Runtime/iOS/LocationService.h"

namespace location_service_detail
{
// The platform's kilometre accuracy constant.
const double kAccuracyKilometer = 1000.0;
const float kDefaultDistanceFilter = 500.0f;

int s_LocationStatus = kLocationServiceStopped;
int s_HeadingStatus = kLocationServiceStopped;
double s_DesiredAccuracy = kAccuracyKilometer;
float s_DistanceFilter = kDefaultDistanceFilter;
bool s_EnabledByUser = true;
LocationInfo s_Location;
HeadingInfo s_Heading;
} // namespace location_service_detail

namespace LocationService
{
namespace d = location_service_detail;

int GetLocationStatus() { return d::s_LocationStatus; }
void SetLocationStatus(int status) { d::s_LocationStatus = status; }
int GetHeadingStatus() { return d::s_HeadingStatus; }
void SetHeadingStatus(int status) { d::s_HeadingStatus = status; }
double GetDesiredAccuracy() { return d::s_DesiredAccuracy; }
void SetDesiredAccuracy(double metres) { d::s_DesiredAccuracy = metres; }
float GetDistanceFilter() { return d::s_DistanceFilter; }
void SetDistanceFilter(float metres) { d::s_DistanceFilter = metres; }
void StoreLastLocation(const LocationInfo& location) { d::s_Location = location; }
// Returns a reference to the shared storage, so the next store changes what the holder sees; copy
// it to keep one reading.
const LocationInfo& GetLastLocation() { return d::s_Location; }
void StoreLastHeading(const HeadingInfo& heading) { d::s_Heading = heading; }
const HeadingInfo& GetLastHeading() { return d::s_Heading; }

bool IsEnabledByUser() { return d::s_EnabledByUser; }
void SetEnabledByUser(bool enabled) { d::s_EnabledByUser = enabled; }

// Repeats the initial values above, so a variable added there, or a changed default, needs the
// same here.
void Reset()
{
    d::s_EnabledByUser = true;
    d::s_LocationStatus = d::s_HeadingStatus = kLocationServiceStopped;
    d::s_DesiredAccuracy = d::kAccuracyKilometer;
    d::s_DistanceFilter = d::kDefaultDistanceFilter;
    d::s_Location = LocationInfo{};
    d::s_Heading = HeadingInfo{};
}
} // namespace LocationService
