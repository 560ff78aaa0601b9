/*
 * Turns stored limits, motor and spring settings in degrees into a revolute joint descriptor in
 * radians. Create converts and orders the values, sets a flag for each enabled feature, and leaves
 * actors, frames and the kit joint itself to the base's FinalizeCreate and CreateOrLoad, in that
 * order.
 */
#include "Runtime/Physics/HingeJoint.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
const float kLimitBound = 360.0f;
const char* const kLimitsOutOfBounds =
    "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";

// A limit of 400 logs the error and gives 360, -400 gives -360, and exactly 360 passes in silence.
float ClampLimit(float degrees)
{
    if (degrees < -kLimitBound)
    {
        ErrorString(kLimitsOutOfBounds);
        return -kLimitBound;
    }
    if (degrees > kLimitBound)
    {
        ErrorString(kLimitsOutOfBounds);
        return kLimitBound;
    }
    return degrees;
}
} // namespace

namespace Ormel
{
HingeJoint::HingeJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_UseLimits(false), m_UseMotor(false), m_UseSpring(false)
{
}

template <class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    TransferHead(transfer);
    // Each bool is padded by Align so that the struct after it starts at an aligned offset.
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferTail(transfer);
}
ORMEL_IMPLEMENT_TRANSFER(HingeJoint)

void HingeJoint::Create()
{
    physkit::RevoluteJointDesc desc;
    // A kit joint that is kept keeps its frames.
    if (GetKitJoint() != nullptr && GetKitJoint()->GetState() == physkit::kJointSimulating)
        GetKitJoint()->SaveToDesc(desc);

    // 90 degrees per second becomes about 1.571 radians per second.
    desc.motor.velTarget = m_Motor.targetVelocity * kJointDegreesToRadians;
    desc.motor.maxForce = m_Motor.force;
    desc.motor.freeSpin = m_Motor.freeSpin;

    // The clamp affects only the descriptor: the stored limits keep their values, so an angle out
    // of bounds logs again at the next Create.
    physkit::JointLimitDesc low{ClampLimit(m_Limits.min) * kJointDegreesToRadians, m_Limits.minBounce, m_Limits.minHardness};
    physkit::JointLimitDesc high{ClampLimit(m_Limits.max) * kJointDegreesToRadians, m_Limits.maxBounce, m_Limits.maxHardness};
    // Each angle keeps its own bounce when the ends change places.
    OrderJointEnds(low, high);
    desc.limit.low = low;
    desc.limit.high = high;

    desc.spring.spring = m_Spring.spring;
    desc.spring.damper = m_Spring.damper;
    desc.spring.targetValue = m_Spring.targetPosition * kJointDegreesToRadians;

    // Built from zero because SaveToDesc may have brought in the kept joint's flags, and a motor
    // switched off since then would stay on.
    desc.flags = 0;
    if (m_UseMotor)
        desc.flags |= physkit::kRevoluteMotorEnabled;
    if (m_UseLimits)
        desc.flags |= physkit::kRevoluteLimitEnabled;
    if (m_UseSpring)
        desc.flags |= physkit::kRevoluteSpringEnabled;

    // This may release the kept kit joint when an actor changed, so it must come before
    // CreateOrLoad picks between loading and creating.
    if (!FinalizeCreate(desc, 0))
        return;
    CreateOrLoad(desc);
}

void HingeJoint::ApplyFrames(int mask)
{
    ApplyFramesWith<physkit::RevoluteJointDesc>(mask);
}

void HingeJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionWith<physkit::RevoluteJointDesc>(enable);
}
} // namespace Ormel

ORMEL_IMPLEMENT_CLASS(Ormel::HingeJoint, nullptr, nullptr, nullptr);
