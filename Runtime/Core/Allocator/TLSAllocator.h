#pragma once
// "The calling thread's stack allocator" towards the memory manager: every registered
// thread has its own, reached through a thread-local value, so temporary memory takes no
// lock. A table of the registered allocators gives the statistics.

#include <atomic>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

template <class Allocator>
class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    // All of these work on the calling thread's allocator; without one they answer null or false.
    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* block, size_t size, int alignment) override;
    void Deallocate(void* block) override;
    bool Contains(const void* address) override;
    bool IsReady() override;
    bool CheckIntegrity() override;

    // Sums over the registered threads' allocators.
    size_t GetUsedBytes() const override;
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;

    size_t GetBlockSize(const void* block) const override;
    void* QueryBlockHeader(const void* block) override;

    // Makes allocator the calling thread's; it enters the table while there is room.
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Destroys the calling thread's allocator and frees it under "Manager".
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    Allocator* GetThreadAllocator() const;
    // Takes the block back when the calling thread's allocator holds it.
    bool TryDeallocate(void* block);

private:
    bool Holds(Allocator* allocator, const void* block) const;
    size_t Sum(size_t (BaseAllocator::*statistic)() const) const;

    Allocator* m_Table[kMaxThreads];
    mutable Mutex m_TableMutex;

    static thread_local Allocator* s_ThreadAllocator;
    static std::atomic<int> s_InstanceCount;
};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;
