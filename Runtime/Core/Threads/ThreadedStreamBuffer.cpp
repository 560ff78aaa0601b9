#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <sched.h>
#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/Utilities/StringUtility.h"

static_assert(sizeof(ThreadedStreamBuffer::PositionRecord) == 2 * ThreadedStreamBuffer::kCacheLine,
              "a position record is the side's own line and the line it publishes on");
static_assert(offsetof(ThreadedStreamBuffer::PositionRecord, publishedPosition) == ThreadedStreamBuffer::kCacheLine,
              "what a side publishes starts the record's second line");

namespace
{
// How long a side that runs into the other watches it before it sleeps or yields. The other
// side usually moves within a few microseconds (a chunk copied, a few records written), where
// a sleep costs the kernel's wait and the other side's wake call, and on a virtual machine the
// wake of a halted core, tens of microseconds on both sides.
constexpr double kWatchSeconds = 50e-6;

// A side that goes to sleep must see the other side's latest publication, or the other side
// must see it sleeping; a fence on each side orders both. Publications are many and sleeps
// are few, and a fence waits for every store before it (the items' lines, which the other
// core holds): where the system can make every running thread of the process pass a full
// barrier, the side that goes to sleep asks for one and publications need no fence of their
// own.
bool HasProcessBarrier()
{
#if defined(__linux__) && defined(SYS_membarrier)
    static const bool registered =
        syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    return registered;
#else
    return false;
#endif
}

void ProcessBarrier()
{
#if defined(__linux__) && defined(SYS_membarrier)
    syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
#endif
}

// Copies a chunk of streamed data a cache line at a time, in inline moves of a fixed size.
// The C library copies a chunk of kilobytes with a string instruction, which on the EPYC
// machine the figures come from took two thirds longer for a ring whose lines the other
// core's cache holds. Into the buffer, each line eight lines ahead in the chunk is asked for
// to be written: the other core gives it up while the lines before are copied, where a
// store would ask for it only once the stores before it have gone (docs/PERFORMANCE.md,
// "Jobs").
template <bool IntoStream>
void CopyChunk(char* target, const char* source, size_t bytes)
{
    constexpr size_t kAhead = 512;
    for (; bytes >= 64; bytes -= 64, target += 64, source += 64)
    {
        if (IntoStream && bytes > kAhead)
        {
#if defined(__x86_64__) || defined(__i386__)
            asm volatile("prefetchw (%0)" ::"r"(target + kAhead));
#else
            __builtin_prefetch(target + kAhead, 1);
#endif
        }
        memcpy(target, source, 64);
    }
    memcpy(target, source, bytes);
}

void ClearRecord(ThreadedStreamBuffer::PositionRecord& record)
{
    record.position = 0;
    record.limit = 0;
    record.lap = 0;
    record.room = 0;
    record.publishedPosition.store(0, std::memory_order_relaxed);
    record.publishedLap.store(0, std::memory_order_relaxed);
}
}

ThreadedStreamBuffer::ThreadedStreamBuffer()
    : m_Mode(kModeReadOnly)
    , m_Buffer(nullptr)
    , m_Size(0)
    , m_GrowStep(kGrowStep)
    , m_MaxItemSize(UINT32_MAX)
    , m_PublishStep(UINT32_MAX)
    , m_OwnsBuffer(false)
    , m_SleepBarrier(false)
    , m_Reader(&m_ReaderRecord)
    , m_Writer(&m_WriterRecord)
    , m_ReadWaitTime(0.0)
    , m_ReadHoldPosition(0)
    , m_ReadHoldLap(0)
    , m_HasReadHold(false)
    , m_WriteWaitTime(0.0)
    , m_ReaderWaiting(0)
    , m_WriterWaiting(0)
{
    ClearRecord(m_ReaderRecord);
    ClearRecord(m_WriterRecord);
    // Only a ring between two threads has semaphores.
    m_ReadSemaphore.Destroy();
    m_WriteSemaphore.Destroy();
}

ThreadedStreamBuffer::~ThreadedStreamBuffer()
{
    Destroy();
}

void ThreadedStreamBuffer::SetRecords(PositionRecord* reader, PositionRecord* writer)
{
    m_Reader = reader;
    m_Writer = writer;
    ClearRecord(*m_Reader);
    ClearRecord(*m_Writer);
}

