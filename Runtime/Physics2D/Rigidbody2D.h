#pragma once
// The component that puts a game object under 2D simulation. It owns one dynamic or
// kinematic body of the 2D world while it is active, keeps the body in step with the
// transform when scripts, parents or the animator move the game object, and carries the
// fixtures of its game object's colliders and of those below it that have no rigid body of
// their own. The 2D manager writes the body's pose back after every fixed step.
//
// The body's mass is the stored mass, whatever the fixtures' shapes: the library's own
// mass computation from densities is replaced after every recomputation it makes.

#include <cstdint>

#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Scene/Component.h"

class b2Body;
struct RootMotionData;

class Rigidbody2D : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Rigidbody2D, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(Rigidbody2D)
public:
    enum Interpolation : uint8_t
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2
    };
    enum SleepingMode : uint8_t
    {
        kNeverSleep = 0,
        kStartAwake = 1,
        kStartAsleep = 2
    };
    enum CollisionDetection : uint8_t
    {
        kDiscrete = 0,
        kContinuous = 1
    };

    static constexpr float kMinimumMass = 0.0001f;
    static constexpr float kMaximumValue = 1000000.0f;

    explicit Rigidbody2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Rigidbody2D() override;

    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Releases the body.
    void Deactivate(DeactivateOperation operation) override;

    // Makes the body when there is none: at the transform's pose on an active game object.
    void CreateBody();
    // Moves the colliders on the body to the next rigid body up or to the ground body (on
    // an active game object) or destroys their fixtures, releases the joints and the body.
    void ReleaseBody(DeactivateOperation operation);

    void TransformChanged(int mask);
    void AnimatorMove(RootMotionData& motion);

    void SetGravityScale(float scale);
    void SetIsKinematic(bool kinematic);
    void SetSleepingMode(int mode);

    // Every enabled collider of the game object and below rebuilds, so that it moves onto
    // this body.
    void RecreateColliders();
    // The 2D joints attached to the body rebuild themselves.
    void RefreshJoints();
    // Back to the origin with angle 0 and zero velocities.
    void ResetInvalidPose();
    // Turns the body towards the angle (radians) within one fixed step, overriding its
    // angular velocity and damping until the next step's write-back.
    void SetAngularVelocityTarget(float targetAngle);
    // Ends a pending animator turn: the saved angular velocity and the stored damping return.
    void EndAnimatorTurn();
    // The mass data of a dynamic body: the stored mass, and the shapes' centre and inertia
    // with the trigger fixtures left out. The library recomputes the mass from densities
    // whenever fixtures, the type or the fixed rotation change; this replaces it.
    void UpdateMassData();

    b2Body* GetBody() const { return m_Body; }
    float GetMass() const { return m_Mass; }
    float GetLinearDrag() const { return m_LinearDrag; }
    float GetAngularDrag() const { return m_AngularDrag; }
    float GetGravityScale() const { return m_GravityScale; }
    bool GetFixedAngle() const { return m_FixedAngle; }
    bool GetIsKinematic() const { return m_IsKinematic; }
    Interpolation GetInterpolation() const { return (Interpolation)m_Interpolate; }
    SleepingMode GetSleepingMode() const { return (SleepingMode)m_SleepingMode; }
    CollisionDetection GetCollisionDetection() const { return (CollisionDetection)m_CollisionDetection; }

    // The depth list the manager keeps the rigid body in; -1 in none.
    int GetDepthListIndex() const { return m_DepthListIndex; }
    void SetDepthListIndex(int index) { m_DepthListIndex = index; }
    Rigidbody2DMotionRecord& GetMotionRecord() { return m_Motion; }
    // The module stops: the world with the body is gone, the links are only dropped.
    void ForgetBody();

    // Registers the message handlers: the class's initialisation hook.
    static void InitializeClass();

private:
    void ClampStoredValues();
    // The stored values that a load changes, applied to the body.
    void ApplyStoredValues();

    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    bool m_FixedAngle;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    uint8_t m_SleepingMode;
    uint8_t m_CollisionDetection;

    b2Body* m_Body;
    int32_t m_DepthListIndex;
    Rigidbody2DMotionRecord m_Motion;
};

// The rigid body that carries the colliders of a game object: its own (exactly class 50)
// unless excluded or on an inactive game object, else the nearest ancestor's that passes the
// same test; null when none does.
Rigidbody2D* FindAttachedRigidbody2D(Ormel::GameObject& gameObject, Rigidbody2D* excluded);
// The mass data of the body's rigid body after the library recomputed it; nothing for a
// body without one (the ground body).
void UpdateBodyMassData(b2Body* body);
