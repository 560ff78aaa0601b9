// One update of one particle system: the time cut into equal steps, the loop time, the live
// particles moved and aged through the modules, the new particles emitted (spread over their
// step and placed back along the emitter's path) and the bounds. Runs in the system's update
// job, or on the main thread for an update called directly; it reads and writes only this
// system.

#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
const float kLongestStep = 0.03f;

void TakeIntoParticleBounds(Vector3f& lo, Vector3f& hi, const Vector3f& p)
{
    lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
}

// Takes step off every lifetime in [from, count); whether one fell below 0.
bool AgeParticleLifetimes(float* lifetime, size_t from, size_t count, float step)
{
    size_t i = from;
    bool anyDead = false;
#if defined(__SSE2__)
    const __m128 steps = _mm_set1_ps(step);
    const __m128 zero = _mm_setzero_ps();
    __m128 dead = zero;
    for (; i + 4 <= count; i += 4)
    {
        const __m128 aged = _mm_sub_ps(_mm_loadu_ps(lifetime + i), steps);
        _mm_storeu_ps(lifetime + i, aged);
        dead = _mm_or_ps(dead, _mm_cmplt_ps(aged, zero));
    }
    anyDead = _mm_movemask_ps(dead) != 0;
#endif
    for (; i < count; ++i)
    {
        lifetime[i] -= step;
        anyDead |= lifetime[i] < 0.0f;
    }
    return anyDead;
}

// Whether taking step off the lifetimes in [from, count) leaves one below 0.
bool WouldAnyParticleDie(const float* lifetime, size_t from, size_t count, float step)
{
    size_t i = from;
    bool anyDead = false;
#if defined(__SSE2__)
    const __m128 steps = _mm_set1_ps(step);
    __m128 dead = _mm_setzero_ps();
    for (; i + 4 <= count; i += 4)
        dead = _mm_or_ps(dead, _mm_cmplt_ps(_mm_sub_ps(_mm_loadu_ps(lifetime + i), steps), _mm_setzero_ps()));
    anyDead = _mm_movemask_ps(dead) != 0;
#endif
    for (; i < count; ++i)
        anyDead |= lifetime[i] - step < 0.0f;
    return anyDead;
}

// The box of count (at least one) points.
void BoundPoints(const Vector3f* points, size_t count, Vector3f& lo, Vector3f& hi)
{
    lo = hi = points[0];
    size_t i = 1;
#if defined(__SSE2__)
    // Four points at a time as three registers of four floats, (x y z x) (y z x y) (z x y z),
    // each register with its own running minimum and maximum; the lanes of one axis are
    // folded at the end. The point comes first in each minimum: one that is no number leaves
    // the box as it was, as in the plain loop.
    const float* flat = &points[0].x;
    __m128 low[3], high[3];
    for (int k = 0; k < 3; ++k)
        low[k] = high[k] = _mm_setr_ps(flat[(k * 4) % 3], flat[(k * 4 + 1) % 3], flat[(k * 4 + 2) % 3],
                                       flat[(k * 4 + 3) % 3]);
    i = 0;
    for (; i + 4 <= count; i += 4)
        for (int k = 0; k < 3; ++k)
        {
            const __m128 p = _mm_loadu_ps(flat + i * 3 + (size_t)k * 4);
            low[k] = _mm_min_ps(p, low[k]);
            high[k] = _mm_max_ps(p, high[k]);
        }
    alignas(16) float lows[12];
    alignas(16) float highs[12];
    for (int k = 0; k < 3; ++k)
    {
        _mm_store_ps(lows + k * 4, low[k]);
        _mm_store_ps(highs + k * 4, high[k]);
    }
    lo = Vector3f(lows[0], lows[1], lows[2]);
    hi = Vector3f(highs[0], highs[1], highs[2]);
    for (int j = 3; j < 12; ++j)
    {
        const Vector3f low3(j % 3 == 0 ? lows[j] : lo.x, j % 3 == 1 ? lows[j] : lo.y, j % 3 == 2 ? lows[j] : lo.z);
        const Vector3f high3(j % 3 == 0 ? highs[j] : hi.x, j % 3 == 1 ? highs[j] : hi.y, j % 3 == 2 ? highs[j] : hi.z);
        TakeIntoParticleBounds(lo, hi, low3);
        TakeIntoParticleBounds(lo, hi, high3);
    }
#endif
    for (; i < count; ++i)
        TakeIntoParticleBounds(lo, hi, points[i]);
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

void ParticleSystem::Update(float deltaTime, bool fixedStep, bool procedural)
{
    RunUpdate(deltaTime, fixedStep, procedural, kMaxStepsPerFrame);
}

void ParticleSystem::RunUpdate(float deltaTime, bool fixedStep, bool procedural, int maxSteps)
{
    m_State.deferSubEmitterEvents = false;
    Prepare(fixedStep, deltaTime);
    UpdateParticles(fixedStep, procedural, m_State.rayBudget, deltaTime, maxSteps);
    FinishUpdate();
}

void ParticleSystem::UpdateParticles(bool fixedStep, bool procedural, uint64_t rayBudget, float deltaTime,
                                     int maxSteps)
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
        StepLoop(step, procedural, maxSteps);
        if (procedural)
            RebuildClosedForm();
    }
    UpdateBounds();
}

