// The typed shortcuts of Component and GameObject for the 3D physics classes that the core's
// untyped ones leave: the component's hingeJoint, rigidbody and collider, the game object's
// rigidbody and collider, each the class or one derived from it. The engine's calls answer a component of the class or
// null; the script type is checked all the same.
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Component*(Component*)> s_ComponentGetHingeJoint("OrmelEngine.Component::get_hingeJoint()");
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetRigidbody("OrmelEngine.GameObject::get_rigidbody()");
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetCollider("OrmelEngine.GameObject::get_collider()");
InternalCallSlot<Component*(Component*)> s_ComponentGetRigidbody("OrmelEngine.Component::get_rigidbody()");
InternalCallSlot<Component*(Component*)> s_ComponentGetCollider("OrmelEngine.Component::get_collider()");
} // namespace

HingeJoint* Component::get_hingeJoint() { return SoftCast<HingeJoint>(s_ComponentGetHingeJoint.Get()(this)); }
Rigidbody* GameObject::get_rigidbody() { return SoftCast<Rigidbody>(s_GameObjectGetRigidbody.Get()(this)); }
Collider* GameObject::get_collider() { return SoftCast<Collider>(s_GameObjectGetCollider.Get()(this)); }
Rigidbody* Component::get_rigidbody() { return SoftCast<Rigidbody>(s_ComponentGetRigidbody.Get()(this)); }
Collider* Component::get_collider() { return SoftCast<Collider>(s_ComponentGetCollider.Get()(this)); }
} // namespace OrmelEngine
