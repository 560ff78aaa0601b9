/*
 * Keeps one record per graphics allocation key in a process-wide map, so that a second
 * registration can be reported with both call sites. The functions that read or change the map
 * hold one mutex while they do so, and the first of them to run creates the map. The map's nodes
 * come from the engine's own allocator under the memory profiler's label.
 */
#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"

#include <functional>
#include <map>
#include <new>

#include "Runtime/Core/Allocator/STLAllocator.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
typedef std::map<uint64_t, GpuAllocationRecord, std::less<uint64_t>,
                 stl_allocator<std::pair<const uint64_t, GpuAllocationRecord>, kMemMemoryProfiler>>
    GpuAllocationMap;

// A function-local static, so the mutex is built at the first call, even one made while other
// globals are still being constructed.
Mutex& GpuRegistryMutex()
{
    static Mutex mutex;
    return mutex;
}

GpuAllocationMap* s_GpuAllocations = nullptr;

// Made on first use, on the profiler's label like its records.
GpuAllocationMap& GpuAllocations()
{
    // The caller must hold the registry mutex: without it two threads could both see null and
    // build two maps.
    if (s_GpuAllocations == nullptr)
    {
        void* memory = MallocWithLabel(sizeof(GpuAllocationMap), 16, kMemMemoryProfiler, kAllocateOptionNone, "",
                                       __LINE__);
        s_GpuAllocations = new (memory) GpuAllocationMap();
    }
    return *s_GpuAllocations;
}
}

void RegisterGpuMemory(uint64_t key, uint64_t size, const void* owner, const char* file, int line)
{
    MutexAutoLock lock(GpuRegistryMutex());
    GpuAllocationMap& allocations = GpuAllocations();
    GpuAllocationMap::iterator found = allocations.find(key);
    if (found != allocations.end())
    {
        // The first record wins: the new size and owner are dropped, and the message names both
        // call sites.
        const GpuAllocationRecord& recorded = found->second;
        ErrorString(FormatString("allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
                                 (void*)(uintptr_t)key, recorded.file, recorded.line, (int)recorded.size, file, line,
                                 (int)size)
                        .c_str());
        return;
    }
    GpuAllocationRecord record = {size, owner != nullptr ? owner : (const void*)(uintptr_t)key, file, line};
    allocations.emplace(key, record);
}

void ReregisterGpuMemory(uint64_t key, uint64_t size, const void* owner, const char* file, int line)
{
    MutexAutoLock lock(GpuRegistryMutex());
    const GpuAllocationRecord record = {size, owner != nullptr ? owner : (const void*)(uintptr_t)key, file, line};
    GpuAllocationMap& allocations = GpuAllocations();
    GpuAllocationMap::iterator found = allocations.find(key);
    if (found != allocations.end())
        found->second = record;
    else
        allocations.emplace(key, record);
}

void UnregisterGpuMemory(uint64_t key)
{
    if (key == 0)
        return;
    MutexAutoLock lock(GpuRegistryMutex());
    // Erasing a key that has no record changes nothing.
    GpuAllocations().erase(key);
}

bool FindGpuMemory(uint64_t key, GpuAllocationRecord& record)
{
    MutexAutoLock lock(GpuRegistryMutex());
    GpuAllocationMap& allocations = GpuAllocations();
    GpuAllocationMap::iterator found = allocations.find(key);
    if (found == allocations.end())
        return false;
    // Copied under the lock, so the caller's record stays valid after another thread unregisters
    // the key.
    record = found->second;
    return true;
}
