/*
 * Builds a ragdoll joint on the kit's six-degree joint, with positions locked and the twist and
 * both swings limited. Create turns the stored degrees into a descriptor in radians, hands it to
 * the joint base and then sets the drive's orientation, which needs the finished kit joint and the
 * frame rotation that GetWorldFrame left in m_LocalFrameRotation. Later changes of the axes or of
 * collision go through the base's templates, with LimitAngularMotions passed along so that the
 * angular motions stay limited.
 */
#include "Runtime/Physics/CharacterJoint.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
const float kMinimumRotationLength = 0.00001f;

// A limit on the three angular motions, as the joint keeps them after saving a kit joint's.
void LimitAngularMotions(physkit::JointDesc& desc)
{
    // The cast needs a descriptor that really is a six-degree one: Create passes one, and the
    // templates below are instantiated for that type.
    auto& d6 = static_cast<physkit::D6JointDesc&>(desc);
    d6.swing1Motion = d6.swing2Motion = d6.twistMotion = physkit::kD6MotionLimited;
}
} // namespace

namespace Ormel
{
CharacterJoint::CharacterJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_RotationDriveType(0), m_BodyRotationAtCreation(Quaternionf::identity()),
      m_TargetAngularVelocity(0.0f, 0.0f, 0.0f), m_LocalFrameRotation(Quaternionf::identity()), m_SwingAxis(0.0f, 1.0f, 0.0f),
      m_RotationDriveSpring(50.0f), m_RotationDriveDamper(5.0f), m_RotationDriveMaximumForce(20.0f)
{
}

// The order of the calls is the stored layout: the base's head, the joint's own fields, the base's
// tail. The rotation drive's values are not among the joint's own fields.
template <class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    TransferHead(transfer);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis", kVectorLikeFlag);
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferTail(transfer);
}
ORMEL_IMPLEMENT_TRANSFER(CharacterJoint)

void CharacterJoint::Reset()
{
    Super::Reset();
    m_RotationDriveSpring = 50.0f;
    m_RotationDriveDamper = 5.0f;
    m_RotationDriveMaximumForce = 20.0f;
    m_LowTwistLimit = SoftJointLimit();
    m_HighTwistLimit = SoftJointLimit();
    m_Swing1Limit = SoftJointLimit();
    m_Swing2Limit = SoftJointLimit();
    m_LowTwistLimit.limit = -20.0f;
    m_HighTwistLimit.limit = 70.0f;
    m_Swing1Limit.limit = 40.0f;
    m_Swing2Limit.limit = 0.0f;
}

// Each limit is clamped by itself: 200 becomes 180, and a swing of -10 becomes 0. A low twist
// above the high one passes here; Create sees to the order of the two.
void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    ApplyFrames(kFrameAxes);
}

void CharacterJoint::GetWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Transform* transform = MakeWorldFrame(m_SwingAxis, false, anchor, axis, normal);
    // Without a transform the frame rotation of the last successful call stays.
    if (transform == nullptr)
        return;
    // The joint frame's rows, turned into the body's frame.
    Matrix3x3f rows;
    Matrix3x3SetRows(rows, axis, normal, Cross(axis, normal));
    Quaternionf frame;
    MatrixToQuaternion(rows, frame);
    // The conjugate of a unit rotation is its inverse, so this takes the body's own rotation out
    // of the frame.
    m_LocalFrameRotation = Conjugate(transform->GetWorldRotation()) * frame;
}

void CharacterJoint::Create()
{
    physkit::D6JointDesc desc;
    // A kit joint that is kept keeps its frames.
    if (GetKitJoint() != nullptr && GetKitJoint()->GetState() == physkit::kJointSimulating)
        GetKitJoint()->SaveToDesc(desc);
    // Set after SaveToDesc, which would overwrite these with the old joint's values.
    desc.xMotion = desc.yMotion = desc.zMotion = physkit::kD6MotionLocked;

    // The default twist limits of -20 and 70 degrees become about -0.349 and 1.222 radians. The
    // two ends are put in order on these copies, so the stored limits keep what was set.
    physkit::JointLimitSoftDesc low = m_LowTwistLimit.ToKit(kJointDegreesToRadians);
    physkit::JointLimitSoftDesc high = m_HighTwistLimit.ToKit(kJointDegreesToRadians);
    OrderJointEnds(low, high);
    desc.twistLimit.low = low;
    desc.twistLimit.high = high;
    desc.swing1Limit = m_Swing1Limit.ToKit(kJointDegreesToRadians);
    desc.swing2Limit = m_Swing2Limit.ToKit(kJointDegreesToRadians);
    LimitAngularMotions(desc);

    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
    desc.flags = physkit::kD6SlerpDrive;
    const physkit::JointDriveDesc drive{m_RotationDriveType, m_RotationDriveSpring, m_RotationDriveDamper,
                                        m_RotationDriveMaximumForce};
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = drive;

    if (!FinalizeCreate(desc, 0))
        return;
    CreateOrLoad(desc);
    // Comes last, as it writes to the kit joint itself and returns at once when there is none.
    UpdateDriveOrientation();
}

void CharacterJoint::UpdateDriveOrientation()
{
    if (GetKitJoint() == nullptr)
        return;
    Quaternionf rotation = GetGameObject()->GetTransform()->GetWorldRotation();
    // A rotation too short to divide by its length counts as no rotation. Otherwise it is
    // normalised: (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
    float length = Magnitude(rotation);
    m_BodyRotationAtCreation = length < kMinimumRotationLength
                                   ? Quaternionf::identity()
                                   : Quaternionf(rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length);
    const Quaternionf& local = m_LocalFrameRotation;
    // The inverse of the body's rotation, expressed in the joint's frame. For a body without
    // rotation the product is the frame times its own inverse, the identity.
    GetKitJoint()->SetDriveOrientation(ToKit(local * Conjugate(m_BodyRotationAtCreation) * Conjugate(local)));
}

void CharacterJoint::ApplyFrames(int mask)
{
    ApplyFramesWith<physkit::D6JointDesc>(mask, 0, LimitAngularMotions);
}

void CharacterJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionWith<physkit::D6JointDesc>(enable, LimitAngularMotions);
}
} // namespace Ormel

ORMEL_IMPLEMENT_CLASS(Ormel::CharacterJoint, nullptr, nullptr, nullptr);
