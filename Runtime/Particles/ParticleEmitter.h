#pragma once
// The least legacy particle emitters: whether an emitter emits, the energy range its particles
// live for, and the bursts asked of it. The settings are stored, so a copy of a prefab emits as
// its prefab was set up to; no particle is made or drawn until the legacy particles come.

#include <cstdint>

#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Scene/Component.h"

class ParticleEmitter : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(ParticleEmitter, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(ParticleEmitter)
public:
    explicit ParticleEmitter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : Component(label, mode), m_Emit(true), m_MinEnergy(3.0f), m_MaxEnergy(3.0f), m_Bursts(0)
    {
    }

    bool GetEmit() const { return m_Emit; }
    void SetEmit(bool emit) { m_Emit = emit; }
    // Seconds; never negative and never not a number.
    float GetMinEnergy() const { return m_MinEnergy; }
    void SetMinEnergy(float energy);
    float GetMaxEnergy() const { return m_MaxEnergy; }
    void SetMaxEnergy(float energy);
    // One burst of particles.
    void Emit() { ++m_Bursts; }
    int GetBurstCount() const { return m_Bursts; }

private:
    bool m_Emit;
    float m_MinEnergy;
    float m_MaxEnergy;
    int m_Bursts;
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
