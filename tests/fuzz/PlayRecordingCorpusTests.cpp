// The play recording fuzz target's seeds and corpus as ordinary tests: the good recordings read
// and the damaged ones are refused with a reason, and every corpus file, every prefix of it and
// every copy with one byte changed reads or is refused without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/play_recording.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/fuzz/PlayRecordingHarness.h"

namespace play_recording_corpus
{
namespace
{
PlayRecordingFuzzReport Read(const std::string& text)
{
    return ReadPlayRecordingInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
} // namespace

TEST(PlayRecordingFuzzSeeds, GoodRecordingsReadAndDamagedOnesAreRefused)
{
    const std::set<std::string> refused = {"truncated", "no_end", "backwards", "twice", "bad_action"};
    for (const auto& [name, text] : PlayRecordingSeeds())
    {
        PlayRecordingFuzzReport report = Read(text);
        EXPECT_EQ(report.read, refused.count(name) == 0) << name << ": " << report.error;
    }
    EXPECT_EQ(Read(PlayRecordingSeeds()[0].second).events, 9u);

    if (const char* folder = std::getenv("ORMEL_WRITE_FUZZ_SEEDS"))
    {
        std::filesystem::path target = std::filesystem::path(folder) / "play_recording";
        std::filesystem::create_directories(target);
        for (const auto& [name, text] : PlayRecordingSeeds())
            std::ofstream(target / (std::string(name) + ".play"), std::ios::binary) << text;
    }
}

TEST(PlayRecordingFuzzCorpus, EveryFileItsPrefixesAndOneByteChangesReadSafely)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_PLAY_RECORDING_CORPUS))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ++files;
        for (size_t length = 0; length <= bytes.size(); ++length)
            Read(bytes.substr(0, length));
        for (size_t at = 0; at < bytes.size(); ++at)
            for (char change : {'\0', ' ', '\n', '\r', '-', '9', '\x7f', '\xff'})
            {
                std::string changed = bytes;
                changed[at] = change;
                Read(changed);
            }
    }
    EXPECT_GE(files, 8);
}

} // namespace play_recording_corpus
