#pragma once
// OrmelEngine.NavMeshAgent, as far as a script drives an agent: its destination, the distance
// left along its path, whether it has one and whether it is crossing a link. A null or destroyed receiver raises
// System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct NavMeshAgent : Behaviour
{
    // False when the agent is not on a navigation mesh or no polygon lies near the point.
    bool SetDestination(Vector3 target);
    // Infinity while it is unknown (and, with an error, when the agent is not on a mesh).
    float get_remainingDistance();
    bool get_hasPath();
    // Whether the agent is crossing an off-mesh link.
    bool get_isOnOffMeshLink();

    // The bindings themselves.
    static bool INTERNAL_CALL_SetDestination(NavMeshAgent* self, Vector3& target);
    BREVIX_CLASS(NavMeshAgent)
};
} // namespace OrmelEngine
