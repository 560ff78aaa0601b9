#include "Runtime/Physics/ConfigurableJoint.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Physics/KitConversions.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
const int32_t kMotionFree = 2;
} // namespace

namespace Ormel
{
ConfigurableJoint::ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_XMotion(kMotionFree), m_YMotion(kMotionFree), m_ZMotion(kMotionFree),
      m_AngularXMotion(kMotionFree), m_AngularYMotion(kMotionFree), m_AngularZMotion(kMotionFree), m_ProjectionMode(0),
      m_ProjectionDistance(0.1f), m_ProjectionAngle(5.0f), m_RotationDriveMode(0), m_ConfiguredInWorldSpace(false),
      m_SwapBodies(false), m_TargetPosition(0.0f, 0.0f, 0.0f), m_TargetRotation(Quaternionf::identity()),
      m_TargetVelocity(0.0f, 0.0f, 0.0f), m_TargetAngularVelocity(0.0f, 0.0f, 0.0f), m_SecondaryAxis(0.0f, 0.0f, 0.0f)
{
}

template <class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    TransferHead(transfer);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis", kVectorLikeFlag);
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    transfer.Transfer(m_TargetPosition, "m_TargetPosition", kVectorLikeFlag);
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity", kVectorLikeFlag);
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation", kVectorLikeFlag);
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity", kVectorLikeFlag);
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    transfer.Align();
    TransferTail(transfer);
}
ORMEL_IMPLEMENT_TRANSFER(ConfigurableJoint)

void ConfigurableJoint::Reset()
{
    Super::Reset();
    m_XMotion = m_YMotion = m_ZMotion = kMotionFree;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = kMotionFree;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = JointDrive();
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5.0f;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_TargetRotation = Quaternionf::identity();
    m_TargetVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_SecondaryAxis = Vector3f(0.0f, 1.0f, 0.0f);
}

void ConfigurableJoint::GetWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    MakeWorldFrame(m_SecondaryAxis, m_ConfiguredInWorldSpace, anchor, axis, normal);
}

void ConfigurableJoint::FillDescriptor(physkit::D6JointDesc& desc) const
{
    // The stored values pass as they are: the kit refuses what it cannot take.
    desc.xMotion = (physkit::D6Motion)m_XMotion;
    desc.yMotion = (physkit::D6Motion)m_YMotion;
    desc.zMotion = (physkit::D6Motion)m_ZMotion;
    desc.swing1Motion = (physkit::D6Motion)m_AngularYMotion;
    desc.swing2Motion = (physkit::D6Motion)m_AngularZMotion;
    desc.twistMotion = (physkit::D6Motion)m_AngularXMotion;

    desc.linearLimit = m_LinearLimit.ToKit(1.0f);
    desc.swing1Limit = m_AngularYLimit.ToKit(kJointDegreesToRadians);
    desc.swing2Limit = m_AngularZLimit.ToKit(kJointDegreesToRadians);
    physkit::JointLimitSoftDesc low = m_LowAngularXLimit.ToKit(kJointDegreesToRadians);
    physkit::JointLimitSoftDesc high = m_HighAngularXLimit.ToKit(kJointDegreesToRadians);
    OrderJointEnds(low, high);
    desc.twistLimit.low = low;
    desc.twistLimit.high = high;

    desc.xDrive = m_XDrive.ToKit();
    desc.yDrive = m_YDrive.ToKit();
    desc.zDrive = m_ZDrive.ToKit();
    desc.twistDrive = m_AngularXDrive.ToKit();
    desc.swingDrive = m_AngularYZDrive.ToKit();
    desc.slerpDrive = m_SlerpDrive.ToKit();

    desc.projectionMode = (physkit::JointProjectionMode)m_ProjectionMode;
    desc.projectionDistance = m_ProjectionDistance;
    desc.projectionAngle = m_ProjectionAngle * kJointDegreesToRadians;
    desc.flags = m_RotationDriveMode != 0 ? physkit::kD6SlerpDrive : 0u;

    desc.drivePosition = ToKit(m_TargetPosition);
    desc.driveOrientation = ToKit(m_TargetRotation);
    desc.driveLinearVelocity = ToKit(m_TargetVelocity);
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
}

void ConfigurableJoint::Create()
{
    physkit::D6JointDesc desc;
    // A kit joint that is kept keeps its frames, which follow its actors already.
    if (GetKitJoint() != nullptr && GetKitJoint()->GetState() == physkit::kJointSimulating)
        GetKitJoint()->SaveToDesc(desc);
    FillDescriptor(desc);
    // With swapped bodies the connected body (or the world) is the kit joint's first actor.
    if (!FinalizeCreate(desc, OwnSlot()))
        return;
    CreateOrLoad(desc);
    if (GetKitJoint() != nullptr && GetKitJoint()->GetState() == physkit::kJointBroken)
    {
        Cleanup();
        CreateOrLoad(desc);
    }
}

void ConfigurableJoint::ApplyFrames(int mask)
{
    ApplyFramesWith<physkit::D6JointDesc>(mask, OwnSlot());
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    m_SecondaryAxis = axis;
    ApplyFrames(kFrameAxes);
}

void ConfigurableJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionWith<physkit::D6JointDesc>(enable);
}
} // namespace Ormel

ORMEL_IMPLEMENT_CLASS(Ormel::ConfigurableJoint, nullptr, nullptr, nullptr);
