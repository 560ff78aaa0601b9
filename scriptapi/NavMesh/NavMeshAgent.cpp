/*
 * Forwards a script's navigation calls to native code through internal call slots and registers
 * the class with the script runtime. Each slot is keyed by a full method signature, and the
 * wrappers pass the agent itself as the first argument. No agent state is kept here.
 */
#include "scriptapi/NavMesh/NavMeshAgent.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// The text names the static binding, so the agent appears in its parameter list; the getters below
// are instance methods and list none.
InternalCallSlot<bool(NavMeshAgent*, Vector3&)> s_AgentSetDestination(
    "OrmelEngine.NavMeshAgent::INTERNAL_CALL_SetDestination(OrmelEngine.NavMeshAgent,OrmelEngine.Vector3&)");
InternalCallSlot<float(NavMeshAgent*)> s_AgentGetRemainingDistance(
    "OrmelEngine.NavMeshAgent::get_remainingDistance()");
InternalCallSlot<bool(NavMeshAgent*)> s_AgentGetHasPath("OrmelEngine.NavMeshAgent::get_hasPath()");
InternalCallSlot<bool(NavMeshAgent*)> s_AgentGetIsOnOffMeshLink("OrmelEngine.NavMeshAgent::get_isOnOffMeshLink()");
} // namespace

// target is this call's own copy, so the reference handed on stays valid for the call and the
// caller's vector cannot be changed through it.
bool NavMeshAgent::SetDestination(Vector3 target) { return INTERNAL_CALL_SetDestination(this, target); }

bool NavMeshAgent::INTERNAL_CALL_SetDestination(NavMeshAgent* self, Vector3& target)
{
    return s_AgentSetDestination.Get()(self, target);
}

float NavMeshAgent::get_remainingDistance() { return s_AgentGetRemainingDistance.Get()(this); }

bool NavMeshAgent::get_hasPath() { return s_AgentGetHasPath.Get()(this); }

bool NavMeshAgent::get_isOnOffMeshLink() { return s_AgentGetIsOnOffMeshLink.Get()(this); }

BREVIX_DEFINE_CLASS(NavMeshAgent, Behaviour, kEngineImage, kEngineNamespace, "NavMeshAgent", kSealedClassFlags)
{
    using namespace brevix;
    using Self = NavMeshAgent;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // Registered as an ordinary method because its body is the C++ wrapper; the members that map
    // directly to a slot go through AddBinding.
    d.AddMethod<&Self::SetDestination>("SetDestination", kMethodPublic, {"target"});
    AddBinding<&Self::INTERNAL_CALL_SetDestination>(d, "INTERNAL_CALL_SetDestination", kMethodPrivate | kMethodStatic,
                                                    {"self", "target"});
    AddBinding<&Self::get_remainingDistance>(d, "get_remainingDistance", kProperty);
    AddBinding<&Self::get_hasPath>(d, "get_hasPath", kProperty);
    AddBinding<&Self::get_isOnOffMeshLink>(d, "get_isOnOffMeshLink", kProperty);
}
} // namespace OrmelEngine
