#pragma once
// The system heap itself, for the global operator new ("NewDelete"). It keeps no
// statistics. It remembers which blocks it handed out, so that ownership questions about
// other allocators' blocks never reach the system heap.

#include "Runtime/Core/Allocator/AllocationPointerTable.h"
#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name);
    ~IphoneNewLabelAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* block, size_t size, int alignment) override;
    void Deallocate(void* block) override;
    bool Contains(const void* address) override;
    // The system heap's usable size, so that a block moved to another label keeps its data.
    size_t GetBlockSize(const void* block) const override;

    virtual size_t GetSystemBlockSize(const void* block) const;

private:
    void Track(void* block);
    void Untrack(void* block);

    AllocationPointerTable m_Blocks;
    Mutex m_Mutex;
};
