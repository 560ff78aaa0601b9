/*
 * Drives the block caches and the buffered reader and writer on top of them, using byte patterns
 * whose expected values can be computed from their position. A reader or writer is bound to its
 * source or sink with Begin, moves through it block by block and gives its last block back in End,
 * so block counts and final buffers are checked after End. Failure cases run under a LogRecorder,
 * because a bad read shows up as zeroed output plus a log message. The later tests add resource
 * images, where an array's elements come from a second file, and block storage that is written and
 * then read back in place.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Transfer/CachedReader.h"
#include "Runtime/Core/Transfer/CachedWriter.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Core/Transfer/MemoryCacherReadBlocks.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Counts the bytes read past the cache and the blocks loaded into it.
class CountingFileCacher : public FileCacherRead
{
public:
    using FileCacherRead::FileCacherRead;
    void ReadRange(void* destination, size_t position, size_t size) override
    {
        // Counting happens before forwarding, so a request is counted at its full size even if the
        // base class cannot satisfy it.
        directBytes += size;
        FileCacherRead::ReadRange(destination, position, size);
    }
    void AcquireBlock(size_t block, const uint8_t*& begin, const uint8_t*& end) override
    {
        // The base call has to come first, since it sets the two pointers whose distance is
        // recorded.
        FileCacherRead::AcquireBlock(block, begin, end);
        cachedBytes.push_back((size_t)(end - begin));
    }
    size_t directBytes = 0;
    std::vector<size_t> cachedBytes;
};

// The period of 251 does not divide the block sizes used here, so equal offsets in neighbouring
// blocks hold different bytes: position 256 holds 5, not 0. A read from the wrong block therefore
// fails the comparison.
ByteBuffer Sequence(size_t length)
{
    ByteBuffer bytes;
    for (size_t i = 0; i < length; ++i)
        bytes.push_back((uint8_t)(i % 251));
    return bytes;
}

// A file of the given length whose byte i is i mod 251.
std::string MakeFile(const TemporaryDirectory& folder, const std::string& name, size_t length)
{
    return folder.Write(name, Sequence(length));
}
}

TEST(CachedReader, AReadPastTheWindowIsZeroFilledAndReportedOnce)
{
    ByteBuffer bytes = Sequence(64);
    MemoryCacheReader source(bytes);
    CachedReader reader;
    // The window covers positions 8 to 18. Reading 8 bytes leaves the reader at 16, so a 4-byte
    // value would end at 20, which gives the "20 > 18" in the message.
    reader.Begin(source, 8, 10);
    uint8_t head[8];
    reader.Read(head, 8);
    EXPECT_EQ(head[0], 8);

    LogRecorder log;
    // A nonzero start value proves that the failed read wrote the zero itself.
    uint32_t value = 0xFFFFFFFF;
    reader.Read(value);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.IsOutOfBounds());
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text,
              "The file 'MemoryStream' is corrupted! Remove it and launch ormel again!\n[Position out of bounds! 20 > 18]");
    EXPECT_EQ(log.GetMessages()[0].mode, kLogModeCorruptedFile);

    // A second failing read still zeroes its output but adds no message. Neither failure moves the
    // position, which is why End returns 16.
    value = 0xFFFFFFFF;
    reader.Read(value);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(reader.End(), 16u);
}

TEST(CachedReader, AReadPastTheEndOfTheSourceNamesTheSourcesLength)
{
    ByteBuffer bytes = Sequence(10);
    MemoryCacheReader source(bytes);
    CachedReader reader;
    // The window claims 100 bytes but the source has 10, so the message names 10 as the limit. The
    // whole output is zeroed rather than partly filled, and the 0xAB pattern would expose bytes
    // left untouched.
    reader.Begin(source, 0, 100);
    LogRecorder log;
    uint8_t out[16];
    memset(out, 0xAB, sizeof(out));
    reader.Read(out, 16);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[15], 0);
    EXPECT_EQ(log.CountContaining("[Position out of bounds! 16 > 10]"), 1) << log.Texts();
    EXPECT_EQ(log.Count(), 1u);
}

TEST(CachedReader, AlignmentCountsFromTheStartOfTheSource)
{
    ByteBuffer bytes = Sequence(600);
    MemoryCacheReader source(bytes);
    CachedReader reader;
    reader.Begin(source, 0, 600);
    struct Step
    {
        size_t skip;
        size_t after;
    };
    // Each step starts where the last one ended: 0+5 rounds up to 8, 8+0 stays at 8, 8+1 rounds up
    // to 12, and 12+250=262 rounds up to 264.
    const Step steps[] = {{5, 8}, {0, 8}, {1, 12}, {250, 264}};
    for (const Step& step : steps)
    {
        reader.Skip(step.skip);
        reader.Align();
        EXPECT_EQ(reader.GetPosition(), step.after);
    }
    uint8_t byte;
    reader.Read(byte);
    EXPECT_EQ(byte, 264 % 251);
    // End gives back the block the reader still holds; the source must then count none in use.
    reader.End();
    EXPECT_EQ(source.GetBlocksInUse(), 0);
}

TEST(CachedWriter, ValuesCrossBlocksAndAlignmentWritesZeros)
{
    ByteBuffer buffer;
    MemoryCacheWriter sink(buffer);
    CachedWriter writer;
    writer.Begin(sink);
    // Six bytes are padded with two zeros to reach 8. The 700 bytes that follow end at 708,
    // already a multiple of 4, so the second Align adds nothing.
    writer.Write("abcdef", 6);
    writer.Align();
    EXPECT_EQ(writer.GetPosition(), 8u);
    ByteBuffer big = Sequence(700);
    writer.Write(big.data(), big.size());
    writer.Align();
    // The buffer is inspected only after End, when its size is the exact stream length and no
    // spare capacity is left.
    EXPECT_TRUE(writer.End());
    ASSERT_EQ(buffer.size(), 708u);
    EXPECT_EQ(buffer[6], 0);
    EXPECT_EQ(buffer[7], 0);
    EXPECT_EQ(0, memcmp(buffer.data() + 8, big.data(), big.size()));
    EXPECT_EQ(buffer.capacity(), buffer.size());
    EXPECT_EQ(sink.GetBlocksInUse(), 0);

    LogRecorder log;
    // The sink offers no single address for its contents: the call returns null and logs instead
    // of failing hard.
    EXPECT_EQ(sink.GetAddressOfMemory(), nullptr);
    EXPECT_EQ(log.CountContaining("GetAddressOfMemory called on CacheWriterBase which does not support it"), 1);
}

TEST(FileCacherRead, TheLeastRecentlyUsedUnlockedBlockIsEvicted)
{
    TemporaryDirectory folder;
    std::string path = MakeFile(folder, "blocks", 7168 * 3 + 100);
    FileCacherRead cacher(path, 7168, 2);
    const uint8_t* begin;
    const uint8_t* end;
    // Each block is released before the next is acquired, so nothing is locked when block 2
    // exceeds the maximum of two, and block 0, the oldest, has to go. The first bytes of the three
    // blocks are 0, 140 and 29, so a mix-up would show.
    for (size_t block = 0; block < 3; ++block)
    {
        cacher.AcquireBlock(block, begin, end);
        EXPECT_EQ(begin[0], (uint8_t)((block * 7168) % 251));
        cacher.ReleaseBlock(block);
    }
    EXPECT_FALSE(cacher.IsBlockCached(0));
    EXPECT_TRUE(cacher.IsBlockCached(1));
    EXPECT_TRUE(cacher.IsBlockCached(2));

    // Locked blocks stay, beyond the maximum; the first one released goes.
    FileCacherRead locked(path, 7168, 2);
    // All three blocks stay locked, which takes the count to 3 despite the maximum of 2. Releasing
    // block 1 evicts it at once, although block 0 was acquired earlier, because blocks 0 and 2 are
    // still held.
    for (size_t block = 0; block < 3; ++block)
        locked.AcquireBlock(block, begin, end);
    EXPECT_EQ(locked.GetCachedBlockCount(), 3);
    locked.ReleaseBlock(1);
    EXPECT_EQ(locked.GetCachedBlockCount(), 2);
    EXPECT_FALSE(locked.IsBlockCached(1));

    // The last block ends at the end of the file.
    locked.AcquireBlock(3, begin, end);
    // The file has 3 * 7168 + 100 bytes, so block 3 holds just the remaining 100.
    EXPECT_EQ(end - begin, 100);
    EXPECT_EQ(std::string(locked.GetStreamName()), path);
}

TEST(FileCacherRead, ReadsOfWholeBlocksBypassTheCache)
{
    TemporaryDirectory folder;
    std::string path = MakeFile(folder, "big", 30000);
    CountingFileCacher cacher(path, 7168, 2);
    CachedReader reader;
    reader.Begin(cacher, 7168, 30000 - 7168);
    std::vector<uint8_t> out(20000);
    reader.Read(out.data(), out.size());
    // The read of 20000 bytes starts on a block boundary and splits into 2 * 7168 = 14336 bytes
    // copied directly and 5664 bytes taken from block 3 through the cache.
    EXPECT_EQ(cacher.directBytes, 14336u);
    EXPECT_EQ(reader.GetPosition(), 7168u + 20000u);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], (uint8_t)((7168 + i) % 251)) << i;
    // Through the cache: the first block, then the fourth, whose first 5664 bytes end the
    // read.
    ASSERT_EQ(cacher.cachedBytes.size(), 2u);
    EXPECT_TRUE(cacher.IsBlockCached(3));
    EXPECT_EQ(reader.GetPosition() - 3 * 7168u, 5664u);
    reader.End();
}

TEST(FileCacherRead, AMissingFileIsReportedAndHoldsNothing)
{
    LogRecorder log;
    FileCacherRead cacher("/nonexistent/ormel/file", 7168, 2);
    // Construction succeeds without a file; the object simply has length 0, and one message is
    // logged rather than two.
    EXPECT_EQ(cacher.GetLength(), 0u);
    EXPECT_EQ(log.CountContaining("Could not open file /nonexistent/ormel/file for read"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("Failed to open file"), 0);

    uint8_t bytes[4] = {1, 2, 3, 4};
    // With a length of 0, any nonempty range fails the bounds check. The destination is still
    // overwritten with zeros, so callers never see its old contents.
    cacher.ReadRange(bytes, 0, 4);
    EXPECT_EQ(log.CountContaining("m_FileSize - position < size"), 1);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(cacher.GetAddressOfMemory(), nullptr);
}

TEST(MemoryCacherReadBlocks, TheLastBlockEndsAtTheLength)
{
    std::vector<std::vector<uint8_t>> storage(3, std::vector<uint8_t>(102400));
    // Block b starts counting at b, so byte i of it is (b + i) mod 256 and the same offset differs
    // between blocks.
    for (size_t b = 0; b < 3; ++b)
        std::iota(storage[b].begin(), storage[b].end(), (uint8_t)b);
    const uint8_t* blocks[3] = {storage[0].data(), storage[1].data(), storage[2].data()};
    MemoryCacherReadBlocks cacher(blocks, 250000, 102400);
    const uint8_t* begin;
    const uint8_t* end;
    cacher.AcquireBlock(2, begin, end);
    EXPECT_EQ(begin, blocks[2]);
    // Two full blocks cover 204800 of the 250000 bytes, leaving 45200 for the last one although
    // its storage is larger. Block 3 starts past the length and yields an empty range.
    EXPECT_EQ(end - begin, 45200);
    cacher.AcquireBlock(3, begin, end);
    EXPECT_EQ(begin, end);
    EXPECT_EQ(cacher.GetAddressOfMemory(), blocks[0]);

    // A range across blocks comes together; bytes past the length read as zero.
    uint8_t across[4];
    // The first two bytes are the end of block 0 and the next two the start of block 1, whose
    // first byte is 1.
    cacher.ReadRange(across, 102398, 4);
    EXPECT_EQ(across[0], (uint8_t)(102398 % 256));
    EXPECT_EQ(across[2], 1);
    uint8_t past[4] = {9, 9, 9, 9};
    // Only positions 249998 and 249999 are within the length. The second is offset 45199 of block
    // 2; the other two bytes become zero even though the storage behind them is not.
    cacher.ReadRange(past, 249998, 4);
    EXPECT_EQ(past[1], (uint8_t)(2 + 45199));
    EXPECT_EQ(past[2], 0);
    EXPECT_EQ(past[3], 0);
}

TEST(ResourceImage, ArraysReadTheirElementsFromTheActiveImage)
{
    TemporaryDirectory folder;
    std::string imagePath = MakeFile(folder, "level.resS", 64);
    ResourceImage image(imagePath, false);
    ASSERT_EQ(image.GetSize(), 64u);
    ResourceImage* images[kResourceImageGroupCount] = {nullptr, &image, nullptr};

    // Count 8 at offset 10, then count 8 at offset 60 (past the image's end), then a plain
    // array in the stream.
    ByteBuffer stream;
    AppendValue<int32_t>(stream, 8);
    AppendValue<uint32_t>(stream, 10);
    AppendValue<int32_t>(stream, 2);
    AppendValue<uint32_t>(stream, 60);
    AppendValue<int32_t>(stream, 1);
    AppendValue<uint8_t>(stream, 77);

    MemoryCacheReader source(stream);
    BinaryReadTransfer transfer;
    CachedReader& reader = transfer.GetCachedReader();
    reader.Begin(source, 0, stream.size());
    reader.SetResourceImages(images);

    // The selection applies to one array: the transfer takes a count and an offset from the
    // stream, fetches the elements from the image and clears the selection, so it must be set
    // again before the next array.
    reader.SetActiveResourceImage(kResourceImageDefault);
    std::vector<uint8_t> bytes;
    transfer.Transfer(bytes, "bytes");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(reader.GetActiveResourceImage(), nullptr);

    LogRecorder log;
    reader.SetActiveResourceImage(kResourceImageDefault);
    std::vector<uint32_t> words = {1};
    // Two 4-byte elements at offset 60 would end at 68 in a 64-byte image. The vector is emptied
    // rather than keeping its old element.
    transfer.Transfer(words, "words");
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(log.CountContaining("[Position out of bounds! 68 > 64]"), 1) << log.Texts();
    reader.End();

    MemoryCacheReader again(stream);
    CachedReader plain;
    plain.Begin(again, 0, stream.size());
    // This reader has been given no images yet, so the fetch returns null and logs the stream's
    // name.
    EXPECT_EQ(plain.FetchResourceImageData(0, 1), nullptr);
    EXPECT_EQ(log.CountContaining("Resource image for 'MemoryStream' couldn't be loaded!"), 1);
    StreamedResource streamed;
    plain.SetResourceImages(images);
    plain.SetActiveResourceImage(kResourceImageDefault);
    plain.GetStreamedResource(16, 32, streamed);
    EXPECT_EQ(streamed.offset, 16u);
    EXPECT_EQ(streamed.size, 32u);
    plain.End();

    // Passing true keeps the path but loads no data, whereas false reads the file and logs when
    // that fails.
    ResourceImage streamedImage(imagePath, true);
    EXPECT_EQ(streamedImage.GetData(), nullptr);
    EXPECT_EQ(streamedImage.GetPath(), imagePath);
    ResourceImage missing(JoinPath(folder.path, "none.res"), false);
    EXPECT_EQ(log.CountContaining("Resource image couldn't be loaded completely"), 1);
}

TEST(BlockMemoryCacheWriter, KeepsItsBlocksAndTrimsThemToTheLastStream)
{
    struct Case
    {
        size_t length;
        // The expected count is length / 256 + 1: a stream that exactly fills a block has already
        // taken the next one, and an empty stream still holds one.
        size_t blocks;
    } cases[] = {{0, 1}, {255, 1}, {256, 2}, {257, 2}, {700, 3}};
    BlockMemoryCacheWriter sink(kMemTempAlloc);
    for (const Case& c : cases)
    {
        // Each stream starts again at block 0 of the same writer.
        CachedWriter writer;
        writer.Begin(sink);
        ByteBuffer bytes = Sequence(c.length);
        if (c.length > 0)
            writer.Write(bytes.data(), bytes.size());
        ASSERT_TRUE(writer.End());
        EXPECT_EQ(sink.GetLength(), c.length);
        EXPECT_EQ(sink.GetBlockCount(), c.blocks) << c.length;
        EXPECT_EQ(sink.GetBlocksInUse(), 0);

        // The reader works directly on the sink's block pointers, so the sink must stay alive and
        // unchanged while it is used, and both must agree on the block size.
        MemoryCacherReadBlocks source(sink.GetBlocks(), sink.GetLength(), kMemoryCacheBlockSize);
        ByteBuffer readBack;
        readBack.resize_uninitialized(c.length);
        if (c.length > 0)
            source.ReadRange(readBack.data(), 0, c.length);
        EXPECT_EQ(ToVector(readBack), ToVector(bytes));
    }
    LogRecorder log;
    EXPECT_EQ(sink.GetAddressOfMemory(), nullptr);
    // Called twice on purpose: this message is logged on every call, unlike the reader's
    // out-of-bounds report.
    EXPECT_EQ(sink.GetAddressOfMemory(), nullptr);
    EXPECT_EQ(log.CountContaining("GetAddressOfMemory called on CacheWriterBase which does not support it"), 2);
}
