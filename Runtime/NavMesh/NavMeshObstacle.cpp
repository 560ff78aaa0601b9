/*
 * Presents a scene object to navigation either as a moving crowd obstacle that agents steer around
 * or as a shape carved out of the mesh. Registering with the manager joins the crowd, and gaining
 * a carving entry leaves it again. Transform messages update the crowd obstacle at once but only
 * collect change flags for carving. NeedsRecarve weighs those flags against the pose saved by
 * MarkCarved, which then clears them. The manager, carving and crowd indexes are each -1 while the
 * obstacle is not held there.
 */
#include "Runtime/NavMesh/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/NavMesh/Crowd.h"
#include "Runtime/NavMesh/NavMeshCarving.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// The crowd counts as present only while it has a query, which is while a mesh is loaded.
Ormel::CrowdManager* ObstacleCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr && manager->GetCrowdNavMeshQuery() != nullptr ? manager->GetCrowdManager() : nullptr;
}

// NaN, infinities and values that are too small all become kMinSize, so the sizes stored through
// here are finite and positive.
float ObstacleMinimum(float value)
{
    return std::isfinite(value) && value >= NavMeshObstacle::kMinSize ? value : NavMeshObstacle::kMinSize;
}

Transform* ObstacleTransform(const NavMeshObstacle& obstacle)
{
    return obstacle.GetGameObject() != nullptr ? obstacle.GetGameObject()->GetTransform() : nullptr;
}

void OnObstacleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshObstacle*>(receiver)->TransformChanged(data.GetData<int32_t>());
}

void OnObstacleVelocityChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshObstacle*>(receiver)->VelocityChanged(*data.GetData<const Vector3f*>());
}
} // namespace

NavMeshObstacle::NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Velocity(0.0f, 0.0f, 0.0f), m_CarvedPosition(0.0f, 0.0f, 0.0f),
      m_CarvedRotation(0.0f, 0.0f, 0.0f, 0.0f), m_CarvedScale(0.0f, 0.0f, 0.0f)
{
    Reset();
}

NavMeshObstacle::~NavMeshObstacle()
{
    // A component destroyed while registered (its scene going with the manager still there)
    // must not leave the manager or the carving state pointing at it.
    if (m_ManagerIndex != -1 || m_CarvingIndex != -1 || m_CrowdHandle != -1)
        RemoveFromManager();
}

void NavMeshObstacle::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_MoveThreshold = 0.0f;
    m_Carve = false;
}

// Goes through the setters so that an obstacle already in the crowd is resized too, while Reset
// writes the fields only. The move threshold and the carve flag are left alone.
void NavMeshObstacle::ResetDefaults()
{
    SetRadius(0.5f);
    SetHeight(2.0f);
}

void NavMeshObstacle::CheckConsistency()
{
    Super::CheckConsistency();
    m_Radius = ObstacleMinimum(m_Radius);
    m_Height = ObstacleMinimum(m_Height);
    // Written as a negated comparison so that NaN also becomes 0.
    if (!(m_MoveThreshold > 0.0f))
        m_MoveThreshold = 0.0f;
}

void NavMeshObstacle::AfterLoad(AfterLoadMode mode)
{
    // The values are repaired first because the calls below pass them on to the crowd.
    CheckConsistency();
    Super::AfterLoad(mode);
    // Loading into a registered obstacle may have switched m_Carve, so its carving entry is added
    // or removed to match.
    if (m_ManagerIndex != -1)
        UpdateCarvingRegistration();
    if (InCrowd())
        UpdateCrowdShape();
}

void NavMeshObstacle::AddToManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr)
        return;
    if (m_ManagerIndex == -1)
        manager->RegisterObstacle(*this, m_ManagerIndex);
    // The crowd comes first: if the next call gives the obstacle a carving entry, it also takes it
    // out of the crowd again.
    JoinCrowd();
    UpdateCarvingRegistration();
}

void NavMeshObstacle::RemoveFromManager()
{
    LeaveCrowd();
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr)
    {
        // Without a manager there are no lists to leave, so only the indexes are cleared.
        m_ManagerIndex = -1;
        m_CarvingIndex = -1;
        return;
    }
    manager->UnregisterObstacle(m_ManagerIndex);
    if (m_CarvingIndex != -1)
    {
        if (NavMeshCarving* carving = manager->GetCarving())
            carving->RemoveEntry(m_CarvingIndex);
        m_CarvingIndex = -1;
    }
}

