// The memory callbacks, the systems' handle table and the knobs tests turn.

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/audio_kit/KitInternal.h"

namespace
{
// Each hook serves only the block types whose bit is in typeMask; other types go to the C heap.
// While a hook is null its operation uses the C heap for every type.
struct KitMemoryHooks
{
    FmodMemoryAllocCallback alloc = nullptr;
    FmodMemoryReallocCallback realloc = nullptr;
    FmodMemoryFreeCallback free = nullptr;
    uint32_t typeMask = 0;
};
KitMemoryHooks s_KitMemory;
// Blocks handed out and not yet freed, whichever allocator served them. FmodMemoryInitialize reads
// it to refuse a change of allocator while it is not zero.
std::atomic<int64_t> s_KitLiveBlocks{0};
std::atomic<int64_t> s_KitBlocksByBit[32];

// Gives the lowest set bit, so a type with several bits is counted under one of them: 0x0C gives
// 2. Type 0 shares bit 0 with type 1.
int KitTypeBit(uint32_t type)
{
    for (int bit = 0; bit < 32; ++bit)
        if ((type & (1u << bit)) != 0)
            return bit;
    return 0;
}

struct KitFailure
{
    // Holds a name of up to 47 characters and its terminator.
    char operation[48];
    FmodResult code;
    // 0: every call; else the ordinal of the one call that fails.
    int32_t onCall;
    // Counts the calls seen since the entry was set, and is compared with onCall.
    int32_t calls;
};
std::mutex s_KitTestLock;
KitFailure s_KitFailures[16];
int s_KitFailureCount = 0;
// Lets InjectedFailure return without taking the test lock while no failure is set, which keeps
// the check cheap on every entry point.
std::atomic<bool> s_KitAnyFailure{false};
std::atomic<bool> s_KitManualMixing{false};
int32_t s_KitTestDriverCount = -1;
uint32_t s_KitTestDriverCaps = 0;
int32_t s_KitTestDriverSpeakerMode = kFmodSpeakerModeStereo;

// Entries change under the lock; they are atomic so that the pause read can resolve a handle
// without taking it.
std::mutex s_KitSystemsLock;
std::atomic<FmodSystem*> s_KitSystems[audiokit::kMaxSystems] = {};

// Replaces the entry of the same operation, so its call count starts again from zero. kFmodOk only
// removes the entry.
void SetKitFailure(const char* operation, int32_t onCall, FmodResult code)
{
    std::lock_guard<std::mutex> hold(s_KitTestLock);
    for (int i = 0; i < s_KitFailureCount; ++i)
        if (std::strcmp(s_KitFailures[i].operation, operation) == 0)
        {
            // The last entry fills the gap, so the table stays dense and its order carries no
            // meaning.
            s_KitFailures[i] = s_KitFailures[--s_KitFailureCount];
            break;
        }
    // With 16 other operations already listed, a further one is not recorded.
    if (code != kFmodOk && s_KitFailureCount < 16)
    {
        KitFailure& failure = s_KitFailures[s_KitFailureCount++];
        std::strncpy(failure.operation, operation, sizeof(failure.operation) - 1);
        failure.operation[sizeof(failure.operation) - 1] = 0;
        failure.code = code;
        failure.onCall = onCall;
        failure.calls = 0;
    }
    s_KitAnyFailure = s_KitFailureCount > 0;
}
} // namespace