void ThreadedStreamBuffer::CreateSynchronisation()
{
    // A side that wraps needs the other to have released at least the item's size of the
    // lap before. Both laps together always hold that much when no item is larger than
    // half the ring; a larger one can wait for ever.
    m_MaxItemSize = IsRing() ? m_Size / 2 : UINT32_MAX;
    m_PublishStep = std::max(m_Size / 8, 64u);
    if (m_Mode != kModeRing)
        return;
    m_SleepBarrier = HasProcessBarrier();
    m_ReadSemaphore.Create();
    m_WriteSemaphore.Create();
}

void ThreadedStreamBuffer::Create(Mode mode, uint32_t size)
{
    Destroy();
    m_Mode = mode;
    m_Size = size;
    if (size != 0)
    {
        m_Buffer = static_cast<char*>(MallocWithLabel(size, 16, kMemUtility, kAllocateOptionNone, "", __LINE__));
        m_OwnsBuffer = true;
    }
    SetRecords(&m_ReaderRecord, &m_WriterRecord);
    CreateSynchronisation();
    m_Writer->limit = StartLimit();
}

void ThreadedStreamBuffer::CreateInMemory(Mode mode, uint32_t blockSize, void* block)
{
    Destroy();
    if (blockSize < kPositionRecordsSize)
    {
        ErrorString("ThreadedStreamBuffer: the block is too small for the position records");
        return;
    }
    m_Mode = mode;
    char* base = static_cast<char*>(block);
    char* records = base + (-reinterpret_cast<uintptr_t>(base) & (kCacheLine - 1));
    PositionRecord* reader = new (records) PositionRecord();
    PositionRecord* writer = new (reader + 1) PositionRecord();
    m_Buffer = base + kPositionRecordsSize;
    m_Size = blockSize - (uint32_t)kPositionRecordsSize;
    m_OwnsBuffer = false;
    SetRecords(reader, writer);
    CreateSynchronisation();
    m_Writer->limit = StartLimit();
}

void ThreadedStreamBuffer::CreateReadOnly(const void* block, uint32_t size)
{
    Destroy();
    m_Mode = kModeReadOnly;
    m_Buffer = static_cast<char*>(const_cast<void*>(block));
    m_Size = size;
    m_OwnsBuffer = false;
    m_MaxItemSize = UINT32_MAX;
    SetRecords(&m_ReaderRecord, &m_WriterRecord);
    m_Reader->limit = size;
}

void ThreadedStreamBuffer::ResetPositions()
{
    ClearRecord(*m_Reader);
    ClearRecord(*m_Writer);
    m_Writer->limit = StartLimit();
    m_HasReadHold = false;
}

uint32_t ThreadedStreamBuffer::StartLimit() const
{
    // A ring's writer publishes its first step on its own too.
    return IsRing() ? std::min(m_Size, m_PublishStep) : m_Size;
}

void ThreadedStreamBuffer::Destroy()
{
    if (m_Buffer == nullptr)
        return;
    if (m_OwnsBuffer)
        FreeWithLabel(m_Buffer, kMemUtility);
    ClearRecord(*m_Reader);
    ClearRecord(*m_Writer);
    if (m_Mode == kModeRing)
    {
        m_ReadSemaphore.Destroy();
        m_WriteSemaphore.Destroy();
    }
    m_Mode = kModeReadOnly;
    m_Buffer = nullptr;
    m_Size = 0;
    m_GrowStep = kGrowStep;
    m_MaxItemSize = UINT32_MAX;
    m_OwnsBuffer = false;
    m_SleepBarrier = false;
    m_Reader = &m_ReaderRecord;
    m_Writer = &m_WriterRecord;
    ClearRecord(*m_Reader);
    ClearRecord(*m_Writer);
    m_ReaderWaiting.store(0, std::memory_order_relaxed);
    m_WriterWaiting.store(0, std::memory_order_relaxed);
    m_ReadWaitTime = 0.0;
    m_WriteWaitTime = 0.0;
    m_HasReadHold = false;
}

uint32_t ThreadedStreamBuffer::GetCurrentSize() const
{
    return m_Mode == kModeGrowable ? m_Writer->position : m_Size;
}

