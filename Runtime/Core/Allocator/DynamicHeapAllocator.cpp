/*
 * Serves requests from pools kept in two lists chosen by size, and falls back to single system
 * blocks when no pool can serve. Allocate rounds the raw size, asks AllocateFromPools, places a
 * header and counts the block; Deallocate first finds the owner by address and then undoes those
 * steps. A pool's live count ties the two together, as the pool is destroyed when it returns to
 * zero. The mutex is taken again by list helpers while a request may already hold it, so it has to
 * allow repeated locking by one thread.
 */
#include "Runtime/Core/Allocator/DynamicHeapAllocator.h"

#include <cstring>

#include "Runtime/Core/Allocator/AllocationHeader.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
// The value must not be zero, for which the builtin has no defined result. For 40 the answer is 5.
inline int HighestBit(size_t value)
{
    return 63 - __builtin_clzll((unsigned long long)value);
}

// Carried through the walker's user pointer; used selects which blocks count, 0 for free ones and
// 1 for those in use.
struct BlockCounts
{
    int* counts;
    int bucketCount;
    int used;
};

// Bucket n takes sizes from 2^n up to just below 2^(n+1), and the last bucket also takes
// everything larger. A block of 100 bytes goes to bucket 6, or to bucket 4 if there are only 5.
// The size is the one the kit reports for the block, not the one requested.
void CountBlock(void*, size_t size, int used, void* user)
{
    BlockCounts* counts = (BlockCounts*)user;
    if (used != counts->used)
        return;
    uint32_t low = (uint32_t)size;
    int bucket = low != 0 ? HighestBit(low) : 0;
    if (bucket > counts->bucketCount - 1)
        bucket = counts->bucketCount - 1;
    ++counts->counts[bucket];
}

void VisitNothing(void*, size_t, int, void*)
{
}
}

// Takes no pool memory yet; the first request that needs a pool creates it.
template <class LLAllocator>
DynamicHeapAllocator<LLAllocator>::DynamicHeapAllocator(uint32_t poolSize, size_t splitSize, bool threadSafe,
                                                        const char* name)
    : BaseAllocator(name)
    , m_SplitSize(splitSize)
    , m_FirstPools{nullptr, nullptr}
    , m_SecondPools{nullptr, nullptr}
    , m_ThreadSafe(threadSafe)
    , m_PoolSize(poolSize)
    , m_LargeAllocations(nullptr)
{
}

// Releases pools and large allocations even if blocks in them are still live, so pointers into
// them end here.
template <class LLAllocator>
DynamicHeapAllocator<LLAllocator>::~DynamicHeapAllocator()
{
    MutexAutoLock lock(m_Mutex);
    for (PoolList* list : {&m_FirstPools, &m_SecondPools})
    {
        while (PoolRecord* pool = list->first)
        {
            // The next link is read before the record that holds it is freed.
            list->first = pool->next;
            tlsf_destroy(pool->tlsf);
            LLAllocator::Free(pool->memory);
            LLAllocator::Free(pool);
        }
        list->last = nullptr;
    }
    while (LargeAllocation* large = m_LargeAllocations)
    {
        m_LargeAllocations = large->next;
        LLAllocator::Free(large->raw);
        LLAllocator::Free(large);
    }
}

// Rounds up to a multiple of 1/32 of the power of two below the size. For 1000 the highest bit is
// 9, the step is 16 and the result 1008; 2040 has a step of 32 and becomes 2048.
template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::RoundToSizeClass(size_t rawSize)
{
    // Below 32 the shift count further down would be negative.
    if (rawSize <= 32)
        return rawSize;
    size_t step = size_t(1) << (HighestBit(rawSize) - 5);
    return (rawSize + step - 1) & ~(step - 1);
}

// The list passed must be the one that holds the pool, because its first or last pointer is
// rewritten when the pool sits at an end.
template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Unlink(PoolList& list, PoolRecord* pool)
{
    MutexAutoLock lock(m_Mutex);
    if (pool->previous)
        pool->previous->next = pool->next;
    else
        list.first = pool->next;
    if (pool->next)
        pool->next->previous = pool->previous;
    else
        list.last = pool->previous;
    pool->previous = pool->next = nullptr;
}

