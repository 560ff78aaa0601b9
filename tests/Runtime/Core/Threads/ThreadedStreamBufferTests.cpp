#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

namespace
{
typedef ThreadedStreamBuffer::PositionRecord PositionRecord;

size_t AllocatedSize(const void* block)
{
    return GetMemoryManager().FindOwningAllocator(block)->GetBlockSize(block);
}

std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (uint8_t)(i * 31 + seed + (i >> 8));
    return bytes;
}

// Runs body(stream) on a thread of its own; the destructor joins it.
class WriterThread
{
public:
    template <class Body>
    WriterThread(ThreadedStreamBuffer& stream, Body body) : m_Stream(stream), m_Body(body)
    {
        m_Thread.Run(
            [](void* user) -> void* {
                WriterThread* self = static_cast<WriterThread*>(user);
                self->m_Body(self->m_Stream);
                return nullptr;
            },
            this);
    }
    ~WriterThread() { m_Thread.WaitForExit(true); }

private:
    ThreadedStreamBuffer& m_Stream;
    std::function<void(ThreadedStreamBuffer&)> m_Body;
    Thread m_Thread;
};

// A ring of the given size in either of the two ring modes. The block outlives the stream,
// whose destruction clears the records in it.
class Ring
{
    std::vector<uint64_t> m_Block;

public:
    Ring(ThreadedStreamBuffer::Mode mode, uint32_t size)
    {
        if (mode == ThreadedStreamBuffer::kModeRingInMemory)
        {
            m_Block.resize(ThreadedStreamBuffer::kPositionRecordsSize + size);
            stream.CreateInMemory(mode, (uint32_t)m_Block.size(), m_Block.data());
        }
        else
            stream.Create(mode, size);
    }
    ThreadedStreamBuffer stream;
};

class RingModes : public ::testing::TestWithParam<ThreadedStreamBuffer::Mode>
{
};
}

TEST(ThreadedStreamBuffer, AGrowableBufferGrowsByTheItemOrTheGrowStep)
{
    ThreadedStreamBuffer stream;
    stream.Create(ThreadedStreamBuffer::kModeGrowable, 0);
    for (uint32_t i = 0; i < 3; ++i)
        stream.WriteValueType<uint32_t>(i, 4);
    EXPECT_EQ(stream.GetCurrentSize(), 12u);
    EXPECT_EQ(AllocatedSize(stream.GetBuffer()), 8192u);

    std::vector<uint8_t> large = Pattern(10000, 1);
    memcpy(stream.GetWriteDataPointer(10000, 4), large.data(), large.size());
    EXPECT_EQ(stream.GetCurrentSize(), 10012u);
    EXPECT_EQ(AllocatedSize(stream.GetBuffer()), 18192u);
    EXPECT_EQ(memcmp(stream.GetBuffer() + 12, large.data(), large.size()), 0);
    EXPECT_EQ(*(const uint32_t*)(stream.GetBuffer() + 8), 2u);
}

TEST(ThreadedStreamBuffer, AGrowableBufferMakesRoomForAlignmentPaddingPastItsEnd)
{
    ThreadedStreamBuffer stream;
    stream.Create(ThreadedStreamBuffer::kModeGrowable, 0);
    // Sizes of alignment 1 leave the buffer at an odd size, filled to the last byte.
    stream.GetWriteDataPointer(13, 1);
    stream.GetWriteDataPointer(10001, 1);
    stream.GetWriteDataPointer(8179, 1);
    ASSERT_EQ(stream.GetCurrentSize(), 18193u);
    ASSERT_EQ(AllocatedSize(stream.GetBuffer()), 18193u);

    // The item starts 15 bytes past the old end: growing by its own size is not enough.
    std::vector<uint8_t> item = Pattern(8192, 2);
    char* target = static_cast<char*>(stream.GetWriteDataPointer(8192, 16));
    ASSERT_NE(target, nullptr);
    memcpy(target, item.data(), item.size());
    EXPECT_EQ(target - stream.GetBuffer(), 18208);
    EXPECT_GE(AllocatedSize(stream.GetBuffer()), 18208u + 8192u);
}

