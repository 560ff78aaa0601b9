// The software ETC2 decoders against Mesa's own ETC2 and EAC decompression: the same random
// blocks (every colour mode, both punch-through flags, EAC alpha) are uploaded to an OpenGL
// ES 3 texture, drawn texel for pixel into a framebuffer and read back. Needs a GLES 3
// context (llvmpipe on the surfaceless EGL platform); without one the test says so and skips.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "tests/Runtime/Graphics/Image/ETC2TestBlocks.h"
#include "support/GLESTestContext.h"
#include "support/GLESTexelReadback.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

namespace
{
const int kSide = 64;

// Uploads the blocks as a kSide x kSide texture of the GL format, draws it texel for
// pixel into an RGBA8 framebuffer and reads the pixels back (row 0 is texel row 0).
std::vector<uint8_t> DecodeOnDevice(GLenum glFormat, const std::vector<uint8_t>& blocks, std::string& failure)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, glFormat, kSide, kSide, 0, (GLsizei)blocks.size(), blocks.data());
    std::vector<uint8_t> pixels((size_t)kSide * kSide * 4, 0);
    if (GLenum uploadError = glGetError(); uploadError != GL_NO_ERROR)
        failure = "glCompressedTexImage2D failed with GL error " + std::to_string(uploadError);
    else
        pixels = ReadBoundTextureTexels(kSide, kSide, failure);
    glDeleteTextures(1, &texture);
    return pixels;
}
}

TEST(ETC2Mesa, DecodersAgreeWithMesa)
{
    GLESTestContext context;
    if (!context.IsCurrent())
        GTEST_SKIP() << "no OpenGL ES 3 context on this machine (" << context.GetFailure()
                     << "): the ETC2 decoders are not compared with Mesa";
    RecordProperty("renderer", context.Describe());

    struct Case
    {
        TextureFormat format;
        GLenum glFormat;
        const char* name;
    } cases[] = {
        {kTexFormatETC2_RGB, GL_COMPRESSED_RGB8_ETC2, "etc2_rgb"},
        {kTexFormatETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, "etc2_rgba1"},
        {kTexFormatETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, "etc2_rgba8"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int blockCount = (kSide / 4) * (kSide / 4);
        std::vector<uint8_t> blocks = RandomETC2Blocks(c.format, blockCount, 1000 + c.format);
        std::string failure;
        std::vector<uint8_t> mesa = DecodeOnDevice(c.glFormat, blocks, failure);
        ASSERT_TRUE(failure.empty()) << failure << " on " << context.Describe();

        std::vector<uint8_t> ours((size_t)kSide * kSide * 4, 0);
        ASSERT_TRUE(DecompressPVRTCAndETC2(c.format, kSide, kSide, blocks.data(), kSide, kSide, ours.data()));

        int mismatches = 0;
        for (int i = 0; i < kSide * kSide; ++i)
        {
            if (memcmp(&ours[i * 4], &mesa[i * 4], 4) == 0)
                continue;
            int x = i % kSide, y = i / kSide;
            if (++mismatches <= 8)
                ADD_FAILURE() << "pixel " << x << "," << y << " (block " << (y / 4) * (kSide / 4) + x / 4 << ", mode "
                              << ((y / 4) * (kSide / 4) + x / 4) % 5 << "): ours " << (int)ours[i * 4] << " "
                              << (int)ours[i * 4 + 1] << " " << (int)ours[i * 4 + 2] << " " << (int)ours[i * 4 + 3]
                              << ", Mesa " << (int)mesa[i * 4] << " " << (int)mesa[i * 4 + 1] << " "
                              << (int)mesa[i * 4 + 2] << " " << (int)mesa[i * 4 + 3];
        }
        if (mismatches > 0 || getenv("ORMEL_WRITE_TEST_IMAGES") != nullptr)
        {
            // Row 0 is the first texel row; the pictures show it at the top.
            std::string folder = WriteComparisonPNGs(c.name, kSide, kSide, mesa, ours);
            if (mismatches > 0)
                ADD_FAILURE() << mismatches << " pixels differ; Mesa's decode as " << c.name << "_expected.png, ours as "
                              << c.name << "_actual.png, their difference as " << c.name << "_difference.png in "
                              << folder;
        }
    }
}
