#pragma once
// Every block the engine takes or gives back passes through the one MemoryManager, and
// every such call names a MemoryLabel that selects the allocator.
//
// The manager exists before the program's entry point: the first allocation anywhere
// builds it, serving everything from the fallback heap. Registering the main thread
// (InitializeMemoryManagerThread after Thread::SetCurrentThreadAsMainThread) builds the
// real allocators and binds them to the labels; unregistering the main thread at process
// exit returns every label to the fallback for good.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Allocator/MemoryLabel.h"

class BaseAllocator;
class StackAllocator;
template <class Allocator>
class TLSAllocator;
template <class LLAllocator>
class DynamicHeapAllocator;
struct LowLevelAllocator;

// Allocation options.
enum : uint32_t
{
    kAllocateOptionNone = 0,
    // A failed request gives null without the out-of-memory report.
    kAllocateOptionQuiet = 1
};

class MemoryManager
{
public:
    static constexpr int kMaxAllocators = 16;
    static constexpr size_t kMainThreadTempBlockSize = 524288;
    static constexpr size_t kThreadTempBlockSize = 65536;

    MemoryManager();

    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    void* Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options = kAllocateOptionNone,
                   const char* file = "", int line = 0);
    void Deallocate(void* block, MemoryLabel label);
    void* Reallocate(void* block, size_t size, int alignment, MemoryLabel label,
                     uint32_t options = kAllocateOptionNone, const char* file = "", int line = 0);

    // The label's allocator; null for "no label" and for custom labels nothing registered.
    BaseAllocator* GetAllocator(MemoryLabel label) const;
    BaseAllocator* FindOwningAllocator(const void* block) const;

    // Registers the calling thread: its stack allocator for "TempAlloc" (stackSize 0 takes
    // the default). The main thread's first registration builds the allocators.
    void ThreadInitialize(size_t stackSize = 0);
    // Unregisters the calling thread; on the main thread it also shuts the allocators down.
    void ThreadCleanup();
    void FrameMaintenance(bool cleanup);

    void ReportOutOfMemory(size_t size, int alignment, MemoryLabel label, int line, const char* file);
    // Appends the overview of the listed allocators to text (a TempString).
    template <class String>
    void AppendMemoryOverview(String& text) const;

    bool IsActive() const { return m_Active.load(std::memory_order_relaxed); }
    bool IsSetUpDone() const { return m_SetUpDone; }
    int GetAllocatorCount() const { return m_AllocatorCount; }
    BaseAllocator* GetAllocatorAt(int index) const { return m_Allocators[index]; }
    BaseAllocator* GetFallbackAllocator() const;
    TLSAllocator<StackAllocator>* GetThreadTempAllocator() const { return m_TempThreadAllocator; }

    // Alignments become a multiple of 16: 1 to 16 give 16, 17 to 32 give 32.
    static int RaiseAlignment(int alignment) { return (int)((((uint32_t)alignment - 1) | 15u) + 1); }

private:
    void BuildAllocators();
    void DeallocateByOwner(void* block);
    // The allocator that serves a request: labels without one are served under "Default".
    BaseAllocator* RequestAllocator(MemoryLabel label) const;

    int m_AllocatorCount;
    bool m_SetUpDone;
    // Read by every thread; changed only at set-up and at shutdown.
    std::atomic<bool> m_Active;
    TLSAllocator<StackAllocator>* m_TempThreadAllocator;
    DynamicHeapAllocator<LowLevelAllocator>* m_FallbackAllocator;
    BaseAllocator* m_Allocators[kMaxAllocators];
    BaseAllocator* m_LabelAllocators[kMemLabelCount];
};

// The process-wide manager, built on first use.
MemoryManager& GetMemoryManager();

// Allocation entry points. Call sites pass their source line and an empty file name.
void* NewWithLabel(size_t size, MemoryLabel label, int alignment, const char* file, int line);
void* MallocWithLabel(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line);
void* ReallocWithLabel(void* block, size_t size, int alignment, MemoryLabel label, uint32_t options,
                       const char* file, int line);
// Null is ignored.
void FreeWithLabel(void* block, MemoryLabel label);
// Gives back the memory of an object whose constructor failed after NewWithLabel.
void DeleteWithLabel(void* block, MemoryLabel label);

void InitializeMemoryManagerThread();
void CleanupMemoryManagerThread();
// Resizes the calling thread's temporary block; the thread must hold no temporary blocks.
void ThreadStackAllocatorMaintenance(size_t size);
