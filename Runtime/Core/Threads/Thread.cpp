/*
 * Starts, names, joins and prioritises threads on top of pthreads. Run and the new thread's
 * wrapper shake hands through two atomic flags: Run opens the gate once the handle is stored, and
 * the wrapper answers once its memory-manager state exists, just before it calls the entry
 * function. WaitForExit joins the thread and leaves the object ready for another Run. A list
 * shared by the Thread objects, under its own lock, holds each started thread until that join or
 * the object's destruction.
 */
#include "Runtime/Core/Threads/Thread.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <sched.h>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// pthread_t has no portable invalid value, so this flag tells whether s_MainThread has been set.
std::atomic<bool> s_HasMainThread(false);
pthread_t s_MainThread;
// Threads started and not joined, oldest first. Constant-initialised: threads start and end
// around static initialisation and destruction.
constinit std::mutex s_UnjoinedLock;
// Both ends are null when the list is empty. s_UnjoinedLock guards them and the threads' link
// fields.
constinit Thread* s_FirstUnjoined = nullptr;
constinit Thread* s_LastUnjoined = nullptr;
}

Thread::Thread()
    : m_Thread()
    , m_HasThread(false)
    , m_StartGate(false)
    , m_Started(false)
    , m_PreviousUnjoined(nullptr)
    , m_NextUnjoined(nullptr)
    , m_Unjoined(false)
    , m_CreationPriority(0)
    , m_Processor(-1)
    , m_UserData(nullptr)
    , m_EntryPoint(nullptr)
    , m_Running(false)
    , m_QuitSignaled(false)
    , m_Priority(kNormalPriority)
    , m_Name(nullptr)
{
}

Thread::~Thread()
{
    // An owner that never joined leaves no dangling entry behind.
    RemoveFromUnjoined();
}

void Thread::AddToUnjoined()
{
    std::lock_guard<std::mutex> lock(s_UnjoinedLock);
    if (m_Unjoined)
        return;
    m_Unjoined = true;
    m_PreviousUnjoined = s_LastUnjoined;
    m_NextUnjoined = nullptr;
    (s_LastUnjoined != nullptr ? s_LastUnjoined->m_NextUnjoined : s_FirstUnjoined) = this;
    s_LastUnjoined = this;
}

// Links the neighbours, or the list's ends, across the gap: taking B out of A, B, C leaves A and C
// pointing at each other. An unlisted thread is left alone, so the destructor may call this after
// WaitForExit already did.
void Thread::RemoveFromUnjoined()
{
    std::lock_guard<std::mutex> lock(s_UnjoinedLock);
    if (!m_Unjoined)
        return;
    m_Unjoined = false;
    (m_PreviousUnjoined != nullptr ? m_PreviousUnjoined->m_NextUnjoined : s_FirstUnjoined) = m_NextUnjoined;
    (m_NextUnjoined != nullptr ? m_NextUnjoined->m_PreviousUnjoined : s_LastUnjoined) = m_PreviousUnjoined;
    m_PreviousUnjoined = m_NextUnjoined = nullptr;
}

std::vector<std::string> Thread::GetUnjoinedThreadNames()
{
    // A destructor takes the same lock to unlink its object, so no listed thread goes away during
    // the walk.
    std::lock_guard<std::mutex> lock(s_UnjoinedLock);
    std::vector<std::string> names;
    for (const Thread* thread = s_FirstUnjoined; thread != nullptr; thread = thread->m_NextUnjoined)
        names.push_back(thread->m_Name != nullptr ? thread->m_Name : "");
    return names;
}

void* Thread::RunThreadWrapper(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    thread->m_StartGate.wait(false, std::memory_order_acquire);
    if (thread->m_Name != nullptr)
    {
        // Debuggers and sanitizer reports show the platform's name; it holds 15 characters.
        char name[16];
        strncpy(name, thread->m_Name, sizeof(name) - 1);
        // strncpy writes no terminator when the name has 15 characters or more.
        name[sizeof(name) - 1] = '\0';
        pthread_setname_np(pthread_self(), name);
    }
    GetMemoryManager().ThreadInitialize(0);
    thread->m_Started.store(true, std::memory_order_release);
    thread->m_Started.notify_one();
    void* result = thread->m_EntryPoint(thread->m_UserData);
    // The owner may read its results as soon as it sees the flag drop.
    thread->m_Running.store(false, std::memory_order_seq_cst);
    GetMemoryManager().ThreadCleanup();
    return result;
}

