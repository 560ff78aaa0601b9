#pragma once
// The loading thread "OrmelPreload" and its queue. Operations are performed on the thread
// (highest priority first, the earliest queued among equals) and integrated on the main
// thread, a budget of time per frame, or until done when the caller waits. The thread
// starts when a main-thread step finds the queue holding an operation, and ends at quit.

#include <atomic>
#include <cstddef>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Jobs/AsyncOperation.h"
#include "Runtime/Core/Sanitizers.h"

class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return ReadDone(); }
    float GetProgress() const override { return ReadProgress(); }
    int GetPriority() const override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }

    // Loading thread.
    virtual void Perform() = 0;
    // Main thread, once Perform has returned and activation is allowed.
    virtual void IntegrateMainThread() = 0;
    virtual bool HasIntegrateMainThread() const = 0;
    virtual bool MustCompleteNextFrame() const = 0;
};

// Collects unused assets as its main-thread step.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return true; }
    bool MustCompleteNextFrame() const override { return false; }
};

// The integration budget per frame, in seconds, for a thread priority: Low 2 ms,
// BelowNormal 4 ms, Normal 10 ms, High 50 ms, anything else 4 ms.
double IntegrationBudgetForPriority(int priority);

class PreloadManager
{
public:
    // Sanitizers need far more stack than the thread's 512 KB.
#if ORMEL_ADDRESS_SANITIZER || ORMEL_THREAD_SANITIZER
    static const size_t kDefaultStackSize = 8 * 1024 * 1024;
#else
    static const size_t kDefaultStackSize = 512 * 1024;
#endif

    // The loading thread's temporary allocator.
    static constexpr size_t kTempAllocatorSize = 256 * 1024;

    // What the main thread runs each step: integrate the objects the thread has loaded for
    // at most the budget (seconds). The persistent manager's integration by default.
    typedef void (*IntegrateObjectsFunction)(double budgetSeconds);
    // Whether loaded objects still wait for integration (the persistent manager's pending list).
    typedef bool (*HasPendingObjectsFunction)();
    // Attach and detach of the loading thread to the script runtime (installed by the
    // scripting bridge); the thread runs without when none is installed.
    typedef void (*ThreadAttachFunction)();

    PreloadManager();
    // Stops the thread when it still runs.
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes one reference for the queue.
    void AddToQueue(PreloadManagerOperation* operation);
    // The operations the loading thread has not taken yet, in the order they were queued.
    std::vector<PreloadManagerOperation*> GetQueuedOperations();
    // The player loop's per-frame call.
    void UpdateMainThread();
    // Integrates until nothing is queued, performed or waiting, or until the operation
    // waiting for integration is one held back by its allow-activation flag: that one
    // stays held and the call returns.
    void WaitForAll();
    // Stops the thread: an operation waiting for integration is integrated anyway,
    // completions run, still-queued operations get only their callback and are released.
    void Stop();
    // One main-thread step.
    void IntegrateStep(bool waitForAll);

    void SetStackSize(size_t bytes) { m_StackSize = bytes; }
    size_t GetStackSize() const { return m_StackSize; }
    void SetThreadPriority(Thread::Priority priority)
    {
        m_ThreadPriority = priority;
        m_Thread.SetPriority(priority);
    }
    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    void SetIntegrateObjectsFunction(IntegrateObjectsFunction function) { m_IntegrateObjects = function; }
    void SetHasPendingObjectsFunction(HasPendingObjectsFunction function) { m_HasPendingObjects = function; }
    static void SetThreadAttachFunctions(ThreadAttachFunction attach, ThreadAttachFunction detach);

private:
    static void* ThreadEntry(void* self);
    void ThreadBody();
    bool IsBusy();
    // An operation waits for integration that its allow-activation flag holds back.
    bool IsHeldBack();
    void RunCompletions();

    Thread m_Thread;
    size_t m_StackSize;
    // The thread's priority, also before the thread exists: it picks the integration budget.
    Thread::Priority m_ThreadPriority = Thread::kNormalPriority;
    // Created with the manager and destroyed only with it, after the thread has been joined:
    // the main thread may post to them at any time while the thread lives.
    Semaphore m_IntegrationSemaphore;
    Semaphore m_QueueSemaphore;
    Mutex m_QueueLock;
    Mutex m_OperationLock;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Finished;
    PreloadManagerOperation* m_Current;
    std::atomic<PreloadManagerOperation*> m_AwaitingIntegration;
    std::atomic<bool> m_StopRequested;
    IntegrateObjectsFunction m_IntegrateObjects;
    HasPendingObjectsFunction m_HasPendingObjects;
};

// The textures the loading thread queued go to the graphics device from every integration
// step and at the start of a level's integration. The textures install the uploader when
// their classes are set up; without one nothing is queued.
typedef void (*QueuedTextureUploader)();
void SetQueuedTextureUploader(QueuedTextureUploader uploader);
void UploadQueuedTextures();

PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerPtr();
void DestroyPreloadManager();

// Queues a collection of unused assets; the caller owns the returned reference.
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation();
