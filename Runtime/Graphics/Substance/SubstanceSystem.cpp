/*
 * Carries a material from the link queue through the computation queue and the current slot to the
 * finished list. The worker thread links and computes, while Update on the main thread wakes the
 * worker and uploads what is finished. Each list has its own mutex, and an entry on its way to the
 * finished list enters the next stage before or as it leaves the last; IsBatchComplete relies on
 * this. Removal clears the stages in the direction work travels. Nested locks follow fixed orders:
 * animated, linking, link queue; pending, queue, current, finished.
 */
#include "Runtime/Graphics/Substance/SubstanceSystem.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceArchive.h"
#include "Runtime/Misc/IProceduralTextureSystem.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// The kit callbacks are static and find the system through this pointer. It is null before
// creation and again from the moment destruction begins, so they test it first.
SubstanceSystem* s_System = nullptr;

const uint64_t kMiB = 1024 * 1024;

void ReportError(const char* message, InstanceID object)
{
    ReportLogMessage(message, 0, "", 0, kLogModeError, object, 0);
}

void ReportWarning(const char* message, InstanceID object)
{
    ReportLogMessage(message, 0, "", 0, kLogModeWarning, object, 0);
}

// Erases and deletes the entries of one material; the caller holds the list's lock. Images are
// attached to an entry only while it is current, so the pending list and the computation queue
// pass null for free and only the finished list needs a real function.
template <class List>
void DeleteEntriesOf(List& list, ProceduralMaterial* material, void (*free)(SubstanceOutputs&))
{
    for (auto it = list.begin(); it != list.end();)
    {
        if ((*it)->material != material)
        {
            ++it;
            continue;
        }
        if (free != nullptr)
            free((*it)->outputs);
        delete *it;
        it = list.erase(it);
    }
}

template <class List>
bool HoldsEntryOf(const List& list, const ProceduralMaterial* material)
{
    return std::any_of(list.begin(), list.end(), [material](const SubstanceQueueEntry* entry) {
        return entry->material == material;
    });
}
} // namespace

// The value 1 for an unknown level doubles as a marker: SetMemoryBudget replaces it with the level
// 0 budget for an active material but passes it on unchanged for an idle one.
uint64_t SubstanceMemoryBudgetOfLevel(int level)
{
    switch (level)
    {
    case 0: return 64 * kMiB;
    case 1: return 128 * kMiB;
    case 2: return 256 * kMiB;
    case 3: return 0;
    default: return 1;
    }
}

void BuildSubstanceHardwareResources(SubstanceHardwareResources& resources, int processors, uint64_t budget)
{
    // Cleared first, so fields not set below reach the kit as zero.
    memset(&resources, 0, sizeof(resources));
    // The lower half of the processors (at least one) is the kit's to keep busy.
    const int busy = std::max(std::max(processors, 0) / 2, 1);
    // The record has 32 processor slots whatever the machine has. With 8 processors, slots 0 to 3
    // get 9 and slots 4 to 31 get 1; with 1, 0 or a negative count, only slot 0 gets 9.
    for (int i = 0; i < 32; ++i)
        resources.processors[i] = i < busy ? 9 : 1;
    resources.memoryBudget = budget;
}

namespace
{
// What the loading code, the player loop and the texture settings reach the system through.
class ProceduralTextureSystemModule : public IProceduralTextureSystem
{
public:
    void Update(bool cancelQueued) override { s_System->Update(cancelQueued); }
    bool IsBatchComplete() override { return s_System->IsBatchComplete(); }
    void BeginLoadBatch() override { s_System->BeginLoadBatch(); }
    void WaitForBatch(LoadingProgress* progress) override { s_System->WaitForBatch(progress); }
    void ReloadAll(bool unload, bool reload) override { ProceduralMaterial::ReloadAll(unload, reload); }
};
// Its methods use s_System without a null test, so it is registered only after the system exists
// and is unregistered before the pointer is cleared.
ProceduralTextureSystemModule s_Module;
} // namespace

SubstanceSystem* GetSubstanceSystem()
{
    return s_System;
}

void CreateSubstanceSystem()
{
    // A second call keeps the running system and its queues.
    if (s_System != nullptr)
        return;
    s_System = new SubstanceSystem();
    SetProceduralTextureSystem(&s_Module);
}

void DestroySubstanceSystem()
{
    if (s_System == nullptr)
        return;
    // The order matters: first no new call can come in through the module, then the kit callbacks
    // see null, and only then does the destructor join the worker. A computation still running in
    // that last pass gets no input images and records no outputs.
    SetProceduralTextureSystem(nullptr);
    SubstanceSystem* system = s_System;
    s_System = nullptr;
    delete system;
}

