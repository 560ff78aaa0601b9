/*
 * Builds a six-degree kit joint with every motion locked, using the shared steps of the joint
 * base. Create fills the descriptor, lets FinalizeCreate add the actors and frames, then hands it
 * to CreateOrLoad.
 */
#include "Runtime/Physics/FixedJoint.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace Ormel
{
FixedJoint::FixedJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode)
{
}

template <class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    // Anchors and axis are not stored here, so after a load they hold whatever the constructor or
    // Reset gave them.
    TransferHead(transfer, kStoredHeadConnectedBodyOnly);
    TransferTail(transfer);
}
ORMEL_IMPLEMENT_TRANSFER(FixedJoint)

void FixedJoint::Create()
{
    physkit::D6JointDesc desc;
    desc.xMotion = desc.yMotion = desc.zMotion = physkit::kD6MotionLocked;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = physkit::kD6MotionLocked;
    // A kit joint that is kept keeps its frames, and so the pose it holds.
    if (GetKitJoint() != nullptr && GetKitJoint()->GetState() == physkit::kJointSimulating)
        GetKitJoint()->SaveToDesc(desc);
    // False means there is no SDK, scene or own body yet, and no kit joint is made.
    if (!FinalizeCreate(desc, 0))
        return;
    CreateOrLoad(desc);
}

void FixedJoint::ApplyFrames(int mask)
{
    ApplyFramesWith<physkit::D6JointDesc>(mask);
}

void FixedJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionWith<physkit::D6JointDesc>(enable);
}
} // namespace Ormel

ORMEL_IMPLEMENT_CLASS(Ormel::FixedJoint, nullptr, nullptr, nullptr);
