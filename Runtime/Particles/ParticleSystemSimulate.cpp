// Jumps over time: Simulate runs a span at once (prewarm and waking a culled system use it),
// and a system nobody sees is cleared until it is seen again. A restarted jump never simulates
// more than the longest chain of lifetimes: older time cannot have left a living particle, so
// only the emission carry is walked across it. A system whose settings allow it does not step
// its particles during the jump but keeps its emission batches and rebuilds every particle from
// them in closed form.

#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/GameObject.h"

namespace particle_simulate
{
float FixedStep()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}

double CurrentTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}
} // namespace particle_simulate

void ParticleSystem::Simulate(bool restart, float t)
{
    bool procedural = false;
    if (restart)
    {
        ResetSeeds();
        m_State.restartPending = true;
        m_State.emissionHalted = true;
        Clear(true);
        Play(false);
        if (m_State.delayRemaining > 0.0f)
        {
            const float remaining = m_State.delayRemaining - t;
            m_State.delayRemaining = std::max(remaining, 0.0f);
            t = std::max(-remaining, 0.0f);
        }
        float span = 0.0f;
        if (!ComputeSimulationStart(t, span))
        {
            m_State.restartPending = true;
            m_State.emissionHalted = true;
            Clear(true);
            return;
        }
        t = span;
        procedural = CanUseClosedForm();
    }
    else
        m_State.playing = true;
    // The whole span in one update, however many fixed steps it takes: a prewarm or a wake cut
    // short would start with too few particles.
    RunUpdate(t, true, procedural, kMaxStepsPerJump);
    m_State.playing = false;
    m_State.restartPending = false;
    Unlist();
}

void ParticleSystem::Prewarm()
{
    if (m_Settings.prewarm && m_Settings.looping)
        Simulate(true, 0.0f);
}

