/*
 * Finds the transform and game object of the other side of a collision and describes Collision and
 * ContactPoint to the script runtime. Both lookups go through OtherSide, which prefers the rigid
 * body over the collider. The data they read sits in plain fields that the descriptions register
 * by name.
 */
#include "scriptapi/Physics/Collision.h"

#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Transform.h"

namespace OrmelEngine
{
namespace
{
// The component that stands for the other side: its rigid body while it lives, else its
// collider.
Component* OtherSide(Collision* collision)
{
    // The comparison goes through op_Inequality because a destroyed body has to count as null,
    // which a plain pointer test would miss. The casts give both branches the common type
    // Component*, as the conditional operator can't unite two sibling pointer types.
    Component* side = Object::op_Inequality(collision->m_Rigidbody, nullptr)
                          ? static_cast<Component*>(collision->m_Rigidbody)
                          : static_cast<Component*>(collision->m_Collider);
    return brevix::NotNull(side);
}
} // namespace

// The side is chosen anew on each call, so the answer moves from the body to the collider once the
// body is destroyed.
Transform* Collision::get_transform() { return OtherSide(this)->get_transform(); }

GameObject* Collision::get_gameObject() { return OtherSide(this)->get_gameObject(); }

BREVIX_DEFINE_VALUETYPE(ContactPoint, kEngineImage, kEngineNamespace, "ContactPoint", kValueTypeFlags)
{
    using namespace brevix;
    using Self = ContactPoint;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_Point", &Self::m_Point, kFieldAssembly);
    d.AddField("m_Normal", &Self::m_Normal, kFieldAssembly);
    // The two colliders are registered as fields only; the accessors described below cover just
    // the point and the normal.
    d.AddField("m_ThisCollider", &Self::m_ThisCollider, kFieldAssembly);
    d.AddField("m_OtherCollider", &Self::m_OtherCollider, kFieldAssembly);
    d.AddMethod<&Self::get_point>("get_point", kProperty);
    d.AddMethod<&Self::get_normal>("get_normal", kProperty);
}

BREVIX_DEFINE_CLASS(Collision, brevix::Object, kEngineImage, kEngineNamespace, "Collision", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Collision;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_RelativeVelocity", &Self::m_RelativeVelocity, kFieldAssembly);
    d.AddField("m_Rigidbody", &Self::m_Rigidbody, kFieldAssembly);
    d.AddField("m_Collider", &Self::m_Collider, kFieldAssembly);
    d.AddField("m_Contacts", &Self::m_Contacts, kFieldAssembly);
    d.AddMethod<&Self::get_relativeVelocity>("get_relativeVelocity", kProperty);
    d.AddMethod<&Self::get_rigidbody>("get_rigidbody", kProperty);
    d.AddMethod<&Self::get_collider>("get_collider", kProperty);
    d.AddMethod<&Self::get_contacts>("get_contacts", kProperty);
    d.AddMethod<&Self::get_transform>("get_transform", kProperty);
    d.AddMethod<&Self::get_gameObject>("get_gameObject", kProperty);
}
} // namespace OrmelEngine
