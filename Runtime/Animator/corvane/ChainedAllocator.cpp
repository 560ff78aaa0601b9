/*
 * Hands out memory by moving a position forward through the last block of a linked chain, adding a
 * block when a request does not fit. Space left in an earlier block is not returned to, since only
 * the tail is tried. Reset frees the whole chain at once, which ends the life of everything handed
 * out. A failed block allocation leaves the chain as it was.
 */
#include "Runtime/Animator/corvane/ChainedAllocator.h"

#include <algorithm>

#include "Runtime/Core/Allocator/MemoryManager.h"

namespace corvane
{
namespace memory
{
namespace
{
const size_t kBlockAlignment = 16;
// The header and the worst slack before the usable area's 16-byte boundary.
const size_t kBlockOverhead = 3 * sizeof(uint64_t) + kBlockAlignment - 1;
} // namespace

ChainedAllocator::Block* ChainedAllocator::MakeBlock(size_t capacity)
{
    // Without this test the sum could wrap round to a tiny request.
    if (capacity > SIZE_MAX - kBlockOverhead)
        return nullptr;
    uint8_t* memory = static_cast<uint8_t*>(
        MallocWithLabel(capacity + kBlockOverhead, (int)kBlockAlignment, kMemAnimation, kAllocateOptionNone, __FILE__, __LINE__));
    if (memory == nullptr)
        return nullptr;
    Block* block = reinterpret_cast<Block*>(memory);
    const uintptr_t afterHeader = reinterpret_cast<uintptr_t>(memory) + sizeof(Block);
    block->next = nullptr;
    // With an 8-byte-pointer header of 24 bytes, memory at 0x1000 has its header end at 0x1018 and
    // its usable area start at 0x1020.
    block->start = memory + ((afterHeader + kBlockAlignment - 1) & ~(uintptr_t)(kBlockAlignment - 1)) -
                   reinterpret_cast<uintptr_t>(memory);
    block->capacity = capacity;
    return block;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    if (m_Head == nullptr)
    {
        // The first block has the standard size even for a larger request, which then fails the
        // fit test and gets a second block.
        Block* first = MakeBlock((size_t)m_BlockSize);
        if (first == nullptr)
            return nullptr;
        m_Head = m_Tail = first;
        m_Position = first->start;
    }
    const uintptr_t position = reinterpret_cast<uintptr_t>(m_Position);
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Tail->start) + m_Tail->capacity;
    // The test asks for the worst slack, so that the rounded result always fits.
    const bool fits = size <= end - position && alignment - 1 <= end - position - size;
    if (!fits)
    {
        // A usable area starts on 16 bytes: a larger alignment needs its slack in the block too,
        // or the rounded result would run past the block's end.
        size_t capacity = std::max((size_t)m_BlockSize, size);
        if (alignment > kBlockAlignment)
        {
            if (capacity > SIZE_MAX - alignment)
                return nullptr;
            // From a 16-byte boundary, rounding up to 64 skips at most 48 bytes, so 1000 bytes
            // need 1048.
            capacity = std::max((size_t)m_BlockSize, size + alignment - kBlockAlignment);
        }
        Block* added = MakeBlock(capacity);
        if (added == nullptr)
            return nullptr;
        m_Tail->next = added;
        m_Tail = added;
        m_Position = added->start;
    }
    // The mask rounds correctly only for alignments that are powers of two.
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(m_Position) + alignment - 1) & ~(uintptr_t)(alignment - 1);
    uint8_t* result = m_Position + (aligned - reinterpret_cast<uintptr_t>(m_Position));
    m_Position = result + size;
    return result;
}

// Reserves room ahead of use. A first block gets exactly the size asked for, later ones at least
// m_BlockSize. Failure is silent, and Allocate then adds blocks as it needs them.
void ChainedAllocator::AddBlock(size_t size)
{
    if (size == 0)
        return;
    Block* added = MakeBlock(m_Head == nullptr ? size : std::max((size_t)m_BlockSize, size));
    if (added == nullptr)
        return;
    if (m_Head == nullptr)
        m_Head = added;
    else
        m_Tail->next = added;
    m_Tail = added;
    m_Position = added->start;
}

void ChainedAllocator::Reset()
{
    Block* block = m_Head;
    while (block != nullptr)
    {
        // The link lives inside the block, so it is read before the block is freed.
        Block* next = block->next;
        FreeWithLabel(block, kMemAnimation);
        block = next;
    }
    m_Head = m_Tail = nullptr;
    m_Position = nullptr;
}

const ChainedAllocator::Block* ChainedAllocator::BlockAt(size_t index) const
{
    const Block* block = m_Head;
    for (size_t i = 0; block != nullptr && i < index; ++i)
        block = block->next;
    return block;
}

size_t ChainedAllocator::GetBlockCount() const
{
    size_t count = 0;
    for (const Block* block = m_Head; block != nullptr; block = block->next)
        ++count;
    return count;
}

// Counts usable bytes without header or slack; 0 past the last block.
size_t ChainedAllocator::GetBlockCapacity(size_t index) const
{
    const Block* block = BlockAt(index);
    return block != nullptr ? (size_t)block->capacity : 0;
}

const uint8_t* ChainedAllocator::GetBlockStart(size_t index) const
{
    const Block* block = BlockAt(index);
    return block != nullptr ? block->start : nullptr;
}
} // namespace memory
} // namespace corvane
