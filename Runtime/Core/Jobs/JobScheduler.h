#pragma once
// Spreads short, independent pieces of work over a pool of worker threads ("OrmelWorker")
// within a frame. Work goes in job groups: a caller claims a group for a number of jobs,
// submits them from one thread and waits for the group; the waiting thread runs the
// group's untaken jobs itself before it sleeps, so a batch never waits for a worker to
// wake when the caller could run it.
//
// One scheduler serves the process: CreateJobScheduler when the engine's graphics start,
// DestroyJobScheduler at engine shutdown.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/Semaphore.h"

class Thread;

typedef void* (*JobFunc)(void* userData);
typedef int32_t JobGroupID;

struct JobInfo
{
    JobFunc func;
    void* userData;
    // Receives the function's result when not null.
    void** result;
};

class JobScheduler
{
public:
    static constexpr int kMaxWorkerThreads = 128;
    static constexpr int kJobGroupCount = 16;
    // A group's job list is sized at claim time in steps of this many jobs, so that
    // submissions never allocate.
    static constexpr int kJobListGranularity = 256;

    // Worker i runs on processor firstProcessor + i, or on any when firstProcessor is
    // negative.
    JobScheduler(int workerCount, int groupCount, int firstProcessor);
    // Stops the workers after the jobs they are running; jobs still waiting in groups are
    // not run.
    ~JobScheduler();

    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // Claims a free group for up to jobCount jobs; -1 (reported) when every group is taken.
    JobGroupID BeginGroup(int jobCount);
    // Adds a job to a claimed group and wakes workers for it. Without workers the job runs
    // at once on the calling thread. False (reported) for an identifier that names no
    // group, for a group that is not claimed, and for a job beyond the number the group was
    // claimed for.
    bool SubmitJob(JobGroupID group, JobFunc func, void* userData, void** result);
    // Returns when every job of the group has finished (their results are in place), and
    // frees the group. A group that is not claimed is reported and left alone.
    void WaitForGroup(JobGroupID group);

    int GetWorkerCount() const { return m_ThreadCount; }
    int GetGroupCount() const { return m_GroupCount; }

private:
    struct JobGroup
    {
        // -1 when free; otherwise 1 for the claim plus one per submitted, unfinished job.
        std::atomic<int32_t> pending{-1};
        // Workers currently taking jobs from the group; changed under the scheduler lock.
        int32_t activeThreads = 0;
        std::atomic<int32_t> nextJob{0};
        std::atomic<int32_t> jobCount{0};
        dynamic_array<JobInfo> jobs;
        Semaphore doneSemaphore;
    };

    static void* WorkerLoop(void* scheduler);
    // Takes the next untaken job of the group without a lock.
    static bool TakeJob(JobGroup& group, JobInfo& job);
    bool FetchNextJob(int& threadGroup, JobInfo& job);
    bool HasUntakenJobs() const;
    void ExecuteJob(JobGroupID group, const JobInfo& job);
    void WakeWorkers(int count);
    bool IsValidGroup(JobGroupID group) const { return group >= 0 && group < m_GroupCount; }

    JobGroup* m_Groups;
    int m_GroupCount;
    int m_ThreadCount;
    Thread* m_Threads;
    std::atomic<bool> m_Quit;
    // Guards moving between groups and claiming groups; never held while a job runs.
    SemaphoreMutex m_Lock;
    Semaphore m_NewJobSemaphore;
    std::atomic<int32_t> m_WaitingWorkers;
    // The group most recently chosen by a worker or waited on: workers try it first
    // without the lock.
    std::atomic<int32_t> m_ActiveGroup;
};

// Builds the process-wide scheduler: one worker per processor but one (a single processor
// gives none, and jobs run on their callers), at most kMaxWorkerThreads, kJobGroupCount
// groups, no processor binding.
void CreateJobScheduler();
// The same with this many workers (clamped to 0 .. kMaxWorkerThreads), for measurements that
// compare worker counts.
void CreateJobScheduler(int workerCount);
void DestroyJobScheduler();
// Null before CreateJobScheduler and after DestroyJobScheduler.
JobScheduler* GetJobScheduler();