bool ParticleSystem::ComputeSimulationStart(float t, float& span)
{
    const float step = particle_simulate::FixedStep();
    const float length = m_Settings.lengthInSec;
    const float lifetime = m_InitialModule.startLifetime.GetValueRange().second;
    if (!m_Settings.looping && lifetime + length < t)
        return false;
    const float chain =
        m_SubModule->GetEnabled() ? std::max(lifetime, LongestSubEmitterLifetime(lifetime)) : lifetime;
    const float e = std::fmod(t, step);
    span = e + chain;
    float skip = t - chain - e;
    float sign = 1.0f;
    float gap = 0.0f;
    if (!m_Settings.prewarm && skip < 0.0f)
    {
        span = std::min(e + chain, t);
        skip = 0.0f;
    }
    else
    {
        if (!m_Settings.prewarm)
            span = std::min(e + chain, t);
        sign = skip < 0.0f ? -1.0f : 1.0f;
        gap = std::fabs(skip);
        // At most a few loops back: the chain is bounded by the checked lifetimes.
        for (int k = 0; skip < 0.0f && k < 1000000; ++k)
            skip += length;
        skip = std::max(skip, 0.0f);
    }
    m_State.time = std::fmod(skip, length);
    const float end = gap + skip;
    if (!(step + skip > skip) || !(step + end > end))
    {
        ReportLogMessage("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a "
                         "too large value.",
                         0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
        return false;
    }
    // Only the emission's carry crosses the skipped time.
    ParticleEmissionState scratch;
    if (skip + 1e-4f < end)
    {
        const Vector3f still(0.0f, 0.0f, 0.0f);
        float f = skip;
        for (;;)
        {
            const float o = f + step;
            if (m_EmissionModule.GetEnabled())
            {
                int rateCount = 0;
                m_EmissionModule.GetEmissionCount(scratch, still, std::fmod(f, length), std::fmod(o, length), step,
                                                  length, rateCount);
            }
            f = o;
            if (!(o + 1e-4f < end))
                break;
        }
    }
    const float m = scratch.carry;
    m_State.emissionState.carry = (sign > 0.0f ? m : 1.0f - m) + 1e-4f;
    return true;
}

float ParticleSystem::LongestSubEmitterLifetime(float x)
{
    dynamic_array<const ParticleSystem*> visited;
    visited.push_back(this);
    return LongestSubEmitterLifetime(x, visited);
}

float ParticleSystem::LongestSubEmitterLifetime(float x, dynamic_array<const ParticleSystem*>& visited)
{
    float longest = 0.0f;
    ParticleSystem* children[6];
    const int count = m_SubModule->GetAllSubEmitters(children);
    for (int i = 0; i < count; ++i)
    {
        ParticleSystem* child = children[i];
        // Each system of a chain once: a chain leading back ends there.
        if (std::find(visited.begin(), visited.end(), child) != visited.end())
            continue;
        visited.push_back(child);
        const float b = child->m_InitialModule.startLifetime.GetValueRange().second + x;
        longest = std::max({longest, b, child->LongestSubEmitterLifetime(b, visited)});
    }
    return longest;
}

// ---- Culling ---------------------------------------------------------------------------------

void ParticleSystem::Cull()
{
    if (!IsWorldPlaying())
        return;
    m_State.culled = true;
    Clear(false);
    m_State.culledAt = particle_simulate::CurrentTime();
    Unlist();
}

void ParticleSystem::CullIfInvisible()
{
    Ormel::GameObject* gameObject = GetGameObject();
    auto* renderer = gameObject != nullptr
                         ? static_cast<ParticleSystemRenderer*>(gameObject->QueryComponent(kClassParticleSystemRenderer))
                         : nullptr;
    if (renderer == nullptr || !renderer->IsInScene() || m_State.culled)
        return;
    if (CanUseClosedForm())
        Cull();
}

void ParticleSystem::Uncull()
{
    if (!m_State.culled)
        return;
    m_State.culled = false;
    if (m_State.emissionHalted || !m_State.playing || !IsWorldPlaying() || !CanUseClosedForm())
        return;
    const double elapsed = (particle_simulate::CurrentTime() - m_State.culledAt) +
                           (double)m_State.loopCount * m_Settings.lengthInSec + m_State.time;
    Simulate(true, (float)elapsed);
    Play(true);
}

// ---- Closed form -----------------------------------------------------------------------------

void ParticleSystem::RecordEmissionBatch(int rateCount, int totalCount, float time, float step)
{
    uint64_t sum = 0;
    for (const ProceduralEmit& batch : m_State.proceduralEmits)
        sum += batch.count;
    const uint64_t limit = (uint64_t)std::max(m_InitialModule.maxNumParticles, 0);
    const uint64_t allowed = std::min<uint64_t>(limit, (uint64_t)std::max(totalCount, 0) + sum);
    if (allowed <= sum)
        return;
    ProceduralEmit batch;
    batch.emitTime = time;
    batch.age = 0.0f;
    batch.emissionCarry = m_State.emissionState.carry;
    batch.spacing = m_State.emissionState.interval * step;
    batch.count = allowed - sum;
    batch.spreadCount = (uint64_t)std::max(rateCount, 0);
    m_State.proceduralEmits.push_back(batch);
}

void ParticleSystem::RebuildClosedForm()
{
    ParticleBuffer& particles = m_Particles;
    particles.Resize(0);
    const Matrix4x4f emitterMatrix = GetEmitterMatrix();
    const Vector3f acceleration = m_InitialModule.GetAcceleration(m_Settings, m_State);
    const Vector3f still(0.0f, 0.0f, 0.0f);
    dynamic_array<ProceduralEmit>& batches = m_State.proceduralEmits;
    for (size_t b = 0; b < batches.size();)
    {
        const ProceduralEmit& batch = batches[b];
        const size_t first = particles.Count();
        m_InitialModule.StartBatch(m_Settings, m_State, particles, batch);
        if (particles.Count() == first)
        {
            // Every particle of the batch has died: it is forgotten.
            batches[b] = batches.back();
            batches.pop_back();
            continue;
        }
        if (m_ShapeModule.GetEnabled())
            m_ShapeModule.Start(m_State, particles, emitterMatrix, first);
        ApplyStartSpeed(particles, first, batch.emitTime, still);
        for (size_t i = first; i < particles.Count(); ++i)
        {
            // The batch took each particle's age off its lifetime.
            const float age = particles.startLifetime[i] - particles.lifetime[i];
            particles.position[i] += particles.velocity[i] * age + acceleration * (0.5f * age * age);
            particles.velocity[i] += acceleration * age;
            particles.animatedVelocity[i] = still;
        }
        ++b;
    }
    if (m_RotationModule->GetEnabled())
        m_RotationModule->UpdateProcedural(particles);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->UpdateProcedural(m_Settings, m_State, particles);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->UpdateProcedural(m_Settings, m_State, particles);
}
