#pragma once
// The character (ragdoll) joint: the bodies keep their anchors together, the twist about the
// primary axis stays between a low and a high limit and the swing about the two other axes
// within one limit each, all soft (bounciness, spring, damper). It is the kit's six-degree
// joint with the linear motions locked and the three angular ones limited. Its rotation drive
// has no setter and stays off (type 0); the drive's orientation is still kept towards the
// body's rotation at each creation.

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Physics/Joint.h"

namespace Ormel
{
class CharacterJoint : public Joint
{
    ORMEL_DECLARE_OBJECT(CharacterJoint, Joint)
    ORMEL_DECLARE_SERIALIZE(CharacterJoint)
public:
    explicit CharacterJoint(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // The joint base's reset, the drive's values, and limits of -20 to 70 degrees of twist,
    // 40 of swing 1 and 0 of swing 2, nothing else in them.
    void Reset() override;
    // The joint base's check, then the twist limits within -180..180 degrees and the swing
    // limits within 0..180.
    void CheckConsistency() override;
    // The swing axis is the normal; the frame's rotation relative to the body is kept for the
    // drive's orientation.
    void GetWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    void ApplyFrames(int mask) override;
    void SetEnableCollision(bool enable) override;
    // Stores the swing axis, then the kit joint's axes follow.
    virtual void SetSwingAxis(const Vector3f& axis);

    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }

private:
    // The kit joint's drive orientation from the body's rotation now.
    void UpdateDriveOrientation();

    uint8_t m_RotationDriveType;
    Quaternionf m_BodyRotationAtCreation;
    Vector3f m_TargetAngularVelocity;
    Quaternionf m_LocalFrameRotation;
    Vector3f m_SwingAxis;
    float m_RotationDriveSpring;
    float m_RotationDriveDamper;
    float m_RotationDriveMaximumForce;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
};
} // namespace Ormel
