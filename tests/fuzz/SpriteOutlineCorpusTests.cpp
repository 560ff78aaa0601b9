// The sprite-outline fuzz target's seeds and corpus as ordinary tests: the seeds give
// outlines and triangles, and every corpus file, every prefix of it and every copy with one
// byte changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/sprite_outline.

#include <gtest/gtest.h>

#include <string>

#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/SpriteOutlineHarness.h"
#include "tests/fuzz/StoredFormSupport.h"

TEST(SpriteOutlineFuzzSeeds, EverySeedGivesOutlinesAndTriangles)
{
    for (const auto& [name, bytes] : SpriteOutlineSeeds())
    {
        SpriteOutlineFuzzReport report = GenerateSpriteOutlineInput(bytes.data(), bytes.size());
        EXPECT_GT(report.outlines, 0) << name;
        EXPECT_TRUE(report.bounds) << name;
        EXPECT_GT(report.triangles, 0) << name;
        if (std::string(name) == "ring")
        {
            EXPECT_EQ(report.holes, 1) << name;
        }
        if (std::string(name) == "ring_automatic")
        {
            EXPECT_EQ(report.holes, 0) << name;
        }
    }
    WriteSeedFiles(SpriteOutlineSeeds(), "sprite_outline");
}

TEST(SpriteOutlineFuzzCorpus, PixelBlocksGiveOutlinesSafely)
{
    ReadCutAndChangedCorpus(ORMEL_SPRITE_OUTLINE_CORPUS, {0x80, 0x7F, 0xFF},
                            [](const uint8_t* data, size_t size) { GenerateSpriteOutlineInput(data, size); });
}
