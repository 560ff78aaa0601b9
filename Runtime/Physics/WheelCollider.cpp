#include "Runtime/Physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsComponentSupport.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
const float kMinWheelMass = 0.00001f;
// The kit takes slip as velocities along and across the ground.
const uint32_t kWheelFlags = physkit::kWheelInputLateralSlipVelocity | physkit::kWheelInputLongitudinalSlipVelocity;
// The frictionless kit material the module makes at start-up: the tires give the grip.
const uint16_t kWheelMaterialIndex = 2;
const float kTwoPi = 6.2831855f;

WheelFrictionCurve DefaultCurve()
{
    WheelFrictionCurve curve;
    curve.extremumSlip = 1.0f;
    curve.extremumValue = 20000.0f;
    curve.asymptoteSlip = 2.0f;
    curve.asymptoteValue = 10000.0f;
    curve.stiffnessFactor = 1.0f;
    return curve;
}

physkit::SpringDesc ToKit(const JointSpring& spring)
{
    return physkit::SpringDesc{spring.spring, spring.damper, spring.targetPosition};
}

physkit::TireFunctionDesc ToKit(const WheelFrictionCurve& curve)
{
    physkit::TireFunctionDesc desc;
    desc.extremumSlip = curve.extremumSlip;
    desc.extremumValue = curve.extremumValue;
    desc.asymptoteSlip = curve.asymptoteSlip;
    desc.asymptoteValue = curve.asymptoteValue;
    desc.stiffnessFactor = curve.stiffnessFactor;
    return desc;
}

float InverseMass(float mass)
{
    return mass < kMinWheelMass ? 100000.0f : 1.0f / mass;
}
} // namespace

WheelCollider::WheelCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0.0f, 0.0f, 0.0f), m_SuspensionSpring{1.0f, 0.0f, 0.0f}, m_Radius(1.0f),
      m_SuspensionDistance(0.1f), m_Mass(1.0f)
{
}

template <class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    // The wheel stores neither a material nor a trigger flag: the component's part, then its
    // own fields, then the enabled flag.
    Ormel::Component::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center", kVectorLikeFlag);
    transfer.Transfer(m_Radius, "m_Radius", kHiddenSettingMetaFlags);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", kHiddenSettingMetaFlags);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", kHiddenSettingMetaFlags);
    transfer.Transfer(m_Mass, "m_Mass", kHiddenSettingMetaFlags);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    transfer.Transfer(EnabledField(), "m_Enabled", kEnabledMetaFlags);
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(WheelCollider)

void WheelCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Radius = 1.0f;
    m_SuspensionDistance = 0.1f;
    m_SuspensionSpring = JointSpring{1.0f, 0.0f, 0.0f};
    m_Mass = 1.0f;
    m_ForwardFriction = DefaultCurve();
    m_SidewaysFriction = DefaultCurve();
}

