// The typed shortcuts of Component and GameObject for the classes this area knows: camera and
// light (exactly the class), renderer (the class or one derived from it). The engine's calls
// answer a component of the class or null; the script type is checked all the same.
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Light.h"
#include "scriptapi/Graphics/Renderer.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Component*(Component*)> s_ComponentGetCamera("OrmelEngine.Component::get_camera()");
InternalCallSlot<Component*(Component*)> s_ComponentGetLight("OrmelEngine.Component::get_light()");
InternalCallSlot<Component*(Component*)> s_ComponentGetRenderer("OrmelEngine.Component::get_renderer()");
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetLight("OrmelEngine.GameObject::get_light()");
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetRenderer("OrmelEngine.GameObject::get_renderer()");
} // namespace

Camera* Component::get_camera() { return SoftCast<Camera>(s_ComponentGetCamera.Get()(this)); }
Light* Component::get_light() { return SoftCast<Light>(s_ComponentGetLight.Get()(this)); }
Renderer* Component::get_renderer() { return SoftCast<Renderer>(s_ComponentGetRenderer.Get()(this)); }
Light* GameObject::get_light() { return SoftCast<Light>(s_GameObjectGetLight.Get()(this)); }
Renderer* GameObject::get_renderer() { return SoftCast<Renderer>(s_GameObjectGetRenderer.Get()(this)); }
} // namespace OrmelEngine
