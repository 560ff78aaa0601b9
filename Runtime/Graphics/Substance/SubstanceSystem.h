#pragma once
// The process-wide service that turns procedural materials into pixels. It owns the render
// context of the procedural-texture kit, the worker thread "OrmelSubstanceThread" and the
// queues that carry a material from loading through linking and computation to
// integration: materials without a kit handle wait in the link queue, computations in the
// computation queue (input values gathered in their entry), the entry being computed is
// the current one, and computed entries wait in the finished list until the main thread's
// per-frame Update uploads their images. Input values for a material with a kit handle that
// is not queued wait in the pending list until the next Update drops them.
//
// Linking and computation run on the worker thread; uploads run on the main thread, so the
// graphics device is only touched from there. Every level load is a load batch: the batch
// number goes up before the level is read, materials constructed afterwards belong to the
// batch, and the loading operation waits for the batch before it finishes.

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Graphics/Substance/SubstanceInput.h"
#include "platform/texture_kit/TextureKit.h"

class ProceduralMaterial;
class ProceduralTexture;
class SubstanceArchive;
struct LoadingProgress;

// Images obtained for a material's textures (computed, or read from the output cache).
typedef std::map<ProceduralTexture*, SubstanceOutputTexture> SubstanceOutputs;

struct SubstanceQueueEntry
{
    ProceduralMaterial* material = nullptr;
    // Applied to the material's inputs before its computation; a later value of a name
    // replaces the earlier one.
    std::map<std::string, SubstanceValue> inputValues;
    SubstanceOutputs outputs;
};

// The kit's memory budget of a budget level: 64, 128 and 256 MiB for levels 0-2, 0 (no
// limit) for level 3, and 1 byte for any other level.
uint64_t SubstanceMemoryBudgetOfLevel(int level);
// The record of a budget: processors below max(processors / 2, 1) marked 9, the others 1.
void BuildSubstanceHardwareResources(SubstanceHardwareResources& resources, int processors, uint64_t budget);

class SubstanceSystem
{
public:
    // One computation of this many entries per wake-up, and one integration of the first
    // entry and this many more per Update.
    static const int kComputationsPerWakeUp = 40;
    static const int kFurtherIntegrationsPerUpdate = 40;

    // Creates the kit context with the system's callbacks and starts the worker.
    SubstanceSystem();
    // Joins the worker, then releases the context and whatever the lists still hold.
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    // ---- Main thread ---------------------------------------------------------------------------
    // Wakes the worker when anything waits, drops the pending list, advances animated
    // materials (not while a batch is awaited nor when cancelling), integrates up to 41
    // finished entries, and with cancelQueued empties the computation queue.
    void Update(bool cancelQueued);
    // Until the current batch is complete: Update (on the main thread), the progress record
    // advanced by the link queue's shrinking, 1 ms sleeps. Null progress is allowed.
    void WaitForBatch(LoadingProgress* progress);
    bool IsBatchComplete();
    void AddAnimated(ProceduralMaterial* material);
    // The loading operation of a level starts a new batch before it reads anything.
    void BeginLoadBatch() { m_BatchID.fetch_add(1, std::memory_order_acq_rel); }
    int32_t GetBatchID() const { return m_BatchID.load(std::memory_order_acquire); }

    // ---- Any thread ---------------------------------------------------------------------------
    void QueueLink(ProceduralMaterial* material);
    void QueueComputation(ProceduralMaterial* material);
    // The caller holds the materials' input lock.
    void QueueInput(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value);

    // ---- Removal (main thread, from destructors) ---------------------------------------------
    void RemoveMaterial(ProceduralMaterial* material);
    // Removes the texture's material when the texture names one.
    void RemoveTexture(ProceduralTexture* texture);
    void RemoveArchive(SubstanceArchive* archive);