void ThreadedStreamBuffer::Lock()
{
    if (HasLock())
        m_Lock.Lock();
}

void ThreadedStreamBuffer::Unlock()
{
    if (HasLock())
        m_Lock.Unlock();
}

bool ThreadedStreamBuffer::HandleWriteOverflow(size_t& start, size_t& end)
{
    switch (m_Mode)
    {
        case kModeGrowable:
            return Grow(start, end);
        case kModeRing:
        case kModeRingInMemory:
            return HandleRingOverflow(true, start, end);
        default:
            ErrorString("ThreadedStreamBuffer: a read-only buffer cannot be written");
            return false;
    }
}

void* ThreadedStreamBuffer::WriteOverflow(size_t start, size_t end)
{
    if (!HandleWriteOverflow(start, end))
        return nullptr;
    m_Writer->position = (uint32_t)end;
    return m_Buffer + start;
}

const void* ThreadedStreamBuffer::ReadOverflow(size_t start, size_t end)
{
    if (!HandleReadOverflow(start, end))
        return nullptr;
    m_Reader->position = (uint32_t)end;
    return m_Buffer + start;
}

bool ThreadedStreamBuffer::HandleReadOverflow(size_t& start, size_t& end)
{
    if (IsRing())
        return HandleRingOverflow(false, start, end);

    // No other thread will ever add to a read-only view or to a growable buffer: what its
    // writer has published is all there is.
    if (m_Mode == kModeGrowable)
        m_Reader->limit = m_Writer->publishedPosition.load(std::memory_order_acquire);
    if (end <= m_Reader->limit)
        return true;
    ErrorString(FormatString("ThreadedStreamBuffer: read of %u bytes at %u passes the end of the data (%u bytes)",
                             (unsigned)(end - start), (unsigned)start, (unsigned)m_Reader->limit)
                    .c_str());
    return false;
}

bool ThreadedStreamBuffer::Grow(size_t start, size_t end)
{
    size_t grown = (size_t)m_Size + std::max(end - start, (size_t)m_GrowStep);
    // Alignment padding can put the item's start past the old end.
    grown = std::max(grown, end);
    if (grown > UINT32_MAX)
    {
        ErrorString("ThreadedStreamBuffer: a growable buffer cannot pass 4 GB");
        return false;
    }
    char* buffer;
    if (m_OwnsBuffer)
        buffer = static_cast<char*>(ReallocWithLabel(m_Buffer, grown, 16, kMemUtility, kAllocateOptionNone, "", __LINE__));
    else
    {
        // A caller's block is never resized: what was recorded moves to a buffer of our own.
        buffer = static_cast<char*>(MallocWithLabel(grown, 16, kMemUtility, kAllocateOptionNone, "", __LINE__));
        if (buffer != nullptr && m_Buffer != nullptr)
            memcpy(buffer, m_Buffer, m_Size);
    }
    if (buffer == nullptr)
        return false;
    m_Buffer = buffer;
    m_OwnsBuffer = true;
    m_Size = (uint32_t)grown;
    m_Writer->limit = m_Size;
    return true;
}

uint32_t ThreadedStreamBuffer::RingLimit(bool writing, int32_t ownLap, int32_t otherLap, uint32_t otherPosition) const
{
    if (writing)
    {
        if (ownLap == otherLap)
            return m_Size;
        return ownLap == otherLap + 1 ? otherPosition : 0;
    }
    if (ownLap == otherLap)
        return otherPosition;
    return otherLap == ownLap + 1 ? m_Size : 0;
}

