#pragma once
// OrmelEngine.ParticleSystem as scripts drive it: play and stop, and its emission switched on
// and off and its rate. Every member is a binding; a null or destroyed receiver raises
// System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct ParticleSystem : Component
{
    void Play();
    void Stop();
    bool get_isPlaying();
    bool get_enableEmission();
    void set_enableEmission(bool value);
    // Particles a second; a negative rate emits nothing.
    float get_emissionRate();
    void set_emissionRate(float value);
    BREVIX_CLASS(ParticleSystem)
};
} // namespace OrmelEngine
