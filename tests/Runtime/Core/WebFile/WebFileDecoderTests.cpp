// The streamed web-file container: header parsing, decoding in chunks on the decoder's own
// thread, the checks on outside data and the bound on buffers in flight.

#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <random>
#include <thread>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/WebFileFixtures.h"

namespace
{
// Ignores the requested time, so waits inside the decoder stay short however long it asks for.
void ShortWait(double)
{
    Thread::Sleep(0.001);
}

// Installs the short wait before each test and takes it out afterwards, so that it does not stay
// set for tests outside this fixture.
class WebFileDecoderTest : public ::testing::Test
{
protected:
    void SetUp() override { SetWebFileWait(ShortWait); }
    void TearDown() override { SetWebFileWait(nullptr); }
};

// Points into the string without copying, so the string must outlive the use and stay unchanged.
const uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Feeds the download in pieces of random sizes (seeded), the last one marked, and waits.
WebFileDecoder* Decode(const std::string& file, uint32_t seed, uint32_t crc = 0, size_t largest = 70000)
{
    WebFileDecoder* decoder = WebFileDecoder::Create(nullptr, 0, crc);
    // The reference taken here passes to the caller, who ends it with Release.
    decoder->Retain();
    std::mt19937 random(seed);
    size_t position = 0;
    while (position < file.size())
    {
        // A piece is 1 to largest bytes, cut to what remains. It is therefore never empty, the
        // loop always advances, and the last piece ends exactly at the end of the file.
        size_t piece = std::min(file.size() - position, size_t(random() % largest) + 1);
        decoder->FeedData(Bytes(file) + position, piece, position + piece == file.size());
        position += piece;
    }
    // The loop doesn't run for an empty file, so the end of the download has to be announced
    // separately.
    if (file.empty())
        decoder->FeedData(nullptr, 0, true);
    decoder->FinishAndUpdate();
    return decoder;
}

// start and end are positions in the decoded data, which is held in separate blocks; the copy
// gathers a file that spans several of them into one string.
std::string EntryBytes(const FileStreamEntry& entry)
{
    std::string bytes(size_t(entry.end - entry.start), '\0');
    CopyFromWebFileBlocks(entry.blocks, entry.start, bytes.data(), bytes.size());
    return bytes;
}

std::vector<ContainedFile> SampleFiles()
{
    // Larger than a chunk and a block, with an empty file between.
    return {{"CAB-level0", NoiseBytes(300000, 1) + std::string(200000, 'a')},
            {"CAB-empty", ""},
            {"CAB-level0.resS", NoiseBytes(5000, 2)}};
}

// Runs over the files' contents in order, leaving out header and directory, to match what the
// decoder checks. An empty file leaves the value as it was, since its data pointer is not null; a
// null one would start zlib's checksum anew.
uint32_t Crc(const std::vector<ContainedFile>& files)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const ContainedFile& file : files)
        crc = crc32(crc, Bytes(file.bytes), uInt(file.bytes.size()));
    return uint32_t(crc);
}
}

