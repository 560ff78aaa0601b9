/*
 * Routes allocations, reallocations and frees to an allocator chosen by label. At first the
 * fallback heap serves everything; the main thread's ThreadInitialize then builds the real
 * allocators, and its ThreadCleanup destroys them and returns to the fallback. Because a block may
 * come from an earlier phase or be freed under another label, a free can fall back on a search for
 * the block's owner. Temporary requests try the temporary allocator first and overflow to Default.
 */
#include "Runtime/Core/Allocator/MemoryManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "Runtime/Core/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Core/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"
#include "Runtime/Core/Allocator/OrmelDefaultAllocator.h"
#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Core/Allocator/TLSAllocator.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/TempString.h"

namespace
{
typedef OrmelDefaultAllocator<LowLevelAllocator> DefaultAllocator;
typedef DynamicHeapAllocator<LowLevelAllocator> FallbackAllocator;
typedef TLSAllocator<StackAllocator> TempThreadAllocator;

const size_t kArenaAlignment = 64;

// Rounds up to a multiple of 64, so that each object in the arena starts on an aligned address:
// 100 gives (100 + 63) & ~63 = 128, and 128 stays 128.
constexpr size_t ArenaSlot(size_t size)
{
    return (size + kArenaAlignment - 1) & ~(kArenaAlignment - 1);
}

// The manager and every allocator it builds live here: none of them is ever taken from
// the heap, so they work before any other initialisation and never call back into the
// manager for their own memory.
constexpr size_t kArenaSize = ArenaSlot(sizeof(MemoryManager)) + ArenaSlot(sizeof(FallbackAllocator)) +
                              ArenaSlot(sizeof(TempThreadAllocator)) + 4 * ArenaSlot(sizeof(DefaultAllocator)) +
                              ArenaSlot(sizeof(IphoneNewLabelAllocator));

alignas(kArenaAlignment) char s_Arena[kArenaSize];
size_t s_ArenaUsed = 0;

// Hands out consecutive slots that are never given back. An allocator added to BuildAllocators
// also needs its slot in kArenaSize, or the trap below fires.
void* ArenaAllocate(size_t size)
{
    size = ArenaSlot(size);
    // The set of allocators is fixed, so this cannot happen unless the arena's size is wrong.
    if (s_ArenaUsed + size > kArenaSize)
        __builtin_trap();
    void* memory = s_Arena + s_ArenaUsed;
    s_ArenaUsed += size;
    return memory;
}

template <class T, class... Arguments>
T* ArenaNew(Arguments... arguments)
{
    return new (ArenaAllocate(sizeof(T))) T(arguments...);
}

const size_t kReportLineSize = 10240;

// Each line of the report is formatted into a fixed buffer first; longer text is cut.
void AppendLine(TempString& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// vsnprintf returns the length the whole text would have had, not what it wrote. A 12000-character
// line is therefore cut to the 10239 characters that fit before the terminator.
void AppendLine(TempString& text, const char* format, ...)
{
    char line[kReportLineSize];
    va_list arguments;
    va_start(arguments, format);
    int length = vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    text.append(line, (size_t)length < sizeof(line) ? (size_t)length : sizeof(line) - 1);
}
}

// Leaves the manager usable at once, with each built-in label bound to the fallback heap. The
// fallback is not entered in m_Allocators, so the loops over that list (report, frame maintenance,
// shutdown) skip it and the owner search asks it separately.
MemoryManager::MemoryManager()
    : m_AllocatorCount(0)
    , m_SetUpDone(false)
    , m_Active(false)
    , m_TempThreadAllocator(nullptr)
    , m_FallbackAllocator(nullptr)
{
    for (BaseAllocator*& allocator : m_Allocators)
        allocator = nullptr;
    m_FallbackAllocator = ArenaNew<FallbackAllocator>(1048576u, (size_t)0, true, "ALLOC_FALLBACK");
    for (BaseAllocator*& allocator : m_LabelAllocators)
        allocator = m_FallbackAllocator;
}

MemoryManager& GetMemoryManager()
{
    // The static is only a pointer into the arena, so no destructor runs for the manager at
    // process exit and late frees still find it.
    static MemoryManager* manager = ArenaNew<MemoryManager>();
    return *manager;
}

BaseAllocator* MemoryManager::GetFallbackAllocator() const
{
    return m_FallbackAllocator;
}

// Called once, by the main thread's first registration. The order of entry in m_Allocators is the
// order of the owner search, and shutdown runs through it backwards.
void MemoryManager::BuildAllocators()
{
    m_TempThreadAllocator = ArenaNew<TempThreadAllocator>("ALLOC_TEMP_THREAD");

    BaseAllocator* defaultAllocator = ArenaNew<DefaultAllocator>("ALLOC_DEFAULT");
    m_Allocators[m_AllocatorCount++] = defaultAllocator;
    // Default goes into the whole table first; the assignments after this loop override single
    // labels, so they must stay below it.
    for (BaseAllocator*& allocator : m_LabelAllocators)
        allocator = defaultAllocator;
    m_LabelAllocators[kMemTempAlloc] = m_TempThreadAllocator;
    m_LabelAllocators[kMemStaticString] = m_FallbackAllocator;

    BaseAllocator* newDelete = ArenaNew<IphoneNewLabelAllocator>("IOS new_delete");
    m_Allocators[m_AllocatorCount++] = newDelete;
    m_LabelAllocators[kMemNewDelete] = newDelete;

    BaseAllocator* gameObject = ArenaNew<DefaultAllocator>("ALLOC_GAMEOBJECT");
    BaseAllocator* gfx = ArenaNew<DefaultAllocator>("ALLOC_GFX");
    BaseAllocator* profiler = ArenaNew<DefaultAllocator>("ALLOC_PROFILER");
    m_Allocators[m_AllocatorCount++] = gameObject;
    m_Allocators[m_AllocatorCount++] = gfx;
    m_Allocators[m_AllocatorCount++] = profiler;

    for (MemoryLabel label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                              kMemBatchedGeometry, kMemTexture})
        m_LabelAllocators[label] = gfx;
    m_LabelAllocators[kMemBaseObject] = gameObject;
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_LabelAllocators[label] = profiler;

