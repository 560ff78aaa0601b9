/*
 * Checks how background operations are queued, performed on a loading thread and finished on the
 * main thread, then covers the module slots and two geometry helpers. Most preload tests queue an
 * operation on a local manager, drive it with WaitForAll or UpdateMainThread, and release the
 * creator's reference at the end. Recording operations write their steps to a journal whose order
 * is compared, and completion calls are counted in a separate log. Operations write to the journal
 * even while being deleted, so it must outlive them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Core/Allocator/TLSAllocator.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Misc/PreloadManager.h"

namespace
{
// What the operations did, in order. The loading thread writes it while the main thread
// reads it, so every access takes the lock.
class Journal
{
public:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries.push_back(entry);
    }
    // Returns a copy made under the lock, so a caller can walk the entries while the loading
    // thread goes on adding.
    std::vector<std::string> Entries() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Entries;
    }
    bool Contains(const std::string& entry) const
    {
        // Entries takes the lock itself. Locking here too would lock a non-recursive mutex twice
        // on one thread.
        std::vector<std::string> entries = Entries();
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }
    bool Empty() const { return Entries().empty(); }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Entries;
};

// Records its steps into a shared journal; progress 0.9 after Perform, 1.0 when integrated.
class RecordingOperation : public PreloadManagerOperation
{
public:
    // With integrate false the operation finishes inside Perform on the loading thread. With true
    // it waits at 0.9 for the main thread step.
    RecordingOperation(std::string name, int priority, Journal* journal, bool integrate = true)
        : m_Name(std::move(name)), m_Journal(journal), m_Integrate(integrate)
    {
        // The priority belongs to the base class, so it cannot go in the initialiser list.
        m_Priority = priority;
    }
    void Perform() override
    {
        m_Journal->Add("perform " + m_Name);
        SetProgress(0.9f);
        // Without a main thread step nothing else in this class would mark the operation done.
        // Progress is set to 1.0 first, so that the done mark is not made while it still reads
        // 0.9.
        if (!m_Integrate)
        {
            SetProgress(1.0f);
            MarkDone();
        }
    }
    void IntegrateMainThread() override
    {
        m_Journal->Add("integrate " + m_Name);
        SetProgress(1.0f);
        MarkDone();
    }
    bool HasIntegrateMainThread() const override { return m_Integrate; }
    bool MustCompleteNextFrame() const override { return false; }
    bool GetAllowSceneActivation() const override { return m_Allow.load(); }
    void SetAllowSceneActivation(bool allow) override { m_Allow = allow; }
    // The entry shows when the last reference went, which lets a test check ownership without
    // touching the deleted object.
    ~RecordingOperation() override { m_Journal->Add("deleted " + m_Name); }

private:
    std::string m_Name;
    Journal* m_Journal;
    bool m_Integrate;
    // Atomic because the test changes it while the operation is already in the manager's hands.
    std::atomic<bool> m_Allow{true};
};

// Overrides just the two answers below, so the priority and activation answers checked in the
// first test come from the base class.
class BareOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0.0f; }
};

struct CompletionLog
{
    int functionCalls = 0;
    int callbackCalls = 0;
    Object* owner = nullptr;
};
// The data pointer is the CompletionLog that was given to AsyncOperationSetCompletion, which must
// still be alive when the completion runs.
void OnComplete(Object* owner, void* data)
{
    static_cast<CompletionLog*>(data)->functionCalls++;
    static_cast<CompletionLog*>(data)->owner = owner;
}
void OnCallback(void* data)
{
    static_cast<CompletionLog*>(data)->callbackCalls++;
}
}

TEST(AsyncOperation, BaseAnswersAndCompletionRunsOnceEvenForADeadOwner)
{
    BareOperation* operation = new BareOperation();
    EXPECT_EQ(0, operation->GetPriority());
    EXPECT_TRUE(operation->GetAllowSceneActivation());

    CompletionLog noOwner;
    AsyncOperationSetCompletion(operation, OnComplete, nullptr, &noOwner, OnCallback);
    AsyncOperationInvokeCompletion(operation);
    // The first call uses the completion up, so this second one must not raise the count above 1.
    AsyncOperationInvokeCompletion(operation);
    EXPECT_EQ(0, noOwner.functionCalls) << "an owner that does not exist gets no call";
    EXPECT_EQ(1, noOwner.callbackCalls);

    CompletionLog dropped;
    // Setting a completion again arms the same operation afresh, which is why one operation serves
    // all the cases here.
    AsyncOperationSetCompletion(operation, OnComplete, nullptr, &dropped, OnCallback);
    // Runs the callback without the owner function and uses the completion up too, so the full
    // invoke that follows adds nothing.
    AsyncOperationInvokeCallbackOnly(operation);
    AsyncOperationInvokeCompletion(operation);
    EXPECT_EQ(0, dropped.functionCalls);
    EXPECT_EQ(1, dropped.callbackCalls);

    // A living owner is called before the callback; one destroyed since gets the callback alone.
    for (bool ownerAlive : {true, false})
    {
        SCOPED_TRACE(ownerAlive ? "living owner" : "destroyed owner");
        Object* owner = CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
        CompletionLog log;
        AsyncOperationSetCompletion(operation, OnComplete, owner, &log, OnCallback);
        // The owner dies after it was registered and before the completion runs, so the operation
        // has to notice that it is gone. Clearing the local pointer makes it match the untouched
        // log.owner and prevents a second delete at the end of the loop.
        if (!ownerAlive)
        {
            DeleteObject(owner);
            owner = nullptr;
        }
        AsyncOperationInvokeCompletion(operation);
        AsyncOperationInvokeCompletion(operation);
        EXPECT_EQ(ownerAlive ? 1 : 0, log.functionCalls);
        EXPECT_EQ(owner, log.owner);
        EXPECT_EQ(1, log.callbackCalls);
        if (owner != nullptr)
            DeleteObject(owner);
    }

    // The last release may come from another thread.
    AsyncOperationRetain(operation);
    // A new operation starts with one reference, held by its creator, and the retain makes two.
    EXPECT_EQ(2, operation->GetReferenceCount());
    AsyncOperationRelease(operation);
    // The join makes sure the final release is over before the test ends. The operation must not
    // be used after it.
    std::thread([operation] { AsyncOperationRelease(operation); }).join();
}

TEST(PreloadManager, HighestPriorityFirstAndQueueOrderAmongEquals)
{
    Journal journal;
    PreloadManager manager;
    manager.SetIntegrateObjectsFunction(nullptr);
    EXPECT_FALSE(manager.IsThreadRunning()) << "no thread before anything is queued";
    // The operations do not integrate, so no integrate entry can mix with the four perform
    // entries. Priorities 0, 2, 0, 2 should give b, d, a, c: the two with priority 2 first, and
    // each pair in the order it was queued.
    RecordingOperation* operations[] = {new RecordingOperation("a", 0, &journal, false),
                                        new RecordingOperation("b", 2, &journal, false),
                                        new RecordingOperation("c", 0, &journal, false),
                                        new RecordingOperation("d", 2, &journal, false)};
    for (RecordingOperation* operation : operations)
        manager.AddToQueue(operation);
    manager.WaitForAll();
    EXPECT_TRUE(manager.IsThreadRunning());
    std::vector<std::string> entries = journal.Entries();
    // The range built next reaches begin() + 4, so a shorter journal has to stop the test here.
    ASSERT_GE(entries.size(), 4u);
    std::vector<std::string> performed(entries.begin(), entries.begin() + 4);
    EXPECT_EQ((std::vector<std::string>{"perform b", "perform d", "perform a", "perform c"}), performed);
    for (RecordingOperation* operation : operations)
    {
        EXPECT_TRUE(operation->IsDone());
        // The one reference left is the creator's, and the release below gives it up.
        EXPECT_EQ(1, operation->GetReferenceCount()) << "the queue gave its reference back";
        AsyncOperationRelease(operation);
    }
}

TEST(PreloadManager, ActivationHeldBackUntilAllowedAndProgressBeforeDone)
{
    Journal journal;
    PreloadManager manager;
    manager.SetIntegrateObjectsFunction(nullptr);
    RecordingOperation* operation = new RecordingOperation("level", 2, &journal);
    // Must be set before queueing, or the operation could be integrated before the test holds it
    // back.
    operation->SetAllowSceneActivation(false);
    CompletionLog log;
    AsyncOperationSetCompletion(operation, OnComplete, nullptr, &log, OnCallback);
    manager.AddToQueue(operation);
    // Polls with frame steps until the loading thread has set 0.9 at the end of Perform.
    // Activation is still off, so these steps may not carry the operation further.
    while (operation->GetProgress() < 0.9f)
    {
        manager.UpdateMainThread();
        std::this_thread::yield();
    }
    // Five more frames must change nothing: progress stays at 0.9 and no callback runs.
    for (int frame = 0; frame < 5; ++frame)
        manager.UpdateMainThread();
    EXPECT_FLOAT_EQ(0.9f, operation->GetProgress());
    EXPECT_FALSE(operation->IsDone()) << "performed but not integrated";
    EXPECT_EQ(0, log.callbackCalls);

    // Allowing activation is all that was lacking. The wait then integrates the operation, which
    // lifts progress to 1.0 and runs the callback once.
    operation->SetAllowSceneActivation(true);
    manager.WaitForAll();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    EXPECT_EQ(1, log.callbackCalls);
    EXPECT_EQ((std::vector<std::string>{"perform level", "integrate level"}), journal.Entries());
    AsyncOperationRelease(operation);
}

TEST(PreloadManager, StopIntegratesTheWaitingOperationAndDropsTheQueued)
{
    Journal journal;
    // Declared outside the inner scope because the callbacks write to them up to the end of the
    // manager's life, and they are checked after it is destroyed.
    CompletionLog waitingLog, queuedLog;
    {
        PreloadManager manager;
        manager.SetIntegrateObjectsFunction(nullptr);
        RecordingOperation* waiting = new RecordingOperation("waiting", 2, &journal);
        waiting->SetAllowSceneActivation(false);
        AsyncOperationSetCompletion(waiting, OnComplete, nullptr, &waitingLog, OnCallback);
        manager.AddToQueue(waiting);
        // Gives up the creator's reference at once, so only the manager keeps the operation alive.
        // The local pointer must not be used from here on.
        AsyncOperationRelease(waiting);
        // The first journal entry is "perform waiting", so leaving the loop means the loading
        // thread has taken this operation. The next one is then queued behind an operation that
        // may not activate yet.
        while (journal.Empty())
        {
            manager.IntegrateStep(false);
            std::this_thread::yield();
        }
        RecordingOperation* queued = new RecordingOperation("queued", 0, &journal);
        AsyncOperationSetCompletion(queued, OnComplete, nullptr, &queuedLog, OnCallback);
        manager.AddToQueue(queued);
        AsyncOperationRelease(queued);
        // Stopping integrates the performed operation although its activation was never allowed.
        // The queued one is dropped unperformed, but its callback still runs once and its last
        // reference is released.
        manager.Stop();
        EXPECT_FALSE(manager.IsThreadRunning());
    }
    EXPECT_EQ(1, waitingLog.callbackCalls);
    EXPECT_EQ(1, queuedLog.callbackCalls);
    EXPECT_TRUE(journal.Contains("integrate waiting"));
    EXPECT_FALSE(journal.Contains("perform queued"));
    EXPECT_TRUE(journal.Contains("deleted queued"));
}

namespace
{
// At namespace scope because the hook is a plain function with no data pointer of its own.
std::vector<double> s_Budgets;
void RecordBudget(double seconds)
{
    s_Budgets.push_back(seconds);
}
}

TEST(PreloadManager, IntegrationBudgetFollowsThePriority)
{
    // Priority 3 has the same 4 ms as priority 1, and 4 has the longest budget, 50 ms.
    const struct { int priority; double seconds; } cases[] = {{0, 0.002}, {1, 0.004}, {2, 0.010}, {4, 0.050}, {3, 0.004}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.seconds, IntegrationBudgetForPriority(c.priority)) << c.priority;

    PreloadManager manager;
    EXPECT_GE(manager.GetStackSize(), 512u * 1024u);
    // Earlier contents would spoil the count and the indices used below.
    s_Budgets.clear();
    manager.SetIntegrateObjectsFunction(RecordBudget);
    // The hook gets its budget on a frame step even when no operation is queued.
    manager.UpdateMainThread();
    ASSERT_EQ(1u, s_Budgets.size());
    EXPECT_DOUBLE_EQ(0.010, s_Budgets[0]) << "the loading thread runs at Normal";
    // The new priority counts from the next frame step: the budget goes from 10 ms to 50 ms.
    manager.SetThreadPriority(Thread::kHighPriority);
    manager.UpdateMainThread();
    EXPECT_DOUBLE_EQ(0.050, s_Budgets[1]);
}

// An operation that must complete makes the next frame's step wait until everything
// queued is performed and integrated, however long the reading takes.
TEST(PreloadManager, AnOperationThatMustCompleteIsDoneAfterOneFrameStep)
{
    struct Urgent : RecordingOperation
    {
        using RecordingOperation::RecordingOperation;
        void Perform() override
        {
            // The delay makes it likely that the main thread reaches its frame step while this is
            // still being performed, so the step really has to wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            RecordingOperation::Perform();
        }
        bool MustCompleteNextFrame() const override { return true; }
    };
    Journal journal;
    PreloadManager manager;
    manager.SetIntegrateObjectsFunction(nullptr);
    RecordingOperation* queued = new RecordingOperation("queued", 0, &journal);
    Urgent* urgent = new Urgent("urgent", 0, &journal);
    manager.AddToQueue(urgent);
    manager.AddToQueue(queued);
    // A single step, with no polling loop, has to finish both operations. They share priority 0,
    // so urgent goes first because it was queued first, and it is integrated before the next one
    // is performed.
    manager.UpdateMainThread();
    EXPECT_TRUE(urgent->IsDone());
    EXPECT_TRUE(queued->IsDone()) << "the wait covers every queued operation";
    EXPECT_FLOAT_EQ(1.0f, urgent->GetProgress());
    EXPECT_EQ((std::vector<std::string>{"perform urgent", "integrate urgent", "perform queued", "integrate queued"}),
              journal.Entries());
    AsyncOperationRelease(urgent);
    AsyncOperationRelease(queued);
}

// The loading thread is made with the stack size asked for, the default unless changed.
TEST(PreloadManager, TheThreadRunsOnTheConfiguredStackSize)
{
    struct StackProbe : PreloadManagerOperation
    {
        size_t stackSize = 0;
        // The measurement has to happen in here, because pthread_self must name the loading thread
        // and not the test's own.
        void Perform() override
        {
            pthread_attr_t attributes;
            // If the attributes cannot be read the size stays 0 and the comparison in the test
            // fails.
            if (pthread_getattr_np(pthread_self(), &attributes) == 0)
            {
                pthread_attr_getstacksize(&attributes, &stackSize);
                // The attributes filled in by pthread_getattr_np may hold memory of their own,
                // which this frees.
                pthread_attr_destroy(&attributes);
            }
            SetProgress(1.0f);
            MarkDone();
        }
        void IntegrateMainThread() override {}
        bool HasIntegrateMainThread() const override { return false; }
        bool MustCompleteNextFrame() const override { return false; }
    };
    const size_t defaultSize = PreloadManager::kDefaultStackSize;
    EXPECT_EQ(defaultSize, PreloadManager().GetStackSize());
    EXPECT_GE(defaultSize, 512u * 1024u);
    // The cast gives both list entries the same type, as the initialiser list needs. The second
    // size is 12582912 bytes.
    for (size_t requested : {defaultSize, (size_t)12 * 1024 * 1024})
    {
        PreloadManager manager;
        manager.SetIntegrateObjectsFunction(nullptr);
        // Has to come before AddToQueue, since the thread is started by queueing and its stack
        // size is fixed when it is made.
        manager.SetStackSize(requested);
        StackProbe* probe = new StackProbe();
        manager.AddToQueue(probe);
        manager.WaitForAll();
        EXPECT_EQ(requested, probe->stackSize);
        AsyncOperationRelease(probe);
    }
}

#include "Runtime/Misc/ModuleInterfaces.h"

TEST(ModuleInterfaces, EmptyUntilAModuleRegistersAndEmptyAgainAfterShutdown)
{
    EXPECT_EQ(nullptr, GetAudioModule());
    EXPECT_EQ(nullptr, GetPhysicsModule());
    EXPECT_EQ(nullptr, GetCorvaneAnimation());
    // The address is only stored and compared in this test. Nothing is called through it, so the
    // type behind it does not matter.
    IAudio* audio = reinterpret_cast<IAudio*>(&s_Budgets);
    EXPECT_EQ(audio, SetAudioModule(audio));
    EXPECT_EQ(audio, GetAudioModule());
    EXPECT_EQ(nullptr, GetRaycastInterface()) << "slots are separate";
    // Empties the global slot again, so that no later test finds this pointer.
    SetAudioModule(nullptr);
    EXPECT_EQ(nullptr, GetAudioModule());
}

TEST(ModuleInterfaces, BoxOverlapsAnyTestsTheBoxesInOrder)
{
    // Each box is a centre and half sizes, so the first spans 9 to 11 on x and the second -0.5 to
    // 0.5. A query from 8 to 9 touches the first, which counts as overlapping, while one ending at
    // 8.9 stops 0.1 short.
    const AABB boxes[] = {AABB(Vector3f(10, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f))};
    const struct
    {
        Vector3f minimum, maximum;
        int count;
        bool overlaps;
    } cases[] = {
        {{-1, -1, -1}, {1, 1, 1}, 2, true},        // the second box, inside
        {{-1, -1, -1}, {1, 1, 1}, 1, false},       // only the first is asked
        {{1, 1, 1}, {-1, -1, -1}, 2, true},        // minimum and maximum swapped: half sizes are absolute
        {{8, 0, 0}, {9, 0, 0}, 1, true},           // faces touching
        {{7, 0, 0}, {8.9f, 0, 0}, 2, false},       // apart on one axis only
        {{-1, -1, -1}, {1, 1, 1}, 0, false},       // no boxes
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.overlaps, BoxOverlapsAny(c.minimum, c.maximum, boxes, c.count))
            << c.minimum.x << " " << c.maximum.x << " " << c.count;
}

TEST(ModuleInterfaces, SegmentListBoundsSpanEveryEndPoint)
{
    // The index after the two points makes the stride larger than the points alone, so the
    // function has to step over it from one segment to the next.
    struct Segment
    {
        Vector3f start;
        Vector3f end;
        int32_t index;
    };
    const Segment segments[] = {{{1, -2, 3}, {0, 5, -1}, 0}, {{-4, 1, 1}, {2, 0, 8}, 1}};
    Vector3f minimum, maximum;
    SegmentListBounds(segments, 2, minimum, maximum);
    // Each axis is taken on its own over all four end points. For x these are 1, 0, -4 and 2,
    // which gives -4 and 2, so the corners need not be actual end points.
    const float expectedMinimum[] = {-4, -2, -1};
    const float expectedMaximum[] = {2, 5, 8};
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_EQ(minimum[axis], expectedMinimum[axis]) << axis;
        EXPECT_EQ(maximum[axis], expectedMaximum[axis]) << axis;
    }
    // No segments give an inverted box, plus infinity for the minimum and minus infinity for the
    // maximum. The results of the call before must be overwritten.
    SegmentListBounds(segments, 0, minimum, maximum);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_EQ(minimum[axis], std::numeric_limits<float>::infinity());
        EXPECT_EQ(maximum[axis], -std::numeric_limits<float>::infinity());
    }
}

// The thread sleeps on its queue semaphore between operations, and each queueing wakes
// it: queued one at a time, with the thread idle in between, every operation completes.
// The semaphore lives as long as the manager, so a post racing with the thread going to
// sleep is never lost nor made to a destroyed semaphore.
TEST(PreloadManager, QueueingWakesTheIdleThreadEveryTime)
{
    Journal journal;
    PreloadManager manager;
    manager.SetIntegrateObjectsFunction(nullptr);
    for (int round = 0; round < 200; ++round)
    {
        // Even rounds end with a main thread step and odd rounds end on the loading thread, so
        // both ways of finishing are followed by a new wake-up.
        RecordingOperation* operation = new RecordingOperation("op", 0, &journal, round % 2 == 0);
        manager.AddToQueue(operation);
        // Yielding in every third round varies how far the thread has got when the wait begins.
        if (round % 3 == 0)
            std::this_thread::yield();
        manager.WaitForAll();
        EXPECT_TRUE(operation->IsDone()) << round;
        AsyncOperationRelease(operation);
    }
    std::vector<std::string> entries = journal.Entries();
    // Counts one kind of entry, since the journal also holds the integrate and deleted entries.
    EXPECT_EQ(200, std::count(entries.begin(), entries.end(), "perform op"));
}

TEST(PreloadManager, TheThreadReadsWithItsOwnTemporaryAllocator)
{
    struct AllocatorCheck : PreloadManagerOperation
    {
        size_t blockSize = 0;
        void Perform() override
        {
            // Asked for inside Perform because the allocator belongs to the calling thread. If the
            // thread had none, the size would stay 0 and the comparison would fail.
            if (StackAllocator* allocator = GetMemoryManager().GetThreadTempAllocator()->GetThreadAllocator())
                blockSize = allocator->GetStackBlockSize();
            SetProgress(1.0f);
            MarkDone();
        }
        void IntegrateMainThread() override {}
        bool HasIntegrateMainThread() const override { return false; }
        bool MustCompleteNextFrame() const override { return false; }
    };
    PreloadManager manager;
    manager.SetIntegrateObjectsFunction(nullptr);
    AllocatorCheck* operation = new AllocatorCheck();
    manager.AddToQueue(operation);
    manager.WaitForAll();
    EXPECT_EQ(PreloadManager::kTempAllocatorSize, operation->blockSize);
    AsyncOperationRelease(operation);
}

TEST(PreloadManager, UnloadUnusedAssetsCompletesInTheMainThreadStep)
{
    Object* loose = CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    // The ID is kept because the pointer is no use once the object has been unloaded. Looking the
    // ID up is how the test sees that it is gone.
    InstanceID looseID = loose->GetInstanceID();
    testing::internal::CaptureStdout();
    // The test does not queue the operation itself. Stepping the global manager below is enough to
    // complete it.
    UnloadUnusedAssetsOperation* operation = CreateUnloadUnusedAssetsOperation();
    EXPECT_TRUE(operation->HasIntegrateMainThread());
    EXPECT_FALSE(operation->MustCompleteNextFrame());
    while (!operation->IsDone())
        GetPreloadManager().UpdateMainThread();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    EXPECT_EQ(nullptr, FindObjectByInstanceID(looseID));
    EXPECT_NE(std::string::npos, printed.find("unused Assets to reduce memory usage")) << printed;
    AsyncOperationRelease(operation);
    // Ends the global manager, so its state does not carry over into later tests.
    DestroyPreloadManager();
}