// The front position has a meaning: AllocateFromPools asks that pool before the others.
template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::PushFront(PoolList& list, PoolRecord* pool)
{
    MutexAutoLock lock(m_Mutex);
    pool->previous = nullptr;
    pool->next = list.first;
    if (list.first)
        list.first->previous = pool;
    else
        list.last = pool;
    list.first = pool;
}

// Tries m_PoolSize first and halves it on failure while the half stays above twice the request.
// With a 1 MiB setting and a 100 KiB request it tries 1 MiB, 512 KiB and 256 KiB, then gives up,
// as 128 KiB is not above 200 KiB. Null makes the caller fall back to a large allocation.
template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolRecord* DynamicHeapAllocator<LLAllocator>::CreatePool(PoolList& list,
                                                                                                      size_t size)
{
    uint32_t poolSize = m_PoolSize;
    void* memory = LLAllocator::Malloc(poolSize);
    // A smaller pool still serves the request, as long as the kit accepts it.
    while (memory == nullptr && poolSize / 2 > 2 * size && poolSize / 2 >= (uint32_t)kTlsfMinimumPoolSize)
    {
        poolSize /= 2;
        memory = LLAllocator::Malloc(poolSize);
    }
    if (memory == nullptr)
        return nullptr;

    // The record lives outside the pool's memory, all of which is handed to the kit.
    PoolRecord* pool = (PoolRecord*)LLAllocator::Malloc(sizeof(PoolRecord));
    tlsf_t tlsf = pool ? tlsf_create(memory, poolSize) : nullptr;
    if (tlsf == nullptr)
    {
        // Either the record or the kit's set-up failed; nothing has been linked or counted yet, so
        // giving back the memory is enough.
        LLAllocator::Free(pool);
        LLAllocator::Free(memory);
        return nullptr;
    }
    PoisonMemory(memory, poolSize);
    // Counts the size really obtained, which may be less than m_PoolSize. The record keeps it, so
    // that DestroyPool subtracts the same number and FindPool tests the right range.
    m_ReservedBytes.Add(poolSize);

    pool->tlsf = tlsf;
    pool->memory = memory;
    pool->size = poolSize;
    // Allocate raises this for each block it serves from the pool, including the one the pool is
    // being made for.
    pool->liveBlocks = 0;
    PushFront(list, pool);
    return pool;
}

// Expects a pool without live blocks. Unlinking comes first, so that a search through the lists
// cannot meet a record whose memory is gone.
template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::DestroyPool(PoolRecord* pool)
{
    Unlink(*ListOf(pool), pool);
    tlsf_destroy(pool->tlsf);
    m_ReservedBytes.Subtract(pool->size);
    LLAllocator::Free(pool->memory);
    LLAllocator::Free(pool);
}

// The record does not store its list, so the first list is searched, and a pool not found there is
// taken to be in the second.
template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolList* DynamicHeapAllocator<LLAllocator>::ListOf(PoolRecord* pool)
{
    for (PoolRecord* entry = m_FirstPools.first; entry; entry = entry->next)
    {
        if (entry == pool)
            return &m_FirstPools;
    }
    return &m_SecondPools;
}

// Returns null when the request should become a large allocation, and sets servedBy only on
// success. The kit is asked for roundedSize, whereas the limits compare the size the caller
// requested.
template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateFromPools(PoolList& list, size_t roundedSize, size_t size,
                                                           PoolRecord** servedBy)
{
    // The pool that served last is asked first.
    if (list.first != nullptr)
    {
        if (void* raw = tlsf_malloc(list.first->tlsf, roundedSize))
        {
            *servedBy = list.first;
            return raw;
        }
    }
    // Requests from a quarter of the pool size up get a try in the front pool, then leave the
    // pools. With 1 MiB pools that starts at 256 KiB.
    if (size >= m_PoolSize / 4)
        return nullptr;

    // Runs from the back and stops before the front pool, which has already refused.
    for (PoolRecord* pool = list.last; pool != nullptr && pool != list.first; pool = pool->previous)
    {
        if (void* raw = tlsf_malloc(pool->tlsf, roundedSize))
        {
            // Moves the pool to the front, so the next request starts with one that just had room.
            // The loop is left at once, since its previous link has changed.
            Unlink(list, pool);
            PushFront(list, pool);
            *servedBy = pool;
            return raw;
        }
    }

    if (m_PoolSize <= 2 * size)
        return nullptr;
    PoolRecord* pool = CreatePool(list, size);
    if (pool == nullptr)
        return nullptr;
    void* raw = tlsf_malloc(pool->tlsf, roundedSize);
    if (raw != nullptr)
        *servedBy = pool;
    return raw;
}

