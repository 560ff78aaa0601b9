/*
 * Builds the kit's distance joint from four stored numbers and leaves the rest to the joint base.
 * Create fills a descriptor, has the base finish it and hands it to CreateOrLoad; frame and
 * collision changes go through base templates given the same descriptor type.
 */
#include "Runtime/Physics/SpringJoint.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace Ormel
{
SpringJoint::SpringJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_MinDistance(0.0f), m_MaxDistance(0.0f), m_Spring(0.0f), m_Damper(0.0f)
{
}

// The reading and writing order is head, spring, damper, minimum, maximum, tail, which differs
// from the order of the members.
template <class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    TransferHead(transfer, kStoredHeadWithoutAxis);
    transfer.Transfer(m_Spring, "m_Spring", 0x800);
    transfer.Transfer(m_Damper, "m_Damper", 0x800);
    transfer.Transfer(m_MinDistance, "m_MinDistance", 0x800);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", 0x800);
    TransferTail(transfer);
}
ORMEL_IMPLEMENT_TRANSFER(SpringJoint)

void SpringJoint::Reset()
{
    Super::Reset();
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.5f;
    m_Spring = 2.0f;
    m_Damper = 0.2f;
}

void SpringJoint::Create()
{
    // Saving the live joint into the descriptor must precede the assignments below, or its old
    // values would overwrite the new ones.
    physkit::DistanceJointDesc desc;
    // A kit joint that is kept keeps its frames.
    if (GetKitJoint() != nullptr && GetKitJoint()->GetState() == physkit::kJointSimulating)
        GetKitJoint()->SaveToDesc(desc);
    // The spring's target stays as the descriptor has it: the kit does not use it.
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    // Distances set the wrong way round are swapped for the kit while the fields stay as they are:
    // a minimum of 3 and a maximum of 1 arrive as 1 and 3.
    const bool inOrder = m_MinDistance < m_MaxDistance;
    desc.minDistance = inOrder ? m_MinDistance : m_MaxDistance;
    desc.maxDistance = inOrder ? m_MaxDistance : m_MinDistance;
    desc.flags |= physkit::kDistanceMaxEnabled | physkit::kDistanceMinEnabled | physkit::kDistanceSpringEnabled;
    if (!FinalizeCreate(desc, 0))
        return;
    CreateOrLoad(desc);
}

void SpringJoint::ApplyFrames(int mask)
{
    ApplyFramesWith<physkit::DistanceJointDesc>(mask);
}

void SpringJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionWith<physkit::DistanceJointDesc>(enable);
}
} // namespace Ormel

ORMEL_IMPLEMENT_CLASS(Ormel::SpringJoint, nullptr, nullptr, nullptr);