    m_SetUpDone = true;
    // The last step: until the flag is set, Allocate goes to the fallback without looking at the
    // label table, which is only partly filled while this method runs.
    m_Active.store(true, std::memory_order_release);
}

BaseAllocator* MemoryManager::GetAllocator(MemoryLabel label) const
{
    if (label < kMemLabelCount)
        return m_LabelAllocators[label];
    // Nothing registers custom labels, so none has an allocator.
    return nullptr;
}

// Labels 86 and above get null from GetAllocator and are served by Default's allocator here.
BaseAllocator* MemoryManager::RequestAllocator(MemoryLabel label) const
{
    BaseAllocator* allocator = GetAllocator(label);
    return allocator != nullptr ? allocator : m_LabelAllocators[kMemDefault];
}

void* MemoryManager::Allocate(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file,
                              int line)
{
    alignment = RaiseAlignment(alignment);
    // This path neither looks at the options nor reports: a failure simply gives null.
    if (!IsActive())
        return m_FallbackAllocator->Allocate(size, alignment);

    if (label == kMemTempAlloc)
    {
        if (void* block = m_TempThreadAllocator->Allocate(size, alignment))
            return block;
        // The temporary allocator could not serve the request, so the block comes from Default.
        // Deallocate and Reallocate make the same switch, and an out-of-memory report then names
        // Default.
        label = kMemDefault;
    }

    void* block = RequestAllocator(label)->Allocate(size, alignment);
    if (block == nullptr && (options & kAllocateOptionQuiet) == 0)
        ReportOutOfMemory(size, alignment, label, line, file);
    return block;
}

void MemoryManager::Deallocate(void* block, MemoryLabel label)
{
    if (block == nullptr)
        return;
    // Before set-up and after shutdown the list is empty and there is no temporary allocator, so
    // the search can find only the fallback's blocks. A block that belonged to a destroyed
    // allocator is left alone without a message.
    if (!IsActive())
    {
        DeallocateByOwner(block);
        return;
    }
    if (label == kMemTempAlloc)
    {
        // A refusal means the block may be one that overflowed to Default when it was allocated.
        if (m_TempThreadAllocator->TryDeallocate(block))
            return;
        label = kMemDefault;
    }
    BaseAllocator* allocator = RequestAllocator(label);
    // The label is only a first guess. A block allocated from the fallback before set-up and freed
    // under its label afterwards fails this test and goes to its owner instead.
    if (allocator->Contains(block))
        allocator->Deallocate(block);
    else
        DeallocateByOwner(block);
}

