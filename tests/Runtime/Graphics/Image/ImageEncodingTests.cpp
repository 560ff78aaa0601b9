// Images into PNG and JPEG bytes, read back by the libraries' own plain readers: the
// layouts each format is written in, the file's rows in reverse image order, colours in their
// channels, bytes appended to what the output held, the file writer, and library errors that
// answer false where the library alone would end the process.

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Image/ImageOperations.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

// 3 x 2 RGBA32 pixels; memory row 0 is red, green, blue, row 1 white, black, half grey.
Bytes SourcePixels()
{
    return {255, 0, 0, 255, 0, 255, 0, 200, 0, 0, 255, 100, 255, 255, 255, 255, 0, 0, 0, 0, 128, 128, 128, 50};
}

struct DecodedPNG
{
    int colorType = -1;
    int bitDepth = -1;
    int width = 0;
    int height = 0;
    // RGBA rows in file order.
    Bytes rgba;
};

DecodedPNG ReadPNG(const dynamic_array<uint8_t>& file)
{
    DecodedPNG decoded;
    if (file.size() < 26)
        return decoded;
    decoded.bitDepth = file[24];
    decoded.colorType = file[25];
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0)
        return decoded;
    image.format = PNG_FORMAT_RGBA;
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) == 0)
        decoded.rgba.clear();
    decoded.width = int(image.width);
    decoded.height = int(image.height);
    png_image_free(&image);
    return decoded;
}

// The image as RGBA32, its rows reversed: what a file of it holds.
Bytes FileOrderRGBA(const ImageDescription& image)
{
    ImageBuffer rgba(image.width, image.height, kTexFormatRGBA32);
    BlitImage(rgba, image);
    FlipImageY(rgba);
    return Bytes(rgba.pixels, rgba.pixels + (size_t)image.width * image.height * 4);
}

struct JPEGReadErrors
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// RGB rows in file order; empty when libjpeg refuses the file.
Bytes ReadJPEG(const dynamic_array<uint8_t>& file, int& width, int& height)
{
    jpeg_decompress_struct info;
    JPEGReadErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr common) { longjmp(reinterpret_cast<JPEGReadErrors*>(common->err)->jump, 1); };
    Bytes rgb;
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), (unsigned long)file.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    rgb.resize((size_t)width * height * 3);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = rgb.data() + (size_t)info.output_scanline * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return rgb;
}
} // namespace

TEST(EncodeImagePNG, RGBFormatsBecomeRGBFilesTheRestRGBAWithTheLastRowFirst)
{
    Bytes source = SourcePixels();
    const ImageDescription sourceImage(3, 2, 12, kTexFormatRGBA32, source.data());
    const struct
    {
        TextureFormat format;
        int colorType;
    } cases[] = {
        {kTexFormatBGR24, PNG_COLOR_TYPE_RGB},        {kTexFormatRGB24, PNG_COLOR_TYPE_RGB},
        {kTexFormatRGB565, PNG_COLOR_TYPE_RGB},       {kTexFormatAlpha8, PNG_COLOR_TYPE_RGB_ALPHA},
        {kTexFormatARGB4444, PNG_COLOR_TYPE_RGB_ALPHA}, {kTexFormatRGBA32, PNG_COLOR_TYPE_RGB_ALPHA},
        {kTexFormatARGB32, PNG_COLOR_TYPE_RGB_ALPHA}, {kTexFormatRGBA4444, PNG_COLOR_TYPE_RGB_ALPHA},
        {kTexFormatBGRA32, PNG_COLOR_TYPE_RGB_ALPHA},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        ImageBuffer image(3, 2, c.format);
        BlitImage(image, sourceImage);
        dynamic_array<uint8_t> file;
        ASSERT_TRUE(EncodeImagePNG(image, file));
        DecodedPNG decoded = ReadPNG(file);
        EXPECT_EQ(decoded.colorType, c.colorType);
        EXPECT_EQ(decoded.bitDepth, 8);
        EXPECT_EQ(decoded.width, 3);
        EXPECT_EQ(decoded.height, 2);
        EXPECT_EQ(decoded.rgba, FileOrderRGBA(image));
    }
    // Colours stay in their channels: the file's first pixel is the last row's white, its
    // fourth the first row's red, whatever order the image keeps its channels in.
    for (TextureFormat format : {kTexFormatBGR24, kTexFormatARGB32, kTexFormatBGRA32})
    {
        SCOPED_TRACE(format);
        ImageBuffer image(3, 2, format);
        BlitImage(image, sourceImage);
        dynamic_array<uint8_t> file;
        ASSERT_TRUE(EncodeImagePNG(image, file));
        Bytes rgba = ReadPNG(file).rgba;
        ASSERT_EQ(rgba.size(), 24u);
        EXPECT_EQ(Bytes(rgba.begin(), rgba.begin() + 3), (Bytes{255, 255, 255}));
        EXPECT_EQ(Bytes(rgba.begin() + 12, rgba.begin() + 15), (Bytes{255, 0, 0}));
        EXPECT_EQ(Bytes(rgba.begin() + 20, rgba.begin() + 23), (Bytes{0, 0, 255}));
    }
}

