#include "Runtime/Core/Threads/Semaphore.h"

#include <cerrno>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/SpinPause.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
void ReportSemaphoreFailure(const char* verb, int error)
{
    ErrorString(FormatString("Failed to %s a semaphore (errno:%d)\n", verb, error).c_str());
}
}

Semaphore::Semaphore() : m_Created(false)
{
    Create();
}

Semaphore::~Semaphore()
{
    Destroy();
}

void Semaphore::Create()
{
    if (m_Created)
        return;
    if (sem_init(&m_Semaphore, 0, 0) != 0)
    {
        ReportSemaphoreFailure("open", errno);
        return;
    }
    m_Created = true;
}

void Semaphore::Destroy()
{
    if (!m_Created)
        return;
    if (sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close", errno);
    m_Created = false;
}

void Semaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to", errno);
}

void Semaphore::WaitForSignal()
{
    while (sem_wait(&m_Semaphore) != 0)
    {
        if (errno == EINTR)
            continue;
        ReportSemaphoreFailure("wait on", errno);
        return;
    }
}

void SemaphoreMutex::Lock()
{
    // Holders keep the lock for a few instructions: looking for it to come free for a moment
    // costs far less than a sleep in the kernel and the holder's wake call that ends it (tens of
    // microseconds on a virtual machine, where threads that met at a lock then trailed behind
    // the others). Lookers are not counted, so an unlock signals only threads that sleep.
    for (int look = 0; look < kLooksBeforeSleeping; ++look)
    {
        int32_t free = 0;
        if (m_Counter.load(std::memory_order_relaxed) == 0 &&
            m_Counter.compare_exchange_weak(free, 1, std::memory_order_acquire, std::memory_order_relaxed))
            return;
        CpuRelax();
    }
    if (m_Counter.fetch_add(1, std::memory_order_acq_rel) + 1 == 1)
        return;
    m_Semaphore.WaitForSignal();
}

void SemaphoreMutex::Unlock()
{
    if (m_Counter.fetch_sub(1, std::memory_order_acq_rel) - 1 != 0)
        m_Semaphore.Signal();
}
