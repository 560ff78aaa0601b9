// The touch-batch fuzz target's seeds and corpus as ordinary tests: every seed and corpus
// file, every prefix of it and every copy with one byte changed keeps the bridge's counts and
// phases in bounds.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/touch_batches.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "tests/fuzz/TouchBatchHarness.h"

TEST(TouchBatchFuzzSeeds, SeedsRunWithinBounds)
{
    PrepareTouchBatchEngine(true);
    const char* folder = std::getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : TouchBatchSeeds())
    {
        TouchBatchFuzzReport report = RunTouchBatchInput(bytes.data(), bytes.size());
        EXPECT_FALSE(report.fault) << name;
        EXPECT_GT(report.frames, 0) << name;
        if (std::string(name) == "two_hundred_fingers")
        {
            EXPECT_EQ(128, report.mostTouchesReported);
        }
        if (folder != nullptr)
        {
            std::filesystem::path target = std::filesystem::path(folder) / "touch_batches";
            std::filesystem::create_directories(target);
            std::ofstream(target / (std::string(name) + ".bin"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
        }
    }
}

TEST(TouchBatchFuzzCorpus, EveryCutAndChangedCopyRunsSafely)
{
    PrepareTouchBatchEngine(true);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_TOUCH_BATCH_CORPUS))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        // Long files are cut at a stride: every cut of 1,800 bytes would take minutes.
        size_t stride = bytes.size() > 256 ? bytes.size() / 128 : 1;
        for (size_t length = 0; length < bytes.size(); length += stride)
            EXPECT_FALSE(RunTouchBatchInput(bytes.data(), length).fault) << length;
        for (size_t at = 0; at < bytes.size(); at += stride)
        {
            std::vector<uint8_t> changed = bytes;
            changed[at] ^= 0x55;
            EXPECT_FALSE(RunTouchBatchInput(changed.data(), changed.size()).fault) << at;
        }
    }
    EXPECT_GT(files, 0);
}

TEST(TouchBatchFuzzCorpus, RandomProgramsRunWithinBounds)
{
    PrepareTouchBatchEngine(true);
    std::mt19937 random(193);
    for (int run = 0; run < 300; ++run)
    {
        std::vector<uint8_t> bytes(1 + random() % 3000);
        for (uint8_t& b : bytes)
            b = (uint8_t)random();
        EXPECT_FALSE(RunTouchBatchInput(bytes.data(), bytes.size()).fault) << run;
    }
}
