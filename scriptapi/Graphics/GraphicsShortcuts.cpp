// The typed shortcuts to lights of Component and GameObject: exactly the class. The engine's
// calls answer a component of the class or null; the script type is checked all the same.
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Graphics/Light.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Component*(Component*)> s_ComponentGetLight("OrmelEngine.Component::get_light()");
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetLight("OrmelEngine.GameObject::get_light()");
} // namespace

Light* Component::get_light() { return SoftCast<Light>(s_ComponentGetLight.Get()(this)); }
Light* GameObject::get_light() { return SoftCast<Light>(s_GameObjectGetLight.Get()(this)); }
} // namespace OrmelEngine
