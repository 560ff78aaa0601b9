// The typed shortcuts of Component and GameObject to the game object's legacy animation component (the class or
// one derived from it). The engine's calls answer a component of the class or null; the script
// type is checked all the same.
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Component*(Component*)> s_ComponentGetAnimation("OrmelEngine.Component::get_animation()");
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetAnimation("OrmelEngine.GameObject::get_animation()");
} // namespace

Animation* Component::get_animation() { return SoftCast<Animation>(s_ComponentGetAnimation.Get()(this)); }
Animation* GameObject::get_animation() { return SoftCast<Animation>(s_GameObjectGetAnimation.Get()(this)); }
} // namespace OrmelEngine
