// The OpenGL ES texture-upload fuzz target's corpus as an ordinary test: the seeds upload as
// they should, and every corpus file, every prefix of it and every copy with one byte changed
// runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/fuzz/GLESTextureUploadHarness.h"
#include "tests/fuzz/SeedFiles.h"

namespace
{
const uint8_t kGLES30 = 1, kCube = 2, kSRGB = 4, kS3TC = 8, kBGRA = 64;

std::vector<uint8_t> Encode(uint8_t choices, int format, int width, int height, int mipCount, int skip,
                            int faceDataSize, size_t dataSize)
{
    std::vector<uint8_t> bytes = {choices,
                                  (uint8_t)format,
                                  (uint8_t)width,
                                  (uint8_t)(width >> 8),
                                  (uint8_t)height,
                                  (uint8_t)(height >> 8),
                                  (uint8_t)mipCount,
                                  (uint8_t)skip,
                                  (uint8_t)faceDataSize,
                                  (uint8_t)(faceDataSize >> 8)};
    for (size_t i = 0; i < dataSize; ++i)
        bytes.push_back((uint8_t)(i * 37 + 11));
    return bytes;
}
} // namespace

TEST(GLESTextureUploadSeeds, EverySeedUploadsAsItShould)
{
    struct Seed
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int images;
        int imagesFromData;
        long long gpuBytes;
    } seeds[] = {
        // A mip chain and a sub-rectangle of its first level, straight from the data.
        {"gles20_rgba32_chain", Encode(0, 4, 4, 4, 3, 0, 0, 84), 4, 4, 84},
        // Levels above the largest size are dropped; the rest move down.
        {"gles20_dropped_levels", Encode(0, 1, 128, 1, 8, 0, 0, 255), 8, 8, 255},
        {"gles20_skip_past_count", Encode(0, 4, 4, 4, 3, 100, 0, 84), 2, 2, 84},
        {"gles20_argb32_converted", Encode(0, 5, 4, 2, 1, 0, 0, 32), 2, 0, 32},
        {"gles30_dxt5_cube", Encode(kGLES30 | kCube | kS3TC, 12, 4, 4, 1, 0, 16, 96), 6, 6, 96},
        {"gles30_pvrtc_decoded", Encode(kGLES30, 33, 8, 8, 1, 0, 0, 32), 2, 0, 256},
        {"gles30_argbfloat", Encode(kGLES30, 6, 2, 2, 2, 0, 0, 80), 3, 0, 80},
        {"gles30_bgra_srgb", Encode(kGLES30 | kSRGB | kBGRA, 14, 4, 4, 3, 0, 0, 84), 4, 4, 84},
        // Refused: data too short, sides below 1.
        {"gles30_short_data", Encode(kGLES30, 4, 64, 64, 1, 0, 0, 100), 0, 0, -1},
        {"gles20_negative_cube", Encode(kCube, 4, -5, 0, 1, 0, 4, 16), 0, 0, -1},
    };
    ConsoleCapture quiet;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> files;
    for (const Seed& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        GLESTextureUploadReport report = UploadFuzzedTexture(seed.bytes.data(), seed.bytes.size());
        EXPECT_EQ(report.images, seed.images);
        EXPECT_EQ(report.imagesFromData, seed.imagesFromData);
        EXPECT_EQ(report.gpuBytes, seed.gpuBytes);
        files.push_back({seed.name, seed.bytes});
    }
    WriteSeedFiles(files, "gles_texture_upload");
}

TEST(GLESTextureUploadCorpus, CutAndChangedInputsRunSafely)
{
    ConsoleCapture quiet;
    EXPECT_GT(ReplayCorpusFiles(ORMEL_GLES_TEXTURE_UPLOAD_CORPUS,
                                [](const uint8_t* data, size_t size) { UploadFuzzedTexture(data, size); }),
              0);
}
