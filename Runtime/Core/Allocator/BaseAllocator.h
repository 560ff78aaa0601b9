#pragma once
// The contract between the memory manager and an allocator, and the statistics that the
// memory overview shows.

#include <atomic>
#include <cstddef>
#include <cstdint>

class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator();

    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, int alignment) = 0;
    // Null keeps the old block as it was.
    virtual void* Reallocate(void* block, size_t size, int alignment);
    virtual void Deallocate(void* block) = 0;
    virtual bool Contains(const void* address) = 0;

    virtual bool IsReady();
    virtual bool CheckIntegrity();
    virtual bool CheckBlock();

    virtual size_t GetUsedBytes() const;
    virtual size_t GetUsedBytesWithOverhead() const;
    virtual size_t GetReservedBytes() const;
    virtual size_t GetPeakUsedBytes() const;

    virtual void CountFreeBlocksBySize(int* counts, int bucketCount);
    virtual void CountUsedBlocksBySize(int* counts, int bucketCount);

    // The size requested for one of this allocator's blocks.
    virtual size_t GetBlockSize(const void* block) const;
    // The block itself when this allocator wrote its own header in front of it, else null.
    virtual void* QueryBlockHeader(const void* block);

    virtual const char* GetName() const;

    // Per-thread set-up: the argument is the calling thread's stack allocator.
    virtual void ThreadInitialize(BaseAllocator* allocator);
    virtual void ThreadCleanup();
    virtual void FrameMaintenance(bool cleanup);

    int GetBlockCount() const { return m_BlockCount.load(std::memory_order_relaxed); }
    size_t GetOverheadBytes() const { return m_OverheadBytes.Get(); }

protected:
    // A counter with one writer at a time (the allocator's lock or its one thread) that
    // other threads may read for the statistics.
    class Counter
    {
    public:
        Counter() : m_Value(0) {}
        size_t Get() const { return m_Value.load(std::memory_order_relaxed); }
        void Add(size_t amount) { m_Value.store(Get() + amount, std::memory_order_relaxed); }
        void Subtract(size_t amount) { m_Value.store(Get() - amount, std::memory_order_relaxed); }
        void Set(size_t value) { m_Value.store(value, std::memory_order_relaxed); }

    private:
        std::atomic<size_t> m_Value;
    };

    // A new live block of size bytes with the given bookkeeping bytes.
    void RegisterAllocationStatistics(size_t size, size_t overhead);
    void UnregisterAllocationStatistics(size_t size, size_t overhead);

    const char* m_Name;
    Counter m_UsedBytes;
    Counter m_ReservedBytes;
    Counter m_OverheadBytes;
    Counter m_PeakUsedBytes;
    std::atomic<int32_t> m_BlockCount;
};
