#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

bool VelocityListener::wantsVelocity = false;

namespace
{
void CountTransformChange(Object* receiver, int, MessageData&)
{
    ++static_cast<ProbeCollider*>(receiver)->transformChanges;
}

void KeepVelocity(Object* receiver, int, MessageData& data)
{
    static_cast<VelocityListener*>(receiver)->velocities.push_back(*data.GetData<const Vector3f*>());
}

void RegisterProbeHandlers()
{
    RegisterMessageHandler(kClassWheelCollider, kTransformChanged, CountTransformChange, kMessageParameterInt);
    RegisterMessageHandler(kClassNavMeshObstacle, kDidVelocityChange, KeepVelocity, kMessageParameterVelocity);
}
} // namespace

ORMEL_IMPLEMENT_CLASS(ProbeCollider, RegisterProbeHandlers, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(VelocityListener, nullptr, nullptr, nullptr);