void WheelCollider::FitToBounds(const AABB* bounds)
{
    if (bounds != nullptr)
    {
        SetCenter(bounds->m_Center);
        SetRadius(bounds->m_Extent.y);
        SetSuspensionDistance(bounds->m_Extent.y * 0.1f);
    }
    else
    {
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(DefaultCurve());
    SetSidewaysFriction(DefaultCurve());
}

void WheelCollider::AfterLoad(AfterLoadMode mode)
{
    if (GetShape() != nullptr)
    {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Super::AfterLoad(mode);
}

// ---- The shape ------------------------------------------------------------------------------------
float WheelCollider::GetKitRadius() const
{
    return FloorColliderLength(std::fabs(m_Radius * GetWorldScale().y));
}

float WheelCollider::GetKitSuspensionTravel() const
{
    return FloorColliderLength(std::fabs(m_SuspensionDistance * GetWorldScale().y));
}

void WheelCollider::Create(Rigidbody* ignore)
{
    if (GetShape() != nullptr)
        Cleanup();
    physkit::WheelShapeDesc desc;
    desc.radius = GetKitRadius();
    desc.suspensionTravel = GetKitSuspensionTravel();
    desc.suspension = ToKit(m_SuspensionSpring);
    desc.inverseWheelMass = InverseMass(m_Mass);
    desc.wheelFlags = kWheelFlags;
    desc.materialIndex = kWheelMaterialIndex;
    desc.longitudinalTireForceFunction = ToKit(m_ForwardFriction);
    desc.lateralTireForceFunction = ToKit(m_SidewaysFriction);
    SetIsTrigger(false);
    if (FindNewAttachedRigidbody(ignore) == nullptr)
    {
        ReportLogMessage("WheelCollider requires an attached Rigidbody to function.", 0, __FILE__, __LINE__,
                         kLogModeError, GetInstanceID(), 0);
        return;
    }
    FinalizeCreate(desc, false, ignore);
}

void WheelCollider::WakeShapeActor()
{
    physkit::Shape* shape = GetShape();
    if (shape != nullptr && shape->GetActor().IsDynamic())
        shape->GetActor().WakeUp(physkit::kDefaultWakeUpCounter);
}

void WheelCollider::ScaleChanged()
{
    physkit::Shape* shape = GetShape();
    if (shape == nullptr)
        return;
    shape->SetRadius(GetKitRadius());
    shape->SetSuspensionTravel(GetKitSuspensionTravel());
    WakeShapeActor();
}

bool WheelCollider::GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, physkit::Pose& pose)
{
    return GetRelativePoseWithOffset(colliderTransform, bodyTransform, m_Center, pose);
}

void WheelCollider::SetGlobalPoseFromTransform()
{
    SetGlobalPoseWithOffset(m_Center);
}

void WheelCollider::TransformChanged(int32_t mask)
{
    if (GetShape() == nullptr)
        return;
    PoseShape();
    if (mask & kScaleChanged)
        ScaleChanged();
    WakeShapeActor();
}

// ---- Settings -------------------------------------------------------------------------------------
void WheelCollider::SetCenter(const Vector3f& center)
{
    if (!AcceptCenter(center))
        return;
    if (center.x == m_Center.x && center.y == m_Center.y && center.z == m_Center.z)
        return;
    m_Center = center;
    if (GetShape() != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

void WheelCollider::SetRadius(float radius)
{
    if (!AcceptDimensions(radius))
        return;
    m_Radius = radius;
    if (GetShape() == nullptr)
        return;
    GetShape()->SetRadius(GetKitRadius());
    WakeShapeActor();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    m_SuspensionDistance = distance;
    if (GetShape() == nullptr)
        return;
    GetShape()->SetSuspensionTravel(GetKitSuspensionTravel());
    WakeShapeActor();
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    if (!(spring != m_SuspensionSpring))
        return;
    m_SuspensionSpring = spring;
    if (GetShape() == nullptr)
        return;
    GetShape()->SetSuspension(ToKit(spring));
    WakeShapeActor();
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (!(curve != m_ForwardFriction))
        return;
    m_ForwardFriction = curve;
    if (GetShape() == nullptr)
        return;
    GetShape()->SetLongitudinalTireForceFunction(ToKit(curve));
    WakeShapeActor();
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (!(curve != m_SidewaysFriction))
        return;
    m_SidewaysFriction = curve;
    if (GetShape() == nullptr)
        return;
    GetShape()->SetLateralTireForceFunction(ToKit(curve));
    WakeShapeActor();
}

void WheelCollider::SetMass(float mass)
{
    if (mass == m_Mass)
        return;
    m_Mass = std::max(mass, kMinWheelMass);
    if (GetShape() == nullptr)
        return;
    GetShape()->SetInverseWheelMass(1.0f / m_Mass);
    WakeShapeActor();
}

void WheelCollider::SetBrakeTorque(float torque)
{
    if (GetShape() == nullptr)
        return;
    GetShape()->SetBrakeTorque(torque);
    WakeShapeActor();
}

float WheelCollider::GetBrakeTorque() const
{
    return GetShape() != nullptr ? GetShape()->GetBrakeTorque() : 0.0f;
}

// ---- The shape's state ----------------------------------------------------------------------------
bool WheelCollider::IsGrounded() const
{
    physkit::WheelContactData contact;
    return GetShape() != nullptr && GetShape()->GetContact(contact) != nullptr;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    physkit::WheelContactData contact;
    physkit::Shape* ground = GetShape() != nullptr ? GetShape()->GetContact(contact) : nullptr;
    if (ground == nullptr)
        return false;
    hit.point = FromKit(contact.contactPoint);
    hit.normal = FromKit(contact.contactNormal);
    hit.forwardDir = FromKit(contact.longitudinalDirection);
    hit.sidewaysDir = FromKit(contact.lateralDirection);
    hit.force = contact.contactForce;
    hit.forwardSlip = contact.longitudinalSlip;
    hit.sidewaysSlip = contact.lateralSlip;
    hit.collider = static_cast<Collider*>(ground->userData);
    return true;
}

float WheelCollider::GetRpm() const
{
    return GetShape() != nullptr ? GetShape()->GetAxleSpeed() / kTwoPi * 60.0f : 0.0f;
}

// ---- Class --------------------------------------------------------------------------------------
namespace
{
void OnWheelTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<WheelCollider*>(receiver)->TransformChanged(data.GetData<int32_t>());
}
} // namespace

void WheelCollider::InitializeClass()
{
    RegisterMessageHandler(kClassWheelCollider, kTransformChanged, OnWheelTransformChanged, kMessageParameterInt);
}

ORMEL_IMPLEMENT_CLASS(WheelCollider, WheelCollider::InitializeClass, nullptr, nullptr);
