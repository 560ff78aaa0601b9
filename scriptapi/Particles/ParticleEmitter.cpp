#include "scriptapi/Particles/ParticleEmitter.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
#define ORMEL_EMITTER_CALL(name, args) "OrmelEngine.ParticleEmitter::" name "(" args ")"

InternalCallSlot<bool(ParticleEmitter*)> s_GetEmit(ORMEL_EMITTER_CALL("get_emit", ""));
InternalCallSlot<void(ParticleEmitter*, bool)> s_SetEmit(ORMEL_EMITTER_CALL("set_emit", "System.Boolean"));
InternalCallSlot<float(ParticleEmitter*)> s_GetMinEnergy(ORMEL_EMITTER_CALL("get_minEnergy", ""));
InternalCallSlot<void(ParticleEmitter*, float)> s_SetMinEnergy(ORMEL_EMITTER_CALL("set_minEnergy", "System.Single"));
InternalCallSlot<float(ParticleEmitter*)> s_GetMaxEnergy(ORMEL_EMITTER_CALL("get_maxEnergy", ""));
InternalCallSlot<void(ParticleEmitter*, float)> s_SetMaxEnergy(ORMEL_EMITTER_CALL("set_maxEnergy", "System.Single"));
InternalCallSlot<void(ParticleEmitter*)> s_Emit(ORMEL_EMITTER_CALL("Emit", ""));

#undef ORMEL_EMITTER_CALL
} // namespace

bool ParticleEmitter::get_emit() { return s_GetEmit.Get()(this); }
void ParticleEmitter::set_emit(bool value) { s_SetEmit.Get()(this, value); }
float ParticleEmitter::get_minEnergy() { return s_GetMinEnergy.Get()(this); }
void ParticleEmitter::set_minEnergy(float value) { s_SetMinEnergy.Get()(this, value); }
float ParticleEmitter::get_maxEnergy() { return s_GetMaxEnergy.Get()(this); }
void ParticleEmitter::set_maxEnergy(float value) { s_SetMaxEnergy.Get()(this, value); }
void ParticleEmitter::Emit() { s_Emit.Get()(this); }

BREVIX_DEFINE_CLASS(ParticleEmitter, Component, kEngineImage, kEngineNamespace, "ParticleEmitter", brevix::kTypePublic)
{
    constexpr uint32_t kProperty = brevix::kMethodPublic | brevix::kMethodSpecialName;
    AddBinding<&ParticleEmitter::get_emit>(d, "get_emit", kProperty);
    AddBinding<&ParticleEmitter::set_emit>(d, "set_emit", kProperty, {"value"});
    AddBinding<&ParticleEmitter::get_minEnergy>(d, "get_minEnergy", kProperty);
    AddBinding<&ParticleEmitter::set_minEnergy>(d, "set_minEnergy", kProperty, {"value"});
    AddBinding<&ParticleEmitter::get_maxEnergy>(d, "get_maxEnergy", kProperty);
    AddBinding<&ParticleEmitter::set_maxEnergy>(d, "set_maxEnergy", kProperty, {"value"});
    AddBinding<&ParticleEmitter::Emit>(d, "Emit", brevix::kMethodPublic);
}
} // namespace OrmelEngine
