// The program's global operator new and delete, routed through the memory manager under
// "NewDelete". Linked into a program as a whole archive by the programs that opt in.
//
// A failed new prints the out-of-memory report and then throws std::bad_alloc: returning
// null from a throwing new would let the caller construct into null. The sized and
// aligned forms are replaced as well, so that no block ever crosses between this heap and
// another runtime's operator delete.

#include <cstddef>
#include <new>

#include "Runtime/Core/Allocator/MemoryManager.h"

namespace
{
const int kNewAlignment = 16;

inline void* NewOrThrow(size_t size, int alignment, const char* file)
{
    void* block = GetMemoryManager().Allocate(size != 0 ? size : 4, alignment, kMemNewDelete, kAllocateOptionNone,
                                              file, 0);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

inline void* NewOrNull(size_t size, int alignment, const char* file) noexcept
{
    return GetMemoryManager().Allocate(size, alignment, kMemNewDelete, kAllocateOptionNone, file, 0);
}

inline void Delete(void* block) noexcept
{
    GetMemoryManager().Deallocate(block, kMemNewDelete);
}

inline int AlignmentOf(std::align_val_t alignment)
{
    return (size_t)alignment > (size_t)kNewAlignment ? (int)alignment : kNewAlignment;
}
}

void* operator new(size_t size)
{
    return NewOrThrow(size, kNewAlignment, "Overloaded New");
}

void* operator new[](size_t size)
{
    return NewOrThrow(size, kNewAlignment, "Overloaded New[]");
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return NewOrNull(size, kNewAlignment, "Overloaded New");
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewOrNull(size, kNewAlignment, "Overloaded New[]");
}

void* operator new(size_t size, std::align_val_t alignment)
{
    return NewOrThrow(size, AlignmentOf(alignment), "Overloaded New");
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return NewOrThrow(size, AlignmentOf(alignment), "Overloaded New[]");
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewOrNull(size, AlignmentOf(alignment), "Overloaded New");
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewOrNull(size, AlignmentOf(alignment), "Overloaded New[]");
}

void operator delete(void* block) noexcept
{
    Delete(block);
}

void operator delete[](void* block) noexcept
{
    Delete(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Delete(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Delete(block);
}

void operator delete(void* block, size_t) noexcept
{
    Delete(block);
}

void operator delete[](void* block, size_t) noexcept
{
    Delete(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    Delete(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    Delete(block);
}

void operator delete(void* block, size_t, std::align_val_t) noexcept
{
    Delete(block);
}

void operator delete[](void* block, size_t, std::align_val_t) noexcept
{
    Delete(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Delete(block);
}

void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Delete(block);
}
