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
        // A ring between two threads; a side that runs into the other watches it for a few
        // microseconds, then sleeps on a semaphore.
        kModeRing = 0,
        kModeReadOnly = 1,
        // Grows as it is written; one thread only.
        kModeGrowable = 2,
        // A ring over a block the caller supplies, with the position records in the block.
        // It has no lock and no semaphores: a side that runs into the other watches it, then
        // yields until the other moves.
        kModeRingInMemory = 3
    };

    // Follows every chunk of streamed data.
    static constexpr uint32_t kStreamingChunkMarker = 1234;
    static constexpr uint32_t kGrowStep = 8192;

    static constexpr size_t kCacheLine = 64;

    // Where one side stands. The first four fields are the side's own, stored with every
    // item; what it publishes lies on a cache line of its own, which the other side reads
    // (and watches while it waits) without taking the line the items' stores go to. In
    // kModeRingInMemory the two records, reader first, start at the caller's block's first
    // multiple of kCacheLine bytes.
    struct alignas(kCacheLine) PositionRecord
    {
        uint32_t position;
        // How far this side may go before it must look at the other side again, or publish.
        uint32_t limit;
        int32_t lap;
        // How far the other side's publication seen last lets a ring's side go in its lap.
        uint32_t room;
        alignas(kCacheLine) std::atomic<uint32_t> publishedPosition;
        std::atomic<int32_t> publishedLap;
    };
    // The records and the room to align them: the buffer of a ring in the caller's block
    // starts this far into the block, wherever the block lies.
    static constexpr size_t kPositionRecordsSize = 2 * sizeof(PositionRecord) + kCacheLine;

    ThreadedStreamBuffer();
    ~ThreadedStreamBuffer();

    ThreadedStreamBuffer(const ThreadedStreamBuffer&) = delete;
    ThreadedStreamBuffer& operator=(const ThreadedStreamBuffer&) = delete;

    // Allocates a buffer of size bytes unless size is 0.
    void Create(Mode mode, uint32_t size);
    // The records take the block's first kPositionRecordsSize bytes; the buffer is the
    // rest. The block is not owned and is used only by this process.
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
    // Watches what the other side publishes for a short while: true as soon as it moves from
    // lap and position, false when it has not moved for kWatchSeconds since waitStart.
    static bool WatchOtherSide(const PositionRecord& other, int32_t lap, uint32_t position, double waitStart);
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
    // A ring between threads whose sleeping side makes every thread of the process pass a
    // barrier, so that publications need no fence.
    bool m_SleepBarrier;
    PositionRecord* m_Reader;
    PositionRecord* m_Writer;

    // What only one side uses lies on lines apart from the other side's: a side stores its
    // position with every item. Each record keeps what it publishes on a line of its own.
    PositionRecord m_ReaderRecord;
    alignas(kCacheLine) double m_ReadWaitTime;
    uint32_t m_ReadHoldPosition;
    int32_t m_ReadHoldLap;
    bool m_HasReadHold;
    PositionRecord m_WriterRecord;
    alignas(kCacheLine) double m_WriteWaitTime;

    // Written only by a side that goes to sleep and by the one that wakes it; read with each
    // publication. Apart from the lock, which each lap's publications take.
    alignas(kCacheLine) std::atomic<int32_t> m_ReaderWaiting;
    std::atomic<int32_t> m_WriterWaiting;
    alignas(kCacheLine) Mutex m_Lock;
    Semaphore m_ReadSemaphore;
    Semaphore m_WriteSemaphore;
};
