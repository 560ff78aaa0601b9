// The shader-text target's corpus as an ordinary test: the sample shaders read whole for
// every renderer kind, and every corpus file, every prefix of it and every copy with one
// byte changed runs without a fault. The corpus is every text the parsing tests read, the
// samples among them (ORMEL_WRITE_FUZZ_SEEDS=<folder> with test_shaders_parsing writes it).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/ShaderTextHarness.h"

TEST(ShaderTextSeeds, SampleShadersReadForEveryKind)
{
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_SHADER_SAMPLES))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (int32_t kind : {4, 8, 11})
            ReadShaderText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), kind);
        ++samples;
    }
    EXPECT_GE(samples, 6);
}

TEST(ShaderTextCorpus, CutAndChangedInputsRunSafely)
{
    ConsoleCapture quiet;
    EXPECT_GT(ReplayCorpusFiles(ORMEL_SHADER_TEXT_CORPUS "/shader_text",
                                [](const uint8_t* data, size_t size) { ReadShaderText(data, size); }),
              0);
}
