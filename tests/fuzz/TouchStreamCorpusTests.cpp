// The touch-stream fuzz target's seeds and corpus, run as ordinary tests: each seed runs whole,
// raises nothing and leaves no pointer; every corpus file, every prefix of it and copies with one
// byte changed do the same.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/TouchStreamHarness.h"

namespace touchstreamcorpus
{
class TouchStreams : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { fuzztouches::MakeTouchScene(); }
    static void TearDownTestSuite() { fuzztouches::DestroyTouchScene(); }
};

std::vector<std::string> CorpusFiles()
{
    std::set<std::string> entries;
    GetDirectoryEntries(ORMEL_TOUCH_STREAM_CORPUS, entries);
    return std::vector<std::string>(entries.begin(), entries.end());
}

void ExpectClean(const std::vector<uint8_t>& bytes, const std::string& what)
{
    fuzztouches::TouchStreamReport report = fuzztouches::RunTouchStream(bytes.data(), bytes.size());
    EXPECT_FALSE(report.threw) << what;
    EXPECT_EQ(report.pointersLeft, 0) << what;
}
} // namespace touchstreamcorpus

using touchstreamcorpus::TouchStreams;

TEST_F(TouchStreams, EverySeedRunsWholeAndLeavesNoPointer)
{
    auto seeds = fuzztouches::MakeTouchStreamSeeds();
    ASSERT_EQ(seeds.size(), 8u);
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        LogRecorder quiet;
        fuzztouches::TouchStreamReport report = fuzztouches::RunTouchStream(bytes.data(), bytes.size());
        EXPECT_FALSE(report.truncated);
        EXPECT_FALSE(report.threw);
        EXPECT_EQ(report.pointersLeft, 0);
        EXPECT_GE(report.frames, 2);
        if (name == "twelve")
        {
            EXPECT_EQ(report.mostPointers, 12);
        }
        else if (name == "random_ids")
        {
            EXPECT_EQ(report.mostPointers, 3);
        }
        if (folder != nullptr)
        {
            EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), JoinPath(folder, name + ".touches")));
        }
    }
    // A frame cut inside a touch is dropped and reported.
    std::vector<uint8_t> cut = seeds.front().second;
    cut.resize(cut.size() - 3);
    fuzztouches::TouchStreamReport report = fuzztouches::RunTouchStream(cut.data(), cut.size());
    EXPECT_TRUE(report.truncated);
    EXPECT_EQ(report.frames, 1);
    EXPECT_EQ(report.pointersLeft, 0);
}

TEST_F(TouchStreams, CutAndChangedStreamsRunCleanly)
{
    std::vector<std::string> files = touchstreamcorpus::CorpusFiles();
    ASSERT_FALSE(files.empty()) << ORMEL_TOUCH_STREAM_CORPUS;
    LogRecorder quiet;
    for (const std::string& path : files)
    {
        SCOPED_TRACE(path);
        std::string original;
        ASSERT_TRUE(ReadFileToString(path, original));
        std::vector<uint8_t> bytes(original.begin(), original.end());
        touchstreamcorpus::ExpectClean(bytes, "whole");
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            // A copy of its own length, so that reads past the cut fault under the sanitizer.
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + (std::ptrdiff_t)length);
            touchstreamcorpus::ExpectClean(prefix, "prefix " + std::to_string(length));
        }
        for (size_t position = 0; position < bytes.size(); ++position)
            for (uint8_t value : {0x00, 0x7F, 0xFF})
            {
                std::vector<uint8_t> changed = bytes;
                changed[position] = value;
                touchstreamcorpus::ExpectClean(changed, "byte " + std::to_string(position) + "=" + std::to_string(value));
            }
    }
}
