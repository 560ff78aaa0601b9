#pragma once
// A thread started by the engine. The object is embedded in its owner; destroying it
// neither stops nor joins the thread, so owners call WaitForExit first. The engine's shutdown
// joins every thread it started; the threads started and not yet joined are listed, so that
// the shutdown can name any its owner left behind.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <pthread.h>
#include <string>
#include <vector>

typedef pthread_t ThreadID;

class Thread
{
public:
    typedef void* (*EntryFunction)(void* userData);

    enum Priority
    {
        kLowPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighPriority = 4
    };

    Thread();
    ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts entry(userData) on a new thread. stackSize 0 takes the platform's default.
    // The processor is recorded only: this platform binds threads to no processor. A
    // thread the platform refuses to create is reported and the object stays idle. Returns
    // once the new thread has its memory-manager state: a thread that only began after the
    // process had started to exit would find the memory manager gone.
    void Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processor = -1);
    // Raises the quit flag when asked to and the thread runs, then joins it.
    void WaitForExit(bool signalQuit = true);

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    // Whether a platform thread was started and has not been joined yet.
    bool HasThread() const { return m_HasThread; }
    bool IsQuitSignaled() const { return m_QuitSignaled.load(std::memory_order_acquire); }

    // Applies at once to a running thread; a thread that is not running keeps its priority.
    void SetPriority(Priority priority);
    Priority GetPriority() const { return m_Priority; }
    // The priority the platform gave the thread when it was created.
    int GetCreationPriority() const { return m_CreationPriority; }

    // The name appears in the engine's messages about the thread, and the platform gets its
    // first 15 characters when the thread starts.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    static void Sleep(double seconds);
    // Whole seconds and nanoseconds of a sleep, the fraction cut to whole microseconds.
    static timespec SleepTimeFor(double seconds);

    // The platform priority that priority asks for, between a policy's minimum and maximum,
    // given the one the thread had when it was created.
    static int TargetPlatformPriority(Priority priority, int creationPriority, int minimum, int maximum);

    // The names of the threads started and not joined yet, in the order they were started
    // (an unnamed thread as "").
    static std::vector<std::string> GetUnjoinedThreadNames();

    static ThreadID GetCurrentThreadID();
    static void SetCurrentThreadAsMainThread();
    static bool CurrentThreadIsMainThread();

private:
    static void* RunThreadWrapper(void* thread);
    void UpdatePriority();
    void AddToUnjoined();
    void RemoveFromUnjoined();

    pthread_t m_Thread;
    bool m_HasThread;
    // Raised by Run once the handle and the has-thread flag are stored: the new thread reads
    // neither before it opens, so a thread that waits for itself sees its own handle.
    std::atomic<bool> m_StartGate;
    // Raised by the new thread once the memory manager knows it; Run waits for it.
    std::atomic<bool> m_Started;
    // The list of threads not joined yet.
    Thread* m_PreviousUnjoined;
    Thread* m_NextUnjoined;
    bool m_Unjoined;
    int m_CreationPriority;
    int m_Processor;
    void* m_UserData;
    EntryFunction m_EntryPoint;
    // Written by one thread and polled by another.
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitSignaled;
    Priority m_Priority;
    const char* m_Name;
};