TEST(WebFileHeader, ParsesFormatsAndRefusesWhatIsNoWebFile)
{
    WebFileLayout format1;
    format1.formatVersion = 1;
    format1.compressed = false;
    format1.levelEnds = {10, 20};
    // The header contains its own size, so it is built once to measure it and again with that size
    // filled in. This works because the value doesn't change the length.
    std::string header1 = MakeWebFileHeader(format1, 0, 999);
    header1 = MakeWebFileHeader(format1, uint32_t(header1.size()), 999);
    WebFileHeader parsed;
    ASSERT_EQ(ParseWebFileHeader(parsed, Bytes(header1), Bytes(header1) + header1.size()), kWebFileHeaderComplete);
    // A version 1 header reports 0 here although 999 was passed in.
    EXPECT_EQ(parsed.completeFileSize, 0u);
    EXPECT_FALSE(parsed.compressed);
    ASSERT_EQ(parsed.levels.size(), 2u);
    EXPECT_EQ(parsed.GetLevelEnd(1), 20u);
    EXPECT_EQ(parsed.secondVersionText, "4.6.3p1");

    WebFileLayout format3;
    format3.compressed = true;
    format3.levelEnds = {10};
    std::string header3 = MakeWebFileHeader(format3, 0, 0);
    header3 = MakeWebFileHeader(format3, uint32_t(header3.size()), 777);
    // The same object is parsed into again, so the values of the first header must all be
    // replaced.
    ASSERT_EQ(ParseWebFileHeader(parsed, Bytes(header3), Bytes(header3) + header3.size()), kWebFileHeaderComplete);
    EXPECT_EQ(parsed.completeFileSize, 777u);
    EXPECT_TRUE(parsed.compressed);
    EXPECT_EQ(parsed.headerSize, header3.size());

    struct Case
    {
        const char* what;
        std::string bytes;
        WebFileHeaderResult expected;
    };
    WebFileLayout tooManyReady = format3;
    tooManyReady.levelsBeforeReady = 2;
    std::string hugeCount = header3;
    // The level count word: a count far beyond the records present needs more bytes and
    // sizes nothing.
    size_t countAt = header3.size() - 4 - 4 - 8 - 4;
    // Four bytes replace four, so the fields after the count keep their places. The explicit
    // length belongs to the literal, not to the header.
    hugeCount.replace(countAt, 4, "\xff\xff\xff\xf0", 4);
    // The two failures differ for a stream: Invalid is final, while NeedsMoreBytes means that the
    // same bytes with more behind them could still parse. A huge level count or header size falls
    // under the second, as it looks just like a header that hasn't fully arrived.
    Case cases[] = {
        {"other signature", std::string("OrmelZip\0", 9) + header3.substr(9), kWebFileHeaderInvalid},
        {"cut in the level records", header3.substr(0, header3.size() - 10), kWebFileHeaderNeedsMoreBytes},
        {"cut in the signature", "Ormel", kWebFileHeaderNeedsMoreBytes},
        {"levels before ready above the count", MakeWebFileHeader(tooManyReady, 60, 0), kWebFileHeaderInvalid},
        {"header size beyond the bytes", MakeWebFileHeader(format3, 4096, 0), kWebFileHeaderNeedsMoreBytes},
        {"damaged level count", hugeCount, kWebFileHeaderNeedsMoreBytes},
    };
    for (const Case& c : cases)
    {
        WebFileHeader header;
        EXPECT_EQ(ParseWebFileHeader(header, Bytes(c.bytes), Bytes(c.bytes) + c.bytes.size()), c.expected) << c.what;
        EXPECT_FALSE(header.parsed) << c.what;
    }
}

// Piece sizes must not show in the result, neither for compressed nor for raw data. Seed 3 feeds
// at most 7 bytes at a time, so the header and directory arrive in many parts; the other seeds use
// pieces of up to 70000 bytes.
TEST_F(WebFileDecoderTest, ChunksOfAnySizeDecodeToTheSameFiles)
{
    std::vector<ContainedFile> files = SampleFiles();
    for (bool compressed : {true, false})
    {
        WebFileLayout layout;
        layout.compressed = compressed;
        std::string file = MakeWebFile(files, layout);
        for (uint32_t seed : {1u, 2u, 3u})
        {
            SCOPED_TRACE(testing::Message() << "compressed " << compressed << " seed " << seed);
            WebFileDecoder* decoder = Decode(file, seed, Crc(files), seed == 3 ? 7 : 70000);
            EXPECT_EQ(decoder->GetError(), "");
            EXPECT_TRUE(decoder->IsComplete());
            EXPECT_TRUE(decoder->IsReady());
            EXPECT_EQ(decoder->GetLevelsDone(), 1);
            FileStream* stream = decoder->GetStream();
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(stream->GetKind(), compressed ? FileStream::kCompressedMemory : FileStream::kUncompressedMemory);
            ASSERT_EQ(stream->GetEntries().size(), files.size());
            for (size_t i = 0; i < files.size(); ++i)
            {
                EXPECT_EQ(stream->GetEntries()[i].name, files[i].name);
                // Comparing inside EXPECT_TRUE keeps a mismatch from printing half a megabyte of
                // contents; the name is enough to find it.
                EXPECT_TRUE(EntryBytes(stream->GetEntries()[i]) == files[i].bytes) << files[i].name;
            }
            decoder->Release();
        }
    }
    // Six decoders were made and released, so a count above 0 means that a reference or a thread
    // was left behind.
    EXPECT_EQ(GetWebFileDecoderCount(), 0);
}

