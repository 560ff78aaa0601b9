/*
 * Converts the settings of five joint kinds into library definitions. The kinds share one path:
 * SetValues stores and clamps, then rebuilds a joint that exists; Create leaves early for inactive
 * objects, gets bodies and anchors from PrepareAnchors, fills in what is particular to its kind
 * and ends in CreateJoint. Springs and distances both use the library's distance joint and differ
 * in its length range and stiffness. Hinge and slider also carry a reference angle from the old
 * library joint to the next, which works because DestroyJoint reads it before the joint is freed.
 */
#include "Runtime/Physics2D/Joints2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_wheel_joint.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DUtility.h"

namespace
{
const float kLargest = 1000000.0f;
// Lower bound for stored lengths: a distance of 0 or less becomes 0.005, so the two anchors are
// never asked to coincide.
const float kMinimumDistance = 0.005f;

b2Vec2 ToB2(const Vector2f& v)
{
    return b2Vec2(v.x, v.y);
}

// For values that may have either sign, such as angles and motor speeds; limits them to a million
// each way.
float ClampWide(float value)
{
    return ClampPhysics2DValue(value, -kLargest, kLargest);
}

// The anchors and the bodies the definition will name; false when the joint cannot be made
// (no own body). The connected body exists when this succeeds.
bool PrepareAnchors(const AnchoredJoint2D& joint, b2Vec2& anchorA, b2Vec2& anchorB, b2Body*& own, b2Body*& connected)
{
    // Both getters make a missing body, so on success the caller can read angles and masses from
    // the two. CreateJoint asks for them again and puts them into the definition.
    own = joint.GetOwnBody();
    connected = joint.GetConnectedBody();
    anchorA = ToB2(joint.GetScaledAnchor());
    anchorB = ToB2(joint.GetScaledConnectedAnchor());
    return own != nullptr && connected != nullptr;
}
} // namespace

// The speed keeps its sign, which gives the direction of the motor. The force is a limit on
// strength and cannot go below 0.
void JointMotor2D::Clamp()
{
    m_MotorSpeed = ClampWide(m_MotorSpeed);
    m_MaximumMotorForce = ClampPhysics2DValue(m_MaximumMotorForce, 0.0f, kLargest);
}

// ---------------------------------------------------------------------------------------
// SpringJoint2D

SpringJoint2D::SpringJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode), m_Distance(1.0f), m_DampingRatio(0.0f), m_Frequency(1.0f)
{
}

template <class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
}
ORMEL_IMPLEMENT_TRANSFER(SpringJoint2D)

void SpringJoint2D::CheckStoredValues()
{
    // The base class repairs the anchors, so an override that left this call out would let anchors
    // that are not finite through.
    Super::CheckStoredValues();
    m_Distance = ClampPhysics2DValue(m_Distance, kMinimumDistance, kLargest);
    m_DampingRatio = ClampPhysics2DValue(m_DampingRatio, 0.0f, 1.0f);
    // 0 is a legal frequency with a meaning of its own: Create turns it into a rigid length.
    m_Frequency = ClampPhysics2DValue(m_Frequency, 0.0f, kLargest);
}

void SpringJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
}

// Takes the three values together so that a live joint is rebuilt once, after clamping. Without a
// live joint they wait for the next Create.
void SpringJoint2D::SetValues(float distance, float dampingRatio, float frequency)
{
    m_Distance = distance;
    m_DampingRatio = dampingRatio;
    m_Frequency = frequency;
    CheckStoredValues();
    if (m_Joint != nullptr)
        Recreate(false);
}

void SpringJoint2D::Create()
{
    // Tested here although CreateJoint tests activity too, because PrepareAnchors would already
    // have made bodies for an inactive object.
    if (!IsActiveForJoint() || ConnectedRigidbodyIsInactive())
        return;
    b2DistanceJointDef definition;
    b2Body *own, *connected;
    if (!PrepareAnchors(*this, definition.localAnchorA, definition.localAnchorB, own, connected))
        return;
    definition.length = m_Distance;
    // The two cases must be split: a frequency of 0 would convert to a stiffness of 0, which is no
    // spring at all rather than a stiff one.
    if (m_Frequency > 0.0f)
    {
        // A spring pulls towards its length from anywhere; the library's limits stay open.
        definition.minLength = 0.0f;
        definition.maxLength = FLT_MAX;
        // The stiffness depends on the masses of both bodies at this moment, so a later change of
        // mass does not reach the joint until it is rebuilt. Two bodies of mass 1 act as a mass of
        // 0.5; at 1 hertz that gives a stiffness of 0.5 * (2 * pi)^2, about 19.7, and a damping
        // ratio of 0 gives no damping.
        b2LinearStiffness(definition.stiffness, definition.damping, m_Frequency, m_DampingRatio, own, connected);
    }
    else
    {
        // A frequency of 0 is a spring without give: the length is held both ways.
        definition.minLength = definition.maxLength = m_Distance;
        definition.stiffness = definition.damping = 0.0f;
    }
    CreateJoint(definition);
}