// Null means the size is above the header's limit or the system has no memory left; in both cases
// the statistics are unchanged.
template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Allocate(size_t size, int alignment)
{
    if (size > AllocationHeader::kMaxSize)
        return nullptr;

    MutexAutoLock lock(m_Mutex, m_ThreadSafe);
    size_t rawSize = AllocationHeader::RawSize(size, alignment);
    size_t roundedSize = RoundToSizeClass(rawSize);

    PoolRecord* pool = nullptr;
    // The list is chosen by the rounded raw size, header and padding included, so a request just
    // under m_SplitSize can still land in the second list.
    void* raw = AllocateFromPools(ListFor(roundedSize), roundedSize, size, &pool);
    LargeAllocation* large = nullptr;
    if (raw == nullptr)
    {
        // The record is taken before the block, so that a block is never obtained without a record
        // to track it.
        large = (LargeAllocation*)LLAllocator::Malloc(sizeof(LargeAllocation));
        raw = large ? LLAllocator::Malloc(roundedSize) : nullptr;
        if (raw == nullptr)
        {
            LLAllocator::Free(large);
            PrintConsole("%s\n", "DynamicHeapAllocator out of memory - Could not get memory for large allocation");
            return nullptr;
        }
        // Adds the requested size rather than the rounded one; Deallocate subtracts the same
        // stored value, which keeps the total balanced.
        m_ReservedBytes.Add(size);
    }

    void* user = AllocationHeader::Place(raw, size, alignment);
    // From here on a null pool marks the large case, in which large is set.
    if (pool != nullptr)
    {
        ++pool->liveBlocks;
        AllocationHeader::PoisonAround(raw, tlsf_block_size(raw), user, size);
    }
    else
    {
        AllocationHeader::PoisonAround(raw, roundedSize, user, size);
        // Linked only once whole: Contains reads the list from any thread.
        MutexAutoLock listLock(m_Mutex);
        large->raw = raw;
        large->user = user;
        large->size = size;
        large->next = m_LargeAllocations;
        m_LargeAllocations = large;
    }
    RegisterAllocationStatistics(size, AllocationHeader::kOverhead);
    return user;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    {
        MutexAutoLock lock(m_Mutex, m_ThreadSafe);
        // Ownership is settled before the block's header is trusted: a block of another
        // allocator must leave the statistics and every heap alone.
        if (PoolRecord* pool = FindPool(block))
        {
            // The size is read from the header now, because the kit may reuse those bytes once the
            // block is freed.
            UnregisterAllocationStatistics(AllocationHeader::SizeOf(block), AllocationHeader::kOverhead);
            void* raw = AllocationHeader::RawFromUser(block);
            // The block size has to be asked before tlsf_free, which may merge the block with free
            // neighbours.
            PoisonMemory(raw, tlsf_block_size(raw));
            tlsf_free(pool->tlsf, raw);
            // The pool's memory goes back as soon as its last block does, so pool must not be used
            // after this.
            if (--pool->liveBlocks == 0)
                DestroyPool(pool);
            return;
        }
        if (LargeAllocation* large = FindLargeAllocation(block))
        {
            UnregisterAllocationStatistics(large->size, AllocationHeader::kOverhead);
            m_ReservedBytes.Subtract(large->size);
            // Unlinked before the system heap gets the block back and may hand its address
            // to another allocator, which this list would then claim.
            {
                MutexAutoLock listLock(m_Mutex);
                // Walking the links rather than the records lets the head be removed like any
                // other entry. The loop has no end test, as FindLargeAllocation has just found the
                // record in this list.
                LargeAllocation** link = &m_LargeAllocations;
                while (*link != large)
                    link = &(*link)->next;
                *link = large->next;
            }
            LLAllocator::Free(large->raw);
            LLAllocator::Free(large);
            return;
        }
    }
    // Reached for a block that neither a pool nor the large list owns; nothing was changed, and
    // the lock has been released by the end of the scope above.
    ErrorString("Could not find reallocpointer in LargeAllocationlist");
}

