// The vertex data fuzz target's seeds and corpus as ordinary tests: the seeds are taken or
// refused as they should be, and every corpus file, every prefix of it and every copy with one
// byte changed reads and re-lays out without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Graphics/VertexData.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/common/StoredFormBuilder.h"
#include "tests/fuzz/VertexDataRecordHarness.h"

namespace vertex_data_record_corpus
{
namespace
{
// A record of the mask in the layouts, every data byte from a counter.
std::string Record(uint32_t vertexCount, uint32_t mask, const VertexStreamsLayout& streams,
                   const VertexChannelsLayout& channels)
{
    VertexData vertices;
    vertices.Resize(vertexCount, mask, streams, channels);
    for (uint32_t i = 0; i < vertices.GetDataSize(); ++i)
        vertices.GetDataPtr()[i] = (uint8_t)(i * 13);
    return WriteVertexDataRecord(vertices);
}

// The old form: channels and streams all empty, the layout from the current channels.
std::string OldForm(uint32_t currentChannels, uint32_t vertexCount, uint32_t dataSize)
{
    StoredFormBuilder b;
    b.UInt(currentChannels).UInt(vertexCount).Int(6);
    for (int i = 0; i < 6 * 4; ++i)
        b.Byte(0);
    b.Int(4);
    for (int i = 0; i < 4 * 12; ++i)
        b.Byte(0);
    b.UInt(dataSize);
    for (uint32_t i = 0; i < dataSize; ++i)
        b.Byte((uint8_t)i);
    b.Align();
    return std::string(b.Bytes().begin(), b.Bytes().end());
}

VertexDataReport ReadRecord(const std::string& bytes)
{
    return ReadVertexDataRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
} // namespace

TEST(VertexDataRecordSeeds, EverySeedIsTakenOrRefusedAsItShouldBe)
{
    std::string badFormat = Record(3, 1, DefaultStreamsLayout, ChannelFormatsUncompressed);
    badFormat[8 + 4 + 2] = 9; // the position's format byte
    std::string shortData = OldForm(13, 4, 95);
    struct Seed
    {
        const char* name;
        std::string bytes;
        bool accepted;
        int relayouts;
    } seeds[] = {
        {"uncompressed", Record(4, 63, DefaultStreamsLayout, ChannelFormatsUncompressed), true, 6},
        {"half", Record(5, 63, DefaultStreamsLayout, ChannelFormatsHalf), true, 6},
        {"compact", Record(3, 43, DefaultStreamsLayout, ChannelFormatsCompact), true, 6},
        {"skinned", Record(4, 63, SkinnedStreamsLayout, ChannelFormatsUncompressed), true, 6},
        {"skinned_half", Record(2, 39, SkinnedStreamsLayout, ChannelFormatsHalf), true, 6},
        {"old_form", OldForm(13, 4, 96), true, 6},
        {"no_vertices", Record(0, 63, DefaultStreamsLayout, ChannelFormatsUncompressed), true, 6},
        {"no_channels", Record(7, 0, DefaultStreamsLayout, ChannelFormatsUncompressed), true, 0},
        {"bad_format", badFormat, false, 0},
        {"short_data", shortData, false, 0},
    };
    LogRecorder quiet;
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const Seed& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        VertexDataReport report = ReadRecord(seed.bytes);
        EXPECT_EQ(report.accepted, seed.accepted);
        EXPECT_EQ(report.relayouts, seed.relayouts);
        if (folder != nullptr)
        {
            std::string target = JoinPath(folder, "vertex_data_record");
            CreateDirectoryIfMissing(target);
            EXPECT_TRUE(WriteBytesToFile(seed.bytes.data(), seed.bytes.size(), JoinPath(target, std::string(seed.name) + ".bin")));
        }
    }
}

TEST(VertexDataRecordCorpus, CutAndChangedRecordsRunSafely)
{
    std::set<std::string> entries;
    GetDirectoryEntries(ORMEL_VERTEX_DATA_RECORD_CORPUS, entries);
    ASSERT_FALSE(entries.empty()) << ORMEL_VERTEX_DATA_RECORD_CORPUS;
    LogRecorder quiet;
    for (const std::string& path : entries)
    {
        SCOPED_TRACE(path);
        std::string bytes;
        ASSERT_TRUE(ReadFileToString(path, bytes));
        for (size_t length = 0; length <= bytes.size(); ++length)
            ReadRecord(bytes.substr(0, length));
        for (size_t at = 0; at < bytes.size(); ++at)
            for (char change : {'\0', '\x7f', '\xff', '\x80', '\x03'})
            {
                std::string changed = bytes;
                changed[at] = change;
                ReadRecord(changed);
            }
        quiet.Clear();
    }
}

} // namespace vertex_data_record_corpus