// ---------------------------------------------------------------------------------------
// DistanceJoint2D

DistanceJoint2D::DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode), m_Distance(1.0f), m_MaxDistanceOnly(false)
{
}

template <class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(DistanceJoint2D)

void DistanceJoint2D::CheckStoredValues()
{
    Super::CheckStoredValues();
    m_Distance = ClampPhysics2DValue(m_Distance, kMinimumDistance, kLargest);
}

void DistanceJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::SetValues(float distance, bool maxDistanceOnly)
{
    m_Distance = distance;
    m_MaxDistanceOnly = maxDistanceOnly;
    CheckStoredValues();
    if (m_Joint != nullptr)
        Recreate(false);
}

void DistanceJoint2D::Create()
{
    if (!IsActiveForJoint() || ConnectedRigidbodyIsInactive())
        return;
    b2DistanceJointDef definition;
    b2Body *own, *connected;
    if (!PrepareAnchors(*this, definition.localAnchorA, definition.localAnchorB, own, connected))
        return;
    // The library has no rope joint any more: a rope is a distance joint whose length may
    // shrink to nothing but not grow beyond m_Distance.
    definition.length = m_Distance;
    // With m_Distance 2, a rope allows lengths from 0 to 2 and a rigid joint from 2 to 2.
    definition.minLength = m_MaxDistanceOnly ? 0.0f : m_Distance;
    definition.maxLength = m_Distance;
    // No spring acts inside the range: a slack rope pulls on nothing until its full length is
    // reached.
    definition.stiffness = definition.damping = 0.0f;
    CreateJoint(definition);
}

// ---------------------------------------------------------------------------------------
// HingeJoint2D

HingeJoint2D::HingeJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode), m_UseMotor(false), m_UseLimits(false), m_HasSavedReference(false),
      m_SavedReferenceAngle(0.0f)
{
}

// The saved reference angle is not transferred. It lives only as long as this object, and a
// freshly loaded hinge takes its angle from the bodies at its first creation.
template <class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}
ORMEL_IMPLEMENT_TRANSFER(HingeJoint2D)

void HingeJoint2D::CheckStoredValues()
{
    Super::CheckStoredValues();
    m_Motor.Clamp();
    // The limits are clamped but not put in order; Create sorts its own copy, so GetLimits still
    // returns them as they were given.
    m_AngleLimits.m_LowerAngle = ClampWide(m_AngleLimits.m_LowerAngle);
    m_AngleLimits.m_UpperAngle = ClampWide(m_AngleLimits.m_UpperAngle);
}

void HingeJoint2D::Reset()
{
    // The base Reset reaches this class's DestroyJoint with true, which is what clears
    // m_HasSavedReference; the fields below do not include it.
    Super::Reset();
    m_Motor = JointMotor2D();
    m_AngleLimits = JointAngleLimit2D();
    m_UseMotor = false;
    m_UseLimits = false;
}

namespace
{
// Hinges and sliders keep the angle between their bodies across a rebuild of the library joint
// (disable and enable, a changed value); a reset or a destruction forgets it.
template <class LibraryJoint>
void KeepReferenceAngle(b2Joint* joint, bool forget, bool& hasSaved, float& saved)
{
    // With no joint and nothing to forget, neither branch runs and the earlier angle survives.
    // Disabling a hinge saves its angle; enabling it calls Recreate, which destroys nothing and
    // leaves that angle for Create.
    if (forget)
        hasSaved = false;
    else if (joint != nullptr)
    {
        // The cast relies on m_Joint having been made by the same class's Create: a revolute joint
        // for the hinge, a prismatic one for the slider.
        saved = static_cast<LibraryJoint*>(joint)->GetReferenceAngle();
        hasSaved = true;
    }
}
}

