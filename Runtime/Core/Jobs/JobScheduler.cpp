#include "Runtime/Core/Jobs/JobScheduler.h"

#include <algorithm>
#include <new>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/SpinPause.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"

namespace
{
JobScheduler* s_Scheduler = nullptr;

// Looks at condition up to rounds times, the pauses between the looks doubling up to
// 2^kSpinLongestPause (32 pauses, about 1 us): some 20 us in all for 24 rounds when it never
// holds, 55 us for 64. True as soon as it holds.
template <class Condition>
bool SpinUntil(int rounds, Condition condition)
{
    constexpr int kSpinLongestPause = 5;
    for (int round = 0; round < rounds; ++round)
    {
        const int pauses = 1 << (round < kSpinLongestPause ? round : kSpinLongestPause);
        for (int i = 0; i < pauses; ++i)
            CpuRelax();
        if (condition())
            return true;
    }
    return false;
}

template <class T>
T* NewArray(int count, MemoryLabel label)
{
    T* items = static_cast<T*>(MallocWithLabel(sizeof(T) * (size_t)std::max(count, 1), (int)alignof(T), label,
                                               kAllocateOptionNone, "", __LINE__));
    for (int i = 0; i < count; ++i)
        new (items + i) T();
    return items;
}

template <class T>
void DeleteArray(T* items, int count, MemoryLabel label)
{
    for (int i = count - 1; i >= 0; --i)
        items[i].~T();
    FreeWithLabel(items, label);
}
}

JobScheduler::JobScheduler(int workerCount, int groupCount, int firstProcessor)
    : m_Groups(nullptr)
    , m_GroupCount(groupCount)
    , m_ThreadCount(workerCount)
    , m_Threads(nullptr)
    , m_Takers(workerCount + 1)
    , m_Quit(false)
    , m_WaitingWorkers(0)
    , m_ActiveGroup(0)
{
    m_Groups = NewArray<JobGroup>(m_GroupCount, kMemThread);
    if (m_ThreadCount > 0)
    {
        m_Threads = NewArray<Thread>(m_ThreadCount, kMemThread);
        for (int i = 0; i < m_ThreadCount; ++i)
        {
            m_Threads[i].SetName("OrmelWorker");
            m_Threads[i].Run(WorkerLoop, this, 0, firstProcessor >= 0 ? firstProcessor + i : -1);
        }
    }
}

JobScheduler::~JobScheduler()
{
    if (m_ThreadCount > 0)
    {
        m_Quit.store(true, std::memory_order_seq_cst);
        for (int i = 0; i < m_ThreadCount; ++i)
            m_NewJobSemaphore.Signal();
        for (int i = 0; i < m_ThreadCount; ++i)
            m_Threads[i].WaitForExit(true);
        DeleteArray(m_Threads, m_ThreadCount, kMemThread);
    }
    DeleteArray(m_Groups, m_GroupCount, kMemThread);
}

JobGroupID JobScheduler::BeginGroup(int jobCount, bool followedSoon)
{
    if (jobCount < 0)
        jobCount = 0;
    // The unfinished count of a claimed group starts at kClaimBias and must stay above 0
    // until the wait.
    if (jobCount >= kClaimBias)
    {
        ErrorString("JobScheduler: too many jobs for one group");
        return -1;
    }
    // The first pass leaves out groups that workers still stand in from their last use,
    // so that the claim does not wait for them to leave.
    for (int pass = 0; pass < 2; ++pass)
    {
        m_Lock.Lock();
        for (int i = 0; i < m_GroupCount; ++i)
        {
            JobGroup& group = m_Groups[i];
            if (group.pending.load(std::memory_order_acquire) != -1 || (pass == 0 && group.activeThreads != 0))
                continue;

            group.pending.store(kClaimBias, std::memory_order_seq_cst);
            group.claimed.store(true, std::memory_order_relaxed);
            // Workers leave a group when they look for their next job, under the lock.
            while (group.activeThreads != 0)
            {
                m_Lock.Unlock();
                m_Lock.Lock();
            }
            group.nextJob.store(0, std::memory_order_relaxed);
            group.jobCount.store(0, std::memory_order_relaxed);
            group.followedSoon.store(followedSoon, std::memory_order_relaxed);
            size_t room = ((size_t)jobCount + kJobListGranularity - 1) / kJobListGranularity * kJobListGranularity;
            group.jobs.reserve(room);
            group.jobs.resize_uninitialized((size_t)jobCount);
            m_Lock.Unlock();
            return i;
        }
        m_Lock.Unlock();
    }
    ErrorString("JobScheduler: too many job groups");
    return -1;
}

