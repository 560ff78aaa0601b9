/*
 * Keeps one crowd agent in step with a component and its transform. Settings are clamped, scaled
 * by the object and pushed to the crowd, while the crowd's position and velocity come back as a
 * transform position and a smoothed heading. The crowd handle is the shared state: -1 means
 * outside the crowd, and the methods that need a crowd agent check it together with the crowd
 * pointer. A requested destination is remembered separately from the accepted target, so a changed
 * mesh or a broken path can be planned again from it.
 */
#include "Runtime/NavMesh/NavMeshAgent.h"

#include <cmath>
#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Math/MathConstants.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/NavMesh/Crowd.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Marks a target or heading that has no value yet; m_Yaw is tested with isfinite to see whether it
// must be read from the transform.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Differs from 0, which the polygon lookup gives when it finds nothing. Storing it in
// m_TargetPolygon forces the next SetDestination to request a new path.
constexpr dtPolyRef kNoTargetPolygon = 0xFFFFFFFFu;

Ormel::CrowdManager* NavigationCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCrowdManager() : nullptr;
}

void OnNavMeshAgentTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshAgent*>(receiver)->TransformChanged(data.GetData<int32_t>());
}

// A value that is not a number fails the comparison and becomes 0 too.
float ClampPositive(float value)
{
    return value > 0.0f ? value : 0.0f;
}

// Infinite values also fall back to the minimum, not only small ones and those that are not
// numbers.
float AtLeastMinimum(float value)
{
    return std::isfinite(value) && value >= NavMeshAgent::kMinSize ? value : NavMeshAgent::kMinSize;
}
} // namespace

NavMeshAgent::NavMeshAgent(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    Reset();
}

// Leaves the crowd handle and the manager index alone, so resetting an agent that is in the crowd
// does not lose track of its entries there.
void NavMeshAgent::Reset()
{
    Super::Reset();
    m_SteeringTarget = Vector3f(kInfinity, kInfinity, kInfinity);
    m_RequestedDestination = m_SteeringTarget;
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    m_Yaw = kInfinity;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    m_TargetPolygon = kNoTargetPolygon;
    m_ObstacleAvoidanceType = 4;
    m_WalkableMask = 0xFFFFFFFFu;
    m_AvoidancePriority = 50;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    m_RuntimeFlags = 0;
}

void NavMeshAgent::ResetDefaults()
{
    m_Radius = 0.5f;
    m_Height = 2.0f;
    UpdateCrowdParams();
    // Goes through the setter so that an agent already in the crowd has its transform moved to
    // suit the new offset.
    SetBaseOffset(0.0f);
}

void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    m_AvoidancePriority = m_AvoidancePriority < 0 ? 0 : (m_AvoidancePriority > 99 ? 99 : m_AvoidancePriority);
    // The upper bound is tested first, so positive infinity becomes kMaxSpeed.
    m_Speed = m_Speed > kMaxSpeed ? kMaxSpeed : ClampPositive(m_Speed);
    m_StoppingDistance = ClampPositive(m_StoppingDistance);
    m_Acceleration = ClampPositive(m_Acceleration);
    m_AngularSpeed = ClampPositive(m_AngularSpeed);
    m_Height = AtLeastMinimum(m_Height);
    m_Radius = AtLeastMinimum(m_Radius);
    if (!std::isfinite(m_BaseOffset))
        m_BaseOffset = 0.0f;
    // Type 0 switches avoidance off in BuildCrowdParams; a stored 7 becomes 4.
    m_ObstacleAvoidanceType = m_ObstacleAvoidanceType < 0 ? 0 : (m_ObstacleAvoidanceType > 4 ? 4 : m_ObstacleAvoidanceType);
}

void NavMeshAgent::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Loaded values pass through CheckConsistency here before they can reach the crowd.
    UpdateCrowdParams();
}

