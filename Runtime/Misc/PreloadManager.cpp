/*
 * Runs queued operations on one loading thread and finishes them on the main thread. The thread
 * picks an operation by priority and performs it; if it has a main-thread part, the thread parks
 * it in m_AwaitingIntegration and sleeps until IntegrateStep has run that part. Finished
 * operations wait in m_Finished until RunCompletions calls back and releases them. m_QueueLock
 * guards the queue, m_Current and the finished list, while m_OperationLock is held during Perform.
 * UpdateMainThread drives all this from the main thread, and Stop ends it.
 */
#include "Runtime/Misc/PreloadManager.h"

#include <algorithm>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Misc/IProceduralTextureSystem.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/UnusedAssetCollection.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
PreloadManager* s_PreloadManager = nullptr;
PreloadManager::ThreadAttachFunction s_Attach = nullptr;
PreloadManager::ThreadAttachFunction s_Detach = nullptr;
QueuedTextureUploader s_TextureUploader = nullptr;

void IntegrateWithPersistentManager(double budgetSeconds)
{
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->IntegrateWithinBudget(budgetSeconds);
}

bool PersistentManagerHasPending()
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr && manager->HasPendingActivations();
}
}

void SetQueuedTextureUploader(QueuedTextureUploader uploader)
{
    s_TextureUploader = uploader;
}

void UploadQueuedTextures()
{
    if (s_TextureUploader != nullptr)
        s_TextureUploader();
}

// The result is in seconds per step, so 0.010 allows 10 ms; an unlisted priority gets the same 4
// ms as below normal.
double IntegrationBudgetForPriority(int priority)
{
    switch (priority)
    {
        case Thread::kLowPriority: return 0.002;
        case Thread::kBelowNormalPriority: return 0.004;
        case Thread::kNormalPriority: return 0.010;
        case Thread::kHighPriority: return 0.050;
        default: return 0.004;
    }
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    // The loading thread is parked while this runs, so no other queued operation is being
    // performed during the collection.
    CollectUnusedAssets(true);
    SetProgress(1.0f);
    MarkDone();
}

void PreloadManager::SetThreadAttachFunctions(ThreadAttachFunction attach, ThreadAttachFunction detach)
{
    // ThreadEntry reads these without a lock, so set them before queued work can start the thread.
    s_Attach = attach;
    s_Detach = detach;
}

PreloadManager::PreloadManager()
    : m_StackSize(kDefaultStackSize), m_Current(nullptr), m_AwaitingIntegration(nullptr), m_StopRequested(false),
      m_IntegrateObjects(IntegrateWithPersistentManager), m_HasPendingObjects(PersistentManagerHasPending)
{
    m_Thread.SetName("OrmelPreload");
    m_Thread.SetPriority(Thread::kNormalPriority);
}

PreloadManager::~PreloadManager()
{
    Stop();
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    // This reference keeps the operation alive until RunCompletions or Stop releases it. Queueing
    // comes before the signal so that the woken thread finds the entry.
    AsyncOperationRetain(operation);
    {
        MutexAutoLock lock(m_QueueLock);
        m_Queue.push_back(operation);
    }
    m_QueueSemaphore.Signal();
}

std::vector<PreloadManagerOperation*> PreloadManager::GetQueuedOperations()
{
    MutexAutoLock lock(m_QueueLock);
    return m_Queue;
}

void* PreloadManager::ThreadEntry(void* self)
{
    // Reading whole files takes more temporary memory than an engine thread's default.
    MemoryManager& memory = GetMemoryManager();
    memory.ThreadCleanup();
    memory.ThreadInitialize(kTempAllocatorSize);
    if (s_Attach != nullptr)
        s_Attach();
    static_cast<PreloadManager*>(self)->ThreadBody();
    if (s_Detach != nullptr)
        s_Detach();
    return nullptr;
}

void PreloadManager::ThreadBody()
{
    while (!m_StopRequested.load(std::memory_order_acquire))
    {
        m_QueueLock.Lock();
        if (m_Queue.empty())
        {
            m_QueueLock.Unlock();
            // The semaphore is never re-created here: the main thread may be posting to it.
            // Extra posts only make the loop look at the queue once more.
            m_QueueSemaphore.WaitForSignal();
            continue;
        }
        // The first of the highest priority: the earliest queued among equals.
        std::vector<PreloadManagerOperation*>::iterator chosen = m_Queue.begin();
        // The strict comparison keeps the earlier one on a tie: priorities 1, 3, 3 choose the
        // second entry.
        for (std::vector<PreloadManagerOperation*>::iterator it = m_Queue.begin(); it != m_Queue.end(); ++it)
            if ((*it)->GetPriority() > (*chosen)->GetPriority())
                chosen = it;
        PreloadManagerOperation* operation = *chosen;
        m_Queue.erase(chosen);
        // Set under the same lock as the removal, so IsBusy finds the operation either in the
        // queue or here, with no gap between.
        m_Current = operation;
        m_QueueLock.Unlock();

        m_OperationLock.Lock();
        operation->Perform();
        if (operation->HasIntegrateMainThread())
        {
            // Published only after Perform, so the main thread cannot integrate half-done work.
            // m_Current stays set during the wait, which keeps IsBusy true although the operation
            // lock is free.
            m_AwaitingIntegration.store(operation, std::memory_order_seq_cst);
            m_OperationLock.Unlock();
            m_IntegrationSemaphore.WaitForSignal();
            m_OperationLock.Lock();
        }
        m_QueueLock.Lock();
        // Both changes share one lock, so the manager does not look idle while this completion is
        // still owed.
        m_Finished.push_back(operation);
        m_Current = nullptr;
        m_QueueLock.Unlock();
        m_OperationLock.Unlock();
    }
}

