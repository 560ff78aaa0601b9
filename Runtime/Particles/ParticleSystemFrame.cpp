// The frame's update of every listed particle system: the main thread prepares each system,
// shares the collision ray budget, and runs one job per system on the job scheduler in two
// groups. The systems that trace physics rays are finished before the begin hook returns; the
// others run beside the scripts' LateUpdate until the next SyncJobs, which every main-thread
// reader and writer calls first. The end hook delivers the collision messages and retires the
// systems that stopped and whose last particle has died.

#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
// The systems the frame updates, in listing order; main thread only. Room for 32 is made at
// once, as the player always has a few.
dynamic_array<ParticleSystem*>& ListedSystems()
{
    static dynamic_array<ParticleSystem*> listed = [] {
        dynamic_array<ParticleSystem*> list;
        list.reserve(32);
        return list;
    }();
    return listed;
}

// The frame's two job groups: systems with a ray budget, waited for by the begin hook, and the
// others, waited for by the next SyncJobs. -1 when not claimed.
struct ParticleSystemJobGroups
{
    bool jobsPending = false;
    // Between a begin hook that ran (a frame delta of at least the smallest) and the end hook.
    bool frameOpen = false;
    JobGroupID tracing = -1;
    JobGroupID other = -1;
    // The delta time of the frame the jobs run for.
    float deltaTime = 0.0f;
};
ParticleSystemJobGroups s_ParticleJobGroups;

const float kSmallestFrameDelta = 1e-4f;
// Quality 2 traces in one frame out of five.
const int32_t kLowQualityTraceInterval = 4;

void WaitForParticleGroup(JobGroupID& group)
{
    if (group < 0)
        return;
    if (JobScheduler* scheduler = GetJobScheduler())
        scheduler->WaitForGroup(group);
    group = -1;
}

// The system's collision events of this frame, one pair of messages per receiver: the list is
// sorted by receiver.
void DeliverParticleCollisions(Ormel::GameObject& source, const dynamic_array<ParticleCollisionEvent>& events)
{
    bool delivered = false;
    int32_t last = 0;
    for (const ParticleCollisionEvent& event : events)
    {
        if (delivered && event.receiverInstanceID == last)
            continue;
        Object* object = PPtrToObject(event.receiverInstanceID);
        if (object == nullptr || !object->IsDerivedFrom(kClassComponent))
            continue;
        Ormel::GameObject* receiver = static_cast<Ormel::Component*>(object)->GetGameObject();
        if (receiver == nullptr)
            continue;
        MessageData toSource;
        toSource.SetData(receiver, kClassGameObject);
        source.SendMessageAny(kParticleCollision, toSource);
        MessageData toReceiver;
        toReceiver.SetData(&source, kClassGameObject);
        receiver->SendMessageAny(kParticleCollision, toReceiver);
        last = event.receiverInstanceID;
        delivered = true;
    }
}
} // namespace

void ParticleSystem::List()
{
    if (m_ListIndex >= 0)
        return;
    // Started after the frame's barrier (or in a frame that began with no system, which has
    // none): no synchronisation of this frame finishes it any more, so its end does.
    const ParticleSystemJobGroups& groups = s_ParticleJobGroups;
    m_FinishAtFrameEnd = groups.frameOpen && !groups.jobsPending;
    dynamic_array<ParticleSystem*>& listed = ListedSystems();
    m_ListIndex = (int)listed.size();
    listed.push_back(this);
}

void ParticleSystem::Unlist()
{
    if (m_ListIndex < 0)
        return;
    // The last listed system takes the hole.
    dynamic_array<ParticleSystem*>& listed = ListedSystems();
    ParticleSystem* last = listed.back();
    listed[(size_t)m_ListIndex] = last;
    last->m_ListIndex = m_ListIndex;
    listed.pop_back();
    m_ListIndex = -1;
}

size_t ParticleSystem::GetListedCount()
{
    return ListedSystems().size();
}

ParticleSystem* ParticleSystem::GetListed(size_t index)
{
    return ListedSystems()[index];
}

void* ParticleSystem::UpdateJob(void* system)
{
    ParticleSystem& self = *static_cast<ParticleSystem*>(system);
    self.UpdateParticles(false, false, self.m_State.rayBudget, self.m_UpdateDeltaTime);
    return nullptr;
}