TEST(ThreadedStreamBuffer, StreamedDataGoesInChunksEachFollowedByTheMarker)
{
    ThreadedStreamBuffer stream;
    stream.Create(ThreadedStreamBuffer::kModeGrowable, 0);
    std::vector<uint8_t> data = Pattern(10000, 3);
    stream.WriteStreamingData(data.data(), 10000, 4, 4096);

    const char* bytes = stream.GetBuffer();
    auto word = [&](size_t offset) { return *(const uint32_t*)(bytes + offset); };
    ASSERT_EQ(stream.GetCurrentSize(), 4u + 4096 + 4 + 4096 + 4 + 1808 + 4);
    EXPECT_EQ(word(0), 10000u);
    EXPECT_EQ(memcmp(bytes + 4, data.data(), 4096), 0);
    EXPECT_EQ(word(4100), 1234u);
    EXPECT_EQ(memcmp(bytes + 4104, data.data() + 4096, 4096), 0);
    EXPECT_EQ(word(8200), 1234u);
    EXPECT_EQ(memcmp(bytes + 8204, data.data() + 8192, 1808), 0);
    EXPECT_EQ(word(10012), 1234u);

    // A recording is replayed through a read-only view.
    ThreadedStreamBuffer view;
    view.CreateReadOnly(stream.GetBuffer(), stream.GetCurrentSize());
    std::vector<uint8_t> copy(10000);
    view.ReadStreamingData(copy.data(), 10000, 4, 4096);
    EXPECT_EQ(copy, data);

    // No data: only the length word.
    ThreadedStreamBuffer empty;
    empty.Create(ThreadedStreamBuffer::kModeGrowable, 0);
    empty.WriteStreamingData(nullptr, 0, 4, 4096);
    EXPECT_EQ(empty.GetCurrentSize(), 4u);
    EXPECT_EQ(*(const uint32_t*)empty.GetBuffer(), 0u);
}

TEST(ThreadedStreamBuffer, AReadOnlyViewRefusesReadsPastItsEndAndAllWrites)
{
    ConsoleCapture console;
    const uint32_t words[3] = {10, 20, 30};
    ThreadedStreamBuffer view;
    view.CreateReadOnly(words, sizeof(words));
    EXPECT_EQ(view.GetCurrentSize(), 12u);
    for (uint32_t expected : words)
        EXPECT_EQ(view.ReadValueType<uint32_t>(4), expected);
    EXPECT_EQ(console.GetText(), "");

    EXPECT_EQ(view.GetReadDataPointer(4, 4), nullptr);
    EXPECT_TRUE(console.Contains("passes the end of the data"));
    console.Clear();
    EXPECT_EQ(view.GetWriteDataPointer(4, 4), nullptr);
    EXPECT_TRUE(console.Contains("a read-only buffer cannot be written"));
}

TEST_P(RingModes, LockStepItemsNeverWaitAndWrapTogether)
{
    Ring ring(GetParam(), 64);
    ThreadedStreamBuffer& stream = ring.stream;
    // Five laps of 4-byte items, each read as soon as it is written.
    for (uint32_t i = 0; i < 80; ++i)
    {
        stream.WriteValueType<uint32_t>(i, 4);
        stream.WriteSubmitData();
        EXPECT_EQ(stream.ReadValueType<uint32_t>(4), i);
        stream.ReadReleaseData();
    }

    // 15 more items leave 4 bytes before the end; an 8-byte item goes to the start on both
    // sides, and the 4 bytes it skips are never read.
    for (uint32_t i = 0; i < 15; ++i)
        stream.WriteValueType<uint32_t>(100 + i, 4);
    stream.WriteSubmitData();
    for (uint32_t i = 0; i < 15; ++i)
        EXPECT_EQ(stream.ReadValueType<uint32_t>(4), 100 + i);
    stream.ReadReleaseData();
    void* written = stream.GetWriteDataPointer(8, 8);
    EXPECT_EQ(written, stream.GetBuffer());
    uint64_t value = 0x0123456789abcdefull;
    memcpy(written, &value, 8);
    stream.WriteSubmitData();
    EXPECT_EQ(stream.GetReadDataPointer(8, 8), stream.GetBuffer());
    stream.ReadReleaseData();

    EXPECT_EQ(stream.GetWriteWaitTime(), 0.0);
    EXPECT_EQ(stream.GetReadWaitTime(), 0.0);
}

