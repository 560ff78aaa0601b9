// The animation-binding fuzz target's seeds and corpus as ordinary tests: the seeds' names
// are taken and their bindings bound, and every corpus file, every prefix of it and every
// copy with one byte changed binds without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/animation_binding.

#include <gtest/gtest.h>

#include "tests/fuzz/AnimationBindingHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"

TEST(AnimationBindingFuzzSeeds, EverySeedTakesItsNameAndBinds)
{
    for (const auto& [name, bytes] : AnimationBindingSeeds())
    {
        AnimationBindingFuzzReport report = EvaluateAnimationBindingInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.namesTaken, 1) << name;
        EXPECT_GE(report.setBindings, 4) << name;
        EXPECT_GE(report.boundHandles, 2) << name;
    }
    WriteSeedFiles(AnimationBindingSeeds(), "animation_binding");
}

TEST(AnimationBindingFuzzCorpus, BindingsFromDamagedInputBindSafely)
{
    ReadCutAndChangedCorpus(ORMEL_ANIMATION_BINDING_CORPUS, {0x80, 0x7F, 0xFF},
                            [](const uint8_t* data, size_t size) { EvaluateAnimationBindingInput(data, size); });
}
