// PNG and JPEG bytes into textures: formats, sizes and the reversed row order, the PNG
// transformations (grey, palette with transparency, 16-bit, interlace, gamma), JPEG colour
// and grey and a file cut short, the placeholder and its report for what decodes as neither
// (damaged and cut files among them), headers declaring more than the device's largest
// texture refused with the texture left as it was, buffers kept, mip levels rebuilt and
// readability given up for good.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "support/ImageFixtures.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

#include <zlib.h>

namespace
{
struct TextureHolder
{
    TextureHolder() : texture(CreateTexture2DObject(kMemTexture)) {}
    ~TextureHolder() { DeleteObject(texture); }
    TextureHolder(const TextureHolder&) = delete;
    TextureHolder& operator=(const TextureHolder&) = delete;
    Texture2D* texture;
};

bool Load(Texture2D& texture, const std::string& bytes, bool markNonReadable = false)
{
    return LoadImageIntoTexture(texture, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false,
                                markNonReadable);
}

// The bytes of a pixel of level 0, by memory row.
std::vector<uint8_t> PixelBytesAt(Texture2D& texture, int x, int memoryRow)
{
    int size = TextureFormatBytesPerPixel(texture.GetTextureFormat());
    const uint8_t* pixel = texture.GetRawImageData() + (memoryRow * texture.GetDataWidth() + x) * size;
    return std::vector<uint8_t>(pixel, pixel + size);
}

bool IsPlaceholder(Texture2D& texture)
{
    return texture.GetDataWidth() == 8 && texture.GetDataHeight() == 8 &&
           texture.GetTextureFormat() == kTexFormatRGB24 && texture.GetRawImageData() != nullptr &&
           std::memcmp(texture.GetRawImageData(), GetPlaceholderImage(), 192) == 0;
}

bool Near(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, int tolerance)
{
    if (actual.size() != expected.size())
        return false;
    for (size_t i = 0; i < actual.size(); ++i)
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance)
            return false;
    return true;
}

PNGFixture RgbPng()
{
    // Two rows of three pixels: red, green, blue, then white, black, grey.
    PNGFixture png;
    png.width = 3;
    png.height = 2;
    png.colorType = 2;
    png.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    return png;
}
} // namespace

