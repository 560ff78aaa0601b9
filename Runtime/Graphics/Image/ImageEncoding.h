#pragma once
// Images into PNG and JPEG bytes through libpng and libjpeg, for scripts (Texture2D's
// encoding) and screenshots. Engine images keep their rows in the reverse order of the files:
// the image's last row is written first. The bytes are appended to the output.
//
// Library errors (an image the format cannot hold, memory that cannot be had) answer false
// and leave what the output held before plus, possibly, part of the file; they never end the
// process.

#include <cstdint>
#include <string>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/Image/ImageDescription.h"

// 8-bit RGB for BGR24, RGB24 and RGB565, 8-bit RGBA for every other format; zlib level 1, no
// interlace. True when the output is not empty.
bool EncodeImagePNG(const ImageDescription& image, dynamic_array<uint8_t>& output);
// Baseline JPEG of the image's colours at the library's quality (0-100, not forced to the
// baseline tables).
bool EncodeImageJPG(const ImageDescription& image, dynamic_array<uint8_t>& output, int quality);
// EncodeImagePNG into a temporary array, then the whole file written at the path; the
// write's answer.
bool EncodePNGToFile(const ImageDescription& image, const std::string& path);
