#pragma once
// Small PNG and JPEG files made with libpng and libjpeg, for tests, fuzz seeds and
// benchmarks of image loading. Pixels are given row by row from the top of the picture (the
// file's order), each pixel as its channel bytes.

#include <cstdint>
#include <string>
#include <vector>

// colorType: PNG_COLOR_TYPE_GRAY (0), _RGB (2), _PALETTE (3), _GRAY_ALPHA (4), _RGB_ALPHA (6).
// For a palette image the pixels are indices, the palette RGB triples and transparency the
// tRNS alphas of the first entries. bitDepth 8 or 16 (16: two bytes a channel, big-endian).
struct PNGFixture
{
    int width = 0;
    int height = 0;
    int colorType = 2;
    int bitDepth = 8;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> transparency;
    bool interlaced = false;
    // Written as a gAMA chunk when above 0.
    double gamma = 0.0;
};
std::string EncodePNGFixture(const PNGFixture& fixture);

// components 3 (RGB) or 1 (grey); quality 0-100.
std::string EncodeJPEGFixture(int width, int height, int components, const std::vector<uint8_t>& pixels,
                              int quality = 95, bool progressive = false);
