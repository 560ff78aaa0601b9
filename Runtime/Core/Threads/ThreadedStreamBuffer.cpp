#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"

#include <algorithm>
#include <new>
#include <sched.h>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/Utilities/StringUtility.h"

static_assert(sizeof(ThreadedStreamBuffer::PositionRecord) == 20, "a position record is five 32-bit values");

namespace
{
void ClearRecord(ThreadedStreamBuffer::PositionRecord& record)
{
    record.position = 0;
    record.limit = 0;
    record.lap = 0;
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
    PositionRecord* reader = new (block) PositionRecord();
    PositionRecord* writer = new (reader + 1) PositionRecord();
    m_Buffer = static_cast<char*>(block) + kPositionRecordsSize;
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

    Lock();
    if (end > m_Size)
    {
        // The bytes after the old position stay unused in this lap, on both sides.
        end -= start;
        start = 0;
        own.position = 0;
        ++own.lap;
    }
    for (;;)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        // The lap first: the position stored before it is then at least as new, and a
        // pair mixed from two publications only ever gives a smaller limit.
        int32_t otherLap = other.publishedLap.load(std::memory_order_acquire);
        uint32_t otherPosition = other.publishedPosition.load(std::memory_order_acquire);
        own.limit = RingLimit(writing, own.lap, otherLap, otherPosition);
        if (end <= own.limit)
        {
            // A side that says what it has done comes back here a step further on to
            // publish it, so that the other side works on it meanwhile rather than after it.
            bool publishes = writing || m_HasReadHold;
            if (publishes)
                own.limit = (uint32_t)std::min<size_t>(own.limit, end + m_PublishStep);
            Unlock();
            if (publishes)
                PublishAt(own, donePosition, doneLap, writing);
            return true;
        }

        // The other side may be waiting for what this side has done: publish it first, or
        // both would wait for ever.
        PublishAt(own, donePosition, doneLap, writing);

        double waitStart = GetTimeSinceStartup();
        if (HasLock())
        {
            ownWaiting.fetch_add(1, std::memory_order_seq_cst);
            std::atomic_thread_fence(std::memory_order_seq_cst);
            Unlock();
            // The other side may have moved before it could see us waiting.
            if (other.publishedLap.load(std::memory_order_acquire) != otherLap ||
                other.publishedPosition.load(std::memory_order_acquire) != otherPosition)
                WakeSide(ownWaiting, ownSemaphore);
            WakeSide(otherWaiting, otherSemaphore);
            ownSemaphore.WaitForSignal();
            waitTime += GetTimeSinceStartup() - waitStart;
            Lock();
        }
        else
        {
            while (other.publishedLap.load(std::memory_order_acquire) == otherLap &&
                   other.publishedPosition.load(std::memory_order_acquire) == otherPosition)
                sched_yield();
            waitTime += GetTimeSinceStartup() - waitStart;
        }
    }
}

void ThreadedStreamBuffer::PublishAt(PositionRecord& record, uint32_t position, int32_t lap, bool writing)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (record.publishedLap.load(std::memory_order_relaxed) == lap)
        record.publishedPosition.store(position, std::memory_order_release);
    else
    {
        Lock();
        record.publishedPosition.store(position, std::memory_order_release);
        record.publishedLap.store(lap, std::memory_order_release);
        Unlock();
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (m_Mode == kModeRing)
    {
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
    Unlock();
    if (any)
        ReadReleaseData();
    return any;
}

void ThreadedStreamBuffer::WakeSide(std::atomic<int32_t>& waiting, Semaphore& semaphore)
{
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
            memcpy(target, source + offset, bytes);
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
            memcpy(target + offset, source, bytes);
        GetReadDataPointer(sizeof(uint32_t), 4);
        ReadReleaseData();
        offset += bytes;
    }
}
