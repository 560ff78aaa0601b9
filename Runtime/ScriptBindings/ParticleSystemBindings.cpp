// The internal calls of OrmelEngine.ParticleSystem: play and stop, and its emission.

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

const InternalCallRegistration kParticleSystemInternalCalls[] = {
    ORMEL_INTERNAL_CALL(ParticleSystem, Play),
    ORMEL_INTERNAL_CALL(ParticleSystem, Stop),
    ORMEL_INTERNAL_CALL(ParticleSystem, get_isPlaying),
    ORMEL_INTERNAL_CALL(ParticleSystem, get_enableEmission),
    ORMEL_INTERNAL_CALL(ParticleSystem, set_enableEmission),
    ORMEL_INTERNAL_CALL(ParticleSystem, get_emissionRate),
    ORMEL_INTERNAL_CALL(ParticleSystem, set_emissionRate),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kParticleSystemInternalCalls);
