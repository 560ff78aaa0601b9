#include "Runtime/Particles/ParticleEmitter.h"

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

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

ORMEL_IMPLEMENT_ABSTRACT_CLASS(ParticleEmitter, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(EllipsoidParticleEmitter, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(MeshParticleEmitter, nullptr, nullptr, nullptr);
