// The animation-curve fuzz target's seeds and corpus as ordinary tests: the seeds read
// their keys and evaluate, and every corpus file, every prefix of it and every copy with
// one byte changed evaluates without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/animation_curve.

#include <gtest/gtest.h>

#include "tests/fuzz/CurveHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"

TEST(CurveFuzzSeeds, EverySeedReadsItsKeysAndEvaluates)
{
    for (const auto& [name, bytes] : CurveSeeds())
    {
        CurveFuzzReport report = EvaluateCurveInput(bytes.data(), bytes.size());
        EXPECT_GE(report.keys, 3) << name;
        EXPECT_GT(report.evaluations, 60) << name;
        EXPECT_GT(report.finite, 0) << name;
    }
    WriteSeedFiles(CurveSeeds(), "animation_curve");
}

TEST(CurveFuzzCorpus, StoredCurvesEvaluateSafely)
{
    ReadCutAndChangedCorpus(ORMEL_CURVE_CORPUS, {0x80, 0x7F, 0xFF},
                            [](const uint8_t* data, size_t size) { EvaluateCurveInput(data, size); });
}
