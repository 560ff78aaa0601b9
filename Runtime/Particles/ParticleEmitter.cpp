#include "Runtime/Particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
float Energy(float value)
{
    return std::isnan(value) || value < 0.0f ? 0.0f : value;
}
} // namespace

template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Emit, "m_Emit");
    transfer.Align();
    transfer.Transfer(m_MinEnergy, "minEnergy");
    transfer.Transfer(m_MaxEnergy, "maxEnergy");
    transfer.Transfer(m_MinEmission, "minEmission");
    transfer.Transfer(m_MaxEmission, "maxEmission");
    if constexpr (TransferFunction::kIsReading)
    {
        m_MinEnergy = Energy(m_MinEnergy);
        m_MaxEnergy = Energy(m_MaxEnergy);
    }
}
ORMEL_IMPLEMENT_TRANSFER(ParticleEmitter)

void ParticleEmitter::SetMinEnergy(float energy)
{
    m_MinEnergy = Energy(energy);
}

void ParticleEmitter::SetMaxEnergy(float energy)
{
    m_MaxEnergy = Energy(energy);
}

void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    if (emit)
        UpdateEmitterPosition();
}

void ParticleEmitter::UpdateEmitterPosition()
{
    Vector3f position(0, 0, 0);
    if (m_UseWorldSpace)
        if (Ormel::GameObject* gameObject = GetGameObject())
            if (Transform* transform = gameObject->GetTransform())
                position = transform->GetWorldPosition();
    m_CurrentPosition = position;
    m_PreviousPosition = position;
}

void ParticleEmitter::Emit(int count)
{
    if (count <= 0)
        return;
    const size_t first = m_Particles.size();
    const size_t total = std::min(first + (size_t)count, (size_t)kMaxParticles);
    if (total <= first)
        return;
    // Placed at the emitter and still; sizes, speeds and energies come with the emitter
    // shapes.
    Particle placed;
    placed.position = m_CurrentPosition;
    placed.velocity = Vector3f(0, 0, 0);
    placed.size = 0.0f;
    placed.rotation = 0.0f;
    placed.angularVelocity = 0.0f;
    placed.energy = m_MaxEnergy;
    placed.startEnergy = m_MaxEnergy;
    placed.color = ColorRGBA32(255, 255, 255, 255);
    m_Particles.resize_initialized(total, placed);
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(ParticleEmitter, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(EllipsoidParticleEmitter, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(MeshParticleEmitter, nullptr, nullptr, nullptr);
