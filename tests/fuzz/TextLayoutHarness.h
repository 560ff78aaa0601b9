#pragma once
// Drives the text layout with bytes from outside: arbitrary UTF-16 (lone surrogates, control
// characters, unbalanced and deep tags, malformed image numbers, colours of every length)
// through the markup reader, the layout generator with any wrap width and maximum height (not
// numbers, negative, huge), the cache with any anchor, and the script-side text generator
// with best fit, over fixed glyph quads. The fuzz target and the corpus test run the same
// code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct TextLayoutFuzzReport
{
    // Characters the generator laid out (n).
    int32_t characters = 0;
    // Markup records read.
    size_t changes = 0;
    // Every layout held 4n + 4 vertices, wrote at most that many, and indexed only them.
    bool vertexCountsHold = true;
    // The text generator produced a whole number of quads.
    bool generatorQuadsHold = true;
    // The bytes after the header read as UTF-8 convert into a small buffer as the string's own
    // conversion does (a text mesh's short texts).
    bool bufferConversionHolds = true;
};

// Input: a flags byte (1 rich text, 2 pixel correction, 4 vertical overflow allowed, 8 dynamic
// font, 16 best fit, 32 horizontal overflow, 64 vertical overflow), wrap width and maximum height (floats), anchor (int32), alignment and
// tab size (int8 each), size (int16), line spacing and scale (floats), then UTF-16 units.
// Missing header bytes read as 0.
TextLayoutFuzzReport LayOutTextInput(const uint8_t* data, size_t size);

// Seed inputs that reach the working paths, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> TextLayoutSeeds();