Ormel::CrowdAgentParams NavMeshAgent::BuildCrowdParams() const
{
    Vector3f scale(1.0f, 1.0f, 1.0f);
    if (GetGameObject() != nullptr)
        if (Transform* transform = GetGameObject()->GetTransform())
            scale = transform->GetWorldScale();
    Ormel::CrowdAgentParams params;
    // The wider of the two horizontal scales sets the radius, without its sign so that mirrored
    // objects keep a size: radius 0.5 under scale (2, 1, -3) gives 1.5. A scale of zero ends at
    // kMinSize.
    const float horizontal = std::fabs(scale.x) > std::fabs(scale.z) ? std::fabs(scale.x) : std::fabs(scale.z);
    params.radius = AtLeastMinimum(m_Radius * horizontal);
    params.height = AtLeastMinimum(m_Height * std::fabs(scale.y));
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    // The order is reversed for the crowd: the stored 0 becomes 99, 50 becomes 49 and 99 becomes
    // 0.
    params.priority = 99 - m_AvoidancePriority;
    params.flags = (uint8_t)((m_ObstacleAvoidanceType != 0 ? Ormel::kCrowdAvoidance : 0) |
                             (m_AutoTraverseOffMeshLink ? Ormel::kCrowdAutoTraverseLinks : 0) |
                             (m_AutoBraking ? Ormel::kCrowdAutoBraking : 0));
    params.avoidanceQuality = (uint8_t)m_ObstacleAvoidanceType;
    params.walkableMask = m_WalkableMask;
    return params;
}

// The settings are clamped even outside the crowd, so the getters return valid values and a later
// CreateInCrowd starts from them.
void NavMeshAgent::UpdateCrowdParams()
{
    CheckConsistency();
    if (Ormel::CrowdManager* crowd = NavigationCrowd(); crowd != nullptr && InCrowd())
        crowd->UpdateAgentParams(m_CrowdHandle, BuildCrowdParams());
}

// Being a local point, the offset follows the object's scale and rotation: an offset of 0.5 on an
// upright object with a y scale of 2 puts the foot 1 unit below the transform. Needs a game
// object.
Vector3f NavMeshAgent::FootPoint() const
{
    return GetGameObject()->GetTransform()->TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f));
}

void NavMeshAgent::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManager())
    {
        // Registration comes first and stays even if joining the crowd fails, so that
        // OnNavMeshChanged can try again once there is a mesh.
        manager->RegisterAgent(*this, m_ManagerIndex);
        CreateInCrowd();
    }
}

void NavMeshAgent::RemoveFromManager()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterAgent(m_ManagerIndex);
}

void NavMeshAgent::CreateInCrowd()
{
    if (!IsWorldPlaying() || InCrowd())
        return;
    NavMeshManager* manager = GetNavMeshManager();
    Ormel::CrowdManager* crowd = NavigationCrowd();
    if (manager == nullptr || crowd == nullptr || manager->GetCrowdNavMeshQuery() == nullptr)
    {
        WarningString("Failed to create agent because there is no valid NavMesh");
        return;
    }
    // A local handle keeps m_CrowdHandle at -1 when the crowd refuses the agent.
    int handle = -1;
    if (!crowd->AddAgent(FootPoint(), BuildCrowdParams(), handle))
    {
        ReportLogMessage("Failed to create agent because it is not close enough to the NavMesh", 0, "", __LINE__,
                         kLogModeWarning, GetInstanceID(), 0);
        return;
    }
    m_CrowdHandle = handle;
    const Ormel::CrowdAgent* agent = crowd->GetAgent(handle);
    // The agent starts with its own polygon as target and its own position as destination, but
    // without kHasDestination, so nothing is planned again until SetDestination is called.
    m_TargetPolygon = agent->corridor.GetFirstPoly();
    m_SteeringTarget = agent->position;
    m_RequestedDestination = agent->position;
    m_Yaw = kInfinity;
    float costs[NavMeshLayers::kLayerCount];
    const NavMeshLayers* layers = GetNavMeshLayers();
    // Without the layers each area costs 1.
    for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
        costs[i] = layers != nullptr ? layers->GetLayer(i).cost : 1.0f;
    crowd->SetAreaCosts(handle, costs, NavMeshLayers::kLayerCount);
}