TEST(LoadImageIntoTexture, APngBecomesARGB32WithItsFirstRowLastInMemory)
{
    TextureHolder holder;
    Texture2D& texture = *holder.texture;
    ASSERT_TRUE(Load(texture, EncodePNGFixture(RgbPng())));
    EXPECT_EQ(texture.GetDataWidth(), 3);
    EXPECT_EQ(texture.GetDataHeight(), 2);
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(PixelBytesAt(texture, 0, 1), (std::vector<uint8_t>{255, 255, 0, 0}));
    EXPECT_EQ(PixelBytesAt(texture, 2, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(PixelBytesAt(texture, 2, 0), (std::vector<uint8_t>{255, 128, 128, 128}));
    EXPECT_TRUE(texture.GetIsReadable());
}

TEST(LoadImageIntoTexture, PngTransformationsGiveARGBBytes)
{
    struct Case
    {
        const char* name;
        PNGFixture png;
        std::vector<uint8_t> firstPixel;
        std::vector<uint8_t> lastPixel;
    };
    PNGFixture grey;
    grey.width = 2;
    grey.height = 1;
    grey.colorType = 0;
    grey.pixels = {40, 200};
    PNGFixture palette;
    palette.width = 2;
    palette.height = 1;
    palette.colorType = 3;
    palette.palette = {10, 20, 30, 40, 50, 60};
    palette.transparency = {7};
    palette.pixels = {0, 1};
    PNGFixture deep = RgbPng();
    deep.bitDepth = 16;
    deep.pixels.clear();
    for (uint8_t value : RgbPng().pixels)
    {
        deep.pixels.push_back(value);
        deep.pixels.push_back(0x55);
    }
    PNGFixture alpha;
    alpha.width = 1;
    alpha.height = 1;
    alpha.colorType = 6;
    alpha.pixels = {1, 2, 3, 4};
    PNGFixture interlaced = RgbPng();
    interlaced.interlaced = true;
    // Corrected for a screen gamma of 2.0: a file gamma of 1/2.2 raises each channel to the
    // power 1.1 (128 becomes 119), one of 1/2 leaves it.
    PNGFixture gamma = RgbPng();
    gamma.gamma = 1 / 2.2;
    PNGFixture neutralGamma = RgbPng();
    neutralGamma.gamma = 0.5;
    Case cases[] = {
        {"grey", grey, {255, 40, 40, 40}, {255, 200, 200, 200}},
        {"palette with transparency", palette, {7, 10, 20, 30}, {255, 40, 50, 60}},
        {"16 bits", deep, {255, 255, 0, 0}, {255, 128, 128, 128}},
        {"alpha", alpha, {4, 1, 2, 3}, {4, 1, 2, 3}},
        {"interlaced", interlaced, {255, 255, 0, 0}, {255, 128, 128, 128}},
        {"gamma 1/2.2", gamma, {255, 255, 0, 0}, {255, 119, 119, 119}},
        {"gamma 1/2", neutralGamma, {255, 255, 0, 0}, {255, 128, 128, 128}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextureHolder holder;
        Texture2D& texture = *holder.texture;
        ASSERT_TRUE(Load(texture, EncodePNGFixture(c.png)));
        ASSERT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
        int lastRow = 0;
        int lastColumn = texture.GetDataWidth() - 1;
        EXPECT_EQ(PixelBytesAt(texture, 0, texture.GetDataHeight() - 1), c.firstPixel);
        EXPECT_EQ(PixelBytesAt(texture, lastColumn, lastRow), c.lastPixel);
    }
}

TEST(LoadImageIntoTexture, AJpegBecomesRGB24InColourOrGreyAndACutFileStillFillsTheImage)
{
    // Top half red, bottom half blue: solid blocks survive the compression closely.
    std::vector<uint8_t> rgb;
    for (int row = 0; row < 16; ++row)
        for (int x = 0; x < 16; ++x)
            rgb.insert(rgb.end(), row < 8 ? std::initializer_list<uint8_t>{250, 0, 0} : std::initializer_list<uint8_t>{0, 0, 250});
    std::string jpeg = EncodeJPEGFixture(16, 16, 3, rgb);
    TextureHolder holder;
    Texture2D& texture = *holder.texture;
    ASSERT_TRUE(Load(texture, jpeg));
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(texture.GetDataWidth(), 16);
    EXPECT_TRUE(Near(PixelBytesAt(texture, 3, 15), {250, 0, 0}, 8));
    EXPECT_TRUE(Near(PixelBytesAt(texture, 3, 0), {0, 0, 250}, 8));

    // Red and blue trade places from the library's blue, green, red scanlines, sixteen
    // pixels at a time and one by one for the rest: 37 x 3 pixels are both.
    std::vector<uint8_t> orange;
    for (int i = 0; i < 37 * 3; ++i)
        orange.insert(orange.end(), {240, 120, 16});
    ASSERT_TRUE(Load(texture, EncodeJPEGFixture(37, 3, 3, orange)));
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 37; ++x)
            ASSERT_TRUE(Near(PixelBytesAt(texture, x, row), {240, 120, 16}, 6)) << x << ", " << row;

    std::vector<uint8_t> grey(8 * 8, 90);
    ASSERT_TRUE(Load(texture, EncodeJPEGFixture(8, 8, 1, grey)));
    EXPECT_TRUE(Near(PixelBytesAt(texture, 5, 5), {90, 90, 90}, 2));
    std::vector<uint8_t> pixel = PixelBytesAt(texture, 5, 5);
    EXPECT_TRUE(pixel[0] == pixel[1] && pixel[1] == pixel[2]);

    // A file cut off in its image data is still a whole image, with the library's warning.
    std::vector<uint8_t> noise(64 * 64 * 3);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 7919 % 251);
    std::string large = EncodeJPEGFixture(64, 64, 3, noise, 90);
    texture.SetName("Cut");
    LogRecorder log;
    ASSERT_TRUE(Load(texture, large.substr(0, large.size() / 2)));
    EXPECT_EQ(texture.GetDataWidth(), 64);
    EXPECT_EQ(texture.GetDataHeight(), 64);
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
    // The library's own warning for data that ends early, naming what was being read.
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Premature end of JPEG file (texture 'Cut')");
    EXPECT_EQ(log.GetMessages()[0].mode & kLogModeWarning, kLogModeWarning);
}

TEST(LoadImageIntoTexture, WhatDecodesAsNeitherLeavesThePlaceholder)
{
    const uint8_t* placeholder = GetPlaceholderImage();
    // White, with red where the question mark is: row 1 columns 4 and 5, row 3 none.
    EXPECT_EQ(std::vector<uint8_t>(placeholder, placeholder + 3), (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(placeholder + 9, placeholder + 15), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(placeholder + 48, placeholder + 72), std::vector<uint8_t>(24, 255));

    std::string png = EncodePNGFixture(RgbPng());
    std::string damaged = png;
    damaged[damaged.find("IDAT") + 6] ^= 0x40;
    // Each is reported once, naming the texture and why its bytes were refused.
    const struct
    {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {png.substr(0, 7), "(Not a JPEG file: starts with 0x89 0x50)"},
        {png.substr(0, 8), "(the PNG data ends before the image does)"},
        {png.substr(0, 40), "(the PNG data ends before the image does)"},
        {damaged, "(IDAT: invalid bit length repeat)"},
        {"plain text", "(Not a JPEG file: starts with 0x70 0x6c)"},
        {std::string("\xFF\xD8\xFF\xE0", 4), "(JPEG datastream contains no image)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        TextureHolder holder;
        holder.texture->SetName("Avatar");
        LogRecorder log;
        // The placeholder is shown, but the load did not give the caller's image.
        EXPECT_FALSE(Load(*holder.texture, c.bytes));
        EXPECT_TRUE(IsPlaceholder(*holder.texture));
        EXPECT_EQ(log.CountContaining("LoadImage: the " + std::to_string(c.bytes.size()) +
                                      " bytes given to texture 'Avatar' are not a PNG or JPEG image that can be read " +
                                      c.reason + "; it shows the placeholder image instead"),
                  1)
            << log.Texts();
    }
    // No bytes at all are no damaged image: the placeholder, without a report.
    LogRecorder log;
    TextureHolder none;
    EXPECT_FALSE(LoadImageIntoTexture(*none.texture, nullptr, 0, false, false));
    EXPECT_TRUE(IsPlaceholder(*none.texture));
    TextureHolder empty;
    EXPECT_FALSE(Load(*empty.texture, std::string()));
    EXPECT_TRUE(IsPlaceholder(*empty.texture));
    EXPECT_TRUE(log.Empty()) << log.Texts();

    // Seven bytes of the signature never reach libpng.
    std::string failure;
    TextureHolder seven;
    EXPECT_FALSE(DecodePNGIntoTexture(*seven.texture, reinterpret_cast<const uint8_t*>(png.data()), 7, &failure));
    EXPECT_EQ(failure, "the bytes do not begin with the PNG signature");
}

namespace
{
void PutBigEndian32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(value >> (24 - 8 * i));
}

// A small PNG whose header declares the size, its header's checksum made good again.
std::string PNGDeclaring(uint32_t width, uint32_t height)
{
    PNGFixture tiny;
    tiny.width = 1;
    tiny.height = 1;
    tiny.colorType = 0;
    tiny.pixels = {7};
    std::string png = EncodePNGFixture(tiny);
    PutBigEndian32(png, 16, width);
    PutBigEndian32(png, 20, height);
    PutBigEndian32(png, 29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
    return png;
}

// A JPEG whose frame header declares the size, cut short after its scan header.
std::string JPEGDeclaring(uint16_t width, uint16_t height)
{
    std::string jpeg = EncodeJPEGFixture(8, 8, 3, std::vector<uint8_t>(8 * 8 * 3, 100));
    const size_t frame = jpeg.find("\xFF\xC0");
    const size_t scan = jpeg.find("\xFF\xDA");
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width);
    return jpeg.substr(0, scan + 20);
}

class LoadImageOnADevice : public TextureDeviceTest
{
};
} // namespace

TEST_F(LoadImageOnADevice, AHeaderLargerThanTheDevicesLargestTextureIsRefusedAndTheTextureKept)
{
    ASSERT_EQ(gGraphicsCaps.maxTextureSize, 4096);
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 2, kTexFormatRGBA32);
    const uint8_t* pixels = texture->GetRawImageData();
    const struct
    {
        const char* what;
        std::string bytes;
        const char* size;
    } cases[] = {
        {"PNG 10000 x 10000", PNGDeclaring(10000, 10000), "10000x10000"},
        {"PNG 4097 wide", PNGDeclaring(4097, 1), "4097x1"},
        {"PNG 2^31 high", PNGDeclaring(1, 0x80000000u), "1x2147483648"},
        {"cut JPEG 10000 x 10000", JPEGDeclaring(10000, 10000), "10000x10000"},
        {"JPEG 5000 high", JPEGDeclaring(16, 5000), "16x5000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogRecorder log;
        EXPECT_FALSE(Load(*texture, c.bytes));
        EXPECT_EQ(log.CountContaining(std::string("LoadImage: the image given to texture 'Photo' is ") + c.size +
                                      ", larger than the largest texture the device holds (4096); the texture is "
                                      "left as it was"),
                  1)
            << log.Texts();
        EXPECT_EQ(texture->GetDataWidth(), 4);
        EXPECT_EQ(texture->GetDataHeight(), 2);
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGBA32);
        EXPECT_EQ(texture->GetRawImageData(), pixels);
    }
    // The largest the device holds is still taken.
    LogRecorder log;
    PNGFixture wide;
    wide.width = 4096;
    wide.height = 1;
    wide.colorType = 0;
    wide.pixels.assign(4096, 7);
    EXPECT_TRUE(Load(*texture, EncodePNGFixture(wide)));
    EXPECT_EQ(texture->GetDataWidth(), 4096);
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST(LoadImageIntoTexture, ATextureOfTheSameSizeKeepsItsBufferAndItsMipLevels)
{
    TextureHolder holder;
    Texture2D& texture = *holder.texture;
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatARGB32, Texture2D::kMipmapMask, 1));
    const uint8_t* buffer = texture.GetRawImageData();
    PNGFixture png;
    png.width = 2;
    png.height = 2;
    png.colorType = 2;
    png.pixels = {200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200};
    ASSERT_TRUE(Load(texture, EncodePNGFixture(png)));
    EXPECT_EQ(texture.GetRawImageData(), buffer);
    EXPECT_TRUE(texture.HasMipMap());
    // Level 1 (one pixel, after level 0's four) is their average.
    const uint8_t* level1 = texture.GetRawImageData() + 2 * 2 * 4;
    EXPECT_EQ(std::vector<uint8_t>(level1, level1 + 4), (std::vector<uint8_t>{255, 50, 0, 50}));
}

TEST(LoadImageIntoTexture, MarkedNonReadableTheTextureGivesItsPixelsUpAfterTheUpload)
{
    TextureHolder holder;
    ASSERT_TRUE(Load(*holder.texture, EncodePNGFixture(RgbPng()), true));
    EXPECT_FALSE(holder.texture->GetIsReadable());
    EXPECT_EQ(holder.texture->GetRawImageData(), nullptr);
    EXPECT_EQ(holder.texture->GetDataWidth(), 3);
    // For good: a device reset does not read the pixels again.
    EXPECT_TRUE(holder.texture->IsDataReleased());
    holder.texture->ReloadToDevice();
    EXPECT_EQ(holder.texture->GetRawImageData(), nullptr);
}
