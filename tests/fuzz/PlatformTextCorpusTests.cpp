// The platform-text fuzz target's corpus as an ordinary test: the seeds read as they should,
// and every corpus file, every prefix of it and every copy with one byte changed reads
// without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/PlatformTextHarness.h"

namespace platform_text_corpus
{
namespace
{
const uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}
} // namespace

TEST(PlatformTextSeeds, EverySeedReads)
{
    struct Seed
    {
        const char* name;
        std::string text;
        int memoryMB;
        int language;
        int generation;
    } seeds[] = {
        {"meminfo", "MemTotal:        8040408 kB\nMemFree:          612344 kB\nMemAvailable:    4862536 kB\n", 7851, 40, 0},
        {"locale", "pt_BR.UTF-8", -1, 28, 0},
        {"language", "zh-Hans", -1, 6, 0},
        {"model", "iPhone7,2", -1, 40, 21},
        {"model_family", "iPad9,1", -1, 40, 10002},
    };
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const Seed& seed : seeds)
    {
        PlatformTextReport report = ReadPlatformTexts(Bytes(seed.text), seed.text.size());
        EXPECT_EQ(report.memoryMB, seed.memoryMB) << seed.name;
        EXPECT_EQ(report.language, seed.language) << seed.name;
        EXPECT_EQ(report.generation, seed.generation) << seed.name;
        if (folder != nullptr)
            std::ofstream(std::string(folder) + "/" + seed.name + ".text", std::ios::binary) << seed.text;
    }
}

TEST(PlatformTextCorpus, CutAndChangedTextsReadSafely)
{
    namespace fs = std::filesystem;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(ORMEL_PLATFORM_TEXT_CORPUS))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ++files;
        for (size_t length = 0; length <= bytes.size(); ++length)
            ReadPlatformTexts(Bytes(bytes), length);
        for (size_t at = 0; at < bytes.size(); ++at)
            for (char change : {'\0', '\n', ' ', '9', char(0xff)})
            {
                std::string changed = bytes;
                changed[at] = change;
                ReadPlatformTexts(Bytes(changed), changed.size());
            }
    }
    EXPECT_GT(files, 0) << ORMEL_PLATFORM_TEXT_CORPUS;
}

} // namespace platform_text_corpus
