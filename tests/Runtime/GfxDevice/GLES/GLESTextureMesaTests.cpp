// The OpenGL ES devices' textures on Mesa through the shell's headless context: every image
// format, and the compressed formats Mesa takes, uploaded through the device, drawn texel for
// pixel into a framebuffer and read back as their source pixels. Set ORMEL_WRITE_TEST_IMAGES
// to write each comparison as PNG files; a mismatch writes them always.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "support/GLESTexelReadback.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

const int kWidth = 13;
const int kHeight = 7;

// A picture with every channel changing: red across, green down, blue and alpha over both.
Bytes ReferencePixels(int width, int height)
{
    Bytes pixels((size_t)width * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* pixel = &pixels[((size_t)y * width + x) * 4];
            pixel[0] = (uint8_t)(x * 255 / (width - 1));
            pixel[1] = (uint8_t)(y * 255 / (height - 1));
            pixel[2] = (uint8_t)(255 - (x + y) * 255 / (width + height - 2));
            pixel[3] = (uint8_t)(64 + (x * 7 + y * 13) % 192);
        }
    return pixels;
}

// The reference in the format; ARGBFloat as its floats (the blitter converts no floats).
Bytes InFormat(const Bytes& rgba, int width, int height, TextureFormat format)
{
    Bytes data(ComputeCompressedImageSize(width, height, format));
    if (format == kTexFormatARGBFloat)
    {
        for (size_t i = 0; i < rgba.size() / 4; ++i)
        {
            float argb[4] = {rgba[i * 4 + 3] / 255.0f, rgba[i * 4] / 255.0f, rgba[i * 4 + 1] / 255.0f,
                             rgba[i * 4 + 2] / 255.0f};
            std::memcpy(&data[i * 16], argb, 16);
        }
        return data;
    }
    ImageDescription from(width, height, width * 4, kTexFormatRGBA32, const_cast<uint8_t*>(rgba.data()));
    ImageDescription to(width, height, ComputeRowBytes(width, format), format, data.data());
    BlitImage(to, from);
    return data;
}

