/*
 * Requests go to the memory manager under the allocator's one label, so a block is freed under its
 * allocation label.
 */
#include "Runtime/Animator/corvane/CorvaneAllocator.h"

namespace corvane
{
namespace memory
{
void* CorvaneAllocator::Allocate(size_t size, size_t alignment)
{
    return NewWithLabel(size, m_Label, (int)alignment, __FILE__, __LINE__);
}

void CorvaneAllocator::Deallocate(void* pointer)
{
    if (pointer != nullptr)
        FreeWithLabel(pointer, m_Label);
}
} // namespace memory
} // namespace corvane