bool JobScheduler::SubmitJob(JobGroupID groupID, JobFunc func, void* userData, void** result)
{
    if (m_ThreadCount == 0)
    {
        void* value = func(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }
    if (!IsValidGroup(groupID))
    {
        ErrorString("Invalid job group ID");
        return false;
    }

    JobGroup& group = m_Groups[groupID];
    // A group nobody claims (never begun, or already waited for) runs nothing: a job in it
    // would never be waited for, and the group's next owner would find it among its own.
    if (!group.claimed.load(std::memory_order_relaxed))
    {
        ErrorString("JobScheduler: job submitted to a group that is not begun");
        return false;
    }
    // Only the submitting thread changes the job count.
    int32_t index = group.jobCount.load(std::memory_order_relaxed);
    if ((size_t)index >= group.jobs.size())
    {
        ErrorString("JobScheduler: more jobs submitted than the group was begun with");
        return false;
    }
    group.jobs[index] = JobInfo{func, userData, result};
    // Publishes the job, and orders the look for sleepers after it: a worker announces its
    // sleep before its last look for jobs, so either it sees this job or we see it waiting.
    group.jobCount.store(index + 1, std::memory_order_seq_cst);
    WakeWorker();
    return true;
}

void JobScheduler::WaitForGroup(JobGroupID groupID)
{
    if (!IsValidGroup(groupID))
    {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupID];
    if (!group.claimed.load(std::memory_order_relaxed))
    {
        ErrorString("JobScheduler: waiting for a group that is not begun");
        return;
    }
    // From here the count holds the jobs not yet finished, and whoever finishes the last
    // one signals; none is left when the workers already finished them all.
    const int32_t submitted = group.jobCount.load(std::memory_order_relaxed);
    const int32_t settle = submitted - kClaimBias;
    if (group.pending.fetch_add(settle, std::memory_order_acq_rel) + settle != 0)
    {
        m_ActiveGroup.store(groupID, std::memory_order_seq_cst);
        int32_t first, end, ran = 0;
        while (TakeJobs(group, first, end))
            ran += RunJobs(group, first, end);
        ReportFinished(group, ran);
        // The workers' last jobs mostly end within microseconds of the caller's: look for the
        // end for some microseconds, so that the caller does not pay a kernel wake-up at every
        // group. The last finisher still signals, and the wait below then takes that signal
        // without sleeping.
        SpinUntil(kWaitSpinRounds, [&group] { return group.pending.load(std::memory_order_acquire) == 0; });
        group.doneSemaphore.WaitForSignal();
    }
    group.claimed.store(false, std::memory_order_relaxed);
    group.pending.store(-1, std::memory_order_release);
}

void JobScheduler::WakeWorker()
{
    if (m_WaitingWorkers.load(std::memory_order_seq_cst) < 1)
        return;
    // Another waker may have taken the last sleeper since the look.
    if (m_WaitingWorkers.fetch_sub(1, std::memory_order_seq_cst) - 1 < 0)
    {
        m_WaitingWorkers.fetch_add(1, std::memory_order_seq_cst);
        return;
    }
    m_NewJobSemaphore.Signal();
}

bool JobScheduler::TakeJobs(JobGroup& group, int32_t& first, int32_t& end) const
{
    int32_t index = group.nextJob.load(std::memory_order_relaxed);
    for (;;)
    {
        const int32_t available = group.jobCount.load(std::memory_order_seq_cst) - index;
        if (available <= 0)
            return false;
        // A quarter of an even share: many short jobs go in runs, and the runs shrink as the
        // group empties, so that the last ones still spread over every taker.
        const int32_t take = std::max<int32_t>(1, available / (4 * m_Takers));
        if (group.nextJob.compare_exchange_weak(index, index + take, std::memory_order_acq_rel,
                                                std::memory_order_relaxed))
        {
            first = index;
            end = index + take;
            return true;
        }
    }
}

bool JobScheduler::HasUntakenJobs() const
{
    for (int i = 0; i < m_GroupCount; ++i)
        if (m_Groups[i].nextJob.load(std::memory_order_seq_cst) < m_Groups[i].jobCount.load(std::memory_order_seq_cst))
            return true;
    return false;
}

bool JobScheduler::FetchNextJobs(int& threadGroup, int32_t& first, int32_t& end)
{
    m_Lock.Lock();
    if (threadGroup != -1)
        --m_Groups[threadGroup].activeThreads;

    int start = m_ActiveGroup.load(std::memory_order_seq_cst);
    int found = -1;
    for (int i = 0; i < m_GroupCount; ++i)
    {
        int candidate = (start + i) % m_GroupCount;
        if (TakeJobs(m_Groups[candidate], first, end))
        {
            found = candidate;
            break;
        }
    }
    if (found != -1)
    {
        ++m_Groups[found].activeThreads;
        m_ActiveGroup.store(found, std::memory_order_seq_cst);
    }
    threadGroup = found;
    m_Lock.Unlock();
    return found != -1;
}

int32_t JobScheduler::RunJobs(JobGroup& group, int32_t first, int32_t end)
{
    for (int32_t i = first; i < end; ++i)
    {
        const JobInfo job = group.jobs[i];
        void* value = job.func(job.userData);
        if (job.result != nullptr)
            *job.result = value;
    }
    return end - first;
}

void JobScheduler::ReportFinished(JobGroup& group, int32_t ran)
{
    // The release hands the results to the waiting thread with the count.
    if (ran != 0 && group.pending.fetch_sub(ran, std::memory_order_acq_rel) == ran)
        group.doneSemaphore.Signal();
}

void* JobScheduler::WorkerLoop(void* argument)
{
    JobScheduler* scheduler = static_cast<JobScheduler*>(argument);
    int threadGroup = -1;
    // Jobs of threadGroup run but not yet counted off: a worker reports them when it finds
    // no more in the group, so that its runs of jobs do not each touch the count the other
    // takers change.
    int32_t unreported = 0;
    // Whether the worker ran jobs since it started or last woke: one that found none sleeps
    // again at once (at start-up, or woken for jobs that others took). How long it looks
    // follows the last group it ran jobs of.
    bool ran = false;
    int lookRounds = kIdleSpinRounds;
    int32_t first, end;
    while (!scheduler->m_Quit.load(std::memory_order_relaxed))
    {
        if (threadGroup != -1 && threadGroup == scheduler->m_ActiveGroup.load(std::memory_order_relaxed) &&
            scheduler->TakeJobs(scheduler->m_Groups[threadGroup], first, end))
        {
            unreported += RunJobs(scheduler->m_Groups[threadGroup], first, end);
            continue;
        }
        if (threadGroup != -1)
            ReportFinished(scheduler->m_Groups[threadGroup], unreported);
        unreported = 0;
        if (scheduler->FetchNextJobs(threadGroup, first, end))
        {
            JobGroup& group = scheduler->m_Groups[threadGroup];
            // Set at the claim, under the lock the fetch took.
            lookRounds =
                group.followedSoon.load(std::memory_order_relaxed) ? kFollowedIdleSpinRounds : kIdleSpinRounds;
            unreported = RunJobs(group, first, end);
            ran = true;
            continue;
        }
        // Jobs often come one after another from a submitting thread: look again for some
        // microseconds before paying a sleep and the submitter's wake-up call, which on a
        // virtual machine costs the submitter some 5 us a worker and the worker tens of
        // microseconds before it runs; for longer after a group its owner follows soon with
        // another. The looks grow rarer so that they do not take the submitter's cache lines
        // at every job.
        if (ran && SpinUntil(lookRounds, [scheduler] {
                return scheduler->HasUntakenJobs() || scheduler->m_Quit.load(std::memory_order_relaxed);
            }))
            continue;
        scheduler->m_WaitingWorkers.fetch_add(1, std::memory_order_seq_cst);
        // A job submitted between the failed fetch and the announcement saw no sleeper to
        // wake: wake ourselves rather than sleep beside it.
        if (scheduler->HasUntakenJobs())
            scheduler->WakeWorker();
        scheduler->m_NewJobSemaphore.WaitForSignal();
        ran = false;
    }
    if (threadGroup != -1)
        ReportFinished(scheduler->m_Groups[threadGroup], unreported);
    return nullptr;
}

void CreateJobScheduler()
{
    CreateJobScheduler(GetProcessorCount() - 1);
}

void CreateJobScheduler(int workerCount)
{
    const int workers = std::min(std::max(workerCount, 0), JobScheduler::kMaxWorkerThreads);
    void* memory = NewWithLabel(sizeof(JobScheduler), kMemThread, alignof(JobScheduler), "", __LINE__);
    s_Scheduler = new (memory) JobScheduler(workers, JobScheduler::kJobGroupCount, -1);
}

void DestroyJobScheduler()
{
    if (s_Scheduler == nullptr)
        return;
    s_Scheduler->~JobScheduler();
    FreeWithLabel(s_Scheduler, kMemThread);
    s_Scheduler = nullptr;
}

JobScheduler* GetJobScheduler()
{
    return s_Scheduler;
}