void HingeJoint2D::SetValues(const JointMotor2D& motor, bool useMotor, const JointAngleLimit2D& limits, bool useLimits)
{
    m_Motor = motor;
    m_UseMotor = useMotor;
    m_AngleLimits = limits;
    m_UseLimits = useLimits;
    CheckStoredValues();
    if (m_Joint != nullptr)
        Recreate(false);
}

void HingeJoint2D::DestroyJoint(bool forgetReferenceAngle)
{
    // Must precede the base call, which frees the joint and clears m_Joint.
    KeepReferenceAngle<b2RevoluteJoint>(m_Joint, forgetReferenceAngle, m_HasSavedReference, m_SavedReferenceAngle);
    Super::DestroyJoint(forgetReferenceAngle);
}

void HingeJoint2D::Create()
{
    if (!IsActiveForJoint() || ConnectedRigidbodyIsInactive())
        return;
    b2RevoluteJointDef definition;
    b2Body *own, *connected;
    if (!PrepareAnchors(*this, definition.localAnchorA, definition.localAnchorB, own, connected))
        return;
    // The library measures the joint angle from this reference. If the own body stands at 10
    // degrees and the connected one at 40 on first creation, the reference is 30 and the joint
    // angle starts at 0. After the connected body has turned to 80, a rebuild with the saved 30
    // still reads 40; taking the difference afresh would make it 0 and shift the limits by 40
    // degrees.
    definition.referenceAngle = m_HasSavedReference ? m_SavedReferenceAngle : connected->GetAngle() - own->GetAngle();
    definition.enableLimit = m_UseLimits;
    float lower = m_AngleLimits.m_LowerAngle * kPhysics2DDegreesToRadians;
    float upper = m_AngleLimits.m_UpperAngle * kPhysics2DDegreesToRadians;
    // The library expects the lower limit first: limits given as 90 and -45 become the range from
    // -45 to 90.
    definition.lowerAngle = std::min(lower, upper);
    definition.upperAngle = std::max(lower, upper);
    definition.enableMotor = m_UseMotor;
    definition.motorSpeed = m_Motor.m_MotorSpeed * kPhysics2DDegreesToRadians;
    // The motor's one strength field serves as a torque here and for the wheel, but as a force for
    // the slider.
    definition.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    CreateJoint(definition);
}

// ---------------------------------------------------------------------------------------
// SliderJoint2D

SliderJoint2D::SliderJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode), m_Angle(0.0f), m_UseMotor(false), m_UseLimits(false), m_HasSavedReference(false),
      m_SavedReferenceAngle(0.0f)
{
}

// As with the hinge, the saved reference angle is left out of the stored data.
template <class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Angle, "m_Angle");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
}
ORMEL_IMPLEMENT_TRANSFER(SliderJoint2D)

void SliderJoint2D::CheckStoredValues()
{
    // The anchored joint's repair of anchors that are not finite runs again here.
    Super::CheckStoredValues();
    RepairAnchors();
    m_Angle = ClampWide(m_Angle);
    m_Motor.Clamp();
    // The lower limit must be clamped first, since the upper one is then raised to at least that
    // value: 5 and 2 become 5 and 5. The hinge would swap such a pair instead.
    m_TranslationLimits.m_LowerTranslation = ClampWide(m_TranslationLimits.m_LowerTranslation);
    m_TranslationLimits.m_UpperTranslation =
        std::max(ClampWide(m_TranslationLimits.m_UpperTranslation), m_TranslationLimits.m_LowerTranslation);
}

void SliderJoint2D::Reset()
{
    Super::Reset();
    m_Angle = 0.0f;
    m_Motor = JointMotor2D();
    m_TranslationLimits = JointTranslationLimits2D();
    m_UseMotor = false;
    m_UseLimits = false;
}

void SliderJoint2D::SetValues(float angle, const JointMotor2D& motor, bool useMotor, const JointTranslationLimits2D& limits,
                              bool useLimits)
{
    m_Angle = angle;
    m_Motor = motor;
    m_UseMotor = useMotor;
    m_TranslationLimits = limits;
    m_UseLimits = useLimits;
    // Clamping changes the members, not the caller's structs, so the getters may return other
    // values than were passed in.
    CheckStoredValues();
    if (m_Joint != nullptr)
        Recreate(false);
}

void SliderJoint2D::DestroyJoint(bool forgetReferenceAngle)
{
    // Has to read the angle while the joint still exists, as in the hinge.
    KeepReferenceAngle<b2PrismaticJoint>(m_Joint, forgetReferenceAngle, m_HasSavedReference, m_SavedReferenceAngle);
    Super::DestroyJoint(forgetReferenceAngle);
}