namespace audiokit
{
// A failed allocation returns null and leaves both counters alone, so they match the blocks that
// KitFree will later see.
void* KitAllocate(size_t size, uint32_t type)
{
    void* block = s_KitMemory.alloc != nullptr && (s_KitMemory.typeMask & type) != 0
                      ? s_KitMemory.alloc((uint32_t)size, type)
                      : std::malloc(size);
    if (block != nullptr)
    {
        ++s_KitLiveBlocks;
        ++s_KitBlocksByBit[KitTypeBit(type)];
    }
    return block;
}

// The counters stay as they are, since one live block remains one live block. Only a null block is
// a new allocation, and KitAllocate counts it. The type must be the one the block was allocated
// with, because it selects the allocator.
void* KitReallocate(void* block, size_t size, uint32_t type)
{
    if (block == nullptr)
        return KitAllocate(size, type);
    return s_KitMemory.realloc != nullptr && (s_KitMemory.typeMask & type) != 0
               ? s_KitMemory.realloc(block, (uint32_t)size, type)
               : std::realloc(block, size);
}

// The type must be the one given at allocation: it picks both the allocator that takes the block
// back and the counter that goes down.
void KitFree(void* block, uint32_t type)
{
    if (block == nullptr)
        return;
    --s_KitLiveBlocks;
    --s_KitBlocksByBit[KitTypeBit(type)];
    if (s_KitMemory.free != nullptr && (s_KitMemory.typeMask & type) != 0)
        s_KitMemory.free(block, type);
    else
        std::free(block);
}

// Called at the start of an operation, and returns kFmodOk when the operation should go on as
// usual. With onCall 3, calls 1 and 2 pass, call 3 gets the code and call 4 passes again.
FmodResult InjectedFailure(const char* operation)
{
    if (!s_KitAnyFailure)
        return kFmodOk;
    std::lock_guard<std::mutex> hold(s_KitTestLock);
    for (int i = 0; i < s_KitFailureCount; ++i)
    {
        KitFailure& failure = s_KitFailures[i];
        if (std::strcmp(failure.operation, operation) != 0)
            continue;
        ++failure.calls;
        return failure.onCall == 0 || failure.onCall == failure.calls ? failure.code : kFmodOk;
    }
    return kFmodOk;
}

bool ManualMixing() { return s_KitManualMixing; }

// All three values are copied under one lock, so a reader never gets the count of one
// FmodTestSetDrivers call with the caps of another.
void TestDrivers(int32_t& count, uint32_t& caps, int32_t& speakerMode)
{
    std::lock_guard<std::mutex> hold(s_KitTestLock);
    count = s_KitTestDriverCount;
    caps = s_KitTestDriverCaps;
    speakerMode = s_KitTestDriverSpeakerMode;
}

// A mode outside the table counts as two channels.
int32_t SpeakerModeChannels(int32_t speakerMode)
{
    static const int32_t kChannels[kFmodSpeakerModeCount] = {2, 1, 2, 4, 5, 6, 8, 2};
    return speakerMode >= 0 && speakerMode < kFmodSpeakerModeCount ? kChannels[speakerMode] : 2;
}

// Takes the first empty entry. The release store pairs with the acquire load in
// ResolveChannelWithoutLock, so a thread that sees the pointer also sees what was written to the
// system before.
void RegisterSystem(FmodSystem& system)
{
    std::lock_guard<std::mutex> hold(s_KitSystemsLock);
    for (int32_t i = 0; i < kMaxSystems; ++i)
        if (s_KitSystems[i].load(std::memory_order_relaxed) == nullptr)
        {
            s_KitSystems[i].store(&system, std::memory_order_release);
            system.slot = i;
            return;
        }
}

// A slot of -1 means not registered, so a second call changes nothing.
void UnregisterSystem(FmodSystem& system)
{
    std::lock_guard<std::mutex> hold(s_KitSystemsLock);
    if (system.slot >= 0)
        s_KitSystems[system.slot].store(nullptr, std::memory_order_release);
    system.slot = -1;
}

// A handle: the slot index + 1 in bits 0-15, the system in bits 16-23, the slot's
// generation above.
FmodChannel* ChannelHandle(const FmodSystem& system, int32_t index)
{
    // Index 4 of system 1 at generation 7 gives 0x07010005. The + 1 on the index lets a handle
    // with zero in its low 16 bits be refused at once.
    const uint64_t value = ((uint64_t)system.channels[index].generation << 24) | ((uint64_t)system.slot << 16) |
                           (uint64_t)(index + 1);
    return reinterpret_cast<FmodChannel*>((uintptr_t)value);
}

// Checks only that the handle names an existing slot of a registered system. The caller must still
// compare the generation and the in-use state, since the slot may have been given to another
// sound.
FmodSystem* ResolveChannelWithoutLock(FmodChannel* handle, ChannelSlot** slot, uint64_t* generation)
{
    const uint64_t value = (uint64_t)reinterpret_cast<uintptr_t>(handle);
    const int32_t index = (int32_t)(value & 0xFFFF) - 1;
    const int32_t systemSlot = (int32_t)((value >> 16) & 0xFF);
    *generation = value >> 24;
    if (index < 0 || systemSlot >= kMaxSystems)
        return nullptr;
    FmodSystem* system = s_KitSystems[systemSlot].load(std::memory_order_acquire);
    if (system == nullptr || system->channels == nullptr || index >= system->maxChannels)
        return nullptr;
    *slot = &system->channels[index];
    return system;
}

// The table lock covers the lookup alone and is released before the caller takes the system's own
// lock, so the two are not nested here.
FmodSystem* ResolveChannel(FmodChannel* handle, ChannelSlot** slot, uint64_t* generation)
{
    std::lock_guard<std::mutex> hold(s_KitSystemsLock);
    return ResolveChannelWithoutLock(handle, slot, generation);
}

// One counter serves the slots of all systems.
uint64_t NextChannelGeneration()
{
    static std::atomic<uint64_t> s_Generation{0};
    // 1 ... 2^40 - 1, the 40 bits a handle holds, each once before the count wraps (which takes
    // longer than any run); never 0, so that no handle is null.
    return s_Generation++ % 0xFFFFFFFFFFull + 1;
}
} // namespace audiokit

