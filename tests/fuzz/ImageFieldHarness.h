#pragma once
// The image fuzz target: an input is a rectangle size (two floats) followed by an image's
// stored fields, read by the stored tree of the image's own layout into an image on a canvas
// (a bordered sprite standing in when the fields name none), whose mesh is then built and handed
// to its canvas renderer. Damaged fields (a type of 7, a fill method of -1, an origin of 9, an
// amount that is not a number) and huge rectangles over tiny tiles must neither fault nor hang.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzzimages
{
struct ImageReadReport
{
    bool inBounds = false;
    int32_t vertices = 0;
};

// Makes the canvas, the image and the sprite; once per process, on an engine whose script
// runtime is started.
void MakeImageScene();
void DestroyImageScene();

ImageReadReport ReadImageFieldsAndBuild(const uint8_t* data, size_t size);

// Inputs written from images set up by the harness: each fill method, sliced and tiled, and
// the damaged values above.
std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeImageFieldSeeds();
} // namespace fuzzimages
