#include "Runtime/Particles/ParticleSystem.h"

#include <cmath>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
// The systems the frame updates, in listing order; main thread only.
std::vector<ParticleSystem*> s_Listed;
// The job group of the frame's update while its jobs may run; -1 otherwise.
JobGroupID s_JobGroup = -1;
bool s_JobsPending = false;
} // namespace

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_EmissionEnabled(true), m_EmissionRate(10.0f), m_StartColor(255, 255, 255, 255),
      m_EmittedCount(0), m_JobDeltaTime(0.0f), m_ListIndex(-1)
{
}

ParticleSystem::~ParticleSystem()
{
    // A job must not run on a system that is gone.
    if (m_ListIndex >= 0)
    {
        SyncJobs();
        Unlist();
    }
}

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

void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    SyncJobs();
    Super::Deactivate(operation);
    m_State.restartPending = true;
    m_State.emissionHalted = true;
    m_State.playing = false;
    Unlist();
}

void ParticleSystem::Play(bool)
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    m_State.emissionHalted = false;
    m_State.playing = true;
    if (m_State.restartPending)
    {
        m_State.restartPending = false;
        m_State.time = 0.0f;
    }
    List();
}

void ParticleSystem::Stop()
{
    m_State.restartPending = true;
    m_State.emissionHalted = true;
    // No particle lives yet: the last one has died.
    m_State.playing = false;
    Unlist();
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0)
        return;
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && !m_State.playing)
    {
        m_State.playing = true;
        m_State.emissionHalted = true;
        List();
    }
    m_EmittedCount += count;
}

void ParticleSystem::SetEmissionEnabled(bool enabled)
{
    m_EmissionEnabled = enabled;
    m_State.changed = true;
}

void ParticleSystem::SetEmissionRate(float rate)
{
    // A rate that is no number, or below zero, emits nothing.
    m_EmissionRate = std::isnan(rate) || rate < 0.0f ? 0.0f : rate;
    m_State.changed = true;
}

void ParticleSystem::List()
{
    if (m_ListIndex >= 0)
        return;
    m_ListIndex = (int)s_Listed.size();
    s_Listed.push_back(this);
}

void ParticleSystem::Unlist()
{
    if (m_ListIndex < 0)
        return;
    // The last listed system takes the hole.
    ParticleSystem* last = s_Listed.back();
    s_Listed[(size_t)m_ListIndex] = last;
    last->m_ListIndex = m_ListIndex;
    s_Listed.pop_back();
    m_ListIndex = -1;
}

void* ParticleSystem::UpdateJob(void* system)
{
    ParticleSystem& self = *static_cast<ParticleSystem*>(system);
    if (self.m_State.playing)
        self.m_State.time += self.m_JobDeltaTime;
    return nullptr;
}

void ParticleSystem::BeginUpdateAll(float deltaTime)
{
    SyncJobs();
    if (deltaTime < 1e-4f || s_Listed.empty())
        return;
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler != nullptr)
        s_JobGroup = scheduler->BeginGroup((int)s_Listed.size());
    for (ParticleSystem* system : s_Listed)
    {
        system->m_JobDeltaTime = deltaTime;
        if (s_JobGroup >= 0)
            scheduler->SubmitJob(s_JobGroup, UpdateJob, system, nullptr);
        else
            UpdateJob(system);
    }
    s_JobsPending = true;
}

void ParticleSystem::EndUpdateAll()
{
    SyncJobs();
}

void ParticleSystem::SyncJobs()
{
    if (!s_JobsPending)
        return;
    if (s_JobGroup >= 0)
    {
        GetJobScheduler()->WaitForGroup(s_JobGroup);
        s_JobGroup = -1;
    }
    for (ParticleSystem* system : s_Listed)
        system->m_State.changed = false;
    s_JobsPending = false;
}

bool ParticleSystem::HasPendingJobs()
{
    return s_JobsPending;
}

ORMEL_IMPLEMENT_CLASS(ParticleSystem, nullptr, nullptr, nullptr);