TEST_F(WebFileDecoderTest, EachDownloadDecodesOnItsOwnThread)
{
    std::string file = MakeWebFile({{"a", "alpha"}});
    // Both threads are alive at once: neither download has ended.
    WebFileDecoder* first = WebFileDecoder::Create(nullptr, 0, 0);
    // A thread ID can be used again after its thread is gone, so the two are comparable only while
    // both threads run. That is why each gets 10 bytes without an end.
    WebFileDecoder* second = WebFileDecoder::Create(nullptr, 0, 0);
    first->Retain();
    second->Retain();
    first->FeedData(Bytes(file), 10, false);
    second->FeedData(Bytes(file), 10, false);
    // A default pthread_t means that the thread hasn't recorded its ID yet, so the comparison
    // below has to wait for both.
    while (pthread_equal(first->GetDecodingThreadID(), pthread_t()) || pthread_equal(second->GetDecodingThreadID(), pthread_t()))
        Thread::Sleep(0.001);
    EXPECT_FALSE(pthread_equal(first->GetDecodingThreadID(), second->GetDecodingThreadID()));
    EXPECT_FALSE(pthread_equal(first->GetDecodingThreadID(), pthread_self()));
    EXPECT_FALSE(pthread_equal(second->GetDecodingThreadID(), pthread_self()));
    for (WebFileDecoder* decoder : {first, second})
    {
        decoder->FeedData(Bytes(file) + 10, file.size() - 10, true);
        decoder->FinishAndUpdate();
        EXPECT_EQ(decoder->GetError(), "");
        EXPECT_TRUE(decoder->IsReady());
        decoder->Release();
    }
}

// With a checksum of 0 there is nothing to check and the decoder is ready once levelsBeforeReady
// levels are done. With a real one it becomes ready only after the whole download, since the sum
// covers all files.
TEST_F(WebFileDecoderTest, ReadyWaitsForTheLevelsAndTheCheck)
{
    std::string first = NoiseBytes(200000, 3), second = NoiseBytes(150000, 4);
    std::vector<ContainedFile> files = {{"one", first}, {"two", second}};
    std::string data = MakeWebFileData(files);
    WebFileLayout layout;
    layout.compressed = false;
    // The first level ends where the second file's bytes begin, so finishing it makes exactly one
    // file available.
    layout.levelEnds = {uint32_t(data.size() - second.size()), uint32_t(data.size())};
    layout.levelsBeforeReady = 1;
    std::string file = MakeWebFile(files, layout);

    for (uint32_t crc : {0u, Crc(files)})
    {
        SCOPED_TRACE(crc);
        WebFileDecoder* decoder = WebFileDecoder::Create(nullptr, 0, crc);
        decoder->Retain();
        // Two whole chunks (the thread decodes whole chunks until the download ends): past
        // the first level, the first file is there, the second not.
        size_t cut = 2 * kWebFileChunkSize;
        // The data is stored raw, so file positions are data positions plus the header. The cut
        // has to lie beyond the first file's last byte, or the first level could not finish.
        ASSERT_GT(cut, file.size() - second.size());
        decoder->FeedData(Bytes(file), cut, false);
        // Processed bytes don't include the header, whose length, file.size() - data.size(), is
        // therefore taken off the cut.
        while (decoder->GetProcessedBytes() < int(cut - (file.size() - data.size())))
            Thread::Sleep(0.001);
        decoder->UpdateProgress();
        EXPECT_EQ(decoder->GetLevelsDone(), 1);
        EXPECT_EQ(decoder->IsReady(), crc == 0);
        {
            // The decoding thread is still alive and may add entries, so the list is read under
            // the stream's mutex. The inner scope gives the lock up before more data is fed.
            MutexAutoLock lock(decoder->GetStream()->GetMutex());
            ASSERT_EQ(decoder->GetStream()->GetEntries().size(), 1u);
            EXPECT_EQ(decoder->GetStream()->GetEntries()[0].name, "one");
        }
        EXPECT_EQ(decoder->GetStream()->GetError(), "");
        decoder->FeedData(Bytes(file) + cut, file.size() - cut, true);
        decoder->FinishAndUpdate();
        EXPECT_EQ(decoder->GetLevelsDone(), 2);
        EXPECT_TRUE(decoder->IsReady());
        EXPECT_EQ(decoder->GetStream()->GetEntries().size(), 2u);
        decoder->Release();
    }
}