// ---- Construction ------------------------------------------------------------------------------

SubstanceSystem::SubstanceSystem()
    : m_Context(nullptr), m_BatchID(0), m_Current(nullptr), m_ActiveMaterial(nullptr), m_Waiting(false),
      m_WakePending(0), m_WakeCount(0), m_WaitCount(0), m_Quit(false)
{
    // The kit's results are ignored: without a context every later call fails cleanly.
    substanceContextInit(&m_Context, this, kSubstanceContextVersion, 0);
    substanceContextSetCallback(m_Context, kSubstanceCallbackMalloc, reinterpret_cast<void*>(OnMalloc));
    substanceContextSetCallback(m_Context, kSubstanceCallbackFree, reinterpret_cast<void*>(OnFree));
    substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageLock, reinterpret_cast<void*>(OnInputImageLock));
    substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageUnlock,
                                reinterpret_cast<void*>(OnInputImageUnlock));
    substanceContextSetCallback(m_Context, kSubstanceCallbackBudgetExceeded, reinterpret_cast<void*>(OnBudgetExceeded));
    substanceContextSetCallback(m_Context, kSubstanceCallbackOutputCompleted,
                                reinterpret_cast<void*>(OnOutputCompleted));

    // The worker starts last, when the context, the callbacks and all members are ready for it. It
    // sleeps on the semaphore until the first Wake, so it computes nothing before s_System is
    // assigned.
    m_Thread.SetName("OrmelSubstanceThread");
    m_Thread.Run(ThreadMain, this, 0);
    m_Thread.SetPriority(Thread::kLowPriority);
}

SubstanceSystem::~SubstanceSystem()
{
    // The quit flag first, then the post: the worker sees the flag once it wakes.
    m_Quit.store(true, std::memory_order_release);
    m_WakeSemaphore.Signal();
    // The worker uses the context and the lists without regard to destruction, so it must have
    // ended before either is released. It may first finish a pass of up to kComputationsPerWakeUp
    // entries.
    m_Thread.WaitForExit(true);
    if (m_Context != nullptr)
        substanceContextRelease(m_Context);
    // No locks are needed once the worker is gone. Finished images that were not yet uploaded are
    // discarded here.
    for (std::list<SubstanceQueueEntry*>* list : {&m_Pending, &m_Queue, &m_Finished})
    {
        for (SubstanceQueueEntry* entry : *list)
        {
            FreeOutputs(entry->outputs);
            delete entry;
        }
        list->clear();
    }
}

// ---- The worker ------------------------------------------------------------------------------------

void* SubstanceSystem::ThreadMain(void* argument)
{
    SubstanceSystem* system = static_cast<SubstanceSystem*>(argument);
    // Covers a system destroyed before its thread got going.
    if (system->m_Quit.load(std::memory_order_acquire))
        return nullptr;
    for (;;)
    {
        system->m_WakeSemaphore.WaitForSignal();
        // ProcessNext returns quickly when nothing is queued, so a short queue costs little.
        // Entries beyond this count stay queued until a later Update wakes the worker again.
        for (int i = 0; i < kComputationsPerWakeUp; ++i)
            system->ProcessNext();
        // Lowers the flag so that Wake can post again. The destructor posts without raising the
        // flag; then the first exchange fails, expected becomes 0, and exchanging 0 for 0 ends the
        // loop.
        int32_t expected = 1;
        while (!system->m_WakePending.compare_exchange_weak(expected, 0, std::memory_order_acq_rel))
            expected = system->m_WakePending.load(std::memory_order_acquire);
        if (system->m_Quit.load(std::memory_order_acquire))
            break;
    }
    return nullptr;
}

