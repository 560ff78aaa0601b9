#pragma once
// Drives the sprite outline generator with bytes from outside: a pixel block of up to 64 x 64
// with the alpha tolerance, keep-holes flag, extrude, mode and reduction taken from the
// input, into Generate, GetOutline, GetBounds and Triangulate. The fuzz target and the corpus
// test run the same code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct SpriteOutlineFuzzReport
{
    int outlines = 0;
    int holes = 0;
    int triangles = 0;
    bool bounds = false;
};

// Input: width - 1 and height - 1 (each modulo 64), alpha tolerance, flags (bit 0 keep holes,
// bit 1 subdivision instead of removal by cost), extrude, reduction (a float), then the RGBA
// pixels row by row; pixels the input does not reach are transparent.
SpriteOutlineFuzzReport GenerateSpriteOutlineInput(const uint8_t* data, size_t size);

// Seed inputs that reach the working paths, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> SpriteOutlineSeeds();
