// The clip-sampling fuzz target's seeds and corpus as ordinary tests: the seeds sample every
// time they carry with whole and single-curve sampling agreeing, and every corpus file, every
// prefix of it and every copy with one byte changed samples without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/clip_sampling.

#include <gtest/gtest.h>

#include "tests/fuzz/ClipSamplingHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"

TEST(ClipSamplingFuzzSeeds, EverySeedSamplesConsistently)
{
    for (const auto& [name, bytes] : ClipSamplingSeeds())
    {
        ClipSamplingFuzzReport report = EvaluateClipSamplingInput(bytes.data(), bytes.size());
        EXPECT_GE(report.samples, 3u) << name;
        EXPECT_FALSE(report.inconsistent) << name;
    }
    WriteSeedFiles(ClipSamplingSeeds(), "clip_sampling");
}

TEST(ClipSamplingFuzzCorpus, DamagedClipsSampleSafely)
{
    ReadCutAndChangedCorpus(ORMEL_CLIP_SAMPLING_CORPUS, {0x80, 0x7F, 0xFF}, [](const uint8_t* data, size_t size) {
        EXPECT_FALSE(EvaluateClipSamplingInput(data, size).inconsistent);
    });
}
