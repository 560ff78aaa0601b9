#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

namespace
{
int s_ProcessorCount = 1;

int TestProcessorCount()
{
    return s_ProcessorCount;
}

// Spins until the clock passes the deadline or the condition holds; a scheduler fault then
// fails the test instead of hanging it.
template <class Condition>
bool WaitUntil(Condition condition, double seconds = 10.0)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Thread::Sleep(0.0001);
    }
    return true;
}

// Jobs that each hold their thread until all of them run at once: they can only finish
// when every one of them has a thread of its own.
struct Rendezvous
{
    int expected = 0;
    std::atomic<int> arrived{0};
    std::atomic<int> timedOut{0};
    std::vector<std::string> threadNames;
    std::vector<ThreadID> threads;

    static void* Run(void* user)
    {
        auto* job = static_cast<std::pair<Rendezvous*, int>*>(user);
        Rendezvous& rendezvous = *job->first;
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        rendezvous.threadNames[job->second] = name;
        rendezvous.threads[job->second] = Thread::GetCurrentThreadID();
        rendezvous.arrived.fetch_add(1);
        if (!WaitUntil([&] { return rendezvous.arrived.load() == rendezvous.expected; }))
            rendezvous.timedOut.fetch_add(1);
        return nullptr;
    }

    // Runs count such jobs in one group and waits for them.
    void RunOn(JobScheduler& scheduler, int count, bool followedSoon = false)
    {
        expected = count;
        threadNames.assign(count, std::string());
        threads.assign(count, ThreadID());
        std::vector<std::pair<Rendezvous*, int>> jobs;
        for (int i = 0; i < count; ++i)
            jobs.emplace_back(this, i);
        JobGroupID group = scheduler.BeginGroup(count, followedSoon);
        for (auto& job : jobs)
            scheduler.SubmitJob(group, Run, &job, nullptr);
        scheduler.WaitForGroup(group);
    }
};

void* ReturnUserData(void* user)
{
    return user;
}

class JobSchedulerProcessors : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DestroyJobScheduler();
        SetPlatformInfo(PlatformInfo{});
    }

    JobScheduler& CreateWith(int processors)
    {
        s_ProcessorCount = processors;
        SetPlatformInfo(PlatformInfo{TestProcessorCount, nullptr});
        CreateJobScheduler();
        return *GetJobScheduler();
    }
};
}

TEST_F(JobSchedulerProcessors, AnInfoThatAnswersOnlyTheProcessorCountKeepsTheDefaultClock)
{
    // Over memory that held something else, as a local does: the member left unset must read
    // null, not whatever lay there (the clock would then be called through it).
    alignas(PlatformInfo) unsigned char storage[sizeof(PlatformInfo)];
    std::memset(storage, 0xA5, sizeof(storage));
    PlatformInfo* info = new (storage) PlatformInfo;
    info->processorCount = TestProcessorCount;
    EXPECT_EQ(info->timeSinceStartup, nullptr);
    s_ProcessorCount = 3;
    SetPlatformInfo(*info);
    EXPECT_EQ(GetProcessorCount(), 3);
    const double first = GetTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(GetTimeSinceStartup(), first);
}

// A process confined to one processor (a run pinned to a core) counts that one, and makes no
// worker to wait beside its main thread; given back its processors it counts them all again.
TEST_F(JobSchedulerProcessors, TheDefaultCountIsTheProcessorsTheProcessMayRunOn)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    const int count = CPU_COUNT(&allowed);
    SetPlatformInfo(PlatformInfo{});
    EXPECT_EQ(GetProcessorCount(), count);
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    EXPECT_EQ(GetProcessorCount(), 1);
    CreateJobScheduler();
    EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), 0);
    ASSERT_EQ(sched_setaffinity(0, sizeof(allowed), &allowed), 0);
    EXPECT_EQ(GetProcessorCount(), count);
}

TEST_F(JobSchedulerProcessors, MakesOneWorkerPerProcessorButOneUpTo128)
{
    struct Case
    {
        int processors;
        int workers;
    };
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{8, 7}, Case{129, 128}, Case{200, 128}})
    {
        EXPECT_EQ(CreateWith(c.processors).GetWorkerCount(), c.workers) << c.processors << " processors";
        EXPECT_EQ(GetJobScheduler()->GetGroupCount(), 16);
        DestroyJobScheduler();
        EXPECT_EQ(GetJobScheduler(), nullptr);
    }
}