bool ThreadedStreamBuffer::HandleRingOverflow(bool writing, size_t& start, size_t& end)
{
    if (end - start > m_MaxItemSize)
    {
        ErrorString(FormatString("ThreadedStreamBuffer: an item of %u bytes does not fit a ring of %u bytes",
                                 (unsigned)(end - start), (unsigned)m_Size)
                        .c_str());
        return false;
    }

    PositionRecord& own = writing ? *m_Writer : *m_Reader;
    PositionRecord& other = writing ? *m_Reader : *m_Writer;
    std::atomic<int32_t>& ownWaiting = writing ? m_WriterWaiting : m_ReaderWaiting;
    std::atomic<int32_t>& otherWaiting = writing ? m_ReaderWaiting : m_WriterWaiting;
    Semaphore& ownSemaphore = writing ? m_WriteSemaphore : m_ReadSemaphore;
    Semaphore& otherSemaphore = writing ? m_ReadSemaphore : m_WriteSemaphore;
    double& waitTime = writing ? m_WriteWaitTime : m_ReadWaitTime;

    // What this side has done, before the item: published before it waits, as the other side
    // may be waiting for it. Never a wrapped position, which could put this side two laps
    // away from where the other one stands.
    uint32_t donePosition = own.position;
    int32_t doneLap = own.lap;
    if (!writing && m_HasReadHold)
    {
        donePosition = m_ReadHoldPosition;
        doneLap = m_ReadHoldLap;
    }

    // No lock: the wrap changes only this side's own fields, and the other side's lap and
    // position are read so that a pair mixed from two publications errs on the safe side.
    if (end > m_Size)
    {
        // The bytes after the old position stay unused in this lap, on both sides.
        end -= start;
        start = 0;
        own.position = 0;
        ++own.lap;
        // What the other side left was room in the lap before.
        own.room = 0;
    }
    for (;;)
    {
        // Where the limit was only the next publication, the room seen last still holds:
        // the other side's line is read only when this side needs more than that. Past the
        // room, what a wait watches is the pair the room came from.
        int32_t otherLap = 0;
        uint32_t otherPosition = 0;
        if (end > own.room)
        {
            // The lap first: the position stored before it is then at least as new, and a
            // pair mixed from two publications only ever gives a smaller limit.
            otherLap = other.publishedLap.load(std::memory_order_acquire);
            otherPosition = other.publishedPosition.load(std::memory_order_acquire);
            own.room = RingLimit(writing, own.lap, otherLap, otherPosition);
        }
        own.limit = own.room;
        if (end <= own.limit)
        {
            // A side that says what it has done comes back here a step further on to
            // publish it, so that the other side works on it meanwhile rather than after it.
            if (writing || m_HasReadHold)
            {
                own.limit = (uint32_t)std::min<size_t>(own.limit, end + m_PublishStep);
                PublishAt(own, donePosition, doneLap, writing);
            }
            return true;
        }

        // The other side may be waiting for what this side has done: publish it first, or
        // both would wait for ever.
        PublishAt(own, donePosition, doneLap, writing);

        double waitStart = GetTimeSinceStartup();
        if (!WatchOtherSide(other, otherLap, otherPosition, waitStart))
        {
            if (HasLock())
            {
                ownWaiting.fetch_add(1, std::memory_order_seq_cst);
                std::atomic_thread_fence(std::memory_order_seq_cst);
                if (m_SleepBarrier)
                    ProcessBarrier();
                // The other side may have moved before it could see us waiting.
                if (other.publishedLap.load(std::memory_order_acquire) != otherLap ||
                    other.publishedPosition.load(std::memory_order_acquire) != otherPosition)
                    WakeSide(ownWaiting, ownSemaphore);
                WakeSide(otherWaiting, otherSemaphore);
                ownSemaphore.WaitForSignal();
            }
            else
            {
                while (other.publishedLap.load(std::memory_order_acquire) == otherLap &&
                       other.publishedPosition.load(std::memory_order_acquire) == otherPosition)
                    sched_yield();
            }
        }
        waitTime += GetTimeSinceStartup() - waitStart;
    }
}

bool ThreadedStreamBuffer::WatchOtherSide(const PositionRecord& other, int32_t lap, uint32_t position, double waitStart)
{
    // The looks read only the line the other side publishes on. Between two looks this side
    // yields its core rather than pausing: a look straight after a pause takes the line back
    // after each of the other side's publications, whose next store must then fetch it again.
    for (;;)
    {
        if (other.publishedLap.load(std::memory_order_acquire) != lap ||
            other.publishedPosition.load(std::memory_order_acquire) != position)
            return true;
        if (GetTimeSinceStartup() - waitStart > kWatchSeconds)
            return false;
        sched_yield();
    }
}