void ParticleSystem::StepLoop(float step, bool procedural, int maxSteps)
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
        if (k >= maxSteps)
        {
            if (maxSteps >= kMaxStepsPerJump)
            {
                const Ormel::GameObject* owner = GetGameObject();
                const std::string text = std::string("Particle system '") + (owner != nullptr ? owner->GetName() : "") +
                                         "': its lifetimes add up to more than can be simulated at once; the last " +
                                         std::to_string(m_State.accumulatedTime) + " s are skipped.";
                ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
            }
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
        if (procedural)
            for (ProceduralEmit& batch : m_State.proceduralEmits)
                batch.age += step;
        else
            SimulateStep(0, step);
        if (m_EmissionModule.m_Type == EmissionModule::kEmitOverTime && !m_State.emissionHalted)
        {
            int rateCount = 0;
            int totalCount = 0;
            if (m_EmissionModule.GetEnabled())
                totalCount = m_EmissionModule.GetEmissionCount(m_State.emissionState, m_State.emitterVelocity, t0, t1,
                                                               step, m_Settings.lengthInSec, rateCount);
            const float extraSteps = std::max(stepsInAll - (float)k - 1.0f, 0.0f);
            if (procedural)
                RecordEmissionBatch(rateCount, totalCount, t1, step);
            else
                EmitParticles(rateCount, totalCount, t1, step, extraSteps);
        }
        m_State.accumulatedTime -= step;
        MergeStaging();
        // The external-forces module reads the bounds in its next step.
        if (!procedural && step <= m_State.accumulatedTime && m_ExternalForcesModule->GetEnabled())
            UpdateBounds();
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
    // With no module stepping but the initial one and no particle dying, gravity, the cleared
    // accumulators and the move are one pass over the particles: the same result with a third
    // of the memory traffic.
    const bool onlyInitial = !m_RotationModule->GetEnabled() && !m_VelocityModule->GetEnabled() &&
                             !m_ForceModule->GetEnabled() && !m_ExternalForcesModule->GetEnabled() &&
                             !m_ClampVelocityModule->GetEnabled() && !m_RotationBySpeedModule->GetEnabled();
    if (onlyInitial && !WouldAnyParticleDie(m_Particles.lifetime.data(), from, m_Particles.Count(), step))
        StepInitialOnly(from, step);
    else
    {
        UpdateModules(m_Particles, from, m_Particles.Count(), step);
        Integrate(from, step);
    }
    UpdateModulesAfterMove(m_Particles, from, m_Particles.Count(), step);
}

void ParticleSystem::UpdateModulesAfterMove(ParticleBuffer& buffer, size_t first, size_t end, float dt)
{
    if (m_SubModule->GetEnabled())
        UpdateSubEmitterBirths(buffer, first, end, dt);
    // Collisions are traced in the system's own buffer only; particles a sub-emitter event
    // brings into the staging buffer collide from their first regular step on.
    if (m_CollisionModule->GetEnabled() && &buffer == &m_Particles)
        m_CollisionModule->Update(*this, m_State, buffer, first, dt);
}

