#pragma once
// The runtime allocator of the animator's records: each allocation goes to the memory
// manager under one label with the alignment asked for and comes back on its own.

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"

namespace corvane
{
namespace memory
{
class CorvaneAllocator : public Allocator
{
public:
    explicit CorvaneAllocator(MemoryLabel label) : m_Label(label) {}
    void* Allocate(size_t size, size_t alignment) override;
    // Null is ignored.
    void Deallocate(void* pointer) override;
    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};
} // namespace memory
} // namespace corvane
