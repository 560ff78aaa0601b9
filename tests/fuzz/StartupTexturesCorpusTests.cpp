// The start-up texture file's fuzz target, its seeds and corpus as ordinary tests: the good files
// read (and write back into their own bytes) and the damaged ones are refused with a reason naming
// the file, and every corpus file, every prefix of it and every copy with one byte changed reads or
// is refused without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/startup_textures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/fuzz/StartupTexturesHarness.h"

namespace startup_textures_corpus
{
namespace
{
StartupTexturesFuzzReport Read(const std::string& bytes)
{
    return ReadStartupTexturesInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
} // namespace

TEST(StartupTexturesFuzzSeeds, GoodFilesReadAndDamagedOnesAreRefusedNamingTheFile)
{
    const std::set<std::string> good = {"three", "none"};
    for (const auto& [name, bytes] : StartupTexturesSeeds())
    {
        StartupTexturesFuzzReport report = Read(bytes);
        EXPECT_EQ(report.read, good.count(name) != 0) << name << ": " << report.error;
    }
    StartupTexturesFuzzReport three = Read(StartupTexturesSeeds()[0].second);
    EXPECT_EQ(three.textures, 3u);
    EXPECT_EQ(three.uploads, 8u);
    // The messages say what is wrong.
    for (const auto& [name, expected] : {std::pair<std::string, std::string>{"short_image", "not its size"},
                                         {"huge_upload", "more than"},
                                         {"trailing", "bytes after the last texture"},
                                         {"truncated", "cut in"},
                                         {"face_of_2d", "to a texture of target"}})
        for (const auto& [seed, bytes] : StartupTexturesSeeds())
            if (seed == name)
                EXPECT_NE(Read(bytes).error.find(expected), std::string::npos) << name << ": " << Read(bytes).error;

    if (const char* folder = std::getenv("ORMEL_WRITE_FUZZ_SEEDS"))
    {
        std::filesystem::path target = std::filesystem::path(folder) / "startup_textures";
        std::filesystem::create_directories(target);
        for (const auto& [name, bytes] : StartupTexturesSeeds())
            std::ofstream(target / (std::string(name) + ".textures"), std::ios::binary) << bytes;
    }
}

TEST(StartupTexturesFuzzCorpus, EveryFileItsPrefixesAndOneByteChangesReadSafely)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_STARTUP_TEXTURES_CORPUS))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ++files;
        for (size_t length = 0; length <= bytes.size(); ++length)
            Read(bytes.substr(0, length));
        for (size_t at = 0; at < bytes.size(); ++at)
            for (char change : {'\0', '\x01', '\x10', '\x7f', '\x80', '\xff'})
            {
                std::string changed = bytes;
                changed[at] = change;
                Read(changed);
            }
    }
    EXPECT_GE(files, 8);
}

} // namespace startup_textures_corpus
