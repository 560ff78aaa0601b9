#pragma once
// A counting kernel semaphore, and the light lock built on it that only reaches the
// kernel when a thread finds it taken for longer than a few microseconds.

#include <atomic>
#include <cstdint>
#include <semaphore.h>

class Semaphore
{
public:
    // Creates the semaphore with a count of 0.
    Semaphore();
    ~Semaphore();

    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Create and Destroy are for owners that recycle the semaphore; both are idempotent.
    void Create();
    void Destroy();

    // Adds one to the count and wakes one waiter.
    void Signal();
    // Blocks until the count is above 0, then takes one. A wait that a signal handler
    // interrupts is resumed; any other failure is reported and counts as woken.
    void WaitForSignal();

private:
    sem_t m_Semaphore;
    bool m_Created;
};

// Not recursive: a thread must not take it twice.
class SemaphoreMutex
{
public:
    SemaphoreMutex() : m_Counter(0) {}

    void Lock();
    void Unlock();

private:
    // A few microseconds of looks in all.
    static constexpr int kLooksBeforeSleeping = 128;

    std::atomic<int32_t> m_Counter;
    Semaphore m_Semaphore;
};
