#pragma once
// The component that puts a game object into the crowd. While it is enabled, the world plays
// and a navigation mesh is loaded, it keeps one crowd agent whose parameters follow its
// stored settings and the object's scale; every frame the navigation manager has it stop
// inside its stopping distance, re-plan a path that went bad and write the crowd agent's
// position and a turned heading back to the transform. Moving the transform by other means
// teleports the crowd agent.
//
// The foot point, the transform's local point (0, -base offset, 0), is where the crowd agent
// stands.

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/NavMeshCore.h"
#include "Runtime/Scene/Behaviour.h"

namespace Ormel
{
struct CrowdAgentParams;
}

class NavMeshAgent : public Behaviour
{
    ORMEL_DECLARE_OBJECT(NavMeshAgent, Behaviour)
    ORMEL_DECLARE_SERIALIZE(NavMeshAgent)
public:
    // The largest speed an agent keeps; the smallest radius and height.
    static constexpr float kMaxSpeed = 1e15f;
    static constexpr float kMinSize = 0.00001f;

    explicit NavMeshAgent(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    void Reset() override;
    // Radius 0.5, height 2 and base offset 0: fitting to the object's bounds needs the
    // renderers, which sit beside navigation.
    void ResetDefaults() override;
    // Priority into 0 to 99, speed into 0 to 1e15 (a value that is not a number becomes 0),
    // stopping distance, acceleration and angular speed 0 unless positive, radius and height
    // at least 0.00001 (and finite), base offset finite.
    void CheckConsistency() override;
    void AfterLoad(AfterLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    bool SetDestination(const Vector3f& point);
    float GetRemainingDistance() const;
    bool IsOnOffMeshLink() const;
    bool HasPath() const;
    bool IsPathValid() const;
    bool IsPathPartial() const;
    bool IsPathStale() const;
    dtPolyRef GetCurrentLinkConnection() const;
    void SetCurrentLinkConnection(dtPolyRef connection);
    void SetBaseOffset(float offset);
    void UpdateCrowdParams();
    Ormel::CrowdAgentParams BuildCrowdParams() const;

    // Called by the navigation manager.
    void OnNavMeshChanged();
    void RemoveFromCrowd();
    void AfterCrowdStep();
    void WriteBackToTransform(float timeStep);
    int& GetManagerIndexRef() { return m_ManagerIndex; }

    // "OnTransformChanged": a moved position teleports the crowd agent, a turn makes the
    // heading be read again, a scale rebuilds the parameters.
    void TransformChanged(int mask);
    static void InitializeClass();

    int GetCrowdHandle() const { return m_CrowdHandle; }
    bool InCrowd() const { return m_CrowdHandle != -1; }
    const Vector3f& GetSteeringTarget() const { return m_SteeringTarget; }
    bool IsWithinStoppingDistance() const { return (m_RuntimeFlags & kWithinStoppingDistance) != 0; }
    float GetYaw() const { return m_Yaw; }

    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    float GetBaseOffset() const { return m_BaseOffset; }
    float GetSpeed() const { return m_Speed; }
    float GetAngularSpeed() const { return m_AngularSpeed; }
    float GetAcceleration() const { return m_Acceleration; }
    float GetStoppingDistance() const { return m_StoppingDistance; }
    int GetAvoidancePriority() const { return m_AvoidancePriority; }
    int GetObstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetRadius(float value) { m_Radius = value; UpdateCrowdParams(); }
    void SetHeight(float value) { m_Height = value; UpdateCrowdParams(); }
    void SetSpeed(float value) { m_Speed = value; UpdateCrowdParams(); }
    void SetAngularSpeed(float value) { m_AngularSpeed = value; CheckConsistency(); }
    void SetAcceleration(float value) { m_Acceleration = value; UpdateCrowdParams(); }
    void SetStoppingDistance(float value) { m_StoppingDistance = value; CheckConsistency(); }
    void SetAvoidancePriority(int value) { m_AvoidancePriority = value; UpdateCrowdParams(); }
    void SetObstacleAvoidanceType(int value) { m_ObstacleAvoidanceType = value; UpdateCrowdParams(); }
    void SetAutoBraking(bool value) { m_AutoBraking = value; UpdateCrowdParams(); }
    void SetAutoRepath(bool value) { m_AutoRepath = value; }

private:
    enum RuntimeFlags : uint8_t
    {
        kWithinStoppingDistance = 1u << 2,
        kHasDestination = 1u << 5,
    };

    void CreateInCrowd();
    Vector3f FootPoint() const;

    Vector3f m_SteeringTarget;
    Vector3f m_RequestedDestination;
    float m_Radius;
    float m_Height;
    float m_BaseOffset;
    float m_Speed;
    float m_AngularSpeed;
    float m_Yaw;
    float m_Acceleration;
    float m_StoppingDistance;
    int m_CrowdHandle = -1;
    int m_ManagerIndex = -1;
    dtPolyRef m_TargetPolygon;
    int m_ObstacleAvoidanceType;
    uint32_t m_WalkableMask;
    int m_AvoidancePriority;
    bool m_AutoTraverseOffMeshLink;
    bool m_AutoBraking;
    bool m_AutoRepath;
    uint8_t m_RuntimeFlags = 0;
};
