// The Info.plist fuzz target's seeds and corpus as ordinary tests: the good seed reads whole,
// as does the one with a document type, unexpanded; the others are refused with the file's name, and every corpus file, every prefix of it and
// every copy with one byte changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/info_plist.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/InfoPlistHarness.h"

TEST(InfoPlistFuzzSeeds, TheGoodSeedReadsAndTheOthersAreRefusedByName)
{
    const char* folder = std::getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : InfoPlistSeeds())
    {
        InfoPlistFuzzReport report = RunInfoPlistInput(bytes.data(), bytes.size());
        // A document type's entities are never expanded: the text reads as written.
        bool good = std::string(name) == "good" || std::string(name) == "doctype";
        EXPECT_EQ(report.parsed, good) << name;
        EXPECT_FALSE(report.unnamedError) << name;
        if (report.parsed)
        {
            EXPECT_EQ(report.values, std::string(name) == "good" ? 7 : 1) << name;
        }
        if (folder != nullptr)
        {
            std::filesystem::path target = std::filesystem::path(folder) / "info_plist";
            std::filesystem::create_directories(target);
            std::ofstream(target / (std::string(name) + ".bin"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
        }
    }
}

TEST(InfoPlistFuzzCorpus, EveryCutAndChangedCopyRunsSafely)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_INFO_PLIST_CORPUS))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        for (size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(RunInfoPlistInput(bytes.data(), length).unnamedError);
        for (size_t at = 0; at < bytes.size(); ++at)
        {
            std::vector<uint8_t> changed = bytes;
            changed[at] ^= 0x80;
            EXPECT_FALSE(RunInfoPlistInput(changed.data(), changed.size()).unnamedError);
        }
    }
    EXPECT_GT(files, 0);
}
