#pragma once
// How particle systems reach the scene's wind zones, which live with the cameras on the same
// floor: the wind zone manager installs a source at start-up. Without one there is no wind.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector3.h"

// One zone in effect as its transform places it.
struct WindZoneState
{
    Vector3f position;
    // The zone's forward axis in world space.
    Vector3f direction;
    // 0 directional, 1 spherical.
    int32_t mode;
    float radius;
    float windMain;
    float pulseMagnitude;
    float pulseFrequency;
};

class IWindZoneSource
{
public:
    virtual ~IWindZoneSource() = default;
    // Every zone in effect, in list order, into zones (emptied first). Main thread only.
    virtual void GetWindZones(dynamic_array<WindZoneState>& zones) const = 0;
};

IWindZoneSource* GetWindZoneSource();
IWindZoneSource* SetWindZoneSource(IWindZoneSource* source);
