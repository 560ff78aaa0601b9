#pragma once
// Blocks of one fixed size handed out from large chunks ("bubbles") taken from the memory
// manager. Free blocks form a singly linked list threaded through the blocks themselves,
// so a block given back is the next one handed out. A pool never gives a bubble back
// while it lives. No lock: each pool is used from one thread at a time.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Allocator/MemoryLabel.h"
#include "Runtime/Core/Containers/DynamicArray.h"

class MemoryPool
{
public:
    // The name identifies the pool to its creator; the pool does not keep it. A block
    // size below 8 is raised to 8, so that a free block can hold the link. A bubble that
    // cannot hold one block is refused with an error: the pool then hands out nothing.
    MemoryPool(const char* name, int blockSize, int bubbleSize, MemoryLabel label);
    // Gives every bubble back, blocks still handed out included.
    ~MemoryPool();

    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Null, with an error, for a size above the block size; null when no bubble can be had.
    void* Allocate(size_t size);
    void* Allocate() { return Allocate((size_t)m_BlockSize); }
    // The block must come from this pool; null is ignored.
    void Deallocate(void* block);
    // Takes one more bubble and threads its blocks onto the free list.
    void AddBubble();

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }
    MemoryLabel GetMemoryLabel() const { return m_Label; }

private:
    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    // The first 8 bytes of every free block hold the next free block.
    void* m_FreeList;
    MemoryLabel m_Label;
};

// The process's list of registered pools (the pooled container allocators' "mempoolalloc"
// pools): made by a start-up callback, and at clean-up every pool in it is destroyed.
void RegisterMemoryPool(MemoryPool* pool);
void InitializeMemoryPoolList();
void CleanupMemoryPoolList();
// The registered pools; 0 and null when the list does not exist.
size_t GetRegisteredMemoryPoolCount();
MemoryPool* GetRegisteredMemoryPool(size_t index);
