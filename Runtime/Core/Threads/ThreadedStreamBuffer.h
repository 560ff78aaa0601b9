#pragma once
// Carries a stream of variable-sized records from one writer thread to one reader thread
// without copying them twice: the writer places each record directly in a shared buffer
// and publishes how far it has written; the reader takes the records in the same order
// and publishes how far it has consumed, so that the writer can reuse the space.
//
// The same class is a growable recording buffer for one thread and a read-only view of a
// finished block. The reader must read exactly the sequence of sizes and alignments the
// writer wrote: both sides then wrap at the same points. A side waits for room or data
// only for what the other has published, so a side that must wait first publishes what it
// has done itself: the writer all it has written, the reader all it has read, or only
// what lies before its hold (SetReadHold) while it still uses the items after it. A ring's
// writer, and a reader that holds, also publish every eighth of the ring on their own, so
// that both sides work at once.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"

class ThreadedStreamBuffer
{
public:
    enum Mode
    {
        // A ring between two threads; a side that runs into the other sleeps on a semaphore.
        kModeRing = 0,
        kModeReadOnly = 1,
        // Grows as it is written; one thread only.
        kModeGrowable = 2,
        // A ring over a block the caller supplies, with the position records in the block.
        // It has no lock and no semaphores: a side that runs into the other yields until
        // the other moves.
        kModeRingInMemory = 3
    };

    // Follows every chunk of streamed data.
    static constexpr uint32_t kStreamingChunkMarker = 1234;
    static constexpr uint32_t kGrowStep = 8192;

    // Where one side stands. In kModeRingInMemory these are the first bytes of the
    // caller's block, reader first.
    struct PositionRecord
    {
        uint32_t position;
        // How far this side may go before it must look at the other side again.
        uint32_t limit;
        int32_t lap;
        std::atomic<uint32_t> publishedPosition;
        std::atomic<int32_t> publishedLap;
    };
    static constexpr size_t kPositionRecordsSize = 2 * sizeof(PositionRecord);

    ThreadedStreamBuffer();
    ~ThreadedStreamBuffer();

    ThreadedStreamBuffer(const ThreadedStreamBuffer&) = delete;
    ThreadedStreamBuffer& operator=(const ThreadedStreamBuffer&) = delete;

    // Allocates a buffer of size bytes unless size is 0.
    void Create(Mode mode, uint32_t size);
    // The records take the block's first kPositionRecordsSize bytes; the buffer is the
    // rest. The block is not owned.
    void CreateInMemory(Mode mode, uint32_t blockSize, void* block);
    // The whole block can be read without synchronisation. The block is not owned.
    void CreateReadOnly(const void* block, uint32_t size);
    void ResetPositions();
    // Back to the state of a new object; nothing happens while there is no buffer.
    void Destroy();

    Mode GetMode() const { return m_Mode; }
    char* GetBuffer() const { return m_Buffer; }
    // Bytes recorded for a growable buffer, otherwise the buffer size.
    uint32_t GetCurrentSize() const;
    // Seconds each side has spent waiting for the other.
    double GetReadWaitTime() const { return m_ReadWaitTime; }
    double GetWriteWaitTime() const { return m_WriteWaitTime; }

    // Room for an item of size bytes at a multiple of alignment from the buffer start.
    // Null (reported) when the item can never be placed: writing a read-only view, or an
    // item larger than half a ring, which could wait for ever for room that a reader
    // holding the rest of the ring never gives back.
    void* GetWriteDataPointer(uint32_t size, uint32_t alignment)
    {
        PositionRecord& writer = *m_Writer;
        size_t start = AlignUp(writer.position, alignment);
        size_t end = start + size;
        if (end > writer.limit || size > m_MaxItemSize) [[unlikely]]
            return WriteOverflow(start, end);
        writer.position = (uint32_t)end;
        return m_Buffer + start;
    }
    // Room for an item only when it fits before the limit, with nothing waited for, wrapped
    // or reported: null otherwise, and nothing changes. A writer that places several items
    // of one record together this way lays out the same bytes as item by item.
    void* TryGetWriteDataPointer(uint32_t size, uint32_t alignment)
    {
        PositionRecord& writer = *m_Writer;
        size_t start = AlignUp(writer.position, alignment);
        size_t end = start + size;
        if (end > writer.limit || size > m_MaxItemSize) [[unlikely]]
            return nullptr;
        writer.position = (uint32_t)end;
        return m_Buffer + start;
    }
    template <class T>
    void WriteValueType(const T& value, uint32_t alignment = alignof(T))
    {
        void* item = GetWriteDataPointer((uint32_t)sizeof(T), alignment);
        if (item != nullptr)
            memcpy(item, &value, sizeof(T));
    }
    // Publishes what was written and wakes a sleeping reader.
    void WriteSubmitData();