void ParticleSystem::StepInitialOnly(size_t from, float step)
{
    ParticleBuffer& particles = m_Particles;
    const size_t count = particles.Count();
    float* lifetime = particles.lifetime.data();
    Vector3f change;
    const bool falls = m_InitialModule.GetVelocityChange(m_Settings, m_State, step, change);
    static_assert(sizeof(Vector3f) == 3 * sizeof(float), "a vector is three floats");
    float* position = reinterpret_cast<float*>(particles.position.data());
    float* velocity = reinterpret_cast<float*>(particles.velocity.data());
    float* animated = reinterpret_cast<float*>(particles.animatedVelocity.data());
    const float c[3] = {falls ? change.x : 0.0f, falls ? change.y : 0.0f, falls ? change.z : 0.0f};
    size_t i = from;
#if defined(__SSE2__)
    // Four particles at a time as three registers of four floats; the change repeats every
    // three floats, so each register has its own turn of it. The accumulators are cleared only
    // where a bit of them is set: after the first step they are zero, and lines only read are not
    // written back.
    const __m128 turns[3] = {_mm_setr_ps(c[0], c[1], c[2], c[0]), _mm_setr_ps(c[1], c[2], c[0], c[1]),
                             _mm_setr_ps(c[2], c[0], c[1], c[2])};
    const __m128 steps = _mm_set1_ps(step);
    const __m128 zero = _mm_setzero_ps();
    const __m128i noBits = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4)
    {
        _mm_storeu_ps(lifetime + i, _mm_sub_ps(_mm_loadu_ps(lifetime + i), steps));
        float* accumulated = animated + i * 3;
        const __m128i bits = _mm_or_si128(
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(accumulated)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(accumulated + 4))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(accumulated + 8)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(bits, noBits)) != 0xFFFF)
            for (int k = 0; k < 3; ++k)
                _mm_storeu_ps(accumulated + k * 4, zero);
        for (int k = 0; k < 3; ++k)
        {
            const size_t at = i * 3 + (size_t)k * 4;
            const __m128 v = _mm_add_ps(_mm_loadu_ps(velocity + at), turns[k]);
            _mm_storeu_ps(velocity + at, v);
            _mm_storeu_ps(position + at, _mm_add_ps(_mm_loadu_ps(position + at), _mm_mul_ps(v, steps)));
        }
    }
#endif
    for (; i < count; ++i)
    {
        lifetime[i] -= step;
        for (int j = 0; j < 3; ++j)
        {
            velocity[i * 3 + j] += c[j];
            animated[i * 3 + j] = 0.0f;
            position[i * 3 + j] += velocity[i * 3 + j] * step;
        }
    }
    // The rotational speed is cleared, so the rotation stays.
    if (particles.UsesRotationalSpeed())
        std::fill(particles.rotationalSpeed.begin() + (ptrdiff_t)from, particles.rotationalSpeed.end(), 0.0f);
}

void ParticleSystem::UpdateModules(ParticleBuffer& buffer, size_t from, size_t end, float step)
{
    // In this order: the initial module (gravity, the accumulators cleared), rotation, velocity,
    // force, external forces, the limit, rotation by speed.
    m_InitialModule.Update(m_Settings, m_State, buffer, from, end, step);
    if (m_RotationModule->GetEnabled())
        m_RotationModule->Update(buffer, from, end);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->Update(m_Settings, m_State, buffer, from, end);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->Update(m_Settings, m_State, buffer, from, end, step);
    if (m_ExternalForcesModule->GetEnabled())
        m_ExternalForcesModule->Update(m_Settings, m_State, buffer, from, end, step);
    if (m_ClampVelocityModule->GetEnabled())
        m_ClampVelocityModule->Update(m_Settings, m_State, buffer, from, end);
    if (m_RotationBySpeedModule->GetEnabled())
        m_RotationBySpeedModule->Update(buffer, from, end);
}

void ParticleSystem::Integrate(size_t from, float step)
{
    ParticleBuffer& particles = m_Particles;
    // Every particle ages once; then those past their lifetime go, each replaced by the last one
    // (which may be past its lifetime too, and is looked at again). Most steps kill nobody, and
    // the ageing alone runs as one flat loop.
    const bool anyDead = AgeParticleLifetimes(particles.lifetime.data(), from, particles.Count(), step);
    if (anyDead)
        for (size_t i = from; i < particles.Count();)
        {
            if (particles.lifetime[i] < 0.0f)
                KillParticle(particles, i);
            else
                ++i;
        }
    // The vectors as flat floats: one loop the compiler runs several lanes wide.
    static_assert(sizeof(Vector3f) == 3 * sizeof(float), "a vector is three floats");
    const size_t count = particles.Count();
    float* position = reinterpret_cast<float*>(particles.position.data());
    const float* velocity = reinterpret_cast<const float*>(particles.velocity.data());
    const float* animated = reinterpret_cast<const float*>(particles.animatedVelocity.data());
    for (size_t i = from * 3; i < count * 3; ++i)
        position[i] += (velocity[i] + animated[i]) * step;
    if (particles.UsesRotationalSpeed())
    {
        float* rotation = particles.rotation.data();
        const float* rotationalSpeed = particles.rotationalSpeed.data();
        for (size_t i = from; i < count; ++i)
            rotation[i] += rotationalSpeed[i] * step;
    }
}

