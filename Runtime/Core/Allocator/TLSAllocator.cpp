/*
 * Forwards each call to the stack allocator that the calling thread stored in a thread-local
 * pointer, so the allocation paths here need no lock. ThreadInitialize sets that pointer and
 * enters the allocator in a shared table; ThreadCleanup undoes both and destroys it. The table
 * serves only the statistics, and its mutex keeps an allocator alive while Sum reads it. A thread
 * must therefore initialise before its first allocation and clean up after its last free.
 */
#include "Runtime/Core/Allocator/TLSAllocator.h"

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Core/Log/LogMessage.h"

template <class Allocator>
thread_local Allocator* TLSAllocator<Allocator>::s_ThreadAllocator = nullptr;

template <class Allocator>
std::atomic<int> TLSAllocator<Allocator>::s_InstanceCount(0);

template <class Allocator>
TLSAllocator<Allocator>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    // The thread-local pointer is static and so shared by all instances: a second one would work
    // on the same stacks. fetch_add answers the count before the addition, so the first instance
    // sees 0; a later one reports the error but is still constructed.
    if (s_InstanceCount.fetch_add(1) > 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
    for (int i = 0; i < kMaxThreads; ++i)
        m_Table[i] = nullptr;
}

template <class Allocator>
TLSAllocator<Allocator>::~TLSAllocator()
{
    s_InstanceCount.fetch_sub(1);
}

template <class Allocator>
Allocator* TLSAllocator<Allocator>::GetThreadAllocator() const
{
    return s_ThreadAllocator;
}

// Asks the overflow allocator too, because a block that did not fit on the stack was still handed
// out through this thread's allocator.
template <class Allocator>
bool TLSAllocator<Allocator>::Holds(Allocator* allocator, const void* block) const
{
    return allocator->HoldsOnStack(block) || Allocator::GetOverflowAllocator()->Contains(block);
}

template <class Allocator>
void* TLSAllocator<Allocator>::Allocate(size_t size, int alignment)
{
    Allocator* allocator = s_ThreadAllocator;
    return allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr;
}

template <class Allocator>
void* TLSAllocator<Allocator>::Reallocate(void* block, size_t size, int alignment)
{
    Allocator* allocator = s_ThreadAllocator;
    if (allocator == nullptr || !Holds(allocator, block))
        return nullptr;
    return allocator->Reallocate(block, size, alignment);
}

template <class Allocator>
void TLSAllocator<Allocator>::Deallocate(void* block)
{
    if (Allocator* allocator = s_ThreadAllocator)
        allocator->Deallocate(block);
}

// False means that the block was not touched, so the caller can still offer it to another
// allocator.
template <class Allocator>
bool TLSAllocator<Allocator>::TryDeallocate(void* block)
{
    Allocator* allocator = s_ThreadAllocator;
    if (allocator == nullptr || !Holds(allocator, block))
        return false;
    allocator->Deallocate(block);
    return true;
}

template <class Allocator>
bool TLSAllocator<Allocator>::Contains(const void* address)
{
    Allocator* allocator = s_ThreadAllocator;
    return allocator != nullptr && allocator->Contains(address);
}

template <class Allocator>
bool TLSAllocator<Allocator>::IsReady()
{
    return s_ThreadAllocator != nullptr;
}

template <class Allocator>
bool TLSAllocator<Allocator>::CheckIntegrity()
{
    return true;
}

template <class Allocator>
size_t TLSAllocator<Allocator>::Sum(size_t (BaseAllocator::*statistic)() const) const
{
    MutexAutoLock lock(m_TableMutex);
    size_t total = 0;
    // The getters are virtual, and a call through a member pointer still reaches the override of
    // the concrete allocator. Empty slots count as 0.
    for (Allocator* allocator : m_Table)
        total += allocator ? (allocator->*statistic)() : 0;
    return total;
}

template <class Allocator>
size_t TLSAllocator<Allocator>::GetUsedBytes() const
{
    return Sum(&BaseAllocator::GetUsedBytes);
}

template <class Allocator>
size_t TLSAllocator<Allocator>::GetUsedBytesWithOverhead() const
{
    return Sum(&BaseAllocator::GetUsedBytesWithOverhead);
}

template <class Allocator>
size_t TLSAllocator<Allocator>::GetReservedBytes() const
{
    return Sum(&BaseAllocator::GetReservedBytes);
}

template <class Allocator>
size_t TLSAllocator<Allocator>::GetBlockSize(const void* block) const
{
    Allocator* allocator = s_ThreadAllocator;
    return allocator != nullptr ? allocator->GetBlockSize(block) : 0;
}

template <class Allocator>
void* TLSAllocator<Allocator>::QueryBlockHeader(const void*)
{
    return nullptr;
}

template <class Allocator>
void TLSAllocator<Allocator>::ThreadInitialize(BaseAllocator* allocator)
{
    // The cast is unchecked: the object passed in must really be of type Allocator.
    s_ThreadAllocator = static_cast<Allocator*>(allocator);
    // Threads start and end at any moment; the table changes, and is summed, under its lock.
    MutexAutoLock lock(m_TableMutex);
    // Takes the first empty slot. With all 128 taken the thread can still allocate, but its memory
    // is missing from the sums.
    for (Allocator*& entry : m_Table)
    {
        if (entry == nullptr)
        {
            entry = static_cast<Allocator*>(allocator);
            return;
        }
    }
}

template <class Allocator>
void TLSAllocator<Allocator>::ThreadCleanup()
{
    Allocator* allocator = s_ThreadAllocator;
    // From here on, calls from this thread answer null, 0 or false instead of reaching an
    // allocator that is going away.
    s_ThreadAllocator = nullptr;
    if (allocator == nullptr)
        return;
    {
        // Leaving the table comes before the destructor: Sum holds the same lock, so it either
        // finishes with this allocator first or no longer finds it.
        MutexAutoLock lock(m_TableMutex);
        for (Allocator*& entry : m_Table)
        {
            if (entry == allocator)
                entry = nullptr;
        }
    }
    // Destructor and free are separate steps, so the object must have been constructed in memory
    // taken under kMemManager.
    allocator->~Allocator();
    FreeWithLabel(allocator, kMemManager);
}

// Does not pass the call on: the stacks take no lock, so one thread could not resize those of the
// others.
template <class Allocator>
void TLSAllocator<Allocator>::FrameMaintenance(bool)
{
}

// Matches the extern declaration in the header; the member definitions are visible only here, so
// another allocator type needs its own line.
template class TLSAllocator<StackAllocator>;
