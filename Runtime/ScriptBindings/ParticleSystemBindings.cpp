// The internal calls of OrmelEngine.ParticleSystem (play and stop, and its emission) and of the
// legacy OrmelEngine.ParticleEmitter (emitting, the particles' energy range, bursts).

#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
void ParticleSystem_Play(ScriptingObject* self)
{
    GetNativeObjectOrThrow<ParticleSystem>(self)->Play();
}

void ParticleSystem_Stop(ScriptingObject* self)
{
    GetNativeObjectOrThrow<ParticleSystem>(self)->Stop();
}

bool ParticleSystem_get_isPlaying(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<ParticleSystem>(self)->IsPlaying();
}

bool ParticleSystem_get_enableEmission(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<ParticleSystem>(self)->GetEmissionEnabled();
}

void ParticleSystem_set_enableEmission(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<ParticleSystem>(self)->SetEmissionEnabled(value);
}

float ParticleSystem_get_emissionRate(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<ParticleSystem>(self)->GetEmissionRate();
}

void ParticleSystem_set_emissionRate(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<ParticleSystem>(self)->SetEmissionRate(value);
}

bool ParticleEmitter_get_emit(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<ParticleEmitter>(self)->GetEmit();
}

void ParticleEmitter_set_emit(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<ParticleEmitter>(self)->SetEmit(value);
}

float ParticleEmitter_get_minEnergy(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<ParticleEmitter>(self)->GetMinEnergy();
}

void ParticleEmitter_set_minEnergy(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<ParticleEmitter>(self)->SetMinEnergy(value);
}

float ParticleEmitter_get_maxEnergy(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<ParticleEmitter>(self)->GetMaxEnergy();
}

void ParticleEmitter_set_maxEnergy(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<ParticleEmitter>(self)->SetMaxEnergy(value);
}

void ParticleEmitter_Emit(ScriptingObject* self)
{
    GetNativeObjectOrThrow<ParticleEmitter>(self)->Emit();
}

const InternalCallRegistration kParticleSystemInternalCalls[] = {
    ORMEL_INTERNAL_CALL(ParticleSystem, Play),
    ORMEL_INTERNAL_CALL(ParticleSystem, Stop),
    ORMEL_INTERNAL_CALL(ParticleSystem, get_isPlaying),
    ORMEL_INTERNAL_CALL(ParticleSystem, get_enableEmission),
    ORMEL_INTERNAL_CALL(ParticleSystem, set_enableEmission),
    ORMEL_INTERNAL_CALL(ParticleSystem, get_emissionRate),
    ORMEL_INTERNAL_CALL(ParticleSystem, set_emissionRate),
    ORMEL_INTERNAL_CALL(ParticleEmitter, get_emit),
    ORMEL_INTERNAL_CALL(ParticleEmitter, set_emit),
    ORMEL_INTERNAL_CALL(ParticleEmitter, get_minEnergy),
    ORMEL_INTERNAL_CALL(ParticleEmitter, set_minEnergy),
    ORMEL_INTERNAL_CALL(ParticleEmitter, get_maxEnergy),
    ORMEL_INTERNAL_CALL(ParticleEmitter, set_maxEnergy),
    ORMEL_INTERNAL_CALL(ParticleEmitter, Emit),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kParticleSystemInternalCalls);
