#include "Runtime/Core/Jobs/JobScheduler.h"

#include <algorithm>
#include <new>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"

namespace
{
JobScheduler* s_Scheduler = nullptr;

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

JobGroupID JobScheduler::BeginGroup(int jobCount)
{
    if (jobCount < 0)
        jobCount = 0;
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

            group.pending.store(1, std::memory_order_seq_cst);
            // Workers leave a group when they look for their next job, under the lock.
            while (group.activeThreads != 0)
            {
                m_Lock.Unlock();
                m_Lock.Lock();
            }
            group.nextJob.store(0, std::memory_order_relaxed);
            group.jobCount.store(0, std::memory_order_relaxed);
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
    if (group.pending.load(std::memory_order_acquire) < 1)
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
    group.pending.fetch_add(1, std::memory_order_seq_cst);
    group.jobs[index] = JobInfo{func, userData, result};
    int32_t count = group.jobCount.fetch_add(1, std::memory_order_seq_cst) + 1;
    WakeWorkers(count - group.nextJob.load(std::memory_order_seq_cst));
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
    if (group.pending.load(std::memory_order_acquire) < 1)
    {
        ErrorString("JobScheduler: waiting for a group that is not begun");
        return;
    }
    if (group.pending.fetch_sub(1, std::memory_order_seq_cst) - 1 != 0)
    {
        m_ActiveGroup.store(groupID, std::memory_order_seq_cst);
        JobInfo job;
        while (TakeJob(group, job))
            ExecuteJob(groupID, job);
        group.doneSemaphore.WaitForSignal();
    }
    group.pending.fetch_sub(1, std::memory_order_seq_cst);
}

void JobScheduler::WakeWorkers(int count)
{
    for (int i = 0; i < count && m_WaitingWorkers.load(std::memory_order_seq_cst) >= 1; ++i)
    {
        if (m_WaitingWorkers.fetch_sub(1, std::memory_order_seq_cst) - 1 < 0)
        {
            m_WaitingWorkers.fetch_add(1, std::memory_order_seq_cst);
            break;
        }
        m_NewJobSemaphore.Signal();
    }
}

bool JobScheduler::TakeJob(JobGroup& group, JobInfo& job)
{
    int32_t index = group.nextJob.load(std::memory_order_seq_cst);
    while (index < group.jobCount.load(std::memory_order_seq_cst))
    {
        if (group.nextJob.compare_exchange_weak(index, index + 1, std::memory_order_seq_cst))
        {
            job = group.jobs[index];
            return true;
        }
    }
    return false;
}

bool JobScheduler::HasUntakenJobs() const
{
    for (int i = 0; i < m_GroupCount; ++i)
        if (m_Groups[i].nextJob.load(std::memory_order_seq_cst) < m_Groups[i].jobCount.load(std::memory_order_seq_cst))
            return true;
    return false;
}

bool JobScheduler::FetchNextJob(int& threadGroup, JobInfo& job)
{
    if (threadGroup != -1 && threadGroup == m_ActiveGroup.load(std::memory_order_seq_cst) &&
        TakeJob(m_Groups[threadGroup], job))
        return true;

    m_Lock.Lock();
    if (threadGroup != -1)
        --m_Groups[threadGroup].activeThreads;

    int start = m_ActiveGroup.load(std::memory_order_seq_cst);
    int found = -1;
    for (int i = 0; i < m_GroupCount; ++i)
    {
        int candidate = (start + i) % m_GroupCount;
        if (TakeJob(m_Groups[candidate], job))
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

void JobScheduler::ExecuteJob(JobGroupID groupID, const JobInfo& job)
{
    void* value = job.func(job.userData);
    if (job.result != nullptr)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *job.result = value;
    }
    JobGroup& group = m_Groups[groupID];
    if (group.pending.fetch_sub(1, std::memory_order_seq_cst) - 1 == 0)
        group.doneSemaphore.Signal();
}

void* JobScheduler::WorkerLoop(void* argument)
{
    JobScheduler* scheduler = static_cast<JobScheduler*>(argument);
    int threadGroup = -1;
    JobInfo job;
    while (!scheduler->m_Quit.load(std::memory_order_seq_cst))
    {
        if (scheduler->FetchNextJob(threadGroup, job))
        {
            scheduler->ExecuteJob(threadGroup, job);
            continue;
        }
        scheduler->m_WaitingWorkers.fetch_add(1, std::memory_order_seq_cst);
        // A job submitted between the failed fetch and the announcement saw no sleeper to
        // wake: wake ourselves rather than sleep beside it.
        if (scheduler->HasUntakenJobs())
            scheduler->WakeWorkers(1);
        scheduler->m_NewJobSemaphore.WaitForSignal();
    }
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
