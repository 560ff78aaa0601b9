#pragma once
// The legacy OrmelEngine.ParticleEmitter as scripts drive it: emitting or not, the energy range
// of its particles, its emission range and bursts. Every member but Emit() is a binding; a null
// or destroyed receiver raises System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct ParticleEmitter : Component
{
    bool get_emit();
    void set_emit(bool value);
    // Seconds; a negative energy is kept as 0.
    float get_minEnergy();
    void set_minEnergy(float value);
    float get_maxEnergy();
    void set_maxEnergy(float value);
    // Particles a second.
    float get_minEmission();
    float get_maxEmission();
    // A burst of a random count in the emission range (truncated toward zero).
    void Emit();
    // count particles at once, at the emitter's position now.
    void Emit2(int32_t count);
    // Every particle gone at once; the emitter goes on as it was.
    void ClearParticles();
    BREVIX_CLASS(ParticleEmitter)
};

// The legacy particle record.
struct Particle
{
    Vector3 m_Position;
    Vector3 m_Velocity;
    float m_Size;
    float m_Rotation;
    float m_AngularVelocity;
    float m_Energy;
    float m_StartEnergy;
    Color m_Color;

    Vector3 get_position() const { return m_Position; }
    void set_position(Vector3 value) { m_Position = value; }
    Vector3 get_velocity() const { return m_Velocity; }
    void set_velocity(Vector3 value) { m_Velocity = value; }
    float get_energy() const { return m_Energy; }
    void set_energy(float value) { m_Energy = value; }
    float get_startEnergy() const { return m_StartEnergy; }
    void set_startEnergy(float value) { m_StartEnergy = value; }
    float get_size() const { return m_Size; }
    void set_size(float value) { m_Size = value; }
    float get_rotation() const { return m_Rotation; }
    void set_rotation(float value) { m_Rotation = value; }
    float get_angularVelocity() const { return m_AngularVelocity; }
    void set_angularVelocity(float value) { m_AngularVelocity = value; }
    Color get_color() const { return m_Color; }
    void set_color(Color value) { m_Color = value; }
    BREVIX_VALUETYPE(Particle)
};
} // namespace OrmelEngine
