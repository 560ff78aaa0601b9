#pragma once
// The header that OrmelDefaultAllocator and DynamicHeapAllocator put in front of each
// block. The raw request is size + (A - 1) + 4 bytes for alignment A (a power of two, at
// least 16); the user block is the first A-aligned address 4 bytes or more into it. The
// word before the user block holds (size << 1) | (padding != 0), and the word before that
// the padding k when there is one, so that the raw block is found again at user - 4 - k.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Allocator/AllocatorPoisoning.h"

namespace AllocationHeader
{
// Sizes live in 31 bits of the header word.
const size_t kMaxSize = (size_t(1) << 31) - 1;
// Counted for every block whatever its padding: the header word and at most 15 bytes of
// padding at alignment 16.
const size_t kOverhead = 19;

inline size_t RawSize(size_t size, int alignment)
{
    return size + (size_t)alignment - 1 + 4;
}

inline size_t Padding(const void* raw, int alignment)
{
    return (size_t)(alignment - 1) - (((uintptr_t)raw + 3) % (uintptr_t)alignment);
}

ORMEL_NO_SANITIZE_ADDRESS inline void* Place(void* raw, size_t size, int alignment)
{
    size_t padding = Padding(raw, alignment);
    char* user = (char*)raw + 4 + padding;
    ((uint32_t*)user)[-1] = (uint32_t)(size << 1) | (padding != 0 ? 1u : 0u);
    if (padding != 0)
        ((uint32_t*)user)[-2] = (uint32_t)padding;
    return user;
}

ORMEL_NO_SANITIZE_ADDRESS inline size_t SizeOf(const void* user)
{
    return ((const uint32_t*)user)[-1] >> 1;
}

ORMEL_NO_SANITIZE_ADDRESS inline size_t PaddingOf(const void* user)
{
    const uint32_t* words = (const uint32_t*)user;
    return (words[-1] & 1u) ? words[-2] : 0;
}

inline void* RawFromUser(const void* user)
{
    return (char*)user - 4 - PaddingOf(user);
}

// Leaves only the user bytes of a raw block addressable.
inline void PoisonAround(void* raw, size_t rawSize, const void* user, size_t size)
{
    PoisonMemory(raw, rawSize);
    UnpoisonMemory(user, size);
}
}
