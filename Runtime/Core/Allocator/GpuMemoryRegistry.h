#pragma once
// The registry of graphics-side allocations (buffers and textures), which detects a
// second registration of the same key.

#include <cstddef>
#include <cstdint>

struct GpuAllocationRecord
{
    uint64_t size;
    const void* owner;
    const char* file;
    int line;
};

// A null owner records the key itself as the owner.
void RegisterGpuMemory(uint64_t key, uint64_t size, const void* owner, const char* file, int line);
// The key's record as a first registration makes it, replacing the one it has: storage that is
// specified again (a buffer refilled every frame) keeps its one record and costs no allocation.
void ReregisterGpuMemory(uint64_t key, uint64_t size, const void* owner, const char* file, int line);
// Key 0 does nothing.
void UnregisterGpuMemory(uint64_t key);
// The record of a key; false when the key is not registered.
bool FindGpuMemory(uint64_t key, GpuAllocationRecord& record);
