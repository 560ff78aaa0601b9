#include "scriptapi/Particles/ParticleSystem.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
#define ORMEL_PARTICLE_CALL(name, args) "OrmelEngine.ParticleSystem::" name "(" args ")"

InternalCallSlot<void(ParticleSystem*)> s_Play(ORMEL_PARTICLE_CALL("Play", ""));
InternalCallSlot<void(ParticleSystem*)> s_Stop(ORMEL_PARTICLE_CALL("Stop", ""));
InternalCallSlot<bool(ParticleSystem*)> s_GetIsPlaying(ORMEL_PARTICLE_CALL("get_isPlaying", ""));
InternalCallSlot<bool(ParticleSystem*)> s_GetEnableEmission(ORMEL_PARTICLE_CALL("get_enableEmission", ""));
InternalCallSlot<void(ParticleSystem*, bool)> s_SetEnableEmission(
    ORMEL_PARTICLE_CALL("set_enableEmission", "System.Boolean"));
InternalCallSlot<float(ParticleSystem*)> s_GetEmissionRate(ORMEL_PARTICLE_CALL("get_emissionRate", ""));
InternalCallSlot<void(ParticleSystem*, float)> s_SetEmissionRate(
    ORMEL_PARTICLE_CALL("set_emissionRate", "System.Single"));

#undef ORMEL_PARTICLE_CALL
} // namespace

void ParticleSystem::Play() { s_Play.Get()(this); }
void ParticleSystem::Stop() { s_Stop.Get()(this); }
bool ParticleSystem::get_isPlaying() { return s_GetIsPlaying.Get()(this); }
bool ParticleSystem::get_enableEmission() { return s_GetEnableEmission.Get()(this); }
void ParticleSystem::set_enableEmission(bool value) { s_SetEnableEmission.Get()(this, value); }
float ParticleSystem::get_emissionRate() { return s_GetEmissionRate.Get()(this); }
void ParticleSystem::set_emissionRate(float value) { s_SetEmissionRate.Get()(this, value); }

BREVIX_DEFINE_CLASS(ParticleSystem, Component, kEngineImage, kEngineNamespace, "ParticleSystem", kSealedClassFlags)
{
    constexpr uint32_t kProperty = brevix::kMethodPublic | brevix::kMethodSpecialName;
    AddBinding<&ParticleSystem::Play>(d, "Play", brevix::kMethodPublic);
    AddBinding<&ParticleSystem::Stop>(d, "Stop", brevix::kMethodPublic);
    AddBinding<&ParticleSystem::get_isPlaying>(d, "get_isPlaying", kProperty);
    AddBinding<&ParticleSystem::get_enableEmission>(d, "get_enableEmission", kProperty);
    AddBinding<&ParticleSystem::set_enableEmission>(d, "set_enableEmission", kProperty, {"value"});
    AddBinding<&ParticleSystem::get_emissionRate>(d, "get_emissionRate", kProperty);
    AddBinding<&ParticleSystem::set_emissionRate>(d, "set_emissionRate", kProperty, {"value"});
}
} // namespace OrmelEngine