TEST_F(JobSchedulerProcessors, WorkersAreOrmelWorkerThreadsBesideTheWaitingThread)
{
    JobScheduler& scheduler = CreateWith(4);
    Rendezvous rendezvous;
    rendezvous.RunOn(scheduler, 4);
    ASSERT_EQ(rendezvous.timedOut.load(), 0);

    int workers = 0, caller = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (pthread_equal(rendezvous.threads[i], Thread::GetCurrentThreadID()))
            ++caller;
        else if (rendezvous.threadNames[i] == "OrmelWorker")
            ++workers;
    }
    EXPECT_EQ(workers, 3);
    EXPECT_EQ(caller, 1);
}

TEST_F(JobSchedulerProcessors, OneProcessorRunsEachJobAtOnceOnItsCaller)
{
    ConsoleCapture console;
    JobScheduler& scheduler = CreateWith(1);
    JobGroupID group = scheduler.BeginGroup(2);
    ASSERT_NE(group, -1);

    ThreadID ranOn = ThreadID();
    void* result = nullptr;
    auto recordThread = [](void* user) -> void* {
        *static_cast<ThreadID*>(user) = Thread::GetCurrentThreadID();
        return user;
    };
    EXPECT_TRUE(scheduler.SubmitJob(group, recordThread, &ranOn, &result));
    EXPECT_TRUE(pthread_equal(ranOn, Thread::GetCurrentThreadID()));
    EXPECT_EQ(result, &ranOn);

    // The identifier is not even looked at.
    int value = 7;
    result = nullptr;
    EXPECT_TRUE(scheduler.SubmitJob(-1, ReturnUserData, &value, &result));
    EXPECT_EQ(result, &value);
    scheduler.WaitForGroup(group);
    EXPECT_EQ(console.GetText(), "");
}

TEST(JobScheduler, SixteenGroupsAndNoMoreAndIdentifiersThatNameNone)
{
    ConsoleCapture console;
    JobScheduler scheduler(2, JobScheduler::kJobGroupCount, -1);
    std::vector<JobGroupID> groups;
    for (int i = 0; i < 16; ++i)
        groups.push_back(scheduler.BeginGroup(1));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(groups[i], i);
    EXPECT_EQ(console.GetText(), "");

    EXPECT_EQ(scheduler.BeginGroup(1), -1);
    EXPECT_TRUE(console.Contains("JobScheduler: too many job groups"));

    int value = 0;
    for (JobGroupID bad : {-1, 16})
    {
        console.Clear();
        EXPECT_FALSE(scheduler.SubmitJob(bad, ReturnUserData, &value, nullptr));
        EXPECT_TRUE(console.Contains("Invalid job group ID")) << bad;
        console.Clear();
        scheduler.WaitForGroup(bad);
        EXPECT_TRUE(console.Contains("Invalid job group ID")) << bad;
    }

    // Groups without jobs are waited for without blocking and become free again.
    for (JobGroupID group : groups)
        scheduler.WaitForGroup(group);
    console.Clear();
    EXPECT_NE(scheduler.BeginGroup(1), -1);
    EXPECT_EQ(console.GetText(), "");
}

// Idle workers look for jobs a little while (longer after a group its owner follows soon)
// and then sleep; a group submitted after that must wake every one of them.
TEST(JobScheduler, WorkersThatWentToSleepWakeForTheNextGroup)
{
    for (bool followedSoon : {false, true})
    {
        JobScheduler scheduler(3, JobScheduler::kJobGroupCount, -1);
        for (int round = 0; round < 3; ++round)
        {
            Thread::Sleep(0.02);
            Rendezvous rendezvous;
            rendezvous.RunOn(scheduler, 4, followedSoon);
            EXPECT_EQ(rendezvous.timedOut.load(), 0) << "round " << round << ", followed soon " << followedSoon;
        }
    }
}