// A channel of n bits as GL normalises it, then as an RGBA8 target stores it.
uint8_t Widen(unsigned value, int bits)
{
    return (uint8_t)((value * 255u + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

// What GL samples from the format's data: each pixel's channels normalised by their width; an
// alpha texture is black, a float texture the reference itself.
Bytes Sampled(const Bytes& data, const Bytes& rgba, int width, int height, TextureFormat format)
{
    if (format == kTexFormatARGBFloat)
        return rgba;
    Bytes pixels((size_t)width * height * 4);
    for (size_t i = 0; i < (size_t)width * height; ++i)
    {
        const uint8_t* in = &data[i * TextureFormatBytesPerPixel(format)];
        uint8_t* out = &pixels[i * 4];
        unsigned word = TextureFormatBytesPerPixel(format) >= 2 ? in[0] | (in[1] << 8) : in[0];
        uint8_t rgbaOut[4];
        switch (format)
        {
        case kTexFormatAlpha8:
            rgbaOut[0] = rgbaOut[1] = rgbaOut[2] = 0, rgbaOut[3] = in[0];
            break;
        case kTexFormatARGB4444:
            rgbaOut[0] = Widen((word >> 8) & 15, 4), rgbaOut[1] = Widen((word >> 4) & 15, 4);
            rgbaOut[2] = Widen(word & 15, 4), rgbaOut[3] = Widen(word >> 12, 4);
            break;
        case kTexFormatRGBA4444:
            rgbaOut[0] = Widen(word >> 12, 4), rgbaOut[1] = Widen((word >> 8) & 15, 4);
            rgbaOut[2] = Widen((word >> 4) & 15, 4), rgbaOut[3] = Widen(word & 15, 4);
            break;
        case kTexFormatRGB565:
            rgbaOut[0] = Widen(word >> 11, 5), rgbaOut[1] = Widen((word >> 5) & 63, 6);
            rgbaOut[2] = Widen(word & 31, 5), rgbaOut[3] = 255;
            break;
        case kTexFormatRGB24:
            rgbaOut[0] = in[0], rgbaOut[1] = in[1], rgbaOut[2] = in[2], rgbaOut[3] = 255;
            break;
        case kTexFormatBGR24:
            rgbaOut[0] = in[2], rgbaOut[1] = in[1], rgbaOut[2] = in[0], rgbaOut[3] = 255;
            break;
        case kTexFormatARGB32:
            rgbaOut[0] = in[1], rgbaOut[1] = in[2], rgbaOut[2] = in[3], rgbaOut[3] = in[0];
            break;
        case kTexFormatBGRA32:
            rgbaOut[0] = in[2], rgbaOut[1] = in[1], rgbaOut[2] = in[0], rgbaOut[3] = in[3];
            break;
        default:
            std::memcpy(rgbaOut, in, 4);
            break;
        }
        std::memcpy(out, rgbaOut, 4);
    }
    return pixels;
}

// Mismatches beyond the tolerance, with the pictures written when there are any (or when
// asked for).
int Compare(const std::string& name, int width, int height, const Bytes& expected, const Bytes& actual, int tolerance)
{
    int mismatches = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        if (std::abs((int)expected[i] - (int)actual[i]) > tolerance && ++mismatches <= 4)
            ADD_FAILURE() << name << ": pixel " << (i / 4) % width << "," << (i / 4) / width << " channel " << i % 4
                          << " is " << (int)actual[i] << ", expected " << (int)expected[i];
    if (mismatches > 0 || getenv("ORMEL_WRITE_TEST_IMAGES") != nullptr)
    {
        std::string folder = WriteComparisonPNGs(name, width, height, expected, actual);
        if (mismatches > 0)
            ADD_FAILURE() << mismatches << " channels differ; see " << name << "_*.png in " << folder;
    }
    return mismatches;
}

class GLESTexturesOnMesa : public GLESOnMesaTest
{
protected:
    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        if (IsSkipped())
            return;
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    void TearDown() override
    {
        for (TextureID texture : m_Textures)
            GetGfxDevice().DeleteTexture(texture);
        GLESOnMesaTest::TearDown();
    }
    std::string Name(const char* format) const
    {
        return std::string(IsGLES30() ? "gles30_" : "gles20_") + format;
    }

    // Uploads one level through the device, point-sampled and clamped, binds it on unit 0 and
    // reads it back as GL samples it.
    Bytes UploadAndRead(const Bytes& data, int width, int height, TextureFormat format)
    {
        GfxDevice& device = GetGfxDevice();
        TextureID texture = device.CreateTextureID();
        m_Textures.push_back(texture);
        device.UploadTexture2D(texture, kTexDim2D, data.data(), (int)data.size(), width, height, format, 1, 0, 0, 0,
                               0);
        device.SetTextureParams(texture, kTexDim2D, 0, kTexWrapClamp, 1, false, 0);
        device.SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, INFINITY);
        GLenum error = glGetError();
        EXPECT_EQ(error, (GLenum)GL_NO_ERROR) << "uploading format " << format;
        std::string failure;
        Bytes pixels = ReadBoundTextureTexels(width, height, failure);
        EXPECT_TRUE(failure.empty()) << failure;
        return pixels;
    }

    ConsoleCapture m_Console;
    std::vector<TextureID> m_Textures;
};

INSTANTIATE_TEST_SUITE_P(BothChoices, GLESTexturesOnMesa,
                         ::testing::Values(apple::kRenderingAPIOpenGLES2, apple::kRenderingAPIOpenGLES3),
                         MesaChoiceName);

// A 4x4 block of one colour: an ASTC void-extent block (16-bit channels, no extent).
Bytes ASTCConstantBlock(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    Bytes block = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (uint8_t channel : {r, g, b, a})
    {
        block.push_back(channel);
        block.push_back(channel);
    }
    return block;
}

// An EAC R11 block of one value: base codeword, multiplier 0 with table 0, every index 0.
// Its value is base * 8 + 4 - 3 of 2047.
Bytes EACConstantBlock(uint8_t base)
{
    return {base, 0x00, 0, 0, 0, 0, 0, 0};
}

// A DXT1 block of one colour: both end points the same RGB565 value, every index 0.
Bytes DXT1ConstantBlock(uint16_t rgb565)
{
    return {(uint8_t)rgb565, (uint8_t)(rgb565 >> 8), (uint8_t)rgb565, (uint8_t)(rgb565 >> 8), 0, 0, 0, 0};
}
} // namespace

TEST_P(GLESTexturesOnMesa, EveryImageFormatSamplesBackAsItsSourcePixels)
{
    const struct
    {
        TextureFormat format;
        const char* name;
        int tolerance;
    } formats[] = {
        {kTexFormatAlpha8, "alpha8", 0},     {kTexFormatARGB4444, "argb4444", 0}, {kTexFormatRGB24, "rgb24", 0},
        {kTexFormatRGBA32, "rgba32", 0},     {kTexFormatARGB32, "argb32", 0},     {kTexFormatARGBFloat, "argbfloat", 1},
        {kTexFormatRGB565, "rgb565", 0},     {kTexFormatBGR24, "bgr24", 0},       {kTexFormatRGBA4444, "rgba4444", 0},
        {kTexFormatBGRA32, "bgra32", 0},
    };
    Bytes reference = ReferencePixels(kWidth, kHeight);
    for (const auto& f : formats)
    {
        SCOPED_TRACE(f.name);
        Bytes data = InFormat(reference, kWidth, kHeight, f.format);
        Bytes actual = UploadAndRead(data, kWidth, kHeight, f.format);
        Bytes expected = Sampled(data, reference, kWidth, kHeight, f.format);
        // OpenGL ES 2 takes no ARGB4444 and converts it to RGBA32 with the image blitter,
        // whose wider colour channels keep their new low bits 0.
        if (f.format == kTexFormatARGB4444 && !IsGLES30())
        {
            ImageDescription from(kWidth, kHeight, kWidth * 2, f.format, data.data());
            ImageDescription to(kWidth, kHeight, kWidth * 4, kTexFormatRGBA32, expected.data());
            BlitImage(to, from);
        }
        Compare(Name(f.name), kWidth, kHeight, expected, actual, f.tolerance);
    }
}

TEST_P(GLESTexturesOnMesa, CompressedFormatsSampleBackAsTheirBlocksDecode)
{
    const int side = 8;
    // DXT1 on both devices (Mesa takes S3TC): four blocks of four colours.
    const uint16_t colors565[4] = {0xF800, 0x07E0, 0x001F, 0xFFE0};
    Bytes dxt1;
    for (uint16_t color : colors565)
    {
        Bytes block = DXT1ConstantBlock(color);
        dxt1.insert(dxt1.end(), block.begin(), block.end());
    }
    Bytes expected((size_t)side * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            uint16_t color = colors565[(y / 4) * 2 + x / 4];
            uint8_t* pixel = &expected[((size_t)y * side + x) * 4];
            pixel[0] = Widen((color >> 11) & 31, 5);
            pixel[1] = Widen((color >> 5) & 63, 6);
            pixel[2] = Widen(color & 31, 5);
            pixel[3] = 255;
        }
    ASSERT_TRUE(gGraphicsCaps.supportsTextureFormat[kTexFormatDXT1]);
    Compare(Name("dxt1"), side, side, expected, UploadAndRead(dxt1, side, side, kTexFormatDXT1), 1);
    if (!IsGLES30())
        return;

    // ETC2: blocks of every mode, as the engine's own decoder (checked against Mesa's
    // decompression elsewhere) reads them.
    Bytes etc2(32);
    for (size_t i = 0; i < etc2.size(); ++i)
        etc2[i] = (uint8_t)(i * 83 + 17);
    Bytes decoded((size_t)side * side * 4);
    ASSERT_TRUE(DecompressPVRTCAndETC2(kTexFormatETC2_RGB, side, side, etc2.data(), side, side, decoded.data()));
    Compare(Name("etc2_rgb"), side, side, decoded, UploadAndRead(etc2, side, side, kTexFormatETC2_RGB), 0);

    // EAC R11: red alone, the rest (0, 0, 1).
    const uint8_t bases[4] = {16, 96, 160, 240};
    Bytes eac;
    for (uint8_t base : bases)
    {
        Bytes block = EACConstantBlock(base);
        eac.insert(eac.end(), block.begin(), block.end());
    }
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            int value = bases[(y / 4) * 2 + x / 4] * 8 + 1;
            uint8_t* pixel = &expected[((size_t)y * side + x) * 4];
            pixel[0] = (uint8_t)(value * 255 / 2047.0 + 0.5);
            pixel[1] = pixel[2] = 0;
            pixel[3] = 255;
        }
    Compare(Name("eac_r"), side, side, expected, UploadAndRead(eac, side, side, kTexFormatEAC_R), 1);

    // ASTC 4x4 where Mesa offers it: one colour a block.
    if (!gGraphicsCaps.supportsTextureFormat[kTexFormatASTC_RGBA_4x4])
        GTEST_SKIP() << "no ASTC on this implementation";
    const uint8_t astcColors[4][4] = {{255, 0, 0, 255}, {0, 128, 255, 200}, {64, 64, 64, 64}, {250, 200, 10, 128}};
    Bytes astc;
    for (const uint8_t* color : astcColors)
    {
        Bytes block = ASTCConstantBlock(color[0], color[1], color[2], color[3]);
        astc.insert(astc.end(), block.begin(), block.end());
    }
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            std::memcpy(&expected[((size_t)y * side + x) * 4], astcColors[(y / 4) * 2 + x / 4], 4);
    Compare(Name("astc_rgba_4x4"), side, side, expected, UploadAndRead(astc, side, side, kTexFormatASTC_RGBA_4x4), 1);
}

TEST_P(GLESTexturesOnMesa, CombinersFitMesasVertexAttributes)
{
    GfxDevice& device = GetGfxDevice();
    int fitting = gGraphicsCaps.maxVertexAttribs - 4;
    if (IsGLES30())
    {
        EXPECT_EQ(fitting, 7) << "Mesa's 16 attributes, of which the device uses 11";
    }
    TextureCombiners* combiners = device.CreateTextureCombiners(fitting, nullptr, nullptr, false, false);
    EXPECT_NE(combiners, nullptr);
    device.DeleteTextureCombiners(combiners);
    EXPECT_EQ(device.CreateTextureCombiners(fitting + 1, nullptr, nullptr, false, false), nullptr);
}