    // ---- Worker thread --------------------------------------------------------------------------
    void ProcessNext();
    void LinkPending();
    void SetMemoryBudget(ProceduralMaterial* material, bool active, bool raise);
    // The current material gets the active budget; the material that had it gets the idle one.
    void ActivateCurrent();
    // The kit found the material's active budget too small: below level 3 it gets the next.
    void BudgetExceeded(ProceduralMaterial* material);
    // The current entry's outputs become a copy of the given images.
    void TakeCachedOutputs(const SubstanceOutputs& outputs);
    // The textures the computation in progress asks for, by their current output UID.
    std::map<uint32_t, ProceduralTexture*>& GetOutputMap() { return m_OutputMap; }
    SubstanceContext* GetContext() const { return m_Context; }
    // Held for a whole linking pass.
    Mutex& GetLinkingLock() { return m_LinkingLock; }
    ProceduralMaterial* GetCurrentMaterial();

    // The kit's callbacks.
    static void* OnMalloc(size_t size, size_t alignment);
    static void OnFree(void* memory);
    static void OnInputImageLock(SubstanceHandle* handle, void* userValue, uint32_t inputIndex,
                                 SubstanceInputImage* pushedValue, const SubstanceInputImage* request);
    static void OnInputImageUnlock(SubstanceHandle* handle, void* userValue, uint32_t inputIndex,
                                   SubstanceInputImage* pushedValue, const SubstanceInputImage* request);
    static void OnBudgetExceeded(SubstanceHandle* handle);
    static void OnOutputCompleted(SubstanceHandle* handle, uint32_t outputIndex);

    // ---- State, as tests and the loading code read it ---------------------------------------------
    size_t GetLinkQueueSize();
    size_t GetPendingCount();
    size_t GetQueuedCount();
    size_t GetFinishedCount();
    size_t GetAnimatedCount();
    bool IsInLinkQueue(ProceduralMaterial* material);
    // How often Update posted the wake semaphore.
    uint32_t GetWakeCount() const { return m_WakeCount.load(std::memory_order_acquire); }
    // True once the worker has finished its pass for the last wake; it processes nothing more
    // until the next one.
    bool IsWorkerIdle() const { return m_WakePending.load(std::memory_order_acquire) == 0; }
    // How often WaitForBatch ran.
    uint32_t GetWaitCount() const { return m_WaitCount.load(std::memory_order_acquire); }
    const Thread& GetWorkerThread() const { return m_Thread; }
    ProceduralMaterial* GetActiveMaterial();

private:
    static void* ThreadMain(void* system);
    void Wake();
    bool HasWork();
    // Integrates one finished entry; false when the list is empty.
    bool IntegrateNextFinished();
    // Waits while the current entry's material satisfies the test.
    template <class Test>
    void WaitWhileCurrent(Test test);
    static void FreeOutputs(SubstanceOutputs& outputs);
    static void ApplyRecordedValues(SubstanceQueueEntry& entry);
    SubstanceQueueEntry* TakePendingEntry(ProceduralMaterial* material);

    SubstanceContext* m_Context;
    std::map<uint32_t, ProceduralTexture*> m_OutputMap;
    std::atomic<int32_t> m_BatchID;
    std::list<SubstanceQueueEntry*> m_Pending;
    std::list<SubstanceQueueEntry*> m_Queue;
    std::list<SubstanceQueueEntry*> m_Finished;
    std::vector<ProceduralMaterial*> m_LinkQueue;
    Thread m_Thread;
    Mutex m_QueueLock;
    Mutex m_FinishedLock;
    Mutex m_CurrentLock;
    Mutex m_LinkQueueLock;
    Mutex m_PendingLock;
    SubstanceQueueEntry* m_Current;
    ProceduralMaterial* m_ActiveMaterial;
    Mutex m_ActiveLock;
    std::vector<ProceduralMaterial*> m_Animated;
    Mutex m_LinkingLock;
    Mutex m_AnimatedLock;
    std::atomic<bool> m_Waiting;
    Semaphore m_WakeSemaphore;
    std::atomic<int32_t> m_WakePending;
    std::atomic<uint32_t> m_WakeCount;
    std::atomic<uint32_t> m_WaitCount;
    // Raised by the destructor before it wakes the worker for the last time.
    std::atomic<bool> m_Quit;
};

// Null before the graphics start-up made it and after class clean-up removed it.
SubstanceSystem* GetSubstanceSystem();
void CreateSubstanceSystem();
void DestroySubstanceSystem();
