// The text layout fuzz target's seeds and corpus as ordinary tests: the seeds lay out their
// text and markup, and every corpus file, every prefix of it and every copy with one byte
// changed lays out without a fault and with 4n + 4 vertices.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/text_layout.

#include <gtest/gtest.h>

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"
#include "tests/fuzz/TextLayoutHarness.h"

TEST(TextLayoutFuzzSeeds, EverySeedLaysOutItsText)
{
    for (const auto& [name, bytes] : TextLayoutSeeds())
    {
        const TextLayoutFuzzReport report = LayOutTextInput(bytes.data(), bytes.size());
        EXPECT_GT(report.characters, 0) << name;
        EXPECT_TRUE(report.vertexCountsHold) << name;
        EXPECT_TRUE(report.generatorQuadsHold) << name;
        EXPECT_TRUE(report.bufferConversionHolds) << name;
    }
    WriteSeedFiles(TextLayoutSeeds(), "text_layout");
}

TEST(TextLayoutFuzzCorpus, TextsLayOutSafely)
{
    // Damaged markup warns on every run.
    SilenceEngineConsole();
    ReadCutAndChangedCorpus(ORMEL_TEXT_LAYOUT_CORPUS, {0x80, 0x3C, 0xFF}, [](const uint8_t* data, size_t size) {
        const TextLayoutFuzzReport report = LayOutTextInput(data, size);
        ASSERT_TRUE(report.vertexCountsHold);
        ASSERT_TRUE(report.generatorQuadsHold);
        ASSERT_TRUE(report.bufferConversionHolds);
    });
}