void ParticleSystem::BeginUpdateAll(float deltaTime)
{
    // A frame whose end hook did not run leaves no job behind.
    SyncJobs();
    s_ParticleJobGroups.frameOpen = false;
    if (deltaTime < kSmallestFrameDelta)
        return;
    s_ParticleJobGroups.frameOpen = true;
    dynamic_array<ParticleSystem*>& listed = ListedSystems();
    // Systems whose game object was deactivated leave the list without an update.
    for (size_t i = 0; i < listed.size();)
    {
        ParticleSystem* system = listed[i];
        if (!system->IsActive())
        {
            system->Unlist();
            continue;
        }
        system->m_State.deferSubEmitterEvents = true;
        system->Prepare(false, deltaTime);
        ++i;
    }
    // A frame without systems claims no job group: there is nothing to wait for at its end.
    // Systems started later in it are finished by the end hook all the same (List).
    if (listed.empty())
        return;
    ParticleSystemJobGroups& groups = s_ParticleJobGroups;
    groups.jobsPending = true;
    groups.deltaTime = deltaTime;
    DistributeRayBudget();

    int tracing = 0;
    for (ParticleSystem* system : listed)
        tracing += system->m_State.rayBudget > 0 ? 1 : 0;
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler != nullptr)
    {
        groups.tracing = scheduler->BeginGroup(tracing);
        groups.other = scheduler->BeginGroup((int)listed.size() - tracing);
    }
    for (ParticleSystem* system : listed)
    {
        system->m_UpdateDeltaTime = deltaTime;
        const JobGroupID group = system->m_State.rayBudget > 0 ? groups.tracing : groups.other;
        // Without a scheduler, or without a free group, the update runs here.
        if (group < 0 || !scheduler->SubmitJob(group, UpdateJob, system, nullptr))
            UpdateJob(system);
    }
    // No physics ray is cast once the begin hook has returned.
    WaitForParticleGroup(groups.tracing);
}

void ParticleSystem::SyncJobs()
{
    ParticleSystemJobGroups& groups = s_ParticleJobGroups;
    if (!groups.jobsPending)
        return;
    WaitForParticleGroup(groups.other);
    // Cleared first: what a completion sets off may read a system again.
    groups.jobsPending = false;
    if (groups.deltaTime < kSmallestFrameDelta)
        return;
    // Systems listed since the begin hook had no job; they are finished all the same.
    dynamic_array<ParticleSystem*>& listed = ListedSystems();
    for (size_t i = 0; i < listed.size(); ++i)
        listed[i]->FinishUpdate();
}

bool ParticleSystem::HasPendingJobs()
{
    return s_ParticleJobGroups.jobsPending;
}

void ParticleSystem::EndUpdateAll()
{
    SyncJobs();
    dynamic_array<ParticleSystem*>& listed = ListedSystems();
    if (s_ParticleJobGroups.frameOpen)
        for (size_t i = 0; i < listed.size(); ++i)
            if (listed[i]->m_FinishAtFrameEnd)
                listed[i]->FinishUpdate();
    s_ParticleJobGroups.frameOpen = false;
    for (size_t i = 0; i < listed.size(); ++i)
    {
        ParticleSystem* system = listed[i];
        CollisionModule& collision = *system->m_CollisionModule;
        if (!system->IsActive() || !collision.GetEnabled() || !collision.collisionMessages)
            continue;
        ParticleCollisionEventLists& events = system->m_Particles.GetCollisionEvents();
        events.Swap();
        // A message may unlist or destroy systems: the walk stops short of a list that shrank.
        DeliverParticleCollisions(*system->GetGameObject(), events.GetOther());
        if (i < listed.size() && listed[i] != system)
            --i;
    }
    for (size_t i = 0; i < listed.size();)
    {
        ParticleSystem* system = listed[i];
        if (system->m_Particles.Count() == 0 && system->m_State.playing && system->m_State.emissionHalted)
        {
            system->m_State.playing = false;
            system->Unlist();
            continue;
        }
        ++i;
    }
}

bool ParticleSystem::DoesWorldCollisionNow()
{
    const CollisionModule& collision = *m_CollisionModule;
    return IsActive() && collision.GetEnabled() && collision.type == CollisionModule::kWorldCollision &&
           m_FramesUntilTrace == 0;
}

