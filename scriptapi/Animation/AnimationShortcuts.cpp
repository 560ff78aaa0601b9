// The typed shortcut of Component to the game object's legacy animation component (the class or
// one derived from it). The engine's call answers a component of the class or null; the script
// type is checked all the same.
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Component*(Component*)> s_ComponentGetAnimation("OrmelEngine.Component::get_animation()");
} // namespace

Animation* Component::get_animation() { return SoftCast<Animation>(s_ComponentGetAnimation.Get()(this)); }
} // namespace OrmelEngine
