// The typed shortcut of Component to the game object's audio source (the class or one derived
// from it). The engine's call answers a component of the class or null; the script type is
// checked all the same.
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Component*(Component*)> s_ComponentGetAudio("OrmelEngine.Component::get_audio()");
} // namespace

AudioSource* Component::get_audio() { return SoftCast<AudioSource>(s_ComponentGetAudio.Get()(this)); }
} // namespace OrmelEngine
