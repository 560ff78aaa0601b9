// The typed shortcuts to lights of Component and GameObject (exactly the class) and to the
// camera of a component (the class or one derived). The engine's calls answer a component of
// the class or null; the script type is checked all the same.
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Light.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Component*(Component*)> s_ComponentGetLight("OrmelEngine.Component::get_light()");
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetLight("OrmelEngine.GameObject::get_light()");
InternalCallSlot<Component*(Component*)> s_ComponentGetCamera("OrmelEngine.Component::get_camera()");
} // namespace

Light* Component::get_light() { return SoftCast<Light>(s_ComponentGetLight.Get()(this)); }
Light* GameObject::get_light() { return SoftCast<Light>(s_GameObjectGetLight.Get()(this)); }
Camera* Component::get_camera() { return SoftCast<Camera>(s_ComponentGetCamera.Get()(this)); }
} // namespace OrmelEngine
