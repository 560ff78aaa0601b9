#pragma once
// Small helpers of the runtime's record creation: a record or a zeroed array from a runtime
// allocator, with a flag that a whole creation shares, so that it can go on after the first
// failure without allocating more and then give back what it took.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "Runtime/Animator/corvane/Allocator.h"

namespace corvane
{
namespace records
{
// A default record; null, and failed set, when the allocator has no room (null at once when
// failed is set already).
template <class T>
T* NewRecord(memory::Allocator& allocator, size_t alignment, bool& failed)
{
    if (failed)
        return nullptr;
    void* memory = allocator.Allocate(sizeof(T), alignment);
    if (memory == nullptr)
    {
        failed = true;
        return nullptr;
    }
    return new (memory) T();
}

// count zeroed elements; null for 0, and likewise on failure.
template <class T>
T* NewZeroedArray(memory::Allocator& allocator, uint32_t count, size_t alignment, bool& failed)
{
    if (count == 0 || failed)
        return nullptr;
    T* values = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignment));
    if (values == nullptr)
        failed = true;
    else
        std::memset(static_cast<void*>(values), 0, sizeof(T) * count);
    return values;
}

inline void Free(void* pointer, memory::Allocator& allocator)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}
} // namespace records
} // namespace corvane
