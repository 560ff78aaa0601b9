#pragma once
// The thin layer over the system heap under the engine's heap allocators. Each block has
// a 16-byte prefix whose first word holds the block's size; callers see the address after
// the prefix. Every operation gives null when the system heap does.

#include <cstddef>

struct LowLevelAllocator
{
    static const size_t kPrefixSize = 16;

    static void* Malloc(size_t size);
    // Zeroed; a count and size whose product overflows give null.
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* block, size_t size);
    // Null is ignored.
    static void Free(void* block);

    static size_t GetSize(const void* block);
};
