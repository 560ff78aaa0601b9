#pragma once
// What a 3D collision message hands a script: OrmelEngine.Collision, seen from the side that
// receives it (the other side's rigid body and collider, the velocity of the other side
// relative to the receiver, the contact points with normals pointing at the receiver), and
// its OrmelEngine.ContactPoint values. The engine fills the collision; scripts only read it.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace OrmelEngine
{

struct ContactPoint
{
    Vector3 m_Point;
    // Points away from the other collider, towards the receiver.
    Vector3 m_Normal;
    // The receiver's collider that touches here, and the other side's.
    Collider* m_ThisCollider;
    Collider* m_OtherCollider;

    Vector3 get_point() { return m_Point; }
    Vector3 get_normal() { return m_Normal; }
    BREVIX_VALUETYPE(ContactPoint)
};

struct Collision : brevix::Object
{
    Vector3 m_RelativeVelocity;
    Rigidbody* m_Rigidbody;
    Collider* m_Collider;
    brevix::Array<ContactPoint>* m_Contacts;

    Vector3 get_relativeVelocity() { return m_RelativeVelocity; }
    // The other side's; null when it has none.
    Rigidbody* get_rigidbody() { return m_Rigidbody; }
    // The first collider of the other side's body (or the other static collider).
    Collider* get_collider() { return m_Collider; }
    // The array itself, the same on every call.
    brevix::Array<ContactPoint>* get_contacts() { return m_Contacts; }
    // Of the other side's rigid body while it lives, else of its collider; with neither
    // reference System.NullReferenceException.
    Transform* get_transform();
    GameObject* get_gameObject();
    BREVIX_CLASS(Collision)
};
} // namespace OrmelEngine
