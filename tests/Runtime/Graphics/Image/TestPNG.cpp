#include "tests/Runtime/Graphics/Image/TestPNG.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Runtime/Graphics/Image/ImageEncoding.h"

// Written by the engine's own encoder, which writes an image's last row first: the rows given
// here start at the top, so they go into the image the other way round.
bool WriteTestPNG(const std::string& path, int width, int height, const uint8_t* rgba)
{
    ImageBuffer image(width, height, kTexFormatRGBA32);
    if (image.pixels == nullptr)
        return false;
    for (int row = 0; row < height; ++row)
        std::memcpy(image.RowPointer(height - 1 - row), rgba + (size_t)row * width * 4, (size_t)width * 4);
    return EncodePNGToFile(image, path);
}

bool ReadTestPNG(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    const bool read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    width = (int)image.width;
    height = (int)image.height;
    png_image_free(&image);
    return read;
}

std::string WriteComparisonPNGs(const std::string& name, int width, int height, const std::vector<uint8_t>& expected,
                                const std::vector<uint8_t>& actual)
{
    // Amplified so that a difference of one step shows: each colour channel's difference
    // sixteen times, and red at least a quarter wherever any channel, alpha included, differs.
    std::vector<uint8_t> difference(expected.size());
    for (size_t pixel = 0; pixel * 4 + 3 < expected.size() && pixel * 4 + 3 < actual.size(); ++pixel)
    {
        int largest = 0;
        for (size_t c = 0; c < 4; ++c)
        {
            const int delta = std::abs((int)expected[pixel * 4 + c] - (int)actual[pixel * 4 + c]);
            largest = std::max(largest, delta);
            if (c < 3)
                difference[pixel * 4 + c] = (uint8_t)std::min(255, delta * 16);
        }
        if (largest > 0)
            difference[pixel * 4] = std::max<uint8_t>(difference[pixel * 4], 64);
        difference[pixel * 4 + 3] = 255;
    }
    WriteTestPNG(name + "_expected.png", width, height, expected.data());
    WriteTestPNG(name + "_actual.png", width, height, actual.data());
    WriteTestPNG(name + "_difference.png", width, height, difference.data());
    return std::filesystem::current_path().string();
}

size_t CountPixelsWithin(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual, int tolerance)
{
    size_t close = 0;
    for (size_t pixel = 0; pixel * 4 + 3 < expected.size() && pixel * 4 + 3 < actual.size(); ++pixel)
    {
        bool within = true;
        for (size_t c = 0; c < 4; ++c)
            within = within && std::abs((int)expected[pixel * 4 + c] - (int)actual[pixel * 4 + c]) <= tolerance;
        close += within ? 1 : 0;
    }
    return close;
}