// Tries to resize inside the owning pool, and otherwise allocates, copies and frees. Null leaves
// the old block valid and unchanged, so the caller still owns it.
template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Reallocate(void* block, size_t size, int alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);
    if (size > AllocationHeader::kMaxSize)
        return nullptr;

    size_t oldSize = 0;
    bool owned = false;
    {
        MutexAutoLock lock(m_Mutex, m_ThreadSafe);
        PoolRecord* pool = FindPool(block);
        owned = pool != nullptr || FindLargeAllocation(block) != nullptr;
        // The header is read only after ownership is proven, since a foreign block need not have
        // one.
        if (owned)
            oldSize = AllocationHeader::SizeOf(block);
        if (pool != nullptr)
        {
            // Padding, raw address and block size are noted before tlsf_realloc, which may move
            // the block and release the old place.
            size_t oldPadding = AllocationHeader::PaddingOf(block);
            void* raw = AllocationHeader::RawFromUser(block);
            size_t oldRawSize = tlsf_block_size(raw);
            void* moved = tlsf_realloc(pool->tlsf, raw, AllocationHeader::RawSize(size, alignment));
            if (moved != nullptr)
            {
                size_t movedSize = tlsf_block_size(moved);
                // A block that moved leaves its whole old place closed; one that shrank in place
                // closes only the tail. Going from 256 to 128 bytes closes 128 bytes from offset
                // 128.
                if (moved != raw)
                    PoisonMemory(raw, oldRawSize);
                else if (oldRawSize > movedSize)
                    PoisonMemory((char*)raw + movedSize, oldRawSize - movedSize);
                // The whole block is opened because the shift and the new header below write to
                // it; PoisonAround is applied again afterwards.
                UnpoisonMemory(moved, movedSize);

                // The kit copies from the raw start, so the user bytes still sit behind the old
                // padding. A new address or alignment can call for a different one: from padding 4
                // to 12 they must shift by 8 bytes.
                size_t newPadding = AllocationHeader::Padding(moved, alignment);
                if (newPadding != oldPadding)
                {
                    size_t kept = oldSize < size ? oldSize : size;
                    // Limits the shift to bytes inside the moved block. With old padding 12 and 48
                    // bytes in the block, at most 32 can be read.
                    if (4 + oldPadding + kept > movedSize)
                        kept = 4 + oldPadding < movedSize ? movedSize - 4 - oldPadding : 0;
                    // The two ranges can overlap, which rules out memcpy. The header is placed
                    // afterwards, as its space may cover bytes that had not yet been shifted.
                    memmove((char*)moved + 4 + newPadding, (char*)moved + 4 + oldPadding, kept);
                }
                void* user = AllocationHeader::Place(moved, size, alignment);
                AllocationHeader::PoisonAround(moved, movedSize, user, size);
                // Taking the old size off first keeps the peak honest: growing 100 to 150 in the
                // other order would briefly show 250 used bytes. The block count and the pool's
                // live count end up the same.
                UnregisterAllocationStatistics(oldSize, AllocationHeader::kOverhead);
                RegisterAllocationStatistics(size, AllocationHeader::kOverhead);
                return user;
            }
        }
    }
    if (!owned)
    {
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
        return nullptr;
    }

    // A large allocation, or a pool that cannot hold the new size: move the block.
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    // Copies the smaller of both sizes, so neither block is overrun. The old block is freed only
    // after this, which means both exist for a moment and both count towards the peak.
    memcpy(moved, block, oldSize < size ? oldSize : size);
    Deallocate(block);
    return moved;
}

