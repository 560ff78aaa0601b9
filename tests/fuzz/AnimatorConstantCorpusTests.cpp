// The animator-constant fuzz target's seeds and corpus as ordinary tests: the seeds are
// accepted and stable through a second round trip, and every corpus file, every prefix of it
// and every copy with one byte changed reads without a fault and, when accepted, stays stable;
// an accepted controller's state machines give finite times and return every record.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/animator_constant.

#include <gtest/gtest.h>

#include "tests/fuzz/AnimatorConstantHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"

TEST(AnimatorConstantFuzzSeeds, EverySeedIsAcceptedAndStable)
{
    for (const auto& [name, bytes] : AnimatorConstantSeeds())
    {
        AnimatorConstantFuzzReport report = EvaluateAnimatorConstantInput(bytes.data(), bytes.size());
        EXPECT_TRUE(report.accepted) << name;
        EXPECT_FALSE(report.unstable) << name;
        EXPECT_FALSE(report.nonFiniteTime) << name;
        EXPECT_FALSE(report.phantomClip) << name;
        EXPECT_FALSE(report.unbalanced) << name;
    }
    WriteSeedFiles(AnimatorConstantSeeds(), "animator_constant");
}

TEST(AnimatorConstantFuzzCorpus, DamagedConstantsReadSafely)
{
    ReadCutAndChangedCorpus(ORMEL_ANIMATOR_CONSTANT_CORPUS, {0x80, 0x7F, 0xFF}, [](const uint8_t* data, size_t size) {
        const AnimatorConstantFuzzReport report = EvaluateAnimatorConstantInput(data, size);
        EXPECT_FALSE(report.unstable);
        EXPECT_FALSE(report.nonFiniteTime);
        EXPECT_FALSE(report.phantomClip);
        EXPECT_FALSE(report.unbalanced);
    });
}
