#pragma once
// Outside data that reaches the fonts, run as the engine runs it: font file bytes as a dynamic
// font's "m_FontData" (opened, every code 0 to 255 rendered and packed), a Font's stored form
// (read, loaded, asked for its characters), a rich-text change list walked by a character
// request, and a font file in a scanned font folder (the system font map built over it and the
// face opened). No graphics device: the font textures keep their pixels in memory, and the
// largest texture side is the capabilities' default. The fuzz target and the corpus test run
// the same code.

#include <cstddef>
#include <cstdint>
#include <vector>

enum FontFuzzInput
{
    kFontFileBytes = 0,
    kFontStoredForm = 1,
    kFontFormatChanges = 2,
    kFontFolderFile = 3,
    kFontFuzzInputCount = 4
};

struct FontFuzzReport
{
    // The font's own data gave it a face.
    bool faceOpened = false;
    // Entries of the font's character table afterwards.
    size_t characters = 0;
    // Entries of the system font map (folder files).
    size_t systemFaces = 0;
};

// The engine with its classes and the font engine started (once; nothing when a test program
// started it already), and the harness's texture and folder.
void StartFontFuzzing();
FontFuzzReport RunFontInput(FontFuzzInput input, const uint8_t* data, size_t size);
// The first byte picks the input (its value modulo the count); the rest is the input.
FontFuzzReport RunTaggedFontInput(const uint8_t* data, size_t size);

// A TrueType font of a few hundred bytes: family "Tiny", one square glyph for 'A' (advance 600
// of 1000 units), ascender 800 and descender -200.
std::vector<uint8_t> MakeTinyTrueTypeFont();
// The form kFontFormatChanges reads: a size byte, a text length byte (up to 64 units), the
// UTF-16 units, then change records of 24 bytes (position, skipped length, colour, size,
// material, flags; little-endian 32-bit words), at most 16.
std::vector<uint8_t> MakeFormatChangesInput(uint8_t size, const std::vector<uint16_t>& text,
                                            const std::vector<std::vector<int32_t>>& changes);
