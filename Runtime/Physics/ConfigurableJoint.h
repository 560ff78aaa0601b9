#pragma once
// The configurable joint: the kit's six-degree joint whole. Each of the three linear and three
// angular motions is locked, limited or free; the limited ones stop at soft limits; six drives
// pull towards target positions, orientations and velocities, the twist and swing drives or
// the slerp drive turning the rotation; projection puts bodies that drift too far back. Its
// axes may be given in the world instead of the game object's space, and the two bodies may
// swap places in the kit joint.

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Physics/Joint.h"

namespace Ormel
{
class ConfigurableJoint : public Joint
{
    ORMEL_DECLARE_OBJECT(ConfigurableJoint, Joint)
    ORMEL_DECLARE_SERIALIZE(ConfigurableJoint)
public:
    explicit ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // The joint base's reset, then every motion free, no limits, drives off, projection off at
    // 0.1 units and 5 degrees, targets at rest, the secondary axis (0, 1, 0).
    void Reset() override;
    // The secondary axis is the normal; in world space the axes are not turned by the game
    // object.
    void GetWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    // A kit joint still broken after its settings were loaded is replaced by a new one.
    void Create() override;
    void ApplyFrames(int mask) override;
    void SetEnableCollision(bool enable) override;
    // Stores the secondary axis, then the kit joint's axes follow.
    virtual void SetSecondaryAxis(const Vector3f& axis);

    const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }
    bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
    bool GetSwapBodies() const { return m_SwapBodies; }
    int GetRotationDriveMode() const { return m_RotationDriveMode; }

private:
    // The kit's descriptor from the stored settings.
    void FillDescriptor(physkit::D6JointDesc& desc) const;
    // The own body's slot in the kit joint.
    int OwnSlot() const { return m_SwapBodies ? 1 : 0; }

    int32_t m_XMotion, m_YMotion, m_ZMotion;
    int32_t m_AngularXMotion, m_AngularYMotion, m_AngularZMotion;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    JointDrive m_AngularYZDrive, m_AngularXDrive, m_SlerpDrive;
    int32_t m_ProjectionMode;
    float m_ProjectionDistance;
    float m_ProjectionAngle;
    int32_t m_RotationDriveMode;
    bool m_ConfiguredInWorldSpace;
    bool m_SwapBodies;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetVelocity;
    Vector3f m_TargetAngularVelocity;
    Vector3f m_SecondaryAxis;
};
} // namespace Ormel
