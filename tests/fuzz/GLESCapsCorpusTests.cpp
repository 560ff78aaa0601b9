// The OpenGL ES capability fuzz target's corpus as an ordinary test: the seeds fill the
// records as they should, and every corpus file, every prefix of it and every copy with one
// byte changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/fuzz/GLESCapsHarness.h"
#include "tests/fuzz/SeedFiles.h"

namespace
{
// Six lines, then the memory and the limits.
std::vector<uint8_t> Encode(const std::vector<std::string>& lines, const std::vector<int32_t>& numbers)
{
    // Every line gets a newline, even an empty one, so "" reads back as an empty text and not as a
    // null one. The numbers are copied in native byte order, just as the harness copies them back
    // out.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    for (int32_t number : numbers)
    {
        uint8_t raw[4];
        memcpy(raw, &number, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    return bytes;
}

GLESCapsReport Read(const std::vector<uint8_t>& bytes)
{
    return ReadGLESCaps(bytes.data(), bytes.size());
}

// The first number is the memory; the other 14 follow the order of the harness's kLimits, so this
// means 8 combined texture units, 16 vertex attributes, 4 colour attachments and 8 draw buffers. A
// shorter list leaves the remaining limits at 0.
const std::vector<int32_t> kUsualLimits = {1024, 8, 4096, 4096, 4096, 16, 15, 16, 4, 8, 4, 0, 16, 16384, 1024};
} // namespace

// The expected values pin how detection turns raw numbers into capabilities. Memory of 1024 and
// 512 gives 256 and 128 MB of video memory; 16 and 1000 vertex attributes both become 11, while 8
// stays 8. With no input at all, one colour target and no known driver are expected.
TEST(GLESCapsSeeds, EverySeedFillsTheRecordsAsItShould)
{
    struct Seed
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool driverKnown;
        int gles20MRTs;
        int gles30VertexAttribs;
        int videoMemoryMB;
    } seeds[] = {
        {"mesa",
         Encode({"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa/X.org", "OpenGL ES 3.2 Mesa 22.3.6",
                 "GL_EXT_blend_minmax GL_NV_draw_buffers GL_NV_fbo_color_attachments GL_EXT_texture_rg",
                 "x86_64", "6.1.0"},
                kUsualLimits),
         true, 4, 11, 256},
        {"ipad2_on_4_3",
         Encode({"PowerVR SGX 543", "Imagination Technologies", "OpenGL ES 2.0 IMGSGX543-63.14.2",
                 "GL_APPLE_framebuffer_multisample GL_IMG_texture_compression_pvrtc GL_QCOM_alpha_test",
                 "iPad2,3", "4.3.5"},
                {512, 8, 2048, 2048, 2048, 8, 8, 0}),
         true, 1, 8, 128},
        {"null_texts", {}, false, 1, 0, 0},
        {"hostile_limits",
         Encode({"Adreno (TM) 320", "", "OpenGL ES 3.0 V@", "GL_NV_draw_buffers GL_NV_fbo_color_attachments", "",
                 "99999999999999999999.1"},
                {0x7fffffff, -5, -1, 0x7fffffff, -7, 1000, -3, 9, 100, -100, 77, 1 << 30, -1, -1, -1}),
         true, 1, 11, 0x20000000},
    };
    ConsoleCapture quiet;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> files;
    for (const Seed& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        GLESCapsReport report = Read(seed.bytes);
        EXPECT_EQ(report.driverVersionKnown, seed.driverKnown);
        EXPECT_EQ(report.gles20MRTs, seed.gles20MRTs);
        EXPECT_EQ(report.gles30VertexAttribs, seed.gles30VertexAttribs);
        EXPECT_EQ(report.videoMemoryMB, seed.videoMemoryMB);
        // Reached even when an expectation above fails, since EXPECT does not end the test.
        files.push_back({seed.name, seed.bytes});
    }
    WriteSeedFiles(files, "gles_caps");
}

TEST(GLESCapsCorpus, CutAndChangedInputsRunSafely)
{
    ConsoleCapture quiet;
    // The report is dropped, so a broken promise shows here as the harness's abort. A result of 0
    // fails the test.
    EXPECT_GT(ReplayCorpusFiles(ORMEL_GLES_CAPS_CORPUS, [](const uint8_t* data, size_t size) { ReadGLESCaps(data, size); }),
              0);
}
