// Sub-emitters: the particles of one system make other systems emit at their birth (while they
// live), at a collision and at their death. The parent's update asks the record's copy of the
// child's emission module how many; outside a threaded update the child emits at once into its
// staging buffer, inside one the event is recorded and played into the child on the main
// thread after the jobs.

#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/GameCode/TimeManager.h"

namespace particle_sub_emitters
{
// The child's emitter turned to look along the parent particle's motion, at p.
Matrix4x4f EmissionFrame(const Vector3f& p, const Vector3f& v)
{
    Matrix4x4f m;
    Matrix4x4SetIdentity(m);
    const float speed = Magnitude(v);
    if (speed > 1e-5f)
    {
        const Vector3f d = v / speed;
        const float w = std::fabs(d.z);
        const Vector3f up(0.0f, w, 1.0f - w);
        const Vector3f side = Cross(up, d);
        const float sideLength = Magnitude(side);
        // Parallel to up: no frame to turn into.
        if (sideLength > 1e-6f)
        {
            const Vector3f right = side / sideLength;
            const Vector3f upTurned = Cross(d, right);
            const Vector3f columns[3] = {right, upTurned, d};
            for (int c = 0; c < 3; ++c)
            {
                m.Get(0, c) = columns[c].x;
                m.Get(1, c) = columns[c].y;
                m.Get(2, c) = columns[c].z;
            }
        }
    }
    m.Get(0, 3) = p.x;
    m.Get(1, 3) = p.y;
    m.Get(2, 3) = p.z;
    return m;
}
} // namespace particle_sub_emitters

int SubModule::GetSubEmitters(int kind, ParticleSystem* out[2]) const
{
    int n = 0;
    if (kind < kBirth || kind > kDeath)
        return 0;
    for (int slot = kind * 2; slot < kind * 2 + 2; ++slot)
        if (ParticleSystem* system = subEmitters[slot].Resolve())
            out[n++] = system;
    return n;
}

int SubModule::GetAllSubEmitters(ParticleSystem* out[6]) const
{
    std::fill(out, out + 6, nullptr);
    int n = 0;
    for (int kind = kBirth; kind <= kDeath; ++kind)
        n += GetSubEmitters(kind, out + n);
    return n;
}

int SubModule::CountSubEmitters(int kind) const
{
    ParticleSystem* found[2];
    return GetSubEmitters(kind, found);
}

void ParticleSystem::UpdateSubEmitterBirths(ParticleBuffer& buffer, size_t first, size_t end, float dt)
{
    const dynamic_array<SubEmitterRecord>& births = m_SubEmitterLists[SubModule::kBirth];
    const size_t carries = std::min<size_t>(births.size(), (size_t)buffer.GetNumSubEmitterCarries());
    for (size_t i = 0; i < carries; ++i)
    {
        const SubEmitterRecord& record = births[i];
        for (size_t j = first; j < end && j < buffer.Count(); ++j)
        {
            // The particle's age at the start of this step (the step already took dt off its
            // lifetime), on the child's timeline after its start delay.
            float age = buffer.startLifetime[j] - buffer.lifetime[j] - dt;
            age = std::max(age, 0.0f) - record.startDelay;
            if (!(age >= 0.0f && age < record.duration))
                continue;
            ParticleEmissionState carry;
            carry.carry = buffer.subEmitterCarry[i][j];
            EmitAtParticle(carry, record, SubModule::kBirth, (int)i, buffer, j, age, dt, record.duration);
            buffer.subEmitterCarry[i][j] = carry.carry;
        }
    }
}

