#pragma once
// Short-lived memory of one thread: requests are bumped one after another in a fixed
// block and given back last-first; a block freed out of order is reclaimed once
// everything above it is gone. What does not fit goes to the allocator of "TempOverflow".
// Used by one thread only; it takes no lock.

#include <cstdint>

#include "Runtime/Core/Allocator/BaseAllocator.h"

class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* block, size_t size, int alignment) override;
    void Deallocate(void* block) override;
    bool Contains(const void* address) override;
    size_t GetBlockSize(const void* block) const override;
    // Grows an empty stack so that the overflow seen since the last growth would have fitted.
    void FrameMaintenance(bool cleanup) override;

    // The stack must be empty.
    void SetBlockSize(size_t size);

    // The allocator that takes what does not fit, looked up at each use.
    static BaseAllocator* GetOverflowAllocator();

    void* GetTop() const { return m_Top; }
    bool IsEmpty() const { return m_Top == nullptr; }
    bool InBlock(const void* address) const
    {
        return (const char*)address >= m_Block && (const char*)address < m_Block + m_BlockSize;
    }
    // True for the top, or inside the block while the stack holds anything: the blocks
    // this stack itself (not its overflow) can take back.
    bool HoldsOnStack(const void* block) const
    {
        return (block != nullptr && block == m_Top) || (m_Top != nullptr && InBlock(block));
    }
    const char* GetBlockStart() const { return m_Block; }
    size_t GetStackBlockSize() const { return m_BlockSize; }
    int64_t GetOverflowInUse() const { return m_OverflowInUse; }
    int64_t GetOverflowPeak() const { return m_OverflowPeak; }

private:
    char* EndOfStack() const;
    void* AllocateOverflow(size_t size, int alignment);

    char* m_Block;
    size_t m_BlockSize;
    char* m_Top;
    int64_t m_OverflowInUse;
    int64_t m_OverflowPeak;
};