void SubstanceSystem::ProcessNext()
{
    // Linking comes first, so a material linked here can have its computation taken from the queue
    // in the same call.
    LinkPending();

    SubstanceQueueEntry* entry = nullptr;
    {
        MutexAutoLock queueLock(m_QueueLock);
        if (m_Queue.empty())
            return;
        // The entry becomes current before it leaves the queue, all under the queue lock. A thread
        // that looks at the queue and then at the current entry therefore cannot miss it.
        entry = m_Queue.front();
        {
            MutexAutoLock currentLock(m_CurrentLock);
            m_Current = entry;
        }
        m_Queue.pop_front();
    }

    // Recorded values must be in the material's inputs before the computation reads them. They are
    // applied with no list lock held, because QueueInput's caller takes the input lock first and
    // the list locks after it.
    ProceduralMaterial* material = entry->material;
    ApplyRecordedValues(*entry);
    // The map belongs to one computation; textures left from the previous one would otherwise be
    // matched against this one's outputs.
    m_OutputMap.clear();
    const bool ok = material->StartComputation(entry->outputs);
    // The last material of a link batch closes it: its handle drops to the idle budget and its
    // texture inputs are released. This must happen before the entry leaves the current slot,
    // since afterwards the main thread may remove the material.
    if (material->HasFlag(ProceduralMaterial::kFlagLastOfLinkBatch))
    {
        SetMemoryBudget(material, false, false);
        material->ReleaseTextureInputs();
        material->ClearFlag(ProceduralMaterial::kFlagLastOfLinkBatch);
    }
    // The entry leaves "current" and joins the finished list in one step: the main thread may
    // integrate and delete it as soon as it is listed, and a batch check between the two
    // would otherwise either read a deleted entry or miss it altogether.
    {
        MutexAutoLock currentLock(m_CurrentLock);
        m_Current = nullptr;
        if (ok)
        {
            MutexAutoLock finishedLock(m_FinishedLock);
            m_Finished.push_back(entry);
            return;
        }
    }
    // A failed computation never reaches the finished list. The entry is in no list and no longer
    // current, so the worker alone can free it.
    FreeOutputs(entry->outputs);
    delete entry;
}

void SubstanceSystem::LinkPending()
{
    {
        // A cheap test that avoids taking the linking lock on the many calls with nothing to link.
        MutexAutoLock lock(m_LinkQueueLock);
        if (m_LinkQueue.empty())
            return;
    }
    // Held to the end of the pass. RemoveMaterial and RemoveArchive take it too, so no material of
    // the batch can be removed while it is being linked.
    MutexAutoLock linkingLock(m_LinkingLock);
    std::vector<ProceduralMaterial*> batch;
    {
        // The queue is copied, not emptied: materials stay listed while they are linked, so
        // IsBatchComplete and QueueInput still see them. It is read again because a removal may
        // have emptied it before the linking lock was obtained.
        MutexAutoLock lock(m_LinkQueueLock);
        batch = m_LinkQueue;
    }
    if (batch.empty())
        return;
    PackSubstances(batch);
    for (ProceduralMaterial* material : batch)
    {
        // While the world plays, a material that computes on request is only linked, unless a
        // request came before it had a handle and set kFlagComputeAfterLink. Outside play every
        // unbroken material is computed.
        if (!material->IsBroken() &&
            (material->HasFlag(ProceduralMaterial::kFlagComputeAfterLink) || !IsWorldPlaying() ||
             !material->ComputesOnRequest()))
            QueueComputation(material);
        // Taken out only after its computation is queued, so that a batch check finds it in one
        // place or the other. Materials added during the pass are not in the copy and stay for the
        // next one.
        MutexAutoLock lock(m_LinkQueueLock);
        auto found = std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material);
        if (found != m_LinkQueue.end())
            m_LinkQueue.erase(found);
    }
    // ProcessNext runs on this same thread, so the flag is set before any computation queued above
    // can start.
    batch.back()->SetFlag(ProceduralMaterial::kFlagLastOfLinkBatch);
}

// ---- Queueing ------------------------------------------------------------------------------------

void SubstanceSystem::ApplyRecordedValues(SubstanceQueueEntry& entry)
{
    // Held across all values, so no other holder of the input lock sees the inputs half updated.
    MutexAutoLock inputLock(ProceduralMaterial::GetInputLock());
    for (const auto& [name, value] : entry.inputValues)
        entry.material->ApplyInputValue(name, value);
}

// Detaches the entry and hands its ownership to the caller. The pending lock is released on
// return, so the caller can take the input lock without reversing the order used by QueueInput.
SubstanceQueueEntry* SubstanceSystem::TakePendingEntry(ProceduralMaterial* material)
{
    MutexAutoLock pendingLock(m_PendingLock);
    for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it)
        if ((*it)->material == material)
        {
            SubstanceQueueEntry* entry = *it;
            m_Pending.erase(it);
            return entry;
        }
    return nullptr;
}