// Tests a half-open range for each pool, so an address inside a block or in the kit's own words
// also matches. The cost grows with the number of pools. It takes no lock itself.
template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolRecord* DynamicHeapAllocator<LLAllocator>::FindPool(
    const void* address)
{
    for (PoolList* list : {&m_FirstPools, &m_SecondPools})
    {
        for (PoolRecord* pool = list->first; pool != nullptr; pool = pool->next)
        {
            if ((const char*)address >= (const char*)pool->memory &&
                (const char*)address < (const char*)pool->memory + pool->size)
                return pool;
        }
    }
    return nullptr;
}

// Matches the exact user address; a pointer into the middle of a large block is not found.
template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::LargeAllocation* DynamicHeapAllocator<LLAllocator>::FindLargeAllocation(
    const void* user)
{
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
    {
        if (large->user == user)
            return large;
    }
    return nullptr;
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::Contains(const void* address)
{
    // With threadSafe off, the main thread searches without the lock. Other threads take it, which
    // keeps them apart from list changes, as these happen under the mutex.
    MutexAutoLock lock(m_Mutex, m_ThreadSafe || !Thread::CurrentThreadIsMainThread());
    return FindPool(address) != nullptr || FindLargeAllocation(address) != nullptr;
}

// Takes no lock, so callers hold the mutex. Large allocations belong to no pool and are not
// visited.
template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ForEachPoolBlock(tlsf_walker walker, void* user)
{
    for (PoolList* list : {&m_FirstPools, &m_SecondPools})
    {
        for (PoolRecord* pool = list->first; pool != nullptr; pool = pool->next)
            tlsf_walk(pool->tlsf, walker, user);
    }
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::CheckIntegrity()
{
    MutexAutoLock lock(m_Mutex);
    // Adds up what tlsf_check reports over both lists, so one damaged pool makes the answer false.
    int faults = 0;
    for (PoolList* list : {&m_FirstPools, &m_SecondPools})
    {
        for (PoolRecord* pool = list->first; pool != nullptr; pool = pool->next)
            faults += tlsf_check(pool->tlsf);
    }
    // The walk passes through every block of every pool but does not affect the result.
    ForEachPoolBlock(VisitNothing, nullptr);
    return faults == 0;
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::CheckBlock()
{
    return true;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::CountFreeBlocksBySize(int* counts, int bucketCount)
{
    MutexAutoLock lock(m_Mutex);
    // Cleared here because CountBlock only increments.
    for (int i = 0; i < bucketCount; ++i)
        counts[i] = 0;
    BlockCounts blockCounts = {counts, bucketCount, 0};
    ForEachPoolBlock(CountBlock, &blockCounts);
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::CountUsedBlocksBySize(int* counts, int bucketCount)
{
    MutexAutoLock lock(m_Mutex);
    BlockCounts blockCounts = {counts, bucketCount, 1};
    ForEachPoolBlock(CountBlock, &blockCounts);
}

// Reads the header without checking the owner, so the block must be a live one of this allocator.
template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetBlockSize(const void* block) const
{
    return AllocationHeader::SizeOf(block);
}

// Overrides the null of the base class because blocks here carry a header; the pointer is returned
// as given, without a lookup.
template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::QueryBlockHeader(const void* block)
{
    return const_cast<void*>(block);
}

template <class LLAllocator>
int DynamicHeapAllocator<LLAllocator>::GetPoolCount()
{
    MutexAutoLock lock(m_Mutex);
    int count = 0;
    for (PoolList* list : {&m_FirstPools, &m_SecondPools})
    {
        for (PoolRecord* pool = list->first; pool != nullptr; pool = pool->next)
            ++count;
    }
    return count;
}

template <class LLAllocator>
int DynamicHeapAllocator<LLAllocator>::GetLargeAllocationCount()
{
    MutexAutoLock lock(m_Mutex);
    int count = 0;
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
        ++count;
    return count;
}

// The member bodies are defined in this source file, so every LLAllocator used elsewhere needs its
// own instantiation here or linking fails.
template class DynamicHeapAllocator<LowLevelAllocator>;
