/*
 * Runs real threads against the thread, mutex and semaphore classes and checks what each side sees
 * of the other. A thread entry gets a single pointer, through which it reaches the test's local
 * variables, so a test joins its threads before these go out of scope. Plain results are read only
 * after the join, which makes the thread's writes visible; what is read while the other thread
 * still runs is atomic. Short sleeps give a thread time to block, or to go wrong, before the test
 * looks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Core/Allocator/TLSAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

namespace
{
// The argument must be the very Thread that runs this entry. It ends only when the quit flag is
// raised, so its owner has to call WaitForExit(true).
void* WaitForQuit(void* user)
{
    Thread* thread = (Thread*)user;
    while (!thread->IsQuitSignaled())
        Thread::Sleep(0.0005);
    return nullptr;
}
}

TEST(Thread, RunsTheEntryOnARegisteredThreadAndJoinsIt)
{
    struct Result
    {
        int value = 0;
        size_t tempBlock = 0;
        // Starts as true, so an entry that never ran fails the check too.
        bool mainThread = true;
    } result;
    Thread thread;
    thread.Run(
        [](void* user) -> void* {
            Result* result = (Result*)user;
            result->value = 42;
            // Asked from inside the new thread, because the answer is about the calling thread's
            // own temporary allocator.
            result->tempBlock = GetMemoryManager().GetThreadTempAllocator()->GetThreadAllocator()->GetStackBlockSize();
            result->mainThread = Thread::CurrentThreadIsMainThread();
            return nullptr;
        },
        &result);
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(result.value, 42);
    EXPECT_EQ(result.tempBlock, MemoryManager::kThreadTempBlockSize);
    EXPECT_FALSE(result.mainThread);
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());

    // A finished thread can run again.
    thread.Run(
        [](void* user) -> void* {
            ((Result*)user)->value = 43;
            return nullptr;
        },
        &result);
    thread.WaitForExit(true);
    EXPECT_EQ(result.value, 43);
}

TEST(Thread, WaitForExitRaisesTheQuitFlagThatTheEntryPolls)
{
    Thread thread;
    thread.Run(WaitForQuit, &thread);
    // No race: the entry cannot end before the flag is raised, and nobody has raised it yet.
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit(true);
    // The flag stays up after the join.
    EXPECT_TRUE(thread.IsQuitSignaled());
    EXPECT_FALSE(thread.IsRunning());

    Thread idle;
    // Waiting for a thread that was never started returns at once and leaves the quit flag down.
    idle.WaitForExit(true);
    EXPECT_FALSE(idle.IsRunning());
    EXPECT_FALSE(idle.IsQuitSignaled());
}

TEST(Thread, AThreadJoiningItselfIsReportedAndItsOwnerStillJoinsIt)
{
    // The thread may wait for itself as soon as it starts: it must find its own handle
    // already stored.
    for (int run = 0; run < 20; ++run)
    {
        ConsoleCapture console;
        Thread thread;
        thread.SetName("Selfish");
        thread.Run(
            [](void* user) -> void* {
                ((Thread*)user)->WaitForExit(true);
                return nullptr;
            },
            &thread);
        // Polls instead of joining, so that the thread's own attempt is over and reported before
        // the checks begin.
        while (thread.IsRunning())
            Thread::Sleep(0.0002);
        ASSERT_TRUE(console.Contains("***Thread 'Selfish' tried to join itself!***")) << "run " << run;
        // EDEADLK is the error pthread_join gives a thread that names itself.
        EXPECT_TRUE(console.Contains(FormatString("Error joining threads: %d", EDEADLK)));
        // The failed join leaves the handle to the owner, whose wait joins the thread.
        EXPECT_TRUE(thread.HasThread());
        console.Clear();
        thread.WaitForExit(true);
        EXPECT_EQ(console.GetText(), "");
        EXPECT_FALSE(thread.HasThread());
    }
}

TEST(Thread, AThreadThePlatformRefusesIsReportedAndNeverRuns)
{
    ConsoleCapture console;
    std::atomic<bool> ran(false);
    Thread thread;
    // No system can give a thread a stack of 64 TiB.
    thread.Run(
        [](void* user) -> void* {
            ((std::atomic<bool>*)user)->store(true);
            return nullptr;
        },
        &ran, size_t(1) << 46);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(console.Contains("Error creating thread: "));
    // With no thread created there is nothing to join, and the wait must not hang.
    thread.WaitForExit(true);
    EXPECT_FALSE(ran.load());
}

TEST(Thread, PrioritiesMapOntoThePolicyRange)
{
    // The calls pass 31, 15 and 47. Normal gives the 31, high the 47 and low the 15; below normal
    // lies halfway between normal and low: (31 + 15) / 2 = 23.
    struct Case
    {
        Thread::Priority priority;
        int expected;
    } cases[] = {{Thread::kHighPriority, 47},
                 {Thread::kNormalPriority, 31},
                 {Thread::kBelowNormalPriority, 23},
                 {Thread::kLowPriority, 15},
                 {(Thread::Priority)3, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(Thread::TargetPlatformPriority(c.priority, 31, 15, 47), c.expected) << c.priority;

    // A thread that is not running keeps its priority.
    Thread idle;
    idle.SetPriority(Thread::kHighPriority);
    EXPECT_EQ(idle.GetPriority(), Thread::kNormalPriority);

    Thread running;
    running.Run(WaitForQuit, &running);
    running.SetPriority(Thread::kLowPriority);
    EXPECT_EQ(running.GetPriority(), Thread::kLowPriority);
    running.WaitForExit(true);
}

TEST(Thread, SleepTimesKeepWholeMicroseconds)
{
    // The time is cut to whole microseconds: 0.0000004 s is 0.4 of one and becomes 0, while 0.0015
    // s is 1500 of them, or 1500000 ns.
    struct Case
    {
        double seconds;
        long wholeSeconds;
        long nanoseconds;
    } cases[] = {{1.25, 1, 250000000}, {0.0000004, 0, 0}, {0.0015, 0, 1500000}, {2.0, 2, 0}};
    for (const Case& c : cases)
    {
        timespec time = Thread::SleepTimeFor(c.seconds);
        EXPECT_EQ(time.tv_sec, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(time.tv_nsec, c.nanoseconds) << c.seconds;
    }
}

TEST(Mutex, IsRecursiveAndOnlyOtherThreadsSeeItLocked)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    // The owner gets false although it holds the lock three times over: IsLocked tells whether the
    // caller would be kept out.
    EXPECT_FALSE(mutex.IsLocked());

    bool lockedElsewhere = false;
    // Starts as the wrong answer, so the check passes only if TryLock really refused.
    bool tookIt = true;
    std::thread other([&] {
        lockedElsewhere = mutex.IsLocked();
        tookIt = mutex.TryLock();
    });
    other.join();
    EXPECT_TRUE(lockedElsewhere);
    EXPECT_FALSE(tookIt);

    // Three unlocks for two calls of Lock and one successful TryLock; the mutex is free only after
    // the last.
    mutex.Unlock();
    mutex.Unlock();
    mutex.Unlock();
    // Needs another thread again, as this one would see false even while it held the lock.
    std::thread after([&] { lockedElsewhere = mutex.IsLocked(); });
    after.join();
    EXPECT_FALSE(lockedElsewhere);
}

namespace
{
// Does nothing, but it has to be installed: the default action of SIGUSR1 ends the process.
void IgnoreSignal(int)
{
}
}

TEST(Semaphore, AWaitInterruptedByASignalGoesOnWaiting)
{
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = IgnoreSignal;
    // Without restarting, the interrupted wait returns with EINTR.
    action.sa_flags = 0;
    struct sigaction previous;
    sigaction(SIGUSR1, &action, &previous);

    ConsoleCapture console;
    Semaphore semaphore;
    std::atomic<bool> signalled(false);
    std::atomic<bool> wokeEarly(false);
    std::atomic<bool> waiting(false);
    std::thread waiter([&] {
        // Set just before the wait, so the test sends no signal to a thread that has not started.
        // The sleep ahead of each signal gives the thread time to block.
        waiting = true;
        semaphore.WaitForSignal();
        // Returning while signalled is still false means that an interruption ended the wait.
        wokeEarly = !signalled.load();
    });
    while (!waiting.load())
        Thread::Sleep(0.0005);
    for (int i = 0; i < 5; ++i)
    {
        Thread::Sleep(0.002);
        // Aimed at the waiting thread; a signal to the whole process could be delivered to another
        // one.
        pthread_kill(waiter.native_handle(), SIGUSR1);
    }
    // Must come before Signal, or a waiter that woke rightly could still read false and count as
    // early.
    signalled = true;
    semaphore.Signal();
    waiter.join();
    // Signal handlers belong to the whole process, so the old one is put back for later tests.
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_FALSE(wokeEarly.load());
    EXPECT_EQ(console.GetText(), "");
}

TEST(Semaphore, CountsSignalsGivenBeforeTheWaits)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    // Both waits use up signals given earlier. If the semaphore remembered only one, the second
    // would block this thread for good.
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();
    std::atomic<bool> done(false);
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        done = true;
    });
    Thread::Sleep(0.005);
    // The two signals are spent, so the third wait must still be blocked.
    EXPECT_FALSE(done.load());
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(done.load());
}

TEST(SemaphoreMutex, ContendingThreadsTakeTurns)
{
    SemaphoreMutex lock;
    // Deliberately not atomic: only the lock protects it. If both threads were let in together,
    // increments could be lost and the sum fall short of 2 * 20000.
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            lock.Lock();
            ++counter;
            lock.Unlock();
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 40000);
}