void ThreadedStreamBuffer::PublishAt(PositionRecord& record, uint32_t position, int32_t lap, bool writing)
{
    // The release stores order this side's items (written or read) before the position. A
    // position the other side already has is not stored again: the store would take its copy
    // of the line away.
    if (record.publishedLap.load(std::memory_order_relaxed) == lap)
    {
        if (record.publishedPosition.load(std::memory_order_relaxed) != position)
            record.publishedPosition.store(position, std::memory_order_release);
    }
    else
    {
        Lock();
        record.publishedPosition.store(position, std::memory_order_release);
        record.publishedLap.store(lap, std::memory_order_release);
        Unlock();
    }
    if (m_Mode == kModeRing)
    {
        // Against a side that announces its sleep and then looks once more: one of the two
        // sees the other. With the sleeper's barrier only the compiler must keep the order.
        if (m_SleepBarrier)
            std::atomic_signal_fence(std::memory_order_seq_cst);
        else
            std::atomic_thread_fence(std::memory_order_seq_cst);
        if (writing)
            WakeSide(m_ReaderWaiting, m_ReadSemaphore);
        else
            WakeSide(m_WriterWaiting, m_WriteSemaphore);
    }
}

void ThreadedStreamBuffer::WriteSubmitData()
{
    Publish(*m_Writer, true);
}

void ThreadedStreamBuffer::ReadReleaseData()
{
    m_HasReadHold = false;
    Publish(*m_Reader, false);
}

bool ThreadedStreamBuffer::ReadDiscardPublished()
{
    if (m_Mode != kModeRing)
        return false;
    // Under the lock the writer's lap and position belong to one publication.
    Lock();
    int32_t lap = m_Writer->publishedLap.load(std::memory_order_acquire);
    uint32_t position = m_Writer->publishedPosition.load(std::memory_order_acquire);
    bool any = lap != m_Reader->lap || position != m_Reader->position;
    m_Reader->lap = lap;
    m_Reader->position = position;
    m_Reader->limit = position;
    m_Reader->room = position;
    Unlock();
    if (any)
        ReadReleaseData();
    return any;
}

void ThreadedStreamBuffer::WakeSide(std::atomic<int32_t>& waiting, Semaphore& semaphore)
{
    // Only a side that sleeps is woken: while it does not, a publication only reads the flag.
    // The callers' fence orders this look after what they published.
    if (waiting.load(std::memory_order_relaxed) == 0)
        return;
    int32_t expected = 1;
    if (waiting.compare_exchange_strong(expected, 0, std::memory_order_seq_cst))
        semaphore.Signal();
}

uint32_t ThreadedStreamBuffer::StreamingChunkSize(uint32_t alignment, uint32_t chunkSize) const
{
    if (!IsRing())
        return chunkSize;
    // Each chunk is one item: in a ring it must fit half of it.
    uint32_t largest = m_MaxItemSize;
    if (alignment > 1)
        largest = largest / alignment * alignment;
    return std::max(std::min(chunkSize, largest), 1u);
}

void ThreadedStreamBuffer::WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    WriteValueType<uint32_t>(size, 4);
    uint32_t chunk = StreamingChunkSize(alignment, chunkSize);
    const char* source = static_cast<const char*>(data);
    for (uint32_t offset = 0; offset < size;)
    {
        uint32_t bytes = std::min(chunk, size - offset);
        void* target = GetWriteDataPointer((uint32_t)AlignUp(bytes, alignment), alignment);
        if (target != nullptr)
            CopyChunk<true>(static_cast<char*>(target), source + offset, bytes);
        WriteValueType<uint32_t>(kStreamingChunkMarker, 4);
        WriteSubmitData();
        offset += bytes;
    }
    WriteSubmitData();
}

void ThreadedStreamBuffer::ReadStreamingData(void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    // The caller knows the size from its command.
    GetReadDataPointer(sizeof(uint32_t), 4);
    uint32_t chunk = StreamingChunkSize(alignment, chunkSize);
    char* target = static_cast<char*>(data);
    for (uint32_t offset = 0; offset < size;)
    {
        uint32_t bytes = std::min(chunk, size - offset);
        const void* source = GetReadDataPointer((uint32_t)AlignUp(bytes, alignment), alignment);
        if (target != nullptr && source != nullptr)
            CopyChunk<false>(target + offset, static_cast<const char*>(source), bytes);
        GetReadDataPointer(sizeof(uint32_t), 4);
        ReadReleaseData();
        offset += bytes;
    }
}
