// The typed shortcuts of Component and GameObject to the game object's audio source (the class or one derived
// from it). The engine's calls answer a component of the class or null; the script type is
// checked all the same.
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Component*(Component*)> s_ComponentGetAudio("OrmelEngine.Component::get_audio()");
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetAudio("OrmelEngine.GameObject::get_audio()");
} // namespace

AudioSource* Component::get_audio() { return SoftCast<AudioSource>(s_ComponentGetAudio.Get()(this)); }
AudioSource* GameObject::get_audio() { return SoftCast<AudioSource>(s_GameObjectGetAudio.Get()(this)); }
} // namespace OrmelEngine