void ParticleSystem::DistributeRayBudget()
{
    dynamic_array<ParticleSystem*>& listed = ListedSystems();
    dynamic_array<ParticleSystem*> budgeted;
    for (ParticleSystem* system : listed)
    {
        const int32_t quality = system->m_CollisionModule->quality;
        if (quality != system->m_CollisionQualitySeen)
        {
            system->m_TraceInterval = quality == 2 ? kLowQualityTraceInterval : 0;
            system->m_FramesUntilTrace = system->m_TraceInterval;
            system->m_CollisionQualitySeen = quality;
        }
        system->m_State.rayBudget = 0;
        if (!system->DoesWorldCollisionNow())
            continue;
        if (quality <= 0)
            system->m_State.rayBudget = system->m_Particles.Count();
        else
            budgeted.push_back(system);
    }
    if (!budgeted.empty())
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        const int64_t budget = quality != nullptr ? quality->GetCurrent().particleRaycastBudget : 0;
        const uint64_t share = (uint64_t)std::max<int64_t>(0, budget / (int64_t)budgeted.size());
        uint64_t remaining = (uint64_t)std::max<int64_t>(0, budget);
        for (ParticleSystem* system : budgeted)
        {
            const uint64_t given = std::min<uint64_t>(share, system->m_Particles.Count());
            system->m_State.rayBudget = given;
            remaining = remaining > given ? remaining - given : 0;
        }
        for (ParticleSystem* system : budgeted)
        {
            const uint64_t extra = std::min<uint64_t>(system->m_Particles.Count() - system->m_State.rayBudget, remaining);
            system->m_State.rayBudget += extra;
            remaining -= extra;
        }
    }
    for (ParticleSystem* system : listed)
    {
        if (system->m_FramesUntilTrace > 0)
            --system->m_FramesUntilTrace;
        else
            system->m_FramesUntilTrace = system->m_TraceInterval;
    }
}

size_t ParticleSystem::EstimateEmission(bool fixedStep, float deltaTime)
{
    const float step = StepLength(fixedStep, deltaTime);
    size_t n = m_Particles.Count();
    if (step > deltaTime || !(step > 0.0f))
        return n + 5;
    const ParticleEmissionState saved = m_State.emissionState;
    const float length = m_Settings.lengthInSec;
    const int steps = std::min((int)std::lround(deltaTime / step), 1000);
    float time = m_State.time;
    size_t sum = 0;
    for (int k = 0; k < steps; ++k)
    {
        const float t0 = time;
        time += step;
        if (m_Settings.looping)
        {
            if (time > length)
                time -= length;
        }
        else
            time = std::min(time, length);
        if (m_EmissionModule.GetEnabled())
        {
            int rateCount = 0;
            n += (size_t)std::max(m_EmissionModule.GetEmissionCount(m_State.emissionState, m_State.emitterVelocity, t0,
                                                                    time, step, length, rateCount),
                                  0);
        }
        sum += n;
    }
    m_State.emissionState = saved;
    return sum + 5 + n;
}

size_t ParticleSystem::BuildSubEmitterLists()
{
    for (dynamic_array<SubEmitterRecord>& list : m_SubEmitterLists)
        list.clear();
    if (!m_SubModule->GetEnabled())
        return 0;
    size_t total = 0;
    for (int slot = 0; slot < 6; ++slot)
    {
        ParticleSystem* child = m_SubModule->subEmitters[slot].Resolve();
        if (child == nullptr)
            continue;
        const int kind = slot / 2;
        SubEmitterRecord record;
        record.emission = child->m_EmissionModule;
        record.system = child;
        if (kind == SubModule::kBirth)
        {
            record.startLifetime = child->m_InitialModule.startLifetime.GetScalar();
            record.startDelay = child->m_Settings.startDelay;
            record.duration = child->m_Settings.looping ? 3.4028235e38f : child->m_Settings.lengthInSec;
        }
        // Its parent's particles emit it, whatever the occasion: it neither emits by itself nor
        // takes the closed form.
        child->m_State.emissionHalted = true;
        child->m_State.closedFormBlocked = true;
        child->m_State.drivenBySubEmitter = true;
        m_SubEmitterLists[kind].push_back(record);
        ++total;
    }
    return total;
}
