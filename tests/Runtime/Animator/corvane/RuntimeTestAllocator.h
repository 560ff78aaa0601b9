#pragma once
// A runtime allocator for tests that keeps how many of its blocks are still out, so that a
// test can show every record it made went back.

#include <cstdlib>
#include <set>

#include "Runtime/Animator/corvane/Allocator.h"

namespace runtimetest
{
class CountingAllocator : public corvane::memory::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        const size_t align = alignment < sizeof(void*) ? sizeof(void*) : alignment;
        const size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
        void* block = std::aligned_alloc(align, rounded);
        if (block != nullptr)
            m_Blocks.insert(block);
        ++m_Allocations;
        return block;
    }
    void Deallocate(void* pointer) override
    {
        // A block this allocator never gave, or gave back already, is a fault of the caller.
        if (m_Blocks.erase(pointer) == 0)
            ++m_ForeignFrees;
        else
            std::free(pointer);
    }
    size_t Outstanding() const { return m_Blocks.size(); }
    int ForeignFrees() const { return m_ForeignFrees; }
    int Allocations() const { return m_Allocations; }

private:
    int m_Allocations = 0;
    std::set<void*> m_Blocks;
    int m_ForeignFrees = 0;
};
} // namespace runtimetest
