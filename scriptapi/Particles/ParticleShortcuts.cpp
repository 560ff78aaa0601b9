// The typed shortcuts of Component and GameObject to the game object's particle system, and of
// GameObject to its legacy particle emitter (the class or one derived from it). The engine's calls answer a component of the class or null;
// the script type is checked all the same.
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Particles/ParticleEmitter.h"
#include "scriptapi/Particles/ParticleSystem.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Component*(Component*)> s_ComponentGetParticleSystem("OrmelEngine.Component::get_particleSystem()");
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetParticleSystem(
    "OrmelEngine.GameObject::get_particleSystem()");
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetParticleEmitter(
    "OrmelEngine.GameObject::get_particleEmitter()");
} // namespace

ParticleSystem* Component::get_particleSystem()
{
    return SoftCast<ParticleSystem>(s_ComponentGetParticleSystem.Get()(this));
}
ParticleSystem* GameObject::get_particleSystem()
{
    return SoftCast<ParticleSystem>(s_GameObjectGetParticleSystem.Get()(this));
}
ParticleEmitter* GameObject::get_particleEmitter()
{
    return SoftCast<ParticleEmitter>(s_GameObjectGetParticleEmitter.Get()(this));
}
} // namespace OrmelEngine
