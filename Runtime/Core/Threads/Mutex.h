#pragma once
// The engine's lock. Every engine mutex is recursive: the thread that holds it may take it
// again and releases it as often as it took it.

#include <pthread.h>

class Mutex
{
public:
    Mutex();
    ~Mutex();

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    // True when the mutex was taken.
    bool TryLock();
    // Tries to take the mutex and gives it back at once: true only when another thread
    // holds it (the holder itself gets false).
    bool IsLocked();

private:
    pthread_mutex_t m_Mutex;
};

// Holds a mutex for the lifetime of a scope.
class MutexAutoLock
{
public:
    explicit MutexAutoLock(Mutex& mutex) : m_Mutex(&mutex) { m_Mutex->Lock(); }
    // Locks only when asked to: for allocators whose locking is a setting.
    MutexAutoLock(Mutex& mutex, bool lock) : m_Mutex(lock ? &mutex : nullptr)
    {
        if (m_Mutex)
            m_Mutex->Lock();
    }
    ~MutexAutoLock()
    {
        if (m_Mutex)
            m_Mutex->Unlock();
    }

    MutexAutoLock(const MutexAutoLock&) = delete;
    MutexAutoLock& operator=(const MutexAutoLock&) = delete;

private:
    Mutex* m_Mutex;
};
