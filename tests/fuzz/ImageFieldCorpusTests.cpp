// The image fuzz target's seeds and corpus, run as ordinary tests: each seed reads whole and
// builds its mesh, the damaged one repaired on the way; every corpus file, every prefix of it and
// copies with one byte changed are read and built without a fault or a hang.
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
#include "tests/fuzz/ImageFieldHarness.h"

namespace imagefieldcorpus
{
class ImageFields : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { fuzzimages::MakeImageScene(); }
    static void TearDownTestSuite() { fuzzimages::DestroyImageScene(); }
};

std::vector<std::string> CorpusFiles()
{
    std::set<std::string> entries;
    GetDirectoryEntries(ORMEL_IMAGE_FIELD_CORPUS, entries);
    return std::vector<std::string>(entries.begin(), entries.end());
}
} // namespace imagefieldcorpus

using imagefieldcorpus::ImageFields;

TEST_F(ImageFields, EverySeedReadsWholeAndBuildsItsMesh)
{
    auto seeds = fuzzimages::MakeImageFieldSeeds();
    ASSERT_EQ(seeds.size(), 9u);
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        LogRecorder quiet;
        fuzzimages::ImageReadReport report = fuzzimages::ReadImageFieldsAndBuild(bytes.data(), bytes.size());
        EXPECT_TRUE(report.inBounds);
        if (name == "sliced")
        {
            EXPECT_EQ(report.vertices, 36);
        }
        else if (name == "damaged")
        {
            EXPECT_EQ(report.vertices, 0) << "a type of 7 draws nothing";
        }
        else if (name == "tiled_huge")
        {
            EXPECT_EQ(report.vertices, 4 * (100 * 100 + 4 * 100 + 4)) << "a hundred tiles an axis, edges, corners";
        }
        else if (name != "filled_nan_rect")
        {
            EXPECT_GT(report.vertices, 0);
        }
        if (folder != nullptr)
        {
            EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), JoinPath(folder, name + ".image")));
        }
    }
}

TEST_F(ImageFields, CutAndChangedInputsAreReadAndBuiltSafely)
{
    std::vector<std::string> files = imagefieldcorpus::CorpusFiles();
    ASSERT_FALSE(files.empty()) << ORMEL_IMAGE_FIELD_CORPUS;
    LogRecorder quiet;
    for (const std::string& path : files)
    {
        SCOPED_TRACE(path);
        std::string original;
        ASSERT_TRUE(ReadFileToString(path, original));
        std::vector<uint8_t> bytes(original.begin(), original.end());
        fuzzimages::ReadImageFieldsAndBuild(bytes.data(), bytes.size());
        // Every cut and changed byte in the first 32 bytes (the size and the first fields), then every
        // fourth.
        for (size_t length = 0; length < bytes.size(); length += length < 32 ? 1 : 4)
        {
            // A copy of its own length, so that reads past the cut fault under the sanitizer.
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + (std::ptrdiff_t)length);
            fuzzimages::ImageReadReport report = fuzzimages::ReadImageFieldsAndBuild(prefix.data(), prefix.size());
            if (length > 8)
            {
                EXPECT_FALSE(report.inBounds) << length;
            }
        }
        for (size_t position = 0; position < bytes.size(); position += position < 32 ? 1 : 4)
            for (uint8_t value : {0x00, 0x7F, 0xFF})
            {
                std::vector<uint8_t> changed = bytes;
                changed[position] = value;
                fuzzimages::ReadImageFieldsAndBuild(changed.data(), changed.size());
            }
    }
}