// Each row damages one thing and names the start of the message it must produce. Where a message
// ends in a computed value or in further detail, the row stops before it.
TEST_F(WebFileDecoderTest, DamagedDownloadsFailWithTheirMessage)
{
    std::vector<ContainedFile> files = {{"a", "alpha"}, {"b", "beta"}};
    std::string data = MakeWebFileData(files);
    WebFileLayout raw;
    raw.compressed = false;
    raw.levelEnds = {uint32_t(data.size())};
    WebFileLayout lzma;
    lzma.levelEnds = {uint32_t(data.size())};
    // Measured with zero sizes; the real headers below need their own length as an input.
    uint32_t rawHeaderSize = uint32_t(MakeWebFileHeader(raw, 0, 0).size());
    uint32_t lzmaHeaderSize = uint32_t(MakeWebFileHeader(lzma, 0, 0).size());

    // Builds a directory by hand so that it can hold names and ranges a regular one would not: a
    // count of 1, the name with its ending zero, then offset and size with the highest byte first
    // (100 becomes 00 00 00 64). Three bytes of contents follow.
    auto directoryWith = [](const std::string& name, uint32_t offset, uint32_t size) {
        std::string directory("\0\0\0\1", 4);
        directory += name;
        directory.push_back('\0');
        for (uint32_t word : {offset, size})
            for (int shift = 24; shift >= 0; shift -= 8)
                directory.push_back(char(word >> shift));
        return directory + "xyz";
    };
    // The announced size is given apart from the stored bytes so that the two can disagree.
    auto rawFile = [&](const std::string& stored, uint32_t announced) {
        return MakeWebFileHeader(raw, rawHeaderSize, rawHeaderSize + announced) + stored;
    };
    auto rawDirectory = [&](const std::string& directory) { return rawFile(directory, uint32_t(directory.size())); };
    std::string lzmaData = EncodeLzmaAlone(data);
    // The first byte of an LZMA header packs its lc, lp and pb settings and must be below 225, so
    // 0xff cannot be valid.
    std::string badProperties = lzmaData;
    badProperties[0] = char(0xff);
    // After 1 properties byte and 4 of dictionary size comes the unpacked size, 8 bytes with the
    // lowest first. Its fourth byte set to 0x7f claims at least 0x7f000000 bytes. These 13 bytes
    // are also what the 12-byte case falls one short of.
    std::string hugeSize = lzmaData;
    hugeSize[5 + 3] = char(0x7f);

    struct Case
    {
        const char* what;
        std::string file;
        uint32_t crc;
        std::string error;
    };
    Case cases[] = {
        {"12-byte LZMA part", MakeWebFileHeader(lzma, lzmaHeaderSize, 0) + lzmaData.substr(0, 12), 0,
         "Invalid Ormel Web File (LZMA header to short, got 12, needed 13)."},
        {"bad LZMA properties", MakeWebFileHeader(lzma, lzmaHeaderSize, 0) + badProperties, 0,
         "Invalid Ormel Web File (Couldn't Decode LZMA Header, Error 8, props: ff"},
        {"LZMA data cut short", MakeWebFileHeader(lzma, lzmaHeaderSize, 0) + lzmaData.substr(0, 20), 0,
         "Bad file length."},
        {"announced size above the limit", MakeWebFileHeader(lzma, lzmaHeaderSize, 0) + hugeSize, 0,
         "Invalid Ormel Web File (data size "},
        {"raw file longer than announced", rawFile(data + "surplus", uint32_t(data.size())), 0, "Bad file length."},
        {"raw file shorter than announced", rawFile(data, uint32_t(data.size() + 1)), 0, "Bad file length."},
        {"raw size beyond the limit", rawFile(data, 0x7fff0000u), 0, "Invalid Ormel Web File (Bad file size in header)."},
        {"wrong checksum", MakeWebFile(files, lzma), 0x1234abcdu,
         "CRC Mismatch. Provided 1234abcd, calculated " },
        {"not a web file", std::string("Hello, world\0", 13), 0, "Invalid Ormel Web File (Can't parse header)."},
        {"name leaving the folder", rawDirectory(directoryWith("../x", 0, 1)), 0,
         "Invalid Ormel Web File (Can't read Directory)."},
        {"absolute name", rawDirectory(directoryWith("/etc/x", 0, 1)), 0, "Invalid Ormel Web File (Can't read Directory)."},
        {"lock file name", rawDirectory(directoryWith("__lock", 0, 1)), 0, "Invalid Ormel Web File (Can't read Directory)."},
        {"file beyond the data", rawDirectory(directoryWith("a", 2, 100)), 0,
         "Invalid Ormel Web File (Can't read Directory)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Has to exist before decoding starts, or the message checked below would be missed.
        LogRecorder log;
        WebFileDecoder* decoder = Decode(c.file, 5, c.crc);
        EXPECT_TRUE(decoder->IsFailed());
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(decoder->GetError().rfind(c.error, 0), 0u) << decoder->GetError();
        // A failed decoder counts as ready too, so a caller polling IsReady stops waiting and can
        // then look at the error.
        EXPECT_TRUE(decoder->IsReady());
        if (std::string(c.what) == "raw file longer than announced")
        {
            // "surplus" adds 7 bytes to the data, and the warning must appear once, not for each
            // further piece.
            EXPECT_EQ(log.CountContaining(FormatString("Processing more than expected, %d < %d", int(data.size() + 7),
                                                       int(data.size()))),
                      1)
                << log.Texts();
        }
        decoder->Release();
    }
}

// Feeding blocks when the limit is reached, which bounds the memory a fast download can take. The
// file holds more than 20 chunks, so it cannot fit in the buffers allowed.
TEST_F(WebFileDecoderTest, AtMostNineChunkBuffersAreInFlight)
{
    WebFileLayout layout;
    layout.compressed = false;
    std::string file = MakeWebFile({{"big", NoiseBytes(20 * kWebFileChunkSize, 9)}}, layout);
    WebFileDecoder* decoder = WebFileDecoder::Create(nullptr, 0, 0);
    decoder->Retain();
    // Held before the first byte is fed, so no buffer is handed back and the count can only rise.
    decoder->HoldDecoding(true);
    std::atomic<bool> fed(false);
    // FeedData will block, so it needs a thread of its own; fed is atomic because this thread
    // reads it meanwhile.
    std::thread feeder([&] {
        decoder->FeedData(Bytes(file), file.size(), true);
        fed = true;
    });
    while (decoder->GetBuffersOut() < kMaxWebFileBuffersOut)
        Thread::Sleep(0.001);
    // The feeder now waits for a buffer and never takes a tenth.
    Thread::Sleep(0.02);
    EXPECT_EQ(decoder->GetBuffersOut(), kMaxWebFileBuffersOut);
    EXPECT_FALSE(fed.load());
    // Must come before the join: the feeder waits for a buffer that only decoding gives back, so
    // the other order would hang.
    decoder->HoldDecoding(false);
    feeder.join();
    decoder->FinishAndUpdate();
    EXPECT_EQ(decoder->GetError(), "");
    // Every buffer has to be back once the download is finished.
    EXPECT_EQ(decoder->GetBuffersOut(), 0);
    EXPECT_TRUE(decoder->IsReady());
    decoder->Release();
}
