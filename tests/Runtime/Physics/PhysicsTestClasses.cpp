#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

bool VelocityListener::wantsVelocity = false;

namespace
{
void KeepVelocity(Object* receiver, int, MessageData& data)
{
    static_cast<VelocityListener*>(receiver)->velocities.push_back(*data.GetData<const Vector3f*>());
}

void RegisterProbeHandlers()
{
    RegisterMessageHandler(kClassNavMeshObstacle, kDidVelocityChange, KeepVelocity, kMessageParameterVelocity);
}
} // namespace

ORMEL_IMPLEMENT_CLASS(VelocityListener, RegisterProbeHandlers, nullptr, nullptr);
