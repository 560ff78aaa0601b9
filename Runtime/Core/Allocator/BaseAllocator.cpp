/*
 * Supplies the default behaviour of an allocator without optional features, and the counting that
 * derived allocators call when a block comes or goes. The defaults report no block size, no header
 * and no faults, and their thread and frame hooks do nothing.
 */
#include "Runtime/Core/Allocator/BaseAllocator.h"

BaseAllocator::BaseAllocator(const char* name) : m_Name(name), m_BlockCount(0)
{
}

BaseAllocator::~BaseAllocator()
{
}

// Null tells the caller that the block was not resized and is still its own.
void* BaseAllocator::Reallocate(void*, size_t, int)
{
    return nullptr;
}

bool BaseAllocator::IsReady()
{
    return true;
}

bool BaseAllocator::CheckIntegrity()
{
    return true;
}

bool BaseAllocator::CheckBlock()
{
    return true;
}

size_t BaseAllocator::GetUsedBytes() const
{
    return m_UsedBytes.Get();
}

size_t BaseAllocator::GetUsedBytesWithOverhead() const
{
    return m_UsedBytes.Get() + m_OverheadBytes.Get();
}

size_t BaseAllocator::GetReservedBytes() const
{
    return m_ReservedBytes.Get();
}

size_t BaseAllocator::GetPeakUsedBytes() const
{
    return m_PeakUsedBytes.Get();
}

void BaseAllocator::CountFreeBlocksBySize(int*, int)
{
}

void BaseAllocator::CountUsedBlocksBySize(int*, int)
{
}

size_t BaseAllocator::GetBlockSize(const void*) const
{
    return 0;
}

void* BaseAllocator::QueryBlockHeader(const void*)
{
    return nullptr;
}

const char* BaseAllocator::GetName() const
{
    return m_Name;
}

void BaseAllocator::ThreadInitialize(BaseAllocator*)
{
}

void BaseAllocator::ThreadCleanup()
{
}

void BaseAllocator::FrameMaintenance(bool)
{
}

// A plain load and store suffice because writers are serialised by the caller; two writers at once
// could lose an update. The peak follows requested bytes without overhead, and reserved bytes are
// left to the derived class.
void BaseAllocator::RegisterAllocationStatistics(size_t size, size_t overhead)
{
    m_UsedBytes.Add(size);
    m_OverheadBytes.Add(overhead);
    if (m_UsedBytes.Get() > m_PeakUsedBytes.Get())
        m_PeakUsedBytes.Set(m_UsedBytes.Get());
    m_BlockCount.store(m_BlockCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Needs the same amounts that were registered, since the unsigned counters would otherwise drift
// or wrap below zero. The peak stays: after 100 bytes come and go, used is 0 and peak still 100.
void BaseAllocator::UnregisterAllocationStatistics(size_t size, size_t overhead)
{
    m_UsedBytes.Subtract(size);
    m_OverheadBytes.Subtract(overhead);
    m_BlockCount.store(m_BlockCount.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
}
