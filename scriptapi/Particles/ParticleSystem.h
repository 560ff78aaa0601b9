#pragma once
// OrmelEngine.ParticleSystem as scripts drive it: play and stop (the system with its particle
// system children by default), bursts, emission switched on and off, its rate and the start
// colour. The members but the hierarchy walk are bindings; a null or destroyed receiver
// raises System.NullReferenceException.
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Color.h"

namespace OrmelEngine
{
struct ParticleSystem : Component
{
    // withChildren: also every particle system below it, through children that have one.
    void Play(bool withChildren);
    void Play() { Play(true); }
    void Stop(bool withChildren);
    void Stop() { Stop(true); }
    void Internal_Play();
    void Internal_Stop();
    bool get_isPlaying();
    // count particles at once; nothing for 0 or less.
    void Emit(int32_t count) { INTERNAL_CALL_Emit(this, count); }
    bool get_enableEmission();
    void set_enableEmission(bool value);
    // Particles a second; a negative rate emits nothing.
    float get_emissionRate();
    void set_emissionRate(float value);
    // Clamped into bytes.
    void set_startColor(Color value) { INTERNAL_set_startColor(value); }
    void INTERNAL_set_startColor(Color& value);

    // The system first, then its descendants that are reached through children with a
    // particle system, depth first in child order; null for a system that is gone.
    static brevix::Array<ParticleSystem*>* GetParticleSystems(ParticleSystem* root);
    static void GetDirectParticleSystemChildrenRecursive(Transform* transform,
                                                         brevix::List<ParticleSystem*>* particleSystems);

    // The binding itself.
    static void INTERNAL_CALL_Emit(ParticleSystem* self, int32_t count);
    BREVIX_CLASS(ParticleSystem)
};
} // namespace OrmelEngine
