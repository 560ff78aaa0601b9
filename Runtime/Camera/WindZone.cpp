/*
 * Computes the wind that zones put on a bounding box and hands the zones to particle systems.
 * Zones link their own list node into a single shared manager, and both consumers walk that list:
 * the manager sums each zone's force at one moment, while the wind source copies zone settings
 * into plain states. The source is installed during static initialisation, so it reads the manager
 * only when asked. Nodes live inside the zones, so a zone has to leave the list before its memory
 * goes.
 */
#include "Runtime/Camera/WindZone.h"

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Math/MathConstants.h"
#include "Runtime/Misc/WindZoneSource.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

WindZoneManager& GetWindZoneManager()
{
    // Built on the first call, so code running during static initialisation can already use it.
    static WindZoneManager manager;
    return manager;
}

namespace wind_zone_source
{
// The manager's list as particle systems read it.
class ManagerZones : public IWindZoneSource
{
public:
    void GetWindZones(dynamic_array<WindZoneState>& zones) const override
    {
        // Whatever the caller's array held is replaced, not appended to.
        zones.clear();
        const WindZoneManager::ZoneList& list = GetWindZoneManager().GetZones();
        for (const ListNode<WindZone>* node = list.Begin(); node != list.End(); node = node->GetNext())
        {
            const WindZone& zone = *node->GetOwner();
            Ormel::GameObject* gameObject = zone.GetGameObject();
            Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
            // A zone without a transform is left out here, whereas ComputeWindForce falls back to
            // the origin and the z axis.
            if (transform == nullptr)
                continue;
            WindZoneState state;
            state.position = transform->GetWorldPosition();
            state.direction = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
            state.mode = zone.GetMode();
            state.radius = zone.GetRadius();
            state.windMain = zone.GetWindMain();
            state.pulseMagnitude = zone.GetWindPulseMagnitude();
            state.pulseFrequency = zone.GetWindPulseFrequency();
            zones.push_back(state);
        }
    }
};
ManagerZones s_ManagerZones;
// The flag exists to run the call at start-up; it must stay below s_ManagerZones, since objects in
// one source file are initialised in order of definition.
const bool s_ManagerZonesInstalled = (SetWindZoneSource(&s_ManagerZones), true);
} // namespace wind_zone_source

WindZone::WindZone(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_Mode(kDirectional),
      m_Radius(20.0f),
      m_WindMain(1.0f),
      m_WindTurbulence(1.0f),
      m_WindPulseMagnitude(0.5f),
      m_WindPulseFrequency(0.01f),
      m_Node(this)
{
    // Enabled from the start, as every behaviour is.
}

WindZone::~WindZone()
{
    // Also runs for a zone that never joined the list.
    m_Node.RemoveFromList();
}

template <class TransferFunction>
void WindZone::Transfer(TransferFunction& transfer)
{
    // Values are not range-checked here, so ComputeWindForce has to cope with a radius of 0 or an
    // unknown mode.
    Super::Transfer(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_WindMain, "m_WindMain");
    transfer.Transfer(m_WindTurbulence, "m_WindTurbulence");
    transfer.Transfer(m_WindPulseMagnitude, "m_WindPulseMagnitude");
    transfer.Transfer(m_WindPulseFrequency, "m_WindPulseFrequency");
}
ORMEL_IMPLEMENT_TRANSFER(WindZone)

void WindZone::AddToManager()
{
    GetWindZoneManager().m_Zones.PushBack(m_Node);
}

void WindZone::RemoveFromManager()
{
    m_Node.RemoveFromList();
}

Vector4f WindZone::ComputeWindForce(const AABB& bounds, float time) const
{
    const Vector3f& center = bounds.m_Center;
    // The position terms put boxes 10 units apart along x one radian out of step, so they don't
    // sway together. At frequency 0.01 the first cosine repeats every 200 seconds, the other two
    // more slowly.
    const float phase = time * kPI * m_WindPulseFrequency + 0.1f * center.x + 0.1f * center.z;
    // Stays within 1 plus or minus the magnitude: 0.5 at phase 0 gives 0.5 × 3 × 0.333 + 1, about
    // 1.5. A magnitude well above 1 can make it negative, which reverses the wind.
    float pulse = m_WindPulseMagnitude * (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase)) * 0.333f + 1.0f;

    Ormel::GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    Vector3f direction;
    if (m_Mode == kDirectional)
    {
        direction = transform != nullptr ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : Vector3f::zAxis;
        direction = Normalize(direction);
    }
    else
    {
        const Vector3f position = transform != nullptr ? transform->GetWorldPosition() : Vector3f(0.0f, 0.0f, 0.0f);
        const float sqrDistance = bounds.SqrDistanceToPoint(position);
        // Falls with the squared distance to the box, not to its centre: radius 20 at distance 10
        // gives 1 - 100/400 = 0.75, and 20 or more gives no wind.
        const float falloff = 1.0f - sqrDistance / (m_Radius * m_Radius);
        // Written so that a falloff that is not a number (a zone of radius 0 on the box) counts
        // as no wind.
        if (!(falloff > 0.0f))
            return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        // A quarter of the box's height above its centre.
        const float top = center.y + bounds.m_Extent.y;
        const float bottom = center.y - bounds.m_Extent.y;
        const Vector3f target(center.x, center.y + (top - bottom) * 0.25f, center.z);
        const Vector3f away = target - position;
        const float length = Magnitude(away);
        // A zone standing exactly on the target point blows in no direction, rather than in
        // one that is not a number.
        direction = length > 0.0f ? away / length : Vector3f(0.0f, 0.0f, 0.0f);
        // Scaling the pulse fades force and turbulence alike.
        pulse *= falloff;
    }
    const Vector3f force = direction * (m_WindMain * pulse);
    // Turbulence doesn't depend on the main strength, so a zone with main 0 still returns it.
    return Vector4f(force.x, force.y, force.z, m_WindTurbulence * pulse);
}

Vector4f WindZoneManager::ComputeWindForce(const AABB& bounds) const
{
    const TimeManager* time = GetTimeManagerPtr();
    // Read once, so all zones are summed at the same moment; without a time manager the pulse
    // stands at time 0.
    const float now = time != nullptr ? (float)time->GetTimeSinceLevelLoad() : 0.0f;
    Vector4f sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (const ListNode<WindZone>* node = m_Zones.Begin(); node != m_Zones.End(); node = node->GetNext())
    {
        const Vector4f force = node->GetOwner()->ComputeWindForce(bounds, now);
        sum.x += force.x;
        sum.y += force.y;
        sum.z += force.z;
        sum.w += force.w;
    }
    return sum;
}

void WindZone::CleanupClass()
{
    // Zones still in the list at shut-down are unlinked, so none points into it afterwards.
    GetWindZoneManager().m_Zones.Clear();
}

ORMEL_IMPLEMENT_CLASS(WindZone, nullptr, nullptr, WindZone::CleanupClass);
