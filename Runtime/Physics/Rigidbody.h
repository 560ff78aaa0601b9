#pragma once
// A rigid body: puts its game object under the physics kit's control through one dynamic
// kit actor. The actor lives in the main scene while the game object is active and waits
// in the inactive scene, state kept, while it is not. The fixed step writes the actor's
// pose back into the transform; a kinematic body follows its transform instead.
//
// Setters store the field and apply it to the actor when there is one. Without the kit SDK
// no actor is ever created.

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/PhysicsLists.h"

class Collider;
namespace physkit
{
class Actor;
}

// What an animator with root motion hands the body (OnAnimatorMoveBuiltin).
typedef RootMotionData AnimatorMoveRecord;

class Rigidbody : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Rigidbody, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(Rigidbody)
public:
    enum CollisionDetectionMode
    {
        kDiscrete = 0,
        kContinuous = 1,
        kContinuousDynamic = 2
    };
    enum InterpolationMode
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2
    };
    // The kit's freeze flags: position x, y, z, rotation x, y, z.
    static constexpr int32_t kFreezeFlags = 126;
    static constexpr int32_t kFreezeRotationFlags = 16 | 32 | 64;
    static constexpr float kEngineWakeCounter = 0.4f;

    explicit Rigidbody(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Rigidbody() override;

    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SupportedMessagesChanged(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    // ---- Life of the actor -----------------------------------------------------------------
    // Creates the actor in the main scene (active) or the inactive scene, or moves it there.
    void CreateActor(bool active);
    void ReleaseActor(bool recreateColliders);
    void SetPoseFromTransform();
    void UpdateInterpolationNode();
    void UpdateDepth();
    physkit::Actor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }

    // ---- Properties ------------------------------------------------------------------------
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    int32_t GetConstraints() const { return m_Constraints; }
    void SetConstraints(int32_t bits);
    void SetFreezeRotation(bool freeze);
    int32_t GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int32_t mode);
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int mode);
    void SetCenterOfMass(const Vector3f& position);
    Vector3f GetCenterOfMass() const;
    bool GetTransformDriven() const { return m_TransformDriven != 0; }

    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // ---- Forces (modes: force 0, impulse 1, velocity change 2, acceleration 5) -------------
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);
    // The closest point of the body's shapes' world boxes and its squared distance; the
    // centre of mass without shapes.
    void ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& squaredDistance) const;

    // From its shapes, unless a centre of mass was set: mass, centre and inertia of the
    // solid shapes, or the stored mass at the body's origin without any.
    void UpdateMassDistribution();

    // ---- Messages --------------------------------------------------------------------------
    void TransformChanged(int mask);
    void ApplyRootMotion(AnimatorMoveRecord& record);

    RigidbodyOrderingLink& GetOrderingLink() { return m_OrderingLink; }
    InterpolationNode* GetInterpolationNode() const { return m_InterpolationNode; }

    static void InitializeClass();

private:
    // A mass of at least 0.0000001, drags the kit takes, known modes and freeze bits only.
    void SanitizeStoredValues();
    void WakeActor();
    // The colliders whose shapes are on the actor.
    void CollectColliders(dynamic_array<Collider*>& colliders) const;

    RigidbodyOrderingLink m_OrderingLink;
    physkit::Actor* m_Actor;
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_InMainScene;
    bool m_AutomaticMassDistribution;
    bool m_UseGravity;
    bool m_IsKinematic;
    int32_t m_Constraints;
    int32_t m_CollisionDetection;
    int32_t m_AppliedCollisionDetection;
    uint8_t m_Interpolate;
    int32_t m_TransformDriven;
    InterpolationNode* m_InterpolationNode;
};