void SliderJoint2D::Create()
{
    if (!IsActiveForJoint() || ConnectedRigidbodyIsInactive())
        return;
    b2PrismaticJointDef definition;
    b2Body *own, *connected;
    if (!PrepareAnchors(*this, definition.localAnchorA, definition.localAnchorB, own, connected))
        return;
    float angle = m_Angle * kPhysics2DDegreesToRadians;
    // A unit vector in the own body's frame, so the line turns with that body: an angle of 0 gives
    // (1, 0), one of 90 gives (0, 1).
    definition.localAxisA.Set(std::cos(angle), std::sin(angle));
    // A slider holds its bodies at this relative angle. Reusing the saved one keeps a rebuild from
    // accepting a small drift between them as the new rest angle.
    definition.referenceAngle = m_HasSavedReference ? m_SavedReferenceAngle : connected->GetAngle() - own->GetAngle();
    definition.enableLimit = m_UseLimits;
    // Values that went through CheckStoredValues are in order already, and the sort leaves them as
    // they are.
    definition.lowerTranslation = std::min(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    definition.upperTranslation = std::max(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    definition.enableMotor = m_UseMotor;
    definition.maxMotorForce = m_Motor.m_MaximumMotorForce;
    // The hinge's degrees-to-radians factor, applied to a speed along the axis.
    definition.motorSpeed = m_Motor.m_MotorSpeed * kPhysics2DDegreesToRadians;
    CreateJoint(definition);
}

// ---------------------------------------------------------------------------------------
// WheelJoint2D

WheelJoint2D::WheelJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode), m_UseMotor(false)
{
}

// There is no reference angle to keep for this kind: the wheel turns freely and has no angle
// limits.
template <class TransferFunction>
void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Suspension, "m_Suspension");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
}
ORMEL_IMPLEMENT_TRANSFER(WheelJoint2D)

void WheelJoint2D::CheckStoredValues()
{
    Super::CheckStoredValues();
    m_Suspension.m_DampingRatio = ClampPhysics2DValue(m_Suspension.m_DampingRatio, 0.0f, 1.0f);
    m_Suspension.m_Frequency = ClampPhysics2DValue(m_Suspension.m_Frequency, 0.0f, kLargest);
    m_Suspension.m_Angle = ClampWide(m_Suspension.m_Angle);
    m_Motor.Clamp();
}

void WheelJoint2D::Reset()
{
    Super::Reset();
    m_Suspension = JointSuspension2D();
    m_Motor = JointMotor2D();
    m_UseMotor = false;
}

void WheelJoint2D::SetValues(const JointSuspension2D& suspension, const JointMotor2D& motor, bool useMotor)
{
    m_Suspension = suspension;
    m_Motor = motor;
    m_UseMotor = useMotor;
    CheckStoredValues();
    if (m_Joint != nullptr)
        Recreate(false);
}

void WheelJoint2D::Create()
{
    // The last test is the one the other kinds lack. Without it, a wheel that names no rigid body
    // would be tied to the ground body by GetConnectedBody.
    if (!IsActiveForJoint() || ConnectedRigidbodyIsInactive() || GetConnectedRigidbody() == nullptr)
        return;
    b2WheelJointDef definition;
    b2Body *own, *connected;
    if (!PrepareAnchors(*this, definition.localAnchorA, definition.localAnchorB, own, connected))
        return;
    // Converts degrees to radians: the default of 90 gives 90 / 360 * 2 * pi, about 1.571, and so
    // an axis of about (0, 1).
    float angle = m_Suspension.m_Angle / 360.0f * 2.0f * b2_pi;
    definition.localAxisA.Set(std::cos(angle), std::sin(angle));
    definition.enableMotor = m_UseMotor;
    definition.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    definition.motorSpeed = m_Motor.m_MotorSpeed * kPhysics2DDegreesToRadians;
    // The masses of both bodies enter here, as for the spring joint, but 0 hertz is not treated
    // apart: it gives no stiffness or damping, and the wheel moves along the axis without a spring
    // force.
    b2LinearStiffness(definition.stiffness, definition.damping, m_Suspension.m_Frequency, m_Suspension.m_DampingRatio, own,
                      connected);
    CreateJoint(definition);
}

ORMEL_IMPLEMENT_CLASS(SpringJoint2D, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(DistanceJoint2D, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(HingeJoint2D, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(SliderJoint2D, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(WheelJoint2D, nullptr, nullptr, nullptr);
