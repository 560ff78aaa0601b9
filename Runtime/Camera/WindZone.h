#pragma once
// A wind zone: a source of wind, either directional (blowing along its game object's forward
// axis everywhere) or spherical (blowing outwards from its position within a radius, fading
// towards the edge), with a strength that pulses over time. Every enabled zone on an active
// game object is in the wind zone manager's list, in the order the zones joined; particle
// systems copy the zones from it and terrain trees ask it for the summed force on their bounds.

#include <cstdint>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scene/Behaviour.h"

class WindZone : public Behaviour
{
    ORMEL_DECLARE_OBJECT(WindZone, Behaviour)
    ORMEL_DECLARE_SERIALIZE(WindZone)
public:
    enum Mode
    {
        kDirectional = 0,
        // Any mode other than 0 is spherical.
        kSpherical = 1
    };

    // Directional, radius 20, main 1, turbulence 1, pulse magnitude 0.5, frequency 0.01.
    explicit WindZone(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Leaves the manager's list.
    ~WindZone() override;

    // Joins the end of the manager's list (leaving any list it is in first), and leaves it.
    void AddToManager() override;
    void RemoveFromManager() override;

    // The force of this zone on a box at a time: (direction × main × pulse, turbulence × pulse).
    Vector4f ComputeWindForce(const AABB& bounds, float time) const;

    int GetMode() const { return m_Mode; }
    void SetMode(int mode) { m_Mode = mode; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    float GetWindMain() const { return m_WindMain; }
    void SetWindMain(float main) { m_WindMain = main; }
    float GetWindTurbulence() const { return m_WindTurbulence; }
    void SetWindTurbulence(float turbulence) { m_WindTurbulence = turbulence; }
    float GetWindPulseMagnitude() const { return m_WindPulseMagnitude; }
    void SetWindPulseMagnitude(float magnitude) { m_WindPulseMagnitude = magnitude; }
    float GetWindPulseFrequency() const { return m_WindPulseFrequency; }
    void SetWindPulseFrequency(float frequency) { m_WindPulseFrequency = frequency; }

    static void CleanupClass();

private:
    friend class WindZoneManager;

    int32_t m_Mode;
    float m_Radius;
    float m_WindMain;
    float m_WindTurbulence;
    float m_WindPulseMagnitude;
    float m_WindPulseFrequency;
    ListNode<WindZone> m_Node;
};

// The list of the zones in effect. It has no lock: main thread only.
class WindZoneManager
{
public:
    typedef List<WindZone> ZoneList;

    const ZoneList& GetZones() const { return m_Zones; }
    // The sum of every zone's force on the box at the time since the last level load, in list
    // order; (0, 0, 0, 0) without zones. Allocates nothing.
    Vector4f ComputeWindForce(const AABB& bounds) const;

private:
    friend class WindZone;
    ZoneList m_Zones;
};

WindZoneManager& GetWindZoneManager();
