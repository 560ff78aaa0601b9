/*
 * Bumps blocks upward through one buffer, each behind a header that links to the block below, so
 * the blocks form a chain from m_Top down to null. Freeing the top follows that chain past blocks
 * already marked freed, while freeing a lower block only marks it. Requests that do not fit go to
 * the overflow allocator, and the address alone tells later calls which side owns a block. The
 * peak of the overflow decides how far FrameMaintenance grows the buffer once both sides are
 * empty.
 */
#include "Runtime/Core/Allocator/StackAllocator.h"

#include <cstring>

#include "Runtime/Core/Allocator/AllocatorPoisoning.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"

namespace
{
// The 16 bytes in front of every stack block: the previous top, then the size word
// (size << 1 | freed).
const size_t kHeaderSize = 16;
// The size shares a 32-bit word with the freed bit, which leaves it 31 bits: a live block of 100
// bytes stores 200, a freed one 201.
const size_t kMaxStackBlockSize = (size_t(1) << 31) - 1;

// Only the user bytes of a block are unpoisoned, so its header stays poisoned and these accessors
// have to be exempt from the address sanitizer.
ORMEL_NO_SANITIZE_ADDRESS inline char* PreviousTop(const char* user)
{
    return *(char* const*)(user - 16);
}

ORMEL_NO_SANITIZE_ADDRESS inline uint32_t SizeWord(const char* user)
{
    return *(const uint32_t*)(user - 8);
}

ORMEL_NO_SANITIZE_ADDRESS inline void WriteHeader(char* user, char* previousTop, uint32_t sizeWord)
{
    *(char**)(user - 16) = previousTop;
    *(uint32_t*)(user - 8) = sizeWord;
}

ORMEL_NO_SANITIZE_ADDRESS inline void SetSizeWord(char* user, uint32_t sizeWord)
{
    *(uint32_t*)(user - 8) = sizeWord;
}

inline size_t SizeOf(const char* user) { return SizeWord(user) >> 1; }
inline bool IsFreed(const char* user) { return (SizeWord(user) & 1) != 0; }

// The alignment must be a power of two: 37 aligned to 16 gives (37 + 15) with the low four bits
// cleared, 48.
inline uintptr_t AlignUp(uintptr_t value, size_t alignment) { return (value + alignment - 1) & ~(uintptr_t)(alignment - 1); }

// Headers hold pointers, so stack blocks are at least 16-aligned.
inline int StackAlignment(int alignment) { return alignment < 16 ? 16 : alignment; }
}

StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name), m_Block(nullptr), m_BlockSize(blockSize), m_Top(nullptr), m_OverflowInUse(0), m_OverflowPeak(0)
{
    m_Block = (char*)LowLevelAllocator::Malloc(blockSize);
    // Without a buffer the size is 0, InBlock is false for every address, and all requests go to
    // the overflow allocator.
    if (m_Block == nullptr)
        m_BlockSize = 0;
    PoisonMemory(m_Block, m_BlockSize);
    m_ReservedBytes.Set(m_BlockSize);
}

StackAllocator::~StackAllocator()
{
    LowLevelAllocator::Free(m_Block);
}

BaseAllocator* StackAllocator::GetOverflowAllocator()
{
    return GetMemoryManager().GetAllocator(kMemTempOverflow);
}

char* StackAllocator::EndOfStack() const
{
    return m_Top != nullptr ? m_Top + SizeOf(m_Top) : m_Block;
}

void* StackAllocator::AllocateOverflow(size_t size, int alignment)
{
    BaseAllocator* overflow = GetOverflowAllocator();
    void* block = overflow->Allocate(size, MemoryManager::RaiseAlignment(alignment));
    if (block != nullptr)
    {
        // Counts the size the overflow allocator reports, not the requested one, because
        // Deallocate can only subtract the reported size.
        m_OverflowInUse += (int64_t)overflow->GetBlockSize(block);
        if (m_OverflowInUse > m_OverflowPeak)
            m_OverflowPeak = m_OverflowInUse;
    }
    return block;
}

void* StackAllocator::Allocate(size_t size, int alignment)
{
    alignment = StackAlignment(alignment);
    if (size <= kMaxStackBlockSize && m_Block != nullptr)
    {
        char* aligned = (char*)AlignUp((uintptr_t)EndOfStack(), (size_t)alignment);
        // The header area is rounded up to the alignment so that the user address stays aligned,
        // with the header in its last 16 bytes. For 20 bytes at alignment 16 the area is 16 and
        // need is (20 + 15 + 16) rounded down to 48; at alignment 64 the area is 64.
        size_t headerArea = AlignUp(kHeaderSize, (size_t)alignment);
        size_t need = (size + (size_t)(alignment - 1) + headerArea) & ~(size_t)(alignment - 1);
        size_t offset = (size_t)(aligned - m_Block);
        // Aligning can step past the end of the buffer, so the offset is compared first; otherwise
        // the unsigned subtraction would wrap to a huge remainder.
        if (offset < m_BlockSize && m_BlockSize - offset >= need)
        {
            char* user = aligned + headerArea;
            WriteHeader(user, m_Top, (uint32_t)(size << 1));
            m_Top = user;
            UnpoisonMemory(user, size);
            RegisterAllocationStatistics(size, kHeaderSize);
            return user;
        }
    }
    return AllocateOverflow(size, alignment);
}