    // The next item; null (reported) when it can never come: beyond the end of a
    // read-only view or of what a growable buffer holds, or larger than half a ring.
    const void* GetReadDataPointer(uint32_t size, uint32_t alignment)
    {
        PositionRecord& reader = *m_Reader;
        size_t start = AlignUp(reader.position, alignment);
        size_t end = start + size;
        if (end > reader.limit || size > m_MaxItemSize) [[unlikely]]
            return ReadOverflow(start, end);
        reader.position = (uint32_t)end;
        return m_Buffer + start;
    }
    template <class T>
    T ReadValueType(uint32_t alignment = alignof(T))
    {
        T value{};
        const void* item = GetReadDataPointer((uint32_t)sizeof(T), alignment);
        if (item != nullptr)
            memcpy(&value, item, sizeof(T));
        return value;
    }
    // Publishes what was consumed, so the writer may reuse it, and wakes a sleeping writer.
    // Clears the hold.
    void ReadReleaseData();
    // The items read from here on stay in use: a reader that must wait for data releases
    // only what lies before this point, until ReadReleaseData.
    void SetReadHold()
    {
        m_ReadHoldPosition = m_Reader->position;
        m_ReadHoldLap = m_Reader->lap;
        m_HasReadHold = true;
    }
    // For a reader that can no longer find the items: consumes everything the writer has
    // published without reading it and without waiting; true when there was anything. A
    // ring between threads only.
    bool ReadDiscardPublished();
    // The accumulated waits start again from 0.
    void ResetReadWaitTime() { m_ReadWaitTime = 0.0; }
    void ResetWriteWaitTime() { m_WriteWaitTime = 0.0; }

    // A block of any size, in chunks that are submitted one by one, so that a block larger
    // than the ring passes through it while both sides run. Layout: a 32-bit length word,
    // then each chunk (its length rounded up to alignment) followed by
    // kStreamingChunkMarker. Both sides must pass the same size, alignment and chunk size.
    void WriteStreamingData(const void* data, uint32_t size, uint32_t alignment = 4, uint32_t chunkSize = 4096);
    // Copies into data when it is not null.
    void ReadStreamingData(void* data, uint32_t size, uint32_t alignment = 4, uint32_t chunkSize = 4096);

private:
    static size_t AlignUp(size_t value, uint32_t alignment)
    {
        return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
    }

    void SetRecords(PositionRecord* reader, PositionRecord* writer);
    // The lock and semaphores of a ring between threads, and the item limit of a ring.
    void CreateSynchronisation();
    // The writer's limit at the start.
    uint32_t StartLimit() const;
    bool IsRing() const { return m_Mode == kModeRing || m_Mode == kModeRingInMemory; }
    bool HasLock() const { return m_Mode == kModeRing; }
    void Lock();
    void Unlock();

    // The items that do not fit before the limit, out of line: the inline paths then keep
    // the item's bounds in registers.
    [[gnu::noinline]] void* WriteOverflow(size_t start, size_t end);
    [[gnu::noinline]] const void* ReadOverflow(size_t start, size_t end);
    bool HandleWriteOverflow(size_t& start, size_t& end);
    bool HandleReadOverflow(size_t& start, size_t& end);
    bool Grow(size_t start, size_t end);
    // The ring's rule for both sides: wraps the request when it passes the buffer end,
    // then waits until the other side leaves room for it.
    bool HandleRingOverflow(bool writing, size_t& start, size_t& end);
    uint32_t RingLimit(bool writing, int32_t ownLap, int32_t otherLap, uint32_t otherPosition) const;
    void Publish(PositionRecord& record, bool writing) { PublishAt(record, record.position, record.lap, writing); }
    void PublishAt(PositionRecord& record, uint32_t position, int32_t lap, bool writing);
    void WakeSide(std::atomic<int32_t>& waiting, Semaphore& semaphore);
    // The largest chunk of streamed data the buffer carries as one item.
    uint32_t StreamingChunkSize(uint32_t alignment, uint32_t chunkSize) const;

    Mode m_Mode;
    char* m_Buffer;
    uint32_t m_Size;
    uint32_t m_GrowStep;
    // Half a ring; anything for the other modes. Both sides test it, so that they refuse
    // the same items.
    uint32_t m_MaxItemSize;
    // How far a ring's writer, or a reader with a hold, goes before it publishes its progress.
    uint32_t m_PublishStep;
    bool m_OwnsBuffer;
    PositionRecord* m_Reader;
    PositionRecord* m_Writer;

    // Each side's record and what only that side writes share a cache line of their own: a
    // side stores its position with every item, and must not take the line the other side
    // reads from it.
    alignas(64) PositionRecord m_ReaderRecord;
    double m_ReadWaitTime;
    uint32_t m_ReadHoldPosition;
    int32_t m_ReadHoldLap;
    bool m_HasReadHold;
    alignas(64) PositionRecord m_WriterRecord;
    double m_WriteWaitTime;

    alignas(64) std::atomic<int32_t> m_ReaderWaiting;
    std::atomic<int32_t> m_WriterWaiting;
    Mutex m_Lock;
    Semaphore m_ReadSemaphore;
    Semaphore m_WriteSemaphore;
};