void ParticleSystem::KillParticle(ParticleBuffer& buffer, size_t index)
{
    const dynamic_array<SubEmitterRecord>& deaths = m_SubEmitterLists[SubModule::kDeath];
    for (size_t j = 0; j < deaths.size(); ++j)
    {
        ParticleEmissionState carry;
        EmitAtParticle(carry, deaths[j], SubModule::kDeath, (int)j, buffer, index, 0.0f, 1e-4f, 1.0f);
    }
    buffer.Kill(index);
}

size_t ParticleSystem::GetMostParticlesAtOnce() const
{
    if (!m_EmissionModule.GetEnabled() || m_EmissionModule.m_Type != EmissionModule::kEmitOverTime)
        return 0;
    // A particle lives out its lifetime and part of the step that takes it below zero: born at
    // the end of a step, it is gone at the end of the step in which its lifetime runs out.
    const TimeManager* time = GetTimeManagerPtr();
    const float step = std::max(kLongestStep, time != nullptr ? time->GetFixedDeltaTime() : 0.0f);
    const double span = (double)std::max(m_InitialModule.startLifetime.GetValueRange().second, 0.0f) + step;
    // The rate's fraction carries from step to step: one particle more at most.
    const double rate = std::max(m_EmissionModule.rate.GetValueRange().second, 0.0f);
    double most = std::ceil(rate * span) + 1.0;
    double bursts = 0.0;
    for (int i = 0; i < m_EmissionModule.GetBurstCount(); ++i)
        bursts += m_EmissionModule.burstCounts[i];
    const double loops = m_Settings.looping ? std::floor(span / m_Settings.lengthInSec) + 1.0 : 1.0;
    most += bursts * loops;
    // Damaged curves (no number, infinite) give the limit.
    const double limit = (double)std::max(m_InitialModule.maxNumParticles, 0);
    return (size_t)(most < limit ? most : limit);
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
    SpawnParticles(m_State.emissionState, GetEmitterMatrix(), m_Particles, count, rateCount, m_State.emitterVelocity,
                   step, time, extraSteps);
}

Matrix4x4f ParticleSystem::GetEmitterMatrix() const
{
    // In local space the particles start at the emitter's own origin.
    Matrix4x4f matrix;
    if (m_Settings.moveWithTransform)
        Matrix4x4SetIdentity(matrix);
    else
        matrix = m_State.localToWorld;
    return matrix;
}

void ParticleSystem::ApplyStartSpeed(ParticleBuffer& buffer, size_t first, float time, const Vector3f& sourceVelocity)
{
    const float normalizedTime = time / m_Settings.lengthInSec;
    for (size_t i = first; i < buffer.Count(); ++i)
    {
        ParticleRandom random = ParticleRandomFor(buffer.randomSeed[i], kParticleRandomStartSpeed);
        buffer.velocity[i] *= m_InitialModule.startSpeed.Evaluate(normalizedTime, random.NextFloat());
        buffer.velocity[i] += m_InitialModule.inheritVelocity * sourceVelocity;
    }
}

void ParticleSystem::SpawnParticles(const ParticleEmissionState& emission, const Matrix4x4f& emitterMatrix,
                                    ParticleBuffer& buffer, size_t first, int rateCount,
                                    const Vector3f& sourceVelocity, float step, float time, float extraSteps)
{
    m_InitialModule.Start(m_Settings, buffer, emitterMatrix, first, time);
    if (m_ShapeModule.GetEnabled())
        m_ShapeModule.Start(m_State, buffer, emitterMatrix, first);
    ApplyStartSpeed(buffer, first, time, sourceVelocity);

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
        if (m_SubModule->GetEnabled())
            UpdateSubEmitterBirths(buffer, j, j + 1, age);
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
    Vector3f lo, hi;
    BoundPoints(particles.position.data(), count, lo, hi);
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