void StackAllocator::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    char* user = (char*)block;
    if (!InBlock(user))
    {
        BaseAllocator* overflow = GetOverflowAllocator();
        // The size must be asked for while the overflow allocator still owns the block.
        m_OverflowInUse -= (int64_t)overflow->GetBlockSize(user);
        overflow->Deallocate(user);
        return;
    }

    size_t size = SizeOf(user);
    UnregisterAllocationStatistics(size, kHeaderSize);
    PoisonMemory(user, size);
    if (user == m_Top)
    {
        // With A, B and C stacked, freeing B only marks it; freeing C then moves the top to B,
        // finds it marked, and goes on to A.
        m_Top = PreviousTop(user);
        while (m_Top != nullptr && IsFreed(m_Top))
            m_Top = PreviousTop(m_Top);
    }
    else
    {
        SetSizeWord(user, SizeWord(user) | 1u);
    }
}

void* StackAllocator::Reallocate(void* block, size_t size, int alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);
    alignment = StackAlignment(alignment);
    char* user = (char*)block;

    if (!InBlock(user))
    {
        BaseAllocator* overflow = GetOverflowAllocator();
        size_t oldBlockSize = overflow->GetBlockSize(user);
        void* moved = overflow->Reallocate(user, size, MemoryManager::RaiseAlignment(alignment));
        if (moved != nullptr)
        {
            m_OverflowInUse += (int64_t)overflow->GetBlockSize(moved) - (int64_t)oldBlockSize;
            if (m_OverflowInUse > m_OverflowPeak)
                m_OverflowPeak = m_OverflowInUse;
        }
        return moved;
    }

    size_t oldSize = SizeOf(user);
    // Signed, because the aligned end may lie beyond the buffer; that counts as no room. Measuring
    // from the aligned end can understate the space behind the top but not overstate it.
    ptrdiff_t room = (ptrdiff_t)m_BlockSize -
                     (ptrdiff_t)(AlignUp((uintptr_t)EndOfStack(), (size_t)alignment) - (uintptr_t)m_Block);
    size_t free = room > 0 ? (size_t)room : 0;
    bool aligned = ((uintptr_t)user % (uintptr_t)alignment) == 0;
    // Only the top may grow in place, since other blocks start right behind a lower one; any block
    // may shrink. A top of 100 bytes with 150 free can become 200 (150 + 100 > 200). An address
    // that misses the new alignment forces a move.
    if ((user == m_Top || oldSize >= size) && aligned && free + oldSize > size && size <= kMaxStackBlockSize)
    {
        SetSizeWord(user, (uint32_t)(size << 1) | (SizeWord(user) & 1u));
        // The overhead is 0 in both calls because the header stays and is still counted from
        // Allocate.
        UnregisterAllocationStatistics(oldSize, 0);
        RegisterAllocationStatistics(size, 0);
        // Poisoning the old range before opening the new one leaves the cut-off tail poisoned:
        // going from 100 to 40 bytes closes the last 60.
        PoisonMemory(user, oldSize);
        UnpoisonMemory(user, size);
        return user;
    }

    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, user, oldSize < size ? oldSize : size);
    // If the copy went on top of the stack, the old block lies below it and is only marked; if it
    // went to the overflow, an old top is popped at once.
    Deallocate(user);
    return moved;
}

bool StackAllocator::Contains(const void* address)
{
    if (HoldsOnStack(address))
        return true;
    return GetOverflowAllocator()->Contains(address);
}

size_t StackAllocator::GetBlockSize(const void* block) const
{
    if (InBlock(block))
        return SizeOf((const char*)block);
    return GetOverflowAllocator()->GetBlockSize(block);
}

void StackAllocator::FrameMaintenance(bool)
{
    // Growing replaces the buffer without copying, so nothing may be live, and without a recorded
    // overflow there is no reason to grow.
    if (m_Top != nullptr || m_OverflowInUse != 0 || m_OverflowPeak == 0)
        return;
    size_t wanted = (size_t)m_OverflowPeak + m_BlockSize;
    size_t grown = 1;
    // Doubles up to 2 MiB, then adds 1 MiB at a time: a wanted size of 3,000,000 passes 2,097,152
    // and stops at 3,145,728.
    while (grown < wanted)
        grown = grown <= 1048576 ? grown * 2 : grown + 1048576;

    LowLevelAllocator::Free(m_Block);
    m_Block = (char*)LowLevelAllocator::Malloc(grown);
    m_BlockSize = m_Block != nullptr ? grown : 0;
    PoisonMemory(m_Block, m_BlockSize);
    m_ReservedBytes.Set(m_BlockSize);
    m_OverflowInUse = 0;
    m_OverflowPeak = 0;
}

void StackAllocator::SetBlockSize(size_t size)
{
    // Moving the block under live allocations would leave their owners pointing at freed memory.
    if (!IsEmpty())
        return;
    char* block = (char*)LowLevelAllocator::Realloc(m_Block, size);
    if (block == nullptr)
        return;
    m_Block = block;
    m_BlockSize = size;
    PoisonMemory(m_Block, m_BlockSize);
    m_ReservedBytes.Set(m_BlockSize);
}
