#pragma once
// Drives the image code with bytes from outside: ETC2 and PVRTC blocks with image and
// destination sizes into their decoders, and formats, sizes, rectangles, colour counts and
// positions into the pixel reads and writes and the blits, always over buffers sized by the
// size rules, as the textures size them. The fuzz targets and the corpus test run the same code.

#include <cstddef>
#include <cstdint>
#include <vector>

struct ImageFuzzReport
{
    // Calls that did their work (answered true or wrote pixels).
    int succeeded = 0;
    int refused = 0;
};

// Input: variant, width, height, destination width and height, then the blocks.
ImageFuzzReport DecodeETC2Input(const uint8_t* data, size_t size);
// Input: format (30-33), width and height codes (a power of two up to 256, or with the
// high bit any side up to 127), destination width (0: the image's), then the blocks.
ImageFuzzReport DecodePVRTCInput(const uint8_t* data, size_t size);
// Input: two image formats and sizes, a rectangle, a colour count, a blit mode, a clear
// flag word, sample positions, then colour bytes.
ImageFuzzReport RunImageInput(const uint8_t* data, size_t size);

// Seed inputs that reach the working paths, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> ETC2Seeds();
std::vector<std::pair<const char*, std::vector<uint8_t>>> PVRTCSeeds();
std::vector<std::pair<const char*, std::vector<uint8_t>>> ImageSeeds();
