/*
 * Turns the stored joint settings into a library joint and takes it away again as the component is
 * loaded, enabled, disabled or reset. Recreate is the hub: it destroys the old joint, then calls
 * the concrete class's Create, which fills a definition and hands it back to CreateJoint here.
 * CreateJoint adds the bodies and puts the result in m_Joint, where null means that there is
 * nothing to destroy. The anchored variant adds two points that keep their unscaled values and are
 * scaled when a definition is built.
 */
#include "Runtime/Physics2D/Joint2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

Joint2D::Joint2D(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Joint(nullptr), m_CollideConnected(false)
{
}

// The derived parts are already gone here, so the base version is named outright: the overrides of
// the hinge and slider can no longer run.
Joint2D::~Joint2D()
{
    // A joint freed without being deactivated first must not leave a library joint naming it.
    Joint2D::DestroyJoint(true);
}

// m_Joint is not transferred; it is made again from these fields.
template <class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CollideConnected, "m_CollideConnected");
    transfer.Align();
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}
ORMEL_IMPLEMENT_TRANSFER(Joint2D)

bool Joint2D::IsActiveForJoint() const
{
    return IsGameObjectActive();
}

void Joint2D::CheckConsistency()
{
    Super::CheckConsistency();
    CheckStoredValues();
}

// The check comes before the rebuild, so that Create reads repaired values. The first test looks
// for a flag within mode, the second for one exact mode.
void Joint2D::AfterLoad(AfterLoadMode mode)
{
    if (mode & kAfterLoadFromDisk)
        CheckStoredValues();
    Super::AfterLoad(mode);
    if (mode == kAfterLoadDefault)
        Recreate(false);
}

void Joint2D::Reset()
{
    Super::Reset();
    // The call is virtual, so a hinge or slider also drops its saved reference angle here. No new
    // joint is made by this method.
    DestroyJoint(true);
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_CollideConnected = false;
}

void Joint2D::Deactivate(DeactivateOperation operation)
{
    // Operations other than these two keep the reference angle for the next activation. If
    // DestroyJoint(false) follows a forgetting call, it finds m_Joint null and saves nothing, so
    // the angle stays forgotten.
    DestroyJoint(operation == kWillDestroySingleComponentDeactivate || operation == kWillDestroyGameObjectDeactivate);
    Super::Deactivate(operation);
}

void Joint2D::AddToManager()
{
    Recreate(false);
}

void Joint2D::RemoveFromManager()
{
    DestroyJoint(false);
}

void Joint2D::DestroyJoint(bool)
{
    if (m_Joint == nullptr)
        return;
    // Without a world the joint has gone with it, and just the pointer is cleared.
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

void Joint2D::Recreate(bool forgetReferenceAngle)
{
    // Must come first: the overrides read the reference angle from the live joint, and Create then
    // uses it. On a disabled component or an inactive game object the joint simply stays
    // destroyed.
    DestroyJoint(forgetReferenceAngle);
    if (IsActiveForJoint() && GetEnabled())
        Create();
}

b2Body* Joint2D::GetOwnBody() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    Rigidbody2D* rigidbody = static_cast<Rigidbody2D*>(gameObject->QueryComponentExactClass(kClassRigidbody2D));
    if (rigidbody == nullptr)
        return nullptr;
    // The joint may be activated before the rigid body has made its body, so it is requested here.
    rigidbody->CreateBody();
    return rigidbody->GetBody();
}

b2Body* Joint2D::GetConnectedBody() const
{
    if (Rigidbody2D* rigidbody = m_ConnectedRigidBody)
    {
        rigidbody->CreateBody();
        return rigidbody->GetBody();
    }
    return GetPhysics2DGroundBody();
}

Rigidbody2D* Joint2D::GetConnectedRigidbody() const
{
    return m_ConnectedRigidBody;
}

void Joint2D::SetConnectedRigidbody(Rigidbody2D* rigidbody)
{
    m_ConnectedRigidBody = rigidbody;
}