TEST(EncodeImagePNG, AppendsToTheOutputAndTheFileWriterWritesTheSameBytes)
{
    Bytes source = SourcePixels();
    const ImageDescription image(3, 2, 12, kTexFormatRGBA32, source.data());
    dynamic_array<uint8_t> alone;
    ASSERT_TRUE(EncodeImagePNG(image, alone));
    dynamic_array<uint8_t> after = {'a', 'b', 'c'};
    ASSERT_TRUE(EncodeImagePNG(image, after));
    ASSERT_EQ(after.size(), alone.size() + 3);
    EXPECT_EQ(Bytes(after.begin() + 3, after.end()), Bytes(alone.begin(), alone.end()));
    EXPECT_EQ(after[0], 'a');

    std::filesystem::path path = std::filesystem::temp_directory_path() / "ormel_encode_image_png_test.png";
    ASSERT_TRUE(EncodePNGToFile(image, path.string()));
    std::ifstream in(path, std::ios::binary);
    Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(written, Bytes(alone.begin(), alone.end()));
    EXPECT_FALSE(EncodePNGToFile(image, (path / "not a folder" / "x.png").string()));
}

TEST(EncodeImageJPG, WritesTheColoursWithTheLastRowFirst)
{
    // 16 x 16: the top half of memory red, the bottom half blue.
    Bytes pixels;
    for (int row = 0; row < 16; ++row)
        for (int x = 0; x < 16; ++x)
            pixels.insert(pixels.end(), row < 8 ? std::initializer_list<uint8_t>{250, 0, 0}
                                                : std::initializer_list<uint8_t>{0, 0, 250});
    const ImageDescription image(16, 16, 48, kTexFormatRGB24, pixels.data());
    dynamic_array<uint8_t> file;
    ASSERT_TRUE(EncodeImageJPG(image, file, 90));
    int width = 0, height = 0;
    Bytes rgb = ReadJPEG(file, width, height);
    ASSERT_EQ(rgb.size(), 16u * 16 * 3);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    // The file's first row is blue, its last red.
    EXPECT_LT(rgb[0], 12);
    EXPECT_GT(rgb[2], 238);
    size_t last = (size_t)15 * 16 * 3;
    EXPECT_GT(rgb[last], 238);
    EXPECT_LT(rgb[last + 2], 12);
    // The quality reaches the library: a lower one makes a smaller file of a busy image.
    Bytes noise(64 * 64 * 3);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 7919 % 251);
    const ImageDescription busy(64, 64, 64 * 3, kTexFormatRGB24, noise.data());
    dynamic_array<uint8_t> fine, rough;
    ASSERT_TRUE(EncodeImageJPG(busy, fine, 90));
    ASSERT_TRUE(EncodeImageJPG(busy, rough, 30));
    EXPECT_LT(rough.size() * 3 / 2, fine.size());
}

TEST(ImageEncoding, LibraryErrorsAnswerFalseAndTheProcessGoesOn)
{
    // Wider than libpng writes by default (a million pixels) and than JPEG can hold (65500).
    ImageBuffer wide(1000001, 1, kTexFormatRGB24);
    ASSERT_NE(wide.pixels, nullptr);
    std::memset(wide.pixels, 7, (size_t)wide.rowBytes);
    dynamic_array<uint8_t> png;
    EXPECT_FALSE(EncodeImagePNG(wide, png));
    dynamic_array<uint8_t> jpeg;
    EXPECT_FALSE(EncodeImageJPG(wide, jpeg, 75));
    EXPECT_TRUE(jpeg.empty());

    // Nothing to encode.
    ImageDescription empty(0, 0, 0, kTexFormatRGBA32, nullptr);
    EXPECT_FALSE(EncodeImagePNG(empty, png));
    EXPECT_FALSE(EncodeImageJPG(empty, jpeg, 75));

    // The encoders still work afterwards.
    Bytes source = SourcePixels();
    const ImageDescription image(3, 2, 12, kTexFormatRGBA32, source.data());
    dynamic_array<uint8_t> after;
    EXPECT_TRUE(EncodeImageJPG(image, after, 75));
    EXPECT_TRUE(EncodeImagePNG(image, after));
}
