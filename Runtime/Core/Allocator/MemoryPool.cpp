/*
 * Hands out fixed-size blocks cut from larger bubbles, and keeps a list of pools to destroy at
 * shutdown. Free blocks form a linked list whose links are stored in the blocks themselves, so
 * Allocate and Deallocate only move the list head. A new bubble is fetched when the list is empty,
 * and bubbles go back only in the destructor. The pool list exists between its startup and cleanup
 * callbacks.
 */
#include "Runtime/Core/Allocator/MemoryPool.h"

#include <new>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Allocator/STLAllocator.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// A free block holds the pointer to the next one, so it cannot be smaller than a 64-bit pointer.
const size_t kMinBlockSize = 8;

typedef std::vector<MemoryPool*, stl_allocator<MemoryPool*, kMemPoolAlloc>> MemoryPoolList;
MemoryPoolList* s_MemoryPools = nullptr;

inline void*& NextFreeBlock(void* block)
{
    return *static_cast<void**>(block);
}

// The comma expression registers the callbacks while globals are being constructed; the bool
// exists only to give that call a place to run.
const bool s_MemoryPoolListCallbacks = (AddStartupCallback(InitializeMemoryPoolList, CleanupMemoryPoolList, 0), true);
}

// A block size of 5 is raised to 8. With blocks of 24 bytes, a 4096-byte bubble holds 170 of them
// and leaves 16 bytes unused.
MemoryPool::MemoryPool(const char* name, int blockSize, int bubbleSize, MemoryLabel label)
    : m_BlockSize(blockSize < (int)kMinBlockSize ? (int)kMinBlockSize : blockSize), m_BubbleSize(bubbleSize),
      m_BlocksPerBubble(bubbleSize / m_BlockSize), m_Bubbles(label), m_FreeList(nullptr), m_Label(label)
{
    // A block handed out of such a bubble would run past its end.
    if (m_BlocksPerBubble < 1)
        ErrorString(FormatString("Memory pool '%s' refused: its bubble of %d bytes cannot hold one block of %d bytes",
                                 name != nullptr ? name : "", bubbleSize, m_BlockSize)
                        .c_str());
}

// Frees whole bubbles without looking at single blocks: those still handed out become invalid, and
// no destructor runs for objects inside them.
MemoryPool::~MemoryPool()
{
    for (void* bubble : m_Bubbles)
        FreeWithLabel(bubble, m_Label);
    m_Bubbles.clear_dealloc();
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > (size_t)m_BlockSize)
    {
        ReportLogMessage(FormatString("requested larger amount than block size! requested: %d, blocksize: %d", (int)size,
                                      m_BlockSize)
                             .c_str(),
                         0, "", __LINE__, kLogModeError, 0, 0);
        return nullptr;
    }
    if (m_FreeList == nullptr)
    {
        AddBubble();
        // Still empty when the bubble could not be allocated or cannot hold even one block.
        if (m_FreeList == nullptr)
            return nullptr;
    }
    void* block = m_FreeList;
    m_FreeList = NextFreeBlock(block);
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    // The link overwrites the start of the block, so its contents are lost at once. The block
    // freed last is the next one handed out.
    NextFreeBlock(block) = m_FreeList;
    m_FreeList = block;
}

void MemoryPool::AddBubble()
{
    if (m_BlocksPerBubble < 1)
        return;
    char* bubble = static_cast<char*>(MallocWithLabel((size_t)m_BubbleSize, 16, m_Label, kAllocateOptionNone, "", __LINE__));
    if (bubble == nullptr)
    {
        ErrorString("out of memory!");
        return;
    }
    m_Bubbles.push_back(bubble);

    // Blocks come out in address order; the last one links to the old list head.
    int blocks = m_BlocksPerBubble;
    // With three blocks this links 0 to 1 and 1 to 2; the statement after the loop links 2 to the
    // old head.
    for (int i = 0; i < blocks - 1; ++i)
        NextFreeBlock(bubble + (size_t)i * m_BlockSize) = bubble + (size_t)(i + 1) * m_BlockSize;
    NextFreeBlock(bubble + (size_t)(blocks - 1) * m_BlockSize) = m_FreeList;
    m_FreeList = bubble;
}

// The list takes ownership: cleanup destroys the pool and frees it under kMemPoolAlloc, so it must
// be an engine heap object, entered once and not deleted elsewhere. While no list exists the call
// has no effect, and the pool stays with the caller.
void RegisterMemoryPool(MemoryPool* pool)
{
    if (s_MemoryPools != nullptr)
        s_MemoryPools->push_back(pool);
}

void InitializeMemoryPoolList()
{
    void* memory = MallocWithLabel(sizeof(MemoryPoolList), 16, kMemPoolAlloc, kAllocateOptionNone, "", __LINE__);
    s_MemoryPools = new (memory) MemoryPoolList();
}

void CleanupMemoryPoolList()
{
    if (s_MemoryPools == nullptr)
        return;
    for (MemoryPool*& pool : *s_MemoryPools)
    {
        // The destructor returns the bubbles first, since it needs the pool's own fields; only
        // then is the memory of the pool object freed.
        pool->~MemoryPool();
        FreeWithLabel(pool, kMemPoolAlloc);
        pool = nullptr;
    }
    s_MemoryPools->~MemoryPoolList();
    FreeWithLabel(s_MemoryPools, kMemPoolAlloc);
    // Later registrations become no-ops and the count reads 0.
    s_MemoryPools = nullptr;
}

size_t GetRegisteredMemoryPoolCount()
{
    return s_MemoryPools != nullptr ? s_MemoryPools->size() : 0;
}

// Gives null for an index past the end as well as when there is no list.
MemoryPool* GetRegisteredMemoryPool(size_t index)
{
    return s_MemoryPools != nullptr && index < s_MemoryPools->size() ? (*s_MemoryPools)[index] : nullptr;
}
