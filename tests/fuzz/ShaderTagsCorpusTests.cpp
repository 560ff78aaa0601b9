// The shader-tag fuzz target's seeds and corpus as ordinary tests: the seeds name queues and
// give the active sub-shader render paths, and every corpus file, every prefix of it and every
// copy with one byte changed is read without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/shader_tags.

#include <gtest/gtest.h>

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/ShaderTagsHarness.h"
#include "tests/fuzz/StoredFormSupport.h"

namespace
{
// Unknown queues and light modes are reported on every run.
class QuietConsole
{
public:
    QuietConsole() { SilenceEngineConsole(); }
    ~QuietConsole() { SetConsoleOutputHook(nullptr); }
};
} // namespace

TEST(ShaderTagsFuzzSeeds, EverySeedNamesQueuesAndGivesRenderPaths)
{
    QuietConsole quiet;
    for (const auto& [name, bytes] : ShaderTagsSeeds())
    {
        ShaderTagsFuzzReport report = ApplyShaderTagsInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.values, 10) << name;
        EXPECT_GE(report.queues, 1) << name;
        EXPECT_NE(report.renderPaths, 0) << name;
    }
    WriteSeedFiles(ShaderTagsSeeds(), "shader_tags");
}

TEST(ShaderTagsFuzzCorpus, TagValuesAreReadSafely)
{
    QuietConsole quiet;
    ReadCutAndChangedCorpus(ORMEL_SHADER_TAGS_CORPUS, {0x0A, 0x2B, 0xFF},
                            [](const uint8_t* data, size_t size) { ApplyShaderTagsInput(data, size); });
}
