// The animation-clip fuzz target's seeds and corpus as ordinary tests: the seeds read whole
// and reach their paths (packed rotations, the muscle clip's arrays, events, keys in the
// resource image), and every corpus file, every prefix of it and every copy with one byte
// changed reads and is used without a fault, and what the engine writes again reads back.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/animation_clip.

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "tests/fuzz/AnimationClipHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"

namespace
{
int SwallowClipOutput(int, const char*, va_list)
{
    return 0;
}
} // namespace

TEST(AnimationClipFuzzSeeds, EverySeedReadsWholeAndReachesItsPaths)
{
    SetConsoleOutputHook(SwallowClipOutput);
    for (const auto& [name, bytes] : ClipStoredFormSeeds())
    {
        SCOPED_TRACE(name);
        ClipStoredFormReport report = ReadTaggedClipStoredForm(bytes.data(), bytes.size());
        const std::string seed = name;
        EXPECT_FALSE(report.outOfBounds);
        EXPECT_TRUE(report.rewrittenReadsBack);
        if (seed == "compressed_rotations")
        {
            EXPECT_EQ(report.rotationCurves, 2u);
        }
        else if (seed == "invalid_type")
        {
            EXPECT_EQ(report.muscleValues, 0u) << "the repair drops the muscle clip";
        }
        else
        {
            EXPECT_EQ(report.rotationCurves, 1u);
            EXPECT_EQ(report.events, 3u);
            EXPECT_GT(report.eventsFired, 3u);
        }
        if (seed == "animator_constant")
        {
            EXPECT_EQ(report.muscleValues, 4u + 6u + 3u + 2u + 2u);
            EXPECT_FLOAT_EQ(report.length, 1.5f);
        }
        if (seed == "legacy_curves")
        {
            EXPECT_FLOAT_EQ(report.length, 2.0f);
        }
        if (seed == "image_curves")
        {
            EXPECT_EQ(report.imageKeys, 9u);
        }
    }
    WriteSeedFiles(ClipStoredFormSeeds(), "animation_clip");
    SetConsoleOutputHook(nullptr);
}

TEST(AnimationClipFuzzCorpus, CutAndChangedClipsReadAndPlaySafely)
{
    SetConsoleOutputHook(SwallowClipOutput);
    ReadCutAndChangedCorpus(ORMEL_ANIMATION_CLIP_CORPUS, {0x80, 0xff}, [](const uint8_t* data, size_t size) {
        ClipStoredFormReport report = ReadTaggedClipStoredForm(data, size);
        EXPECT_TRUE(report.rewrittenReadsBack);
    });
    SetConsoleOutputHook(nullptr);
}
