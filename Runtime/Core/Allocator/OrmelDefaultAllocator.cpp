/*
 * Puts a header in front of each system-heap block and enters the user address in a pointer table,
 * so ownership can be asked without reading the block itself. Allocate registers a block once the
 * heap has answered; Deallocate and Reallocate unregister it before the heap can hand the address
 * out again. RegisterAllocation and UnregisterAllocation are the matching pair that keeps table
 * and statistics in step under the one mutex.
 */
#include "Runtime/Core/Allocator/OrmelDefaultAllocator.h"

#include <cstring>

#include "Runtime/Core/Allocator/AllocationHeader.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"

template <class LLAllocator>
OrmelDefaultAllocator<LLAllocator>::OrmelDefaultAllocator(const char* name) : BaseAllocator(name)
{
}

template <class LLAllocator>
OrmelDefaultAllocator<LLAllocator>::~OrmelDefaultAllocator()
{
}

template <class LLAllocator>
void OrmelDefaultAllocator<LLAllocator>::RegisterAllocation(const void* block, size_t size)
{
    MutexAutoLock lock(m_Mutex);
    RegisterAllocationStatistics(size, AllocationHeader::kOverhead);
    m_ReservedBytes.Add(size + AllocationHeader::kOverhead);
    ptrdiff_t tableChange = m_Table.Insert(block);
    m_OverheadBytes.Add((size_t)tableChange);
}

// Needs the size that was registered, or the used and reserved totals drift; the callers read it
// back from the block's header.
template <class LLAllocator>
void OrmelDefaultAllocator<LLAllocator>::UnregisterAllocation(const void* block, size_t size)
{
    MutexAutoLock lock(m_Mutex);
    UnregisterAllocationStatistics(size, AllocationHeader::kOverhead);
    m_ReservedBytes.Subtract(size + AllocationHeader::kOverhead);
    // A table change of -64 is negated and takes 64 off the overhead; a change of 0 leaves it
    // alone.
    ptrdiff_t tableChange = m_Table.Remove(block);
    m_OverheadBytes.Subtract((size_t)-tableChange);
}

template <class LLAllocator>
void* OrmelDefaultAllocator<LLAllocator>::Allocate(size_t size, int alignment)
{
    if (size > AllocationHeader::kMaxSize)
        return nullptr;
    size_t rawSize = AllocationHeader::RawSize(size, alignment);
    void* raw = LLAllocator::Malloc(rawSize);
    if (raw == nullptr)
        return nullptr;
    void* user = AllocationHeader::Place(raw, size, alignment);
    AllocationHeader::PoisonAround(raw, rawSize, user, size);
    RegisterAllocation(user, size);
    return user;
}

template <class LLAllocator>
void OrmelDefaultAllocator<LLAllocator>::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    // The size comes out of the header, so it must be read before Free, and the address leaves the
    // table first for the reason given in Reallocate.
    UnregisterAllocation(block, AllocationHeader::SizeOf(block));
    LLAllocator::Free(AllocationHeader::RawFromUser(block));
}

template <class LLAllocator>
void* OrmelDefaultAllocator<LLAllocator>::Reallocate(void* block, size_t size, int alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);
    if (size > AllocationHeader::kMaxSize)
        return nullptr;

    // Size and padding are taken from the old header now, because after Realloc the old address
    // may no longer be readable.
    size_t oldSize = AllocationHeader::SizeOf(block);
    size_t oldPadding = AllocationHeader::PaddingOf(block);
    size_t rawSize = AllocationHeader::RawSize(size, alignment);
    // The block leaves the table before the system heap may give its address to another
    // thread: taken out after, it would take that thread's new block out with it.
    UnregisterAllocation(block, oldSize);
    void* raw = LLAllocator::Realloc(AllocationHeader::RawFromUser(block), rawSize);
    if (raw == nullptr)
    {
        // The old block stays as it was, and so stays this allocator's.
        RegisterAllocation(block, oldSize);
        return nullptr;
    }

    // Realloc keeps the bytes at their old distance from the raw start, but the padding depends on
    // where the new raw block lies. With an old padding of 12 and a new one of 28, the data sits
    // at raw + 16 and has to slide to raw + 32; the two ranges can overlap, hence memmove.
    size_t newPadding = AllocationHeader::Padding(raw, alignment);
    // The slide below may touch bytes outside the old user range, so the whole raw block is opened
    // until PoisonAround closes the edges again.
    UnpoisonMemory(raw, rawSize);
    if (newPadding != oldPadding)
    {
        // A block taken with a larger alignment may have more padding than the new raw
        // block leaves room for behind it.
        size_t kept = oldSize < size ? oldSize : size;
        if (4 + oldPadding + kept > rawSize)
            kept = 4 + oldPadding < rawSize ? rawSize - 4 - oldPadding : 0;
        memmove((char*)raw + 4 + newPadding, (char*)raw + 4 + oldPadding, kept);
    }
    void* user = AllocationHeader::Place(raw, size, alignment);
    AllocationHeader::PoisonAround(raw, rawSize, user, size);
    RegisterAllocation(user, size);
    return user;
}

template <class LLAllocator>
bool OrmelDefaultAllocator<LLAllocator>::Contains(const void* address)
{
    MutexAutoLock lock(m_Mutex);
    return m_Table.Contains(address);
}

template <class LLAllocator>
size_t OrmelDefaultAllocator<LLAllocator>::GetBlockSize(const void* block) const
{
    return AllocationHeader::SizeOf(block);
}

template <class LLAllocator>
void* OrmelDefaultAllocator<LLAllocator>::QueryBlockHeader(const void* block)
{
    return const_cast<void*>(block);
}

template class OrmelDefaultAllocator<LowLevelAllocator>;
