// The GLSL program targets' corpora as an ordinary test: the seeds behave as they should,
// and every corpus file, every prefix of it and every copy with one byte changed runs
// without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpora are made so).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/fuzz/GLSLProgramHarness.h"
#include "tests/fuzz/SeedFiles.h"

namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The recorder's own cache file: its format word, then its binary with the final zero.
std::vector<uint8_t> RecordedFile()
{
    std::vector<uint8_t> bytes(4);
    uint32_t format = 0x9130;
    memcpy(bytes.data(), &format, 4);
    const char binary[] = "ormel recorded program binary";
    bytes.insert(bytes.end(), binary, binary + sizeof(binary));
    return bytes;
}
} // namespace

TEST(GLSLProgramSeeds, EverySeedRunsAndTheCacheLoadsOnlyTheDriversOwnBinary)
{
    ConsoleCapture quiet;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> texts = {
        {"gles2", Bytes("#ifdef VERTEX\nvoid main(){gl_Position=vec4(0.0);}\n#endif\n"
                        "#ifdef FRAGMENT\nvoid main(){gl_FragColor=vec4(1.0);}\n#endif\n")},
        {"gles3_nested", Bytes("#version 300 es\n#ifdef VERTEX\n#if A\n#ifdef B\n#endif\n#endif\n"
                               "void main(){gl_Position=vec4(0.);}\n#endif\n#ifdef FRAGMENT\n#extension E\r\n"
                               "out vec4 c;void main(){c=textureCubeLodEXT(s,v,0.);}\n#endif")},
        {"unbalanced", Bytes("#ifdef VERTEX\n#if 1\nvoid main() {}\n#ifdef FRAGMENT\n#endif\n")},
        {"refused", Bytes("#ifdef VERTEX\n#error\n#endif\n#ifdef FRAGMENT\nvoid main() {}\n#endif\n")},
    };
    for (const auto& [name, bytes] : texts)
    {
        SCOPED_TRACE(name);
        ReadGLSLProgramText(bytes.data(), bytes.size());
    }
    WriteSeedFiles(texts, "glsl_text");

    std::vector<uint8_t> own = RecordedFile();
    std::vector<uint8_t> damaged = own;
    damaged.back() ^= 0x55;
    std::vector<uint8_t> otherFormat = own;
    otherFormat[0] ^= 1;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"own", own}, {"damaged", damaged}, {"other_format", otherFormat}, {"short", {1, 2, 3}},
        {"format_only", std::vector<uint8_t>(own.begin(), own.begin() + 4)}};
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadProgramBinaryCacheFile(bytes.data(), bytes.size()), std::string(name) == "own");
    }
    WriteSeedFiles(files, "program_binary_cache");
}

TEST(GLSLProgramCorpus, CutAndChangedInputsRunSafely)
{
    ConsoleCapture quiet;
    EXPECT_GT(ReplayCorpusFiles(ORMEL_GLSL_CORPUS "/glsl_text",
                                [](const uint8_t* data, size_t size) { ReadGLSLProgramText(data, size); }),
              0);
    EXPECT_GT(ReplayCorpusFiles(ORMEL_GLSL_CORPUS "/program_binary_cache",
                                [](const uint8_t* data, size_t size) { ReadProgramBinaryCacheFile(data, size); }),
              0);
}