TEST_P(RingModes, ATryForRoomTakesOnlyWhatFitsBeforeTheLimitAndOtherwiseChangesNothing)
{
    ConsoleCapture console;
    Ring ring(GetParam(), 64);
    ThreadedStreamBuffer& stream = ring.stream;
    EXPECT_EQ(stream.TryGetWriteDataPointer(33, 4), nullptr) << "more than half the ring";
    for (uint32_t i = 0; i < 15; ++i)
        stream.WriteValueType<uint32_t>(i, 4);
    // 60 bytes written: 8 more would pass the end, 4 fit.
    EXPECT_EQ(stream.TryGetWriteDataPointer(8, 4), nullptr);
    EXPECT_EQ(stream.TryGetWriteDataPointer(4, 4), stream.GetBuffer() + 60);
    EXPECT_EQ(console.GetText(), "") << "a refused try reports nothing";
    stream.WriteSubmitData();
    for (uint32_t i = 0; i < 16; ++i)
        stream.GetReadDataPointer(4, 4);
    stream.ReadReleaseData();
    // The ordinary place wraps to 0 where the try only answered null.
    EXPECT_EQ(stream.TryGetWriteDataPointer(4, 4), nullptr);
    EXPECT_EQ(stream.GetWriteDataPointer(4, 4), stream.GetBuffer());
    EXPECT_EQ(stream.GetWriteWaitTime(), 0.0);

    // A growable buffer is not grown by a try.
    ThreadedStreamBuffer growable;
    growable.Create(ThreadedStreamBuffer::kModeGrowable, 16);
    EXPECT_EQ(growable.TryGetWriteDataPointer(16, 4), growable.GetBuffer());
    EXPECT_EQ(growable.TryGetWriteDataPointer(4, 4), nullptr);
    EXPECT_EQ(growable.GetCurrentSize(), 16u);
}

TEST_P(RingModes, AWriterOneLapAheadWaitsAtTheReadersReleasedPosition)
{
    Ring ring(GetParam(), 64);
    ThreadedStreamBuffer& stream = ring.stream;
    std::atomic<bool> ninthPlaced{false};
    void* ninth = nullptr;
    {
        WriterThread writer(stream, [&](ThreadedStreamBuffer& stream) {
            for (uint64_t i = 0; i < 8; ++i)
                stream.WriteValueType<uint64_t>(i, 8);
            stream.WriteSubmitData();
            ninth = stream.GetWriteDataPointer(8, 8);
            ninthPlaced = true;
            memcpy(ninth, "ninth!!", 8);
            stream.WriteSubmitData();
        });

        // Every item is read, but nothing is released: the ring stays full.
        for (uint64_t i = 0; i < 8; ++i)
            EXPECT_EQ(stream.ReadValueType<uint64_t>(8), i);
        Thread::Sleep(0.02);
        EXPECT_FALSE(ninthPlaced.load());
        stream.ReadReleaseData();
        const void* item = stream.GetReadDataPointer(8, 8);
        EXPECT_STREQ(static_cast<const char*>(item), "ninth!!");
        stream.ReadReleaseData();
    }
    EXPECT_EQ(ninth, stream.GetBuffer());
    EXPECT_GT(stream.GetWriteWaitTime(), 0.0);
}

TEST_P(RingModes, StreamedDataLargerThanTheRingPassesThroughIt)
{
    Ring ring(GetParam(), 8192);
    ThreadedStreamBuffer& stream = ring.stream;
    std::vector<uint8_t> data = Pattern(10000, 4);
    std::vector<uint8_t> copy(10000);
    {
        WriterThread writer(stream, [&](ThreadedStreamBuffer& stream) {
            for (int round = 0; round < 3; ++round)
            {
                stream.WriteStreamingData(data.data(), 10000, 4, 4096);
                // Nothing streamed: the length word alone.
                stream.WriteStreamingData(nullptr, 0, 4, 4096);
                stream.WriteValueType<uint32_t>(0xfeed, 4);
                stream.WriteSubmitData();
            }
        });
        for (int round = 0; round < 3; ++round)
        {
            std::fill(copy.begin(), copy.end(), 0);
            stream.ReadStreamingData(copy.data(), 10000, 4, 4096);
            EXPECT_EQ(copy, data) << "round " << round;
            stream.ReadStreamingData(nullptr, 0, 4, 4096);
            EXPECT_EQ(stream.ReadValueType<uint32_t>(4), 0xfeedu);
            stream.ReadReleaseData();
        }
    }
}

