#pragma once
// A dynamic font's glyph rendering over FreeType, for the font's packing and for tests.

#include <cstdint>

#include "Runtime/Math/Rect.h"

class Font;
struct FT_FaceRec_;

// 8-bit coverage, rows from the top; the pixels belong to FreeType until its next glyph.
struct GlyphBitmap
{
    uint32_t width = 0;
    uint32_t rows = 0;
    uint32_t pitch = 0;
    const uint8_t* pixels = nullptr;
};

// FreeType's load flags of a font rendering mode: 0 and 3 no hinting (2), 1 the default (0),
// 2 monochrome (0x20000); any other mode is reported ("Unknown font rendering mode.") and
// renders without hinting.
uint32_t GetLoadFlagsForRenderingMode(int32_t mode);
// Widens (xx 1.25) a face that is not bold for a bold style and slants (xy 0.25) one that is not
// italic for an italic style.
void SetFaceTransformForStyle(FT_FaceRec_* face, int32_t style);
// Renders the character at the size (0: the font's) and style with the face that has it (the
// font's faces, names and fallbacks, then the built-in font "Arial.ttf"). False, with all zero
// and no pixels, when no face has it or FreeType refuses. The vertex rectangle is the bitmap's
// left and top offsets (the top less the font's ascent), its width and minus its rows; the
// advance is the horizontal advance rounded to whole pixels.
bool RenderGlyphBitmap(Font& font, uint32_t character, int32_t size, int32_t style, GlyphBitmap& glyph, Rectf& vert,
                       float& advance);