void SubstanceSystem::QueueLink(ProceduralMaterial* material)
{
    // A material with a handle is linked already, and a broken one is never queued.
    if (material->IsBroken() || material->GetKitHandle() != nullptr)
        return;
    // Values recorded while the material had a handle are applied now, outside the pending
    // lock: the link starts from them.
    if (SubstanceQueueEntry* entry = TakePendingEntry(material))
    {
        ApplyRecordedValues(*entry);
        delete entry;
    }
    MutexAutoLock lock(m_LinkQueueLock);
    // A material is listed once, however often linking is asked for.
    if (std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material) == m_LinkQueue.end())
        m_LinkQueue.push_back(material);
}

void SubstanceSystem::QueueComputation(ProceduralMaterial* material)
{
    if (material->IsBroken())
        return;
    if (material->GetKitHandle() == nullptr)
    {
        // Only this case needs the flag: LinkPending computes the other materials without being
        // asked.
        if (IsWorldPlaying() && material->ComputesOnRequest())
            material->SetFlag(ProceduralMaterial::kFlagComputeAfterLink);
        QueueLink(material);
        return;
    }
    // Both locks are held so that a pending entry moves to the queue in one step, with no moment
    // in which it is in neither list.
    MutexAutoLock pendingLock(m_PendingLock);
    MutexAutoLock queueLock(m_QueueLock);
    // One queued computation serves all requests made before it starts. The entry being computed
    // is no longer in the queue, so a request made meanwhile queues another run.
    if (HoldsEntryOf(m_Queue, material))
        return;
    // Values recorded before the request travel with the entry. Setting an input to 1, then to 2,
    // then requesting a computation queues a single entry that holds 2.
    for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it)
        if ((*it)->material == material)
        {
            m_Queue.push_back(*it);
            m_Pending.erase(it);
            return;
        }
    SubstanceQueueEntry* entry = new SubstanceQueueEntry();
    entry->material = material;
    m_Queue.push_back(entry);
}

void SubstanceSystem::QueueInput(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value)
{
    if (material->IsBroken())
        return;
    // With no handle there is no computation to disturb, so the value goes straight into the
    // inputs, where linking will find it.
    if (material->GetKitHandle() == nullptr)
    {
        material->ApplyInputValue(name, value);
        return;
    }
    {
        // The worker takes an entry off the queue under this same lock, so a value written here is
        // in place before ApplyRecordedValues reads it.
        MutexAutoLock queueLock(m_QueueLock);
        for (SubstanceQueueEntry* entry : m_Queue)
            if (entry->material == material)
            {
                entry->inputValues[name] = value;
                return;
            }
    }
    {
        MutexAutoLock pendingLock(m_PendingLock);
        for (SubstanceQueueEntry* entry : m_Pending)
            if (entry->material == material)
            {
                entry->inputValues[name] = value;
                return;
            }
    }
    // A material can have a handle and still be listed while its linking pass runs. Its value is
    // applied directly, since a pending entry could be dropped by the next Update.
    bool linking;
    {
        MutexAutoLock lock(m_LinkQueueLock);
        linking = std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material) != m_LinkQueue.end();
    }
    if (linking)
    {
        material->ApplyInputValue(name, value);
        return;
    }
    // Nothing is queued for the material, so the value waits in a new entry. QueueComputation must
    // follow before the next Update for it to take effect.
    SubstanceQueueEntry* entry = new SubstanceQueueEntry();
    entry->material = material;
    entry->inputValues[name] = value;
    MutexAutoLock pendingLock(m_PendingLock);
    m_Pending.push_back(entry);
}

void SubstanceSystem::AddAnimated(ProceduralMaterial* material)
{
    if (!material->HasFlag(ProceduralMaterial::kFlagAnimated))
        return;
    // Listed once, so that Update advances each material a single time per call.
    MutexAutoLock lock(m_AnimatedLock);
    if (std::find(m_Animated.begin(), m_Animated.end(), material) == m_Animated.end())
        m_Animated.push_back(material);
}

// ---- The main thread ------------------------------------------------------------------------------

bool SubstanceSystem::HasWork()
{
    {
        // The lists are looked at one lock at a time, so the answer is only a snapshot. Work that
        // slips past it is found by the next Update.
        MutexAutoLock lock(m_LinkQueueLock);
        if (!m_LinkQueue.empty())
            return true;
    }
    {
        MutexAutoLock lock(m_PendingLock);
        if (!m_Pending.empty())
            return true;
    }
    {
        MutexAutoLock lock(m_QueueLock);
        if (!m_Queue.empty())
            return true;
    }
    {
        MutexAutoLock lock(m_CurrentLock);
        if (m_Current != nullptr)
            return true;
    }
    MutexAutoLock lock(m_FinishedLock);
    return !m_Finished.empty();
}

