#pragma once
// The least legacy particle emitters: whether an emitter emits, the energy range its particles
// live for, its emission range, and the particles that bursts add, placed at the emitter. The
// settings are stored, so a copy of a prefab emits as its prefab was set up to; particles are
// neither moved, aged nor drawn until the legacy particles come.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Component.h"

// One legacy particle (48 bytes).
struct Particle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    // Radians, and radians a second.
    float rotation;
    float angularVelocity;
    // Seconds left, and seconds it started with.
    float energy;
    float startEnergy;
    ColorRGBA32 color;
};

class ParticleEmitter : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(ParticleEmitter, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(ParticleEmitter)
public:
    explicit ParticleEmitter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : Component(label, mode), m_Emit(true), m_MinEnergy(3.0f), m_MaxEnergy(3.0f), m_MinEmission(50.0f),
          m_MaxEmission(50.0f), m_UseWorldSpace(true), m_CurrentPosition(0, 0, 0), m_PreviousPosition(0, 0, 0),
          m_Particles(kMemParticles)
    {
    }

    // At most this many particles an emitter.
    static constexpr int kMaxParticles = 16250;

    bool GetEmit() const { return m_Emit; }
    // When it changes: stored, and switched on, the emitter's position taken afresh.
    void SetEmit(bool emit);
    // Seconds; never negative and never not a number.
    float GetMinEnergy() const { return m_MinEnergy; }
    void SetMinEnergy(float energy);
    float GetMaxEnergy() const { return m_MaxEnergy; }
    void SetMaxEnergy(float energy);
    // Particles a second.
    float GetMinEmission() const { return m_MinEmission; }
    void SetMinEmission(float emission) { m_MinEmission = emission; }
    float GetMaxEmission() const { return m_MaxEmission; }
    void SetMaxEmission(float emission) { m_MaxEmission = emission; }
    // Particles live in world space (else in the emitter's own).
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool world) { m_UseWorldSpace = world; }

    // The transform's world position (zero in local space) as the current and previous
    // emitter position.
    void UpdateEmitterPosition();
    Vector3f GetEmitterPosition() const { return m_CurrentPosition; }
    // count more particles at the emitter's current position, up to kMaxParticles in all;
    // nothing for 0 or less.
    void Emit(int count);
    int GetParticleCount() const { return (int)m_Particles.size(); }
    const dynamic_array<Particle>& GetParticles() const { return m_Particles; }

private:
    bool m_Emit;
    float m_MinEnergy;
    float m_MaxEnergy;
    float m_MinEmission;
    float m_MaxEmission;
    bool m_UseWorldSpace;
    Vector3f m_CurrentPosition;
    Vector3f m_PreviousPosition;
    dynamic_array<Particle> m_Particles;
};

class EllipsoidParticleEmitter : public ParticleEmitter
{
    ORMEL_DECLARE_OBJECT(EllipsoidParticleEmitter, ParticleEmitter)
public:
    explicit EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : ParticleEmitter(label, mode)
    {
    }
};

// An emitter that emits from the mesh its game object's mesh filter names; it keeps the mesh
// reference the filter hands it.
class MeshParticleEmitter : public ParticleEmitter, public IMeshFilterReceiver
{
    ORMEL_DECLARE_OBJECT(MeshParticleEmitter, ParticleEmitter)
public:
    explicit MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : ParticleEmitter(label, mode)
    {
    }

    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    InstanceID GetFilterMesh() const override { return m_Mesh.GetInstanceID(); }
    void SetFilterMesh(InstanceID mesh) override { m_Mesh.SetInstanceID(mesh); }

private:
    PPtr<Mesh> m_Mesh;
};
