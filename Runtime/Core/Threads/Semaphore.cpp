#include "Runtime/Core/Threads/Semaphore.h"

#include <cerrno>

#include "Runtime/Core/Log/LogMessage.h"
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
    if (m_Counter.fetch_add(1, std::memory_order_acq_rel) + 1 == 1)
        return;
    m_Semaphore.WaitForSignal();
}

void SemaphoreMutex::Unlock()
{
    if (m_Counter.fetch_sub(1, std::memory_order_acq_rel) - 1 != 0)
        m_Semaphore.Signal();
}