int ParticleSystem::EmitAtParticle(ParticleEmissionState& carry, const SubEmitterRecord& record, int kind,
                                   int subIndex, const ParticleBuffer& buffer, size_t particle, float time, float step,
                                   float duration)
{
    Vector3f position = buffer.position[particle];
    Vector3f velocity = buffer.velocity[particle] + buffer.animatedVelocity[particle];
    if (m_Settings.moveWithTransform)
    {
        position = ParticleTransformPoint(m_State.localToWorld, position);
        velocity = ParticleTransformDirection(m_State.localToWorld, velocity);
    }
    // The record is the parent's own copy; its carry is the particle's.
    EmissionModule& emission = record.emission;
    int rateCount = 0;
    const int total = emission.GetEnabled() ? emission.GetEmissionCount(carry, velocity, time,
                                                                         std::min(duration, time + step), step,
                                                                         duration, rateCount)
                                            : 0;
    if (total <= 0 || record.system == nullptr)
        return 0;
    SubEmitterEvent event;
    event.emissionInterval = carry.interval;
    event.emissionCarry = carry.carry;
    event.position = position;
    event.velocity = velocity;
    event.kind = kind;
    event.subEmitterIndex = subIndex;
    event.particleCount = total;
    event.rateCount = rateCount;
    event.step = step;
    event.time = time;
    event.age = 0.0f;
    if (!m_State.deferSubEmitterEvents)
        record.system->EmitFromEvent(event, true);
    else if (m_State.subEmitReplays.size() < m_SubEmitReplayCapacity)
        m_State.subEmitReplays.push_back(event);
    return total;
}

void ParticleSystem::EmitFromEvent(const SubEmitterEvent& event, bool toStaging)
{
    if (event.particleCount <= 0)
        return;
    Matrix4x4f matrix = particle_sub_emitters::EmissionFrame(event.position, event.velocity);
    Vector3f velocity = event.velocity;
    if (m_Settings.moveWithTransform)
    {
        Matrix4x4f local;
        MultiplyAffineMatrices(m_State.worldToLocal, matrix, local);
        matrix = local;
        velocity = ParticleTransformDirection(m_State.worldToLocal, velocity);
    }
    float time = event.time;
    if (m_Settings.looping)
        time = std::fmod(time, m_Settings.lengthInSec);
    ParticleBuffer& buffer = toStaging ? m_StagingParticles : m_Particles;
    const size_t count = buffer.Count();
    const size_t limit = (size_t)std::max(m_InitialModule.maxNumParticles, 0);
    const size_t newCount = std::min(limit, count + (size_t)event.particleCount);
    const size_t first = std::min(newCount, count);
    buffer.Resize(newCount);
    ParticleEmissionState emission;
    emission.interval = event.emissionInterval;
    emission.carry = event.emissionCarry;
    SpawnParticles(emission, matrix, buffer, first, event.rateCount, velocity, event.step, time, 0.0f);
    if (first == 0 && IsActive())
    {
        // Runs on without emission of its own, as after Emit.
        m_State.playing = true;
        m_State.emissionHalted = true;
        List();
    }
    // An event recorded during a threaded update is late by the steps that followed it.
    const TimeManager* timeManager = GetTimeManagerPtr();
    const float step = timeManager != nullptr ? timeManager->GetFixedDeltaTime() : 0.02f;
    if (!toStaging && step > 1e-4f)
        for (float age = event.age; age >= step; age -= step)
            SimulateStep(first, step);
}

void ParticleSystem::ApplySubEmitReplays()
{
    // Copied out first: a child may be this system itself.
    dynamic_array<SubEmitterEvent> replays;
    replays.swap(m_State.subEmitReplays);
    for (const SubEmitterEvent& replay : replays)
    {
        if (replay.kind < SubModule::kBirth || replay.kind > SubModule::kDeath)
            continue;
        const dynamic_array<SubEmitterRecord>& list = m_SubEmitterLists[replay.kind];
        if (replay.subEmitterIndex >= 0 && (size_t)replay.subEmitterIndex < list.size() &&
            list[(size_t)replay.subEmitterIndex].system != nullptr)
            list[(size_t)replay.subEmitterIndex].system->EmitFromEvent(replay, false);
    }
}
