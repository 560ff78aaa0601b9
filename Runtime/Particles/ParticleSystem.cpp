#include "Runtime/Particles/ParticleSystem.h"

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_EmissionEnabled, "m_EmissionEnabled");
    transfer.Align();
    transfer.Transfer(m_EmissionRate, "m_EmissionRate");
    if constexpr (TransferFunction::kIsReading)
        SetEmissionRate(m_EmissionRate);
}
ORMEL_IMPLEMENT_TRANSFER(ParticleSystem)

void ParticleSystem::SetEmissionRate(float rate)
{
    // A rate that is no number, or below zero, emits nothing.
    m_EmissionRate = std::isnan(rate) || rate < 0.0f ? 0.0f : rate;
}

ORMEL_IMPLEMENT_CLASS(ParticleSystem, nullptr, nullptr, nullptr);