void SubstanceSystem::Wake()
{
    // At most one post is outstanding: the worker clears the flag after its pass.
    int32_t expected = 0;
    if (!m_WakePending.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
        return;
    // Counts real posts: calls that return above and the destructor's own post are not included.
    m_WakeCount.fetch_add(1, std::memory_order_acq_rel);
    m_WakeSemaphore.Signal();
}

void SubstanceSystem::FreeOutputs(SubstanceOutputs& outputs)
{
    // Pixels are freed under the label OnMalloc allocates with. Clearing the map keeps a second
    // call from freeing them again.
    for (auto& [texture, output] : outputs)
        FreeWithLabel(output.pixels, kMemSubstance);
    outputs.clear();
}

bool SubstanceSystem::IntegrateNextFinished()
{
    SubstanceQueueEntry* entry;
    {
        // The entry is detached under the lock and uploaded outside it, so the worker can list
        // further results during an upload.
        MutexAutoLock lock(m_FinishedLock);
        if (m_Finished.empty())
            return false;
        entry = m_Finished.front();
        m_Finished.pop_front();
    }
    for (auto& [texture, output] : entry->outputs)
        texture->UploadSubstanceOutput(output);
    FreeOutputs(entry->outputs);
    delete entry;
    return true;
}

void SubstanceSystem::Update(bool cancelQueued)
{
    // Waking comes before anything is dropped, so the worker may already take entries from the
    // queue that a cancelling call empties at the end.
    if (HasWork())
        Wake();

    {
        // Input changes not followed by a computation request are dropped.
        MutexAutoLock lock(m_PendingLock);
        for (SubstanceQueueEntry* entry : m_Pending)
            delete entry;
        m_Pending.clear();
    }

    if (!m_Waiting.load(std::memory_order_acquire) && !cancelQueued)
    {
        TimeManager* time = GetTimeManagerPtr();
        // Without a time manager the animations are given time 0.
        const float now = time != nullptr ? float(time->GetCurTime()) : 0.0f;
        MutexAutoLock lock(m_AnimatedLock);
        // Runs under the animated lock, so a material cannot be taken off the list while it is
        // being advanced.
        for (size_t i = 0; i < m_Animated.size(); ++i)
            m_Animated[i]->UpdateAnimation(now);
    }

    // The limit spreads uploads over several calls: 100 finished entries take three, with 41, 41
    // and 18 uploads.
    if (IntegrateNextFinished())
        for (int i = 0; i < kFurtherIntegrationsPerUpdate && IntegrateNextFinished(); ++i)
        {
        }

    if (cancelQueued)
    {
        // Only computations not yet started are cancelled. The link queue, the current entry and
        // the finished list are left alone.
        MutexAutoLock lock(m_QueueLock);
        for (SubstanceQueueEntry* entry : m_Queue)
            delete entry;
        m_Queue.clear();
    }
}

bool SubstanceSystem::IsBatchComplete()
{
    // Read once, so that every list is tested against the same batch. Work of earlier batches does
    // not hold this one up.
    const int32_t batch = GetBatchID();
    auto inBatch = [batch](const ProceduralMaterial* material) { return material->GetBatchID() == batch; };
    {
        // The lists are tested in the order work passes through them. An entry that advances
        // during the check is met again further on; testing in the opposite order could miss it.
        MutexAutoLock lock(m_LinkQueueLock);
        if (std::any_of(m_LinkQueue.begin(), m_LinkQueue.end(), inBatch))
            return false;
    }
    auto entryInBatch = [&](const SubstanceQueueEntry* entry) { return inBatch(entry->material); };
    {
        MutexAutoLock lock(m_PendingLock);
        if (std::any_of(m_Pending.begin(), m_Pending.end(), entryInBatch))
            return false;
    }
    {
        MutexAutoLock lock(m_QueueLock);
        if (std::any_of(m_Queue.begin(), m_Queue.end(), entryInBatch))
            return false;
    }
    {
        MutexAutoLock lock(m_CurrentLock);
        if (m_Current != nullptr && entryInBatch(m_Current))
            return false;
    }
    MutexAutoLock lock(m_FinishedLock);
    return !std::any_of(m_Finished.begin(), m_Finished.end(), entryInBatch);
}

void SubstanceSystem::WaitForBatch(LoadingProgress* progress)
{
    m_WaitCount.fetch_add(1, std::memory_order_acq_rel);
    // Keeps Update from advancing animations, which could add new work while the batch is awaited.
    m_Waiting.store(true, std::memory_order_release);
    int64_t linking = int64_t(GetLinkQueueSize());
    if (progress != nullptr)
        progress->totalItems += float(linking);
    while (!IsBatchComplete())
    {
        // Finished entries are emptied only by Update. On another thread this loop just sleeps,
        // and the main thread must keep calling Update for the wait to end.
        if (Thread::CurrentThreadIsMainThread())
            Update(false);
        const int64_t now = int64_t(GetLinkQueueSize());
        if (progress != nullptr)
        {
            // Progress follows the link queue: if it shrinks from 5 to 3, two items are added, and
            // the cap keeps the count within the total. With 4 of 10 items processed and a weight
            // of 0.5, the reported progress is 0.2; a total of 0 reports 1.
            progress->processedItems = std::min(progress->processedItems + float(linking - now), progress->totalItems);
            if (progress->progress != nullptr)
                *progress->progress = progress->totalItems == 0.0f
                                          ? 1.0f
                                          : progress->processedItems * progress->weight / progress->totalItems;
        }
        linking = now;
        Thread::Sleep(0.001);
    }
    m_Waiting.store(false, std::memory_order_release);
}

// ---- Removal ---------------------------------------------------------------------------------------

template <class Test>
void SubstanceSystem::WaitWhileCurrent(Test test)
{
    // Polls and gives up the lock between tests, because ProcessNext needs it to clear the current
    // entry. Callers empty the earlier queues first; otherwise the worker could pick up another
    // matching entry after the wait.
    for (;;)
    {
        {
            MutexAutoLock lock(m_CurrentLock);
            if (m_Current == nullptr || !test(m_Current->material))
                return;
        }
        Thread::Sleep(0.001);
    }
}

void SubstanceSystem::RemoveMaterial(ProceduralMaterial* material)
{
    // Makes repeated removal harmless, for instance when several textures name the same material.
    if (material->HasFlag(ProceduralMaterial::kFlagRemoved))
        return;
    {
        // Taking the linking lock waits for a running linking pass to end. That pass may have
        // queued a computation for the material, so the computation queue is cleared afterwards.
        MutexAutoLock animatedLock(m_AnimatedLock);
        m_Animated.erase(std::remove(m_Animated.begin(), m_Animated.end(), material), m_Animated.end());
        MutexAutoLock linkingLock(m_LinkingLock);
        MutexAutoLock lock(m_LinkQueueLock);
        m_LinkQueue.erase(std::remove(m_LinkQueue.begin(), m_LinkQueue.end(), material), m_LinkQueue.end());
    }
    {
        MutexAutoLock lock(m_QueueLock);
        DeleteEntriesOf(m_Queue, material, nullptr);
    }
    {
        MutexAutoLock lock(m_PendingLock);
        DeleteEntriesOf(m_Pending, material, nullptr);
    }
    // A material computed now may share the handle: the computation ends first.
    SubstanceLinkedData* linked = material->GetLinkedData();
    WaitWhileCurrent([&](const ProceduralMaterial* current) {
        return current == material || (linked != nullptr && current->GetLinkedData() == linked);
    });
    {
        // Cleared after the wait, because the computation just awaited may have put its entry
        // here. These entries own images, so they are freed as well.
        MutexAutoLock lock(m_FinishedLock);
        DeleteEntriesOf(m_Finished, material, FreeOutputs);
    }
    {
        // ActivateCurrent would otherwise later set the idle budget on a removed material.
        MutexAutoLock lock(m_ActiveLock);
        if (m_ActiveMaterial == material)
            m_ActiveMaterial = nullptr;
    }
    material->SetFlag(ProceduralMaterial::kFlagRemoved);
}

void SubstanceSystem::RemoveTexture(ProceduralTexture* texture)
{
    // The whole material goes, not just this texture's image, because its entries hold images
    // keyed by texture pointer.
    if (ProceduralMaterial* material = texture->GetMaterial())
        RemoveMaterial(material);
}

void SubstanceSystem::RemoveArchive(SubstanceArchive* archive)
{
    // Follows the steps and order of RemoveMaterial for all materials of the archive at once. It
    // does not set kFlagRemoved, so a later RemoveMaterial for one of them still runs in full.
    auto ofArchive = [archive](const ProceduralMaterial* material) { return material->GetArchive() == archive; };
    {
        MutexAutoLock animatedLock(m_AnimatedLock);
        m_Animated.erase(std::remove_if(m_Animated.begin(), m_Animated.end(), ofArchive), m_Animated.end());
        MutexAutoLock linkingLock(m_LinkingLock);
        MutexAutoLock lock(m_LinkQueueLock);
        m_LinkQueue.erase(std::remove_if(m_LinkQueue.begin(), m_LinkQueue.end(), ofArchive), m_LinkQueue.end());
    }
    auto dropEntries = [&](std::list<SubstanceQueueEntry*>& list, bool freeOutputs) {
        for (auto it = list.begin(); it != list.end();)
        {
            if (!ofArchive((*it)->material))
            {
                ++it;
                continue;
            }
            if (freeOutputs)
                FreeOutputs((*it)->outputs);
            delete *it;
            it = list.erase(it);
        }
    };
    {
        MutexAutoLock lock(m_QueueLock);
        dropEntries(m_Queue, false);
    }
    {
        MutexAutoLock lock(m_PendingLock);
        dropEntries(m_Pending, false);
    }
    WaitWhileCurrent(ofArchive);
    {
        MutexAutoLock lock(m_FinishedLock);
        dropEntries(m_Finished, true);
    }
    MutexAutoLock lock(m_ActiveLock);
    if (m_ActiveMaterial != nullptr && ofArchive(m_ActiveMaterial))
        m_ActiveMaterial = nullptr;
}

// ---- Budgets -------------------------------------------------------------------------------------

void SubstanceSystem::SetMemoryBudget(ProceduralMaterial* material, bool active, bool raise)
{
    // A material that is not linked has nothing to configure.
    SubstanceHandle* handle = material->GetKitHandle();
    if (handle == nullptr)
        return;
    // The raised level is stored in the material, so later activations start from it.
    if (raise)
        material->SetActiveBudgetLevel(material->GetActiveBudgetLevel() + 1);
    uint64_t budget;
    if (active)
    {
        budget = SubstanceMemoryBudgetOfLevel(material->GetActiveBudgetLevel());
        // An active material with an unknown level gets 64 MiB instead of 1 byte.
        if (budget == 1)
            budget = SubstanceMemoryBudgetOfLevel(0);
    }
    else
        budget = SubstanceMemoryBudgetOfLevel(material->GetIdleBudgetLevel());
    SubstanceHardwareResources resources;
    BuildSubstanceHardwareResources(resources, GetProcessorCount(), budget);
    if (substanceHandleSetHardwareResources(handle, 0, &resources, nullptr, 0) != 0)
        ReportError("Failed to set substance memory budget", material->GetInstanceID());
    // The start lets the kit take up the new budget. It is left out when raising, which happens
    // inside a computation.
    if (!raise && substanceHandleStart(handle, 0) != 0)
        ReportError("Failed to update substance memory budget", material->GetInstanceID());
}

void SubstanceSystem::ActivateCurrent()
{
    // Fetched before the active lock is taken, so the current lock is not nested in it here.
    ProceduralMaterial* current = GetCurrentMaterial();
    if (current == nullptr)
        return;
    MutexAutoLock lock(m_ActiveLock);
    // Materials can share a handle. Then the idle budget is skipped, since it would go to the very
    // handle that gets the active budget next.
    if (m_ActiveMaterial != nullptr && m_ActiveMaterial->GetKitHandle() != current->GetKitHandle())
        SetMemoryBudget(m_ActiveMaterial, false, false);
    m_ActiveMaterial = current;
    SetMemoryBudget(current, true, false);
}

ProceduralMaterial* SubstanceSystem::GetCurrentMaterial()
{
    // The pointer outlives the lock, but the worker can rely on it: only the worker changes the
    // current entry, and RemoveMaterial waits while its material is current.
    MutexAutoLock lock(m_CurrentLock);
    return m_Current != nullptr ? m_Current->material : nullptr;
}

ProceduralMaterial* SubstanceSystem::GetActiveMaterial()
{
    MutexAutoLock lock(m_ActiveLock);
    return m_ActiveMaterial;
}

void SubstanceSystem::TakeCachedOutputs(const SubstanceOutputs& outputs)
{
    // The entry later releases these images through FreeOutputs, so their pixels must be allocated
    // under kMemSubstance and the caller must not free them.
    MutexAutoLock lock(m_CurrentLock);
    if (m_Current != nullptr)
        m_Current->outputs = outputs;
}

// ---- Kit callbacks (worker thread) -----------------------------------------------------------------

void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    void* memory = MallocWithLabel(size, int(alignment), kMemSubstance, kAllocateOptionQuiet, "",
                                   __LINE__);
    // The kit receives the null pointer after the report. The error names no object because the
    // callback is not told which material asks.
    if (memory == nullptr)
        ReportError("Could not allocate memory in OnMalloc (SubstanceSystem)", 0);
    return memory;
}