void MemoryManager::DeallocateByOwner(void* block)
{
    if (BaseAllocator* owner = FindOwningAllocator(block))
    {
        owner->Deallocate(block);
        return;
    }
    // A block no allocator holds was never the engine's, or was freed already: handing it
    // to the system heap would corrupt it.
    if (IsActive())
        ErrorString("Could not find the allocator that owns a freed block; it is not freed");
}

// Asks the listed allocators first, then the fallback, then the temporary allocator, and gives
// null when none of them holds the address. An allocator that is not ready is passed over without
// being asked.
BaseAllocator* MemoryManager::FindOwningAllocator(const void* block) const
{
    for (int i = 0; i < m_AllocatorCount; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator->IsReady() && allocator->Contains(block))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(block))
        return m_FallbackAllocator;
    if (m_TempThreadAllocator != nullptr && m_TempThreadAllocator->Contains(block))
        return m_TempThreadAllocator;
    return nullptr;
}

void* MemoryManager::Reallocate(void* block, size_t size, int alignment, MemoryLabel label, uint32_t options,
                                const char* file, int line)
{
    if (block == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    alignment = RaiseAlignment(alignment);
    if (!IsActive())
        return m_FallbackAllocator->Reallocate(block, size, alignment);

    if (label == kMemTempAlloc)
    {
        if (void* moved = m_TempThreadAllocator->Reallocate(block, size, alignment))
            return moved;
        // When the temporary allocator gives null, the code below continues under Default. A block
        // that Default does not hold is then moved there from its owner.
        label = kMemDefault;
    }

    BaseAllocator* allocator = RequestAllocator(label);
    if (allocator->Contains(block))
    {
        void* moved = allocator->Reallocate(block, size, alignment);
        if (moved == nullptr && (options & kAllocateOptionQuiet) == 0)
            ReportOutOfMemory(size, alignment, label, line, file);
        return moved;
    }

    // The block belongs to another allocator: move it to this label's.
    BaseAllocator* owner = FindOwningAllocator(block);
    if (owner == nullptr)
    {
        ErrorString("Could not find the allocator that owns a reallocated block");
        return nullptr;
    }
    // Allocate makes its own out-of-memory report, so none is added here. On failure the old block
    // stays valid and still belongs to the caller.
    void* moved = Allocate(size, alignment, label, options, file, line);
    if (moved == nullptr)
        return nullptr;
    // The size comes from the owner, since this label's allocator knows nothing of the block. The
    // smaller size limits the copy: 64 bytes grown to 100 copy 64, and shrunk to 40 copy 40.
    size_t oldSize = owner->GetBlockSize(block);
    memcpy(moved, block, oldSize < size ? oldSize : size);
    owner->Deallocate(block);
    return moved;
}

void MemoryManager::ThreadInitialize(size_t stackSize)
{
    size_t defaultSize = kThreadTempBlockSize;
    // m_SetUpDone stays true after shutdown, so the allocators are never built a second time; the
    // arena has room for just one set. The thread must already be marked as the main thread, or it
    // is treated like any other and nothing is built.
    if (Thread::CurrentThreadIsMainThread() && !m_SetUpDone)
    {
        BuildAllocators();
        defaultSize = kMainThreadTempBlockSize;
    }
    // Before set-up and after shutdown there is no temporary allocator to register with;
    // such threads are served under "Default".
    if (!IsActive() || m_TempThreadAllocator == nullptr || m_TempThreadAllocator->GetThreadAllocator() != nullptr)
        return;

    // With a stackSize of 0 the main thread's first registration takes 524288 bytes and other
    // threads take 65536. A thread that already has its stack allocator returned above and keeps
    // it.
    size_t blockSize = stackSize != 0 ? stackSize : defaultSize;
    // Only the StackAllocator object is placed here, under the Manager label. If this fails, the
    // thread stays unregistered.
    void* memory = Allocate(sizeof(StackAllocator), 16, kMemManager, kAllocateOptionNone, "", __LINE__);
    if (memory == nullptr)
        return;
    StackAllocator* allocator = new (memory) StackAllocator(blockSize, "ALLOC_TEMP_THREAD");
    m_TempThreadAllocator->ThreadInitialize(allocator);
}

// A worker thread stops after the per-thread cleanup. The main thread goes on to destroy the
// allocators, so other threads must have finished with them by then.
void MemoryManager::ThreadCleanup()
{
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (m_TempThreadAllocator != nullptr)
        m_TempThreadAllocator->ThreadCleanup();

    if (!Thread::CurrentThreadIsMainThread() || !IsActive())
        return;

    // Process exit: every label goes back to the fallback, for good.
    m_Active.store(false, std::memory_order_release);
    // The member is cleared before the destructor runs, so an owner search made meanwhile no
    // longer asks the temporary allocator. The listed allocators still exist at this point and can
    // take back blocks.
    TempThreadAllocator* tempAllocator = m_TempThreadAllocator;
    m_TempThreadAllocator = nullptr;
    tempAllocator->~TempThreadAllocator();
    // Runs from the profiler's allocator back to Default, which was built first. The destructors
    // are called explicitly because the objects lie in the arena, where delete must not be used.
    for (int i = m_AllocatorCount - 1; i >= 0; --i)
    {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    // With a count of 0 the owner search skips the list and asks only the fallback.
    m_AllocatorCount = 0;
    for (BaseAllocator*& allocator : m_LabelAllocators)
        allocator = m_FallbackAllocator;
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    if (m_TempThreadAllocator != nullptr)
        m_TempThreadAllocator->FrameMaintenance(cleanup);
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

// Covers the listed allocators only; the fallback and the temporary allocator have no line of
// their own.
template <class String>
void MemoryManager::AppendMemoryOverview(String& text) const
{
    text += "Memory overview\n\n";
    for (int i = 0; i < m_AllocatorCount; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        AppendLine(text, "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                   allocator->GetUsedBytes(), allocator->GetPeakUsedBytes(), allocator->GetReservedBytes());
    }
}

// The header only declares the template, so the instantiation that other source files link to has
// to be made here.
template void MemoryManager::AppendMemoryOverview<TempString>(TempString& text) const;

void MemoryManager::ReportOutOfMemory(size_t size, int alignment, MemoryLabel label, int line, const char* file)
{
    TempString report;
    // Reserved in one step, so that building the report does not keep asking for memory while
    // memory is short.
    report.reserve(30720);
    AppendLine(report, "Could not allocate memory: System out of memory!\n");
    AppendLine(report, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size, alignment,
               GetMemoryLabelName(label));
    AppendLine(report, "Allocation happend at: Line:%d in %s\n", line, file ? file : "");
    AppendMemoryOverview(report);

    // Passed as an argument and not as the format, so a percent sign in the finished text is
    // printed as it stands.
    PrintConsole("%s", report.c_str());
    ReportLogMessage(report.c_str(), 0, "", __LINE__, kLogModeFatalError, 0, 0);
}

// The label comes before the alignment here, the reverse of MallocWithLabel. Both are integers, so
// a call with the two swapped still compiles.
void* NewWithLabel(size_t size, MemoryLabel label, int alignment, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}

void* MallocWithLabel(size_t size, int alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

void* ReallocWithLabel(void* block, size_t size, int alignment, MemoryLabel label, uint32_t options,
                       const char* file, int line)
{
    return GetMemoryManager().Reallocate(block, size, alignment, label, options, file, line);
}

void FreeWithLabel(void* block, MemoryLabel label)
{
    GetMemoryManager().Deallocate(block, label);
}

void DeleteWithLabel(void* block, MemoryLabel label)
{
    GetMemoryManager().Deallocate(block, label);
}

void InitializeMemoryManagerThread()
{
    GetMemoryManager().ThreadInitialize(0);
}

void CleanupMemoryManagerThread()
{
    GetMemoryManager().ThreadCleanup();
}

// Does nothing when there is no temporary allocator or the calling thread was never registered.
void ThreadStackAllocatorMaintenance(size_t size)
{
    TLSAllocator<StackAllocator>* tempAllocator = GetMemoryManager().GetThreadTempAllocator();
    if (tempAllocator == nullptr)
        return;
    if (StackAllocator* allocator = tempAllocator->GetThreadAllocator())
        allocator->SetBlockSize(size);
}
