#pragma once
// System-heap blocks with a size header, and a pointer table that answers in constant
// time whether a block is one of this allocator's own. Any thread may allocate, free and
// ask: the system heap calls run outside the lock, the statistics and the table inside.

#include "Runtime/Core/Allocator/AllocationPointerTable.h"
#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

template <class LLAllocator>
class OrmelDefaultAllocator : public BaseAllocator
{
public:
    explicit OrmelDefaultAllocator(const char* name);
    ~OrmelDefaultAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* block, size_t size, int alignment) override;
    void Deallocate(void* block) override;
    // True only at the start of a live block.
    bool Contains(const void* address) override;
    size_t GetBlockSize(const void* block) const override;
    void* QueryBlockHeader(const void* block) override;

private:
    void RegisterAllocation(const void* block, size_t size);
    void UnregisterAllocation(const void* block, size_t size);

    AllocationPointerTable m_Table;
    Mutex m_Mutex;
};