// The thread of an earlier Run must be joined first, as its handle is overwritten here. The entry
// function may already have finished when this returns.
void Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processor)
{
    m_QuitSignaled.store(false, std::memory_order_release);
    m_EntryPoint = entry;
    m_UserData = userData;
    // Set before the thread exists: set afterwards, it could overwrite the false that a
    // short-lived thread had already stored.
    m_Running.store(true, std::memory_order_release);

    m_CreationPriority = 0;
    m_Processor = processor;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize);
    m_StartGate.store(false, std::memory_order_relaxed);
    m_Started.store(false, std::memory_order_relaxed);
    pthread_t created;
    int error = pthread_create(&created, &attributes, RunThreadWrapper, this);
    pthread_attr_destroy(&attributes);
    if (error != 0)
    {
        m_Running.store(false, std::memory_order_release);
        ErrorString(FormatString("Error creating thread: %d", error).c_str());
        return;
    }
    m_Thread = created;
    m_HasThread = true;
    AddToUnjoined();
    m_StartGate.store(true, std::memory_order_release);
    m_StartGate.notify_one();
    m_Started.wait(false, std::memory_order_acquire);

    int policy;
    sched_param parameters;
    if (pthread_getschedparam(m_Thread, &policy, &parameters) == 0)
        m_CreationPriority = parameters.sched_priority;

    // A priority set during an earlier run is kept in the object, and a new platform thread does
    // not have it yet.
    if (m_Priority != kNormalPriority)
        UpdatePriority();
}

// The quit flag is only a request: the join blocks until the entry function returns, so that
// function has to poll IsQuitSignaled to end early.
void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        m_QuitSignaled.store(true, std::memory_order_release);

    bool self = m_HasThread && pthread_equal(m_Thread, pthread_self());
    if (self)
        ErrorString(FormatString("***Thread '%s' tried to join itself!***", m_Name ? m_Name : "").c_str());

    if (m_HasThread)
    {
        // The platform refuses a thread that joins itself with EDEADLK; the answer is given
        // without the call. The thread still runs: its owner's next wait joins it, so the
        // platform thread is never left behind unjoined.
        int error = self ? EDEADLK : pthread_join(m_Thread, nullptr);
        if (error != 0)
            ErrorString(FormatString("Error joining threads: %d", error).c_str());
        if (self)
            return;
        m_HasThread = false;
        m_Thread = pthread_t();
        RemoveFromUnjoined();
    }
    m_Running.store(false, std::memory_order_release);
}

void Thread::SetPriority(Priority priority)
{
    if (!IsRunning() || priority == m_Priority)
        return;
    m_Priority = priority;
    UpdatePriority();
}

// With a range of 1 to 99 and a creation priority of 51, below normal gives 1 + 50 / 2 = 26, high
// gives 99 and low gives 1.
int Thread::TargetPlatformPriority(Priority priority, int creationPriority, int minimum, int maximum)
{
    switch (priority)
    {
        case kHighPriority:
            return maximum;
        case kNormalPriority:
            return creationPriority;
        case kBelowNormalPriority:
            return minimum + (creationPriority - minimum) / 2;
        default:
            return minimum;
    }
}

void Thread::UpdatePriority()
{
    if (!m_HasThread)
        return;
    int policy = SCHED_OTHER;
    sched_param parameters = {};
    if (pthread_getschedparam(m_Thread, &policy, &parameters) != 0)
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");

    int target = TargetPlatformPriority(m_Priority, m_CreationPriority, sched_get_priority_min(policy),
                                        sched_get_priority_max(policy));
    // Under Linux's SCHED_OTHER the minimum and maximum are both 0, so every priority ends here
    // without a system call.
    if (target == parameters.sched_priority)
        return;
    parameters.sched_priority = target;
    if (pthread_setschedparam(m_Thread, policy, &parameters) != 0)
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
}

timespec Thread::SleepTimeFor(double seconds)
{
    float value = (float)seconds;
    // Rounds down, also below zero: -0.25 becomes -1 with a fraction of 0.75, so a negative time
    // shows as negative whole seconds, which Sleep tests for.
    long whole = (long)(value < 0.0f ? value - 0.99999994f : value);
    timespec time;
    time.tv_sec = whole;
    time.tv_nsec = (long)((seconds - (double)whole) * 1000000.0) * 1000;
    return time;
}

void Thread::Sleep(double seconds)
{
    timespec time = SleepTimeFor(seconds);
    if (time.tv_sec < 0)
        return;
    // A value just below a whole second can round up to it as a float.
    if (time.tv_nsec < 0)
        time.tv_nsec = 0;
    // nanosleep writes the time left back into its argument, so a sleep cut short by a signal
    // resumes with the remainder.
    while (nanosleep(&time, &time) != 0 && errno == EINTR)
    {
    }
}

ThreadID Thread::GetCurrentThreadID()
{
    return pthread_self();
}

void Thread::SetCurrentThreadAsMainThread()
{
    s_MainThread = pthread_self();
    // Stored after the handle with release order, so a thread that sees the flag also sees the
    // handle.
    s_HasMainThread.store(true, std::memory_order_release);
}

bool Thread::CurrentThreadIsMainThread()
{
    return s_HasMainThread.load(std::memory_order_acquire) && pthread_equal(s_MainThread, pthread_self());
}
