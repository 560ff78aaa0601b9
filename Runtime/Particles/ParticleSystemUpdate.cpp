// One update of one particle system: the time cut into equal steps, the loop time, the live
// particles moved and aged through the modules, the new particles emitted (spread over their
// step and placed back along the emitter's path) and the bounds. Runs in the system's update
// job, or on the main thread for an update called directly; it reads and writes only this
// system.

#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/GameCode/TimeManager.h"

namespace
{
// A damaged system (a huge "speed") must not keep an update going for ever, nor long: beyond
// this many steps (30 s of particle time) the rest of the update's time is dropped.
const int kMaxStepsPerUpdate = 1000;
const float kLongestStep = 0.03f;

void TakeIntoParticleBounds(Vector3f& lo, Vector3f& hi, const Vector3f& p)
{
    lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
}
} // namespace

float ParticleSystem::StepLength(float span)
{
    if (span > kLongestStep)
        return span / std::ceil(span / kLongestStep);
    return span;
}

float ParticleSystem::StepLength(bool fixedStep, float span)
{
    if (fixedStep)
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    }
    return StepLength(span);
}

void ParticleSystem::Update(float deltaTime, bool fixedStep)
{
    m_State.deferSubEmitterEvents = false;
    Prepare(fixedStep, deltaTime);
    UpdateParticles(fixedStep, m_State.rayBudget, deltaTime);
    FinishUpdate();
}

void ParticleSystem::UpdateParticles(bool fixedStep, uint64_t rayBudget, float deltaTime)
{
    m_State.rayBudget = rayBudget;
    const float span = std::max(m_Settings.speed, 0.0f) * deltaTime;
    const float step = StepLength(fixedStep, span);
    if (!(step >= 1e-5f))
        return;
    if (m_State.playing)
    {
        const float old = m_State.accumulatedTime;
        m_State.accumulatedTime = old + span;
        // Emission by distance is decided once for the whole update, before any step.
        if (m_EmissionModule.m_Type != EmissionModule::kEmitOverTime)
        {
            const float length = m_Settings.lengthInSec;
            const float t0 = m_State.time;
            float t1 = t0 + old + span;
            t1 = m_Settings.looping ? std::fmod(t1, length) : std::min(t1, length);
            int rateCount = 0;
            int totalCount = 0;
            if (m_EmissionModule.GetEnabled())
                totalCount = m_EmissionModule.GetEmissionCount(m_State.emissionState, m_State.emitterVelocity, t0, t1,
                                                               span, length, rateCount);
            EmitParticles(rateCount, totalCount, t1, span, 0.0f);
        }
        StepLoop(step);
    }
    UpdateBounds();
}

void ParticleSystem::StepLoop(float step)
{
    if (m_State.delayRemaining > 0.0f)
    {
        const float remaining = m_State.delayRemaining - m_State.accumulatedTime;
        m_State.delayRemaining = std::max(remaining, 0.0f);
        m_State.accumulatedTime = std::max(-remaining, 0.0f);
    }
    if (m_State.accumulatedTime < step)
        return;
    // The update's steps in all: a particle born in step k still has the steps after it to
    // move by, and the emitter matrix is the one at the end of the update.
    const float stepsInAll = std::trunc(m_State.accumulatedTime / step);
    for (int k = 0; step <= m_State.accumulatedTime; ++k)
    {
        if (k >= kMaxStepsPerUpdate)
        {
            m_State.accumulatedTime = 0.0f;
            break;
        }
        const float t0 = m_State.time;
        AdvanceTime(step);
        const float t1 = m_State.time;
        if (!m_Settings.looping && t1 >= m_Settings.lengthInSec)
        {
            m_State.restartPending = true;
            m_State.emissionHalted = true;
        }
        SimulateStep(0, step);
        if (m_EmissionModule.m_Type == EmissionModule::kEmitOverTime && !m_State.emissionHalted)
        {
            int rateCount = 0;
            int totalCount = 0;
            if (m_EmissionModule.GetEnabled())
                totalCount = m_EmissionModule.GetEmissionCount(m_State.emissionState, m_State.emitterVelocity, t0, t1,
                                                               step, m_Settings.lengthInSec, rateCount);
            const float extraSteps = std::max(stepsInAll - (float)k - 1.0f, 0.0f);
            EmitParticles(rateCount, totalCount, t1, step, extraSteps);
        }
        m_State.accumulatedTime -= step;
        MergeStaging();
    }
}

void ParticleSystem::AdvanceTime(float step)
{
    m_State.time += step;
    for (SubEmitterEvent& event : m_State.subEmitReplays)
        event.age += step;
    if (m_Settings.looping)
    {
        if (m_State.time > m_Settings.lengthInSec)
        {
            m_State.time -= m_Settings.lengthInSec;
            m_State.loopCount += 1;
        }
    }
    else
        m_State.time = std::min(m_Settings.lengthInSec, m_State.time);
}

void ParticleSystem::SimulateStep(size_t from, float step)
{
    UpdateModules(m_Particles, from, m_Particles.Count(), step);
    Integrate(from, step);
}

void ParticleSystem::UpdateModules(ParticleBuffer& buffer, size_t from, size_t end, float step)
{
    // The other modules' steps follow the initial one's as they come.
    m_InitialModule.Update(m_Settings, m_State, buffer, from, end, step);
}