TEST(JobScheduler, AGroupOfTwoToTheThirtyJobsIsRefused)
{
    ConsoleCapture console;
    JobScheduler scheduler(2, JobScheduler::kJobGroupCount, -1);
    EXPECT_EQ(scheduler.BeginGroup(1 << 30), -1);
    EXPECT_TRUE(console.Contains("JobScheduler: too many jobs for one group"));
    // Nothing was claimed: all sixteen groups are still free.
    for (int i = 0; i < JobScheduler::kJobGroupCount; ++i)
        EXPECT_EQ(scheduler.BeginGroup(0), i);
}

TEST(JobScheduler, EveryResultIsInPlaceWhenTheWaitReturns)
{
    JobScheduler scheduler(3, JobScheduler::kJobGroupCount, -1);
    const int kJobs = 1000;
    std::vector<void*> results(kJobs, nullptr);
    std::vector<char> values(kJobs);
    for (int round = 0; round < 3; ++round)
    {
        std::fill(results.begin(), results.end(), nullptr);
        JobGroupID group = scheduler.BeginGroup(kJobs);
        for (int i = 0; i < kJobs; ++i)
            // Every fifth job has no result slot.
            ASSERT_TRUE(scheduler.SubmitJob(group, ReturnUserData, &values[i], i % 5 == 0 ? nullptr : &results[i]));
        scheduler.WaitForGroup(group);
        for (int i = 0; i < kJobs; ++i)
            ASSERT_EQ(results[i], i % 5 == 0 ? nullptr : &values[i]) << "job " << i << ", round " << round;
    }
}

TEST(JobScheduler, TheWaitingThreadRunsItsGroupsJobsWhileWorkersAreBusy)
{
    JobScheduler scheduler(1, JobScheduler::kJobGroupCount, -1);

    // Occupies the only worker until released.
    struct Blocker
    {
        std::atomic<bool> started{false};
        std::atomic<bool> release{false};
    } blocker;
    JobGroupID busy = scheduler.BeginGroup(1);
    scheduler.SubmitJob(
        busy,
        [](void* user) -> void* {
            Blocker* blocker = static_cast<Blocker*>(user);
            blocker->started = true;
            WaitUntil([&] { return blocker->release.load(); });
            return nullptr;
        },
        &blocker, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return blocker.started.load(); }));

    const int kJobs = 50;
    std::vector<ThreadID> ranOn(kJobs);
    JobGroupID group = scheduler.BeginGroup(kJobs);
    EXPECT_NE(group, busy);
    for (int i = 0; i < kJobs; ++i)
        scheduler.SubmitJob(
            group,
            [](void* user) -> void* {
                *static_cast<ThreadID*>(user) = Thread::GetCurrentThreadID();
                return nullptr;
            },
            &ranOn[i], nullptr);
    scheduler.WaitForGroup(group);
    for (int i = 0; i < kJobs; ++i)
        EXPECT_TRUE(pthread_equal(ranOn[i], Thread::GetCurrentThreadID())) << "job " << i;

    blocker.release = true;
    scheduler.WaitForGroup(busy);
}

namespace
{
// A job that counts its runs.
void* CountRun(void* runs)
{
    static_cast<std::atomic<int>*>(runs)->fetch_add(1);
    return nullptr;
}
}

TEST(JobScheduler, AGroupRefusesJobsBeyondTheNumberItWasBegunWith)
{
    ConsoleCapture console;
    JobScheduler scheduler(2, JobScheduler::kJobGroupCount, -1);
    std::atomic<int> runs{0};
    // The list has room for 256; the group still holds only what was announced.
    JobGroupID group = scheduler.BeginGroup(2);
    EXPECT_TRUE(scheduler.SubmitJob(group, CountRun, &runs, nullptr));
    EXPECT_TRUE(scheduler.SubmitJob(group, CountRun, &runs, nullptr));
    EXPECT_EQ(console.GetText(), "");
    EXPECT_FALSE(scheduler.SubmitJob(group, CountRun, &runs, nullptr));
    EXPECT_TRUE(console.Contains("JobScheduler: more jobs submitted than the group was begun with"));
    scheduler.WaitForGroup(group);
    EXPECT_EQ(runs.load(), 2);
}

