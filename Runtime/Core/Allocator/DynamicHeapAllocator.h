#pragma once
// Memory pools run by the two-level segregated-fit kit, plus a list of large allocations
// that take plain system blocks. Requests are rounded to the kit's size classes; requests
// of a quarter of the pool size or more become large allocations instead of fragmenting
// the pools. A pool lives from the request that made it until its last block is freed.

#include <cstdint>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "platform/tlsf/tlsf.h"

template <class LLAllocator>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    // With splitSize 0 every request uses the second pool list. With threadSafe every
    // request holds the mutex; the lists themselves are always changed under it.
    DynamicHeapAllocator(uint32_t poolSize, size_t splitSize, bool threadSafe, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* block, size_t size, int alignment) override;
    void Deallocate(void* block) override;
    // Any address inside a pool, or the user block of a large allocation.
    bool Contains(const void* address) override;

    bool CheckIntegrity() override;
    bool CheckBlock() override;
    void CountFreeBlocksBySize(int* counts, int bucketCount) override;
    void CountUsedBlocksBySize(int* counts, int bucketCount) override;
    size_t GetBlockSize(const void* block) const override;
    void* QueryBlockHeader(const void* block) override;

    struct PoolRecord
    {
        PoolRecord* previous;
        PoolRecord* next;
        tlsf_t tlsf;
        void* memory;
        uint32_t size;
        int32_t liveBlocks;
    };

    struct LargeAllocation
    {
        LargeAllocation* next;
        void* raw;
        void* user;
        size_t size;
    };

    // For tests and reports: the number of live pools and large allocations.
    int GetPoolCount();
    int GetLargeAllocationCount();

private:
    struct PoolList
    {
        PoolRecord* first;
        PoolRecord* last;
    };

    // The size class of a raw request: each power-of-two range is cut into 32 steps.
    static size_t RoundToSizeClass(size_t rawSize);

    PoolList& ListFor(size_t roundedSize) { return roundedSize < m_SplitSize ? m_FirstPools : m_SecondPools; }
    void* AllocateFromPools(PoolList& list, size_t roundedSize, size_t size, PoolRecord** servedBy);
    PoolRecord* CreatePool(PoolList& list, size_t size);
    void DestroyPool(PoolRecord* pool);
    void Unlink(PoolList& list, PoolRecord* pool);
    void PushFront(PoolList& list, PoolRecord* pool);
    PoolList* ListOf(PoolRecord* pool);
    PoolRecord* FindPool(const void* address);
    LargeAllocation* FindLargeAllocation(const void* user);
    void ForEachPoolBlock(tlsf_walker walker, void* user);

    size_t m_SplitSize;
    PoolList m_FirstPools;
    PoolList m_SecondPools;
    Mutex m_Mutex;
    bool m_ThreadSafe;
    uint32_t m_PoolSize;
    LargeAllocation* m_LargeAllocations;
};
