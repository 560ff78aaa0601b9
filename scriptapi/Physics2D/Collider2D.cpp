/*
 * Lets scripts reach 2D colliders by forwarding calls to native functions, each held in a slot
 * named by its script signature. The attached body and the trigger flag go straight to their
 * slots, while a box's centre and size pass through a by-value property and then a by-reference
 * internal call. The class definitions at the end register these methods under the names the slots
 * use.
 */
#include "scriptapi/Physics2D/Collider2D.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// The template type and the string describe one signature, so change them together; the object
// itself is the extra first parameter, which the string omits.
InternalCallSlot<Rigidbody2D*(Collider2D*)> s_GetAttachedRigidbody("OrmelEngine.Collider2D::get_attachedRigidbody()");
InternalCallSlot<Component*(Component*)> s_ComponentGetCollider2D("OrmelEngine.Component::get_collider2D()");
InternalCallSlot<void(Collider2D*, bool)> s_SetIsTrigger("OrmelEngine.Collider2D::set_isTrigger(System.Boolean)");
InternalCallSlot<void(BoxCollider2D*, Vector2&)> s_SetCenter(
    "OrmelEngine.BoxCollider2D::INTERNAL_set_center(OrmelEngine.Vector2&)");
InternalCallSlot<void(BoxCollider2D*, Vector2&)> s_SetSize(
    "OrmelEngine.BoxCollider2D::INTERNAL_set_size(OrmelEngine.Vector2&)");
} // namespace

// The typed shortcut: the first Collider2D (or one derived from it) of the game object, or null.
Collider2D* Component::get_collider2D()
{
    return SoftCast<Collider2D>(s_ComponentGetCollider2D.Get()(this));
}

Rigidbody2D* Collider2D::get_attachedRigidbody() { return s_GetAttachedRigidbody.Get()(this); }

void Collider2D::set_isTrigger(bool value) { s_SetIsTrigger.Get()(this, value); }

// The reference passed on is to this call's own copy, so it is valid only until the call returns.
void BoxCollider2D::set_center(Vector2 value) { INTERNAL_set_center(value); }

void BoxCollider2D::set_size(Vector2 value) { INTERNAL_set_size(value); }

void BoxCollider2D::INTERNAL_set_center(Vector2& value) { s_SetCenter.Get()(this, value); }

void BoxCollider2D::INTERNAL_set_size(Vector2& value) { s_SetSize.Get()(this, value); }

BREVIX_DEFINE_CLASS(Rigidbody2D, Component, kEngineImage, kEngineNamespace, "Rigidbody2D", kSealedClassFlags)
{
}

BREVIX_DEFINE_CLASS(Collider2D, Behaviour, kEngineImage, kEngineNamespace, "Collider2D", brevix::kTypePublic)
{
    using namespace brevix;
    // The special-name flag marks get_ and set_ methods as property accessors.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&Collider2D::get_attachedRigidbody>(d, "get_attachedRigidbody", kProperty);
    AddBinding<&Collider2D::set_isTrigger>(d, "set_isTrigger", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(BoxCollider2D, Collider2D, kEngineImage, kEngineNamespace, "BoxCollider2D", kSealedClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The public setter has a body of its own, so it is a plain method; only the private
    // by-reference call is a binding.
    d.AddMethod<&BoxCollider2D::set_center>("set_center", kProperty, {"value"});
    AddBinding<&BoxCollider2D::INTERNAL_set_center>(d, "INTERNAL_set_center", kMethodPrivate, {"value"});
    d.AddMethod<&BoxCollider2D::set_size>("set_size", kProperty, {"value"});
    AddBinding<&BoxCollider2D::INTERNAL_set_size>(d, "INTERNAL_set_size", kMethodPrivate, {"value"});
}
} // namespace OrmelEngine