// Passing null for all three callbacks goes back to the C heap. alloc and free must be given
// together or not at all, while realloc may be left out.
FmodResult FmodMemoryInitialize(void* pool, int32_t poolLength, FmodMemoryAllocCallback alloc,
                                FmodMemoryReallocCallback realloc, FmodMemoryFreeCallback free, uint32_t typeMask)
{
    if (FmodResult failure = audiokit::InjectedFailure("FmodMemoryInitialize"))
        return failure;
    // Blocks already handed out would be freed by the wrong hands.
    if (s_KitLiveBlocks != 0 && (alloc != s_KitMemory.alloc || free != s_KitMemory.free))
        return kFmodErrMemoryCantPoint;
    // The kit keeps no pool of its own: the callbacks serve every block.
    if (pool != nullptr || poolLength != 0 || (alloc == nullptr) != (free == nullptr))
        return kFmodErrInvalidParam;
    s_KitMemory.alloc = alloc;
    s_KitMemory.realloc = realloc;
    s_KitMemory.free = free;
    s_KitMemory.typeMask = typeMask;
    return kFmodOk;
}

void FmodTestSetDrivers(int32_t count, uint32_t caps, int32_t speakerMode)
{
    std::lock_guard<std::mutex> hold(s_KitTestLock);
    s_KitTestDriverCount = count;
    s_KitTestDriverCaps = caps;
    s_KitTestDriverSpeakerMode = speakerMode;
}

void FmodTestSetFailure(const char* operation, FmodResult code) { SetKitFailure(operation, 0, code); }

void FmodTestSetFailureOnCall(const char* operation, int32_t call, FmodResult code)
{
    SetKitFailure(operation, call, code);
}

// Drops the listed failures only; the driver values and the manual mixing flag keep their
// settings.
void FmodTestClearFailures()
{
    std::lock_guard<std::mutex> hold(s_KitTestLock);
    s_KitFailureCount = 0;
    s_KitAnyFailure = false;
}

void FmodTestSetManualMixing(bool manual) { s_KitManualMixing = manual; }

int64_t FmodTestLiveBlocks() { return s_KitLiveBlocks; }

// Types that share their lowest bit share one count, as KitTypeBit maps them.
int64_t FmodTestBlocksOfType(uint32_t type) { return s_KitBlocksByBit[KitTypeBit(type)]; }