void NavMeshAgent::RemoveFromCrowd()
{
    if (!InCrowd())
        return;
    if (Ormel::CrowdManager* crowd = NavigationCrowd())
        crowd->RemoveAgent(m_CrowdHandle);
    // Cleared even when the crowd itself is already gone, so the agent never keeps a handle into a
    // crowd that no longer exists.
    m_CrowdHandle = -1;
    m_TargetPolygon = kNoTargetPolygon;
}

// An agent outside the crowd tries to join; one inside is placed again on the changed mesh, or
// leaves the crowd if that fails.
void NavMeshAgent::OnNavMeshChanged()
{
    if (!InCrowd())
    {
        CreateInCrowd();
        return;
    }
    // The old polygon reference must not be compared with references from the changed mesh.
    m_TargetPolygon = kNoTargetPolygon;
    Ormel::CrowdManager* crowd = NavigationCrowd();
    if (crowd == nullptr || !crowd->ReplaceAgent(m_CrowdHandle))
    {
        RemoveFromCrowd();
        return;
    }
    if (m_AutoRepath && (m_RuntimeFlags & kHasDestination) != 0)
        SetDestination(m_RequestedDestination);
}

// Snaps the point to the nearest polygon the agent's filter accepts and hands that to the crowd.
// Returns true only when the crowd took the target; m_SteeringTarget keeps the last accepted one
// otherwise.
bool NavMeshAgent::SetDestination(const Vector3f& point)
{
    Ormel::CrowdManager* crowd = NavigationCrowd();
    if (!InCrowd() || crowd == nullptr)
    {
        ErrorString("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    // Stored before the lookup, so a destination that fails now can still be tried again by the
    // automatic re-planning.
    m_RequestedDestination = point;
    m_RuntimeFlags |= kHasDestination;
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    dtPolyRef found = 0;
    float nearest[3];
    // The lookup can succeed without finding a polygon, hence the separate test for 0.
    if (dtStatusFailed(crowd->GetMainQuery()->findNearestPoly(&point.x, &crowd->GetPlacementExtents().x,
                                                              crowd->GetFilter(m_CrowdHandle), &found, nearest)) ||
        found == 0)
        return false;
    const Vector3f target(nearest[0], nearest[1], nearest[2]);
    // The current path is kept and only its end moved when the target stays on the same polygon
    // and the mesh has not changed since; anything else needs a new path.
    if (m_TargetPolygon == kNoTargetPolygon || m_TargetPolygon != found || IsPathStale())
    {
        if (!crowd->RequestMoveTarget(m_CrowdHandle, found, target))
            return false;
        m_TargetPolygon = found;
    }
    else if (!crowd->AdjustMoveTarget(m_CrowdHandle, m_TargetPolygon, target))
        return false;
    m_SteeringTarget = target;
    return true;
}

float NavMeshAgent::GetRemainingDistance() const
{
    Ormel::CrowdManager* crowd = NavigationCrowd();
    if (!InCrowd() || crowd == nullptr)
    {
        ErrorString("\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.");
        // Infinity keeps a caller from taking an agent outside the crowd for one that has arrived.
        return kInfinity;
    }
    return crowd->GetRemainingDistance(m_CrowdHandle);
}

bool NavMeshAgent::IsOnOffMeshLink() const
{
    const Ormel::CrowdManager* crowd = NavigationCrowd();
    return InCrowd() && crowd != nullptr && crowd->GetAgent(m_CrowdHandle)->state == Ormel::CrowdAgentState::OnLink;
}

bool NavMeshAgent::HasPath() const
{
    const Ormel::CrowdManager* crowd = NavigationCrowd();
    if (!InCrowd() || crowd == nullptr || m_TargetPolygon == kNoTargetPolygon)
        return false;
    const Ormel::CrowdAgent* agent = crowd->GetAgent(m_CrowdHandle);
    // On or at a link the agent counts as having a path whatever its corners; while walking it
    // needs at least one corner ahead.
    return agent->state == Ormel::CrowdAgentState::OnLink || agent->state == Ormel::CrowdAgentState::AtLink ||
           (agent->state == Ormel::CrowdAgentState::Walking && agent->cornerCount > 0);
}

bool NavMeshAgent::IsPathValid() const
{
    const Ormel::CrowdManager* crowd = NavigationCrowd();
    return InCrowd() && crowd != nullptr && crowd->GetAgent(m_CrowdHandle)->corridor.IsValid();
}

bool NavMeshAgent::IsPathPartial() const
{
    const Ormel::CrowdManager* crowd = NavigationCrowd();
    return InCrowd() && crowd != nullptr && crowd->GetAgent(m_CrowdHandle)->corridor.IsPartial();
}

bool NavMeshAgent::IsPathStale() const
{
    NavMeshManager* manager = GetNavMeshManager();
    const Ormel::CrowdManager* crowd = NavigationCrowd();
    // The manager needs no null test of its own: a crowd that is not null was obtained through it.
    if (!InCrowd() || crowd == nullptr || manager->GetCrowdNavMesh() == nullptr)
        return false;
    const int32_t stamp = crowd->GetAgent(m_CrowdHandle)->corridor.GetChangeStamp();
    // A stamp of 0 counts as stale even if the mesh's stamp is 0 as well.
    return stamp == 0 || stamp != manager->GetCrowdNavMesh()->getChangeStamp();
}

dtPolyRef NavMeshAgent::GetCurrentLinkConnection() const
{
    const Ormel::CrowdManager* crowd = NavigationCrowd();
    if (!InCrowd() || crowd == nullptr)
        return 0;
    return crowd->GetLinkTraversal(m_CrowdHandle)->connection;
}

// Ignored without a message when the agent is outside the crowd.
void NavMeshAgent::SetCurrentLinkConnection(dtPolyRef connection)
{
    if (Ormel::CrowdManager* crowd = NavigationCrowd(); crowd != nullptr && InCrowd())
        crowd->SetLinkConnection(m_CrowdHandle, connection);
}

void NavMeshAgent::SetBaseOffset(float offset)
{
    m_BaseOffset = std::isfinite(offset) ? offset : 0.0f;
    const Ormel::CrowdManager* crowd = NavigationCrowd();
    if (!InCrowd() || crowd == nullptr)
        return;
    Transform* transform = GetGameObject()->GetTransform();
    // The crowd agent stays put and the transform moves: with the agent at y 3 on an upright,
    // unscaled object, changing the offset from 0.5 to 1 lifts the transform from 3.5 to 4.
    transform->SetWorldPositionOfLocalPoint(crowd->GetAgent(m_CrowdHandle)->position,
                                            Vector3f(0.0f, -m_BaseOffset, 0.0f));
}

void NavMeshAgent::AfterCrowdStep()
{
    Ormel::CrowdManager* crowd = NavigationCrowd();
    if (!InCrowd() || crowd == nullptr)
        return;
    const float remaining = GetRemainingDistance();
    // The comparison is strict, so a remaining distance equal to the stopping distance does not
    // stop the agent. With a stopping distance of 2 and 1.5 left it stops, provided it has a path.
    const bool within = remaining < m_StoppingDistance && HasPath();
    m_RuntimeFlags = (uint8_t)(within ? m_RuntimeFlags | kWithinStoppingDistance : m_RuntimeFlags & ~kWithinStoppingDistance);
    crowd->SetAgentStopping(m_CrowdHandle, within);
    if (!m_AutoRepath || (m_RuntimeFlags & kHasDestination) == 0)
        return;
    const Ormel::CrowdAgent* agent = crowd->GetAgent(m_CrowdHandle);
    // An invalid path is planned again at once. A partial one waits until the agent is within its
    // radius of the path's end, is not crossing a link and the mesh has changed, since planning on
    // the same mesh would be repeated at every step.
    const bool replan = !IsPathValid() || (IsPathPartial() && agent->state != Ormel::CrowdAgentState::OnLink &&
                                           IsPathStale() && remaining <= agent->params.radius);
    if (replan)
    {
        // Without this an unchanged target polygon could lead SetDestination to adjust the bad
        // path instead of requesting a new one.
        m_TargetPolygon = kNoTargetPolygon;
        SetDestination(m_RequestedDestination);
    }
}

void NavMeshAgent::WriteBackToTransform(float timeStep)
{
    const Ormel::CrowdManager* crowd = NavigationCrowd();
    if (!InCrowd() || crowd == nullptr)
        return;
    const Ormel::CrowdAgent* agent = crowd->GetAgent(m_CrowdHandle);
    Transform* transform = GetGameObject()->GetTransform();
    // Solves for the transform position that brings the foot point onto the crowd agent, the
    // reverse of FootPoint.
    const Vector3f position =
        transform->WorldPositionOfLocalPointTarget(agent->position, Vector3f(0.0f, -m_BaseOffset, 0.0f));
    if (!std::isfinite(m_Yaw))
        m_Yaw = QuaternionToEuler(transform->GetWorldRotation()).y;
    const float vx = agent->velocity.x, vz = agent->velocity.z;
    const float squared = vx * vx + vz * vz;
    // Below a speed of about 0.03 the direction of the velocity means little, so the heading is
    // held.
    if (squared > 0.001f)
    {
        // Heading 0 looks along +z, and a velocity along +x gives a quarter turn.
        float difference = std::atan2(vx, vz) - m_Yaw;
        // Takes the shorter way round: from 170 to -170 degrees the raw difference is -340, which
        // becomes +20. An exact half turn is made positive so that its direction does not flip.
        difference = std::remainder(difference, 2.0f * kPI);
        if (difference <= -kPI)
            difference += 2.0f * kPI;
        const float magnitude = std::fabs(difference);
        // The turn slows as the heading closes in and quickens with speed: 0.5 radians off at
        // speed 3 gives 2 radians per second, just under the limit of about 2.09 from 120 degrees.
        const float rate = magnitude * (std::sqrt(squared) + 1.0f);
        const float limit = m_AngularSpeed * (kPI / 180.0f);
        float turn = (rate < limit ? rate : limit) * timeStep;
        // A long time step must not carry the heading past its goal.
        turn = turn < magnitude ? turn : magnitude;
        m_Yaw += difference < 0.0f ? -turn : turn;
    }
    // A rotation about the y axis alone, so any tilt of the object is dropped at each write-back.
    const Quaternionf rotation(0.0f, std::sin(m_Yaw * 0.5f), 0.0f, std::cos(m_Yaw * 0.5f));
    transform->SetWorldPositionAndRotationNoNotify(position, rotation);
    // The agent must not hear its own write-back as a teleport.
    MessageRegistry* registry = GetMessageRegistry();
    // The switch works on the agent class, not on this one agent, so it must be turned on again
    // right after the message is sent. Other listeners still hear of the move.
    if (registry != nullptr)
        registry->SetMessageCallbackEnabled(kClassNavMeshAgent, kTransformChanged.messageID, false);
    transform->SendChanged(kPositionChanged | kRotationChanged);
    if (registry != nullptr)
        registry->SetMessageCallbackEnabled(kClassNavMeshAgent, kTransformChanged.messageID, true);
}

void NavMeshAgent::TransformChanged(int mask)
{
    Ormel::CrowdManager* crowd = NavigationCrowd();
    if (!InCrowd() || crowd == nullptr)
        return;
    if (mask & kPositionChanged)
        crowd->MoveAgent(m_CrowdHandle, FootPoint());
    // The next write-back then starts from the rotation the object was given instead of turning on
    // from the old heading.
    if (mask & kRotationChanged)
        m_Yaw = kInfinity;
    if (mask & kScaleChanged)
        UpdateCrowdParams();
}

void NavMeshAgent::InitializeClass()
{
    // The parameter type must agree with the int32_t that the handler reads from the message.
    RegisterMessageHandler(kClassNavMeshAgent, kTransformChanged, OnNavMeshAgentTransformChanged,
                           kMessageParameterInt);
}

// Names and order make up the stored form, so "avoidancePriority" has to stay without the prefix
// the others carry. The crowd handle, targets and runtime flags are not stored.
template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // Pads after the three bools so that the height starts on an aligned position.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}

ORMEL_IMPLEMENT_TRANSFER(NavMeshAgent)
ORMEL_IMPLEMENT_CLASS(NavMeshAgent, NavMeshAgent::InitializeClass, nullptr, nullptr);
