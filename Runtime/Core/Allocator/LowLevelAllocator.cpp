/*
 * Wraps the C heap functions, storing each block's size in front of it and keeping that prefix
 * poisoned while the caller holds the block. Finish turns a raw heap block into a caller's block,
 * and PrefixOf goes the other way. A block is unpoisoned before realloc or free sees it again.
 */
#include "Runtime/Core/Allocator/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>

#include "Runtime/Core/Allocator/AllocatorPoisoning.h"

namespace
{
ORMEL_NO_SANITIZE_ADDRESS void WriteSize(void* prefix, size_t size)
{
    *(uint64_t*)prefix = size;
}

// The prefix is normally poisoned when it is read, so an instrumented load would be reported as an
// error.
ORMEL_NO_SANITIZE_ADDRESS size_t ReadSize(const void* prefix)
{
    return (size_t) * (const uint64_t*)prefix;
}

void* Finish(void* prefix, size_t size)
{
    WriteSize(prefix, size);
    PoisonMemory(prefix, LowLevelAllocator::kPrefixSize);
    return (char*)prefix + LowLevelAllocator::kPrefixSize;
}

void* PrefixOf(const void* block)
{
    return (char*)block - LowLevelAllocator::kPrefixSize;
}

// The allocators above poison parts of their blocks; the system heap gets them back whole.
void UnpoisonWhole(void* block)
{
    UnpoisonMemory(PrefixOf(block), LowLevelAllocator::kPrefixSize + ReadSize(PrefixOf(block)));
}
}

void* LowLevelAllocator::Malloc(size_t size)
{
    // Keeps the sum below from wrapping round to a tiny request. A size of 100 asks the heap for
    // 116 bytes.
    if (size > SIZE_MAX - kPrefixSize)
        return nullptr;
    void* prefix = malloc(size + kPrefixSize);
    return prefix ? Finish(prefix, size) : nullptr;
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    size_t total;
    if (__builtin_mul_overflow(count, size, &total) || total > SIZE_MAX - kPrefixSize)
        return nullptr;
    void* prefix = calloc(1, total + kPrefixSize);
    return prefix ? Finish(prefix, total) : nullptr;
}

void* LowLevelAllocator::Realloc(void* block, size_t size)
{
    if (block == nullptr)
        return Malloc(size);
    if (size > SIZE_MAX - kPrefixSize)
        return nullptr;
    UnpoisonWhole(block);
    void* prefix = realloc(PrefixOf(block), size + kPrefixSize);
    if (prefix == nullptr)
    {
        // The old block still belongs to the caller, so its prefix is guarded again.
        PoisonMemory(PrefixOf(block), kPrefixSize);
        return nullptr;
    }
    // realloc carried the old size over in the prefix; Finish writes the new one.
    return Finish(prefix, size);
}

void LowLevelAllocator::Free(void* block)
{
    if (block == nullptr)
        return;
    UnpoisonWhole(block);
    free(PrefixOf(block));
}

size_t LowLevelAllocator::GetSize(const void* block)
{
    return ReadSize(PrefixOf(block));
}
