// The graphics device fuzz targets' corpora as an ordinary test: the seeds read as they
// should, and every corpus file, every prefix of it and every copy with one byte changed
// runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpora are made so,
// into vertex_data, gl_extensions and gpu_program_text).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/VertexBuffer.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/GfxDeviceHarness.h"
#include "tests/fuzz/SeedFiles.h"

namespace gfx_device_corpus
{
namespace
{
// The pointer is valid only while the string lives, and the length has to travel separately
// because seeds hold zero bytes.
const uint8_t* Bytes(const std::string& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

// A layout, the vertex count, the stream modes and the vertex bytes, as the harness reads them.
std::string EncodeVertexData(const VertexBufferData& layout, int32_t vertexCount, uint8_t modes, size_t vertexBytes)
{
    // The records go in as raw memory in the order ReadVertexData copies them out, so a change to
    // either struct changes the seed format as well.
    std::string bytes(reinterpret_cast<const char*>(layout.channels), sizeof(layout.channels));
    bytes.append(reinterpret_cast<const char*>(layout.streams), sizeof(layout.streams));
    bytes.append(reinterpret_cast<const char*>(&vertexCount), 4);
    bytes.push_back((char)modes);
    // Since 13 is odd, the pattern repeats only after 256 bytes. In the 100-byte seeds no two
    // bytes are equal, so a channel copied from a wrong offset fails the harness's byte
    // comparison.
    for (size_t i = 0; i < vertexBytes; ++i)
        bytes.push_back((char)(i * 13 + 5));
    return bytes;
}

// Positions take 12 bytes a vertex in stream 0 and UVs 8 bytes in stream 1. With 5 vertices the
// positions end at byte 60, so an offset of 60 packs the streams tightly into 5 * 12 + 5 * 8 = 100
// bytes.
VertexBufferData PositionsAndUVs(uint32_t uvStreamOffset)
{
    VertexBufferData layout;
    layout.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelTexCoord0] = {1, 0, kChannelFormatFloat, 2};
    layout.streams[0] = {.channelMask = 1u << kShaderChannelVertex, .offset = 0, .stride = 12};
    layout.streams[1] = {.channelMask = 1u << kShaderChannelTexCoord0, .offset = uvStreamOffset, .stride = 8};
    return layout;
}

void WriteSeed(const char* subfolder, const char* name, const std::string& bytes)
{
    // Without the variable the tests only check; nothing is written.
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    if (folder == nullptr)
        return;
    std::filesystem::create_directories(std::string(folder) + "/" + subfolder);
    std::ofstream(std::string(folder) + "/" + subfolder + "/" + name, std::ios::binary) << bytes;
}
} // namespace

// The harness copies each layout twice, with the full and then the halved vertex count, and adds
// up the channels of both passes. Two good channels therefore count as 4. With the UVs at 61 the
// first pass needs 61 + 40 = 101 of 100 bytes and is refused, but 2 vertices end at 77, so that
// seed still reads 2. The wrapping count times 12 is 2^32 + 8, which would look like 8 bytes in
// 32-bit arithmetic; its half still needs far more than 100 bytes.
TEST(VertexDataSeeds, EverySeedIsCopiedOrRefusedAsItShouldBe)
{
    struct Seed
    {
        const char* name;
        std::string bytes;
        bool accepted;
        int channelsRead;
        int streamsMapped;
    } seeds[] = {
        {"two_streams.vertices", EncodeVertexData(PositionsAndUVs(60), 5, 0x04, 100), true, 4, 1},
        {"mappable.vertices", EncodeVertexData(PositionsAndUVs(60), 5, 0x05, 100), true, 4, 2},
        {"stream_past_data.vertices", EncodeVertexData(PositionsAndUVs(61), 5, 0, 100), false, 2, 0},
        {"wrapping_count.vertices", EncodeVertexData(PositionsAndUVs(60), 0x15555556, 0, 100), false, 0, 0},
        {"empty_layout.vertices", EncodeVertexData(VertexBufferData(), 3, 0, 0), true, 0, 0},
    };
    LogRecorder quiet;
    for (const Seed& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        // Mode byte 0x04 gives stream 1 mode 1 and leaves stream 0 at 0, so one stream maps; 0x05
        // gives both mode 1, so two do.
        VertexDataReport report = ReadVertexData(Bytes(seed.bytes), seed.bytes.size());
        EXPECT_EQ(report.accepted, seed.accepted);
        EXPECT_EQ(report.channelsRead, seed.channelsRead) << "the channels of both copies (the second of half the vertices)";
        EXPECT_EQ(report.streamsMapped, seed.streamsMapped);
        WriteSeed("vertex_data", seed.name, seed.bytes);
    }
}

// A name counts only as a whole word: GL_OES_depth is not found inside GL_OES_depth24, and GL_A is
// found after the longer GL_AB. A name with a blank in it is never found, even when the text
// contains exactly those characters.
TEST(GLExtensionsSeeds, EverySeedAnswersAsTheWordsOfItsText)
{
    struct Seed
    {
        const char* name;
        std::string bytes;
        bool found;
    } seeds[] = {
        {"mesa.text", "GL_OES_depth24\nGL_EXT_blend_minmax GL_OES_depth24 GL_OES_depth_texture", true},
        {"prefix.text", "GL_OES_depth\nGL_OES_depth24 GL_OES_depth_texture", false},
        {"blank.text", "GL_A GL_B\nGL_A GL_B", false},
        {"later.text", "GL_A\nGL_AB GL_A", true},
    };
    for (const Seed& seed : seeds)
    {
        EXPECT_EQ(QueryExtensionText(Bytes(seed.bytes), seed.bytes.size()), seed.found) << seed.name;
        WriteSeed("gl_extensions", seed.name, seed.bytes);
    }
}

TEST(GpuProgramTextSeeds, EveryPrefixShortTextAndFormatTextGivesItsPrograms)
{
    // The count in each row is over the five renderer kinds ReadProgramText tries. A GLES2 text
    // gives 2 because both OpenGL ES 2.0 kinds take it. The last row needs the explicit length of
    // 14 to keep its inner zero; the harness cuts it there, leaving a bare prefix that still makes
    // a program with an empty source.
    struct Seed
    {
        const char* name;
        std::string bytes;
        // Renderer kinds that made a program.
        int made;
    } seeds[] = {
        {"gles3.text", "!!GLES3#version 300 es\nvoid main() { gl_Position = vec4(0.0); }", 1},
        {"gles2.text", "!!GLESattribute vec4 _glesVertex;\nvoid main() {}", 2},
        {"metal.text", "metal_vs\nvertex float4 main() { return 0; }", 1},
        {"metal_fragment.text", "metal_fs %s", 1},
        {"arb.text", "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND", 0},
        {"ati.text", "!!ATIfs1.0 %n%n%n", 0},
        {"other_platform.text", "ps_4_0_level_9 %s", 0},
        {"error.text", "!!error", 0},
        {"short.text", "abcde", 0},
        {"format.text", "%s%s%s%n%p%x", 0},
        {"empty.text", "", 0},
        {"zero_inside.text", std::string("!!GLES3\0hidden", 14), 1},
    };
    LogRecorder quiet;
    for (const Seed& seed : seeds)
    {
        EXPECT_EQ(ReadProgramText(Bytes(seed.bytes), seed.bytes.size()), seed.made) << seed.name;
        // A failed EXPECT does not end the loop, so a seed is written even when its check failed.
        WriteSeed("gpu_program_text", seed.name, seed.bytes);
    }
}

TEST(GfxDeviceCorpus, CutAndChangedInputsRunSafely)
{
    LogRecorder quiet;
    // The result must be above 0, so a corpus folder that yields nothing fails the test instead of
    // passing unnoticed.
    EXPECT_GT(ReplayCorpusFiles(ORMEL_GFXDEVICE_CORPUS "/vertex_data",
                                [](const uint8_t* data, size_t size) { ReadVertexData(data, size); }),
              0);
    EXPECT_GT(ReplayCorpusFiles(ORMEL_GFXDEVICE_CORPUS "/gl_extensions",
                                [](const uint8_t* data, size_t size) { QueryExtensionText(data, size); }),
              0);
    EXPECT_GT(ReplayCorpusFiles(ORMEL_GFXDEVICE_CORPUS "/gpu_program_text",
                                [](const uint8_t* data, size_t size) { ReadProgramText(data, size); }),
              0);
}

} // namespace gfx_device_corpus