TEST_P(RingModes, ItemsLargerThanHalfTheRingAreRefusedOnBothSides)
{
    ConsoleCapture console;
    Ring ring(GetParam(), 64);
    ThreadedStreamBuffer& stream = ring.stream;
    EXPECT_EQ(stream.GetWriteDataPointer(33, 1), nullptr);
    EXPECT_TRUE(console.Contains("an item of 33 bytes does not fit a ring of 64 bytes"));
    console.Clear();
    EXPECT_EQ(stream.GetReadDataPointer(33, 1), nullptr);
    EXPECT_TRUE(console.Contains("an item of 33 bytes does not fit a ring of 64 bytes"));

    // Half the ring is carried.
    console.Clear();
    EXPECT_NE(stream.GetWriteDataPointer(32, 4), nullptr);
    stream.WriteSubmitData();
    EXPECT_NE(stream.GetReadDataPointer(32, 4), nullptr);
    EXPECT_EQ(console.GetText(), "");
}

// Many items of mixed sizes and alignments through a small ring, each side running at
// its own pace, so that both sides wait for each other and wrap many times. What one side
// holds back (unsubmitted, unreleased) stays well within the ring.
TEST_P(RingModes, MixedItemsArriveInOrderBetweenTwoThreads)
{
    Ring ring(GetParam(), 1024);
    ThreadedStreamBuffer& stream = ring.stream;
    const uint32_t kItems = 20000;
    auto sizeOf = [](uint32_t i) { return (uint32_t)(4 + (i * 7) % 60); };
    auto alignmentOf = [](uint32_t i) { return i % 3 == 0 ? 8u : 4u; };
    uint32_t mismatches = 0;
    {
        WriterThread writer(stream, [&](ThreadedStreamBuffer& stream) {
            for (uint32_t i = 0; i < kItems; ++i)
            {
                uint8_t* item = static_cast<uint8_t*>(stream.GetWriteDataPointer(sizeOf(i), alignmentOf(i)));
                memset(item, (int)(i & 0xff), sizeOf(i));
                if (i % 5 == 0)
                    stream.WriteSubmitData();
            }
            stream.WriteSubmitData();
        });
        for (uint32_t i = 0; i < kItems; ++i)
        {
            const uint8_t* item = static_cast<const uint8_t*>(stream.GetReadDataPointer(sizeOf(i), alignmentOf(i)));
            for (uint32_t b = 0; b < sizeOf(i); ++b)
                mismatches += item[b] != (uint8_t)(i & 0xff);
            if (i % 3 == 0)
                stream.ReadReleaseData();
        }
        stream.ReadReleaseData();
    }
    EXPECT_EQ(mismatches, 0u);
}

// Neither side publishes on its own: each publishes what it has done when it must wait,
// so the pair passes many laps with the writer never submitting and the reader never
// releasing.
TEST_P(RingModes, ASideThatMustWaitPublishesWhatItHasDoneFirst)
{
    Ring ring(GetParam(), 256);
    ThreadedStreamBuffer& stream = ring.stream;
    const uint32_t kItems = 5000;
    auto sizeOf = [](uint32_t i) { return (uint32_t)(4 + (i * 13) % 100); };
    uint32_t mismatches = 0;
    {
        WriterThread writer(stream, [&](ThreadedStreamBuffer& stream) {
            for (uint32_t i = 0; i < kItems; ++i)
                memset(stream.GetWriteDataPointer(sizeOf(i), 4), (int)(i & 0xff), sizeOf(i));
            stream.WriteSubmitData();
        });
        for (uint32_t i = 0; i < kItems; ++i)
        {
            const uint8_t* item = static_cast<const uint8_t*>(stream.GetReadDataPointer(sizeOf(i), 4));
            mismatches += item[0] != (uint8_t)(i & 0xff) || item[sizeOf(i) - 1] != (uint8_t)(i & 0xff);
        }
        stream.ReadReleaseData();
    }
    EXPECT_EQ(mismatches, 0u);
}