void SubstanceSystem::OnFree(void* memory)
{
    FreeWithLabel(memory, kMemSubstance);
}

void SubstanceSystem::OnInputImageLock(SubstanceHandle*, void*, uint32_t inputIndex, SubstanceInputImage*,
                                       const SubstanceInputImage* request)
{
    if (s_System == nullptr || request == nullptr)
        return;
    // The material is taken from the current entry, not from the callback's arguments, so the
    // request must come during a computation.
    if (ProceduralMaterial* material = s_System->GetCurrentMaterial())
        material->ApplyTextureInput(inputIndex, *request);
}

// Nothing is released per image; ProcessNext calls ReleaseTextureInputs once the last material of
// a link batch is computed.
void SubstanceSystem::OnInputImageUnlock(SubstanceHandle*, void*, uint32_t, SubstanceInputImage*,
                                         const SubstanceInputImage*)
{
}

void SubstanceSystem::OnBudgetExceeded(SubstanceHandle*)
{
    if (s_System == nullptr)
        return;
    if (ProceduralMaterial* material = s_System->GetCurrentMaterial())
        s_System->BudgetExceeded(material);
}

// Each call climbs one level, for example from 64 to 128 MiB. Level 3 has no limit, so there is
// nothing further to raise.
void SubstanceSystem::BudgetExceeded(ProceduralMaterial* material)
{
    // The next level's budget reaches the kit at once, without a start: the kit computes.
    if (material->GetActiveBudgetLevel() != 3)
        SetMemoryBudget(material, true, true);
}

