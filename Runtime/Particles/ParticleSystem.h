#pragma once
// The least particle system: whether it plays, whether it emits and at what rate. Scripts
// start and stop it and switch its emission; the state is kept and answered back, and no
// particle is made or drawn until the particle modules come. The emission settings are
// stored, so a copy of a prefab emits as its prefab was set up to.

#include "Runtime/Scene/Component.h"

class ParticleSystem : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(ParticleSystem, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(ParticleSystem)
public:
    explicit ParticleSystem(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : Component(label, mode), m_EmissionEnabled(true), m_EmissionRate(10.0f), m_Playing(false)
    {
    }

    bool IsPlaying() const { return m_Playing; }
    void Play() { m_Playing = true; }
    void Stop() { m_Playing = false; }

    bool GetEmissionEnabled() const { return m_EmissionEnabled; }
    void SetEmissionEnabled(bool enabled) { m_EmissionEnabled = enabled; }
    // Particles a second; never negative and never not a number.
    float GetEmissionRate() const { return m_EmissionRate; }
    void SetEmissionRate(float rate);

private:
    bool m_EmissionEnabled;
    float m_EmissionRate;
    bool m_Playing;
};