void NavMeshObstacle::SetRadius(float radius)
{
    m_Radius = ObstacleMinimum(radius);
    if (InCrowd())
        UpdateCrowdShape();
}

void NavMeshObstacle::SetHeight(float height)
{
    m_Height = ObstacleMinimum(height);
    if (InCrowd())
        UpdateCrowdShape();
}

void NavMeshObstacle::SetMoveThreshold(float threshold)
{
    // NaN fails the comparison and becomes 0, as in CheckConsistency.
    m_MoveThreshold = threshold > 0.0f ? threshold : 0.0f;
}

void NavMeshObstacle::SetCarving(bool carve)
{
    m_Carve = carve;
    if (m_ManagerIndex != -1)
        UpdateCarvingRegistration();
}

void NavMeshObstacle::UpdateCrowdShape()
{
    Ormel::CrowdManager* crowd = ObstacleCrowd();
    Transform* transform = ObstacleTransform(*this);
    if (crowd == nullptr || transform == nullptr || !InCrowd())
        return;
    const Vector3f scale = transform->GetWorldScale();
    crowd->SetObstaclePosition(m_CrowdHandle, transform->GetWorldPosition());
    // The crowd takes one radius, so the larger horizontal scale decides it, and signs are dropped
    // for mirrored objects. Radius 0.5 and height 2 under a scale of (2, 3, -4) give radius 2 and
    // height 6.
    crowd->SetObstacleSize(m_CrowdHandle, m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)),
                           m_Height * std::fabs(scale.y));
}

void NavMeshObstacle::JoinCrowd()
{
    if (!IsWorldPlaying() || InCrowd())
        return;
    Ormel::CrowdManager* crowd = ObstacleCrowd();
    int handle = -1;
    // If the crowd cannot add the obstacle, the handle stays -1 and the next mesh load tries
    // again.
    if (crowd == nullptr || !crowd->AddObstacle(handle))
        return;
    // Stored before the shape update, which passes m_CrowdHandle to the crowd.
    m_CrowdHandle = handle;
    UpdateCrowdShape();
}

void NavMeshObstacle::LeaveCrowd()
{
    if (!InCrowd())
        return;
    if (Ormel::CrowdManager* crowd = ObstacleCrowd())
        crowd->RemoveObstacle(m_CrowdHandle);
    // Cleared even when the crowd is already gone, so a stale handle is not used with a later
    // crowd.
    m_CrowdHandle = -1;
}

void NavMeshObstacle::UpdateCarvingRegistration()
{
    NavMeshManager* manager = GetNavMeshManager();
    NavMeshCarving* carving = manager != nullptr ? manager->GetCarving() : nullptr;
    if (carving == nullptr)
        return;
    // Acts only when the flag and the entry disagree, so repeated calls do no harm. Gaining an
    // entry leaves the crowd and losing it joins again.
    if (m_Carve && m_CarvingIndex == -1)
    {
        m_CarvingIndex = carving->AddEntry(*this);
        LeaveCrowd();
        // Makes the next NeedsRecarve answer true whatever the move threshold, since no earlier
        // carved pose applies to a new entry.
        m_ChangeFlags |= kForceCarve;
    }
    else if (!m_Carve && m_CarvingIndex != -1)
    {
        carving->RemoveEntry(m_CarvingIndex);
        m_CarvingIndex = -1;
        JoinCrowd();
        m_ChangeFlags |= kForceCarve;
    }
}

void NavMeshObstacle::OnNavMeshLoaded()
{
    if (!InCrowd())
        JoinCrowd();
    // An obstacle registered before the first mesh load found no carving state then: it takes
    // its entry now (and is no avoidance obstacle), or it would never carve.
    if (m_Carve && m_CarvingIndex == -1)
        UpdateCarvingRegistration();
    // A newly loaded mesh does not hold this obstacle's cut, so it must be carved even if the
    // obstacle has not moved.
    m_ChangeFlags |= kForceCarve;
}

