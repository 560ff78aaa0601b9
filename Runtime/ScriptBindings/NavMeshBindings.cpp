// The internal calls of OrmelEngine.NavMeshAgent: its destination, remaining distance,
// whether it has a path and whether it is on a link, straight through the agent component.

#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
bool NavMeshAgent_INTERNAL_CALL_SetDestination(ScriptingObject* self, Vector3f& target)
{
    return GetNativeObjectOrThrow<NavMeshAgent>(self)->SetDestination(target);
}

float NavMeshAgent_get_remainingDistance(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<NavMeshAgent>(self)->GetRemainingDistance();
}

bool NavMeshAgent_get_hasPath(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<NavMeshAgent>(self)->HasPath();
}

bool NavMeshAgent_get_isOnOffMeshLink(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<NavMeshAgent>(self)->IsOnOffMeshLink();
}

const InternalCallRegistration kNavMeshInternalCalls[] = {
    ORMEL_INTERNAL_CALL(NavMeshAgent, INTERNAL_CALL_SetDestination),
    ORMEL_INTERNAL_CALL(NavMeshAgent, get_remainingDistance),
    ORMEL_INTERNAL_CALL(NavMeshAgent, get_hasPath),
    ORMEL_INTERNAL_CALL(NavMeshAgent, get_isOnOffMeshLink),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kNavMeshInternalCalls);
