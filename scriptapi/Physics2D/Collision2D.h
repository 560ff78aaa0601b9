#pragma once
// What a 2D collision message hands a script: OrmelEngine.Collision2D, seen from the side
// that receives it (the other side's rigid body and collider, the receiver's velocity
// relative to the other side, the contact points with normals pointing at the receiver), and
// its OrmelEngine.ContactPoint2D values. The engine fills them; scripts only read them.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Physics2D/Collider2D.h"

namespace OrmelEngine
{
struct ContactPoint2D
{
    Vector2 m_Point;
    Vector2 m_Normal;
    // The collider the receiver touched, and the receiver's own.
    Collider2D* m_Collider;
    Collider2D* m_OtherCollider;

    Vector2 get_point() { return m_Point; }
    // Points away from the other collider, towards the receiver.
    Vector2 get_normal() { return m_Normal; }
    Collider2D* get_collider() { return m_Collider; }
    Collider2D* get_otherCollider() { return m_OtherCollider; }
    BREVIX_VALUETYPE(ContactPoint2D)
};

struct Collision2D : brevix::Object
{
    Rigidbody2D* m_Rigidbody;
    Collider2D* m_Collider;
    brevix::Array<ContactPoint2D>* m_Contacts;
    Vector2 m_RelativeVelocity;

    // The other side's; null when it has none.
    Rigidbody2D* get_rigidbody() { return m_Rigidbody; }
    Collider2D* get_collider() { return m_Collider; }
    // The array itself, the same on every call.
    brevix::Array<ContactPoint2D>* get_contacts() { return m_Contacts; }
    Vector2 get_relativeVelocity() { return m_RelativeVelocity; }
    // Of the other side's rigid body when it has one, else of its collider; a collision with
    // neither raises System.NullReferenceException.
    Transform* get_transform();
    GameObject* get_gameObject();
    BREVIX_CLASS(Collision2D)
};
} // namespace OrmelEngine
