/*
 * Holds no state: the label is part of the type, so any instance can free what another one of the
 * same label took.
 */
#pragma once
// A standard-library allocator that takes its memory under one label.

#include <cstddef>
#include <new>

#include "Runtime/Core/Allocator/MemoryManager.h"

template <class T, MemoryLabel Label>
class stl_allocator
{
public:
    typedef T value_type;

    template <class U>
    struct rebind
    {
        // The label is not a type argument, so the library cannot derive this rebind by itself.
        typedef stl_allocator<U, Label> other;
    };

    stl_allocator() noexcept = default;
    template <class U>
    stl_allocator(const stl_allocator<U, Label>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        // Without this test the product could wrap: with 8-byte elements, a count of 2^61 would
        // ask for 0 bytes.
        if (count > (size_t)-1 / sizeof(T))
            throw std::bad_alloc();
        void* block = MallocWithLabel(count * sizeof(T), alignof(T) > 16 ? (int)alignof(T) : 16, Label,
                                      kAllocateOptionNone, "", __LINE__);
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* block, size_t) noexcept { FreeWithLabel(block, Label); }

    template <class U>
    bool operator==(const stl_allocator<U, Label>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const stl_allocator<U, Label>&) const noexcept
    {
        return false;
    }
};
