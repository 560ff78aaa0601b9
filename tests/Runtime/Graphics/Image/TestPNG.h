#pragma once
// Writes RGBA images as PNG files so that a failed image comparison can be looked at, and reads
// reference pictures.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Rows of width * 4 bytes, the first row at the top of the picture.
bool WriteTestPNG(const std::string& path, int width, int height, const uint8_t* rgba);
// Reads a PNG file as RGBA rows, the first row at the top; false when it cannot be read.
bool ReadTestPNG(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
// Writes <name>_expected.png, <name>_actual.png and <name>_difference.png (each colour
// channel's absolute difference times 16, red at least 64 where any channel, alpha included,
// differs; opaque) into the working folder; answers the folder's path.
std::string WriteComparisonPNGs(const std::string& name, int width, int height, const std::vector<uint8_t>& expected,
                                const std::vector<uint8_t>& actual);
// The pixels whose four channels, alpha included, all lie within the tolerance of the other
// picture's.
size_t CountPixelsWithin(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual, int tolerance);
