/*
 * Gives a game object a body in the 2D physics world and keeps the two in step. AfterLoad creates
 * the body from the stored settings and the transform's world pose, the setters write through to
 * it while it exists, and ReleaseBody takes it apart on deactivation or destruction. Two messages
 * drive it from outside: a changed transform moves the body, and animator root motion steers it by
 * velocity, or by pose when it is kinematic. Some library calls reset the mass data, so
 * UpdateMassData has to follow them.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Physics2D/TriggerOverlaps2D.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectQueries.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// SetAngularVelocityTarget divides by this step, so that a turn is covered in one physics step.
float FixedDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : kPhysics2DDefaultFixedDeltaTime;
}

// AnimatorMove cancels a share of this gravity, so it has to agree with what the world applies.
// Without settings it is 9.81 downwards.
Vector2f Gravity()
{
    if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
        return settings->GetGravity();
    return Vector2f(0.0f, -9.81f);
}
}

// The record starts with no previous pose and no animator turn. While hasPreviousPose is false,
// TransformChanged takes a position change as a real move, so the zero poses set here are not
// mistaken for written ones.
Rigidbody2DMotionRecord::Rigidbody2DMotionRecord(Rigidbody2D* rigidbody)
    : link(this), owner(rigidbody), previousPosition(0.0f, 0.0f, 0.0f), previousRotation(Quaternionf::identity()),
      writtenPosition(0.0f, 0.0f, 0.0f), writtenRotation(Quaternionf::identity()), stepPosition(0.0f, 0.0f, 0.0f),
      stepRotation(Quaternionf::identity()), savedAngularVelocity(0.0f), writingTransform(false), hasPreviousPose(false),
      angularOverride(false)
{
}

// The defaults repeat those in Reset and must be changed in both places. m_Body stays null until
// CreateBody finds a world, and a depth index of -1 is the value ForgetBody returns to.
Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Mass(1.0f), m_LinearDrag(0.0f), m_AngularDrag(0.05f), m_GravityScale(1.0f),
      m_FixedAngle(false), m_IsKinematic(false), m_Interpolate(kNoInterpolation), m_SleepingMode(kStartAwake),
      m_CollisionDetection(kDiscrete), m_Body(nullptr), m_DepthListIndex(-1), m_Motion(this)
{
}

Rigidbody2D::~Rigidbody2D()
{
    // A rigid body freed without being deactivated first must not leave a body that names it.
    ReleaseBody(kWillDestroySingleComponentDeactivate);
}

template <class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    // The bools and the byte-sized sleeping mode can end off an aligned position, so the stream is
    // aligned before whatever follows.
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(Rigidbody2D)

void Rigidbody2D::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = kNoInterpolation;
    m_SleepingMode = kStartAwake;
    m_CollisionDetection = kDiscrete;
}

// Runs after a load from disk, on a consistency check and before ApplyStoredValues writes to a
// body. A mass that is NaN or below kMinimumMass becomes kMinimumMass, and a drag of -1 becomes 0.
void Rigidbody2D::ClampStoredValues()
{
    m_Mass = ClampPhysics2DValue(m_Mass, kMinimumMass, kMaximumValue);
    m_LinearDrag = ClampPhysics2DValue(m_LinearDrag, 0.0f, kMaximumValue);
    m_AngularDrag = ClampPhysics2DValue(m_AngularDrag, 0.0f, kMaximumValue);
    // A scale that is not a number keeps the default rather than the lowest bound, which would
    // throw the body upwards.
    m_GravityScale = std::isnan(m_GravityScale) ? 1.0f : ClampPhysics2DValue(m_GravityScale, -kMaximumValue, kMaximumValue);
    // An unknown mode falls back to the default and is not clamped to the nearest one, since the
    // neighbouring number would stand for an unrelated behaviour.
    if (m_Interpolate > kExtrapolate)
        m_Interpolate = kNoInterpolation;
    if (m_SleepingMode > kStartAsleep)
        m_SleepingMode = kStartAwake;
    if (m_CollisionDetection > kContinuous)
        m_CollisionDetection = kDiscrete;
}

void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampStoredValues();
}

// Values from disk are clamped before CreateBody reads them. An instantiated copy gets its body
// first and then has its colliders rebuilt. With neither flag the body may already exist with
// older settings, so ApplyStoredValues pushes the new ones into it.
void Rigidbody2D::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (mode & kAfterLoadFromDisk)
        ClampStoredValues();
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_Body == nullptr)
        CreateBody();
    if (!(mode & (kAfterLoadFromDisk | kAfterLoadInstantiate)))
        ApplyStoredValues();
    if (mode & kAfterLoadInstantiate)
        RecreateColliders();
}

void Rigidbody2D::ApplyStoredValues()
{
    ClampStoredValues();
    UpdateMassData();
    if (m_Body != nullptr)
    {
        m_Body->SetLinearDamping(m_LinearDrag);
        // During an animator turn the damping is held at 0. EndAnimatorTurn reads m_AngularDrag
        // later, so the new value is not lost.
        if (!m_Motion.angularOverride)
            m_Body->SetAngularDamping(m_AngularDrag);
    }
    SetGravityScale(m_GravityScale);
    SetIsKinematic(m_IsKinematic);
    if (m_Body != nullptr)
    {
        // When the flag changes, the library recomputes the mass from the fixtures' densities,
        // which would replace m_Mass. The UpdateMassData after it puts back the stored mass with
        // an inertia that suits the flag.
        m_Body->SetFixedRotation(m_FixedAngle);
        UpdateMassData();
        m_Body->SetBullet(m_CollisionDetection == kContinuous);
    }
    m_Motion.hasPreviousPose = false;
    SetSleepingMode(m_SleepingMode);
}

// Returns when a body exists or there is no world, so repeated calls make no second body. The pose
// is taken as far as it is finite: with an x of NaN and a turn of 1 radian the body starts at (0,
// 0), turned by 1.
void Rigidbody2D::CreateBody()
{
    b2World* world = GetPhysics2DWorld();
    if (m_Body != nullptr || world == nullptr)
        return;
    b2BodyDef definition;
    definition.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    definition.enabled = true;
    // This pointer is the way back from the body to its component. UpdateBodyMassData casts it, so
    // the body must be gone before the component is freed.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.bullet = m_CollisionDetection == kContinuous;
    // The library refuses damping below 0 or not a number; values that did not pass the load
    // checks are taken clamped.
    definition.linearDamping = ClampPhysics2DValue(m_LinearDrag, 0.0f, kMaximumValue);
    definition.angularDamping = ClampPhysics2DValue(m_AngularDrag, 0.0f, kMaximumValue);
    definition.gravityScale = std::isnan(m_GravityScale) ? 1.0f : m_GravityScale;
    definition.fixedRotation = m_FixedAngle;
    // Permission to sleep and the starting state are separate: kNeverSleep forbids sleep and
    // starts awake, kStartAwake allows it and starts awake, kStartAsleep allows it and starts
    // asleep.
    definition.allowSleep = m_SleepingMode != kNeverSleep;
    definition.awake = m_SleepingMode != kStartAsleep;
    definition.position.Set(0.0f, 0.0f);
    definition.angle = 0.0f;

    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr && gameObject->IsActiveInHierarchy() ? gameObject->GetTransform() : nullptr;
    if (transform != nullptr)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetWorldPositionAndRotation(position, rotation);
        float angle = ZAngleOfRotation(rotation);
        // The library aborts on a body placed at a position that is not a number.
        if (IsFinite2D(position.x, position.y))
            definition.position.Set(position.x, position.y);
        if (std::isfinite(angle))
            definition.angle = angle;
        m_Motion.writtenPosition = position;
        m_Motion.writtenRotation = rotation;
    }

    m_Body = world->CreateBody(&definition);
    if (m_IsKinematic)
        GetTriggerOverlaps2D().AddKinematicBody(m_Body);
    // No fixture is attached yet, so a dynamic body gets m_Mass, a centre at its origin and,
    // unless its angle is fixed, an inertia of 1. The mass data must be computed again once
    // colliders have added shapes.
    UpdateMassData();
    m_Motion.hasPreviousPose = false;
    if (Physics2DManager* manager = GetPhysics2DManagerPtr())
        manager->UpdateRigidbodyDepth(*this);
}

namespace
{
// The joint components whose library joints end at the body; gathered first, since each
// one's rebuild or destruction changes the body's joint list.
dynamic_array<Joint2D*> JointsOfBody(b2Body* body)
{
    dynamic_array<Joint2D*> joints(kMemTempAlloc);
    for (b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next)
        if (Joint2D* joint = reinterpret_cast<Joint2D*>(edge->joint->GetUserData().pointer))
            joints.push_back(joint);
    return joints;
}
}

// Undoes CreateBody in an order that matters: colliders, contacts, the animator turn and joints
// are dealt with while the body exists, and then it is destroyed and the pointer cleared. A second
// call returns at once, so the destructor can follow Deactivate.
void Rigidbody2D::ReleaseBody(DeactivateOperation operation)
{
    if (m_Body == nullptr)
        return;
    b2World* world = GetPhysics2DWorld();

    // The colliders on the body move to the next rigid body up or to the ground body, or,
    // on an inactive game object, lose their fixtures.
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        // A collider made of several pieces can own several fixtures, so it is listed once. The
        // list is finished before the loop below, because Recreate and DestroyFixtures change the
        // fixture list walked here.
        Collider2D* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    Ormel::GameObject* gameObject = GetGameObject();
    bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    for (Collider2D* collider : colliders)
    {
        if (active)
            collider->Recreate(true, this);
        else
            collider->DestroyFixtures(false);
    }
    GetCollisionListener2D().RemoveRigidbodyContacts(*this);
    // Has to run while m_Body is set. Otherwise it returns early, and the manager's count of
    // animator turns stays one too high.
    EndAnimatorTurn();
    // A destroyed component or game object takes its joints' rest angles with it.
    bool destroyed = operation == kWillDestroySingleComponentDeactivate || operation == kWillDestroyGameObjectDeactivate;
    // The library's DestroyBody also deletes joints still attached to the body, so the components
    // release theirs first.
    for (Joint2D* joint : JointsOfBody(m_Body))
        joint->DestroyJoint(destroyed);

    GetTriggerOverlaps2D().RemoveKinematicBody(m_Body);
    world->DestroyBody(m_Body);
    m_Body = nullptr;
    if (Physics2DManager* manager = GetPhysics2DManagerPtr())
        manager->RemoveRigidbody(*this);
}

// Lets go of the body without destroying it and without telling colliders or joints. A later
// ReleaseBody, from Deactivate or the destructor, then finds a null pointer and does nothing.
void Rigidbody2D::ForgetBody()
{
    m_Body = nullptr;
    m_DepthListIndex = -1;
    m_Motion.link.RemoveFromList();
}

void Rigidbody2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    ReleaseBody(operation);
}

// Spreads m_Mass over the shapes by area: they are measured at density 1, and their inertia is
// scaled by m_Mass / shapesMass. A 1 by 1 box centred at (2, 0) with m_Mass 3 has shape mass 1 and
// inertia 4.1667 about the origin, so 0.1667 about its centre, which scales to 0.5. The library is
// given 0.5 + 3 * 4 = 12.5 and subtracts the 12 again.
void Rigidbody2D::UpdateMassData()
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    // The shapes' mass, centre and inertia at density 1, triggers left out.
    float shapesMass = 0.0f;
    b2Vec2 centre(0.0f, 0.0f);
    float inertiaAboutOrigin = 0.0f;
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        // Density acts as a switch here: 0 leaves the shape out, and other values make no
        // difference, as ComputeMass is called with 1.
        if (fixture->GetDensity() == 0.0f || fixture->IsSensor())
            continue;
        b2MassData shapeMass;
        fixture->GetShape()->ComputeMass(&shapeMass, 1.0f);
        shapesMass += shapeMass.mass;
        centre += shapeMass.mass * shapeMass.center;
        inertiaAboutOrigin += shapeMass.I;
    }
    // Without shapes that have mass the centre stays (0, 0) and the inertia about it comes to 0,
    // which selects the fallback inertia of 1 below.
    if (shapesMass > 0.0f)
        centre *= 1.0f / shapesMass;
    else
        shapesMass = 1.0f;
    float centreTerm = b2Dot(centre, centre);
    float inertiaAboutCentre = inertiaAboutOrigin - shapesMass * centreTerm;

    b2MassData data;
    data.mass = m_Mass;
    data.center = centre;
    data.I = 0.0f;
    if (!m_FixedAngle)
    {
        float inertia = inertiaAboutCentre > 0.0f ? inertiaAboutCentre * m_Mass / shapesMass : 1.0f;
        // The library takes the inertia about the body's origin and moves it back to the centre;
        // far from the origin the move can lose it to rounding, and the library aborts on an
        // inertia that is not positive. The body then keeps its rotation instead.
        data.I = inertia + m_Mass * centreTerm;
        if (!(data.I - m_Mass * centreTerm > 0.0f))
            data.I = 0.0f;
    }
    m_Body->SetMassData(&data);
}

// Serves callers that hold a library body and not the component. A dynamic body without a
// component pointer is left as it is.
void UpdateBodyMassData(b2Body* body)
{
    if (body == nullptr || body->GetType() != b2_dynamicBody)
        return;
    if (Rigidbody2D* rigidbody = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer))
        rigidbody->UpdateMassData();
}

// The value is stored even without a body, and CreateBody picks it up later. A scale of 0 does not
// wake a sleeping body, since gravity would not move it.
void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = std::isnan(scale) ? 1.0f : ClampPhysics2DValue(scale, -kMaximumValue, kMaximumValue);
    if (m_Body == nullptr)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    if (m_GravityScale != 0.0f)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    // A change of type makes the library reset the mass data, so UpdateMassData has to come after
    // it. For a kinematic body that call returns at once.
    m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    if (kinematic)
        GetTriggerOverlaps2D().AddKinematicBody(m_Body);
    else
        GetTriggerOverlaps2D().RemoveKinematicBody(m_Body);
    UpdateMassData();
    m_Body->SetAwake(true);
    if (!kinematic)
        return;
    // During an animator turn the current spin belongs to the turn, so the saved one is cleared
    // instead, and EndAnimatorTurn then leaves the body without spin.
    if (m_Motion.angularOverride)
        m_Motion.savedAngularVelocity = 0.0f;
    else
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
}

void Rigidbody2D::SetSleepingMode(int mode)
{
    m_SleepingMode = (uint8_t)mode;
    // The starting state is read in CreateBody alone. On an existing body the mode decides whether
    // it may sleep, and forbidding sleep also wakes it.
    if (m_Body != nullptr)
        m_Body->SetSleepingAllowed(mode != kNeverSleep);
}

// Rebuilds enabled colliders on this object and below it. No rigid body is excluded, unlike in
// ReleaseBody, so they can attach to this one.
void Rigidbody2D::RecreateColliders()
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    dynamic_array<Object*> colliders(kMemTempAlloc);
    GetComponentsInChildren(*gameObject, false, kClassCollider2D, colliders);
    for (Object* object : colliders)
    {
        Collider2D* collider = static_cast<Collider2D*>(object);
        if (collider->GetEnabled())
            collider->Recreate(true, nullptr);
    }
}

// Callers that move the body do so first, so that the joints are rebuilt against its new pose.
void Rigidbody2D::RefreshJoints()
{
    if (m_Body == nullptr)
        return;
    for (Joint2D* joint : JointsOfBody(m_Body))
        joint->Recreate(false);
}

void Rigidbody2D::ResetInvalidPose()
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
    RefreshJoints();
}

// Turns the body by a velocity that covers the shortest way to the target in one fixed step. From
// an angle of -3.0 to a target of 3.0 the difference is 6.0, which atan2 wraps to -0.283; with a
// step of 0.02 that gives about -14.2 radians per second.
void Rigidbody2D::SetAngularVelocityTarget(float targetAngle)
{
    if (m_Body == nullptr)
        return;
    float difference = targetAngle - m_Body->GetAngle();
    difference = std::atan2(std::sin(difference), std::cos(difference));
    // Only the first call of a turn saves the velocity and counts up. A repeated call would save
    // the turn's own velocity, and EndAnimatorTurn would then restore that.
    if (!m_Motion.angularOverride)
    {
        m_Motion.savedAngularVelocity = m_Body->GetAngularVelocity();
        if (Physics2DManager* manager = GetPhysics2DManagerPtr())
            manager->CountAnimatorTurn(+1);
    }
    if (m_Body->GetType() != b2_staticBody)
        m_Body->SetAngularVelocity(difference / FixedDeltaTime());
    // Damping would slow the spin just set and leave the body short of the target.
    m_Body->SetAngularDamping(0.0f);
    m_Motion.angularOverride = true;
}

// Does nothing unless a turn is running, so callers need not check. The flag is cleared together
// with the count, which keeps the +1 and -1 in pairs.
void Rigidbody2D::EndAnimatorTurn()
{
    if (m_Body == nullptr || !m_Motion.angularOverride)
        return;
    m_Motion.angularOverride = false;
    if (Physics2DManager* manager = GetPhysics2DManagerPtr())
        manager->CountAnimatorTurn(-1);
    if (m_Body->GetType() != b2_staticBody)
        m_Body->SetAngularVelocity(m_Motion.savedAngularVelocity);
    m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::TransformChanged(int mask)
{
    if (m_Body == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManagerPtr();
    // While the manager writes poses it hears its own writes and those of bodies that the
    // simulation moves anyway; a kinematic or sleeping body that a moving parent carried is
    // taken along.
    bool managerWriting = manager != nullptr && !manager->GetColliderTransformMessagesEnabled();
    if (managerWriting &&
        (m_Motion.writingTransform || (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())))
        return;

    // Comes before the pose tests, so that a new parent updates the depth even when the pose is
    // then refused or unchanged.
    if ((mask & kParentChanged) && manager != nullptr)
        manager->UpdateRigidbodyDepth(*this);

    Transform* transform = GetGameObject()->GetTransform();
    Vector3f position;
    Quaternionf rotation;
    transform->GetWorldPositionAndRotation(position, rotation);

    bool positionChanged = (mask & kPositionChanged) != 0;
    bool rotationChanged = (mask & kRotationChanged) != 0;
    // The library takes a pose that is not finite without a word, and its contact solver then
    // spreads it to every body the moved one touches: the pose is refused and the body keeps
    // its last good one, which the next step writes back to the transform.
    float angle = ZAngleOfRotation(rotation);
    if ((positionChanged && !IsFinite2D(position.x, position.y)) || (rotationChanged && !std::isfinite(angle)))
    {
        std::string text = FormatString("The 2D body of '%s' cannot take a position (%g, %g) or turn (%g) that is not "
                                        "finite; it keeps its last pose.",
                                        GetGameObject()->GetName(), position.x, position.y, angle);
        ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
        m_Body->SetAwake(true);
        return;
    }
    // An interpolating body whose transform sits where it was written has not been moved.
    bool moved = positionChanged &&
                 !(m_Interpolate == kInterpolate && m_Motion.hasPreviousPose &&
                   std::fabs(position.x - m_Motion.writtenPosition.x) <= 0.0001f &&
                   std::fabs(position.y - m_Motion.writtenPosition.y) <= 0.0001f);
    // A change of scale alone leaves the body's pose as it is, but the joints are still rebuilt.
    if (!positionChanged && !rotationChanged)
    {
        if (mask & kScaleChanged)
            RefreshJoints();
        return;
    }

    m_Motion.writtenPosition = position;
    m_Motion.writtenRotation = rotation;
    // A part not named in the mask keeps the body's own value. Turning an interpolated object
    // therefore does not pull the body back to the position shown on screen.
    b2Vec2 bodyPosition = positionChanged ? b2Vec2(position.x, position.y) : m_Body->GetPosition();
    float bodyAngle = rotationChanged ? angle : m_Body->GetAngle();
    if (rotationChanged || moved)
    {
        m_Body->SetTransform(bodyPosition, bodyAngle);
        m_Body->SetAwake(true);
        m_Motion.stepPosition = position;
        m_Motion.stepRotation = rotation;
    }
    // Poses written by the manager belong to the running simulation, so they end neither the
    // interpolation nor an animator turn; a change from elsewhere does.
    if (!managerWriting)
    {
        // No interpolation across a teleport.
        if (moved)
            m_Motion.hasPreviousPose = false;
        if (rotationChanged)
            EndAnimatorTurn();
    }
    RefreshJoints();
}

// Applies one root motion and marks it applied, so a second receiver of the same data returns at
// the first test. A kinematic body is placed directly, while a dynamic one is given velocities and
// can still be stopped by collisions.
void Rigidbody2D::AnimatorMove(RootMotionData& motion)
{
    if (m_Body == nullptr || motion.didApply)
        return;
    float targetAngle = ZAngleOfRotation(motion.targetRotation);
    // As with a pose set through the transform, the library would take a delta that is not
    // finite without a word. The motion counts as applied all the same, so that nobody moves
    // the transform by it instead.
    const Quaternionf& target = motion.targetRotation;
    if (!IsFinite2D(motion.deltaPosition.x, motion.deltaPosition.y) || !std::isfinite(targetAngle) ||
        !IsFinite2D(target.x, target.y) || !IsFinite2D(target.z, target.w) || !std::isfinite(motion.gravityWeight))
    {
        std::string text = FormatString("The 2D body of '%s' cannot take a root motion (%g, %g) or turn (%g) that is "
                                        "not finite; it keeps its last pose.",
                                        GetGameObject()->GetName(), motion.deltaPosition.x, motion.deltaPosition.y,
                                        targetAngle);
        ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
        motion.didApply = true;
        return;
    }
    if (m_Body->GetType() == b2_kinematicBody)
    {
        // The motion gives a relative position but an absolute angle, so the delta is added and
        // the angle replaces the old one.
        b2Vec2 position = m_Body->GetPosition() + b2Vec2(motion.deltaPosition.x, motion.deltaPosition.y);
        m_Body->SetTransform(position, targetAngle);
    }
    else
    {
        float gravityWeight = motion.gravityWeight;
        // The part of gravity the animation takes over is cancelled; the force wakes nothing.
        if (m_GravityScale > 0.0f)
        {
            Vector2f gravity = Gravity();
            // With gravity -9.81, scale 1, mass 2 and a weight of 0.25 the factor is -1.5 and the
            // force 14.715 upwards. Against the body's 19.62 downwards, a quarter of gravity is
            // left.
            float factor = -(1.0f - gravityWeight) * m_GravityScale * m_Mass;
            m_Body->ApplyForceToCenter(b2Vec2(factor * gravity.x, factor * gravity.y), false);
        }
        if (m_Body->GetType() != b2_staticBody)
        {
            // In the transform's frame the animation sets the velocity across, and shares the
            // velocity along its up axis with the simulation by the gravity weight.
            Quaternionf rotation = GetGameObject()->GetTransform()->GetWorldRotation();
            Quaternionf inverse = Conjugate(rotation);
            TimeManager* time = GetTimeManagerPtr();
            float k = SafeInverseDelta(time != nullptr ? time->GetDeltaTime() : kPhysics2DDefaultFixedDeltaTime);
            const b2Vec2& velocity = m_Body->GetLinearVelocity();
            Vector3f desired = RotateVectorByQuat(inverse, motion.deltaPosition * k);
            Vector3f current = RotateVectorByQuat(inverse, Vector3f(velocity.x, velocity.y, 0.0f));
            // At a weight of 0.25, a current upward velocity of -4 and a desired one of 2 blend to
            // 0.25 * -4 + 0.75 * 2 = 0.5. A weight of 1 leaves the vertical part to the
            // simulation, and 0 leaves it to the animation.
            Vector3f blended(desired.x, gravityWeight * current.y + (1.0f - gravityWeight) * desired.y, desired.z);
            Vector3f world = RotateVectorByQuat(rotation, blended);
            m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));
        }
        SetAngularVelocityTarget(targetAngle);
    }
    m_Body->SetAwake(true);
    motion.didApply = true;
}

// The object's own rigid body comes first, then the nearest one among its ancestors, so nested
// bodies each keep their own colliders. One that is excluded or inactive is passed over and the
// search goes on upwards; null means that none was found.
Rigidbody2D* FindAttachedRigidbody2D(Ormel::GameObject& gameObject, Rigidbody2D* excluded)
{
    auto qualifies = [excluded](Ormel::GameObject& candidate) -> Rigidbody2D* {
        Rigidbody2D* rigidbody = static_cast<Rigidbody2D*>(candidate.QueryComponentExactClass(kClassRigidbody2D));
        return rigidbody != nullptr && rigidbody != excluded && candidate.IsActiveInHierarchy() ? rigidbody : nullptr;
    };
    if (Rigidbody2D* own = qualifies(gameObject))
        return own;
    Transform* transform = gameObject.GetTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        if (Ormel::GameObject* parentObject = parent->GetGameObject())
            if (Rigidbody2D* rigidbody = qualifies(*parentObject))
                return rigidbody;
    return nullptr;
}

namespace
{
void OnRigidbody2DTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody2D*>(receiver)->TransformChanged(data.GetData<int32_t>());
}

void OnAnimatorMove(Object* receiver, int, MessageData& data)
{
    // A message without motion data is ignored, since AnimatorMove takes a reference.
    if (RootMotionData* motion = data.GetData<RootMotionData*>())
        static_cast<Rigidbody2D*>(receiver)->AnimatorMove(*motion);
}
}

// Connects the two messages to the class. The parameter type registered here must match the type
// that the handler reads from the data.
void Rigidbody2D::InitializeClass()
{
    RegisterMessageHandler(kClassRigidbody2D, kTransformChanged, OnRigidbody2DTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(kClassRigidbody2D, kAnimatorMoveBuiltin, OnAnimatorMove, kMessageParameterAnimatorMove);
}

ORMEL_IMPLEMENT_CLASS(Rigidbody2D, Rigidbody2D::InitializeClass, nullptr, nullptr);