// A group that nobody claims takes no job and no wait: one never begun, and one already
// waited for (its list still has room) alike.
TEST(JobScheduler, AGroupThatIsNotClaimedRefusesJobsAndWaits)
{
    ConsoleCapture console;
    JobScheduler scheduler(2, JobScheduler::kJobGroupCount, -1);
    std::atomic<int> runs{0};
    JobGroupID finished = scheduler.BeginGroup(4);
    EXPECT_TRUE(scheduler.SubmitJob(finished, CountRun, &runs, nullptr));
    scheduler.WaitForGroup(finished);
    for (JobGroupID group : {finished, finished + 1})
    {
        console.Clear();
        EXPECT_FALSE(scheduler.SubmitJob(group, CountRun, &runs, nullptr)) << group;
        EXPECT_TRUE(console.Contains("JobScheduler: job submitted to a group that is not begun")) << group;
        console.Clear();
        scheduler.WaitForGroup(group);
        EXPECT_TRUE(console.Contains("JobScheduler: waiting for a group that is not begun")) << group;
    }
    EXPECT_EQ(runs.load(), 1);
    // The groups are still free for their next owners, whole.
    JobGroupID next = scheduler.BeginGroup(1);
    EXPECT_TRUE(scheduler.SubmitJob(next, CountRun, &runs, nullptr));
    scheduler.WaitForGroup(next);
    EXPECT_EQ(runs.load(), 2);
}

TEST(JobScheduler, SubmissionsTakeNoMemory)
{
    JobScheduler scheduler(2, JobScheduler::kJobGroupCount, -1);
    // Every worker has started and registered itself with the memory manager.
    Rendezvous warmUp;
    warmUp.RunOn(scheduler, 3);
    ASSERT_EQ(warmUp.timedOut.load(), 0);

    const int kJobs = 300;
    std::vector<char> values(kJobs);
    JobGroupID group = scheduler.BeginGroup(kJobs);
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemDynamicArray);
    int blocks = allocator->GetBlockCount();
    size_t used = allocator->GetUsedBytes();
    for (int i = 0; i < kJobs; ++i)
        scheduler.SubmitJob(group, ReturnUserData, &values[i], nullptr);
    EXPECT_EQ(allocator->GetBlockCount(), blocks);
    EXPECT_EQ(allocator->GetUsedBytes(), used);
    scheduler.WaitForGroup(group);
}

// Several threads claim, fill and wait for groups at once, as the engine's systems do
// within a frame.
TEST(JobScheduler, ThreadsShareTheGroupsWithoutLosingJobs)
{
    JobScheduler scheduler(3, JobScheduler::kJobGroupCount, -1);
    const int kThreads = 4, kRounds = 40, kJobs = 64;
    struct Caller
    {
        JobScheduler* scheduler;
        std::atomic<int> sum{0};
        bool failed = false;
    };
    std::vector<Caller> callers(kThreads);
    std::vector<Thread> threads(kThreads);
    for (int t = 0; t < kThreads; ++t)
    {
        callers[t].scheduler = &scheduler;
        threads[t].Run(
            [](void* user) -> void* {
                Caller& caller = *static_cast<Caller*>(user);
                auto add = [](void* user) -> void* {
                    static_cast<std::atomic<int>*>(user)->fetch_add(1);
                    return user;
                };
                for (int round = 0; round < kRounds; ++round)
                {
                    void* results[kJobs] = {};
                    JobGroupID group = caller.scheduler->BeginGroup(kJobs);
                    for (int i = 0; i < kJobs; ++i)
                        caller.failed |= !caller.scheduler->SubmitJob(group, add, &caller.sum, &results[i]);
                    caller.scheduler->WaitForGroup(group);
                    for (void* result : results)
                        caller.failed |= result != &caller.sum;
                }
                return nullptr;
            },
            &callers[t]);
    }
    for (Thread& thread : threads)
        thread.WaitForExit(true);
    for (const Caller& caller : callers)
    {
        EXPECT_FALSE(caller.failed);
        EXPECT_EQ(caller.sum.load(), kRounds * kJobs);
    }
}