bool Joint2D::ConnectedRigidbodyIsInactive() const
{
    Rigidbody2D* rigidbody = m_ConnectedRigidBody;
    // Naming no rigid body is not the same as naming an inactive one: the joint then goes to the
    // ground body.
    if (rigidbody == nullptr)
        return false;
    Ormel::GameObject* gameObject = rigidbody->GetGameObject();
    return gameObject == nullptr || !gameObject->IsActiveInHierarchy();
}

// m_Joint must be null on entry, since it is overwritten without a look at the old value; Recreate
// sees to that. The library refuses to make joints while its world is stepping, so this belongs
// outside its callbacks.
void Joint2D::CreateJoint(b2JointDef& definition)
{
    if (!IsActiveForJoint() || GetPhysics2DWorld() == nullptr)
        return;
    b2Body* own = GetOwnBody();
    b2Body* connected = GetConnectedBody();
    // A joint needs its own game object's rigid body (the component requires one); without a
    // body there is nothing to tie.
    if (own == nullptr || connected == nullptr)
        return;
    // The library requires two different bodies. This happens when the connected rigid body is the
    // game object's own.
    if (own == connected)
    {
        std::string text = FormatString("Cannot create 2D joint on '%s' as it connects to itself.\n", GetGameObject()->GetName());
        ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
        return;
    }
    // The own body is body A, so the A anchor and axis that Create filled in are read in its
    // frame.
    definition.bodyA = own;
    definition.bodyB = connected;
    definition.collideConnected = m_CollideConnected;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Joint = GetPhysics2DWorld()->CreateJoint(&definition);
    // Making a joint does not wake bodies in the library, and a sleeping pair would not react to
    // the new joint.
    for (b2Body* body : {own, connected})
        if (!body->IsAwake())
            body->SetAwake(true);
}

// The library lists a joint with both of its bodies, so the order of a and b does not matter. One
// joint that forbids collision is enough, even if another between the same pair allows it.
bool Joint2D::JointKeepsApart(b2Body* a, b2Body* b)
{
    for (b2JointEdge* edge = a->GetJointList(); edge != nullptr; edge = edge->next)
        if (edge->other == b && !edge->joint->GetCollideConnected())
            return true;
    return false;
}

AnchoredJoint2D::AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Joint2D(label, mode), m_Anchor(0.0f, 0.0f), m_ConnectedAnchor(0.0f, 0.0f)
{
}

template <class TransferFunction>
void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Anchor, "m_Anchor", kVectorLikeFlag);
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kVectorLikeFlag);
}
ORMEL_IMPLEMENT_TRANSFER(AnchoredJoint2D)

void AnchoredJoint2D::RepairAnchors()
{
    // One bad component discards the whole anchor: (NaN, 2) becomes (0, 0), not (0, 2).
    if (!IsFinite2D(m_Anchor.x, m_Anchor.y))
        m_Anchor = Vector2f(0.0f, 0.0f);
    if (!IsFinite2D(m_ConnectedAnchor.x, m_ConnectedAnchor.y))
        m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::Reset()
{
    Super::Reset();
    m_Anchor = Vector2f(0.0f, 0.0f);
    m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    if (m_Joint != nullptr)
        Recreate(false);
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    if (m_Joint != nullptr)
        Recreate(false);
}

// Library bodies have no scale, so it goes into the point: an anchor of (0.5, 1) at scale (2, 3)
// gives (1, 3).
Vector2f AnchoredJoint2D::GetScaledAnchor() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    Vector3f scale = transform != nullptr ? transform->GetWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
    return Vector2f(m_Anchor.x * scale.x, m_Anchor.y * scale.y);
}

Vector2f AnchoredJoint2D::GetScaledConnectedAnchor() const
{
    Rigidbody2D* rigidbody = GetConnectedRigidbody();
    Ormel::GameObject* gameObject = rigidbody != nullptr ? rigidbody->GetGameObject() : nullptr;
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // A point on the ground body is in world units already and has no transform to scale it.
    if (transform == nullptr)
        return m_ConnectedAnchor;
    Vector3f scale = transform->GetWorldScale();
    return Vector2f(m_ConnectedAnchor.x * scale.x, m_ConnectedAnchor.y * scale.y);
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Joint2D, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_ABSTRACT_CLASS(AnchoredJoint2D, nullptr, nullptr, nullptr);