void NavMeshObstacle::TransformChanged(int mask)
{
    // Flags add up over several messages until MarkCarved clears them, and they are kept whether
    // or not the obstacle is in the crowd.
    if (mask & kPositionChanged)
        m_ChangeFlags |= kChangedPosition;
    if (mask & kRotationChanged)
        m_ChangeFlags |= kChangedRotation;
    if (mask & kScaleChanged)
        m_ChangeFlags |= kChangedScale;
    // Rotation does not matter here: the crowd is given only a position, a radius and a height.
    if (!InCrowd() || (mask & (kPositionChanged | kScaleChanged)) == 0)
        return;
    Ormel::CrowdManager* crowd = ObstacleCrowd();
    Transform* transform = ObstacleTransform(*this);
    if (crowd == nullptr || transform == nullptr)
        return;
    if (mask & kPositionChanged)
        crowd->SetObstaclePosition(m_CrowdHandle, transform->GetWorldPosition());
    if (mask & kScaleChanged)
        UpdateCrowdShape();
}

void NavMeshObstacle::VelocityChanged(const Vector3f& velocity)
{
    m_Velocity = velocity;
    if (Ormel::CrowdManager* crowd = ObstacleCrowd(); crowd != nullptr && InCrowd())
        crowd->SetObstacleVelocity(m_CrowdHandle, velocity);
}

// Differences are measured from the last carved pose and not from the last frame, so slow drift
// adds up until it passes the threshold. Each test runs only if its flag is set, and a difference
// equal to the threshold does not count.
bool NavMeshObstacle::NeedsRecarve(const Vector3f& halfSize) const
{
    if (m_ChangeFlags == 0)
        return false;
    if (m_ChangeFlags & kForceCarve)
        return true;
    Transform* transform = ObstacleTransform(*this);
    if (transform == nullptr)
        return false;
    if ((m_ChangeFlags & kChangedPosition) &&
        Magnitude(transform->GetWorldPosition() - m_CarvedPosition) > m_MoveThreshold)
        return true;
    const float size = Magnitude(halfSize);
    if (m_ChangeFlags & kChangedRotation)
    {
        // A quaternion and its negative are the same rotation, hence the absolute value. Rounding
        // can push the product above 1, where acos would give NaN, hence the limit.
        const float cosine = std::min(std::fabs(Dot(m_CarvedRotation, transform->GetWorldRotation())), 1.0f);
        // Angle times size estimates how far a corner swings. A quarter turn is about 1.57
        // radians; with a half size of length 1 and a carved scale of (1, 1, 1), whose length is
        // about 1.73, the result is about 2.72.
        if (2.0f * std::acos(cosine) * size * Magnitude(m_CarvedScale) > m_MoveThreshold)
            return true;
    }
    // With a half size of length 1, growing from scale (1, 1, 1) to (1, 2, 1) counts as a move of
    // 1.
    if ((m_ChangeFlags & kChangedScale) &&
        size * Magnitude(m_CarvedScale - transform->GetWorldScale()) > m_MoveThreshold)
        return true;
    return false;
}

// Makes the current pose the base for the next NeedsRecarve. Without a transform the old pose
// stays, but the flags are cleared all the same.
void NavMeshObstacle::MarkCarved(float halfSizeSquared)
{
    if (Transform* transform = ObstacleTransform(*this))
    {
        m_CarvedPosition = transform->GetWorldPosition();
        m_CarvedRotation = transform->GetWorldRotation();
        m_CarvedScale = transform->GetWorldScale();
    }
    m_BoxSizeSquared = halfSizeSquared;
    m_ChangeFlags = 0;
}

void NavMeshObstacle::InitializeClass()
{
    // The parameter kinds must match what the handlers read from the message: an integer mask here
    // and a pointer to a vector for the velocity.
    RegisterMessageHandler(kClassNavMeshObstacle, kTransformChanged, OnObstacleTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(kClassNavMeshObstacle, kDidVelocityChange, OnObstacleVelocityChanged,
                           kMessageParameterVelocity);
}

template <class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
    // Aligns the stream after the trailing bool, so what follows starts on a boundary.
    transfer.Align();
}

ORMEL_IMPLEMENT_TRANSFER(NavMeshObstacle)
ORMEL_IMPLEMENT_CLASS(NavMeshObstacle, NavMeshObstacle::InitializeClass, nullptr, nullptr);
