// The internal calls of OrmelEngine.ParticleSystem (play and stop, bursts, its emission and
// start colour) and of the legacy OrmelEngine.ParticleEmitter (emitting, the particles' energy
// range, the emission range, bursts).
//
// Every particle-system call first waits for the frame's particle update jobs, so that a script
// never reads or changes a system while a worker updates it.

#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// The way in for every particle-system call below: wait, then resolve. The pointer is meant for
// the one statement that asked for it; keeping it for later would lose the protection of the wait.
ParticleSystem* SettledSystem(ScriptingObject* self)
{
    // Takes no system, so it is not limited to the one the script asks about. It comes before the
    // lookup, so even a call that then raises has waited.
    ParticleSystem::SyncJobs();
    return GetNativeObjectOrThrow<ParticleSystem>(self);
}

void ParticleSystem_Internal_Play(ScriptingObject* self)
{
    // The argument is fixed at true; the script cannot choose it through this call.
    SettledSystem(self)->Play(true);
}

void ParticleSystem_Internal_Stop(ScriptingObject* self)
{
    SettledSystem(self)->Stop();
}

void ParticleSystem_INTERNAL_CALL_Emit(ScriptingObject* self, int32_t count)
{
    // The count is not checked here, so zero and negative values are left to Emit.
    SettledSystem(self)->Emit(count);
}

bool ParticleSystem_get_isPlaying(ScriptingObject* self)
{
    // Even a plain read waits for the jobs, so polling this while they run can stall the calling
    // thread.
    return SettledSystem(self)->IsPlaying();
}

bool ParticleSystem_get_enableEmission(ScriptingObject* self)
{
    return SettledSystem(self)->GetEmissionEnabled();
}

void ParticleSystem_set_enableEmission(ScriptingObject* self, bool value)
{
    SettledSystem(self)->SetEmissionEnabled(value);
}

float ParticleSystem_get_emissionRate(ScriptingObject* self)
{
    return SettledSystem(self)->GetEmissionRate();
}

void ParticleSystem_set_emissionRate(ScriptingObject* self, float value)
{
    // The rate goes through as given, with no range check at this level.
    SettledSystem(self)->SetEmissionRate(value);
}

// Clamped into bytes.
void ParticleSystem_INTERNAL_set_startColor(ScriptingObject* self, const ColorRGBAf& value)
{
    // Eight bits per channel remain, so a channel of 2.0 ends as 255, the same as 1.0, and nearby
    // values can merge.
    SettledSystem(self)->SetStartColor(ColorToColor32(value));
}

bool ParticleEmitter_get_emit(ScriptingObject* self)
{
    // The legacy emitter calls resolve the object directly and do not wait for the particle-system
    // jobs.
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
    // Not compared with the maximum here, so a script may set the two ends in either order.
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

float ParticleEmitter_get_minEmission(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<ParticleEmitter>(self)->GetMinEmission();
}

float ParticleEmitter_get_maxEmission(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<ParticleEmitter>(self)->GetMaxEmission();
}

void ParticleEmitter_Emit2(ScriptingObject* self, int32_t count)
{
    ParticleEmitter* emitter = GetNativeObjectOrThrow<ParticleEmitter>(self);
    // Must come before Emit: the burst then starts from the emitter's present position, even if a
    // script has moved it since its last update.
    emitter->UpdateEmitterPosition();
    emitter->Emit(count);
}

void ParticleEmitter_ClearParticles(ScriptingObject* self)
{
    GetNativeObjectOrThrow<ParticleEmitter>(self)->ClearParticles();
}

// The emission range has getters only, so through this table scripts can read it but not set it.
const InternalCallRegistration kParticleSystemInternalCalls[] = {
    ORMEL_INTERNAL_CALL(ParticleSystem, Internal_Play),
    ORMEL_INTERNAL_CALL(ParticleSystem, Internal_Stop),
    ORMEL_INTERNAL_CALL(ParticleSystem, INTERNAL_CALL_Emit),
    ORMEL_INTERNAL_CALL(ParticleSystem, get_isPlaying),
    ORMEL_INTERNAL_CALL(ParticleSystem, get_enableEmission),
    ORMEL_INTERNAL_CALL(ParticleSystem, set_enableEmission),
    ORMEL_INTERNAL_CALL(ParticleSystem, get_emissionRate),
    ORMEL_INTERNAL_CALL(ParticleSystem, set_emissionRate),
    ORMEL_INTERNAL_CALL(ParticleSystem, INTERNAL_set_startColor),
    ORMEL_INTERNAL_CALL(ParticleEmitter, get_emit),
    ORMEL_INTERNAL_CALL(ParticleEmitter, set_emit),
    ORMEL_INTERNAL_CALL(ParticleEmitter, get_minEnergy),
    ORMEL_INTERNAL_CALL(ParticleEmitter, set_minEnergy),
    ORMEL_INTERNAL_CALL(ParticleEmitter, get_maxEnergy),
    ORMEL_INTERNAL_CALL(ParticleEmitter, set_maxEnergy),
    ORMEL_INTERNAL_CALL(ParticleEmitter, get_minEmission),
    ORMEL_INTERNAL_CALL(ParticleEmitter, get_maxEmission),
    ORMEL_INTERNAL_CALL(ParticleEmitter, Emit2),
    ORMEL_INTERNAL_CALL(ParticleEmitter, ClearParticles),
};
} // namespace

// Stands outside the unnamed namespace but can still name the table, which is visible through the
// rest of the file.
ORMEL_HAND_IN_INTERNAL_CALLS(kParticleSystemInternalCalls);
