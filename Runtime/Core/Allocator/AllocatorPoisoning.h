#pragma once
// Under AddressSanitizer the engine's own heaps mark the memory they hold but have not
// handed out, and the bookkeeping words around each block, as unaddressable; overflows
// and uses after free inside them are then caught like those of the system heap. Without
// the sanitizer these are no-ops.

#include <cstddef>

#include "Runtime/Core/Sanitizers.h"

#if ORMEL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
// For the few functions that read and write an allocator's own words inside poisoned memory.
#define ORMEL_NO_SANITIZE_ADDRESS __attribute__((no_sanitize_address))
inline void PoisonMemory(const void* memory, size_t size)
{
    if (size != 0)
        ASAN_POISON_MEMORY_REGION(memory, size);
}
inline void UnpoisonMemory(const void* memory, size_t size)
{
    if (size != 0)
        ASAN_UNPOISON_MEMORY_REGION(memory, size);
}
#else
#define ORMEL_NO_SANITIZE_ADDRESS
inline void PoisonMemory(const void*, size_t)
{
}
inline void UnpoisonMemory(const void*, size_t)
{
}
#endif
