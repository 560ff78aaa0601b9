#pragma once
// The wheel collider: a kit wheel shape on the actor of the rigid body above it, which the kit
// simulates as a suspension (spring and damper along the wheel's travel) and two tires (slip
// curves along and across the ground). It collides with nothing itself and takes no material
// and no trigger flag. Settings are stored unscaled and reach a live shape at once; the
// brake torque lives only in the shape and is lost whenever the shape is made again.

#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"

// A tire's slip curve: force rising to the extremum, falling to the asymptote, flat beyond,
// times the stiffness factor. The kit evaluates it.
struct WheelFrictionCurve
{
    // The kit's own defaults.
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;

    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(extremumSlip, "extremumSlip", 0x800);
        transfer.Transfer(extremumValue, "extremumValue", 0x800);
        transfer.Transfer(asymptoteSlip, "asymptoteSlip", 0x800);
        transfer.Transfer(asymptoteValue, "asymptoteValue", 0x800);
        transfer.Transfer(stiffnessFactor, "stiffnessFactor", 0x800);
    }
    bool operator!=(const WheelFrictionCurve& other) const
    {
        return extremumSlip != other.extremumSlip || extremumValue != other.extremumValue ||
               asymptoteSlip != other.asymptoteSlip || asymptoteValue != other.asymptoteValue ||
               stiffnessFactor != other.stiffnessFactor;
    }
};

// The ground under a wheel; the layout of the script's WheelHit.
struct WheelHit
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force;
    float forwardSlip;
    float sidewaysSlip;
    // The owner of the shape touched.
    Collider* collider;
};

class WheelCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(WheelCollider, Collider)
    ORMEL_DECLARE_SERIALIZE(WheelCollider)
public:
    explicit WheelCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // A live shape takes every stored value again, then the base's step.
    void AfterLoad(AfterLoadMode mode) override;
    // Radius 1, travel 0.1, spring (1, 0, 0), mass 1, both curves (1, 20000, 2, 10000, 1).
    void Reset() override;
    bool SupportsMaterial() const override { return false; }
    // Clears the trigger flag; without a rigid body above, logs "WheelCollider requires an
    // attached Rigidbody to function." and makes nothing.
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose) override;
    // Re-poses the shape (in its body's frame, or in the world without one), resizes it on a
    // scale change and wakes its actor. It stays on the actor it was made on, whatever the
    // hierarchy does, until it is made again.
    void TransformChanged(int32_t mask) override;
    void SetGlobalPoseFromTransform() override;

    // ---- Settings: stored, and set on a live shape, whose actor is then woken ---------------
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float distance);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    float GetMass() const { return m_Mass; }
    // At least 0.00001.
    void SetMass(float mass);
    // The shape's own: nothing without a shape.
    void SetBrakeTorque(float torque);
    float GetBrakeTorque() const;

    // ---- The shape's state ------------------------------------------------------------------
    bool IsGrounded() const;
    // False, with the record untouched, without a shape or in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Revolutions per minute of the axle; 0 without a shape.
    float GetRpm() const;

    // What the kit gets under the lossy world scale's y: |value × y|, at least 0.00001.
    float GetKitRadius() const;
    float GetKitSuspensionTravel() const;

    static void InitializeClass();

protected:
    // Centre, radius (the half height) and travel (a tenth of it) from the bounds, or the
    // defaults; both curves (1, 20000, 2, 10000, 1).
    void FitToBounds(const AABB* bounds) override;

private:
    void WakeShapeActor();

    Vector3f m_Center;
    JointSpring m_SuspensionSpring;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius;
    float m_SuspensionDistance;
    float m_Mass;
};