// A reader that waits inside a record it still uses releases only what lies before the
// record: the writer cannot come round and overwrite it.
TEST_P(RingModes, AWaitingReaderKeepsWhatItHoldsAndReleasesWhatLiesBefore)
{
    Ring ring(GetParam(), 64);
    ThreadedStreamBuffer& stream = ring.stream;
    for (uint64_t i = 0; i < 6; ++i)
        stream.WriteValueType<uint64_t>(i, 8);
    stream.WriteSubmitData();
    for (uint64_t i = 0; i < 6; ++i)
        EXPECT_EQ(stream.ReadValueType<uint64_t>(8), i);
    // The record begins at 48: its first item is read, its second is still to come.
    stream.SetReadHold();
    stream.WriteValueType<uint64_t>(100, 8);
    stream.WriteSubmitData();
    const uint64_t* first = static_cast<const uint64_t*>(stream.GetReadDataPointer(8, 8));
    std::atomic<int> written{0};
    {
        WriterThread writer(stream, [&](ThreadedStreamBuffer& stream) {
            // Late, so that the reader waits for the record's second item. Then a lap's
            // worth: the last would need the bytes the reader holds.
            Thread::Sleep(0.02);
            for (uint64_t i = 0; i < 8; ++i)
            {
                stream.WriteValueType<uint64_t>(200 + i, 8);
                stream.WriteSubmitData();
                ++written;
            }
        });
        EXPECT_EQ(stream.ReadValueType<uint64_t>(8), 200u);
        Thread::Sleep(0.02);
        EXPECT_EQ(written.load(), 7) << "the writer stops where the record begins";
        EXPECT_EQ(*first, 100u) << "the held item is intact";
        stream.ReadReleaseData();
        for (uint64_t i = 1; i < 8; ++i)
            EXPECT_EQ(stream.ReadValueType<uint64_t>(8), 200 + i);
        stream.ReadReleaseData();
    }
}

// A writer that writes on without submitting publishes every eighth of the ring: the
// reader gets to work before the writer stops.
TEST_P(RingModes, AWriterPublishesEveryEighthOfTheRingOnItsOwn)
{
    Ring ring(GetParam(), 1024);
    ThreadedStreamBuffer& stream = ring.stream;
    std::atomic<bool> firstRead{false};
    bool readWhileWriting = false;
    {
        WriterThread writer(stream, [&](ThreadedStreamBuffer& stream) {
            for (uint32_t i = 0; i < 64; ++i)
                stream.WriteValueType<uint32_t>(i, 4);
            for (int wait = 0; wait < 2000 && !firstRead.load(); ++wait)
                Thread::Sleep(0.001);
            readWhileWriting = firstRead.load();
            stream.WriteSubmitData();
        });
        EXPECT_EQ(stream.ReadValueType<uint32_t>(4), 0u);
        firstRead = true;
        for (uint32_t i = 1; i < 64; ++i)
            EXPECT_EQ(stream.ReadValueType<uint32_t>(4), i);
        stream.ReadReleaseData();
    }
    EXPECT_TRUE(readWhileWriting);
}

