#pragma once
// An obstacle that navigation agents go around. Without carving it is an avoidance obstacle
// of the crowd: a cylinder (radius and height scaled with the object) moving with its
// transform and the velocity physics reports. With carving (m_Carve) it instead cuts its box,
// widened by the agents' radius and height, out of the navigation mesh: the navigation
// manager's carving pass re-cuts the tiles under it once it has moved, turned or scaled by
// more than its move threshold since the last cut, and restores them when it goes.
//
// Its game object's supported messages always carry the obstacle bit, which makes physics
// send it "OnDidVelocityChange".

#include <cstdint>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

class NavMeshObstacle : public Behaviour
{
    ORMEL_DECLARE_OBJECT(NavMeshObstacle, Behaviour)
    // After the behaviour's part: "m_Radius", "m_Height", "m_MoveThreshold", "m_Carve".
    ORMEL_DECLARE_SERIALIZE(NavMeshObstacle)
public:
    static constexpr float kMinSize = 0.00001f;
    // Change flags: what changed since the last cut; bit 3 re-cuts whatever the threshold.
    enum ChangeFlags : int
    {
        kChangedPosition = 1,
        kChangedRotation = 2,
        kChangedScale = 4,
        kForceCarve = 8,
    };

    explicit NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~NavMeshObstacle() override;

    uint32_t GetSupportedMessages() override { return kSupportsNavMeshObstacle; }
    void Reset() override;
    // Radius 0.5 and height 2: fitting to the object's bounds needs the renderers, which sit
    // beside navigation.
    void ResetDefaults() override;
    // Radius and height at least 0.00001 (and finite); the move threshold 0 unless positive.
    void CheckConsistency() override;
    void AfterLoad(AfterLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void SetRadius(float radius);
    void SetHeight(float height);
    void SetMoveThreshold(float threshold);
    void SetCarving(bool carve);
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    float GetMoveThreshold() const { return m_MoveThreshold; }
    bool GetCarving() const { return m_Carve; }
    const Vector3f& GetVelocity() const { return m_Velocity; }

    void JoinCrowd();
    void LeaveCrowd();
    // With carving on and no carving entry, takes one and leaves the crowd; with carving off
    // and an entry, gives it up (its tiles are restored) and joins the crowd.
    void UpdateCarvingRegistration();
    // After a mesh load: into the crowd (carving ones that already had an entry too) and
    // re-cut; a carving one without an entry takes one.
    void OnNavMeshLoaded();
    bool InCrowd() const { return m_CrowdHandle != -1; }
    int GetCrowdHandle() const { return m_CrowdHandle; }
    int& GetManagerIndexRef() { return m_ManagerIndex; }
    int& GetCarvingIndexRef() { return m_CarvingIndex; }

    // "OnTransformChanged" and "OnDidVelocityChange".
    void TransformChanged(int mask);
    void VelocityChanged(const Vector3f& velocity);
    static void InitializeClass();

    // The carving pass's view of the obstacle: whether it must be cut again, and the pose it
    // was cut at (stored by MarkCarved, which clears the change flags).
    bool NeedsRecarve(const Vector3f& halfSize) const;
    void MarkCarved(float halfSizeSquared);
    int GetChangeFlags() const { return m_ChangeFlags; }
    const Vector3f& GetCarvedPosition() const { return m_CarvedPosition; }

private:
    void UpdateCrowdShape();

    int m_ManagerIndex = -1;
    int m_CrowdHandle = -1;
    float m_Radius;
    float m_Height;
    Vector3f m_Velocity;
    float m_MoveThreshold;
    Vector3f m_CarvedPosition;
    Quaternionf m_CarvedRotation;
    Vector3f m_CarvedScale;
    float m_BoxSizeSquared = 0.0f;
    int m_ChangeFlags = kForceCarve;
    int m_CarvingIndex = -1;
    bool m_Carve;
};
