#pragma once
// The legacy OrmelEngine.ParticleEmitter as scripts drive it: emitting or not, the energy range
// of its particles, and one burst at a time. Every member is a binding; a null or destroyed
// receiver raises System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct ParticleEmitter : Component
{
    bool get_emit();
    void set_emit(bool value);
    float get_minEnergy();
    void set_minEnergy(float value);
    float get_maxEnergy();
    void set_maxEnergy(float value);
    void Emit();
    BREVIX_CLASS(ParticleEmitter)
};
} // namespace OrmelEngine
