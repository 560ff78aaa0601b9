/*
 * Serves blocks straight from the C heap and keeps the address of each live block in a table, from
 * which Contains answers. The mutex covers the table but not the heap calls, so the order of table
 * and heap steps matters.
 */
#include "Runtime/Core/Allocator/IphoneNewLabelAllocator.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name)
{
}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator()
{
}

void IphoneNewLabelAllocator::Track(void* block)
{
    MutexAutoLock lock(m_Mutex);
    m_Blocks.Insert(block);
}

void IphoneNewLabelAllocator::Untrack(void* block)
{
    MutexAutoLock lock(m_Mutex);
    m_Blocks.Remove(block);
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int alignment)
{
    void* block = nullptr;
    if (alignment <= 8)
        block = malloc(size);
    else if (posix_memalign(&block, (size_t)alignment, size) != 0)
        block = nullptr;
    if (block != nullptr)
        Track(block);
    return block;
}

void* IphoneNewLabelAllocator::Reallocate(void* block, size_t size, int alignment)
{
    // A larger alignment than realloc promises is met by a new block, a copy and a free. If the
    // new block cannot be had, the old one is untouched.
    if (alignment > 8 && size != 0)
    {
        void* moved = nullptr;
        if (posix_memalign(&moved, (size_t)alignment, size) != 0)
            return nullptr;
        if (block != nullptr)
        {
            // Growing 64 usable bytes to 100 copies 64; shrinking them to 40 copies 40.
            size_t oldSize = GetSystemBlockSize(block);
            memcpy(moved, block, oldSize < size ? oldSize : size);
            Deallocate(block);
        }
        Track(moved);
        return moved;
    }

    // realloc to 0 bytes would free the block and answer null, which reads as a failure.
    if (block != nullptr)
        Untrack(block);
    // The old address has already left the table: once realloc frees it, another thread may
    // receive and enter it, and a late removal would drop that thread's entry.
    void* moved = realloc(block, size != 0 ? size : 1);
    if (moved == nullptr)
    {
        // A failed realloc leaves the old block live, so its address goes back into the table.
        if (block != nullptr)
            Track(block);
        return nullptr;
    }
    Track(moved);
    return moved;
}

void IphoneNewLabelAllocator::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    // Removed before the free, for the same reason as in Reallocate.
    Untrack(block);
    free(block);
}

bool IphoneNewLabelAllocator::Contains(const void* address)
{
    if (address == nullptr)
        return false;
    MutexAutoLock lock(m_Mutex);
    return m_Blocks.Contains(address);
}

size_t IphoneNewLabelAllocator::GetBlockSize(const void* block) const
{
    return GetSystemBlockSize(block);
}

size_t IphoneNewLabelAllocator::GetSystemBlockSize(const void* block) const
{
    return malloc_usable_size(const_cast<void*>(block));
}