void PreloadManager::IntegrateStep(bool waitForAll)
{
    // The thread starts with the first queued work, not at construction, and is not started again
    // once a stop is requested.
    if (!m_Thread.IsRunning() && !m_StopRequested.load(std::memory_order_acquire))
    {
        bool hasWork;
        {
            MutexAutoLock lock(m_QueueLock);
            hasWork = !m_Queue.empty();
        }
        if (hasWork)
            m_Thread.Run(ThreadEntry, this, m_StackSize);
    }

    UploadQueuedTextures();
    // While a load batch of procedural materials is open, the loading operation waits for it:
    // the system's step integrates what the worker computed (and drops the computations left
    // when the thread is being stopped).
    IProceduralTextureSystem* procedural = GetProceduralTextureSystem();
    if (procedural != nullptr && !procedural->IsBatchComplete())
        procedural->Update(waitForAll);
    if (m_IntegrateObjects != nullptr)
        m_IntegrateObjects(IntegrationBudgetForPriority(m_ThreadPriority));

    PreloadManagerOperation* awaiting = m_AwaitingIntegration.load(std::memory_order_seq_cst);
    if (awaiting != nullptr && (awaiting->GetAllowSceneActivation() || waitForAll))
    {
        // Cleared before the signal: once woken, the loading thread may park its next operation
        // here, and a later clear would erase it and leave that thread waiting.
        m_AwaitingIntegration.store(nullptr, std::memory_order_seq_cst);
        awaiting->IntegrateMainThread();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_IntegrationSemaphore.Signal();
    }

    RunCompletions();
}

void PreloadManager::RunCompletions()
{
    std::vector<PreloadManagerOperation*> finished;
    {
        MutexAutoLock lock(m_QueueLock);
        // Swapping under the lock lets the callbacks run outside it, so a callback can queue more
        // work and a slow one does not hold up the loading thread.
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished)
    {
        AsyncOperationInvokeCompletion(operation);
        AsyncOperationRelease(operation);
    }
}

void PreloadManager::UpdateMainThread()
{
    bool mustComplete = false;
    {
        MutexAutoLock lock(m_QueueLock);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        if (m_Current != nullptr)
            mustComplete = mustComplete || m_Current->MustCompleteNextFrame();
    }
    // Acted on after the lock is released, because both branches lock the queue themselves.
    if (mustComplete)
        WaitForAll();
    else
        IntegrateStep(false);
}

bool PreloadManager::IsBusy()
{
    // The lock is refused while the thread is inside Perform. Once it is free, the current
    // operation, the queue and the completions still owed decide.
    if (!m_OperationLock.TryLock())
        return true;
    m_OperationLock.Unlock();
    MutexAutoLock lock(m_QueueLock);
    return m_Current != nullptr || !m_Queue.empty() || !m_Finished.empty();
}

bool PreloadManager::IsHeldBack()
{
    PreloadManagerOperation* awaiting = m_AwaitingIntegration.load(std::memory_order_seq_cst);
    return awaiting != nullptr && !awaiting->GetAllowSceneActivation();
}

void PreloadManager::WaitForAll()
{
    while (IsBusy())
    {
        // False leaves a held operation held; true would force it through, as Stop does.
        IntegrateStep(false);
        // An operation held back by its allow-activation flag keeps the thread waiting, and
        // everything queued behind it waits with it: the wait ends here and the frame goes
        // on. The held operation stays held; the rest follows once it is allowed.
        if (IsHeldBack())
            break;
        // The loading thread is still reading: give it the processor rather than spin.
        if (m_HasPendingObjects == nullptr || !m_HasPendingObjects())
            Thread::Sleep(0.001);
    }
}

void PreloadManager::Stop()
{
    // Set first: it ends the loop in ThreadBody and keeps IntegrateStep from starting the thread
    // anew.
    m_StopRequested.store(true, std::memory_order_release);
    while (m_Thread.IsRunning())
    {
        // The thread may be asleep on either semaphore. True integrates even a held operation,
        // which frees the thread from one, and the queue signal below wakes it from the other.
        IntegrateStep(true);
        m_QueueSemaphore.Signal();
        Thread::Sleep(0.001);
    }
    m_Thread.WaitForExit(false);
    // Picks up operations that finished after the loop's last step.
    RunCompletions();
    std::vector<PreloadManagerOperation*> dropped;
    {
        MutexAutoLock lock(m_QueueLock);
        dropped.swap(m_Queue);
    }
    for (PreloadManagerOperation* operation : dropped)
    {
        // These never reached Perform; they get their callback and then lose the queue's
        // reference.
        AsyncOperationInvokeCallbackOnly(operation);
        AsyncOperationRelease(operation);
    }
}

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        s_PreloadManager = new PreloadManager();
    return *s_PreloadManager;
}

PreloadManager* GetPreloadManagerPtr()
{
    return s_PreloadManager;
}

void DestroyPreloadManager()
{
    // The pointer is cleared only after the destructor has run Stop, so a callback that asks for
    // the manager gets this one instead of building a second.
    delete s_PreloadManager;
    s_PreloadManager = nullptr;
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation()
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    // Queued before it is returned, so a running loading thread may already be working on it when
    // the caller receives it.
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
