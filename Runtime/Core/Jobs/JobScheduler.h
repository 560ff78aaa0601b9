#pragma once
// Spreads short, independent pieces of work over a pool of worker threads ("OrmelWorker")
// within a frame. Work goes in job groups: a caller claims a group for a number of jobs,
// submits them from one thread and waits for the group; the waiting thread runs the
// group's untaken jobs itself before it sleeps, so a batch never waits for a worker to
// wake when the caller could run it. A thread may take several of a group's jobs at once
// and run them one after another, so jobs of a group must not wait for one another.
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

    // Claims a free group for up to jobCount jobs; -1 (reported) when every group is taken
    // or jobCount reaches 2^30. followedSoon tells that the caller will submit its next group
    // within some tens of microseconds of this one's end (a batch's waves with the caller's
    // own steps between them): the workers that ran its jobs then look for jobs longer before
    // they sleep, so that the next group does not wait for their wake-up.
    JobGroupID BeginGroup(int jobCount, bool followedSoon = false);
    // Adds a job to a claimed group and wakes a sleeping worker for it. Without workers the
    // job runs at once on the calling thread. False (reported) for an identifier that names
    // no group, for a group that is not claimed, and for a job beyond the number the group
    // was claimed for.
    bool SubmitJob(JobGroupID group, JobFunc func, void* userData, void** result);
    // Returns when every job of the group has finished (their results are in place), and
    // frees the group. A group that is not claimed is reported and left alone.
    void WaitForGroup(JobGroupID group);

    int GetWorkerCount() const { return m_ThreadCount; }
    int GetGroupCount() const { return m_GroupCount; }

private:
    // Marks a claimed group's count of unfinished jobs until its wait adds the number that
    // was submitted: far above any job count, so that finishing jobs never brings it to 0
    // before the owner waits.
    static constexpr int32_t kClaimBias = 1 << 30;
    // How long an idle worker looks for jobs before it sleeps (about 20 us; 55 us after a
    // group followed soon), and a waiting thread for its group's end (about 20 us), in rounds
    // of looks.
    static constexpr int kIdleSpinRounds = 24;
    static constexpr int kFollowedIdleSpinRounds = 64;
    static constexpr int kWaitSpinRounds = 24;

    // Three lines apart, so that the owner's submissions, the workers' taking and their
    // reports of finished jobs do not pull one another's cache lines across cores.
    struct JobGroup
    {
        // -1 when free; kClaimBias less the finished jobs while claimed; the unfinished jobs
        // once the owner waits.
        alignas(64) std::atomic<int32_t> pending{-1};

        // Written by the owner alone.
        alignas(64) std::atomic<int32_t> jobCount{0};
        // Set at the claim: the owner's next group follows this one soon.
        std::atomic<bool> followedSoon{false};
        // Set by the claim and cleared by the wait, for the owner's checks: the pending
        // count lies on the workers' line.
        std::atomic<bool> claimed{false};
        dynamic_array<JobInfo> jobs;
        Semaphore doneSemaphore;

        alignas(64) std::atomic<int32_t> nextJob{0};
        // Workers currently taking jobs from the group; changed under the scheduler lock.
        int32_t activeThreads = 0;
    };

    static void* WorkerLoop(void* scheduler);
    // Takes the next untaken jobs of the group without a lock: one, or a share of many so
    // that takers do not meet at every job. Their indices are [first, end).
    bool TakeJobs(JobGroup& group, int32_t& first, int32_t& end) const;
    // Under the lock: leaves threadGroup and takes jobs from the active group or the next
    // one that has some, which becomes threadGroup (-1 when none has).
    bool FetchNextJobs(int& threadGroup, int32_t& first, int32_t& end);
    bool HasUntakenJobs() const;
    // Runs the jobs [first, end) of the group; returns how many ran.
    static int32_t RunJobs(JobGroup& group, int32_t first, int32_t end);
    // Counts jobs off the group's unfinished ones; whoever counts off the last signals.
    static void ReportFinished(JobGroup& group, int32_t ran);
    // Wakes one sleeping worker, if any sleeps.
    void WakeWorker();
    bool IsValidGroup(JobGroupID group) const { return group >= 0 && group < m_GroupCount; }

    JobGroup* m_Groups;
    int m_GroupCount;
    int m_ThreadCount;
    Thread* m_Threads;
    // Workers and waiting thread that may take jobs at once.
    int m_Takers;
    std::atomic<bool> m_Quit;
    // Guards moving between groups and claiming groups; never held while a job runs.
    SemaphoreMutex m_Lock;
    Semaphore m_NewJobSemaphore;
    // Read at every submission, written only when a worker goes to sleep.
    alignas(64) std::atomic<int32_t> m_WaitingWorkers;
    // The group most recently chosen by a worker or waited on: workers try it first
    // without the lock.
    alignas(64) std::atomic<int32_t> m_ActiveGroup;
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