void SubstanceSystem::OnOutputCompleted(SubstanceHandle* handle, uint32_t outputIndex)
{
    if (s_System == nullptr)
        return;
    SubstanceOutputDesc desc;
    if (substanceHandleGetOutputDesc(handle, outputIndex, &desc) != 0)
        return;
    std::map<uint32_t, ProceduralTexture*>& outputMap = s_System->m_OutputMap;
    // Finds the first key not below the UID, which need not be equal to it. With keys 10 and 30,
    // an output 20 lands on 30 and is turned away by the UID test below; an output 40 finds
    // nothing and is ignored.
    auto found = outputMap.lower_bound(desc.uid);
    if (found == outputMap.end())
        return;
    ProceduralTexture* texture = found->second;
    if (texture->GetCurrentUID() != desc.uid)
    {
        ReportWarning(FormatString("Received Substance output %08x with no associated texture", desc.uid).c_str(), 0);
        return;
    }
    // Held while the entry's outputs change, since other threads look at the current entry under
    // this lock.
    MutexAutoLock lock(s_System->m_CurrentLock);
    SubstanceQueueEntry* current = s_System->m_Current;
    if (current == nullptr)
        return;
    // The slot is created first so that the kit can write straight into it. On failure it is
    // erased, so that IntegrateNextFinished does not upload an image that was never delivered.
    SubstanceOutputTexture& slot = current->outputs[texture];
    if (substanceHandleGetOutputs(handle, kSubstanceOutputsByUID, desc.uid, 1, &slot) != 0)
    {
        ReportError("Failed to retrieve substance texture data", current->material->GetInstanceID());
        current->outputs.erase(texture);
    }
}

// ---- State ------------------------------------------------------------------------------------------

size_t SubstanceSystem::GetLinkQueueSize()
{
    // This count and those below are snapshots; the worker or another thread may change a list as
    // soon as its lock is released.
    MutexAutoLock lock(m_LinkQueueLock);
    return m_LinkQueue.size();
}

size_t SubstanceSystem::GetPendingCount()
{
    MutexAutoLock lock(m_PendingLock);
    return m_Pending.size();
}

size_t SubstanceSystem::GetQueuedCount()
{
    MutexAutoLock lock(m_QueueLock);
    return m_Queue.size();
}

size_t SubstanceSystem::GetFinishedCount()
{
    MutexAutoLock lock(m_FinishedLock);
    return m_Finished.size();
}

size_t SubstanceSystem::GetAnimatedCount()
{
    MutexAutoLock lock(m_AnimatedLock);
    return m_Animated.size();
}

bool SubstanceSystem::IsInLinkQueue(ProceduralMaterial* material)
{
    // Stays true during the material's linking pass, until any computation that follows from it
    // has been queued.
    MutexAutoLock lock(m_LinkQueueLock);
    return std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material) != m_LinkQueue.end();
}