void ParticleSystem::Integrate(size_t from, float step)
{
    ParticleBuffer& particles = m_Particles;
    for (size_t i = from; i < particles.Count();)
    {
        particles.lifetime[i] -= step;
        if (particles.lifetime[i] < 0.0f)
            KillParticle(particles, i);
        else
            ++i;
    }
    const size_t count = particles.Count();
    Vector3f* position = particles.position.data();
    const Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();
    for (size_t i = from; i < count; ++i)
        position[i] += (velocity[i] + animated[i]) * step;
    if (particles.UsesRotationalSpeed())
        for (size_t i = from; i < count; ++i)
            particles.rotation[i] += particles.rotationalSpeed[i] * step;
}

void ParticleSystem::KillParticle(ParticleBuffer& buffer, size_t index)
{
    // Death sub-emitters fire here once the sub-emitter module emits.
    buffer.Kill(index);
}

void ParticleSystem::EmitParticles(int rateCount, int totalCount, float time, float step, float extraSteps)
{
    if (totalCount <= 0)
        return;
    const size_t count = m_Particles.Count();
    const size_t limit = (size_t)std::max(m_InitialModule.maxNumParticles, 0);
    const size_t newCount = std::min(limit, count + (size_t)totalCount);
    if (newCount <= count)
        return;
    m_Particles.Resize(newCount);
    Matrix4x4f emitterMatrix;
    if (m_Settings.moveWithTransform)
        Matrix4x4SetIdentity(emitterMatrix);
    else
        emitterMatrix = m_State.localToWorld;
    SpawnParticles(m_State.emissionState, emitterMatrix, m_Particles, count, rateCount, m_State.emitterVelocity, step,
                   time, extraSteps);
}

void ParticleSystem::SpawnParticles(const ParticleEmissionState& emission, const Matrix4x4f& emitterMatrix,
                                    ParticleBuffer& buffer, size_t first, int rateCount,
                                    const Vector3f& sourceVelocity, float step, float time, float extraSteps)
{
    m_InitialModule.Start(m_Settings, buffer, emitterMatrix, first, time);
    // The shape module places the new particles and gives their direction here once it does.
    const float normalizedTime = time / m_Settings.lengthInSec;
    for (size_t i = first; i < buffer.Count(); ++i)
    {
        ParticleRandom random = ParticleRandomFor(buffer.randomSeed[i], kParticleRandomStartSpeed);
        buffer.velocity[i] *= m_InitialModule.startSpeed.Evaluate(normalizedTime, random.NextFloat());
        buffer.velocity[i] += m_InitialModule.inheritVelocity * sourceVelocity;
    }

    // The particles from the rate are spread over the step, the carry being the part of a
    // particle already due before it; bursts start at the end of the step.
    size_t k = 0;
    for (size_t j = first; j < buffer.Count(); ++k)
    {
        float f = 0.0f;
        if (k < (size_t)std::max(rateCount, 0))
            f = std::clamp(((float)k + emission.carry) * emission.interval, 0.0f, 1.0f);
        const float age = f * step;
        UpdateModules(buffer, j, j + 1, age);
        buffer.position[j] -= sourceVelocity * ((f + extraSteps) * step);
        buffer.lifetime[j] -= age;
        if (buffer.lifetime[j] < 0.0f)
        {
            KillParticle(buffer, j);
            continue;
        }
        buffer.position[j] += (buffer.velocity[j] + buffer.animatedVelocity[j]) * (f * step);
        if (buffer.UsesRotationalSpeed())
            buffer.rotation[j] += f * buffer.rotationalSpeed[j] * step;
        ++j;
    }
}

void ParticleSystem::UpdateBounds()
{
    ParticleBuffer& particles = m_Particles;
    const size_t count = particles.Count();
    if (count == 0)
    {
        m_State.boundsMin = Vector3f(0.0f, 0.0f, 0.0f);
        m_State.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    // The closed form's bounds come with the closed-form simulation; until then every system
    // is bounded by its particles.
    Vector3f lo = particles.position[0];
    Vector3f hi = lo;
    for (size_t i = 1; i < count; ++i)
    {
        TakeIntoParticleBounds(lo, hi, particles.position[i]);
    }
    if (m_DrawnAs.stretched)
    {
        // A stretched particle is drawn back along its velocity from where it is.
        for (size_t i = 0; i < count; ++i)
        {
            const Vector3f u = particles.velocity[i] + particles.animatedVelocity[i];
            const float speedSquared = SqrMagnitude(u);
            if (!(speedSquared > 1e-5f))
                continue;
            const float length = m_DrawnAs.velocityScale + m_DrawnAs.lengthScale * particles.size[i] / std::sqrt(speedSquared);
            const Vector3f tail = particles.position[i] - u * length;
            TakeIntoParticleBounds(lo, hi, tail);
        }
    }
    float margin = 0.71f * m_InitialModule.startSize.GetValueRange().second;
    if (m_SizeModule->GetEnabled())
        margin *= m_SizeModule->curve.GetValueRange().second;
    if (m_SizeBySpeedModule->GetEnabled())
        margin *= m_SizeBySpeedModule->curve.GetValueRange().second;
    margin = std::max(margin, m_State.maxSizeFloor);
    const Vector3f m(margin, margin, margin);
    m_State.boundsMin = lo - m;
    m_State.boundsMax = hi + m;
}
