// The shader-text target's corpus as an ordinary test: the sample and built-in shaders made
// into runtime shaders for both renderer kinds, and every corpus file, every prefix of it and
// every copy with one byte changed run without a fault. The corpus is every text the parsing
// tests read, the samples among them (ORMEL_WRITE_FUZZ_SEEDS=<folder> with test_shaders_parsing
// writes it), and the built-in error shader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/fuzz/LogTally.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/ShaderTextHarness.h"
#include "tools/databuilder/BuiltinShaders.h"

TEST(ShaderTextSeeds, SampleAndBuiltinShadersReadForEveryKind)
{
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(ORMEL_SHADER_SAMPLES))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    EXPECT_GE(texts.size(), 6u);
    for (const databuilder::BuiltinShaderText& builtin : databuilder::GetBuiltinShaderTexts())
        texts.emplace_back(builtin.text);
    ConsoleCapture quiet;
    for (const std::string& text : texts)
        for (int32_t kind : {4, 8})
            ReadShaderText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), kind);
}

TEST(ShaderTextCorpus, CutAndChangedInputsRunSafely)
{
    LogTally quiet;
    EXPECT_GT(ReplayCorpusFiles(ORMEL_SHADER_TEXT_CORPUS "/shader_text",
                                [](const uint8_t* data, size_t size) { ReadShaderText(data, size); }),
              0);
}