// Each side in turn waits for the other: the writer for room (two items fill the ring), the
// reader for data, each for a moment shorter than a side watches the other before it
// sleeps, about as long, or far longer. A wake lost between a side's last look and its sleep
// leaves both sides waiting for ever.
TEST_P(RingModes, SidesThatWaitForEachOtherAreWokenWhateverTheirPace)
{
    Ring ring(GetParam(), 64);
    ThreadedStreamBuffer& stream = ring.stream;
    const double kPauses[] = {0.0, 20e-6, 50e-6, 80e-6, 1e-3};
    const uint32_t kItems = 200;
    auto pauseOf = [&](uint32_t i) { return kPauses[(i * 3) % 5]; };
    uint32_t mismatches = 0;
    {
        WriterThread writer(stream, [&](ThreadedStreamBuffer& stream) {
            for (uint32_t i = 0; i < kItems; ++i)
            {
                uint32_t* item = static_cast<uint32_t*>(stream.GetWriteDataPointer(32, 4));
                for (uint32_t w = 0; w < 8; ++w)
                    item[w] = i * 8 + w;
                if (pauseOf(i) > 0.0)
                    Thread::Sleep(pauseOf(i));
                stream.WriteSubmitData();
            }
        });
        for (uint32_t i = 0; i < kItems; ++i)
        {
            const uint32_t* item = static_cast<const uint32_t*>(stream.GetReadDataPointer(32, 4));
            for (uint32_t w = 0; w < 8; ++w)
                mismatches += item[w] != i * 8 + w;
            if (pauseOf(i + 2) > 0.0)
                Thread::Sleep(pauseOf(i + 2));
            stream.ReadReleaseData();
        }
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_GT(stream.GetReadWaitTime(), 0.0);
    EXPECT_GT(stream.GetWriteWaitTime(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(, RingModes,
                         ::testing::Values(ThreadedStreamBuffer::kModeRing, ThreadedStreamBuffer::kModeRingInMemory),
                         [](const ::testing::TestParamInfo<ThreadedStreamBuffer::Mode>& info) {
                             return info.param == ThreadedStreamBuffer::kModeRing ? std::string("Threaded")
                                                                                  : std::string("InCallersBlock");
                         });

// The records go to the block's first multiple of a cache line, reader first; the buffer
// starts at the same offset into the block wherever the block lies.
TEST(ThreadedStreamBuffer, ARingInTheCallersBlockKeepsItsPositionsThere)
{
    const size_t kLine = ThreadedStreamBuffer::kCacheLine;
    std::vector<uint64_t> storage((ThreadedStreamBuffer::kPositionRecordsSize + 64 + 2 * kLine) / 8);
    char* lineStart = reinterpret_cast<char*>(storage.data()) + (-reinterpret_cast<uintptr_t>(storage.data()) & (kLine - 1));
    for (size_t offset : {size_t(0), size_t(8), size_t(40), kLine - 8})
    {
        SCOPED_TRACE(offset);
        char* base = lineStart + offset;
        ThreadedStreamBuffer stream;
        stream.CreateInMemory(ThreadedStreamBuffer::kModeRingInMemory, (uint32_t)ThreadedStreamBuffer::kPositionRecordsSize + 64, base);
        EXPECT_EQ(stream.GetBuffer(), base + ThreadedStreamBuffer::kPositionRecordsSize);
        EXPECT_EQ(stream.GetCurrentSize(), 64u);

        stream.WriteValueType<uint32_t>(5, 4);
        stream.WriteValueType<uint32_t>(6, 4);
        stream.WriteSubmitData();
        stream.ReadValueType<uint32_t>(4);
        stream.ReadReleaseData();
        const char* records = offset == 0 ? base : lineStart + kLine;
        const PositionRecord* reader = reinterpret_cast<const PositionRecord*>(records);
        const PositionRecord* writer = reader + 1;
        EXPECT_LE(reinterpret_cast<const char*>(writer + 1), stream.GetBuffer());
        EXPECT_EQ(writer->publishedPosition.load(), 8u);
        EXPECT_EQ(reader->publishedPosition.load(), 4u);

        stream.Destroy();
        EXPECT_EQ(stream.GetBuffer(), nullptr);
        EXPECT_EQ(stream.GetMode(), ThreadedStreamBuffer::kModeReadOnly);
    }
}

TEST(ThreadedStreamBuffer, AReaderThatLostItsPlaceConsumesWhatIsPublishedWithoutWaiting)
{
    ThreadedStreamBuffer stream;
    stream.Create(ThreadedStreamBuffer::kModeRing, 64);
    EXPECT_FALSE(stream.ReadDiscardPublished()) << "nothing published";
    // Five laps of items nobody reads: the writer never waits for room.
    for (uint32_t i = 0; i < 40; ++i)
    {
        stream.WriteValueType<uint64_t>(i, 8);
        stream.WriteValueType<uint32_t>(i, 4);
        stream.WriteSubmitData();
        EXPECT_TRUE(stream.ReadDiscardPublished());
    }
    EXPECT_EQ(stream.GetWriteWaitTime(), 0.0);

    // The reader goes on from where the writer stood, in the writer's lap, and reads what
    // is written next; what it has not been given stays out of its reach, however far the
    // writer had let it go in the lap before.
    for (uint64_t i = 0; i < 3; ++i)
        stream.WriteValueType<uint64_t>(70 + i, 8);
    stream.WriteSubmitData();
    EXPECT_EQ(stream.ReadValueType<uint64_t>(8), 70u);
    stream.ReadReleaseData();
    for (uint64_t i = 0; i < 6; ++i)
        stream.WriteValueType<uint64_t>(73 + i, 8);
    stream.WriteSubmitData();
    EXPECT_TRUE(stream.ReadDiscardPublished());
    std::atomic<bool> read{false};
    {
        WriterThread writer(stream, [&](ThreadedStreamBuffer& stream) {
            Thread::Sleep(0.02);
            EXPECT_FALSE(read.load());
            stream.WriteValueType<uint64_t>(78, 8);
            stream.WriteSubmitData();
        });
        EXPECT_EQ(stream.ReadValueType<uint64_t>(8), 78u);
        read = true;
        stream.ReadReleaseData();
    }
}
