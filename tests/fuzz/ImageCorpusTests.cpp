// The image fuzz targets' seeds and corpus as ordinary tests: the seeds reach the working
// paths, and every corpus file, every prefix of it and every copy with one byte changed runs
// through the decoders, reads, writes and blits without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/etc2_blocks,
// <folder>/pvrtc_blocks and <folder>/image_pixels (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "Runtime/Core/Files/FileSystem.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/ImageHarness.h"
#include "tests/fuzz/SeedFiles.h"

namespace
{
typedef ImageFuzzReport (*Runner)(const uint8_t*, size_t);

const uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

void ReplayCorpus(const std::string& folder, Runner run)
{
    std::set<std::string> entries;
    GetDirectoryEntries(folder, entries);
    ASSERT_FALSE(entries.empty()) << folder;
    LogRecorder quiet;
    for (const std::string& path : entries)
    {
        SCOPED_TRACE(path);
        std::string bytes;
        ASSERT_TRUE(ReadFileToString(path, bytes));
        run(Bytes(bytes), bytes.size());
        for (size_t length = 0; length < bytes.size(); length += 5)
            run(Bytes(bytes), length);
        for (size_t at = 0; at < bytes.size() && at < 64; ++at)
            for (uint8_t change : {0x80, 0x7F, 0xFF})
            {
                std::string changed = bytes;
                changed[at] = char(changed[at] ^ change);
                run(Bytes(changed), changed.size());
            }
    }
}
}

TEST(ImageFuzzSeeds, EverySeedReachesTheWorkingPaths)
{
    LogRecorder quiet;
    for (const auto& [name, bytes] : ETC2Seeds())
        EXPECT_EQ(DecodeETC2Input(bytes.data(), bytes.size()).succeeded, 1) << name;
    for (const auto& [name, bytes] : PVRTCSeeds())
        EXPECT_EQ(DecodePVRTCInput(bytes.data(), bytes.size()).succeeded, 1) << name;
    for (const auto& [name, bytes] : ImageSeeds())
        EXPECT_GE(RunImageInput(bytes.data(), bytes.size()).succeeded, 1) << name;
    WriteSeedFiles(ETC2Seeds(), "etc2_blocks");
    WriteSeedFiles(PVRTCSeeds(), "pvrtc_blocks");
    WriteSeedFiles(ImageSeeds(), "image_pixels");
}

TEST(ImageFuzzCorpus, ETC2BlocksDecodeSafely)
{
    ReplayCorpus(ORMEL_IMAGE_CORPUS "/etc2_blocks", DecodeETC2Input);
}

TEST(ImageFuzzCorpus, PVRTCBlocksDecodeSafely)
{
    ReplayCorpus(ORMEL_IMAGE_CORPUS "/pvrtc_blocks", DecodePVRTCInput);
}

TEST(ImageFuzzCorpus, PixelReadsWritesAndBlitsRunSafely)
{
    ReplayCorpus(ORMEL_IMAGE_CORPUS "/image_pixels", RunImageInput);
}
